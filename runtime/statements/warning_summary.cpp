// xqerwa: the range-check and failed-assertion paragraphs at the end of the
// run.
#include "runtime/statements/warning_summary.hpp"

#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/services_standins.hpp"

// Prints up to two reminders on the terminal from counters that are already filled when it is
// called. The three range-check counters are added for one paragraph, and the kinds with a count
// above zero are then listed by name. Failed assertions have their own count and paragraph, which
// also names the file holding the values involved. With all counts at zero nothing is printed, and
// errmes is not touched.
void xqerwa(ErrorText& /*errmes*/) {
  kq_callinfo::Frame frame("XQERWA");
  const std::int32_t total = xqrcw1::ninrw + xqrcw1::nudrw + xqrcw1::nexrw;
  if (total > 0) {
    kq_output::kq_to_out('t', 0, "\\\\n %%WARNING. There have been ", std::to_string(total),
                         " range-check warnings.\\\\n  [Search for '%% Test "
                         "that ' in your log \\\\n    file to see "
                         "the first few of each type of these warnings.]");
    // With ninrw 2, nudrw 0 and nexrw 1 the total is 3 and the list reads "Initial Extrapolated".
    // All three words with the leading blank take 30 characters, well within the 80.
    FixedText<80> kinds(" ");
    std::string list = " ";
    if (xqrcw1::ninrw > 0) list += "Initial ";
    if (xqrcw1::nudrw > 0) list += "Updated ";
    if (xqrcw1::nexrw > 0) list += "Extrapolated ";
    kinds = list;
    kq_output::kq_to_out('t', 0, "  These warnings relate to the following types of values:\\\\n", kinds.trimmed());
    // The failures counted one by one (for a run that ends before this summary) are this one warning.
    termination::kqwrn("st", 0, xqrcw1::warning_category);
    termination::kqwrn("in", 1);
  }
  if (xqbas1::naswn > 0) {
    kq_output::kq_to_out('t', 0, "\\\\n %%WARNING. There have been ", std::to_string(xqbas1::naswn),
                         " warnings that an assertion failed.\\\\n  [Search for ", "\"%% Assertion \"", " or ",
                         "\"%% The assertion\"", "\\\\n in your log file to see the first few of these warnings.]");
    kq_output::kq_to_out('t', 0,
                         " The values of the Coefficients and Variables involved in  these "
                         "assertion failures are in "
                         "Header Array file\\\\n  ",
                         cat_text("\"", xqbas1::assertfailfilename.trimmed(), "\""), ".");
  }
}
