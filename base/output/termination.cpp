// Module termination: warning counts, the end of the run and the fatal-error door.
#include "base/hooks.hpp"
#include "base/output/termination.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"
#include "base/core/run_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"

namespace termination {

namespace {

bool unit_is_open(std::int32_t unit) {
  bool attached = false;
  ErrorText e;
  kqflatun(unit, false, "internal", attached, e);
  return attached;
}

FileCloser file_closer = default_file_closer();

bool starts_e(std::string_view s) { return !s.empty() && s[0] == 'E'; }

void line(std::string_view text) { kq_output::kq_to_out_1('t', 0, text); }

// The final message of kqstop, which the routines it calls may turn into an error.
struct FinalMessage {
  std::string text;
  // A buffer for a service call: the message as it stands, so that a routine sees an earlier error.
  ErrorText buffer() const { return ErrorText(text); }
  // A new error left by a service becomes the final message.
  void take(const ErrorText& e) {
    if (is_error(e) && !starts_e(text)) text = std::string(e.trimmed());
  }
};

void warning_summary(const std::string& final_text) {
  using namespace kq_dict_str_int;
  if (!warning_count.hash_entries) return;
  FArray<str_int_key_val, 1> items;
  dict_str_int_items(warning_count, items);
  if (items.size() == 1 && items(1).val == 0) {
    line(" (The program has completed without warnings.)\\\\n");
  } else if (items.size() > 0) {
    for (std::int64_t k = 1; k <= items.size(); ++k) {
      const std::int32_t n = items(k).val;
      if (n == 0) continue;
      if (n == 1)
        kq_output::kq_to_out('t', 0, " (There was ", m_str::str_from_int(n), " ", items(k).key, " warning.)");
      else
        kq_output::kq_to_out('t', 0, " (There were ", m_str::str_from_int(n), " ", items(k).key, " warnings.)");
    }
    line(" (If you have a LOG file, search for '%%W' to see them.)");
    char letter = ' ';
    kqapn(std::span<char>(&letter, 1));
    if (letter == 'T') line(" (Alternatively, search the Information file for '%%W'.)");
    if (!final_text.empty() && final_text[0] == 'W') {
      line(" (The last was:");
      const std::string_view rest = final_text.size() > 2 ? trim_right(std::string_view(final_text).substr(2)) : "";
      line(("  '" + std::string(rest) + "')").substr(0, 75));
    }
  }
  dict_str_int_destroy(warning_count);
  warning_count = dict_str_int{};
}

// Steps 4 to 7 of the end of the run: the Stored-input file, the store-inputs file and the files
// to delete on success or on error.
void settle_special_files(FinalMessage& fin) {
  ErrorText e = fin.buffer();
  char issti = 'n';
  std::int32_t stiun = 0;
  kqsti(issti, stiun, e);
  if (issti != 'n') clseq(stiun, "keep", e);
  bool sif = false;
  std::int32_t sifun = 0;
  kqsif(sif, sifun, e);
  if (sif) {
    kqiefn(0, sifun, "Inputs are stored on file", e);
    clseq(sifun, "keep", e);
  }
  fin.take(e);
  const bool failed = starts_e(fin.text);
  for (const char* which : {"?o", "?e"}) {
    bool dfro = false;
    std::int32_t dfroun = 0;
    FixedText<512> name;
    e = fin.buffer();
    kqdfro(which, dfro, dfroun, std::span<char>(name.data(), 512), e);
    if (!dfro) continue;
    const bool delete_it = (which[1] == 'o') != failed;  // on success for "?o", on error for "?e"
    if (delete_it) {
      line(" ");
      line(which[1] == 'o' ? "(Ran ok so deleting specified file)" : "(Ran with error so deleting specified file)");
      kq_output::kq_to_out('t', 0, "(Specified file is ", name);
    }
    clseq(dfroun, delete_it ? "delete" : "keep", e);
    fin.take(e);
  }
}

void report_file(const FinalMessage& fin) {
  ErrorText e = fin.buffer();
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, e);
  if (!isrpt) return;
  using namespace kqbas1_variables;
  auto put = [&](std::string_view a, std::string_view b = {}) { kq_output::kq_to_out('f', rptun, a, b); };
  if (programfullpathnameknown) {
    put("Full path name of EXE known = yes");
    put("Full path name of EXE = ", programfullpathname);
  } else {
    put("Full path name of EXE known = no");
  }
  if (currentdirectoryknown) {
    put("Current directory known = yes");
    put("CurrentDirectory = ", currentdirectory);
  } else {
    put("Current directory known = no");
  }
  put(kqinternalerroroccurred ? "Internal error = yes" : "Internal error = no");
  if (starts_e(fin.text)) {
    put("Status = error");
    put("Error = ", fin.text);
  } else {
    put("Status = ok");
  }
  clseq(rptun, "keep", e);
}

void servant_finished_file(const FinalMessage& fin) {
  if (!mslave::isslave) return;
  // The line "Finished" and the token of this start; the file appears only complete.
  const auto r = kq_signal_files::write_complete(mslave::thisslavefinishedfile.trimmed(),
                                                  kq_signal_files::with_token("Finished", mslave::thisslavetoken.trimmed()), false);
  if (r == kq_signal_files::WriteResult::written) return;
  if (r == kq_signal_files::WriteResult::write_failed) {
    if (!starts_e(fin.text)) error_stop("WriteSlaveFinishFile", "E-Could not write Servant Finished file", user_err_id);
    return;
  }
  if (!starts_e(fin.text)) error_stop("WriteSlaveFinishFile", "E-Could not open Servant Finished file", user_err_id);
}

int kqstop_depth = 0;  // kqstop calls under way

int exit_status(std::string_view final_text) {
  if (kqbas1_variables::kqinternalerroroccurred) return 4;
  if (final_text.size() >= 2 && final_text[0] == 'E' && final_text[1] == '2') return 2;
  if (starts_e(final_text)) return 1;
  return 0;
}

}  // namespace

FileCloser default_file_closer() { return FileCloser{&unit_is_open, &clfile}; }

FileCloser set_file_closer(FileCloser c) {
  const FileCloser previous = file_closer;
  file_closer = c;
  return previous;
}

void kqwrn(std::string_view action, std::int32_t counter, std::optional<std::string_view> wtype) {
  using namespace kq_dict_str_int;
  if (!warning_count.hash_entries) warning_count = create_dict(20, "WARNINGS");
  const m_str::str category = m_str::str_from_line_char(wtype.value_or("general"));
  if (text_equal(action, "in")) {
    dict_str_int_set(warning_count, category, dict_str_int_get(warning_count, category, 0) + counter);
  } else if (text_equal(action, "st")) {
    dict_str_int_set(warning_count, category, counter);
  } else {
    kq_output::kq_to_out('t', 0, "Unknown argumnet in KQWRN for action: ", action);
    kq_reports::plain_stop();
  }
}

void kqstop(std::string_view errmes) {
  // A fatal error while the end of the run is being worked through comes back here through
  // error_stop: end at once with the error status instead of settling the files again (which
  // would fail again, without end).
  struct Depth {
    Depth() { ++kqstop_depth; }
    ~Depth() { --kqstop_depth; }
  } depth;
  if (kqstop_depth > 1) {
    line(" ");
    line(" (The program terminated with an error.)");
    const int status = exit_status(errmes);
    throw RunEnd{status == 0 ? 1 : status};
  }
  FinalMessage fin{std::string(errmes)};
  ErrorText e;

  // 0. A master's servants still running are stopped (and killed when they do not stop in time).
  base_hooks::stop_servants();

  // 1. Duplicate headers.
  {
    char dupfat = ' ', dupocc = ' ';
    e = fin.buffer();
    kqdphs("m", dupfat, dupocc, 0, e);
    if (trim_right(fin.text).empty() && !e.blank()) fin.text = std::string(e.trimmed());
    fin.take(e);
  }
  // 2. Pending arithmetic problems.
  {
    bool isprob = false;
    FixedText<128> description;
    e = fin.buffer();
    kqaprb(true, isprob, std::span<char>(description.data(), 128), e);
    if (isprob) {
      const bool fatal = kqbas1_variables::arithmeticproblemfatal;
      line(fatal ? "%% Have encountered the arithmetic problem:" : "%%WARNING. Have encountered the arithmetic problem:");
      line(description.view());
      if (!starts_e(fin.text)) fin.text = fatal ? "E-Arithmetic problem" : "W-Arithmetic problem";
    }
    // An integer overflow leaves made-up results behind: a run that saw one never ends with success.
    if (kqbas1_variables::intarithproblem) {
      line("%% Have encountered the arithmetic problem:");
      line("integer overflow");
      if (!starts_e(fin.text)) fin.text = "E-Arithmetic problem";
    }
  }
  // 3. The count of arithmetic problems in warning mode.
  const std::int32_t nprob = kqbas1_variables::numberarithmeticproblemsfound;
  if (!kqbas1_variables::arithmeticproblemfatal && nprob > 0) {
    line(" ");
    kq_output::kq_to_out('t', 0, " %%WARNING. There have been ", m_str::str_from_int(nprob), " arithmetic problems.");
    const std::int32_t shown = kqbas1_variables::maxarithmeticproblemwarnings;
    if (nprob <= shown) {
      line(" Search for \"arithmetic problem\" in your LOG file to see them.");
    } else {
      line(" Search for \"arithmetic problem\" in your LOG file");
      kq_output::kq_to_out('t', 0, "  to see the first ", m_str::str_from_int(shown), " of these.");
    }
    if (!starts_e(fin.text)) {
      kqwrn("in", 1);
      fin.text = "W-Have been arithmetic problems";
    }
  }
  // 4 to 7. Stored-input, store-inputs and the files to delete on success or error.
  settle_special_files(fin);
  // 8. The closing lines reach the terminal too when the LOG takes everything and the run is not silent.
  char logch = 'n';
  std::int32_t logun = 0;
  bool issil = false;
  e = fin.buffer();
  kqlog(logch, logun, e);
  kqsil(issil, e);
  // A failed silent run that drops its LOG (the temporary one of start-up, never taken over by the LOG
  // it named) would leave its error nowhere: the closing lines and the E- line go to the terminal.
  const bool log_dropped = logch == 'l' && issil && starts_e(fin.text) && xqdebg::debg[124] == 0 &&
                           termination_types::is_work_file(fio::inquire_unit(logun).name);
  if (logch == 'l' && (!issil || log_dropped)) kqslog(true, logun, "b", e);
  fin.take(e);
  if (log_dropped) {
    line(" ");
    line("(" + std::string(trim_right(fin.text)) + ")");
  }
  // 11. Temporary copies. A close that fails ("E-Error closing unit") is the run's final message.
  for (int pos = 1; pos <= kqbas1_variables::mmaxun; ++pos) {
    if (kqbas1_variables::istempcopyopen[static_cast<std::size_t>(pos)] != 'y') continue;
    const std::int32_t unit = kqbas1_variables::kqunitnumber[static_cast<std::size_t>(pos)];
    e = fin.buffer();
    if (file_closer.is_open(unit)) file_closer.close(unit, "delete", e);
    fin.take(e);
  }
  const bool failed = starts_e(fin.text);
  const bool drop_work_files = failed && xqdebg::debg[124] == 0;
  const bool log_open = logch == 'l' || logch == 'b';
  bool isrpt = false;
  std::int32_t rptun = 0;
  e = fin.buffer();
  kqrpt(isrpt, rptun, e);
  // 15. Every file still registered is kept (the LOG and the report file once they have their last lines);
  // a close that fails is the run's final message.
  const auto keep_registered = [&](bool log_too, bool report_too) {
    for (termination_types::file_termination* n = termination_types::ft_start.get(); n;) {
      termination_types::file_termination* next = n->next.get();
      const std::int32_t unit = n->unit_nr;
      e = fin.buffer();
      const bool later = (!log_too && log_open && unit == logun) || (!report_too && isrpt && unit == rptun);
      if (!later && file_closer.is_open(unit)) file_closer.close(unit, "keep", e);
      fin.take(e);
      n = next;
    }
  };
  keep_registered(false, false);
  // 15a. A failed run leaves none of its work files behind (unless they are kept for debugging); a LOG
  // that is one goes when it is closed, below.
  if (drop_work_files) {
    const std::string log_name = log_open ? fio::inquire_unit(logun).name : std::string();
    // A name that leads to a device or a pipe (/dev/full as an updated data file) was written in
    // place: the node stays.
    std::error_code ec;
    for (const std::string& name : termination_types::work_files())
      if (name != log_name && std::filesystem::is_regular_file(fio::disk_name(name), ec)) platform::remove_file(name);
  }
  // 15b. The results written under temporary names take their names; a failed run's incomplete ones go.
  // Those but the LOG are on the disk before the closing lines, so that a failed write is never
  // followed by a word of success; the LOG follows with its last lines.
  kq_run_lock::settle_results();
  // The problems settle_results met, each said; those of one result begin with its name in quotes.
  const auto settle = [&](bool run_failed, std::int32_t held_unit) {
    const std::vector<std::string> problems = fio::settle_results(run_failed, held_unit);
    for (const std::string& problem : problems) {
      kq_output::kq_to_out('t', 0, "E-Error writing file ", problem);
      if (!starts_e(fin.text)) fin.text = "E-Error writing file " + problem;
    }
    return problems;
  };
  settle(failed, log_open ? logun : -1);
  // 9. Closing line.
  line(" ");
  line(starts_e(fin.text) ? " (The program terminated with an error.)" : " (The program has completed without error.)");
  // 10. Warning summary.
  warning_summary(fin.text);
  // 12. Elapsed time.
  e = fin.buffer();
  kqrelaps(" Total elapsed time is:", " ", " ", " ", kqbas1_variables::runstartyear, kqbas1_variables::runstartdayno,
           kqbas1_variables::runstartsecondsno, e);
  // 13. LOG file. A LOG registered as a work file (the temporary LOG of start-up, when the LOG named
  // to take it over could not be opened) goes with the other work files of a failed run.
  std::string log_name;  // the LOG's, when the line that names it is to be said
  bool log_lost = false;  // the system refused the LOG's data
  if (log_open && drop_work_files && termination_types::is_work_file(fio::inquire_unit(logun).name)) {
    e = fin.buffer();
    kqslog(false, 0, "", e);
    clseq(logun, "delete", e);
  } else if (log_open) {
    e = fin.buffer();
    kqslog(false, 0, "", e);
    // Not said of a LOG whose data the system refused, that the run drops because it is named as an
    // input, or that a failed run does not put in place of a file that is no LOG: the E- line of the
    // refusal names it (and where the LOG is, if anywhere). Said once the LOG has taken its name, below.
    const bool run_failed = starts_e(fin.text);
    log_lost = fio::output_lost(logun);
    const std::string open_name = fio::inquire_unit(logun).name;
    if (!issil && !log_lost && !(run_failed && fio::log_kept_aside(logun))) log_name = open_name;
    // A LOG written in place in a file of its own (the temporary LOG of start-up) whose data the system
    // refused holds a cut part of the run's lines, or none: it goes, as a staged LOG refused so does.
    // A servant's LOG, written in place too, stays with what it took: its master copies it. So does
    // the temporary LOG of a run that keeps its work files.
    const bool drop_log = log_lost && !mslave::isslave && xqdebg::debg[124] == 0 && !fio::is_staged(open_name) &&
                          !fio::written_in_place(open_name);
    FixedText<40> stamp;
    kqtdc(std::span<char>(stamp.data(), 40), e);
    kq_output::kq_to_out_1('f', logun, " ");
    kq_output::kq_to_out_1('f', logun, (" This run ended " + stamp.str()).substr(0, 75));
    clseq(logun, drop_log ? "delete" : "keep", e);
  }
  keep_registered(true, false);
  // The LOG reaches the disk last, after the closing line: when it cannot, the run has lost it, and
  // the last closing line says so as the status does.
  const bool said_success = !starts_e(fin.text);
  settle(starts_e(fin.text), -1);
  // The line that names the LOG is said only of a LOG under that name: one the system kept from it (a
  // folder of its name made meanwhile) is named where it is by the E- line, which the settling says
  // is of the LOG's file.
  if (!log_name.empty() && !fio::settling_problem_at(log_name)) {
    e = fin.buffer();
    say_file_named(0, log_name, "Output has also been written to log file", e);
  }
  if (said_success && starts_e(fin.text)) {
    line(" ");
    line(" (The program terminated with an error.)");
  }
  // Without its LOG the run's end is told on standard error too, which the user sees wherever the
  // terminal output went (a file on the same full device, say).
  if (log_lost && starts_e(fin.text)) console::current().stderr_write(fin.text + "\n");
  // 14. Report file, once every result is settled: its status is the run's.
  report_file(fin);
  keep_registered(true, true);
  kq_run_lock::release();
  // 16. Servant Finished file.
  servant_finished_file(fin);
  // 17. Exit status.
  console::current().flush();
  throw RunEnd{exit_status(fin.text)};
}

namespace {

// error_stop's steps; with may_return false the run ends even where a special handling or a
// recoverable input error would let it return (after that handling has had its say), through the
// same report, file settlement and closing lines.
void stop_for_error(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                    std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr, bool may_return) {
  // 1. The program is stopping.
  kqsstp(true);
  // 2. Working text: left-adjusted, "E-" in front unless the text began with "E".
  std::string work;
  {
    const std::size_t first = errmes.find_first_not_of(' ');
    const std::string_view adjusted = first == std::string_view::npos ? std::string_view() : errmes.substr(first);
    work = starts_e(errmes) ? std::string(adjusted) : "E-" + std::string(adjusted);
    work = std::string(trim_right(work));
  }
  // 3. Special handlings, from the last activated to the first.
  using termination_types::extra_output;
  if (extra_output.list_size > 0) {
    bool ignore = false;
    for (std::int32_t i = extra_output.list_size; i >= 1; --i) {
      const FixedText<30> name(kq_list_str::list_str_get(extra_output, i).view());
      if (name.view() == FixedText<30>("IsSlave").view()) {
        ErrorText e(work);
        base_hooks::xqcmsf("fatal", e);
      } else if (name.view() == FixedText<30>("jqcnmc").view()) {
        // The report goes into the statement-text file; there is none to write to when its unit is 0.
        if (jqunits::infun != 0) {
          for (const char* text : {" ", "    MORVA exited due to a serious error", "    -----------------------------------",
                                   "The following summaries only indicate the true state",
                                   "of the condensed system just before the error occurred.",
                                   "In particular, the last condensation action may not",
                                   "have been completed successfully.", " "})
            kq_output::kq_to_out_1('f', jqunits::infun, text);
        }
        ErrorText fresh;
        jqcnsi(fresh);
      } else if (name.view() == FixedText<30>("xqvqen1clos").view()) {
        line("");
        line(" %% Since you have \"simulation = closure-only ;\" in your Command file,");
        line("   will ignore the above errors and continue to write");
        line(" out SLC and Solution files you can load into EQPROBE..");
        ignore = true;
      } else if (name.view() == FixedText<30>("xqierjqrwov2").view()) {
        // The arithmetic-error report looks for the failing sub-expression: a stop of the
        // statement rewriter is shown and goes back to it, so that the report can be completed.
        print_original_err_format(caller, work);
        ignore = true;
      } else if (name.view() == FixedText<30>("xqvqeqb1_sing").view()) {
        if (work.find("LHS") != std::string::npos) {
          print_original_err_format("XQSIM", work);
          ignore = true;
        }
      }
    }
    if (ignore && may_return) return;
  }
  // 4. The report of the error type.
  const std::int32_t ios = iostatus.value_or(0);
  const std::int32_t unit = unit_nr.value_or(0);
  ErrorText e;
  switch (error_type) {
    case prog_err_id:
      kqpger(0, e);
      if (jqunits::infun != 0 && file_closer.is_open(jqunits::infun)) kqpger(jqunits::infun, e);
      break;
    case user_err_id:
      print_file_mess = false;
      break;
    case inp_non_recov_err_id: {
      bool isrec = false;
      kqrec(isrec, e);
      if (isrec && may_return) return;
      print_file_mess = false;
      if (isrec) break;  // nothing asks again: the caller's own text stands
      work = "E-Unexpected input in non-recovery mode";
      break;
    }
    case int_write_err_id:
      kqiwer(ios, e);
      work = "E-Internal write error";
      break;
    case end_in_read_err_id:
      kqeofe(unit, e);
      work = std::string(e.trimmed());
      break;
    case write_err_id:
      kqwerr(unit, ios, e);
      work = std::string(e.trimmed());
      break;
    case read_err_id:
      kqrerr(unit, ios, e);
      work = std::string(e.trimmed());
      break;
    case alloc_err_id:
      kqaerr(ios, e);
      work = std::string(e.trimmed());
      break;
    case dealloc_err_id:
      kqderr(ios, e);
      work = std::string(e.trimmed());
      break;
    default:
      break;
  }
  // 5. The run's own special files are settled by kqstop: off the list.
  {
    ErrorText q(work);
    char issti = 'n';
    std::int32_t u = 0;
    kqsti(issti, u, q);
    if (issti != 'n') termination_types::delete_file_handle(u);
    for (const char* which : {"?o", "?e"}) {
      bool dfro = false;
      FixedText<512> name;
      u = 0;
      kqdfro(which, dfro, u, std::span<char>(name.data(), 512), q);
      if (dfro) termination_types::delete_file_handle(u);
    }
    char logch = 'n';
    u = 0;
    kqlog(logch, u, q);
    if (logch == 'b' || logch == 'l') termination_types::delete_file_handle(u);
    bool on = false;
    u = 0;
    kqrpt(on, u, q);
    if (on) termination_types::delete_file_handle(u);
    on = false;
    u = 0;
    kqsif(on, u, q);
    if (on) termination_types::delete_file_handle(u);
  }
  // 6. Every other registered file is kept or deleted by its action; a new output file that the
  // run had not completed is deleted, so that no half-written file stays under its name.
  base_hooks::mark_completed_files();
  for (termination_types::file_termination* n = termination_types::ft_start.get(); n;) {
    termination_types::file_termination* next = n->next.get();
    const bool keep = n->faction == "keep";
    const bool del = n->faction == "delete" || (keep && n->new_output);
    if (keep || del) {
      if (print_file_mess)
        kq_output::kq_to_out('t', 0, del ? "Deleted " : "Retained ", n->file_description.trimmed(), " file \\\\b",
                             n->fname.trimmed());
      ErrorText ce(work);
      file_closer.close(n->unit_nr, del ? "delete" : "keep", ce);
    }
    n = next;
  }
  // 7 to 9.
  print_original_err_format(caller, work);
  if (print_file_mess) kq_callinfo::print_callstack(caller);
  kqstop(work);
}

}  // namespace

void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr) {
  stop_for_error(caller, errmes, error_type, iostatus, unit_nr, true);
}

void final_error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                      std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr) {
  stop_for_error(caller, errmes, error_type, iostatus, unit_nr, false);
  throw RunEnd{4};  // kqstop does not return
}

void print_original_err_format(std::string_view caller, std::string_view errmes) {
  const std::size_t first = errmes.find_first_not_of(' ');
  const std::string_view text = first == std::string_view::npos ? std::string_view() : trim_right(errmes.substr(first));
  line(" ");
  kq_output::kq_to_out('t', 0, "(ERROR RETURN FROM ROUTINE:", caller, ")");
  kq_output::kq_to_out('t', 0, "(", text, ")");
}

void reset_for_tests() {
  warning_count = kq_dict_str_int::dict_str_int{};
  print_file_mess = false;
  file_closer = default_file_closer();
}

}  // namespace termination
