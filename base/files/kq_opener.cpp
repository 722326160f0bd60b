// The file opener with prompting: opsfpn, opflpn, opsfl and its entry points, setishaifmaybe.
#include "base/files/kq_opener.hpp"

#include "base/fio/fio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <climits>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <ctime>
#include <utility>

#include "base/core/run_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_run_lock.hpp"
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
#include "base/text/m_str.hpp"
#include "base/output/termination.hpp"

namespace {

enum class OpenStatus { old_file, new_file, wro, nwk };
enum class FileType { header, formatted, unformatted, print };

// Equal ignoring letter case, lengths exactly equal.
bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool decode_status(std::string_view s, OpenStatus& st) {
  if (same_word(s, "old")) st = OpenStatus::old_file;
  else if (same_word(s, "new")) st = OpenStatus::new_file;
  else if (same_word(s, "wro")) st = OpenStatus::wro;
  else if (same_word(s, "nwk")) st = OpenStatus::nwk;
  else return false;
  return true;
}

bool decode_type(std::string_view s, FileType& ft) {
  if (same_word(s, "header")) ft = FileType::header;
  else if (same_word(s, "formatted")) ft = FileType::formatted;
  else if (same_word(s, "unformatted")) ft = FileType::unformatted;
  else if (same_word(s, "print")) ft = FileType::print;
  else return false;
  return true;
}

// The type as echo lines call it.
std::string_view echo_word(FileType ft) {
  switch (ft) {
    case FileType::header: return "header";
    case FileType::formatted: return "text";
    case FileType::unformatted: return "binary";
    case FileType::print: return "print";
  }
  return "";
}

// The type word handed to the creation-information reader.
std::string_view type_word(FileType ft) {
  switch (ft) {
    case FileType::header: return "header";
    case FileType::formatted: return "formatted";
    case FileType::unformatted: return "unformatted";
    case FileType::print: return "print";
  }
  return "";
}


void stop(std::string_view caller, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}

// The explanation of a failed open, from the reason the sequential opener left.
void print_open_failure(std::string_view name, bool creating, ErrorText& errmes) {
  const std::int32_t omess = oseq.omess;
  auto general = [] {
    kq_output::kq_to_out('t', 0,
                         " This may be because this file does not exist, or\\\\n  because this is not a legal file "
                         "name,\\\\n  or an existing version of this file may be in use\\\\n  in another application. "
                         "[If so, you will need to");
    kq_output::kq_to_out('t', 0, "  close the file in that application before\\\\n  proceeding here.]");
    kq_output::kq_to_out('t', 0, " Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
  };
  if (creating) {
    kq_output::kq_to_out('t', 0, "\\\\n %% UNABLE TO CREATE NEW FILE \\\\b'", name, "'.");
    if (omess == 3) {
      kq_output::kq_to_out('t', 0, " Unable to write to new file \\\\n", name);
      kq_output::kq_to_out('t', 0,
                           " Is this file open in another application or\\\\n is writing not permitted in this directory?");
    } else if (omess == 0) {
      general();
    } else {
      stop("OPSFPN", "E-Expect OMESS=0. new/nwk cases", termination::prog_err_id, errmes);
      return;
    }
  } else {
    kq_output::kq_to_out('t', 0, "\\\\n %% UNABLE TO OPEN FILE \\\\b'", name, "'.");
    if (omess == 1) {
      kq_output::kq_to_out('t', 0, " It seems that the file may be in use in another application.");
      kq_output::kq_to_out('t', 0, " [If so, you will need to close the file in \\\\n  that application before proceeding here.]");
      kq_output::kq_to_out('t', 0, " Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
    } else if (omess == 4) {
      kq_output::kq_to_out('t', 0, "  It seems that the file does not exist.");
    } else if (omess == 22) {
      kq_output::kq_to_out('t', 0,
                           "This file is a Lahey binary file. You need to convert it\\\\n to a Fujitsu binary file before "
                           "this program read it.");
    } else if (omess == 0) {
      general();
    } else {
      kq_output::kq_to_out('t', 0, " [OMESS=", m_str::str_from_int(omess), "]");
      stop("OPSFPN", "E-Expect OMESS=0. old/wro cases", termination::prog_err_id, errmes);
      return;
    }
  }
  if (oseq.openiostatset) {
    kqtios(oseq.openiostat);
    if (oseq.inqerr)
      kq_output::kq_to_out('t', 0, "     [IOSTAT value is ", m_str::str_from_int(oseq.openiostat), ", an Inquire error.]");
    else
      kq_output::kq_to_out('t', 0, "     [IOSTAT value is ", m_str::str_from_int(oseq.openiostat), ".]");
  }
}

// An input the run reads more than once, as it was at its first open, and what the run calls it
// ("data file", "shock file", "LU file").
struct NotedInput {
  fio::FileStamp stamp;
  std::string kind;
  // The file's data changed within the times' coarsest step before its first open (some systems
  // keep times in steps of up to two seconds, most in ticks of milliseconds): a rewrite of the same
  // size within that step would keep its times, so its bytes' digest is compared too, until an open
  // after the step has found them as they were (any later rewrite then shows in the times).
  bool recent = false;
  std::uint64_t digest = 0;
};

// The coarsest step of the file times the check allows for.
constexpr std::int64_t coarse_time_ns = std::int64_t{3} * 1000000000;

std::int64_t now_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The original data files the run has opened, by the name opened, as they were at the first open.
std::map<std::string, NotedInput, std::less<>>& noted_data_files() {
  static std::map<std::string, NotedInput, std::less<>> files;
  return files;
}

// The shock files and the LU file the run has opened, kept apart from the data files, which the run
// names afresh.
std::map<std::string, NotedInput, std::less<>>& noted_other_inputs() {
  static std::map<std::string, NotedInput, std::less<>> files;
  return files;
}

NotedInput* noted_input(std::string_view name) {
  for (auto* files : {&noted_data_files(), &noted_other_inputs()})
    if (const auto it = files->find(name); it != files->end()) return &it->second;
  return nullptr;
}

// Whether the file open on unit is the noted input as it was at its first open: the same file, size
// and time of its last data change, and for a recently changed one the same bytes. A unit the system
// cannot tell of counts as unchanged.
bool unchanged(NotedInput& noted, std::int32_t unit) {
  fio::FileStamp now;
  if (!fio::file_stamp(unit, now)) return true;
  if (!now.same_data(noted.stamp)) return false;
  if (!noted.recent) return true;
  const std::int64_t checked_at = now_ns();
  std::uint64_t digest = 0;
  if (!fio::file_digest(unit, digest)) return true;
  if (digest != noted.digest) return false;
  if (checked_at - noted.stamp.modified_ns > coarse_time_ns) noted.recent = false;
  return true;
}

// The input open on unit under name has changed since its first open: the run stops before reading
// any more of it, naming the file.
[[noreturn]] void stop_on_changed_input(std::int32_t unit, std::string_view name, const NotedInput& noted,
                                        ErrorText& errmes) {
  clseq(unit, "keep", errmes);
  kq_output::kq_to_out('t', 0, "\\\\n %% The ", noted.kind, " \\\\b'", name,
                       "'\\\\b has changed since this run first opened it.\\\\n Run the program again on the file as "
                       "it is now.");
  std::string code = noted.kind;
  code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
  stop("OPSFPN", cat_text("E-", code, " changed during the run: ", name), termination::user_err_id, errmes);
  throw RunEnd{1};
}

// The file just opened on unit under name is a noted input that has changed since its first open: the
// run stops before reading it. A converted copy opened for it is a change too (the file first opened
// needed none).
void check_data_file(std::int32_t unit, std::string_view name, bool converted, ErrorText& errmes) {
  NotedInput* noted = noted_input(name);
  if (noted == nullptr) return;
  if (!converted && unchanged(*noted, unit)) return;
  stop_on_changed_input(unit, name, *noted, errmes);
}

void note_input(std::map<std::string, NotedInput, std::less<>>& files, std::string_view name, std::int32_t unit,
                std::string_view kind) {
  NotedInput noted{{}, std::string(kind)};
  if (!fio::file_stamp(unit, noted.stamp)) return;
  noted.recent = noted.stamp.modified_ns >= now_ns() - coarse_time_ns && fio::file_digest(unit, noted.digest);
  files[std::string(trim_right(name))] = std::move(noted);
}

}  // namespace

void note_input_data_file(std::string_view name, std::int32_t unit) {
  note_input(noted_data_files(), name, unit, "data file");
}

void note_input_file(std::string_view name, std::int32_t unit, std::string_view kind) {
  const std::string_view n = trim_right(name);
  if (noted_input(n) == nullptr) note_input(noted_other_inputs(), n, unit, kind);
}

void check_input_unchanged(std::int32_t unit, std::string_view name, ErrorText& errmes) {
  NotedInput* noted = noted_input(trim_right(name));
  if (noted == nullptr || unchanged(*noted, unit)) return;
  stop_on_changed_input(unit, trim_right(name), *noted, errmes);
}

void forget_input_data_files() { noted_data_files().clear(); }

void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPSFPN");
  oseq.omess = 0;
  openok = false;
  OpenStatus st{};
  FileType ft{};
  if (!decode_status(status, st) || !decode_type(ftype, ft)) {
    stop("OPSFPN", std::string("E-UNEXPECTED STATUS: ") + std::string(status) + " OR TYPE: " + std::string(ftype),
         termination::prog_err_id, errmes);
    return;
  }
  const bool existing = st == OpenStatus::old_file || st == OpenStatus::wro;
  if (ft == FileType::print && existing) {
    stop("OPSFPN", "E-PRINT FILES CANNOT BE OLD FILES", termination::prog_err_id, errmes);
    return;
  }
  if (fname.size() > 512) {
    stop("OPSFPN", "E-CONVNM not long enough", termination::prog_err_id, errmes);
    return;
  }
  const bool binary = ft == FileType::header || ft == FileType::unformatted;
  const bool creating = st == OpenStatus::new_file || st == OpenStatus::nwk;

  // A binary file written with the other framing is opened as a converted copy.
  bool isconv = false;
  FixedText<512> toopen(fname);
  if (binary && st == OpenStatus::old_file)
    kqcvbf(fname, isconv, std::span<char>(toopen.data(), toopen.size()), errmes);
  kqcvnm.convch = isconv ? 'y' : 'n';
  kqcvnm.convnm = toopen;
  kqcvnm.convor = fname;
  const std::string_view open_name = isconv ? toopen.view() : fname;

  std::string_view form = "formatted";
  if (ft == FileType::header || (ft == FileType::unformatted && st == OpenStatus::old_file))
    form = "stream";
  else if (ft == FileType::unformatted)
    form = "unformatted";
  opseq(unit, open_name, status, form, dsrecl, acrecl, openok, errmes);

  if (openok) {
    kqbas1_procedures::setkqishafile(unit, ft == FileType::header);
    // An existing binary file of unstated kind: kept as a header array file when it says so,
    // otherwise reopened as a file of sequential records.
    if (ft == FileType::unformatted && st == OpenStatus::old_file) {
      setishaifmaybe(unit, open_name, errmes);
      if (kqbas1_procedures::getkqishafile(unit)) {
        ft = FileType::header;
      } else {
        clseq(unit, "keep", errmes);
        opseq(unit, open_name, status, "unformatted", dsrecl, acrecl, openok, errmes);
      }
    }
  }

  if (!openok) {
    print_open_failure(trim_right(fname), creating, errmes);
    return;
  }

  if (st == OpenStatus::old_file) check_data_file(unit, trim_right(fname), isconv, errmes);
  if (ft == FileType::header) base_hooks::create_har_file_index(unit);
  if (isconv) {
    FixedText<6> answer;
    kquni2("tempcopy", unit, std::span<char>(answer.data(), answer.size()), errmes);
    kquni2("tempc?", unit, std::span<char>(answer.data(), answer.size()), errmes);
    if (answer != "y") {
      stop("OPSFPN", std::string("E-Expect UNDESC=y but found UNDESC=") + answer.str(), termination::prog_err_id,
           errmes);
      return;
    }
  }
  bool efo = false;
  kqefo(efo, errmes);
  if (efo) {
    std::string mes;
    if (creating)
      mes = std::string("Opened new ") + std::string(echo_word(ft)) + " file";
    else if (st == OpenStatus::old_file)
      mes = std::string("Opened, as ") + std::string(echo_word(ft)) + ", existing file";
    else
      mes = std::string("Opened, for writing, ") + std::string(echo_word(ft)) + " file";
    kqiefn(0, unit, mes, errmes);
  }
  if (creating) return;

  if (st == OpenStatus::old_file) {
    bool eci = false;
    if (efo) kqeci(eci, errmes);
    base_hooks::rcrepw(unit, type_word(ft), efo && eci, 0, errmes);
    if (is_error(errmes)) {
      errmes = "W-Problem reading Creation Information";
      termination::kqwrn("in", 1);
      kq_output::kq_to_out('t', 0, "\\\\n  %% WARNING. Problem in reading the Creation Information from this file.");
      if (ft == FileType::header) kq_output::kq_to_out('t', 0, "    (Is this file really a Header Array file?)");
      kq_output::kq_to_out('t', 0, " Despite that, continue executing the program.");
    }
  }
  if (ft == FileType::header) kqrew(unit, errmes);
}

void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("OPFLPN");
  std::int32_t acrecl = 0;
  opsfpn(unit, fname, status, ftype, 0, acrecl, openok, errmes);
}

void setishaifmaybe(std::int32_t thisunit, std::string_view, ErrorText& errmes) {
  kq_callinfo::Frame frame("SETISHAIFMAYBE");
  FixedText<2> writetype;
  base_hooks::kqflwt("rd", thisunit, std::span<char>(writetype.data(), writetype.size()), errmes);
  if (writetype == "ha") kqbas1_procedures::setkqishafile(thisunit, true);
}

namespace {

// True when the significant name ends with the suffix, letter case ignored.
bool ends_with_suffix(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && same_word(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

void opsfl(std::int32_t unit, bool knownm, std::string_view name, std::string_view status, std::string_view ftype,
           bool appsuf, std::string_view suffix, bool offdef, std::string_view defnm, std::int32_t dsrecl,
           std::int32_t& acrecl, std::span<char> usnam, std::int32_t& lusnam, bool ftfail, bool& openok,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("OPSFL");
  assign_text(usnam, "");
  lusnam = 1;
  openok = false;
  bool offer = offdef;
  const std::string_view suf =
      appsuf ? suffix.substr(0, std::max<std::size_t>(1, len_trim(suffix))) : std::string_view();
  const std::string_view def = trim_right(defnm);

  for (;;) {
    FixedText<512> namexs;
    bool used_default = false;
    bool named = true;
    if (knownm) {
      if (len_trim(name) > 512) {
        stop("OPSFL", "E-NAMEXS too short", termination::prog_err_id, errmes);
        return;
      }
      namexs = name;
    } else {
      if (!appsuf) {
        kq_output::kq_to_out('t', 0, "\\\\n Input the full name (INCLUDING suffix) of this file.");
      } else {
        kq_output::kq_to_out('t', 0, "\\\\n Input the full name (excluding suffix) of this file.");
        kq_output::kq_to_out('t', 0, "  (The suffix '", suf, "' will be appended automatically to your input.)");
      }
      if (offer) {
        if (def.size() + suf.size() > usnam.size()) {
          stop("OPSFL", "DEFNM plus SUFFIX too long", termination::prog_err_id, errmes);
          return;
        }
        kq_output::kq_to_out('t', 0, "   Enter a CARRIAGE-RETURN to use the name \\\\b'", def, "'.");
      }
      kqincs(std::span<char>(namexs.data(), namexs.size()), errmes);
      if (offer && namexs.blank()) {
        namexs = def;
        used_default = true;
      } else if (!offer && namexs(1) == ' ') {
        kq_output::kq_to_out('t', 0, " Filenames should not begin with a blank character.");
        named = false;
      }
    }

    if (named) {
      // The name used: the name, with the suffix appended unless it already ends with it.
      const std::string_view typed = namexs.sub(1, std::max<std::size_t>(1, namexs.len_trim()));
      std::string used;
      if (!appsuf || ends_with_suffix(typed, suf)) {
        if (knownm && typed.size() > usnam.size()) {
          stop("OPSFL", "E-NAME too long", termination::prog_err_id, errmes);
          return;
        }
        used = typed.substr(0, std::min(typed.size(), usnam.size()));
      } else {
        if (knownm && typed.size() + suf.size() > usnam.size()) {
          stop("OPSFL", "E-NAME plus SUFFIX too long", termination::prog_err_id, errmes);
          return;
        }
        const std::size_t room = usnam.size() > suf.size() ? usnam.size() - suf.size() : 0;
        used = std::string(typed.substr(0, std::min(typed.size(), room))) + std::string(suf);
      }
      assign_text(usnam, used);
      lusnam = static_cast<std::int32_t>(std::min(used.size(), usnam.size()));
      if (static_cast<std::size_t>(lusnam) != std::max<std::size_t>(1, len_trim(std::string_view(usnam.data(), usnam.size())))) {
        stop("OPSFL", "E-Unexpected NLFNAM value", termination::prog_err_id, errmes);
        return;
      }
      opsfpn(unit, std::string_view(usnam.data(), static_cast<std::size_t>(lusnam)), status, ftype, dsrecl, acrecl,
             openok, errmes);
      if (openok) return;
    }

    // The open failed (or no usable name was typed).
    if (ftfail) {
      stop("OPSFL", "E-Unable to open an essential file", termination::user_err_id, errmes);
      return;
    }
    bool isrec = false;
    kqrec(isrec, errmes);
    if (!isrec) {
      termination::error_stop("OPSFL", errmes.view(), termination::inp_non_recov_err_id);
      return;
    }
    if (knownm) return;
    bool tryag = false;
    base_hooks::kqdfnm(tryag, errmes);
    if (!tryag) return;
    if (used_default) offer = false;
  }
}

void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, std::span<char> fname, bool& openok,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("OPFILE");
  std::int32_t acrecl = 0, lusnam = 0;
  opsfl(unit, false, " ", status, ftype, false, " ", false, " ", 0, acrecl, fname, lusnam, false, openok, errmes);
}

void opapps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view suffix,
            std::span<char> fname, bool& openok, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPAPPS");
  std::int32_t acrecl = 0, lusnam = 0;
  opsfl(unit, false, " ", status, ftype, true, suffix, false, " ", 0, acrecl, fname, lusnam, false, openok, errmes);
}

void opflps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view namexs,
            std::string_view suffix, std::span<char> fname, bool& openok, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPFLPS");
  std::int32_t acrecl = 0, lusnam = 0;
  opsfl(unit, true, namexs, status, ftype, true, suffix, false, " ", 0, acrecl, fname, lusnam, false, openok, errmes);
}

namespace {

[[noreturn]] void refuse_file(std::string_view action, std::string_view name, std::string_view why,
                              std::string_view text) {
  ErrorText errmes;
  log_also_to_terminal(errmes);
  kq_output::kq_to_out('t', 0, "\\\\n %% The run cannot ", action, " the file \\\\b'", name, "':\\\\n  ", why, ".");
  errmes = text;
  termination::final_error_stop(action == "read" ? "claim_input_file" : "stage_result_file", errmes.view(),
                                termination::user_err_id);
}

}  // namespace

namespace {
// Why a name made from another (own, the file name of that one) cannot be used: how it is made, its
// length and the limit of its folder; empty when it fits, or when the other name is too long itself
// (its own open says so).
std::string derived_name_too_long(std::string_view own, std::string_view derived_name, std::string_view how,
                                  std::string_view when) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(std::string(trim_right(derived_name)), ec);
  long most = ::pathconf(path.parent_path().c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  const std::string derived = path.filename().string();
  if (static_cast<long>(derived.size()) <= most || static_cast<long>(own.size()) > most) return {};
  return cat_text(how, " '", derived, "'", when, ", ", std::to_string(derived.size()),
                  " characters long, more than the ", std::to_string(most),
                  " the system allows in a name; a shorter name leaves room for it");
}
}  // namespace

void check_derived_name(std::string_view namexs, std::string_view derived_name, std::string_view how,
                        std::string_view when, std::string_view code) {
  const std::string name(trim_right(namexs));
  const std::string own = std::filesystem::path(fio::result_target(name)).filename().string();
  const std::string why = derived_name_too_long(own, derived_name, how, when);
  if (!why.empty()) refuse_file("write", name, why, code);
}

namespace {
// what: what the run cannot do with the named file or folder, before its name.
[[noreturn]] void refuse_named(std::string_view caller, std::string_view what, std::string_view name,
                               std::string_view why, std::string_view code) {
  ErrorText errmes;
  log_also_to_terminal(errmes);
  kq_output::kq_to_out('t', 0, "\\\\n %% The run cannot ", what, " \\\\b'", name, "':\\\\n  ", why, ".");
  errmes = code;
  termination::final_error_stop(caller, errmes.view(), termination::user_err_id);
}
}  // namespace

void check_command_file_derived_name(std::string_view cmf, std::string_view derived_name, std::string_view how) {
  const std::string name(trim_right(cmf));
  const std::string why =
      derived_name_too_long(std::filesystem::path(name).filename().string(), derived_name, how, "");
  if (why.empty()) return;
  refuse_named("check_command_file_derived_name", "use the name of the Command file", name, why,
               "E-Command file name too long for the names made from it");
}

void check_command_file_folder_writable(std::string_view cmf, std::string_view derived_name, std::string_view code) {
  const std::string name(trim_right(cmf));
  const std::string folder = std::filesystem::path(std::string(trim_right(derived_name))).parent_path().string();
  // A work file of a temporary name elsewhere (no root to name it by) is not put beside it.
  if (folder != std::filesystem::path(name).parent_path().string()) return;
  const std::string shown = folder.empty() ? "." : folder;
  // EACCES, EPERM (an immutable folder) and EROFS all say the folder takes no new file.
  if (::faccessat(AT_FDCWD, shown.c_str(), W_OK, AT_EACCESS) == 0) return;
  const int error = errno;
  if (error == ENOENT) return;  // the open says so
  refuse_named("check_command_file_folder_writable", "put its work files beside the Command file", name,
               cat_text("its folder '", shown, "' cannot be written (", std::strerror(error),
                        "); a copy of the Command file in a folder the run can write runs"),
               code);
}

namespace {

[[noreturn]] void refuse_held(std::string_view action, std::string_view name, const kq_run_lock::Result& r) {
  const std::string pid = kq_run_lock::holder_note(r);
  // A master's servants' folder: the master writes and removes the files there.
  // A lock of work files (a Solution file's, named as the file's claim): the holder need not touch the file.
  const std::string why =
      !r.folder.empty() ? cat_text("another run", pid, " keeps its servants' files in its folder '", r.folder, "'")
      : r.work_lock     ? cat_text("another run", pid, " holds the lock '", name, ".lck' of its work files, which has the "
                                   "name of this file's claim")
      : r.holders_own   ? cat_text("another run", pid,
                                   " makes a file of that name for itself (a work or temporary file)")
                        : cat_text("another run", pid, r.shared ? " reads" : " writes", " it");
  refuse_file(action, name, why, cat_text("E-Another run is using these files", pid));
}

// A file of the claim file's name that the program did not write is the user's: never written over.
[[noreturn]] void refuse_foreign(std::string_view action, std::string_view name, const kq_run_lock::Result& r) {
  refuse_file(action, name, cat_text(kq_run_lock::foreign_note(r, cat_text(name, ".lck")), "; move it away"),
              cat_text("E-Not a lock file of this program: ", name, ".lck"));
}

// A name that can take no file stops the run at once, as does one that another run writes or reads:
// the last of two runs to end would replace the other's file, each reporting success, or a run would
// read another's result half way.
void check_and_claim(const std::string& name) {
  if (!fio::result_staging()) return;
  struct stat sb {};
  // A folder that is not there is said at once, before the run does any work for the file.
  const std::string folder = std::filesystem::path(name).parent_path().string();
  // ENOTDIR: a file stands where a folder above it should be ("plain/sub/x" with plain a file).
  if (!folder.empty()) {
    if (::stat(folder.c_str(), &sb) != 0) {
      if (errno == ENOENT || errno == ENOTDIR)
        refuse_file("write", name, cat_text("its folder '", folder, "' does not exist"), cat_text("E-Result folder does not exist: ", folder));
    } else if (!S_ISDIR(sb.st_mode)) {
      refuse_file("write", name, cat_text("'", folder, "' is not a folder"), cat_text("E-Result folder name is a file: ", folder));
    }
  }
  if (::stat(name.c_str(), &sb) != 0) {
    if (errno == ELOOP)
      refuse_file("write", name, "it is a symbolic link that leads round a loop", "E-Result file name is a looping link");
  } else if (S_ISDIR(sb.st_mode)) {
    refuse_file("write", name, "it is a folder", "E-Result file name is a folder");
  } else if (!S_ISREG(sb.st_mode)) {
    return;  // a device or a pipe, written in place
  } else if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
    // Renamed over at the end, the file would be replaced where a write in place is refused.
    refuse_file("write", name, "it is read only, or another user's", "E-Result file is read only");
  }
  // The temporary name is cut to fit the system's limit on a name (fio::temporary_name); only a folder
  // whose limit leaves no room for the cut name's ending refuses it, which is said so, not blamed on
  // the name. A claim file's name that does not fit leaves the result unclaimed, with a note.
  check_derived_name(name, fio::temporary_name(name), "the run writes it under the name", " first",
                     "E-Result file name too long for its temporary name");
  refuse_lock_over_result(cat_text(fio::result_target(name), ".lck"));
  const kq_run_lock::Result r = kq_run_lock::claim(name);
  if (r.outcome == kq_run_lock::Outcome::held) refuse_held("write", name, r);
  if (r.outcome == kq_run_lock::Outcome::foreign) refuse_foreign("write", name, r);
  // The names the run gives the result's earlier file and the record of its set as it settles them
  // are made of its process id: a file there is a run's of the same id whose set is unfinished.
  if (const std::string left = fio::left_in_the_way(name); !left.empty())
    refuse_file("write", name,
                cat_text("'", left, "' is there, kept by an earlier run that had this run's process id and could not "
                         "finish settling its results; this run would give that name to a file of its own"),
                "E-A file an earlier run kept is in the way");
  // A set an earlier run left unsettled that names the file would replace this run's file as it is
  // settled, or, its new file gone, never be whole. A record too long to be read names every file and
  // no run can settle it: the line says what the user does with it.
  if (const std::string record = kq_run_lock::left_set_naming(name); !record.empty())
    refuse_file("write", name,
                fio::left_set_unreadable(record.c_str())
                    ? cat_text("'", record, "' is there, the record of a set of results an earlier run could not "
                               "finish settling, too long for the program to read (over ",
                               std::to_string(fio::left_record_limit / 1024), " KiB): no run can settle that set, "
                               "nor tell which files it names. ", kq_run_lock::unreadable_record_remedy)
                    : cat_text("'", record, "' is there, the record of a set of results an earlier run could not "
                               "finish settling, and it names this file: settled later, that set would replace this "
                               "run's file or never be whole. The next run of the Command file that wrote it settles it"),
                "E-A file an earlier run kept is in the way");
  // A file system that takes no locks at all still runs the program: the run goes on unclaimed and
  // says so (another run writing the same file at the same time would not be stopped).
  if (kq_run_lock::no_locks(r))
    kq_output::kq_to_out('t', 0, " %% No lock can be taken on the claim file '", name, ".lck' (", r.reason,
                         "): the file system takes no locks, so another run writing this file at the same time"
                         " would not be stopped.");
  // A folder that does not exist: the open that follows says so.
  else if (r.outcome == kq_run_lock::Outcome::failed && r.error != ENOENT)
    kq_output::kq_to_out('t', 0, " (No lock could be taken on the file '", name, ".lck': ", r.reason, ".)");
}

}  // namespace

void claim_command_file_work_files(std::string_view cmf) {
  const std::string name(trim_right(cmf));
  if (!fio::result_staging() || name.empty()) return;
  // The root: the name up to the last "." of the file name itself (a "." in a folder's name is no
  // suffix).
  const std::size_t slash = name.find_last_of('/'), dot = name.find_last_of('.');
  const std::string root =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
  if (root.empty() || root.back() == '/') return;
  // Claimed as a result of the root's name is (its claim file is the root with ".lck", the lock of
  // the work files of a Solution file of that name, which a run whose Solution file is named after
  // its Command file holds in any case).
  const std::string lock = cat_text(root, ".lck");
  refuse_lock_over_result(lock);
  const kq_run_lock::Result r = kq_run_lock::claim(root);
  if (r.outcome == kq_run_lock::Outcome::held)
    refuse_named("claim_command_file_work_files", "name its work files after the Command file", name,
                 r.shared ? cat_text("another run reads the file '", root, "', whose claim is their lock '", lock, "'")
                          : cat_text("another run", kq_run_lock::holder_note(r), " holds their lock '", lock, "'"),
                 cat_text("E-Another run is using these files", kq_run_lock::holder_note(r)));
  if (r.outcome == kq_run_lock::Outcome::foreign)
    refuse_named("claim_command_file_work_files", "name its work files after the Command file", name,
                 cat_text(kq_run_lock::foreign_note(r, lock), "; move it away"),
                 cat_text("E-Not a lock file of this program: ", lock));
}

void claim_servants_folder(std::string_view folder) {
  if (!fio::result_staging()) return;
  const kq_run_lock::Result r = kq_run_lock::claim_folder(folder);
  const std::string claim = cat_text(trim_right(folder), "/", kq_run_lock::folder_claim_name);
  const auto refuse = [&](std::string_view why, std::string_view code) {
    refuse_named("claim_servants_folder", "keep its servants' files in the folder", trim_right(folder), why, code);
  };
  const std::string pid = kq_run_lock::holder_note(r);
  if (r.outcome == kq_run_lock::Outcome::held) {
    const std::string file =
        r.file.empty() ? std::string() : cat_text(trim_right(folder), "/", std::filesystem::path(r.file).filename().string());
    refuse(r.file.empty() ? cat_text("another run", pid, " keeps its servants' files there")
                          : cat_text("another run", pid, r.shared ? " reads" : " uses", " the file '", file, "' there"),
           cat_text("E-Another run is using these files", pid));
  }
  if (r.outcome == kq_run_lock::Outcome::foreign)
    refuse(cat_text(kq_run_lock::foreign_note(r, claim), "; move it away"),
           cat_text("E-Not a lock file of this program: ", claim));
  // A file system without locks: the servants' files are not kept from other runs (said at the claims
  // of the results already).
}

void claim_result_file(std::string_view namexs) { check_and_claim(std::string(trim_right(namexs))); }

void check_input_file(std::string_view namexs) {
  const std::string name(trim_right(namexs));
  struct stat sb {};
  if (name.empty() || ::stat(name.c_str(), &sb) != 0 || S_ISREG(sb.st_mode) || S_ISDIR(sb.st_mode)) return;
  refuse_file("read", name, S_ISFIFO(sb.st_mode) ? "it is a named pipe, not a regular file" : "it is a device, not a regular file",
              cat_text("E-Input is not a regular file: ", name));
}

void claim_input_file(std::string_view namexs) {
  const std::string name(trim_right(namexs));
  check_input_file(name);
  if (!fio::result_staging() || name.empty()) return;
  struct stat sb {};
  if (::stat(name.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return;
  refuse_lock_over_result(cat_text(fio::result_target(name), ".lck"));
  // Nothing to say when no lock can be taken (a folder the run cannot write, where no run writes).
  const kq_run_lock::Result r = kq_run_lock::claim_input(name);
  if (r.outcome == kq_run_lock::Outcome::held) refuse_held("read", name, r);
  if (r.outcome == kq_run_lock::Outcome::foreign) refuse_foreign("read", name, r);
  // A name with no room for its claim file's: read unclaimed, which another run may write meanwhile.
  if (r.outcome == kq_run_lock::Outcome::failed && r.error == ENAMETOOLONG)
    kq_output::kq_to_out('t', 0, " (No lock could be taken on the file '", name, ".lck': ", r.reason,
                         "; another run may write the file while this one reads it.)");
}

namespace {
// The name that opflps opens for namexs and suffix: the suffix added unless the name ends with it.
std::string with_suffix(std::string_view namexs, std::string_view suffix) {
  const std::string_view suf = trim_right(suffix);
  std::string name(trim_right(namexs));
  if (!suf.empty() && !ends_with_suffix(name, suf)) name += suf;
  return name;
}

[[noreturn]] void refuse_second_result(std::string_view name) {
  fio::forgo_results_reaching(name);
  refuse_file("write", name, "the run writes another of its results under that name",
              "E-Two results of the run have the same name");
}

// A name the run has given one of its work files already (lin.swk, made before the updated data are
// named) or one of its lock files (run.lck, the claim of the Command file's work files), spelt
// otherwise too (./lin.swk) or a link to it: the result would write over that file, or be taken for
// it, and go with it at the end.
void refuse_work_file_name(const std::string& name) {
  refuse_file("write", name, "the run makes one of its work files under that name",
              "E-Two results of the run have the same name");
}

// Whether the name leads to the LOG the run writes now under a name not staged: the temporary LOG of
// start-up, which a run without a LOG statement keeps to its end. A result's open would delete it under
// the run, which then writes its LOG to a unit with no file.
bool reaches_unstaged_log(const std::string& name) {
  char logch = 'n';
  std::int32_t logun = 0;
  ErrorText e;
  kqlog(logch, logun, e);
  if (logch != 'b' && logch != 'l') return false;
  const fio::UnitInquiry q = fio::inquire_unit(logun);
  return q.opened && !q.name.empty() && !fio::is_staged(q.name) && fio::same_result_file(q.name, name);
}

void refuse_own_file_name(const std::string& name) {
  if (!fio::result_staging()) return;
  if (termination_types::reaches_work_file(name)) refuse_work_file_name(name);
  if (reaches_unstaged_log(name))
    refuse_file("write", name, "the run writes its LOG under that name", "E-Two results of the run have the same name");
  if (kq_run_lock::own_lock_file(name))
    refuse_file("write", name, "the run keeps one of its lock files under that name",
                "E-Two results of the run have the same name");
}

// A file the run reads (the Command file, the file it read its closure from): the open for writing
// would be refused with no reason.
void refuse_input_name(const std::string& name) {
  if (fio::is_input(name))
    refuse_file("write", name, "the run reads it as an input, which the result would replace",
                "E-Result file is a file the run reads");
}
}  // namespace

void claim_named_input(std::string_view namexs, std::string_view suffix, std::string_view code) {
  const std::string name = with_suffix(namexs, suffix);
  if (name.empty()) return;
  if (!fio::protect_input(name))
    refuse_file("read", name, "it has the name of a result this run writes, which the run would read in its place",
                code);
  claim_input_file(name);
}

void stage_result_file(std::string_view namexs, std::string_view suffix, fio::Role role) {
  const std::string name = with_suffix(namexs, suffix);
  if (name.empty()) return;
  // A name under which the run writes another of its results now: one would replace the other, or
  // both would reach one file, and the run would say each was written. A name that leads to the file
  // of another result (a link to it) is refused as soon as it is named, before the run does any work.
  if (fio::staged_open(name) || fio::reaches_other_result(name)) refuse_second_result(name);
  // A result staged again under its own name (an updated data file, a work file until it is
  // written) is not one of the run's work files, nor is one written in place to a device or a pipe,
  // which is never staged (an updated data file named /dev/null).
  if (!fio::is_staged(name) && !fio::written_in_place(name)) refuse_own_file_name(name);
  check_and_claim(name);
  fio::stage_result(name, role);
}

void check_later_results(const std::vector<std::pair<std::string, std::string>>& names,
                         bool (*work_file_to_come)(std::string_view name)) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string name = with_suffix(names[k].first, names[k].second);
    if (name.empty()) continue;
    bool clash = fio::is_staged(name) || fio::reaches_other_result(name);
    for (std::size_t j = 0; j < k && !clash; ++j)
      clash = fio::same_result_file(name, with_suffix(names[j].first, names[j].second));
    if (clash) refuse_second_result(name);
    refuse_own_file_name(name);
    if (fio::result_staging() && work_file_to_come != nullptr && work_file_to_come(name)) refuse_work_file_name(name);
    refuse_input_name(name);
  }
}

void refuse_staged_result(std::string_view namexs, std::string_view suffix) {
  const std::string name = with_suffix(namexs, suffix);
  if (!name.empty() && fio::is_staged(name)) refuse_second_result(name);
}

void stage_own_result_file(std::string_view namexs, std::string_view suffix) {
  const std::string name = with_suffix(namexs, suffix);
  if (name.empty()) return;
  refuse_staged_result(name);
  refuse_input_name(name);
  stage_result_file(name);
}

void refuse_lock_over_result(std::string_view lock_file) {
  if (!fio::result_staging() || !(fio::is_staged(lock_file) || fio::reaches_other_result(lock_file))) return;
  refuse_file("write", lock_file, "the run keeps one of its lock files under that name",
              "E-Two results of the run have the same name");
}

void refuse_own_file_over_result(std::string_view namexs) {
  const std::string name(trim_right(namexs));
  if (name.empty() || !fio::result_staging() || !(fio::is_staged(name) || fio::reaches_other_result(name))) return;
  refuse_file("write", name,
              "the run writes one of its results under that name, and would make a file of its own there too",
              "E-Two results of the run have the same name");
}

namespace kq_opener {
void reset_for_tests() {
  kqcvnm = kqcvnm_record{};
  forget_input_data_files();
  noted_other_inputs().clear();
}
}  // namespace kq_opener
