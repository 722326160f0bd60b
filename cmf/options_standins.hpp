// Stand-in for the option records that the Command-file options own and the component selection
// reads: the setting of "statements to shock variable with none exogenous are ok = yes|NO ;".
#pragma once

struct Sh0xRecord {
  bool sh0xok = false;  // a shock statement may name a variable with no exogenous component
};
inline Sh0xRecord sh0x;

// Run settings of the simulation kind that the automatic shocks read.
namespace xqbas1 {
inline char autohomosimtodo = ' ';     // "r" real, "n" nominal automated homogeneity simulation
inline bool xqclospluszeros = false;   // simulation = analyse-closure
inline bool xqanalpolclosure = false;  // simulation = policy-closure-analyse
}  // namespace xqbas1

// The settings above back to their start values (tests only).
void option_standins_reset_for_tests();
