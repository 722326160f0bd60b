// Stand-in for the statement context of the run-time services.
#include "runtime/tokens/token_standins.hpp"

namespace token_standins {
void reset_for_tests() { currentigtp.clear(); }
}  // namespace token_standins
