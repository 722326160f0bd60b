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

namespace shared_dirs {
// The number of this process's PID namespace ("0" when it cannot be read).
std::string pid_namespace();
// The id of a ctest run's root: "<namespace>-<pid>-<start time>" of its process pid.
std::string ctest_id(const std::string& pid);
// The root of the ctest run id in folder ("fenmor_ctest_shared-<id>"): made, with the owner mark
// ".owner" (the id) inside, or joined when another process of the run made it. A name there that is
// not a folder of this user's is refused (an exception), never followed.
std::string make_root(const std::string& folder, const std::string& id);
// The roots in folder of ctest runs of this PID namespace that have ended, removed: only those that
// carry the owner mark of their name's id; a root of another namespace is never removed.
void remove_ended_roots(const std::string& folder);
}  // namespace shared_dirs

// A run's status and output kept as files name.status, name.out and name.err in dir, and read back.
void save_run(const std::string& dir, const std::string& name, const ProgramRun& run);
ProgramRun load_run(const std::string& dir, const std::string& name);

}  // namespace test_support
