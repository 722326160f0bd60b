// The subset relations implied by a new one, added as statements of their own (jqaddss), so that
// the subset table stays closed under implication.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// For relation THISSSNO (S in B): S in every recorded superset of B, and every recorded subset of
// S in B, each pair not recorded yet, appended to the subset table as kind "s" with an
// instruction group "ss" of its own and announced. IGNOREPOSTSIMSS is true outside a
// post-simulation section. NUMNEWSS: the number added.
void jqaddss(std::int32_t thisssno, bool ignorepostsimss, std::int32_t& numnewss, ErrorText& errmes);
