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

}  // namespace test_support
