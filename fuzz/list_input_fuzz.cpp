// Fuzz target: list-directed input of any text into a list of every kind of item.
#include <array>
#include <cstdint>
#include <string>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  const std::string_view text = fuzz_support::text_of(bytes, size);
  std::int32_t i4[2] = {0, 0};
  std::int64_t i8 = 0;
  float r4 = 0;
  double r8[2] = {0, 0};
  bool l = false;
  std::array<char, 12> c1{};
  std::array<char, 3> c2{};
  const fio::InItem items[] = {&i4[0], &r8[0], std::span<char>(c1), &l,     &i8,
                               &r4,    &i4[1], std::span<char>(c2), &r8[1]};
  std::string iomsg;
  try {
    // One internal record, then the same text as the records of a file.
    fio::read_list(text, items, &iomsg);
    const std::string name = fuzz_support::scratch_file("list.txt");
    fuzz_support::write_file(name, bytes, size);
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::old;
    spec.form = fio::Form::formatted;
    if (fio::open(41, spec) == 0) {
      while (fio::read_list(41, items, &iomsg) == 0) {
      }
    }
  } catch (const RunEnd&) {
  }
  fio::testing::reset();
  return 0;
}
