// The closure statements of the Command file, in file order, and the check for closure statements
// beside a closure taken whole from a file.
#include "cmf/enincf.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/blank_trim.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmcomps.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/complists.hpp"
#include "cmf/encksw.hpp"
#include "cmf/hooks.hpp"
#include "cmf/xqcmrt.hpp"
#include "cmf/kqcm.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_queries.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/text/real_arrays.hpp"

namespace {

// Turns the closure statements of a Command file into flags, counts per variable and component
// lists. The walk follows file order, so a later statement can change what an earlier one set;
// items end in apply, which sets the flags of one variable and keeps the counts of both kinds in
// step. After the last statement, completeness looks for components without a kind and builds the
// lists from the final flags. Errors gather in e_ and failed() moves the first to the caller's
// text, so a stop that returns ends one statement but not the walk. cmusck only reports closure
// statements standing where they are not allowed.
constexpr std::int32_t mmarg = 7;  // arguments read for one variable

template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// The tests of a value-file item; NaN passes "nonzero" only, -0 is zero.
enum class Test { zero, nonzero, positive, negative };
bool passes(Test t, float v) {
  switch (t) {
    case Test::zero:
      return v == 0.0f;
    case Test::nonzero:
      return !(v == 0.0f);
    case Test::positive:
      return v > 0.0f;
    case Test::negative:
      return v < 0.0f;
  }
  return false;
}

// One call of enincf.
class ClosureStatements {
 public:
  // exact_ starts with no bit set: counts handed in by the caller are not relied on until they
  // have been recounted or compared with the flags. Variable v uses slot v - 1.
  ClosureStatements(const ClosureModel& m, I4View colbf, std::int32_t dsset, std::int32_t sksset, FlagsOut subset,
                    std::int32_t mmcomp, std::string_view dname, I4Out comps, I4Out comp2, ClosureLists& cl,
                    std::int32_t llinew, bool hvclos, ErrorText& errmes)
      : m_(m), colbf_(colbf), dsset_(dsset), sksset_(sksset), subset_(subset), mmcomp_(mmcomp), dname_(dname),
        comps_(comps), comp2_(comp2), cl_(cl), llinew_(llinew), hvclos_(hvclos), out_(errmes),
        exact_(static_cast<std::size_t>(std::max(m.nvar, 0)), 0) {}

  void run();

 private:
  // ---- errors ----
  // True once a stop has returned (closure-only check): the first text is kept in out_.
  bool failed() {
    // A blank e_ means success. Otherwise e_ is emptied after its text has been saved, because the
    // next statement would take a leftover text for its own failure.
    if (e_.blank()) return false;
    if (out_.blank()) out_ = e_;
    e_ = "";
    return true;
  }
  // Stops with text; true when the stop returned.
  bool stop(std::string_view text, std::int32_t kind = termination::user_err_id) {
    // The text goes into e_ before the stop, so that failed() finds it if the stop returns.
    e_ = text;
    termination::error_stop("ENINCF", e_.view(), kind);
    return failed();
  }
  // Stops with text; always false, for the item refused.
  bool refuse(std::string_view text) {
    stop(text);
    return false;
  }
  // Positions in this class count from 1, hence the - 1: with a statement starting at 200,
  // relative position 1 points at 200. The positions handed to cai1v2 and encksw are lowered by 1
  // for the same reason.
  void point(std::int32_t relpos) { cmsep("sm", num_, std::abs(kqcm::cmst(num_)) + relpos - 1, e_); }
  // The word at or after relative position from; nextp after it; returns where it begins.
  std::int32_t word_at(std::int32_t from, FixedText<512>& word, std::int32_t& nextp) {
    cmgnwc(text_out(word), num_, from, nextp, 0, e_);
    // The start is worked back from the end: if nextp is 17 after the word "value", the word began
    // at 12.
    return nextp - static_cast<std::int32_t>(len_trim_padded(word.view()));
  }
  char flag(std::int32_t v, std::int32_t k) const { return subset_(sksset_ + colbf_(v) + k); }
  // Whether the count of kind f of variable v is known to equal its flags: once an item has counted it,
  // the statements keep it so (an item, "rest" and a swap each change the count with the flags).
  static constexpr unsigned char exact_exog = 1, exact_endog = 2;
  bool exact(std::int32_t v, char f) const {
    return (exact_[static_cast<std::size_t>(v - 1)] & (f == 'x' ? exact_exog : exact_endog)) != 0;
  }
  // Passes over the whole variable, which is costly for large ones; apply falls back on it only
  // when it cannot derive the count from the components that changed.
  std::int32_t count_flags(std::int32_t v, char f) const {
    const FlagsOut flags = subset_;
    const std::int32_t base = sksset_ + colbf_(v), nc = m_.ncomp(v);
    std::int32_t n = 0;
    for (std::int32_t k = 1; k <= nc; ++k) n += flags(base + k) == f;
    return n;
  }

  // ---- statements ----
  void kind_statement(char kind);
  void rest_statement();
  void swap_statement();
  void completeness();
  // Reads a plain or argument item at p into the variable name and comps (which "a" or "s");
  // false after a refusal that returned.
  bool read_item(std::int32_t& p, FixedText<512>& name, char& which, I4Out into, std::int32_t& ncmp);
  bool argument_item(std::int32_t& p, std::string_view w, std::int32_t wpos, FixedText<512>& name, I4Out into,
                     std::int32_t& ncmp);
  bool apply(std::string_view name, char which, std::int32_t ncmp, std::int32_t itempos, std::int32_t afterpos);
  bool value_file_item(std::int32_t p);
  bool value_count(std::int32_t unit, bool has_header, std::string_view header, std::int64_t& n,
                   std::array<std::int32_t, 15>& flsz);

  const ClosureModel& m_;
  I4View colbf_;
  std::int32_t dsset_, sksset_;
  FlagsOut subset_;
  std::int32_t mmcomp_;
  std::string_view dname_;
  I4Out comps_, comp2_;
  ClosureLists& cl_;
  std::int32_t llinew_;
  bool hvclos_;
  ErrorText& out_;
  ErrorText e_;
  std::vector<unsigned char> exact_;  // per variable: exact_exog, exact_endog
  std::int32_t num_ = 0;  // the statement being processed
  char kind_ = 'x';       // its kind: "x" exogenous, "n" endogenous
  bool isinc_ = true;     // the readers tell whether listed components increase; not needed here
};

void ClosureStatements::run() {
  // The statements of the four keywords in file order.
  static constexpr std::string_view keywords[] = {"exogenous", "endogenous", "swap", "rest"};
  // key is an index into keywords, so the tests for 2 and 3 below depend on the order of that
  // array. With an existing closure the walk leaves out "rest", the last entry.
  KeywordWalk walk(std::span<const std::string_view>(keywords).first(hvclos_ ? 3 : 4), e_);
  const IndexedVariableNames names(m_.nvar, m_.vcnam, m_.levok ? m_.cvclvn : TextArrayView());
  std::size_t key = 0;
  while ((num_ = walk.next(key, e_)) != 0) {
    // The start is stored negative from here on; abs first makes this hold for one that is already
    // negative. Code that needs the position takes abs of it.
    kqcm::cmst(num_) = -std::abs(kqcm::cmst(num_));
    if (key == 2)
      swap_statement();
    else if (key == 3)
      rest_statement();
    else
      kind_statement(key == 0 ? 'x' : 'n');
    // The result is not needed: the call saves a pending error and empties e_, so that the next
    // statement can still be read and checked.
    failed();
  }
  completeness();
}

// ---- "exogenous" and "endogenous" ----

void ClosureStatements::kind_statement(char kind) {
  // Kept as a member because apply and value_file_item read the kind from there.
  kind_ = kind;
  FixedText<512> w;
  std::int32_t p = 0;
  cmgnwc(text_out(w), num_, 1, p, 0, e_);  // the keyword
  if (failed()) return;
  for (;;) {
    std::int32_t after = 0;
    // A look ahead only: p stays in front of the word, because the readers below start from p and
    // read the item again.
    const std::int32_t wpos = word_at(p, w, after);
    const std::string_view word = w.view().substr(0, static_cast<std::size_t>(after - wpos));
    if (failed() || word == ";") return;
    FixedText<512> name;
    std::int32_t ncmp = 0;
    if (word.find('(') != std::string_view::npos) {
      if (!argument_item(p, word, wpos, name, comps_, ncmp)) return;
      // p now stands behind the item and wpos at its start; apply uses them to point at the right
      // place. A false result gives up the rest of the statement, while items already applied keep
      // their effect.
      if (!apply(trimmed_padded(name.view()), 's', ncmp, wpos, p)) return;
      continue;
    }
    FixedText<512> next;
    std::int32_t after2 = 0;
    word_at(after, next, after2);
    if (failed()) return;
    // An "=" after the name makes this a value-file item. That form reads up to the closing ";"
    // itself, so it ends the statement whatever its result.
    if (trimmed_padded(next.view()) == "=") {
      value_file_item(p);
      return;
    }
    char which = 'a';
    // p is both the start and the new position. which comes back as 'a' for the whole variable or
    // 's' for the ncmp component numbers in comps_.
    cmgvcl(num_, p, p, text_out(name), which, m_.nvar, m_.vcnam, m_.ncomp, m_.levok, m_.cvclvn, mmcomp_, dname_,
           comps_, ncmp, isinc_, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
           std::as_const(kqcm::cmen).view(), e_);
    if (failed()) return;
    if (!apply(trimmed_padded(name.view()), which, ncmp, wpos, p)) return;
  }
}

bool ClosureStatements::argument_item(std::int32_t& p, std::string_view w, std::int32_t wpos, FixedText<512>& name,
                                      I4Out into, std::int32_t& ncmp) {
  // Arguments can only be turned into component numbers with the set and element tables, so
  // without them the item is refused before it is parsed.
  if (!m_.ssinav) {
    point(wpos);
    say("Cannot process '", w, "'.\\\\n ", "Set,subset and/or variable argument info is not available.");
    stop("E-Set or variable info not available");
    return false;
  }
  if (w.front() == '(') {
    point(wpos);
    say("\\\\n Variable name expected immediately before '('.\\\\n  (Check that you have not unintentionally left a "
        "\\\\n   space between a variable name and its arguments\\\\n   in the Command file.)");
    stop("E-No variable name before '('");
    return false;
  }
  // The name is what stands before the bracket, limited to 25 characters.
  name = w.substr(0, std::min<std::size_t>(w.find('('), 25));
  std::array<std::int32_t, mmarg> arg{};
  std::array<FixedText<12>, mmarg> arge{};
  std::int32_t narg = 0;
  // The views give the two local arrays the bounds 1..mmarg and are valid only during this call.
  const I4Out argv(arg.data(), {FBounds{1, mmarg}});
  const ArgElements argev(arge.data(), {FBounds{1, mmarg}});
  // Works in two steps: cmgas reads the arguments from the statement and moves p past them, then
  // clcmpa turns them into component numbers in into, with their number in ncmp.
  cmgas(num_, p, p, m_.mmnst, m_.numst, m_.stnam, true, mmarg, narg, argv, argev, kqcm::mmcmch,
        std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), e_);
  if (failed()) return false;
  bool argok = false;
  clcmpa(name.trimmed(), mmarg, narg, read_only(argv), argev, m_.mmnst, m_.numst, m_.stnam, m_.ssz, m_.stelst,
         m_.sttp, m_.elad, m_.nvar, m_.vcnam, m_.vcnind, m_.dvcstn, m_.vcstn, m_.mmel, m_.stel, m_.mmnss, m_.numss,
         m_.ssltsn, m_.ssbgsn, m_.ssios, m_.ssmpst, m_.dssmp, m_.nssmp, m_.ssmp, mmcomp_, dname_, 0, into, ncmp,
         m_.levok, m_.cvclvn, argok, isinc_, e_);
  if (failed()) return false;
  if (!argok) {
    stop("E-CLCMPA error");
    return false;
  }
  return true;
}

// Makes the same choice between plain and argument items as kind_statement, but knows no
// value-file form. The caller names the target list, since the left side of a swap must survive
// while the right side is read.
bool ClosureStatements::read_item(std::int32_t& p, FixedText<512>& name, char& which, I4Out into,
                                  std::int32_t& ncmp) {
  FixedText<512> w;
  std::int32_t after = 0;
  const std::int32_t wpos = word_at(p, w, after);
  if (failed()) return false;
  ncmp = 0;
  if (w.view().find('(') != std::string_view::npos) {
    which = 's';
    return argument_item(p, trimmed_padded(w.view()), wpos, name, into, ncmp);
  }
  cmgvcl(num_, p, p, text_out(name), which, m_.nvar, m_.vcnam, m_.ncomp, m_.levok, m_.cvclvn, mmcomp_, dname_, into,
         ncmp, isinc_, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), e_);
  return !failed();
}

// cai1v2 sets the flags and the count of the chosen kind; the count of the other kind is put right
// afterwards. A false result means that the item was not applied and the statement should end.
bool ClosureStatements::apply(std::string_view name, char which, std::int32_t ncmp, std::int32_t itempos,
                              std::int32_t afterpos) {
  const bool exo = kind_ == 'x';
  const std::string_view desc = exo ? "exogenous" : "endogenous";
  I4Out count = exo ? cl_.exog : cl_.endog;
  // The components of the other kind among those chosen, which change kind (-1: recount the variable).
  const char other = exo ? 'n' : 'x';
  const std::int32_t v = named_variable(trim_right(name), m_.nvar, m_.vcnam, m_.levok, m_.cvclvn, e_);
  std::int32_t turned = -1;
  // Has to come before cai1v2, which overwrites the flags counted here. The shortcut also needs a
  // count of the other kind that is known to match its flags; otherwise turned stays -1 and the
  // variable is recounted.
  if (v > 0 && which == 's' && exact(v, other) && ncmp <= m_.ncomp(v)) {
    turned = 0;
    for (std::int32_t i = 1; i <= ncmp && turned >= 0; ++i) {
      const std::int32_t c = comps_(i);
      // Strictly rising numbers prove that none is counted twice: 2, 5, 5 gives up the shortcut.
      // For 2, 5, 9 with flags 'n', 'x', 'n' and an exogenous item, turned becomes 2.
      if (c < 1 || c > m_.ncomp(v) || (i > 1 && c <= comps_(i - 1))) turned = -1;  // not distinct and increasing
      else if (flag(v, c) == other) ++turned;
    }
  }
  std::int32_t vnum = 0, nadd = 0, notnew = 0;
  bool doneok = false;
  cai1v2(m_.nvar, m_.ncomp, m_.vcnam, colbf_, "", desc, dsset_, 0, read_only(subset_), dsset_, sksset_, subset_, name, which,
         exo ? "x" : "n", "t", vnum, mmcomp_, 0, ncmp, read_only(comps_), false, "", I4View(), count, llinew_,
         nadd, notnew, m_.levok, m_.cvclvn, m_.vcnind, m_.dvcstn, m_.vcstn, m_.ssinav, m_.mmnst, m_.stelst, m_.ssz,
         m_.elad, m_.mmel, m_.stel, true, num_, itempos - 1, doneok, e_);
  if (failed()) return false;
  if (!doneok) return refuse("E-CHAI1V error");
  // A component may change kind: the later statement wins. The other kind's count follows from the
  // components that changed once it is known to match the flags, else it is counted.
  I4Out others = exo ? cl_.endog : cl_.exog;
  // In that example an endogenous count of 10 becomes 8. The comparison of vnum with v makes sure
  // that turned belongs to the variable cai1v2 actually changed.
  if (turned >= 0 && vnum == v)
    others(vnum) -= turned;
  else
    others(vnum) = count_flags(vnum, other);
  // By either path the count of the other kind now equals its flags, so the next item of the
  // opposite statement can use the shortcut. The bit of the chosen kind is left as it was.
  exact_[static_cast<std::size_t>(vnum - 1)] |= exo ? exact_endog : exact_exog;
  // With an existing closure the components already have a kind, so naming one again is normal
  // there. Only a closure built from nothing treats it as an error.
  if (!hvclos_ && notnew > 0) {
    point(afterpos);
    say("\\\\n %% Some components of '", trim_right(m_.vcnam(vnum)), "' have been specified more than once.");
    stop("E-NOTNEW > 0 after CHAI1V called.");
    return true;  // the item was applied: go on with the next one
  }
  return true;
}

// ---- value-file items ----

bool ClosureStatements::value_file_item(std::int32_t p) {
  FixedText<512> w;
  std::int32_t q = 0;
  const std::int32_t npos = word_at(p, w, q);
  const std::string name(trimmed_padded(w.view()));
  bool found = false;
  std::int32_t v = 0;
  // The search covers vcnam only, so unlike the other items this form does not accept levels
  // names.
  gicfd(name, m_.nvar, m_.vcnam, 1, m_.nvar, found, v, e_);
  if (failed()) return false;
  if (!found) {
    point(npos);
    say(" \\\\n %% Unknown variable '", name, "'.");
    return refuse("E-Unknown variable");
  }
  cmexwd("=", q, q, 0, num_, e_);
  if (failed()) return false;
  const std::int32_t tpos = word_at(q, w, q);
  if (failed()) return false;
  Test test = Test::zero;
  const std::string_view tw = trimmed_padded(w.view());
  if (same_text(tw, "zero", e_))
    test = Test::zero;
  else if (same_text(tw, "nonzero", e_))
    test = Test::nonzero;
  else if (same_text(tw, "positive", e_))
    test = Test::positive;
  else if (same_text(tw, "negative", e_))
    test = Test::negative;
  else {
    point(tpos);
    say("\\\\n %% Expected 'zero', 'nonzero', 'positive' or\\\\n   'negative' but found '", tw, "'.");
    return refuse("E-Expected zero/nonzero etc");
  }
  for (const char* word : {"value", "on", "file"}) {
    cmexwd(word, q, q, 0, num_, e_);
    if (failed()) return false;
  }
  FixedText<512> fname;
  word_at(q, fname, q);
  if (failed()) return false;
  const std::int32_t hpos = word_at(q, w, q);
  if (failed()) return false;
  bool has_header = false;
  FixedText<4> header;
  if (same_text(trimmed_padded(w.view()), "header", e_)) {
    has_header = true;
    const std::int32_t qpos = word_at(q, w, q);
    if (failed()) return false;
    const std::string_view hw = trimmed_padded(w.view());
    // More than two characters means at least one between the quotes, so an empty pair of quotes
    // is refused. Five characters between them make a word of seven, which gets past this test and
    // fails the next.
    if (hw.size() > 2 && hw.front() == '"' && hw.back() == '"') {
      const std::string_view inner = hw.substr(1, hw.size() - 2);
      if (inner.size() > 4) {
        point(qpos);
        say("\\\\n %% Headers are restricted to 4 characters but found header '", inner, "'.");
        return refuse("E-Header is too long");
      }
      header = inner;
    } else {
      point(qpos);
      say("\\\\n %% Expected header to be specified between \"\" but found ", hw);
      return refuse("E-Unexpected header");
    }
    cmexwd(";", q, q, 0, num_, e_);
    if (failed()) return false;
  } else if (trimmed_padded(w.view()) != ";") {
    point(hpos);
    say("\\\\n %% Expected \"header\" or \";\" but found ", "\"", trimmed_padded(w.view()), "\".");
    return refuse("E-Expected \"header\" or \";\"");
  }

  // Open the file as it is named (quotes removed, "<cmf>" replaced), with the echo of Command-file
  // input off.
  bool eci = false;
  // The current echo setting is saved first, because both ways on from the opening steps have to
  // put it back.
  kqeci(eci, e_);
  kqseci(false, e_);
  std::int32_t unit = 0;
  // From here on an exit has to give the unit back, and once the file is open it has to close it
  // as well.
  kqunit("new", unit, e_);
  bool rootok = false;
  FixedText<512> root;
  std::int32_t lroot = 0;
  xqcmrt(rootok, text_out(root), lroot, e_);
  // The steps from here to the opening run only while e_ is blank, so the first failure is the one
  // reported and the later steps are skipped.
  kqreps("cmf", rootok, root.view().substr(0, static_cast<std::size_t>(std::max(lroot, 1))), text_out(fname), e_);
  const std::string file(trimmed_padded(fname.view()));
  // A closure values file of the name of a result the run writes (an updated data file) would be read
  // through that result's new file and taken for a damaged one.
  if (e_.blank() && !fio::protect_input(file)) {
    kqseci(eci, e_);
    ErrorText c;
    kqunit("end", unit, c);
    say("\\\\n %% The closure values file \\\\b'", file, "'\\\\b has the name of a file this run writes.");
    return refuse("E-Closure values file is a file the run writes");
  }
  if (e_.blank()) claim_input_file(file);
  bool openok = false;
  if (e_.blank()) opflpn(unit, file, "old", has_header ? "header" : "formatted", openok, e_);
  kqseci(eci, e_);
  if (!e_.blank() || !openok) {
    // Errors of the clean-up go into a separate text, so the reason in e_ survives for failed().
    // If the opening failed without a text, the general refusal is used.
    ErrorText c;
    kqunit("end", unit, c);
    if (failed()) return false;
    return refuse("E-Closure values file not opened");
  }

  // Closes the file before its unit number is given back. Errors met here are dropped so that they
  // cannot replace the one that led to the exit.
  auto close = [&] {
    ErrorText c;
    clseq(unit, "keep", c);
    kqunit("end", unit, c);
  };
  std::int64_t n = 0;
  std::array<std::int32_t, 15> flsz{};
  if (!value_count(unit, has_header, header.view(), n, flsz)) {
    close();
    return false;
  }
  // The file has to hold a value for each component, since value k is taken to belong to component
  // k. This also fixes n before memory is set aside for the values.
  if (n != m_.ncomp(v)) {
    close();
    point(q);
    kq_output::kq_to_out_5('t', 0, "\\\\n Expected ", decimal_text(m_.ncomp(v)), " values but found ",
                           decimal_text(n), ".");
    return refuse("E-Unexpected amount of data on closure values file");
  }
  std::vector<float> values(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0.0f);
  if (has_header) {
    FixedText<70> lname;
    grdvc(unit, header.view(), true, static_cast<std::int64_t>(values.size()), values, 1, false, 0, {}, 1, flsz,
          true, text_out(lname), e_);
    if (failed()) {
      close();
      return false;
    }
  } else {
    bool doneok = false;
    // Reads from the first array again, which works because value_count has rewound the text file.
    rwr7tx_read_vector(unit, values, "DRVECT locally in ENINCF", doneok, e_);
    if (failed()) {
      close();
      return false;
    }
    if (!doneok) {
      close();
      return refuse("E-Error reading closure values file");
    }
  }
  close();
  std::int32_t ncmp = 0;
  for (std::int64_t k = 1; k <= n; ++k) {
    if (!passes(test, values[static_cast<std::size_t>(k - 1)])) continue;
    ++ncmp;
    // The new count passes through incpar, together with the limit mmcomp_, before the number is
    // stored, so a failure there leaves before comps_(ncmp) is written.
    incpar(ncmp, mmcomp_, dname_, e_);
    if (failed()) return false;
    // For "positive" and the values 0, 2.5, -1, 3 the list becomes 2, 4. The numbers rise by
    // construction, which lets apply use its shortcut.
    comps_(ncmp) = static_cast<std::int32_t>(k);
  }
  // No component passing the test is a valid outcome, not an error; flags and counts stay as they
  // are.
  if (ncmp == 0) {
    say("\\\\n (No components of '", name, kind_ == 'x' ? "' set exogenous.)" : "' set endogenous.)");
    return true;
  }
  return apply(m_.vcnam(v), 's', ncmp, npos, q);
}

// The number of values of the header, or of the text file's first array (the file then rewound).
bool ClosureStatements::value_count(std::int32_t unit, bool has_header, std::string_view header, std::int64_t& n,
                                    std::array<std::int32_t, 15>& flsz) {
  // Dimensions the file does not have keep the size 1.
  flsz.fill(1);
  std::int32_t fldim = 0;
  if (has_header) {
    char ftype = ' ';
    std::int32_t total = 0;
    hahmd7(unit, header, true, false, true, "r", ftype, fldim, flsz, total, e_);
    n = total;
  } else {
    char dattp = 'r';
    txhmd2(unit, true, dattp, fldim, flsz, e_);
    // The sizes are the file's: their product saturates (never matching a variable's count).
    n = file_counts::product(std::span<const std::int32_t>(flsz.data(), static_cast<std::size_t>(std::clamp(fldim, 0, 15))));
    // Finding the sizes has moved the file on, so it is rewound for the reading of the values.
    if (e_.blank()) kqrew(unit, e_);
  }
  return !failed();
}

// ---- "rest" and "swap" ----

void ClosureStatements::rest_statement() {
  FixedText<512> w;
  std::int32_t p = 0;
  cmgnwc(text_out(w), num_, 1, p, 1, e_);
  if (failed()) return;
  // Only the first three letters are compared, so "exogenous" and a shortened "exo" mean the same.
  const std::string_view k = trimmed_padded(w.view()).substr(0, 3);
  char kind = ' ';
  if (same_text(k, "exo", e_))
    kind = 'x';
  else if (same_text(k, "end", e_))
    kind = 'n';
  else {
    stop("E-Unexpected word", termination::prog_err_id);
    return;
  }
  // The views and bounds in locals: a flag's write could otherwise be any of them, read again.
  const FlagsOut flags = subset_;
  const I4View ncomp = m_.ncomp, colbf = colbf_;
  const I4Out count = kind == 'x' ? cl_.exog : cl_.endog, others = kind == 'x' ? cl_.endog : cl_.exog;
  const unsigned char exact_kind = kind == 'x' ? exact_exog : exact_endog;
  const unsigned char exact_other = kind == 'x' ? exact_endog : exact_exog;
  for (std::int32_t v = 1, nvar = m_.nvar; v <= nvar; ++v) {
    const std::int32_t base = sksset_ + colbf(v), nc = ncomp(v);
    std::int32_t added = 0, kept = 0;  // flags set here, and those of kind already
    for (std::int32_t c = 1; c <= nc; ++c) {
      char& f = flags(base + c);
      // Any flag other than 'x' or 'n' counts as unspecified. Components that already have a kind
      // keep it, so the effect depends on where the statement stands among the others.
      if (f == 'x' || f == 'n') {
        kept += f == kind;
        continue;
      }
      f = kind;
      ++added;
    }
    // With 10 components, 4 'x', 3 'n' and 3 unspecified, "rest endogenous" finds kept 3 and added
    // 3, so the endogenous count rises by 3.
    if (added > 0) count(v) += added;
    // Every flag is "x" or "n" now: a count that matches them need not be counted by the items.
    unsigned char& e = exact_[static_cast<std::size_t>(v - 1)];
    // In that example the counts must be 6 endogenous and 10 - 3 - 3 = 4 exogenous to be marked as
    // matching. A count that differs gets no mark, and an earlier mark is not taken away.
    if (count(v) == kept + added) e |= exact_kind;
    if (others(v) == nc - kept - added) e |= exact_other;
  }
}

// Reads the whole statement, including the ";", before encksw is called, so a syntax error leaves
// the closure unchanged. The two sides use separate lists because encksw needs both at once.
void ClosureStatements::swap_statement() {
  FixedText<512> w;
  std::int32_t p = 0;
  cmgnwc(text_out(w), num_, 1, p, 0, e_);  // the keyword
  if (failed()) return;
  FixedText<512> name1, name2;
  char which1 = 'a', which2 = 'a';
  std::int32_t n1 = 0, n2 = 0;
  if (!read_item(p, name1, which1, comps_, n1)) return;
  cmexwd("=", p, p, 0, num_, e_);
  if (failed()) return;
  if (!read_item(p, name2, which2, comp2_, n2)) return;
  // Kept before the ";" is read, so that refusals of the swap point at the end of its second item.
  const std::int32_t endp = p;
  cmexwd(";", p, p, 0, num_, e_);
  if (failed()) return;
  // encksw marks a whole variable by a count of -1, so 'a' is translated here. It changes flags
  // and counts together, which is why the marks in exact_ stay valid after a swap.
  encksw(mmcomp_, name1.trimmed(), 0, read_only(comps_), which1 == 'a' ? -1 : n1, name2.trimmed(), 0,
         read_only(comp2_), which2 == 'a' ? -1 : n2, colbf_, m_, cl_.endog, cl_.exog, dsset_, sksset_, subset_,
         num_, endp - 1, e_);
}

// ---- completeness and the lists ----

void ClosureStatements::completeness() {
  bool listed = false;
  const FlagsOut flags = subset_;
  for (std::int32_t v = 1; v <= m_.nvar; ++v) {
    const std::int32_t nc = m_.ncomp(v), base = sksset_ + colbf_(v);
    if (nc <= 0) continue;
    // The kinds are counted from the flags and not taken from the kept counts, so the table shows
    // what is really set: 4 'x' and 3 'n' of 10 leave 3 unspecified.
    std::int32_t nx = 0, nn = 0;  // both kinds in one pass over the flags
    for (std::int32_t k = 1; k <= nc; ++k) {
      const char f = flags(base + k);
      nx += f == 'x';
      nn += f == 'n';
    }
    const std::int32_t nu = nc - nx - nn;
    if (nu == 0) continue;
    if (!listed) {
      say("\\\\n %% Some components of the following variables have\\\\n  not been specified exogenous or endogenous:");
      say("   Variable              Exog        Endog       Unspecified  Total");
      listed = true;
    }
    FixedText<15> vn(m_.vcnam(v));
    std::string line = cat_text("    ", vn.view().substr(0, 12));
    for (const std::int32_t c : {nx, nn, nu, nc}) {
      // Each number is padded on the left to 12 columns to stand under the heading; a longer one
      // is written in full and pushes the rest along.
      const std::string d = decimal_text(c);
      line += std::string(d.size() < 12 ? 12 - d.size() : 0, ' ') + d;
    }
    say(trim_right(line));
  }
  if (listed) {
    say("\\\\n ? Maybe put \"rest endogenous ;\" in Command file?\\\\n");
    // If this stop returns, its text has been saved and e_ is blank again, so the lists below are
    // still built from the flags that are set.
    stop("E-not all variables specified exogenous or endogenous");
  }
  // The lists come last because later statements and swaps may still turn flags; they are built
  // once per kind from the final flags and counts.
  ssctl('x', dsset_, sksset_ + 1, read_only(subset_), m_.nvar, m_.ncomp, m_.nvar, 0, read_only(cl_.exog),
        cl_.mmlist, cl_.mmnam1, 0, cl_.exlst, cl_.texlst, e_);
  ssctl('n', dsset_, sksset_ + 1, read_only(subset_), m_.nvar, m_.ncomp, m_.nvar, 0, read_only(cl_.endog),
        cl_.mmlist, cl_.mmnam1, 0, cl_.endlst, cl_.tndlst, e_);
  if (failed()) return;
  say("(Finished specifying closure.)");
}

}  // namespace

void enincf(const ClosureModel& m, std::int32_t ncol, I4View colbf, std::int32_t dsset, std::int32_t sksset,
            FlagsOut subset, std::int32_t mmcomp, std::string_view dname, std::int32_t skcomp, I4Out comps,
            I4Out comp2, ClosureLists& cl, std::int32_t llinew, bool hvclos, ErrorText& errmes) {
  // The component lists are used from element 1 throughout, so an offset other than 0 would be
  // ignored and is refused instead.
  if (skcomp != 0) {
    errmes = "E-Expect SKCOMP=0";
    termination::error_stop("ENINCF", errmes.view(), termination::prog_err_id);
    return;
  }
  // An existing closure arrives as counts and lists. It is turned into flags before the walk,
  // because items and swaps read and change flags.
  if (hvclos)
    ssltc('x', 'n', read_only(cl.exog), read_only(cl.exlst), m.ncomp, ncol, m.nvar, cl.mmlist, dsset,
          sksset + 1, subset, errmes);
  ClosureStatements(m, colbf, dsset, sksset, subset, mmcomp, dname, comps, comp2, cl, llinew, hvclos, errmes).run();
}

// Asks for the three keywords in turn and reports once if one or more occur; "rest" is not looked
// for. It does not stop the run itself: found tells the caller that the statements clash with
// inkey.
void cmusck(bool& found, std::string_view inkey, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMUSCK");
  found = false;
  for (const char* key : {"exogenous", "endogenous", "swap"}) {
    std::int32_t n = 0;
    cmgnck(key, n, errmes);
    if (n != 0) found = true;
  }
  if (!found) return;
  say(" %% Error in command file syntax ");
  say(" '", trim_right(inkey), "' cannot be used with statements: \\\\n ", " 'exogenous...' 'endogenous...' 'swap...'");
  say(" To modify a existing closure, the statement is :\\\\n  'modify closure from .....'");
}
