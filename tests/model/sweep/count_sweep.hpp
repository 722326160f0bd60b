// The count sweep: the 4-byte integer fields of a valid file, each changed in turn, and runs of a
// program on the changed file under memory, time and file-size limits, each judged by how it ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.hpp"

namespace count_sweep {

// Built with the address sanitizer, whose shadow memory no address-space limit holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

// One integer field of a file: where it is, how many bytes it takes (4 in a record, the digits in
// a text), its name and its value.
struct Field {
  std::size_t at = 0;
  std::size_t length = 4;
  std::string name;
  std::int64_t was = 0;
};

// The values each field takes in turn.
inline constexpr std::int64_t sweep_values[] = {2147483647, 100000000, -1, 0};

// True when the four bytes could be a record's tag or a header's name: letters, digits, '#', '_'
// and blanks, the first not blank.
inline bool tag_like(const char* p) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (!(std::isalnum(c) || c == '#' || c == '_' || (c == ' ' && i > 0))) return false;
  }
  return true;
}

// The integer fields of a file of 4-byte-framed records (length, content, length): every aligned
// word of a record's content whose value is -1 or from 0 to 2^23 - 1 (no nonzero 4-byte real, no
// four characters, has such a bit pattern). A field is named after the header or the record tag it
// follows ("RPOS 1.21": the header RPOS, its record 1 after the name, word 21 of the content).
inline std::vector<Field> record_fields(const std::string& bytes) {
  std::vector<Field> fields;
  std::string label = "start";
  std::int64_t record = 0;
  std::size_t i = 0;
  while (i + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + i, 4);
    if (n < 0 || i + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
    const char* content = bytes.data() + i + 4;
    std::size_t first = 0;
    if (n >= 4 && tag_like(content)) {
      label.assign(content, 4);
      while (!label.empty() && label.back() == ' ') label.pop_back();
      record = 0;
      first = 4;
    }
    for (std::size_t w = first; w + 4 <= static_cast<std::size_t>(n); w += 4) {
      std::int32_t v = 0;
      std::memcpy(&v, content + w, 4);
      if (v >= -1 && v < (1 << 23))
        fields.push_back({i + 4 + w, 4, label + " " + std::to_string(record) + "." + std::to_string(w / 4), v});
    }
    ++record;
    i += 8 + static_cast<std::size_t>(n);
  }
  return fields;
}

// The integer fields of a text data file: every number written with digits alone (the sizes of the
// how-much-data statements; the values of the sweep's texts carry a decimal point). Named "line L
// number K".
inline std::vector<Field> text_fields(const std::string& text) {
  std::vector<Field> fields;
  std::size_t line = 1, k = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      k = 0;
      ++i;
      continue;
    }
    auto part = [](char x) { return std::isalnum(static_cast<unsigned char>(x)) || x == '.' || x == '-' || x == '+' || x == '"' || x == '_'; };
    if (!part(c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && part(text[j])) ++j;
    ++k;
    const std::string word = text.substr(i, j - i);
    if (word.size() < 10 && word.find_first_not_of("0123456789") == std::string::npos)
      fields.push_back({i, word.size(), "line " + std::to_string(line) + " number " + std::to_string(k),
                        std::stoll(word)});
    i = j;
  }
  return fields;
}

// The bytes with the field set to value (the 4 bytes of a record field, or the digits of a text).
inline std::string changed(const std::string& bytes, const Field& f, std::int64_t value, bool text) {
  std::string b = bytes;
  if (text) return b.replace(f.at, f.length, std::to_string(value));
  const std::int32_t v = static_cast<std::int32_t>(value);
  std::memcpy(b.data() + f.at, &v, 4);
  return b;
}

// The limits of one run and the marks of a clean end.
struct Limits {
  double cpu_seconds = 5.0;       // more is a fault
  long rss_mb = 400;              // more is a fault
  rlim_t address_space_mb = 0;    // the limit the run gets (0: none, as under the address sanitizer)
  // Under the address sanitizer, whose shadow memory an address-space limit would refuse: its
  // allocator refuses any one request above this many MB instead (0: no such limit).
  rlim_t sanitizer_allocation_mb = 0;
  double wall_seconds = 60.0;     // the run is killed after this
};

// How a run ended.
struct Outcome {
  int status = -1;  // the exit status, -1 when a signal ended it
  int signal = 0;
  bool killed = false;  // still running at the wall limit
  double cpu = 0.0;
  long rss_mb = 0;
  std::string out;  // standard output and standard error
};

// A started run: its process and the file its output goes to.
struct Started {
  pid_t pid = -1;
  std::string out_file;
  std::chrono::steady_clock::time_point start;
};

// Starts program in dir with args, under the limits: output to dir/sweep-out.txt, no input; env
// holds variables ("NAME=value") added to the run's environment.
inline Started start(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                     const Limits& limits, const std::vector<std::string>& env = {}) {
  Started s;
  s.out_file = dir + "/sweep-out.txt";
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The run's environment, made here: the child makes only calls that are safe after a fork (no
  // allocation, whatever threads the sweep has) before the program replaces it. One BLAS thread:
  // the program's own numbers of threads are among what the sweep changes; env's variables then
  // replace those of their names.
  std::vector<std::string> vars = {"OPENBLAS_NUM_THREADS=1", "OMP_NUM_THREADS=1"};
  vars.insert(vars.end(), env.begin(), env.end());
  if (limits.sanitizer_allocation_mb > 0) {
    const char* kept = std::getenv("ASAN_OPTIONS");
    vars.push_back("ASAN_OPTIONS=" + std::string(kept != nullptr ? kept : "") + (kept != nullptr && *kept ? ":" : "") +
                   "allocator_may_return_null=1:max_allocation_size_mb=" +
                   std::to_string(limits.sanitizer_allocation_mb));
  }
  const auto name_of = [](const std::string& v) { return v.substr(0, v.find('=')); };
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    bool replaced = false;
    for (const std::string& w : vars) replaced = replaced || name_of(w) == name_of(v);
    if (!replaced) environment.push_back(v);
  }
  for (std::size_t k = 0; k < vars.size(); ++k) {
    bool later = false;  // a later one of the same name wins
    for (std::size_t j = k + 1; j < vars.size(); ++j) later = later || name_of(vars[j]) == name_of(vars[k]);
    if (!later) environment.push_back(vars[k]);
  }
  std::vector<char*> envp;
  for (auto& v : environment) envp.push_back(v.data());
  envp.push_back(nullptr);
  const rlim_t cpu = static_cast<rlim_t>(limits.wall_seconds), file_size = rlim_t{64} << 20;
  const rlim_t address_space = limits.address_space_mb > 0 ? limits.address_space_mb << 20 : RLIM_INFINITY;
  s.start = std::chrono::steady_clock::now();
  s.pid = fork();
  if (s.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(s.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    const rlimit space{address_space, address_space}, time{cpu, cpu}, size{file_size, file_size}, core{0, 0};
    if (limits.address_space_mb > 0) setrlimit(RLIMIT_AS, &space);
    setrlimit(RLIMIT_CPU, &time);
    setrlimit(RLIMIT_FSIZE, &size);
    setrlimit(RLIMIT_CORE, &core);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return s;
}

// Waits for a started run (killing it at the wall limit) and collects how it ended.
inline Outcome finish(const Started& s, const Limits& limits) {
  Outcome o;
  int wstatus = 0;
  rusage use{};
  for (;;) {
    const pid_t r = wait4(s.pid, &wstatus, WNOHANG, &use);
    if (r == s.pid) break;
    if (r < 0) return o;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    if (wall > limits.wall_seconds && !o.killed) {
      kill(s.pid, SIGKILL);
      o.killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) o.signal = WTERMSIG(wstatus);
  o.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
  o.rss_mb = use.ru_maxrss / 1024;
  o.out = file_bytes(s.out_file);
  return o;
}

// The first "E-" line of a run's output ("" when there is none): an E- at a line's start, after a
// blank or after "(" (not the exponent of a number), with text after it.
inline std::string e_line(const std::string& out) {
  static const std::regex e("(^|[ (])E-[^ \n][^\n]*");
  std::smatch m;
  return std::regex_search(out, m, e) ? m.str() : std::string();
}

// What is wrong with how a run ended, "" for a clean end: status 0 with the results the same as
// those of the undamaged run (same is true), or status 1 with an E- line that is not a failed
// allocation; within the limits, no signal.
inline std::string fault(const Outcome& o, bool same, const Limits& limits) {
  if (o.killed) return "still running after " + std::to_string(static_cast<int>(limits.wall_seconds)) + " s";
  if (o.signal != 0) return "ended by signal " + std::to_string(o.signal) + " (" + strsignal(o.signal) + ")";
  if (o.cpu > limits.cpu_seconds) return "took " + std::to_string(o.cpu) + " s";
  if (o.rss_mb > limits.rss_mb) return "used " + std::to_string(o.rss_mb) + " MB";
  const std::string e = e_line(o.out);
  if (o.status == 0) return same ? "" : "ended with status 0 and other results";
  if (o.status == 1) {
    if (e.empty()) return "ended with status 1 and no E- line";
    if (e.find("llocat") != std::string::npos || e.find("emory") != std::string::npos)
      return "ran out of memory: " + e;
    return "";
  }
  if (o.status == 4) return "ended as an internal fault (status 4): " + e;
  return "ended with status " + std::to_string(o.status) + ": " + e;
}

// The values of a real header of a header array file as its bytes hold them, read at the end of the
// header's last data record (the count given): empty when the file or the header is not there.
inline std::vector<float> header_tail(const std::string& bytes, const std::string& name, std::size_t count) {
  std::size_t i = 0;
  bool in = false;
  std::string last;
  while (i + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + i, 4);
    if (n < 0 || i + 8 + static_cast<std::size_t>(n) > bytes.size()) break;
    const std::string content = bytes.substr(i + 4, static_cast<std::size_t>(n));
    if (n == 4) {
      if (in) break;
      in = content == name;
    } else if (in) {
      last = content;
    }
    i += 8 + static_cast<std::size_t>(n);
  }
  std::vector<float> v;
  if (last.size() < 4 * count) return v;
  v.resize(count);
  std::memcpy(v.data(), last.data() + last.size() - 4 * count, 4 * count);
  return v;
}

// True when the two sets of results agree to a few units in the sixth figure.
inline bool same_results(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!(std::fabs(a[k] - b[k]) <= 1e-5f * std::max(std::fabs(a[k]), std::fabs(b[k])))) return false;
  return true;
}

}  // namespace count_sweep
