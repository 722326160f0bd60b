// Runs a built program for the black-box tests (posix_spawn, no shell).
#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/scratch_dir.hpp"

extern char** environ;

namespace test_support {

ProgramRun run_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                       const std::string& input) {
  const std::string out_file = dir + "/stdout.txt";
  const std::string err_file = dir + "/stderr.txt";
  const std::string in_file = dir + "/stdin.txt";
  make_file(in_file, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramRun r;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = file_bytes(out_file);
  r.err = file_bytes(err_file);
  std::filesystem::remove(out_file);
  std::filesystem::remove(err_file);
  std::filesystem::remove(in_file);
  return r;
}

}  // namespace test_support
