// Small pieces shared by the READ, WRITE and DISPLAY services of this folder: the stop, the number
// texts of the text outputs, one line written to a unit, and the set tables as text views.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

namespace rwd_helpers {

// errmes = text, then the stop of the run under routine rname with the error type.
void stop(std::string_view rname, std::string_view text, std::int32_t error_type, ErrorText& errmes);

// A value under the format ("(1PG15.8E2)", "(1PG20.11E2)", "( E20.12)") in a field of width
// characters; a failed internal write stops under rname with "E-INTERNAL WRITE ERROR" (type 23200
// with the status, then 15500).
std::string single_text(float value, std::string_view format, std::size_t width, std::string_view rname,
                        ErrorText& errmes);
std::string double_text(double value, std::string_view format, std::size_t width, std::string_view rname,
                        ErrorText& errmes);

// Writes one text line on unit (0: the terminal, through kq_output); a failed write reports the
// unit and status (kqwerr) and stops under rname (type 23600 with status and unit, then 15500).
void put_line(std::int32_t unit, std::string_view line, std::string_view rname, ErrorText& errmes);

// The set and element tables as the text builders take them.
TextArrayView set_names();
TextArrayView set_status();
TextArrayView element_names();
TextArrayView long_element_names();

// The trimmed name of set s (12 characters).
std::string set_name(std::int32_t s);

}  // namespace rwd_helpers
