// Identification of the build: release and compiler constants, the compiler code kept in run control
// (kqscmp, kqccmp), the release text (relinf) and the compiler version text (kqccver).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

inline constexpr std::int32_t release_integer = 121007;
inline constexpr std::string_view release_date = " December 2021";
inline constexpr std::string_view compiler_version = " version 6.4.0 64 bit";
inline constexpr std::int32_t source_revision = 1355;

// Stores the release integer (integer 14) and returns the release text, blank-padded or cut.
void relinf(std::span<char> release, ErrorText& errmes);
// Stores this build's compiler code (2-character form in positions 27-28).
void kqscmp(ErrorText& errmes);
// Returns the 6-character compiler code read back from run control; code must hold 6 characters.
void kqccmp(std::span<char> code, ErrorText& errmes);
// Returns the compiler version text, blank-padded or cut.
void kqccver(std::span<char> text, ErrorText& errmes);
