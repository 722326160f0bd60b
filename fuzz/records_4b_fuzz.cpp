// Fuzz target: a sequential binary file of "4b" records of any bytes, read as the "4b" readers read
// their files: a header's tag looked for, its size, then arrays of integers, reals and strings read
// or skipped into arrays of a fixed room. The first byte gives the string length, each of the next
// four the next step; the rest is the file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"

namespace {

constexpr std::int32_t room = 1024;  // values the arrays hold
constexpr std::string_view blank = "    ";

// The tags the program's "4b" files use.
constexpr std::array<std::string_view, 8> tags = {"VARS", "NONZ", "MA48", "OREX", "MODL", "SCAL", "CPTR", "NROW"};

void step(std::int32_t u, std::uint8_t choice, std::int32_t len, ErrorText& e) {
  std::array<char, 4> tf{};
  std::int32_t total = 0;
  switch (choice % 6) {
    case 0: {
      bool found = false;
      psfils(u, tags[(choice / 6) % tags.size()], tf, found, e);
      break;
    }
    case 1: rhmd1(u, true, total, e); break;
    case 2: {
      std::vector<std::int32_t> a(room);
      r1i1bd(u, room, "ROOM", a, 1 + choice / 64, total, blank, tf, e);
      break;
    }
    case 3: {
      std::vector<float> a(room);
      r1r1bd(u, room, "ROOM", a, 1, total, blank, tf, e);
      break;
    }
    case 4: {
      std::vector<char> s(static_cast<std::size_t>(room) * len, ' ');
      r1c1bd(u, room, "ROOM", TextArraySpan(s.data(), static_cast<std::size_t>(len), room), 1, total, blank, tf, e);
      break;
    }
    default: skarb(u, 1 + choice / 128, blank, tf, e); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 5) return 0;
  fuzz_support::fresh_state();
  ErrorText e;
  try {
    const std::int32_t u = fuzz_support::open_input("in.4b", bytes + 5, size - 5, "unformatted");
    if (u != 0) {
      const std::int32_t len = 1 + bytes[0] % 80;
      for (int k = 1; k <= 4; ++k) step(u, bytes[k], len, e);
    }
  } catch (const RunEnd&) {
  }
  fio::testing::reset();
  return 0;
}
