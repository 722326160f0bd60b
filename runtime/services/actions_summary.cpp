// The start-up summary of what the run can do.
#include "runtime/services/actions_summary.hpp"

#include <array>
#include <string>
#include <string_view>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"

namespace {

// One line built in a 78-character buffer, trimmed.
void line(std::int32_t unit, std::string_view text) {
  const FixedText<78> buffer(text);
  kq_output::kq_to_out('u', unit, buffer.trimmed());
}

// A count as its decimal digits.
std::string count(std::int32_t n) {
  std::array<char, 20> chr{};
  std::int32_t length = 0;
  ErrorText e;
  kqpitc(n, chr, length, e);
  // A length of zero or less gives an empty string, so a failed conversion cannot turn into a huge
  // size.
  return std::string(chr.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

void jqcdpd(std::int32_t unit, std::int32_t neqpg, std::int32_t tnumce, std::int32_t numeq, std::int32_t ndspg,
            std::int32_t nwrpg, std::int32_t naspg, std::int32_t ntrpg, bool skpsmd, bool pgdsim, bool nacfat,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("JQCDPD");
  bool anyact = false;
  if (neqpg >= 1) {
    // This check comes before any line is written, so a run stopped here has printed nothing of
    // the summary.
    if (!skpsmd) {
      errmes = "E-SKPSMD problem";
      termination::error_stop("JQCDPD", errmes.view(), termination::prog_err_id);
      return;
    }
    line(unit, numeq == tnumce ? "     o can create the Equations file"
                               : "     o can create the Equations file (for the condensed system)");
    anyact = true;
  }
  if (ndspg > 0) {
    line(unit, "     o can produce " + count(ndspg) + " DISPLAYs");
    anyact = true;
  }
  if (nwrpg > 0) {
    line(unit, "     o can carry out " + count(nwrpg) + " WRITEs");
    anyact = true;
  }
  if (naspg > 0) {
    line(unit, "     o can check " + count(naspg) + " ASSERTIONs");
    anyact = true;
  }
  if (ntrpg > 0) {
    line(unit, "     o can carry out " + count(ntrpg) + " TRANSFERs");
    // Without a simulation the summary ends here. That is why anyact is not set for transfers: the
    // line about no actions can only be reached when ntrpg is zero or less.
    if (!pgdsim) return;
  }
  if (ntrpg <= 0 && !pgdsim) {
    if (!anyact) {
      line(unit, "     o can carry out no actions (as yet)");
      // With nacfat false the lack of actions is only reported and errmes is left alone, so the
      // caller goes on.
      if (nacfat) {
        line(unit, "\\\\n %% Stopping because are no actions to carry out.");
        errmes = "E-No actions to carry out";
        termination::error_stop("JQCDPD", errmes.view(), termination::user_err_id);
      }
    }
    return;
  }
  // Only a simulating run gets this far, because both cases without pgdsim have returned above.
  // With ntrpg at 4 and pgdsim true, the transfers line and this one both appear.
  line(unit, "     o can carry out multi-step simulations");
}
