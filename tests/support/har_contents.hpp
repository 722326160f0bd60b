// Every header of a header array file read back through the header array engine (tests that look at
// whole files: auxiliary tables, updated data).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/text/m_str.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"

namespace test_support {

// The headers of one file by type, each with its values in the file's order.
struct HarContents {
  // Lists each header whatever its type; the maps below are sorted by name and so lose the file's
  // order.
  std::vector<std::string> names;  // in file order
  std::map<std::string, std::vector<std::int32_t>> ints;
  // Filled for integer and real headers only. The values themselves are kept flat: extents {2, 3}
  // go with six values.
  std::map<std::string, std::vector<std::int32_t>> dims;
  std::map<std::string, std::vector<float>> reals;
  std::map<std::string, std::vector<std::string>> strings;
  // String headers only: the length stored in the file, which the values no longer show once their
  // trailing blanks are cut.
  std::map<std::string, std::int32_t> lens;
  // Tests for the key, not for values, so a header with zero values still counts as present.
  bool has(const std::string& h) const { return ints.count(h) || reals.count(h) || strings.count(h); }
};

inline HarContents read_har_contents(const std::string& name) {
  // A fixed unit, so the caller must not have 71 open; it is released at the end, which lets files
  // be read one after another.
  constexpr int unit = 71;
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  // An EXPECT because the ASSERT macros need a function returning void; a failed open is recorded
  // and the code goes on.
  EXPECT_EQ(fio::open(unit, spec), 0) << name;
  read_header_methods::create_har_file_index(unit);
  HarContents out;
  for (const m_str::str& h : har_files::headers_on_file(unit)) {
    const std::string n(h.view());
    out.names.push_back(n);
    header_info_types::header_info_ptr hi;
    har_files::get_subheader_info(unit, h, std::nullopt, hi);
    const std::vector<std::int32_t> dims = hi->onfile_dim.value_or(std::vector<std::int32_t>{});
    // Starts at 1, so a header without extents has one value; extents {2, 3} give 6, and an extent
    // of 0 gives 0. The 64-bit type keeps the product from being formed in 32 bits.
    std::int64_t count = 1;
    for (std::int32_t d : dims) count *= d;
    data_container_types::data_args a;
    a.index = har_test::whole(dims);
    if (hi->data_type == 'i') {
      std::vector<std::int32_t> v(static_cast<std::size_t>(count));
      // The view points into v, which therefore has its full size beforehand and must live until
      // read_header_data has filled it.
      a.idat = har_walk::flat_view(v.data(), count);
      create_header_methods::register_header_data_obj(unit, n, std::nullopt, a);
      read_header_methods::read_header_data(unit, n);
      out.ints[n] = v;
      out.dims[n] = dims;
    } else if (hi->data_type == 'r') {
      std::vector<float> v(static_cast<std::size_t>(count));
      a.rdat = har_walk::flat_view(v.data(), count);
      create_header_methods::register_header_data_obj(unit, n, std::nullopt, a);
      read_header_methods::read_header_data(unit, n);
      out.reals[n] = v;
      out.dims[n] = dims;
    } else {
      // Every type other than 'i' and 'r' is read as strings.
      std::vector<m_str::str> v(static_cast<std::size_t>(count));
      a.strdat = har_walk::flat_view(v.data(), count);
      create_header_methods::register_header_data_obj(unit, n, std::nullopt, a);
      read_header_methods::read_header_data(unit, n);
      for (const m_str::str& s : v) {
        std::string_view t = s.view();
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        out.strings[n].emplace_back(t);
      }
      // The loop above makes no entry when there are no strings; indexing the map creates an empty
      // one, so that has() finds the header.
      if (count == 0) out.strings[n];
      out.lens[n] = hi->onfile_clen;
    }
  }
  fio::close(unit);
  har_files::remove_har_file_index(unit);
  return out;
}

}  // namespace test_support
