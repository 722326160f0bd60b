// Small text files that pass between runs: temporary name, then rename or link, so that a reader never
// finds one half written.
#include "base/files/kq_signal_files.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "base/platform/platform.hpp"

namespace kq_signal_files {

namespace {
// Writes the lines on a unit of the unit table, opened by the file opener; the iostat of the first
// failure.
int write_lines(const std::string& file, const std::vector<std::string>& lines, bool& opened) {
  std::int32_t unit = 0;
  ErrorText e;
  kquni2("new", unit, "SIGFL", e);
  // The temporary name is of no interest to the user: no echo of the file name.
  bool efo = false;
  kqefo(efo, e);
  kqsefo(false, e);
  opflpn(unit, file, "new", "formatted", opened, e);
  kqsefo(efo, e);
  int ios = 0;
  if (opened) {
    for (const auto& l : lines)
      if ((ios = fio::write_line(unit, l)) != 0) break;
    // The lines are buffered: a full disk shows only when they go out, so they go out here.
    if (ios == 0) ios = fio::rewind(unit);
    if (ios != 0) kqwerr(unit, ios, e);  // the write report, while the unit is still open
    clseq(unit, ios == 0 ? "keep" : "delete", e);
  } else {
    ios = -1;
  }
  kqunit("end", unit, e);
  return ios;
}
}  // namespace

WriteResult write_complete(std::string_view name, const std::vector<std::string>& lines, bool exclusive, int* iostat) {
  namespace fs = std::filesystem;
  const std::string target(trim_right(name));
  const platform::NotedTemporary noted(target);
  const std::string& temp = noted.name();
  bool opened = false;
  const int ios = write_lines(temp, lines, opened);
  if (iostat) *iostat = ios;
  std::error_code ec;
  if (ios != 0) {
    fs::remove(temp, ec);
    return opened ? WriteResult::write_failed : WriteResult::open_failed;
  }
  WriteResult result = WriteResult::written;
  if (exclusive) {
    // A hard link fails when the name exists, so an earlier file is never replaced.
    if (::link(temp.c_str(), target.c_str()) != 0) result = fs::exists(target, ec) ? WriteResult::exists : WriteResult::open_failed;
    fs::remove(temp, ec);
  } else {
    fs::rename(temp, target, ec);
    if (ec) {
      fs::remove(temp, ec);
      result = WriteResult::open_failed;
    }
  }
  return result;
}

std::vector<std::string> with_token(std::string_view word, std::string_view token) {
  std::vector<std::string> lines{std::string(word)};
  if (!trim_right(token).empty()) lines.emplace_back(trim_right(token));
  return lines;
}

std::string_view token_of(const std::vector<std::string>& lines) {
  return lines.size() < 2 ? std::string_view() : trim_right(lines[1]);
}

bool read_lines(std::string_view name, std::vector<std::string>& lines, std::size_t maxlines) {
  lines.clear();
  std::int32_t unit = 0;
  ErrorText e;
  kquni2("new", unit, "SIGFL", e);
  fio::OpenSpec spec;
  spec.file = std::string(trim_right(name));
  spec.status = fio::Status::old;
  spec.action = fio::Action::read;
  const bool ok = fio::open(unit, spec) == 0;
  if (ok) {
    std::string line;
    while (lines.size() < maxlines && fio::read_line(unit, line) == 0) lines.emplace_back(trim_right(line));
    fio::close(unit);
  }
  kqunit("end", unit, e);
  return ok;
}

}  // namespace kq_signal_files
