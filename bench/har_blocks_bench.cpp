// Throughput of version-3 real data blocks of 50 million values, written to and read from a file, and of
// the same values written as one real header through the record layer, beside copying the same file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "bench/bench_support.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/har_unit_stream.hpp"
#include "har/har_files.hpp"
#include "har/typed_headers.hpp"
#include "har/walk.hpp"
#include "base/run/kqrun.hpp"

namespace {

constexpr std::int32_t kValues = 50'000'000;
constexpr int kUnit = 91;

std::string temp_name(const char* leaf) { return bench_support::scratch_file(leaf); }

void open_stream(const std::string& name, fio::Status st) {
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = st;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  fio::open(kUnit, spec);
}

std::vector<float>& values() {
  static std::vector<float> v = [] {
    std::vector<float> x(kValues);
    for (std::int32_t k = 0; k < kValues; ++k) x[static_cast<std::size_t>(k)] = static_cast<float>(k % 977) * 0.5f;
    return x;
  }();
  return v;
}

indexing_types::indexer_ptr whole() {
  indexing_types::indexer_ptr ix;
  const std::vector<std::int32_t> dims{kValues}, ones{1};
  indexing_types::indexer_init(ix, dims, ones, dims);
  return ix;
}

void write_file(const std::string& name) {
  open_stream(name, fio::Status::replace);
  har_io::UnitStream s(kUnit);
  auto ix = whole();
  har_data_write_r_r::write_header_r_r(s, har_walk::flat_view(values().data(), kValues), *ix, kValues, false);
  fio::close(kUnit);
}

void BM_WriteRealBlock(benchmark::State& state) {
  const std::string name = temp_name("write.har");
  // Made before the timing, as the copy's source file is: the values and a first file (a process's
  // first large write also pays for the system's start-up of its page cache).
  write_file(name);
  for (auto _ : state) write_file(name);
  state.SetBytesProcessed(state.iterations() * std::int64_t{kValues} * 4);
  platform::remove_file(name);
}

// The same values as one real header through the record layer (registration, the engine's choice
// of form and storage, its records), as a 5,000 x 10,000 matrix.
void write_header_file(const std::string& name) {
  open_stream(name, fio::Status::replace);
  har_files::ensure_har_file_index(kUnit);
  ErrorText e;
  putrm(kUnit, "BIGR", values(), 5000, 10000, 5000, 10000, "a large real header", e);
  har_files::remove_har_file_index(kUnit);
  fio::close(kUnit);
}

void BM_WriteRealHeader(benchmark::State& state) {
  kqrun::kqrcon(13) = 'n';  // no echo line
  const std::string name = temp_name("header.har");
  write_header_file(name);
  for (auto _ : state) write_header_file(name);
  state.SetBytesProcessed(state.iterations() * std::int64_t{kValues} * 4);
  platform::remove_file(name);
}

void BM_ReadRealBlock(benchmark::State& state) {
  const std::string name = temp_name("read.har");
  write_file(name);
  std::vector<float> back(kValues);
  for (auto _ : state) {
    open_stream(name, fio::Status::old);
    har_io::UnitStream s(kUnit);
    auto ix = whole();
    har_data_write_r_r::read_header_r_r(s, har_walk::flat_view(back.data(), kValues), *ix, false);
    fio::close(kUnit);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kValues} * 4);
  platform::remove_file(name);
}

void BM_CopyFile(benchmark::State& state) {
  const std::string from = temp_name("copy_from.har"), to = temp_name("copy_to.har");
  write_file(from);
  for (auto _ : state) platform::copy_file(from, to);
  state.SetBytesProcessed(state.iterations() * std::int64_t{kValues} * 4);
  platform::remove_file(from);
  platform::remove_file(to);
}

// The encoding alone, into memory: one buffer, made and touched before the timing, written over
// from its start each time (a fresh buffer each time would time the system's page zeroing).
void BM_WriteRealBlockToMemory(benchmark::State& state) {
  values();
  har_io::MemoryStream s;
  auto ix = whole();
  har_data_write_r_r::write_header_r_r(s, har_walk::flat_view(values().data(), kValues), *ix, kValues, false);
  for (auto _ : state) {
    s.seek(1);
    har_data_write_r_r::write_header_r_r(s, har_walk::flat_view(values().data(), kValues), *ix, kValues, false);
    benchmark::DoNotOptimize(s.bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kValues} * 4);
}

BENCHMARK(BM_WriteRealBlock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteRealHeader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRealBlock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteRealBlockToMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
