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
#include "env/kqrun.hpp"

// ---- file names (util helper; stand-in until the owning module lands) ----
// Whether a file (not a directory) of that name exists.
void kqflexst(std::string_view filename, bool& fileexists, ErrorText& errmes);

// ---- run-control accessors (env helper; stand-in until the owning module lands) ----
void kqclf(bool& convlf, bool& echcon, ErrorText& errmes);
void kqsclf(bool convlf, bool echcon, ErrorText& errmes);
void kqtlf(bool& testlf, ErrorText& errmes);
void kqstlf(bool testlf, ErrorText& errmes);
// The 6-character compiler code of this build ("GF64  ").
void kqccmp(std::span<char> code, ErrorText& errmes);

// ---- more run-control accessors, answers (env helper; stand-in until the owning module lands) ----
void kqeci(bool& eci, ErrorText& errmes);
void kqseci(bool eci, ErrorText& errmes);
void kqsrec(bool isrec, ErrorText& errmes);
// One answer line from the terminal or the Stored-input file.
void kqincs(std::span<char> chstr, ErrorText& errmes);
// Asks whether to give another file name (util helper).
void kqdfnm(bool& tryag, ErrorText& errmes);
