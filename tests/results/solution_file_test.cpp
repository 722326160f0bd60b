// Tests of the top of the Solution file: its headers in order with their contents, the split into
// "notstss" and "juststss", the "4b" records, the CND work file, the closure-analysis ends with the
// marker shocks of a policy-closure analysis, and the stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/option_records.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "solver/subinterval_standins.hpp"
#include "tests/results/solution_fixture.hpp"

namespace {

using results_test::SolutionFiles;

std::vector<std::string> strs(std::initializer_list<const char*> v) { return {v.begin(), v.end()}; }

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ",") + x;
  return s;
}

const std::vector<std::string> closure_group = {"XXWT", "VCNM", "VCNI", "VCSP", "VCSN", "VCS0", "VCT0", "VCL0", "VPQ0",
                                                "MODL", "VDSC", "VARS", "VNCP", "OREX", "OREL", "ORND", "ORNL",
                                                "UVAL", "SHCK", "SHCL", "PSHK", "SHOC", "CINA", "CMND", "CMNL",
                                                "PCUM"};
const std::vector<std::string> sets_group = {"STNM", "SSZ ", "STLB", "SIST", "STIM", "ELST", "STEL", "ELAD",
                                             "STTP", "SSLS", "SSBS", "SSIO", "SSMS", "SSMP"};
const std::vector<std::string> final_group = {"VCNA", "VCAR", "VCLB", "VCST", "VPQT"};

std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(SolutionFiles, TopHeadersInOrderWithTheirContents) {
  open_solution("t.sl4", "ha");
  xqssim("all", false, 'n', 0, false, e);
  const std::int32_t u = reopen_solution("t.sl4");
  clseq(u, "keep", e);
  EXPECT_EQ(joined(headers_of("t.sl4")), joined(cat({closure_group, sets_group, final_group})));

  const std::int32_t r = har_file("t.sl4", "old");
  EXPECT_EQ(strings_of_len<1>(r, "ha", "VCS0"), strs({"c", "b", "c", "c", "s"}));  // "B" recorded as "s"
  EXPECT_EQ(strings_of_len<15>(r, "ha", "VARS"), strs({"x", "b", "y", "z"}));
  // The backsolved variable: no exogenous or shocked component, all endogenous, no shock position.
  EXPECT_EQ(ints_of(r, "ha", "OREX"), (std::vector<std::int32_t>{2, 0, 3, 0}));
  EXPECT_EQ(ints_of(r, "ha", "ORND"), (std::vector<std::int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(ints_of(r, "ha", "SHCK"), (std::vector<std::int32_t>{2, 0, 3, 0}));
  EXPECT_EQ(ints_of(r, "ha", "PSHK"), (std::vector<std::int32_t>{1, 0, 3, 0}));
  EXPECT_EQ(ints_of(r, "ha", "CMND"), (std::vector<std::int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(ints_of(r, "ha", "PCUM"), (std::vector<std::int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(ints_of(r, "ha", "VCNA"), (std::vector<std::int32_t>{1, 0, 1, 1}));
  EXPECT_EQ(ints_of(r, "ha", "VCAR"), (std::vector<std::int32_t>{1, 2, 1}));
  EXPECT_EQ(strings_of_len<1>(r, "ha", "VCST"), strs({"c", "b", "c", "c"}));
  EXPECT_EQ(strings_of_len<1>(r, "ha", "CINA"), strs({"y", "n"}));
  EXPECT_EQ(strings_of_len<60>(r, "ha", "MODL"), strs({"TINY", "3", "tiny model"}));
  std::vector<float> shoc(5);
  FixedText<70> lname;
  getrmc(r, "SHOC", shoc, 5, 1, 5, 1, text_out(lname), e);
  EXPECT_EQ(shoc, (std::vector<float>{1, 2, 3, 4, 5}));

  struct Expect {
    const char* header;
    char type;
    std::int64_t total;
    const char* lname;
  };
  const Expect expect[] = {
      {"VCNM", 'c', 5, "VCNAM(NUMVC) - names of all the variables"},
      {"VCSN", 'i', 3, "VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc"},
      {"VDSC", 'c', 3, "Verbal description of this simulation"},
      {"UVAL", 'r', 1, "Value of classic U parameter"},
      {"SHOC", 'r', 5, "Shock values (nonzero ones only)"},
      {"PSHK", 'i', 4, "Start pos of shocks for vars [header VARS] in shocks [header SHOC]"},
      {"CMNL", 'i', 0, "LIST for Cumulatively-retained endogenous components (condensed+backso"},
      {"PCUM", 'i', 4, "Start pos of results for vars [header VARS] in cum've or subtot sols"},
      {"VPQT", 'c', 4, "VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified"},
  };
  for (const Expect& x : expect) {
    const Described d = describe(r, x.header);
    EXPECT_EQ(d.type, x.type) << x.header;
    EXPECT_EQ(d.total, x.total) << x.header;
    EXPECT_EQ(d.lname, pad70(x.lname)) << x.header;
  }

  // Submatrices are needed for the variables with endogenous or shocked components.
  std::string smnd;
  for (std::int32_t v = 1; v <= 5; ++v) smnd += jqxqcom1::smnd(v).str();
  EXPECT_EQ(smnd, "ynyyn");
  EXPECT_EQ(vqinc1::tcndr, 3);
  // The CND work file holds the retained components only: one calculation, no XAC-retained list.
  EXPECT_TRUE(xqmemwf::iscndwkfil);
  EXPECT_FALSE(xqmemwf::slxoncndwk);
  const std::vector<std::string> cnd = contents("t.cnd");
  ASSERT_FALSE(cnd.empty());
  EXPECT_EQ(cnd[0], "CMND");
  for (const auto& rec : cnd) EXPECT_NE(rec.substr(0, 4), "SLXR");
}

// In a Command-file run the description holds the statement's text and the automatic lines of the
// method, calculations and steps saved for the run, not those currently in use.
TEST_F(SolutionFiles, VerbalDescriptionFromTheSavedMethod) {
  cpch1::meth0 = "gragg";
  cpin1::nmsts0 = 1;
  cpin1::mstsl0_at(1) = 4;
  vqinc1::method = "johansen";
  vqinc5::nmstsl = 2;
  open_solution("d.sl4", "ha");
  xqssim("all", false, 'n', 0, false, e);
  const std::int32_t r = reopen_solution("d.sl4");
  const std::vector<std::string> lines = strings_of_len<79>(r, "ha", "VDSC");
  ASSERT_GE(lines.size(), 2U);
  EXPECT_NE(lines[0].find("tiny test"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "[Solution method is gragg. Steps = 4.]");
  clseq(r, "keep", e);
}

TEST_F(SolutionFiles, SetsWrittenLaterGiveTheSameHeaders) {
  open_solution("s.sl4", "ha");
  xqssim("notstss", false, 'n', 0, false, e);
  xqssim("juststss", false, 'n', 0, false, e);
  reopen_solution("s.sl4");
  EXPECT_EQ(joined(headers_of("s.sl4")), joined(cat({closure_group, final_group, sets_group})));
}

TEST_F(SolutionFiles, CumulativeAnswer) {
  struct Case {
    char ssl;
    std::int32_t subtotals;
    const char* first;
  };
  const Case cases[] = {{'n', 0, "y"}, {'n', 2, "b"}, {'a', 0, "b"}, {'l', 0, "b"}};
  std::int32_t k = 0;
  for (const Case& c : cases) {
    solution_file_reset_for_tests();
    command_file("");  // the verbal description statement is taken by each top written
    xqsubt1::nsubtoac = c.subtotals;
    const std::string name = "c" + std::to_string(++k) + ".sl4";
    open_solution(name, "ha");
    xqssim("all", false, c.ssl, 0, false, e);
    const std::int32_t r = reopen_solution(name);
    EXPECT_EQ(strings_of_len<1>(r, "ha", "CINA"), strs({c.first, "n"})) << c.ssl << c.subtotals;
    clseq(r, "keep", e);
  }
}

TEST_F(SolutionFiles, FourBRecords) {
  cpin1::nmsts0 = 3;  // XAC-retained components are chosen: the endogenous ones by default
  open_solution("f.sl4", "4b");
  xqssim("all", false, 'a', 0, false, e);
  reopen(xqun1::slnun, "f.sl4", "4b");
  std::vector<std::string> names;
  for (const std::string& rec : contents("f.sl4"))
    if (rec.size() == 4 && rec != "    ") names.push_back(rec);
  // VDSC, UVAL and CINA are tagged records, the shocks follow SHCK untagged and there is no PSHK.
  EXPECT_EQ(joined(names), "XXWT,VCNM,VCNI,VCSP,VCSN,VCS0,VCT0,VCL0,VPQ0,MODL,VDSC,VARS,OREX,ORND,UVAL,SHCK,CINA,CMND,PCUM,"
                           "STNM,STSZ,STLB,SIST,STIM,ELST,E001,E002,E003,STEL,ELAD,STTP,SSI1,SSMP,VCNA,VCAR,VCLB,VCST,"
                           "VPQT");
  const std::vector<std::string> recs = contents("f.sl4");
  for (std::size_t k = 0; k + 1 < recs.size(); ++k) {
    if (recs[k] == "UVAL") {
      float u = 0;
      std::memcpy(&u, recs[k + 1].data() + 4, 4);
      EXPECT_EQ(recs[k + 1].substr(0, 4), "    ");
      EXPECT_FLOAT_EQ(u, 0.1F);
    }
    if (recs[k] == "CINA") {
      EXPECT_EQ(recs[k + 1], "    bn");
    }
  }
  EXPECT_TRUE(xqmemwf::slxoncndwk);
  EXPECT_EQ(vqinc5::tsxlst, 0);
  std::vector<std::string> cnd;
  for (const std::string& rec : contents("t.cnd"))
    if (rec.size() == 4 && rec != "    ") cnd.push_back(rec);
  EXPECT_EQ(joined(cnd), "CMND,SLXR");
}

TEST_F(SolutionFiles, TopWrittenOnceAndNothingInAnAccurateRun) {
  open_solution("w.sl4", "ha");
  cplog1::cpdoac = true;
  xqssim("all", false, 'n', 0, false, e);
  EXPECT_FALSE(xqmemwf::iscndwkfil);
  cplog1::cpdoac = false;
  xqssim("notstss", false, 'n', 0, false, e);
  xqssim("juststss", false, 'n', 0, false, e);
  command_file("");  // the flag is tested after the verbal description is taken again
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 4, "E-Top of Solution file written twice");
  expect_stop([&] { xqssim("most", false, 'n', 0, false, e); }, 4, "E-Unexpected ACTION:most");
}

// The base closure of the policy-closure cases: nine components, shocked in 1-3, exogenous
// unshocked in 4-6, endogenous in 7-9; the policy closure: shocked 1, 4, 7, exogenous unshocked 2,
// 5, 8, endogenous 3, 6, 9.
class ClosureAnalysis : public SolutionFiles {
 protected:
  void SetUp() override {
    SolutionFiles::SetUp();
    model({{"v", "c", 3, 0, 0}}, {});
  }
  void closure(const std::vector<std::int32_t>& ex, const std::vector<std::int32_t>& sh,
               const std::vector<float>& shocks) {
    using namespace vqinc1;
    using namespace vqinc5;
    excmp(1) = static_cast<std::int32_t>(ex.size());
    endcmp(1) = 9 - excmp(1);
    shcomp(1) = static_cast<std::int32_t>(sh.size());
    texlst = excmp(1);
    for (std::int32_t k = 1; k <= texlst; ++k) exlst(k) = ex[static_cast<std::size_t>(k - 1)];
    tndlst = 0;
    for (std::int32_t c = 1; c <= 9; ++c)
      if (std::find(ex.begin(), ex.end(), c) == ex.end()) endlst(++tndlst) = c;
    tshlst = shcomp(1);
    for (std::int32_t k = 1; k <= tshlst; ++k) shlst(k) = sh[static_cast<std::size_t>(k - 1)];
    tshock = static_cast<std::int32_t>(shocks.size());
    for (std::int32_t k = 1; k <= tshock; ++k) shock(k) = shocks[static_cast<std::size_t>(k - 1)];
  }
};

TEST_F(ClosureAnalysis, MarkerShocksFromTheBaseClosure) {
  vqinc5::mmshk = 9;
  vqinc5::shock.allocate(9);
  // The base run: an analyse-closure run keeps its file and ends.
  closure({1, 2, 3, 4, 5, 6}, {1, 2, 3}, {10, 20, 30});
  xqclospluszeros::solnisclosurepluszeros = true;
  open_solution("base.sl4", "ha");
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1,
              "E-Solution contains closure and zero endogenous values");
  EXPECT_TRUE(xqlg1::kpsln);
  EXPECT_FALSE(xqlg1::slnop);
  EXPECT_FALSE(xqmemwf::iscndwkfil);
  std::vector<std::string> base = headers_of("base.sl4");
  ASSERT_GE(base.size(), 2U);
  EXPECT_EQ(base[base.size() - 1], "ANCL");
  EXPECT_NE(std::find(base.begin(), base.end(), "CUMS"), base.end());

  // The policy run compares its closure with the base file's.
  solution_file_reset_for_tests();
  xqclospluszeros::solnisclosurepluszeros = false;
  model({{"v", "c", 3, 0, 0}}, {});
  vqinc5::mmshk = 9;
  vqinc5::shock.allocate(9);
  closure({1, 2, 4, 5, 7, 8}, {1, 4, 7}, {40, 50, 60});
  command_file("base analyse-closure file = base.sl4 ;");
  xqanalpolclosure::analysepolclosure = true;
  open_solution("policy.sl4", "ha");
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1,
              "E-Solution contains closure and zero endogenous values");
  EXPECT_TRUE(said("\"simulation = policy-closure-analyse ;\" case."));
  const std::int32_t r = har_file("policy.sl4", "old");
  EXPECT_EQ(ints_of(r, "ha", "SHCK"), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(ints_of(r, "ha", "SHCL"), (std::vector<std::int32_t>{1, 2, 4, 7, 8}));
  std::vector<float> shoc(5);
  FixedText<70> lname;
  getrmc(r, "SHOC", shoc, 5, 1, 5, 1, text_out(lname), e);
  // (s,s) 333; (s,y) the base shock; (y,s) the policy shock; (n,s) 222; (n,y) 111.
  EXPECT_EQ(shoc, (std::vector<float>{333, 20, 50, 222, 111}));
}

// A base file of two condensed variables read by a run of one: its closure would be read past the
// run's arrays of one variable.
TEST_F(ClosureAnalysis, BaseFileOfAnotherCondensedSystemStops) {
  model({{"v", "c", 3, 0, 0}, {"w", "c", 0, 0, 0}}, {10, 20, 30});
  closure({1, 2, 3, 4, 5, 6}, {1, 2, 3}, {10, 20, 30});
  vqinc5::endlst(++vqinc5::tndlst) = 1;  // w endogenous
  xqclospluszeros::solnisclosurepluszeros = true;
  open_solution("base.sl4", "ha");
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1,
              "E-Solution contains closure and zero endogenous values");

  solution_file_reset_for_tests();
  xqclospluszeros::solnisclosurepluszeros = false;
  model({{"v", "c", 3, 0, 0}}, {40, 50, 60});
  closure({1, 2, 4, 5, 7, 8}, {1, 4, 7}, {40, 50, 60});
  command_file("base analyse-closure file = base.sl4 ;");
  xqanalpolclosure::analysepolclosure = true;
  open_solution("policy.sl4", "ha");
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1,
              "E-Base analyse-closure file is of another condensed system");
  EXPECT_TRUE(said("has 2 variables in its condensed system (header VCS0),"));
  EXPECT_TRUE(said("but this model has 1."));
}

TEST_F(ClosureAnalysis, PolicyRunWithoutBaseFile) {
  closure({1}, {1}, {1});
  xqanalpolclosure::analysepolclosure = true;
  open_solution("p.sl4", "ha");
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1, "E-Base analyse-closure file not specified");
  command_file("base analyse-closure file = missing.sl4 ;");
  xqanalpolclosure::analysepolclosure = true;
  // The opener refuses the missing file (no retry outside recovery mode).
  expect_stop([&] { xqssim("all", false, 'n', 0, false, e); }, 1, "UNABLE TO OPEN FILE 'missing.sl4'");
}

}  // namespace
