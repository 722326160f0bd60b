// The Command-file root.
#include "cmf/xqcmrt.hpp"

#include <cctype>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"

void xqcmrt(bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCMRT");
  cmrtok = false;
  lcmroot = 0;
  assign_text(cmroot, "");
  const std::string_view name = kqbas1_variables::cmdfil.trimmed();
  if (name.size() <= 4) return;
  constexpr std::string_view suffix = ".cmf";
  for (std::size_t k = 0; k < 4; ++k)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - 4 + k])) != suffix[k]) return;
  const std::string_view root = name.substr(0, name.size() - 4);
  if (root.size() > cmroot.size()) {
    errmes = "E-CMROOT not long enough";
    termination::error_stop("XQCMRT", errmes.view(), termination::prog_err_id);
    return;
  }
  assign_text(cmroot, root);
  lcmroot = static_cast<std::int32_t>(root.size());
  cmrtok = true;
}
