// Stand-ins for the quantifier routines of the extra statements.
#include "runtime/extra/quantifier_standins.hpp"

#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"
#include "runtime/extra/postsim.hpp"

// Reads the opening of a quantifier, "(ALL, index, set)", from the shared jqsnt2 token stream.
// jqsiq only tests whether the next tokens could start one, and it leaves the reading position
// after the tokens it took. jqsgq reads a complete quantifier from its "(" on, enters the index
// and set in the caller's tables and, if no error has been reported, appends the matching records.
void jqsiq(std::int32_t nmchrq, bool& syer, bool& answer, const StatementContext& sc, ErrorText& errmes) {
  if (nmchrq < 1 || nmchrq > 3) {
    errmes = "E-Unexpected value of NMCHRQ";
    termination::error_stop("JQSIQ", errmes.view(), termination::prog_err_id);
    throw RunEnd{4};
  }
  syer = false;
  answer = true;
  Token tk;
  for (std::int32_t k = 1; k <= nmchrq && answer; ++k) {
    jqsnt2(true, tk, sc, errmes);
    if (tk.type == 'e') syer = true;
    answer = k == 1 ? tk.is_op("(") : k == 2 ? tk.is_word("ALL") : tk.is_op(",");
  }
}

void jqsgq(std::string_view igtype, bool& eof, bool& syer, bool, FixedText<255>& index, std::int32_t& lindex,
           std::int32_t& indno, FixedText<255>& set, std::int32_t& lset, std::int32_t& setno, bool& iscond, bool echinf,
           std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, std::int32_t mmrec, std::int32_t& tprec,
           RecordArray rec, std::int32_t mmnin, std::int32_t& numin, FArrayView<FixedText<12>, 1> innam,
           std::int32_t mminsk, std::int32_t& tpinsk, FArrayView<std::int32_t, 1> innisk,
           FArrayView<std::int32_t, 1> stnisk, FArrayView<FixedText<12>, 1> inisk, const StatementContext& sc,
           ErrorText& errmes) {
  eof = syer = iscond = false;
  setno = 0;
  Token tk;
  // Checks the token now in tk and reports a mismatch, so each step can simply return on false.
  // Entries made by earlier steps stay in place.
  auto expect = [&](bool ok, std::string_view what) {
    if (ok) return true;
    syer = true;
    refuse_token(tk, cat_text(" Expecting ", what, " in quantifier."), eof, sc, errmes);
    return false;
  };
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.is_op("("), "'('")) return;
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.is_word("ALL"), "'ALL'")) return;
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.is_op(","), "','")) return;
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.type == 'n', "an index name")) return;
  index = tk.text();
  lindex = tk.ltoken;
  // The index goes on the stack before its number is known, because the search below compares
  // against this stacked 12-character copy.
  incpar(tpinsk + 1, mminsk, "MMINSK", errmes);
  ++tpinsk;
  inisk(tpinsk) = FixedText<12>(tk.text());
  indno = 0;
  for (std::int32_t k = 1; k <= numin && indno == 0; ++k) {
    bool same = false;
    icceq2(innam(k).view(), inisk(tpinsk).view(), same, errmes);
    if (same) indno = k;
  }
  // A name already in innam keeps its number; a new one is appended. With "i" and "c" stored, "C"
  // gives indno 2, while "r" gives 3 and raises numin to 3.
  if (indno == 0) {
    incpar(numin + 1, mmnin, "MMNIN declared locally in XQPEAC", errmes);
    innam(++numin) = inisk(tpinsk);
    indno = numin;
  }
  innisk(tpinsk) = indno;
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.is_op(","), "','")) return;
  jqsnt2(echinf, tk, sc, errmes);
  if (!expect(tk.type == 'n', "a set name")) return;
  set = tk.text();
  lset = tk.ltoken;
  jqsmst(tk.text(), tk.sttok, mmnst, numst, stnam, true, tpinsk, stnisk, jqsdec::currentpostsim.view(), setno, sc,
         errmes);
  jqsnt2(echinf, tk, sc, errmes);
  if (tk.is_op(":")) {
    // The semantic error clears semok, so a conditional quantifier ends at the test below without
    // writing records.
    iscond = true;
    semantic_error(tk.sttok, " Conditionals not allowed here.", sc, errmes);
  } else if (!expect(tk.is_op(")"), "')'")) {
    return;
  }
  if (!jqpflags::semok) return;
  if (igtype != "fm" && igtype != "eq" && igtype != "rd" && igtype != "wr" && igtype != "ud" && igtype != "ds") return;
  std::int32_t nrec = 0;
  // Each call writes from tprec + 1 and returns its record count in nrec. tprec must advance
  // between the calls, or the next group would overwrite the last; the order is operator, index,
  // set.
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "op", 0, "ALL", nrec, errmes);
  tprec += nrec;
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "in", indno, "", nrec, errmes);
  tprec += nrec;
  jqttk1(jqunits::recun, mmrec, "MMREC", rec, tprec + 1, "st", setno, "", nrec, errmes);
  tprec += nrec;
}
