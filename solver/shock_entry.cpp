// Shock values typed in or read from a text file.
#include "solver/shock_entry.hpp"

#include <array>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqanswers.hpp"
#include "har/text/real_arrays.hpp"

namespace {

// Fills shock from terminal answers or a text file, using one running offset p that marks how many
// values are already stored. wqshk walks the variables in order and handles the typed cases
// itself, while from_file takes the file case at the same offset. Whichever path is taken for a
// variable, its k values go directly after p and p then moves on by k, so the counts must add up
// to tshock. Failures found in the file case end the run through the RunEnd exception.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("WQSHK", errmes.view(), termination::user_err_id);
  throw RunEnd{1};
}

// Reads the k values of one variable from a text data file into shock(p+1 .. p+k). The file's
// sizes are checked against k before any value is stored.
void from_file(std::int32_t k, std::int32_t p, FArrayView<float, 1> shock, std::int32_t shkun, std::span<char> shfile,
               ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n  NAME OF FILE CONTAINING THE SHOCKS");
  kq_output::kq_to_out('t', 0, "  ----------------------------------");
  bool eci = false;
  // The current setting is saved in eci, switched off just for the opening of the file, and put
  // back before openok is tested, so a failed opening leaves it restored too.
  kqeci(eci, errmes);
  kqseci(false, errmes);
  bool openok = false;
  opfile(shkun, "old", "formatted", shfile, openok, errmes);
  kqseci(eci, errmes);
  if (!openok) stop("E-Shock file not opened", errmes);
  const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 7> none{};
  // The reader sets the sizes once it has read them; -1 marks a file whose sizes were never read.
  std::array<std::int32_t, 7> n{-1, 1, 1, 1, 1, 1, 1};
  FixedText<3> dftopt("row");
  const std::int32_t one_set = 0;
  bool doneok = false;
  // A window on the caller's array, not a copy: with p = 3 and k = 2 the reader writes straight
  // into shock(4) and shock(5).
  std::span<float> share(shock.data() + p, static_cast<std::size_t>(k));
  rwr7tx('r', shkun, 'v', false, false, 0, ones, {}, ones, k, "the shocks of this variable", share, 1, n, dftopt, " ",
         false, 0, true, false, " ", ones, none, 0, TextArrayView(), TextArrayView(),
         FArrayView<const std::int32_t, 1>(&one_set, {FBounds{1, 1}}), 0, TextArrayView(), false, doneok, false, " ",
         " ", errmes);
  // The total is the product of all seven sizes, taken in 64 bits: sizes 3, 4, 1, 1, 1, 1, 1 give
  // 12.
  std::int64_t found = 1;
  for (const std::int32_t d : n) found *= d;
  // Tested before the count, since the starting -1 would otherwise be reported as a negative
  // number of values found.
  if (n[0] < 0) {
    stop("E-Error reading shocks", errmes);
  } else if (found != k) {
    kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(k), " values but found ", decimal_text(found), ".");
    stop("E-Error reading shocks", errmes);
  }
  // Reached with matching sizes, so this catches a failure in reading the values themselves.
  if (!doneok) stop("E-Error reading shocks", errmes);
  clseq(shkun, "keep", errmes);
  kqtoar('t', 0, k, std::span<const float>(share.data(), share.size()), 1, k, 1, errmes);
}

}  // namespace

void wqshk(std::int32_t nvar, TextArrayView vnam, FArrayView<const std::int32_t, 1> shkcmp, std::int32_t,
           std::int32_t tshock, FArrayView<float, 1> shock, std::int32_t shkun, std::span<char> shfile,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("WQSHK");
  kq_output::kq_to_out('t', 0, "\\\\n  Are all (repeat ALL) shocks equal to 1.0? [y/n]");
  char ans = ' ';
  ansck(ans, "yn", errmes);
  if (ans == 'y') {
    for (std::int32_t i = 1; i <= tshock; ++i) shock(i) = 1.0F;
    kq_output::kq_to_out('t', 0, " All shocks equal 1%.");
    kq_output::kq_to_out('t', 0, " Total number of components shocked is ", decimal_text(tshock), ".");
    return;
  }
  std::int32_t p = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    const std::int32_t k = shkcmp(i);
    // A variable with no shocked components gets no question and leaves p where it is.
    if (k <= 0) continue;
    const std::string_view name = trim_right(vnam(i));
    // The end of this variable's block is compared with tshock before any of its values is stored.
    tstlei(p + k, tshock, "E 4 170", errmes);
    if (k == 1) {
      kq_output::kq_to_out('t', 0, " Type in numerical shock for '", name, "'.");
      kqinrl(shock(p + 1), errmes);
    } else {
      kq_output::kq_to_out('t', 0, " Do you want uniform shocks for '", name, "'  [y/n]?");
      ansck(ans, "yn", errmes);
      if (ans == 'y') {
        kq_output::kq_to_out('t', 0, " Type in numerical uniform shock for '", name, "'.");
        float value = 0;
        kqinrl(value, errmes);
        for (std::int32_t j = 1; j <= k; ++j) shock(p + j) = value;
      } else {
        kq_output::kq_to_out('t', 0, "\\\\n  Do you want to read the shocks for '", name, "'");
        kq_output::kq_to_out('t', 0, "   from a file [f] or the terminal [t] ?   ");
        ansck(ans, "ft", errmes);
        if (ans == 't') {
          kq_output::kq_to_out('t', 0, " Type in the ", decimal_text(k), " numerical shocks for '", name, "'");
          bool doneok = false;
          // Here the whole array goes in with start p + 1 and count k, unlike from_file, which
          // passes a window.
          kqinra(0, "kq", shock.size(), shock, p + 1, k, 1, doneok, errmes);
        } else {
          from_file(k, p, shock, shkun, shfile, errmes);
        }
      }
    }
    p += k;
  }
  // Counts 2, 0 and 3 take p through 2, 2 and 5, so tshock must be 5.
  tsteqi(p, tshock, "E 4 170", errmes);
}
