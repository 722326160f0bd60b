// The equation pass's cost per row: rows per second through the row builder into the store (one
// entry per row, and five), the same rows entered one call of xqanz2w each, and a pass of a
// five-point fixture against one LU factorisation of the matrix it builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/bench_support.hpp"
#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/ma50_record.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/frames/submatrix_frame.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc5.hpp"

namespace {

namespace jq = jqxqcom1;
using submatrix_frame::RowBuilder;
using submatrix_frame::Submatrix;

// The run state, the LU's terminal lines dropped.
void start_up() { bench_support::quiet_start(); }

// One equation over sets 1 (nr) and 2 (nc), one variable over the same sets: a square block.
void tables(std::int32_t nr, std::int32_t nc, std::int64_t capacity) {
  start_up();
  ErrorText e;
  // Sets 1 and 2 take the sizes nr and nc, and the one equation and the one variable both run over
  // them. The block therefore has nr * nc rows and as many columns: 90,000 of each for a 300 by
  // 300 grid.
  jq::ssz.allocate(2);
  jq::ssz(1) = nr;
  jq::ssz(2) = nc;
  jq::numeq = jq::numvc = 1;
  jq::rowbf.allocate(1);
  jq::rowbf(1) = 0;
  for (auto* t : {&jq::colbf, &jq::ncp, &jq::vcnind, &jq::vcstnp}) t->allocate(1);
  jq::colbf(1) = 0;
  jq::ncp(1) = nr * nc;
  jq::vcnind(1) = 2;
  jq::vcstnp(1) = 1;
  // The variable's two set numbers sit in one list. vcnind gives their count, 2, and vcstnp the
  // place of the first, 1, so the three must agree.
  jq::vcstn.allocate(2);
  jq::vcstn(1) = 1;
  jq::vcstn(2) = 2;
  jq::smnd.allocate(1);
  jq::smnd(1) = "y";
  jq::ceqrinfo.allocate(1, 1);
  vqinc5::shenv.allocate(nr * nc, 1);
  vqinc5::mmnrow = nr * nc;
  vqinc5::cumcol.allocate(nr * nc, 1);
  vqinc1::kzc = vqinc1::fmrhsc = false;
  // The store is reset before it is allocated because this setup runs more than once in a process:
  // once for each benchmark argument, and in every iteration of the factorisation benchmark.
  xqmnz::reset_for_tests();
  xqmnz::allmnz2("p", static_cast<std::int32_t>(capacity), static_cast<std::int32_t>(capacity),
                 static_cast<std::int32_t>(capacity), e);
  e2wk::use2un = false;
  vqinc5b::allmco1(8, e);
  run_frame::equation_args().pgdoeq = true;
}

void diagonal(RowBuilder& b) { b.add(b.default_column(), 2.0F); }
// The five-point operator of the grid: 4 on the diagonal, -1 to each neighbour.
void five_point(RowBuilder& b) {
  // The row's own indices pick the neighbours, and each test drops one that would lie off the
  // grid. A corner row has 3 entries and an edge row 4, so a 100 by 100 grid gives 5 * 10,000 - 4
  // * 100 = 49,600 entries, just under five per row.
  const std::int32_t r = b.i(1), c = b.i(2), nr = b.size(1), nc = b.size(2);
  if (c > 1) b.add(b.column(r, c - 1), -1.0F);
  if (r > 1) b.add(b.column(r - 1, c), -1.0F);
  b.add(b.column(r, c), 4.0F);
  if (r < nr) b.add(b.column(r + 1, c), -1.0F);
  if (c < nc) b.add(b.column(r, c + 1), -1.0F);
}

// The numbers here must match those that tables() sets up: equation 1 and variable 1, both over
// sets 1 and 2. Only the body, which fills one row, differs between the benchmarks.
Submatrix block(submatrix_frame::Body body) {
  Submatrix s;
  s.number = 1;
  s.equation = "E_grid";
  s.eqno = 1;
  s.variable = "v";
  s.vcno = 1;
  s.neq = 2;
  s.indices[0] = {"r", 1, 0};
  s.indices[1] = {"c", 2, 0};
  s.var_args = {1, 2, 0, 0};
  s.body = body;
  return s;
}

void pass(const Submatrix& s) {
  // Each pass fills the store from its start. Without this, entries would pile up over the
  // iterations, while the capacity allows for the entries of one pass.
  xqmnz::eqnz = 0;
  submatrix_frame::run_submatrix(s, run_frame::equation_args());
}

void BM_BuilderOneEntryRows(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  // The grid is n by 1 and the capacity n, exactly one entry for each row. This setup stands
  // before the loop and so is not timed.
  tables(n, 1, n);
  const Submatrix s = block(&diagonal);
  for (auto _ : state) pass(s);
  // The items are rows, so the reported items per second are rows per second and compare directly
  // with the per-call benchmark below.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuilderOneEntryRows)->Arg(100'000);

void BM_BuilderFiveEntryRows(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  // Five entries per row is an upper bound, since rows at the edge of the grid have fewer. The 5LL
  // makes the product 64-bit from the start.
  tables(n, n, 5LL * n * n);
  const Submatrix s = block(&five_point);
  for (auto _ : state) pass(s);
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_BuilderFiveEntryRows)->Arg(100)->Arg(300);

// The same one-entry rows, each through a call of xqanz2w that binds the store afresh.
void BM_Xqanz2wPerCall(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  tables(n, 1, n);
  const float ent[1] = {2.0F};
  std::int32_t icn[1] = {0};
  const FArrayView<const float, 1> e(ent, {FBounds{1, 1}});
  const FArrayView<const std::int32_t, 1> c(icn, {FBounds{1, 1}});
  ErrorText errmes;
  for (auto _ : state) {
    xqmnz::eqnz = 0;
    // The running counts start again with eqnz, so every iteration enters the same n rows into an
    // empty store.
    std::int32_t smnz = 0, rhsnz = 0, strhnz = 0;
    for (std::int32_t row = 1; row <= n; ++row) {
      std::int32_t nz = 1;
      // The column equals the row, which gives the same diagonal matrix as the one-entry builder
      // benchmark.
      icn[0] = row;
      xqanz2w(8, nz, row, e, c, 0, 0, smnz, 1, rhsnz, 0, false, strhnz, false, errmes);
    }
    benchmark::DoNotOptimize(smnz);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Xqanz2wPerCall)->Arg(100'000);

// One factorisation of the five-point matrix that a pass has built (analysed first, untimed).
void BM_FactoriseFivePoint(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t order = n * n;
  const Submatrix s = block(&five_point);
  std::vector<float> cntl(5), w(static_cast<std::size_t>(order));
  std::vector<std::int32_t> icntl(9), keep, info(12), iw(4 * static_cast<std::size_t>(order));
  // Wraps a whole vector as a view with bounds from 1 to its size. Element 1 of the view is
  // element 0 of the vector, which matters below where both forms are used.
  auto v = [](auto& x) { return FArrayView<std::remove_reference_t<decltype(x[0])>, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}}); };
  for (auto _ : state) {
    // The pass and the analysis are repeated for every factorisation, untimed, because the
    // analysis gets the store's arrays as writable views and each timed call needs a newly
    // analysed matrix.
    state.PauseTiming();
    // For n = 100 this is room for 400,000 entries against the 49,600 that the pass makes; the
    // rest is working space for the analysis and the factors.
    tables(n, n, 40LL * order);
    pass(s);
    const std::int32_t ne = xqmnz::eqnz;
    ma48mod::reset_for_tests();
    ma48i(v(cntl), v(icntl));
    keep.assign(static_cast<std::size_t>(order) * 9 + 2, 0);
    std::fill(info.begin(), info.end(), 0);
    FArray<std::int32_t, 1> lindepj;
    float rinfo = 0.0F;
    // The smaller of the two array sizes is passed as the length, so neither array can be overrun.
    const auto la = static_cast<std::int32_t>(std::min(xqmnz::eqrow.size(), xqmnz::eqcoef.size()));
    ma48mod::ma48a_clean(order, order, ne, 1, la, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(),
                         v(keep), lu_const(v(cntl)), lu_const(v(icntl)), v(info), rinfo, lindepj);
    // The second control is zeroed in a copy and only for the factorisation; the analysis above
    // has already run with the value that ma48i gave it.
    std::vector<float> c = cntl;
    c[1] = 0.0F;
    std::int32_t job = 1;
    ErrorText errmes;
    state.ResumeTiming();
    ma48bg(order, order, ne, job, lu_const(xqmnz::eqcol.view()), v(keep), lu_const(v(c)), lu_const(v(icntl)), v(w),
           v(iw), v(info), rinfo, xqdebg::mmdebg, lu_const(xqdebg::debg_view()), errmes);
    // A negative first element of info is the solver's error flag.
    if (info[0] < 0) state.SkipWithError("factorisation failed");
  }
  // Counted in rows of the matrix, n * n, so that the rate can be set against that of the
  // five-entry pass.
  state.SetItemsProcessed(state.iterations() * order);
}
BENCHMARK(BM_FactoriseFivePoint)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
