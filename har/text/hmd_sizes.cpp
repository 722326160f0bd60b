// Size checks against a data file: exact agreement, agreement without sizes of 1, and the report.
#include "har/text/hmd_sizes.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_element_text.hpp"

namespace {

// Compares the sizes wanted with the sizes a data file announces, for 4-byte and 8-byte sizes
// alike. The public functions lead to one template, check_sizes, which sets both flags and writes
// two lines of output on a real mismatch. The forms without a description argument pass "data" as
// the name used in those lines. A mismatch is handed back through szok, so the caller decides
// whether to go on.
constexpr std::int32_t max_sizes = 15;

// The comparison for either size width; size_text builds the "3x4" text of n sizes.
template <typename Size, typename SizeText>
void check_sizes(std::span<const Size> rqsz, std::int32_t fldim, std::span<const Size> flsz,
                 std::string_view what, bool& szok, bool& perfm, const SizeText& size_text, ErrorText& errmes) {
  // Positions past the end of rqsz count as size 1, so a short list of wanted sizes can still be
  // compared over 15 positions.
  auto wanted = [&](std::int32_t i) { return i <= static_cast<std::int32_t>(rqsz.size()) ? rqsz[i - 1] : Size{1}; };
  const std::int32_t nfound = std::clamp<std::int32_t>(fldim, 0, static_cast<std::int32_t>(flsz.size()));
  perfm = true;
  for (std::int32_t i = 1; i <= nfound && perfm; ++i) perfm = flsz[i - 1] == wanted(i);
  // Wanted sizes 3,4,2 against 3,4 on the file fail here at position 3, because a wanted size
  // beyond the file's dimensions must be 1.
  for (std::int32_t i = nfound + 1; i <= max_sizes && perfm; ++i) perfm = wanted(i) == 1;
  szok = perfm;
  if (perfm) return;
  // Sizes 0 and 1 are both left out of the comparison.
  std::vector<Size> want, found;
  // Wanted 3,1,4 against 3,4 on the file fails position by position, yet both lists become 3,4, so
  // szok is true while perfm stays false. Order still counts: 4,3 on the file is refused.
  for (std::int32_t i = 1; i <= max_sizes; ++i)
    if (wanted(i) > 1) want.push_back(wanted(i));
  for (std::int32_t i = 1; i <= nfound; ++i)
    if (flsz[i - 1] > 1) found.push_back(flsz[i - 1]);
  szok = want == found;
  if (szok) return;
  const std::string name(trim_right(what));
  // The found text shows the file's sizes in full, while the wanted text leaves out sizes 0 and 1.
  const std::vector<Size> on_file(flsz.begin(), flsz.begin() + nfound);
  kq_output::kq_to_out('t', 0, "\\\\n Expecting ", name, " of size ", size_text(want, errmes), " but found");
  kq_output::kq_to_out('t', 0, "     ", name, " of size ", size_text(on_file, errmes), " on the file.");
}

std::string size_text4(const std::vector<std::int32_t>& sizes, ErrorText& errmes) {
  FixedText<64> buf;
  std::int32_t acdim = static_cast<std::int32_t>(sizes.size()), lchar = 0;
  kqcxsz3(acdim, acdim, sizes, std::span<char>(buf.data(), 64), lchar, errmes);
  // The clamp keeps the substring inside the 64 characters whatever length comes back.
  return std::string(buf.view().substr(0, static_cast<std::size_t>(std::clamp(lchar, 0, 64))));
}

std::string size_text8(const std::vector<std::int64_t>& sizes, ErrorText& errmes) {
  FixedText<64> buf;
  std::int32_t acdim = static_cast<std::int32_t>(sizes.size()), lchar = 0;
  kqcxsz2i8(acdim, sizes, std::span<char>(buf.data(), 64), lchar, errmes);
  return std::string(buf.view().substr(0, static_cast<std::size_t>(std::clamp(lchar, 0, 64))));
}

}  // namespace

void kqchmd2(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz,
             std::string_view dataslicestring, bool& szok, bool& perfm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCHMD2");
  check_sizes<std::int32_t>(rqsz, fldim, flsz, dataslicestring, szok, perfm, size_text4, errmes);
}

void kqchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCHMD");
  kqchmd2(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}

void kqchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCHMD2I8");
  // This changes the caller's array. A negative fldim counts as 0, so the first slot written is
  // never below 1.
  for (std::int32_t i = std::max(fldim, 0) + 1; i <= std::min<std::int32_t>(max_sizes, static_cast<std::int32_t>(flsz.size())); ++i)
    flsz[i - 1] = 1;
  check_sizes<std::int64_t>(rqsz, fldim, flsz, dataslicestring, szok, perfm, size_text8, errmes);
}

void kqchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCHMDI8");
  kqchmd2i8(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}
