// All values of one variable of up to 7 arguments from a stretch of a real array (xq1datcv).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// caller "xq", csvctp "vc": the values of variable csvcno, in column order, from
// inrealarray(inrealarraystartpos) on; the integer arguments are not used. Nothing is copied
// unless every check passes.
void xq1datcv(std::string_view caller,
              std::string_view csvctp,
              std::int32_t csvcno,
              std::int32_t diminrealarray,
              FArrayView<const float, 1> inrealarray,  // size diminrealarray
              std::int32_t inrealarraystartpos,
              std::int32_t dimininintarray,
              FArrayView<const std::int32_t, 1> inintarray,
              std::int32_t inintarraystartpos,
              ErrorText& errmes);
