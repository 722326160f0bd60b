// The extra WRITE and DISPLAY statement parser.
#include "runtime/extra/write_statement.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "runtime/extra/argument_lists.hpp"
#include "runtime/extra/location_clause.hpp"
#include "runtime/extra/postsim.hpp"
#include "runtime/extra/quantifier_sets.hpp"
#include "runtime/extra/set_statement_parts.hpp"
#include "runtime/extra/transfer_statement.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Parses one WRITE or DISPLAY statement with a small state machine, filling a WriteResult and
// appending token records while it reads. Control runs from quantifiers and an optional qualifier
// list to the object and its arguments, then for WRITE to the file clause, and last to the
// labelling text and semicolon. The parser's members carry what one state finds to the later ones,
// while the statement tables and the current Postsim setting are shared program-wide. Records must
// be written in reading order, because their positions are stored in the result. The statement
// counters rise only at the closing step, so an abandoned statement adds no table entry.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("JQSRWD", errmes.view(), termination::prog_err_id);
  // The throw keeps the [[noreturn]] promise even if error_stop comes back, so callers need no
  // code after stop.
  throw RunEnd{4};
}

// The error text of icceq2 is dropped on purpose of the local e, and the answer stays false unless
// icceq2 sets it; errmes of the statement is not touched.
bool same_word(std::string_view a, std::string_view b) {
  bool answer = false;
  ErrorText e;
  icceq2(a, b, answer, e);
  return answer;
}

std::string quoted(std::string_view s) { return cat_text("\"", trim_right(s), "\""); }

// Upper limit on the objects of one WRITE(TABLE), tested before each object is added.
constexpr std::int32_t max_table_objects = 200;

// One object serves one statement. The result, the record count, the element count and the error
// text are references to the caller's variables, so changes to them are visible at once and remain
// after an abandoned parse.
class WriteParser {
 public:
  WriteParser(std::string_view igtype, WriteResult& r, std::int32_t& tpstel, std::int32_t mmstel, TextArrayView setelt,
              std::int32_t mmrec, RecordArray rec, std::int32_t& tprec, const StatementContext& sc, ErrorText& errmes)
      : write_(igtype == "wr"), igtype_(igtype), r_(r), tpstel_(tpstel), mmstel_(mmstel), setelt_(setelt), mmrec_(mmrec), rec_(rec),
        tprec_(tprec), sc_(sc), errmes_(errmes) {
    if (igtype != "wr" && igtype != "ds") stop("Unexpected statement type", errmes);
  }

  // Runs the states: 1 object, 2 file clause, 7 end of statement, 30 and 31 WRITE qualifiers, 41
  // and 42 the DISPLAY qualifier. A handler gets the token in tk_, sets the next state and returns
  // false to abandon the statement.
  void parse() {
    r_ = WriteResult{};
    for (std::int32_t k = 1; k <= 7; ++k) {
      r_.xrdarg(k) = 0;
      // seteltisin is shared data outside the result, so a fresh WriteResult does not clear it;
      // values of an earlier statement would otherwise remain.
      jqsrwd1::seteltisin(k) = 0;
    }
    // The shared setting and psim_ start from the same default and are changed together by
    // set_postsim, so a qualifier holds for this statement and the next one starts from the
    // default again.
    jqsdec::currentpostsim = jqsdec::dfpostsim;
    psim_ = jqsdec::dfpostsim(1);
    if (jqpflags::semchk && jqpflags::semok) {
      // The first record of the statement is noted before any is written: with 10 records in place
      // xigsc is 11, where the opening record goes.
      r_.xigsc = tprec_ + 1;
      op(write_ ? "BWRIT" : "BDISP");
    }
    std::int32_t state = 1;
    bool used = true;
    while (true) {
      // State 1 reads its own tokens because it has to look ahead for quantifiers. With used false
      // the last token was not consumed, and the new state gets it again.
      if (state != 1 && used) {
        jqsnt2(r_.echinf, tk_, sc_, errmes_);
        // Token type 'f' sets eof and gives a message that depends on the state, whereas type 'e'
        // ends the parse without a message from here.
        if (tk_.type == 'f') {
          r_.eof = true;
          jqsse2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
          extra_message(end_message(state));
          return;
        }
        if (tk_.type == 'e') return;
      }
      used = true;
      bool go_on = true;
      switch (state) {
        case 1: go_on = object(state); break;
        case 2: go_on = location(state, used); break;
        case 7: return end_of_statement();
        case 30: go_on = write_qualifier(state); break;
        case 31: go_on = write_qualifier_end(state); break;
        case 41:
          if (!tk_.is_word("POSTSIM")) return syntax(" Expecting the DISPLAY qualifier POSTSIM.");
          set_postsim();
          state = 42;
          break;
        case 42:
          if (!tk_.is_op(")")) return syntax(" Expecting ')' to end a DISPLAY qualifier.");
          // From now on a bracket in front of the object is no longer taken as a qualifier list,
          // so a second list ends in a syntax error.
          qualifiers_read_ = true;
          state = 1;
          break;
        default: stop("E-Unexpected state", errmes_);
      }
      if (!go_on) return;
    }
  }

 private:
  // ---- token records
  void put(std::string_view tktp, std::int32_t tkint, std::string_view text) {
    std::int32_t nrec = 0;
    jqttk1(jqunits::recun, mmrec_, "MMREC", rec_, tprec_ + 1, tktp, tkint, text, nrec, errmes_);
    tprec_ += nrec;
  }
  void op(std::string_view text) { put("op", 0, text); }
  void integer(std::string_view tktp, std::int32_t value) { put(tktp, value, ""); }

  // ---- reports
  void syntax(std::string_view message) { syntax_error(tk_.sttok, message, sc_, errmes_); }
  void semantic(std::string_view message) { semantic_error(tk_.sttok, message, sc_, errmes_); }

  // Shared by the end-of-file message and by the handler of state 7, so both describe the same
  // expectation.
  std::string_view state7_message() const {
    if (!write_) return " Expected information or ';'.";
    if (r_.wrtype == 'S') return " Expected labelling information or ';'.\\\\n (Neither header nor long name allowed here.)";
    return " Expected information, ';' or 'LONGNAME'.";
  }
  std::string_view end_message(std::int32_t state) const {
    if (state == 7) return state7_message();
    if (state == 30) return " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/POSTSIM.";
    if (state == 31) return " Expecting ')' to end WRITE qualifier SET.";
    return " End of file reached while still processing statement.";
  }

  // Both copies must change together: psim_ decides about variables and the result flag, while
  // currentpostsim is what the checks on coefficients, sets and elements consult.
  void set_postsim() {
    psim_ = 'y';
    jqsdec::currentpostsim = "y";
  }

  // ---- the object (state 1); false when the statement is abandoned
  bool object(std::int32_t& state) {
    using namespace jqxqcom1;
    while (true) {
      bool syer = false, answer = false;
      // The question whether a quantifier follows is asked between saving and restoring the
      // reading position. jqsgq, or the reading of the name below, then starts at the same token.
      jqssrp(errmes_);
      jqsiq(3, syer, answer, sc_, errmes_);
      jqsrrp(errmes_);
      if (syer) {
        extra_message(" Looking for a quantifier or a coefficient name.");
        return false;
      }
      if (!answer) break;
      bool eof = false, iscond = false;
      FixedText<255> index, set;
      std::int32_t lindex = 0, indno = 0, lset = 0, setno = 0;
      FArray<FixedText<12>, 1>& innam = vqinc5::innam;
      // Each quantifier puts its index and set on stack_, where the argument steps find them
      // later; nquant_ counts along and is compared with the stack height at the end.
      jqsgq(igtype_.view(), eof, syer, false, index, lindex, indno, set, lset, setno, iscond, r_.echinf, mmnst, numst, stnam,
            mmrec_, tprec_, rec_, vqinc5::mmnin, vqinc5::numin, innam.view(), stack_.mminsk, stack_.tpinsk,
            stack_.innisk.view(), stack_.stnisk.view(), stack_.inisk.view(), sc_, errmes_);
      if (eof || syer) {
        r_.eof = eof;
        return false;
      }
      ++nquant_;
    }
    jqsnt2(r_.echinf, tk_, sc_, errmes_);
    // The qualifier states come back to state 1, and the scan for quantifiers then starts anew in
    // front of the object.
    if (!qualifiers_read_ && tk_.is_op("(")) {
      state = write_ ? 30 : 41;
      return true;
    }
    if (tk_.type != 'n') {
      syntax(" Looking for a quantifier or a coefficient name.");
      return false;
    }
    // The name is kept apart because tk_ can move on to a ':' while messages may still have to
    // point at the name.
    name_ = tk_;
    // In a table this code runs once for each object, so the number and kind of the previous one
    // must not remain when a lookup fails.
    num_ = 0;
    which_ = ' ';
    if (jqpflags::semchk) {
      if (r_.wrtype == 'c')
        coefficient_or_variable();
      else if (r_.wrtype == 's')
        set_object();
      else
        stop("E-Unexpected WRTYPE", errmes_);
      if (sc_.extras && which_ == 'c' && num_ > 0) values_check();
      if (write_ && jqpflags::semok) {
        // Two records describe the object before its number follows: the kind, then "in" or "el"
        // for the form in which mapping values are written. A plain coefficient gives "rv" and
        // "in".
        op(r_.wrtype == 's' ? "st" : r_.wrtype == 'S' ? "as" : which_ == 'v' ? "vv" : "rv");
        if (mapform_ == 'i')
          op("in");
        else if (mapform_ == 'c')
          op("el");
        else
          stop(cat_text("E-Unexpected WRMAPC:", std::string(1, mapform_)), errmes_);
      }
    }
    // This must be noted before table_object runs, as that adds the current object to the list.
    const bool first_object = table_objects_.empty();
    if (table_ && !table_object()) return false;
    // A bracketed list is read by this route only without quantifiers and outside a table.
    // Otherwise jqsga gets a null list, and a table's own list has been handled by table_object.
    const bool list_form = !table_ && nquant_ == 0 && peek().is_op("(");
    if (list_form) {
      bool syer = false, eof = false;
      jqsgsea(true, osttok_, list_, syer, eof, sc_, errmes_);
      if (syer || eof) {
        r_.eof = eof;
        return false;
      }
      // Problems with the entries are shown at the token after the list.
      osttok_ = peek().sttok;
    }
    // The sign tells kinds apart. Displayed variable 12 is recorded as -12 and coefficient 12 as
    // 12, while set 5 takes the -5 that set_object stored. A written variable stays positive, as
    // its kind record already names it.
    const std::int32_t recorded = which_ == 'v' && !write_ ? -num_ : r_.wrtype == 's' ? r_.xwrcsn : num_;
    std::int32_t ar_at = 0, ar_count = 0;
    if (jqpflags::semok) {
      if (nquant_ == 0) {
        // The position is kept because this "ar" record is provisional: whether arguments follow
        // is known only after jqsga has run.
        ar_at = tprec_ + 1;
        integer("ar", recorded);
        ar_count = tprec_ - ar_at + 1;
      } else {
        integer(which_ == 'v' ? "vv" : "rv", num_);
      }
    }
    // Later objects of a table take no arguments of their own; those of the first object hold for
    // the whole table.
    if (table_ && !first_object) return next_state(state);
    ArgumentResult args;
    if (r_.wrtype == 'c') {
      jqsga(igtype_.view(), num_, which_, true, true, args, list_form ? &list_ : nullptr, osttok_, tpstel_, mmstel_, setelt_,
            mmrec_, rec_, tprec_, stack_, sc_, errmes_);
      if (args.syer || args.eof) {
        r_.eof = args.eof;
        return false;
      }
      // Without quantifiers and arguments the whole array is meant, so the argument type is set to
      // 'a'.
      if (jqpflags::semchk && nquant_ == 0 && args.narg == 0) args.astp = 'a';
      (write_ ? r_.xwastp : r_.xdastp) = args.astp;
    } else {
      if (nquant_ > 0) semantic_at_name_as_syntax();
      r_.xwastp = 'a';
    }
    if (jqpflags::semok && r_.wrtype == 'c' && num_ > 0) argument_codes(args, list_form);
    // Arguments were found, so the provisional "ar" record is overwritten in place by "rv". The
    // records behind it are already written, hence the new text must take exactly as many records
    // as the old one.
    if (jqpflags::semok && ar_at > 0 && args.narg > 0) {
      std::int32_t nrec = 0;
      jqttk1(jqunits::recun, mmrec_, "MMREC", rec_, ar_at, "rv", num_, "", nrec, errmes_);
      if (nrec != ar_count) {
        kq_output::kq_to_out('t', 0, "NREC=", std::to_string(nrec), ", NSAVE=", std::to_string(ar_count));
        stop("E-NREC mismatch", errmes_);
      }
    }
    // The result has seven argument positions. The test on kqok avoids a further message for a
    // statement that has already failed.
    if (jqsdec::kqok && num_ > 0 && object_nind() > 7)
      semantic_error(jqsdec::rdcpos,
                     cat_text(" Cannot ", write_ ? " write" : " display", " ", which_ == 'v' ? "Variable" : "Coefficient",
                              " with more than 7 arguments."),
                     sc_, errmes_);
    if (jqpflags::semok && nquant_ > 0) {
      if (nquant_ != stack_.tpinsk) stop("E-Unexpected value of TPINSK", errmes_);
      // One closing record is written for each quantifier, after the object and its arguments, so
      // two quantifiers give two "EALL" records.
      for (std::int32_t q = 1; q <= nquant_; ++q) op("EALL");
    }
    return next_state(state);
  }

  // After a ':' in a table the parser stays in state 1 for the next object. Otherwise a WRITE goes
  // to the file clause, restarted at its first step, and a DISPLAY goes straight to its end.
  bool next_state(std::int32_t& state) {
    if (table_ && more_objects_) return true;
    if (write_) {
      state = 2;
      subst_ = 1;
    } else {
      state = 7;
    }
    return true;
  }

  // Quantifiers before a set name: reported at the name, parsing goes on.
  void semantic_at_name_as_syntax() {
    syntax_error(name_.sttok, " No quantifiers are allowed when writing a set.", sc_, errmes_);
  }

  // Reads the next token and puts the reading position back, leaving tk_ alone. Repeated calls
  // therefore see the same token until something really reads it.
  Token peek() {
    Token t;
    jqssrp(errmes_);
    jqsnt2(r_.echinf, t, sc_, errmes_);
    jqsrrp(errmes_);
    return t;
  }

  std::int32_t object_nind() const {
    // A failed lookup and a set both leave num_ at 0, which must not be used as a table index.
    if (num_ <= 0) return 0;
    return which_ == 'v' ? jqxqcom1::vcnind(num_) : jqxqcom1::csnind(num_);
  }
  std::int32_t object_set(std::int32_t k) const {
    using namespace jqxqcom1;
    // The argument sets of all objects lie one after another in a shared array. If an object's
    // pointer is 11, its third argument is at 11 + 3 - 1 = 13.
    return which_ == 'v' ? vcstn(vcstnp(num_) + k - 1) : csstn(csstnp(num_) + k - 1);
  }

  void coefficient_or_variable() {
    using namespace jqxqcom1;
    bool found = false;
    char which = ' ';
    std::int32_t pos = 0;
    std::array<char, 1> ps{' '};
    // One search covers both name tables; which tells the table and pos is the number in that
    // table, so neither is enough alone.
    jqsmcv(name_.text(), found, which, pos, mmncs, numcs, csnam, mmnvc, numvc, vcnam, ps, errmes_);
    if (!found) {
      semantic(" Unknown coefficient.");
    } else if (which == 'c') {
      which_ = 'c';
      num_ = pos;
      // Outside Postsim such a coefficient is reported and its number dropped to 0, which switches
      // off the later steps that need a valid number.
      if (jqsdec::currentpostsim == "n" && ps[0] == 'y') {
        semantic(cat_text(" This coefficient ", quoted(name_.text()),
                          " is a Postsim one, so is  only allowed in Postsim statements."));
        num_ = 0;
      }
      if (write_ && mapform_ == 'c') {
        // BY_ELEMENTS needs a mapping, that is a coefficient with both a domain and a codomain
        // number of at least 1. Only then may the codomain number index the set tables in the next
        // test.
        if (csmpdm(pos) < 1 || csmpcd(pos) < 1) {
          semantic(" Only set mappings can be read/written BY_ELEMENTS.");
        } else if (stelst(csmpcd(pos)) == "u") {
          semantic(cat_text(" Elements of codomain set ", quoted(stnam(csmpcd(pos)).view()),
                            " are not known.\\\\n  Hence cannot read/write values of mapping BY_ELEMENTS."));
        }
      }
    } else {
      which_ = 'v';
      num_ = pos;
      if (psim_ != 'y') {
        num_ = 0;
        semantic(" Can only write/display a Variable in a post-sim statement.");
      } else if (write_) {
        r_.xwrvar = true;
      }
    }
    // A written variable keeps a positive number and is marked by xwrvar, whereas a displayed one
    // is marked by the sign: variable 12 gives xwrcsn 12 but xdscsn -12.
    if (write_)
      r_.xwrcsn = num_;
    else
      r_.xdscsn = which_ == 'v' ? -num_ : num_;
  }

  void set_object() {
    using namespace jqxqcom1;
    if (!write_) stop("E-Expect write here", errmes_);
    bool found = false;
    std::int32_t pos = 0;
    gicfd(name_.text(), mmnst, stnam, 1, numst, found, pos, errmes_);
    r_.xwrcsn = 0;
    if (!found) {
      semantic(" Unknown set.");
      return;
    }
    // Sets are stored negative, so set 5 becomes -5, and 0 remains for an unknown one. num_ stays
    // 0, which makes the steps meant for coefficients and variables pass a set by.
    r_.xwrcsn = -pos;
    if (stelst(pos) == "u") semantic(" The elements of this set have not been specified.");
    if (stpostsim(pos) == "y" && jqsdec::currentpostsim == "n")
      semantic(cat_text(" This set ", quoted(stnam(pos).view()),
                        " is a Postsim one, so is  only allowed in Postsim statements."));
  }

  // Tests whether there are values to show. No values, or values not in memory, is an error;
  // partly assigned values only raise the warning count and leave a warning in errmes_, and the
  // statement goes on.
  void values_check() {
    using namespace jqxqcom1;
    const std::string_view name = csnam(num_).trimmed();
    const std::string_view as = csas(num_).view();
    if (as == "n") {
      semantic(cat_text(" Coefficient '", name, "' cannot be written or displayed in an \"extra\"",
                        "\\\\n  statement since no values have been assigned to it."));
      return;
    }
    if (as == "s") {
      extra_message("\\\\n %%WARNING.Only some values have been assigned to coefficient\\\\n '", name,
                    "' which is being written or displayed in an \"extra\" statement.\\\\n");
      termination::kqwrn("in", 1);
      errmes_ = "W-Only some values assigned to coefficient in \"extra\" write/display";
    }
    if (csow(num_))
      semantic(cat_text(" Coefficient '", name, "' cannot be written or displayed in an \"extra\"",
                        "\\\\n  statement since it is not in memory."));
  }

  void argument_codes(const ArgumentResult& args, bool list_form) {
    using namespace jqxqcom1;
    // Fills the seven argument codes of the result. A positive code is a set number or, for a loop
    // index, an index number; a negative one is a fixed element, so element 4 gives -4; 0 means
    // unused or unresolved.
    const std::int32_t n = object_nind();
    if (args.narg == 0) {
      if (list_form) stop("E-Expect NARG>0 for alternative form", errmes_);
      // At most the 7 positions there are; more arguments are refused below.
      for (std::int32_t k = 1; k <= std::min(n, 7); ++k) r_.xrdarg(k) = object_set(k);
    } else {
      for (std::int32_t k = 1; k <= std::min(args.narg, 7); ++k) {
        if (args.isinel(k) == "i") {
          argument_index(args, k, list_form);
        } else if (args.isinel(k) == "e") {
          r_.xrdarg(k) = -args.ieint(k);
        } else {
          stop("E-Unexpected ISINEL value", errmes_);
        }
      }
    }
    // Positions past the object's own arguments are cleared, so for three arguments these are 4 to
    // 7.
    for (std::int32_t k = n + 1; k <= 7; ++k) {
      if (k < 1) continue;
      r_.xrdarg(k) = 0;
      jqsrwd1::seteltisin(k) = 0;
    }
  }

  // Resolves an index argument in a fixed order: the entry of a bracketed list, then the
  // quantifiers of this statement, then the enclosing loops. The first hit wins, and with no hit
  // the code stays 0.
  void argument_index(const ArgumentResult& args, std::int32_t k, bool list_form) {
    const std::int32_t ino = args.ieint(k);
    jqsrwd1::seteltisin(k) = 0;
    r_.xrdarg(k) = 0;
    // In the list form the number 9999 is not looked up as an index; the set number comes from the
    // same position of list_.
    if (list_form && ino == 9999) {
      r_.xrdarg(k) = list_.argsetnumbers(k);
      return;
    }
    bool found = false;
    std::int32_t p = 0;
    const FArray<std::int32_t, 1>& innisk = stack_.innisk;
    iarfd(ino, stack_.mminsk, innisk.view(), 1, stack_.tpinsk, found, p, errmes_);
    if (found) {
      r_.xrdarg(k) = stack_.stnisk(p);
      return;
    }
    // The number is used as a position in the index name table next, so it must lie within
    // 1..numin.
    if (ino < 1 || ino > vqinc5::numin) return;
    bool isloop = false;
    std::int32_t loopino = 0, loopset = 0;
    const FArray<FixedText<12>, 1>& names = vqinc5::innam;
    jqxqcom1::indexisloopindex(vqinc5::innam(ino).view(), vqinc5::mmnin, names.view(), isloop, loopino, loopset,
                               errmes_);
    if (isloop) {
      // Here the code holds an index number instead of a set number. seteltisin gets the loop's
      // set, while in the other cases of this function it stays 0.
      r_.xrdarg(k) = loopino;
      jqsrwd1::seteltisin(k) = loopset;
    }
  }

  // ---- write tables (state 1); false when the statement is abandoned
  bool table_object() {
    // Adds one object to the table. The first object fixes the argument pattern and may have a
    // bracketed list; later ones are compared with that pattern.
    const bool first = table_objects_.empty();
    if (first && nquant_ > 0) {
      syntax(" Quantifiers not allowed in WRITE(TABLE) statement.");
      return false;
    }
    incpar(static_cast<std::int32_t>(table_objects_.size()) + 1, max_table_objects, "MaxNumCVTable declared in JQSRWD",
           errmes_);
    // Variables are stored negative, and table_entries later reads the kind of the first object
    // back from the sign. A name that was not resolved is stored as 0.
    const std::int32_t number = which_ == 'v' ? -num_ : num_;
    table_objects_.push_back(number);
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{};
    if (num_ != 0) vqinc5::getfullargsetno(which_ == 'v' ? "vc" : "cs", num_, nind, sets, errmes_);
    if (first) {
      first_nind_ = nind;
      first_sets_ = sets;
      first_elements_.fill(FixedText<40>());
      first_name_ = name_;
    } else if (table_objects_.front() != 0 && num_ != 0) {
      compare_with_first(nind, sets);
    }
    if (peek().is_op("(")) {
      if (first) {
        std::int32_t sttok = 0;
        bool syer = false, eof = false;
        SetElementList list;
        jqsgsea(true, sttok, list, syer, eof, sc_, errmes_);
        if (syer || eof) {
          r_.eof = eof;
          return false;
        }
        // The list replaces the declared argument sets, since the table then covers only what the
        // list names. Places beyond the list are set to 0 and blank, up to the 15 that the arrays
        // hold.
        first_nind_ = list.numargfound;
        for (std::int32_t k = 1; k <= 15; ++k) {
          first_sets_[static_cast<std::size_t>(k - 1)] = k <= list.numargfound ? list.argsetnumbers(k) : 0;
          first_elements_[static_cast<std::size_t>(k - 1)] = k <= list.numargfound ? list.argelementnames(k).view() : "";
        }
      } else {
        Token t = peek();
        semantic_error(t.sttok, " Argument are not allowed in WRITE(TABLE) after second or subsequent Coeff/Var names.",
                       sc_, errmes_);
      }
    }
    // Only a ':' is consumed here. Any other token is left unread for the file clause.
    more_objects_ = false;
    if (peek().is_op(":")) {
      jqsnt2(r_.echinf, tk_, sc_, errmes_);
      more_objects_ = true;
    }
    return true;
  }

  void compare_with_first(std::int32_t nind, const std::array<std::int32_t, 15>& sets) {
    using namespace jqxqcom1;
    if (nind != first_nind_) {
      semantic(cat_text(" This Coeff/Var has ", std::to_string(nind),
                        " arguments but the first Coeff/Var\\\\n  in this Write(TABLE) statement has a different number ",
                        std::to_string(first_nind_), ".\\\\n These two numbers are meant to be the same."));
      return;
    }
    // The bound of 15 protects the fixed arrays if an object has more arguments than they hold.
    for (std::int32_t k = 1; k <= std::min(nind, 15); ++k) {
      const std::int32_t mine = sets[static_cast<std::size_t>(k - 1)];
      const std::int32_t theirs = first_sets_[static_cast<std::size_t>(k - 1)];
      // A positive number means the first object ranges over a set here, which must lie inside
      // this object's set. Otherwise the first object has a fixed element, and jqscen looks that
      // element up in this object's set.
      if (theirs > 0) {
        if (mine > 0 && !extra_subset_test(theirs, mine, jqsdec::currentpostsim == "n", "DSSDEC declared locally in JQSGA",
                                           errmes_))
          semantic(cat_text(" Argument number ", std::to_string(k), " of the first Coeff/Var ", quoted(first_name_.text()),
                            " is not a\\\\n  subset of the corresponding argument ", quoted(stnam(mine).view()),
                            " of this Coeff/Var."));
      } else if (mine > 0) {
        std::int32_t eltno = 0, elstno = 0;
        jqscen(first_elements_[static_cast<std::size_t>(k - 1)].trimmed(), mine, eltno, elstno,
               jqsdec::currentpostsim.view(), tk_.sttok, mmstel_, setelt_, tpstel_, sc_, errmes_);
      }
    }
  }

  // ---- qualifiers (states 30 and 31)
  bool write_qualifier(std::int32_t& state) {
    constexpr std::string_view expecting = " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/POSTSIM.";
    if (tk_.type != 'n') {
      syntax(expecting);
      return false;
    }
    // Every accepted qualifier must be followed by ',' or ')', so the next state is set before the
    // word is looked at.
    state = 31;
    // Without semantic checking any name passes, and neither the type nor the table flag is set.
    if (!jqpflags::semchk) return true;
    const std::string_view w = tk_.text();
    auto is = [&](std::string_view word) { return same_word(w, word); };
    if (is("SET") || is("ALLSETS") || is("BY_ELEMENTS")) {
      if (type_given_) {
        semantic(" WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified.");
      } else {
        type_given_ = true;
        if (is("SET"))
          r_.wrtype = 's';
        else if (is("ALLSETS"))
          r_.wrtype = 'S';
        else
          mapform_ = 'c';
        // TABLE and a type may come in either order, so the combination is tested here and again
        // where TABLE is read.
        if (table_) refuse_table_with_type();
      }
    } else if (is("PostSim")) {
      if (postsim_given_) semantic("Qualifier \"PostSim\" has already been specified.");
      postsim_given_ = true;
      set_postsim();
    } else if (is("TABLE")) {
      if (table_) {
        semantic("Qualifier \"TABLE\" has already been specified.");
      } else {
        table_ = true;
        if (type_given_) refuse_table_with_type();
      }
    } else if (is("ShortSetElt") || is("LongSetElt") || is("NoFirstCol")) {
      const char which = is("ShortSetElt") ? 'S' : is("LongSetElt") ? 'L' : 'N';
      // Repeating the same word is accepted. ShortSetElt followed by LongSetElt is reported, and
      // the first choice is kept.
      if (table_form_ != ' ' && table_form_ != which)
        semantic("At most one of \"ShortSetElt\", \"LongSetElt\", \"NoFirstCol\" is allowed .");
      else
        table_form_ = which;
    } else {
      syntax(expecting);
      return false;
    }
    return true;
  }
  // A write table writes coefficients and variables side by side; a set, all sets or a mapping
  // by its element names cannot be one of them.
  void refuse_table_with_type() {
    semantic(" Qualifier \"TABLE\" cannot be combined with SET, ALLSETS or BY_ELEMENTS.");
  }

  bool write_qualifier_end(std::int32_t& state) {
    // A comma leads back to the next qualifier and the closing bracket ends the list.
    if (tk_.is_op(",")) {
      state = 30;
      return true;
    }
    if (!tk_.is_op(")")) {
      syntax(" Expecting ')' to end WRITE qualifier SET.");
      return false;
    }
    qualifiers_read_ = true;
    // ALLSETS names no object, so state 1 is skipped: the record gets -1 in place of an object
    // number, and the file clause follows directly.
    if (r_.wrtype == 'S') {
      if (jqpflags::semok) integer("ar", -1);
      state = 2;
      subst_ = 1;
    } else {
      state = 1;
    }
    return true;
  }

  // ---- file-location clause (state 2)
  bool location(std::int32_t& state, bool& used) {
    using namespace jqxqcom1;
    char loctp = r_.wrtype == 'S' ? 'S' : 'w';
    bool done = false, syer = false, tkproc = true;
    // jqsloc takes one token per call and keeps its place in subst_, so this state repeats until
    // done is true. The file number, header and long name build up in the members and the result
    // meanwhile.
    jqsloc(loctp, subst_, tk_, r_.wrtype == 'S', fileno_, header_, r_.xwrln, done, syer, tkproc, mmnfl, numfl, fllnam,
           fltyp, flfm, sc_, errmes_);
    if (syer) return false;
    if (!done) return true;
    // The clause can end on a token that is not part of it, such as the ';'. It stays in tk_ and
    // state 7 handles it without reading another.
    if (!tkproc) used = false;
    state = 7;
    if (jqpflags::semchk) {
      // ALLSETS has no header of its own, so this fixed text takes the place of one. Later writes
      // to the same file recognise such an entry by it.
      if (r_.wrtype == 'S') header_ = "xXaS";
      r_.xwrfln = fileno_;
      r_.xwrhd = header_;
    }
    // The number is tested first, because values such as 0 or -1 are not positions in the file
    // tables.
    const bool har = fileno_ > 0 && flfm(fileno_) == "h";
    if (jqpflags::semok && har) {
      // ALLSETS and other writes to one file exclude each other in both orders: this statement may
      // be the ALLSETS one, or an earlier entry may be.
      for (std::int32_t i = 1; i <= numwr; ++i) {
        if (wrfln(i) != fileno_) continue;
        if (r_.wrtype == 'S')
          semantic(" Cannot WRITE(ALLSETS) to this file since is\\\\n  an earlier write to this same file.");
        else if (wrhd(i) == "xXaS")
          semantic(" Cannot write again to this file since is an.\\\\n  an earlier WRITE(ALLSETS) to this file.");
      }
    }
    if (jqpflags::semok && table_) {
      if (fileno_ == -1)
        semantic(" Write(TABLE) to terminal is not allowed.");
      else if (fileno_ > 0 && !(flfm(fileno_) == "t" && fltyp(fileno_) == "new" &&
                                (fltoo(fileno_) == "sse" || fltoo(fileno_) == "sso")))
        semantic(" Write(TABLE) only allowed to a NEW, TEXT file with SPREADSHEET or SSE order.");
    }
    if (fileno_ > 0 && flfm(fileno_) == "g") gams_rules();
    if (jqpflags::semok && har) {
      bool notok = false;
      const FArray<std::int32_t, 1>& cwrfln = wrfln;
      const FArray<std::int32_t, 1>& ctrfln1 = trfln1;
      const FArray<std::int32_t, 1>& ctrfln2 = trfln2;
      const FArray<std::int32_t, 1>& crdfln = rdfln;
      // numwr still counts only earlier statements, so this WRITE is not tested against itself. It
      // must stay ahead of the increase in end_of_statement.
      jqswtr(fileno_, header_.view(), 'w', numwr, cwrfln.view(), wrhd, numtr, ctrfln1.view(), ctrfln2.view(), trhd,
             numrd, crdfln.view(), rdhd, fllnam, tk_.sttok, sc_, notok, errmes_);
      for (std::int32_t i = 1; i <= numwr; ++i) {
        if (wrfln(i) != fileno_ || !same_word(wrhd(i).view(), header_.view())) continue;
        semantic(cat_text(" Header '", header_.trimmed(), "' has already been used on the WRITE file with\\\\n  logical name '",
                          fllnam(fileno_).trimmed(), "'."));
        break;
      }
    }
    if (jqpflags::semok) {
      integer("ln", fileno_);
      // At least one character is handed on: a four-character header gives four, and a blank one
      // gives max(0, 1) = 1.
      if (har) put("hd", 0, header_.view().substr(0, std::max<std::size_t>(header_.len_trim(), 1)));
    }
    return true;
  }

  void gams_rules() {
    using namespace jqxqcom1;
    if (nquant_ > 0) semantic(" No ALL quantifiers are allowed in WRITEs to a GAMS file.");
    if (jqsdec::dfpostsim == "y") semantic(" Writes to a GAMS file are not allowed in the Postsim of a MRV file.");
    // The set test below needs a valid coefficient number, so variables, sets and failed lookups
    // leave here.
    if (r_.wrtype != 'c' || which_ != 'c' || num_ <= 0) return;
    for (std::int32_t k = 1; k <= csnind(num_); ++k) {
      const std::int32_t s = csstn(csstnp(num_) + k - 1);
      if (stelst(s) != "u") continue;
      semantic(cat_text(" Elements have not been specified for the set '", stnam(s).trimmed(),
                        "' over\\\\n  which one of the arguments of the coefficient '", csnam(num_).trimmed(),
                        "' range."));
    }
  }

  // ---- end of statement (state 7)
  void end_of_statement() {
    using namespace jqxqcom1;
    while (true) {
      if (tk_.type == 'i') {
        // A second labelling text is reported and skipped, and reading goes on to the ';' with the
        // first text kept.
        if (info_given_) {
          syntax(" More than one lot of information given.  All but the first are ignored.");
        } else {
          info_given_ = true;
          (write_ ? r_.xwrlb : r_.xdslb) = tk_.text();
        }
      } else if (tk_.is_op(";")) {
        break;
      } else {
        syntax(state7_message());
        return;
      }
      jqsnt2(r_.echinf, tk_, sc_, errmes_);
      if (tk_.type == 'f') {
        r_.eof = true;
        jqsse2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
        extra_message(state7_message());
        return;
      }
      if (tk_.type == 'e') return;
    }
    // Without semantic checking the counters, the statement number and the closing record are left
    // alone.
    if (!jqpflags::semchk) return;
    if (write_) {
      // A header that is not blank stands for a Header Array file here; ALLSETS counts too,
      // through its fixed text.
      if (toploopigstack > 0 && !r_.xwrhd.blank())
        semantic_error(jqsdec::rdcpos, " Writes to a Header Array file are not allowed inside a loop.", sc_, errmes_);
      const bool har = r_.xwrfln > 0 && flfm(r_.xwrfln) == "h";
      if (jqpflags::semok && har) put("lg", 0, r_.xwrln.view().substr(0, std::max<std::size_t>(r_.xwrln.len_trim(), 1)));
      // This is the value for an ordinary write. table_entries may replace it with 'T' and
      // therefore has to run afterwards.
      r_.xwrvltp = r_.xwrvar ? 'v' : r_.wrtype;
      r_.xwrmaptp = ' ';
      // The form of writing matters only for mappings. For other coefficients, and for variables
      // and sets, the field stays blank.
      if (jqpflags::semok && which_ == 'c' && r_.xwrcsn > 0 && csmpdm(r_.xwrcsn) > 0 && csmpcd(r_.xwrcsn) > 0)
        r_.xwrmaptp = mapform_;
      // The new entry exists from here on, and table_entries uses the raised numwr as its index.
      ++numwr;
      r_.tbn = numwr;
      table_entries();
    } else {
      ++numds;
      r_.tbn = numds;
    }
    if (psim_ == 'y') r_.xigpsim = 'y';
    if (jqpflags::semok) {
      op(write_ ? "EWRIT" : "EDISP");
      // The closing record is included: xigsc and xigec are the first and last record of this
      // statement.
      r_.xigec = tprec_;
    }
  }

  void table_entries() {
    using namespace jqxqcom1;
    // A table without objects (only with ALLSETS, refused at the qualifier list) is no table.
    if (!table_ || table_objects_.empty()) {
      wrtabletype(numwr) = "n";
      if (!table_ && table_form_ != ' ')
        semantic("\"ShortSetElt\", \"LongSetElt\" and \"NoFirstCol\" only allowed\\\\n  if qualifier \"TABLE\" also specified.");
      numcvwritetable(numwr) = 0;
      return;
    }
    // The short form is the default, so no form qualifier and ShortSetElt both give "S".
    wrtabletype(numwr) = table_form_ == 'N' ? "N" : table_form_ == 'L' ? "L" : "S";
    const auto count = static_cast<std::int32_t>(table_objects_.size());
    // Later objects have overwritten these two fields, so they are taken again from the first one.
    // With objects -12 and 7 the number becomes 12 and the variable flag true.
    r_.xwrcsn = std::abs(table_objects_.front());
    r_.xwrvar = table_objects_.front() < 0;
    numcvwritetable(numwr) = count;
    incpar(totcvwritetable + count, dimcvwritetable, "DimCVWriteTable", errmes_);
    // All tables share one array and each appends its objects. With 5 entries in use, three
    // objects go to 6, 7 and 8 and the total becomes 8; the capacity is tested before the copying.
    for (std::int32_t k = 0; k < count; ++k) cvwritetable(totcvwritetable + k + 1) = table_objects_[static_cast<std::size_t>(k)];
    totcvwritetable += count;
    r_.xwrvltp = 'T';
  }

  bool write_;
  FixedText<2> igtype_;
  WriteResult& r_;
  std::int32_t& tpstel_;
  std::int32_t mmstel_;
  TextArrayView setelt_;
  std::int32_t mmrec_;
  RecordArray rec_;
  // The caller's count of the last used record; jqsgq and jqsga receive it too, so it must not be
  // cached across their calls.
  std::int32_t& tprec_;
  const StatementContext& sc_;
  ErrorText& errmes_;
  Token tk_;
  Token name_;
  char psim_ = 'n';
  // 'i' is the default and BY_ELEMENTS changes it to 'c'; any other value stops the program when
  // the object is recorded.
  char mapform_ = 'i';
  std::int32_t nquant_ = 0;
  IndexStack stack_;
  // Number of the current coefficient or variable, always without a sign; 0 after a failed lookup
  // and for sets.
  std::int32_t num_ = 0;
  char which_ = ' ';
  bool qualifiers_read_ = false;
  bool type_given_ = false;
  bool postsim_given_ = false;
  bool table_ = false;
  // Blank until ShortSetElt, LongSetElt or NoFirstCol is given, which lets a form without TABLE be
  // reported at the end.
  char table_form_ = ' ';
  bool info_given_ = false;
  SetElementList list_;
  std::int32_t osttok_ = 0;
  // Step within the file clause, kept between calls of jqsloc and set to 1 before the clause
  // starts.
  std::int32_t subst_ = 1;
  std::int32_t fileno_ = 0;
  FixedText<4> header_;
  std::vector<std::int32_t> table_objects_;
  bool more_objects_ = false;
  std::int32_t first_nind_ = 0;
  // Set numbers of the first table object's arguments; where the number is not positive,
  // first_elements_ has the element name for the same place.
  std::array<std::int32_t, 15> first_sets_{};
  std::array<FixedText<40>, 15> first_elements_{};
  Token first_name_;
};

}  // namespace

// Each call builds a new parser, so only the reference arguments and the shared tables carry
// anything from one statement to the next.
void jqsrwd(std::string_view igtype, WriteResult& r, std::int32_t& tpstel, std::int32_t mmstel, TextArrayView setelt,
            std::int32_t mmrec, RecordArray rec, std::int32_t& tprec, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSRWD");
  WriteParser(igtype, r, tpstel, mmstel, setelt, mmrec, rec, tprec, sc, errmes).parse();
}
