// The unit of the current-value dump file: runtime/runfiles/run_file_records.hpp (xqrun1).
#pragma once

#include "runtime/runfiles/run_file_records.hpp"
