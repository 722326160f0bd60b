// The top of the Solution file (xqssim): variables, closure, shocks, verbal description, retained
// components, sets and the condensed-variable tables, with the CND work file and, for a
// policy-closure analysis, the marker shocks; and the argument sets of the condensed and
// backsolved variables (xqbvc1).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// action "all", "notstss" (no sets) or "juststss" (sets only); lhrhdn reloads the shocks from the SWK
// work file first; ssl the SSL letter ("n", "a", "l"); npassa takes no part; autacc the
// automatic-accuracy setting of an interactive run. Writes on xqun1::slnun in the run's Solution-file
// form (kqbas1_variables::programslfilewritetype).
void xqssim(std::string_view action, bool lhrhdn, char ssl, std::int32_t npassa, bool autacc, ErrorText& errmes);

// vqinc1::bvcnin and vqinc1::bvcstn from the variables with status "c" or "b".
void xqbvc1(ErrorText& errmes);

// The top-written flag back to false (tests only).
void solution_file_reset_for_tests();
