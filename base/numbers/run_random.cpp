// The run-time random-number generator: xoshiro256** over a seed of 8 four-byte words.
#include "base/numbers/run_random.hpp"

#include <array>
#include <cstring>

namespace run_random {

namespace {
constexpr std::array<std::uint64_t, 4> kDefault = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL,
                                                   0x94d049bb133111ebULL, 0x2545f4914f6cdd1dULL};
// One state serves the whole program: drawing, reading and replacing the seed all act on the same
// sequence.
std::array<std::uint64_t, 4> state = kDefault;

// k must lie in 1..63, as a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void put_seed(std::span<const std::int32_t> seed) {
  std::array<std::int32_t, seed_size> words{};
  // A short seed is filled up with zero words; extra words are ignored.
  for (std::size_t k = 0; k < words.size() && k < seed.size(); ++k) words[k] = seed[k];
  std::array<std::uint64_t, 4> s{};
  std::memcpy(s.data(), words.data(), sizeof(s));
  state = (s[0] | s[1] | s[2] | s[3]) == 0 ? kDefault : s;
}

void get_seed(std::span<std::int32_t> seed) {
  std::array<std::int32_t, seed_size> words{};
  std::memcpy(words.data(), state.data(), sizeof(state));
  for (std::size_t k = 0; k < words.size() && k < seed.size(); ++k) seed[k] = words[k];
}

double next_double() {
  // The result comes from the state before it advances, and t likewise needs state[1] before it is
  // changed.
  const std::uint64_t result = rotl(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = rotl(state[3], 45);
  // The top 53 bits fill a double exactly, so the largest result is 1 - 2^-53, never 1.
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}

void reset_for_tests() { state = kDefault; }

}  // namespace run_random
