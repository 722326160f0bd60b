// Run facts that the run-file services set or read and later folders own as well: the limits of
// range-check and assertion warnings, the coefficient-size totals, and the main program's
// preliminary-pass and post-simulation pass switches.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/services/pass_flags.hpp"

// Range-check warnings for initial, updated and extrapolated values: maximum and count of each.
namespace xqrcw1 {
inline bool autacc = false;
inline std::int32_t mxinrw = 0, ninrw = 0, mxudrw = 0, nudrw = 0, mxexrw = 0, nexrw = 0;
// The warning category each failure counts in until the end-of-run summary takes them as one.
inline constexpr std::string_view warning_category = "range test";
}  // namespace xqrcw1

// Assertion warnings written in full (maximum and count) and failing positions written per assertion.
namespace xqbas1 {
inline std::int32_t mxaswn = 0, naswn = 0, mxassfailpos = 0;
}  // namespace xqbas1

// Totals of the coefficient-size report; the preliminary-pass switches (dopre: a preliminary pass
// is made; runtel: element names are read back whole from the element file).
namespace vqinc1 {
inline std::int32_t tpicm = 0;
inline std::int64_t tprcm = 0;
inline bool dopre = true, runtel = true;
// A preliminary pass has been made in this run (didpre); prelim, whether one is running, and the
// post-simulation pass switches psimmod1 are in runtime/services/pass_flags.hpp.
inline bool didpre = false;
}  // namespace vqinc1

// Every fact above back to its first value (tests only).
inline void run_facts_reset_for_tests() {
  xqrcw1::autacc = false;
  xqrcw1::mxinrw = xqrcw1::ninrw = xqrcw1::mxudrw = xqrcw1::nudrw = xqrcw1::mxexrw = xqrcw1::nexrw = 0;
  xqbas1::mxaswn = xqbas1::naswn = xqbas1::mxassfailpos = 0;
  vqinc1::tpicm = 0;
  vqinc1::tprcm = 0;
  vqinc1::dopre = vqinc1::runtel = true;
  vqinc1::prelim = vqinc1::didpre = false;
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsim = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
  vqinc1::isextp = false;
  xqrcw2::udrtst = xqrcw2::inrtst = "";
}
