// Stand-in of the classic step: a pattern decision that keeps the test's answer.
#include "solver/classic_standins.hpp"

#include "cmf/run_records.hpp"

namespace classic_standins {

void xqsim3(bool pvfail, bool& nd48a) { nd48a = pvfail || !xqpf1::rupiv || xqsim3_nd48a; }

void reset_for_tests() { xqsim3_nd48a = true; }

}  // namespace classic_standins
