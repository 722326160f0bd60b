// Set mappings: their values read as element names (header array file, text data file or the
// terminal), the range and onto check, and projection mappings of a product set.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Reads the values of the mapping that READ statement IGNO reads as element names. ACTUN the unit
// of its data file (set to the terminal-input work unit when the first pass reads back the
// strings typed in the preliminary pass); per argument its declared set, the set the READ covers
// and a fixed element (0 none), only the first entries read; NUMSSTOUSE and IGNOREPOSTSIMSS for
// the subset search; DFTOPT the order option of a text file's how-much-data line, else blank.
void xqrmpe(std::int32_t igno,
            std::int32_t& actun,
            std::span<const std::int32_t, 15> fullargsetno,
            std::span<const std::int32_t, 15> argsetno,
            std::span<const std::int32_t, 15> argeltno,
            std::int32_t numsstouse,
            bool ignorepostsimss,
            FixedText<3>& dftopt,
            ErrorText& errmes);

// When DOTHIS, checks once per run that every value of mapping CSNO lies in its codomain and,
// when asked, that it is onto.
void xqchmr(bool dothis, std::int32_t csno, ErrorText& errmes);

// Computes the values of projection mapping CSNO from a product set onto one of its factors.
void xqpmp(std::int32_t csno, ErrorText& errmes);

namespace set_mappings {

// The integer values of coefficient CSNO (its integer view through xqctp); a coefficient
// without values stops with "E-Coeff not allocated" under RNAME.
std::span<std::int32_t> mapping_values(std::string_view rname, std::int32_t csno, ErrorText& errmes);

// Codomain SETNO of a name lookup must have known element names: else the line naming it and
// the program error "E-Element names of set not known" under RNAME.
void require_known_names(std::string_view rname, std::int32_t setno, ErrorText& errmes);

}  // namespace set_mappings
