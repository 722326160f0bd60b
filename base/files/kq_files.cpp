// The file openers and closers of the run: checks, retries, reasons and reports over the record I/O layer.
#include "base/hooks.hpp"
#include "base/files/kq_files.hpp"

#include <cstring>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/shared_routines.hpp"
#include "base/text/m_str.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace kv = kqbas1_variables;
using namespace kq_units_detail;

namespace kq_files {
namespace {
// While a member is empty, the helpers below fall back to their built-in routine; a member that is
// set replaces that routine entirely.
Links links;
}
// Swaps the whole set at once and hands back the one in force until now, so that a caller can
// restore it with a second call. A member left empty in l goes back to the built-in routine even
// if it was set before.
Links set_links(const Links& l) {
  const Links previous = links;
  links = l;
  return previous;
}
// Only prints: errmes is not touched, so a close whose deletion was refused still counts as done
// in clfile.
void say_left_in_place(std::string_view name) {
  kq_output::kq_to_out('t', 0, " (The file '", name, "' could not be deleted and is left in place: remove it by hand.)");
}
}  // namespace kq_files

namespace {

// Counts all tries, the first included, so a lasting failure means three sleeps: 3 x 20 in opseq
// and 3 x 15 in clfile, in the unit kqsleep counts in.
constexpr int maxtries = 4;
constexpr std::int32_t sleepbeforenexttry_open = 20;
constexpr std::int32_t sleepbeforenexttry_close = 15;

// Files opened are registered for the end of the run; a file this run creates is marked as new
// output, so that a fatal error deletes it rather than leave it half written.
void add_file_handle(std::int32_t unit, std::string_view desc, std::string_view action, std::string_view name,
                     bool new_output) {
  // A link is not told new_output; only the built-in registration below receives that mark.
  if (kq_files::links.add_file_handle) {
    kq_files::links.add_file_handle(unit, desc, action, name);
    return;
  }
  termination_types::add_file_handle(unit, desc, action, name, new_output);
}
void delete_file_handle(std::int32_t unit) {
  if (kq_files::links.delete_file_handle) {
    kq_files::links.delete_file_handle(unit);
    return;
  }
  termination_types::delete_file_handle(unit);
}

void blank_line() { kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" ")); }

// Ends the run and does not come back: the throw keeps the noreturn promise should error_stop
// return. Callers therefore need no return or cleanup after it.
[[noreturn]] void stop(std::string_view caller, ErrorText& errmes, std::string_view text, std::int32_t type) {
  errmes = text;
  termination::error_stop(caller, errmes.trimmed(), type);
  throw RunEnd{1};  // error_stop returns only in situations that cannot arise here
}

// A unit connected with read-only action holds an input of the run, as does one open on a file the
// run keeps as an input (an incomplete Stored-input file, which it reads and adds to).
bool holds_input(std::int32_t unit) {
  const fio::UnitInquiry q = fio::inquire_unit(unit);
  return q.opened && (q.action == "READ" || fio::is_input(q.name));
}

// Refusal to replace a file that the run is reading: the file stays as it is.
void refuse_input_replacement(std::string_view name, std::int32_t holder, std::string_view caller, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The file \\\\b'", name, "'\\\\b is open for reading on unit ",
                       std::to_string(holder), ", so it cannot be replaced by a new file.");
  // errmes is set first because peretm is given its text. No stop is called here: the opener
  // itself must return without success, leaving the file untouched.
  errmes = "E-New file would replace a file the run is reading";
  peretm(caller, errmes.view());
}

// Refusal to replace a result that the run writes now on another unit (its LOG, say, named as one of
// its work files): deleting it would lose the result while the run goes on to say it was written.
bool refuse_result_replacement(std::string_view name, std::int32_t holder, std::int32_t unit, std::string_view caller,
                               ErrorText& errmes) {
  // A file held by the very unit being opened is let through, since the run then replaces its own
  // earlier file on that unit. True means refused and already reported, so the caller has to
  // return at once.
  if (holder == unit || !fio::staged_open(name)) return false;
  kq_output::kq_to_out('t', 0, "\\\\n %% The file \\\\b'", name, "'\\\\b is a result the run writes on unit ",
                       std::to_string(holder), ", so it cannot be replaced by a new file.");
  errmes = "E-Two results of the run have the same name";
  peretm(caller, errmes.view());
  // The new file is never made: a work file registered under the name would take the result with it
  // at the end of the failed run.
  termination_types::unregister_work_file(name);
  return true;
}

// Returns a copy, so the name no longer depends on the caller's buffer. An empty result makes
// opseq return with openok false.
std::string trimmed_name(std::string_view fname) { return std::string(trim_right(fname)); }

}  // namespace

// May be called after any failed open: it returns without a word unless the compiler code is LF90
// (padded with two blanks to six characters) and the status is 141. In that one case it prints the
// advice and ends the run.
void opnofh(std::string_view fname, std::int32_t, std::int32_t iostat, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPNOFH");
  if (kq_files::compiler_code != "LF90  " || iostat != 141) return;
  kq_output::kq_to_out('t', 0, "%% Unable to open file ", trim_right(fname));
  kq_output::kq_to_out('t', 0, " Not enough file handles (IOSTAT = ", std::to_string(iostat), ", ",
                       trim_right(kq_files::compiler_code), ")");
  for (const char* line : {"\\\\n%% You need to add the statement", " FILES=70", "    (no spaces) in a CONFIG file.",
                           " If running Windows NT or 2000, put this",
                           "    statement in the file CONFIG.NT (usually found in",
                           "    C:\\\\WINNT\\\\SYSTEM32), reboot and try running again.",
                           " If running Windows 3.1, 95 or 98, put the FILES",
                           "   statement in CONFIG.SYS (usually found in C:\\\\),", "   reboot and try running again."}) {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(line));
  }
  stop("OPNOFH", errmes, "E - Not enough file handles", termination::user_err_id);
}

// Opens a sequential or stream file in up to maxtries attempts, each made of one or two passes of
// run_pass. A plain failure to open sets no error in errmes: the caller has to test openok, and
// finds the reason in oseq (omess, openiostat, inqerr). A wrong STATUS or FORM, or a name claimed
// by another run, ends the run instead.
void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPSEQ");
  // Cleared before anything can fail, so that reasons left by an earlier call are not taken for
  // this one's.
  oseq = OseqRecord{};
  openok = false;
  const bool is_old = same_word(status, "old"), is_wro = same_word(status, "wro");
  const bool is_new = same_word(status, "new") || same_word(status, "nwk");
  const bool formatted = same_word(form, "formatted"), unformatted = same_word(form, "unformatted");
  const bool stream = same_word(form, "stream");
  if (!(is_old || is_wro || is_new) || !(formatted || unformatted || stream)) {
    stop("OPSEQ", errmes, "E-Unexpected STATUS or FORM", termination::prog_err_id);
  }
  // An old file is only read, so one pass does. For the writing statuses the first pass is a trial
  // that closes the file again, and the second opens it for good.
  const int passes = is_old ? 1 : 2;
  const std::string name = trimmed_name(fname);
  const std::int32_t flen = static_cast<std::int32_t>(name.size());
  acrecl = 0;
  // A blank name is no error here: the call ends with openok false and nothing printed.
  if (flen == 0) return;
  // A file of the run's own (a work file) under the name of a result another run in progress claims:
  // that run's result would replace it when it settles, or the end of this run would take it away.
  if (is_new || is_wro) {
    // The answer is the other run's process number, 0 when nobody claims the name. It is asked
    // before an existing file is deleted or replaced, so the stop leaves the disk as it was.
    if (const long other = kq_run_lock::claimed_by_another(name)) {
      const std::string id = std::to_string(other);
      kq_output::kq_to_out('t', 0, "\\\\n %% The run cannot make the file \\\\b'", name,
                           "'\\\\b:\\\\n  another run (process ", id, ") writes a result of that name.");
      stop("OPSEQ", errmes, cat_text("E-Another run is using these files (process ", id, ")"),
           termination::user_err_id);
    }
  }
  if (formatted && dsrecl > 0) {
    // Caps the wanted length at mxrecl, then raises it to at least 80: a dsrecl of 50 gives 80.
    // acrecl stays 0 for unformatted and stream files, and when dsrecl is 0 or less.
    acrecl = std::max<std::int32_t>(80, std::min(dsrecl, kq_files::mxrecl));
    std::int32_t u = unit;
    // The width is passed as a word: an acrecl of 132 gives "w132", while a width above unitnwide
    // gives "w999".
    kqunit(acrecl > kv::unitnwide ? std::string("w999") : cat_text("w", std::to_string(acrecl)), u, errmes);
  }

  fio::OpenSpec spec;
  spec.file = name;
  spec.access = stream ? fio::Access::stream : fio::Access::sequential;
  spec.form = formatted ? fio::Form::formatted : fio::Form::unformatted;
  // Only a file opened for writing gets the record length in its open; for an old formatted file
  // acrecl is still returned and passed to kqunit.
  if (is_new || is_wro) spec.recl = formatted && dsrecl > 0 ? acrecl : 0;

  // failed_try and status_failure lead to a sleep and another attempt; they differ in that the
  // latter has an I/O status to keep in oseq after the last one. inquiry_failure and refused end
  // the call at once, as no retry is made for them.
  enum class Outcome { done, failed_try, status_failure, inquiry_failure, refused };
  int iostat = 0;
  auto open_failed = [&](int st, const std::string& msg) {
    iostat = st;
    kv::iomsgstring = msg;
    return Outcome::status_failure;
  };
  // One pass; returns done when its checks passed.
  auto run_pass = [&](int pass) -> Outcome {
    std::string msg;
    if (is_old || is_wro) {
      fio::FileInquiry q = fio::inquire_file(name);
      if (q.iostat != 0) return iostat = q.iostat, Outcome::inquiry_failure;
      // A missing file gets its own reason, 4, instead of a bare open status. It is retried like
      // other failures, so a file that appears during the sleeps is still opened.
      if (!q.exists) return oseq.omess = 4, Outcome::failed_try;
      if (is_old && !formatted) {  // a binary file in the other compiler's record framing
        std::int32_t omess = 0;
        // The test works on the file by name, so it is made before the unit is connected. It
        // covers stream files as well as unformatted ones.
        kqlahtbf(name, omess, errmes);
        if (omess == 22) return oseq.omess = 22, Outcome::failed_try;
      }
      spec.status = fio::Status::old;
      spec.action = is_old ? fio::Action::read : fio::Action::readwrite;
      if (int st = fio::open(unit, spec, &msg)) return open_failed(st, msg);
      // Asks again by name, to catch an open that reported success although the file is not
      // connected.
      q = fio::inquire_file(name);
      if (q.iostat != 0) return iostat = q.iostat, Outcome::inquiry_failure;
      if (!q.opened) return oseq.omess = 1, Outcome::failed_try;
      // Only the last pass leaves the unit connected for the caller, who must start at the first
      // record. For an old file that is pass 1, for "wro" pass 2.
      if (pass == passes) {
        if (int st = fio::rewind(unit)) return oseq.omess = 1, iostat = st, Outcome::status_failure;
      }
      // The trial open of an existing file must close with keep: its contents have to survive for
      // the second pass.
      if (is_wro && pass == 1) {
        if (int st = fio::close(unit, fio::CloseStatus::keep)) return oseq.omess = 1, iostat = st, Outcome::status_failure;
      }
      return Outcome::done;
    }
    fio::FileInquiry q = fio::inquire_file(name);
    if (q.iostat != 0) return iostat = q.iostat, Outcome::inquiry_failure;
    // The file is still connected to some unit of this run. Both refusals must come before the
    // close below, because that close deletes the file.
    if (q.opened) {
      if (holds_input(q.number)) {
        refuse_input_replacement(name, q.number, "OPSEQ", errmes);
        return oseq.omess = 3, Outcome::refused;
      }
      if (refuse_result_replacement(name, q.number, unit, "OPSEQ", errmes)) return oseq.omess = 3, Outcome::refused;
      if (fio::close(q.number, fio::CloseStatus::delete_file) != 0) oseq.omess = 3;
      kq_output::kq_to_out('t', 0, "\\\\n  (Existing file \\\\b'", name, "'\\\\b has been deleted.)");
    }
    // Replaces a file of this name that is on disk but not connected. In the second pass the name
    // is normally free, as the trial has deleted its file.
    spec.status = fio::Status::replace;
    spec.action = fio::Action::unspecified;
    if (int st = fio::open(unit, spec, &msg)) return open_failed(st, msg);
    q = fio::inquire_file(name);
    if (q.iostat != 0) return iostat = q.iostat, Outcome::inquiry_failure;
    if (!q.exists || !q.opened) return Outcome::failed_try;
    // The trial writes one record in the file's own form and then deletes the file, which shows
    // that the name can be created, written and removed before the run depends on it. The length 6
    // leaves out the terminating null of the seven-byte array.
    if (pass == 1) {
      static const char test_record[] = "OPSEQ ";
      const auto bytes = std::as_bytes(std::span<const char>(test_record, 6));
      int st = 0;
      if (formatted) st = fio::write_line(unit, std::string_view(test_record, 6));
      else if (stream) st = fio::write_stream(unit, 0, bytes);
      else st = fio::write_record(unit, bytes);
      if (st != 0) oseq.omess = 3;
      if (oseq.omess == 0 && fio::close(unit, fio::CloseStatus::delete_file) != 0) oseq.omess = 3;
      q = fio::inquire_file(name);
      if (q.iostat != 0) return iostat = q.iostat, Outcome::inquiry_failure;
      if (q.exists && oseq.omess != 0) return Outcome::failed_try;
    }
    return Outcome::done;
  };

  // Each attempt starts again at pass 1 with omess back at 0, so after a final failure omess
  // describes the last attempt only.
  for (int attempt = 1; attempt <= maxtries; ++attempt) {
    oseq.omess = 0;
    Outcome outcome = Outcome::done;
    // The loop ends at the first pass that is not done, and outcome then tells why; it is still
    // done only when all passes succeeded.
    for (int pass = 1; pass <= passes && outcome == Outcome::done; ++pass) outcome = run_pass(pass);
    switch (outcome) {
      // The last argument below marks new output: false for "old", true for "new" and "nwk", and
      // for "wro" true only when the file is a staged result. An ordinary file reopened for
      // writing is thus not deleted by a fatal error.
      case Outcome::done:
        openok = true;
        // A result of the run opened again for writing is incomplete again until it is closed.
        add_file_handle(unit, "created", "keep", name, !is_old && (!is_wro || fio::is_staged(name)));
        return;
      case Outcome::refused:
        return;
      case Outcome::inquiry_failure:
        // inqerr tells the caller that openiostat comes from an inquiry and not from an open.
        oseq.inqerr = true;
        oseq.openiostat = iostat;
        oseq.openiostatset = true;
        opnofh(name, flen, iostat, errmes);
        return;
      case Outcome::status_failure:
        // Earlier failures are dropped without a report; only the status of the last attempt
        // reaches oseq and opnofh.
        if (attempt == maxtries) {
          oseq.openiostat = iostat;
          oseq.openiostatset = true;
          opnofh(name, flen, iostat, errmes);
          return;
        }
        break;
      case Outcome::failed_try:
        if (attempt == maxtries) return;
        break;
    }
    // Reached only between attempts, since every outcome of the last one returns above.
    kqjobs::kqsleep(sleepbeforenexttry_open);
  }
}

// Rewinds a unit and reports a failure without calling error_stop, so callers that care must test
// errmes afterwards, as clseq does.
void kqrew(std::int32_t un, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQREW");
  const int st = fio::rewind(un);
  // A failure is passed over in silence when errmes already holds an error, so that the first
  // error is not overwritten.
  if (st == 0 || is_error(errmes)) return;
  blank_line();
  kq_output::kq_to_out('t', 0, "   ** ERROR rewinding file attached to unit number ", i6(un), ".");
  kqtun(un);
  kq_output::kq_to_out('t', 0, "      (IOSTAT value is ", i6(st), ".)");
  kqtios(st);
  errmes = "E-ERROR REWINDING FILE";
  peretm("KQREW", errmes.view());
}

// Steps back one record per turn. A failure at step k leaves the unit k - 1 records back and stops
// the run; an ntimes of 0 or less does nothing.
void kqbsp(std::int32_t un, std::int32_t ntimes, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBSP");
  for (std::int32_t k = 1; k <= ntimes; ++k) {
    const int st = fio::backspace(un);
    if (st == 0) continue;
    kq_output::kq_to_out('t', 0, "\\\\n  ** ERROR backspacing file attached to unit number ", std::to_string(un),
                         ".\\\\n     (IOSTAT value is ", std::to_string(st), ".)");
    kqtun(un);
    kqtios(st);
    errmes = "E-ERROR backspacing file";
    termination::error_stop("KQBSP", errmes.trimmed(), termination::user_err_id);
    return;
  }
}

// Closes a unit with retries, then clears its temporary mark and takes it off the register of open
// files. It is also used while an earlier error is being handled, and then reports less and
// carries on where it would otherwise give up.
void clfile(std::int32_t unit, std::string_view status, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLFILE");
  bool stopping = false;
  kqistp(stopping);
  // Noted on entry, because the calls below may put an error of their own into errmes and the two
  // cases are treated differently.
  bool fatal_situation = is_error(errmes);
  bool attached = false;
  kqflatun(unit, true, "internal", attached, errmes);
  // A new error from the attachment check ends the call in a normal run. While the run is already
  // stopping it is treated as an earlier error, so that the file still gets closed.
  if (!fatal_situation && is_error(errmes)) {
    if (!stopping) {
      peret("CLFILE");
      return;
    }
    fatal_situation = true;
  }
  // Units outside the table cannot hold temporary copies: the table is asked only about its own.
  const bool in_table = position_of(unit) != 0;
  fio::CloseStatus how = fio::CloseStatus::keep;
  // A request to keep is overruled for a unit the table marks as holding a temporary copy: with
  // the answer 'y' the file is deleted at the close.
  auto keep_or_temp = [&] {
    if (!in_table) return fio::CloseStatus::keep;
    char answer[1];
    std::int32_t u = unit;
    kquni2("tempc?", u, std::span<char>(answer), errmes);
    return answer[0] == 'y' ? fio::CloseStatus::delete_file : fio::CloseStatus::keep;
  };
  // The status is compared exactly, so "KEEP" or "keep " with a trailing blank matches neither
  // word. In a fatal situation such a status counts as "keep"; otherwise it is an error.
  if (status == "keep") {
    how = keep_or_temp();
  } else if (status == "delete") {
    how = fio::CloseStatus::delete_file;
  } else if (fatal_situation) {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" (In subroutine CLFILE,"));
    kq_output::kq_to_out_1('t', 0,
                           m_str::str_from_line_char("  status set to 'keep' for file in fatal error situation.)"));
    how = keep_or_temp();
  } else {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" Status must be lowercase 'keep' or 'delete'"));
    errmes = "E-Unexpected status";
    peretm("CLFILE", errmes.view());
    // With a stop already under way error_stop is not called again; the unit is only taken off the
    // register.
    if (stopping) {
      delete_file_handle(unit);
      return;
    }
    termination::error_stop("CLFILE", errmes.trimmed(), termination::prog_err_id);
    return;
  }
  int st = 0;
  int attempt = 1;
  // Fetched before the close, since a closed unit is no longer connected to a name that could be
  // reported.
  const std::string name = fio::unit_name(unit);
  for (;; ++attempt) {
    st = fio::close(unit, how);
    if (st == 0) break;
    // Closed, but the system refused the deletion: a retry would find the unit closed and call that
    // a success. The removal is best effort, as the Fortran close's; the file left is said.
    if (how == fio::CloseStatus::delete_file && !fio::is_connected(unit)) {
      kq_files::say_left_in_place(name);
      st = 0;
      break;
    }
    if (attempt == maxtries) {
      // Leaves errmes with the error that is already being handled instead of replacing it by this
      // one.
      if (fatal_situation) return;
      blank_line();
      kq_output::kq_to_out('t', 0, "   ** ERROR closing file attached to unit number ", i6(unit), ".");
      kq_output::kq_to_out('t', 0, "      (IOSTAT value is ", i6(st), ".)");
      kqtios(st);
      errmes = "E-Error closing unit";
      peretm("CLFILE", errmes.view());
      return;
    }
    kqjobs::kqsleep(sleepbeforenexttry_close);
  }
  // The mark belongs to the file just closed. Left set, it would make a later "keep" on the same
  // unit number delete another file. It is cleared only now because keep_or_temp had to read it
  // first.
  if (in_table) {
    std::int32_t u = unit;
    kquni2("nottempc", u, std::string_view(), errmes);
  }
  if (attempt > 1) {
    kq_output::kq_to_out('t', 0, " [CLFILE. Success with ThisTry=", std::to_string(attempt), ". UNIT=",
                         std::to_string(unit), ".]");
  }
  // Comes after the close has succeeded: when the retries run out, the returns above leave the
  // file registered.
  delete_file_handle(unit);
}

// Closes a sequential file in a fixed order: attachment check, rewind, removal of the unit's
// index, clfile, and last the unit's file flag. The order is the same with an earlier error in
// errmes, but then no step is checked.
void clseq(std::int32_t unit, std::string_view status, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLSEQ");
  bool stopping = false;
  kqistp(stopping);
  bool attached = false;
  auto drop_index = [&] {
    if (kq_files::links.remove_har_file_index)
      kq_files::links.remove_har_file_index(unit);
    else
      base_hooks::remove_har_file_index(unit);
  };
  // With an error already in errmes, is_error cannot tell a new failure from the old one, so the
  // steps run without tests between them.
  if (is_error(errmes)) {  // closing while an earlier error is handled: try every step, stop for none
    kqflatun(unit, true, "internal", attached, errmes);
    kqrew(unit, errmes);
    drop_index();
    clfile(unit, status, errmes);
    kqbas1_procedures::setkqishafile(unit, false);
    return;
  }
  kqflatun(unit, true, "internal", attached, errmes);
  kqrew(unit, errmes);
  // In a normal run the call ends here with the file still open and its index in place. While the
  // run is stopping the close is attempted all the same.
  if (is_error(errmes) && !stopping) {
    peret("CLSEQ");
    errmes = "E-ERROR REWINDING FILE";
    return;
  }
  drop_index();
  clfile(unit, status, errmes);
  if (is_error(errmes) && !stopping) {
    peret("CLSEQ");
    return;
  }
  // Cleared so that the flag does not carry over to the next file opened on this unit number.
  kqbas1_procedures::setkqishafile(unit, false);
}

// Moves a unit to the end of its file. Formatted and unformatted files are read twice: the first
// pass counts the records up to the end of the file, the second reads exactly that many, which
// leaves the unit after the last record without having met the end. With 3 records the fourth read
// reports the end, then come a rewind and 3 reads.
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENDSEQ");
  endok = false;
  const bool header = same_word(ftype, "header"), formatted = same_word(ftype, "formatted");
  const bool unformatted = same_word(ftype, "unformatted");
  if (!header && !formatted && !unformatted) {
    stop("ENDSEQ", errmes, "E-UNEXPECTED FILE TYPE", termination::user_err_id);
  }
  kqrew(unit, errmes);
  auto read_error = [&](int st) {
    // The first pass has already read this many records, so meeting the end now means that the
    // file no longer reads as it did. It therefore gets an error number of its own.
    if (st == fio::iostat_end) {
      kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char("\\\\n Premature end-of-file on second pass"));
      termination::error_stop("ENDSEQ", errmes.trimmed(), termination::end_in_read_err_id, std::nullopt, unit);
    } else {
      termination::error_stop("ENDSEQ", errmes.trimmed(), termination::read_err_id, st, unit);
    }
  };
  if (header) {
    const fio::UnitInquiry q = fio::inquire_unit(unit);
    if (q.size < 2) {
      endok = true;
      return;
    }
    std::int32_t last_length = 0;
    // The value read is not used afterwards; only the status of the read decides.
    const int st = fio::read_stream(unit, q.size - 3, std::as_writable_bytes(std::span<std::int32_t>(&last_length, 1)));
    if (st != 0) {
      termination::error_stop("ENDSEQ", errmes.trimmed(), termination::read_err_id, st, unit);
      return;
    }
    endok = true;
    return;
  }
  // The contents are not wanted, so the target is empty or a single character; each successful
  // call counts as one record.
  auto read_one = [&]() {
    if (unformatted) return fio::read_record_into(unit, {});
    char one[1];
    return fio::read_line(unit, std::span<char>(one));
  };
  std::int64_t count = 0;
  for (;;) {
    const int st = read_one();
    // The end of the file is the normal way out of this pass; any other status stops the run.
    if (st == fio::iostat_end) break;
    if (st != 0) {
      termination::error_stop("ENDSEQ", errmes.trimmed(), termination::read_err_id, st, unit);
      return;
    }
    ++count;
  }
  kqrew(unit, errmes);
  // An empty file has a count of 0: nothing is read after the rewind, and endok becomes true.
  for (std::int64_t k = 0; k < count; ++k) {
    const int st = read_one();
    if (st != 0) {
      read_error(st);
      return;
    }
  }
  endok = true;
}

// Opens a direct-access file in a single attempt, without the retries of opseq. When the open
// fails it prints the status and returns result false, normally with errmes unchanged; a refused
// replacement does set errmes, and opdpfn tells the two apart by that.
void opdir(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& result, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPDIR");
  result = false;
  const bool is_old = same_word(status, "old"), is_new = same_word(status, "new");
  const bool formatted = same_word(form, "formatted"), unformatted = same_word(form, "unformatted");
  if (!(is_old || is_new) || !(formatted || unformatted)) {
    stop("OPDIR", errmes, "E-Unexpected STATUS or FORM", termination::user_err_id);
  }
  // Unformatted records count 4 bytes for each integer and real: numc 10, numi 3 and numr 2 give
  // 10 + 4 * 5 = 30. For a formatted file numc alone is the length.
  const std::int32_t recl = formatted ? numc : numc + 4 * (numi + numr);
  const std::string name = trimmed_name(fname);
  fio::OpenSpec spec;
  spec.file = name;
  spec.access = fio::Access::direct;
  spec.form = formatted ? fio::Form::formatted : fio::Form::unformatted;
  spec.recl = recl;
  int st = 0;
  if (is_old) {
    spec.status = fio::Status::old;
    // The read-only action is also what holds_input looks for, so a later request for a new file
    // of this name is refused while this unit is open.
    spec.action = fio::Action::read;
    st = fio::open(unit, spec);
  } else {
    const fio::FileInquiry q = fio::inquire_file(name);
    // Both refusals come before the open and delete below, which would destroy the file.
    if (q.opened && holds_input(q.number)) {
      refuse_input_replacement(name, q.number, "OPDIR", errmes);
      return;
    }
    if (q.opened && refuse_result_replacement(name, q.number, unit, "OPDIR", errmes)) return;
    spec.status = fio::Status::old;
    // An existing file is removed by opening it and closing it with deletion. A failure here is
    // not reported, as there may simply be no such file; the open with status new_file below
    // decides the result.
    if (fio::open(unit, spec) == 0) {
      fio::close(unit, fio::CloseStatus::delete_file);
      kq_output::kq_to_out('t', 0, "\\\\n  (Existing file \\\\b'", name, "'\\\\b has been deleted.)");
    }
    spec.status = fio::Status::new_file;
    st = fio::open(unit, spec);
  }
  if (st == 0) {
    result = true;
    add_file_handle(unit, "", "keep", name, is_new);
    return;
  }
  // Returns for every status except the lack of file handles, so the status is normally printed
  // here and the caller sees result false.
  opnofh(name, static_cast<std::int32_t>(name.size()), st, errmes);
  kq_output::kq_to_out('t', 0, "     (IOSTAT value is ", std::to_string(st), ".)");
}

void opdpfn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& openok, ErrorText& errmes) {
  kq_callinfo::Frame frame("OPDPFN");
  openok = false;
  const bool is_old = same_word(status, "old"), is_new = same_word(status, "new");
  if (!(is_old || is_new) || !(same_word(ftype, "formatted") || same_word(ftype, "unformatted"))) {
    stop("OPDPFN", errmes, "E-UNEXPECTED STATUS OR TYPE", termination::user_err_id);
  }
  // Noted beforehand so that only an error set by opdir itself counts as a refusal already
  // explained. With an older error in errmes the message below is still printed.
  const bool earlier = is_error(errmes);
  opdir(unit, fname, status, ftype, numc, numi, numr, openok, errmes);
  if (!openok) {
    if (!earlier && is_error(errmes)) return;  // refused: the reason is already printed
    kq_output::kq_to_out('t', 0, "\\\\n **UNABLE TO OPEN FILE \\\\b'", trim_right(fname), "'.");
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(
                                       "\\\\n This may be because this file does not exist, or\\\\n  because this is not a "
                                       "legal file name, or\\\\n   for one of several other reasons."));
    return;
  }
  bool efo = false;
  kqefo(efo, errmes);
  if (efo) kqiefn(0, unit, is_new ? "Opened new file" : "Opened existing file", errmes);
}
