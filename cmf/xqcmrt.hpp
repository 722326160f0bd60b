// The Command-file root (xqcmrt, xqcmrt2): the Command file's name without a final ".cmf", used for
// default names and for "<cmf>" in names that statements give (xqecmf).
#pragma once

#include <cstdint>
#include <span>

#include <string_view>

#include "base/core/error_text.hpp"

// cmrtok true when kqbas1_variables::cmdfil is longer than 4 characters and ends in ".cmf" (case
// ignored); cmroot is then the name without those 4 characters and lcmroot its length. Otherwise
// cmrtok false, cmroot blank and lcmroot 0. A root longer than cmroot is "E-CMROOT not long enough".
void xqcmrt(bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes);
// The same for any name.
void xqcmrt2(std::string_view name, bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes);
// Replaces "<cmf>" in thisfilename by the Command-file root; refused ("E-<cmf> replacement not
// allowed here") when the Command file's name does not end in ".cmf".
void xqecmf(std::span<char> thisfilename, ErrorText& errmes);
