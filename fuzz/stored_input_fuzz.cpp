// Fuzz target: input lines and answers taken from a Stored-input file of any content, then the same
// file read as a text file. The first byte chooses a complete ("u") or incomplete ("a") Stored-input
// file and whether bad answers are asked for again (recovery mode).
#include <cstdint>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqanswers.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

template <typename T>
FArrayView<T, 1> view(T* data, std::int64_t n) {
  return FArrayView<T, 1>(data, {FBounds{1, n}});
}

// The answers a run asks for, in a fixed round: a line, integers, reals, bounds, a choice.
void answer_round(ErrorText& errmes) {
  FixedText<40> line;
  kqincs(std::span<char>(line.data(), line.size()), errmes);
  std::int32_t ints[6] = {};
  kqinia(6, view(ints, 6), 2, 2, 2, errmes);
  double reals[4] = {};
  bool doneok = false;
  kqinrdia(0, "kq", false, 0, {}, true, 4, view(reals, 4), false, 0, {}, 1, 4, 1, doneok, errmes);
  std::int32_t v = 0;
  kqbet(1, 9, v, errmes);
  char choice = ' ';
  ansck(choice, "ynq", errmes);
  float r = 0;
  kqinrl(r, errmes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::fresh_state();
  const std::uint8_t mode = bytes[0];
  const char letter = (mode & 1) ? 'a' : 'u';
  const std::string name = fuzz_support::scratch_file("in.sti");
  fuzz_support::write_file(name, bytes + 1, size - 1);
  ErrorText errmes;
  try {
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), errmes);
    std::int32_t sti = 0;
    kqunit("new", sti, errmes);
    bool ok = false;
    opflpn(sti, name, letter == 'a' ? "wro" : "old", "formatted", ok, errmes);
    if (ok) {
      kqssti(letter, sti, errmes);
      kqsrec((mode & 2) != 0, errmes);
      for (int round = 0; round < 8; ++round) answer_round(errmes);
    }
  } catch (const RunEnd&) {
  }
  // The same bytes as a text file: its lines, then one list-directed read of numbers.
  fuzz_support::fresh_state();
  try {
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), errmes);
    std::int32_t text = 0;
    kqunit("new", text, errmes);
    bool ok = false;
    opflpn(text, name, "old", "formatted", ok, errmes);
    if (ok) {
      FixedText<60> line;
      bool doneok = true;
      for (int k = 0; k < 4 && doneok; ++k) kqinc2(text, std::span<char>(line.data(), line.size()), doneok, errmes);
      std::int32_t ints[5] = {};
      kqini3(text, "ft", 5, view(ints, 5), 1, 5, 1, doneok, errmes);
      float reals[3] = {};
      kqinra(text, "kq", 3, view(reals, 3), 1, 3, 1, doneok, errmes);
    }
  } catch (const RunEnd&) {
  }
  fio::testing::reset();
  return 0;
}
