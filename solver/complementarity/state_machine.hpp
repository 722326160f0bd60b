// The complementarity state machine (xqcpsc): per complementarity the values before and after, the
// set-up checks and the state test, then what the action asks of the whole set: the accurate run's
// closure lists and shocks, the singular-matrix listing, the SLC state headers and the decision on
// problems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// The closure of the condensed system and the shocks, as the state machine reads and changes them.
struct CpscClosure {
  std::int32_t mmlist = 0;
  FArrayView<std::int32_t, 1> excmp, endcmp, shcomp;  // per condensed variable
  std::int32_t* texlst = nullptr;
  FArrayView<std::int32_t, 1> exlst;  // size mmlist
  std::int32_t* tndlst = nullptr;
  FArrayView<std::int32_t, 1> endlst;
  std::int32_t* tshlst = nullptr;
  FArrayView<std::int32_t, 1> shlst;
  FArrayView<char, 1> xnenv;  // per column: "x" exogenous, "n" endogenous
  FArrayView<char, 1> shenv;  // per column: "y" shocked, "n" not
  std::int32_t mmshk = 0;
  std::int32_t* tshock = nullptr;
  FArrayView<float, 1> shock;  // size mmshk
};

// The elements of the set "$CPINFO" of the SLC state header of a complementarity of type tp
// ("L", "U", "B"), in the order of the information array (debug181: its debug order).
std::vector<std::string> cpinfo_elements(char tp, bool debug181);

// The complementarity model tables come from the table modules (sets, subsets, coefficients,
// variables, condensed variables and vqcomp); the model's values through the value copies.
void xqcpsc(std::string_view action,  // "acc", "end-step", "end-subint", "end", "rep-states"
            std::int32_t kstep,
            std::int32_t ksint,
            std::int32_t nsint,
            bool pgdocp,  // the approximate and accurate runs are done
            double sidone,
            bool autacc,
            bool& cpsiok,  // out: the subinterval was accurate enough
            bool pgdocpsim,
            bool wrslc,  // an SLC file is being written
            std::int32_t swkun,
            CpscClosure& cl,
            bool cpalsc,  // the approximate run is requested
            std::int32_t mmcomp,
            std::int32_t mmlval,
            FArrayView<const float, 1> prelev,  // levels values of the levels variables
            FArrayView<const float, 1> pstlev,
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes);
