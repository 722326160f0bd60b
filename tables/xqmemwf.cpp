// Module xqmemwf: the reset of its values.
#include "tables/xqmemwf.hpp"

namespace xqmemwf {

// The values are globals that live as long as the process, so one left out here would carry over
// into the next test. Each assignment repeats the start value in the header; a new variable there
// needs its line here.
void reset_for_tests() {
  csshm = false;
  nzshm = false;
  udcshm = false;
  vcshm = false;
  usemstsolwk = false;
  usesol1wk = false;
  usemvwk = false;
  usefgawk = false;
  usesimwk = false;
  mstsolwkun = 0;
  sol1wkun = 0;
  mvwkun = 0;
  fgawkun = 0;
  simwkun = 0;
  // Only the flags are cleared; no file is closed here.
  mstsolwkop = false;
  sol1wkop = false;
  mvwkop = false;
  fgawkop = false;
  simwkop = false;
  mstsolwkfil = "";
  sol1wkfil = "";
  mvwkfil = "";
  fgawkfil = "";
  simwkfil = "";
  cndwkfil = "";
  iscndwkfil = false;
  slxoncndwk = false;
  tmem1 = 0.0F;
  tmem2 = 0.0F;
  unshareablexqmem1 = 0.0F;
  coeffmem = 0.0F;
  updatedcoeffmem = 0.0F;
  variablesmem = 0.0F;
  dimmvmem = 0.0F;
  vnfgamem = 0.0F;
  sol1mem = 0.0F;
  mstsolmem = 0.0F;
  formulasmem = 0.0F;
  submatricesmem = 0.0F;
  backsolvemem = 0.0F;
  updatemem = 0.0F;
  extrapmem = 0.0F;
  lusolvememexcmmnz = 0.0F;
  coeffmemalloc = 0.0F;
  updatedcoeffmemalloc = 0.0F;
}

}  // namespace xqmemwf
