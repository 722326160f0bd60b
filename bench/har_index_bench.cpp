// Indexing a header array file of 10,000 small real headers and reading each one through the typed
// reader, beside reading the file's bytes once (the floor for any pass over the file).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqrun.hpp"
#include "bench/bench_support.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/typed_headers.hpp"

namespace {

constexpr int kHeaders = 10'000;
constexpr int kValues = 12;  // a 3 x 4 real matrix each
constexpr int kUnit = 92;


void open_stream(const std::string& name, fio::Status st) {
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = st;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  fio::open(kUnit, spec);
}

// Four-character names: "H" and three base-36 digits.
std::string header_name(int k) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string h = "H";
  h += digits[(k / 1296) % 36];
  h += digits[(k / 36) % 36];
  h += digits[k % 36];
  return h;
}

// The file, written once through the typed writer.
const std::string& bench_file() {
  static const std::string name = [] {
    kqrun::kqrcon(13) = 'n';  // no echo lines
    const std::string n = bench_support::scratch_file("index.har");
    open_stream(n, fio::Status::replace);
    har_files::ensure_har_file_index(kUnit);
    std::vector<float> v(kValues);
    ErrorText e;
    for (int k = 0; k < kHeaders; ++k) {
      for (int j = 0; j < kValues; ++j) v[static_cast<std::size_t>(j)] = static_cast<float>(k + j);
      putrm(kUnit, header_name(k), v, 3, 4, 3, 4, "a small header", e);
    }
    har_files::remove_har_file_index(kUnit);
    fio::close(kUnit);
    return n;
  }();
  return name;
}

void BM_IndexAndReadEveryHeader(benchmark::State& state) {
  const std::string& name = bench_file();
  std::vector<float> back(kValues);
  FixedText<70> lname;
  ErrorText e;
  for (auto _ : state) {
    open_stream(name, fio::Status::old);
    read_header_methods::create_har_file_index(kUnit);
    for (int k = 0; k < kHeaders; ++k) {
      getrmc(kUnit, header_name(k), back, 3, 4, 3, 4, text_out(lname), e);
      benchmark::DoNotOptimize(back.data());
    }
    har_files::remove_har_file_index(kUnit);
    fio::close(kUnit);
  }
  state.SetItemsProcessed(state.iterations() * kHeaders);
}

void BM_ReadFileBytesOnce(benchmark::State& state) {
  const std::string& name = bench_file();
  std::vector<std::byte> bytes(static_cast<std::size_t>(std::filesystem::file_size(name)));
  for (auto _ : state) {
    open_stream(name, fio::Status::old);
    fio::read_stream(kUnit, 1, bytes);
    fio::close(kUnit);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_IndexAndReadEveryHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
