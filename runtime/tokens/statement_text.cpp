// The statement printer: items decoded with jqnxt3, turned into pieces of model text with the
// names of the model tables and laid out in lines of 75 columns (text from column 6).
#include "runtime/tokens/statement_text.hpp"

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/shared_state.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/jqstack.hpp"

using tokens_detail::stop;

namespace {

// Decodes a stretch of packed records item by item and prints it as readable model text. jqcndm2
// checks caller and mode, resets the stack of condition modes and hands over to Printer::run,
// which loops over jqnxt3 and item_text. item_text turns an item into pieces, the append methods
// place them in the 75-column line buffer, and write_line sends finished lines to the terminal,
// the information file or the output unit, as the mode says. Failed checks leave through fail,
// whose Stopped exception jqcndm2 catches, with the text left in errmes.
constexpr std::string_view routine = "JQCNDM2";
constexpr std::int32_t width = 75;
constexpr std::int32_t mapping_room = 50;

// Set when a stop has been made; the printer then returns at once.
struct Stopped {};

// Records the error and then unwinds, so code after a failed check can rely on the check and
// callers need no return.
[[noreturn]] void fail(ErrorText& errmes, std::string_view text,
                       std::int32_t kind = termination::prog_err_id) {
  stop(routine, errmes, text, kind);
  throw Stopped{};
}

// A name without trailing blanks and with at least one character.
std::string name_text(std::string_view name) {
  const std::string_view t = trim_right(name);
  return t.empty() ? std::string(" ") : std::string(t);
}

// An index-pointer number as two digits with a leading zero ("**" when it does not fit).
std::string two_digits(std::int32_t n) {
  if (n < 0 || n > 99) return "**";
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string signed_text(std::int32_t value, ErrorText& errmes) {
  std::array<char, 16> buf{};
  std::int32_t len = 0;
  kqistc(value, std::span<char>(buf), len, errmes);
  return std::string(buf.data(), static_cast<std::size_t>(len));
}

// Lives for one printing call and carries the line buffer, bracket level and pending output
// between items. It keeps references to the tables and to errmes, so both must outlive it.
class Printer {
 public:
  Printer(std::string_view caller, std::string_view mode, std::int32_t outun, const TokenTables& tables,
          ErrorText& errmes)
      : morva_(text_equal(caller, "morva")), mode_(mode), outun_(outun), t_(tables), errmes_(errmes) {}

  void run(std::int32_t unit, std::int32_t maxsiz, TextArrayView array, std::int32_t stpos, std::int32_t endpos);

 private:
  // ---- names by number, each held to its table ----
  std::string index_name(std::int32_t n) const {
    // Bounded by the table of names, not by numin: the extra-statement driver resets numin to 0 for
    // its own index names, while the model's names stay in the table for the reports after it.
    if (n < 1 || n > t_.innam.count) fail(errmes_, "E-Index number out of range");
    return name_text(t_.innam(n));
  }
  std::string set_name(std::int32_t n) const {
    if (n < 1 || n > t_.numst || n > t_.stnam.count) fail(errmes_, "E-Set number out of range");
    return name_text(t_.stnam(n));
  }
  std::string coefficient_name(std::int32_t n, std::string_view what) const {
    if (n < 1 || n > t_.numcs || n > t_.csnam.count) fail(errmes_, cat_text("E-", what, " number out of range"));
    return name_text(t_.csnam(n));
  }
  std::string variable_name(std::int32_t n) const {
    // The number mmnvc + 1 has no table entry and prints as Zero, so it is handled before the
    // range check.
    if (n == t_.mmnvc + 1) return "Zero";
    if (n < 1 || n > t_.numvc || n > t_.vcnam.count) fail(errmes_, "E-Variable number out of range");
    return name_text(t_.vcnam(n));
  }
  // The index of a quantifier or sum: its name, or "*" and the pointer's two digits.
  std::string quantifier_index(std::int32_t tkindn) const {
    return tkindn < 0 ? cat_text("*", two_digits(-tkindn)) : index_name(tkindn);
  }

  // ---- lines ----
  void write_line();
  // Columns count from 1, and the piece replaces as many characters as it is long, so line_ keeps
  // its 75 characters. The fit is checked by the append methods.
  void put(const std::string& piece) {
    line_.replace(static_cast<std::size_t>(chpos_ - 1), piece.size(), piece);
    chpos_ += static_cast<std::int32_t>(piece.size());
  }
  void append_simple(const std::string& piece) {
    const auto numadd = static_cast<std::int32_t>(piece.size());
    if (numadd > width) fail(errmes_, "E-NUMADD too long");
    // A piece is kept whole. At column 70 five characters still fit, since 75 is not above the
    // width, while six start a new line. From column 6 at most 70 characters are accepted: 6 + 70
    // gives 76, the largest position allowed.
    if (chpos_ + numadd > width) new_line();
    if (chpos_ + numadd > width + 1) fail(errmes_, "E-NUMADD too long");
    put(piece);
  }
  void append_argument_piece(const std::string& piece) {
    const auto numadd = static_cast<std::int32_t>(piece.size());
    if (numadd > 37 || chpos_ + numadd > width) {
      new_line();
      if (numadd + 6 > width + 1) fail(errmes_, "E-NUMADD too long");
    }
    put(piece);
  }
  void new_line() {
    write_line();
    line_.assign(static_cast<std::size_t>(width), ' ');
    chpos_ = 6;
  }
  void finish() {
    // At column 6 nothing has been added since the last break, so no blank line is written. A held
    // FIL line goes out last, without a line end.
    if (chpos_ > 6) write_line();
    if (fil_pending_) kq_output::kq_to_out('f', outun_, fil_line_);
  }

  // ---- items ----
  void item_text(const TokenItem& item, std::int32_t pos);
  void arguments(const TokenItem& item, std::string head, std::string_view closing);
  std::string argument_text(const TokenItem& item, std::size_t k, std::size_t first_map);
  void push_mode(char m);
  void ignored(const TokenItem& item, std::int32_t pos);

  bool morva_;
  FixedText<3> mode_;
  std::int32_t outun_;
  const TokenTables& t_;
  ErrorText& errmes_;
  std::string line_ = std::string(static_cast<std::size_t>(width), ' ');
  // Next free column, counted from 1; it is 6 on an empty line and 76 at most, when the line is
  // full.
  std::int32_t chpos_ = 6;
  std::int32_t brtype_ = 1;
  bool fil_pending_ = false;
  std::string fil_line_;
};

void Printer::write_line() {
  // Only the columns filled so far are taken; chpos_ is left alone, so new_line has to reset it.
  const std::string text = line_.substr(0, static_cast<std::size_t>(chpos_ - 1));
  const bool ter = mode_ == "TER" || mode_ == "BOT";
  const bool inf = mode_ == "INF" || mode_ == "BOT";
  if (ter) kq_output::kq_to_out('t', 0, " ", text.substr(0, 5), trim_right(std::string_view(text).substr(5)), "\\\\n");
  if (inf) {
    // "(5X, A,/)": five blanks and the line, then an empty record.
    std::vector<std::string> records;
    const fio::OutItem items[] = {std::string_view(text)};
    int ios = fio::write_formatted("(5X, A,/)", items, records);
    for (const std::string& r : records)
      if (ios == 0) ios = fio::write_line(jqunits::infun, r);
    if (ios != 0) {
      errmes_ = "E-Write to the statement information file failed";
      termination::error_stop(routine, errmes_.view(), termination::write_err_id, ios, jqunits::infun);
      throw Stopped{};
    }
  }
  if (mode_ == "FIL") {
    // The last line of a call has no line end of its own.
    if (fil_pending_) kq_output::kq_to_out('f', outun_, fil_line_, "\\\\n");
    fil_line_ = std::string(trim_right(text));
    fil_pending_ = true;
  }
}

// Remembers what the open condition belongs to: a for a quantifier, s for a sum and its kin, e for
// IF. ECOND pops the entry to pick the text that ends the condition.
void Printer::push_mode(char m) {
  ErrorText e;
  if (jqstack::tpmosk >= jqstack::mmmosk) {
    const std::int32_t more = jqstack::mmmosk + 1;
    jqstack::jqamok("d", more, more, e);
    if (is_error(e)) throw Stopped{};
  }
  ++jqstack::tpmosk;
  jqstack::mosk(jqstack::tpmosk) = std::string_view(&m, 1);
}

// Mappings wrap the index from the outside in. With mappings F and G, index r, offset -1 and a
// mapping offset -2 on G, the text is F(G(r-1)-2): names in stored order, closing brackets in
// reverse, each followed by its own offset if not zero. FIRST_MAP is where this argument's
// mappings start in the arrays shared by the whole item.
std::string Printer::argument_text(const TokenItem& item, std::size_t k, std::size_t first_map) {
  std::string s;
  const auto maps = static_cast<std::size_t>(item.nstmap[k]);
  for (std::size_t j = 0; j < maps; ++j) s += cat_text(coefficient_name(item.stmap[first_map + j], "Mapping"), "(");
  const char kind = item.isinel[k](1);
  const std::int32_t n = item.ieint[k];
  const std::int32_t offset = item.ieos[k];
  if (kind == 'i') {
    s += index_name(n);
    if (offset != 0) s += signed_text(offset, errmes_);
  } else if (kind == 'e') {
    if (offset != 0) fail(errmes_, "E-No offset with element");
    const std::int32_t set = item.elstn[k];
    if (set < 1 || set > static_cast<std::int32_t>(t_.stadd.size())) fail(errmes_, "E-Set number out of range");
    // In a set whose first element is at position 11, element n is at 11 + n - 1, so n = 3 gives
    // 13.
    const std::int32_t eltpos = t_.stadd[static_cast<std::size_t>(set - 1)] + n - 1;
    std::string element;
    // One caller reads element names from a file record, the other finds them in the table in
    // memory, so only the latter is held to a table bound.
    if (morva_) {
      std::array<char, 12> rec{};
      jqgtrc(jqunits::eltun, eltpos, std::span<char>(rec), errmes_);
      if (is_error(errmes_)) throw Stopped{};
      element = name_text(std::string_view(rec.data(), rec.size()));
    } else {
      if (eltpos < 1 || eltpos > t_.mmel || eltpos > t_.stel.count) fail(errmes_, "E-Unexpected eltpos");
      element = name_text(t_.stel(eltpos));
    }
    s += cat_text("\"", element, "\"");
  } else if (kind == '*') {
    s += cat_text("*", two_digits(n));
    if (offset != 0) s += signed_text(offset, errmes_);
  } else {
    fail(errmes_, "E-Invalid ISINEL value", termination::user_err_id);
  }
  for (std::size_t j = maps; j-- > 0;) {
    s += ")";
    if (item.mapos[first_map + j] != 0) s += signed_text(item.mapos[first_map + j], errmes_);
  }
  return s;
}

// The pieces of an item with an argument list: the head and the first argument, then one piece per
// further argument, the last one followed by CLOSING.
void Printer::arguments(const TokenItem& item, std::string head, std::string_view closing) {
  // Runs ahead by each argument's mapping count, so arguments with 2, 0 and 1 mappings start at 0,
  // 2 and 2.
  std::size_t first_map = 0;
  // X(i,j) gives the pieces "X(i," and "j)", so a line can break only between arguments. An empty
  // list would print nothing, not even the head, which is why item_text tests tkvnie beforehand.
  for (std::int32_t k = 1; k <= item.tkvnie; ++k) {
    const auto a = static_cast<std::size_t>(k - 1);
    std::string piece = k == 1 ? head : std::string();
    piece += argument_text(item, a, first_map);
    first_map += static_cast<std::size_t>(item.nstmap[a]);
    piece += k < item.tkvnie ? std::string(",") : std::string(closing);
    append_argument_piece(piece);
  }
  // Position 76 means the line is full, so the next item starts on a fresh one.
  if (chpos_ > width) new_line();
}

void Printer::ignored(const TokenItem& item, std::int32_t pos) {
  const bool op = item.tktp == "op";
  const std::string first =
      cat_text("\\\\n %%W Record number ", std::to_string(pos), " ignored. TKTP is '", item.tktp.trimmed(), "'.");
  const std::string second = cat_text("  [TKOP=\"", item.tkop.trimmed(), "\"]");
  if (mode_ == "TER") {
    kq_output::kq_to_out('t', 0, first);
    if (op) kq_output::kq_to_out('t', 0, second);
  } else if (mode_ == "BOT" || mode_ == "INF") {
    kq_output::kq_to_out('b', jqunits::infun, first);
    if (op) kq_output::kq_to_out('b', jqunits::infun, second);
  }
  // An unknown item is a warning, not a stop: errmes gets the text in every mode, while FIL prints
  // no message.
  termination::kqwrn("in", 1);
  errmes_ = "W-Unexpected token encountered in JQCNDM2";
}

void Printer::item_text(const TokenItem& item, std::int32_t pos) {
  const FixedText<2>& tp = item.tktp;
  if (tp == "rv") {
    std::string name;
    if (item.tkint >= 1) {
      name = coefficient_name(item.tkint, "Coefficient");
    } else if (morva_) {
      fail(errmes_, "E-Expecting tkint greater than 0");
    } else if (aritherror::currentigtp == "as") {
      name = "Assertion";
    } else if (aritherror::currentigtp == "st") {
      name = "Data dependent set";
    } else {
      fail(errmes_, "E-unexpected currentIGTP with tkint<0");
    }
    if (item.tkvnie < 1) return append_simple(name);
    return arguments(item, cat_text(name, "("), ")");
  }
  if (tp == "vv") {
    const std::string name = variable_name(item.tkint);
    if (item.tkvnie < 1) return append_simple(name);
    return arguments(item, cat_text(name, "("), ")");
  }
  if (tp == "$p" || tp == "ie") {
    if (item.tkvnie != 1) fail(errmes_, "E-Expect 1");
    if (tp == "ie") return arguments(item, "", " ");
    return arguments(item, "$POS(", cat_text(" , ", set_name(item.tksetn), " )"));
  }
  if (tp == "st") return append_simple(cat_text(set_name(item.tkint), " "));
  if (tp == "rc")
    return append_simple(std::string(item.chr.data(), static_cast<std::size_t>(std::max(item.lchar, 0))));
  if (tp == "fn") return append_simple(name_text(std::string_view(item.chr.data(), item.chr.size()).substr(
                          0, static_cast<std::size_t>(std::max(item.lchar, 0)))));
  if (tp != "op") return ignored(item, pos);

  const FixedText<6>& op = item.tkop;
  auto is = [&](std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      if (op == n) return true;
    return false;
  };
  // brtype_ holds the pair to open next, so three nested brackets read { [ ( ) ] } and a fourth
  // starts again with a brace. A closing bracket belongs to the previous value: at 2 it prints }
  // and goes back to 1, at 1 it prints ) and goes back to 3.
  if (op == "(") {
    static constexpr std::array<std::string_view, 3> open{"{", "[", "("};
    append_simple(std::string(open[static_cast<std::size_t>(brtype_ - 1)]));
    brtype_ = brtype_ % 3 + 1;
  } else if (op == ")") {
    static constexpr std::array<std::string_view, 3> close{")", "}", "]"};
    static constexpr std::array<std::int32_t, 3> next{3, 1, 2};
    append_simple(std::string(close[static_cast<std::size_t>(brtype_ - 1)]));
    brtype_ = next[static_cast<std::size_t>(brtype_ - 1)];
  } else if (is({"SM", "*"})) {
    append_simple(" * ");
  } else if (is({"R+", "V+"})) {
    append_simple(" + ");
  } else if (is({"R-", "V-"})) {
    append_simple(" - ");
  } else if (is({"RN", "VN"})) {
    append_simple("-");
  } else if (op == "RP") {
    append_simple(" ");
  } else if (op == ":=") {
    append_simple(" = ");
  } else if (op == "/") {
    append_simple(" / ");
  } else if (op == "^") {
    append_simple("^");
  } else if (is({"LE", "LT", "GE", "GT", "EQ", "NE"})) {
    append_simple(cat_text(" ", op.sub(1, 2), " "));
  } else if (is({"NOT", "AND", "OR"})) {
    append_simple(cat_text(" ", op.sub(1, 3), " "));
  } else if (op == "ALL") {
    // Without a condition the quantifier closes at once, as in (ALL,i,S). With one it stays open
    // after the colon, and mode a makes ECOND supply the bracket.
    append_simple(cat_text("(ALL,", quantifier_index(item.tkindn), ",", set_name(item.tksetn), item.tkcond ? ": " : ") "));
    if (item.tkcond) push_mode('a');
  } else if (op == "IN") {
    append_simple("IN ");
  } else if (is({"RSUM", "VSUM", "RPROD", "MAXS", "MINS"})) {
    std::string head;
    if (item.tkindn < 0)
      head = cat_text("SUM(*", two_digits(-item.tkindn));
    else
      head = cat_text(is({"RSUM", "VSUM"}) ? "SUM" : op == "RPROD" ? "PROD" : op.trimmed(), "(",
                      index_name(item.tkindn));
    // A condition follows the colon, and ECOND later writes the comma before the summed
    // expression; without one the comma comes now. The closing bracket waits for ESUM or its kin.
    append_simple(cat_text(head, ",", set_name(item.tksetn), item.tkcond ? ":" : ","));
    if (item.tkcond) push_mode('s');
  } else if (op == "BCE") {
    append_simple(" IF(");
    push_mode('e');
  } else if (op == "BCOND") {
    if (jqstack::tpmosk < 1) fail(errmes_, "E-Expect TPMOSK > 0");
    append_simple(" ");
  } else if (op == "ECOND") {
    if (jqstack::tpmosk < 1) fail(errmes_, "E-MOSK problem");
    const FixedText<1> m = jqstack::mosk(jqstack::tpmosk);
    --jqstack::tpmosk;
    if (m == "a")
      append_simple(" ) ");
    else if (m == "s" || m == "e")
      append_simple(" , ");
    else
      fail(errmes_, "E-MOSK problem");
  } else if (is({"ESUM", "ECE", "EPROD", "EMAXS", "EMINS"})) {
    append_simple(")");
  } else if (is({"BEQ", "EEQ", "BFM", "EFM", "BUD", "EUD", "BFARG", "EFARG", "EALL"})) {
    // These marks have no text of their own; they are listed so that they do not count as
    // unexpected tokens. The empty piece still breaks a line that is full.
    append_simple("");
  } else if (op == ",") {
    append_simple(" , ");
  } else if (op == ";;") {
    append_simple(" ; ");
  } else if (op == "!!") {
    append_simple(" ! ");
  } else {
    ignored(item, pos);
  }
}

void Printer::run(std::int32_t unit, std::int32_t maxsiz, TextArrayView array, std::int32_t stpos,
                  std::int32_t endpos) {
  if (endpos < stpos) return;
  std::array<std::int32_t, mapping_room> stmap{};
  std::array<std::int32_t, mapping_room> mapos{};
  std::array<char, 24> chr{};
  TokenItem item;
  item.stmap = std::span<std::int32_t>(stmap);
  item.mapos = std::span<std::int32_t>(mapos);
  item.dname = "DSTMAP declared locally in JQCNDM2";
  item.chr = std::span<char>(chr);
  std::int32_t pos = stpos;
  do {
    std::int32_t nxtpos = pos;
    // nxtpos comes back as the start of the next item and must lie beyond pos, or the loop would
    // not end. The two mapping arrays and chr are reused for each item, so an item has to be
    // printed before the next is decoded.
    jqnxt3(morva_ ? "morva" : "xqvq", unit, maxsiz, array, pos, endpos, nxtpos, item, t_, errmes_);
    if (is_error(errmes_)) throw Stopped{};
    item_text(item, pos);
    pos = nxtpos;
  } while (pos <= endpos);
  finish();
}

}  // namespace

void jqcndm2(std::string_view caller, std::int32_t unit, std::int32_t maxsiz, TextArrayView array,
             std::int32_t stpos, std::int32_t endpos, std::string_view mode, std::int32_t outun,
             const TokenTables& tables, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  errmes.clear();
  try {
    const bool morva = text_equal(caller, "morva");
    if (!morva && !text_equal(caller, "xqvq")) fail(errmes, cat_text("E-unexpected caller: ", caller));
    if (!jqstack::mosk.allocated()) {
      jqstack::jqamok("p", 50, 0, errmes);
      if (is_error(errmes)) return;
    }
    const FixedText<3> m(mode);
    if (!(m == "INF" || m == "TER" || m == "BOT" || m == "FIL"))
      fail(errmes, cat_text("E-Invalid MODE value: ", mode));
    if (m == "FIL" && !morva) fail(errmes, cat_text("E-Invalid MODE value for morva: ", mode));
    // A call that stopped inside a condition may have left entries, so the stack is emptied here.
    jqstack::tpmosk = 0;
    Printer printer(caller, m.view(), outun, tables, errmes);
    // If a stop ends the run early, finish is not reached, so the line being built and a held FIL
    // line are not written.
    printer.run(unit, maxsiz, array, stpos, endpos);
  } catch (const Stopped&) {
    // A stop that returned: the printer gives up with the error in ERRMES.
  }
}
