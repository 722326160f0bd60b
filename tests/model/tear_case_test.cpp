// Tests of the tear-case ordering: a tiny regional model ordered into block-diagonal form with a
// border, the LHS and SBBD files read back, the stops of the ordering, and the built-in cases.
// Among the model's tests: the reports name equations through the model store's row names.
#include "solver/tear_case.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/output/termination.hpp"
#include "cmf/complist_records.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/xqmnz.hpp"
#include "solver/tear_case_builtin.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

namespace jq = jqxqcom1;

struct Var {
  std::string name;
  char status;
  std::vector<std::int32_t> sets;
};
struct Eq {
  std::string name;
  std::vector<std::int32_t> sets;
};

// Sets: 1 COM (food, mnfc), 2 REG (usa, EU, row), 3 ONE (all), 4 RICH (USA, eu), a subset of REG.
constexpr std::int32_t COM = 1, REG = 2, ONE = 3, RICH = 4;

class TearCase : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    sets = {{"COM", {"food", "mnfc"}}, {"REG", {"usa", "EU", "row"}}, {"ONE", {"all"}}, {"RICH", {"USA", "eu"}}};
    // x(COM,REG) with x("mnfc","EU") exogenous, y(REG), the backsolved w, scalars p, q, u.
    vars = {{"x", 'c', {COM, REG}}, {"y", 'c', {REG}}, {"w", 'b', {}},
            {"p", 'c', {}},         {"q", 'c', {}},     {"u", 'c', {}}};
    eqs = {{"E_x", {COM, REG}}, {"E_y", {REG}}, {"E_p", {}}, {"E_q", {}}};
    exogenous = {4};  // component 4 of the condensed columns: x("mnfc","EU")
    // Equation rows: E_x(c,r) = 2(r-1)+c, E_y(r) = 6+r, E_p = 10, E_q = 11. LHS columns: x 1..5 (the
    // exogenous one skipped), y 6..8, p 9, q 10, u 11.
    entries = {{1, 1, 1.0F}, {1, 6, 0.5F}, {1, 9, -1.0F}, {2, 2, 2.0F}, {2, 6, 0.25F}, {2, 9, -1.0F},
               {3, 3, 3.0F}, {3, 7, 0.5F}, {3, 9, -1.0F}, {4, 7, 0.75F}, {4, 11, 1.5F}, {5, 4, 5.0F},
               {5, 8, 0.5F}, {5, 9, -1.0F}, {6, 5, 6.0F}, {6, 8, 0.5F}, {6, 9, -1.0F}, {7, 10, 1.0F},
               {7, 6, 1.0F}, {7, 1, -2.0F}, {8, 7, 1.0F},  {8, 3, -2.0F}, {8, 10, 1.0F}, {9, 8, 1.0F},
               {9, 4, -2.0F}, {9, 10, 1.0F}, {10, 9, 1.0F}, {10, 4, 0.1F}, {10, 11, 0.2F}, {11, 11, 4.0F},
               {11, 10, 1.0F}, {11, 8, 0.3F}};
    // The retained endogenous components per variable of status "b" or "c", as the CND file holds them.
    retained = {5, 3, 0, 1, 1, 1};
  }

  // Fills the model tables, the store and the right-hand side, and writes the CND work file.
  void build() {
    using namespace vqinc1;
    const auto nst = static_cast<std::int32_t>(sets.size());
    jq::numst = jq::mmnst = nst;
    for (auto* t : {&jq::stadd, &jq::ssz}) t->allocate(nst);
    jq::stnam.allocate(nst);
    jq::stelst.allocate(nst);
    std::vector<std::string> elements;
    for (std::int32_t s = 1; s <= nst; ++s) {
      const auto& [name, els] = sets[static_cast<std::size_t>(s - 1)];
      jq::stnam(s) = name;
      jq::stelst(s) = "k";
      jq::stadd(s) = static_cast<std::int32_t>(elements.size()) + 1;
      jq::ssz(s) = static_cast<std::int32_t>(els.size());
      elements.insert(elements.end(), els.begin(), els.end());
    }
    vqinc3::mmel = static_cast<std::int32_t>(elements.size());
    vqinc3::stel.allocate(vqinc3::mmel);
    for (std::int32_t k = 1; k <= vqinc3::mmel; ++k) vqinc3::stel(k) = elements[static_cast<std::size_t>(k - 1)];
    jq::numss = jq::mmnss = 1;
    for (auto* t : {&jq::ssltsn, &jq::ssbgsn}) t->allocate(1);
    jq::sspostsim.allocate(1);
    jq::ssltsn(1) = RICH;
    jq::ssbgsn(1) = REG;
    jq::sspostsim(1) = "n";

    const auto nv = static_cast<std::int32_t>(vars.size());
    jq::numvc = jq::mmnvc = nv;
    jq::vcnam.allocate(nv);
    for (auto* t : {&jq::vcstat, &jq::vchasios}) t->allocate(nv);
    for (auto* t : {&jq::vcnind, &jq::vcstnp}) t->allocate(nv);
    std::vector<std::int32_t> vsets;
    numcvc = numbvc = 0;
    std::vector<std::int32_t> cncp, bncp;
    std::vector<std::string> cnames;
    for (std::int32_t v = 1; v <= nv; ++v) {
      const Var& d = vars[static_cast<std::size_t>(v - 1)];
      jq::vcnam(v) = d.name;
      jq::vcstat(v) = std::string(1, d.status);
      jq::vchasios(v) = std::string(1, d.name == "y" ? 'y' : 'n');
      jq::vcnind(v) = static_cast<std::int32_t>(d.sets.size());
      jq::vcstnp(v) = static_cast<std::int32_t>(vsets.size()) + 1;
      vsets.insert(vsets.end(), d.sets.begin(), d.sets.end());
      std::int32_t ncomp = 1;
      for (std::int32_t s : d.sets) ncomp *= jq::ssz(s);
      bncp.push_back(ncomp);
      if (d.status == 'c') {
        cncp.push_back(ncomp);
        cnames.push_back(d.name);
      }
    }
    jq::vcstn.allocate(std::max<std::int32_t>(static_cast<std::int32_t>(vsets.size()), 1));
    for (std::size_t k = 0; k < vsets.size(); ++k) jq::vcstn(static_cast<std::int64_t>(k + 1)) = vsets[k];
    numcvc = static_cast<std::int32_t>(cncp.size());
    numbvc = static_cast<std::int32_t>(bncp.size());
    cvcnam.allocate(numcvc);
    for (auto* t : {&cvcncp, &endcmp}) t->allocate(numcvc);
    bvcncp.allocate(numbvc);
    totcol = 0;
    for (std::int32_t k = 1; k <= numcvc; ++k) {
      cvcnam(k) = cnames[static_cast<std::size_t>(k - 1)];
      cvcncp(k) = cncp[static_cast<std::size_t>(k - 1)];
      totcol += cvcncp(k);
    }
    for (std::int32_t k = 1; k <= numbvc; ++k) bvcncp(k) = bncp[static_cast<std::size_t>(k - 1)];

    const auto ne = static_cast<std::int32_t>(eqs.size());
    jq::numeq = jq::numceq = jq::mmneq = ne;
    jq::eqnam.allocate(ne);
    jq::eqstat.allocate(ne);
    for (auto* t : {&jq::eqnind, &jq::eqstnp, &jq::neq}) t->allocate(ne);
    std::vector<std::int32_t> esets;
    totrow = 0;
    for (std::int32_t q = 1; q <= ne; ++q) {
      const Eq& d = eqs[static_cast<std::size_t>(q - 1)];
      jq::eqnam(q) = d.name;
      jq::eqstat(q) = "c";
      jq::eqnind(q) = static_cast<std::int32_t>(d.sets.size());
      jq::eqstnp(q) = static_cast<std::int32_t>(esets.size()) + 1;
      esets.insert(esets.end(), d.sets.begin(), d.sets.end());
      jq::neq(q) = 1;
      for (std::int32_t s : d.sets) jq::neq(q) *= jq::ssz(s);
      totrow += jq::neq(q);
    }
    jq::deqstn = jq::neqstn = std::max<std::int32_t>(static_cast<std::int32_t>(esets.size()), 1);
    jq::eqstn.allocate(jq::deqstn);
    for (std::size_t k = 0; k < esets.size(); ++k) jq::eqstn(static_cast<std::int64_t>(k + 1)) = esets[k];

    // Columns: the endogenous components in order.
    using namespace vqinc5;
    mmncol = totcol;
    lhsmap.allocate(mmncol);
    mmlist = 10;
    endlst.allocate(mmlist);
    std::int32_t col = 0, g = 0, nlist = 0;
    for (std::int32_t k = 1; k <= numcvc; ++k) {
      endcmp(k) = 0;
      for (std::int32_t j = 1; j <= cvcncp(k); ++j) {
        ++g;
        const bool exo = std::find(exogenous.begin(), exogenous.end(), g) != exogenous.end();
        lhsmap(g) = exo ? 0 : ++col;
        if (!exo) ++endcmp(k);
      }
      if (endcmp(k) < cvcncp(k))
        for (std::int32_t j = 1; j <= cvcncp(k); ++j)
          if (lhsmap(g - cvcncp(k) + j) > 0) endlst(++nlist) = j;
    }
    mmsbt = 1;
    mmnrow = totrow + 2;
    cumcol.allocate(mmnrow, mmsbt + 1);
    cumcol.fill(0.0F);
    for (std::int32_t i = 1; i <= totrow; ++i) cumcol(i, 1) = 10.0F * static_cast<float>(i);

    const auto nz = static_cast<std::int32_t>(entries.size());
    xqmnz::allmnz2("p", nz + 3, nz + 3, nz + 3, errmes);
    xqmnz::eqnz = nz;
    for (std::int32_t k = 1; k <= nz; ++k) {
      const Entry& e = entries[static_cast<std::size_t>(k - 1)];
      xqmnz::eqrow(k) = e.row;
      xqmnz::eqcol(k) = e.col;
      xqmnz::eqcoef(k) = e.value;
    }

    ErrorText e;
    const std::int32_t u = new_seq("tiny.cnd");
    const FArrayView<const std::int32_t, 1> counts(retained.data(), {FBounds{1, numbvc}});
    const std::vector<std::int32_t> list{1, 2, 3, 5, 6};
    const FArrayView<const std::int32_t, 1> lv(list.data(), {FBounds{1, 5}});
    wrptr(u, "CMND", "4b", "retained", numbvc, numbvc, counts, retained[0] < 6 ? 5 : 0, 5, lv, e);
    clseq(u, "keep", e);
    xqmemwf::cndwkfil = "tiny.cnd";
    xqbas1::slnfil = "tiny.sl4";
  }

  // The Command file, the tables, then the ordering; the status of its stop, -1 when it returns.
  int run(const std::string& tearcase, const std::function<void()>& change = {}) {
    EXPECT_TRUE(read(tearcase.empty() ? std::string("steps = 2 ;") : "tear-case = " + tearcase + " ;"));
    build();
    if (change) change();
    cap.terminal.clear();
    result = ErrorText();
    return stops([&] { xqtearcve(result); });
  }

  std::vector<std::string> lines() const { return cap.terminal; }
  std::int32_t new_seq(const std::string& name) {
    const std::int32_t u = new_unit();
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::replace;
    spec.access = fio::Access::sequential;
    spec.form = fio::Form::unformatted;
    EXPECT_EQ(fio::open(u, spec), 0) << name;
    return u;
  }
  std::int32_t har_file(const std::string& name, const char* status) {
    const std::int32_t u = new_unit();
    bool ok = false;
    ErrorText e;
    opflpn(u, name, status, "header", ok, e);
    EXPECT_TRUE(ok) << name;
    return u;
  }

 public:
  std::int32_t find_line(const std::string& text) const {
    for (std::size_t k = 0; k < cap.terminal.size(); ++k)
      if (cap.terminal[k] == " " + text) return static_cast<std::int32_t>(k);
    return -1;
  }
  bool has_text(const std::string& text) const {
    for (const auto& l : cap.terminal)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  struct Entry {
    std::int32_t row, col;
    float value;
  };
  std::vector<std::pair<std::string, std::vector<std::string>>> sets;
  std::vector<Var> vars;
  std::vector<Eq> eqs;
  std::vector<std::int32_t> exogenous;
  std::vector<Entry> entries;
  std::vector<std::int32_t> retained;
  ErrorText result;
};

// New positions of the LHS columns and rows of the tiny model under the regional tear set.
const std::vector<std::int32_t> cvcperm_expected{1, 2, 4, 6, 7, 3, 5, 8, 9, 10, 11};
const std::vector<std::int32_t> ceqperm_expected{1, 2, 4, 5, 7, 8, 3, 6, 9, 10, 11};

std::vector<std::int32_t> inverse(const std::vector<std::int32_t>& p) {
  std::vector<std::int32_t> inv(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) inv[static_cast<std::size_t>(p[i] - 1)] = static_cast<std::int32_t>(i + 1);
  return inv;
}

template <typename T>
std::vector<T> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<T> out;
  T v;
  while (in >> v) out.push_back(v);
  return out;
}

std::vector<std::string> file_lines(const std::string& name) {
  std::istringstream in(file_bytes(name));
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

TEST_F(TearCase, RegionalCaseOrdersReportsAndWritesBothFiles) {
  ASSERT_EQ(run("vedo61-reg"), -1) << ::testing::PrintToString(lines());
  EXPECT_TRUE(result.blank()) << result.view();

  // The block report: y is flagged "y" in the model, which this case sets aside.
  const std::vector<std::string> report{
      "Number of cols in RH border is 3",
      " Sizes of 3 diagonal blocks are as follows: ===========",
      "  3 by 3",
      "  3 by 2",
      "  5 by 3",
      " End of diagonal block sizes ==============",
      "LHS Matrix is of size 11 by 11.",
      "Last column number in diag blocks is 8.",
      "NETCUT (number of cols in RH border) is 3"};
  std::int32_t at = find_line(report[0]);
  ASSERT_GE(at, 0) << ::testing::PrintToString(lines());
  for (const std::string& l : report) {
    while (at < static_cast<std::int32_t>(cap.terminal.size()) && cap.terminal[static_cast<std::size_t>(at)] != " " + l)
      ++at;
    EXPECT_LT(at, static_cast<std::int32_t>(cap.terminal.size())) << "missing in order: " << l;
  }
  for (const char* eq : {"E_p", "E_q"})
    EXPECT_GE(find_line(std::string("Prob finding tear set for eq block \"") + eq + "\""), 0) << eq;

  // The permuted matrix, row by row, the entries of a row in store order.
  const std::vector<std::int32_t> invrow = inverse(ceqperm_expected);
  std::vector<std::int32_t> rowptr{1}, cols;
  std::vector<float> vals;
  for (std::int32_t i = 1; i <= 11; ++i) {
    for (const Entry& e : entries)
      if (e.row == invrow[static_cast<std::size_t>(i - 1)]) {
        cols.push_back(cvcperm_expected[static_cast<std::size_t>(e.col - 1)]);
        vals.push_back(e.value);
      }
    rowptr.push_back(static_cast<std::int32_t>(cols.size()) + 1);
  }
  std::vector<float> rhs(11);
  for (std::int32_t i = 1; i <= 11; ++i)
    rhs[static_cast<std::size_t>(ceqperm_expected[static_cast<std::size_t>(i - 1)] - 1)] = -10.0F * static_cast<float>(i);

  // The SBBD file.
  const std::vector<std::string> sbbd = file_lines("tiny.SBBD");
  ASSERT_EQ(sbbd.size(), 22U) << file_bytes("tiny.SBBD");
  EXPECT_EQ(numbers<std::int32_t>(sbbd[0]), (std::vector<std::int32_t>{11, 3, 32}));
  EXPECT_EQ(numbers<std::int32_t>(sbbd[1]), (std::vector<std::int32_t>{3, 3, 5}));
  for (std::size_t k : {2U, 4U, 6U, 8U, 10U, 12U, 20U}) EXPECT_EQ(sbbd[k], " ") << "record " << k + 1;
  EXPECT_EQ(numbers<std::int32_t>(sbbd[3]), rowptr);
  EXPECT_EQ(numbers<std::int32_t>(sbbd[5]), cols);
  EXPECT_EQ(numbers<float>(sbbd[7]), vals);
  EXPECT_EQ(numbers<float>(sbbd[9]), rhs);
  EXPECT_EQ(numbers<std::int32_t>(sbbd[11]), cvcperm_expected);
  EXPECT_EQ(numbers<std::int32_t>(sbbd[13]), inverse(cvcperm_expected));
  EXPECT_EQ(numbers<std::int32_t>(sbbd[14]), std::vector<std::int32_t>{5});
  EXPECT_NE(sbbd[14].find("      NUMCVC"), std::string::npos);
  const std::vector<std::string> names{"x", "y", "p", "q", "u"};
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(sbbd[15 + k], names[k] + std::string(14, ' '));
  // The retained counts of the condensed variables only (w, backsolved, dropped).
  EXPECT_EQ(numbers<std::int32_t>(sbbd[21]), (std::vector<std::int32_t>{5, 3, 1, 1, 1}));

  // The LHS file, header by header.
  std::vector<std::int32_t> rows_before, cols_before, store_rows, store_cols;
  std::vector<float> vals_before, store_vals;
  for (const Entry& e : entries) {
    rows_before.push_back(ceqperm_expected[static_cast<std::size_t>(e.row - 1)]);
    cols_before.push_back(cvcperm_expected[static_cast<std::size_t>(e.col - 1)]);
    vals_before.push_back(e.value);
    store_rows.push_back(e.row);
    store_cols.push_back(e.col);
  }
  std::vector<float> rhso;
  for (std::int32_t i = 1; i <= 11; ++i) rhso.push_back(10.0F * static_cast<float>(i));
  struct Header {
    const char* name;
    const char* lname;
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
  };
  const std::vector<Header> headers{
      {"RWCO", "EQRowCopy before MC20A", rows_before, {}},
      {"CLCO", "EQColCopy before MC20A", cols_before, {}},
      {"CFCO", "EQCoefCopy before MC20A", {}, vals_before},
      {"RHSO", "Original RHS", {}, rhso},
      {"RHSP", "Permuted RHS", {}, rhs},
      {"CVCP", "CVCPerm", cvcperm_expected, {}},
      {"CVIP", "CVCInversePerm", inverse(cvcperm_expected), {}},
      {"EQRW", "EQRow", store_rows, {}},
      {"EQCL", "EQCol", store_cols, {}},
      {"EQCF", "EQCoef", {}, vals_before},
      {"RWPT", "ROWPTR", rowptr, {}},
      {"CLCP", "EQColCopy", cols, {}},
      {"CFCP", "EQCoefCopy", {}, vals},
  };
  const std::int32_t u = har_file("tiny.LHS", "old");
  for (const Header& h : headers) {
    FixedText<70> lname;
    std::int32_t nr = 0, nc = 0;
    ErrorText e;
    if (h.reals.empty()) {
      std::vector<std::int32_t> got(64, -7);
      getivn(u, h.name, got, 64, 1, nr, nc, text_out(lname), e);
      got.resize(static_cast<std::size_t>(nr));
      EXPECT_EQ(got, h.ints) << h.name;
    } else {
      std::vector<float> got(64, -7.0F);
      getrvn(u, h.name, got, 64, 1, nr, nc, text_out(lname), e);
      got.resize(static_cast<std::size_t>(nr));
      EXPECT_EQ(got, h.reals) << h.name;
    }
    EXPECT_EQ(nc, 1) << h.name;
    EXPECT_EQ(lname.trimmed(), h.lname) << h.name;
  }

  // The store holds what it held.
  ASSERT_EQ(xqmnz::eqnz, 32);
  for (std::int32_t k = 1; k <= 32; ++k) {
    const Entry& e = entries[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(xqmnz::eqrow(k), e.row) << k;
    EXPECT_EQ(xqmnz::eqcol(k), e.col) << k;
    EXPECT_EQ(xqmnz::eqcoef(k), e.value) << k;
  }
}

TEST_F(TearCase, ExistingOutputFilesAreReplaced) {
  make_file("tiny.SBBD", "old contents\n");
  make_file("tiny.LHS", "not a header array file");
  // The Solution file's suffix goes whatever its letter case, and so do enclosing quotes.
  ASSERT_EQ(run("vedo61-reg", [] { xqbas1::slnfil = "\"tiny.SL4\""; }), -1) << ::testing::PrintToString(lines());
  EXPECT_EQ(numbers<std::int32_t>(file_lines("tiny.SBBD")[0]), (std::vector<std::int32_t>{11, 3, 32}));
  const std::int32_t u = har_file("tiny.LHS", "old");
  std::vector<std::int32_t> got(16);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  getivn(u, "CVCP", got, 16, 1, nr, nc, text_out(lname), errmes);
  EXPECT_EQ(nr, 11);
}

// A subset of the tear set places its columns in the blocks of the elements it holds, by name
// regardless of case; an equation over a set outside the tear set goes to the last block and warns.
TEST_F(TearCase, SubsetColumnsAndUnrelatedEquationSet) {
  vars.push_back({"z", 'c', {RICH}});
  retained.push_back(2);
  eqs[2].sets = {ONE};
  entries.push_back({12, 12, 1.0F});
  entries.push_back({13, 13, 1.0F});
  eqs.push_back({"E_z", {RICH}});
  ASSERT_EQ(run("vedo61-reg"), -1) << ::testing::PrintToString(lines());
  EXPECT_EQ(result.trimmed(), "W-Last set argument not subset of TearSet [ceq]");
  EXPECT_GE(find_line("LastSetNo=3 \"ONE\", TearSetNo=2 \"REG\""), 0);
  EXPECT_GE(find_line("Tear set not last in Eq block is \"E_p\""), 0);
  // z("USA") joins block 1 and z("eu") block 2; E_z's rows likewise.
  for (const char* l : {"  4 by 4", "  4 by 3", "  5 by 3", "Number of cols in RH border is 3"})
    EXPECT_GE(find_line(l), 0) << l;
  const std::vector<std::string> sbbd = file_lines("tiny.SBBD");
  EXPECT_EQ(numbers<std::int32_t>(sbbd[11]), (std::vector<std::int32_t>{1, 2, 5, 8, 9, 3, 6, 10, 11, 12, 13, 4, 7}))
      << sbbd[11];
}

// Under "alltime" the model's flags stay: y, flagged "y", goes to the border with its last set the
// tear set, without a message; the tear set is found by name regardless of case.
TEST_F(TearCase, ModelFlagsStayUnderTheOtherCases) {
  sets[1].first = "ALLTIME";
  ASSERT_EQ(run("alltime"), -1) << ::testing::PrintToString(lines());
  for (const char* l : {"  3 by 2", "  3 by 1", "  5 by 2", "NETCUT (number of cols in RH border) is 6"})
    EXPECT_GE(find_line(l), 0) << l << "\n" << ::testing::PrintToString(lines());
  EXPECT_FALSE(has_text("Variable is"));
  const std::vector<std::string> sbbd = file_lines("tiny.SBBD");
  EXPECT_EQ(numbers<std::int32_t>(sbbd[13]), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

struct StopCase {
  const char* what;
  const char* tearcase;  // "" for no statement
  std::function<void(TearCase&)> change;
  int status;
  std::vector<std::string> said;
};

class TearCaseStops : public TearCase, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TearCaseStops, StopsWithTheText) {
  const StopCase& c = GetParam();
  if (c.change) c.change(*this);
  EXPECT_EQ(run(c.tearcase), c.status) << c.what << "\n" << ::testing::PrintToString(lines());
  for (const std::string& l : c.said) EXPECT_TRUE(has_text(l)) << c.what << ": missing " << l << "\n"
                                                               << ::testing::PrintToString(lines());
  EXPECT_FALSE(std::filesystem::exists("tiny.SBBD")) << c.what;
}

// Changes of the model lists, made before the tables are filled.
const StopCase stop_cases[] = {
    {"CapitalsAreNotBuiltIn", "ALLTIME", nullptr, 1, {"E-Unexpected Tear-Case: ALLTIME"}},
    {"CapitalFirstLetter", "Vedo61-reg", nullptr, 1, {"E-Unexpected Tear-Case: Vedo61-reg"}},
    {"NoStatement", "", nullptr, 1, {"E-Expect \"tear-case = <TearCase> ;\" in Command file"}},
    {"TearSetMissing", "time-mh", nullptr, 4, {"E-TearSetNo not found"}},
    {"MarkedVariableOutsideTearSet",
     "vedo61-reg",
     [](TearCase& t) {
       // "pm" is always marked; its last set COM is not REG.
       t.vars[0] = {"pm", 'c', {REG, COM}};
     },
     4,
     {"LastSetNo=1 \"COM\", TearSetNo=2 \"REG\"", "Variable is \"pm\"",
      "E-Last set argument not subset of TearSet [cvc]"}},
    {"EntryAcrossBlocks",
     "vedo61-reg",
     [](TearCase& t) {
       // E_x("food","usa") with y("EU"): row block 1, column block 2.
       t.entries[1].col = 7;
     },
     4,
     {"Entry E_x(\"food\",\"usa\") y(\"EU\") has EqBlock 1, ColBlock 2", "EqRowCopy=1, EqColCopy=5", "E-Not SBBD form"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TearCaseStops, ::testing::ValuesIn(stop_cases),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.what); });

// Stops found once the tables are in place: positions handed out twice or beyond the matrix, in the
// blocks and in the border; too few columns; no CND work file.
struct TableCase {
  const char* what;
  std::function<void()> change;
  int status;
  std::string stop;
  std::vector<std::string> said;  // whole lines
};

class TableStops : public TearCase, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableStops, StopWithTheText) {
  const TableCase& c = GetParam();
  EXPECT_EQ(run("vedo61-reg", c.change), c.status) << ::testing::PrintToString(lines());
  EXPECT_TRUE(has_text(c.stop)) << ::testing::PrintToString(lines());
  for (const std::string& l : c.said) EXPECT_GE(find_line(l), 0) << "missing " << l << "\n"
                                                                  << ::testing::PrintToString(lines());
}

const TableCase table_cases[] = {
    // y("usa") shares x("food","usa")'s column within block 1.
    {"SameColumnInBlock", [] { vqinc5::lhsmap(7) = 1; }, 4, "CVCPerm is not a permutation",
     {"lhsmap(ThisColNo)=1, NewColPos=3", "CVCPerm(lhsmap(ThisColNo))=1"}},
    // The border column of p repeats a block column.
    {"BorderRepeatsBlockColumn", [] { vqinc5::lhsmap(10) = 1; }, 4, "CVCPerm is not a permutation",
     {"lhsmap(ThisColNo)=1, NewColPos=9", "CVCPerm(lhsmap(ThisColNo))=1"}},
    // The exogenous component given u's column: u, last in the border, would take position 12 of 11.
    {"OneColumnTooMany", [] { vqinc5::lhsmap(4) = 11; }, 4, "CVCPerm is not a permutation",
     {"lhsmap(ThisColNo)=11, NewColPos=12", "CVCPerm(lhsmap(ThisColNo))=5"}},
    {"ColumnBeyondTheMatrix", [] { vqinc5::lhsmap(12) = 12; }, 4, "CVCPerm is not a permutation",
     {"lhsmap(ThisColNo)=12, NewColPos=11"}},
    {"ColumnMissing", [] { vqinc5::lhsmap(12) = 0; }, 4, "E-NumColSkip/newColPos problem [2]",
     {"Number of cols in RH border is 3", "NumColSkip=12, NewColPos=10", "TOTCOL=12, TOTROW=11"}},
    // E_y given a fourth row: E_q's row would lie beyond the matrix.
    {"RowBeyondTheMatrix", [] { jq::neq(2) = 4; }, 4, "E-CEQPerm is not a permutation",
     {"ThisRowNo=12, NewRowPos=11", "EqNo=1, NumRowSkip=11"}},
    // E_y with two rows over three regions places none of them.
    {"RowsMissing", [] { jq::neq(2) = 2; }, 4, "E-NumRowSkip/NewRowPos problem",
     {"NumRowSkip=10, NewRowPos=8", "TOTROW=11"}},
    {"NoCndWorkFile", [] { xqmemwf::cndwkfil = "missing.cnd"; }, 1, "E-Unable to open CND Work file", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableStops, ::testing::ValuesIn(table_cases),
                         [](const ::testing::TestParamInfo<TableCase>& i) { return std::string(i.param.what); });

// ---- the built-in cases ----------------------------------------------------------------------

class BuiltinCases : public TearCase {
 protected:
  // Model variables by name, status, argument sets and model flag.
  struct V {
    const char* name;
    char status;
    std::vector<std::int32_t> sets;
    char flag;
  };
  void tables(const std::vector<V>& vs) {
    jq::numvc = static_cast<std::int32_t>(vs.size());
    jq::vcnam.allocate(jq::numvc);
    for (auto* t : {&jq::vcstat, &jq::vchasios}) t->allocate(jq::numvc);
    for (auto* t : {&jq::vcnind, &jq::vcstnp}) t->allocate(jq::numvc);
    std::vector<std::int32_t> all;
    for (std::int32_t v = 1; v <= jq::numvc; ++v) {
      const V& d = vs[static_cast<std::size_t>(v - 1)];
      jq::vcnam(v) = d.name;
      jq::vcstat(v) = std::string(1, d.status);
      jq::vchasios(v) = std::string(1, d.flag);
      jq::vcnind(v) = static_cast<std::int32_t>(d.sets.size());
      jq::vcstnp(v) = static_cast<std::int32_t>(all.size()) + 1;
      all.insert(all.end(), d.sets.begin(), d.sets.end());
    }
    jq::vcstn.allocate(static_cast<std::int32_t>(all.size()) + 1);
    for (std::size_t k = 0; k < all.size(); ++k) jq::vcstn(static_cast<std::int64_t>(k + 1)) = all[k];
  }
  std::string flags_after(std::string_view tearcase, std::string_view tearset = "") {
    FArray<FixedText<1>, 1> f(jq::numvc);
    for (std::int32_t v = 1; v <= jq::numvc; ++v) f(v) = jq::vchasios(v);
    FixedText<12> name;
    bool late = false;
    ErrorText e;
    if (!tear_cases::select_case(tearcase, name, f, late, e)) return "unknown";
    if (!tearset.empty()) {
      EXPECT_EQ(name.trimmed(), tearset);
    }
    if (late) tear_cases::mark_with_tear_set(REG, f, e);
    std::string out;
    for (std::int32_t v = 1; v <= jq::numvc; ++v) out += f(v)(1);
    return out;
  }
};

TEST_F(BuiltinCases, NamedCasesKeepModelFlagsAndMarkTheirVariables) {
  // The second "p1cap" is backsolved and stays unmarked; "X1cap" differs in letter case.
  tables({{"p1cap", 'c', {}, 'n'}, {"x1cap", 'c', {}, 'n'}, {"X1cap", 'c', {}, 'n'},
          {"p1cap", 'b', {}, 'n'}, {"q", 'c', {}, 'n'},     {"totlux", 'c', {}, 'n'},
          {"xifrisch", 'c', {}, 'n'}, {"other", 'c', {}, 'y'}});
  struct Row {
    const char* tearcase;
    const char* tearset;
    const char* flags;
  };
  for (const Row& r : {Row{"alltime", "alltime", "nnnnnnny"}, Row{"time-mh", "time", "yynnnnny"},
                       Row{"alltime-mh  ", "alltime", "yynnnnny"}, Row{"13s-int", "time0_Tplus1", "nnnnyyyy"},
                       Row{"Alltime", "", "unknown"}, Row{"vedo", "", "unknown"}})
    EXPECT_EQ(flags_after(r.tearcase, r.tearset), r.flags) << r.tearcase;
}

TEST_F(BuiltinCases, RegionalCaseMarksByItsRules) {
  struct Row {
    const char* what;
    char qxs_status;  // ' ': no variable "qxs"
    const char* flags;
  };
  // v1 over (COM,REG,REG), v2 over (REG) only, v3 over (RICH,REG), "pm" and "EV" named, "ev" not,
  // "qim" and "pim" (condensed), a backsolved "kb", and v9 flagged "y" by the model.
  for (const Row& r : {Row{"NoQxs", ' ', "ynnyynnnnn"}, Row{"QxsBacksolved", 'b', "ynnyynyynn"},
                       Row{"QxsCondensed", 'c', "ynnyynnnnn"}}) {
    std::vector<V> vs{{"v1", 'c', {COM, REG, REG}, 'n'}, {"v2", 'c', {REG}, 'n'}, {"v3", 'c', {RICH, REG}, 'n'},
                      {"pm", 'c', {}, 'n'},  {"EV", 'c', {}, 'n'},  {"ev", 'c', {}, 'n'},
                      {"qim", 'c', {}, 'n'}, {"pim", 'c', {}, 'n'}, {"kb", 'b', {}, 'n'},
                      {"v9", 'c', {REG}, 'y'}};
    if (r.qxs_status != ' ') vs.push_back({"qxs", r.qxs_status, {}, 'n'});
    tables(vs);
    std::string got = flags_after("vedo61-reg", "REG");
    EXPECT_EQ(got.substr(0, 10), r.flags) << r.what;
  }
}

}  // namespace

namespace {

// Every write of the ordering failing in turn: the run either copes (the opener tries a new file
// again) or ends with an error report, never by a crash, until the writes run out.
TEST_F(TearCase, EachFailedWriteEndsTheRunWithAnError) {
  bool sbbd_reported = false;
  int n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 400) << "the writes never ran out";
    if (n > 1) {  // a fresh run for each try
      TearDown();
      SetUp();
    }
    int status = 0;
    try {
      status = run("vedo61-reg", [n] { fio::testing::fail_operations(fio::testing::Op::write, n); });
    } catch (const std::exception& x) {
      ADD_FAILURE() << "write " << n << ": " << x.what() << "\n" << ::testing::PrintToString(lines());
      break;
    } catch (const RunEnd& x) {
      ADD_FAILURE() << "write " << n << ": outside the ordering, status " << x.status << "\n" << ::testing::PrintToString(lines());
      break;
    }
    const bool failed = fio::testing::failures_injected(fio::testing::Op::write) > 0;
    fio::testing::fail_operations(fio::testing::Op::write, 0);
    if (!failed) {
      EXPECT_EQ(status, -1) << n;
      break;
    }
    EXPECT_TRUE(status == -1 || status == 1 || status == 4) << "write " << n << ": " << status;
    if (has_text("[Unit is SBBD  ]") && has_text("E-WRITE ERROR")) sbbd_reported = true;
  }
  EXPECT_TRUE(sbbd_reported);
  EXPECT_GT(n, 20);
}

}  // namespace
