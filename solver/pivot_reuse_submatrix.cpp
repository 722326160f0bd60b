// Whole submatrices of new entries added to the enlarged LHS pattern as zero entries.
#include "solver/pivot_reuse_submatrix.hpp"

#include <algorithm>
#include <array>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmargs.hpp"
#include "lu/lu_lines.hpp"
#include "lu/mc20a.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace pivot_reuse {

namespace {

using lu_lines::i0;
using lu_lines::say;

constexpr std::int32_t kMaxArgs = 7;

void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQSIM3SM", errmes.view(), termination::prog_err_id);
}

// The sizes and offsets of one submatrix in the LHS.
struct Block {
  std::int32_t rows = 0, cols = 0, rowsbefore = 0, colsbefore = 0;
};

// Adds zero entries at the absolute positions of the submatrix that the LHS lacks; the presence test reads the
// column starts of the sorted LHS of l0 entries, the entries added go behind it.
struct Adder {
  std::int32_t l0 = 0, added = 0, maxpos = 0;
  bool& ok;
  bool present(std::int32_t row, std::int32_t col) const {
    auto& colptr = vqinc5::colptr;
    for (std::int32_t k = colptr(col); k < colptr(col + 1); ++k)
      if (xqmnz::eqrow(k) == row) return true;
    return false;
  }
  // False when the store is full (ok then off).
  bool add(std::int32_t row, std::int32_t col, std::string_view way) {
    const std::int32_t q = l0 + added + 1;
    if (q > xqmnz::mmnz1 || q > xqmnz::mmnz2 || q > xqmnz::mmnz) {
      ok = false;
      say(way, ". Setting StoredSubmatEntriesOk false. ThisEqCoefPos=", i0(q), ", MaxEqCoefPosUse=", i0(maxpos), ".");
      return false;
    }
    ++added;
    xqmnz::eqcoef(q) = 0.0f;
    xqmnz::eqrow(q) = row;
    xqmnz::eqcol(q) = col;
    return true;
  }
};

// Steps through every tuple t(1..7) with t(a) in 1..top(a); false after the last.
bool next_tuple(std::array<std::int32_t, kMaxArgs>& t, const std::array<std::int32_t, kMaxArgs>& top) {
  for (std::size_t a = 0; a < t.size(); ++a) {
    if (t[a] < top[a]) {
      ++t[a];
      return true;
    }
    t[a] = 1;
  }
  return false;
}

I4View view(const std::array<std::int32_t, kMaxArgs>& a) { return I4View(a.data(), {FBounds{1, kMaxArgs}}); }

// Whether the occurrence of model variable v in equation e can be filled by its ALL indexes alone; the ties of
// its arguments to the equation's ALL indexes into tied (-1 for a free argument).
bool special_case(std::int32_t c, std::int32_t v, std::int32_t e, std::int32_t nocc, std::int32_t p,
                  std::array<std::int32_t, kMaxArgs>& tied) {
  using namespace jqxqcom1;
  if (nocc != 1) {
    say("[NOCC=", i0(nocc), " so not SpecialCase.]");
    return false;
  }
  const std::int32_t neqall = eqnind(e), nvarg = vcnind(v);
  if (neqall <= 0) {
    say("[NEQALL=", i0(neqall), " so not SpecialCase.]");
    return false;
  }
  bool allargsok = true, anytied = false;
  tied.fill(-1);
  for (std::int32_t a = 1; a <= nvarg; ++a) {
    const std::int32_t idx = jqxqcom1::vcoccinfo(p + a);
    const std::int32_t t = idx <= neqall ? idx : -1;
    if (a <= kMaxArgs) tied[static_cast<std::size_t>(a) - 1] = t;
    anytied = anytied || t > 0;
    if (allargsok && jqxqcom1::vcoccsinfo(p + a) != vcstn(vcstnp(v) + a - 1)) {
      say("[Set AllArgsOk false due to arg number ", i0(a), ", so not SpecialCase.]");
      allargsok = false;
    }
  }
  if (!anytied) {
    say("[No EQALLs found in variable so not SpecialCase.]");
    return false;
  }
  if (!allargsok) return false;
  if (neqall > kMaxArgs || nvarg > kMaxArgs) {
    say("[One of NEQALL and NVARG more than ", i0(kMaxArgs), ", so not SpecialCase.]");
    return false;
  }
  // The occurrence numbers all components of the variable, the block only its endogenous ones.
  if (vqinc1::endcmp(c) != vqinc1::cvcncp(c)) {
    say("[Variable has exogenous components so not SpecialCase.]");
    return false;
  }
  return true;
}

// The positions the occurrence reaches: for every tuple of the equation's ALL-index values, every value of the
// free arguments.
std::int32_t fill_special_case(std::int32_t v, std::int32_t e, const std::array<std::int32_t, kMaxArgs>& tied,
                               const Block& b, bool transpose, Adder& add, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t neqall = eqnind(e), nvarg = vcnind(v);
  std::array<std::int32_t, kMaxArgs> allmax{}, vcssz{}, colmax{};
  allmax.fill(1);
  vcssz.fill(1);
  colmax.fill(1);
  for (std::int32_t i = 1; i <= neqall; ++i) allmax[static_cast<std::size_t>(i) - 1] = ssz(eqstn(eqstnp(e) + i - 1));
  for (std::int32_t a = 1; a <= nvarg; ++a) {
    vcssz[static_cast<std::size_t>(a) - 1] = ssz(vcstn(vcstnp(v) + a - 1));
    if (tied[static_cast<std::size_t>(a) - 1] < 0) colmax[static_cast<std::size_t>(a) - 1] = vcssz[static_cast<std::size_t>(a) - 1];
  }
  std::int32_t counted = 0;
  std::array<std::int32_t, kMaxArgs> ival{}, fval{}, args{};
  ival.fill(1);
  do {
    fval.fill(1);
    do {
      for (std::size_t a = 0; a < args.size(); ++a)
        args[a] = tied[a] > 0 ? ival[static_cast<std::size_t>(tied[a]) - 1] : fval[a];
      std::int32_t row = static_cast<std::int32_t>(kqparg('l', kMaxArgs, neqall, view(allmax), view(ival), errmes));
      std::int32_t col = static_cast<std::int32_t>(kqparg('f', kMaxArgs, nvarg, view(vcssz), view(args), errmes));
      if (transpose) std::swap(row, col);
      if (!add.ok) return counted;
      if (add.present(b.rowsbefore + row, b.colsbefore + col)) continue;
      ++counted;
      if (!add.add(b.rowsbefore + row, b.colsbefore + col, "SpecialCase1")) return counted;
      say(" [SpecialCase1. New submatrix entry zero in row=", i0(row), ", col=", i0(col), ".]");
    } while (next_tuple(fval, colmax));
  } while (next_tuple(ival, allmax));
  return counted;
}

// All rows of the block against all its columns.
std::int32_t fill_rectangle(const Block& b, Adder& add) {
  auto& colptr = vqinc5::colptr;
  std::vector<char> flag(static_cast<std::size_t>(std::max(b.rows, 1)) + 1);
  std::int32_t counted = 0;
  for (std::int32_t j = 1; j <= b.cols && add.ok; ++j) {
    const std::int32_t col = b.colsbefore + j;
    std::fill(flag.begin(), flag.end(), 0);
    for (std::int32_t k = colptr(col); k < colptr(col + 1); ++k) {
      const std::int32_t i = xqmnz::eqrow(k) - b.rowsbefore;
      if (i >= 1 && i <= b.rows) flag[static_cast<std::size_t>(i)] = 1;
    }
    for (std::int32_t i = 1; i <= b.rows; ++i) {
      if (flag[static_cast<std::size_t>(i)] != 0) continue;
      ++counted;
      if (add.ok) add.add(b.rowsbefore + i, col, "DoFullSubmatrix");
    }
  }
  return counted;
}

}  // namespace

void xqsim3sm(Submatrices& sm, bool ludecomposetranspose, std::int32_t& lhsnz, std::int32_t maxeqcoefposuse,
              std::int32_t, std::int32_t, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSIM3SM");
  using namespace jqxqcom1;
  const std::int32_t n = vqinc1::totrow;
  sm.storedsubmatentriesok = true;
  Adder add{lhsnz, 0, maxeqcoefposuse, sm.storedsubmatentriesok};
  for (std::int32_t k = 1; k <= sm.numnewsubmat; ++k) {
    const std::int32_t c = sm.newsubmatcvcno[static_cast<std::size_t>(k) - 1];
    const std::int32_t e = sm.newsubmateqno[static_cast<std::size_t>(k) - 1];
    bool found = false;
    std::int32_t v = 0;
    gicfd(vqinc1::cvcnam(c).trimmed(), numvc, vcnam, 1, numvc, found, v, errmes);
    if (!found) return stop("E-NewEntryVCNO problem", errmes);

    // Rows equation by equation, columns variable by variable, over the condensed system.
    std::int32_t eqbefore = 0, varbefore = 0, cvc = 0;
    for (std::int32_t j = 1; j < e; ++j)
      if (eqstat(j).trimmed() == "c") eqbefore += neq(j);
    for (std::int32_t w = 1; w < v; ++w)
      if (vcstat(w).trimmed() == "c") varbefore += vqinc1::endcmp(++cvc);
    Block b;
    if (ludecomposetranspose) {
      b = {vqinc1::endcmp(c), neq(e), varbefore, eqbefore};
    } else {
      b = {neq(e), vqinc1::endcmp(c), eqbefore, varbefore};
    }
    say("[New submatrix is of size ", i0(b.rows), " by ", i0(b.cols), ".]\\\\n [Eq: ",
        std::string(eqnam(e).trimmed()), ". Var: ", std::string(vqinc1::cvcnam(c).trimmed()), ".]");

    std::int32_t skip = 0;
    for (std::int32_t j = 1; j < e; ++j) skip += eqnsubmat(j);
    std::int32_t nocc = 0, p = 0;
    bool occurs = false;
    for (std::int32_t t = 1; t <= eqnsubmat(e) && !occurs; ++t) {
      const std::int32_t at = 3 * (skip + t - 1);
      if (jqxqcom1::eqoccinfo(at + 1) != v) continue;
      occurs = true;
      nocc = jqxqcom1::eqoccinfo(at + 2);
      p = jqxqcom1::eqoccinfo(at + 3);
    }
    if (!occurs) return stop("E-Did not find submatrix", errmes);
    std::array<std::int32_t, kMaxArgs> tied{};
    const std::int32_t counted = special_case(c, v, e, nocc, p, tied)
                                     ? fill_special_case(v, e, tied, b, ludecomposetranspose, add, errmes)
                                     : fill_rectangle(b, add);
    if (xqdebg::debg[147] != 0 && sm.storedsubmatentriesok && counted > 0)
      say(" [Added an extra ", i0(counted), " entries from this submatrix.]");
  }
  say("NumberNewEntries2=", i0(add.added));
  lhsnz += add.added;
  auto& colptr = vqinc5::colptr;
  mc20a(n, lhsnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), colptr.view(), xqmnz::eqcol.view(), 0);
  colptr(n + 1) = lhsnz + 1;
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t q = colptr(j); q < colptr(j + 1); ++q) xqmnz::eqcol(q) = j;
}

}  // namespace pivot_reuse
