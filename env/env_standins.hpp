// Declarations of the services of other modules that the run environment calls before those modules
// land on main; env_standins.cpp holds the stand-ins (each removed when its owning module lands).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/error_text.hpp"
#include "base/kq_files.hpp"
#include "base/kq_ieee.hpp"
#include "base/kq_units.hpp"
#include "base/termination_services.hpp"

// The platform word ("unix" in this build), blank-padded to 7 characters.
void kqwopsys(std::string& opsystem, ErrorText& errmes);
// The suffix of a code word (".log" for "log"), blank-padded; lsuf 4.
void kqsuf(std::string_view code, std::span<char> suffix, std::int32_t& lsuf, ErrorText& errmes);
// A temporary name kqxx1<suffix>..kqx99<suffix> that is not nothis and names no existing file.
void kqtmn2(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes);
// Writes the description and the name of the unit's file into the report file.
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes);
