// The "xfile" statement parser: qualifiers in order, the logical name, the actual name and the
// information text.
#include "runtime/extra/file_statement.hpp"

#include <string>

#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_statements.hpp"

namespace {

// Parses one "xfile" statement as a state machine: parse() reads a token per turn and passes it to
// the handler of the current state, which picks the next state or ends the loop by returning
// false. The handlers write straight into file-table entry n_, one past the last counted entry.
// That entry starts to count only when after_name() meets ";" with jqsdec::kqok still true. Many
// errors are only reported and the parse goes on, so one statement can yield several messages.
enum class State { name, qualifier, list, equals, separator, after_name };

// One object serves one statement. The outputs are held by reference, and n_ is fixed at
// construction, so it still names the same entry once numfl itself has been raised.
class FileParser {
 public:
  FileParser(bool& eof, std::int32_t& flnum, FixedText<80>& fllab, const StatementContext& sc, ErrorText& errmes)
      : eof_(eof), flnum_(flnum), fllab_(fllab), sc_(sc), errmes_(errmes), n_(jqxqcom1::numfl + 1) {}

  void parse() {
    using namespace jqxqcom1;
    // The entry may hold leftovers of a statement that failed, since numfl was not raised then and
    // the same slot comes up again. "und" and "u" mean origin and form not given: qualifier() uses
    // them to detect repeats and name() replaces them with defaults.
    fltyp(n_) = "und";
    flfm(n_) = "u";
    fltoo(n_) = "";
    flspsp(n_) = "";
    flanam(n_) = "";
    fllab_ = "";
    eof_ = false;
    for (;;) {
      jqsnt2(false, tk_, sc_, errmes_);
      bool go_on = true;
      switch (state_) {
        case State::name: go_on = name(); break;
        case State::qualifier: go_on = qualifier(); break;
        case State::list: go_on = list(); break;
        case State::equals: go_on = equals(); break;
        case State::separator: go_on = separator(); break;
        case State::after_name: go_on = after_name(); break;
      }
      // False means either a finished statement or an abandoned one; flnum_ is changed only in the
      // finished, error-free case.
      if (!go_on) return;
    }
  }

 private:
  bool refuse(std::string_view message) {
    refuse_token(tk_, message, eof_, sc_, errmes_);
    return false;
  }
  void semantic(std::string_view message) { semantic_error(tk_.sttok, message, sc_, errmes_); }
  void syntax(std::string_view message) { syntax_error(tk_.sttok, message, sc_, errmes_); }

  // This state is entered at the start and again after the qualifier list; list_read_ keeps a
  // second "(" from opening another list.
  bool name() {
    using namespace jqxqcom1;
    if (tk_.is_op("(") && !list_read_) {
      state_ = State::qualifier;
      return true;
    }
    if (tk_.type == 'n' || tk_.type == 'd') {
      // Defaults are filled in once the list can no longer change them. Without qualifiers the
      // entry becomes "old", "h" and no order; with (new, text) it becomes "new", "t" and order
      // "row".
      if (fltyp(n_) == "und") fltyp(n_) = "old";
      if (flfm(n_) == "u") flfm(n_) = "h";
      if (fltoo(n_).blank() && fltyp(n_) == "new" && flfm(n_) == "t") fltoo(n_) = "row";
      bool isok = true;
      FixedText<256> message;
      kqchname("logical file", tk_.text(), false, isok, text_out(message), errmes_);
      if (!isok) syntax(cat_text(" ", message.trimmed()));
      bool found = false;
      std::int32_t pos = 0;
      // Only entries 1 to numfl are searched, so the entry being built cannot match itself. A
      // duplicate is reported, yet the name is stored and the rest of the statement is still read.
      gicfd(tk_.text(), mmnfl, fllnam, 1, numfl, found, pos, errmes_);
      if (found) semantic(" This has already been used as a logical file name.");
      fllnam(n_) = tk_.text();
      // "u" stands until after_name() reads an actual file name and changes it to "a".
      flstat(n_) = "u";
      state_ = State::after_name;
      return true;
    }
    if (tk_.type == 'o') {
      syntax(cat_text(" ", tk_.text(), " is reserved as an operator. It cannot be used as the name of a FILE."));
      base_hooks::manreftt("kqd2.4.2.1", "[See Section 4.2.1 of KQD-2.]", errmes_);
      return false;
    }
    return refuse(list_read_ ? " Expected logical file name." : " Expected logical file name or '('.");
  }

  bool qualifier() {
    using namespace jqxqcom1;
    if (tk_.type != 'n')
      return refuse(" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\\\\n"
                    "  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.");
    const bool origin_given = !(fltyp(n_) == "und");
    const bool form_given = !(flfm(n_) == "u");
    // Taken from the qualifiers read so far, so order matters: (new, text, sse) is accepted, while
    // in (sse, new, text) the word SSE is refused because origin and form are still unset.
    const bool new_text = fltyp(n_) == "new" && flfm(n_) == "t";
    if (tk_.is_word("OLD") || tk_.is_word("NEW")) {
      if (origin_given)
        semantic(" File origin [OLD/NEW] has already been specified.");
      else
        fltyp(n_) = tk_.is_word("OLD") ? "old" : "new";
    } else if (tk_.is_word("FOR_UPDATES")) {
      if (origin_given) semantic(" File origin [OLD/NEW] has already been specified.");
      semantic(" File qualifier FOR_UPDATES is not allowed in \"extra\" statements.");
      // Storing an origin despite the error makes a later OLD or NEW count as a repeat.
      fltyp(n_) = "wuv";
    } else if (tk_.is_word("HEADER") || tk_.is_word("TEXT")) {
      if (form_given)
        semantic(" File form [HEADER/TEXT/GAMS] has already been specified.");
      else
        flfm(n_) = tk_.is_word("HEADER") ? "h" : "t";
    } else if (tk_.is_word("GAMS")) {
      // GAMS records its form even when refused, like FOR_UPDATES its origin.
      if (form_given)
        semantic(" File form [HEADER/TEXT/GAMS] has already been specified.");
      else if (!(fltyp(n_) == "new"))
        semantic(" This is only valid for a NEW file.");
      flfm(n_) = "g";
    } else if (const std::string_view order = order_of(); !order.empty()) {
      if (!new_text) {
        semantic(" This is only valid for a NEW, TEXT file.");
      } else if (!fltoo(n_).blank()) {
        semantic("Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] has already been specified.");
      } else {
        fltoo(n_) = order;
        // Both spreadsheet orders start with a comma as separator; SEPARATOR can replace it later
        // in the list.
        if (order == "sso" || order == "sse") flspsp(n_) = ",";
      }
    } else if (tk_.is_word("SEPARATOR")) {
      // These checks only report. The state still moves to equals, so that the "=" and the quoted
      // character are consumed as part of the qualifier.
      if (!(fltoo(n_) == "sso" || fltoo(n_) == "sse"))
        semantic(" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order.");
      else if (separator_given_)
        semantic("Spreadsheet output separator character has already been specified.");
      state_ = State::equals;
      // Returns ahead of the count below, because separator() counts this qualifier once its value
      // has been read.
      return true;
    } else {
      return refuse(" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\\\\n"
                    "  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.");
    }
    ++qualifiers_;
    state_ = State::list;
    return true;
  }
  // Gives the code kept in fltoo, or an empty view when the token is not an order word, which lets
  // qualifier() go on to its next test.
  std::string_view order_of() const {
    if (tk_.is_word("COL_ORDER")) return "col";
    if (tk_.is_word("ROW_ORDER")) return "row";
    if (tk_.is_word("SPREADSHEET")) return "sso";
    if (tk_.is_word("SSE")) return "sse";
    return {};
  }

  bool list() {
    if (tk_.is_op(",")) {
      state_ = State::qualifier;
      return true;
    }
    if (tk_.is_op(")")) {
      list_read_ = true;
      state_ = State::name;
      return true;
    }
    // The count affects only the wording: after four qualifiers, such as NEW, TEXT, SSE and
    // SEPARATOR, a comma is no longer suggested, though the test above would still accept one.
    return refuse(qualifiers_ > 3 ? " Expected ')'." : " Expected ',' or ')'.");
  }

  bool equals() {
    if (!tk_.is_op("=")) return refuse(" Expected '=' following 'SEPARATOR'.");
    state_ = State::separator;
    return true;
  }

  bool separator() {
    if (tk_.type != 'q') return refuse(" Expecting \"<ch>\" - SEPARATOR character.");
    bool tab = false;
    // The comparison gets an ErrorText of its own, so it cannot disturb errmes_.
    ErrorText e;
    icceq2(tk_.text(), "TAB", tab, e);
    // Length decides first: "," has length 1 and is stored as it is, "TAB" becomes the tab
    // character, and any other text is an error that leaves the earlier separator in place.
    if (tk_.ltoken == 1)
      jqxqcom1::flspsp(n_) = tk_.text();
    else if (tab)
      jqxqcom1::flspsp(n_) = std::string(1, machine_facts::tab_char());
    else
      semantic(" The SEPARATOR must be a single character or \"TAB\".");
    separator_given_ = true;
    ++qualifiers_;
    state_ = State::list;
    return true;
  }

  // The state does not change here: actual name and information may come in either order, and both
  // are optional. A repeat is a syntax error, but the first value is kept and reading continues up
  // to ";".
  bool after_name() {
    using namespace jqxqcom1;
    if (tk_.type == 'q') {
      if (actual_read_) {
        syntax(" More than one actual file name given. All but the first are ignored.");
      } else {
        if (tk_.ltoken > 40) syntax(" Actual file names are restricted to 40 characters.");
        flanam(n_) = tk_.text();
        flstat(n_) = "a";
        actual_read_ = true;
      }
      return true;
    }
    if (tk_.type == 'i') {
      if (info_read_) {
        syntax(" More than one lot of information given.  All but the first are ignored.");
      } else {
        fllab_ = tk_.text();
        info_read_ = true;
      }
      return true;
    }
    if (tk_.is_op(";")) {
      // The entry is committed here. If kqok is false, numfl and flnum_ keep their values and the
      // next statement overwrites the slot.
      if (jqsdec::kqok) {
        numfl = n_;
        flnum_ = n_;
      }
      return false;
    }
    if (actual_read_ && info_read_) return refuse(" Expected ';'.");
    if (actual_read_) return refuse(" Expected information or ';'.");
    if (info_read_) return refuse(" Expected actual file name or ';'.");
    return refuse(" Expected actual file name, information or ';'.");
  }

  bool& eof_;
  std::int32_t& flnum_;
  FixedText<80>& fllab_;
  const StatementContext& sc_;
  ErrorText& errmes_;
  const std::int32_t n_;
  Token tk_;
  State state_ = State::name;
  bool list_read_ = false;
  bool separator_given_ = false;
  bool actual_read_ = false;
  bool info_read_ = false;
  std::int32_t qualifiers_ = 0;
};

}  // namespace

void jqsfl(bool& eof, std::int32_t& flnum, FixedText<80>& fllab, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSFL");
  FileParser(eof, flnum, fllab, sc, errmes).parse();
}
