// The LU file: MA48 factors written after a real factorisation and read back into a fresh store give the same
// solution in both write types, with and without scale factors; the form and size found by wqrnlu; the MA28 form;
// and every consistency stop of the reader from copies damaged record by record or written from damaged KEEP.
#include "lu/lu_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "lu/hooks.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_factorize.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/model_files.hpp"
#include "tests/lu/ma48_layout.hpp"
#include "tests/lu/reducible.hpp"
#include "tests/lu/unit_capture.hpp"

namespace {

using reducible_matrix::Problem;
using unit_capture::cv;
using unit_capture::v;

// What a factorisation leaves and what the file must give back.
struct Factors {
  std::int32_t n = 0, ne = 0, lunz = 0;
  std::vector<float> a, rscal, cscal;
  std::vector<std::int32_t> irn, keep;
};

class LuFile : public har_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
  }
  void TearDown() override {
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    kqbas1_variables::programenvfilewritetype = "ha";
    ModelFiles::TearDown();
  }

  // Factorises the problem in the store and keeps what the file is to hold.
  Factors factorise(const Problem& p) {
    xqmnz::reset_for_tests();
    const std::int32_t len = 3 * p.ne();
    xqmnz::allmnz2("p", len, len, len, e);
    for (std::int32_t k = 1; k <= p.ne(); ++k) {
      xqmnz::eqcoef(k) = p.t[k - 1].value;
      xqmnz::eqrow(k) = p.t[k - 1].row;
      xqmnz::eqcol(k) = p.t[k - 1].col;
    }
    vqinc1::totrow = p.n;
    vqinc5::ikeep1.allocate(10 * p.n + 7);
    vqinc5::ikeep1.fill(0);
    vqinc5::simrw.allocate(p.n);
    vqinc5::iww.allocate(9 * p.n);
    ma48i(v(cntl), v(icntl));
    xqsim_kq::factorize_matrix(p.ne(), "xq", false, 0.1F, v(info), v(icntl), v(cntl), false, true, false, e);
    EXPECT_EQ(info[0], 0);
    Factors f;
    f.n = p.n;
    f.ne = p.ne();
    f.lunz = info[3];
    f.a.assign(xqmnz::eqcoef.data(), xqmnz::eqcoef.data() + f.lunz);
    f.irn.assign(xqmnz::eqrow.data(), xqmnz::eqrow.data() + f.lunz);
    f.keep.assign(vqinc5::ikeep1.data(), vqinc5::ikeep1.data() + 10 * p.n + 7);
    for (std::int32_t i = 1; i <= p.n; ++i) {
      f.rscal.push_back(1.0F + 0.125F * static_cast<float>(i));
      f.cscal.push_back(2.0F - 0.0625F * static_cast<float>(i));
    }
    return f;
  }
  // The solution of A x = b with factors in the arrays given.
  std::vector<float> solve(std::int32_t n, std::vector<float>& a, std::vector<std::int32_t>& irn,
                           std::vector<std::int32_t>& keep) {
    std::vector<float> b(n), x(n), err(3), w(4 * n);
    std::vector<std::int32_t> iw(n), inf(12);
    for (std::int32_t i = 0; i < n; ++i) b[i] = 1.0F + static_cast<float>(i % 5);
    ma48c(n, n, false, 1, static_cast<std::int32_t>(a.size()), cv(a), cv(irn), cv(keep), cv(cntl), cv(icntl), v(b),
          v(x), v(err), v(w), v(iw), v(inf));
    return x;
  }
  // A new LU file of the form with its write-type record and the factors appended.
  std::string write_file(const std::string& form, Factors f, bool scaleq, bool use48 = true) {
    kqbas1_variables::programenvfilewritetype = form;
    const std::string name = dir.file("lu-" + form + "-" + std::to_string(++files) + ".lu");
    const std::int32_t u = new_file(name, form);
    const std::vector<std::int32_t> idisp = {use48 ? 0 : 5, f.lunz};
    const auto dim = static_cast<std::int32_t>(f.a.size());
    const auto dirn = static_cast<std::int32_t>(f.irn.size());
    wqwlu(u, use48, 0.25F, f.n, cv(idisp), dim, cv(f.a), dirn, cv(f.irn), dirn, cv(f.irn), f.n, cv(f.keep), scaleq,
          f.n, cv(f.rscal), cv(f.cscal), e);
    if (form == "ha")
      clnwhf(u, "keep", e);
    else
      clseq(u, "keep", e);
    return name;
  }
  std::int32_t open_old(const std::string& name, const std::string& form) {
    return form == "ha" ? har_file(name, "old") : old_seq(name);
  }
  // wqrlu "all" into fresh arrays of room entries; returns what it read.
  struct Read {
    Factors f;
    bool use48 = false, scaleq = false;
    std::int32_t idisp2 = 0;
  };
  Read read_file(std::int32_t u, std::int32_t n, std::int32_t lhsnz, std::int32_t room,
                 std::string_view action = "all") {
    Read r;
    r.f.n = n;
    r.f.a.assign(room, 0.0F);
    r.f.irn.assign(room, 0);
    r.f.keep.assign(10 * n + 7, 0);
    r.f.rscal.assign(n, 0.0F);
    r.f.cscal.assign(n, 0.0F);
    std::vector<std::int32_t> idisp(2, 0), icn(room, 0);
    wqrlu(u, action, n, v(idisp), room, "LLICN", v(r.f.a), v(icn), static_cast<std::int32_t>(r.f.keep.size()),
          "DKEEP1", v(r.f.keep), r.use48, room, "MMNZ48", v(r.f.irn), r.scaleq, n, "MMTEND", v(r.f.rscal),
          v(r.f.cscal), 1, lhsnz, e);
    r.idisp2 = idisp[1];
    return r;
  }
  // wqrlu "all" of an MA28 file of order 3 (ma28_sample's) into fresh arrays of 20 entries, the LHS kept
  // from position 11 on.
  void read_ma28(std::int32_t u) {
    std::vector<float> a(20, 0.0F), rs(3), cs(3);
    std::vector<std::int32_t> icn(20, 0), keep(15, 0), idisp(2, 0), irn(1, 0);
    bool use48 = true, scaleq = false;
    wqrlu(u, "all", 3, v(idisp), 20, "LLICN", v(a), v(icn), 15, "DKEEP1", v(keep), use48, 1, "MMNZ48", v(irn),
          scaleq, 3, "MMTEND", v(rs), v(cs), 11, 0, e);
  }
  Factors sample() { return factorise(reducible_matrix::reducible({6, 1, 9}, 23, 0.3)); }
  // Factors of order 3 in the MA28 form: 7 entries, 15 KEEP values.
  static Factors ma28_sample() {
    Factors f;
    f.n = 3;
    f.lunz = 7;
    f.a = {1, 2, 3, 4, 5, 6, 7};
    f.irn = {3, 1, 2, 2, 3, 1, 1};
    f.keep.assign(15, 0);
    for (std::int32_t k = 0; k < 15; ++k) f.keep[k] = 15 - k;
    f.rscal = f.cscal = {1, 1, 1};
    return f;
  }

  std::vector<std::int32_t> info = std::vector<std::int32_t>(12, 0), icntl = std::vector<std::int32_t>(9);
  std::vector<float> cntl = std::vector<float>(5);
  int files = 0;
};

TEST_F(LuFile, FactorsReadBackInAFreshStateSolveAlike) {
  for (const std::string form : {"4b", "ha"})
    for (const bool scaleq : {false, true}) {
      SCOPED_TRACE(form + (scaleq ? " scaled" : " unscaled"));
      Factors f = sample();
      const std::vector<float> x0 = solve(f.n, f.a, f.irn, f.keep);
      const std::string name = write_file(form, f, scaleq);
      // A new process state: nothing of the factorisation survives but the file.
      TearDown();
      SetUp();
      cap.terminal.clear();
      const std::int32_t u = open_old(name, form);
      bool use48 = false;
      std::int32_t lunz = 0;
      wqrnlu(u, use48, lunz, e);
      EXPECT_TRUE(use48);
      EXPECT_EQ(lunz, f.lunz);
      Read r = read_file(u, f.n, f.ne, f.lunz + 10);
      ASSERT_FALSE(is_error(e)) << e.view();
      EXPECT_TRUE(r.use48);
      EXPECT_EQ(r.scaleq, scaleq);
      EXPECT_EQ(r.idisp2, f.lunz);
      EXPECT_EQ(solve(f.n, r.f.a, r.f.irn, r.f.keep), x0);
      if (scaleq) {
        EXPECT_EQ(r.f.rscal, f.rscal);
        EXPECT_EQ(r.f.cscal, f.cscal);
      }
      EXPECT_TRUE(said("(Old LU decomposition read.)"));
      EXPECT_EQ(said("(Equations are scaled.)"), scaleq);
    }
}

TEST_F(LuFile, Ma28FormRoundTripAndItsStops) {
  for (const std::string form : {"4b", "ha"}) {
    SCOPED_TRACE(form);
    const Factors f = ma28_sample();
    const std::string name = write_file(form, f, false, false);
    std::int32_t u = open_old(name, form);
    bool use48 = true;
    std::int32_t lunz = 0;
    wqrnlu(u, use48, lunz, e);
    EXPECT_FALSE(use48);
    EXPECT_EQ(lunz, 7);
    std::vector<float> a(20, 0.0F);
    std::vector<std::int32_t> icn(20, 0), keep(15, 0), idisp(2, 0), irn(1, 0);
    std::vector<float> rs(3), cs(3);
    bool scaleq = true;
    // The factors end before position 11 of arrays of 20.
    for (const std::string_view action : {"all", "pivot"}) {
      std::fill(a.begin(), a.end(), 0.0F);
      wqrlu(u, action, 3, v(idisp), 20, "LLICN", v(a), v(icn), 15, "DKEEP1", v(keep), use48, 1, "MMNZ48", v(irn),
            scaleq, 3, "MMTEND", v(rs), v(cs), 11, 0, e);
      EXPECT_FALSE(use48);
      EXPECT_EQ(idisp, (std::vector<std::int32_t>{5, 7}));
      EXPECT_EQ(std::vector<std::int32_t>(icn.begin(), icn.begin() + 7), f.irn);
      EXPECT_EQ(keep, f.keep);
      EXPECT_EQ(a[0], action == "all" ? 1.0F : 0.0F);
    }
    EXPECT_FALSE(scaleq);
    // Factors that would reach the LHS kept from position 5 on.
    expect_stop([&] {
      wqrlu(u, "all", 3, v(idisp), 20, "LLICN", v(a), v(icn), 15, "DKEEP1", v(keep), use48, 1, "MMNZ48", v(irn),
            scaleq, 3, "MMTEND", v(rs), v(cs), 5, 0, e);
    }, form == "4b" ? 4 : 1, form == "4b" ? "(Parameter problem with 'LLICN'.)" : "does not fit", "factors past lhscst");
    // The IKEEP array is for another order.
    u = open_old(name, form);
    keep.assign(20, 0);
    expect_stop([&] {
      wqrlu(u, "all", 4, v(idisp), 20, "LLICN", v(a), v(icn), 20, "DKEEP1", v(keep), use48, 1, "MMNZ48", v(irn),
            scaleq, 4, "MMTEND", v(rs), v(cs), 11, 0, e);
    }, 1, "(E-Damaged LU file: IK28 ", "other order");
  }
}

// A value on the file that is not a finite number (a NaN or an infinity), which every solve with these
// factors would carry into its results, stops the reader in either write type, status 1, with a line
// naming it and the file: an entry of the equations matrix by its equation and variable component
// (the problem's own first entry, found among the file's matrix entries by its value), a factor by its
// place among the factors, a scale factor by its row or column.
TEST_F(LuFile, AValueThatIsNotFiniteStopsTheReader) {
  const Problem p = reducible_matrix::reducible({6, 1, 9}, 23, 0.3);
  const Factors f = factorise(p);
  const float first = p.t[0].value;
  const auto at = std::find(f.a.begin(), f.a.begin() + f.ne, first) - f.a.begin();
  ASSERT_EQ(std::count(f.a.begin(), f.a.begin() + f.ne, first), 1);
  ASSERT_GE(f.lunz - f.ne, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string what;
    std::function<void(Factors&)> change;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a matrix entry", [&](Factors& g) { g.a[at] = nan; },
       "%% The LU file holds the entry of the equations matrix in the row of number " + std::to_string(p.t[0].row) +
           " and the column of column " + std::to_string(p.t[0].col) + " that is NaN."},
      {"a factor", [&](Factors& g) { g.a[f.ne + 2] = inf; },
       "%% The LU file holds at entry 3 of its " + std::to_string(f.lunz - f.ne) +
           " factors a value that is +Infinity."},
      {"a row scale factor", [&](Factors& g) { g.rscal[1] = -inf; },
       "%% The LU file holds a scale factor of the row of number 2 that is -Infinity."},
      {"a column scale factor", [&](Factors& g) { g.cscal[2] = nan; },
       "%% The LU file holds a scale factor of the column of column 3 that is NaN."},
  };
  for (const std::string form : {"4b", "ha"})
    for (const Case& c : cases) {
      Factors g = f;
      c.change(g);
      const std::string name = write_file(form, g, true);
      const std::int32_t u = open_old(name, form);
      expect_stop([&] { read_file(u, f.n, f.ne, f.lunz + 10); }, 1, "(E-Equations matrix entry is not a finite number)",
                  form + " " + c.what);
      EXPECT_TRUE(said(c.line)) << form << " " << c.what << "\n" << terminal();
      EXPECT_TRUE(said(name)) << form << " " << c.what << "\n" << terminal();
      EXPECT_FALSE(said("(Old LU decomposition read.)")) << form << " " << c.what;
      fio::close(u);
    }
  // The MA28 form holds factors alone.
  for (const std::string form : {"4b", "ha"}) {
    Factors g = ma28_sample();
    g.a[2] = nan;
    const std::int32_t u = open_old(write_file(form, g, false, false), form);
    expect_stop([&] { read_ma28(u); }, 1, "(E-Equations matrix entry is not a finite number)", form + " MA28");
    EXPECT_TRUE(said("%% The LU file holds at entry 3 of its 7 factors a value that is NaN.")) << terminal();
    fio::close(u);
  }
}

// Finite values at the ends of the single range stand as they are on the file, in either write type:
// the largest magnitude of either sign, the smallest denormal and a negative zero, as a matrix entry,
// a factor and a scale factor; each is read back bit for bit.
TEST_F(LuFile, FiniteValuesAtTheEndsOfTheRangeAreRead) {
  const Factors f = sample();
  ASSERT_GE(f.ne, 4);
  ASSERT_GE(f.lunz - f.ne, 4);
  ASSERT_GE(f.n, 4);
  const float ends[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), -0.0F};
  Factors g = f;
  for (std::size_t k = 0; k < std::size(ends); ++k) {
    g.a[k] = ends[k];
    g.a[static_cast<std::size_t>(f.ne) + k] = ends[k];
    g.rscal[k] = g.cscal[k] = ends[k];
  }
  const auto bits = [](const std::vector<float>& x, std::size_t n) {
    std::vector<std::uint32_t> b(n);
    std::memcpy(b.data(), x.data(), n * sizeof(float));
    return b;
  };
  for (const std::string form : {"4b", "ha"}) {
    SCOPED_TRACE(form);
    cap.terminal.clear();
    const std::int32_t u = open_old(write_file(form, g, true), form);
    const Read r = read_file(u, f.n, f.ne, f.lunz + 10);
    ASSERT_FALSE(is_error(e)) << e.view() << "\n" << terminal();
    EXPECT_TRUE(said("(Old LU decomposition read.)")) << terminal();
    const auto lunz = static_cast<std::size_t>(f.lunz), n = static_cast<std::size_t>(f.n);
    EXPECT_EQ(bits(r.f.a, lunz), bits(g.a, lunz));
    EXPECT_EQ(bits(r.f.rscal, n), bits(g.rscal, n));
    EXPECT_EQ(bits(r.f.cscal, n), bits(g.cscal, n));
    fio::close(u);
  }
}

// A copy of the "4b" file with one record changed.
struct Damage {
  std::string what, text;
  int status;
  // Changes the records: tag at index t (the "MA48" tag), then LUNZ, A, IRN, KEEP, "SCAL", row and column factors.
  std::function<void(std::vector<std::string>&, std::size_t t, const Factors&)> change;
};

void set_i32(std::string& rec, std::size_t at, std::int32_t value) { std::memcpy(rec.data() + at, &value, 4); }
std::int32_t get_i32(const std::string& rec, std::size_t at) {
  std::int32_t x = 0;
  std::memcpy(&x, rec.data() + at, 4);
  return x;
}
// The array record (fill, KREC, TOTAL, NHERE, values) with its last `by` values dropped.
void shorten(std::string& rec, std::int32_t by) {
  set_i32(rec, 8, get_i32(rec, 8) - by);
  set_i32(rec, 12, get_i32(rec, 12) - by);
  rec.resize(rec.size() - 4 * static_cast<std::size_t>(by));
}
// Value k (1-based) of an array record.
std::size_t value_at(std::int32_t k) { return 16 + 4 * static_cast<std::size_t>(k - 1); }

TEST_F(LuFile, DamagedCopiesStopTheReader) {
  const std::vector<Damage> damages = {
      {"LUNZ one more", "(E-Damaged LU file: MA48 ", 1, [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 1], 4, f.lunz + 1); }},
      {"IRN one short", "(E-Damaged LU file: IR48 ", 1, [](auto& r, std::size_t t, const Factors&) { shorten(r[t + 3], 1); }},
      {"KEEP one short", "E-Damaged LU file", 1, [](auto& r, std::size_t t, const Factors&) { shorten(r[t + 4], 1); }},
      {"KEEP cut to 6n+4", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { shorten(r[t + 4], get_i32(r[t + 4], 8) - (6 * f.n + 4)); }},
      // Counts whose arithmetic would pass the 4-byte range.
      {"block count past a third of the int range", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 4], value_at(6 * f.n + 5), 0x7fffffff / 3 + 5); }},
      {"LHS count at the int minimum", "E-LHSNZ mismatch on LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) {
         set_i32(r[t + 4], value_at(6 * f.n + 2), std::numeric_limits<std::int32_t>::min());
       }},
      {"another LHS count", "E-LHSNZ mismatch on LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 4], value_at(6 * f.n + 2), f.ne + 2); }},
      {"row permutation repeats", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors&) { set_i32(r[t + 4], value_at(1), get_i32(r[t + 4], value_at(2))); }},
      {"column out of range", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 4], value_at(f.n + 1), f.n + 1); }},
      {"block orders do not sum to n", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) {
         const std::size_t at = value_at(6 * f.n + 2 + 1);
         set_i32(r[t + 4], at, get_i32(r[t + 4], at) + 1);
       }},
      {"pointer past the factors", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 4], value_at(4 * f.n + f.n + 1), f.lunz + 2); }},
      {"pointers decrease", "E-Damaged LU file", 1,
       [](auto& r, std::size_t t, const Factors& f) { set_i32(r[t + 4], value_at(4 * f.n + 1), f.lunz + 1); }},
      {"row factors one short", "(E-Damaged LU file: SCAL ", 1, [](auto& r, std::size_t t, const Factors&) { shorten(r[t + 6], 1); }},
      {"cut after the factor values", "E--END OF FILE DURING READ", 1,
       [](auto& r, std::size_t t, const Factors&) { r.resize(t + 3); }},
  };
  const Factors f = sample();
  const std::string name = write_file("4b", f, true);
  const std::vector<std::string> recs = contents(name);
  std::size_t t = 0;
  while (t < recs.size() && recs[t] != "MA48") ++t;
  ASSERT_LT(t + 7, recs.size());
  ASSERT_EQ(recs[t + 5], "SCAL");
  for (const Damage& d : damages) {
    std::vector<std::string> copy = recs;
    d.change(copy, t, f);
    std::string bytes;
    for (const auto& r : copy) bytes += har_test::framed(r);
    const std::int32_t u = seq_file(dir.file("damaged.lu"), bytes);
    expect_stop([&] { read_file(u, f.n, f.ne, f.lunz + 10); }, d.status, d.text, d.what);
    fio::close(u);
  }
  // The undamaged file passes.
  const std::int32_t u = old_seq(name);
  const Read r = read_file(u, f.n, f.ne, f.lunz + 10);
  EXPECT_FALSE(is_error(e));
  EXPECT_TRUE(r.scaleq);
}

// The factors after the matrix entries, and the pointers into them, as the solve would index them: a row
// index, a pivot step, a column end, a block start, a block's packed column count or its dense row count
// changed in the "4b" copy stops the reader with the field and its value, status 1, before any solve.
TEST_F(LuFile, DamagedFactorPositionsStopTheReader) {
  // Two ordinary blocks about a triangular one, the last factorised with a dense part of 5 columns.
  const ma48_layout::Layout l = ma48_layout::lay_out(ma48_layout::random_form({6, 1, 9}, {6, -1, 4}, 7), 600);
  Factors f;
  {
    ma48_layout::Layout w = l;
    std::vector<float> wk(w.m);
    std::vector<std::int32_t> iw(2 * w.m + 2 * w.n);
    float rinfo = 0.0F;
    ma48i(v(cntl), v(icntl));
    ma48b(w.m, w.n, w.ne, 1, w.la(), v(w.a), v(w.irn), cv(w.jcn), v(w.keep), cv(cntl), cv(icntl), v(wk), v(iw),
          v(info), rinfo);
    ASSERT_EQ(info[0], 0);
    f.n = w.n;
    f.ne = w.ne;
    f.lunz = info[3];
    f.a.assign(w.a.begin(), w.a.begin() + f.lunz);
    f.irn.assign(w.irn.begin(), w.irn.begin() + f.lunz);
    f.keep = w.keep;
  }
  const std::int32_t n = f.n, kblock = 6 * n + 2;
  const auto keep = [&](std::int32_t k) { return f.keep[static_cast<std::size_t>(k - 1)]; };
  // The non-triangular blocks: their first column and the start of their factors.
  struct Block {
    std::int32_t jb, first, nc, np, kb;
  };
  std::vector<Block> blocks;
  for (std::int32_t jb = 1, j1 = 1; jb <= keep(kblock + 3); j1 += keep(kblock + 3 * jb - 2), ++jb)
    if (keep(kblock + 3 * jb - 1) >= 0)
      blocks.push_back({jb, j1, keep(kblock + 3 * jb - 2), keep(kblock + 3 * jb - 1),
                        jb == 1 ? 1 : keep(kblock + 3 * jb)});
  ASSERT_GE(blocks.size(), 2U);
  const Block& b = blocks.back();  // a block after the first, with fill
  ASSERT_GT(b.jb, 1);
  ASSERT_LT(b.np, b.nc);  // it has a dense part
  const std::int32_t base = f.ne + b.kb - 1;  // irn(base + p) is position p of the block's factors
  const std::int32_t iptrl = 2 * n, iptru = 3 * n;
  const auto local = [&](std::int32_t off, std::int32_t j) { return keep(off + b.first + j - 1); };
  ASSERT_EQ(local(iptru, 1), 2);
  ASSERT_GT(local(iptrl, 1), 2);  // column 1 has its pivot
  std::int32_t uj = 2;  // a column with a U part
  while (uj <= b.nc && local(iptru, uj) == local(iptrl, uj - 1)) ++uj;
  ASSERT_LE(uj, b.nc);

  struct Field {
    const char* name;  // as the report names it
    bool in_keep;      // else in IRN
    std::int32_t k;    // 1-based position
    std::vector<std::int32_t> values;
  };
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  const std::vector<Field> fields = {
      {"IR48", false, base + local(iptru, 1) + 1, {0, -1, n + 1, most}},     // pivot row of column 1
      {"IR48", false, base + local(iptrl, uj - 1) + 1, {0, -1, n + 1, most}},  // a pivot step of a U part
      {"IR48", false, base + local(iptrl, b.nc) + 1, {0, -1, n + 1, most}},   // a row of the dense part
      {"MF", false, base + 2, {-1, n + 1, most}},
      {"IPIV", false, base + local(iptrl, b.nc) + f.irn[static_cast<std::size_t>(base + 1)] + 1, {0, -1, n + 1, most}},
      {"IPTRU", true, iptru + b.first, {0, -1, n + 1, most}},
      {"IPTRL", true, iptrl + b.first + b.nc - 1, {0, -1, n + 1, most}},  // a dense column: no L part
      {"KBLOCK", true, kblock + 3 * b.jb, {0, -1, most}},
      {"MBLOCK", true, kblock + 3 * b.jb - 1, {n + 1, most}},
  };
  const std::string name = write_file("4b", f, false);
  const std::vector<std::string> recs = contents(name);
  std::size_t t = 0;
  while (t < recs.size() && recs[t] != "MA48") ++t;
  ASSERT_LT(t + 4, recs.size());
  ASSERT_EQ(get_i32(recs[t + 3], 12), f.lunz);  // IRN in one record
  ASSERT_EQ(local(iptrl, b.nc), local(iptru, b.nc));
  const auto damaged = [&](std::size_t rec, std::int32_t k, std::int32_t value) {
    std::vector<std::string> copy = recs;
    set_i32(copy[t + rec], value_at(k), value);
    std::string bytes;
    for (const auto& r : copy) bytes += har_test::framed(r);
    return seq_file(dir.file("damaged-factors.lu"), bytes);
  };
  for (const Field& d : fields)
    for (const std::int32_t value : d.values) {
      const std::string what = std::string(d.name) + " at " + std::to_string(d.k) + " set to " + std::to_string(value);
      const std::int32_t u = damaged(d.in_keep ? 4 : 3, d.k, value);
      expect_stop([&] { read_file(u, n, f.ne, f.lunz + 10); }, 1,
                  "E-Damaged LU file: " + std::string(d.name) + " " + std::to_string(value), what);
      fio::close(u);
    }
  // The block's packed column count changed: the columns' pointers no longer fit it.
  for (const std::int32_t value : {0, -1}) {
    const std::int32_t u = damaged(4, kblock + 3 * b.jb - 1, value);
    expect_stop([&] { read_file(u, n, f.ne, f.lunz + 10); }, 1,
                value == 0 ? "E-Damaged LU file: IPTRL " + std::to_string(local(iptrl, 1))
                           : "E-Damaged LU file: IPTRU 2",
                "MBLOCK " + std::to_string(value));
    fio::close(u);
  }
  // Another block start inside the factors: refused by what it then points at, never solved with.
  {
    const std::int32_t u = damaged(4, kblock + 3 * b.jb, n + 1);
    expect_stop([&] { read_file(u, n, f.ne, f.lunz + 10); }, 1, "E-Damaged LU file: ", "KBLOCK n+1");
    fio::close(u);
  }
  // The file as written reads back and solves as the factors did.
  const std::int32_t u = old_seq(name);
  Read r = read_file(u, n, f.ne, f.lunz + 10);
  EXPECT_FALSE(is_error(e)) << e.view();
  Factors g = f;
  EXPECT_EQ(solve(n, r.f.a, r.f.irn, r.f.keep), solve(n, g.a, g.irn, g.keep));
}

// The MA28 "4b" form: an entry count of the factors past what the file holds, or negative, is a damaged file
// (the room it asks is not worked out from it).
TEST_F(LuFile, Ma28EntryCountPastTheFileStopsTheReader) {
  const std::vector<std::string> recs = contents(write_file("4b", ma28_sample(), false, false));
  std::size_t t = 0;
  while (t < recs.size() && recs[t] != "MA28") ++t;
  ASSERT_LT(t + 2, recs.size());
  for (const std::int32_t count : {std::numeric_limits<std::int32_t>::max(), 100000, -1}) {
    SCOPED_TRACE(count);
    std::vector<std::string> copy = recs;
    set_i32(copy[t + 2], 8, count);
    std::string bytes;
    for (const auto& r : copy) bytes += har_test::framed(r);
    const std::int32_t u = seq_file(dir.file("damaged28.lu"), bytes);
    expect_stop([&] { read_ma28(u); }, 1, "E-Damaged LU file: MA28 " + std::to_string(count), "entry count");
    fio::close(u);
  }
}

TEST_F(LuFile, ReaderStopsInBothWriteTypes) {
  for (const std::string form : {"4b", "ha"}) {
    SCOPED_TRACE(form);
    Factors f = sample();
    const std::string name = write_file(form, f, false);
    std::int32_t u = open_old(name, form);
    expect_stop([&] { read_file(u, f.n, f.ne, f.lunz + 10, "pivot"); }, 4, "E-cannot read pivots from MA48 LU file");
    expect_stop([&] { read_file(u, f.n, f.ne, f.lunz + 10, "some"); }, 4, "E-Unexpected action");
    expect_stop([&] { read_file(u, f.n, f.ne + 1, f.lunz + 10); }, 1, "E-LHSNZ mismatch on LU file");
    EXPECT_TRUE(said("Cannot use this LU file since the number of LHS nonzeros when"));
    // A KEEP whose column permutation repeats an entry, written as it was.
    f.keep[f.n] = f.keep[f.n + 1];
    const std::string bad = write_file(form, f, false);
    u = open_old(bad, form);
    expect_stop([&] { read_file(u, f.n, f.ne, f.lunz + 10); }, 1, "E-Damaged LU file");
    EXPECT_TRUE(said("cannot belong to an LU decomposition."));
  }
}

TEST_F(LuFile, WriterRefusesFactorsLongerThanTheirArrays) {
  Factors f = sample();
  kqbas1_variables::programenvfilewritetype = "4b";
  const std::int32_t u = new_file(dir.file("short.lu"), "4b");
  const std::vector<std::int32_t> idisp = {0, f.lunz};
  expect_stop([&] {
    wqwlu(u, true, 0.1F, f.n, cv(idisp), f.lunz - 1, cv(f.a), 0, cv(f.irn), f.lunz, cv(f.irn), f.n, cv(f.keep), false,
          f.n, cv(f.rscal), cv(f.cscal), e);
  }, 4, "E-LUNZ,DimA,DimIRN error");
  expect_stop([&] {
    wqwlu(u, false, 0.1F, f.n, cv(idisp), f.lunz, cv(f.a), f.lunz - 1, cv(f.irn), 0, cv(f.irn), f.n, cv(f.keep),
          false, f.n, cv(f.rscal), cv(f.cscal), e);
  }, 4, "E-LUNZ,DimA,DimICN error");
}

}  // namespace
