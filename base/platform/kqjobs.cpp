// Operating-system services of the job and servant routines (module kqjobs) that the base uses:
// file existence, current directory, program path, the operating-system caption and the sleep.
#include "base/platform/kqjobs.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/platform/platform.hpp"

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
  const std::filesystem::path p{std::string(trim_right(thisfile))};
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
