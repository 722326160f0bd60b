// Operating-system services: platform word, copy, directories, deletes, environment, control characters.
#include "base/platform/kq_os.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"

namespace fs = std::filesystem;

namespace {

// The directories that kqmkdir brought into being in this run, as absolute normal paths.
std::set<std::string>& made_directories() {
  // Shared by kqmkdir, kqrmdir and kqdfld: it is the sole permission for the two removals, so an
  // entry missing here means a refusal.
  static std::set<std::string> dirs;
  return dirs;
}

// The absolute, normal form of a directory name (symbolic links resolved where they exist).
std::string normal_directory(std::string_view name) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(std::string(name)), ec), ec);
  // When links cannot be resolved, the name is only made absolute and cleaned as text.
  if (ec) p = fs::absolute(fs::path(std::string(name)), ec).lexically_normal();
  // Trailing slashes go so that "/tmp/a/" and "/tmp/a" give the same key in the set; the root
  // keeps its single slash.
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A file name as the operating system takes it: trailing blanks dropped (at least the first
// character kept) and one pair of enclosing double quotes removed, as a quoted command word would be.
std::string os_name(std::string_view name) {
  std::string_view n = trim_right(name);
  // A name of blanks only becomes one blank, not an empty string, so callers that must refuse
  // blank names trim the result again.
  if (n.empty() && !name.empty()) n = name.substr(0, 1);
  // The size test keeps a lone quote as it is; a name of just two quotes becomes empty.
  if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = n.substr(1, n.size() - 2);
  return std::string(n);
}

// Stops the run when the platform word is neither "windows" nor "unix".
void check_platform(std::string_view caller, ErrorText& errmes) {
  FixedText<7> opsys;
  kqwopsys(opsys);
  if (opsys == kqbas1_variables::opsysunix || opsys == kqbas1_variables::opsyswindows) return;
  errmes = std::string("E-Unexpected operating system: ") + opsys.str();
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}


}  // namespace

void kqwopsys(FixedText<7>& opsystem) { opsystem = kqbas1_variables::opsysunix; }

namespace {
// Common body of kqcpfl, which drops the result, and kqcpfl_or_stop, which acts on it and passes a
// string to receive the system's reason.
bool copy_named(std::string_view infile, std::string_view outfile, std::string* reason, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCPFL");
  check_platform("KQCPFL", errmes);
  const std::string from = os_name(infile);
  kqjobs::ic_filename(from);
  return platform::copy_file(from, os_name(outfile), reason);
}
}  // namespace

void kqcpfl(std::string_view infile, std::string_view outfile, ErrorText& errmes) {
  copy_named(infile, outfile, nullptr, errmes);
}

void kqcpfl_or_stop(std::string_view infile, std::string_view outfile, std::string_view caller, ErrorText& errmes) {
  std::string reason;
  if (copy_named(infile, outfile, &reason, errmes)) return;
  // The messages show the names as the caller gave them, less trailing blanks; enclosing quotes
  // that os_name removed for the copy still appear here.
  const std::string_view from = trim_right(infile), to = trim_right(outfile);
  kq_output::kq_to_out('t', 0, " %% Could not copy file ", from, " to ", to, ": ", reason, ".");
  const std::string text = "E-Could not copy " + std::string(from) + " to " + std::string(to);
  errmes = text;
  termination::error_stop(caller, text, termination::user_err_id);
}

void kqmkdir(std::string_view directoryname, ErrorText&) {
  kq_callinfo::Frame frame("KQMKDIR");
  const std::string dir = os_name(directoryname);
  if (dir.empty() || trim_right(dir).empty()) return;
  // Must be asked before the create, which also succeeds for a directory that is already there;
  // otherwise a directory with earlier contents would be recorded and open to kqdfld.
  const bool existed = platform::directory_exists(dir);
  platform::make_directory(dir);
  // Only the directory named is recorded. If a/b is made and a was missing too, a is created on
  // the way but kqrmdir will still refuse it.
  if (!existed && platform::directory_exists(dir)) made_directories().insert(normal_directory(dir));
}

bool kqdfld(std::string_view thisdirectory, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDFLD");
  check_platform("KQDFLD", errmes);
  const std::string dir = os_name(thisdirectory);
  // Stays empty while the delete is allowed; any text put here both blocks it and completes the
  // information line.
  std::string refusal;
  if (trim_right(dir).empty()) {
    refusal = "the directory name is blank";
  } else {
    const std::string normal = normal_directory(dir);
    if (normal == "/" || fs::path(normal) == fs::path(normal).root_path())
      refusal = "it is the root directory";
    else if (!made_directories().contains(normal))
      refusal = "this run did not create that directory";
  }
  if (!refusal.empty()) {
    kq_output::kq_to_out('t', 0, " [Not deleting the files of directory \"", dir, "\": ", refusal, ".]");
    return false;
  }
  // Also false when the directory cannot be listed or one of its files could not be removed.
  return platform::remove_files_in_directory(dir);
}

bool kqrmdir(std::string_view thisdirectory, ErrorText&) {
  kq_callinfo::Frame frame("KQRMDIR");
  const std::string dir = os_name(thisdirectory);
  if (trim_right(dir).empty()) return false;
  const std::string normal = normal_directory(dir);
  if (!made_directories().contains(normal)) return false;
  std::error_code ec;
  // The tests run left to right, and an error in one of them counts as a refusal, so the remove is
  // reached only for an existing, empty directory.
  if (!fs::is_directory(normal, ec) || !fs::is_empty(normal, ec) || !fs::remove(normal, ec)) return false;
  // The permission ends with the directory: if something else creates the same name later, this
  // run will not touch it unless kqmkdir makes it again.
  made_directories().erase(normal);
  return true;
}

void kqtd1fl(std::string_view thisfilename, std::string_view methodtouse, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTD1FL");
  check_platform("KQTD1FL", errmes);
  if (methodtouse == delete_method_opsys) {
    platform::remove_file(os_name(thisfilename));
  } else if (methodtouse == delete_method_recio) {
    // The setting read by kqefo is saved, switched off around the open, and put back at the end of
    // this branch; a return added in between would leave it off.
    bool efo = false;
    kqefo(efo, errmes);
    kqsefo(false);
    std::int32_t unit = 0;
    FixedText<6> desc("DELFIL");
    kquni2("new", unit, std::span<char>(desc.data(), desc.size()), errmes);
    bool openok = false;
    opflpn(unit, thisfilename, "old", "formatted", openok, errmes);
    // The close does the deleting. After a failed open nothing is deleted or reported here; kqd1fl
    // notices by testing whether the file still exists.
    if (openok) clseq(unit, "delete", errmes);
    // The unit is given back whether or not the open worked.
    kqunit("end", unit, errmes);
    kqsefo(efo);
  } else {
    errmes = std::string("E-Unexpected MethodToUse ") + std::string(methodtouse);
    termination::error_stop("KQTD1FL", errmes.view(), termination::prog_err_id);
  }
}

void kqd1fl(std::string_view thisfilename, bool fataliffail, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQD1FL");
  // Odd attempts (1, 3, 5) use the system's delete, even ones (2, 4, 6) the record I/O layer.
  for (int attempt = 1; attempt <= 6; ++attempt) {
    kqtd1fl(thisfilename, attempt % 2 == 1 ? delete_method_opsys : delete_method_recio, errmes);
    // kqsleep rounds to whole seconds with a minimum of one, so 12 and 28 milliseconds each pause
    // one second. A delete that works at once still costs a second, and six failures cost 6 + 5 =
    // 11.
    kqjobs::kqsleep(12);
    bool exists = false;
    kqflexst(thisfilename, exists, errmes);
    if (!exists) return;
    if (attempt < 6) kqjobs::kqsleep(28);
  }
  if (!fataliffail) return;
  kq_output::kq_to_out('t', 0, "\\\\n Unable to delete file \"", trim_right(thisfilename), "\"");
  errmes = "E-Unable to delete file";
  termination::error_stop("KQD1FL ", errmes.view(), termination::user_err_id);
}

void kqdflifex(std::string_view thisfilename, bool fataliffail, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDFLIFEX");
  // Testing first spares an absent file the pause that kqd1fl makes after its first attempt.
  bool exists = false;
  kqflexst(thisfilename, exists, errmes);
  if (exists) kqd1fl(thisfilename, fataliffail, errmes);
}

void kqgetenv(std::string_view envtoget, std::span<char> env, std::int32_t& lenv, ErrorText& errmes) {
  constexpr std::size_t work_length = 5120;
  std::string_view name = trim_right(envtoget);
  if (name.empty()) name = envtoget.substr(0, std::min<std::size_t>(1, envtoget.size()));
  std::string work = platform::get_env(name).value_or("");
  if (work.size() > work_length) work.resize(work_length);
  const std::size_t v = len_trim(work);
  if (v == 0) {
    assign_text(env, "");
    // The length is never 0, even for a blank value, so callers can take that many characters
    // without a test.
    lenv = 1;
    return;
  }
  // The value is quoted into the work text, then stripped of its first and last significant characters.
  if (v + 2 > work_length) {
    errmes = "E-ENV2 too short";
    termination::error_stop("KQGETENV", errmes.view(), termination::prog_err_id);
    return;
  }
  // A 512-character env therefore receives at most 510 characters, and a longer value is cut
  // without a message.
  const std::size_t room = env.size() >= 2 ? env.size() - 2 : 0;
  const std::size_t n = std::min(v, room);
  assign_text(env, std::string_view(work).substr(0, n));
  lenv = static_cast<std::int32_t>(std::max<std::size_t>(1, n));
}

void getkqdir(std::span<char> env, std::int32_t& lenv, ErrorText& errmes) {
  kq_callinfo::Frame frame("GETKQDIR");
  namespace kv = kqbas1_variables;
  if (env.size() < 512) {
    errmes = "E-ENV too short";
    termination::error_stop("GETKQDIR", errmes.view(), termination::prog_err_id);
    return;
  }
  // Later calls answer from the stored text, so a change of KQDIR during the run has no effect.
  if (kv::envvaluekqdirknown) {
    assign_text(env, kv::envvaluekqdirasstring.view());
    lenv = static_cast<std::int32_t>(std::max<std::size_t>(1, len_trim(std::string_view(env.data(), env.size()))));
    return;
  }
  kqgetenv("KQDIR", env, lenv, errmes);
  // This is a view of env, not a copy: text assigned to env further down shows through it when the
  // value is stored.
  const std::string_view value(env.data(), env.size());
  if (len_trim(value) > 0) {
    kv::envkqdirdefined = true;
  } else {
    kv::envkqdirdefined = false;
    FixedText<7> opsys;
    kqwopsys(opsys);
    if (opsys == kv::opsyswindows) {
      assign_text(env, "C:\\KQ");
      lenv = 5;
    }
  }
  // For an unset variable lenv is 1, so a single blank is stored, and that blank answer is
  // remembered like any other.
  kv::envvaluekqdirasstring = value.substr(0, std::min<std::size_t>(static_cast<std::size_t>(lenv), 512));
  kv::envvaluekqdirknown = true;
}

void kqrmcc2(std::string_view instr, std::string_view spstr, std::string_view igstr, char repchar,
             bool makeoutputstring, std::span<char> outstr, bool& anycc, std::int32_t& fstpos,
             std::int32_t& numcc, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRMCC2");
  anycc = false;
  fstpos = 0;
  numcc = 0;
  if (makeoutputstring) {
    // Blanking the whole output first leaves the part beyond the length of instr blank.
    std::fill(outstr.begin(), outstr.end(), ' ');
    if (outstr.size() < instr.size()) {
      errmes = "E-OUTSTR not long enough";
      termination::error_stop("KQRMCC2", errmes.view(), termination::prog_err_id);
      return;
    }
  }
  for (std::size_t i = 0; i < instr.size(); ++i) {
    char c = instr[i];
    // As a signed char, a byte above 127 would be negative and pass the test for codes up to 31;
    // unsigned, such bytes are left alone.
    const auto code = static_cast<unsigned char>(c);
    // spstr is tested first, so it wins over igstr, and it applies to printable characters as
    // well.
    if (spstr.find(c) != std::string_view::npos) {
      c = ' ';
    } else if ((code <= 31 || code == 127) && igstr.find(c) == std::string_view::npos) {
      c = repchar;
      ++numcc;
      // Positions count from 1. With a tab in spstr and "?" as repchar, the line a, tab, b, code 1
      // becomes "a b?", with numcc 1 and fstpos 4.
      if (!anycc) fstpos = static_cast<std::int32_t>(i + 1);
      anycc = true;
    }
    // Without makeoutputstring outstr is never touched and may be empty; the call then only scans.
    if (makeoutputstring) outstr[i] = c;
  }
}

void kqrmcc(std::string_view instr, std::string_view spstr, std::string_view igstr, std::span<char> outstr,
            bool& anycc, std::int32_t& fstpos, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRMCC");
  std::int32_t numcc = 0;
  kqrmcc2(instr, spstr, igstr, ' ', true, outstr, anycc, fstpos, numcc, errmes);
}

namespace kq_os {
// Only the record is cleared; the directories stay on disk and can no longer be removed through
// kqrmdir or emptied through kqdfld.
void reset_for_tests() { made_directories().clear(); }
}  // namespace kq_os
