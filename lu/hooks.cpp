// Defaults of the hooks through which the sparse LU folder calls higher folders.
#include "lu/hooks.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"

#include "lu/lu_lines.hpp"
#include "tables/vqinc1.hpp"

namespace lu_hooks {

void default_jqecnz(std::int32_t smnz, ErrorText&) {
  lu_lines::say("    (Number of nonzeros is ", std::to_string(smnz), ".)");
}

void default_xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText&) {
  using lu_lines::say;
  const std::string l = std::to_string(lhsnz), r = std::to_string(rhsnz);
  if (lhsnz > 0 && rhsnz > 0)
    say("    (There are ", l, " nonzeros on the LHS and ", r, " corresponding to shocks.)");
  else if (lhsnz > 0)
    say("    (Number of nonzeros is ", l, ", all on the LHS.)");
  else if (rhsnz > 0)
    say("    (Number of nonzeros is ", r, ", all corresponding to shocks.)");
  else
    say("    (Number of nonzeros is 0.)");
}

void default_xqtmem(bool, std::int32_t, bool, bool, std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
                    std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t,
                    FArrayView<const std::int32_t, 1>, ErrorText&) {
  lu_lines::say("  [Equations-matrix store: MMNZ=", std::to_string(mmnz), ", MMNZ1=", std::to_string(mmnz1),
                ", MMNZ2=", std::to_string(mmnz2), ".]");
}

void default_kqeqn1(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText&) {
  const std::string text = "number " + std::to_string(i);
  assign_text(name, text);
  len = static_cast<std::int32_t>(std::min(text.size(), name.size()));
}

void default_eqdvlh(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText&) {
  // The LHS columns follow the condensed variables' endogenous components in order.
  std::string text = "column " + std::to_string(p);
  std::int32_t first = 1;
  for (std::int32_t v = 1; v <= vqinc1::numcvc && v <= vqinc1::endcmp.size(); ++v) {
    const std::int32_t n = vqinc1::endcmp(v);
    if (p < first + n) {
      const std::string var = vqinc1::cvcnam.allocated() ? std::string(vqinc1::cvcnam(v).trimmed()) : "?";
      text = var + "(" + std::to_string(p - first + 1) + ")";
      break;
    }
    first += n;
  }
  assign_text(name, text);
  len = static_cast<std::int32_t>(std::min(text.size(), name.size()));
}

void reset_for_tests() {
  jqecnz = &default_jqecnz;
  xqenz2 = &default_xqenz2;
  xqtmem = &default_xqtmem;
  kqeqn1 = &default_kqeqn1;
  eqdvlh = &default_eqdvlh;
}

}  // namespace lu_hooks
