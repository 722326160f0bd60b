// Runs a built program in a directory without a shell and collects its exit status and output.
#pragma once

#include <csignal>
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Starts program in dir with the argument words; standard input gives the lines of input. The files
// that carry the streams are removed afterwards.
ProgramRun run_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                       const std::string& input = "\n");

// The same under a limit of the size of any file the program writes (RLIMIT_FSIZE, in bytes), its
// standard output and error read through pipes (which the limit does not touch); standard input is
// empty.
ProgramRun run_program_with_file_limit(const std::string& program, const std::string& dir,
                                       const std::vector<std::string>& args, long file_size_limit);

// How a program's standard output is lost: written to a full device, closed before it starts, or a
// pipe whose reader has gone (the test's own handling of SIGPIPE is not passed on).
enum class LostOutput { full_device, closed, broken_pipe };
// Runs the program in dir with its standard output lost so; standard error is read through a pipe,
// standard input is empty.
ProgramRun run_program_with_lost_output(const std::string& program, const std::string& dir,
                                        const std::vector<std::string>& args, LostOutput how);

// A program started in dir and not waited for: standard output and error go to output_file, standard
// input is empty. Returns the process id, -1 when it could not start. With own_group the program leads
// a process group of its own: one that a test stops (SIGSTOP) must be, since the system ends a stopped
// process of a group whose last link to a parent outside it goes (SIGHUP, then SIGCONT), as happens
// to the test's group when the shell that started the tests ends before them.
long start_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                   const std::string& output_file, bool own_group = false);
// Waits for a started program: its exit status, or -1 when a signal ended it.
int wait_program(long pid);

// A run of a program whose main thread is traced (ptrace) from its start, as start_program starts it:
// the system calls it entered, by number, and how it ended.
struct TracedRun {
  int status = -1;      // the exit status, -1 when a signal ended it
  bool killed = false;  // killed (sent the signal) at the call asked for
  bool traced = false;  // false when the program could not be started under the trace
  std::map<long, int> calls;
  // A signal other than SIGKILL: the calls the traced thread entered after the one it was sent at
  // and before it took the signal (0: as that call returned), -1 when it never took it.
  int calls_before_the_signal = -1;
};
// Runs the program to its end; with kill_call (a system call number) and kill_occurrence (from 1),
// kills it (SIGKILL) as it enters that call for that time, before the call is made: so that a
// test can end a run at a moment it names (just before the run's third rename, say), whatever
// the machine's load. The threads the program starts are not traced.
// Another signal than SIGKILL is sent at that moment to the traced thread, which takes it as the
// call returns, and the run goes on to whatever end it takes.
TracedRun run_program_traced(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                             const std::string& output_file, long kill_call = -1, int kill_occurrence = 0,
                             int kill_signal = SIGKILL);
// Runs the program to its end as run_program_traced does, with calls first .. first + count - 1 of
// the system call fail_call (from 1) not made but failed with the errno value error, as a file
// system that refuses them would (killed is set once one is). On a machine whose registers the
// trace cannot set so (other than x86-64), traced is false and the program is not run.
TracedRun run_program_failing(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                              const std::string& output_file, long fail_call, int first, int count, int error);

}  // namespace test_support
