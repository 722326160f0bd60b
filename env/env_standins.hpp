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

// Platform word, suffixes, temporary names and the file opener come from their modules.
#include "base/kq_filenames.hpp"
#include "base/kq_opener.hpp"
#include "base/kq_os.hpp"
#include "base/kq_suffix.hpp"

// Writes the description and the name of the unit's file into the report file.
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes);
