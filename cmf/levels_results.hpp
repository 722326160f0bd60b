// The levels results on the Solution file with the retained components read from the CND work file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// wrlsl4 whose retained-components section ("A" on a "4b" file) comes from the pair CMND of the CND
// work file named by xqmemwf::cndwkfil (opened old, read, closed and kept).
void wrlsl4(std::int32_t slnun, std::string_view writetype, std::string_view whichtowrite, std::int32_t numbvc,
            TextArrayView vclvc1, std::int32_t mbncol, std::int32_t tbcol, std::span<const float> endsol,
            std::int32_t mmlval, std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp, ErrorText& errmes);
