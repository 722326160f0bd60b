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

void take_command_file_words(ErrorText& errmes) {
  using namespace kqbas1_variables;
  for (std::int32_t i = 0; i < pgnumotherwordscommandline; ++i) {
    const std::string_view word = pgotherwordscommandline[static_cast<std::size_t>(i)].trimmed();
    if (word.size() < 2 || word[0] != '-') continue;
    const std::size_t eq = word.find('=');
    std::string key(word.substr(1, eq == std::string_view::npos ? std::string_view::npos : eq - 1));
    if (eq != std::string_view::npos)
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
    if (key.size() == 2 && key[0] == 'p' && std::isdigit(static_cast<unsigned char>(key[1]))) {
      if (trim_right(value).empty()) {
        kq_output::kq_to_out('t', 0, "%% Expecting \"=\" when using command-line parameters, for example -p1=10.5.");
        errmes = "E-Expecting \"=\" when using command-line parameters";
        termination::error_stop("XQPROG", errmes.view(), termination::user_err_id);
        return;
      }
      const auto d = static_cast<std::size_t>(key[1] - '0');
      xqbas1::cmfparam[d] = value;
      xqbas1::cmfparamset[d] = true;
      xqbas1::lencmfparam[d] = static_cast<std::int32_t>(word.size()) - 4;
    } else if (key == "newcmf") {
      xqbas1::newcmfsetcommandline = true;
      xqbas1::newcmfnamecommandline = value;
    }
  }
}

void read_command_file(ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (cmfcml) {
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
  kqcm::kqalcm("p", 1, 1, errmes);
  if (!cmfcml) return;
  xqrcmf(true, errmes);
  if (is_error(errmes)) return;
  kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
  xqrcmf(false, errmes);
  if (is_error(errmes)) return;
  cmdbop(kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, xqdebg::mmdebg, xqdebg::debg_view(), errmes);
}

}  // namespace cmf_startup
