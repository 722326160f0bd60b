// The tuning run of the own-LU settings: analysis and factorisation timed for five column filters and five
// search depths, and the recommended settings.
#include <array>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/platform/platform.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/alloc_check.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace xqsim_kq {

namespace {

using lu_lines::i0;
using lu_lines::re;
using lu_lines::say;

// Searches for fast own-LU settings in two rounds: first the column filters are timed, then, with
// the fastest filter fixed, the search depths. That makes ten tests instead of the twenty-five
// that all pairs would need, so the recommended pair is the best along this path and not
// necessarily the best of all pairs. The settings under test are passed through the globals in
// m_ma50flo, and the matrix through the store. Since a factorisation overwrites the store,
// run_test puts the saved LHS back before each analysis.
constexpr std::array<float, 5> kEpsCol = {0.005F, 0.01F, 0.02F, 0.05F, 0.1F};
// Must stay in the same order as kEpsCol: one index picks the value used and the text printed for
// it.
constexpr std::array<std::string_view, 5> kEpsText = {"0.005", "0.01", "0.02", "0.05", "0.1"};
constexpr std::array<std::int32_t, 5> kDepth = {32, 64, 128, 256, 512};

// The division is done in double and narrowed only at the end, so large tick counts do not lose
// digits first. At 1000000 ticks a second, 2500000 ticks give 2.5.
float seconds(std::int64_t ticks) {
  return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(platform::tick_rate()));
}

// The LHS copies that every test starts from.
struct Copies {
  // The vectors must hold at least lhsnz elements before save() or restore() runs, as neither
  // resizes them. The store counts from 1 and the vectors from 0, hence the k - 1.
  std::vector<std::int32_t> row, col;
  std::vector<float> val;
  void save(std::int32_t lhsnz) {
    for (std::int32_t k = 1; k <= lhsnz; ++k) {
      row[static_cast<std::size_t>(k - 1)] = xqmnz::eqrow(k);
      col[static_cast<std::size_t>(k - 1)] = xqmnz::eqcol(k);
      val[static_cast<std::size_t>(k - 1)] = xqmnz::eqcoef(k);
    }
  }
  void restore(std::int32_t lhsnz) const {
    for (std::int32_t k = 1; k <= lhsnz; ++k) {
      xqmnz::eqrow(k) = row[static_cast<std::size_t>(k - 1)];
      xqmnz::eqcol(k) = col[static_cast<std::size_t>(k - 1)];
      xqmnz::eqcoef(k) = val[static_cast<std::size_t>(k - 1)];
    }
  }
};

struct Timed {
  // While factorised is false the factorisation time is still 0, so the total would look
  // deceptively fast; compare totals only when the flag is set.
  std::int64_t analysis = 0, factorisation = 0;
  bool factorised = false;
};

// One test: the LHS restored, analysed and (after a successful analysis) factorised, the factorisation
// repeated when the store grew; the times printed.
Timed run_test(std::int32_t lhsnz, const Copies& copies, FArrayView<std::int32_t, 1> info,
               FArrayView<std::int32_t, 1> icntl, FArrayView<float, 1> cntl, ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  const auto ccntl = FArrayView<const float, 1>(cntl.data(), cntl.layout());
  const auto cicntl = FArrayView<const std::int32_t, 1>(icntl.data(), icntl.layout());
  FArray<std::int32_t, 1> lindepj;
  float rinfo = 0.0F;
  const auto analyse = [&] {
    // The copying back happens inside the timed stretch, so the analysis time includes it, equally
    // for each setting.
    copies.restore(lhsnz);
    ma48mod::program_analysis().attempt_reuse = false;
    ma48mod::ma48a_clean(n, n, lhsnz, 1, xqmnz::mmnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(),
                         vqinc5::ikeep1.view(), ccntl, cicntl, info, rinfo, lindepj);
  };
  const auto factorise = [&] {
    std::int32_t job = 1;
    ma48bg(n, n, lhsnz, job,
           FArrayView<const std::int32_t, 1>(xqmnz::eqcol.view().data(), xqmnz::eqcol.view().layout()),
           vqinc5::ikeep1.view(), ccntl, cicntl, vqinc5::simrw.view(), vqinc5::iww.view(), info, rinfo,
           xqdebg::mmdebg, FArrayView<const std::int32_t, 1>(xqdebg::debg_view().data(), xqdebg::debg_view().layout()),
           errmes);
  };
  Timed t;
  std::int64_t c0 = platform::tick_count();
  analyse();
  std::int64_t c1 = platform::tick_count();
  t.analysis = c1 - c0;
  say("    Analysis time      =  ", re(seconds(t.analysis)));
  // A failed analysis leaves no layout in KEEP: nothing to factorise.
  if (info(1) < 0) {
    say("    Analysis failed with INFO(1) = ", i0(info(1)), "; no factorisation for this value.");
    return t;
  }
  // Sizes before the factorisation, to detect that ma48bg had to enlarge the store.
  const std::int32_t mmnz0 = xqmnz::mmnz, mmnz10 = xqmnz::mmnz1;
  c0 = platform::tick_count();
  factorise();
  c1 = platform::tick_count();
  if (xqmnz::mmnz > mmnz0 || xqmnz::mmnz1 > mmnz10) {
    say(" Redoing this value with new mmnz as reallocations were performed");
    // The first factorisation has overwritten the LHS, so it must be restored and analysed again
    // before a second try. Only the second factorisation is timed: if the first took 900 ticks
    // with the growth and the second 600, 600 is recorded. The analysis time stays that of the
    // first analysis.
    analyse();
    c0 = platform::tick_count();
    factorise();
    c1 = platform::tick_count();
  }
  t.factorisation = c1 - c0;
  t.factorised = true;
  say("    Factorisation time =  ", re(seconds(t.factorisation)));
  say("    Total Time         =  ", re(seconds(t.analysis + t.factorisation)));
  say("    Min MMNZ           =  ", i0(info(4)));
  return t;
}

}  // namespace

void optimize_factorization(std::int32_t lhsnz, float, FArrayView<std::int32_t, 1> info,
                            FArrayView<std::int32_t, 1> icntl, FArrayView<float, 1> cntl, ErrorText& errmes) {
  Copies copies;
  try {
    // At least one element is allocated, even when lhsnz is zero or negative.
    const auto len = static_cast<std::size_t>(std::max(lhsnz, 1));
    copies.row.assign(len, 0);
    copies.col.assign(len, 0);
    copies.val.assign(len, 0.0F);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("OPTIMIZE_FACTORIZATION");
  }
  copies.save(lhsnz);
  FArray<std::int64_t, 2> analtime1(7, 2), analtime2(5, 2);
  analtime1.fill(0);
  analtime2.fill(0);
  // Starting from the largest value lets the first successful test win. The indices start at 1 so
  // that the table lookups stay in range even if no test factorises.
  std::int64_t epsbest = std::numeric_limits<std::int64_t>::max(), depthbest = epsbest;
  std::int32_t epsbestind = 1, depthbestind = 1, savemmnz = 0;

  say("\\\\n\\\\n================ Starting KQLUEpsColFilter test ================\\\\n");
  say("    Note it is recommended to run this test with iz1=yes;");
  for (std::int32_t i = 1; i <= 5; ++i) {
    m_ma50flo::lu_eps_col = kEpsCol[static_cast<std::size_t>(i - 1)];
    say("\\\\n Testing KQLUEpsColFilter value of ", kEpsText[static_cast<std::size_t>(i - 1)]);
    const Timed t = run_test(lhsnz, copies, info, icntl, cntl, errmes);
    analtime1(i, 1) = t.analysis;
    analtime1(i, 2) = t.factorisation;
    // Strictly less, so on a tie the earlier and smaller filter is kept. Totals of 900, 700, 700,
    // 800 and 950 choose index 2, a filter of 0.01.
    if (t.factorised && t.analysis + t.factorisation < epsbest) {
      epsbest = t.analysis + t.factorisation;
      epsbestind = i;
    }
  }
  // The loop has left the last filter, 0.1, in the global. The winner must be put back before the
  // depth tests, which are run with it.
  m_ma50flo::lu_eps_col = kEpsCol[static_cast<std::size_t>(epsbestind - 1)];

  say("\\\\n================ Starting KQLUSearchDepth test ================\\\\n");
  for (std::int32_t j = 1; j <= 5; ++j) {
    m_ma50flo::lu_max_search = kDepth[static_cast<std::size_t>(j - 1)];
    say("\\\\n Testing KQLUSearchDepth value of ", i0(kDepth[static_cast<std::size_t>(j - 1)]));
    const Timed t = run_test(lhsnz, copies, info, icntl, cntl, errmes);
    analtime2(j, 1) = t.analysis;
    analtime2(j, 2) = t.factorisation;
    if (t.factorised && t.analysis + t.factorisation < depthbest) {
      depthbest = t.analysis + t.factorisation;
      depthbestind = j;
      // Taken in this round only, because here the best filter is already in force and the size
      // therefore belongs to the recommended pair. It must be copied now, as the next test
      // overwrites info.
      savemmnz = info(4);
    }
  }

  say("\\\\n Finished all values for testing\\\\n");
  say("\\\\n Recommended input settings are:\\\\n");
  say(" KQLUSearchDepth  = ", i0(kDepth[static_cast<std::size_t>(depthbestind - 1)]), ";");
  say(" KQLUEpsColFilter = ", kEpsText[static_cast<std::size_t>(epsbestind - 1)], ";");
  say(" start with mmnz  = ", i0(savemmnz), "; ! or larger");
}

}  // namespace xqsim_kq
