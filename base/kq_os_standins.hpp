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

// Answer lines and the file-name question of the run environment.
#include "env/kqfile_dialogue.hpp"
#include "env/kqinc2.hpp"
