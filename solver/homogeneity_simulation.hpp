// The homogeneity simulation check (module homocheck): every simulated result of the variables in
// the system against what homogeneity predicts from its VPQ type, reported by variable.
#pragma once

#include <cstdint>

#include "base/containers/kq_lists.hpp"
#include "base/core/error_text.hpp"

namespace homocheck {

// Judges the results in vqinc5::endsol for xqbas1::autohomosimtodo "n" or "r"; slnun and slnop are
// not used.
void xqthsim(std::int32_t slnun, bool slnop, ErrorText& errmes);

// e - s when |e| < 1 or |s| < 1, else |e - s| over the smaller of |e| and |s|.
float calcmetric(float expected, float simulated);

// Appends the summary line of variable ivar, whose worst component is cmpno.
void outputbadvar(kq_list_str::list_str& badlist, std::int32_t ivar, std::int32_t cmpno, std::int32_t nbad,
                  std::int32_t nvaruat, float maxmetric);

}  // namespace homocheck
