// Fuzz target: formatted output and input under a format text of any kind. The input is the format,
// a line end, then the record that the formatted reads take.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  const std::string_view input = fuzz_support::text_of(bytes, size);
  const std::size_t cut = input.find('\n');
  const std::string_view format = input.substr(0, cut);
  const std::string_view record = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  const std::vector<fio::OutItem> out = {std::int32_t{-42},  std::int64_t{1234567890123}, 3.25f,         -0.1,
                                         true,               std::string_view("text"),      std::int32_t{7}, 1e300};
  std::string iomsg;
  try {
    std::vector<std::string> records;
    fio::write_formatted(format, out, records, &iomsg);
    std::array<char, 40> field{};
    fio::write_internal(format, out, std::span<char>(field), &iomsg);
    std::int32_t i4[2] = {0, 0};
    std::int64_t i8 = 0;
    float r4 = 0;
    double r8 = 0;
    bool l = false;
    std::array<char, 8> c{};
    const fio::InItem in[] = {&i4[0], &i8, &r4, &r8, &l, std::span<char>(c), &i4[1]};
    fio::read_internal(format, record, in, &iomsg);
  } catch (const RunEnd&) {
  }
  return 0;
}
