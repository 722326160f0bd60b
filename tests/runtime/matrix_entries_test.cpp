// Equations-matrix entries: a row through to the store, the echo lines of a block's counts, the
// pointer rank, and uncompiled blocks read from generated auxiliary-statement records.
#include "runtime/services/matrix_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "cmf/option_records.hpp"
#include "har/record_stream.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/statement_timing.hpp"
#include "tables/vqinc5.hpp"
#include "tests/runtime/services_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace services_test;
namespace jq = jqxqcom1;
constexpr int axs = 73;

using Entry = std::tuple<float, std::int32_t, std::int32_t>;  // value, row, column

class MatrixEntries : public ServicesModel {
 protected:
  void SetUp() override {
    ServicesModel::SetUp();
    store();
  }
  void TearDown() override {
    fio::close(axs);
    xqmnz::reset_for_tests();
    ServicesModel::TearDown();
  }
  // A store of 20 entries that keeps every column on the left-hand side, 6 columns, 4 rows.
  static void store() {
    ErrorText e;
    xqmnz::allmnz2("p", 20, 20, 20, e);
    xqmnz::eqnz = 0;
    e2wk::use2un = false;
    vqinc1::fmrhsc = false;
    vqinc5::shenv.allocate(6, 2);
    for (std::int32_t c = 1; c <= 6; ++c) vqinc5::shenv(c, 1) = vqinc5::shenv(c, 2) = "n";
    vqinc5::lhsmap.allocate(6);
    for (auto* s : {&vqinc5::xshock, &vqinc5::xshoc2, &vqinc5::xshoc3}) s->allocate(6);
    vqinc5::mmnrow = 4;
    vqinc5::cumcol.allocate(4, 2);
    vqinc5::mstsol.allocate(4, 2, 3);
    vqinc5::newterr.allocate(4);
    jq::ceqrinfo.allocate(1, 3);
  }
  static std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (std::int32_t k = 1; k <= xqmnz::eqnz; ++k) out.emplace_back(xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k));
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
      return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    });
    return out;
  }
  // The auxiliary statement file with the records given, positioned at its start.
  void axs_file(const std::vector<std::vector<std::byte>>& records) {
    fio::OpenSpec spec;
    spec.file = dir.file("model.axs");
    spec.status = fio::Status::replace;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(axs, spec), 0);
    for (const auto& r : records) ASSERT_EQ(fio::write_record(axs, r), 0);
    fio::rewind(axs);
  }
  // Record A and record B of a block.
  static std::vector<std::byte> record_a(std::string_view kind) {
    std::vector<std::byte> a;
    har_io::put_text(a, "SF  ");
    har_io::put_text(a, kind);
    return a;
  }
  static std::vector<std::byte> record_b(std::int32_t eq, std::int32_t vc, std::string_view kind, std::int32_t cs) {
    std::vector<std::byte> b;
    har_io::put_text(b, "SMD ");
    har_io::put_le<std::int32_t>(b, eq);
    har_io::put_le<std::int32_t>(b, vc);
    har_io::put_text(b, kind);
    har_io::put_le<std::int32_t>(b, cs);
    return b;
  }
  // The block's own description records (those the block evaluator reads): sign, kind, constant
  // text, the ALL indices' sets (neqall of the equation, then the variable's), the variable with
  // the ALL index of each argument, then for "cf" the coefficient's ALL indices.
  static std::vector<std::vector<std::byte>> description(std::string_view sign, std::string_view kind,
                                                         std::string_view constant, std::int32_t neqall,
                                                         std::vector<std::int32_t> allsn, std::int32_t vnum,
                                                         std::vector<std::int32_t> vipos, std::int32_t csno,
                                                         std::int32_t cvcno, std::vector<std::int32_t> cipos) {
    std::vector<std::byte> d;
    har_io::put_text(d, "    ");
    har_io::put_text(d, sign);
    har_io::put_text(d, kind);
    har_io::put_le<std::int32_t>(d, static_cast<std::int32_t>(constant.size()));
    har_io::put_text(d, (std::string(constant) + std::string(20, ' ')).substr(0, 20));
    const auto nall = static_cast<std::int32_t>(allsn.size());
    for (const std::int32_t v : {1, neqall, nall - neqall, nall}) har_io::put_le<std::int32_t>(d, v);
    for (const std::int32_t v : allsn) har_io::put_le<std::int32_t>(d, v);
    har_io::put_le<std::int32_t>(d, vnum);
    for (const std::int32_t v : vipos) har_io::put_le<std::int32_t>(d, v);
    for (const std::int32_t v : {csno, 1, cvcno}) har_io::put_le<std::int32_t>(d, v);
    if (kind != "cf") return {d};
    std::vector<std::byte> c;
    har_io::put_text(c, "    ");
    for (const std::int32_t v : cipos) har_io::put_le<std::int32_t>(c, v);
    return {d, c};
  }
  // The coefficient block of the tests: -R2(i, j) for V32(j, i) in equation E_one over TWO (i),
  // j over THREE; and the constant block 2.5 for V0 over TWO.
  static std::vector<std::vector<std::byte>> coefficient_block() {
    auto r = std::vector<std::vector<std::byte>>{record_a("sf"), record_b(1, 2, "cf", 3)};
    for (auto& d : description("-", "cf", "", 1, {2, 3}, 2, {2, 1}, 3, 2, {1, 2})) r.push_back(d);
    return r;
  }
  static std::vector<std::vector<std::byte>> constant_block() {
    auto r = std::vector<std::vector<std::byte>>{record_a("sf"), record_b(1, 1, "rc", 0)};
    for (auto& d : description("+", "rc", "2.5", 1, {2}, 1, {}, 0, 1, {})) r.push_back(d);
    return r;
  }
  void build_block() {
    xqcsm2w(true, axs, 1, false, 0, false, false, true, false, strhnz, false, 0, e);
  }
  ScratchDir dir;
  ErrorText e;
  std::int32_t strhnz = 0;
};

TEST_F(MatrixEntries, RowsReachTheStoreWithTheirOffsets) {
  std::int32_t smnz = 0, rhsnz = 0;
  const float ent[] = {1.5F, 0.0F, -2.0F};
  const std::int32_t icn[] = {1, 2, 3};
  std::int32_t nz = 3;
  xqanz2w(3, nz, 2, FArrayView<const float, 1>(ent, {FBounds{1, 3}}), FArrayView<const std::int32_t, 1>(icn, {FBounds{1, 3}}),
          1, 2, smnz, 1, rhsnz, 0, false, strhnz, false, e);
  EXPECT_EQ(nz, 0);
  EXPECT_EQ(smnz, 2);  // the zero is not kept
  EXPECT_EQ(entries(), (std::vector<Entry>{{1.5F, 3, 3}, {-2.0F, 3, 5}}));
  // A row without entries reaches the store and changes nothing.
  nz = 0;
  xqanz2w(3, nz, 1, FArrayView<const float, 1>(ent, {FBounds{1, 3}}), FArrayView<const std::int32_t, 1>(icn, {FBounds{1, 3}}),
          1, 2, smnz, 1, rhsnz, 0, false, strhnz, false, e);
  EXPECT_EQ(nz, 0);
  EXPECT_EQ(smnz, 2);
  EXPECT_EQ(xqmnz::eqnz, 2);
}

double clock_now = 0.0;

// A submatrix routine as the translator writes one, through the services in the order they are
// called: timing, label, statement context, rows, count, echo, timing line, label off. The block of
// V32 (THREE x TWO) in E_one (rows over TWO): entry (i, j) of row r is r + 10 j + i, zero when
// i = j.
void submatrix_v32_in_e_one(ErrorText& errmes) {
  constexpr std::int32_t igno = 5, eqno = 1, vcno = 2;
  double start = 0.0;
  const bool timing = vqinc1::echo1 && xqrun1::rcpueachact;
  if (timing) xqicpu1act("sm", start, errmes);
  const std::string label = "submatrix V32                   ";
  kq_callinfo::callinfo_push(label);
  aritherror::currentaction = "submatrix for variable \"V32\"";
  aritherror::currentaction2 = " in equation \"E_one\"";
  aritherror::currentigno = igno;
  aritherror::currentigtp = "sm";
  aritherror::currentactno1 = eqno;
  aritherror::currentactno2 = vcno;
  kqaprw(" before calculating submatrix for variable \"V32\"", " in equation \"E_one\"", errmes);
  if (!(jqxqcom1::smnd(vcno) == "n")) {
    std::int32_t smnz = 0, rhsnz = 0, strhnz = 0;
    if (vqinc1::echo1) kq_output::kq_to_out('t', 0, "    Submatrix for variable '", "V32", "'");
    std::array<float, 6> ent{};
    std::array<std::int32_t, 6> icn{};
    for (std::int32_t r = 1; r <= 2; ++r) {
      std::int32_t nz = 0;
      for (std::int32_t j = 1; j <= 2; ++j)
        for (std::int32_t i = 1; i <= 3; ++i) {
          ent[static_cast<std::size_t>(nz)] = i == j ? 0.0F : static_cast<float>(r + 10 * j + i);
          icn[static_cast<std::size_t>(nz++)] = i + 3 * (j - 1);
        }
      xqanz2w(6, nz, r, FArrayView<const float, 1>(ent.data(), {FBounds{1, 6}}),
              FArrayView<const std::int32_t, 1>(icn.data(), {FBounds{1, 6}}), jqxqcom1::rowbf(eqno),
              jqxqcom1::colbf(vcno), smnz, 1, rhsnz, 0, false, strhnz, false, errmes);
    }
    jqxqcom1::ceqrinfo(eqno, vcno) = static_cast<float>(vqinc1::fmrhsc ? smnz + rhsnz : smnz);
    if (vqinc1::echo1) {
      if (vqinc1::fmrhsc)
        xqenz2(smnz, rhsnz, errmes);
      else
        jqecnz(smnz, errmes);
      if (timing) xqcpu1act("sm", start, igno, vcno, errmes);
    }
  }
  kqaprw2(true, 0, false, 0, " while calculating submatrix for variable \"V32\"", " in equation \"E_one\"", errmes);
  kq_callinfo::callinfo_pop(label);
}

TEST_F(MatrixEntries, GeneratedSubmatrixRoutine) {
  vqinc1::echo1 = true;
  xqrun1::rcpueachact = true;
  statement_timing::cpu_clock = [] {
    clock_now += 0.25;
    return clock_now;
  };
  submatrix_v32_in_e_one(e);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{
                              "     Submatrix for variable 'V32'",
                              "     (Number of nonzeros is 8.)",
                              "  [CPU 0.2500 sec. Submat. Var \"V32\" eq \"E_one\".]",
                          }));
  EXPECT_EQ(jqxqcom1::ceqrinfo(1, 2), 8.0F);
  EXPECT_EQ(xqmnz::eqnz, 8);
  EXPECT_EQ(entries().front(), Entry(13.0F, 1, 2));  // row 1, column 2: i = 2, j = 1
  EXPECT_EQ(jqxqcom1::smtopcpuinfo(1).vcno, 2);
  EXPECT_EQ(aritherror::currentigtp.view(), "sm");
  // A variable whose submatrices are not needed adds nothing.
  jqxqcom1::smnd(2) = "n";
  cap.terminal.clear();
  submatrix_v32_in_e_one(e);
  EXPECT_EQ(xqmnz::eqnz, 8);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(MatrixEntries, EchoLines) {
  struct Case {
    bool shocks_right;
    std::int32_t lhs, rhs;
    const char* line;
  };
  const Case cases[] = {
      {true, 12, 0, "    (Number of nonzeros is 12, all on the LHS.)"},
      {true, 0, 0, "    (Number of nonzeros is 0.)"},
      {true, 0, 5, "    (Number of nonzeros is 5, all corresponding to shocks.)"},
      {true, 3, 4, "    (There are 3 nonzeros on the LHS and 4 corresponding to shocks.)"},
      {false, 0, 0, "    (Number of nonzeros is 0.)"},
      {false, 1234567, 0, "    (Number of nonzeros is 1234567.)"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    if (c.shocks_right)
      xqenz2(c.lhs, c.rhs, e);
    else
      jqecnz(c.lhs, e);
    ASSERT_EQ(cap.terminal.size(), 1u) << c.line;
    EXPECT_EQ(cap.terminal[0], std::string(" ") + c.line);
  }
}

TEST_F(MatrixEntries, PointerRank) {
  struct Case {
    const char* kind;
    std::int32_t number;
    std::int32_t maxdim;
    std::int32_t rank;
  };
  const Case cases[] = {
      {"cs", 10, 7, 7},   // R9
      {"cs", 10, 15, 9},
      {"uc", 10, 7, 7},   // an updated coefficient has its coefficient's rank
      {"uc", 10, 15, 9},
      {"cs", 8, 7, 7},    // R7
      {"cs", 4, 7, 3},    // R3
      {"cs", 2, 7, 1},    // R1
      {"cs", 1, 15, 1},   // R0
      {"cs", 24, 7, 1},   // S3, string-valued
      {"cs", 24, 15, 1},
      {"cs", 14, 15, 13}, // R13
      {"vc", 3, 7, 7},    // V8
      {"vc", 3, 15, 8},
      {"vc", 2, 7, 2},
  };
  for (const Case& c : cases) {
    jq::maxdimptrxqprog = c.maxdim;
    std::int32_t rank = -1;
    xqptrdim(c.kind, c.number, rank, e);
    EXPECT_EQ(rank, c.rank) << c.kind << " " << c.number << " MXDP " << c.maxdim;
  }
}

TEST_F(MatrixEntries, CoefficientAndConstantBlocksFollowEachOther) {
  auto records = coefficient_block();
  for (auto& r : constant_block()) records.push_back(r);
  axs_file(records);
  build_block();
  // Row i (over TWO), column j + 3 (i - 1) of V32 (THREE, TWO): -R2(i, j), R2(i, j) = i + 2 (j - 1) + 0.25.
  std::vector<Entry> want;
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t j = 1; j <= 3; ++j) want.emplace_back(-real_at(i + 2 * (j - 1)), i, j + 3 * (i - 1));
  std::sort(want.begin(), want.end(), [](const Entry& a, const Entry& b) {
    return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
  });
  EXPECT_EQ(entries(), want);
  // The next block starts at its own record A: the constant for V0 in both rows.
  xqmnz::eqnz = 0;
  build_block();
  EXPECT_EQ(entries(), (std::vector<Entry>{{2.5F, 1, 1}, {2.5F, 2, 1}}));
}

TEST_F(MatrixEntries, BlockRecordsThatStop) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::byte>> records;
    const char* text;  // in the output
    int status = 0;    // when not 0, the status the run ends with
  };
  auto short_b = record_b(1, 2, "cf", 3);
  short_b.resize(12);
  const Case cases[] = {
      // The kinds are the file's: another kind is a damaged file, its characters shown as a line can.
      {"value kind xx", {record_a("sf"), record_b(1, 2, "xx", 3)}, "(E-Unexpected STTYPE: xx)", 1},
      {"value kind of no characters", {record_a("sf"), record_b(1, 2, std::string("\xff\0", 2), 3)},
       "(E-Unexpected STTYPE: <255><0>)", 1},
      {"value kind named", {record_a("sf"), record_b(1, 2, "xx", 3)}, "its value kind STTYPE is xx, but", 1},
      {"no sf", {record_a("sx"), record_b(1, 2, "cf", 3)}, "(E-Expected SF)", 1},
      {"end of file before A", {}, "end of file reached during"},
      {"end of file before B", {record_a("sf")}, "a read statement from unit number 73."},
      {"end of file is its own type", {record_a("sf")}, "(E--END OF FILE DURING READ)"},
      {"short record B", {record_a("sf"), short_b}, "error during read from unit number 73."},
      {"equation out of range", {record_a("sf"), record_b(2, 2, "rc", 0)}, "(E-EQNO out of range on AXS file: 2)"},
      {"coefficient out of range", {record_a("sf"), record_b(1, 2, "cf", 25)}, "(E-CSNO out of range on AXS file: 25)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axs_file(c.records);
    const int status = status_of([&] { build_block(); });
    EXPECT_NE(status, -1);
    EXPECT_NE(status, 0);
    if (c.status != 0) {
      EXPECT_EQ(status, c.status);
    }
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQCSM2W)"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find(c.text), std::string::npos) << cap.out;
    fio::close(axs);
    fresh_tables();
    build();
    store();
    cap.out.clear();
  }
}

// While a group builds equation 2, a block whose record names equation 1 stands out of its place:
// the auxiliary statement file does not match the program, the user's error.
TEST_F(MatrixEntries, ABlockOfAnotherEquationStops) {
  axs_file(constant_block());
  building_equation = 2;
  const int status = status_of([&] { build_block(); });
  building_equation = 0;
  EXPECT_EQ(status, 1);
  EXPECT_NE(cap.out.find("The auxiliary statement file does not match the program"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-Generic submatrix of equation 1 read while building equation 2)"), std::string::npos)
      << cap.out;
  EXPECT_EQ(xqmnz::eqnz, 0);
}

}  // namespace
