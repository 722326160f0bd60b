// Files that several test processes of one ctest run share: a slow program run (a database made ready
// by three runs of fenmor, a multi-step simulation) is made once and read by every case that needs it.
#pragma once

#include <functional>
#include <string>

#include "tests/support/program_run.hpp"

namespace test_support {

// The directory of key: made by make(dir) in the first process of this ctest run that asks for it,
// under a lock that the others wait on, then reused. A directory whose make stopped on a fatal test
// failure is made again by the next process that asks. The cases only read it (they copy what they
// change). Outside ctest every process makes its own, in a scratch directory removed at exit, so a
// case passes alone, in any order and with a rebuilt program.
std::string shared_dir(const std::string& key, const std::function<void(const std::string& dir)>& make);

// A run's status and output kept as files name.status, name.out and name.err in dir, and read back.
void save_run(const std::string& dir, const std::string& name, const ProgramRun& run);
ProgramRun load_run(const std::string& dir, const std::string& name);

}  // namespace test_support
