// Fixture of the model-information record tests: new files of either form ("ha" a header array
// file, "4b" a sequential binary file) with their write-type record, reopening them for reading,
// and the values of a header read back in either form.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "har/header_meta.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/model_records_common.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "tests/har/record_files.hpp"

namespace har_test {

template <std::size_t N>
std::vector<FixedText<N>> texts(std::initializer_list<const char*> v) {
  std::vector<FixedText<N>> out;
  for (const char* s : v) out.emplace_back(s);
  return out;
}
template <std::size_t N>
TextArrayView view(const std::vector<FixedText<N>>& v) {
  return TextArrayView(std::span<const FixedText<N>>(v));
}
// One character per entry ("kku" gives "k", "k", "u").
inline std::vector<FixedText<1>> flags(const std::string& s) {
  std::vector<FixedText<1>> out;
  for (char c : s) out.emplace_back(std::string_view(&c, 1));
  return out;
}
inline I4View in(const std::vector<std::int32_t>& v) {
  return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
inline I4Out into(std::vector<std::int32_t>& v) {
  return I4Out(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

class ModelFiles : public RecordFiles {
 protected:
  ErrorText e;
  // RecordFiles::expect_stop, the shared error buffer emptied afterwards.
  template <typename F>
  void expect_stop(F&& f, int status, const std::string& text, const std::string& what = "") {
    RecordFiles::expect_stop(std::forward<F>(f), status, text, what);
    e = "";
  }
  // A new file of the form with its write-type record first.
  std::int32_t new_file(const std::string& name, const std::string& form) {
    const std::int32_t u = form == "ha" ? har_file(name, "new") : new_seq(name);
    std::array<char, 2> wt{form[0], form[1]};
    kqflwt("wr", u, wt, e);
    return u;
  }
  // Closes the new file and opens it again for reading.
  std::int32_t reopen(std::int32_t u, const std::string& name, const std::string& form) {
    if (form == "ha") {
      clnwhf(u, "keep", e);
      return har_file(name, "old");
    }
    clseq(u, "keep", e);
    return old_seq(name);
  }
  // The integers of a header (on a "4b" file the first array after its name record).
  std::vector<std::int32_t> ints_of(std::int32_t u, const std::string& form, std::string_view header,
                                    std::int32_t skip_arrays = 0) {
    std::vector<std::int32_t> v(64, -99);
    std::int32_t n = 0, nc = 1;
    if (form == "ha") {
      FixedText<70> lname;
      getivn(u, header, v, 64, 1, n, nc, text_out(lname), e);
    } else {
      std::array<char, 4> tempch{};
      posfil(u, header, tempch, e);
      if (skip_arrays > 0) skarb(u, skip_arrays, "    ", model_records::tfilpb(), e);
      r1i1bd(u, 64, "TEST", v, 1, n, "    ", model_records::tfilpb(), e);
    }
    v.resize(static_cast<std::size_t>(n * nc));
    return v;
  }
  // The strings of length len of a header in either form.
  template <std::size_t L>
  std::vector<std::string> strings_of_len(std::int32_t u, const std::string& form, std::string_view header) {
    std::vector<FixedText<L>> v(64);
    std::int32_t n = 0;
    if (form == "ha") {
      FixedText<70> lname;
      std::int32_t chl = 0;
      getcvn(u, header, std::span<FixedText<L>>(v), 64, 1, n, chl, text_out(lname), e);
    } else {
      std::array<char, 4> tempch{};
      posfil(u, header, tempch, e);
      r1c1bd(u, 64, "TEST", std::span<FixedText<L>>(v), 1, n, "    ", model_records::tfilpb(), e);
    }
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < n; ++i) out.emplace_back(v[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  // The long name, type letter and sizes of a header of a header array file.
  struct Described {
    std::string lname;
    char type = ' ';
    std::int64_t total = 0;
    std::int32_t lenstrings = 0;
  };
  Described describe(std::int32_t u, std::string_view header) {
    Described d;
    std::int32_t numdim = 0;
    std::int64_t dims[15];
    kqbas1_procedures::tphabasicinfo info;
    hahmdv3(u, header, true, false, false, " ", d.type, numdim, dims, d.total, info, d.lenstrings, e);
    d.lname = std::string(info.longname.view().substr(0, 70));
    return d;
  }
  static std::string pad70(const std::string& s) { return s + std::string(70 - std::min<std::size_t>(s.size(), 70), ' '); }
};

}  // namespace har_test
