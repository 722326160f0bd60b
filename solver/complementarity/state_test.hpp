// The per-complementarity state test (xqcps1): the state of every component before and after the
// period an action concerns, its accuracy and the state counts, and for "end-step" the fraction of
// the step at which a state changes and the decision to redo the step; "rep-states" lists the
// pre-step states; "acc" fixes the accurate run's closure and shocks from the states reached,
// "end-subint" and "end" report states and bounds, "end" fills the information array.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// One complementarity as the state test receives it.
struct Cps1Complementarity {
  std::string_view cpname;
  std::int32_t cpno = 1, numcp = 1;
  char cptp = 'L';                  // "L" lower bound only, "U" upper bound only, "B" both
  char cplbtp = 's', cpubtp = 's';  // "s" a constant, "a" values per component
  float cpstlv = 0.0F, cpstuv = 0.0F;
  bool lblevv = false;
  std::int32_t lbcvn = 0, ldcvn = 0;
  bool ublevv = false;
  std::int32_t ubcvn = 0, udcvn = 0;
  std::int32_t cpvcsn = 0, cpecsn = 0;
  std::int32_t cpvcvn = 0, cpecvn = 0, cpdcvn = 0;  // condensed-variable numbers
  std::string_view cpvcnm;
  char cpvltp = 'p', cpeltp = 'c';
  float cpepst = 0.0F;
};

// The value blocks: seven declared extents, seven set sizes (1 for a set not ranged over), and the
// values before (pre) and after (pst) of the variable (c1), the expression (e1) and the array bounds.
struct Cps1Values {
  std::array<std::int32_t, 7> dims{1, 1, 1, 1, 1, 1, 1};
  std::array<std::int32_t, 7> sizes{1, 1, 1, 1, 1, 1, 1};
  const double* c1pre = nullptr;
  const double* e1pre = nullptr;
  const double* c1pst = nullptr;
  const double* e1pst = nullptr;
  const double* lbpre = nullptr;
  const double* ubpre = nullptr;
  const double* lbpst = nullptr;
  const double* ubpst = nullptr;
};

// The condensed system, the set table (for component names) and the closure and shocks.
struct Cps1System {
  std::int32_t mmncvc = 0, numcvc = 0;
  FArrayView<const std::int32_t, 1> cvcncp, colbfc;
  FArrayView<std::int32_t, 1> excmp, endcmp, shcomp;
  TextArrayView cvcnam;
  FArrayView<const std::int32_t, 1> cvcnin;
  std::int32_t dcvcsn = 0;
  FArrayView<const std::int32_t, 1> cvcstn;
  std::int32_t mmnst = 0;
  TextArrayView stelst;
  FArrayView<const std::int32_t, 1> ssz, elad;
  std::int32_t mmel = 0;
  TextArrayView stel;
  std::int32_t mmncol = 0;
  FArrayView<char, 1> xnenv, shenv;
  std::int32_t dshock = 0;
  std::int32_t* tshock = nullptr;
  FArrayView<float, 1> shock;
};

// The state store and the per-call extras.
struct Cps1Store {
  std::int32_t dcpcst = 0;
  FArrayView<char, 1> cpcst;
  std::int32_t cstsk = 0;
  std::int32_t kstep = 1;
  std::int32_t mmcomp = 0;
  FArrayView<const std::int32_t, 1> cmpwk1;  // component of the complementarity variable per component
  std::int32_t dstarr = 0;
  FArrayView<float, 1> starr;
};

// Counts kept by the state test: of one call (states(i,j): components with state i before and j
// after) and of one call sequence over the complementarities (reset at the first one).
namespace xqcps1_counts {
inline std::array<std::array<std::int32_t, 3>, 3> states{};  // states[i-1][j-1]
inline std::int32_t nstch = 0;   // state changes in the current call sequence
inline std::int32_t npstdf = 0;  // post-simulation states that differ from the approximate run's
inline std::int32_t nbnder = 0;  // bound errors
void reset_for_tests();
}  // namespace xqcps1_counts

// The fraction of a step at which a component's state changed from stpre to stpst, by linear
// interpolation of the distances dl = g - l and du = g - u (0 before, 1 after) from the bound
// crossed; a crossing into state 2 is lengthened by the factor 1.00001. A zero denominator or a
// fraction into state 2 that is not positive leaves an "E-" text in errmes.
double cp_change_fraction(int stpre, int stpst, double dl0, double dl1, double du0, double du1, ErrorText& errmes);

void xqcps1(std::string_view action, const Cps1Complementarity& cp, const Cps1Values& v, Cps1System& sys,
            Cps1Store& st, bool& cpacpr, bool wrsmei, bool pgdocpsim, float cpeactol, float cpbactol,
            std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg, ErrorText& errmes);
