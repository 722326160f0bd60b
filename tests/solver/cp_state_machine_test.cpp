// Tests of the complementarity state machine on a fixture complementarity: the accurate run's
// closure and the grown shock vector on the step work file, the end of a subinterval, the end of
// the simulation with its SLC state headers, the decision on problems and the set-up stops.
#include "solver/complementarity/state_machine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include <filesystem>
#include <fstream>
#include <sstream>
#include "base/run/xqdebg.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "runtime/services/services_standins.hpp"
#include "solver/complementarity/approx_runs.hpp"
#include "solver/complementarity/cp_table.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/complementarity/state_test.hpp"
#include "runtime/hooks.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tests/har/record_files.hpp"

namespace {

// Current and updated values by coefficient number.
std::vector<float> current[3], updated[3];

// The values in the member of the coefficient's rank, as the store serves them (rank 1 or, for
// seven arguments, 7).
void serve(std::vector<float>& v, std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp) {
  const auto n = static_cast<std::int64_t>(v.size());
  // A coefficient with seven arguments gets a rank-7 view whose first six extents are 1, so all n
  // values lie along the last dimension and the same flat vector serves both ranks. The view
  // points into v, so v must keep its storage until the caller has read the values.
  if (jqxqcom1::csnind(csno) == 7)
    cvrp.prvalues7 = FArrayView<float, 7>(v.data(), {FBounds{1, 1}, FBounds{1, 1}, FBounds{1, 1}, FBounds{1, 1},
                                                     FBounds{1, 1}, FBounds{1, 1}, FBounds{1, n}});
  else
    cvrp.prvalues1 = FArrayView<float, 1>(v.data(), {FBounds{1, n}});
}
void test_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers&,
                xqbas1::tpcscpointers&, ErrorText&) {
  // csno indexes the array directly and the array has slots 0 to 2, so this serves coefficients 1
  // and 2. A test that adds coefficient 3 has to answer for it in a hook of its own.
  serve(current[csno], csno, cvrp);
}
void test_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, ErrorText&) {
  // Values after the step come through this second hook, so a test moves a component from one
  // state to another by giving updated values that differ from the current ones.
  serve(updated[csno], csno, cvrp);
}

// The view runs from 1 to the vector's size at the moment of the call and owns nothing. Giving the
// vector another length later can leave an earlier view stale, so call builds new views each time.
template <typename T>
FArrayView<T, 1> view1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// Complementarity "cpa" over REG (r1, r2): levels variable XLEV of x (percentage change), expression
// ELEV of e (change), dummy d; lower bound 0 (constant). Columns: x 1-2, e 3-4, d 5-6.
class StateMachine : public har_test::RecordFiles {
 public:
  // The base class has to prepare its own state first. The tables are filled in a separate method
  // so that the table-driven tests can run it again after fresh_run_state.
  void SetUp() override {
    RecordFiles::SetUp();
    build();
  }
  // Refills the global tables and the fixture's closure counts, columns, shock vector and
  // switches. It leaves prelev, the lists exlst, endlst and shlst with their totals, tshock and
  // the option flags as they are, so a test that loops over cases must set those again itself
  // where an earlier case changed them.
  void build() {
    using namespace jqxqcom1;
    mmnst = numst = 1;
    stnam.allocate(1), ssz.allocate(1), stelst.allocate(1), stadd.allocate(1), sttp.allocate(1);
    // stadd is the place in stel, counted from 1, where the set's elements begin. REG takes places
    // 1 and 2, so a second set has to start at 3, as BIG does in variable_over_big.
    stnam(1) = "REG", ssz(1) = 2, stelst(1) = "k", stadd(1) = 1, sttp(1) = "n";
    vqinc3::mmel = 2;
    vqinc3::stel.allocate(2);
    vqinc3::stel(1) = "r1", vqinc3::stel(2) = "r2";
    mmncs = numcs = 2;
    csnam.allocate(2), csnind.allocate(2), csstnp.allocate(2), csstn.allocate(2), cstp.allocate(2);
    cspostsim.allocate(2), csiufm.allocate(2), csdif.allocate(2), cschlen.allocate(2);
    // Coefficient c and variable c refer to each other by number: csdif(c) = c here and vclev(v) =
    // v below. The dummy gets vclev 0 because no levels coefficient belongs to it.
    for (std::int32_t c = 1; c <= 2; ++c) {
      csnam(c) = c == 1 ? "XLEV" : "ELEV";
      csnind(c) = 1, csstnp(c) = c, csstn(c) = 1, cstp(c) = "r", cspostsim(c) = "n", csiufm(c) = "y", csdif(c) = c;
    }
    mmnvc = numvc = 3;
    vcnam.allocate(3), vcstat.allocate(3), vctp.allocate(3), ncp.allocate(3), vclev.allocate(3);
    vcnind.allocate(3), vcstnp.allocate(3), vcstn.allocate(3);
    const char* vn[] = {"x", "e", "d"};
    for (std::int32_t v = 1; v <= 3; ++v) {
      vcnam(v) = vn[v - 1], vcstat(v) = "c", vctp(v) = v == 1 ? "p" : "c", ncp(v) = 2, vclev(v) = v < 3 ? v : 0;
      vcnind(v) = 1, vcstnp(v) = v, vcstn(v) = 1;
    }
    using namespace vqinc1;
    mmncvc = numcvc = 3;
    dcvcsn = 3;
    cvcnam.allocate(3), cvcncp.allocate(3), colbfc.allocate(3), cvcnin.allocate(3), cvcstn.allocate(3);
    // colbfc counts the columns in front of a variable: 0, 2 and 4 with two components each.
    // Component i of variable v is then column colbfc(v) + i; for the second component of e that
    // is 2 + 2 = 4.
    for (std::int32_t v = 1; v <= 3; ++v)
      cvcnam(v) = vn[v - 1], cvcncp(v) = 2, colbfc(v) = 2 * (v - 1), cvcnin(v) = 1, cvcstn(v) = 1;
    // This has to come before set_type and the cpint assignments, which write entry 1 of the
    // complementarity tables.
    vqcomp::xqalcp("p", 1, errmes);
    vqcomp::numcp = 1;
    set_type('L');
    vqcomp::cpint(vqcomp::cpvcsn, 1) = 1, vqcomp::cpint(vqcomp::cpecsn, 1) = 2;
    vqcomp::cpint(vqcomp::cpvlvn, 1) = 1, vqcomp::cpint(vqcomp::cpelvn, 1) = 2;
    vqcomp::cpint(vqcomp::cpdmvn, 1) = 3;
    vqcomp::cpeactol(1) = vqcomp::cpbactol(1) = 2E-05F;
    xqbas1::isxqprog = 1;
    // Both pointers are global and are set again by each build, so a test that wants to serve
    // other values puts in its own hook after SetUp.
    tables_hooks::xqctp = &test_xqctp;
    runtime_hooks::xqutp = &test_xqutp;
    current[1] = {1.0F, 1.0F}, current[2] = {0.0F, 0.0F};
    updated[1] = {1.0F, 1.0F}, updated[2] = {0.0F, 0.0F};
    // The closure: x and e endogenous, d exogenous, nothing shocked.
    excmp = {0, 0, 2}, endcmp = {2, 2, 0}, shcomp = {0, 0, 0};
    // The columns start blank. The actions fill them from the counts and lists of the closure,
    // with x or n for exogenous or endogenous and y or n for shocked or not.
    xnenv.assign(6, ' '), shenv.assign(6, ' ');
    // Room for four shocks, passed on as the capacity; tshock says how many are in use, so the
    // accurate set-up can add shocks without the vector being resized.
    shock.assign(4, 0.0F);
    debg.assign(400, 0);
  }
  // Builds the packed text of the complementarity: characters 0 to 2 are the type and the two
  // bound kinds, then come three fields of 20, which makes 63 in all. Both bound texts are written
  // whatever the type. A text may have at most 20 characters, because the padding length is an
  // unsigned difference.
  void set_type(char tp, std::string_view lower = "0", std::string_view upper = "5") {
    // Type, bound kinds, the name in 20 characters and the two bound texts in 20 each.
    auto field = [](std::string_view t) { return std::string(t) + std::string(20 - t.size(), ' '); };
    vqcomp::cpchar(1) = std::string{tp, 's', 's'} + field("cpa") + field(lower) + field(upper);
  }
  // States reached by the approximate run, as "acc" leaves them.
  void approximate_states(const std::string& states) {
    // The store holds one character per component, so "11" puts both components in state 1. The
    // tests of "end-subint" that skip "acc" need this first, because that action compares the
    // accurate states with the stored ones.
    vqcomp::cpcst.allocate(static_cast<std::int64_t>(states.size()));
    vqcomp::dcpcst = static_cast<std::int32_t>(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) vqcomp::cpcst(static_cast<std::int64_t>(i + 1)) = states.substr(i, 1);
  }
  // Runs one action on the fixture's data. The closure record holds views and pointers to the
  // members, so whatever the action changes in the counts, lists, columns or shocks is found in
  // the members afterwards and carries over to the next call. The error text is cleared first, so
  // a test sees the message of this call alone.
  void call(std::string_view action, std::int32_t kstep = 1) {
    CpscClosure cl;
    cl.mmlist = 6;
    cl.excmp = view1(excmp), cl.endcmp = view1(endcmp), cl.shcomp = view1(shcomp);
    cl.texlst = &texlst, cl.tndlst = &tndlst, cl.tshlst = &tshlst;
    cl.exlst = view1(exlst), cl.endlst = view1(endlst), cl.shlst = view1(shlst);
    cl.xnenv = view1(xnenv), cl.shenv = view1(shenv);
    cl.mmshk = static_cast<std::int32_t>(shock.size());
    cl.tshock = &tshock;
    cl.shock = view1(shock);
    errmes.clear();
    // prelev is handed over for both levels arguments; the fixture makes no difference between
    // them.
    xqcpsc(action, kstep, 1, nsint, pgdocp, 0.0, autacc, cpsiok, pgdocpsim, wrslc, swkun, cl, cpalsc, 2, 4,
           levels(), levels(),
           400, FArrayView<const std::int32_t, 1>(debg.data(), {FBounds{1, 400}}), errmes);
  }
  // The levels lie one after the other, first the components of x and then those of e: {2, 2, 0,
  // 0.5} means x = 2 for both elements, e = 0 for r1 and 0.5 for r2. The length follows prelev,
  // which grows to five when x has three components.
  FArrayView<const float, 1> levels() const {
    return FArrayView<const float, 1>(prelev.data(), {FBounds{1, static_cast<std::int64_t>(prelev.size())}});
  }
  // The complementarity variable's levels coefficient over BIG, elements big (REG is a subset of
  // BIG: its elements at places map of BIG); x then has three components.
  void variable_over_big(const std::vector<std::string>& big, const std::vector<std::int64_t>& map) {
    using namespace jqxqcom1;
    mmnst = numst = 2;
    for (auto* a : {&stnam}) a->allocate(2);
    ssz.allocate(2), stelst.allocate(2), stadd.allocate(2), sttp.allocate(2);
    stnam(1) = "REG", ssz(1) = 2, stelst(1) = "k", stadd(1) = 1, sttp(1) = "n";
    // BIG's elements follow REG's two in stel, hence the start at 3 and five elements in all.
    stnam(2) = "BIG", ssz(2) = 3, stelst(2) = "k", stadd(2) = 3, sttp(2) = "n";
    vqinc3::mmel = 5;
    vqinc3::stel.allocate(5);
    vqinc3::stel(1) = "r1", vqinc3::stel(2) = "r2";
    for (std::int64_t i = 0; i < 3; ++i) vqinc3::stel(3 + i) = big[static_cast<std::size_t>(i)];
    mmnss = numss = 1;
    ssltsn.allocate(1), ssbgsn.allocate(1), ssmpst.allocate(2), ssios.allocate(1);
    // Subset 1 says that set 1 lies within set 2. Its map entries begin at 1 and end before 3, and
    // ssmp(i) is the place in BIG of REG's element i, so {2, 3} puts r1 second and r2 third.
    ssltsn(1) = 1, ssbgsn(1) = 2, ssmpst(1) = 1, ssmpst(2) = 3, ssios(1) = 0;
    vqinc6::ssmp.allocate(2);
    vqinc6::ssmp(1) = map[0], vqinc6::ssmp(2) = map[1];
    vqinc6::dssmp = vqinc6::nssmp = 2;
    tables_hooks::jqsssp = [](std::int32_t, std::span<char> psimch, ErrorText&) { psimch[0] = 'n'; };
    // Only x and its levels coefficient move to BIG; e and d stay over REG. The columns become x
    // 1-3, e 4-5 and d 6-7, so the columns before e and d are 3 and 5. The closure counts are left
    // to the test, which must make them add up to three for x.
    csstn(1) = 2;
    vcstn(1) = 2, ncp(1) = 3;
    vqinc1::cvcstn(1) = 2, vqinc1::cvcncp(1) = 3, vqinc1::colbfc(2) = 3, vqinc1::colbfc(3) = 5;
    xnenv.assign(7, ' '), shenv.assign(7, ' ');
    current[1] = updated[1] = {1.0F, 1.0F, 1.0F};
    prelev = {1.0F, 1.0F, 1.0F, 0.0F, 0.0F};
  }
  // Searches the whole captured output, so it finds part of a line. has_line below wants a whole
  // terminal line with its leading blanks, which suits the stop messages.
  bool has_part(std::string_view text) const { return cap.out.find(text) != std::string::npos; }
  bool has_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }
  // Gives -1 when f returns normally and the stop status when the run stops, as the expectations
  // below use it.
  int status_of(const std::function<void()>& f) { return stops(f); }

  // endlst and shlst are initialized as copies of exlst, so exlst must stay declared in front of
  // them.
  std::vector<std::int32_t> excmp, endcmp, shcomp, exlst = std::vector<std::int32_t>(6), endlst = exlst, shlst = exlst;
  std::int32_t texlst = 0, tndlst = 0, tshlst = 0, tshock = 0, swkun = 0, nsint = 1;
  std::vector<char> xnenv, shenv;
  // By default x is 1 and e is 0 for both elements, which lies above the bound 0 and so in state
  // 2.
  std::vector<float> shock, prelev{1.0F, 1.0F, 0.0F, 0.0F};
  std::vector<std::int32_t> debg;
  bool pgdocp = true, autacc = false, cpsiok = true, pgdocpsim = false, wrslc = false, cpalsc = true;
};

TEST_F(StateMachine, AccurateRunClosureAndTheGrownShockVectorOnTheStepWorkFile) {
  // The approximate run ends with r1 at its bound (x shocked to it) and r2 between its bounds.
  prelev = {2.0F, 2.0F, 0.0F, 0.5F};
  // The state follows from x - e against the bound 0: r1 has -1 and is in state 1, r2 has 3 and is
  // in state 2. The shocks start from prelev, not from these values.
  updated[1] = {-1.0F, 3.0F};
  updated[2] = {0.0F, 0.0F};
  // The step work file: the shocks of the Command file, then (last) those of the accurate run.
  make_file("cp.swk", har_test::framed("SHOC") + har_test::array_rec(1, 0, 0, "") + har_test::framed("SHCI") +
                          har_test::array_rec(1, 0, 0, ""));
  swkun = old_seq("cp.swk");
  call("acc", 0);
  ASSERT_EQ(tshock, 2);
  // x is a percentage-change variable, so the shock is 100 * (0 - 2) / 2 = -100. The next one
  // belongs to a change variable and is the plain difference 0 - 0.5.
  EXPECT_EQ(shock[0], -100.0F);  // x from 2 to the bound 0
  EXPECT_EQ(shock[1], -0.5F);    // e from 0.5 to 0
  // For each element one column becomes exogenous in exchange for its dummy: x of r1 is column 1,
  // e of r2 is column 4, and the dummies in columns 5 and 6 turn endogenous. The number of
  // exogenous columns stays at two, and in the counts below exogenous plus endogenous still gives
  // two for each variable.
  EXPECT_EQ(std::string(xnenv.begin(), xnenv.end()), "xnnxnn");
  EXPECT_EQ(std::string(shenv.begin(), shenv.end()), "ynnynn");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{1, 1, 0}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{1, 1, 2}));
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{1, 1, 0}));
  ASSERT_EQ(texlst, 2);
  // The lists hold places within the variable, not columns: the second entry is 2 for the second
  // component of e, although that is column 4.
  EXPECT_EQ(exlst[0], 1);
  EXPECT_EQ(exlst[1], 2);
  ASSERT_EQ(tshlst, 2);
  EXPECT_EQ(shlst[0], 1);
  EXPECT_EQ(shlst[1], 2);
  // The states found here stay in the store, where "end-subint" looks them up later.
  EXPECT_EQ(vqcomp::cpcst(1), "1");
  EXPECT_EQ(vqcomp::cpcst(2), "2");
  EXPECT_TRUE(has_part(" [Processing complementarity cpa.]")) << cap.out;
  // The longer vector reads back whole from "SHCI".
  kqrew(swkun, errmes);
  FixedText<4> tag;
  posfil(swkun, "SHCI", std::span<char>(tag.data(), 4), errmes);
  std::vector<float> back(4, 0.0F);
  std::int32_t n = 0;
  FixedText<4> fill;
  // n returns the number of values read, while back has room for four. Two values here show that
  // the short array of the file has been replaced.
  r1r1bd(swkun, 4, "MMSHK", back, 1, n, "    ", std::span<char>(fill.data(), 4), errmes);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(back[0], -100.0F);
  EXPECT_EQ(back[1], -0.5F);
}

TEST_F(StateMachine, DecisionOnProblems) {
  // With autacc the problem leads to a shorter subinterval and no message is left. Otherwise
  // cpsbef chooses between stopping and warning, and pgdocp between the texts for a run with or
  // without an approximate run. Without one, cpalsc separates the two forms of the stop.
  struct Case {
    const char* name;
    bool autacc, pgdocp, cpsbef, cpalsc;
    int status;  // -1: the run goes on
    const char* result;
    const char* line;
  } cases[] = {
      {"automatic accuracy", true, true, true, true, -1, "", " [Because of errors reported earlier, will reduce subinterval length.]"},
      {"accurate run, stop", false, true, true, true, 1, "E-Problem with accurate simulation",
       " %% Stopping because of errors reported earlier"},
      {"accurate run, warn", false, true, false, true, -1, "W-Problem with accurate simulation",
       " %%WARNING. Not stopping despite errors noted earlier"},
      {"no approximate run, stop", false, false, true, true, 1, "E-Complementarity simulation has not worked",
       " %% Stopping because of complementarity variable bound problem or state changes reported earlier."},
      {"no approximate run asked, stop", false, false, true, false, 1, "E-Need to do approx and accurate runs",
       " %% You should remove the statement"},
      {"no approximate run, warn", false, false, false, true, -1, "W-Need to do approx and accurate runs",
       "WARNING Not stopping despite the complementarity variable bound or state changes noted earlier."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the global state is reset first, then the tables are built, and after
    // that come the states and switches of the case, which would otherwise be lost.
    test_support::fresh_run_state();
    build();
    // Approximate state 1, accurate state 2 far from the bound: a state report.
    approximate_states("11");
    updated[1] = {5.0F, 5.0F};
    autacc = c.autacc, pgdocp = c.pgdocp, cpalsc = c.cpalsc;
    cplog6::cpsbef = c.cpsbef;
    // The automatic accuracy case leaves this flag false and build does not touch it, so it is set
    // again for each case.
    cpsiok = true;
    EXPECT_EQ(status_of([&] { call("end-subint", 2); }), c.status);
    EXPECT_TRUE(has_part(c.line)) << cap.out;
    // When the run goes on, the result text is still in errmes. When it stops, the text is looked
    // for in the output, where it stands in brackets.
    if (c.status == -1) {
      EXPECT_EQ(errmes.trimmed(), c.result);
    }
    else EXPECT_TRUE(has_part(std::string(" (") + c.result + ")")) << cap.out;
    // Only the automatic accuracy case clears the flag; the warnings leave it true although a
    // problem was reported.
    EXPECT_EQ(cpsiok, !c.autacc);
  }
}

TEST_F(StateMachine, SubintervalSummaryHeading) {
  // The stored states agree with the accurate ones, since 5 - 0 lies above the bound 0. With no
  // problem to report, the number of subintervals and autacc alone decide on the summary.
  approximate_states("22");
  updated[1] = {5.0F, 5.0F};
  call("end-subint", 2);
  EXPECT_FALSE(has_part("Summary of state changes after accurate")) << cap.out;
  EXPECT_FALSE(has_part("[Are no state changes.]")) << cap.out;
  nsint = 2;
  call("end-subint", 2);
  EXPECT_TRUE(has_part("Summary of state changes after accurate")) << cap.out;
  EXPECT_TRUE(has_part("[Are no state changes.]")) << cap.out;
  // Automatic accuracy over a single subinterval asks for the summary too.
  cap.out.clear();
  nsint = 1;
  autacc = true;
  call("end-subint", 2);
  EXPECT_TRUE(has_part("Summary of state changes after accurate")) << cap.out;
  EXPECT_TRUE(has_part("[Are no state changes.]")) << cap.out;
  EXPECT_TRUE(cpsiok);
}

TEST_F(StateMachine, CpinfoElements) {
  using V = std::vector<std::string>;
  // With false, each quantity has its value before directly followed by its value after, and the
  // states come first. The type decides which bounds appear: eight names for one bound, ten for
  // both.
  EXPECT_EQ(cpinfo_elements('L', false),
            (V{"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST", "LB-PRE", "LB-POST"}));
  EXPECT_EQ(cpinfo_elements('U', false),
            (V{"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST", "UB-PRE", "UB-POST"}));
  EXPECT_EQ(cpinfo_elements('B', false), (V{"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST",
                                            "LB-PRE", "LB-POST", "UB-PRE", "UB-POST"}));
  // With true, all values before come first and then all values after, with the state last in each
  // half.
  EXPECT_EQ(cpinfo_elements('B', true), (V{"VAR-PRE", "EXP-PRE", "LB-PRE", "UB-PRE", "STATE-PRE", "VAR-POST",
                                           "EXP-POST", "LB-POST", "UB-POST", "STATE-POST"}));
  EXPECT_EQ(cpinfo_elements('L', true),
            (V{"VAR-PRE", "EXP-PRE", "LB-PRE", "STATE-PRE", "VAR-POST", "EXP-POST", "LB-POST", "STATE-POST"}));
}

TEST_F(StateMachine, SetUpStops) {
  // Each case spoils one thing in a sound set-up and names the action that must notice it. "ends"
  // shows that an action is compared whole and not by its beginning.
  struct Case {
    const char* name;
    std::function<void(StateMachine&)> set;
    const char* action;
    const char* line;
  } cases[] = {
      {"unknown action", [](StateMachine&) {}, "ends", " (E-Unexpected ACTION)"},
      {"no program kind", [](StateMachine&) { xqbas1::isxqprog = 0; }, "end", " (E-Expect XQPROG/PALUNO)"},
      {"lower bound text", [](StateMachine& t) { t.set_type('L', "zero"); }, "end", " (E-Error converting LB to real)"},
      {"upper bound kind", [](StateMachine& t) {
         t.set_type('U');
         std::string c(vqcomp::cpchar(1).view());
         // Character 2 is the kind of the upper bound. The type is set to U first, so that the
         // upper bound is the one in use.
         c[2] = 'q';
         vqcomp::cpchar(1) = c;
       }, "end",
       " (E-Unexpected CPUBT0 q)"},
      {"dummy not condensed", [](StateMachine&) { jqxqcom1::vcstat(3) = "b"; }, "end",
       " (E-Var assoc with complementarity not in condensed)"},
      {"argument counts differ", [](StateMachine&) { jqxqcom1::csnind(2) = 0; }, "end", " (E-ADCIM problem)"},
      {"exogenous variable at step 1", [](StateMachine& t) { t.excmp = {1, 0, 2}; t.endcmp = {1, 2, 0}; t.exlst[0] = 2;
                                                             // Here x of r2 is exogenous on its own account:
                                                             // counts {1, 0, 2} with the list entry 2. The set-up
                                                             // cannot accept that for a component of the
                                                             // complementarity.
                                                             t.texlst = 1; }, "end-step",
       " (E-Problem with closure/shocks and complementarities)"},
      {"shocked dummy at step 1", [](StateMachine& t) { t.shcomp = {0, 0, 2}; }, "end-step",
       " (E-Problem with closure/shocks and complementarities)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::fresh_run_state();
    // build has to run before the case's own change, because it writes the same tables and would
    // undo it.
    build();
    c.set(*this);
    EXPECT_NE(status_of([&] { call(c.action, 1); }), -1);
    EXPECT_TRUE(has_line(c.line)) << cap.out;
  }
}

TEST_F(StateMachine, EndWithSevenSetsStopsEvenWithoutAnSlcFile) {
  // Seven arguments of REG for both coefficients; the other actions process it.
  using namespace jqxqcom1;
  // Two coefficients with seven arguments need 14 entries; the second one's begin at 8. All of
  // them point to set 1.
  csstn.allocate(14);
  for (std::int32_t k = 1; k <= 14; ++k) csstn(k) = 1;
  csnind(1) = csnind(2) = 7;
  csstnp(2) = 8;
  // REG shrinks to one element, so seven arguments still make a single component (1 to the power
  // 7). Each variable then has one column, numbered 1 to 3.
  ssz(1) = 1;
  vqinc3::stel.allocate(1);
  vqinc3::stel(1) = "r1";
  vqinc3::mmel = 1;
  for (std::int32_t v = 1; v <= 3; ++v) ncp(v) = vqinc1::cvcncp(v) = 1, vqinc1::colbfc(v) = v - 1;
  current[1] = updated[1] = {1.0F}, current[2] = updated[2] = {0.0F};
  excmp = {0, 0, 1}, endcmp = {1, 1, 0};
  xnenv.assign(3, ' '), shenv.assign(3, ' ');
  prelev = {1.0F, 0.0F, 0.0F, 0.0F};
  call("end-step", 1);
  // wrslc is still false here, so the stop does not depend on whether anything would be written.
  EXPECT_EQ(status_of([&] { call("end", 2); }), 4);
  EXPECT_TRUE(has_line(" (E-ACDIM=7 so cannot write CPINFO to SLC file)")) << cap.out;
}


TEST_F(StateMachine, EndWritesTheStateHeadersAndClosesTheSlcFile) {
  struct Case {
    // Besides the type, a case says whether switch 181 is on and whether the new file is to be
    // deleted. The last case lists no texts, because its file must be gone afterwards.
    char type;
    bool debug181, delete_new;
    std::vector<std::string> present, absent;
  } cases[] = {
      {'L', false, false, {"LB-PRE", "LB-POST"}, {"UB-PRE"}},
      {'U', false, false, {"UB-PRE", "UB-POST"}, {"LB-PRE"}},
      {'B', true, false, {"LB-PRE", "UB-POST"}, {}},
      {'L', false, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type));
    test_support::fresh_run_state();
    build();
    set_type(c.type, "-1", "5");
    debg[180] = c.debug181 ? 1 : 0;  // switch 181
    xqslc2::delnewslc = c.delete_new;
    // Type L occurs twice and each file is opened as new, so the deleting case gets a d in its
    // name.
    const std::string path = dir.file(std::string("cp") + c.type + (c.delete_new ? "d" : "") + ".slc");
    std::int32_t u = 0;
    kqunit("new", u, errmes);
    bool ok = false;
    opflpn(u, path, "new", "header", ok, errmes);
    ASSERT_TRUE(ok);
    // The open file is handed over through these globals. The "end" action closes it and clears
    // slcop, and kpslc marks a file that is to be kept.
    xqslc1::slcun = u;
    xqslc1::slcop = true;
    wrslc = true;
    call("end", 2);
    EXPECT_FALSE(xqslc1::slcop);
    if (c.delete_new) {
      EXPECT_TRUE(has_part("Closing and deleting new SLC file")) << cap.out;
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    EXPECT_TRUE(xqslc1::kpslc);
    // The file is read only after the action has closed it, and in binary form, since the names
    // are looked for among the bytes of its records.
    std::ifstream f(path, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    const std::string b = bytes.str();
    for (const char* s : {"C001", "$CPINFO", "STATE-PRE", "STATE-POST", "VAR-PRE", "EXP-POST", "REG", "r1", "r2",
                          "Complementarity cpa"})
      EXPECT_NE(b.find(s), std::string::npos) << s;
    for (const std::string& s : c.present) EXPECT_NE(b.find(s), std::string::npos) << s;
    for (const std::string& s : c.absent) EXPECT_EQ(b.find(s), std::string::npos) << s;
    EXPECT_TRUE(has_part(" Summary of state changes over whole simulation:")) << cap.out;
  }
}


TEST_F(StateMachine, VariableOverABiggerSetGoesThroughTheComponentMap) {
  // REG's r1 and r2 are BIG's second and third elements; x's first component may be exogenous.
  variable_over_big({"r0", "r1", "r2"}, {2, 3});
  // x's first component is r0, which lies outside REG, so it may be exogenous without disturbing
  // the complementarity. The counts of x add up to three.
  excmp = {1, 0, 2}, endcmp = {2, 2, 0};
  exlst[0] = 1;
  texlst = 1;
  // Without the map, r1 would be given -5 and reported, while r2 would be given 1 and pass. With
  // it r1 has 1 and r2 has -1, so the messages below tell the two apart.
  updated[1] = {-5.0F, 1.0F, -1.0F};  // only r2 (x's third component) crosses its bound
  call("end-step", 1);
  // Column 1 is the exogenous r0 of x, columns 2 to 5 are the rest of x and e, and columns 6 and 7
  // are the dummies.
  EXPECT_EQ(std::string(xnenv.begin(), xnenv.end()), "xnnnnxx");
  EXPECT_TRUE(has_part("[Complementarity cpa(\"r2\"):")) << cap.out;
  EXPECT_TRUE(has_part("State change from 2 to 1 during this step.")) << cap.out;
  EXPECT_FALSE(has_part("[Complementarity cpa(\"r1\"):")) << cap.out;
  EXPECT_TRUE(has_part("Numbers initially in states")) << cap.out;
  EXPECT_TRUE(has_part("  1 and 2 are 0 and 2 respectively.]")) << cap.out;
}

TEST_F(StateMachine, ElementOrderOfTheVariablesSetMustFollowTheComplementarity) {
  // BIG lists r2 before r1, so the map {2, 1} runs backwards against the order of REG.
  variable_over_big({"r2", "r1", "r0"}, {2, 1});
  EXPECT_EQ(status_of([&] { call("end-step", 2); }), 1);
  EXPECT_TRUE(has_part("The Complementarity Variable \"XLEV\" has 1 arguments.")) << cap.out;
  EXPECT_TRUE(has_part("Unfortunately, this is not allowed.")) << cap.out;
  EXPECT_TRUE(has_part("[TopicID:kqd2.4.14]")) << cap.out;
  EXPECT_TRUE(has_line(" (E-Element order problem for a Complementarity)")) << cap.out;
}

TEST_F(StateMachine, PlainCoefficientBoundServesBeforeAndAfter) {
  // A lower bound of coefficient LB (not a levels variable): 0.5 for both components.
  using namespace jqxqcom1;
  numcs = mmncs = 3;
  for (auto* a : {&csnam}) a->allocate(3);
  // The enlarged tables are refilled whole, entries 1 and 2 with the same values as in build.
  // Coefficient 3 gets csdif 0, since no variable belongs to it.
  csnind.allocate(3), csstnp.allocate(3), csstn.allocate(3), cstp.allocate(3), cspostsim.allocate(3);
  csiufm.allocate(3), csdif.allocate(3), cschlen.allocate(3);
  for (std::int32_t c = 1; c <= 3; ++c) {
    csnam(c) = c == 1 ? "XLEV" : c == 2 ? "ELEV" : "LB";
    csnind(c) = 1, csstnp(c) = c, csstn(c) = 1, cstp(c) = "r", cspostsim(c) = "n", csiufm(c) = "y";
    csdif(c) = c < 3 ? c : 0;
  }
  std::string c(vqcomp::cpchar(1).view());
  // Character 1 is the kind of the lower bound; with kind a the bound is taken from the
  // coefficient whose number stands in cplbcn, here 3.
  c[1] = 'a';
  vqcomp::cpchar(1) = c;
  vqcomp::cpint(vqcomp::cplbcn, 1) = 3;
  current[2] = {0.5F, 0.5F};  // LB's values (coefficient 2's slot holds ELEV)
  // The hook is a plain function pointer, so the lambda cannot capture anything; a static vector
  // is what it can reach and what stays alive while the view is used.
  static std::vector<float> lb;
  lb = {0.5F, 0.5F};
  tables_hooks::xqctp = [](std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& d,
                           xqbas1::tpcsvcipointers& i, xqbas1::tpcscpointers& ch, ErrorText& e) {
    // Coefficient 3 has no slot in current and must be answered here. test_xqutp has none for it
    // either, so the bound has to come through this hook for the values after the step too.
    if (csno == 3) {
      cvrp.prvalues1 = FArrayView<float, 1>(lb.data(), {FBounds{1, 2}});
      return;
    }
    test_xqctp(csno, cvrp, d, i, ch, e);
  };
  current[2] = {0.0F, 0.0F};
  // r1 drops from 1 to 0.2, below 0.5, and changes to state 1. r2 stays at 1 and keeps state 2.
  // Against a bound of 0 neither would change.
  updated[1] = {0.2F, 1.0F};
  call("end-step", 1);
  EXPECT_TRUE(has_part("[Complementarity cpa(\"r1\"):")) << cap.out;
  EXPECT_TRUE(has_part("State change from 2 to 1 during this step.")) << cap.out;
  EXPECT_FALSE(has_part("[Complementarity cpa(\"r2\"):")) << cap.out;
}

TEST_F(StateMachine, RepStatesListsThePreStepStates) {
  // The listing goes by the values before the step, where r1 lies below the bound 0 and r2 above
  // it.
  current[1] = {-1.0F, 1.0F};
  call("rep-states", 3);
  EXPECT_TRUE(has_part("we list the pre-step states for all complementarities.")) << cap.out;
  EXPECT_TRUE(has_part("Complementarity cpa(\"r1\"): Pre-step state is 1.")) << cap.out;
  EXPECT_TRUE(has_part("Complementarity cpa(\"r2\"): Pre-step state is 2.")) << cap.out;
  EXPECT_TRUE(has_part("** Earlier fatal error because LHS matrix is singular.")) << cap.out;
  EXPECT_TRUE(has_part("looking for \"singular\" in")) << cap.out;
}

TEST_F(StateMachine, WithoutComplementaritiesTheActionsStillDoTheirWholeSetWork) {
  vqcomp::numcp = 0;
  make_file("none.swk", har_test::framed("SHOC") + har_test::array_rec(1, 0, 0, "") + har_test::framed("SHCI") +
                            har_test::array_rec(1, 0, 0, ""));
  swkun = old_seq("none.swk");
  // The second component of x is shocked, which is column 2; the expected "nynnnn" shows that the
  // shock columns are filled even with no complementarity to process.
  shcomp = {1, 0, 0};
  shlst[0] = 2;
  tshlst = 1;
  shock[0] = 3.5F;
  tshock = 1;
  call("acc", 0);
  kqrew(swkun, errmes);
  FixedText<4> tag;
  posfil(swkun, "SHCI", std::span<char>(tag.data(), 4), errmes);
  std::vector<float> back(4, 0.0F);
  std::int32_t n = 0;
  FixedText<4> fill;
  r1r1bd(swkun, 4, "MMSHK", back, 1, n, "    ", std::span<char>(fill.data(), 4), errmes);
  // Nothing was added, so the vector goes to the file as it was, with its single shock.
  ASSERT_EQ(n, 1);
  EXPECT_EQ(back[0], 3.5F);
  EXPECT_EQ(std::string(shenv.begin(), shenv.end()), "nynnnn");
  nsint = 2;
  call("end-subint", 2);
  EXPECT_TRUE(has_part("Summary of state changes after accurate")) << cap.out;
  std::int32_t u = 0;
  kqunit("new", u, errmes);
  bool ok = false;
  opflpn(u, dir.file("none.slc"), "new", "header", ok, errmes);
  ASSERT_TRUE(ok);
  xqslc1::slcun = u, xqslc1::slcop = true;
  wrslc = true;
  call("end", 2);
  EXPECT_TRUE(has_part("Summary of state changes over whole simulation:")) << cap.out;
  EXPECT_FALSE(xqslc1::slcop);
  EXPECT_TRUE(xqslc1::kpslc);
  EXPECT_TRUE(errmes.blank());
}

TEST_F(StateMachine, ApproximateRunAccurateSetUpSubintervalAndEnd) {
  // Step 1 of the approximate run (half the run): r1 falls below its bound half-way.
  cpdbl2::cpslen = 0.5;
  current[1] = {1.0F, 1.0F};
  // r1 moves from 1 to -1 and meets the bound after 1 / (1 + 1) = 0.5 of the step.
  updated[1] = {-1.0F, 1.0F};
  call("end-step", 1);
  ASSERT_TRUE(cplog2::cprdos);
  std::int32_t lfnowr = 0, strhnz = 0;
  std::vector<std::int32_t> none(400, 0);
  const FArrayView<const std::int32_t, 1> off(none.data(), {FBounds{1, 400}});
  // The redo flag from the state test makes this call shorten the step, so it has to follow
  // "end-step" each time. The new length is the old 0.5 times the fraction 0.5 plus the small
  // extra of 0.0001, about 0.25005.
  xqcprs(cplog2::cprdos, cplog3::cprds2, false, 0, lfnowr, cpdbl2::cpslen, cpdbl2::cpsdon, cpdbl2::cpstot, 0.5,
         cpdbl1::cpslfr, 0.005F, false, strhnz, 0, 400, off, errmes);
  EXPECT_NEAR(cpdbl2::cpslen, 0.5 * static_cast<double>(static_cast<float>(0.5 + static_cast<double>(0.0001F))), 1e-7);
  // The redone step ends just below the bound: the state change is seen and the step accepted.
  updated[1] = {-0.00001F, 1.0F};
  call("end-step", 1);
  EXPECT_FALSE(cplog2::cprdos);
  // With the redo flag cleared the step counts: 0.25005 is done, the next step is 0.5 long again,
  // and together they reach 0.75005.
  xqcprs(cplog2::cprdos, cplog3::cprds2, false, 0, lfnowr, cpdbl2::cpslen, cpdbl2::cpsdon, cpdbl2::cpstot, 0.5,
         cpdbl1::cpslfr, 0.005F, false, strhnz, 0, 400, off, errmes);
  EXPECT_NEAR(cpdbl2::cpsdon, 0.25005, 1e-6);
  EXPECT_DOUBLE_EQ(cpdbl2::cpslen, 0.5);
  EXPECT_NEAR(cpdbl2::cpstot, 0.75005, 1e-6);

  // The accurate run's set-up from the levels at the end of the approximate run.
  prelev = {-0.00001F, 1.0F, 0.0F, 0.0F};
  updated[1] = {-0.00001F, 1.0F};
  make_file("run.swk", har_test::framed("SHOC") + har_test::array_rec(1, 0, 0, "") + har_test::framed("SHCI") +
                           har_test::array_rec(1, 0, 0, ""));
  swkun = old_seq("run.swk");
  call("acc", 0);
  ASSERT_EQ(tshock, 2);
  // x starts at -0.00001, yet the percentage change to 0 is still 100 * (0 - x) / x = -100,
  // however small the distance. The zero shock of e also takes a place in the vector.
  EXPECT_EQ(shock[0], -100.0F);  // x to its bound 0
  EXPECT_EQ(shock[1], 0.0F);     // e stays 0
  EXPECT_EQ(std::string(xnenv.begin(), xnenv.end()), "xnnxnn");

  // End of the subinterval: r1 ends on its bound but in state 2, close enough to state 1.
  prelev = {0.0F, 1.0F, 0.0F, 0.0F};
  // The stored states are those left by "acc" above, 1 for r1 and 2 for r2. r1 now has x = 0 and e
  // = 0, which gives state 2 but meets the condition of state 1 within the tolerance.
  updated[1] = {0.0F, 1.2F};
  call("end-subint", 2);
  EXPECT_TRUE(has_part("but states are sufficiently close to be ok.")) << cap.out;
  EXPECT_TRUE(cpsiok);
  EXPECT_TRUE(errmes.blank()) << errmes.trimmed();

  // End of the simulation, with the state headers on the SLC file.
  std::int32_t u = 0;
  kqunit("new", u, errmes);
  bool ok = false;
  opflpn(u, dir.file("run.slc"), "new", "header", ok, errmes);
  ASSERT_TRUE(ok);
  xqslc1::slcun = u, xqslc1::slcop = true;
  wrslc = true;
  pgdocpsim = true;
  call("end", 2);
  EXPECT_TRUE(xqslc1::kpslc);
  std::ifstream f(dir.file("run.slc"), std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  EXPECT_NE(bytes.str().find("C001"), std::string::npos);
  EXPECT_NE(bytes.str().find("$CPINFO"), std::string::npos);
}

}  // namespace
