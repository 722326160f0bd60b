// Stand-ins until the owning modules land: the services of other modules that the operating-system
// routines, the framing converter and the file opener use, declared under their own names, and the
// headers of those already in place. Each group is marked with the module that will own it;
// base/os_standins.cpp holds the bodies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/error_text.hpp"
#include "base/fixed_text.hpp"
#include "base/kq_files.hpp"
#include "base/kq_files_end.hpp"
#include "base/kq_ieee.hpp"
#include "base/kq_units.hpp"
#include "base/platform.hpp"
#include "base/termination_neighbours.hpp"
#include "base/termination_services.hpp"
#include "base/kq_filenames.hpp"
#include "env/kqrun.hpp"
#include "env/kqstrt.hpp"

// ---- file names (util helper; stand-in until the owning module lands) ----
// Whether a file (not a directory) of that name exists.

// ---- run-control accessors (env helper; stand-in until the owning module lands) ----
// The 6-character compiler code of this build ("GF64  ").

// ---- more run-control accessors, answers (env helper; stand-in until the owning module lands) ----
// One answer line from the terminal or the Stored-input file.
void kqincs(std::span<char> chstr, ErrorText& errmes);
// Asks whether to give another file name (util helper).
void kqdfnm(bool& tryag, ErrorText& errmes);
