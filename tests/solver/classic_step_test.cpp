// The classic step driver on small systems: the adapted MA48, the published MA48 and MA28, with and without
// scaling and transpose, against the own-LU driver; the pivot work file after step 1 and its reuse at step 2
// (and the forced failed reuse); the MA28 reuse test; an old LU file of the other family and its scaling; the LU
// file of step 1 serving the next run, the kept decomposition of a repeated first step, store growth and redo,
// the pass-variation bounds, the pivot work file after the last step, and structurally singular systems.
#include "solver/classic_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/containers/kq_dicts.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include <filesystem>
#include <algorithm>
#include "base/output/kq_files_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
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
#include "cmf/lu_settings.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma48mod.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/classic_pivots.hpp"
#include "solver/classic_solve.hpp"
#include "solver/servants/mslave.hpp"
#include "lu/lu_file.hpp"
#include "solver/singular_systems.hpp"
#include "har/typed_headers.hpp"
#include "lu/store_records.hpp"
#include "base/text/kq_words.hpp"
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

// n columns with a diagonal of 4 and per further random entries each (values from a fixed seed; the pattern
// fills in heavily when factorised); one shocked column.
System scattered(std::int32_t n, std::int32_t per) {
  System s{"scattered", n, {}, {1.0f}};
  std::uint32_t seed = 2024;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (std::int32_t c = 1; c <= n; ++c) {
    std::vector<std::int32_t> rows = {c};
    while (static_cast<std::int32_t>(rows.size()) <= per) {
      const auto r = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(n)) + 1;
      if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    for (const std::int32_t r : rows)
      s.entries.push_back({r, c, r == c ? 4.0f : static_cast<float>(next() % 1000) / 1000.0f - 0.5f});
  }
  for (std::int32_t r = 1; r <= n; r += 3) s.entries.push_back({r, n + 1, 1.0f});
  return s;
}

struct Settings {
  // A pass of a two-pass simulation unless a test says otherwise: the pivot work file stays open after it.
  std::int32_t kstepa = 1, npassa = 2;
  bool scaleq = false, transpose = false, autacc = false, rustp1 = false;
  bool use48 = true, lhrhdn = false, likeserv2 = false;
  std::string keepadding = " ", modify = " ";  // the "pivots keep adding MA48" and "pivots modify MA48" values
  std::string newtan = " ";  // the Newton action
  float prevas = 0.0f;       // the previous pass's sum of absolute values
};

class Classic : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    test_support::step_driver_begin(dir.file("store.w5k"), e);
    use(six());
  }
  void TearDown() override {
    test_support::step_driver_end();
    RecordFiles::TearDown();
  }

  void use(const System& s) {
    sys = s;
    model();
    xqun1::swkun = new_seq(dir.file(std::string("shocks-") + s.name + ".swk"));
    test_support::write_step_shocks(xqun1::swkun, s, e);
    xqun1::pwkun = new_seq(dir.file(std::string("pivots-") + s.name + ".pwk"));
  }
  // The new LU file of the first step, "4b".
  void new_lu_file(const std::string& name) {
    kqbas1_variables::programenvfilewritetype = "4b";
    const std::int32_t su = new_seq(name);
    std::array<char, 2> wt{'4', 'b'};
    kqflwt("wr", su, wt, e);
    xqun1::saveun = su;
    xqlg1::savelu = true;
  }
  // The system's Equations file on eqsun.
  void equations_file(const std::string& name) {
    test_support::write_step_equations(new_seq(dir.file(name)), sys, e);
    xqun1::eqsun = old_seq(dir.file(name));
  }
  std::int32_t n() const { return sys.n; }
  std::int32_t cols() const { return sys.n + static_cast<std::int32_t>(sys.shock.size()); }

  void model() { test_support::step_model(sys); }
  // The system in a store of len entries each, sorted by column.
  void load_store(std::int32_t len = 200) { test_support::load_step_store(sys, len, e); }

  // The entry count of the first step's pivot information, kept between steps as the main program keeps it
  // (and hands it to its servants).
  std::int32_t lhsnz1 = 0;
  // Runs the classic driver (classic) or the own-LU driver; the exit status of a run end (-1 when it returns).
  int run(const Settings& st, bool classic = true) {
    cap.terminal.clear();
    errmes = "";
    bool use48 = st.use48, scaleq = st.scaleq;
    prevas = st.prevas;
    return stops([&] {
      if (classic)
        classic_step::xqsim("xq", st.lhrhdn, use48, scaleq, st.rustp1, " ", " ", st.transpose, st.newtan, st.kstepa, st.npassa,
                            newtcn, 1, st.autacc, 0.0, 1.0, false, 0, lhsnz1, prevas, st.keepadding, st.modify, false,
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
  float prevas = 0.0f;  // as the last run left it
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
    if (c.rupiv) {
      // With reuse the file starts with the LHS pattern slot: row indices and column starts.
      EXPECT_EQ(xqsim_kq::read_tag(u, e), "LH1 ");
      rd1i1b(u, 1000, ints, 1, total, "    ", tf, e);
      EXPECT_EQ(total, 14);
      rd1i1b(u, 1000, ints, 1, total, "    ", tf, e);
      EXPECT_EQ(total, nn);
    }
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
                              0.0, 1.0, false, 0, lhsnz1, prevas, " ", " ", false, false, errmes);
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
    new_lu_file(name);
    load_store();
    Settings st;
    st.scaleq = file_scaled;
    ASSERT_EQ(run(st, false), -1) << terminal();
    const std::vector<float> x = solution();
    xqun1::envun = old_seq(name);
    xqlg1::luop = true;
    // An old LU file serves a run that takes its equations from the Equations file.
    equations_file(file_scaled ? "scaled.eq4" : "plain.eq4");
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
// master keeps the latest ("PIV2") one; the chosen section is the one loaded, with the entry count that the
// first step gave its caller (a servant always starts there).
TEST_F(Classic, StepTwoTags) {
  struct Case {
    const char* keep;
    bool likeserv2, piv2valid, servant, switched;
  };
  for (const Case c : {Case{"no", false, true, false, true}, Case{" ", true, true, false, true},
                       Case{" ", false, false, false, true}, Case{" ", false, true, true, true},
                       Case{" ", false, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "'" << c.keep << "' " << c.likeserv2 << c.piv2valid << c.servant);
    use(six());
    load_store();
    Settings st;
    lhsnz1 = 0;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(lhsnz1, classic_pivots::lhsnzpivot);
    EXPECT_GT(lhsnz1, 0);
    const std::vector<float> x = solution();
    // As if a later step had stored its pivots last.
    classic_pivots::pivath = "PIV2";
    xqpiv2lh2::piv2lh2valid = c.piv2valid;
    mslave::isslave = c.servant;
    st.kstepa = st.npassa = 2;
    st.rustp1 = true;
    st.keepadding = c.keep;
    st.likeserv2 = c.likeserv2;
    load_store();
    const int status = run(st);
    mslave::isslave = false;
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
      st.kstepa = st.npassa = 2;
      xqdebg::debg[38] = c.fail ? 1 : 0;
      load_store();
    }
    xqpf1::rcpu = true;
    ASSERT_EQ(run(st), -1) << terminal();
    xqpf1::rcpu = false;
    xqdebg::debg[38] = 0;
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

// The LU file written at step 1 of one run serves the next run (taking its equations from the Equations file) in
// both forms: no factorisation, the same x; a store too small for its factors is enlarged once and the step redone.
TEST_F(Classic, LuFileOfStepOneServesTheNextRun) {
  struct Case {
    bool use48;
    std::int32_t store;  // entries of each store array in the second run
    bool redo;
    bool checks = true;  // iterative refinement and the warning on badly satisfied equations in the second run
  };
  for (const Case c : {Case{true, 200, false}, Case{false, 200, false}, Case{true, 28, true}, Case{false, 28, true},
                       Case{true, 200, false, false}, Case{false, 200, false, false}}) {
    SCOPED_TRACE(testing::Message() << (c.use48 ? "MA48" : "MA28") << " store " << c.store << " checks "
                                    << c.checks);
    use(six());
    const std::string name = dir.file(std::string(c.use48 ? "ma48-" : "ma28-") + std::to_string(c.store) + ".lu");
    new_lu_file(name);
    load_store();
    Settings st;
    st.use48 = c.use48;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_FALSE(xqlg1::savelu);
    EXPECT_EQ(count(" New LU file is"), 1) << terminal();
    const std::vector<float> x = solution();

    const std::int32_t grown = xqmnz::numnwalnz;
    xqun1::envun = old_seq(name);
    xqlg1::luop = true;
    equations_file("next.eq4");
    xqrun1::usoebc = true;
    load_store(c.store);
    // Without the checks no LHS copy is kept, and the MA48 file is still checked against the LHS entry count.
    xqpf1::itref = xqpf1::wrnens = c.checks;
    const int status = run(st);
    xqpf1::itref = xqpf1::wrnens = true;
    ASSERT_EQ(status, -1) << terminal();
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
    EXPECT_EQ(count("(Redoing simulation with MMNZ allocation number 1.)"), c.redo ? 1 : 0) << terminal();
    EXPECT_EQ(xqmnz::numnwalnz - grown, c.redo ? 1 : 0);
    EXPECT_FALSE(xqlg1::luop);
    expect_close(solution(), x);
    xqrun1::usoebc = false;
  }
}

// The old LU file whose closure the run read at the start, edited since: its decomposition is not
// read; the run stops with an E- line naming the file.
TEST_F(Classic, AnOldLuFileChangedSinceTheClosureWasReadStopsTheRun) {
  use(six());
  const std::string name = dir.file("changed.lu");
  new_lu_file(name);
  load_store();
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  xqun1::envun = old_seq(name);
  note_input_file(name, xqun1::envun, "LU file");
  std::ofstream(name, std::ios::binary | std::ios::app) << '\0';
  xqrun1::usoebc = true;
  EXPECT_EQ(stops([&] { classic_solve::old_lu_file_fits(xqmnz::mmnz1 + 1, xqmnz::mmnz + 1, errmes); }), 1)
      << terminal();
  EXPECT_EQ(errmes.trimmed(), ErrorText("E-LU file changed during the run: " + name).trimmed());  // as the buffer holds it
  EXPECT_FALSE(fio::is_connected(xqun1::envun));
  xqrun1::usoebc = false;
}

// The space check of an old LU file against the store: an MA48 file of exactly the store's size fits; an MA28
// file without an LHS copy needs more than its factors (equal is too small); debug switch 129 forces a new
// allocation while the store has grown at most once.
TEST_F(Classic, OldLuFileSpaceCheck) {
  struct Case {
    bool use48;
    std::int32_t less;  // the store's size below the file's factor count
    std::int32_t debug129;
    bool fits;
  };
  const std::vector<Case> cases = {{true, 0, 0, true},  {true, 1, 0, false}, {false, 0, 0, false},
                                   {false, -1, 0, true}, {true, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.use48 ? "MA48" : "MA28") << " less " << c.less << " debug " << c.debug129);
    use(six());
    const std::string name = dir.file(std::string("space-") + (c.use48 ? "48" : "28") + ".lu");
    new_lu_file(name);
    load_store();
    Settings st;
    st.use48 = c.use48;
    ASSERT_EQ(run(st), -1) << terminal();
    xqun1::envun = old_seq(name);
    bool luse48 = false;
    std::int32_t lunzf = 0;
    wqrnlu(xqun1::envun, luse48, lunzf, e);
    ASSERT_EQ(luse48, c.use48);
    kqrew(xqun1::envun, e);
    xqmnz::allmnz2("d", lunzf - c.less, lunzf - c.less, lunzf - c.less, e);  // the sizes alone matter here
    xqrun1::usoebc = true;
    xqdebg::debg[129] = c.debug129;
    nwnz::nwmnz = nwnz::nwmnz1 = 0;
    bool fits = true;
    EXPECT_EQ(stops([&] { fits = classic_solve::old_lu_file_fits(xqmnz::mmnz1 + 1, xqmnz::mmnz + 1, errmes); }), -1)
        << terminal();
    EXPECT_EQ(fits, c.fits);
    if (!fits && c.debug129 == 0) {
      EXPECT_EQ(nwnz::nwmnz1, lunzf);
    }
    xqdebg::debg[129] = 0;
    xqrun1::usoebc = false;
    fio::close(xqun1::envun);
  }
}

// The decomposition of step 1 kept on the pivot work file under automatic accuracy is read back by a repeated first
// step (rustp1) in either form, with MA28's LHS copy for the residual checks.
TEST_F(Classic, RepeatedFirstStepReadsTheKeptDecomposition) {
  struct Case {
    bool use48, checks;  // checks: iterative refinement and the warning on badly satisfied equations
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
    const bool use48 = c.use48;
    SCOPED_TRACE(testing::Message() << use48 << " checks " << c.checks);
    xqpf1::itref = xqpf1::wrnens = c.checks;
    use(six());
    load_store();
    Settings st;
    st.use48 = use48;
    st.autacc = true;
    ASSERT_EQ(run(st), -1) << terminal();
    const std::vector<float> x = solution();
    // The repeated step takes its LHS from the Equations file.
    equations_file(std::string("repeat-") + (use48 ? "48" : "28") + ".eq4");
    load_store();
    st.rustp1 = true;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count(" (Read LU decomposition from PWK file.)"), 1) << terminal();
    EXPECT_EQ(count(" (Read LHS from PWK file.)"), !use48 && c.checks ? 1 : 0);
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
    expect_close(solution(), x);
  }
  xqpf1::itref = xqpf1::wrnens = true;
}

// Factors that do not fit a store of twice the LHS: the published MA48 routines (MA48A or MA48B out of room) and
// MA28A with its LHS copy park the LHS, enlarge the store and redo the step, which gives the ample store's x.
// MA28 without the copy cannot restore its LHS: advice and a stop.
TEST_F(Classic, StoreGrowthRedoesTheStep) {
  use(eight());
  const std::int32_t nz = static_cast<std::int32_t>(sys.entries.size()) - 4;  // without the shocked columns
  // The redone step factorises the LHS as it was parked: scaled or transposed once, not twice.
  struct Case {
    bool use48, scaleq, transpose;
  };
  for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{true, true, false},
                       Case{false, true, false}, Case{true, false, true}, Case{false, false, true}}) {
    SCOPED_TRACE(testing::Message() << (c.use48 ? "MA48" : "MA28") << " scaled " << c.scaleq << " transposed "
                                    << c.transpose);
    const bool use48 = c.use48;
    xq48or::use48orig = use48;
    load_store();
    Settings st;
    st.use48 = use48;
    st.scaleq = c.scaleq;
    st.transpose = c.transpose;
    ASSERT_EQ(run(st), -1) << terminal();
    const std::vector<float> want = solution();
    const std::int32_t before = xqmnz::numnwalnz;
    // MA48 steps first raise the store to the pattern check's minimum of n + 2 LHS entries, still short.
    load_store(use48 ? n() + 2 * nz : 2 * nz);
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_GE(xqmnz::numnwalnz - before, 1);
    EXPECT_EQ(count("(Redoing simulation with MMNZ allocation number " + std::to_string(before + 1) + ".)"), 1)
        << terminal();
    EXPECT_GE(xqmnz::mmnz, 2 * nz);
    expect_close(solution(), want);
    xq48or::use48orig = false;
  }
  // Factors of more than twice the LHS: MA28 without the copy has the whole store and still runs short.
  use(scattered(60, 3));
  xqpf1::itref = xqpf1::wrnens = false;
  load_store(2 * (static_cast<std::int32_t>(sys.entries.size()) - 20));
  Settings st;
  st.use48 = false;
  EXPECT_EQ(run(st), 1);
  EXPECT_EQ(count(" You need to increase MMNZ and MMNZ1 to at least"), 1) << terminal();
  EXPECT_EQ(count("software would increase these automatically for you.]"), 1);
  EXPECT_EQ(count("E-Must increase MMNZ or MMNZ1"), 1);
  xqpf1::itref = xqpf1::wrnens = true;
}

// Debug switch 2: the diagonal-block statistics of either family, whose block ends and factor counts agree with
// what the factorisation reports.
TEST_F(Classic, BlockStatisticsUnderDebugSwitchTwo) {
  xqdebg::debg[2] = 1;
  for (const bool use48 : {true, false}) {
    SCOPED_TRACE(use48);
    use(eight());
    load_store();
    Settings st;
    st.use48 = use48;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count("[Information about diagonal and off-diagonal blocks.] ----"), 1) << terminal();
    EXPECT_EQ(count("[End of info about diagonal and off-diagonal blocks.] ----"), 1);
    EXPECT_EQ(count(use48 ? " (Largest non-triangular diag block is of order "
                          : " (Total number of nonzeros in diag blocks after LU decomp is "),
              1);
    EXPECT_EQ(count(" (Largest number of nonzeros in "), use48 ? 2 : 1);
  }
  xqdebg::debg[2] = 0;
}

int convergence_warnings() {
  if (!termination::warning_count.hash_entries) return 0;
  return kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("convergence"), 0);
}

// Pass variation: only a sum strictly outside [prevas/2, 2 prevas] warns (so prevas 0 with a nonzero solution
// does); a Newton correction never warns but reports its size.
TEST_F(Classic, PassVariationBounds) {
  load_store();
  Settings st;
  ASSERT_EQ(run(st), -1) << terminal();
  const float curas = prevas;
  ASSERT_GT(curas, 0.0f);
  struct Case {
    const char* what;
    float prevas;
    std::string newtan;
    bool warns;
  };
  const std::vector<Case> cases = {{"at half", 2.0f * curas, " ", false},
                                   {"at twice", 0.5f * curas, " ", false},
                                   {"just above twice", 0.49f * curas, " ", true},
                                   {"from zero", 0.0f, " ", true},
                                   {"Newton", 0.0f, "n", false}};
  const auto newton_hook = lu_hooks::xqnwsh;
  lu_hooks::xqnwsh = [](std::string_view, std::int32_t, FArrayView<const FixedText<15>, 1>,
                        FArrayView<const std::int32_t, 1>, std::int32_t, std::int32_t, FArrayView<float, 1>,
                        ErrorText&) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load_store();
    Settings s2;
    s2.kstepa = 2;
    s2.npassa = 3;
    s2.prevas = c.prevas;
    s2.newtan = c.newtan;
    const int warnings = convergence_warnings();
    ASSERT_EQ(run(s2), -1) << terminal();
    EXPECT_EQ(count(" %%WARNING. Variation in endogenous values between this"), c.warns ? 1 : 0) << terminal();
    EXPECT_EQ(std::string(errmes.trimmed()), c.warns ? "W-Variation in solutions between passes" : "");
    EXPECT_EQ(convergence_warnings() - warnings, c.warns ? 1 : 0);
    EXPECT_EQ(count(" Sum of absolute values of endogenous variables for Newton correction is "),
              c.newtan == "n" ? 1 : 0);
    if (c.newtan != "n") {
      EXPECT_EQ(prevas, curas);
    }
  }
  lu_hooks::xqnwsh = newton_hook;
}

// The pivot work file after the last step of the simulation: deleted, kept under debug switch 124, left open
// under automatic accuracy and rewound in an approximate complementarity run.
TEST_F(Classic, PivotWorkFileAfterTheLastStep) {
  struct Case {
    const char* what;
    bool autacc, approx;
    std::int32_t debug124;
    bool open, exists;
  };
  for (const Case c : {Case{"plain", false, false, 0, false, false}, Case{"switch 124", false, false, 1, false, true},
                       Case{"automatic accuracy", true, false, 0, true, true},
                       Case{"approximate run", false, true, 0, true, true}}) {
    SCOPED_TRACE(c.what);
    use(six());
    const std::string name = dir.file(std::string("pivots-") + sys.name + ".pwk");
    xqlg1::pwkop = true;
    xqdebg::debg[124] = c.debug124;
    cplog1::cpdoap = c.approx;
    load_store();
    Settings st;
    st.npassa = 1;
    st.autacc = c.autacc;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(fio::is_connected(xqun1::pwkun), c.open);
    EXPECT_EQ(xqlg1::pwkop, c.open);
    EXPECT_EQ(std::filesystem::exists(name), c.exists);
    xqdebg::debg[124] = 0;
    cplog1::cpdoap = false;
  }
}

// Structurally singular systems: p = u1, p = u2, q = u3 with u2 exogenous and u3 endogenous (columns p, q, u3;
// shocks on u1 and u2) has rank 2 and no empty row.
class Singular : public Classic {
 protected:
  void SetUp() override {
    Classic::SetUp();
    lu_hooks::kqeqn1 = [](std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText&) {
      const std::string t = "E" + std::to_string(i);
      std::fill(name.begin(), name.end(), ' ');
      std::copy(t.begin(), t.end(), name.begin());
      len = static_cast<std::int32_t>(t.size());
    };
    lu_hooks::eqdvlh = [](std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText&) {
      static const std::vector<std::string> names = {"p", "q", "u3", "a", "b", "c", "d"};
      const std::string& t = names[static_cast<std::size_t>(p - 1) + (vqinc1::totrow == 4 ? 3 : 0)];
      std::fill(name.begin(), name.end(), ' ');
      std::copy(t.begin(), t.end(), name.begin());
      len = static_cast<std::int32_t>(t.size());
    };
    termination_types::activate_error_handling("xqvqeqb1_sing");
  }
  void TearDown() override {
    termination_types::deactivate_error_handling("xqvqeqb1_sing");
    Classic::TearDown();
  }
  static System pqu() { return {"pqu", 3, {{1, 1, 1.0f}, {2, 1, 1.0f}, {3, 2, 1.0f}, {3, 3, -1.0f}, {1, 4, -1.0f},
                                           {2, 5, -1.0f}}, {2.0f, 5.0f}}; }
  // Four columns a, b, c, d of rank 2: a alone in rows 1 to 3, b, c and d in row 4.
  static System rank_two() {
    return {"abcd", 4, {{1, 1, 1.0f}, {2, 1, 2.0f}, {3, 1, 3.0f}, {4, 2, 1.0f}, {4, 3, 1.0f}, {4, 4, 1.0f},
                        {1, 5, -1.0f}, {4, 5, -1.0f}}, {1.0f}};
  }
  std::int32_t solution_file() {
    const std::int32_t u = har_file(dir.file(std::string("sol-") + sys.name + ".sl4"), "new");
    xqun1::slnun = u;
    return u;
  }
  std::vector<std::string> strings(std::int32_t u, std::string_view header) {
    fio::close(u);
    const std::int32_t r = har_file(dir.file(std::string("sol-") + sys.name + ".sl4"), "old");
    std::vector<FixedText<128>> got(4);
    std::int32_t ns = 0, chl = 0;
    std::array<char, 70> ln{};
    getcvn(r, header, TextArraySpan(std::span<FixedText<128>>(got)), 4, 1, ns, chl, ln, e);
    fio::close(r);
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < ns; ++i) out.emplace_back(got[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
};

// At the first step with the statement the modified system is solved: E2 becomes u3 = 0, so p = u1 and q = u3 = 0,
// the names go to the Solution file and the run becomes one Euler step; without it the advice and the error return;
// at step 2 the error return alone.
TEST_F(Singular, OneDeficiencyEitherFamily) {
  struct Case {
    bool use48, stsgse;
    std::int32_t kstepa;
    bool checks = true;  // iterative refinement and the warning on badly satisfied equations
  };
  xqpf1::rupiv = false;  // no earlier step whose pivots step 2 could reuse
  for (const Case c : {Case{true, true, 1}, Case{false, true, 1}, Case{false, true, 1, false}, Case{true, false, 1},
                       Case{false, false, 1}, Case{true, true, 2}, Case{false, true, 2}}) {
    SCOPED_TRACE(testing::Message() << (c.use48 ? "MA48" : "MA28") << " stsgse " << c.stsgse << " step "
                                    << c.kstepa << " checks " << c.checks);
    xqpf1::itref = xqpf1::wrnens = c.checks;
    use(pqu());
    const std::int32_t sol = solution_file();
    orsng::stsgse = c.stsgse;
    orsng::orsing = false;
    load_store();
    Settings st;
    st.use48 = c.use48;
    st.kstepa = c.kstepa;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count(" Structural rank is 2. Hence rank deficiency is 1."), 1) << terminal();
    // Which of E1 and E2 goes, and which of q and u3 is set, is the transversal's choice.
    const auto named = [&](const std::string& head, const std::vector<std::string>& names) {
      for (const std::string& n : names)
        if (count(head + "\"" + n + "\"") == 1) return n;
      return std::string("none");
    };
    const std::string row = named(" Equation ", {"E1", "E2"}), col = named("  to solve for variable ", {"q", "u3"});
    EXPECT_NE(row, "none") << terminal();
    EXPECT_NE(col, "none") << terminal();
    EXPECT_EQ(count(" Equation \"" + row + "\" would not be used."), 1);
    const bool modified = c.stsgse && c.kstepa == 1;
    EXPECT_EQ(count("\"structurally singular solve modified equations = yes ;\""), !c.stsgse && c.kstepa == 1 ? 1 : 0);
    EXPECT_EQ(orsng::orsing, modified);
    if (modified) {
      EXPECT_TRUE(errmes.blank()) << errmes.view();
      EXPECT_EQ(count(" Have modified the 1 equations above and will now"), 1);
      // The equation left of p = u1 and p = u2 gives p; q = u3 = 0.
      expect_close(solution(), {row == "E1" ? 5.0f : 2.0f, 0.0f, 0.0f});
      EXPECT_EQ(std::string(vqinc1::method.trimmed()), "euler");
      EXPECT_EQ(vqinc5::nmstsl, 1);
      EXPECT_EQ(strings(sol, "STSE"), std::vector<std::string>{row});
      EXPECT_EQ(strings(sol, "STSV"), std::vector<std::string>{col});
    } else {
      EXPECT_EQ(std::string(errmes.trimmed()), "E-LHS structurally singular");
      EXPECT_EQ(count("  (ERROR RETURN FROM ROUTINE: XQSIM)"), 1) << terminal();
      fio::close(sol);
    }
  }
  xqpf1::rupiv = xqpf1::itref = xqpf1::wrnens = true;
  orsng::stsgse = orsng::orsing = false;
}

// Two deficiencies: the headed lists (variables indented by three blanks, equations by two, then a blank line),
// and the modified system solves.
TEST_F(Singular, TwoDeficiencies) {
  for (const bool use48 : {true, false}) {
    SCOPED_TRACE(use48);
    use(rank_two());
    const std::int32_t sol = solution_file();
    orsng::stsgse = true;
    load_store();
    Settings st;
    st.use48 = use48;
    ASSERT_EQ(run(st), -1) << terminal();
    EXPECT_EQ(count("   to solve for the following 2 variables."), 1) << terminal();
    EXPECT_EQ(count(" The following 2 equations would not be used."), 1);
    const std::vector<std::string> rows = strings(sol, "STSE"), cols = strings(sol, "STSV");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(cols.size(), 2u);
    for (const std::string& r : rows) EXPECT_EQ(count("  " + r), 1) << r;  // also "  E4" is never listed
    for (const std::string& v : cols) EXPECT_EQ(count("   " + v), 1) << v;
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "E4") == rows.end());
    EXPECT_TRUE(errmes.blank()) << errmes.view();
    EXPECT_EQ(count(" Have modified the 2 equations above and will now"), 1);
    // Two of b, c, d are set to 0 and the third is 1 (row 4); a comes from the one of rows 1 to 3 left, whose
    // right-hand side is 1 for row 1 and 0 otherwise.
    const std::vector<float> x = solution();
    const bool row1_left = std::find(rows.begin(), rows.end(), "E1") == rows.end();
    std::vector<float> want = {row1_left ? 1.0f : 0.0f, 1.0f, 1.0f, 1.0f};
    for (const std::string& v : cols) {
      ASSERT_TRUE(v == "b" || v == "c" || v == "d") << v;
      want[static_cast<std::size_t>(v[0] - 'a')] = 0.0f;
    }
    expect_close(x, want);
  }
  orsng::stsgse = orsng::orsing = false;
}

// A second singularity in the same call stops the run.
TEST_F(Singular, SingularAgainStops) {
  use(pqu());
  load_store();
  std::int32_t lhsnz = 4, npassa = 1;
  bool autacc = false;
  vqinc5::ikeep1(5 * 3 + 1) = 2;
  vqinc5::iww(5 * 3 + 1 + 2) = 3;
  orsng::orsing = true;
  orsng::stsgse = true;
  expect_stop([&] { singular_systems::structurally_singular(true, 2, true, lhsnz, npassa, autacc, errmes); }, 4,
              "E-Structurally singular again");
  orsng::stsgse = orsng::orsing = false;
}

}  // namespace
