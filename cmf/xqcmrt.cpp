// The Command-file root.
#include "cmf/xqcmrt.hpp"

#include <cctype>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmrdf.hpp"

// Clears the outputs before any test, so a name that does not qualify returns a blank root and
// length 0. Trailing blanks are removed first because the suffix test counts back from the end.
void xqcmrt2(std::string_view name_in, bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCMRT");
  cmrtok = false;
  lcmroot = 0;
  assign_text(cmroot, "");
  const std::string_view name = trim_right(name_in);
  if (name.size() <= 4) return;
  constexpr std::string_view suffix = ".cmf";
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which accented letters can have.
  for (std::size_t k = 0; k < 4; ++k)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - 4 + k])) != suffix[k]) return;
  const std::string_view root = name.substr(0, name.size() - 4);
  // Tested before the copy so that a root is never handed back shortened; cmrtok is still false at
  // this point.
  if (root.size() > cmroot.size()) {
    errmes = "E-CMROOT not long enough";
    termination::error_stop("XQCMRT", errmes.view(), termination::prog_err_id);
    return;
  }
  assign_text(cmroot, root);
  lcmroot = static_cast<std::int32_t>(root.size());
  cmrtok = true;
}

void xqcmrt(bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes) {
  xqcmrt2(kqbas1_variables::cmdfil.view(), cmrtok, cmroot, lcmroot, errmes);
}

// Passes cmrtok on to kqreps with the root, so the decision about a name without ".cmf" is left to
// that routine.
void xqecmf(std::span<char> thisfilename, ErrorText& errmes) {
  bool cmrtok = false;
  FixedText<512> root;
  std::int32_t lroot = 0;
  xqcmrt(cmrtok, text_out(root), lroot, errmes);
  kqreps("cmf", cmrtok, root.trimmed(), thisfilename, errmes);
}
