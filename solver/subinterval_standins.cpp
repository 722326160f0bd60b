// The stand-in run settings of the end-of-subinterval routines back to their first values.
#include "solver/subinterval_standins.hpp"

#include "solver/accuracy_state.hpp"

void subinterval_standins_reset_for_tests() {
  vqinc5::tcnlst = vqinc5::tsxlst = 0;
  xqlowacc::programaccuracytoolow = false;
  xqbas1::minvfacesetcommandline = xqbas1::mindfacesetcommandline = false;
  xqbas1::minoallvfacesetcommandline = xqbas1::minoalldfacesetcommandline = false;
  xqbas1::minvfaceintcommandline = xqbas1::mindfaceintcommandline = 0;
  xqbas1::minoallvfaceintcommandline = xqbas1::minoalldfaceintcommandline = 0;
}
