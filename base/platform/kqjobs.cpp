// Operating-system services of the job and servant routines (module kqjobs): launched jobs and their
// end probe, file existence, current directory, program path, the operating-system caption and the sleep.
#include "base/platform/kqjobs.hpp"

#include "base/fio/fio.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/platform/platform.hpp"
#include "base/platform/processes.hpp"

namespace {
void put_blank_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? (text[k] == '\0' ? ' ' : text[k]) : ' ';
}
}  // namespace

namespace kqjobs {
// The retries of the deletes pause through the platform sleep.
void kqsleep(std::int32_t waitmilliseconds) {
  const long s = std::lround(static_cast<double>(waitmilliseconds) / 1000.0);
  platform::sleep_seconds(s <= 0 ? 1 : static_cast<int>(s));
}

void ic_filename(std::string_view) {}
// A regular file (not a directory) of that name exists.
void kqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, ErrorText&) {
  knowresult = true;
  std::error_code ec;
  const std::filesystem::path p{fio::disk_name(trim_right(thisfile))};  // a result under its temporary name
  fileexists = std::filesystem::exists(p, ec) && !std::filesystem::is_directory(p, ec);
}
void kqgetcurrentdirectory(std::span<char> currentdirectoryname, bool& foundok) {
  std::error_code ec;
  const std::string dir = std::filesystem::current_path(ec).string();
  foundok = !ec && dir.size() <= currentdirectoryname.size();
  put_blank_padded(currentdirectoryname, foundok ? std::string_view(dir) : std::string_view());
}
void kqgetprogrampathname(std::span<char> thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok) {
  std::error_code ec;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  fullnamefoundok = !ec && !path.empty() && path.size() <= thisprogrampathname.size();
  relativenamefoundok = false;
  put_blank_padded(thisprogrampathname, fullnamefoundok ? std::string_view(path) : std::string_view());
}
// The caption is not looked up (no shell).
FixedText<128> kqosversionwmic() { return FixedText<128>("Unknwon/ Error retrieving info"); }
}  // namespace kqjobs

namespace kqjobs {
namespace {
struct JobRecord {
  bool ended = false;
  std::int32_t exitcode = 0;
};
std::map<std::int32_t, JobRecord>& jobs() {
  static std::map<std::int32_t, JobRecord> table;
  return table;
}
// Asks the process once more when it is still known to run; records how it ended.
JobRecord& refresh(std::int32_t pid) {
  JobRecord& r = jobs()[pid];
  if (r.ended) return r;
  const platform::ChildState s = platform::probe_child(pid);
  if (s.kind == platform::ChildState::running) return r;
  r.ended = true;
  r.exitcode = s.kind == platform::ChildState::signalled ? -s.code : s.code;
  return r;
}
}  // namespace

std::int32_t kqlaunchjob(std::string_view program, const std::vector<std::string>& words, std::string_view outputfile,
                         std::string_view token, std::int32_t& threadhandle, std::int32_t& processhandle,
                         std::string* errortext, const std::function<void(long)>& started) {
  threadhandle = 0;
  processhandle = 0;
  platform::SpawnSpec spec;
  spec.program = std::string(trim_right(program));
  spec.args = words;
  spec.output_file = std::string(trim_right(outputfile));
  spec.environment_extra.emplace_back(job_token_variable, std::string(trim_right(token)));
  spec.started = started;
  const long pid = platform::spawn_child(spec, errortext);
  if (pid <= 0) return -1;
  processhandle = static_cast<std::int32_t>(pid);
  jobs()[processhandle] = JobRecord{};
  return 0;
}

std::int32_t kqisjobdone(std::int32_t, std::int32_t processhandle, std::int32_t, std::int32_t& exitcode, ErrorText&) {
  exitcode = 0;
  if (processhandle <= 0 || !jobs().contains(processhandle)) return 0;
  const JobRecord& r = refresh(processhandle);
  if (!r.ended) return 0;
  exitcode = r.exitcode;
  return 1;
}

void kqkilljob(std::int32_t, std::int32_t processhandle) {
  if (processhandle <= 0 || !jobs().contains(processhandle)) return;
  JobRecord& r = refresh(processhandle);
  if (r.ended) return;
  platform::kill_child(processhandle);
  const platform::ChildState s = platform::reap_child(processhandle);
  r.ended = true;
  r.exitcode = s.kind == platform::ChildState::signalled ? -s.code : s.code;
}

void reset_for_tests() {
  for (auto& [pid, r] : jobs())
    if (!r.ended) kqkilljob(0, pid);
  jobs().clear();
}
}  // namespace kqjobs
