// The manual references' hooks in the run-time base: every reference printed from the manual tables.
#include "manual/install.hpp"

#include "base/hooks.hpp"
#include "manual/kqmanref.hpp"

namespace manual {
void install() {
  base_hooks::manreftt = &kqmanref::manreftt;
  base_hooks::manrefr2l = &kqmanref::manrefr2l;
}
}  // namespace manual
