// The library's questions about the model by number: the post-simulation flags of sets, subset
// relations and coefficients (jqsstp, jqsssp, jqscsp) and the text name of an equation row
// (kqeqn1).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// PSIMCH receives "n" or "y", blank-padded to its length: "n" for a number of 0 or less (no table
// read), else the stored flag. A number past the table stops with "E-Unexpected SETNO", "SSNO" or
// "CSNO" under the routine's name (prog_err_id), PSIMCH untouched. A stored flag other than "n"
// and "y" is reported (PSIMCH="...", and the number; for a subset relation also its two sets)
// and stops with "E-Invalid value for STPOSTSIM", "SSPOSTSIM" or "CSPOSTSIM" (prog_err_id).
void jqsstp(std::int32_t setno, std::span<char> psimch, ErrorText& errmes);
void jqsssp(std::int32_t ssno, std::span<char> psimch, ErrorText& errmes);
void jqscsp(std::int32_t csno, std::span<char> psimch, ErrorText& errmes);

// The name of equation row EQNUM into TEXT (cut to its length and blank-padded), the length of the
// full name into LTEXT: the equation-name service given the set, element and equation tables, the
// rows counted over the equations in the condensed system.
void kqeqn1(std::int32_t eqnum, std::span<char> text, std::int32_t& ltext, ErrorText& errmes);
