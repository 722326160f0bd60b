// The end-of-run reminder of range-check warnings and failed assertions
// (xqerwa).
#pragma once

#include "base/core/error_text.hpp"

// Called once after the outputs: the count and kinds of range-check warnings
// (one more general warning when there were any), and the count of failed
// assertions with the file of their values.
void xqerwa(ErrorText& errmes);
