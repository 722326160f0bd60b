// The classic step driver on small systems: the adapted MA48, the published MA48 and MA28, with and without
// scaling and transpose, against the own-LU driver; the pivot work file after step 1 and its reuse at step 2
// (and the forced failed reuse); the MA28 reuse test; an old LU file of the other family and its scaling.
#include "solver/classic_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/m_ma50flo.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma48mod.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/classic_pivots.hpp"
#include "solver/classic_standins.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/har/record_files.hpp"
#include "tests/support/step_model.hpp"

namespace {

using Entry = test_support::StepEntry;
using System = test_support::StepSystem;

// Six columns with a strong diagonal, a cycle below it and entries above; two shocked columns.
System six() { return test_support::six_column_system(); }
// Eight columns in two coupled 4 x 4 diagonal blocks (rows 1-4 and 5-8, the second block also feeding the
// first), values from a fixed seed; two shocked columns.
System eight() {
  System s{"eight", 8, {}, {1.5f, -0.5f}};
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 1000) / 500.0f - 1.0f;  // in [-1, 1)
  };
  for (std::int32_t c = 1; c <= 8; ++c) {
    const std::int32_t b = c <= 4 ? 0 : 4;
    for (std::int32_t r = b + 1; r <= b + 4; ++r) {
      if (r == c)
        s.entries.push_back({r, c, 6.0f + next()});
      else if ((r + c) % 2 == 1)
        s.entries.push_back({r, c, next()});
    }
    if (c > 4) s.entries.push_back({c - 4, c, 0.5f * next()});  // the upper coupling
  }
  s.entries.push_back({1, 9, 1.0f});
  s.entries.push_back({6, 9, -2.0f});
  s.entries.push_back({3, 10, 0.5f});
  s.entries.push_back({8, 10, 1.0f});
  return s;
}

struct Settings {
  // A pass of a two-pass simulation unless a test says otherwise: the pivot work file stays open after it.
  std::int32_t kstepa = 1, npassa = 2;
  bool scaleq = false, transpose = false, autacc = false, rustp1 = false;
  bool use48 = true, lhrhdn = false, likeserv2 = false;
  std::string keepadding = " ", modify = " ";  // the "pivots keep adding MA48" and "pivots modify MA48" values
};

class Classic : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
    use(six());
  }
  void TearDown() override {
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    m_ma50flo::reset_for_tests();
    classic_pivots::reset_for_tests();
    classic_standins::reset_for_tests();
    driver_records::reset_for_tests();
    RecordFiles::TearDown();
  }

  void use(const System& s) {
    sys = s;
    model();
    xqun1::swkun = new_seq(dir.file(std::string("shocks-") + s.name + ".swk"));
    records_4b::write_text_record("TEST", xqun1::swkun, "SHOC", e);
    const auto ns = static_cast<std::int32_t>(s.shock.size());
    wr1r1b(xqun1::swkun, ns, s.shock, 1, ns, 1000, "    ", e);
    xqun1::pwkun = new_seq(dir.file(std::string("pivots-") + s.name + ".pwk"));
  }
  std::int32_t n() const { return sys.n; }
  std::int32_t cols() const { return sys.n + static_cast<std::int32_t>(sys.shock.size()); }

  void model() { test_support::step_model(sys); }
  // The system in a store of len entries each, sorted by column.
  void load_store(std::int32_t len = 200) { test_support::load_step_store(sys, len, e); }

  // Runs the classic driver (classic) or the own-LU driver; the exit status of a run end (-1 when it returns).
  int run(const Settings& st, bool classic = true) {
    cap.terminal.clear();
    errmes = "";
    bool use48 = st.use48, scaleq = st.scaleq;
    float prevas = 0.0f;
    return stops([&] {
      if (classic)
        classic_step::xqsim("xq", st.lhrhdn, use48, scaleq, st.rustp1, " ", " ", st.transpose, " ", st.kstepa, st.npassa,
                            newtcn, 1, st.autacc, 0.0, 1.0, false, 0, 0, prevas, st.keepadding, st.modify, false,
                            st.likeserv2, errmes);
      else
        xqsim_kq::xqsim_opt("xq", false, use48, scaleq, st.rustp1, " ", " ", st.transpose, " ", st.kstepa,
                            st.npassa, newtcn, 1, st.autacc, 0.0, 1.0, false, 0, 0, prevas, " ", " ", false, false,
                            errmes);
      scaled = scaleq;
    });
  }
  std::vector<float> solution() const {
    std::vector<float> x;
    for (std::int32_t i = 1; i <= n(); ++i) x.push_back(vqinc5::cumcol(i, 1));
    return x;
  }
  // The own-LU driver's solution of a fresh first step.
  std::vector<float> reference(bool scaleq = false, bool transpose = false) {
    load_store();
    Settings st;
    st.scaleq = scaleq;
    st.transpose = transpose;
    EXPECT_EQ(run(st, false), -1) << terminal();
    fio::close(xqun1::pwkun);
    xqun1::pwkun = new_seq(dir.file(std::string("pivots-") + sys.name + ".pwk"));
    return solution();
  }
  // Agreement within the single-precision bound relative to the solution's size.
  static void expect_close(const std::vector<float>& x, const std::vector<float>& y) {
    ASSERT_EQ(x.size(), y.size());
    float big = 0.0f;
    for (float v : y) big = std::max(big, std::fabs(v));
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], 1e-5f * std::max(big, 1.0f)) << i;
  }
  int count(std::string_view piece) const {
    int k = 0;
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) ++k;
    return k;
  }

  System sys;
  ErrorText e;
  std::int32_t newtcn = 0;
  bool scaled = false;
};

// Each solver family on each system, with and without scaling and transpose, gives the own-LU driver's x.
TEST_F(Classic, EverySolverMatchesTheOwnLuDriver) {
  enum class Family { adapted48, original48, ma28 };
  for (const System& s : {six(), eight()}) {
    use(s);
    for (const bool scaleq : {false, true})
      for (const bool transpose : {false, true}) {
        const std::vector<float> want = reference(scaleq, transpose);
        for (const Family f : {Family::adapted48, Family::original48, Family::ma28}) {
          SCOPED_TRACE(testing::Message() << s.name << " family " << static_cast<int>(f) << " scale " << scaleq
                                          << " transpose " << transpose);
          xq48or::use48orig = f == Family::original48;
          load_store();
          Settings st;
          st.use48 = f != Family::ma28;
          st.scaleq = scaleq;
          st.transpose = transpose;
          ASSERT_EQ(run(st), -1) << terminal();
          EXPECT_FALSE(is_error(errmes)) << errmes.view();
          expect_close(solution(), want);
          EXPECT_EQ(count("(Calculating the LU decomposition.)"), 1);
          EXPECT_EQ(count(f == Family::original48 ? " [Calling MA48A.]" : " [Calling MA48AG with LHSNZ="),
                    f == Family::ma28 ? 0 : 1);
          EXPECT_EQ(count(" [Have formed transpose of LHS matrix.]"), transpose ? 1 : 0);
          xq48or::use48orig = false;
        }
      }
  }
}

// Step 1 writes its pivot information record by record; step 2 loads it and factorises with JOB 2; debug switch
// 38 makes that reuse fail, and the step restores its LHS, analyses afresh and still gives the same x.
TEST_F(Classic, PivotWorkFileWrittenAtStepOneAndReusedAtStepTwo) {
  struct Case {
    bool scaleq, rupiv;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleq << " reuse " << c.rupiv);
    const bool scaleq = c.scaleq;
    xqpf1::rupiv = c.rupiv;
    use(six());
    load_store();
    Settings st;
    st.autacc = true;
    st.scaleq = scaleq;
    ASSERT_EQ(run(st), -1) << terminal();
    const std::vector<float> x = solution();
    EXPECT_EQ(classic_pivots::pivath, "PIV1");
    EXPECT_FALSE(xqpiv2lh2::piv2lh2valid);

    // The records as written.
    const std::int32_t u = xqun1::pwkun, nn = n();
    kqrew(u, e);
    std::array<char, 4> tf{};
    std::vector<std::int32_t> ints(1000);
    std::vector<float> reals(1000);
    std::int32_t total = 0;
    EXPECT_EQ(xqsim_kq::read_tag(u, e), "PIV1");
    EXPECT_EQ(xqsim_kq::read_tag(u, e), "MA48");
    rd1i1b(u, 1000, ints, 1, total, "    ", tf, e);
    const std::int32_t luno = total;
    EXPECT_GE(luno, static_cast<std::int32_t>(sys.entries.size()) - 2);
    rd1i1b(u, 1000, ints, 1, total, "    ", tf, e);
    EXPECT_EQ(total, 14);  // the position map of the LHS entries
    EXPECT_EQ(xqsim_kq::read_tag(u, e), "IKP1");
    rd1i1b(u, 1000, ints, 1, total, "    ", tf, e);
    EXPECT_EQ(total, 6 * nn + 2 + 3 * ints[static_cast<std::size_t>(6 * nn + 4)]);
    r1r1bd(u, 1000, "TEST", reals, 1, total, "    ", tf, e);
    EXPECT_EQ(total, luno);  // the factors under automatic accuracy
    if (scaleq) {
      r1r1bd(u, 1000, "TEST", reals, 1, total, "    ", tf, e);
      EXPECT_EQ(total, nn);
      r1r1bd(u, 1000, "TEST", reals, 1, total, "    ", tf, e);
      EXPECT_EQ(total, nn);
    }
    EXPECT_EQ(xqsim_kq::read_tag(u, e), "LH2 ");
    xqpf1::rupiv = true;
    if (!c.rupiv) continue;  // without reuse the step 1 section serves a repeated first step only

    // Step 2 with the same pattern: the stored pivots and JOB 2.
    classic_standins::xqsim3_nd48a = false;
    st.kstepa = 2;
    st.npassa = 2;
    load_store();
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count(" (Calculating the LU decomposition reusing pivots.)"), 1);
    EXPECT_EQ(count(" [Calling MA48AG"), 0);
    expect_close(solution(), x);

    // The forced failure: restored LHS, a fresh analysis, the same x, the pivots written again as "PIV2".
    xqdebg::debg[38] = 1;
    load_store();
    ASSERT_EQ(run(st), -1) << terminal();
    xqdebg::debg[38] = 0;
    EXPECT_EQ(count("DEBG(38). Pretending reuse in MA48B failed."), 1);
    EXPECT_EQ(count(" (For information only - reusing pivots unsuccessful. INFO(1) = -7.)"), 1);
    EXPECT_EQ(count(" [Calling MA48AG with LHSNZ=14.]"), 1);
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 2);  // the fresh start repeats the progress lines
    expect_close(solution(), x);
    EXPECT_EQ(classic_pivots::pivath, "PIV2");
    EXPECT_TRUE(xqpiv2lh2::piv2lh2valid);
    classic_standins::xqsim3_nd48a = true;
  }
}

// The MA28 reuse test on a stored section: reuse only when the stored factors end before the kept LHS copy.
TEST_F(Classic, Ma28ReuseTest) {
  load_store();
  const std::int32_t u = xqun1::pwkun;
  const auto section = [&](std::int32_t extent) {
    kqrew(u, e);
    records_4b::write_text_record("TEST", u, "PIV1", e);
    records_4b::write_text_record("TEST", u, "MA28", e);
    std::array<std::byte, 8> rec{};
    const std::int32_t idisp1 = 3;
    std::memcpy(rec.data(), "    ", 4);
    std::memcpy(rec.data() + 4, &idisp1, 4);
    ASSERT_EQ(fio::write_record(u, rec), 0);
    std::vector<std::int32_t> icn(static_cast<std::size_t>(extent), 1);
    wr1i1b(u, extent, icn, 1, extent, 1000, "    ", e);
  };
  const std::int32_t lhscst = xqmnz::mmnz1 - 14 + 1;
  struct Case {
    std::int32_t extent, kstepa, lhscst;
    bool rupiv, canupv, nd28a;
  };
  for (const Case c : {Case{lhscst - 1, 2, lhscst, true, true, false}, Case{lhscst, 2, lhscst, true, true, true},
                       Case{1, 1, lhscst, true, true, true}, Case{1, 2, lhscst, false, true, true},
                       Case{1, 2, lhscst, true, false, true}, Case{1, 2, xqmnz::mmnz1 + 1, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.extent << " " << c.kstepa << " " << c.lhscst);
    section(c.extent);
    bool nd28a = !c.nd28a;
    std::int32_t idisp[2] = {0, 0}, n2 = 0;
    classic_pivots::xqsim4(c.kstepa, 1, c.rupiv, c.canupv, u, c.lhscst, nd28a, idisp, n2, "PIV1", e);
    EXPECT_EQ(nd28a, c.nd28a);
    if (!c.nd28a) {
      EXPECT_EQ(n2, c.extent);
    }
  }
}

// MA28 over two steps: the second reuses the first step's pivots when a copy of the LHS is kept, and analyses
// afresh without one; both give the first step's x.
TEST_F(Classic, Ma28SecondStepReusesPivots) {
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    use(six());
    xqpf1::itref = xqpf1::wrnens = kept;
    load_store();
    Settings st;
    st.use48 = false;
    ASSERT_EQ(run(st), -1) << terminal();
    const std::vector<float> x = solution();
    st.kstepa = 2;
    st.npassa = 2;
    load_store();
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count(" (Calculating the LU decomposition reusing pivots.)"), kept ? 1 : 0);
    expect_close(solution(), x);
  }
  xqpf1::itref = xqpf1::wrnens = true;
}

// An old LU file of the other family, or of neither, stops the first step; one of the right family decides the
// scaling ("SCAL") and gives the same x.
TEST_F(Classic, OldLuFile) {
  const auto lu_with = [&](const std::string& name, std::vector<std::string> tags) {
    const std::int32_t u = new_seq(dir.file(name));
    std::array<char, 2> wt{'4', 'b'};
    kqflwt("wr", u, wt, e);
    for (const auto& t : tags) records_4b::write_text_record("TEST", u, t, e);
    kqrew(u, e);
    return u;
  };
  struct Case {
    const char* tag;
    bool use48;
    const char* line;
    const char* text;
    int status;
  };
  for (const Case c :
       {Case{"MA48", false, " %% Old LU file comes from MA48. So please remove", "E-LU from MA48 but asked to use MA28", 1},
        Case{"MA28", true, " %% Old LU file comes from MA28. So please add", "E-LU from MA28 but asked to use MA48", 1},
        Case{"XXXX", true, "", "E-LU file problem", 4}}) {
    SCOPED_TRACE(c.tag);
    load_store();
    xqun1::envun = lu_with(std::string("old-") + c.tag + ".lu", {c.tag});
    xqlg1::luop = true;
    Settings st;
    st.use48 = c.use48;
    float prevas = 0.0f;
    expect_stop(
        [&] {
          classic_step::xqsim("xq", false, st.use48, st.scaleq, false, " ", " ", false, " ", 1, 1, newtcn, 1, false,
                              0.0, 1.0, false, 0, 0, prevas, " ", " ", false, false, errmes);
        },
        c.status, c.text);
    if (*c.line != 0) {
      EXPECT_TRUE(said(c.line)) << terminal();
    }
  }
  xqlg1::luop = false;

  // A real LU file from the own-LU driver: its scale factors turn scaling on, their absence turns it off.
  for (const bool file_scaled : {true, false}) {
    SCOPED_TRACE(file_scaled);
    use(six());
    const std::string name = dir.file(file_scaled ? "real-scaled.lu" : "real-plain.lu");
    kqbas1_variables::programenvfilewritetype = "4b";
    const std::int32_t su = new_seq(name);
    std::array<char, 2> wt{'4', 'b'};
    kqflwt("wr", su, wt, e);
    xqun1::saveun = su;
    xqlg1::savelu = true;
    load_store();
    Settings st;
    st.scaleq = file_scaled;
    ASSERT_EQ(run(st, false), -1) << terminal();
    const std::vector<float> x = solution();
    xqun1::envun = old_seq(name);
    xqlg1::luop = true;
    // An old LU file serves a run that takes its equations from the Equations file.
    const std::string eq = dir.file(file_scaled ? "scaled.eq4" : "plain.eq4");
    test_support::write_step_equations(new_seq(eq), sys, e);
    xqun1::eqsun = old_seq(eq);
    xqrun1::usoebc = true;
    load_store();
    st.scaleq = !file_scaled;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(scaled, file_scaled);
    EXPECT_EQ(count(file_scaled ? "(Will scale the equations since this was done when producing the LU file.)"
                                : "(Will not scale the equations since this happened when producing the LU file.)"),
              1);
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
    expect_close(solution(), x);
    xqlg1::luop = false;
  }
}

// The LHS formed during the equation pass with an empty column stops either family as a singular system.
TEST_F(Classic, EmptyLhsColumnIsASingularSystem) {
  for (const bool use48 : {true, false}) {
    SCOPED_TRACE(use48);
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", 200, 200, 200, e);
    std::int32_t k = 0;
    for (const Entry& en : sys.entries)
      if (en.col <= n() && en.col != 5) {
        ++k;
        xqmnz::eqcoef(k) = en.value;
        xqmnz::eqrow(k) = en.row;
        xqmnz::eqcol(k) = en.col;
      }
    xqmnz::eqnz = k;
    xqsin1::lhsing = false;
    Settings st;
    st.lhrhdn = true;
    st.use48 = use48;
    EXPECT_EQ(run(st), 1);
    EXPECT_TRUE(xqsin1::lhsing);
    EXPECT_EQ(count("The LHS Matrix must be structurally singular because"), 1);
    EXPECT_EQ(count("Column 5 (x(5)) has no entries."), 1);
    EXPECT_EQ(count("E-One row or column of LHS Matrix has no entries"), 1);
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
  }
}

// Debug switch 47 names the pivot-reuse strategy the statements and the memory sharing give.
TEST_F(Classic, ReuseStrategyLine) {
  struct Case {
    bool rupiv, nzshm;
    const char* keep;
    const char* modify;
    const char* line;
  };
  const char* release10 = " [Release 10 reuse of pivots idea - always increase";
  const char* rel9 = " ** KeepAddingToRUPivLHSMA48 and MayModifyPivotInfo are false";
  const char* off = " ** KeepAddingToRUPivLHSMA48 is false. **";
  xqdebg::debg[47] = 1;
  for (const Case c : {Case{true, false, " ", " ", release10}, Case{true, true, " ", " ", off},
                       Case{true, true, "yes", " ", release10}, Case{true, false, "no", "no", rel9},
                       Case{true, false, "no", "above", off}, Case{false, false, "yes", "no", rel9}}) {
    SCOPED_TRACE(testing::Message() << c.rupiv << c.nzshm << " '" << c.keep << "' '" << c.modify << "'");
    xqpf1::rupiv = c.rupiv;
    xqmemwf::nzshm = c.nzshm;
    load_store();
    Settings st;
    st.keepadding = c.keep;
    st.modify = c.modify;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count(c.line), 1);
    EXPECT_EQ(count(release10) + count(rel9) + count(off), 1);
  }
  xqdebg::debg[47] = 0;
  xqpf1::rupiv = true;
  xqmemwf::nzshm = false;
}

// Step 2 of a repeated calculation starts from the step-1 pivot information unless the Release 10 strategy of a
// master keeps the latest ("PIV2") one; the chosen section is the one loaded.
TEST_F(Classic, StepTwoTags) {
  struct Case {
    const char* keep;
    bool likeserv2, piv2valid, switched;
  };
  for (const Case c : {Case{"no", false, true, true}, Case{" ", true, true, true}, Case{" ", false, false, true},
                       Case{" ", false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "'" << c.keep << "' " << c.likeserv2 << c.piv2valid);
    use(six());
    load_store();
    Settings st;
    ASSERT_EQ(run(st), -1) << terminal();
    const std::vector<float> x = solution();
    // As if a later step had stored its pivots last.
    classic_pivots::pivath = "PIV2";
    xqpiv2lh2::piv2lh2valid = c.piv2valid;
    classic_standins::xqsim3_nd48a = false;
    st.kstepa = st.npassa = 2;
    st.rustp1 = true;
    st.keepadding = c.keep;
    st.likeserv2 = c.likeserv2;
    load_store();
    const int status = run(st);
    EXPECT_EQ(count(" LikeServ2 set so starting this KMSTSL at PIV1, LH1"), c.likeserv2 ? 1 : 0);
    if (c.switched) {
      ASSERT_EQ(status, -1) << terminal();
      EXPECT_EQ(classic_pivots::lhsath, "LH1 ");
      EXPECT_EQ(count(" (Calculating the LU decomposition reusing pivots.)"), 1);
      expect_close(solution(), x);
    } else {
      EXPECT_NE(status, -1);  // there is no "PIV2" section to load
      EXPECT_EQ(classic_pivots::pivath, "PIV2");
    }
    classic_standins::xqsim3_nd48a = true;
  }
}

// MA28 at step 2 with a value that makes the stored pivot sequence singular: the refactorisation fails, the LHS
// comes back from the kept copy and a fresh analysis gives the own-LU driver's x of that system.
TEST_F(Classic, Ma28FailedReuseAnalysesAfresh) {
  load_store();
  xqmnz::eqcoef(2) = 0.0f;  // entry (2, 1), on which the stored pivot sequence relies
  Settings own;
  ASSERT_EQ(run(own, false), -1) << terminal();
  const std::vector<float> want = solution();
  fio::close(xqun1::pwkun);
  xqun1::pwkun = new_seq(dir.file("pivots-ma28.pwk"));

  load_store();
  Settings st;
  st.use48 = false;
  ASSERT_EQ(run(st), -1) << terminal();
  st.kstepa = st.npassa = 2;
  load_store();
  xqmnz::eqcoef(2) = 0.0f;
  ASSERT_EQ(run(st), -1) << terminal();
  EXPECT_EQ(count(" (Calculating the LU decomposition reusing pivots.)"), 1);
  EXPECT_EQ(count(" (For information only - reusing pivots unsuccessful. IFLAG = "), 1);
  expect_close(solution(), want);
}

// With CPU reports on, each solver call reports its time in its own wording, also at a step 2 that reuses
// pivots (MA28B) or whose reuse fails (MA48B, then the fresh analysis).
TEST_F(Classic, CpuReportOfEachSolverCall) {
  struct Case {
    bool use48, step2, fail;
    std::vector<const char*> lines;
  };
  const std::vector<Case> cases = {
      {true, false, false, {"  [CPU time for MA48A is ", "  [CPU time for MA48B is "}},
      {true, true, true, {"  [CPU time for (unsuccessful) MA48B is ", "  [CPU time for MA48A is ",
                          "  [CPU time for MA48B is "}},
      {false, false, false, {" [CPU time for MA28A is "}},
      {false, true, false, {" [CPU time for MA28B is "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MA48 " << c.use48 << " step 2 " << c.step2 << " fail " << c.fail);
    use(six());
    Settings st;
    st.use48 = c.use48;
    load_store();
    if (c.step2) {
      ASSERT_EQ(run(st), -1) << terminal();
      classic_standins::xqsim3_nd48a = false;
      st.kstepa = st.npassa = 2;
      xqdebg::debg[38] = c.fail ? 1 : 0;
      load_store();
    }
    xqpf1::rcpu = true;
    ASSERT_EQ(run(st), -1) << terminal();
    xqpf1::rcpu = false;
    xqdebg::debg[38] = 0;
    classic_standins::xqsim3_nd48a = true;
    for (const char* l : c.lines) EXPECT_EQ(count(l), 1) << l << "\n" << terminal();
  }
}

// The stored MA48 section read back and its size checks.
TEST_F(Classic, StoredMa48SectionChecks) {
  load_store();
  const std::int32_t u = xqun1::pwkun, nn = n(), lhsnz = 14;
  const auto section = [&](std::string_view head, std::int32_t mapcount, std::int32_t keepcount, std::int32_t nb) {
    kqrew(u, e);
    for (std::string_view t : {std::string_view("PIV1"), head}) records_4b::write_text_record("TEST", u, t, e);
    const std::vector<std::int32_t> rows(12, 7), map(static_cast<std::size_t>(mapcount), 3);
    wr1i1b(u, 12, rows, 1, 12, 1000, "    ", e);
    wr1i1b(u, mapcount, map, 1, mapcount, 1000, "    ", e);
    records_4b::write_text_record("TEST", u, "IKP1", e);
    std::vector<std::int32_t> keep(static_cast<std::size_t>(keepcount), 1);
    if (keepcount >= 6 * nn + 5) keep[static_cast<std::size_t>(6 * nn + 4)] = nb;
    wr1i1b(u, keepcount, keep, 1, keepcount, 1000, "    ", e);
  };
  struct Case {
    const char* head;
    std::int32_t mapcount, keepcount, nb;
    bool justkeep;
    int status;
    const char* text;
  };
  for (const Case c : {Case{"MA48", lhsnz, 6 * 6 + 5, 1, false, -1, ""}, Case{"MA48", lhsnz, 6 * 6 + 5, 1, true, -1, ""},
                       Case{"MA48", lhsnz, 6 * 6 + 4, 1, false, 4, "E-N1 problem"},
                       Case{"MA48", lhsnz, 6 * 6 + 5, 2, false, 1, "nkeep1 /= n1"},
                       Case{"MA48", lhsnz - 1, 6 * 6 + 5, 1, false, 1, "lhsnz /= n1"},
                       Case{"MA28", lhsnz, 6 * 6 + 5, 1, false, 4, "E-THEAD should be MA48"}}) {
    SCOPED_TRACE(testing::Message() << c.head << " " << c.mapcount << " " << c.keepcount << " " << c.justkeep);
    e = "";
    section(c.head, c.mapcount, c.keepcount, c.nb);
    xqmnz::eqrow(1) = -5;
    std::int32_t nkeep1 = 0, nb = 0, rows = 0;
    const auto read = [&] { classic_pivots::xqsim5a(u, nn, lhsnz, false, "PIV1", c.justkeep, nkeep1, nb, rows, e); };
    if (c.status != -1) {
      expect_stop(read, c.status, c.text);
      continue;
    }
    ASSERT_EQ(stops(read), -1) << terminal();
    EXPECT_EQ(nkeep1, 6 * nn + 5);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(rows, c.justkeep ? -1 : 12);
    EXPECT_EQ(xqmnz::eqrow(1), c.justkeep ? -5 : 7);  // KEEP alone leaves the row indices as they were
  }
}

}  // namespace
