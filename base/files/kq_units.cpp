// The unit table of the run and its reports, on top of the record I/O layer.
#include "base/files/kq_units.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "base/core/run_end.hpp"
#include "base/platform/platform.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace kv = kqbas1_variables;

namespace kq_units_detail {

// Unit numbers start just above 50, so unit 51 is position 1 and unit 50 gives 0. Position 0 is
// never an entry of the table, which lets callers use it as "not found".
int position_of(std::int32_t unit) {
  const std::int32_t i = unit - 50;
  return i >= 1 && i <= kv::mmaxun ? i : 0;
}

// The sign takes a column: -12345 just fits, while -123456 and 1234567 become six asterisks.
std::string i6(std::int64_t value) {
  std::string s = std::to_string(value);
  if (s.size() > 6) return "******";
  return std::string(6 - s.size(), ' ') + s;
}

// The casts to unsigned char are needed because tolower is undefined for negative values other
// than EOF, which a plain char above 127 can be.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace kq_units_detail

using namespace kq_units_detail;

namespace {

// Stores the text in errmes before stopping, so the caller's variable and the stop report agree.
// The throw keeps the noreturn promise, on which kquni2 relies: it uses pos right after the check
// for 0.
[[noreturn]] void table_stop(std::string_view caller, ErrorText& errmes, std::string_view text, std::int32_t type) {
  errmes = text;
  termination::error_stop(caller, errmes.trimmed(), type);
  throw RunEnd{1};  // error_stop returns only in situations that cannot arise here
}

}  // namespace

void kquni2(std::string_view action_in, std::int32_t& lunit, std::span<char> undesc, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQUNI2");
  // Filled at each call, so the search by number below works even before "begin" has been given.
  for (int i = 1; i <= kv::mmaxun; ++i) kv::kqunitnumber[i] = 50 + i;
  const std::string_view action = trim_right(action_in);
  if (action == "w?") {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" KQUNI2 called with invalid action = (w?)"));
    table_stop("KQUNI2", errmes, "E - bad KQUNIT action (w?)", termination::prog_err_id);
  }
  if (action == "begin") {
    for (int i = 1; i <= kv::mmaxun; ++i) {
      kv::unitalloc[i] = false;
      kv::istempcopyopen[i] = '?';
    }
    return;
  }
  if (action == "new") {
    // The lowest free position wins, so a number given back by "end" is handed out again before
    // higher ones: with 51 and 53 taken, the answer is 52.
    for (int i = 1; i <= kv::mmaxun; ++i) {
      if (kv::unitalloc[i]) continue;
      kv::unitalloc[i] = true;
      lunit = kv::kqunitnumber[i];
      kv::unitwidth[i] = kv::unitwide;
      kv::undsc[i] = std::string_view(undesc.data(), std::min<std::size_t>(undesc.size(), kv::llundesc));
      kv::istempcopyopen[i] = 'n';
      kv::kqishafile[i] = false;
      return;
    }
    table_stop("KQUNI2", errmes, "E - No unit numbers left", termination::user_err_id);
  }
  // Every other action works on the position of an existing unit number.
  int pos = 0;
  for (int i = 1; i <= kv::mmaxun; ++i) {
    if (kv::kqunitnumber[i] == lunit) {
      pos = i;
      break;
    }
  }
  // A number outside the table ends the run here, so the actions below can index the arrays with
  // pos unchecked.
  if (pos == 0) table_stop("KQUNI2", errmes, "E - LUNIT does not exist", termination::user_err_id);
  if (kv::kqunitnumber[pos] != lunit) {
    table_stop("KQUNI2", errmes, "E-Unexpected KQUnitNumber(POS)", termination::prog_err_id);
  }
  // Writes the whole of undesc, cutting a longer text and padding a shorter one with blanks, so
  // nothing of the caller's earlier text remains.
  auto fill = [&](std::string_view text) {
    for (std::size_t k = 0; k < undesc.size(); ++k) undesc[k] = k < text.size() ? text[k] : ' ';
  };
  if (action == "end") {
    kv::unitalloc[pos] = false;
    kv::istempcopyopen[pos] = '?';
    // The mark is cleared here and again by "new", so it does not pass to the next user of the
    // number.
    kv::kqishafile[pos] = false;
  } else if (action == "width") {
    // The width replaces the unit number in lunit, so a caller that still needs the number must
    // pass a copy. This test has to precede the one for a leading "w", which would take "idth" for
    // the digits.
    lunit = kv::unitwidth[pos];
  } else if (!action.empty() && action[0] == 'w') {
    // "w" and digits: the new width, at most unitnwide, read as kqchti reads integers.
    std::int32_t width = 0;
    kqchti(action.substr(1), width, errmes);
    kv::unitwidth[pos] = std::min(width, kv::unitnwide);
  } else if (action == "desc") {
    fill(kv::undsc[pos].view());
  } else if (action == "tempcopy") {
    kv::istempcopyopen[pos] = 'y';
  } else if (action == "nottempc") {
    kv::istempcopyopen[pos] = 'n';
  } else if (action == "tempc?") {
    // "begin" and "end" leave '?' here, so asking about a unit not handed out leads to the stop
    // below, with "z" in undesc.
    const char c = kv::istempcopyopen[pos];
    if (c == 'y' || c == 'n') {
      fill(std::string_view(&c, 1));
      return;
    }
    fill("z");
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" "));
    kq_output::kq_to_out('t', 0, "KQUNI2. ACTION=tempc?. UNIT=", i6(lunit), ". UNDESC=", kv::undsc[pos].view());
    table_stop("KQUNI2", errmes, cat_text("E-Unexpected value \"", std::string_view(&c, 1), "\" in IsTempCopyOpen array"),
               termination::prog_err_id);
  } else {
    table_stop("KQUNI2", errmes, cat_text("E - Unexpected Action - ", action), termination::user_err_id);
  }
}

// Works on a copy of undesc, so whatever kquni2 writes there is lost. Use the span form for "desc"
// and "tempc?".
void kquni2(std::string_view action, std::int32_t& lunit, std::string_view undesc, ErrorText& errmes) {
  std::string work(undesc);
  kquni2(action, lunit, std::span<char>(work.data(), work.size()), errmes);
}

void kqunit(std::string_view action, std::int32_t& lunit, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQUNIT");
  const std::string_view a = trim_right(action);
  if (a == "desc" || a == "tempcopy" || a == "nottempc" || a == "tempc?") {
    table_stop("KQUNIT", errmes, cat_text("E-Unexpected ACTION:", action), termination::prog_err_id);
  }
  char blanks[kv::llundesc] = {' ', ' ', ' ', ' ', ' ', ' '};
  kquni2(action, lunit, std::span<char>(blanks), errmes);
}

// The unit must belong to the table, since the "desc" request stops the run for other numbers.
void kqtun(std::int32_t lunit) {
  kq_callinfo::Frame frame("KQTUN");
  ErrorText own;
  char desc[kv::llundesc];
  // kquni2 takes the unit by reference, so it is given a copy.
  std::int32_t unit = lunit;
  kquni2("desc", unit, std::span<char>(desc), own);
  const std::string_view d(desc, sizeof desc);
  if (own(1) == ' ' && !trim_right(d).empty()) kq_output::kq_to_out('t', 0, "  [Unit is ", d, "]");
  const fio::UnitInquiry q = fio::inquire_unit(lunit);
  if (q.iostat == 0 && q.access != "UNDEFINED") {
    kq_output::kq_to_out('t', 0, "  File is: ", q.name);
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" "));
  }
}

// A connected unit returns at once with errmes untouched. Otherwise isfileattached stays false,
// and the outcome depends on erroriffail and on whether an error or a stop is already under way.
void kqflatun(std::int32_t thisunit, bool erroriffail, std::string_view typeerroriffail, bool& isfileattached,
              ErrorText& errmes) {
  kq_callinfo::Frame frame("KQFLATUN");
  bool stopping = false;
  kqistp(stopping);
  // Taken before errmes can change: an earlier error keeps its text, and the missing file is then
  // printed without a second stop.
  const bool earlier = is_error(errmes);
  isfileattached = false;
  const fio::UnitInquiry q = fio::inquire_unit(thisunit);
  // The record layer gives the terminal units 0, 5 and 6 an access word too, so they count as
  // attached although they have no file name.
  if (q.iostat == 0 && q.access != "UNDEFINED") {
    isfileattached = true;
    return;
  }
  if (!erroriffail) return;
  const std::string n = std::to_string(thisunit);
  if (earlier || stopping) {
    kq_output::kq_to_out('t', 0, "[KQFLATUN. %% There is no file connected to unit ", n, "]");
  } else {
    kq_output::kq_to_out('t', 0, "[ %% There is no file connected to unit ", n, "]");
  }
  kqtun(thisunit);
  if (earlier || stopping) return;
  errmes = "E-No file connected to unit";
  // Only the exact text "fatal" selects the user error; "FATAL" gives the program error.
  termination::error_stop("KQFLATUN", errmes.trimmed(),
                          typeerroriffail == "fatal" ? termination::user_err_id : termination::prog_err_id);
}

void kqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQIEFN");
  const fio::UnitInquiry q = fio::inquire_unit(filun);
  const std::string name = q.name.substr(0, std::min<std::size_t>(q.name.size(), 522));
  // A unit without a file has an empty name and comes here too, even with a status of 0. When
  // errmes already holds an error, nothing is printed and that error is kept.
  if (q.iostat != 0 || trim_right(name).empty()) {
    if (is_error(errmes)) return;
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" "));
    kq_output::kq_to_out('t', 0, "   ** INQUIRE ERROR on unit number ", i6(filun), ".");
    kq_output::kq_to_out('t', 0, "      (IOSTAT value is ", i6(q.iostat), ".)");
    kqtios(q.iostat);
    errmes = "E-INQUIRE ERROR";
    peretm("KQIEFN", errmes.view());
    return;
  }
  say_file_named(outun, name, mes, errmes);
}

// Puts message and name on one line if they fit, else on two. The limit of 71 leaves out the
// punctuation: 6 characters for the terminal and 8 for another unit, hence the extra 2 there, so a
// single line has at most 77 in both cases. With a message of 30 and a name of 41, the terminal
// gets one line and a file two.
void say_file_named(std::int32_t outun, std::string_view name, std::string_view mes, ErrorText& errmes) {
  const std::string_view nm = trim_right(name.substr(0, std::min<std::size_t>(name.size(), 522)));
  const std::size_t k = nm.size();
  std::string first, second;
  if (outun == 0) {
    if (mes.size() + k <= 71) {
      first = cat_text("(", mes, " '", nm, "'.)");
    } else {
      first = cat_text("(", mes);
      second = cat_text(" '", nm, "'.)");
    }
  } else if (mes.size() + k + 2 <= 71) {
    first = cat_text("! (", mes, " '", nm, "'.)");
  } else {
    first = cat_text("! (", mes);
    second = cat_text("! '", nm, "'.)");
  }
  kq_output::kq_to_out('u', outun, first);
  if (second.empty()) return;
  // With an error standing, the second line goes out by the same route as the first; otherwise it
  // takes another route and one more leading blank.
  if (is_error(errmes)) {
    kq_output::kq_to_out('u', outun, second);
  } else {
    kq_output::kq_to_out(outun == 0 ? 't' : 'f', outun, cat_text(" ", trim_right(second)));
  }
}

void kqtios(std::int32_t iostat) {
  kq_callinfo::Frame frame("KQTIOS");
  // A message already saved in iomsgstring takes precedence over the status; the switch serves
  // only when that is blank.
  std::string text(kv::iomsgstring.trimmed());
  if (text.empty()) {
    switch (iostat) {
      case -1: text = "end-of-file condition occurred"; break;
      case -2: text = "end-of-record condition occurred (?nonadvancing read?)"; break;
      case 5001: text = "Tried formatted or unf read from opposite file type"; break;
      case 5008: text = "Tried to read past end-of-file record"; break;
      case 5016: text = "Attempted to read more data than exists in a record"; break;
      // A status without a text here, 0 included, prints nothing, not even the heading.
      default: return;
    }
  }
  kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" "));
  kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char("%% fio record I/O library error message is:"));
  kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(text));
  kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(" "));
}

namespace kqbas1_procedures {

// A unit outside the table is silently ignored. Set the mark after "new", which clears it.
void setkqishafile(std::int32_t unit, bool isha) {
  if (const int pos = position_of(unit)) kv::kqishafile[pos] = isha;
}

// The test for 0 comes first, so a unit outside the table answers false without the array being
// read.
bool getkqishafile(std::int32_t unit) {
  const int pos = position_of(unit);
  return pos != 0 && kv::kqishafile[pos];
}

}  // namespace kqbas1_procedures
