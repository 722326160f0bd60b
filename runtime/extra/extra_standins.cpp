// Stand-ins of the extra-statement parsers: none is left.
#include "runtime/extra/extra_standins.hpp"

void extra_standins::reset_for_tests() {}
