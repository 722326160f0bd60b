// The Command file at start-up: parameter words, loading, the two reading passes and debug options.
#include "cmf/cmf_startup.hpp"

#include <cctype>
#include <string>
#include <utility>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrcmf.hpp"
#include "cmf/xqrwcmf.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "env/kqcbop.hpp"

namespace cmf_startup {

// Reads the Command file twice, so that the store can be sized between the passes. An error left
// in errmes ends the work after loading and after either pass.
void read_command_file(bool iscmdf, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (iscmdf) {
    // Saved before cmdfil may be replaced by the name of the newly written file.
    xqbas1::origcmfname = cmdfil;
    FixedText<512> newname;
    xqrwcmf(cmdfil.view(), text_out(newname), errmes);
    if (is_error(errmes)) return;
    if (xqbas1::newcmffilewritten) cmdfil = newname;
  } else if (xqbas1::newcmfsetcommandline) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n %%WARNING. Command line option -newcmf= ignored\\\\n   since no Command file being used here.");
    termination::kqwrn("in", 1);
    errmes = "W-NEWCMF= on command line ignored";
  }
  // The counting pass stores no text, but it needs cmst(1) to hand back its character total.
  kqcm::kqalcm("p", 1, 1, errmes);
  if (!iscmdf) return;
  xqrcmf(true, errmes);
  if (is_error(errmes)) return;
  // Sized from the counts just made; this has to come before the storing pass.
  kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
  xqrcmf(false, errmes);
  if (is_error(errmes)) return;
  cmdbop(kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, xqdebg::mmdebg, xqdebg::debg_view(), errmes);
}

}  // namespace cmf_startup
