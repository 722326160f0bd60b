// Stand-ins for the statement token records' direct-access character records (jqptrc, jqgtrc),
// until those services are built.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Writes record (its whole length) as record recno of the direct-access file on unit; a failure
// stops the run as a write error.
void jqptrc(std::int32_t unit, std::int64_t recno, std::string_view record, ErrorText& errmes);
// Reads record recno into record (as many characters as it holds); a failure stops the run as a
// read error.
void jqgtrc(std::int32_t unit, std::int64_t recno, std::span<char> record, ErrorText& errmes);
