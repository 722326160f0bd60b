// Argument lists of coefficients and variables in extra WRITE and DISPLAY statements.
#include "runtime/extra/argument_lists.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "runtime/extra/postsim.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Reads the bracketed arguments of a coefficient or variable in extra WRITE and DISPLAY statements
// and checks them against the declared argument sets. jqsga runs one ArgumentParser, which takes
// tokens from the statement or from a ready-made list, resolves each argument to an index or
// element, compares sets and adds token records to rec. A syntax error ends the reading; a
// semantic error is reported and the reading goes on, so one pass can report several. jqsitch adds
// an explanation when intertemporal sets are involved in a mismatch.
[[noreturn]] void stop(std::string_view rname, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), termination::prog_err_id);
  throw RunEnd{4};
}

std::string quoted(std::string_view s) { return cat_text("\"", trim_right(s), "\""); }

}  // namespace

// Only explains: the caller's own subset test reports the error itself. An unknown set (number 0
// or less) or a pair of sets without an intertemporal mismatch gives no output.
void jqsitch(std::int32_t setno, std::int32_t exsetn, char indexexptype, std::string_view thisindexname,
             std::string_view currentpostsim, std::int32_t sttok, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("JQSITCH");
  if (indexexptype != 'i') stop("JQSITCH", cat_text("E-Unexpected IndexExpType: ", std::string(1, indexexptype)), errmes);
  const std::string d = cat_text("index ", quoted(thisindexname));
  if (setno <= 0 || exsetn <= 0) return;
  const std::string e = quoted(stnam(exsetn).view()), s = quoted(stnam(setno).view());
  const bool s_it = sttp(setno) == "i", e_it = sttp(exsetn) == "i";
  std::vector<std::string> lines;
  bool manref = false;
  const std::string either = cat_text("    (either ", e, " or a subset of ", e, ")\\\\n");
  if (s_it && !e_it) {
    lines = {cat_text(" Expected ", d, " to range over non-intertemporal set"),
             cat_text(either, "    but it is ranging over intertemporal set ", s, ".")};
  } else if (!s_it && e_it) {
    lines = {cat_text(" Expected ", d, " to range over intertemporal set"),
             cat_text(either, "    but it is ranging over non-intertemporal set ", s, ".")};
  } else if (s_it && e_it) {
    const std::string_view ss = stelst(setno).view(), es = stelst(exsetn).view();
    const std::vector<std::string> fixed = {cat_text(" Expected ", d),
                                            cat_text("  to range over ", e, " or a subset of ", e),
                                            cat_text("   since set ", e, " has fixed elements.")};
    // Three mismatches are explained for two intertemporal sets: differing element stems, a
    // stem-based set where fixed elements are expected, and two fixed sets where the first is not
    // a subset of the second. Stem-based sets with equal stems get no explanation.
    if (ss == "i" && es == "i" && stistm(setno).trimmed() != stistm(exsetn).trimmed()) {
      lines = {cat_text(" Expected ", d, " to range over a set with intertemporal element"),
               cat_text("  stem ", quoted(stistm(exsetn).view()), " (the intertemporal element stem for set ", e, ")"),
               cat_text("   but it is ranging over the set ", s, " with intertemporal element stem ",
                        quoted(stistm(setno).view()), ".")};
      manref = true;
    } else if (ss == "i" && es == "f") {
      lines = fixed;
      manref = true;
    } else if (ss == "f" && es == "f" &&
               !extra_subset_test(setno, exsetn, currentpostsim == "n", "DSSDEC declared locally in JQSGA", errmes)) {
      lines = fixed;
      manref = true;
    }
  }
  // The heading with the statement position is printed only once there is something to explain,
  // and must come before the lines.
  if (lines.empty()) return;
  jqsme2(jqsdec::rdlno, sttok, sc, errmes);
  for (const auto& line : lines) extra_message(line);
  if (manref) base_hooks::manreftt("kqd2.7.4", "[See section 7.4 of KQD-2.]", errmes);
}

namespace {

// One call of jqsga.
class ArgumentParser {
 public:
  ArgumentParser(std::string_view igtype, std::int32_t cvno, char which, bool ckastp, bool ckallp,
                 ArgumentResult& r, const SetElementList* list, std::int32_t osttok, std::int32_t& tpstel,
                 std::int32_t mmstel, TextArrayView setelt, std::int32_t mmrec, RecordArray rec, std::int32_t& tprec,
                 const IndexStack& stack, const StatementContext& sc, ErrorText& errmes)
      : cvno_(cvno), which_(which), ckastp_(ckastp), ckallp_(ckallp), r_(r), list_(list), tpstel_(tpstel),
        mmstel_(mmstel), setelt_(setelt), mmrec_(mmrec), rec_(rec), tprec_(tprec), stack_(stack), sc_(sc),
        errmes_(errmes) {
    if (igtype == "wr")
      description_ = "Write statement";
    else if (igtype == "ds")
      description_ = "Display statement";
    else
      stop("JQSGA", cat_text("E-Unexpected IGTYPE: ", igtype), errmes);
    // In the list form this position serves all messages, since next does not change it there.
    sttok_ = osttok;
    if (list_ != nullptr) make_list_tokens(osttok);
  }

  void parse() {
    // The caller may pass a used result, so all seven places are cleared; those beyond narg then
    // read as 0 and blank.
    for (std::int32_t k = 1; k <= 7; ++k) {
      jqieos::ieos(k) = 0;
      r_.ieint(k) = 0;
      r_.isinel(k) = "";
    }
    r_.eof = r_.syer = false;
    r_.narg = 0;
    r_.astp = 's';
    if (cvno_ > 0 && which_ != 'c' && which_ != 'v') stop("JQSGA", "E-Unexpected value of WHICH", errmes_);
    if (list_ == nullptr) {
      Token tk;
      // Looks one token ahead from a saved reading position. Without "(" the name stands alone and
      // narg stays 0; with it the position is restored as well, so that read_list meets the
      // bracket again.
      jqssrp(errmes_);
      jqsnt2(true, tk, sc_, errmes_);
      sttok_ = tk.sttok;
      if (tk.type == 'e') {
        r_.syer = true;
        return end_checks();
      }
      jqsrrp(errmes_);
      if (!tk.is_op("(")) return end_checks();
    }
    // The closing checks need a complete list and are left out after a syntax error.
    if (read_list()) end_checks();
  }

 private:
  // The tokens of the list form: "(", each set name or quoted element, "," between, ")".
  void make_list_tokens(std::int32_t osttok) {
    auto add = [&](char type, std::string_view text) {
      Token t;
      t.type = type;
      t.token = text;
      // At least 1, so that a blank name still counts as a token with a length.
      t.ltoken = static_cast<std::int32_t>(std::max<std::size_t>(len_trim(text), 1));
      t.sttok = osttok;
      list_tokens_.push_back(t);
    };
    // A set followed by an element gives the five tokens "(", name, ",", quoted element, ")", so
    // read_list handles both forms with the same steps.
    add('o', "(");
    for (std::int32_t k = 1; k <= list_->numargfound; ++k) {
      if (k > 1) add('o', ",");
      const std::int32_t s = list_->argsetnumbers(k);
      if (s > 0)
        add('n', jqxqcom1::stnam(s).trimmed());
      else
        add('q', list_->argelementnames(k).trimmed());
    }
    add('o', ")");
  }

  void next(Token& tk) {
    if (list_ == nullptr) {
      jqsnt2(true, tk, sc_, errmes_);
      sttok_ = tk.sttok;
      return;
    }
    // Needs no end test: the tokens finish with ")", and read_list stops there or earlier.
    tk = list_tokens_[next_++];
  }
  // The next token, read and put back (never in the list form).
  Token peek() {
    Token tk;
    jqssrp(errmes_);
    jqsnt2(true, tk, sc_, errmes_);
    // Messages given after a look ahead therefore carry the position of the token looked at.
    sttok_ = tk.sttok;
    jqsrrp(errmes_);
    return tk;
  }

  void syntax(std::string_view message) {
    r_.syer = true;
    syntax_error(sttok_, message, sc_, errmes_);
  }
  // Leaves syer alone, unlike syntax, so the reading continues.
  void semantic(std::string_view message) { semantic_error(sttok_, message, sc_, errmes_); }

  // A token the state does not accept: reported (the end of the statement sets eof).
  void refuse(const Token& tk, std::string_view message) {
    r_.syer = true;
    refuse_token(tk, message, r_.eof, sc_, errmes_);
  }

  std::int32_t nind() const {
    // Without a known coefficient or variable there are no declared arguments, so prepare leaves
    // expected_ at 0 and the set checks are passed over.
    if (cvno_ <= 0) return 0;
    return which_ == 'c' ? jqxqcom1::csnind(cvno_) : jqxqcom1::vcnind(cvno_);
  }
  void prepare() {
    using namespace jqxqcom1;
    expected_ = 0;
    const std::int32_t k = r_.narg;
    // The argument sets of one coefficient or variable lie together from its start position: with
    // a start of 11, argument 3 is entry 13. An argument beyond the declared number gets no
    // expected set.
    if (cvno_ > 0 && k <= nind())
      expected_ = which_ == 'c' ? csstn(csstnp(cvno_) + k - 1) : vcstn(vcstnp(cvno_) + k - 1);
  }

  // States 1 to 3 over the list; false after a syntax error.
  bool read_list() {
    Token tk;
    next(tk);
    if (!tk.is_op("(")) stop("JQSGA", "E-Expected (", errmes_);
    // The argument number and its expected set must be in place before argument runs, which reads
    // both.
    r_.narg = 1;
    prepare();
    while (true) {
      next(tk);
      if (tk.type != 'n' && tk.type != 'q') {
        refuse(tk, " Expecting a set mapping, index or element name.");
        return false;
      }
      if (!argument(tk)) return false;
      next(tk);
      if (!tk.is_op(",") && !tk.is_op(")")) {
        refuse(tk, " Expecting ',' or ')' to end an argument.");
        return false;
      }
      // Records are added only once the separator has been accepted, so an argument followed by a
      // wrong token leaves none.
      records();
      if (tk.is_op(")")) return true;
      ++r_.narg;
      prepare();
    }
  }

  // One argument; false after a syntax error.
  bool argument(const Token& tk) {
    const std::int32_t k = r_.narg;
    // The result has seven places. The message comes once, at the eighth argument, and later ones
    // are read without storing anything, though elements still get their blank and offset checks.
    if (k > 7) {
      if (k == 8) semantic(" Number of arguments must not exceed 7.");
      if (tk.type == 'q') return element(tk, k);
      return true;
    }
    r_.isinel(k) = tk.type == 'n' ? "i" : "e";
    r_.ieint(k) = 0;
    return tk.type == 'n' ? index(tk, k) : element(tk, k);
  }

  bool index(const Token& tk, std::int32_t k) {
    using namespace jqxqcom1;
    std::int32_t s = 0;
    std::string name(tk.text());
    if (list_ != nullptr) {
      r_.ieint(k) = 9999;
      // The list gives the set directly, so no index has to be looked up.
      s = list_->argsetnumbers(k);
      name = std::string(stnam(s).trimmed());
    } else {
      bool found = false;
      // Active ALL indices are searched before loop indices, so an ALL index wins when both have
      // the same name.
      for (std::int32_t p = 1; p <= stack_.tpinsk && !found; ++p) {
        bool same = false;
        icceq2(stack_.inisk(p).view(), tk.text(), same, errmes_);
        if (same) {
          found = true;
          r_.ieint(k) = stack_.innisk(p);
          s = stack_.stnisk(p);
        }
      }
      if (!found) {
        bool isloop = false;
        std::int32_t ino = 0, sno = 0;
        const FArray<FixedText<12>, 1>& names = vqinc5::innam;
        indexisloopindex(tk.text(), vqinc5::mmnin, names.view(), isloop, ino, sno, errmes_);
        if (isloop) {
          found = true;
          r_.ieint(k) = ino;
          s = sno;
        }
      }
      if (!found) {
        bool iscv = false;
        char w = ' ';
        std::int32_t pos = 0;
        std::array<char, 1> ps{' '};
        // A name that is no index but is a coefficient or variable is taken as an attempted set
        // mapping and ends the reading. Another unknown name is a semantic error: s and the index
        // number stay 0, and the set checks below are skipped.
        jqsmcv(tk.text(), iscv, w, pos, mmncs, numcs, csnam, mmnvc, numvc, vcnam, ps, errmes_);
        if (iscv) {
          syntax(cat_text(" Set Mappings not allowed in ", description_, "."));
          return false;
        }
        semantic(" Index is not active (or unknown set mapping).");
      }
      if (r_.ieint(k) > 0) name = std::string(vqinc5::innam(r_.ieint(k)).trimmed());
      // Unresolved indices all have number 0 and are left out, or two unknown names would be
      // reported as a repeat. In (i,j,i) the third argument matches the first.
      if (k > 1 && r_.ieint(k) > 0) {
        for (std::int32_t j = 1; j < k; ++j) {
          if (r_.isinel(j) == "i" && r_.ieint(j) == r_.ieint(k)) {
            semantic(" Repeated indices not allowed here.");
            break;
          }
        }
      }
    }
    const std::string_view cps = jqsdec::currentpostsim.view();
    // Called before the subset test below so that the explanation precedes the error message.
    if (jqsdec::kqok) jqsitch(s, expected_, 'i', name, cps, sttok_, sc_, errmes_);
    if (list_ == nullptr) {
      const Token after = peek();
      if (after.is_op("+") || after.is_op("-")) {
        syntax(cat_text(" Index offsets not allowed in ", description_, "."));
        return false;
      }
    }
    if (cvno_ > 0 && s > 0 && expected_ > 0) {
      const bool ignore = cps == "n";
      if (!extra_subset_test(s, expected_, ignore, "DSSDEC declared locally in JQSGA", errmes_)) {
        if (list_ == nullptr)
          semantic(cat_text(" Expected index ", quoted(name), " to range over (a subset of) ",
                            quoted(stnam(expected_).view()), "."));
        else
          semantic(cat_text(" Expected set ", quoted(stnam(s).view()), " to be a subset of ",
                            quoted(stnam(expected_).view()), "."));
      } else if (ckastp_ && jqsdec::kqok && whole_) {
        // The set is already known to lie within the expected one; the reverse test shows whether
        // it covers all of it. With {a,b,c} expected, {a,b} is accepted but makes whole_ false.
        // Once false it is not tested again.
        whole_ = extra_subset_test(expected_, s, ignore, "DSSDEC declared locally in JQSGA", errmes_);
        if (k > 1 && r_.ieint(k) > 0)
          for (std::int32_t j = 1; j < k; ++j)
            if (r_.isinel(j) == "i" && r_.ieint(j) == r_.ieint(k)) whole_ = false;
      }
    }
    return true;
  }

  bool element(const Token& tk, std::int32_t k) {
    if (tk.token.blank()) semantic(" Expected an element name between the quotes \"\".");
    if (list_ == nullptr) {
      const Token after = peek();
      if (after.is_op("+") || after.is_op("-")) {
        syntax(" Integer offset not allowed after set element.");
        return false;
      }
    }
    // Must come before the element number is stored, since there are only seven places.
    if (k > 7) return true;
    // A single element is not counted as covering the whole set.
    if (ckastp_) whole_ = false;
    // Cleared so that records cannot write the set found for an earlier element when no lookup is
    // made for this one.
    element_set_ = 0;
    if (cvno_ > 0 && expected_ > 0) {
      // Looks the element up in the expected set; the element number goes to the result and the
      // set number to element_set_ for records.
      std::int32_t eltno = 0;
      jqscen(tk.text(), expected_, eltno, element_set_, jqsdec::currentpostsim.view(), sttok_, mmstel_, setelt_,
             tpstel_, sc_, errmes_);
      r_.ieint(k) = eltno;
    }
    return true;
  }

  // The token records of the completed argument.
  void records() {
    const std::int32_t k = r_.narg;
    if (!jqpflags::semok || k > 7) return;
    jqsrwd1::seteltisin(k) = 0;
    std::int32_t nrec = 0;
    if (r_.isinel(k) == "e") {
      // Each write starts just after the last record and tprec_ then moves on by the number
      // written. If tprec_ is 10 and each call writes one record, "el" goes to 11 and "st" to 12.
      jqttk1(jqunits::recun, mmrec_, "MMREC", rec_, tprec_ + 1, "el", r_.ieint(k), "", nrec, errmes_);
      tprec_ += nrec;
      if (expected_ > 0 && element_set_ > 0) {
        jqttk1(jqunits::recun, mmrec_, "MMREC", rec_, tprec_ + 1, "st", element_set_, "", nrec, errmes_);
        tprec_ += nrec;
        jqsrwd1::seteltisin(k) = element_set_;
      }
    } else {
      jqtio(jqunits::recun, mmrec_, "MMREC", rec_, tprec_ + 1, false, r_.ieint(k), 0, nrec, errmes_);
      tprec_ += nrec;
    }
  }

  void end_checks() {
    const std::int32_t n = nind();
    // A name without arguments is accepted whatever the declared number is. With 2 declared, a
    // list of 3 is reported but (being semantic) does not set syer.
    if (cvno_ > 0 && r_.narg != n && r_.narg != 0)
      semantic_error(jqsdec::rdcpos,
                     cat_text(" Expected ", std::to_string(n), " argument(s), but found ", std::to_string(r_.narg), "."),
                     sc_, errmes_);
    // A name without arguments leaves whole_ true and so also gives "a", provided kqok holds.
    r_.astp = jqsdec::kqok && whole_ ? 'a' : 's';
    // Beyond seven arguments the result does not hold them all, so the search below could not find
    // every index.
    if (!ckallp_ || r_.narg > 7) return;
    for (std::int32_t p = 1; p <= stack_.tpinsk; ++p) {
      bool used = false;
      // Only index arguments count as a use: with ALL indices i and j, the list (i,"x") is
      // reported for j.
      for (std::int32_t j = 1; j <= r_.narg && !used; ++j)
        used = r_.isinel(j) == "i" && r_.ieint(j) == stack_.innisk(p);
      if (!used)
        semantic(cat_text(" ALL index '", vqinc5::innam(stack_.innisk(p)).trimmed(), "' expected in one argument."));
    }
  }

  std::int32_t cvno_;
  char which_;
  bool ckastp_, ckallp_;
  // The result and the counters tpstel_ and tprec_ belong to the caller and are updated in place
  // while the arguments are read.
  ArgumentResult& r_;
  const SetElementList* list_;
  std::int32_t& tpstel_;
  std::int32_t mmstel_;
  TextArrayView setelt_;
  std::int32_t mmrec_;
  RecordArray rec_;
  std::int32_t& tprec_;
  const IndexStack& stack_;
  const StatementContext& sc_;
  ErrorText& errmes_;
  std::string description_;
  // Filled in the list form only; next_ is the place of the token to hand out next.
  std::vector<Token> list_tokens_;
  std::size_t next_ = 0;
  std::int32_t sttok_ = 0;
  // Declared set of the current argument, or 0 when there is none; prepare sets it anew for each
  // argument.
  std::int32_t expected_ = 0;
  std::int32_t element_set_ = 0;
  // Starts true and can only turn false: one argument that does not cover its set decides for the
  // whole list.
  bool whole_ = true;
};

}  // namespace

// The parser lives for this one call. What remains is in the caller's result, counters, arrays and
// error text and in the shared module tables.
void jqsga(std::string_view igtype, std::int32_t cvno, char which, bool ckastp, bool ckallp, ArgumentResult& r,
           const SetElementList* list, std::int32_t osttok, std::int32_t& tpstel, std::int32_t mmstel,
           TextArrayView setelt, std::int32_t mmrec, RecordArray rec, std::int32_t& tprec, const IndexStack& stack,
           const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSGA");
  ArgumentParser(igtype, cvno, which, ckastp, ckallp, r, list, osttok, tpstel, mmstel, setelt, mmrec, rec, tprec,
                 stack, sc, errmes)
      .parse();
}
