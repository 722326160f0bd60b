// Check-on-read (xqcse): the set and element information of a header just read compared with what
// the model expects of the coefficient and the READ statement.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "har/header_meta.hpp"

// CHSTEL: set names, element names, coefficient name ("f" fatal, "w" warning, "n" no check) and
// exact comparison ("y"). RDARGSETNO, RDARGELTNO (7) the READ's sets and fixed elements, RSSZ (15)
// the positions read per argument. A fatal mismatch stops the run with "E:Check-on-read fatal
// error"; a warning leaves "W-Check-on-read warning" in ERRMES and counts one warning. OK is true
// when no mismatch was reported.
void xqcse(std::string_view chstel,
           std::string_view header,
           std::int32_t csno,
           std::span<const std::int32_t> rdargsetno,  // 7
           std::span<const std::int32_t> rdargeltno,  // 7
           std::span<const std::int64_t> rssz,        // 15
           const kqbas1_procedures::tphasetandeltinfo& readhasetandeltinfo,
           const kqbas1_procedures::tphabasicinfo& thishabasicinfo,
           bool& ok,
           ErrorText& errmes);
