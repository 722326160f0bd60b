// Module vqinc5: the argument sets of a coefficient or variable, their sizes, and for a READ,
// WRITE or DISPLAY statement which element of the object's own argument sets each fixed
// argument stands for.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

namespace vqinc5 {

// CSVCTP "cs" or "vc", CSVCNO the object. NIND: its number of arguments; FULLARGSETNO(1..NIND)
// their sets, 0 beyond. Caller "GetFullArgSetNo".
void getfullargsetno(std::string_view csvctp, std::int32_t csvcno, std::int32_t& nind,
                     std::array<std::int32_t, 15>& fullargsetno, ErrorText& errmes);
// SIZESARRAY(i): the current size of argument set i, 1 beyond the arguments. Caller "GetSizesArray".
void getsizesarray(std::string_view csvctp, std::int32_t csvcno, std::array<std::int32_t, 15>& sizesarray,
                   ErrorText& errmes);
// ACTP "rd", "wr" or "ds", statement THISTABLENO of its table. For argument i: ARGSETNO(i) its
// set and ARGELTNO(i) 0 when it ranges over the set, or the element (1-based in ARGSETNO(i))
// when it is fixed by the statement or by a running LOOP; a fixed element named in another set
// is returned as an element of the object's own argument set. Entries beyond the arguments 0.
// Caller "GetRWDSetEltArgNo".
void getrwdseteltargno(std::string_view actp, std::string_view csvctp, std::int32_t thistableno,
                       std::array<std::int32_t, 7>& argsetno, std::array<std::int32_t, 7>& argeltno, ErrorText& errmes);

}  // namespace vqinc5
