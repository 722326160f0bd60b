// Stand-in for the program-kind flag of module xqbas1.
#include "solver/value_copy_standins.hpp"

void value_copy_standins_reset_for_tests() {
  xqbas1::isxqprog = 0;
}
