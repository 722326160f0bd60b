// The shock statements (cmchsh): every shock-type statement taken in its fixed order, its variable
// and components chosen and checked, its values read from their source, converted against levels,
// combined with earlier shocks, and the shock lists built; the automatic shocks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// The condensed variables as the shock reader sees them.
struct CondensedVariables {
  std::int32_t numcvc = 0;
  TextArrayView cvcnam;      // names, 15 characters
  I4View cvcncp;             // components per variable
  TextArrayView cvctp;       // "p" percentage change, "c" change
  TextArrayView cvcvpqtype;  // "v" value, "p" price, "q" quantity, other
  I4View cvcnin;             // argument counts
  std::int32_t dcvstn = 0;
  I4View cvcstn;             // argument sets, variable after variable
  TextArrayView cvclvn;      // associated levels-variable names (blank none)
};

// What the readers need beside the model tables of jqxqcom1: the element store, the 4-byte copies
// of the subset maps and the number of coefficients the user declared.
struct ShockModelData {
  std::int32_t mmel = 0;
  TextArrayView stel;        // element names of all sets, from stadd of each set
  I4View ssios;              // numss intertemporal offsets
  I4View ssmpst;             // numss+1 map starts
  std::int32_t dssmp = 0;
  std::int32_t nssmp = 0;
  I4View ssmp;               // the concatenated subset maps
  std::int32_t numucs = 0;   // coefficients above this number are system-initiated
};

// The shock lists the statements build.
struct ShockLists {
  I4Out shkcmp;                  // per condensed variable: shocked components
  std::int32_t mmlist = 0;       // capacity of shockl
  std::string_view mmlist_name;  // its name in capacity reports
  std::int32_t tshlis = 0;       // out: entries of shockl
  I4Out shockl;                  // out: the shocked-component list
  std::int32_t mmshk = 0;        // capacity of shock
  std::string_view mmshk_name;
  std::int32_t tshock = 0;       // out: shock values
  FArrayView<float, 1> shock;    // out: one value per shocked component, in component order
};

// Reads every shock-type statement of the Command file (module kqcm) and builds the shock lists.
// caller "xq", "vq" or "wq"; autohomosimtodo "r" or "n" generates the statements of an automated
// homogeneity simulation. exocom/texlis/exolis is the closure's exogenous list; shkun the unit for
// shock files. Every problem stops the run.
void cmchsh(std::string_view caller,
            const CondensedVariables& cv,
            char autohomosimtodo,
            const ShockModelData& md,
            I4View exocom,
            std::int32_t texlis,
            I4View exolis,
            ShockLists& sl,
            std::int32_t shkun,
            std::int32_t mmcomp,
            bool ssinav,
            bool autshk,
            bool levok,
            ErrorText& errmes);
