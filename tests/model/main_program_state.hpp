// The main program's state as at its start, for in-process runs of a test model (tests and the
// whole-run fuzz targets).
#pragma once

#include "base/run/xqdebg.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"

namespace test_support {

inline void fresh_main_program() {
  xqprog::reset_for_tests();
  run_frame::reset_for_tests();
  run_config::reset_for_tests();
  pass_phases::reset_for_tests();
  simulation_step::reset_for_tests();
  main_standins_reset_for_tests();
  for (auto& d : xqdebg::debg) d = 0;
  xqbas1::isxqprog = 1;
  xqprog::mv.tlogop = false;
  tiny_formulas::values.clear();
}

}  // namespace test_support
