// Blocks of axgen's equations at any index positions: the description records read by the
// program's block evaluator, the occurrence tables of compiled and described blocks, and the
// checks of the blocks' argument sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/fio/fio.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "tables/vqinc5.hpp"
#include "tests/runtime/services_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tools/axgen/axgen.hpp"

namespace {

using services_test::real_at;
constexpr int kAxs = 74;
using Entry = std::tuple<float, std::int32_t, std::int32_t>;  // value, row, column

// The numbering of the block evaluator's test model: sets ONE, TWO, THREE (sizes 1, 2, 3);
// coefficients R0, R1 over TWO, R2 over (TWO, THREE); variables V0 and V32 over (THREE, TWO);
// equation E_one over TWO. Blocks follow.
const char* const kModel = R"(
set ONE size 1
set TWO size 2
set THREE size 3
coef R0
coef R1 over TWO
coef R2 over TWO THREE
variable V0 change
variable V32 over THREE TWO
equation E_one over TWO
)";

// The evaluator's model with a store of 20 entries that keeps every entry on the left-hand side.
class AxgenBlocks : public services_test::ServicesModel {
 protected:
  void SetUp() override {
    ServicesModel::SetUp();
    ErrorText e;
    xqmnz::allmnz2("p", 20, 20, 20, e);
    vqinc1::fmrhsc = false;
    jqxqcom1::ceqrinfo.allocate(1, 3);
  }
  void TearDown() override {
    fio::close(kAxs);
    xqmnz::reset_for_tests();
    ServicesModel::TearDown();
  }
  // The records axgen writes after "BEQS" as the statement file, at its start.
  void beqs_file(const axgen::Files& f) {
    fio::OpenSpec spec;
    spec.file = dir.file("model.axs");
    spec.status = fio::Status::replace;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(kAxs, spec), 0);
    for (const axgen::Record& r : f.beqs) {
      const std::string b = axgen::record_bytes(r);
      ASSERT_EQ(fio::write_record(kAxs, std::as_bytes(std::span<const char>(b.data(), b.size()))), 0);
    }
    fio::rewind(kAxs);
  }
  // The next block through the evaluator; its entries sorted by row and column.
  std::vector<Entry> next_block() {
    xqmnz::eqnz = 0;
    std::int32_t strhnz = 0;
    ErrorText e;
    xqcsm2w(true, kAxs, 1, false, 0, false, false, true, false, strhnz, false, 0, e);
    std::vector<Entry> out;
    for (std::int32_t k = 1; k <= xqmnz::eqnz; ++k) out.emplace_back(xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k));
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
      return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    });
    return out;
  }
  ScratchDir dir;
};

std::vector<Entry> sorted(std::vector<Entry> v) {
  std::sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
    return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
  });
  return v;
}

// V32(j, i) in the rows of E_one(i) with j an extra index, taking -R2(i, j); then the constant 2.5
// of V0; then V32 fixed at element 2 of THREE and R2 at element 3: the evaluator reads each block
// where axgen placed its arguments. Column of V32(j, i): j + 3 (i - 1); R2(i, j) = i + 2 (j - 1) + 0.25.
TEST_F(AxgenBlocks, TheEvaluatorReadsBlocksAtTheirIndexPositions) {
  const axgen::Files f = axgen::build(axgen::parse_description(std::string(kModel) +
                                                              "term E_one V32 coef -R2 index 2 1 extra THREE\n"
                                                              "term E_one V0 const 2.5\n"
                                                              "term E_one V32 coef R2 index -2 1 coefindex 1 -3\n"));
  beqs_file(f);
  std::vector<Entry> want;
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t j = 1; j <= 3; ++j) want.emplace_back(-real_at(i + 2 * (j - 1)), i, j + 3 * (i - 1));
  EXPECT_EQ(next_block(), sorted(want));
  EXPECT_EQ(next_block(), (std::vector<Entry>{{2.5F, 1, 1}, {2.5F, 2, 1}}));
  EXPECT_EQ(next_block(), (std::vector<Entry>{{real_at(1 + 4), 1, 2}, {real_at(2 + 4), 2, 5}}));
}

// A block of an equation over two indices: E_two(j, i) on V32(j, i) with R2(i, j). Its rows are
// the equation's components in their order, the first index fastest (row j + 3 (i - 1)), as the
// rows of the compiled routines are; so each entry lies on the diagonal.
TEST_F(AxgenBlocks, RowsOfAnEquationOverTwoIndicesRunFirstIndexFastest) {
  std::string model = kModel;  // the fixture's one equation is E_two here
  const std::string one = "equation E_one over TWO\n";
  model.replace(model.find(one), one.size(), "equation E_two over THREE TWO\n");
  jqxqcom1::neq(1) = 6;  // its rows, THREE by TWO
  jqxqcom1::eqnind(1) = 2;
  jqxqcom1::eqstn(1) = 3;
  jqxqcom1::eqstn(2) = 2;
  const axgen::Files f = axgen::build(axgen::parse_description(model + "term E_two V32 coef R2 coefindex 2 1\n"));
  beqs_file(f);
  std::vector<Entry> want;
  for (std::int32_t i = 1; i <= 2; ++i)
    for (std::int32_t j = 1; j <= 3; ++j) want.emplace_back(real_at(i + 2 * (j - 1)), j + 3 * (i - 1), j + 3 * (i - 1));
  EXPECT_EQ(next_block(), sorted(want));
}

// The fixture's sets with listed elements, TWO the first two of THREE; LATE the last two of THREE,
// FOUR of size 2 unrelated to it, and equations over each.
std::string subset_model() {
  std::string model = kModel;
  const std::string sizes = "set TWO size 2\nset THREE size 3\n";
  model.replace(model.find(sizes), sizes.size(), "set TWO elements x y\nset THREE elements x y z\n");
  return model + "set LATE elements y z\nset FOUR size 2\nequation E_late over LATE\nequation E_four over FOUR\n";
}

// V32(i, i) in the rows of E_one(i), its first argument over THREE running over E_one's index of
// TWO: position i of TWO is element i of THREE (column i + 3 (i - 1)); the occurrence table gives
// the index's own set.
TEST_F(AxgenBlocks, AnArgumentRunsOverASubsetOfItsSetByPosition) {
  const axgen::Files f = axgen::build(axgen::parse_description(subset_model() + "term E_one V32 const -1 index 1 1 subset 1\n"));
  beqs_file(f);
  EXPECT_EQ(next_block(), (std::vector<Entry>{{-1.0F, 1, 1}, {-1.0F, 2, 5}}));
  EXPECT_EQ(f.header("VOSI")->ints, (std::vector<std::int32_t>{2, 2}));  // TWO, TWO
  // A declared subset whose elements the run gives is taken as declared.
  EXPECT_NO_THROW(axgen::build(axgen::parse_description(std::string(kModel) + "subset TWO of THREE\n" +
                                                        "term E_one V32 const 1 index 1 1 subset 1\n")));
}

// Only an argument named as a subset's may run over another set's index, and only over a subset
// that lists its set's first elements in order (or one declared a subset).
TEST(AxgenOccurrences, AnIndexOverAnotherSetThanASubsetsFirstElementsIsRefused) {
  struct Case {
    const char* term;
    const char* message;
  };
  const Case cases[] = {
      {"term E_one V32 const 1 index 1 1",
       "argument 1 of variable \"V32\" is over set \"THREE\", but index 1 of the block in equation \"E_one\" is over set "
       "\"TWO\""},
      {"term E_one V32 const 1 index 1 1 subset 2",
       "argument 1 of variable \"V32\" is over set \"THREE\", but index 1 of the block in equation \"E_one\" is over set "
       "\"TWO\""},
      {"term E_late V32 const 1 index 1 -1 subset 1",
       "argument 1 of variable \"V32\" is over set \"THREE\", but its index runs over set \"LATE\", whose element 1 \"y\" "
       "is not element 1 of \"THREE\""},
      {"term E_four V32 const 1 index 1 -1 subset 1",
       "argument 1 of variable \"V32\" is over set \"THREE\", but its index runs over set \"FOUR\", which is not a subset "
       "of it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    try {
      axgen::build(axgen::parse_description(subset_model() + c.term + "\n"));
      ADD_FAILURE() << "accepted";
    } catch (const axgen::DescriptionError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.substr(what.find(": ") + 2), c.message);
    }
  }
}

// The occurrence tables: one triple per variable of an equation (the variable, its number of
// blocks, where its arguments begin) and per argument the index it runs over (0 when fixed at an
// element) and that argument's set. A compiled block counts there, has no description, and its
// coefficient joins the variable's list; "term E V compiled" is an occurrence alone.
TEST(AxgenOccurrences, CompiledAndDescribedBlocksAtTheirPositions) {
  const axgen::Files f = axgen::build(axgen::parse_description(std::string(kModel) +
                                                              "equation E_two over THREE TWO\n"
                                                              "term E_one V32 coef -R2 index 2 1 extra THREE compiled\n"
                                                              "term E_one V0 compiled\n"
                                                              "term E_two V32 compiled index 1 2\n"
                                                              "term E_two V32 const 1 index -1 2\n"
                                                              "term E_two V0 coef R2 coefindex 2 1\n"));
  EXPECT_EQ(f.header("ENSB")->ints, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(f.header("EOIN")->ints, (std::vector<std::int32_t>{2, 1, 0, 1, 1, 2, 2, 2, 2, 1, 1, 4}));
  EXPECT_EQ(f.header("VOIN")->ints, (std::vector<std::int32_t>{2, 1, 1, 2}));
  EXPECT_EQ(f.header("VOSI")->ints, (std::vector<std::int32_t>{3, 2, 3, 2}));
  EXPECT_EQ(f.counts.at("topeqoccinfo"), 12);
  EXPECT_EQ(f.counts.at("topvcoccinfo"), 4);
  EXPECT_EQ(f.header("NCSV")->ints, (std::vector<std::int32_t>{1, 1}));  // V0: R2; V32: R2 (compiled)
  EXPECT_EQ(f.header("CSMV")->ints, (std::vector<std::int32_t>{3, 3}));
  // Described: E_two's constant of V32 and its R2 of V0, three and four records.
  ASSERT_EQ(f.beqs.size(), 7U);
  EXPECT_EQ(f.beqs[0][0].text, "    sf");
  EXPECT_EQ(f.beqs[1][1].ival, 2);  // the equation
  EXPECT_EQ(f.beqs[1][2].ival, 2);  // V32
  EXPECT_EQ(f.beqs[4][2].ival, 1);  // V0
}

// A compiled block's routine may read coefficients of its own: each joins its variable's list once,
// beside a described block's coefficient, so that the run works them out on every pass that builds
// the variable's submatrices (R0 and R1 for V32, R1 once for V0).
TEST(AxgenOccurrences, TheCoefficientsACompiledRoutineReadsJoinItsVariablesList) {
  axgen::Model m = axgen::parse_description(std::string(kModel) +
                                            "term E_one V32 compiled index 2 1 extra THREE\n"
                                            "term E_one V0 compiled\n"
                                            "term E_one V32 coef R2 index -2 1 coefindex 1 -3\n");
  m.equations[0].terms[0].reads = {"R1", "R0"};
  m.equations[0].terms[1].reads = {"R1", "R1"};
  const axgen::Files f = axgen::build(m);
  EXPECT_EQ(f.header("NCSV")->ints, (std::vector<std::int32_t>{1, 3}));  // V0; V32
  EXPECT_EQ(f.header("CSMV")->ints, (std::vector<std::int32_t>{2, 2, 1, 3}));
}

// A block's arguments must run over indices of their own sets; each fault names the line.
TEST(AxgenOccurrences, ArgumentsOutsideTheirSetsAreRefused) {
  struct Case {
    const char* term;
    const char* message;
  };
  const Case cases[] = {
      {"term E_one V32 const 1", "E-Line 11: variable \"V32\" has more arguments than equation \"E_one\""},
      {"term E_one V32 const 1 index 1 1",
       "E-Line 11: argument 1 of variable \"V32\" is over set \"THREE\", but index 1 of the block in equation "
       "\"E_one\" is over set \"TWO\""},
      {"term E_one V32 const 1 index 2 1 extra TWO",
       "E-Line 11: argument 1 of variable \"V32\" is over set \"THREE\", but index 2 of the block in equation "
       "\"E_one\" is over set \"TWO\""},
      {"term E_one V32 const 1 index 3 1 extra THREE",
       "E-Line 11: argument 1 of variable \"V32\" runs over index 3, but the block in equation \"E_one\" has 2 indices"},
      {"term E_one V32 const 1 index 2", "E-Line 11: variable \"V32\" has 2 arguments, the block places 1"},
      {"term E_one V32 const 1 index -4 1", "E-Line 11: argument 1 of variable \"V32\" is fixed at element 4 of set \"THREE\" of size 3"},
      {"term E_one V32 compiled index 0 1", "E-Line 11: argument 1 of variable \"V32\" runs over index 0, but the block in "
                                            "equation \"E_one\" has 1 index"},
      {"term E_one V0 coef R2", "E-Line 11: argument 2 of coefficient \"R2\" runs over index 2, but the block in equation "
                                "\"E_one\" has 1 index"},
      {"term E_one V0 coef R2 coefindex 2 1 extra THREE",
       "E-Line 11: argument 1 of coefficient \"R2\" is over set \"TWO\", but index 2 of the block in equation \"E_one\" "
       "is over set \"THREE\""},
      {"term E_one V0 const 1 coefindex 1", "E-Line 11: a block of a constant has no coefficient to place"},
      {"term E_one V0 const 1 extra ONE ONE ONE ONE ONE", "E-Line 11: a block has at most 4 indices beyond its equation's"},
      {"term E_one V0 const 1 index", "E-Line 11: missing index numbers"},
      {"term E_one V0 const 1 index x", "E-Line 11: expected a number, found \"x\""},
      {"term E_one V0 const 1 extra NONE", "E-Line 11: unknown set \"NONE\""},
      {"term E_one V0 const 1 sum", "E-Line 11: expected \"compiled\", \"index\", \"coefindex\", \"extra\" or \"subset\", found \"sum\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    try {
      axgen::build(axgen::parse_description(std::string(kModel) + c.term + "\n"));
      ADD_FAILURE() << "accepted";
    } catch (const axgen::DescriptionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A model built in code gets the same check.
  axgen::Model m = axgen::parse_description(kModel);
  axgen::Term t;
  t.var = "V32";
  t.constant = "1";
  t.var_pos = {1, 1};
  t.line = 40;
  m.equations[0].terms.push_back(t);
  EXPECT_THROW(axgen::build(m), axgen::DescriptionError);
  m.equations[0].terms[0].var_pos = {2, 1};
  m.equations[0].terms[0].extra_sets = {"THREE"};
  EXPECT_NO_THROW(axgen::build(m));
}

}  // namespace
