// Shock values typed in or read from a text data file (wqshk), for a run whose shocked components
// were chosen at the terminal.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// shock(1..tshock) for the shkcmp(v) shocked components of each variable v, variable after variable:
// all 1.0, uniform per variable, typed in, or read from a file opened on shkun (its name in shfile).
void wqshk(std::int32_t nvar, TextArrayView vnam, FArrayView<const std::int32_t, 1> shkcmp, std::int32_t mmshk,
           std::int32_t tshock, FArrayView<float, 1> shock, std::int32_t shkun, std::span<char> shfile,
           ErrorText& errmes);
