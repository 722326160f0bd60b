// Reading a coefficient's values from a data file (xqrdpcu): the whole coefficient or a part of it,
// each argument over its own set, a subset of it or one element; and the four pointer views of a
// coefficient's updated copy (xqutp4).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "har/pointer_set.hpp"

// Reads coefficient CSNO from the data file open on READUNIT: FILETYPE 'h' header HEADER of a header
// array file, 't' the next array of a text data file. ACTP "cs" reads into the current values
// (allocating the coefficient first when needed), "uc" into the updated copy. Argument k (1..7)
// ranges over set RDARGSETNO(k), the coefficient's own set or a subset of it, unless RDARGELTNO(k)
// fixes one element (its position in the argument's set). A header with set and element information
// is checked against the model with the settings CHSTEL (xqcse). TXOO gets the orientation found on
// a text file (blank for a header array file). FINITE_ONLY (a READ from a data file) refuses a real
// value placed by the read that is a NaN or an infinity, naming the element. Every failure stops the
// run.
void xqrdpcu(std::int32_t readunit,
             char filetype,
             std::string_view header,
             std::string_view actp,
             std::int32_t csno,
             std::span<const std::int32_t> rdargsetno,  // 7
             std::span<const std::int32_t> rdargeltno,  // 7
             bool doingpostsim,
             std::string_view chstel,
             bool report,
             FixedText<3>& txoo,
             ErrorText& errmes,
             bool finite_only = false);

// The element names of flat position p (0-based, first argument fastest) of coefficient csno of nind
// arguments over dims: each argument's element name where the model knows its set's elements, else
// its position.
std::string coefficient_element_names(std::int32_t csno, std::int32_t nind, std::span<const std::int64_t> dims,
                                      std::int64_t p);

// "NaN", "+Infinity" or "-Infinity": how a report names a value that is not a finite number.
std::string_view nonfinite_word(double v);

// The single and double views of the updated copy of CSNO; the integer and character views point
// at their one-element dummies (an updated copy has neither form).
void xqutp4(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            ErrorText& errmes);
