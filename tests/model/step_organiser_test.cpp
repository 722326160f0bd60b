// Tests of the step organiser on a tiny model (x = a and VTOT*y = sum(c, V*x), a shocked): the Johansen
// step through the default driver, the levels information and Equations file of step 1 only, the
// statistics, the LHS order, the Newton report, and the condensed system's bases.
// Among the model's tests: the reports name equations through the model store's row names.
#include "solver/step_organiser.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/ma48mod.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "solver/organiser_records.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/har/model_files.hpp"

namespace {

using V = std::vector<std::int32_t>;
using S = std::vector<std::string>;

// Gives the solver a read-only view numbered 1 to v.size() over the vector's own memory. The view
// owns nothing, so the vector must outlive the call and not be resized during it. An empty vector
// gives the bounds 1 to 0.
template <typename T>
FArrayView<const T, 1> v1(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
// Writable twin of v1. What the called routine stores through the view lands in the test's vector,
// so the vector must already have its full length.
template <typename T>
FArrayView<T, 1> w1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// One nonzero of the left-hand side, with one-based row and column as the store holds them.
struct Entry {
  std::int32_t row, col;
  float value;
};
// VTOT = 10, V = (3, 5): rows x - a = 0 and 10 y - 8 x = 0; columns x, y and the shocked a.
constexpr float kVtot = 10.0F, kVsum = 8.0F, kShock = 2.0F;
// The entries are listed out of row and column order on purpose: the sorting tests compare the
// store with this list afterwards. With a = 2 the rows give x = 2 and 10 y = 8 * 2, so y = 1.6.
const std::vector<Entry> kLhs = {{2, 2, kVtot}, {1, 3, -1.0F}, {2, 1, -kVsum}, {1, 1, 1.0F}};

// Fixture that fills the program's global tables by hand with the tiny model, so the organiser can
// run without the stages that normally build them. model() fills the tables, load_store() the
// matrix, and shock_and_pivot_files() the work files that a solved step reads. step() then makes
// the call and turns a run end into a status.
class Organiser : public har_test::ModelFiles {
 protected:
  // The base fixture comes first, because dir, which names the store's work file, belongs to it.
  // Each test then starts with three condensed variables and an open Solution file, and may call
  // model() again with other statuses.
  void SetUp() override {
    ModelFiles::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
    e2wk::use2un = false;
    model({'c', 'c', 'c'});
    xqun1::slnun = new_file("sim.sl4", "ha");
  }
  // The store, the MA48 module and the LU settings are globals that outlive the fixture object.
  // They are put back here so that one test's matrix or settings don't reach the next.
  void TearDown() override {
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    ModelFiles::TearDown();
  }
  // The variables x, y, a (and w when four statuses are given) with their levels links.
  void model(const std::vector<char>& status) {
    using namespace jqxqcom1;
    // One status letter per variable, in the order x, y, a, w. The code below counts 'c' as
    // condensed, and everything except 's' in the wider count that takes in backsolved variables.
    const auto nv = static_cast<std::int32_t>(status.size());
    numst = mmnst = 1;
    stnam.allocate(1);
    stnam(1) = "COM";
    stlb.allocate(1);
    stlb(1) = "commodities";
    for (auto* a : {&ssz, &stadd, &stszub}) a->allocate(1);
    ssz(1) = 2;
    stadd(1) = 1;
    stszub(1) = 2;
    for (auto* a : {&stelst, &stpostsim, &sttp}) a->allocate(1);
    stelst(1) = "k";
    stpostsim(1) = "n";
    sttp(1) = "n";
    vqinc3::mmel = 2;
    vqinc3::stel.allocate(2);
    vqinc3::stel(1) = "c1";
    vqinc3::stel(2) = "c2";
    numss = mmnss = 0;
    ssmpst.allocate(1);
    ssmpst(1) = 1;
    numcs = mmncs = 2;
    csnam.allocate(2);
    csnam(1) = "LEVX";
    csnam(2) = "V";
    // The value 1 is also x's number in the variable table. The tests expect x's levels record to
    // start with lv, and w's, though linked to the same coefficient, to start with ol.
    csdif.allocate(2);
    csdif(1) = 1;
    csdif(2) = 0;
    numvc = mmnvc = nv;
    vcnam.allocate(nv);
    vclb.allocate(nv);
    vclevc.allocate(nv);
    for (auto* a : {&vcstat, &vcvpqtype}) a->allocate(nv);
    for (auto* a : {&vcnind, &vcstnp, &vclev, &ncp}) a->allocate(nv);
    vcstn.allocate(1);
    const char* names[] = {"x", "y", "a", "w"};
    // The counts start from zero on each call because SetUp has already run model() once and a
    // test may run it again on the same object.
    numcvc_ = numbvc_ = 0;
    for (std::int32_t v = 1; v <= nv; ++v) {
      vcnam(v) = names[v - 1];
      vclb(v) = cat_text("label of ", names[v - 1]);
      vcstat(v) = std::string(1, status[static_cast<std::size_t>(v - 1)]);
      vcvpqtype(v) = "u";
      vcnind(v) = 0;
      vcstnp(v) = 1;
      ncp(v) = 1;
      if (status[static_cast<std::size_t>(v - 1)] == 'c') ++numcvc_;
      // Condensed variables count here too. The statuses c, c, c, b give 3 condensed and 4 in this
      // count, while c, c, c gives 3 and 3.
      if (status[static_cast<std::size_t>(v - 1)] != 's') ++numbvc_;
    }
    // x: its own levels coefficient; y: ORIG_LEVEL; a: none; w: x's coefficient.
    vclev(1) = 1;
    // A positive link is a place in the coefficient table and 0 means no levels information. With
    // -1 the text is taken from vclevc instead, here ORIG_LEVEL=100.
    vclev(2) = -1;
    vclevc(2) = "ORIG_LEVEL=100";
    vclev(3) = 0;
    // The guard keeps the write inside the table, which has just three places when three statuses
    // are given.
    if (nv > 3) vclev(4) = 1;
    numeq = mmneq = 2;
    eqnam.allocate(2);
    eqnam(1) = "E_x";
    eqnam(2) = "E_y";
    eqlb.allocate(2);
    eqstat.allocate(2);
    eqstat(1) = eqstat(2) = "c";
    for (auto* a : {&eqnind, &eqstnp, &neq}) a->allocate(2);
    eqnind.fill(0);
    eqstnp.fill(1);
    neq.fill(1);
    eqstn.allocate(1);
    deqstn = 1;
    vqinc1::dvcstn = 1;
    sspostsim.allocate(1);
    for (auto* a : {&ssltsn, &ssbgsn}) a->allocate(1);
    ssios.allocate(1);
    using namespace vqinc1;
    numcvc = numcvc_;
    numbvc = numbvc_;
    // The size is fixed at 2 rows by 3 columns whatever the statuses. It fits the four-variable
    // models as well, because each of them has exactly three condensed variables of one component.
    totrow = 2;
    totcol = 3;
    method = "johans";
    pgdsim = true;
    docbc = true;
    cvcnam.allocate(3);
    cvcnam(1) = "x";
    cvcnam(2) = "y";
    cvcnam(3) = "a";
    for (auto* a : {&cvcncp, &endcmp, &shcomp, &cvcnin}) a->allocate(3);
    cvcncp.fill(1);
    cvcnin.fill(0);
    // x and y are the endogenous columns and a is the shocked one. These marks have to agree with
    // the shenv letters set further down: n, n and s.
    endcmp(1) = endcmp(2) = 1;
    endcmp(3) = 0;
    shcomp(1) = shcomp(2) = 0;
    shcomp(3) = 1;
    cvctp.allocate(3);
    cvctp.fill(FixedText<1>("c"));
    using namespace vqinc5;
    mmshk = tshock = 1;
    shock.allocate(1);
    mmlist = 1;
    shlst.allocate(1);
    endlst.allocate(1);
    tshlst = tndlst = 0;
    mmcomp = 2;
    mmncol = 3;
    mmnrow = 2;
    mbncol = 2;
    // One place more than the three columns, so that the last can hold the position just past the
    // final entry. With the four entries of kLhs that value is 5.
    colptr.allocate(4);
    mmsbt = nsubto = 0;
    nmstsl = 1;
    dmstsl = 3;
    mstsl.fill(1);
    cumcol.allocate(2, 1);
    mstsol.allocate(2, 1, 3);
    mstsol.fill(0.0F);
    shenv.allocate(3, 1);
    shenv(1, 1) = shenv(2, 1) = "n";
    shenv(3, 1) = "s";
    dkeep1 = 10 * 2 + 7;
    ikeep1.allocate(dkeep1);
    ikeep1.fill(0);
    dsimrw = 10;
    simrw.allocate(dsimrw);
    iww.allocate(18);
    dscal = 2;
    rscal.allocate(2);
    cscal.allocate(2);
    for (FArray<float, 1>* a : {&rhs, &itrefy, &itrefr, &itrfar, &itrefaccwarnvalues}) a->allocate(2);
    itrfdr.allocate(2);
    newterr_dim = 2;
    newterr.allocate(2);
    newterr.fill(0.0F);
    xqpf1::mmi = xqpf1::mmr = 1000;
    xqpf1::rcpu = false;
    // One solution, one subinterval and one step, which is the smallest run a Johansen solution
    // needs. A test that wants a later step changes the step arguments and clears fstpas itself.
    xqrun1::ksint = xqrun1::nsint = xqrun1::kmstsl = xqrun1::kstep = xqrun1::nstep = 1;
    xqrun1::fstpas = true;
  }
  // These carry the counts from the status loop to numcvc and numbvc in vqinc1, which the
  // organiser checks against the variable table.
  std::int32_t numcvc_ = 0, numbvc_ = 0;

  // The step's LHS in the store, in the order of kLhs.
  void load_store() {
    // The store is emptied before it is allocated, since several tests load it more than once. A
    // reload also undoes any sorting by an earlier call and brings back the order of kLhs.
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", 50, 50, 50, e);
    std::int32_t k = 0;
    for (const Entry& en : kLhs) {
      // Raised before use because the store's arrays are one-based; after the loop k is also the
      // number of entries.
      ++k;
      xqmnz::eqcoef(k) = en.value;
      xqmnz::eqrow(k) = en.row;
      xqmnz::eqcol(k) = en.col;
    }
    // Just 4 of the 50 allocated places are in use. Without this count the organiser and store()
    // would not know where the list ends.
    xqmnz::eqnz = k;
  }
  // Writes the shock of a as a one-element real array behind a text header, and opens a new pivot
  // file. It is needed before a step that is really solved; tests that turn the solving off leave
  // it out.
  void shock_and_pivot_files() {
    xqun1::swkun = new_seq(dir.file("shocks.swk"));
    records_4b::write_text_record("TEST", xqun1::swkun, "SHOC", e);
    const std::vector<float> s{kShock};
    wr1r1b(xqun1::swkun, 1, s, 1, 1, 1000, "    ", e);
    xqun1::pwkun = new_seq(dir.file("pivots.pwk"));
  }
  // One call of the organiser; the exit status of a run end (-1 when it returns).
  int step(std::int32_t kstepa, bool svef) {
    // These arguments are passed as named variables and start afresh on each call, so nothing in
    // them carries over from one step to the next.
    bool use48 = true, scaleq = false;
    std::int32_t newtcn = 0, lhsnz1 = 0;
    float prevas = 0.0F;
    // Cleared first, so that a text found in errmes afterwards comes from this call.
    errmes = "";
    return stops([&] {
      xqeqb("xq", " ", newtcn, use48, " ", kstepa, kstepa, 1, false, 0.0, 1.0, scaleq, false, false, 0, svef, false,
            false, false, false, false, false, lhsnz1, prevas, "   ", "     ", false, false, "test program", errmes);
    });
  }
  // Matches a whole terminal line, leading blanks included. Use count() to look for part of a
  // line.
  bool has_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }
  // Counts lines, not occurrences: a line that holds the piece twice adds 1.
  int count(std::string_view piece) const {
    int n = 0;
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) ++n;
    return n;
  }
  // Copies the entries in their present store order, so comparing the result with kLhs shows
  // whether a call has reordered them.
  std::vector<Entry> store() const {
    std::vector<Entry> out;
    for (std::int32_t k = 1; k <= xqmnz::eqnz; ++k) out.push_back({xqmnz::eqrow(k), xqmnz::eqcol(k), xqmnz::eqcoef(k)});
    return out;
  }
};

TEST_F(Organiser, JohansenStepThroughTheDefaultDriver) {
  shock_and_pivot_files();
  // Having the Equations file's unit open and passing svef as true is what makes step 1 write the
  // file.
  xqun1::eqsun = new_file("model.eq4", "ha");
  kqbas1_variables::programeqfilewritetype = "ha";
  load_store();
  ASSERT_EQ(step(1, true), -1) << terminal();
  EXPECT_FALSE(is_error(errmes)) << errmes.view();
  // x = a and y = (sum V / VTOT) x, within the single-precision bound.
  const float tol = 8.0F * std::numeric_limits<float>::epsilon();
  EXPECT_NEAR(vqinc5::cumcol(1, 1), kShock, tol * kShock);
  // The expected value is 8 / 10 * 2 = 1.6. The tolerance is relative, so it is scaled by the
  // shock: 8 epsilon times 2, about 1.9e-6.
  EXPECT_NEAR(vqinc5::cumcol(2, 1), kVsum / kVtot * kShock, tol * kShock);
  EXPECT_EQ(count(" (Writing the Equations file.)"), 1);
  EXPECT_EQ(count(" total number of nonzero entries is 4."), 1);
  EXPECT_TRUE(xqlg1::kpeqs);
  // Step 2: no levels information, Equations file or statistics again (a second writing would stop).
  cap.terminal.clear();
  // Step 1 sorted the list in place to write the Equations file, so the second step gets a newly
  // loaded left-hand side, as a real step would.
  load_store();
  xqrun1::fstpas = false;
  ASSERT_EQ(step(2, true), -1) << terminal();
  EXPECT_EQ(count("Equations file"), 0) << terminal();
  EXPECT_EQ(count("total number of rows"), 0);
  EXPECT_NEAR(vqinc5::cumcol(2, 1), kVsum / kVtot * kShock, tol * kShock);
  // The file holds the condensed system and its levels information.
  const std::int32_t u = reopen(xqun1::eqsun, "model.eq4", "ha");
  // These are the row numbers after sorting by column and then by row: column 1 has rows 1 and 2,
  // column 2 has row 2 and column 3 has row 1. In kLhs order they would be 2, 1, 2, 1.
  EXPECT_EQ(ints_of(u, "ha", "RPOS"), V({1, 2, 2, 1}));
  EXPECT_EQ(strings_of_len<80>(u, "ha", "VCLE"), S({" lvxLEVX", " olyORIG_LEVEL=100", " lna"}));
  EXPECT_EQ(strings_of_len<20>(u, "ha", "EQNM"), S({"E_x", "E_y"}));
}

TEST_F(Organiser, LevelsInformationOnBothFiles) {
  // w is backsolved: it is on the Solution file's VCLE only. The pass reports final Newton errors only, so
  // no step is solved.
  model({'c', 'c', 'c', 'b'});
  // With this set no system is solved, so the test needs no shock or pivot file. The levels
  // information is still written.
  newtrptlog::rnwtpasend = true;
  xqun1::eqsun = new_file("model.eq4", "ha");
  load_store();
  ASSERT_EQ(step(1, true), -1) << terminal();
  const std::int32_t s = reopen(xqun1::slnun, "sim.sl4", "ha");
  EXPECT_EQ(strings_of_len<80>(s, "ha", "VCLE"), S({" lvxLEVX", " olyORIG_LEVEL=100", " lna", " olwLEVX"}));
  // The strings are as long as the longest one: a blank, ol, y and the 14 characters of
  // ORIG_LEVEL=100 make 18.
  EXPECT_EQ(describe(s, "VCLE").lenstrings, 18);
  EXPECT_EQ(describe(s, "VCLE").lname, pad70("Info about levels values of variables lv=levels var, ol=ORIG_LEV"));
  const std::int32_t q = reopen(xqun1::eqsun, "model.eq4", "ha");
  EXPECT_EQ(strings_of_len<80>(q, "ha", "VCLE"), S({" lvxLEVX", " olyORIG_LEVEL=100", " lna"}));
}

TEST_F(Organiser, EquationsFileLevelsKeepTheCondensedOrder) {
  // The condensed variables come after a backsolved one and are moved to the front in their own order.
  model({'b', 'c', 'c', 'c'});
  newtrptlog::rnwtpasend = true;
  xqun1::eqsun = new_file("model.eq4", "ha");
  load_store();
  ASSERT_EQ(step(1, true), -1) << terminal();
  const std::int32_t s = reopen(xqun1::slnun, "sim.sl4", "ha");
  // The Solution file keeps the order of the variable table, so the backsolved x still comes first
  // here.
  EXPECT_EQ(strings_of_len<80>(s, "ha", "VCLE"), S({" lvxLEVX", " olyORIG_LEVEL=100", " lna", " olwLEVX"}));
  const std::int32_t q = reopen(xqun1::eqsun, "model.eq4", "ha");
  // x drops out, and y, a and w keep their relative order. A move that swapped places instead of
  // shifting could reverse them, which this line would show.
  EXPECT_EQ(strings_of_len<80>(q, "ha", "VCLE"), S({" olyORIG_LEVEL=100", " lna", " olwLEVX"}));
}

TEST_F(Organiser, LevelsLinkOutOfTheTableStops) {
  // Both values lie just outside the valid range. The coefficient table has two places, so 3 is
  // one too many, and -1 is the lowest value with a meaning.
  for (const std::int32_t lev : {3, -2}) {
    SCOPED_TRACE(lev);
    model({'c', 'c', 'c'});
    jqxqcom1::vclev(3) = lev;
    load_store();
    EXPECT_EQ(step(1, false), 4);
    EXPECT_TRUE(said("(E-Unexpected VCLEV value)")) << terminal();
    // The stop leaves run state behind, so the next round begins from a fresh one. It then needs
    // the use2un setting again and a new Solution file; adding 5 keeps the number in the name
    // positive, giving sim8.sl4 and sim3.sl4.
    test_support::fresh_run_state();
    e2wk::use2un = false;
    xqun1::slnun = new_file(cat_text("sim", decimal_text(lev + 5), ".sl4"), "ha");
  }
}

TEST_F(Organiser, LhsOrderWithoutTheEquationsFile) {
  // pgdsim off: the pass is organised and no step solved.
  struct Case {
    // When true, the list stays as loaded, and the expected columns are those of kLhs. When false,
    // it is sorted by column.
    bool fmrhsc;
    std::vector<std::int32_t> cols;  // the column of each entry afterwards, by colptr
  } cases[] = {{false, {1, 1, 2, 3}}, {true, {2, 3, 1, 1}}};
  for (const Case& c : cases) {
    model({'c', 'c', 'c'});
    // This has to follow model(), which turns pgdsim on again. fmrhsc is not touched by model(),
    // so each case sets it explicitly.
    vqinc1::pgdsim = false;
    vqinc1::fmrhsc = c.fmrhsc;
    load_store();
    cap.terminal.clear();
    ASSERT_EQ(step(1, false), -1) << terminal();
    EXPECT_EQ(count("total number of rows"), 0);
    std::vector<std::int32_t> cols;
    if (c.fmrhsc) {
      for (const Entry& en : store()) cols.push_back(en.col);  // untouched
    } else {
      // The columns are worked out from colptr, not from eqcol, so the check covers the pointers.
      // They should be 1, 3, 4, 5, which gives columns 1, 1, 2, 3.
      for (std::int32_t j = 1; j <= 3; ++j)
        for (std::int32_t k = vqinc5::colptr(j); k < vqinc5::colptr(j + 1); ++k) cols.push_back(j);
      EXPECT_EQ(vqinc5::colptr(4), 5);
      // Column sort keeps the list order within a column: rows 2 then 1 in column 1.
      EXPECT_EQ(xqmnz::eqrow(1), 2);
      // This differs from the order made for the Equations file, where row 1 comes before row 2
      // within column 1.
      EXPECT_EQ(xqmnz::eqrow(2), 1);
    }
    EXPECT_EQ(cols, c.cols);
  }
}

TEST_F(Organiser, StatisticsSortAndEquationsFileOnce) {
  // Rows, then columns: both index arrays valid, columns in row order.
  load_store();
  // Two rows need three places, the same one-extra rule as for colptr. The length is passed
  // separately in the call and has to match.
  std::vector<std::int32_t> rowptr(3);
  xqun1::eqsun = new_file("stats.eq4", "ha");
  auto oreq = [&](std::int32_t totrow) {
    return stops([&] {
      // The names and component counts go in as read-only views through as_const, while the three
      // store arrays are writable because the routine sorts them in place.
      xqoreq(xqun1::eqsun, 3, std::as_const(vqinc1::cvcnam).view(), std::as_const(vqinc1::cvcncp).view(), totrow, 3, xqmnz::eqnz, xqmnz::mmnz,
             xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(), true, "prog", 3, w1(rowptr), 4,
             vqinc5::colptr.view(), "TINY", 1, "tiny model", xqlg1::kpeqs, errmes);
    });
  };
  ASSERT_EQ(oreq(2), -1) << terminal();
  const std::vector<std::string> stats = {" ", " In the coefficient matrix for all the equations",
                                          "  total number of rows is 2,", "  total number of columns is 3, and",
                                          "  total number of nonzero entries is 4."};
  for (const std::string& l : stats) EXPECT_TRUE(has_line(l)) << l << "\n" << terminal();
  std::vector<std::array<std::int32_t, 2>> rc;
  for (const Entry& en : store()) rc.push_back({en.row, en.col});
  // The values move with their indices, but this checks positions alone: by column, and by rising
  // row inside each column.
  EXPECT_EQ(rc, (std::vector<std::array<std::int32_t, 2>>{{1, 1}, {2, 1}, {2, 2}, {1, 3}}));
  EXPECT_EQ(vqinc5::colptr(1), 1);
  // Column 1 fills places 1 and 2, so column 2 starts at 3.
  EXPECT_EQ(vqinc5::colptr(2), 3);
  // A second writing in the same run stops.
  load_store();
  // The store is loaded again first, so the stop comes from the repeated writing and not from a
  // changed matrix.
  EXPECT_EQ(oreq(2), 4);
  EXPECT_TRUE(said("(E-Equations file written twice)"));
}

TEST_F(Organiser, ZeroRowKeepsTheEquationsFile) {
  // Three rows, the third without entries.
  load_store();
  vqinc5::mmnrow = 3;
  // The equation table has to agree with the larger row count. E_y now ranges over COM, which has
  // two elements, so the report can turn row 3 into an equation name and element.
  jqxqcom1::neq(2) = 2;  // E_y(COM) has rows 2 and 3
  jqxqcom1::eqnind(2) = 1;
  jqxqcom1::eqstn(1) = 1;
  std::vector<std::int32_t> rowptr(4);
  xqun1::eqsun = new_file("zero.eq4", "ha");
  const int st = stops([&] {
    xqoreq(xqun1::eqsun, 3, std::as_const(vqinc1::cvcnam).view(), std::as_const(vqinc1::cvcncp).view(), 3, 3, xqmnz::eqnz, xqmnz::mmnz,
           xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(), true, "prog", 4, w1(rowptr), 4,
           vqinc5::colptr.view(), "TINY", 1, "tiny model", xqlg1::kpeqs, errmes);
  });
  // A zero row ends the run with status 1, not the 4 of the other stops in these tests. The
  // Equations file has been written by then and stays on disk, as the checks below show.
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(said("(E-One row is zero)")) << terminal();
  EXPECT_TRUE(said("   this file cannot be used for simulations.")) << terminal();
  EXPECT_TRUE(xqlg1::kpeqs);
  EXPECT_TRUE(std::filesystem::exists("zero.eq4"));
}

TEST_F(Organiser, NewtonReport) {
  // The report finds its column by variable name, so renaming the shocked column is enough to give
  // the model a Newton variable.
  vqinc1::cvcnam(3) = "$del_Newton";
  newtr::nwtres = 0.0F;
  struct Case {
    std::vector<float> terms;
    std::vector<std::string> lines;  // every line expected, in order
  } cases[] = {
      {{0.0F, -2.5F},
       {" ", "  Newton error terms (based on initial data).", "  Newton error = -2.500000 in equation E_y.",
        "  Sum of absolute values of the del_Newton terms is 2.500000.",
        "   The norm of this del_Newton terms vector is 2.500000.",
        "  Largest $del_Newton term is in equation E_y.", "  The $del_newton term in this is -2.500000."}},
      {{0.0F, 0.0F},
       {" ", "  Newton error terms (based on initial data).",
        "  Sum of absolute values of the del_Newton terms is 0.000000.",
        "   The norm of this del_Newton terms vector is 0.000000."}},
  };
  // For the terms 0 and -2.5 the sum of absolute values is 2.5 and the norm is the root of 6.25,
  // also 2.5. The zero term gets no line of its own, and when all terms are zero the lines on the
  // largest term are left out too.
  for (const Case& c : cases) {
    cap.terminal.clear();
    xqrele(1, 1, " ", 2, 3, std::as_const(vqinc1::cvcnam).view(), std::as_const(vqinc1::cvcncp).view(), v1(c.terms), errmes);
    EXPECT_EQ(cap.terminal, c.lines) << terminal();
  }
  cap.terminal.clear();
  vqinc1::cvcnam(3) = "a";
  const std::vector<float> t{1.0F, 1.0F};
  xqrele(1, 1, " ", 2, 3, std::as_const(vqinc1::cvcnam).view(), std::as_const(vqinc1::cvcncp).view(), v1(t), errmes);
  EXPECT_EQ(cap.terminal, S({"  Variable $del_newton not found."}));
}

TEST_F(Organiser, NewtonReportHeadings) {
  vqinc1::cvcnam(3) = "$DEL_NEWTON";  // found whatever the case
  const std::vector<float> t{0.0F, 0.0F};
  // The cases show which condition wins. The after-simulation flag comes before newtan, and a set
  // newtan before the step numbers. Step 3 gets the step heading even in subinterval 2.
  struct Case {
    bool postsim;
    const char* newtan;
    std::int32_t kstep, ksint;
    const char* heading;
  } cases[] = {
      {true, "n", 1, 1, "  Final Newton error terms (based on updated data)."},
      {false, "n", 1, 1, "  Newton error terms (as at the start of this Newton correction step)."},
      {false, " ", 1, 1, "  Newton error terms (based on initial data)."},
      {false, " ", 1, 2, "  Newton error terms (at the start of this subinterval)."},
      {false, " ", 3, 2, "  Newton error terms (as at the start of this simulation step)."},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    psimmod1::postsimjob = c.postsim;
    xqrele(c.kstep, c.ksint, c.newtan, 2, 3, std::as_const(vqinc1::cvcnam).view(),
           std::as_const(vqinc1::cvcncp).view(), v1(t), errmes);
    ASSERT_GE(cap.terminal.size(), 2u);
    EXPECT_EQ(cap.terminal[1], c.heading);
  }
  // A $del_Newton of more than one component: nothing.
  cap.terminal.clear();
  vqinc1::cvcncp(3) = 2;
  xqrele(1, 1, " ", 2, 3, std::as_const(vqinc1::cvcnam).view(), std::as_const(vqinc1::cvcncp).view(), v1(t), errmes);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
}

TEST_F(Organiser, CountAndMemorySharingStops) {
  // The table has 3 condensed variables and no backsolved one, so the right counts are 3 and 3.
  // The first two cases each get one count wrong; the last has both right, so its stop comes from
  // the shared store alone.
  struct Case {
    const char* what;
    std::int32_t numcvc, numbvc;
    bool nzshm;
    const char* text;
  } cases[] = {
      {"condensed count", 2, 3, false, "(E-NUMCVC/NUMBVC problem)"},
      {"backsolved count", 3, 4, false, "(E-NUMCVC/NUMBVC problem)"},
      {"shared store with a simulation", 3, 3, true, "(E-NZSHM,SVEF,PGDSIM problem)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load_store();
    vqinc1::numcvc = c.numcvc;
    vqinc1::numbvc = c.numbvc;
    xqmemwf::nzshm = c.nzshm;
    cap.terminal.clear();
    EXPECT_EQ(step(1, true), 4);
    EXPECT_TRUE(said(c.text)) << terminal();
    // The flag is global and is put back at once, so that it can't affect a later case or test.
    xqmemwf::nzshm = false;
  }
}

TEST_F(Organiser, RowAndColumnBases) {
  // A base is the number of columns or rows before an object. For cbc with 2, 3 and 4 components
  // the bases are 0, 2 and 2, because the backsolved middle one takes no columns, and the total is
  // 2 + 4 = 6.
  struct Case {
    std::string vstat, estat;
    V ncp, neq;
    V colbf, rowbf;
    std::int32_t totcol, totrow;
    const char* stop;  // "" when it returns
  } cases[] = {
      {"cbc", "cc", {2, 3, 4}, {5, 1}, {0, 2, 2}, {0, 5}, 6, 6, ""},
      {"scc", "sc", {2, 3, 4}, {5, 1}, {0, 0, 3}, {0, 0}, 7, 1, ""},
      {"b", "c", {2}, {1}, {}, {}, 0, 0, "(E-No vectors in condensed system)"},
      // Several objects, none condensed: an empty condensed system stops as for one.
      {"bso", "c", {2, 1, 1}, {1}, {}, {}, 0, 0, "(E-No vectors in condensed system)"},
      {"c", "sb", {2}, {1, 1}, {}, {}, 0, 0, "(E-No equations in condensed system)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vstat + "/" + c.estat);
    const auto vs = har_test::flags(c.vstat), es = har_test::flags(c.estat);
    V colbf(c.ncp.size()), rowbf(c.neq.size());
    // Starting from -1, a value no total can have, shows that the routine really sets both.
    std::int32_t totcol = -1, totrow = -1;
    const int st = stops([&] {
      xqrcbf(static_cast<std::int32_t>(c.ncp.size()), v1(c.ncp), v1(vs), static_cast<std::int32_t>(c.neq.size()),
             v1(c.neq), v1(es), w1(colbf), w1(rowbf), totcol, totrow, errmes);
    });
    if (*c.stop) {
      EXPECT_EQ(st, 4);
      EXPECT_TRUE(said(c.stop)) << terminal();
      // After a stop the outputs aren't compared. The run state is renewed so that the next case
      // starts without the message and status of this one.
      test_support::fresh_run_state();
      continue;
    }
    EXPECT_EQ(st, -1);
    EXPECT_EQ(colbf, c.colbf);
    EXPECT_EQ(rowbf, c.rowbf);
    EXPECT_EQ(totcol, c.totcol);
    EXPECT_EQ(totrow, c.totrow);
  }
}

TEST_F(Organiser, SizesOfTheCondensedSystem) {
  using namespace jqxqcom1;
  vcpgch.allocate(3);
  vcpgch.fill(FixedText<1>("y"));
  eqpgch.allocate(2);
  eqpgch.fill(FixedText<1>("y"));
  colbf.allocate(3);
  rowbf.allocate(2);
  // The component counts are wiped so that the routine has to work them out from the index and set
  // tables. The check of ncp(2) shows that a backsolved variable is counted too.
  ncp.fill(0);
  vcstat(2) = "b";
  struct Case {
    std::int32_t mmncol, mmnrow;
    int status;
    // The condensed system is 2 by 2. Limits that just fit pass, and one less in either direction
    // names the limit that is too small.
    const char* name;  // the parameter too small
  } cases[] = {{2, 2, -1, ""}, {2, 1, 4, "MMNROW"}, {1, 2, 4, "MMNCOL"}};
  for (const Case& c : cases) {
    std::int32_t totcol = -1, totrow = -1;
    cap.terminal.clear();
    errmes = "";
    const int st = stops([&] {
      xqpreq(numvc, std::as_const(vcnind).view(), std::as_const(vcpgch).view(), ncp.view(),
             std::as_const(vcstat).view(), 1, std::as_const(vcstn).view(), numeq, std::as_const(eqnind).view(),
             std::as_const(eqpgch).view(), neq.view(), std::as_const(eqstat).view(), 1, std::as_const(eqstn).view(),
             mmnst, std::as_const(ssz).view(), c.mmncol, c.mmnrow, colbf.view(), totcol, rowbf.view(), totrow, errmes);
    });
    EXPECT_EQ(st, c.status) << terminal();
    if (st != -1) {
      EXPECT_TRUE(said("(E-Parameter value problem)")) << terminal();
      EXPECT_TRUE(said(c.name)) << terminal();
      continue;
    }
    // x and a are condensed (one component each), y is backsolved.
    EXPECT_EQ(totcol, 2);
    EXPECT_EQ(totrow, 2);
    EXPECT_EQ(ncp(2), 1);
    // x takes column 1 and y takes none, so one column comes before a.
    EXPECT_EQ(colbf(3), 1);
  }
}

TEST_F(Organiser, ClassicDriverTearCaseAndHomogeneityCheck) {
  load_store();
  xqsim_kq::usekqlu = false;
  // The classic driver reports its pivot-reuse strategy under debug switch 47 (the own-LU driver does not),
  // then stops reading the shock work file that this fixture does not have.
  xqdebg::debg[47] = 1;
  EXPECT_EQ(step(1, false), 1);
  EXPECT_TRUE(said("[Release 10 reuse of pivots idea") || said(" ** KeepAddingToRUPivLHSMA48")) << terminal();
  xqdebg::debg[47] = 0;
  test_support::fresh_run_state();
  e2wk::use2un = false;
  model({'c', 'c', 'c'});
  xqun1::slnun = new_file("sim2.sl4", "ha");
  load_store();
  // Switch 259, together with fmrhsc, leads to the tear-case ordering, which checks the column
  // numbers before it uses them.
  xqdebg::debg[259] = 1;
  vqinc1::fmrhsc = true;
  // Entry 2 is the -1 of a in column 3. Column 4 is one past the last, so the check should name
  // this entry and its value.
  xqmnz::eqcol(2) = 4;
  EXPECT_EQ(step(1, false), 4);
  EXPECT_TRUE(said("EQCol(2)=4")) << terminal();
  EXPECT_TRUE(said("(EQCol out of range)"));
  // Putting 3 back restores the loaded matrix, because the stop came before the list was
  // reordered.
  xqmnz::eqcol(2) = 3;
  xqun1::slnun = new_file("sim3.sl4", "ha");
  // The columns in range: the tear-case ordering runs, and asks for its statement.
  EXPECT_EQ(step(1, false), 4);
  EXPECT_TRUE(said("(E-Expect \"tear-case = <TearCase> ;\" in Command file)")) << terminal();
  // A homogeneity check asked for without an Equations file: the statistics, then the check.
  xqdebg::debg[259] = 0;
  // The letter n asks for the nominal check. It needs the sorted matrix, so the statistics are
  // printed although svef is false and no Equations file is written.
  xqbas1::homotypetocheck = 'n';
  xqun1::slnun = new_file("sim4.sl4", "ha");
  cap.terminal.clear();
  EXPECT_EQ(step(1, false), 4);
  EXPECT_TRUE(said("  total number of nonzero entries is 4.")) << terminal();
  EXPECT_FALSE(said("(Writing the Equations file.)"));
  // The check runs on the sorted matrix and the step goes on.
  EXPECT_TRUE(said("=================================== NOMINAL homogeneity check")) << terminal();
  EXPECT_TRUE(said("E_x                  :: 1 out of 1 could not be tested")) << terminal();
  EXPECT_TRUE(said("END OF NOMINAL homogeneity check")) << terminal();
  // This line comes from after the check, so the status 4 above belongs to a later stop and not to
  // the homogeneity check.
  EXPECT_TRUE(said("(Beginning a simulation.)")) << terminal();
}

}  // namespace
