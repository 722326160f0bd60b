// The reports of failed reads, writes, allocations and releases (kqaerr, kqderr, kqeofe, kqrerr, kqwerr).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Allocation failure: the report and an error text; returns.
void kqaerr(std::int32_t astat, ErrorText& errmes);
// Release failure: the report, then the run stops (program error).
void kqderr(std::int32_t astat, ErrorText& errmes);
// End of file during a read from unit; returns with "E--END OF FILE DURING READ".
void kqeofe(std::int32_t unit, ErrorText& errmes);
// Read error on unit with status ios; returns with "E-Read error".
void kqrerr(std::int32_t unit, std::int32_t ios, ErrorText& errmes);
// Write error on unit with status ios; sets the WER flag and returns with "E-WRITE ERROR".
void kqwerr(std::int32_t unit, std::int32_t ios, ErrorText& errmes);
