// wqiflg: the user's diagnosis of an MA28A, MA48A, MA48B or MA48C return code (singular LHS, work arrays too
// small, refinement warning, other failures).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// caller "xq", "vq" or "wq" ("xq" adds the advice on editing the generated program); whichr "ma28a", "ma48a",
// "ma48b" or "ma48c"; iflag the IFLAG of MA28A, info the INFO(12) of the MA48 routines; calctp "1" or "m";
// licn/lirn the present sizes of the two work arrays, named by namec/namer; minicn/minirn the sizes MA28A
// reported as needed. A diagnosis that ends the run sets xqsin1::lhsing for a singular LHS and leaves its
// text in errmes; the MA48C refinement warning returns with a "W-" text.
void wqiflg(std::string_view caller, std::string_view whichr, std::int32_t iflag,
            FArrayView<const std::int32_t, 1> info, std::string_view calctp, std::int32_t licn,
            std::string_view namec, std::int32_t lirn, std::string_view namer, std::int32_t minicn,
            std::int32_t minirn, ErrorText& errmes);
