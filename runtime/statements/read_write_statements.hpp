// The READ, WRITE and DISPLAY statements of the statement program at run time (xqdorwd), and the
// repeat of the terminal writes with updated values after each step (xqwuval).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// IGNOPASSEDIN 1..numig: carry out that statement when the run position lets it act; numig+IG: the
// same, brought forward in the low-memory data mode (no release of coefficients afterwards);
// -IG: WRITE statement IG with the updated values of its coefficient. Any other value stops the
// run with "E-Unexpected IGNOPassedIn".
void xqdorwd(std::int32_t ignopassedin, ErrorText& errmes);

// With WTALLS, every plain coefficient WRITE to the terminal again with updated values, in
// statement order; returns at the first "E-" in ERRMES. WRUN is not used.
void xqwuval(bool wtalls, std::int32_t wrun, ErrorText& errmes);

// The GAMS files' record of the sets already written to each of them, emptied (tests only).
void read_write_statements_reset_for_tests();
