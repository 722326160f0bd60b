// Throughput of the subset slice transfer: a 200 x 100 x 50 part of a 400 x 100 x 50 array gathered
// through a subset map of its first dimension, and scattered back.
#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <vector>

#include "runtime/services/subset_transfer.hpp"

namespace {

using V8 = std::array<std::int64_t, 15>;

// Shapes and starts have 15 places whatever the rank. Filling them with 1 leaves the unused
// dimensions with extent 1 and start 1.
V8 ones() {
  V8 a;
  a.fill(1);
  return a;
}

void transfer(benchmark::State& state, char act) {
  V8 big = ones(), small = ones(), start = ones();
  big[0] = 400;
  big[1] = 100;
  big[2] = 50;
  small = big;
  small[0] = 200;
  std::vector<float> array(400 * 100 * 50);
  std::iota(array.begin(), array.end(), 0.0F);
  std::vector<float> part(200 * 100 * 50);
  // Only reals are moved here. These one-element vectors fill the double, integer and character
  // places of the call.
  std::vector<double> one_double(1);
  std::vector<std::int32_t> one_int(1);
  std::vector<char> one_char(1);
  std::vector<std::int64_t> ssmp(200);
  // The map picks every other position, numbered from 1: 1, 3, 5 and so on up to 2 * 199 + 1 =
  // 399, which stays within the extent of 400.
  for (std::size_t k = 0; k < ssmp.size(); ++k) ssmp[k] = static_cast<std::int64_t>(2 * k + 1);
  // Only the first dimension goes through the map; the other places are zero.
  std::array<std::int32_t, 15> nssmap{1};
  const std::vector<std::int64_t> ssmpsk{0}, ssios{0};
  ErrorText e;
  for (auto _ : state) {
    xqtricss(act, 3, static_cast<std::int64_t>(part.size()), "DWA", part, false, 1, "OneI8", one_double, 1, "OneI8",
             one_int, 1, "OneI8", one_char, small, true, static_cast<std::int64_t>(array.size()), array, false, 1,
             one_double, false, 1, one_int, false, 1, one_char, 1, 1, 1, big, start,
             static_cast<std::int64_t>(ssmp.size()), ssmp, nssmap, 1, ssmpsk, 1, ssios, e);
    // Both arrays are marked as used because the direction decides which of them is written.
    benchmark::DoNotOptimize(part.data());
    benchmark::DoNotOptimize(array.data());
  }
  // The rate counts elements of the part, 200 * 100 * 50 = 1,000,000 for each transfer, in either
  // direction.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(part.size()));
}

// 'f' fills the part from the large array and 't' writes the part back into it.
void BM_GatherThroughSubset(benchmark::State& state) { transfer(state, 'f'); }
void BM_ScatterThroughSubset(benchmark::State& state) { transfer(state, 't'); }

BENCHMARK(BM_GatherThroughSubset);
BENCHMARK(BM_ScatterThroughSubset);

}  // namespace
