// Stand-in for the history records of created files (xqwhs), not built yet: writes nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

void xqwhs(std::int32_t lunit, std::string_view ftype, std::string_view prognv, std::int32_t dmstsl,
           std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::string_view method, ErrorText& errmes);
