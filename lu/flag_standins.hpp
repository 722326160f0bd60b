// Stand-in for the judging of sparse LU return codes, until the LHS checks and flag reports are built:
// a negative INFO(1) or IFLAG ends the run with an internal error naming the routine; other codes pass.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

void wqiflg(std::string_view caller, std::string_view whichr, std::int32_t iflag,
            FArrayView<const std::int32_t, 1> info, std::string_view calctp, std::int32_t licn,
            std::string_view namec, std::int32_t lirn, std::string_view namer, std::int32_t minicn,
            std::int32_t minirn, ErrorText& errmes);
