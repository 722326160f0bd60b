// Least stand-ins of the run-file services a simulation step calls.
#include "model/main/step_standins.hpp"

#include "base/core/fixed_text.hpp"

void xqocuf(std::int32_t wrfsno, ErrorText&) { step_standins::calls += cat_text("xqocuf ", std::to_string(wrfsno), ";"); }

void step_standins::reset_for_tests() { calls.clear(); }
