// The reports of failed reads, writes, allocations and releases (kqaerr, kqderr, kqeofe, kqrerr, kqwerr).
#pragma once

#include <cstdint>
#include <string>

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

// The handler of the record I/O layer for data the system refused to write (a full disk, a file-size
// limit): one line naming the file and the system's reason, then the fatal end of a problem of the
// user's environment (exit status 1). While the run is already stopping it only returns, so that the
// end of the run goes on without the file. reading: the file was an input of the unit, whose close the
// system refused ("Error reading file").
void kq_write_refused(const std::string& name, int error, bool reading = false);
