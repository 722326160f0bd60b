// First values of the run settings that the Command-file options write (tests only).
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"

// Puts the equation-solver settings, declared in cmf/lu_settings.hpp, back to fixed start values.
// It touches none of the records in option_records.hpp, so a test that changes both groups must
// call option_records_reset_for_tests as well.
void lu_settings_reset_for_tests() {
  xqsim_kq::usekqlu = true;
  m_ma50flo::lu_max_search = 32;
  m_ma50flo::lu_eps_col = 0.05F;
  m_ma50flo::lu_max_col_dense = 40000;
  m_ma50flo::lutreataszero = 0.0F;
  m_ma50flo::lu_reuse_u = -1.0F;
  m_ma50flo::kqluoptimize = false;
}

// The values repeat the initialisers in option_records.hpp, so a changed default must be changed
// in both places or a test starts from another state than a fresh program.
void option_records_reset_for_tests() {
  sh0x = Sh0xRecord{};
  xqclospluszeros::solnisclosurepluszeros = false;
  xqanalpolclosure::analysepolclosure = false;
  newtr::nwtres = 0.0f;
  newtrptlog::rnwterrinit = true;
  // Of the five Newton report switches, the one for the start alone begins as true.
  newtrptlog::rnwterrsubint = newtrptlog::rnwterrend = newtrptlog::rnwterrall = newtrptlog::rnwtpasend = false;
  xqmkow::markowitzpivots = false;
  xq48or::use48orig = false;
  xqrun1::rcpueachact = false;
  xqrun1::numthreadsforfm = xqrun1::numthreadsforsm = xqrun1::numthreadsforbs = xqrun1::numthreadsforud = 1;
  xqbas1::doasch = xqbas1::homotypetocheck = xqbas1::autohomosimtodo = ' ';
  mslave::ismaster = false;
  mslave::numberslaves = mslave::maxnumberslaves = 0;
  mslave::thisslavelogfile.clear();
}
