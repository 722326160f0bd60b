// Defaults of the simulation folder's hooks.
#include "solver/hooks.hpp"

namespace solver_hooks {

void reset_for_tests() {}

}  // namespace solver_hooks
