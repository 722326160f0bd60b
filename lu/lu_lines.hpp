// Message lines of the older sparse LU family: integers in fixed-width fields, lines to the terminal and LOG.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/output/kq_output.hpp"

namespace lu_lines {

// The integer right-justified in w columns, as the edit descriptor Iw writes it (w asterisks when too wide).
std::string iw(std::int64_t value, int w);

// The integer in its shortest decimal form.
std::string i0(std::int64_t value);

// The real in the default real form of the string module.
std::string re(float value);

// Writes the pieces, joined, as one message in mode "t".
template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, std::string_view(pieces)...);
}

}  // namespace lu_lines
