// The run environment's hooks in the run-time base: the question after a failed open.
#include "env/install.hpp"

#include "base/hooks.hpp"
#include "env/kqfile_dialogue.hpp"

namespace env {
void install() { base_hooks::kqdfnm = &::kqdfnm; }
}  // namespace env
