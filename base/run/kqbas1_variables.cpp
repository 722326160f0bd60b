// Module kqbas1_variables: the reset used by tests.
#include "base/run/kqbas1_variables.hpp"

namespace kqbas1_variables {

// Puts the module's shared variables back to fixed starting values, so that a test does not see
// the command line, file lists, unit tables or error flags left by an earlier run in the same
// process. Arrays are cleared or filled element by element and keep their size, so their indexes
// stay valid.
void reset_for_tests() {
  cmfcml = sticml = logcml = loncml = false;
  cmdfil.clear();
  stifil.clear();
  logfil.clear();
  kqcommandline.clear();
  for (auto& w : pgotherwordscommandline) w.clear();
  lenpgotherwordscmdline.fill(0);
  pgnumotherwordscommandline = 0;
  pgmaxotherwordscommandline = 0;
  for (auto& w : pginfiles) w.clear();
  // The count drops to 0 with the names, so it never covers cleared entries; the allowed maximum
  // goes to 0 too.
  pgnuminfiles = pgmaxallowedinfiles = 0;
  for (auto& w : pgoutfiles) w.clear();
  pgnumoutfiles = pgmaxallowedoutfiles = 0;
  runstartyear = runstartdayno = runstartsecondsno = 0;
  programfullpathname.clear();
  currentdirectory.clear();
  programfullpathnameknown = currentdirectoryknown = false;
  envkqdirdefined = envvaluekqdirknown = envvaluetempknown = false;
  envvaluekqdirasstring.clear();
  envvaluetempasstring.clear();
  writehav3char = 'y';
  writehav2char = 'n';
  writesparseha = true;
  sparsehamaxfraction = 0.4f;
  echosparseheaderreadswrites = false;
  programslfilewritetype = "ha";
  programeqfilewritetype = "ha";
  programenvfilewritetype = "ha";
  putcv_write_log_report = false;
  // Not every flag resets to false: this one, writesparseha and arithmeticproblemfatal start out
  // true.
  checkwithkqarrpos = true;
  kqunitnumber.fill(0);
  unitalloc.fill(false);
  unitwidth.fill(0);
  for (auto& d : undsc) d.clear();
  istempcopyopen.fill('\0');
  kqishafile.fill(false);
  iomsgstring.clear();
  arithmeticproblemfatal = true;
  numberarithmeticproblemsfound = 0;
  intarithproblem = false;
  pgknowscputimes = false;
  kqinternalerroroccurred = false;
  // The trailing blank is part of the value assigned.
  compressma48a = "no ";
  increasemmnzratema48 = "veryfast";
  totalcpuforcompressionsma48a = totalcpuforreallocatesma48 = 0.0f;
  xqmnzworkfile = "kqxxx.w5k";
  inmultithreadmode = false;
  tfilpb.clear();
  echotbsmislevel = false;
}

}  // namespace kqbas1_variables
