// Runs a built program in a directory without a shell and collects its exit status and output.
#pragma once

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

// A program started in dir and not waited for: standard output and error go to output_file, standard
// input is empty. Returns the process id, -1 when it could not start.
long start_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                   const std::string& output_file);
// Waits for a started program: its exit status, or -1 when a signal ended it.
int wait_program(long pid);

}  // namespace test_support
