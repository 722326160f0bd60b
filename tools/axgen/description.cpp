// The reader of a model description: one item a line, "#" comments, every fault naming its line.
#include <cerrno>
#include <cstdlib>
#include <set>

#include "base/fio/fio.hpp"
#include "tools/axgen/axgen.hpp"

namespace axgen {

namespace {

// Turns the text of a model description into a Model, line by line, and throws DescriptionError at
// the first fault. parse_description cuts the text into lines, tokens_of cuts a line into words,
// and Reader::item takes off the trailing numbers and hands the rest to Reader::line, which picks
// a branch by the first word. The branches read their words through the Line cursor and append
// declarations, statements and edits to the one Model held by the Reader. Names are looked up in
// that Model as it stands, so a set, coefficient, file, variable or equation has to be declared
// above the lines that refer to it. Reader::finish must run after the last line, because only then
// can a loop left open be noticed.
struct Token {
  std::string text;
  bool quoted = false;
};

[[noreturn]] void fail(int line, const std::string& what) {
  throw DescriptionError("E-Line " + std::to_string(line) + ": " + what);
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Splits a line into words; a double-quoted text is one word; "#" outside quotes ends the line.
std::vector<Token> tokens_of(std::string_view line, int lno) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so a text with CRLF line ends gives the same words as
    // one with LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // There is no escape character: the text runs to the next double quote, and may be empty.
      // The flag stored with it lets later code tell "read" in quotes from the keyword read.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) fail(lno, "unclosed quote");
      out.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
      i = end + 1;
    } else {
      // A quote is special only where a word starts; inside a word it is an ordinary character. A
      // "#" does end a word, so abc#def gives the word abc and the rest is a comment.
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
      out.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return out;
}

// Reads a whole word as a decimal integer that fits in 32 bits, though it returns 64, so callers
// can narrow the result without losing digits. Quoted digits are refused, since quotes mark text.
std::int64_t number(const Token& t, int lno) {
  if (t.quoted || t.text.empty()) fail(lno, "expected a number, found " + quote(t.text));
  // strtoll reports overflow only through errno and never clears it, so it has to be zero
  // beforehand. 5000000000 fits in long long and is caught by the INT32 limits; a number of thirty
  // digits is caught by errno.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.text.c_str(), &end, 10);
  // The test on *end refuses trailing characters, so 12a is an error and not 12.
  if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) fail(lno, "expected a number, found " + quote(t.text));
  return v;
}

// The words of one line with a cursor.
class Line {
 public:
  Line(std::vector<Token> t, int lno) : t_(std::move(t)), lno_(lno) {}
  int lno() const { return lno_; }
  bool done() const { return i_ >= t_.size(); }
  // Must not be called at the end of the line; at() and the callers test done() first.
  const Token& peek() const { return t_[i_]; }
  // A quoted word never matches a keyword here, which lets a text or name be spelled like one.
  bool at(std::string_view word) const { return !done() && !peek().quoted && peek().text == word; }
  // Takes the next word and moves on. The argument says what was wanted and appears only in the
  // message when the line has run out.
  Token next(const std::string& what) {
    if (done()) fail(lno_, "missing " + what);
    return t_[i_++];
  }
  std::string word(const std::string& what) { return next(what).text; }
  std::int64_t num(const std::string& what) { return number(next(what), lno_); }
  void expect(std::string_view kw) {
    if (!at(kw)) fail(lno_, "expected \"" + std::string(kw) + "\"" + (done() ? std::string() : ", found " + quote(peek().text)));
    ++i_;
  }
  // Words up to the next of the keywords (or the end).
  std::vector<std::string> until(const std::set<std::string>& keywords) {
    // The stopping keyword is left for the caller to read. With an empty keyword set the rest of
    // the line is taken. Only the texts are returned, so whether a word was quoted is lost from
    // here on.
    std::vector<std::string> out;
    while (!done() && !(!peek().quoted && keywords.count(peek().text))) out.push_back(t_[i_++].text);
    return out;
  }
  // Called once a branch has read all it knows, so that surplus words are an error and are not
  // silently dropped.
  void end() {
    if (!done()) fail(lno_, "unexpected " + quote(peek().text));
  }

 private:
  std::vector<Token> t_;
  std::size_t i_ = 0;
  int lno_;
};

// The value-price-quantity type after "vpq": v, p, q, n (none) or u (unspecified).
char vpq_letter(Line& l) {
  const std::string w = l.word("value-price-quantity type");
  // The length is tested first, because w[0] is a letter to look up only if the word has exactly
  // one character.
  if (w.size() != 1 || std::string_view("vpqnu").find(w[0]) == std::string_view::npos)
    fail(l.lno(), "expected v, p, q, n or u after \"vpq\", found " + quote(w));
  return w[0];
}

// Width is the largest length allowed, counted in bytes, and an empty name is refused. The callers
// pass different widths: 12 for sets, 15 for variables, 20 for equations and files.
void check_name(int lno, const std::string& kind, const std::string& name, std::size_t width) {
  if (name.empty() || name.size() > width)
    fail(lno, kind + " name " + quote(name) + " must have 1 to " + std::to_string(width) + " characters");
}

// The header a statement reads or writes: 1 to 4 characters, as a header array file holds it.
std::string header_word(Line& l) {
  std::string h = l.word("header");
  check_name(l.lno(), "header", h, 4);
  return h;
}

// Holds what must survive from one line to the next: the Model built so far and the loops still
// open. The order of m.program is the order of the statements in the text, and several branches
// depend on it by looking at the last statement or at a stored position.
class Reader {
 public:
  Model m;
  // One line; a statement's "line N" (its line in the model's own text) and "at N" (the number
  // it must have) may end any line that makes one statement.
  void item(std::vector<Token> t, int lno);
  void line(Line& l);
  void finish(int last_line);

 private:
  std::vector<std::size_t> open_loops_;  // program positions of the open LOOP begins

  // Lookups are linear and compare names exactly, so upper and lower case differ.
  bool has_set(const std::string& n) const {
    for (const SetDecl& s : m.sets)
      if (s.name == n) return true;
    return false;
  }
  bool has_coef(const std::string& n) const {
    for (const CoefDecl& c : m.coefs)
      if (c.name == n) return true;
    return false;
  }
  bool has_file(const std::string& n) const {
    for (const FileDecl& f : m.files)
      if (f.name == n) return true;
    return false;
  }
  // The need_ checks enforce declaration before use: a name declared further down is still unknown
  // here and ends the reading.
  void need_set(int lno, const std::string& n) const {
    if (!has_set(n)) fail(lno, "unknown set " + quote(n));
  }
  void need_coef(int lno, const std::string& n) const {
    if (!has_coef(n)) fail(lno, "unknown coefficient " + quote(n));
  }
  void need_file(int lno, const std::string& n) const {
    if (!has_file(n)) fail(lno, "unknown file " + quote(n));
  }
  // Coefficients and mappings share m.coefs, so both take their names through here and a mapping
  // cannot reuse the name of a coefficient.
  void new_coef_name(int lno, const std::string& n) const {
    check_name(lno, "coefficient", n, 12);
    if (has_coef(n)) fail(lno, "coefficient " + quote(n) + " declared twice");
  }

  bool has_var(const std::string& n) const {
    for (const VarDecl& v : m.vars)
      if (v.name == n) return true;
    return false;
  }
  // Returns null when there is no such equation. The pointer goes into m.equations and holds only
  // until another equation is added, so use it within the line that asked for it.
  EquationDecl* equation(const std::string& n) {
    for (EquationDecl& e : m.equations)
      if (e.name == n) return &e;
    return nullptr;
  }
  void set_line(Line& l);
  void subset_line(Line& l);
  void variable_line(Line& l);
  void equation_line(Line& l);
  void term_line(Line& l);
  void update_line(Line& l);
  void lhsmap_line(Line& l);
  void coef_line(Line& l);
  void mapping_line(Line& l);
  void file_line(Line& l);
  // The branches that make statements start from this, so a statement has its kind and its
  // description line even when nothing else is set.
  Statement statement(Line& l, const std::string& kind) {
    Statement s;
    s.kind = kind;
    s.line = l.lno();
    return s;
  }
  void header_values(Line& l, Header& h);
  Record fields(Line& l);
  std::vector<std::string> uses(Line& l, const std::set<std::string>& keywords);
  // The rest of a statement line: "postsim" and, when a keyword is given, that keyword and its text.
  void text_and_postsim(Line& l, Statement& s, const char* keyword, std::string& text) {
    while (!l.done()) {
      const std::string w = l.word("keyword");
      if (keyword && w == keyword) text = l.word(keyword);
      else if (w == "postsim") s.postsim = true;
      else fail(l.lno(), "unexpected " + quote(w));
    }
  }
};

void Reader::item(std::vector<Token> t, int lno) {
  int mrv_line = 0, at = 0;
  bool numbered = false;
  // Three words are the least that can hold a pair and still leave a keyword for line().
  while (t.size() >= 3) {
    const Token& kw = t[t.size() - 2];
    // A quoted "line" or "at" belongs to the statement itself, for example as a label, and ends
    // the search.
    if (kw.quoted || (kw.text != "line" && kw.text != "at")) break;
    const std::int64_t n = number(t.back(), lno);
    if (n < 1) fail(lno, "\"" + kw.text + "\" needs a number of 1 or more");
    (kw.text == "line" ? mrv_line : at) = static_cast<int>(n);
    numbered = true;
    // kw refers into t, so the words may be cut off only after kw has been used for the last time.
    t.resize(t.size() - 2);
  }
  // The size before and after shows how many statements the line made, without asking the
  // branches. A coef line makes none and "none 3" makes three, so neither can carry these numbers;
  // set, subset and update lines each make one and can.
  const std::size_t before = m.program.size();
  Line l(std::move(t), lno);
  line(l);
  if (!numbered) return;
  if (m.program.size() != before + 1) fail(lno, "\"line\" and \"at\" belong to a line that makes one statement");
  // Zero means the number was not given, which is unambiguous because numbers below 1 were refused
  // above.
  if (mrv_line > 0) m.program.back().mrv_line = mrv_line;
  if (at > 0) m.program.back().at = at;
}

// "= COEF ..." of a formula: the coefficients on the right, up to one of the keywords.
std::vector<std::string> Reader::uses(Line& l, const std::set<std::string>& keywords) {
  std::vector<std::string> out;
  // The "=" part is optional: without it the list is empty and the cursor has not moved.
  if (!l.at("=")) return out;
  l.expect("=");
  out = l.until(keywords);
  for (const std::string& c : out) need_coef(l.lno(), c);
  return out;
}

void Reader::set_line(Line& l) {
  SetDecl s;
  s.line = l.lno();
  s.name = l.word("set name");
  check_name(s.line, "set", s.name, 12);
  if (has_set(s.name)) fail(s.line, "set " + quote(s.name) + " declared twice");
  // These words end a list of elements. An element spelled like one of them has to be quoted, as
  // in elements "read" other.
  const std::set<std::string> kws{"size", "elements", "read", "label", "postsim", "condition", "="};
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "size") {
      const Token t = l.next("size");
      // A declared coefficient is tried before a number, so size NREG stores the name and leaves
      // the size itself unset. The coefficient must therefore be declared above the set.
      if (!t.quoted && has_coef(t.text)) {
        s.size_coef = t.text;
        continue;
      }
      const std::int64_t n = number(t, s.line);
      if (n < 0) fail(s.line, "a set size cannot be negative");
      s.size = static_cast<std::int32_t>(n);
      // Kept as a separate flag because zero is a legal size and cannot stand for "not given".
      s.size_given = true;
    } else if (kw == "elements") {
      s.elements = l.until(kws);
      s.listed = true;
      for (const std::string& e : s.elements) check_name(s.line, "element", e, 12);
    } else if (kw == "read") {
      s.read_file = l.word("file");
      need_file(s.line, s.read_file);
      s.read_header = header_word(l);
    } else if (kw == "label") {
      s.label = l.word("label");
    } else if (kw == "postsim") {
      s.postsim = true;
    } else if (kw == "condition") {
      s.condition = l.word("big set");
      need_set(s.line, s.condition);
    } else if (kw == "=") {
      // The expression takes all the words that are left, so a label or postsim must come before
      // the "=".
      s.expr = l.until({});
      if (s.expr.empty()) fail(s.line, "empty set expression");
      // Exactly three words with x in the middle, such as COM x REG, form a product, and both
      // sides must be known sets. Nothing is left on the line then, so continue ends the loop.
      if (s.expr.size() == 3 && s.expr[1] == "x") {  // a product of two sets
        need_set(s.line, s.expr[0]);
        need_set(s.line, s.expr[2]);
        continue;
      }
      for (const std::string& t : s.expr) {
        const bool op = is_set_operator(t);
        // A word such as [wheat] stands for one element, and the text between the brackets is held
        // to the 12 characters of an element name. It need not be known from a set. The length
        // test keeps [] from counting as an element.
        const bool single = t.size() > 2 && t.front() == '[' && t.back() == ']';
        if (single) check_name(s.line, "element", t.substr(1, t.size() - 2), 12);
        else if (!op) need_set(s.line, t);
      }
    } else {
      fail(s.line, "unexpected " + quote(kw));
    }
  }
  // Counts the places the elements or the size could come from at run time or from the text; at
  // most one is allowed. A plain numeric size is not counted, so size 3 elements a b c is
  // accepted.
  const int sources = (s.listed ? 1 : 0) + (s.read_file.empty() ? 0 : 1) + (s.expr.empty() ? 0 : 1) +
                      (s.size_coef.empty() ? 0 : 1) + (s.condition.empty() ? 0 : 1);
  if (sources > 1) fail(s.line, "set " + quote(s.name) + " has more than one source of elements");
  if (s.listed) {
    // A size given next to a list is only a cross-check: size 3 with two elements is an error.
    // Without it the size is taken from the list.
    if (s.size_given && static_cast<std::size_t>(s.size) != s.elements.size())
      fail(s.line, "set " + quote(s.name) + " lists " + std::to_string(s.elements.size()) + " elements but has size " +
                       std::to_string(s.size));
    s.size = static_cast<std::int32_t>(s.elements.size());
  } else if (sources == 0 && !s.size_given) {
    fail(s.line, "set " + quote(s.name) + " needs a size, elements, a file or an expression");
  }
  // The set is added only now, after its expression and condition were checked, so a set cannot
  // refer to itself.
  m.sets.push_back(s);
  // A set declaration is also a step of the program, so it takes a place among the statements and
  // can carry "line" and "at".
  Statement st = statement(l, "st");
  st.object = s.name;
  st.postsim = s.postsim;
  m.program.push_back(st);
}

void Reader::subset_line(Line& l) {
  SubsetDecl s;
  s.line = l.lno();
  s.small = l.word("small set");
  need_set(s.line, s.small);
  l.expect("of");
  s.big = l.word("big set");
  need_set(s.line, s.big);
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "read") {
      s.read_file = l.word("file");
      need_file(s.line, s.read_file);
      s.read_header = header_word(l);
    } else if (kw == "postsim") {
      s.postsim = true;
    } else {
      fail(s.line, "unexpected " + quote(kw));
    }
  }
  m.subsets.push_back(s);
  Statement st = statement(l, "ss");
  // A subset has no name, so the statement refers to it by its number counted from 1. This works
  // because the subset has just been added: the second one gives "2".
  st.object = std::to_string(m.subsets.size());
  st.postsim = s.postsim;
  m.program.push_back(st);
}

void Reader::coef_line(Line& l) {
  CoefDecl c;
  c.line = l.lno();
  c.name = l.word("coefficient name");
  new_coef_name(c.line, c.name);
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "real") c.type = 'r';
    else if (kw == "int") c.type = 'i';
    else if (kw == "string") c.type = 's';
    else if (kw == "postsim") c.postsim = true;
    else if (kw == "label") c.label = l.word("label");
    else if (kw == "vpq") c.vpq = vpq_letter(l);
    else if (kw == "range") {
      // range OP BOUND [OP BOUND]: GE, GT, LE or LT and a real bound.
      while (c.range.size() < 2 && (l.at("GE") || l.at("GT") || l.at("LE") || l.at("LT"))) {
        // At most two pairs are read, so GE 0 LE 1 is stored as "GE0" and "LE1". A third operator
        // falls through to the keyword loop and is reported as unexpected.
        const std::string op = l.word("range operator");
        const std::string bound = l.word("range bound");
        char* end = nullptr;
        // The conversion only tests that the bound is a number; the text is stored as written, so
        // no digits change.
        std::strtod(bound.c_str(), &end);
        if (bound.empty() || *end != '\0') fail(c.line, "expected a range bound, found " + quote(bound));
        c.range.push_back(op + bound);
      }
      if (c.range.empty()) fail(c.line, "a range needs GE, GT, LE or LT and a bound");
    } else if (kw == "over") {
      c.args = l.until({"real", "int", "string", "postsim", "label", "range", "vpq"});
      if (c.args.size() > 7) fail(c.line, "at most 7 arguments");
      for (const std::string& a : c.args) need_set(c.line, a);
    } else {
      fail(c.line, "unexpected " + quote(kw));
    }
  }
  // Unlike a set, a coefficient adds no statement, so its line cannot end in "line N" or "at N".
  m.coefs.push_back(c);
}

void Reader::variable_line(Line& l) {
  VarDecl v;
  v.line = l.lno();
  v.name = l.word("variable name");
  check_name(v.line, "variable", v.name, 15);
  if (has_var(v.name)) fail(v.line, "variable " + quote(v.name) + " declared twice");
  // The words that end the set list after "over". A keyword tested in the loop below has to be in
  // this list too, or it would be taken for a set name when it follows "over".
  const std::set<std::string> kws{"change", "percent", "over", "label", "levels", "backsolved", "vpq", "level"};
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "change") v.kind = 'c';
    else if (kw == "percent") v.kind = 'p';
    else if (kw == "backsolved") v.status = 'b';
    else if (kw == "vpq") v.vpq = vpq_letter(l);
    else if (kw == "level") v.level_value = l.word("level");
    else if (kw == "label") v.label = l.word("label");
    else if (kw == "levels") {
      v.levels = l.word("levels coefficient");
      need_coef(v.line, v.levels);
    } else if (kw == "over") {
      v.args = l.until(kws);
      if (v.args.size() > 7) fail(v.line, "at most 7 arguments");
      for (const std::string& a : v.args) need_set(v.line, a);
    } else {
      fail(v.line, "unexpected " + quote(kw));
    }
  }
  m.vars.push_back(v);
}

void Reader::equation_line(Line& l) {
  EquationDecl e;
  e.line = l.lno();
  e.name = l.word("equation name");
  check_name(e.line, "equation", e.name, 20);
  if (equation(e.name)) fail(e.line, "equation " + quote(e.name) + " declared twice");
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "label") e.label = l.word("label");
    else if (kw == "over") {
      e.args = l.until({"label"});
      if (e.args.size() > 4) fail(e.line, "at most 4 equation indices");
      for (const std::string& a : e.args) need_set(e.line, a);
    } else {
      fail(e.line, "unexpected " + quote(kw));
    }
  }
  m.equations.push_back(e);
}

// term EQUATION VARIABLE const [-]NUMBER | coef [-]COEFFICIENT | compiled, then [compiled],
// [index P ...] (the index of each variable argument), [coefindex P ...], [extra SET ...],
// [subset A ...] (the variable's arguments that may run over an index of a subset of their set)
void Reader::term_line(Line& l) {
  Term t;
  t.line = l.lno();
  const std::string eq = l.word("equation");
  // The pointer stays good to the end of this method, since nothing here adds an equation.
  EquationDecl* e = equation(eq);
  if (!e) fail(t.line, "unknown equation " + quote(eq));
  t.var = l.word("variable");
  if (!has_var(t.var)) fail(t.line, "unknown variable " + quote(t.var));
  const std::string kind = l.word("const, coef or compiled");
  if (kind == "compiled") {
    t.compiled = true;
  } else {
    // The value is read before the kind is checked, so an unknown kind with nothing after it is
    // reported as a missing constant.
    std::string value = l.word(kind == "coef" ? "coefficient" : "constant");
    // The sign is split off and stored apart: const -1.5 gives sign "-" and constant "1.5", and
    // coef -SHARE gives sign "-" and coefficient SHARE. The limit of 20 characters below does not
    // count this sign.
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
      t.sign = value[0];
      value.erase(0, 1);
    }
    if (kind == "coef") {
      t.is_coef = true;
      t.coef = value;
      need_coef(t.line, t.coef);
    } else if (kind == "const") {
      char* end = nullptr;
      std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || value.size() > 20) fail(t.line, "expected a constant, found " + quote(value));
      t.constant = value;
    } else {
      fail(t.line, "expected \"const\", \"coef\" or \"compiled\", found " + quote(kind));
    }
  }
  const std::set<std::string> kws{"compiled", "index", "coefindex", "extra", "subset"};
  // Collects the integers up to the next keyword. At least one is required, so an empty list in
  // the term means that the keyword was not used.
  auto numbers = [&](std::vector<std::int32_t>& out) {
    for (const std::string& w : l.until(kws)) out.push_back(static_cast<std::int32_t>(number({w, false}, t.line)));
    if (out.empty()) fail(t.line, "missing index numbers");
  };
  while (!l.done()) {
    const std::string w = l.word("keyword");
    if (w == "compiled") {
      t.compiled = true;
    } else if (w == "index") {
      numbers(t.var_pos);
    } else if (w == "coefindex") {
      numbers(t.coef_pos);
    } else if (w == "extra") {
      t.extra_sets = l.until(kws);
      for (const std::string& x : t.extra_sets) need_set(t.line, x);
    } else if (w == "subset") {
      numbers(t.subset_args);
    } else {
      fail(t.line, "expected \"compiled\", \"index\", \"coefindex\", \"extra\" or \"subset\", found " + quote(w));
    }
  }
  // Runs after the whole line is read, because "index" and "extra" may come in any order. Without
  // "index" the arguments must be covered by the indices of the equation and the extra sets: three
  // arguments in an equation over two sets fail, and one extra set makes them fit. With "index"
  // this count is not checked.
  for (const VarDecl& v : m.vars)
    if (v.name == t.var && t.var_pos.empty() && v.args.size() > e->args.size() + t.extra_sets.size())
      fail(t.line, "variable " + quote(t.var) + " has more arguments than equation " + quote(eq));
  e->terms.push_back(t);
}

// update COEFFICIENT percent|change VARIABLE ...
void Reader::update_line(Line& l) {
  UpdateDecl u;
  u.line = l.lno();
  u.coef = l.word("coefficient");
  need_coef(u.line, u.coef);
  const std::string kind = l.word("percent, change or zero");
  if (kind != "percent" && kind != "change" && kind != "zero")
    fail(u.line, "expected \"percent\", \"change\" or \"zero\", found " + quote(kind));
  // A zero change is stored as kind c with an empty list of variables, and the empty list is what
  // tells it from an ordinary change.
  u.kind = kind == "percent" ? 'p' : 'c';
  while (!l.done()) {
    const std::string w = l.word("variable");
    // "reads" ends the variables and takes the rest of the line as coefficients. It is tested
    // before the check for zero, so a zero update may still name what it reads.
    if (w == "reads") {
      u.reads = l.until({});
      if (u.reads.empty()) fail(u.line, "\"reads\" needs a coefficient");
      for (const std::string& c : u.reads) need_coef(u.line, c);
      break;
    }
    if (kind == "zero") fail(u.line, "a zero change has no variable");
    u.vars.push_back(w);
    if (!has_var(w)) fail(u.line, "unknown variable " + quote(w));
  }
  if (u.vars.empty() && kind != "zero") fail(u.line, "an update needs a variable");
  m.updates.push_back(u);
  Statement s = statement(l, "ud");
  s.object = u.coef;
  m.program.push_back(s);
}

// lhsmap [all NAME SET ...] then per argument of the formula's coefficient:
// arg [map MAPPING [mapoffset N]] ... index NAME | loop NAME SET | element NAME SET [offset N]
void Reader::lhsmap_line(Line& l) {
  const int lno = l.lno();
  // The record amends the last statement, so it must come directly after its formula with no other
  // statement between. Set formulas are marked s and assertions a, so neither is accepted.
  if (m.program.empty() || m.program.back().kind != "fm" || m.program.back().formula != 'c')
    fail(lno, "\"lhsmap\" follows a coefficient formula");
  // A reference into m.program; it stays good because this method adds no statement.
  Statement& f = m.program.back();
  if (!f.lhsmap.empty()) fail(lno, "the formula has a left-hand-side mapping record already");
  LhsMap r;
  r.line = lno;
  if (l.at("all")) {
    l.expect("all");
    // Pairs of index name and set run up to the first "arg", so an index with that name would have
    // to be quoted.
    while (!l.done() && !l.at("arg")) {
      const std::string name = l.word("index name");
      check_name(lno, "index", name, 12);
      const std::string set = l.word("set");
      need_set(lno, set);
      r.all.emplace_back(name, set);
    }
  }
  while (!l.done()) {
    l.expect("arg");
    LhsArg a;
    while (l.at("map")) {
      l.expect("map");
      const std::string mp = l.word("mapping");
      need_coef(lno, mp);
      a.maps.push_back(mp);
      // An offset is added with each mapping so that the two lists keep the same length. For arg
      // map M1 mapoffset 2 map M2 index r offset 1 the mappings are M1 and M2, their offsets 2 and
      // 0, and the offset of the argument itself is 1.
      a.map_offsets.push_back(0);
      if (l.at("mapoffset")) {
        l.expect("mapoffset");
        a.map_offsets.back() = static_cast<std::int32_t>(l.num("offset"));
      }
    }
    const std::string from = l.word("index, loop or element");
    if (from != "index" && from != "loop" && from != "element")
      fail(lno, "expected \"index\", \"loop\" or \"element\", found " + quote(from));
    a.kind = from == "index" ? 'a' : from == "loop" ? 'l' : 'e';
    a.index = l.word("name");
    check_name(lno, from, a.index, 12);
    // A plain index is stored with no set, while a loop index or an element must name a declared
    // one.
    if (a.kind != 'a') {
      a.set = l.word("set");
      need_set(lno, a.set);
    }
    if (l.at("offset")) {
      l.expect("offset");
      a.offset = static_cast<std::int32_t>(l.num("offset"));
    }
    r.args.push_back(a);
  }
  if (r.args.empty()) fail(lno, "a left-hand-side mapping record needs an argument");
  f.lhsmap = r;
}

void Reader::mapping_line(Line& l) {
  // A mapping is kept as an integer coefficient with its domain as the one argument. That is why
  // need_coef finds it wherever a mapping is asked for.
  CoefDecl c;
  c.line = l.lno();
  c.type = 'i';
  c.name = l.word("mapping name");
  new_coef_name(c.line, c.name);
  l.expect("from");
  c.domain = l.word("domain");
  need_set(c.line, c.domain);
  // Tested ahead of expect() to give a message that names the mapping.
  if (!l.at("to")) fail(c.line, "mapping " + quote(c.name) + " has no codomain");
  l.expect("to");
  c.codomain = l.word("codomain");
  need_set(c.line, c.codomain);
  c.args = {c.domain};
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "onto") c.onto = true;
    else if (kw == "label") c.label = l.word("label");
    else fail(c.line, "unexpected " + quote(kw));
  }
  m.coefs.push_back(c);
}

void Reader::file_line(Line& l) {
  FileDecl f;
  f.line = l.lno();
  f.name = l.word("file name");
  check_name(f.line, "file", f.name, 20);
  if (has_file(f.name)) fail(f.line, "file " + quote(f.name) + " declared twice");
  while (!l.done()) {
    const std::string kw = l.word("keyword");
    if (kw == "old" || kw == "new" || kw == "wuv") f.kind = kw;
    else if (kw == "header") f.form = 'h';
    else if (kw == "text") f.form = 't';
    else if (kw == "updated") f.updated = true;
    else if (kw == "name") f.actual = l.word("actual name");
    else fail(f.line, "unexpected " + quote(kw));
  }
  m.files.push_back(f);
}

// int DIMS V... | real DIMS V... | strings LEN S...   (DIMS: N or RxC)
void Reader::header_values(Line& l, Header& h) {
  const std::string type = l.word("int, real or strings");
  if (type == "int" || type == "real") {
    h.type = type == "int" ? 'i' : 'r';
    const std::string dims = l.word("dimensions");
    std::vector<std::int32_t> ext;
    // Cuts the dimensions at each x: for 3x4 the first pass takes "3" and the second, finding no
    // further x, takes "4" to the end. An empty piece, as in 3x, fails in number(), so ext has at
    // least one entry afterwards.
    for (std::size_t from = 0;;) {
      const std::size_t x = dims.find('x', from);
      ext.push_back(static_cast<std::int32_t>(number({dims.substr(from, x == std::string::npos ? x : x - from), false}, l.lno())));
      if (ext.back() < 0) fail(l.lno(), "negative dimension");
      if (x == std::string::npos) break;
      from = x + 1;
    }
    if (ext.size() > 7) fail(l.lno(), "at most 7 dimensions");
    h.rows = ext[0];
    // One dimension is held as a single column, so 5 and 5x1 give the same rows and columns.
    h.cols = ext.size() > 1 ? ext[1] : 1;
    std::size_t entries = 1;
    // The number of values the line must supply: 2x3x4 asks for 24, and a dimension of 0 asks for
    // none.
    for (std::int32_t d : ext) entries *= static_cast<std::size_t>(d);
    // The full list is kept only from three dimensions up; for one or two, rows and cols already
    // hold it.
    if (ext.size() > 2) h.dims = ext;
    // sets S ... (declared sets with listed elements, one a dimension), coefficient NAME
    if (l.at("sets")) {
      l.expect("sets");
      // The names end at the first word that is not a declared set, normally "coefficient" or the
      // first value. A misspelled set therefore ends the list and shows up in a later check.
      while (!l.done() && !l.peek().quoted && has_set(l.peek().text)) {
        const std::string name = l.word("set");
        for (const SetDecl& d : m.sets)
          if (d.name == name) {
            // The elements are copied into the header, so they must be known from the text; a set
            // that is read or computed has none to copy.
            if (!d.listed) fail(l.lno(), "set " + quote(name) + " has no listed elements for a header");
            h.set_names.push_back(name);
            h.set_elements.push_back(d.elements);
          }
      }
      if (h.set_names.empty()) fail(l.lno(), "\"sets\" needs a declared set");
      // A 5x1 header may name a single set and then counts as one-dimensional. Otherwise the
      // number of sets must equal the number of dimensions.
      const std::size_t rank = ext.size() == 2 && ext[1] == 1 && h.set_names.size() == 1 ? 1 : ext.size();
      if (h.set_names.size() != rank) fail(l.lno(), "header " + quote(h.name) + " needs one set a dimension");
      for (std::size_t k = 0; k < rank; ++k)
        if (static_cast<std::int32_t>(h.set_elements[k].size()) != ext[k])
          fail(l.lno(), "set " + quote(h.set_names[k]) + " does not have " + std::to_string(ext[k]) + " elements");
    }
    if (l.at("coefficient")) {
      l.expect("coefficient");
      h.coef_name = l.word("coefficient name");
      // Only the length is checked: this name is written into the header and need not be a
      // declared coefficient.
      check_name(l.lno(), "coefficient", h.coef_name, 12);
    }
    std::size_t n = 0;
    for (; !l.done(); ++n) {
      if (h.type == 'i') {
        h.ints.push_back(static_cast<std::int32_t>(l.num("value")));
        continue;
      }
      const Token t = l.next("value");
      char* end = nullptr;
      // The value is stored before it is tested, which does no harm, since a bad one throws and
      // the header is discarded.
      h.reals.push_back(std::strtof(t.text.c_str(), &end));
      if (t.quoted || t.text.empty() || *end != '\0') fail(l.lno(), "expected a number, found " + quote(t.text));
    }
    // Too few and too many values are both errors, so a header that passes has exactly one value
    // for each entry.
    if (n != entries)
      fail(l.lno(), "header " + quote(h.name) + " has " + std::to_string(n) + " values for " + std::to_string(entries) +
                        " entries");
  } else if (type == "strings") {
    h.type = 'c';
    const std::int64_t len = l.num("string length");
    if (len < 1) fail(l.lno(), "a string length must be at least 1");
    h.len = static_cast<std::int32_t>(len);
    while (!l.done()) h.strings.push_back(l.word("string"));
    // The number of strings on the line sets the rows; none at all gives zero rows.
    h.rows = static_cast<std::int32_t>(h.strings.size());
  } else {
    fail(l.lno(), "expected int, real or strings, found " + quote(type));
  }
}

// Fields of a raw record: "text", i4:N (or N), i8:N, r4:X, l4:y|n.
Record Reader::fields(Line& l) {
  // The form of a word decides the kind of field: "abc" 5 i8:5000000000 r4:1.5 l4:y gives the
  // kinds c, i, q, r and l in that order.
  Record r;
  while (!l.done()) {
    const Token t = l.next("field");
    Field f;
    if (t.quoted) {
      f.kind = 'c';
      f.text = t.text;
    } else if (t.text.rfind("i8:", 0) == 0) {
      f.kind = 'q';
      // Converted here and not through number(), which would refuse values beyond 32 bits.
      errno = 0;
      char* end = nullptr;
      f.ival = std::strtoll(t.text.c_str() + 3, &end, 10);
      // The length test catches a bare i8:, where strtoll would stop at once at the end of the
      // word and yield 0.
      if (*end != '\0' || errno != 0 || t.text.size() == 3) fail(l.lno(), "bad field " + quote(t.text));
    } else if (t.text.rfind("r4:", 0) == 0) {
      f.kind = 'r';
      char* end = nullptr;
      f.rval = std::strtod(t.text.c_str() + 3, &end);
      if (*end != '\0' || t.text.size() == 3) fail(l.lno(), "bad field " + quote(t.text));
    } else if (t.text == "l4:y" || t.text == "l4:n") {
      f.kind = 'l';
      f.ival = t.text == "l4:y" ? 1 : 0;
    } else {
      f.kind = 'i';
      // The i4: prefix is optional, so any unquoted word that matched no other form must be a
      // 32-bit integer.
      f.ival = number({t.text.rfind("i4:", 0) == 0 ? t.text.substr(3) : t.text, false}, l.lno());
    }
    r.push_back(f);
  }
  return r;
}

// Needs at least one word, which parse_description ensures by skipping empty lines. A branch reads
// its line to the end and returns, so reaching the bottom means the keyword is unknown.
void Reader::line(Line& l) {
  const int lno = l.lno();
  const std::string kw = l.word("keyword");
  auto text_of = [&](std::string& target) {
    target = l.word("text");
    l.end();
  };
  auto int_of = [&](std::int32_t& target) {
    target = static_cast<std::int32_t>(l.num("number"));
    l.end();
  };
  if (kw == "version") return int_of(m.version);
  if (kw == "release") return int_of(m.release);
  if (kw == "copr") return int_of(m.copr);
  if (kw == "compiler") return text_of(m.compiler);
  if (kw == "codeform") return text_of(m.codeform);
  if (kw == "axsdate") return text_of(m.axs_date);
  if (kw == "axtdate") return text_of(m.axt_date);
  if (kw == "mrv") return text_of(m.mrv_file);
  if (kw == "sti") return text_of(m.sti_file);
  if (kw == "info") return text_of(m.info_file);
  // Shorthand that sets both dates to the same text; a later axsdate or axtdate line can still
  // change one of them.
  if (kw == "date") {
    text_of(m.axs_date);
    m.axt_date = m.axs_date;
    return;
  }
  if (kw == "set") return set_line(l);
  if (kw == "subset") return subset_line(l);
  if (kw == "coef") return coef_line(l);
  if (kw == "mapping") return mapping_line(l);
  if (kw == "file") return file_line(l);
  if (kw == "variable") return variable_line(l);
  if (kw == "equation") return equation_line(l);
  if (kw == "term") return term_line(l);
  if (kw == "update") return update_line(l);
  if (kw == "lhsmap") return lhsmap_line(l);

  if (kw == "read") {
    Statement s = statement(l, "rd");
    s.object = l.word("coefficient");
    need_coef(lno, s.object);
    l.expect("from");
    s.file = l.word("file");
    need_file(lno, s.file);
    l.expect("header");
    s.header = header_word(l);
    text_and_postsim(l, s, "longname", s.longname);
    m.program.push_back(s);
    return;
  }
  if (kw == "setformula") {
    Statement s = statement(l, "fm");
    s.formula = 's';
    s.object = l.word("set");
    need_set(lno, s.object);
    s.uses = uses(l, {"postsim"});
    // A null keyword means that only "postsim" may follow, so the label passed here stays as it
    // is.
    text_and_postsim(l, s, nullptr, s.label);
    m.program.push_back(s);
    return;
  }
  if (kw == "assertion") {
    Statement s = statement(l, "fm");
    s.formula = 'a';
    s.uses = uses(l, {"postsim"});
    text_and_postsim(l, s, nullptr, s.label);
    m.program.push_back(s);
    return;
  }
  if (kw == "zerodivide") {
    Statement s = statement(l, "zd");
    while (!l.done()) {
      // The two words may come in either order, and one alone is enough. The value is tested as a
      // number but stored as written.
      const std::string w = l.word("zero or nonzero");
      if (w != "zero" && w != "nonzero") fail(lno, "expected \"zero\" or \"nonzero\", found " + quote(w));
      const std::string v = l.word("value");
      char* end = nullptr;
      std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0') fail(lno, "expected a number, found " + quote(v));
      (w == "zero" ? s.zero : s.nonzero) = v;
    }
    if (s.zero.empty() && s.nonzero.empty()) fail(lno, "a zero-divide statement needs zero or nonzero");
    m.program.push_back(s);
    return;
  }
  if (kw == "eq") {
    Statement s = statement(l, "eq");
    s.object = l.word("equation");
    if (!equation(s.object)) fail(lno, "unknown equation " + quote(s.object));
    l.end();
    m.program.push_back(s);
    return;
  }
  if (kw == "none") {
    const std::int64_t n = l.done() ? 1 : l.num("count");
    if (n < 1) fail(lno, "\"none\" needs a count of 1 or more");
    l.end();
    // The statements share one description line. They hold places in the program, so that those
    // after them get higher positions.
    for (std::int64_t i = 0; i < n; ++i) m.program.push_back(statement(l, kNoAction));
    return;
  }
  if (kw == "formula") {
    Statement s = statement(l, "fm");
    s.object = l.word("coefficient");
    need_coef(lno, s.object);
    while (!l.done()) {
      const std::string w = l.word("keyword");
      if (w == "=") {
        // The "=" has already been read as the keyword, so the list is taken directly and not
        // through uses(), which expects to find the "=" itself.
        s.uses = l.until({"initial", "write", "postsim"});
        for (const std::string& c : s.uses) need_coef(lno, c);
      } else if (w == "initial") {
        s.initial = true;
      } else if (w == "postsim") {
        s.postsim = true;
      } else if (w == "write") {
        s.file = l.word("file");
        need_file(lno, s.file);
        s.header = header_word(l);
        // "longname" is accepted only right after the header, as it belongs to the write and not
        // to the formula.
        if (l.at("longname")) {
          l.expect("longname");
          s.longname = l.word("long name");
        }
      } else {
        fail(lno, "unexpected " + quote(w));
      }
    }
    // Tested after the loop so that "write" may stand before "initial" on the line.
    if (!s.file.empty() && !s.initial) fail(lno, "only a FORMULA(INITIAL) writes updated values");
    m.program.push_back(s);
    return;
  }
  if (kw == "write") {
    Statement s = statement(l, "wr");
    s.object = l.word("coefficient");
    need_coef(lno, s.object);
    l.expect("to");
    s.file = l.word("file");
    need_file(lno, s.file);
    l.expect("header");
    s.header = header_word(l);
    while (!l.done()) {
      const std::string w = l.word("keyword");
      if (w == "longname") s.longname = l.word("long name");
      else if (w == "label") s.label = l.word("label");
      else if (w == "postsim") s.postsim = true;
      else if (w == "table") {
        s.table_type = l.word("table type");
        if (s.table_type.size() != 1 || s.table_type == "n") fail(lno, "a write table needs a type letter other than n");
        // The coefficients of the table run up to the next keyword, and the list may be empty.
        s.table = l.until({"longname", "label", "postsim"});
        for (const std::string& c : s.table) need_coef(lno, c);
      } else {
        fail(lno, "unexpected " + quote(w));
      }
    }
    m.program.push_back(s);
    return;
  }
  if (kw == "display") {
    Statement s = statement(l, "ds");
    s.object = l.word("coefficient");
    need_coef(lno, s.object);
    text_and_postsim(l, s, "label", s.label);
    m.program.push_back(s);
    return;
  }
  if (kw == "transfer") {
    Statement s = statement(l, "tr");
    s.header = header_word(l);
    l.expect("from");
    s.file = l.word("file");
    need_file(lno, s.file);
    l.expect("to");
    s.file2 = l.word("file");
    need_file(lno, s.file2);
    l.end();
    m.program.push_back(s);
    return;
  }
  if (kw == "mf") {
    Statement s = statement(l, "mf");
    s.from = l.word("domain");
    need_set(lno, s.from);
    if (!l.at("to")) fail(lno, "mapping from " + quote(s.from) + " has no codomain");
    l.expect("to");
    s.to = l.word("codomain");
    need_set(lno, s.to);
    if (l.at("postsim")) {
      l.expect("postsim");
      s.postsim = true;
    }
    l.end();
    m.program.push_back(s);
    return;
  }
  if (kw == "loop") {
    Statement s = statement(l, "lp");
    s.object = l.word("loop name");
    check_name(lno, "loop", s.object, 32);
    l.expect("over");
    s.over = l.word("set");
    need_set(lno, s.over);
    // The index is called i unless the line names another, so nested loops without "index" share
    // that name.
    s.index = "i";
    if (l.at("index")) {
      l.expect("index");
      s.index = l.word("index name");
      check_name(lno, "index", s.index, 12);
    }
    l.end();
    // Stores the position and not a pointer, because m.program grows and may move its statements.
    // It is taken before the loop is added, so it is the index the loop is about to get.
    open_loops_.push_back(m.program.size());
    m.program.push_back(s);
    return;
  }
  if (kw == "endloop") {
    if (open_loops_.empty()) fail(lno, "endloop without a LOOP");
    // The innermost open loop, since loops close in the reverse order of opening. The name after
    // endloop is optional and serves as a check.
    const Statement& b = m.program[open_loops_.back()];
    if (!l.done()) {
      const std::string name = l.word("loop name");
      if (name != b.object) fail(lno, "endloop " + quote(name) + " closes LOOP " + quote(b.object));
    }
    l.end();
    Statement s = statement(l, "lp");
    // b refers into m.program, so its values are copied before the push_back below, which may move
    // the statements and leave b dangling.
    s.object = b.object;
    s.over = b.over;
    s.index = b.index;
    s.loop_end = 'e';
    open_loops_.pop_back();
    m.program.push_back(s);
    return;
  }
  if (kw == "axs") {
    RawRecord r;
    r.block = l.word("block");
    if (r.block != "BCBC" && r.block != "BEQS" && r.block != "BBSL" && r.block != "BUPD")
      fail(lno, "unknown block " + quote(r.block) + " (BCBC, BEQS, BBSL or BUPD)");
    // The number of statements made so far, which fixes the place of the raw record among them:
    // after the third statement it is 3.
    r.after = m.program.size();
    r.fields = fields(l);
    m.raw_axs.push_back(r);
    return;
  }
  if (kw == "axt") {
    Header h;
    h.name = l.word("header");
    check_name(lno, "header", h.name, 4);
    header_values(l, h);
    m.extra_axt.push_back(h);
    return;
  }
  if (kw == "data") {
    const std::string file = l.word("data file");
    Header h;
    h.name = l.word("header");
    check_name(lno, "header", h.name, 4);
    header_values(l, h);
    // Headers for the same file are gathered under one entry in the order they are read. The first
    // line that names a file creates the entry.
    for (DataFile& d : m.data_files)
      if (d.name == file) {
        d.headers.push_back(h);
        return;
      }
    m.data_files.push_back({file, {h}});
    return;
  }
  if (kw == "omit" || kw == "value" || kw == "count" || kw == "flag") {
    Edit e;
    e.line = lno;
    e.name = l.word("name");
    if (kw == "omit") {
      e.kind = Edit::Kind::omit;
    } else if (kw == "value") {
      e.pos = static_cast<std::int32_t>(l.num("entry"));
      // Quotes choose the kind of edit: value X 3 "7" puts in the text 7, and value X 3 7 puts in
      // the number. An unquoted word that is not a number is an error.
      const Token v = l.next("value");
      if (v.quoted) {
        e.kind = Edit::Kind::text;
        e.text = v.text;
      } else {
        e.kind = Edit::Kind::value;
        e.ival = number(v, lno);
      }
    } else if (kw == "count") {
      e.kind = Edit::Kind::count;
      e.ival = l.num("count");
    } else {
      e.kind = Edit::Kind::flag;
      const std::string v = l.word("y or n");
      if (v != "y" && v != "n") fail(lno, "a flag is y or n");
      e.ival = v == "y" ? 1 : 0;
    }
    l.end();
    m.edits.push_back(e);
    return;
  }
  fail(lno, "unknown item " + quote(kw));
}

// Reports the innermost loop still open, using the line where it began, because that is the line
// to look at and not the end of the text.
void Reader::finish(int last_line) {
  (void)last_line;
  if (!open_loops_.empty()) {
    const Statement& b = m.program[open_loops_.back()];
    fail(b.line, "LOOP " + quote(b.object) + " has no endloop");
  }
}

}  // namespace

Model parse_description(std::string_view text) {
  Reader r;
  int lno = 0;
  std::size_t start = 0;
  // With "<=" a text that ends in a newline gives one more empty line, which is skipped, and an
  // empty text gives an empty Model.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lno;
    std::vector<Token> t = tokens_of(text.substr(start, end - start), lno);
    // Blank and comment lines are counted but not passed on, so the numbers in messages match
    // those of the text.
    if (!t.empty()) r.item(std::move(t), lno);
    start = end + 1;
  }
  r.finish(lno);
  return r.m;
}

Model read_description_file(const std::string& path) {
  constexpr int unit = 930;
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = fio::Status::old;
  spec.form = fio::Form::formatted;
  spec.action = fio::Action::read;
  if (fio::open(unit, spec) != 0) throw DescriptionError("E-Unable to open description " + quote(path));
  std::string text, line;
  // Any non-zero status ends the loop, whether it is the end of the file or a fault; which one it
  // was is sorted out after the close. A newline is put back after each line so that the parser
  // counts the same lines as the file has.
  int st = 0;
  while ((st = fio::read_line(unit, line)) == 0) text.append(line).append("\n");
  // Closed before the status is tested, so the unit is released on the failing path too.
  fio::close(unit);
  if (st != fio::iostat_end) throw DescriptionError("E-Unable to read description " + quote(path));
  return parse_description(text);
}

}  // namespace axgen
