// The verbal description of a simulation: from the Command file (wqvdcf) or typed in (vbdsc), with
// the automatic lines on the method, steps, homogeneity simulation and Command file (vbdsce).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace verbal_description {
inline FArray<FixedText<79>, 1> desc;  // mmdesc lines
inline std::int32_t numdes = 0;        // lines in use
inline std::int32_t mmdesc = 0;        // capacity
// Frees the lines (tests only).
void reset_for_tests();
}  // namespace verbal_description

// Appends, while there is room in desc(1..mmdesc) after line ndesc, the method line, the automated
// homogeneity line and (in a Command-file run) the lines naming the Command file.
void vbdsce(std::int32_t mmdesc, std::int32_t& ndesc, FArrayView<FixedText<79>, 1> desc, std::string_view method,
            std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint, bool autacc,
            ErrorText& errmes);
// The description from the one "verbal description = ... ;" statement of the Command file in memory.
void wqvdcf(std::string_view method, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint,
            bool autacc, ErrorText& errmes);
// The description typed at the terminal, ended by a line "**end".
void vbdsc(std::string_view method, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint,
           bool autacc, ErrorText& errmes);
