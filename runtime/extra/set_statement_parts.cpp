// Quantifiers of the extra statements: their look-ahead test, their parse and the index names
// they bring in.
#include "runtime/extra/set_statement_parts.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/postsim.hpp"
#include "tables/jqxqcom1_groups.hpp"

// Recognises and parses quantifiers of the form (ALL, i, SET) in the extra statements, taking
// tokens one at a time from jqsnt2. The look-ahead jqsiq touches no table, while jqsgq does the
// full parse: it hands the index name to jqsmix, looks the set up with jqsmst and, for certain
// statement kinds, appends token records. The index stack, the index-name table and the record
// position are shared with the caller by reference and grow as the parse advances, so an index
// pushed before a later token is refused stays on the stack.
void jqsiq(std::int32_t nmchrq, bool& syer, bool& answer, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSIQ");
  syer = false;
  answer = false;
  if (nmchrq < 1 || nmchrq > 3) {
    errmes = "E-Unexpected value of NMCHRQ";
    termination::error_stop("JQSIQ", errmes.view(), termination::prog_err_id);
    return;
  }
  Token tk;
  for (std::int32_t k = 1; k <= nmchrq; ++k) {
    jqsnt2(false, tk, sc, errmes);
    if (tk.type == 'e') {
      syer = true;
      return;
    }
    // With NMCHRQ 2 the loop tests "(" and "ALL" and leaves the comma unread. A mismatch returns
    // at once with ANSWER still false, so the number of tokens consumed depends on where the test
    // failed.
    const bool fits = k == 1 ? tk.is_op("(") : k == 2 ? tk.is_word("ALL") : tk.is_op(",");
    if (!fits) return;
  }
  answer = true;
}

void jqsmix(std::string_view token, std::int32_t ltoken, std::int32_t sttok, std::int32_t& indno,
            std::int32_t mmnin, std::int32_t& numin, FArrayView<FixedText<12>, 1> innam, std::int32_t mminsk,
            std::int32_t& tpinsk, FArrayView<std::int32_t, 1> innisk, FArrayView<FixedText<12>, 1> inisk,
            const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMIX");
  const std::string_view whole = token.substr(0, static_cast<std::size_t>(std::max(ltoken, 0)));
  bool letter = false;
  // An empty name has no character 0 to test; LETTER then stays false and the name is reported
  // below.
  if (!whole.empty()) kqislt(whole[0], letter, errmes);
  if (!letter) syntax_error(sttok, " Index names must begin with a letter.", sc, errmes);
  if (whole.size() > 12) syntax_error(sttok, " Indices are limited to 12 characters.", sc, errmes);
  // Stack and table entries hold 12 characters, so a longer name is cut: two 14-character names
  // that agree in their first 12 count as the same index in the searches below.
  const FixedText<12> name(whole.substr(0, std::min<std::size_t>(whole.size(), 12)));
  bool found = false;
  std::int32_t pos = 0;
  gicfd(name.trimmed(), mminsk, TextArrayView(reinterpret_cast<const char*>(inisk.data()), 12, mminsk), 1, tpinsk, found, pos, errmes);
  if (found) semantic_error(sttok, " Index is already active.", sc, errmes);
  bool isloop = false;
  std::int32_t loopindex = -1, loopset = -1;
  jqxqcom1::indexisloopindex(name.trimmed(), mmnin, FArrayView<const FixedText<12>, 1>(innam.data(), {FBounds{1, mmnin}}),
                             isloop, loopindex, loopset, errmes);
  if (isloop) semantic_error(sttok, " Index is already used as loop index", sc, errmes);
  // The entry about to be written is checked against the capacity before TPINSK moves, and NUMIN
  // is treated the same way below.
  incpar(tpinsk + 1, mminsk, "MMINSK", errmes);
  ++tpinsk;
  inisk(tpinsk) = name;
  found = false;
  gicfd(name.trimmed(), mmnin, TextArrayView(reinterpret_cast<const char*>(innam.data()), 12, mmnin), 1, numin, found, pos, errmes);
  // A name already in the table keeps its number; a new one takes the next, so with NUMIN at 5 it
  // becomes entry 6.
  if (!found) {
    incpar(numin + 1, mmnin, sc.extras ? "MMNIN declared locally in XQPEAC" : "MMNIN", errmes);
    pos = ++numin;
    innam(pos) = name;
  }
  indno = pos;
  innisk(tpinsk) = pos;
}

void jqsgq(std::string_view igtype, bool& eof, bool& syer, bool /*counto*/, FixedText<255>& index,
           std::int32_t& lindex, std::int32_t& indno, FixedText<255>& set, std::int32_t& lset, std::int32_t& setno,
           bool& iscond, bool echinf, std::int32_t mmnst, std::int32_t numst, TextArrayView stnam,
           std::int32_t mmrec, std::int32_t& tprec, RecordArray rec, std::int32_t mmnin, std::int32_t& numin,
           FArrayView<FixedText<12>, 1> innam, std::int32_t mminsk, std::int32_t& tpinsk,
           FArrayView<std::int32_t, 1> innisk, FArrayView<std::int32_t, 1> stnisk, FArrayView<FixedText<12>, 1> inisk,
           const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSGQ");
  eof = syer = iscond = false;
  index = "";
  set = "";
  lindex = lset = indno = setno = 0;
  Token tk;
  auto next = [&] { jqsnt2(echinf, tk, sc, errmes); };
  auto fail = [&](std::string_view what) {
    refuse_token(tk, cat_text(" Expecting '", what, "' as part of a quantifier."), eof, sc, errmes);
    syer = true;
  };
  next();
  if (!tk.is_op("(")) return fail("(");
  next();
  if (!tk.is_word("ALL")) return fail("ALL");
  next();
  if (!tk.is_op(",")) return fail(",");
  next();
  if (tk.type != 'n') return fail("index name");
  index = tk.text();
  lindex = tk.ltoken;
  // The index is pushed before the set is looked up, so the TPINSK that jqsmst receives below
  // already counts it.
  jqsmix(tk.text(), tk.ltoken, tk.sttok, indno, mmnin, numin, innam, mminsk, tpinsk, innisk, inisk, sc, errmes);
  next();
  if (!tk.is_op(",")) return fail(",");
  next();
  if (tk.type != 'n') return fail("set name");
  set = tk.text();
  lset = tk.ltoken;
  jqsmst(tk.text(), tk.sttok, mmnst, numst, stnam, true, tpinsk, stnisk, jqsdec::currentpostsim.view(), setno, sc,
         errmes);
  next();
  if (tk.is_op(":")) {
    // The condition after ":" is not read here; ISCOND tells the caller that it follows.
    iscond = true;
    static constexpr std::string_view refused[] = {"cs", "vr", "rd", "wr", "ds"};
    if (std::find(std::begin(refused), std::end(refused), trim_right(igtype)) != std::end(refused))
      semantic_error(tk.sttok, " Conditionals not allowed here.", sc, errmes);
  } else if (!tk.is_op(")")) {
    return fail(")");
  }
  static constexpr std::string_view recorded[] = {"fm", "eq", "rd", "wr", "ud", "ds"};
  // Other kinds, such as "cs" and "vr", and runs where SEMOK is off leave here with the results
  // filled in but TPREC unchanged.
  if (!jqpflags::semok || std::find(std::begin(recorded), std::end(recorded), trim_right(igtype)) == std::end(recorded))
    return;
  std::int32_t nrec = 0;
  // The order is fixed: operator ALL, index number, set number. Each call writes from TPREC+1 and
  // returns its count in NREC, so TPREC must advance between calls or the next would overwrite the
  // last.
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "op", 0, "ALL", nrec, errmes);
  tprec += nrec;
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "in", indno, "", nrec, errmes);
  tprec += nrec;
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "st", setno, "", nrec, errmes);
  tprec += nrec;
}
