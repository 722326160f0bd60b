// The services of the file, utility and run-environment layers that the end of the run, the
// fatal-error path and the call trace use, declared under the names those layers give them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Unit table, closing and I/O reports.
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"

// Opening a file by name (the file opener with prompting).
#include "base/files/kq_opener.hpp"

// Utilities: error-return lines, sorting, arithmetic problems.
#include "base/numbers/kq_arith.hpp"
#include "base/containers/kq_sort.hpp"
#include "base/text/kq_words.hpp"

// Run control and clock.
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"

namespace termination_services {
// Opens a text file for writing (created or replaced) on a fixed unit outside the unit table: the
// call-graph file. 0, or the status of the failure.
int open_text_unit(std::int32_t unit, std::string_view name);
// Closes it: kept when the system took all its data, else deleted. 0, or the status of the refusal.
int close_text_unit(std::int32_t unit);
}  // namespace termination_services
