// The coefficient-value work files (xqrwcv): every selected coefficient's values written to or read
// from one header array file, one header per coefficient ("0012" for coefficient 12). Kinds "u"
// Update Work, "U" UC5/6/7, "b" Interval Work (subinterval above 1) or an SLC file (subinterval 1).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

void xqrwcv(std::string_view act, std::string_view cfhtp, std::int32_t cfhun, std::string_view cfhfil,
            std::int32_t ksint, std::int32_t kmstsl, bool& uwkop, bool usecsnud, ErrorText& errmes);
