// The small condensed model of the step-driver tests: tables, step arrays, store and Equations file.
#include "tests/support/step_model.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace test_support {

// Builds two small fixed linear systems and spreads one of them over the global tables, the
// equation store and the files that a step driver reads. A StepSystem is the single source:
// step_model sizes the tables from it, load_step_store fills the store, and the two writers put
// its shocks and matrix on units. step_model must run before load_step_store, which writes into
// the colptr allocated there, while the writers take everything from the system itself. Entries
// must come in ascending column order, since column starts are found in one pass; rows within a
// column may come in any order, as column 6 here (2, 6, 1) shows.
StepSystem six_column_system() {
  return {"six", 6,
          {{1, 1, 4.0f}, {2, 1, -1.0f}, {2, 2, 5.0f}, {3, 2, 1.5f}, {1, 3, 0.5f}, {3, 3, 3.0f}, {4, 3, -2.0f},
           {4, 4, 6.0f}, {5, 4, 1.0f}, {5, 5, 2.5f}, {6, 5, 0.5f}, {2, 6, 1.0f}, {6, 6, 4.5f}, {1, 6, -0.75f},
           {1, 7, 1.0f}, {3, 7, -2.0f}, {6, 7, 0.5f}, {2, 8, 3.0f}, {5, 8, -1.0f}},
          {2.0f, -1.0f}};
}

StepSystem block_triangular_system(std::uint32_t seed) {
  StepSystem s{"blocks", 10, {}, {1.0f, -2.0f}};
  // One draw per entry, in the order the entries are pushed, so a change of that order changes the
  // values for a given seed. The unsigned product wraps, which keeps the sequence repeatable. Seed
  // 0 becomes 12345, whose upper bits are 0, so the first draw is -0.5 and entry (1, 1) is 4.5.
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 1000) / 1000.0f - 0.5f;  // in [-0.5, 0.5)
  };
  // Off-diagonal positions by column: the cycles, the chain and the couplings.
  const std::vector<std::vector<std::int32_t>> above = {{2}, {3}, {1}, {1}, {4}, {5}, {6}, {2, 9}, {5, 10}, {3, 8}};
  for (std::int32_t c = 1; c <= s.n; ++c) {
    std::vector<std::int32_t> rows = above[static_cast<std::size_t>(c) - 1];
    rows.push_back(c);
    std::sort(rows.begin(), rows.end());
    // The diagonal lies in [4.5, 5.5) and a column has at most two other entries here, each at
    // most 0.5 in size, so the diagonal dominates its column for every seed.
    for (const std::int32_t r : rows) s.entries.push_back({r, c, r == c ? 5.0f + next() : next()});
  }
  s.entries.push_back({1, 11, 1.0f});
  s.entries.push_back({7, 11, 0.5f});
  s.entries.push_back({4, 12, -1.0f});
  s.entries.push_back({10, 12, 2.0f});
  return s;
}

void step_model(const StepSystem& s) {
  using namespace vqinc1;
  const std::int32_t nn = s.n, ns = s.shocks(), nc = s.cols();
  numcvc = 2;
  totrow = nn;
  totcol = nc;
  method = "euler";
  cvcnam.allocate(2);
  cvcnam(1) = "x";
  cvcnam(2) = "s";
  cvcncp.allocate(2);
  cvcncp(1) = nn;
  cvcncp(2) = ns;
  cvctp.allocate(2);
  cvctp(1) = "p";
  cvctp(2) = "p";
  endcmp.allocate(2);
  endcmp(1) = nn;
  endcmp(2) = 0;
  shcomp.allocate(2);
  shcomp(1) = 0;
  shcomp(2) = ns;
  cvcnin.allocate(2);
  cvcnin.fill(0);
  jqxqcom1::numvc = 0;
  using namespace vqinc5;
  mmshk = ns;
  tshock = ns;
  // Only the room for the shocks is made here; their values reach the step through
  // write_step_shocks.
  shock.allocate(ns);
  mmlist = 1;
  shlst.allocate(1);
  endlst.allocate(1);
  tshlst = tndlst = 0;
  mmcomp = nn;
  mmncol = nc;
  mmnrow = nn;
  mbncol = nn;
  colptr.allocate(nc + 1);
  mmsbt = 0;
  nsubto = 0;
  nmstsl = 1;
  dmstsl = 3;
  mstsl.fill(1);
  cumcol.allocate(nn, 1);
  mstsol.allocate(nn, 1, 3);
  mstsol.fill(0.0f);
  shenv.allocate(nc, 1);
  // Columns up to nn are endogenous ("n"), the rest shocked ("s").
  for (std::int32_t j = 1; j <= nc; ++j) shenv(j, 1) = j > nn ? "s" : "n";
  dkeep1 = 10 * nn + 7;
  ikeep1.allocate(dkeep1);
  ikeep1.fill(0);
  dsimrw = 5 * nn;  // the scaling work of 2m + 3n
  simrw.allocate(dsimrw);
  iww.allocate(9 * nn);
  dscal = nn;
  rscal.allocate(nn);
  cscal.allocate(nn);
  for (FArray<float, 1>* a : {&rhs, &itrefy, &itrefr, &itrfar, &itrefaccwarnvalues}) a->allocate(nn);
  itrfdr.allocate(nn);
  xqpf1::mmi = xqpf1::mmr = 1000;
  xqpf1::rcpu = false;
  xqrun1::ksint = 1;
  xqrun1::nsint = 1;
  xqrun1::kmstsl = 1;
  xqrun1::kstep = 1;
  xqrun1::nstep = 1;
}

void load_step_store(const StepSystem& s, std::int32_t len, ErrorText& e) {
  xqmnz::reset_for_tests();
  xqmnz::allmnz2("p", len, len, len, e);
  std::int32_t k = 0, col = 0;
  // A column's start is the 1-based number of its first entry; a column without entries takes the
  // start of the next one that has some. The six-column system gives 1, 3, 5, 8, 10, 12, 15, 18.
  // The last column must have an entry, or its start is not set.
  for (const StepEntry& en : s.entries) {
    ++k;
    while (col < en.col) vqinc5::colptr(++col) = k;
    xqmnz::eqcoef(k) = en.value;
    xqmnz::eqrow(k) = en.row;
    xqmnz::eqcol(k) = en.col;
  }
  // One past the last entry, so that the last column's length is also a difference of two starts:
  // 20 - 18 = 2 in the six-column system.
  vqinc5::colptr(s.cols() + 1) = k + 1;
  xqmnz::eqnz = k;
}

void write_step_shocks(std::int32_t u, const StepSystem& s, ErrorText& e) {
  records_4b::write_text_record("TEST", u, "SHOC", e);
  const auto ns = s.shocks();
  wr1r1b(u, ns, s.shock, 1, ns, 1000, "    ", e);
}

void write_step_equations(std::int32_t u, const StepSystem& s, ErrorText& e) {
  std::array<char, 2> wt{'4', 'b'};
  kqflwt("wr", u, wt, e);
  std::vector<float> a;
  std::vector<std::int32_t> irn, cp(static_cast<std::size_t>(s.cols()) + 1);
  std::int32_t k = 0, col = 0;
  for (const StepEntry& en : s.entries) {
    a.push_back(en.value);
    irn.push_back(en.row);
    ++k;
    while (col < en.col) cp[static_cast<std::size_t>(col++)] = k;
  }
  // The vector counts from 0 but holds 1-based starts, so this closing value sits at index cols().
  cp[static_cast<std::size_t>(s.cols())] = k + 1;
  const std::vector<FixedText<15>> var = {FixedText<15>("x"), FixedText<15>("s")};
  const std::vector<std::int32_t> ncp = {s.n, s.shocks()};
  wreq4(u, "4b", "TESTMODL", 1, "synthetic", 2, 2, TextArrayView(std::span<const FixedText<15>>(var)),
        I4View(ncp.data(), {FBounds{1, 2}}), s.n, static_cast<std::int32_t>(a.size()),
        static_cast<std::int32_t>(a.size()), a, irn, s.cols(), s.cols(), cp, e);
  clseq(u, "keep", e);
}

}  // namespace test_support
