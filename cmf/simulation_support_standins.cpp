// Stand-in for the Command file's root name.
#include "cmf/simulation_support_standins.hpp"

#include "base/text/kq_words.hpp"
#include "cmf/xqrwcmf.hpp"

// The outputs are cleared first, so each early return leaves cmrtok false, a blank root and length
// 0. The name "shock.cmf" has 9 characters and gives root "shock" with length 5; ".cmf" alone
// gives no root.
void xqcmrt(bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes) {
  const std::string_view name = xqbas1::origcmfname.trimmed();
  cmrtok = false;
  lcmroot = 0;
  assign_text(cmroot, "");
  if (name.size() <= 4) return;
  bool same = false;
  icceq2(name.substr(name.size() - 4), ".cmf", same, errmes);
  if (!same) return;
  cmrtok = true;
  assign_text(cmroot, name.substr(0, name.size() - 4));
  lcmroot = static_cast<std::int32_t>(name.size() - 4);
}
