// Operating-system services of the job and servant routines (module kqjobs) that the base uses.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kqjobs {
void ic_filename(std::string_view fname);
void kqsleep(std::int32_t waitmilliseconds);
void kqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, ErrorText& errmes);
void kqgetcurrentdirectory(std::span<char> currentdirectoryname, bool& foundok);
void kqgetprogrampathname(std::span<char> thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok);
FixedText<128> kqosversionwmic();
}  // namespace kqjobs

// Launched jobs. A job is the program started with its argument words (no shell, no command line);
// its process id is kept as the process handle (the thread handle stays 0) and the job table
// remembers how each launched job ended, so that an ended process is never asked about twice.
namespace kqjobs {
// The environment variable through which a launched job receives its token.
inline constexpr const char* job_token_variable = "FENMOR_SERVANT_TOKEN";
// Starts PROGRAM with WORDS, standard input from /dev/null, standard output and error to
// OUTPUTFILE, TOKEN in the job's environment. Returns 0 when started, -1 when not (ERRORTEXT says why).
// STARTED, when given, is called with the process id before this process takes a signal again.
std::int32_t kqlaunchjob(std::string_view program, const std::vector<std::string>& words, std::string_view outputfile,
                         std::string_view token, std::int32_t& threadhandle, std::int32_t& processhandle,
                         std::string* errortext = nullptr, const std::function<void(long)>& started = {});
// 1 when the job has ended, else 0 (also for handles 0 or unknown). EXITCODE: the exit status, or minus
// the signal number when a signal ended it; 0 while it runs. WAITMS is accepted and not used.
std::int32_t kqisjobdone(std::int32_t threadhandle, std::int32_t processhandle, std::int32_t waitms,
                         std::int32_t& exitcode, ErrorText& errmes);
// Kills a job that still runs and reaps it; a job already ended is left as it is.
void kqkilljob(std::int32_t threadhandle, std::int32_t processhandle);
// Kills and reaps every launched job still running, and forgets the table (tests only).
void reset_for_tests();
}  // namespace kqjobs
