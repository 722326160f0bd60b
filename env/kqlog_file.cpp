// The LOG file: temporary LOG, heading, copy into the named LOG and settling of the temporary LOG.
#include "env/kqlog_file.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/files/kq_opener.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/platform.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination_services.hpp"
#include "env/kqfile_dialogue.hpp"
#include "env/env_text.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/kqbuild.hpp"

namespace {
struct TemporaryLog {
  bool in_use = false;
  std::int32_t unit = 0;
  FixedText<512> name;
};
TemporaryLog tlog;

void unexpected_tlogch(std::string_view routine, ErrorText& errmes) {
  errmes = "E-Unexpected TLOGCH";
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}
}  // namespace

namespace kqlog_file {
bool temporary_log_in_use() { return tlog.in_use; }
std::int32_t temporary_log_unit() { return tlog.unit; }
std::string_view temporary_log_name() { return tlog.name.trimmed(); }
void reset_for_tests() { tlog = TemporaryLog{}; }

void stage_named_log(std::string_view name) {
  stage_result_file(name);
  fio::mark_log(trim_right(name), "This KESTRAL log file was created ");
}
}  // namespace kqlog_file

std::string log_heading(std::string_view prognv, ErrorText& errmes) {
  FixedText<40> stamp;
  kqtdc(std::span<char>(stamp.data(), stamp.size()), errmes);
  FixedText<70> release;
  relinf(std::span<char>(release.data(), release.size()), errmes);
  return env_text::cat("\\\\n This KESTRAL log file was created ", stamp.trimmed(), " by the program\\\\n  ",
                       trim_right(prognv), "\\\\n ",
                       "which accesses some of the routines in the KESTRAL software release\\\\n  ",
                       release.trimmed(), "\\\\n");
}

void kqtlog(std::string_view prognv, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTLOG");
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  FixedText<4> suffix;
  std::int32_t lsuf = 0;
  kqsuf("log", std::span<char>(suffix.data(), suffix.size()), lsuf, errmes);
  kqsefo(false, errmes);
  FixedText<512> name;
  FixedText<512> previous;
  bool openok = false;
  for (int attempt = 1; attempt <= 200 && !openok; ++attempt) {
    listed_temporary_name(suffix.view(), previous.view(), std::span<char>(name.data(), name.size()), errmes);
    std::int32_t acrecl = 0;
    opseq(unit, name.view(), "nwk", "formatted", 0, acrecl, openok, errmes);
    // The try made the file of its name: one it cannot open goes again, or every failed try would
    // keep one of the hundred names from each later run in the folder. So does the early lock file
    // taken for it: kept, it held that name's lock for the rest of the run, so that the next try's
    // name went unlocked and a run starting meanwhile took the free name without a lock of its own.
    if (!openok) {
      platform::remove_file(name.trimmed());
      kq_run_lock::forget(name.trimmed());
      kq_run_lock::drop_early_lock();
    }
    previous = name;
  }
  if (!openok) {
    errmes = "E-Unable to open temporary log file";
    termination::error_stop("KQTLOG", errmes.view(), termination::user_err_id);
    return;
  }
  kqsefo(true, errmes);
  kqslog(true, unit, "b", errmes);
  tlog.in_use = true;
  tlog.unit = unit;
  tlog.name = name;
  // A run killed before its LOG takes over, or before it takes the lock of its work files, leaves
  // the temporary LOG and its other early files to the next run, which its early lock file tells
  // (taken as the name was, unless a living run held it).
  kq_run_lock::note(name.trimmed());
  const std::string_view stem = name.trimmed().substr(0, name.trimmed().rfind('.'));
  kq_run_lock::take_early(cat_text(stem, ".lck"));
  kq_output::kq_to_out('f', unit, log_heading(prognv, errmes));
}

void kqplog(std::int32_t logun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPLOG");
  bool issil = false;
  kqsil(issil, errmes);
  char logch = 'n';
  std::int32_t tun = 0;
  kqlog(logch, tun, errmes);
  if (logch != (issil ? 'l' : 'b')) {
    unexpected_tlogch("KQPLOG", errmes);
    return;
  }
  // The copy takes the temporary LOG whole, by the size it has now, so that a line of the run that
  // happens to look like an end marker cannot cut the copy short.
  fio::flush_all();
  const std::int64_t size = fio::inquire_unit(tun).size;
  kqrew(tun, errmes);
  std::int64_t consumed = 0;
  std::string line;
  while (consumed < size) {
    const int st = fio::read_line(tun, line);
    if (st == fio::iostat_end) {
      errmes = "E--END OF FILE DURING READ";
      termination::error_stop("KQPLOG", errmes.view(), termination::end_in_read_err_id, st, tun);
      return;
    }
    if (st != 0) {
      errmes = "E--READ ERROR";
      termination::error_stop("KQPLOG", errmes.view(), termination::read_err_id, st, tun);
      return;
    }
    consumed += static_cast<std::int64_t>(line.size()) + 1;
    const std::string_view out = trim_right(line);
    const int wst = fio::write_line(logun, out.empty() ? std::string_view(" ") : out);
    if (wst != 0) {
      errmes = "E--WRITE ERROR";
      termination::error_stop("KQPLOG", errmes.view(), termination::write_err_id, wst, logun);
      return;
    }
  }
  clseq(tun, "delete", errmes);
  tlog.in_use = false;
}

void kqtlg(bool& tlogop, bool kptlog, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTLG");
  if (tlogop) {
    char logch = 'n';
    std::int32_t logun = 0;
    kqlog(logch, logun, errmes);
    if (logch != 'b') {
      unexpected_tlogch("KQTLG", errmes);
      return;
    }
    if (!kptlog) {
      clseq(logun, "delete", errmes);
      kqslog(false, 0, " ", errmes);
    }
    tlog.in_use = false;
    tlogop = false;
  }
  kqlfrp(errmes);
}

void kqlfrp(ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLFRP");
  bool stopping = false;
  kqistp(stopping);
  const bool had_error = is_error(errmes);
  auto pass_back = [&] {
    if (is_error(errmes) && !had_error && !stopping) {
      peret("KQLFRP");
      return true;
    }
    return false;
  };
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (pass_back() || !isrpt) return;
  char logch = 'n';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  if (pass_back()) return;
  if (logch != 'n') {
    kqfnrp("Log file", logun, errmes);
    if (pass_back()) return;
  }
}
