// Defaults of the hooks of the equations-matrix store.
#include "lu/hooks.hpp"

#include <string>

#include "lu/lu_lines.hpp"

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

void reset_for_tests() {
  jqecnz = &default_jqecnz;
  xqenz2 = &default_xqenz2;
  xqtmem = &default_xqtmem;
}

}  // namespace lu_hooks
