// The work-file pairs of the simulation arrays: park, one entry left, restore, values equal;
// each with its option on and off; single columns of the multi-step solutions; the count checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace vqinc5;

// Fills the simulation arrays with values that encode their position, sends them through the
// routines that write them to work files and release them, then checks sizes and values after they
// are brought back. Each family of arrays has its own unit and its own option flag in xqmemwf, and
// the files lie in a scratch directory owned by the fixture. A fresh row calls fresh_tables first,
// then open_work_files and all_options, and only then allocates. Counts such as tbcol, tnummv and
// tlval must be set before the write, because they limit what is stored.
class Swap : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    open_work_files();
  }
  void TearDown() override {
    // The units are closed before the scratch directory, a member, is destroyed after this method.
    for (int u = 81; u <= 85; ++u) fio::close(u);
    TablesTest::TearDown();
  }
  void open_work_files() {
    int u = 81;
    // The units are numbered 81 to 85 in this order, and each number is stored in the variable
    // through which the swap routines find their file.
    for (std::int32_t* unit : {&xqmemwf::mstsolwkun, &xqmemwf::sol1wkun, &xqmemwf::mvwkun, &xqmemwf::fgawkun,
                               &xqmemwf::simwkun}) {
      fio::OpenSpec s;
      s.file = dir.file("wk" + std::to_string(u));
      // Every reopening starts from an empty file; the size checks in rows with the option off
      // rely on that.
      s.status = fio::Status::replace;
      s.form = fio::Form::unformatted;
      ASSERT_EQ(fio::open(u, s), 0);
      *unit = u++;
    }
  }
  void all_options(bool on) {
    xqmemwf::usemstsolwk = xqmemwf::usesol1wk = xqmemwf::usemvwk = xqmemwf::usefgawk = xqmemwf::usesimwk = on;
  }
  std::int64_t file_size(std::int32_t unit) {
    // Records may still sit in a buffer, and the size would then come out too small.
    fio::flush_all();
    return fio::inquire_unit(unit).size;
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  // Two subtotal slots, three calculations, columns of 5 with 4 in use.
  void multistep_solutions() {
    // The slot dimension is mmsbt + 1, so 1 gives two slots. With 5 columns and 3 calculations the
    // array has 5 * 2 * 3 = 30 entries.
    mmsbt = 1;
    nsubto = 1;
    dmstsl = 3;
    mbncol = 5;
    // One less than mbncol, so the fifth column is never written to the file and its loss can be
    // seen after a restore.
    tbcol = 4;
    all_mstsol(mbncol, e);
    for (int s = 1; s <= 2; ++s)
      for (int m = 1; m <= 3; ++m)
        for (int i = 1; i <= 5; ++i) mstsol(i, s, m) = value(i, s, m);
  }
  // The digits show the position: slot 2, calculation 3, column 4 gives 234, so a swapped index or
  // wrong record is visible at once.
  static float value(int i, int s, int m) { return static_cast<float>(100 * s + 10 * m + i); }
  ScratchDir dir;
  ErrorText e;
};

TEST_F(Swap, MultiStepSolutionsParkedAndRestored) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    fresh_tables();
    open_work_files();
    all_options(on);
    multistep_solutions();
    xqwdmstsol(tbcol, 0, e);
    EXPECT_EQ(dim1_mstsol, on ? 1 : 5);
    // One column is left for each of the 2 slots and 3 calculations, which makes 6.
    EXPECT_EQ(mstsol.size(), on ? 6 : 30);
    EXPECT_EQ(file_size(xqmemwf::mstsolwkun) > 0, on);
    // Stays -1 when the option is off, since the count is only set by a real read.
    std::int32_t n = -1;
    xqarmstsol(true, n, 0, e);
    EXPECT_EQ(n, on ? 4 : -1);
    ASSERT_EQ(dim1_mstsol, 5);
    for (int s = 1; s <= 2; ++s)
      for (int m = 1; m <= 3; ++m)
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(mstsol(i, s, m), on && i == 5 ? 0.0F : value(i, s, m));
    // Brought back without reading: zeros.
    xqarmstsol(false, n, 0, e);
    // With the option off the array was never given up, so its values stand.
    EXPECT_EQ(mstsol(1, 1, 1), on ? 0.0F : value(1, 1, 1));
    EXPECT_FALSE(is_error(e));
  }
}

TEST_F(Swap, MultiStepDebugPrintWithTheOptionOff) {
  multistep_solutions();
  cap.terminal.clear();
  // The 1 asks for the debug print, which appears although nothing is parked; 234 is the last
  // column in use of slot 2, calculation 3.
  xqwdmstsol(tbcol, 1, e);
  EXPECT_NE(terminal().find("234.00000"), std::string::npos) << terminal();
  EXPECT_EQ(dim1_mstsol, 5);
}

TEST_F(Swap, ReadPartFromFileAndFromMemory) {
  struct Case {
    std::int32_t slot, calc;
  };
  const Case cases[] = {{1, 1}, {2, 1}, {1, 3}, {2, 3}};
  for (bool on : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(on) + " " + std::to_string(c.slot) + "," + std::to_string(c.calc));
      fresh_tables();
      open_work_files();
      all_options(on);
      multistep_solutions();
      xqwdmstsol(tbcol, 0, e);
      tbcol = 3;  // a file read sets it to the stored count again
      // Two entries longer than the stored count, so that the filler -1 shows that nothing is
      // written past the count.
      std::vector<float> work(6, -1.0F);
      readpartmstsol(c.slot, c.calc, 6, work, e);
      // From the file come the 4 columns stored at parking time; from memory only the 3 that tbcol
      // now allows.
      const int n = on ? 4 : 3;
      EXPECT_EQ(tbcol, n);
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(work[static_cast<std::size_t>(i - 1)], i <= n ? value(i, c.slot, c.calc) : -1.0F);
    }
  }
}

TEST_F(Swap, ReadPartChecks) {
  struct Case {
    std::int32_t slot, calc, dim;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 3, "E-DimWorkArray is too small"},
      {2, 1, 5, "E-ThisSubto or ThisMSTSL out of expected range"},  // nsubto+2 although mmsbt is larger
      {0, 1, 5, "E-ThisSubto or ThisMSTSL out of expected range"},
      {1, 4, 5, "E-ThisSubto or ThisMSTSL out of expected range"},
      {1, 0, 5, "E-ThisSubto or ThisMSTSL out of expected range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fresh_tables();
    // The error text is a fixture member and would still hold the message of the previous row.
    e = "";
    multistep_solutions();
    // Must follow multistep_solutions, which sets it to 1. With 0 the only valid slot is 1, and
    // the calculations run from 1 to 3.
    nsubto = 0;
    std::vector<float> work(5);
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { readpartmstsol(c.slot, c.calc, c.dim, work, e); }), 4);
    EXPECT_NE(terminal().find(c.text), std::string::npos);
    EXPECT_NE(terminal().find("ReadPartMSTSOL"), std::string::npos);
  }
}

TEST_F(Swap, OneStepSolutionsByMethod) {
  for (const char* method : {"euler", "gragg", "midpt"}) {
    for (bool doread : {true, false}) {
      SCOPED_TRACE(std::string(method) + (doread ? " read" : " fresh"));
      fresh_tables();
      open_work_files();
      all_options(true);
      // The two-step methods gragg and midpt also park lstsol; for euler it stays in memory at
      // full size.
      const bool two = std::string(method) != "euler";
      mmsbt = 1;
      mbncol = 3;
      all_sol1(3, e);
      all_lstsol(3, e);
      for (int i = 1; i <= 3; ++i) {
        fulsol(i) = static_cast<float>(i);
        cpmsol(i) = static_cast<float>(10 * i);
        lstsol(i, 1) = static_cast<float>(100 * i);
        lstsol(i, 2) = static_cast<float>(200 * i);
      }
      xqwdsol1(3, method, e);
      EXPECT_FALSE(fulsol.allocated());
      EXPECT_FALSE(cpmsol.allocated());
      // lstsol is cut down to one row holding lstsol_unset instead of being released like the
      // other two arrays.
      EXPECT_EQ(lstsol.size(1), two ? 1 : 3);
      if (two) {
        EXPECT_EQ(lstsol(1, 2), lstsol_unset);
      }
      std::int32_t n = 0;
      // Without reading, the arrays return at full size but fulsol and cpmsol hold zeros, and
      // parked lstsol values are replaced by lstsol_unset.
      xqarsol1(doread, n, method, e);
      ASSERT_EQ(fulsol.size(), 3);
      ASSERT_EQ(lstsol.size(1), 3);
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(fulsol(i), doread ? static_cast<float>(i) : 0.0F);
        EXPECT_EQ(cpmsol(i), doread ? static_cast<float>(10 * i) : 0.0F);
        // Other methods leave lstsol alone; the two-step ones bring it back or start it unset.
        EXPECT_EQ(lstsol(i, 2), !two || doread ? static_cast<float>(200 * i) : lstsol_unset);
      }
    }
  }
  // Option off: nothing re-created.
  fresh_tables();
  std::int32_t n = 0;
  xqarsol1(true, n, "euler", e);
  EXPECT_FALSE(fulsol.allocated());
}

TEST_F(Swap, MovingValuesAndFgaNames) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    fresh_tables();
    open_work_files();
    all_options(on);
    allmv(3, e);
    tnummv = 3;
    for (int i = 1; i <= 3; ++i) {
      mvmaxp(i) = 1.5F * static_cast<float>(i);
      mvmeac(i) = -static_cast<float>(i);
      mvsint(i) = 7 * i;
      mvxtpc(i) = "x";
    }
    // The arrays are released whatever the option says. With it off nothing was written, so xqarmv
    // can only return three zeroed entries.
    xqwdmv(e);
    EXPECT_FALSE(mvmaxp.allocated());
    EXPECT_FALSE(mvxtpc.allocated());
    xqarmv(true, e);
    ASSERT_EQ(mvmaxp.size(), 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(mvmaxp(i), on ? 1.5F * static_cast<float>(i) : 0.0F);
      EXPECT_EQ(mvmeac(i), on ? -static_cast<float>(i) : 0.0F);
      EXPECT_EQ(mvsint(i), on ? 7 * i : 0);
      EXPECT_EQ(mvxtpc(i) == "x", on);
    }

    allfga(4, e);
    // Three of the four allocated names are in use, and three is the size the array has when it
    // comes back.
    tvnfga = 3;
    vnfga(1) = "pm";
    vnfga(3) = "qgdp";
    xqwfga(e);
    EXPECT_TRUE(vnfga.allocated());
    // xqwfga writes without releasing, so the array has to be freed here before xqarfga can
    // allocate it.
    dalfga();
    tvnfga = 3;
    xqarfga(true, e);
    EXPECT_EQ(vnfga.size(), 3);
    EXPECT_EQ(vnfga(1) == "pm" && vnfga(3) == "qgdp", on);
    EXPECT_FALSE(is_error(e));
  }
  fresh_tables();
  // With no moving values the arrays are still created, with one entry.
  tnummv = 0;
  xqarmv(false, e);
  EXPECT_EQ(mvmaxp.size(), 1);
  EXPECT_EQ(mvsint.size(), 1);
}

// The halves alone: the write half leaves the arrays as they are, the read half brings back what it
// wrote over values changed since; with the option off neither touches the file or the arrays.
TEST_F(Swap, MovingValuesAndFgaNamesByHalves) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    fresh_tables();
    open_work_files();
    all_options(on);
    allmv(2, e);
    tnummv = 2;
    mvmaxp(1) = 3.5F;
    mvsint(2) = 9;
    mvxtpc(2) = "x";
    xqwmvk(e);
    EXPECT_EQ(mvmaxp(1), 3.5F);
    EXPECT_EQ(file_size(xqmemwf::mvwkun) > 0, on);
    // Overwritten between the two halves, so that the value found afterwards tells whether the
    // file was read: 3.5 if so, -1 if not.
    mvmaxp(1) = -1.0F;
    mvsint(2) = 0;
    mvxtpc(2) = "";
    xqrmvk(e);
    EXPECT_EQ(mvmaxp(1), on ? 3.5F : -1.0F);
    EXPECT_EQ(mvsint(2), on ? 9 : 0);
    EXPECT_EQ(mvxtpc(2) == "x", on);

    allfga(2, e);
    tvnfga = 2;
    vnfga(2) = "qgdp";
    xqwfga(e);
    vnfga(2) = "pm";
    xqrfga(e);
    EXPECT_EQ(vnfga(2) == "qgdp", on);
    EXPECT_FALSE(is_error(e));
  }
}

// Sizes of the simulation arrays in the tests below.
void simulation_arrays(std::int32_t tl, ErrorText& e) {
  mmsbt = 0;
  mbncol = 4;
  // Three solution columns are in use out of four allocated, so only entries 1 to 3 have to
  // survive parking.
  tbcol = 3;
  tlval = tl;
  // The previous-level arrays need at least one entry even when there are no levels.
  alllva(std::max(tl, 1), true, e);
  allbnc(4, e);
  allmnc(5, e);
  for (int i = 1; i <= tl; ++i) {
    prelev(i) = static_cast<float>(i);
    pstlvi(i) = static_cast<float>(-i);
  }
  for (int i = 1; i <= 4; ++i) {
    endsol(i) = 0.5F * static_cast<float>(i);
    pndsol(i) = 2.0F * static_cast<float>(i);
  }
  for (int i = 1; i <= 5; ++i) {
    lhsmap(i) = 6 - i;
    cpfsol(i) = 0.25F * static_cast<float>(i);
    cpxnap(i) = i % 2 ? "x" : "n";
    cpshap(i) = i == 2 ? "y" : "n";
  }
}

TEST_F(Swap, SimulationArraysParkedAndRestored) {
  for (std::int32_t tl : {2, 0}) {
    SCOPED_TRACE(tl);
    fresh_tables();
    open_work_files();
    all_options(true);
    simulation_arrays(tl, e);
    xqwdsimwk(4, true, e);
    // Cut to one entry rather than released, also when there were no levels.
    EXPECT_EQ(prelev.size(), 1);
    for (bool gone : {endsol.allocated(), pndsol.allocated(), env.allocated(), xshoc3.allocated(), lhsmap.allocated(),
                      cpshap.allocated(), cpfsol.allocated()})
      EXPECT_FALSE(gone);
    EXPECT_TRUE(colptr.allocated());
    EXPECT_TRUE(shenv.allocated());
    xqarsimwk(4, e);
    ASSERT_EQ(prelev.size(), std::max(tl, 1));
    for (int i = 1; i <= tl; ++i) {
      EXPECT_EQ(prelev(i), static_cast<float>(i));
      EXPECT_EQ(pstlvi(i), static_cast<float>(-i));
    }
    ASSERT_EQ(endsol.size(), 4);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pndsol(i), 2.0F * static_cast<float>(i));
    ASSERT_EQ(lhsmap.size(), 5);
    ASSERT_EQ(xshock.size(), 5);
    // The column maps are stored up to the total of 4 passed to both calls, although 5 are
    // allocated; entry 5 is therefore not compared.
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(lhsmap(i), 6 - i);
      EXPECT_EQ(cpfsol(i), 0.25F * static_cast<float>(i));
      EXPECT_EQ(cpxnap(i), i % 2 ? "x" : "n");
      EXPECT_EQ(cpshap(i), i == 2 ? "y" : "n");
    }
    EXPECT_FALSE(is_error(e));
  }
  // Option off: nothing happens.
  fresh_tables();
  simulation_arrays(2, e);
  xqwdsimwk(4, true, e);
  EXPECT_TRUE(endsol.allocated());
  EXPECT_EQ(prelev.size(), 2);
}

TEST_F(Swap, SimulationArrayCountChecks) {
  struct Case {
    const char* text;
    std::function<void(std::int32_t&)> change;  // between park and restore; gets TOTCOL
  };
  // Parking stores 2, 3 and 4 for these counts. Each row alters one of them before the restore,
  // which must compare it with the file and stop.
  const Case cases[] = {
      {"E-NHERE,TLVAL problem", [](std::int32_t&) { tlval = 3; }},
      {"E-NHERE,TBCOL problem", [](std::int32_t&) { tbcol = 2; }},
      {"E-NHERE,TOTCOL problem", [](std::int32_t& totcol) { totcol = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fresh_tables();
    open_work_files();
    all_options(true);
    e = "";
    simulation_arrays(2, e);
    std::int32_t totcol = 4;
    xqwdsimwk(totcol, true, e);
    c.change(totcol);
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { xqarsimwk(totcol, e); }), 4);
    EXPECT_NE(terminal().find(c.text), std::string::npos);
    EXPECT_NE(terminal().find("XQARSIMWK"), std::string::npos);
  }
}

TEST_F(Swap, SimulationArraysReleasedWithoutWriting) {
  all_options(true);
  simulation_arrays(2, e);
  // With false as the second argument the arrays are released and the file stays empty.
  xqwdsimwk(4, false, e);
  EXPECT_EQ(file_size(xqmemwf::simwkun), 0);
  EXPECT_FALSE(endsol.allocated());
  // A second release finds the arrays gone.
  cap.terminal.clear();
  EXPECT_NE(status_of([&] { xqwdsimwk(4, false, e); }), -1);
  EXPECT_NE(terminal().find("Trying to deallocate something not allocated."), std::string::npos);
}

}  // namespace
