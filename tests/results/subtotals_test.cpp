// Tests of the subtotal statements: their count, the SBT file's subtotals with the approximate-run
// subtotal first, last or absent, restriction to the shocked components, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/closure_model.hpp"
#include "results/solution_results.hpp"
#include "results/subtotals.hpp"
#include "solver/step_rhs.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tests/results/condensed_fixture.hpp"

namespace {

// One subtotal as read back from the SBT file.
struct Subtotal {
  std::int32_t number = 0;
  std::string description;
  std::vector<std::int32_t> counts, list;
  // Compares all four members, so that whole vectors of subtotals can be checked in one
  // expectation.
  bool operator==(const Subtotal&) const = default;
};
// Lets the test library print a subtotal when a comparison fails. It stands in the same namespace
// as the type, where argument lookup finds it.
std::ostream& operator<<(std::ostream& os, const Subtotal& s) {
  os << s.number << " '" << s.description << "' [";
  for (auto c : s.counts) os << c << ' ';
  os << "] [";
  for (auto c : s.list) os << c << ' ';
  return os << ']';
}

class Subtotals : public CondensedModelTest {
 protected:
  void SetUp() override {
    CondensedModelTest::SetUp();
    // Shocked: qo 4 and 9, p 1 and 3, gdp.
    const std::int32_t shocked[] = {2, 2, 1, 0, 0, 0};
    for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) vqinc1::shcomp(v) = shocked[v - 1];
    const std::int32_t shl[] = {4, 9, 1, 3};
    for (std::int32_t k = 1; k <= 4; ++k) vqinc5::shlst(k) = shl[k - 1];
    vqinc5::tshlst = 4;
  }

  // Runs wquist over the Command file text; returns the exit status (-1 when it returns).
  // Without load the statements already read are used.
  int run(const std::string& text, char approx, bool reexamine = false, bool load = true) {
    if (load) {
      // An empty text is replaced by a description, so the Command file has a statement but no
      // subtotal.
      EXPECT_TRUE(read(text.empty() ? "verbal description = none ;" : text)) << out();
    }
    // Cleared so that the values checked afterwards come from this call.
    nsubto = 0;
    sbtope = false;
    // The unit is obtained once and used again when a test calls run a second time.
    if (sbtuni == 0) kquni2("new", sbtuni, "SBT", errmes);
    // A file left by an earlier call would make the check for its existence meaningless.
    std::remove(sbt_path().c_str());
    return stops([&] {
      wquist("xq", true, sbtope, sbtuni, cat_text(dir.path(), "/out.sl4"), "sln", nsubto, true, text_out(sbtdes),
             approx, reexamine, errmes);
    });
  }
  // wquist is given the name ending in .sl4 and puts the subtotals beside it under the ending
  // .sbt.
  std::string sbt_path() const { return cat_text(dir.path(), "/out.sbt"); }

  // The subtotals on the SBT file, read back from its start.
  std::vector<Subtotal> read_back() {
    std::vector<Subtotal> all;
    // After writing, the unit stands at the end of the file, so it is rewound first. The number of
    // subtotals to read is taken from nsubto, which wquist has set.
    kqrew(sbtuni, errmes);
    auto record = [&] {
      std::vector<std::byte> rec;
      EXPECT_EQ(fio::read_record(sbtuni, rec), 0);
      EXPECT_GE(rec.size(), 4u);
      // Four blanks begin each record, so the first integer is at byte 4.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), 4), "    ");
      return rec;
    };
    auto int_at = [](const std::vector<std::byte>& r, std::size_t at) {
      std::int32_t v = 0;
      std::memcpy(&v, r.data() + at, 4);
      return v;
    };
    // Joins the records of one array. The integer at byte 4 counts the records left including this
    // one, so 1 marks the last; byte 12 holds the number of values here, and they start at byte
    // 16. An empty array still has one record, hence the test at the end of the loop.
    auto array = [&] {
      std::vector<std::int32_t> values;
      for (;;) {
        const std::vector<std::byte> r = record();
        const std::int32_t left = int_at(r, 4), n = int_at(r, 12);
        for (std::int32_t k = 0; k < n; ++k) values.push_back(int_at(r, 16 + 4 * static_cast<std::size_t>(k)));
        if (left <= 1) break;
      }
      return values;
    };
    for (std::int32_t k = 0; k < nsubto; ++k) {
      Subtotal s;
      s.number = int_at(record(), 4);
      const std::vector<std::byte> d = record();
      // Four blanks and the 77 characters of the description make 81 bytes.
      EXPECT_EQ(d.size(), 81u);
      s.description = FixedText<77>(std::string_view(reinterpret_cast<const char*>(d.data()) + 4, 77)).trim_str();
      // The length of the list is stored ahead of the counts, so it can only be checked once both
      // arrays are read.
      const std::int32_t listlen = int_at(record(), 4);
      s.counts = array();
      s.list = array();
      EXPECT_EQ(static_cast<std::int32_t>(s.list.size()), listlen);
      all.push_back(s);
    }
    return all;
  }

  std::int32_t sbtuni = 0, nsubto = 0;
  bool sbtope = false;
  FixedText<77> sbtdes;
};

// The approximate run covers all shocks, so its counts and list equal those of SetUp.
const Subtotal approx_subtotal(std::int32_t n) {
  return {n, "Cumulative solution from approximate run", {2, 2, 1, 0, 0, 0}, {4, 9, 1, 3}};
}
// The statement names the whole variable p, but only its shocked components 1 and 3 are kept.
const Subtotal prices(std::int32_t n) { return {n, "prices", {0, 2, 0, 0, 0, 0}, {1, 3}}; }
// qo brings components 4 and 9 into the list; gdp adds to the counts alone.
const Subtotal output(std::int32_t n) { return {n, "output and gdp", {2, 0, 1, 0, 0, 0}, {4, 9}}; }

struct SbtRow {
  const char* name;
  char approx;
  const char* text;
  std::vector<Subtotal> expected;
  // Kept apart from expected, because a file can be opened and still hold no subtotal, as with the
  // setting 'x'.
  bool opened;
};

const char* const two = "subtotal p = prices ;\nsubtotal qo gdp = output and gdp ;";

// With 'f' the approximate run takes number 1 and moves the statements up by one; with 'l' it
// takes the number after them. When it stands alone it is number 1 either way. A statement that
// picks only unshocked components still yields a subtotal, with counts of 0 and an empty list.
const SbtRow sbt_rows[] = {
    {"ApproxFirst", 'f', two, {approx_subtotal(1), prices(2), output(3)}, true},
    {"ApproxLast", 'l', two, {prices(1), output(2), approx_subtotal(3)}, true},
    {"NoApprox", ' ', two, {prices(1), output(2)}, true},
    {"ApproxAloneFirst", 'f', "", {approx_subtotal(1)}, true},
    {"ApproxAloneLast", 'l', "", {approx_subtotal(1)}, true},
    {"OtherSettingOpensOnly", 'x', "", {}, true},
    {"Nothing", ' ', "", {}, false},
    {"UnshockedOnly", ' ', "subtotal x = not shocked ;", {{1, "not shocked", {0, 0, 0, 0, 0, 0}, {}}}, true},
    {"OneStatementApproxFirst", 'f', "subtotal p = prices ;", {approx_subtotal(1), prices(2)}, true},
};

class SbtFile : public Subtotals, public ::testing::WithParamInterface<SbtRow> {};

TEST_P(SbtFile, Subtotals) {
  const SbtRow& r = GetParam();
  // -1 means that wquist returned without a stop.
  ASSERT_EQ(run(r.text, r.approx), -1) << out();
  EXPECT_EQ(sbtope, r.opened);
  bool exists = false;
  {
    // Looks for the file through the C library, so the answer does not depend on sbtope.
    FILE* f = std::fopen(sbt_path().c_str(), "rb");
    exists = f != nullptr;
    if (f) std::fclose(f);
  }
  EXPECT_EQ(exists, r.opened);
  EXPECT_EQ(nsubto, static_cast<std::int32_t>(r.expected.size()));
  // Without an opened file there is nothing on the unit to rewind or read.
  if (r.opened) {
    EXPECT_EQ(read_back(), r.expected) << out();
  }
  for (const Subtotal& s : r.expected) {
    // The report words the approximate run differently from the statements, so the description
    // decides which line to look for.
    if (s.description.starts_with("Cumulative"))
      EXPECT_TRUE(out().find(cat_text(" SUBTOTAL NUMBER ", std::to_string(s.number), " will be the cumulative")) !=
                  std::string::npos)
          << out();
    else
      EXPECT_TRUE(out().find(cat_text(" SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER ", std::to_string(s.number))) !=
                  std::string::npos)
          << out();
  }
  if (r.opened) clseq(sbtuni, "keep", errmes);
}

INSTANTIATE_TEST_SUITE_P(Rows, SbtFile, ::testing::ValuesIn(sbt_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Subtotals, ReexamineMakesTakenStatementsAvailable) {
  ASSERT_TRUE(read(two)) << out();
  // A negative start marks a statement as taken. The runs below pass load as false, since reading
  // the text again would replace these marks.
  for (std::int32_t i = 1; i <= kqcm::ncm; ++i) kqcm::cmst(i) = -kqcm::cmst(i);
  ASSERT_EQ(run("", ' ', false, false), -1) << out();
  EXPECT_EQ(nsubto, 0);
  // The same marks are still in place; only the reexamine argument differs from the run before,
  // and now both statements are found.
  ASSERT_EQ(run("", ' ', true, false), -1) << out();
  EXPECT_EQ(read_back(), (std::vector<Subtotal>{prices(1), output(2)}));
  clseq(sbtuni, "keep", errmes);
}

// The two readers of the SBT file take its subtotals back as written: for the right-hand sides of
// the subtotal columns (rooms of fixed size) and for the Solution file (the list grown to its
// length). A list length past what the file holds is a damaged file for the reader it would size.
TEST_F(Subtotals, BothReadersTakeTheSubtotalsBackAndAListPastTheFileIsDamaged) {
  ASSERT_EQ(run(two, ' '), -1) << out();
  const std::int32_t n = vqinc1::numcvc;
  const std::vector<Subtotal> expected{prices(1), output(2)};
  std::vector<Subtotal> for_solution, for_shocks;
  kqrew(sbtuni, errmes);
  for (std::int32_t k = 1; k <= 2; ++k) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
    // Room for one entry, while both subtotals have two, so the reader has to enlarge it.
    FArray<std::int32_t, 1> list(1);
    std::string description;
    std::int32_t listlen = 0;
    read_sbt_subtotal(sbtuni, k, n, counts, list, description, listlen, errmes);
    // Only the first listlen entries belong to this subtotal; the array itself may be larger.
    for_solution.push_back({k, FixedText<77>(description).trim_str(), counts,
                            std::vector<std::int32_t>(list.data(), list.data() + listlen)});
  }
  // The second reader has to start again at the first subtotal.
  kqrew(sbtuni, errmes);
  for (std::int32_t k = 1; k <= 2; ++k) {
    // This reader is handed views, whose size it cannot change, so the room of 8 must be enough
    // beforehand.
    FArray<std::int32_t, 1> counts(n), list(8);
    FixedText<77> description;
    std::int32_t listlen = 0;
    read_subtotal_shocks(sbtuni, k, n, counts.view(), list.view(), description, listlen, errmes);
    for_shocks.push_back({k, description.trim_str(), std::vector<std::int32_t>(counts.data(), counts.data() + n),
                          std::vector<std::int32_t>(list.data(), list.data() + listlen)});
  }
  EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
  EXPECT_EQ(for_solution, expected);
  EXPECT_EQ(for_shocks, expected);
  // The unit is released before the file is rewritten under the same name.
  clseq(sbtuni, "keep", errmes);

  // The list length of the first subtotal, the integer of its third record, set to 2^31-1.
  std::string bytes = file_bytes(sbt_path());
  const std::int32_t most = 2147483647;
  // Each record stands between two 4-byte length marks. The first takes 4 + 8 + 4 = 16 bytes and
  // the second 4 + 81 + 4 = 89; in the third a mark and four blanks come before the integer, which
  // puts it at byte 113.
  std::memcpy(bytes.data() + (4 + 8 + 4) + (4 + 81 + 4) + 8, &most, 4);
  make_file(sbt_path(), bytes);
  bool ok = false;
  opflpn(sbtuni, sbt_path(), "old", "unformatted", ok, errmes);
  ASSERT_TRUE(ok);
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
  FArray<std::int32_t, 1> list(1);
  std::string description;
  std::int32_t listlen = 0;
  EXPECT_EQ(stops([&] { read_sbt_subtotal(sbtuni, 1, n, counts, list, description, listlen, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Damaged SBT file: TSUBLI 2147483647");
  // The size is still 1: the length was refused before the list was enlarged to it.
  EXPECT_EQ(list.size(), 1);
  clseq(sbtuni, "keep", errmes);
}

TEST_F(Subtotals, UnexpectedCaller) {
  EXPECT_EQ(stops([&] {
              // The first argument names the caller, "xq" in the other tests. This stop has status
              // 4, where the other stops tested here have 1.
              wquist("vq", true, sbtope, 0, "out.sl4", "sln", nsubto, true, text_out(sbtdes), ' ', false, errmes);
            }),
            4);
  EXPECT_TRUE(out().find("E-Unexpected CALLER") != std::string::npos) << out();
}

TEST_F(Subtotals, SbtFileThatCannotBeMade) {
  ASSERT_TRUE(read(two)) << out();
  std::int32_t unit = 0;
  kquni2("new", unit, "SBT", errmes);
  EXPECT_EQ(stops([&] {
              // The directory in this name does not exist, so the .sbt file beside it cannot be
              // created.
              wquist("xq", true, sbtope, unit, cat_text(dir.path(), "/no/such/dir/out.sl4"), "sln", nsubto, true,
                     text_out(sbtdes), ' ', false, errmes);
            }),
            1)
      << out();
  EXPECT_TRUE(out().find("E--could not open .sbt file.") != std::string::npos) << out();
}

TEST_F(Subtotals, CountedBeforeTheSimulation) {
  ASSERT_TRUE(read(cat_text(two, "\nsubtotal qf = food ;\nshock p = 1 ;"))) << out();
  // Marks the third subtotal statement as taken. Of the four statements, two subtotals are left to
  // count; the shock does not enter the count.
  kqcm::cmst(3) = -kqcm::cmst(3);
  const CmChars cmch = std::as_const(kqcm::cmch).view();
  auto count = [&](bool iscmdf, bool pgdsim) {
    // Starting from -1 shows that a result of 0 was really set by the call.
    std::int32_t n = -1;
    xqcsbt(iscmdf, pgdsim, kqcm::mmcmch, cmch, kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(),
           kqcm::ncm, n, xqdebg::mmdebg, read_only(xqdebg::debg_view()), errmes);
    return n;
  };
  EXPECT_EQ(count(true, true), 2);
  // The count is 0 as soon as one of the two flags is false, although the statements are still
  // there.
  EXPECT_EQ(count(false, true), 0);
  EXPECT_EQ(count(true, false), 0);
  EXPECT_TRUE(out().find(" NSUBTO=") == std::string::npos);
  // This switch turns on the line with the count; the check before it makes sure that nothing was
  // printed without it.
  xqdebg::debg[81] = 1;
  EXPECT_EQ(count(true, true), 2);
  EXPECT_TRUE(has_line("  NSUBTO=2")) << out();
  // The switch is global and would otherwise stay on for the tests that follow.
  xqdebg::debg[81] = 0;
}

}  // namespace

namespace {

TEST_F(Subtotals, StatementChoosingNothing) {
  // Choosing no component at all stops the run with status 1, unlike a statement whose components
  // exist but are not shocked.
  EXPECT_EQ(run("subtotal %none = nothing ;", ' '), 1);
  EXPECT_TRUE(out().find("No exogenous components chosen to be summed over.") != std::string::npos) << out();
  EXPECT_TRUE(out().find("E-Nothing summed over") != std::string::npos) << out();
}

}  // namespace
