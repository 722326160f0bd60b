// Tests of the coefficient storage plan, the condensed matrix's sizes and limits, the MODEL REPORT,
// kqrpsize and the memory estimates, on hand-filled tables.
#include "solver/model_report.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "solver/memory_estimates.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using namespace jqxqcom1;

// Fills the global model tables by hand, runs the size and memory routines on them, and checks the
// counts, the printed lines and the stop status. The argument lists given to coefficients(),
// variables() and equations() are set numbers that index ssz, so sets() must supply those sets
// before a routine runs. Each helper overwrites its own tables and counts, which lets a test
// refill them for every case. Results come back through reference arguments, through the tables
// themselves and through the vqinc and xqmemwf globals. A status_of result of -1 means that the
// call ran to its end without a stop.
class ModelSizes : public test_support::RunCapture {
 protected:
  // Sets of the sizes given (set k has size sizes[k-1]).
  void sets(const std::vector<std::int32_t>& sizes) {
    numst = mmnst = static_cast<std::int32_t>(sizes.size());
    ssz.allocate(numst);
    for (std::int32_t k = 1; k <= numst; ++k) ssz(k) = sizes[static_cast<std::size_t>(k - 1)];
    numss = 0;
    // One entry is needed even with numss at zero: the storage plan test reads ssmpst(1)
    // afterwards and expects 42, one past nssmp = 41.
    ssmpst.allocate(1);
  }
  // One shape serves all three tables. args holds 1-based set numbers, and an empty list makes a
  // scalar with one component; chlen is read by coefficients() alone.
  struct Obj {
    char kind;  // coefficient type or variable/equation status
    std::vector<std::int32_t> args;
    std::int32_t chlen = 0;
  };
  void coefficients(const std::vector<Obj>& cs) {
    numcs = mmncs = static_cast<std::int32_t>(cs.size());
    for (auto* a : {&csnind, &csstnp, &cschlen, &cschwkst}) a->allocate(numcs);
    for (auto* a : {&cstp, &cspostsim}) a->allocate(numcs);
    csnam.allocate(numcs);
    csdim.allocate(numcs, 7);
    std::vector<std::int32_t> all;
    for (std::int32_t c = 1; c <= numcs; ++c) {
      const Obj& o = cs[static_cast<std::size_t>(c - 1)];
      cstp(c) = std::string(1, o.kind);
      cspostsim(c) = "n";
      csnind(c) = static_cast<std::int32_t>(o.args.size());
      // The start is taken before this object's arguments are appended, so it is the 1-based place
      // of its first one. An object without arguments gets the same start as its successor: lists
      // of 2, 1, 0, 0 and 1 arguments start at 1, 3, 4, 4 and 4.
      csstnp(c) = static_cast<std::int32_t>(all.size()) + 1;
      cschlen(c) = o.chlen;
      cschwkst(c) = 0;
      all.insert(all.end(), o.args.begin(), o.args.end());
    }
    // The argument table keeps at least one element, so a model made of scalars alone does not ask
    // for an empty allocation.
    csstn.allocate(std::max<std::size_t>(all.size(), 1));
    for (std::size_t i = 0; i < all.size(); ++i) csstn(static_cast<std::int64_t>(i + 1)) = all[i];
  }
  void variables(const std::vector<Obj>& vs) {
    numvc = mmnvc = static_cast<std::int32_t>(vs.size());
    for (auto* a : {&vcnind, &vcstnp}) a->allocate(numvc);
    vcstat.allocate(numvc);
    vcnam.allocate(numvc);
    vcdim.allocate(numvc, 7);
    // vcdim and vcmult are only given their shape here; xqapr2 has to fill them, and
    // ReportCountsEveryStatus checks what it wrote.
    vcmult.allocate(numvc, 7);
    std::vector<std::int32_t> all;
    for (std::int32_t v = 1; v <= numvc; ++v) {
      const Obj& o = vs[static_cast<std::size_t>(v - 1)];
      vcstat(v) = std::string(1, o.kind);
      vcnam(v) = cat_text("v", decimal_text(v));
      vcnind(v) = static_cast<std::int32_t>(o.args.size());
      vcstnp(v) = static_cast<std::int32_t>(all.size()) + 1;
      all.insert(all.end(), o.args.begin(), o.args.end());
    }
    vcstn.allocate(std::max<std::size_t>(all.size(), 1));
    for (std::size_t i = 0; i < all.size(); ++i) vcstn(static_cast<std::int64_t>(i + 1)) = all[i];
  }
  void equations(const std::vector<Obj>& es) {
    numeq = mmneq = static_cast<std::int32_t>(es.size());
    for (auto* a : {&eqnind, &eqstnp}) a->allocate(numeq);
    eqstat.allocate(numeq);
    std::vector<std::int32_t> all;
    for (std::int32_t q = 1; q <= numeq; ++q) {
      const Obj& o = es[static_cast<std::size_t>(q - 1)];
      eqstat(q) = std::string(1, o.kind);
      eqnind(q) = static_cast<std::int32_t>(o.args.size());
      eqstnp(q) = static_cast<std::int32_t>(all.size()) + 1;
      all.insert(all.end(), o.args.begin(), o.args.end());
    }
    eqstn.allocate(std::max<std::size_t>(all.size(), 1));
    for (std::size_t i = 0; i < all.size(); ++i) eqstn(static_cast<std::int64_t>(i + 1)) = all[i];
  }
  // The -1 start values tell a size that was never set from a computed zero, which
  // EdgeCasesOfTheSizes expects when doeq is false.
  struct Sizes {
    std::int32_t row = -1, col = -1, comp = -1;
    double rowd = -1, cold = -1, compd = -1;
  };
  // The error text is local and is dropped on return, so a test that expects a stop must wrap this
  // call in status_of and look at the terminal lines.
  Sizes apr2(bool doeq = true, bool pgdsim = true) {
    Sizes s;
    ErrorText e;
    xqapr2("xq", doeq, pgdsim, s.row, s.col, s.comp, s.rowd, s.cold, s.compd, e);
    return s;
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
};

TEST_F(ModelSizes, StoragePlanLaysStringsBackToBack) {
  sets({3, 4});
  // Strings are coefficients 3 and 7 (10 and 24 characters); reals and integers around them.
  coefficients({{'r', {1, 2}}, {'i', {2}}, {'s', {}, 10}, {'r', {}}, {'i', {1}}, {'r', {1}}, {'s', {2}, 6}});
  numig = nummf = 0;
  vqinc6::nssmp = 41;
  // The store starts with five elements so that the size of 1 checked below shows that the plan
  // replaced it.
  mfvaluesarray.allocate(5);
  bool didpre = false;
  ErrorText e;
  xqapr1(true, didpre, e);
  ASSERT_FALSE(is_error(e)) << e.view();
  EXPECT_TRUE(didpre);
  EXPECT_EQ(cschwkst(3), 1);
  // Coefficient 3 is a scalar of 10 characters, so the next string starts at 11. Coefficient 7 has
  // 4 elements of 6 characters, 24 in all, which brings the total to 10 + 24 = 34.
  EXPECT_EQ(cschwkst(7), 11);
  EXPECT_EQ(vqinc4::tpchcsmem, 34);
  EXPECT_EQ(vqinc1::tprcm, 12 + 1 + 3);
  EXPECT_EQ(vqinc1::tpicm, 4 + 3);
  EXPECT_EQ(vqinc4::tprcmdouble, 16.0);
  EXPECT_EQ(csdim(1, 1), 3);
  EXPECT_EQ(csdim(1, 2), 4);
  EXPECT_EQ(ssmpst(1), 42);
  // No mapping needed: the store has its minimum size, every entry -1.
  EXPECT_EQ(mfvaluesarray.size(), 1);
  EXPECT_EQ(mfvaluesarray(1), -1);
  EXPECT_TRUE(mfalldonefstpas);
}

TEST_F(ModelSizes, StoragePlanStops) {
  // In the first case 65536 x 32768 is 2147483648, already one more than a 4-byte integer holds,
  // before the second coefficient adds 65536. This size limit stops with status 1, the unexpected
  // table values with status 4.
  struct Case {
    const char* what;
    std::vector<std::int32_t> sets;
    std::vector<Obj> cs;
    std::int32_t igtbn, mfdomain;
    int status;
    const char* line;
  } cases[] = {
      // Integer elements past the largest 4-byte integer, summed in 64 bits.
      {"integer total", {65536, 32768}, {{'i', {1, 2}}, {'i', {1}}}, 0, 0, 1, " (E-One array too large)"},
      {"type", {2}, {{'x', {1}}}, 0, 0, 4, " (E-Unexpected CSTP: x)"},
      {"mapping number", {2}, {{'r', {1}}}, 2, 1, 4, " (E-Unexpected IGTBN of a mapping statement)"},
      {"mapping domain", {2}, {{'r', {1}}}, 1, 5, 4, " (E-Unexpected MFDOMAIN of a mapping)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sets(c.sets);
    coefficients(c.cs);
    // A zero igtbn marks a case without mappings: both counts stay 0, while the one-element
    // mapping tables are still allocated and filled below.
    numig = c.igtbn > 0 ? 1 : 0;
    nummf = c.igtbn > 0 ? 1 : 0;
    igtp.allocate(1);
    igtp(1) = "mf";
    igtbn.allocate(1);
    igtbn(1) = c.igtbn;
    igpostsim.allocate(1);
    igpostsim(1) = "n";
    mfdomain.allocate(1);
    mfdomain(1) = c.mfdomain;
    mfneededforxqorvq.allocate(1);
    mfneededforxqorvq(1) = "t";
    mfvaluesarray.allocate(1);
    bool didpre = false;
    ErrorText e;
    EXPECT_EQ(status_of([&] { xqapr1(true, didpre, e); }), c.status) << terminal();
    EXPECT_TRUE(has_line(c.line)) << terminal();
    // A stop leaves run state behind, so it is reset before the next case; the terminal lines are
    // cleared too, or a line from an earlier case could satisfy the next check.
    test_support::fresh_run_state();
    cap.terminal.clear();
  }
}

TEST_F(ModelSizes, ReportCountsEveryStatus) {
  sets({3, 4, 5});
  // Condensed 3x4 and scalar, backsolved 5, substituted 4 and 3x5 (status B), omitted 3.
  variables({{'c', {1, 2}}, {'c', {}}, {'b', {3}}, {'s', {2}}, {'B', {1, 3}}, {'o', {1}}});
  equations({{'c', {1, 2}}, {'c', {}}, {'s', {3}}});
  const Sizes s = apr2();
  EXPECT_EQ(s.row, 13);
  EXPECT_EQ(s.col, 13);
  // Only condensed and backsolved variables compete for the largest component count: 12, 1 and 5
  // give 12, although the substituted 3x5 variable has 15.
  EXPECT_EQ(s.comp, 12);
  EXPECT_EQ(vcdim(1, 1), 3);
  EXPECT_EQ(vcdim(1, 2), 4);
  // Dimensions beyond a variable's arguments are 1. The multiplier of argument 2 is the size of
  // argument 1, here 3, so the first argument varies fastest.
  EXPECT_EQ(vcdim(1, 3), 1);
  EXPECT_EQ(vcmult(1, 2), 3);
  // The 40 components are 12 + 1 + 5 + 4 + 15 + 3. The 37 equations equal the 13 condensed rows
  // plus 5 backsolved and 19 substituted components; they are not the 18 that the equation table
  // alone would give.
  const std::vector<std::string> want = {
      " ",
      "  ------- MODEL REPORT ------",
      "  The un-condensed model contains:",
      "      6 variables comprising 40 components",
      "  and 3 equation blocks comprising 37 separate equations.",
      " ",
      "      1 variables (comprising 5 components) will be backsolved for.",
      "      2 variables (comprising 19 components) were substituted out.",
      "      1 variables (comprising 3 components) were omitted.",
      " ",
      "  So the condensed model contains:",
      "      2 variables comprising 13 components",
      "  and 2 equation blocks comprising 13 separate equations.",
      "  ------- END OF MODEL REPORT ------",
      "  ",
  };
  EXPECT_EQ(cap.terminal, want) << terminal();
}

TEST_F(ModelSizes, EdgeCasesOfTheSizes) {
  sets({3});
  variables({{'s', {1}}});
  equations({{'c', {1}}});
  // Nothing condensed or backsolved: the largest component count is 1; without doeq all zero, no report.
  EXPECT_EQ(apr2(true, false).comp, 1);
  // The first call may have printed, so the lines are dropped to make the emptiness check cover
  // the call without doeq alone.
  cap.terminal.clear();
  const Sizes z = apr2(false);
  EXPECT_EQ(z.row, 0);
  EXPECT_EQ(z.col, 0);
  EXPECT_EQ(z.compd, 0.0);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(ModelSizes, RowLimit) {
  struct Case {
    std::vector<Obj> eqs;
    bool stops;
  } cases[] = {
      {{{'c', {1}}, {'c', {}}}, false},             // 2147483646 + 1 rows
      {{{'c', {1}}, {'c', {}}, {'c', {}}}, true},   // one more
  };
  for (const Case& c : cases) {
    sets({2147483646});
    // A single scalar variable keeps the columns at 1, so the rows alone come near the limit.
    variables({{'c', {}}});
    equations(c.eqs);
    Sizes s;
    const int st = status_of([&] { s = apr2(true, false); });
    if (c.stops) {
      EXPECT_EQ(st, 1);
      EXPECT_TRUE(has_line(" (E-Too many rows)")) << terminal();
      EXPECT_NE(terminal().find(" %% It seems that there are more than 2147483647 rows "), std::string::npos);
    } else {
      EXPECT_EQ(st, -1) << terminal();
      EXPECT_EQ(s.row, 2147483647);
    }
    test_support::fresh_run_state();
    cap.terminal.clear();
  }
}

TEST_F(ModelSizes, EndogenousLimitCountsRowsAndBacksolved) {
  // Rows and columns pass; rows plus backsolved components do not.
  sets({2000000000, 200000000});
  variables({{'c', {2}}, {'b', {2}}});
  equations({{'c', {1}}});
  // Rows are 2000000000 and condensed columns 200000000, each within 2147483647. Adding the
  // 200000000 backsolved components to the rows gives 2200000000, which is over it.
  EXPECT_EQ(status_of([&] { apr2(); }), 1);
  EXPECT_TRUE(has_line(" (E-Too many endog+backsolved components)")) << terminal();
}

TEST_F(ModelSizes, ReportSizeTexts) {
  struct Case {
    float value;
    std::size_t len;
    const char* text;  // "" for the stop
  } cases[] = {
      {9999.9F, 6, "9999  "},        {10000.0F, 11, "10 thousand"}, {9999999.0F, 14, "9999 thousand "},
      {10000000.0F, 10, "10 million"}, {9999.0F, 4, ""},             {10000.0F, 10, ""},
  };
  for (const Case& c : cases) {
    // The question marks would survive in any place not written, so "9999  " also proves that the
    // rest of the buffer is blanked. The figures are cut, not rounded: 9999999 gives 9999
    // thousand, and 10 million begins at exactly 10000000.
    std::string out(c.len, '?');
    ErrorText e;
    const int st = status_of([&] { kqrpsize(c.value, std::span<char>(out.data(), out.size()), e); });
    if (*c.text) {
      EXPECT_EQ(st, -1);
      EXPECT_EQ(out, c.text);
    } else {
      EXPECT_EQ(st, 4) << c.value;
      EXPECT_TRUE(has_line(" (E-OutputString too short)"));
      test_support::fresh_run_state();
    }
  }
  ErrorText e;
  std::string out(8, ' ');
  EXPECT_EQ(status_of([&] { kqrpsize(-1.0F, std::span<char>(out.data(), out.size()), e); }), 4);
}

// Holds all other arguments of xqmem1 fixed, so that results differ only through these three and
// the vqinc globals set by the test.
void mem1(bool sim, bool doeqmd, std::int32_t nsint, ErrorText& e) {
  xqmem1("xq", sim, true, doeqmd, false, 7, 100, 90, 12, 90, 90.0, 100.0, 12.0, 50, 300, 40, 0, 0, 2, nsint, false, 1,
         e);
}

TEST_F(ModelSizes, MemoryEstimates) {
  vqinc4::tprcmdouble = 1000.0;
  vqinc4::tpicmdouble = 200.0;
  vqinc1::pgdsim = false;
  ErrorText e;
  // No simulation or condensed-system arrays: the fixed work of 26 integers and 5 reals.
  mem1(false, false, 1, e);
  // In numbers: 4 x 1033 bytes of reals plus 4 x 226 bytes of integers, 5036 in all.
  EXPECT_FLOAT_EQ(xqmemwf::tmem1, 4.0F * (1000 + 5 + 4 * 7) + 4.0F * (200 + 26));
  EXPECT_FLOAT_EQ(xqmemwf::coeffmem, 4800.0F);
  EXPECT_TRUE(cap.terminal.empty());  // no report without debug switch 96
  // One subinterval without automatic accuracy counts the extrapolation arrays once whatever B is.
  mem1(true, true, 1, e);
  EXPECT_FLOAT_EQ(xqmemwf::vnfgamem, 6.0F);
  EXPECT_FLOAT_EQ(xqmemwf::dimmvmem, 4.0F + 1 + 16);
  mem1(true, true, 2, e);
  EXPECT_FLOAT_EQ(xqmemwf::vnfgamem, 240.0F);
  EXPECT_FLOAT_EQ(xqmemwf::mstsolmem, 3 * 40 * 4.0F);
  EXPECT_FLOAT_EQ(xqmemwf::submatricesmem, 12 * 16.0F);
  // The report: the variables line of this program shows twice R x xsmres.
  xqdebg::debg[96] = 1;
  vqinc1::pgdsim = true;
  mem1(true, true, 2, e);
  // Megabytes are units of 1048576 bytes: twice the 1200 bytes of variablesmem is 2400 bytes, or
  // 2.2888184E-03 MB.
  EXPECT_NE(terminal().find("  [It also includes 2.2888184E-03 MB for the Variables.]"), std::string::npos)
      << terminal();
  EXPECT_FLOAT_EQ(xqmemwf::variablesmem, 1200.0F);
  EXPECT_TRUE(has_line("   [XBNCOLMEM=3.0517578E-04 MB (MBNCOL=40).]")) << terminal();
  EXPECT_EQ(status_of([&] { xqmem1("wq", false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                   false, 1, e); }),
            4);
  EXPECT_TRUE(has_line(" (E-Unexpected CALLER)"));
}

TEST_F(ModelSizes, LeadingFigureDecimals) {
  // Without simulation or condensed-system arrays tmem1 = 4 (tprcm + 5) + 4 x 26.
  xqdebg::debg[96] = 1;
  vqinc1::pgdsim = false;
  vqinc4::tpicmdouble = 0.0;
  struct Case {
    double tprcm;
    const char* figure;
  } cases[] = {{1310851041.0, "approximately 5000.50 MB"}, {2621439969.0, "approximately 10000.0 MB"}};
  // The byte counts are chosen to be exact: 4 x 1310851046 + 104 = 5243404288 is 5000.5 MB, and 4
  // x 2621439974 + 104 = 10485760000 is 10000 MB. The figure loses its second decimal at 10000.
  for (const Case& c : cases) {
    cap.terminal.clear();
    vqinc4::tprcmdouble = c.tprcm;
    ErrorText e;
    xqmem1("xq", false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, false, 1, e);
    EXPECT_NE(terminal().find(c.figure), std::string::npos) << terminal();
  }
}

TEST_F(ModelSizes, TableMemoryUnits) {
  xqdebg::debg[96] = 1;
  // tmem2 = 4 (tcsmvc + xnumig) + 3 xnumig bytes.
  struct Case {
    std::int32_t tcsmvc, xnumig;
    float bytes;
    const char* figure;
  } cases[] = {
      {249998, 1, 999999.0F, "976.56 KB (kilobytes)."},
      {250000, 0, 1000000.0F, "0.95 MB (megabytes)."},
      // 4 x 600000000 bytes overflow a 4-byte sum; the estimate is summed in 64 bits.
      {600000000, 0, 2.4e9F, "2288.82 MB (megabytes)."},
  };
  // The unit changes at 1000000 bytes, but the divisors are powers of 1024: 999999 / 1024 gives
  // 976.56 KB, while 1000000 / 1048576 gives 0.95 MB.
  for (const Case& c : cases) {
    cap.terminal.clear();
    ErrorText e;
    xqmem2("xq", false, false, c.tcsmvc, c.xnumig, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 400, e);
    EXPECT_FLOAT_EQ(xqmemwf::tmem2, c.bytes);
    EXPECT_NE(terminal().find(std::string("will be approximately ") + c.figure), std::string::npos) << terminal();
  }
}

}  // namespace
