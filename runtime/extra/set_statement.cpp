// The "xset" statement parser: the header (qualifier, name, information, sizes, READ ELEMENTS),
// element lists and ranges, sets made from other sets, intertemporal ranges, and the recording
// of the finished set with its expression and implied subset relations.
#include "runtime/extra/set_statement.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_textnum.hpp"
#include "runtime/extra/location_clause.hpp"
#include "runtime/extra/postsim.hpp"
#include "runtime/extra/set_ranges.hpp"
#include "runtime/extra/set_statement_parts.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/sets/product_names.hpp"
#include "runtime/sets/set_expressions.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqbas1_setexp.hpp"

namespace {

// Parses one set statement as a state machine: run() reads a token, step() passes it to the code
// for the current position, and the returned Step says how to go on. The attributes of the new set
// go straight into the tables at entry k_, just past the last counted set, and into variables that
// belong to the caller. finish() raises numst only after the tests have passed, so the entry of a
// refused statement is not counted. Element records are likewise written beyond tpstel_, which
// moves only at the end. Later steps test jqsdec::kqok before they rely on what earlier ones
// stored.
constexpr std::string_view rname = "JQSST";
// Brackets, operators and operands each count as one term. Term 500 is still accepted and the next
// one stops the run.
constexpr std::int32_t maxtermsexpression = 500;
constexpr std::int32_t maxsingletonexpression = 500;
// Set sizes and record numbers are held in 32 bits, so sums and products are formed in 64 bits and
// compared with this before they are narrowed.
constexpr std::int64_t int4_max = std::numeric_limits<std::int32_t>::max();
// Length of the work array that implied_relations() lends to jqsmis. The same constant is passed
// as its limit, so the two stay equal.
constexpr std::int32_t chain_stack = 200;

// Each value names what may come next, not what was just read. A new value needs a case both in
// step(), which otherwise refuses the token, and in expecting(), which otherwise gives no text.
enum class Pos {
  start,
  qualifier,
  qualifier_end,
  after_name,
  size_value,
  after_size,
  size_coefficient,
  elements_word,
  file_location,
  end,
  element,
  after_element,
  stem,
  open_index,
  index,
  after_index,
  after_index_bracket,
  first_operand,
  after_first_operand,
  second_factor,
  up_or_down,
  by,
  ranking_object,
  operand,
  operator_,
};

// An internal error: the run stops.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), termination::prog_err_id);
}

// The comparison gets a local error text, so nothing that icceq2 puts there reaches the error text
// of the parser.
bool same_word(std::string_view a, std::string_view b) {
  bool same = false;
  ErrorText e;
  icceq2(a, b, same, e);
  return same;
}

// One object serves one statement. begin() resets the caller's variables and the table entry but
// not the flags and lists of the object itself, so reusing an object would carry over terms and
// element counts.
class SetParser {
 public:
  // The results are bound by reference, so each assignment is visible to the caller at once, even
  // when the statement is refused later. That is why begin() gives them defaults before the first
  // token is read.
  SetParser(bool& eof, std::int32_t& tpstel, std::int32_t& tbn, FixedText<1>& szst, std::int32_t& elfn,
            FixedText<4>& elhd, std::int32_t& szcn, std::int32_t& iscn, std::int32_t& iecn, std::int32_t& isin,
            std::int32_t& iein, FixedText<6>& istm, FixedText<1>& stcui, std::int32_t& tbn2, FixedText<4>& enhd,
            std::int32_t& enfn, char& stp, FixedText<1>& setcnd, const StatementContext& sc, bool fast,
            ErrorText& errmes)
      : eof_(eof), tpstel_(tpstel), tbn_(tbn), szst_(szst), elfn_(elfn), elhd_(elhd), szcn_(szcn), iscn_(iscn),
        iecn_(iecn), isin_(isin), iein_(iein), istm_(istm), stcui_(stcui), tbn2_(tbn2), enhd_(enhd), enfn_(enfn),
        stp_(stp), setcnd_(setcnd), sc_(sc), fast_(fast), errmes_(errmes) {}

  void parse() {
    using namespace jqxqcom1;
    // Counts on entry. A refused statement must leave all three as they were, which is why
    // relation() may be called only once nothing later in the statement can fail. Breaking this
    // order ends in the stop below.
    const std::int32_t numst0 = numst, numss0 = numss, numig0 = numig;
    begin();
    run();
    if (!jqsdec::kqok && (numst != numst0 || numss != numss0 || numig != numig0))
      stop("E-Must not increase NUMST/SS/IG if KQOK is false", errmes_);
  }

 private:
  // ---- start of a call ----
  void begin() {
    using namespace jqxqcom1;
    // Searches over sets 1 to numst do not see this entry, so the statement cannot refer to the
    // set it is defining.
    k_ = numst + 1;
    jqsdec::currentpostsim = jqsdec::dfpostsim;
    eof_ = false;
    stnam(k_) = "";
    stlb(k_) = "";
    // The starting state is a non-intertemporal set with unknown elements and size 0. A statement
    // that gives only SIZE 5 changes the size and leaves stelst at "u".
    sttp(k_) = "n";
    stelst(k_) = "u";
    stszub(k_) = 0;
    stadd(k_) = 0;
    szst_ = "u";
    szcn_ = 0;
    // These two fields carry several meanings. A positive value is a coefficient number, 0 a plain
    // integer end, and -1 no range. The codes -100, -130, -140, -150 and -210 mark a complement,
    // an equality, a product, an expression and a ranked set, where isin_ and iein_ may then hold
    // set or object numbers.
    iscn_ = iecn_ = -1;
    isin_ = iein_ = 0;
    istm_ = "";
    elfn_ = 0;
    elhd_ = "";
    stcui_ = "";
    setcnd_ = "";
    tbn_ = tbn2_ = 0;
    stp_ = ' ';
    enfn_ = 0;
    enhd_ = "";
    // Entry k_ of the term counts is written below, so k_ must not exceed the dimension: with a
    // dimension of 100, numst 99 passes and numst 100 stops the run.
    if (numst >= xqbas1::dimntermssetexp) {
      kq_output::kq_to_out('t', 0, "NUMST=", decimal_text(numst), ", DimNTermsSetExp=",
                           decimal_text(xqbas1::dimntermssetexp));
      kq_output::kq_to_out('t', 0, "NUMIG=", decimal_text(numig), ", IGTP(NUMIG-1)=\"",
                           numig > 1 ? igtp(numig - 1).trim_str() : std::string(), "\"");
      stop("E-DimNTermsSetExp is too small", errmes_);
    }
    if (numst >= xqbas1::dimnumsetsingleton) stop("E-DimNumSetSingleton is too small", errmes_);
    xqbas1::ntermssetexp(k_) = 0;
    xqbas1::numsetsingleton(k_) = 0;
  }

  // ---- the parse loop ----
  void run() {
    // Set when a handler has moved to another position without using up the token; the next pass
    // then skips the read and offers the same token there.
    bool same = false;
    for (;;) {
      if (!same) jqsnt2(false, tk_, sc_, errmes_);
      same = false;
      // Either token type ends the parse without finish(), so no set is recorded. Only type 'f'
      // sets eof_ and calls jqsse2. The position still tells what was missing, except at a file
      // location, where the text is empty.
      if (tk_.type == 'f' || tk_.type == 'e') {
        if (tk_.type == 'f') eof_ = true;
        if (tk_.type == 'f') jqsse2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
        const std::string message = expecting();
        if (!message.empty()) extra_message(message);
        return;
      }
      const Step s = step();
      if (s == Step::same) same = true;
      // The handler must not have changed pos_ before it refuses, because expecting() describes
      // the position that is current now.
      if (s == Step::refuse) {
        syntax_error(tk_.sttok, expecting(), sc_, errmes_);
        return;
      }
      if (s == Step::stop) return;
      if (s == Step::finish) {
        finish();
        return;
      }
    }
  }

  // With same, the token is offered again at the new position. With refuse, run() writes the
  // syntax error itself, while stop leaves without adding a message. With finish, the closing ";"
  // has been consumed and the set is to be recorded.
  enum class Step { next, same, refuse, stop, finish };

  // Handlers change position only through here, usually as their return value, so the move and the
  // treatment of the token are decided together.
  Step go(Pos p, Step how = Step::next) {
    pos_ = p;
    return how;
  }

  // The text depends on the flags as well as on the position, so that it offers only what the
  // statement can still take: once MAXIMUM has been read, for example, only SIZE is named after
  // the set name.
  std::string expecting() const {
    const bool time = jqxqcom1::sttp(k_) != "n";
    switch (pos_) {
      case Pos::start: return qlrec_ ? "Expecting set name." : "Expecting set name or '('.";
      case Pos::qualifier: return "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
      case Pos::qualifier_end: return "Expecting \")\" to end SET qualifier.";
      case Pos::after_name:
        if (maxrec_) return "Expecting 'SIZE'.";
        return infrec_ ? "Expecting 'MAXIMUM', 'SIZE' or '('." : "Looking for information, 'MAXIMUM', 'SIZE' or '('.";
      case Pos::size_value: return maxrec_ ? "Expecting set maximum size." : "Expecting set size.";
      case Pos::after_size:
        if (!time)
          return maxrec_ ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                         : "Expecting ';' or 'READ ELEMENTS FROM ...'.";
        return maxrec_ ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                       : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
      case Pos::size_coefficient: return "Expecting integer coefficient name.";
      case Pos::end: return "Expecting \";\" to end a SET statement.";
      case Pos::element:
        return size_ == 0 ? "Expecting a set element name [or \")\" if defining empty set]."
                          : "Expecting a set element name.";
      case Pos::after_element:
        return after_range_ ? "Expecting ',' or ')' after a range of set elements."
                            : "Expecting ',' or '-' or ')' as part of list of fixed set elements.";
      case Pos::stem: return "Expecting intertemporal element stem.";
      case Pos::open_index: return "Expecting '[' as part of intertemporal element spec" "ification.";
      case Pos::index:
        return coefread_ || minusread_ ? "Expecting integer as part of intertemporal element."
                                       : "Expecting coefficient or integer as part of intertemporal element.";
      case Pos::after_index:
        return intread_ ? "Expecting ']' as part of intertemporal element spec" "ification."
                        : "Expecting '+', '-' or ']' as part of intertemporal element.";
      case Pos::after_index_bracket:
        return last_ ? "Expecting ')' as part of intertemporal element spec" "ification."
                     : "Expecting '-' or ')' as part of intertemporal element spec" "ification.";
      case Pos::first_operand: return "Expecting first set name as part of set complement statement.";
      case Pos::after_first_operand: return "Expecting \"x\", \"ranked\" or \";\"  in set product/ranked/equality.";
      case Pos::second_factor: return "Expecting second set name as part of set product statement.";
      case Pos::up_or_down: return "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement.";
      case Pos::ranking_object: return "Expecting Coefficient or Variable name as part of Set Ranked statement.";
      case Pos::operand: return "Expecting set name or element or ( as part of set expression.";
      case Pos::operator_: return "Expecting set operator or ) as part of set expression.";
      case Pos::elements_word: return " Expecting 'ELEMENTS'.";
      case Pos::by: return " Expecting 'BY'.";
      case Pos::file_location: return "";
    }
    return "";
  }

  // Short positions are dealt with in place and the others in a method of their own. A branch that
  // neither moves nor refuses returns next and so stays at its position for another token.
  Step step() {
    switch (pos_) {
      case Pos::start: return at_start();
      case Pos::qualifier: return at_qualifier();
      case Pos::qualifier_end:
        if (!tk_.is_op(")")) return Step::refuse;
        qlrec_ = true;
        // The set name is still to come, so the position returns to the start. qlrec_ keeps a
        // second "(" from being taken as another qualifier.
        return go(Pos::start);
      case Pos::after_name: return at_after_name();
      case Pos::size_value: return at_size_value();
      case Pos::after_size: return at_after_size();
      case Pos::size_coefficient: return at_size_coefficient();
      case Pos::elements_word:
        if (!expect_word(tk_, "ELEMENTS", eof_, sc_, errmes_)) return Step::stop;
        subst_ = 1;
        return go(Pos::file_location);
      case Pos::file_location: return at_file_location();
      case Pos::end:
        if (!tk_.is_op(";")) return Step::refuse;
        // An unclosed "(" can be noticed only here, since each ")" merely lowers open_. The parse
        // still goes to finish(), which tests kqok before it records anything.
        if (stcui_ == "e" && open_ > 0) syntax_error(tk_.sttok, " Bracket mismatch problem in set expression.", sc_, errmes_);
        return Step::finish;
      case Pos::element: return at_element();
      case Pos::after_element: return at_after_element();
      case Pos::stem: return at_stem();
      case Pos::open_index:
        if (!tk_.is_op("[")) return Step::refuse;
        // Cleared at every "[", so the second end of a range inherits nothing from the first: in
        // t[c-2] - t[5] the 5 must not pick up the minus sign or the coefficient.
        sign_ = 1;
        minusread_ = coefread_ = intread_ = false;
        return go(Pos::index);
      case Pos::index: return at_index();
      case Pos::after_index:
        if (tk_.is_op("]")) return go(Pos::after_index_bracket);
        // A sign may follow a coefficient but not an integer. For [c+1] the coefficient is stored
        // first, then the sign, and the integer 1 completes the index; after that only "]" is
        // accepted.
        if (!intread_ && (tk_.is_op("+") || tk_.is_op("-"))) {
          sign_ = tk_.is_op("+") ? 1 : -1;
          return go(Pos::index);
        }
        return Step::refuse;
      case Pos::after_index_bracket:
        // last_ turns true at the dash and steers later values into the fields for the end of the
        // range. A second dash is refused, and a ")" without any dash gives a range of one
        // element.
        if (tk_.is_op("-") && !last_) {
          last_ = true;
          return go(Pos::stem);
        }
        if (!tk_.is_op(")")) return Step::refuse;
        finish_range();
        return go(Pos::end);
      case Pos::first_operand: return at_first_operand();
      case Pos::after_first_operand: return at_after_first_operand();
      case Pos::second_factor: return at_second_factor();
      case Pos::up_or_down:
        if (!tk_.is_word("UP") && !tk_.is_word("DOWN")) return Step::refuse;
        down_ = tk_.is_word("DOWN");
        return go(Pos::by);
      case Pos::by:
        if (!expect_word(tk_, "BY", eof_, sc_, errmes_)) return Step::stop;
        return go(Pos::ranking_object);
      case Pos::ranking_object: return at_ranking_object();
      case Pos::operand: return at_operand();
      case Pos::operator_: return at_operator();
    }
    return Step::refuse;
  }

  // ---- header ----
  Step at_start() {
    using namespace jqxqcom1;
    if (tk_.is_op("(") && !qlrec_) return go(Pos::qualifier);
    // Operator words get a message of their own only when no qualifier was read. After a qualifier
    // the same token reaches the general refusal below.
    if (tk_.type == 'o' && !qlrec_) {
      jqsse2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
      extra_message(" ", tk_.text(), " is reserved as an operator. It cannot be used as a SET name.");
      base_hooks::manreftt("kqd2.4.2.1", "[See Section 4.2.1 of KQD-2.]", errmes_);
      return Step::stop;
    }
    // Tokens of type 'd' are let through as well, so that kqchname decides whether the text can be
    // a name.
    if (tk_.type != 'n' && tk_.type != 'd') return Step::refuse;
    bool isok = true;
    FixedText<256> message;
    kqchname("set", tk_.text(), false, isok, text_out(message), errmes_);
    if (!isok) syntax_error(tk_.sttok, cat_text(" ", message.trimmed()), sc_, errmes_);
    bool found = false;
    std::int32_t at = 0;
    // A name already in use is reported, but the parse goes on, so further errors in the same
    // statement are found in one pass.
    gicfd(tk_.text(), mmnst, stnam, 1, numst, found, at, errmes_);
    if (found) semantic(" This has already been used as a set.");
    stnam(k_) = tk_.text();
    maxrec_ = infrec_ = false;
    return go(Pos::after_name);
  }

  Step at_qualifier() {
    using namespace jqxqcom1;
    if (tk_.type != 'n') return Step::refuse;
    if (tk_.is_word("INTERTEMPORAL") || tk_.is_word("NON_INTERTEMPORAL")) {
      sttp(k_) = tk_.is_word("INTERTEMPORAL") ? "i" : "n";
      // Tells a written NON_INTERTEMPORAL from the default "n". equality() needs the difference
      // when the source set is intertemporal.
      sttpsp_ = true;
    } else {
      // An unknown word is stored as "u", which is neither of the two valid kinds, and the closing
      // bracket is still read as usual.
      sttp(k_) = "u";
      semantic(" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.");
    }
    return go(Pos::qualifier_end);
  }

  Step at_after_name() {
    using namespace jqxqcom1;
    // Information text is taken only before MAXIMUM. The position does not change, so the text may
    // be followed by anything that could have followed the name directly.
    if (tk_.type == 'i' && !maxrec_) {
      if (infrec_) {
        syntax_error(tk_.sttok, " More than one lot of information given.  All but the first are ignored.", sc_,
                     errmes_);
      } else {
        stlb(k_) = tk_.text();
        infrec_ = true;
      }
      return Step::next;
    }
    if (maxrec_ && tk_.type != 'n') return Step::refuse;
    if (tk_.type == 'n') {
      if (tk_.is_word("SIZE")) {
        // With MAXIMUM the number is only an upper bound, so the size status is left open until a
        // later part of the statement settles it.
        if (!maxrec_) szst_ = "f";
        return go(Pos::size_value);
      }
      if (tk_.is_word("MAXIMUM")) {
        maxrec_ = true;
        return Step::next;
      }
      // Any other word, such as READ, is judged by the rules that hold after a size, so the token
      // is passed on unread.
      return go(Pos::after_size, Step::same);
    }
    if (tk_.is_op("(")) {
      // For an intertemporal set "(" can open either form. In (p[0] - p[5]) the second token after
      // the bracket is "[", which means a range; in (t1, t2) it is a comma, which means a plain
      // element list.
      if (sttp(k_) == "i" && range_follows()) return go(Pos::after_size, Step::same);
      szst_ = "f";
      stelst(k_) = "f";
      // Elements are counted from here, and the count becomes the set size at the closing bracket.
      size_ = 0;
      return go(Pos::element);
    }
    if (tk_.is_op("=")) return at_equals();
    return Step::refuse;
  }

  // Whether the second token after the current one is "[" (the reading position is kept).
  bool range_follows() {
    jqssrp(errmes_);
    Token t;
    jqsnt2(false, t, sc_, errmes_);
    jqsnt2(false, t, sc_, errmes_);
    jqsrrp(errmes_);
    return t.is_op("[");
  }
  // The token after the current one (the reading position is kept).
  Token peek() {
    jqssrp(errmes_);
    // A local token is filled, so tk_ still holds the current token, which callers go on using for
    // its text and for error positions.
    Token t;
    jqsnt2(false, t, sc_, errmes_);
    jqsrrp(errmes_);
    return t;
  }

  Step at_equals() {
    // The position is saved because jqsiq is asked about what follows. It is restored only when no
    // condition was found; otherwise the statement is given up and there is nothing to read again.
    jqssrp(errmes_);
    bool syer = false, answer = false;
    jqsiq(3, syer, answer, sc_, errmes_);
    if (syer) return Step::stop;
    if (answer) {
      setcnd_ = "y";
      semantic(
          " At present, sets defined by a condition are not\\\\n  allowed in \"extra\" statements (that is, those on a "
          "Command file).");
      return Step::stop;
    }
    jqsrrp(errmes_);
    // A bracket can only begin an expression. A name may begin an expression, a product, a ranked
    // set or an equality, so that choice is left to at_first_operand().
    return go(peek().is_op("(") ? Pos::operand : Pos::first_operand);
  }

  Step at_size_value() {
    using namespace jqxqcom1;
    if (tk_.type == 'd') {
      // The length is tested before the conversion into a 32-bit integer: nine digits give at most
      // 999999999, which fits. After the report the parse continues with the size left at 0.
      if (static_cast<std::size_t>(tk_.ltoken) > max_number_digits) {
        syntax_error(tk_.sttok, " Set sizes are restricted to 9 characters.", sc_, errmes_);
        return go(Pos::after_size);
      }
      std::int32_t v = 0;
      kqchti(tk_.text(), v, errmes_);
      if (v == 0) semantic(" At present, size zero is not allowed.");
      stszub(k_) = v;
      return go(Pos::after_size);
    }
    if (tk_.type == 'r') {
      syntax_error(tk_.sttok, " Set sizes cannot contain a decimal point.", sc_, errmes_);
      return Step::stop;
    }
    if (tk_.type == 'n') {
      // A name in place of a number is a coefficient. It has not been used up, so it is offered
      // again at the position that looks it up.
      szst_ = "c";
      return go(Pos::size_coefficient, Step::same);
    }
    return Step::refuse;
  }

  Step at_after_size() {
    using namespace jqxqcom1;
    const std::string_view tp = sttp(k_).view();
    // Every path of this branch returns, so an intertemporal set never reaches the READ and SIZE
    // rules below.
    if (tp == "i") {
      if (tk_.is_word("READ")) {
        syntax_error(tk_.sttok, " \"READ ELEMENTS\" is not allowed for intertemporal sets.", sc_, errmes_);
        base_hooks::manreftt("kqd2.3.1", "[See Section 3.1 of KQD-2.]", errmes_);
        return Step::stop;
      }
      if (tk_.is_op("(")) {
        last_ = false;
        return go(Pos::stem);
      }
      return Step::refuse;
    }
    // With MAXIMUM a bare ";" is not enough, because the bound does not give the actual size:
    // MAXIMUM SIZE 10 must go on with SIZE and a coefficient or with READ ELEMENTS. A set whose
    // qualifier was not recognised is let through here.
    if (tk_.is_op(";") && (!maxrec_ || tp == "u")) return Step::finish;
    if (tk_.is_word("READ")) {
      stelst(k_) = "r";
      // A size fixed earlier by SIZE and a number stays fixed when elements are read; any other
      // status becomes "e".
      if (szst_ != "f") szst_ = "e";
      return go(Pos::elements_word);
    }
    if (maxrec_ && tk_.is_word("SIZE")) {
      szst_ = "c";
      return go(Pos::size_coefficient);
    }
    return Step::refuse;
  }

  Step at_size_coefficient() {
    using namespace jqxqcom1;
    if (tk_.type != 'n') return Step::refuse;
    bool found = false;
    std::int32_t c = 0;
    gicfd(tk_.text(), mmncs, csnam, 1, numcs, found, c, errmes_);
    if (!found) {
      semantic(" Unknown coefficient.");
    } else {
      // Kept even if the checks that follow object. finish() looks at the coefficient again, to
      // see whether it is in memory.
      szcn_ = c;
      size_coefficient_checks(c);
    }
    return go(Pos::end);
  }

  // The first of the checks of a coefficient that gives a set's size or an end of its range.
  void size_coefficient_checks(std::int32_t c) {
    using namespace jqxqcom1;
    // At most one problem is reported for each coefficient. One with nonzero csdif passes only
    // while dfpostsim is "y".
    if (cstp(c) != "i")
      semantic(" This is not an integer coefficient.");
    else if (csnind(c) != 0)
      semantic(" Set size coefficients must have no arguments.");
    else if (csdif(c) != 0 && jqsdec::dfpostsim != "y")
      semantic(" Set size coefficients must be parameters.");
  }

  Step at_file_location() {
    using namespace jqxqcom1;
    bool done = false, syer = false, tkproc = false;
    char loctp = 'r';
    FixedText<70> lname;
    if (tk_.type == 'f') eof_ = true;
    // Called once for each token of the location until it sets done. subst_ belongs to the object
    // so that its value survives from one call to the next.
    jqsloc(loctp, subst_, tk_, true, elfn_, elhd_, lname, done, syer, tkproc, mmnfl, numfl, fllnam, fltyp, flfm, sc_,
           errmes_);
    if (syer) return Step::stop;
    // tkproc says whether the last token was used up. If not, it is offered to the end position,
    // which otherwise would miss the ";" after the location.
    if (done) return go(Pos::end, tkproc ? Step::next : Step::same);
    return Step::next;
  }

  // ---- element lists ----
  Step at_element() {
    using namespace jqxqcom1;
    bool name_op = false;
    // Operators made of letters only may serve as element names here, so a set can have an element
    // called x. Operators with other characters are refused, apart from the ")" of an empty list.
    if (tk_.type == 'o') {
      const std::string_view t = tk_.text();
      name_op = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      });
      if (!name_op) {
        // Only a list with no element yet may close here. After a comma size_ is at least 1, so
        // (a,) is refused.
        if (tk_.is_op(")") && size_ == 0 && !dshrec_) {
          stszub(k_) = 0;
          return go(Pos::end);
        }
        return Step::refuse;
      }
    } else if (tk_.type == 'q') {
      // The string is reported and then treated like a name, so the rest of the list is still
      // checked.
      syntax_error(tk_.sttok, " Quoted strings not allowed as set elements.", sc_, errmes_);
    } else if (tk_.type != 'n' && tk_.type != 'd') {
      return Step::refuse;
    }
    const std::string name(tk_.text());
    check_element_name(name);
    // The first name of a range is already written when its dash appears. For c1 - c10 this branch
    // writes c1, and expand_range() adds c2 to c10 when the second name arrives.
    if (!dshrec_) {
      write_element(name);
      first_ = name;
      after_range_ = false;
    } else {
      expand_range(name);
      dshrec_ = false;
      // Makes at_after_element() refuse a dash, so a1 - a3 - a5 is not read as two ranges that
      // share a3.
      after_range_ = true;
    }
    return go(Pos::after_element);
  }

  void check_element_name(std::string_view name) {
    bool isok = true;
    FixedText<256> message;
    kqchname("Set element", name, false, isok, text_out(message), errmes_);
    if (!isok) syntax_error(tk_.sttok, cat_text(" ", message.trimmed()), sc_, errmes_);
  }

  // Element COUNT+1 of the new set, written at once as its 52-character record.
  void write_element(std::string_view text) {
    if (jqunits::eltun == 0) stop("E-Expect ELTUN nonzero", errmes_);
    ++size_;
    FixedText<12> shortname;
    FixedText<40> longname;
    gshlngelt(text, text_out(shortname), text_out(longname), errmes_);
    // With tpstel_ at 100 the third element goes to record 103. tpstel_ itself does not move, so
    // the records of a refused statement are not claimed and the next set may write over them.
    jqptrc(jqunits::eltun, tpstel_ + size_, cat_text(shortname.view(), longname.view()), errmes_);
  }

  void expand_range(const std::string& last) {
    check_element_name(first_);
    const ElementRange r = expand_element_range(first_, last);
    if (!r.message.empty()) {
      // The error is placed at the dash, whose position was saved, because tk_ has already moved
      // on to the second name.
      if (r.syntax)
        syntax_error(dshcp_, r.message, sc_, errmes_);
      else
        semantic_error(dshcp_, r.message, sc_, errmes_);
      if (!r.hint.empty()) extra_message(r.hint);
      return;
    }
    // Tested before the loop so that a range that is too long writes no elements at all. The first
    // operand is widened so that the sum cannot overflow in 32 bits.
    if (std::int64_t{tpstel_} + size_ + r.count() > int4_max) {
      semantic_error(dshcp_, " This range gives more set elements than can be held.", sc_, errmes_);
      return;
    }
    for (std::int64_t v = r.from; v <= r.to; ++v) write_element(r.name(v));
  }

  Step at_after_element() {
    using namespace jqxqcom1;
    if (tk_.is_op(",")) {
      dshrec_ = false;
      // Without a comma the list is one name or one range, whose numbers all differ, so the search
      // for repeats is needed only after a comma.
      commarec_ = true;
      return go(Pos::element);
    }
    if (tk_.is_op("-") && !after_range_) {
      dshrec_ = true;
      // Kept because an error in the range can be found only when its second name has been read.
      dshcp_ = tk_.sttok;
      return go(Pos::element);
    }
    if (tk_.is_op(")")) {
      stszub(k_) = size_;
      if (commarec_) repeat_test();
      return go(Pos::end);
    }
    return Step::refuse;
  }

  void repeat_test() {
    // The list is not held in memory, so the names are read back from the records just written.
    // Only the first 12 characters, the short name, are compared.
    std::vector<FixedText<12>> names(static_cast<std::size_t>(size_));
    for (std::int32_t i = 1; i <= size_; ++i)
      jqgtrc(jqunits::eltun, tpstel_ + i, text_out(names[static_cast<std::size_t>(i - 1)]), errmes_);
    bool isdup = false;
    std::int32_t p = 0, q = 0;
    kqcda("first", size_, TextArrayView(std::span<const FixedText<12>>(names)), 12, true, isdup, p, q, errmes_);
    if (!isdup) return;
    // Puts the smaller element number first in the message.
    if (p > q) std::swap(p, q);
    semantic(cat_text(" The same name (ignoring case) \"", names[static_cast<std::size_t>(p - 1)].trimmed(),
                      "\" has been used for\\\\n  element numbers ", decimal_text(p), " and ", decimal_text(q),
                      " in this set."));
  }

  // ---- intertemporal ranges ----
  Step at_stem() {
    if (tk_.type != 'n') return Step::refuse;
    std::string_view stem = tk_.text();
    if (stem.size() > 6) {
      syntax_error(tk_.sttok, " Intertemporal element stem names are restricted to 6 characters.", sc_, errmes_);
      // Cut to the length of stem_ after the report, so the comparison with the second stem works
      // on what can be stored.
      stem = stem.substr(0, 6);
    }
    if (!last_) {
      stem_ = stem;
    } else if (!same_word(stem, stem_.trimmed())) {
      semantic(" Intertemporal elements stems are different.");
    }
    return go(Pos::open_index);
  }

  Step at_index() {
    using namespace jqxqcom1;
    // A coefficient must come first in the index: [c-2] is accepted, while [-c] is refused because
    // of the minus already read.
    if (tk_.type == 'n' && !coefread_ && !minusread_) {
      coefread_ = true;
      bool found = false;
      char which = ' ';
      std::int32_t at = 0;
      FixedText<1> postsim;
      // Variables are searched along with coefficients, so that a variable gets its own message
      // instead of being called unknown.
      jqsmcv(tk_.text(), found, which, at, mmncs, numcs, csnam, mmnvc, numvc, vcnam, text_out(postsim), errmes_);
      if (found && which == 'c') {
        if (jqsdec::currentpostsim == "n" && postsim == "y") {
          semantic(cat_text(" This coefficient \"", csnam(at).trimmed(),
                            "\" is a Postsim one, so is  only allowed in Postsim statements."));
        } else {
          (last_ ? iecn_ : iscn_) = at;
          (last_ ? iein_ : isin_) = 0;
          // An end of a range has to meet the same conditions as a size coefficient.
          size_coefficient_checks(at);
        }
      } else if (found && which == 'v') {
        semantic(" Variables are not expected here.");
      } else {
        semantic(" Unknown coefficient.");
      }
      minusread_ = false;
      return go(Pos::after_index);
    }
    if (tk_.type == 'd' && !intread_) {
      if (static_cast<std::size_t>(tk_.ltoken) > max_number_digits) {
        syntax_error(tk_.sttok, " Intertemporal indices are restricted to 9 digits.", sc_, errmes_);
        return Step::stop;
      }
      std::int32_t v = 0;
      kqchti(tk_.text(), v, errmes_);
      (last_ ? iein_ : isin_) = v * sign_;
      // An index is stored as a coefficient plus a signed integer. [c-2] gives the number of c and
      // -2, while [-3] gives 0 and -3, where 0 says that no coefficient takes part.
      if (!coefread_) (last_ ? iecn_ : iscn_) = 0;
      intread_ = true;
      return go(Pos::after_index);
    }
    // A leading minus stays at this position and waits for the integer. minusread_ refuses a
    // second one.
    if (tk_.is_op("-") && !minusread_) {
      sign_ = -1;
      minusread_ = true;
      return Step::next;
    }
    return Step::refuse;
  }

  void finish_range() {
    using namespace jqxqcom1;
    // After an error the ends may be incomplete, so nothing is worked out from them.
    if (!jqsdec::kqok) return;
    // A single element such as p[3] is a range whose end equals its start, which gives a count of
    // 1.
    if (!last_) {
      iecn_ = iscn_;
      iein_ = isin_;
    }
    // The count is used only when both ends have the same coefficient, which then cancels out:
    // p[c] - p[c+4] has 4 - 0 + 1 = 5 elements whatever the value of c. Two plain integers both
    // have coefficient 0 and follow the same rule.
    const std::int64_t count = std::int64_t{iein_} - isin_ + 1;
    if (szst_ == "f") {
      if (iscn_ != iecn_)
        semantic(" Set size fixed but not a fixed number of elements.\\\\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]");
      else if (count != stszub(k_))
        semantic(cat_text(" Number of elements ", decimal_text(count), " does not agree with set size ",
                          decimal_text(stszub(k_)), " specified."));
    } else if (iscn_ == iecn_) {
      szst_ = "f";
      if (!maxrec_) {
        if (count > int4_max)
          semantic(" This range gives more set elements than can be held.");
        else
          stszub(k_) = static_cast<std::int32_t>(count);
      } else if (count != stszub(k_)) {
        semantic(cat_text(" The fixed number ", decimal_text(count), " of elements does not agree with the\\\\n  MAXIMUM SIZE ",
                          decimal_text(stszub(k_)), " specified. [ Use just 'SIZE', not 'MAXIMUM SIZE'. ]"));
      }
    } else {
      // The ends rest on different coefficients, so the count depends on their values. stszub
      // keeps the MAXIMUM SIZE if one was given, and otherwise 0.
      szst_ = "i";
    }
    // Tested again because the checks above may have reported an error.
    if (jqsdec::kqok) {
      stelst(k_) = "i";
      istm_ = stem_;
    }
  }

  // ---- sets from other sets ----
  Step at_first_operand() {
    using namespace jqxqcom1;
    if (tk_.type == 'n') {
      s1_ = lookup_set();
      // The next token decides the form. The first operand is remembered in s1_, since products,
      // ranked sets and equalities need it after the following token has been read.
      const Token t = peek();
      const bool expression = t.is_op("-") || t.is_op("\\") || t.is_op("+") || t.is_word("UNION") ||
                              t.is_word("INTERSECT");
      if (!expression) return go(Pos::after_first_operand);
      if (s1_ > 0) {
        if (stelst(s1_) == "u") unknown_elements_in_expression(s1_);
        if (sttp(s1_) == "i") intertemporal_in_expression();
      }
      // The operand is stored as the first term here, so at_operator() can take the operator next
      // as in any later part of the expression.
      stcui_ = "e";
      append_term(s1_, 1);
      return go(Pos::operator_);
    }
    if (tk_.type == 'q') {
      stcui_ = "e";
      append_quoted(1);
      return go(Pos::operator_);
    }
    return Step::refuse;
  }

  void unknown_elements_in_expression(std::int32_t s) {
    semantic(cat_text(" Sets in set expression statements must have element names.\\\\n   But this set '",
                      jqxqcom1::stnam(s).trimmed(), "' has unknown elements."));
  }
  // Called only when an operator shows that the statement is an expression; an equality has its
  // own rules for intertemporal sources.
  void intertemporal_in_expression() {
    semantic(" Intertemporal sets are not allowed in SET statements\\\\n  of the form \"set1 = set2 <etc> ;\".");
  }

  Step at_after_first_operand() {
    using namespace jqxqcom1;
    if (tk_.is_word("x") || tk_.is_word("RANKED")) {
      const bool product = tk_.is_word("x");
      stcui_ = product ? "p" : "r";
      if (s1_ > 0 && !product && stelst(s1_) == "u")
        semantic(cat_text(" Sets in set union/intersect/prod/complement/ranked  \\\\n    statements must have element "
                          "names.\\\\n   But the earlier set \"",
                          stnam(s1_).trimmed(), "\" has unknown elements."));
      if (s1_ > 0 && sttp(s1_) == "i")
        semantic(" Intertemporal sets are not allowed in SET\\\\n   union/interesct/prod/complement/ranked statements.");
      if (sttpsp_ && sttp(k_) == "i")
        semantic(" The set qualifier \"(INTERTEMPORAL)\" is not allowed in SET\\\\n   "
                 "union/interesct/prod/complement/ranked statements.");
      return go(product ? Pos::second_factor : Pos::up_or_down);
    }
    if (tk_.is_op(";")) {
      // The ";" has been consumed here, so the statement finishes at once instead of going through
      // the end position.
      equality();
      return Step::finish;
    }
    return Step::refuse;
  }

  void equality() {
    using namespace jqxqcom1;
    stcui_ = "=";
    const std::int32_t s = s1_;
    // The outcome depends on whether the qualifier was written, not only on the kind stored for
    // the new set, because "n" is also the default.
    if (s > 0 && sttp(s) == "i") {
      if (sttpsp_ && sttp(k_) == "i")
        semantic(" Set statments of the form \"SET (INTERTEMPORAL) set1 = set2 ;\"\\\\n   where set2 is an "
                 "intertemporal set are not allowed.");
      else if (!sttpsp_)
        semantic(" Intertemporal sets are only allowed in SET statements\\\\n  of the form \"set1 = set2 ;\" when an "
                 "explicit qualifier\\\\n   \"(INTERTEMPORAL)\" or \"(NON_INTETEMPORAL)\" is included.");
    }
    if (s > 0 && stelst(s) == "u")
      semantic(cat_text(" Sets in set equality statements must have element names.\\\\n   But this set '",
                        stnam(s).trimmed(), "' has unknown elements."));
    // The copy below uses s as an index, and s is not positive when the lookup found no set.
    if (!jqsdec::kqok || s <= 0) return;
    szst_ = stszst(s);
    stszub(k_) = stszub(s);
    stelst(k_) = "=";
    // A source with fixed elements has records, and the new set gets its own copies of them. Any
    // other source keeps the mark "=" and no records are copied.
    if (stelst(s) == "f") {
      stelst(k_) = "f";
      stadd(k_) = tpstel_ + 1;
      for (std::int32_t i = 1; i <= stszub(s); ++i) {
        // Holds the whole record, 12 characters of short name and 40 of long name, so the copy
        // keeps both.
        FixedText<52> record;
        jqgtrc(jqunits::eltun, stadd(s) + i - 1, text_out(record), errmes_);
        jqptrc(jqunits::eltun, stadd(k_) + i - 1, record.view(), errmes_);
      }
    }
    iscn_ = iecn_ = -130;
    isin_ = iein_ = s;
    // The subset relations are recorded only if both sets are of the same kind. A
    // non-intertemporal copy of an intertemporal set therefore gets none.
    if (sttp(s) == sttp(k_)) both_ways_ = s;
  }

  Step at_second_factor() {
    using namespace jqxqcom1;
    if (stcui_ != "p") stop("E-Expect set product in STATE 43", errmes_);
    if (tk_.type != 'n') return Step::refuse;
    const std::int32_t s2 = lookup_set();
    if (jqsdec::kqok && s1_ > 0 && s2 > 0) product(s2);
    iscn_ = iecn_ = -140;
    // The two factors are passed on as set numbers in the fields that otherwise hold the integer
    // ends of a range.
    isin_ = s1_;
    iein_ = s2;
    return go(Pos::end);
  }

  void product(std::int32_t s2) {
    using namespace jqxqcom1;
    // One factor is widened first: 50000 by 50000 elements gives 2500000000, which does not fit in
    // 32 bits and must be seen as too large, not as a wrapped value.
    const std::int64_t size = std::int64_t{stszub(s1_)} * stszub(s2);
    // Element names can be formed now only if both factors have their own records. In that case
    // the last new record number has to fit in 32 bits too.
    const bool fixed = stelst(s1_) == "f" && stelst(s2) == "f";
    if (size > int4_max || (fixed && std::int64_t{tpstel_} + size > int4_max)) {
      semantic(cat_text(" The product of these sets has ", decimal_text(size),
                        " elements, more than a set can have (2147483647)."));
      return;
    }
    szst_ = "p";
    stszub(k_) = static_cast<std::int32_t>(size);
    sttp(k_) = "n";
    // Unknown elements in either factor make the product unknown. Known elements that are not
    // fixed in both factors give "p".
    stelst(k_) = fixed ? "f" : (stelst(s1_) == "u" || stelst(s2) == "u") ? "u" : "p";
    if (!fixed) return;
    // The names go directly after the last claimed record. finish() sets the same address again
    // and only then claims the records, so both must start from the same tpstel_.
    stadd(k_) = tpstel_ + 1;
    bool doneok = true;
    FixedText<12> prbel1, prbel2, orig1, orig2;
    std::int64_t prben1 = 0, prben2 = 0;
    std::int32_t probsetno = 0;
    FArray<FixedText<12>, 1> unused(1);
    xqelpr(jqunits::eltun, 1, unused, stnam(s1_), stnam(s2), stnam(k_), stadd(s1_), stadd(s2), stadd(k_), stszub(s1_),
           stszub(s2), doneok, prbel1, prbel2, prben1, prben2, probsetno, orig1, orig2, errmes_);
    if (doneok) return;
    // The message below names the first or the second set from this number, so any other value is
    // treated as an internal error.
    if (probsetno != 1 && probsetno != 2) {
      kq_output::kq_to_out('t', 0, "ProbSetNo=", decimal_text(probsetno));
      stop("E-Unexpected ProbSetNo", errmes_);
    }
    semantic(cat_text(" Unable to assign names for elements of Set product.\\\\n [Problem occurs with elements \"",
                      orig1.view(), "\" (number ", decimal_text(prben1), ") and\\\\n   \"", orig2.view(), "\" (number ",
                      decimal_text(prben2), ") of the ", probsetno == 1 ? "first " : "second", " set."));
    // Completes the message above, whose square bracket is still open.
    kq_output::kq_to_out('t', 0, "  When trying to assign elements, these elements are both\\\\n   truncated to \"",
                         prbel1.trimmed(), "\".]");
    base_hooks::manreftt("kqd2.4.6.10", "[See Section 4.6.10 of KQD-2.]", errmes_);
  }

  Step at_ranking_object() {
    using namespace jqxqcom1;
    if (tk_.type != 'n') return Step::refuse;
    bool found = false;
    char which = ' ';
    std::int32_t at = 0;
    FixedText<1> postsim;
    jqsmcv(tk_.text(), found, which, at, mmncs, numcs, csnam, mmnvc, numvc, vcnam, text_out(postsim), errmes_);
    std::int32_t object = 0;
    if (found && which == 'c') {
      object = at;
      const std::string name = csnam(at).trim_str();
      // Only the first problem found is reported. The number of arguments is tested before the set
      // of the argument, so the entry of csstn that is compared belongs to the one argument there
      // is.
      if (jqsdec::currentpostsim == "n" && postsim == "y")
        semantic(cat_text(" This coefficient \"", name, "\" is a Postsim one, so is  only allowed in Postsim statements."));
      else if (cstp(at) != "r")
        semantic(cat_text(" This Coefficient \"", name, "\" is not a REAL Coefficient so is not allowed here."));
      else if (csnind(at) != 1)
        semantic(cat_text(" Only Coefficients with one argument are allowed here, but\\\\n  this Coefficient has ",
                          decimal_text(csnind(at)), " arguments."));
      else if (s1_ > 0 && csstn(csstnp(at)) != s1_)
        semantic(cat_text(" The argument of this Coefficient does not range over the set \"", stnam(s1_).trimmed(),
                          "\"."));
    } else if (found && which == 'v') {
      // The sign tells the two kinds apart in iein_: coefficient 7 is passed on as 7 and variable
      // 7 as -7. An unknown name leaves 0.
      object = -at;
      const std::string name = vcnam(at).trim_str();
      if (jqsdec::currentpostsim == "n")
        semantic(cat_text(" This variable \"", name, "\" is only allowed in Postsim statements."));
      else if (vcnind(at) != 1)
        semantic(cat_text(" Only variables with one argument are allowed here, but\\\\n  this variable has ",
                          decimal_text(vcnind(at)), " arguments."));
      else if (s1_ > 0 && vcstn(vcstnp(at)) != s1_)
        semantic(cat_text(" The argument of this variable does not range over the set \"", stnam(s1_).trimmed(),
                          "\"."));
    } else {
      semantic(" Unknown coefficient or variable.");
    }
    iscn_ = iecn_ = -210;
    isin_ = s1_;
    iein_ = object;
    // For a ranked set this field holds the direction instead of an element stem.
    istm_ = down_ ? "d" : "u";
    // A ranked set has the elements of its source in another order, so the size is copied and the
    // subset relations go both ways.
    if (jqsdec::kqok && s1_ > 0) {
      szst_ = stszst(s1_);
      stszub(k_) = stszub(s1_);
      stelst(k_) = "R";
      both_ways_ = s1_;
    }
    return go(Pos::end);
  }

  // ---- set expressions ----
  Step at_operand() {
    using namespace jqxqcom1;
    // Set here as well as in at_first_operand(), because an expression that starts with "(" comes
    // straight to this method.
    stcui_ = "e";
    if (tk_.type == 'n') {
      const std::int32_t s = lookup_set();
      if (s >= 1) {
        if (sttp(s) == "i") intertemporal_in_expression();
        const Token t = peek();
        // This is the plain form a - b ; in which only b has unknown elements. With a as set 4 the
        // terms so far are 4 and -6. Any longer expression, or an intertemporal operand, does not
        // qualify, and unknown elements are then reported.
        if (t.is_op(";") && terms_.size() == 2 && terms_[0] > 0 && terms_[1] == -6 && sttp(terms_[0]) == "n" &&
            sttp(s) == "n" && stelst(terms_[0]) != "u" && stelst(s) == "u") {
          isin_ = terms_[0];
          iein_ = s;
          complement_ = true;
        } else if (stelst(s) == "u") {
          unknown_elements_in_expression(s);
        }
      }
      // In the complement case the term is stored like any other, and finish() later replaces the
      // marks that store_expression() sets.
      append_term(s, 4);
      return after_operand();
    }
    if (tk_.is_op("(")) {
      append_term(-1, 2);
      ++open_;
      // Another operand must follow an opening bracket, so the position stays as it is and
      // brackets can nest.
      return Step::next;
    }
    if (tk_.type == 'q') {
      append_quoted(3);
      return after_operand();
    }
    return Step::refuse;
  }
  // The ";" is only looked at, not consumed, so that the end position can check the brackets
  // before finishing.
  Step after_operand() { return go(peek().is_op(";") ? Pos::end : Pos::operator_); }

  Step at_operator() {
    if (tk_.is_op(")")) {
      // A closing bracket completes an operand, so what may follow is the same as after a name: an
      // operator, another ")" or the end.
      append_term(-2, 5);
      if (open_ > 0)
        --open_;
      else
        syntax_error(tk_.sttok, " Is no earlier matching \"(\"", sc_, errmes_);
      return go(peek().is_op(";") ? Pos::end : Pos::operator_);
    }
    std::int32_t code = 0;
    if (tk_.is_op("+"))
      code = -5;
    else if (tk_.is_op("-"))
      code = -6;
    else if (tk_.is_op("\\"))
      code = -7;
    else if (tk_.is_word("UNION"))
      code = -3;
    else if (tk_.is_word("INTERSECT"))
      code = -4;
    else
      return Step::refuse;
    append_term(code, 5);
    return go(Pos::operand);
  }

  // The number in where is used only in the message, to show which call ran out of room.
  void append_term(std::int32_t term, int where) {
    if (static_cast<std::int32_t>(terms_.size()) + 1 > maxtermsexpression) {
      // The limit is printed as literal text, so a change to maxtermsexpression has to be made
      // here too.
      kq_output::kq_to_out('t', 0, "NTermsExpression=", decimal_text(static_cast<std::int64_t>(terms_.size()) + 1),
                           ", MaxTermsExpression=", "500");
      stop(cat_text("E-MaxTermsExpression is too small [", decimal_text(where), "]"), errmes_);
    }
    terms_.push_back(term);
  }
  void append_quoted(int where) {
    if (static_cast<std::int32_t>(singletons_.size()) + 1 > maxsingletonexpression) {
      kq_output::kq_to_out('t', 0, "NSingletonExpression=", decimal_text(static_cast<std::int64_t>(singletons_.size()) + 1),
                           ", MaxSingletonExpression=", "500");
      stop(cat_text("E-MaxSingletonExpression is too small [", decimal_text(where == 1 ? 1 : 3), "]"), errmes_);
    }
    singletons_.emplace_back(tk_.text());
    // The place in singletons_ is coded into the term: the first quoted element becomes -21 and
    // the second -22, which keeps them clear of the bracket and operator codes.
    append_term(-(static_cast<std::int32_t>(singletons_.size()) + 20), where);
  }

  void store_expression() {
    using namespace jqxqcom1;
    std::int32_t skip = 0, skip2 = 0;
    const FArray<std::int32_t, 1>& terms = xqbas1::ntermssetexp;
    const FArray<std::int32_t, 1>& singles = xqbas1::numsetsingleton;
    // The terms of all sets share one array, in set order. If the earlier sets hold 7 terms, the 3
    // terms of this one go to places 8 to 10.
    inttot(xqbas1::dimntermssetexp, k_ - 1, terms.view(), skip, errmes_);
    inttot(xqbas1::dimnumsetsingleton, k_ - 1, singles.view(), skip2, errmes_);
    const auto nt = static_cast<std::int32_t>(terms_.size());
    const auto ns = static_cast<std::int32_t>(singletons_.size());
    // With fast growth twice the needed length is requested, so a need of 600 asks for 1200 and
    // later expressions cause fewer reallocations.
    const std::int32_t rate = fast_ ? 2 : 1;
    if (skip + nt > xqbas1::dimsetexparray) xqbas1::xqrasetexparray((skip + nt) * rate, errmes_);
    if (skip2 + ns > xqbas1::dimsetsingletonarray) xqbas1::xqrasetsingletonarray((skip2 + ns) * rate, errmes_);
    for (std::int32_t i = 0; i < nt; ++i) xqbas1::setexparray(skip + i + 1) = terms_[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < ns; ++i)
      xqbas1::setsingletonarray(skip2 + i + 1) = singletons_[static_cast<std::size_t>(i)].view().substr(0, 12);
    // The counts must be in place before xqstexp is called, since it is given the set number and
    // not the terms.
    xqbas1::ntermssetexp(k_) = nt;
    xqbas1::numsetsingleton(k_) = ns;
    // These marks stand for an expression whose elements cannot be worked out yet. They are
    // replaced below if every set in it has fixed elements.
    szst_ = "e";
    iscn_ = iecn_ = -150;
    stelst(k_) = "E";
    // Only positive terms are sets. Brackets, operators and quoted elements do not stand in the
    // way of working out the result now.
    const bool fixed = std::all_of(terms_.begin(), terms_.end(), [](std::int32_t t) {
      return t <= 0 || jqxqcom1::stelst(t) == "f";
    });
    if (fixed) {
      szst_ = "f";
      stelst(k_) = "f";
      stadd(k_) = tpstel_ + 1;
      bool doneok = false;
      FixedText<20> errortype;
      std::int32_t setsize = 0, neweltstart = 0;
      xqstexp("jq", k_, jqunits::eltun, true, false, jqunits::infun, sc_.extras, jqsdec::rdlno, tk_.sttok, sc_, doneok,
              errortype, setsize, neweltstart, errmes_);
      if (doneok) stszub(k_) = setsize;
    }
    // The expression may have failed, and no relation may be recorded for a refused statement.
    if (!jqsdec::kqok) return;
    implied_relations();
    tbn2_ = numss;
    stp_ = 'e';
  }

  // Leaves out the brackets, -1 and -2, and the quoted elements, which start at -21.
  static bool is_operator(std::int32_t t) { return t <= -3 && t >= -19; }

  // Finds subset relations from the shape of the expression alone. A union contains each of its
  // sets and an intersection lies in each of them. For mixed operators only the last one is used,
  // when a set follows it. Without any operator, as in (a), the union branch applies.
  void implied_relations() {
    using namespace jqxqcom1;
    std::vector<std::int32_t> ops, sets;
    for (std::int32_t t : terms_) {
      if (is_operator(t)) ops.push_back(t);
      if (t > 0) sets.push_back(t);
    }
    auto all_of_ops = [&](std::initializer_list<std::int32_t> allowed) {
      return std::all_of(ops.begin(), ops.end(), [&](std::int32_t o) {
        return std::find(allowed.begin(), allowed.end(), o) != allowed.end();
      });
    };
    const std::size_t n = terms_.size();
    if (all_of_ops({-3, -5})) {
      for (std::int32_t s : sets) relation(s, k_);
    } else if (all_of_ops({-4})) {
      for (std::int32_t s : sets) relation(k_, s);
    } else if (n >= 2 && terms_[n - 1] > 0) {
      const std::int32_t before = terms_[n - 2];
      if (before == -4) relation(k_, terms_[n - 1]);
      if (before == -3 || before == -5) relation(terms_[n - 1], k_);
    }
    if (n == 3 && terms_[0] > 0 && (terms_[1] == -6 || terms_[1] == -7)) {
      const std::int32_t a = terms_[0], b = terms_[2];
      if (terms_[1] == -6 && b > 0) {
        bool known = false;
        std::int32_t level = 0;
        std::array<std::int32_t, chain_stack> stack{};
        const FArray<std::int32_t, 1>& small = ssltsn;
        const FArray<std::int32_t, 1>& big = ssbgsn;
        jqsmis(b, a, jqsdec::currentpostsim == "n", mmnss, numss, small.view(), big.view(), known, level, chain_stack,
               "MSSDEC declared locally in JQSST", 0, FArrayView<std::int32_t, 1>(stack.data(), {FBounds{1, chain_stack}}),
               errmes_);
        if (!known)
          semantic(cat_text(" Set '", stnam(b).trimmed(), "' is not a subset of set '", stnam(a).trimmed(), "'."));
      }
      // The subset check just above may have reported an error, and then no relation may be added.
      if (jqsdec::kqok) relation(k_, a);
    } else if (n > 3 && !sets.empty()) {
      // Stays true if the first term is a set and all operators outside brackets only remove
      // elements. In a - (b UNION c) the UNION is met at depth 1, so the result still counts as a
      // subset of a.
      bool outside = terms_[0] > 0;
      std::int32_t depth = 0;
      for (std::int32_t t : terms_) {
        if (t == -1) ++depth;
        if (t == -2) --depth;
        if (depth == 0 && is_operator(t) && t != -6 && t != -7) outside = false;
      }
      if (all_of_ops({-6, -7}) || outside) relation(k_, sets.front());
    }
  }

  // Relation SMALL in BIG with its own instruction group.
  void relation(std::int32_t small, std::int32_t big) {
    using namespace jqxqcom1;
    // Each call adds one group and one relation, and incpar is given the new count before the
    // count rises and the entry is written. Both counts are among those parse() compares after an
    // error.
    incpar(numig + 1, mmnig, "MMNIG", errmes_);
    igtp(++numig) = "ss";
    incpar(numss + 1, mmnss, "MMNSS", errmes_);
    ++numss;
    ssltsn(numss) = small;
    ssbgsn(numss) = big;
  }

  // ---- finishing ----
  void finish() {
    using namespace jqxqcom1;
    if (!jqsdec::kqok) return;
    // Runs before the expression is stored, so an intertemporal set that would break the rules
    // adds no terms or relations.
    if (sttp(k_) == "i" && !intertemporal_test()) return;
    // Only positive values are coefficients. Plain integer ends and the negative codes for derived
    // sets are passed over.
    for (std::int32_t c : {szcn_, iscn_, iecn_}) {
      if (c > 0 && csow(c))
        semantic(cat_text(" Coefficient '", csnam(c).trimmed(),
                          "' cannot be used in the definition of\\\\n  an \"extra\" set since it is not in memory."));
    }
    // Comes before numst is raised, because this step can still fail and the set must then not be
    // counted.
    if (jqsdec::kqok && stcui_ == "e") store_expression();
    if (!jqsdec::kqok) return;
    // An equal or ranked set and its source are subsets of each other. Recorded only now, so that
    // an error later in the statement leaves the relation table as it was.
    if (both_ways_ > 0) {
      relation(both_ways_, k_);
      relation(k_, both_ways_);
      tbn2_ = jqxqcom1::numss;
      stp_ = 'e';
    }
    // From here on the set exists for later statements, and nothing below can refuse it.
    numst = k_;
    // A range that ends before it starts, such as p[5] - p[3], has a count of 3 - 5 + 1 = -1 and
    // is recorded as empty.
    if (stszub(k_) < 0) stszub(k_) = 0;
    // Claims the record numbers of the set: with tpstel_ at 100 and 5 elements, stadd becomes 101
    // and tpstel_ 105. Fixed elements were already written there. An intertemporal range gets its
    // numbers here only when dopre is false.
    if (stelst(k_) == "f" || (stelst(k_) == "i" && !vqinc1::dopre)) {
      stadd(k_) = tpstel_ + 1;
      tpstel_ += stszub(k_);
    }
    tbn_ = k_;
    // Has to come last, since store_expression() has set its own marks by now. isin_ and iein_
    // still hold the two sets found in at_operand().
    if (complement_) {
      stp_ = 'C';
      stelst(k_) = "u";
      iscn_ = iecn_ = -100;
    }
  }

  bool intertemporal_test() {
    using namespace jqxqcom1;
    const std::string_view e = stelst(k_).view(), z = szst_.view();
    // A set given by an expression still has stelst "u" at this point, because store_expression()
    // runs later, so it cannot pass as intertemporal.
    if ((e == "i" && (z == "f" || z == "i")) || (e == "f" && z == "f") || e == "=") return true;
    semantic(
        " Intertemporal sets must have fixed elements or intertemporal elements.\\\\n  Fixed elements should be "
        "specified as in case (1) of the reference\\\\n  given here. Intertemporal elements should be specified as in "
        "case (5)\\\\n  of the reference given here.");
    base_hooks::manreftt("kqd2.3.1", "[See Section 3.1 of KQD-2.]", errmes_);
    return false;
  }

  // ---- helpers ----
  std::int32_t lookup_set() {
    using namespace jqxqcom1;
    // Starts at 0, and callers test for a positive number before they use it as a table index.
    std::int32_t s = 0;
    jqsmst(tk_.text(), tk_.sttok, mmnst, numst, stnam, false, 0, FArrayView<std::int32_t, 1>(),
           jqsdec::currentpostsim.view(), s, sc_, errmes_);
    return s;
  }
  void semantic(std::string_view message) { semantic_error(tk_.sttok, message, sc_, errmes_); }

  bool& eof_;
  std::int32_t& tpstel_;
  std::int32_t& tbn_;
  FixedText<1>& szst_;
  std::int32_t& elfn_;
  FixedText<4>& elhd_;
  std::int32_t& szcn_;
  std::int32_t& iscn_;
  std::int32_t& iecn_;
  std::int32_t& isin_;
  std::int32_t& iein_;
  FixedText<6>& istm_;
  FixedText<1>& stcui_;
  std::int32_t& tbn2_;
  FixedText<4>& enhd_;
  std::int32_t& enfn_;
  char& stp_;
  FixedText<1>& setcnd_;
  const StatementContext& sc_;
  bool fast_;
  ErrorText& errmes_;

  Token tk_;
  Pos pos_ = Pos::start;
  std::int32_t k_ = 0;
  // sttpsp_ records that a valid qualifier was written, and complement_ that finish() must turn
  // the stored expression into a complement.
  bool qlrec_ = false, infrec_ = false, maxrec_ = false, sttpsp_ = false, complement_ = false;
  // element list
  std::int32_t size_ = 0;
  // The latest element written on its own, kept because a dash may make it the start of a range.
  std::string first_;
  bool dshrec_ = false, commarec_ = false, after_range_ = false;
  std::int32_t dshcp_ = 0;
  // file location
  std::int32_t subst_ = 1;
  // intertemporal range
  bool last_ = false, minusread_ = false, coefread_ = false, intread_ = false;
  std::int32_t sign_ = 1;
  FixedText<6> stem_;
  // sets from other sets
  std::int32_t s1_ = 0;
  std::int32_t both_ways_ = 0;  // the source of an equal or ranked set, related both ways
  bool down_ = false;
  // Brackets opened and not yet closed. It never goes below 0, since an unmatched ")" is reported
  // and not subtracted.
  std::int32_t open_ = 0;
  // Positive numbers are sets, -1 and -2 are brackets, -3 is UNION, -4 INTERSECT, -5 "+", -6 "-",
  // -7 "\", and -21 downwards are quoted elements. With a as set 3 and c as set 5, (a + "b") - c
  // is stored as -1, 3, -5, -21, -2, -6, 5.
  std::vector<std::int32_t> terms_;
  std::vector<FixedText<16>> singletons_;
};

}  // namespace

// Parses one statement with a fresh parser. Parameters whose names are commented out are accepted
// and not used. The results are valid only if kqok still holds afterwards, since the parser writes
// to them while it reads.
void jqsst(bool& eof, bool /*counto*/, std::int32_t /*mmstel*/, std::string_view /*dname*/, std::int32_t& tpstel,
           TextArrayView /*setelt*/, std::int32_t& tbn, FixedText<1>& szst, std::int32_t& elfn, FixedText<4>& elhd,
           std::int32_t& szcn, std::int32_t& iscn, std::int32_t& iecn, std::int32_t& isin, std::int32_t& iein,
           FixedText<6>& istm, FixedText<1>& stcui, std::int32_t& tbn2, FixedText<4>& enhd, std::int32_t& enfn,
           char& stp, FixedText<1>& setcnd, const StatementContext& sc, bool increasesetexpstackfast,
           ErrorText& errmes) {
  kq_callinfo::Frame frame(rname);
  SetParser(eof, tpstel, tbn, szst, elfn, elhd, szcn, iscn, iecn, isin, iein, istm, stcui, tbn2, enhd, enfn, stp,
            setcnd, sc, increasesetexpstackfast, errmes)
      .parse();
}
