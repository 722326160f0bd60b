// Stand-in for the option records that the Command-file options own and the component selection
// reads: the setting of "statements to shock variable with none exogenous are ok = yes|NO ;".
#pragma once

struct Sh0xRecord {
  bool sh0xok = false;  // a shock statement may name a variable with no exogenous component
};
inline Sh0xRecord sh0x;
