// Tests of the PNS preparation: the zero start, the copy of the ENS blocks with the subinterval
// number, the rejection paths of automatic accuracy and the stops; and the debug print of the steps.
#include "solver/subinterval_files.hpp"

#include <gtest/gtest.h>

#include "base/files/kq_files.hpp"
#include "base/fio/fio.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using solver_test::in;

class PnsFile : public solver_test::SubintervalRun {
 protected:
  // The ENS file with one block per column set: values k*10 + column, subtotals 1..N then 0.
  void write_ens(std::int32_t nsub, bool misorder = false) {
    ErrorText e;
    kqrew(xqun1::ensun, e);
    FArray<float, 1> v(vqinc5::mbncol);
    for (std::int32_t k = 1; k <= nsub + 1; ++k) {
      std::int32_t no = k <= nsub ? k : 0;
      if (misorder && k == 1) no = 0;
      subinterval_files::write_header(xqun1::ensun, "TEST", {no}, e);
      for (std::int32_t i = 1; i <= vqinc5::mbncol; ++i) v(i) = static_cast<float>(k * 10 + i);
      subinterval_files::write_vector(xqun1::ensun, vqinc5::mbncol, vqinc5::tbcol, in(v), e);
    }
  }
  // The blocks of the PNS file: (subtotal number, subinterval number, first value).
  std::vector<std::array<float, 3>> pns_blocks() {
    ErrorText e;
    kqrew(xqun1::pnsun, e);
    std::vector<std::array<float, 3>> out;
    FArray<float, 1> v(vqinc5::mbncol);
    for (std::int32_t k = 1; k <= vqinc5::nsubto + 1; ++k) {
      const std::vector<std::int32_t> h = subinterval_files::read_header(xqun1::pnsun, "TEST", 2, e);
      subinterval_files::read_vector(xqun1::pnsun, vqinc5::mbncol, v.view(), e);
      out.push_back({static_cast<float>(h[0]), static_cast<float>(h[1]), v(1)});
    }
    return out;
  }
  void ceps(bool autacc, bool accok, std::int32_t ksint) {
    ErrorText e;
    xqceps(vqinc5::mbncol, vqinc5::pndsol.view(), xqun1::ensun, xqun1::pnsun, xqlg1::ensop, xqlg1::pnsop,
           vqinc5::tbcol, vqinc5::nsubto, autacc, accok, ksint, e);
  }
};

TEST_F(PnsFile, ZeroStartCopyAndRejections) {
  setup({{1}, {1}});
  using B = std::vector<std::array<float, 3>>;
  ceps(false, false, 1);
  EXPECT_EQ(pns_blocks(), (B{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
  write_ens(2);
  ceps(false, false, 2);  // without automatic accuracy: the ENS file holds subinterval 1
  EXPECT_EQ(pns_blocks(), (B{{1, 1, 11}, {2, 1, 21}, {0, 1, 31}}));
  EXPECT_EQ(vqinc5::pndsol(2), 32.0F) << "the cumulative block is left in pndsol";
  ceps(true, true, 3);  // accepted subinterval 3 under automatic accuracy
  EXPECT_EQ(pns_blocks(), (B{{1, 3, 11}, {2, 3, 21}, {0, 3, 31}}));
  // A rejected later subinterval leaves the file as it was.
  write_ens(2);
  ErrorText e;
  kqrew(xqun1::ensun, e);
  subinterval_files::write_header(xqun1::ensun, "TEST", {7}, e);
  ceps(true, false, 4);
  EXPECT_EQ(pns_blocks(), (B{{1, 3, 11}, {2, 3, 21}, {0, 3, 31}}));
  // A rejected first subinterval writes the zero blocks again.
  vqinc5::pndsol.fill(5.0F);
  ceps(true, false, 1);
  EXPECT_EQ(pns_blocks(), (B{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(vqinc5::pndsol(1), 0.0F);
}

TEST_F(PnsFile, Stops) {
  setup({{1}});
  write_ens(1, true);
  expect_stop([&] { ceps(false, false, 2); }, 4, "E-Unexepcted SubtNoRead (ENSUN)");
  setup({{1}});
  ErrorText e;
  subinterval_files::write_header(xqun1::ensun, "TEST", {1}, e);
  FArray<float, 1> v(1);
  v(1) = 1.0F;
  subinterval_files::write_vector(xqun1::ensun, 1, 1, in(v), e);
  expect_stop([&] { ceps(false, false, 2); }, 4, "E-Expect TBCOL values on ENSUN");
  setup({{1}});
  xqlg1::ensop = false;
  expect_stop([&] { ceps(false, false, 1); }, 4, "E - ENSUN,PNSUN not open");
}

TEST_F(PnsFile, DebugPrintOfTheSteps) {
  setup();
  vqinc5::mbncol = vqinc5::tbcol + 1;
  vqinc5::fulsol.allocate(vqinc5::mbncol);
  vqinc5::fulsol(1) = 1.5F;
  vqinc5::fulsol(2) = -2.0F;
  vqinc5::mstsol(1, 1, 1) = 3.0F;
  vqinc5::mstsol(2, 1, 1) = 4.0F;
  const std::int32_t u = new_formatted("tiny.xac");
  ErrorText e;
  xqesl(u, 2, 4, 1, 1, e);
  clseq(u, "keep", e);
  EXPECT_EQ(text_lines("tiny.xac"),
            (std::vector<std::string>{"", "  ------> KSTEP =   2 NSTEP =   4", "", "  FULSOL", "   --> variable 'x1'",
                                      "     1.50000    ", "   --> variable 'y'", "    -2.00000    ", "", "  MSTSOL", "",
                                      "  ------> KSTEP =   2 NSTEP =   4", "   --> variable 'x1'", "     3.00000    ",
                                      "   --> variable 'y'", "     4.00000    "}));
  vqinc5::mbncol = vqinc5::tbcol;
  const std::int32_t w = new_formatted("tiny2.xac");
  expect_stop([&] { xqesl(w, 2, 4, 1, 1, e); }, 4, "E-Expect N1=MBNCOL-1 [1]");
}

}  // namespace
