// Run-control records: the start-up reset, every setter and getter of the flags and integers,
// the files to delete at the end, duplicate-header handling and the line bookkeeping of input.
#include "base/run/kqrun.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/files/kq_opener.hpp"
#include "base/platform/kq_os.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination_services.hpp"
#include "base/run/kqbuild.hpp"

namespace {

using kqrun::kqrcon;
using kqruni::kqrcni;

// Private state of kqdfro, kqdphs and kqstil (alive for the whole run).
struct PrivateState {
  // Names stored by kqdfro "so" and "se"; they belong to the flags at positions 20 and 22 and the
  // units in integers 6 and 7, and are set and cleared with them.
  FixedText<512> dro_file;
  FixedText<512> dre_file;
  // Filled by kqdphs "o" only while blank, so it keeps the first file; kqdphs "s" clears it.
  FixedText<512> dup_first_file;
  struct Source {
    // These start values are also what kqstil "b" puts back.
    char errch = ' ';
    std::int32_t errlno = 0;
    std::int32_t errcno = 0;
    std::int32_t curlno = 0;
  };
  // Index 0 is unused, so that the index equals the source number.
  Source source[3];  // 1 terminal, 2 Stored-input file
};
PrivateState priv;

// Sets errmes and ends the run as a program error of routine.
void program_error(std::string_view routine, std::string_view text, ErrorText& errmes) {
  // errmes is filled before the stop because the stop is given a view of it.
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// The getters of the first kind: position pos must hold yes or no.
bool yes_no_getter(std::size_t pos, char yes, char no, std::string_view routine, ErrorText& errmes) {
  // The position is left as it is on an unexpected character, unlike in reset_and_stop, and the
  // stop is made even if errmes already holds an error. After kqrun_reset the position holds "?",
  // so its setter must run before the getter.
  const char c = kqrcon(pos);
  if (c == yes) return true;
  if (c == no) return false;
  const std::string p = std::to_string(pos);
  // For position 7 the text ends in "KQRCON(7:7)".
  const std::string text = cat_text("E-UNEXPECTED VALUE OF KQRCON(", p, ":", p, ")");
  program_error(routine, text, errmes);
  return false;
}

// The getters of the reset kind: an unexpected character becomes "n" and stops unless errmes holds an error.
void reset_and_stop(std::size_t pos, std::string_view routine, std::string_view text, ErrorText& errmes) {
  // The position is repaired before the stop, so a later read, even one made during the stop,
  // finds "n" and does not raise the same error again.
  kqrcon(pos) = 'n';
  if (!is_error(errmes)) program_error(routine, text, errmes);
}

// A flag with a unit: on stores the unit and "y", off only "n" (the unit keeps its last value).
void set_flag_with_unit(std::size_t pos, int index, bool on, std::int32_t unit) {
  // The unit is stored only when the flag goes on, so the unit given with an off call is ignored.
  if (on) kqrcni[index] = unit;
  kqrcon(pos) = on ? 'y' : 'n';
}

}  // namespace

void kqrun_reset() {
  // Positions count from 1, not 0. Any defaults or settings made before this call are lost.
  for (std::size_t i = 1; i <= 128; ++i) kqrcon(i) = '?';
  for (auto& v : kqrcni) v = -1;
  priv = PrivateState{};
}

// ---------------------------------------------------------------- setters

void kqsrec(bool isrec, ErrorText&) {
  kq_callinfo::Frame frame("KQSREC");
  kqrcon(1) = isrec ? 'r' : 'n';
}

void kqsapn(std::string_view abbrev) { kqrcon(2) = abbrev.empty() ? ' ' : abbrev[0]; }

void kqsscc(bool iscon, ErrorText&) {
  kq_callinfo::Frame frame("KQSSCC");
  kqrcon(3) = iscon ? 'c' : 'n';
}

void kqsfpr(bool isfpr, ErrorText&) {
  kq_callinfo::Frame frame("KQSFPR");
  kqrcon(5) = isfpr ? 'f' : 'b';
}

void kqscmf(bool iscmdf, ErrorText&) {
  kq_callinfo::Frame frame("KQSCMF");
  kqrcon(7) = iscmdf ? 'y' : 'n';
}

void kqssil(bool issil, ErrorText&) {
  kq_callinfo::Frame frame("KQSSIL");
  kqrcon(8) = issil ? 's' : 'n';
}

void kqssti(char issti, std::int32_t stiun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSSTI");
  // The character is stored before it is checked, and the unit is stored only for "u" and "a".
  // With "n" integer 1 keeps its old value.
  kqrcon(9) = issti;
  if (issti == 'u' || issti == 'a') {
    kqrcni[1] = stiun;
  } else if (issti != 'n') {
    program_error("KQSSTI", "E-Unexpected ISSTI", errmes);
  }
}

void kqstlf(bool testlf, ErrorText&) {
  kq_callinfo::Frame frame("KQSTLF");
  kqrcon(10) = testlf ? 'y' : 'n';
}

void kqssif(bool sif, std::int32_t sifun, ErrorText&) {
  kq_callinfo::Frame frame("KQSSIF");
  set_flag_with_unit(11, 2, sif, sifun);
}

void kqsclf(bool convlf, bool echcon, ErrorText&) {
  kq_callinfo::Frame frame("KQSCLF");
  // One character carries both switches: "Y" is on with echcon, "y" is on without it. When convlf
  // is false, echcon is dropped and cannot be read back.
  kqrcon(12) = !convlf ? 'n' : (echcon ? 'Y' : 'y');
}

void kqseha(std::string_view eha, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSEHA");
  // The limit applies before trimming: "on" padded to five characters is accepted, padded to six
  // it is an error. A field filled by kqeha can therefore be passed back unchanged.
  if (eha.size() > 5) {
    program_error("KQSEHA", "E-LEN(EHA) problem", errmes);
    return;
  }
  const std::string_view v = trim_right(eha);
  if (v == "on") {
    kqrcon(13) = 'y';
  } else if (v == "off") {
    kqrcon(13) = 'n';
  } else if (v == "local") {
    kqrcon(13) = 'l';
  } else {
    program_error("KQSEHA", "E-Unexpected EHA", errmes);
  }
}

void kqsefo(bool efo, ErrorText&) {
  kq_callinfo::Frame frame("KQSEFO");
  kqrcon(15) = efo ? 'y' : 'n';
}

void kqseci(bool eci, ErrorText&) {
  kq_callinfo::Frame frame("KQSECI");
  kqrcon(17) = eci ? 'y' : 'n';
}

void kqslog(bool islog, std::int32_t logun, std::string_view outch, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSLOG");
  // Switching off changes only the flag; integer 3 keeps the last unit.
  if (!islog) {
    kqrcon(19) = 'n';
    return;
  }
  // The unit is stored before outch is checked, so an unexpected outch leaves the new unit beside
  // the old flag.
  kqrcni[3] = logun;
  if (outch.empty()) {
    kqrcon(19) = ' ';
  } else if ((outch[0] == 'l' || outch[0] == 'b') && trim_right(outch).size() == 1) {
    kqrcon(19) = outch[0];
  } else {
    program_error("KQSLOG", "E-Unexpected OUTCH", errmes);
  }
}

void kqsstp(bool isstop) {
  kq_callinfo::Frame frame("KQSSTP");
  kqrcon(21) = isstop ? 'y' : 'n';
}

void kqsrpt(bool isrpt, std::int32_t rptun, ErrorText&) {
  kq_callinfo::Frame frame("KQSRPT");
  set_flag_with_unit(23, 5, isrpt, rptun);
}

void kqswer(bool iswerr, ErrorText&) {
  kq_callinfo::Frame frame("KQSWER");
  kqrcon(25) = iswerr ? 'y' : 'n';
}

void kqspvi(std::int32_t prveri) {
  kq_callinfo::Frame frame("KQSPVI");
  kqrcni[15] = prveri;
}

// ---------------------------------------------------------------- getters

void kqcmdf(bool& iscmdf, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCMDF");
  iscmdf = yes_no_getter(7, 'y', 'n', "KQCMDF", errmes);
}

void kqfprt(bool& fullp, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQFPRT");
  fullp = yes_no_getter(5, 'f', 'b', "KQFPRT", errmes);
}

void kqefo(bool& efo, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQEFO");
  efo = yes_no_getter(15, 'y', 'n', "KQEFO", errmes);
}

void kqeci(bool& eci, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQECI");
  eci = yes_no_getter(17, 'y', 'n', "KQECI", errmes);
}

void kqeha(std::span<char> eha, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQEHA");
  // Five characters are just enough for "local"; shorter answers are padded with blanks, so
  // compare them trimmed.
  if (eha.size() != 5) {
    program_error("KQEHA", "E-LLEHA problem", errmes);
    return;
  }
  switch (kqrcon(13)) {
    case 'y':
      assign_text(eha, "on");
      return;
    case 'n':
      assign_text(eha, "off");
      return;
    case 'l':
      assign_text(eha, "local");
      return;
    default:
      program_error("KQEHA", "E-UNEXPECTED VALUE OF KQRCON(13:13)", errmes);
  }
}

void kqrec(bool& isrec, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQREC");
  const char c = kqrcon(1);
  if (c == 'r' || c == 'n') {
    isrec = c == 'r';
    return;
  }
  // Once repaired, the position reads as "n", so the error is raised on the first call only. The
  // error is handed to peretm and not to program_error as in the other getters.
  kqrcon(1) = 'n';
  isrec = false;
  if (!is_error(errmes)) {
    errmes = "E-UNEXPECTED VALUE OF KQRCON(1:1)";
    peretm("KQREC", errmes);
  }
}

void kqsil(bool& issil, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSIL");
  const char c = kqrcon(8);
  if (c == 's' || c == 'n') {
    issil = c == 's';
    return;
  }
  issil = false;
  reset_and_stop(8, "KQSIL", "E-Unexpected Report info in KQRCON(8:8)", errmes);
}

// stiun is written only when issti comes back as "u" or "a"; otherwise the caller's value stays.
void kqsti(char& issti, std::int32_t& stiun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSTI");
  const char c = kqrcon(9);
  if (c == 'u' || c == 'a') {
    issti = c;
    stiun = kqrcni[1];
    return;
  }
  issti = 'n';
  if (c == 'n') return;
  reset_and_stop(9, "KQSTI", "E-Unexpected STI info in KQRCON(9:9)", errmes);
}

void kqtlf(bool& testlf, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTLF");
  const char c = kqrcon(10);
  testlf = c == 'y';
  if (c == 'y' || c == 'n') return;
  reset_and_stop(10, "KQTLF", "E-Unexpected Report info in KQRCON(10:10)", errmes);
}

void kqsif(bool& sif, std::int32_t& sifun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSIF");
  const char c = kqrcon(11);
  // sif is settled before any stop, so an unexpected character reads as false. sifun is written
  // only when sif is true.
  sif = c == 'y';
  if (sif) sifun = kqrcni[2];
  if (c == 'y' || c == 'n') return;
  reset_and_stop(11, "KQSIF", "E-Unexpected SIF info in KQRCON(11:11)", errmes);
}

void kqclf(bool& convlf, bool& echcon, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCLF");
  const char c = kqrcon(12);
  // "Y" sets both results and "y" only convlf, the reverse of the coding in kqsclf.
  convlf = c == 'y' || c == 'Y';
  echcon = c == 'Y';
  if (convlf || c == 'n') return;
  reset_and_stop(12, "KQCLF", "E-Unexpected Report info in KQRCON(12:12)", errmes);
}

void kqlog(char& logch, std::int32_t& logun, ErrorText& errmes) {
  const char c = kqrcon(19);
  if (c == 'b' || c == 'l') {
    logch = c;
    logun = kqrcni[3];
    return;
  }
  // The caller gets "n" for every character other than "b" and "l", and logun is then left
  // untouched. The repair below follows the same steps as reset_and_stop.
  logch = 'n';
  if (c == 'n') return;
  kqrcon(19) = 'n';
  if (!is_error(errmes)) program_error("KQLOG", "E-Unexpected LOG info in KQRCON(19:19)", errmes);
}

void log_also_to_terminal(ErrorText& errmes) {
  char logch = 'n';
  std::int32_t logun = 0;
  bool issil = false;
  kqlog(logch, logun, errmes);
  kqsil(issil, errmes);
  // Only "l" is changed, to "b"; a run without LOG, or one that already writes to both, stays as
  // it is. The unit just read is passed back, since kqslog stores it again.
  if (logch == 'l' && !issil) kqslog(true, logun, "b", errmes);
}

void kqrpt(bool& isrpt, std::int32_t& rptun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRPT");
  const char c = kqrcon(23);
  isrpt = c == 'y';
  if (isrpt) rptun = kqrcni[5];
  if (c == 'y' || c == 'n') return;
  reset_and_stop(23, "KQRPT", "E-Unexpected Report info in KQRCON(23:23)", errmes);
}

void kqistp(bool& isstop) {
  kq_callinfo::Frame frame("KQISTP");
  // Any character but "y" gives false without an error, so this may be asked before kqsstp has
  // run, while the position still holds "?".
  isstop = kqrcon(21) == 'y';
}

void kqpvi(std::int32_t& prveri) {
  kq_callinfo::Frame frame("KQPVI");
  // The -1 left by kqrun_reset thus reads as 1, while a stored 0 stays 0.
  prveri = kqrcni[15] < 0 ? 1 : kqrcni[15];
}

// ---------------------------------------------------------------- files to delete at the end

void kqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, std::span<char> drofil, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDFRO");
  // Only the first two characters select the action, and an action shorter than two matches
  // nothing and ends as an error.
  const std::string_view a = action.substr(0, std::min<std::size_t>(2, action.size()));
  const bool dro = a == "so" || a == "?o";
  const bool dre = a == "se" || a == "?e";
  if (!dro && !dre) {
    if (!is_error(errmes)) program_error("KQDFRO", cat_text("E-Unexpected ACTION ", action), errmes);
    return;
  }
  const std::size_t pos = dro ? 20 : 22;
  // The references pick one set of flag, unit and name, so that setting and querying below share
  // the same code for both files.
  std::int32_t& unit = kqrcni[dro ? 6 : 7];
  FixedText<512>& name = dro ? priv.dro_file : priv.dre_file;
  if (a[0] == 's') {
    if (dfro) {
      kqrcon(pos) = 'y';
      unit = dfroun;
      name = std::string_view(drofil.data(), drofil.size());
    } else {
      kqrcon(pos) = 'n';
      // Switching off also wipes the unit and the name, so a later query returns false, -1000 and
      // a blank name.
      unit = -1000;
      name.clear();
    }
    return;
  }
  // A query raises no error for an unset flag: after kqrun_reset it gives false, a blank name and
  // unit -1.
  dfro = kqrcon(pos) == 'y';
  assign_text(drofil, dfro ? name.view() : std::string_view());
  dfroun = unit;
}

// ---------------------------------------------------------------- duplicate headers

std::string_view kqdphs_first_file() { return priv.dup_first_file.view(); }

void kqdphs(std::string_view action_text, char& dupfat, char& dupocc, std::int32_t dupun, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDPHS");
  // Only the first character of the action counts, and an empty action ends in the error case.
  const char action = action_text.empty() ? ' ' : action_text[0];
  // Of these four values, "d" and "k" end the run at an occurrence, while "w" and "i" let it go on
  // and lead to the closing message.
  auto is_fat = [](char c) { return c == 'd' || c == 'k' || c == 'w' || c == 'i'; };
  switch (action) {
    case 's':
      if (is_fat(dupfat)) {
        kqrcon(16) = dupfat;
      } else {
        // An unexpected value falls back to "d", which stops at the first duplicate. If errmes
        // already holds an error, no new stop is made and the rest of the setting still takes
        // place.
        kqrcon(16) = 'd';
        if (!is_error(errmes)) {
          program_error("KQDPHS", "E-Unexpected DUPFAT value to set", errmes);
          return;
        }
      }
      // Setting starts a new record, so the file remembered from earlier occurrences is forgotten.
      priv.dup_first_file.clear();
      if (dupocc == 'y' || dupocc == 'n') {
        kqrcon(18) = dupocc;
      } else if (dupocc != ' ') {
        // A blank dupocc never gets here: it means that position 18 is to stay as it was.
        kqrcon(18) = 'n';
        if (!is_error(errmes)) program_error("KQDPHS", "E-Unexpected DUPOCC value to set", errmes);
      }
      return;
    case 'o': {
      // The caller's dupocc is stored unchecked. It must be "y" for the closing message of action
      // "m" to appear.
      kqrcon(18) = dupocc;
      // Once a name is recorded, later occurrences do not replace it. A unit that is not open or
      // has no name records nothing, so the next occurrence can still supply one.
      if (priv.dup_first_file.blank()) {
        const fio::UnitInquiry q = fio::inquire_unit(dupun);
        const std::string name = q.opened ? q.name : std::string();
        if (!trim_right(name).empty()) priv.dup_first_file = name;
      }
      // dupfat is an output here: the caller learns which treatment was set, and for "w" or "i"
      // gets control back without an error.
      dupfat = kqrcon(16);
      if ((dupfat == 'd' || dupfat == 'k') && !is_error(errmes)) {
        errmes = "E-Duplicate headers";
        termination::error_stop("KQDPHS", errmes.view(), termination::user_err_id);
      }
      return;
    }
    case '?':
      dupfat = kqrcon(16);
      dupocc = kqrcon(18);
      // Each bad position is put right; the first stops the run unless an error is being reported.
      if (!is_fat(dupfat)) {
        kqrcon(16) = 'd';
        if (!is_error(errmes)) program_error("KQDPHS", "E-Unexpected value in KQRCON(16:16)", errmes);
      }
      if (dupocc != 'y' && dupocc != 'n') {
        kqrcon(18) = 'n';
        if (!is_error(errmes)) program_error("KQDPHS", "E-Unexpected value in KQRCON(18:18) ", errmes);
      }
      return;
    case 'm':
      // Nothing is said for "d" and "k", since with these the occurrence itself is what ends the
      // run.
      if (kqrcon(18) == 'y' && kqrcon(16) != 'd' && kqrcon(16) != 'k') {
        kq_output::kq_to_out_1('t', 0, " ");
        kq_output::kq_to_out_1('t', 0, "%%WARNING. There have been duplicate headers on at least one file.");
        if (!priv.dup_first_file.blank())
          kq_output::kq_to_out('t', 0, "First such file is ", priv.dup_first_file.trimmed());
        kq_output::kq_to_out_1('t', 0, "See the LOG file (if is one) for details.");
        kq_output::kq_to_out_1('t', 0, " ");
        termination::kqwrn("in", 1);
        // A message already in errmes is kept; the warning only fills a blank one.
        if (errmes.blank()) errmes = "W-Have been duplicate headers";
      }
      return;
    default:
      if (!is_error(errmes)) program_error("KQDPHS", cat_text("E-Unexpected ACTION=", action_text), errmes);
  }
}

// ---------------------------------------------------------------- line bookkeeping of input

void kqstil(char action, char issti, char& errch, std::int32_t& errlno, std::int32_t& errcno, std::int32_t& curlno,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSTIL");
  // Every issti other than "n" selects the Stored-input file, so "u" and "a" share one record.
  PrivateState::Source& s = priv.source[issti == 'n' ? 1 : 2];
  switch (action) {
    case 'b':
      // Both sources are cleared, whichever one issti names.
      priv.source[1] = PrivateState::Source{};
      priv.source[2] = PrivateState::Source{};
      return;
    case 's':
      // The line count is not part of a save, so curlno from the caller is ignored and counting
      // goes on undisturbed.
      s.errch = errch;
      s.errlno = errlno;
      s.errcno = errcno;
      return;
    case 'i':
      // The count is raised before it is returned, so the first line after "b" is number 1.
      curlno = ++s.curlno;
      return;
    case '?':
      errch = s.errch;
      errlno = s.errlno;
      errcno = s.errcno;
      curlno = s.curlno;
      return;
    case 'L':
      curlno = s.curlno;
      return;
    default:
      program_error("KQSTIL", cat_text("E-Unexpected ACTION=", std::string_view(&action, 1)), errmes);
  }
}

void kqsefo(bool efo) {
  // The full setter does not write to its buffer, so no message is lost by dropping it; the same
  // holds for kqswer below.
  ErrorText unused;
  kqsefo(efo, unused);
}

void kqswer(bool iswerr) {
  ErrorText unused;
  kqswer(iswerr, unused);
}

// Run this after kqrun_reset, which would turn these defaults back into "?". No call to kqssil or
// kqsstp is made here. kqsil treats a "?" as an error, so the silent flag has to be set before it
// is read.
void kqstrt_defaults(ErrorText& errmes) {
  // 11. LOG off.
  kqslog(false, 0, " ", errmes);
  // 12. Defaults of run control.
  kqsrec(true, errmes);
  kqsscc(false, errmes);
  kqsfpr(true, errmes);
  kqscmf(false, errmes);
  kqssti('n', 0, errmes);
  kqssif(false, 0, errmes);
  kqseha("on", errmes);
  kqsefo(true, errmes);
  kqseci(true, errmes);
  kqsrpt(false, 0, errmes);
  kqswer(false, errmes);
  kqstlf(true, errmes);
  // Both switches on are stored as "Y".
  kqsclf(true, true, errmes);
  // 13. No files to delete at the end.
  {
    // With off false, kqdfro reads neither unit nor name; they only fill the parameter list.
    bool off = false;
    std::int32_t unit = 0;
    FixedText<512> name;
    kqdfro("so", off, unit, std::span<char>(name.data(), name.size()), errmes);
    kqdfro("se", off, unit, std::span<char>(name.data(), name.size()), errmes);
  }
  // 14-15.
  kqscmp(errmes);
  {
    // The default is to stop at a duplicate header, with none met so far; this call also clears
    // the remembered first file.
    char dupfat = 'd', dupocc = 'n';
    kqdphs("s", dupfat, dupocc, 0, errmes);
  }
}
