// Program start-up (kqstrt) and the routines that identify the build: program name, release text
// and lines, compiler code and version, thread number, thread and revision lines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqrun.hpp"  // kqstrt_defaults, the run-control steps of start-up

// Puts the run environment into its start state, opens the temporary LOG, splits the command line,
// applies the command-line options and writes the identification lines. Returns only on success.
//   description  the program's description line (taken as 70 characters)
//   notice       9 characters; with notice_flag nonzero a one-line notice follows the release lines
//   menu_flag    nonzero: offer the basic options menu
//   prname       the program name ("XQPROG"); prveri the program version integer
void kqstrt(std::string_view description, std::string_view notice, std::int32_t notice_flag, std::int32_t menu_flag,
            std::string_view prname, std::int32_t prveri, ErrorText& errmes);

// Program name: the first 8 characters in upper case, in run-control positions 31-38.
void kqsprn(std::string_view name, ErrorText& errmes);
void kqprn(std::span<char> name);
// Writes the description and the release lines.
void echprv(std::string_view description, ErrorText& errmes);
// The number of the calling thread (0 in this build).
std::int32_t kqthreadnum();
// The BLAS and OpenMP thread lines; the source revision line.
void kq_echo_omp_info(ErrorText& errmes);
void kq_echo_svn_rev();
