// The condensed model as the closure routines see it (variables, argument sets, sets, elements,
// subsets, levels names and equations) and a closure held as its two component lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "cmf/cmvcsel.hpp"

// A written view read only.
template <typename T>
FArrayView<const T, 1> read_only(FArrayView<T, 1> v) {
  return FArrayView<const T, 1>(v.data(), v.layout());
}

struct ClosureModel {
  // The variables of the condensed system.
  std::int32_t nvar = 0;
  TextArrayView vcnam;   // names, 15 characters
  I4View ncomp;          // components per variable
  // Argument sets of the variables.
  bool ssinav = false;   // set, subset and argument information is available
  I4View vcnind;         // argument counts
  std::int32_t dvcstn = 0;
  I4View vcstn;          // argument sets, variable after variable
  // Sets and their elements.
  std::int32_t mmnst = 0, numst = 0;
  I4View ssz;
  TextArrayView stnam, stelst, sttp;
  I4View elad;           // first place of each set in stel
  std::int32_t mmel = 0;
  TextArrayView stel;
  // Subsets and their maps (4-byte copies).
  std::int32_t mmnss = 0, numss = 0;
  I4View ssios, ssltsn, ssbgsn, ssmpst;
  std::int32_t dssmp = 0, nssmp = 0;
  I4View ssmp;
  // Levels names.
  bool levok = false;
  TextArrayView cvclvn;
  // Equations: status ("c" in the condensed system) and argument sets.
  std::int32_t numeq = 0;
  TextArrayView eqstat;
  I4View eqnind;
  std::int32_t deqstn = 0;
  I4View eqstn;
};

// A closure: exog(v) exogenous and endog(v) endogenous components of each variable, with the
// component numbers of the partly exogenous (partly endogenous) variables in exlst (endlst).
struct ClosureLists {
  std::int32_t mmlist = 0;
  std::string_view mmnam1 = "MMLIST";
  I4Out exog, endog;
  std::int32_t texlst = 0, tndlst = 0;
  I4Out exlst, endlst;
};
