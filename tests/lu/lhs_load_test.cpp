// Tests of the loading of the LHS: overflowed entries brought back into a store sized for the
// factorisation (both cases, the temporary-array switch, the largest-integer boundary, a failed
// reallocation), the advice to raise MMNZ, the KEEP round trip back to original numbering and the
// names of LHS columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/xqdebg.hpp"
#include "har/record_stream.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/simulation_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/lu/store_entries.hpp"

namespace {

using store_tests::Entry;
using store_tests::fill;

constexpr int e2 = 71;

class LoadTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    ASSERT_EQ(store_tests::open_work_file(e2, dir.file("e2k")), 0);
    e2wk::e2kun = e2;
    debg.fill(0);
  }
  void TearDown() override {
    fio::close(e2);
    xqmnz::reset_for_tests();
    RunCapture::TearDown();
  }
  // A store of capacity `capacity` holding the entries 1..n entered so far: those past the capacity
  // with the work file's records, as the entry leaves them (in memory, or on the file when memory
  // for them is refused). Entry k is (k, 10 + k, 20 + k).
  void entered(std::int32_t capacity, std::int32_t n, bool on_file = false) {
    xqmnz::allmnz2("p", capacity, capacity, capacity, e);
    overflow_entries::rewind_for_writing();
    overflow_entries::allocation_gate = [on_file] { return !on_file; };
    for (std::int32_t k = 1; k <= n; ++k) {
      if (k <= capacity) {
        xqmnz::eqcoef(k) = static_cast<float>(k);
        xqmnz::eqrow(k) = 10 + k;
        xqmnz::eqcol(k) = 20 + k;
      } else {
        ASSERT_TRUE(overflow_entries::put(e2, static_cast<float>(k), 10 + k, 20 + k, "TEST", nullptr, e));
      }
    }
    ASSERT_EQ(overflow_entries::in_memory(), !on_file || n <= capacity);
    xqmnz::eqnz = n;
  }
  static std::vector<Entry> store() {
    std::vector<Entry> out;
    for (std::int32_t k = 1; k <= xqmnz::eqnz; ++k) out.push_back({xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k)});
    return out;
  }
  // The entries k of the list in that order.
  static std::vector<Entry> entries(std::initializer_list<std::int32_t> ks) {
    std::vector<Entry> out;
    for (const std::int32_t k : ks) out.push_back({static_cast<float>(k), 10 + k, 20 + k});
    return out;
  }
  void load(bool pgdsim, bool svef, std::int32_t totrow) {
    xqcmnz(pgdsim, false, svef, 1, true, false, totrow, e2, 400, FArrayView<std::int32_t, 1>(debg.data(), {FBounds{1, 400}}),
           e);
  }
  std::string all_lines() const {
    std::string s;
    for (const auto& l : cap.terminal) s += l + "\n";
    return s;
  }
  bool said(std::string_view text) const { return all_lines().find(text) != std::string::npos; }
  ScratchDir dir;
  ErrorText e;
  std::array<std::int32_t, 400> debg{};
};

TEST_F(LoadTest, OverflowedEntriesComeFirstAtExactSizes) {
  for (const bool on_file : {false, true}) {
    SCOPED_TRACE(on_file ? "records on the file" : "records in memory");
    xqmnz::reset_for_tests();
    fio::rewind(e2);
    cap.terminal.clear();
    entered(3, 4, on_file);
    load(false, true, 2);
    EXPECT_EQ(xqmnz::mmnz, 4);
    EXPECT_EQ(xqmnz::mmnz1, 4);
    EXPECT_EQ(xqmnz::mmnz2, 4);
    EXPECT_EQ(store(), entries({4, 1, 2, 3}));
    EXPECT_TRUE(said("  [Organising the 4 nonzeros on Equations file into memory.]")) << all_lines();
    EXPECT_EQ(overflow_entries::held(), 0);  // the memory is given back
  }
}

TEST_F(LoadTest, SimulationSizesTheStoreForTheFactors) {
  struct Case {
    std::string name;
    bool keep_in_memory;   // switch 125
    bool memory_refused;   // the temporary arrays cannot be had
    bool on_file;          // the work file's records went to the file (no memory for them)
    std::vector<Entry> order;
  };
  const Case cases[] = {
      {"through the work file", false, false, false, entries({4, 5, 1, 2, 3})},
      {"kept in memory", true, false, false, entries({1, 2, 3, 4, 5})},
      {"temporary arrays refused", true, true, false, entries({4, 5, 1, 2, 3})},
      {"through the work file, records on the file", false, false, true, entries({4, 5, 1, 2, 3})},
      {"kept in memory, records on the file", true, false, true, entries({1, 2, 3, 4, 5})},
      {"temporary arrays refused, records on the file", true, true, true, entries({4, 5, 1, 2, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xqmnz::reset_for_tests();
    fio::rewind(e2);
    cap.terminal.clear();
    debg[125 - 1] = c.keep_in_memory ? 1 : 0;
    entered(3, 5, c.on_file);
    if (c.memory_refused) xqmnz::allocation_gate = [](std::string_view name, std::int64_t) { return name != "row0"; };
    load(true, false, 4);
    // 2 x 5 + 4 = 14: tried at 16, kept at 15.
    EXPECT_EQ(xqmnz::mmnz, 15);
    EXPECT_EQ(xqmnz::mmnz1, 15);
    EXPECT_EQ(xqmnz::mmnz2, 15);
    EXPECT_EQ(store(), c.order);
    EXPECT_EQ(debg[125 - 1], c.keep_in_memory && !c.memory_refused ? 1 : 0);
    EXPECT_TRUE(said("  [Organising LHS into memory - are 5 nonzeros.]"));
    EXPECT_TRUE(said("MMNZ=15, MMNZ1=15 and MMNZ2=15.]")) << all_lines();  // grown: the memory report
  }
}

TEST_F(LoadTest, SharedMemoryKeepsTheRunMaxima) {
  struct Case {
    std::int32_t big;   // the three run maxima before
    std::int32_t size;  // each array after
    bool report;        // the store grew: memory report
  };
  for (const Case& c : {Case{20, 20, false}, Case{10, 15, true}}) {
    SCOPED_TRACE(c.big);
    xqmnz::reset_for_tests();
    fio::rewind(e2);
    cap.terminal.clear();
    xqmemwf::nzshm = true;
    xqnzbg::mmnzbig = xqnzbg::mmnz1big = xqnzbg::mmnz2big = c.big;
    entered(3, 5);
    xqcmnz(true, false, false, 1, true, true, 4, e2, 400, FArrayView<std::int32_t, 1>(debg.data(), {FBounds{1, 400}}),
           e);
    EXPECT_EQ(xqmnz::mmnz, c.size);
    EXPECT_EQ(xqmnz::mmnz2, c.size);
    EXPECT_EQ(xqnzbg::mmnzbig, c.size);
    EXPECT_EQ(xqnzbg::mmnz2big, c.size);
    EXPECT_EQ(store(), entries({4, 5, 1, 2, 3}));
    EXPECT_EQ(said("for all arrays is approximately"), c.report) << all_lines();
    EXPECT_TRUE(said("[CPU for putting nonzeros into memory (NZSHM case) is ")) << all_lines();
  }
}

TEST_F(LoadTest, AllInTheStore) {
  entered(3, 3);
  load(false, false, 4);  // no simulation: nothing to do
  EXPECT_EQ(xqmnz::mmnz, 3);
  EXPECT_TRUE(cap.terminal.empty());
  load(true, false, 4);  // 2 x 3 + 4 = 10 does not fit in 3
  EXPECT_EQ(xqmnz::mmnz, 11);
  EXPECT_EQ(xqmnz::minmmnz, 11);
  EXPECT_EQ(xqmnz::numnwalnz, 1);
  EXPECT_EQ(store(), entries({1, 2, 3}));
  cap.terminal.clear();
  load(true, false, 4);  // fits now
  EXPECT_EQ(xqmnz::mmnz, 11);
  EXPECT_EQ(xqmnz::numnwalnz, 1);
}

TEST_F(LoadTest, LargestIntegerBoundary) {
  struct Case {
    std::string name;
    std::int32_t capacity, eqnz, totrow;
    std::string text, line;
  };
  const std::int32_t big = 1000000000;
  const Case cases[] = {
      {"2 x EQNZ + TOTROW = 2^31 - 1 is accepted", 3, big, 147483647, "", "Unable to allocate sufficient memory"},
      {"one more overflows", 3, big, 147483648, "E-integer overflow", "Integer overflow while calculating MMNZUSE."},
      {"all in the store, checked too", 3, 2, std::numeric_limits<std::int32_t>::max() - 3, "E-integer overflow",
       "Integer overflow while calculating MMNZMIN."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xqmnz::reset_for_tests();
    test_support::fresh_run_state();
    console::install(&cap);
    cap.terminal.clear();
    entered(c.capacity, std::min(c.eqnz, 4));
    xqmnz::eqnz = c.eqnz;
    xqmnz::allocation_gate = [](std::string_view, std::int64_t n) { return n < 1000; };
    EXPECT_EQ(status_of([&] { load(true, false, c.totrow); }), 1);
    EXPECT_TRUE(said(c.line)) << all_lines();
    EXPECT_EQ(said("Integer overflow"), !c.text.empty());
    if (!c.text.empty()) {
      EXPECT_EQ(e.trimmed(), c.text);
      EXPECT_TRUE(said("EQNZ=" + std::to_string(c.eqnz) + " and TOTROW=" + std::to_string(c.totrow) + ".]"));
    }
  }
}

TEST_F(LoadTest, FailedReallocationStopsWithoutRefilling) {
  // While the run's error handling lets the stop return, the store that could not be had is not refilled.
  struct Case {
    bool pgdsim;
    std::int32_t n;  // 5: case A, 3: case B
  };
  for (const Case c : {Case{true, 5}, Case{true, 3}, Case{false, 5}}) {
    const std::int32_t n = c.n;
    SCOPED_TRACE(n);
    xqmnz::reset_for_tests();
    fio::rewind(e2);
    entered(3, n);
    xqmnz::allocation_gate = [](std::string_view, std::int64_t m) { return m < 5; };
    termination_types::activate_error_handling("xqvqen1clos");
    cap.terminal.clear();
    load(c.pgdsim, false, 4);
    termination_types::deactivate_error_handling("xqvqen1clos");
    EXPECT_TRUE(e.view().starts_with("E-")) << e.view();
    EXPECT_FALSE(xqmnz::eqrow.allocated());
    EXPECT_TRUE(said("for all arrays is approximately")) << all_lines();
  }
}

TEST_F(LoadTest, EndOfTheWorkFile) {
  for (const bool on_file : {false, true}) {
    SCOPED_TRACE(on_file ? "records on the file" : "records in memory");
    test_support::fresh_run_state();
    console::install(&cap);
    fio::rewind(e2);
    entered(3, 5, on_file);
    xqmnz::eqnz = 6;  // one entry more than there are
    EXPECT_EQ(status_of([&] { load(false, false, 4); }), 1);
    EXPECT_NE(e.view().find("END OF FILE"), std::string_view::npos) << e.view();
  }
}

TEST_F(LoadTest, AdviceToRaiseMmnz) {
  ErrorText err;
  jqinz("eq", 0, false, 0, "vq", 10, "MMNZ", 10, true, err);
  EXPECT_TRUE(cap.terminal.empty());
  struct Case {
    std::string psect, where, last;
  };
  const Case cases[] = {
      {"main", "  declared in the main program you are now running from",
       "  (In either case you must then recompile and relink the program.)"},
      {"vq", "  declared in PALUNO Include file VQINC from", "your machine-specific documentation.)"},
      {"xqeqb", "  declared in subroutine 'xqeqb' (in the program you are now running) from",
       "or rerun MORVA and choose Code option CDM."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.psect);
    test_support::fresh_run_state();
    console::install(&cap);
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { jqinz("eq", 0, false, 0, c.psect, 10, "MMNZ   ", 25, true, err); }), 1);
    EXPECT_EQ(err.trimmed(), "E-Must increase MMNZ");
    EXPECT_TRUE(said(" ** There are 25 nonzeros in the Equations file."));
    EXPECT_TRUE(said("you must change the PARAMETER 'MMNZ'"));
    EXPECT_TRUE(said("    its present value of 10 to at least 25."));
    EXPECT_TRUE(said(c.where)) << all_lines();
    EXPECT_TRUE(said(c.last)) << all_lines();
    EXPECT_EQ(said("Use a text editor to edit Include file VQINC"), c.psect == "vq");
  }
  EXPECT_EQ(status_of([&] { jqinz("lu", 0, false, 0, "vq", 10, "MMNZ", 25, true, err); }), 4);
  EXPECT_EQ(err.trimmed(), "E-Unexpected type");
}

// A 3 x 3 system as the classic analysis leaves it: original rows r permuted by rowpos, columns in
// the permuted order colorig, entries grouped by permuted column (diagonal-block entries, then the
// off-diagonal ones), eqrow holding permuted rows.
struct Analysed {
  std::vector<Entry> original{{1.0f, 1, 2}, {2.0f, 2, 2}, {3.0f, 3, 1}, {4.0f, 1, 3}, {5.0f, 3, 3}};
  std::vector<std::int32_t> rowpos{2, 3, 1};   // original row i at permuted position rowpos(i)
  std::vector<std::int32_t> colorig{3, 1, 2};  // permuted column k is original column colorig(k)
  std::vector<std::int32_t> ikeep1 = std::vector<std::int32_t>(20, 0);
  std::vector<float> coef;
  std::vector<std::int32_t> row, col;

  Analysed() {
    const std::int32_t m = 3;
    for (std::int32_t i = 1; i <= m; ++i) ikeep1[i - 1] = rowpos[i - 1];
    for (std::int32_t k = 1; k <= m; ++k) ikeep1[m + k - 1] = colorig[k - 1];
    // Per permuted column: the first entry in the diagonal range, the rest in the off-diagonal one.
    std::vector<Entry> d, o;
    std::vector<std::int32_t> dstart, ostart;
    for (std::int32_t k = 1; k <= m; ++k) {
      std::vector<Entry> here;
      for (const Entry& e : original)
        if (e.col == colorig[k - 1]) here.push_back(e);
      dstart.push_back(static_cast<std::int32_t>(d.size()));
      ostart.push_back(static_cast<std::int32_t>(o.size()));
      for (std::size_t q = 0; q < here.size(); ++q) (q == 0 ? d : o).push_back(here[q]);
    }
    const auto nd = static_cast<std::int32_t>(d.size());
    for (std::int32_t k = 1; k <= m; ++k) {
      ikeep1[4 * m + k - 1] = dstart[k - 1] + 1;
      ikeep1[5 * m + 1 + k - 1] = nd + ostart[k - 1] + 1;
    }
    ikeep1[4 * m + m] = nd + 1;
    ikeep1[5 * m + 1 + m] = nd + static_cast<std::int32_t>(o.size()) + 1;
    for (const auto* part : {&d, &o})
      for (const Entry& e : *part) {
        coef.push_back(e.value);
        row.push_back(rowpos[e.row - 1]);
        col.push_back(0);
      }
    row.resize(10, 0);
    col.resize(10, 0);
  }
};

TEST_F(LoadTest, KeepRoundTrip) {
  Analysed a;
  auto view = [](std::vector<std::int32_t>& v) {
    return FArrayView<std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  xqolhs(10, 5, 3, view(a.row), view(a.col), 20, view(a.ikeep1), e);
  std::vector<Entry> back;
  for (std::size_t p = 0; p < 5; ++p) back.push_back({a.coef[p], a.row[p], a.col[p]});
  auto sorted = [](std::vector<Entry> v) {
    std::sort(v.begin(), v.end(), [](const Entry& x, const Entry& y) { return x.value < y.value; });
    return v;
  };
  EXPECT_EQ(sorted(back), sorted(a.original));
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(a.ikeep1[6 + a.rowpos[i - 1] - 1], i);  // inverse permutation

  // An entry that no column range covers.
  Analysed b;
  b.ikeep1[5 * 3 + 1 + 3] -= 1;  // the last off-diagonal range ends one early
  EXPECT_EQ(status_of([&] { xqolhs(10, 5, 3, view(b.row), view(b.col), 20, view(b.ikeep1), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-EQCOL problem");
  EXPECT_TRUE(said(" (EQCOL(5) is not positive.)")) << all_lines();

  // No room for the permuted rows.
  Analysed c;
  EXPECT_EQ(status_of([&] { xqolhs(9, 5, 3, view(c.row), view(c.col), 20, view(c.ikeep1), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-MMNZ48 smaller than 2*LHSNZ");
  EXPECT_EQ(c.row[5], 0);

  // While a singular LHS is being reported, error_stop returns for any text naming the LHS; this
  // stop still ends the run, since its caller would go on with the short arrays.
  Analysed d;
  termination_types::activate_error_handling("xqvqeqb1_sing");
  EXPECT_EQ(status_of([&] { xqolhs(9, 5, 3, view(d.row), view(d.col), 20, view(d.ikeep1), e); }), 4);
  termination_types::deactivate_error_handling("xqvqeqb1_sing");
  EXPECT_EQ(d.row[5], 0);
}

// Sets REG (a, b) and COM (u, v, w); x(REG) condensed and endogenous, z(REG) backsolved, y(COM)
// condensed with component 1 exogenous.
void two_condensed_variables() {
  namespace jq = jqxqcom1;
  jq::numst = 2;
  fill(jq::ssz, {2, 3});
  fill(jq::stelst, {"k", "k"});
  fill(jq::stadd, {1, 3});
  vqinc3::mmel = 5;
  fill(vqinc3::stel, {"a", "b", "u", "v", "w"});
  jq::numvc = 3;
  fill(jq::vcnam, {"x", "z", "y"});
  fill(jq::vcnind, {1, 1, 1});
  fill(jq::vcstn, {1, 1, 2});
  fill(jq::vcstat, {"c", "b", "c"});
  fill(vqinc1::endcmp, {2, 2});
  fill(vqinc1::cvcncp, {2, 3});
  fill(vqinc5::endlst, {2, 3});
  vqinc1::numcvc = 2;
}

TEST_F(LoadTest, ColumnNames) {
  two_condensed_variables();
  struct Case {
    std::int32_t col;
    std::string text;
  };
  for (const Case& c : {Case{1, "x(\"a\")"}, Case{2, "x(\"b\")"}, Case{3, "y(\"v\")"}, Case{4, "y(\"w\")"}}) {
    char out[64];
    std::int32_t len = 0;
    xqlhscoldesc(c.col, out, len, e);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(len)), c.text) << c.col;
  }
  for (const std::int32_t col : {0, 5}) {
    char out[64];
    std::int32_t len = 0;
    EXPECT_EQ(status_of([&] { xqlhscoldesc(col, out, len, e); }), 4);
    EXPECT_EQ(e.trimmed(), "E-LHS column " + std::to_string(col) + " is outside the LHS");
  }
}

// A value of the step's linear system that is not a finite number stops the run at the first one,
// naming its row's equation and its column's variable component (LHS columns are the endogenous
// components, the whole matrix's every component); finite values pass without a word.
TEST_F(LoadTest, AValueThatIsNotAFiniteNumberStopsTheRunNamingIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const auto view = [](auto& v) {
    using T = const std::remove_reference_t<decltype(v[0])>;
    return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  // A fresh run with the two variables' tables, the columns of the LHS named as the model names them.
  const auto fresh = [&] {
    test_support::fresh_run_state();
    console::install(&cap);
    cap.terminal.clear();
    two_condensed_variables();
    lu_hooks::eqdvlh = &xqlhscoldesc;
  };
  struct Case {
    float value;
    bool lhs_columns;
    const char* line;
  };
  const Case cases[] = {
      {nan, true, " The entry of the equations matrix in the row of number 2 and the column of y(\"v\") is NaN."},
      {inf, true, " The entry of the equations matrix in the row of number 2 and the column of y(\"v\") is +Infinity."},
      {-inf, false, " The entry of the equations matrix in the row of number 2 and the column of y(\"u\") is -Infinity."},
  };
  std::vector<std::int32_t> irn{1, 2, 3}, jcn{1, 3, 5};
  for (const Case& c : cases) {
    fresh();
    std::vector<float> a{1.0F, c.value, nan};
    ErrorText err;
    EXPECT_EQ(status_of([&] { refuse_nonfinite_entries("XQEQB", 3, view(a), view(irn), view(jcn), c.lhs_columns, err); }),
              1);
    EXPECT_EQ(err.trimmed(), "E-Equations matrix entry is not a finite number");
    EXPECT_TRUE(said(c.line)) << all_lines();
    EXPECT_FALSE(said("row of number 3")) << all_lines();
    fresh();
    a = {1.0F, -0.0F, std::numeric_limits<float>::max()};
    ErrorText fine;
    refuse_nonfinite_entries("XQEQB", 3, view(a), view(irn), view(jcn), c.lhs_columns, fine);
    refuse_nonfinite_rhs("XQSIM1", 3, view(a), fine);
    EXPECT_TRUE(fine.blank());
    EXPECT_TRUE(cap.terminal.empty()) << all_lines();
  }
  fresh();
  const std::vector<float> rhs{0.5F, inf, nan};
  ErrorText err;
  EXPECT_EQ(status_of([&] { refuse_nonfinite_rhs("XQSIM1", 3, view(rhs), err); }), 1);
  EXPECT_EQ(err.trimmed(), "E-Right-hand side value is not a finite number");
  EXPECT_TRUE(said(" The right-hand side of the row of number 2 is +Infinity.")) << all_lines();
  lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
}

}  // namespace
