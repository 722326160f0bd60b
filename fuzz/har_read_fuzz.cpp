// Fuzz target: a header array file of any bytes is indexed, then the values of every header read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/indexing_types.hpp"
#include "har/walk.hpp"

namespace {

constexpr std::int32_t unit = 61;
// The harness makes arrays of the shape on file up to this many values (a reader's own room checks
// are what the target exercises, not the harness's allocations).
constexpr std::int64_t most_values = 1 << 20;

// Reads the values of the header into an array of the type and the shape the file gives.
void read_values(const m_str::str& name) {
  header_index_types::header_index_ptr hindex;
  har_files::get_header_index(unit, name.view(), hindex, false);
  if (!hindex || !hindex->hinfo_dict) return;
  const header_info_types::header_info_ptr data = hindex->hinfo_dict->get(m_str::str("DATA"));
  if (!data) return;
  // The shape on file when it is one the harness makes; otherwise a single value, which the reader
  // must refuse or fill without going past it.
  std::vector<std::int32_t> dims = data->onfile_dim.value_or(std::vector<std::int32_t>{});
  std::int64_t n = 1;
  for (const std::int32_t d : dims) {
    n = d < 1 || d > most_values ? most_values + 1 : n * d;
    if (n > most_values) break;
  }
  if (dims.empty() || n > most_values) {
    dims = {1};
    n = 1;
  }
  data_container_types::data_args a;
  std::vector<float> r;
  std::vector<double> d;
  std::vector<std::int32_t> i;
  std::vector<std::int64_t> q;
  std::vector<m_str::str> s;
  std::unique_ptr<bool[]> l;
  switch (data->data_type) {
    case 'r': r.resize(n); a.rdat = har_walk::flat_view(r.data(), n); break;
    case 'd': d.resize(n); a.ddat = har_walk::flat_view(d.data(), n); break;
    case 'i': i.resize(n); a.idat = har_walk::flat_view(i.data(), n); break;
    case 'q': q.resize(n); a.qdat = har_walk::flat_view(q.data(), n); break;
    case 'c': s.resize(n); a.strdat = har_walk::flat_view(s.data(), n); break;
    case 'l': l.reset(new bool[n]()); a.ldat = har_walk::flat_view(l.get(), n); break;
    default: return;
  }
  const std::vector<std::int32_t> ones(dims.size(), 1);
  indexing_types::indexer_init(a.index, dims, ones, dims);
  create_header_methods::register_header_data_obj(unit, name.view(), std::nullopt, a);
  read_header_methods::read_header_data(unit, name.view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  const std::string name = fuzz_support::scratch_file("in.har");
  fuzz_support::write_file(name, bytes, size);
  try {
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::old;
    spec.access = fio::Access::stream;
    spec.form = fio::Form::unformatted;
    if (fio::open(unit, spec) != 0) return 0;
    read_header_methods::create_har_file_index(unit);
    for (const m_str::str& h : har_files::headers_on_file(unit)) read_values(h);
  } catch (const RunEnd&) {
    // A clean stop with a report is the answer to a damaged file.
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
