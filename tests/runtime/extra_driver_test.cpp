// The extra-statement driver: counting, checking and recording on the EXS file, carrying out.
#include "runtime/extra/extra_driver.hpp"

#include <filesystem>
#include <utility>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/run/xqdebg.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/statements/statements_standins.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/runtime/extra_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using extra_test::Lines;

// Runs the driver in a scratch directory with replaceable statement parsers. A test fills the file
// and set tables, stores a command file with store(), swaps in scripted parsers where it needs
// them, and then calls counts() or check(). The parser table is shared by the whole program, so it
// is reset on both sides of a test to keep one test's scripts out of the next.
class ExtraDriverTest : public extra_test::ExtraTest {
 protected:
  void SetUp() override {
    ExtraTest::SetUp();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    extra_parsers::reset_for_tests();
  }
  void TearDown() override {
    extra_parsers::reset_for_tests();
    // Leaves the scratch directory before dir_ is destroyed with the fixture; some systems refuse
    // to remove a current directory.
    std::filesystem::current_path(old_);
    ExtraTest::TearDown();
  }
  // Fills n in the order fl, st, ss, wr, ds, ig, tr. The statement store is reset first so that
  // several command files can be counted within one test.
  void counts(const Lines& statements, std::array<std::int32_t, 7>& n) {
    kqcm::reset_for_tests();
    store(statements);
    ErrorText e;
    xqcexs(true, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
           std::as_const(kqcm::cmen).view(), kqcm::ncm, n[0], n[1], n[2], n[3], n[4], n[5], n[6], e);
  }
  // Runs xqpeac over the stored statements; the EXS records read back afterwards.
  std::vector<std::pair<std::string, std::int32_t>> check(bool allexs, bool& exsuse) {
    ErrorText e;
    std::int32_t exsun = 0;
    bool exsop = false;
    // Stays 0 if xqpeac ends the run, because the unit number is copied back only after it
    // returns.
    exsun_ = 0;
    xqpeac(exsun, exsop, exsuse, allexs, kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), kqcm::ncm,
           kqcm::mmcmch, std::as_const(kqcm::cmch).view(), true, 0, e);
    exsun_ = exsun;
    std::vector<std::pair<std::string, std::int32_t>> recs;
    // The unit stands behind the last record written, so it is rewound before reading.
    kqrew(exsun, e);
    FixedText<2> actp;
    std::int32_t igno = 0;
    while (read_exs_record(exsun, actp, igno, e)) recs.emplace_back(std::string(actp.view()), igno);
    return recs;
  }
  // True when some terminal line holds text.
  bool shows(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // True when some terminal line is exactly text.
  bool shows_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }
  std::int32_t exsun_ = 0;
  ScratchDir dir_;
  std::filesystem::path old_;
};

// In these rows the ig count is the sum of the other six. For xset s = t + u it is one set and two
// possible subsets, so 3; the four statements of the second row give 4. The last row expects a
// single subset: neither the capital in Xfile nor a keyword that comes second on its statement is
// counted.
TEST_F(ExtraDriverTest, CountsEachKindAndTheSubsetsAnXsetMayAdd) {
  struct Row {
    Lines statements;
    std::array<std::int32_t, 7> want;  // fl st ss wr ds ig tr
  } rows[] = {
      {{"file base = \"a.har\" ;", "steps = 2 ;"}, {0, 0, 0, 0, 0, 0, 0}},
      {{"xfile (new) out ;", "xwrite c to file out ;", "xdisplay c ;", "xtransfer all from file base to file out ;"},
       {1, 0, 0, 1, 1, 4, 1}},
      {{"xset s = t + u ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s (a-c) ;"}, {0, 1, 1, 0, 0, 2, 0}},
      {{"xset s (x) UNION t ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s # lab # (x) ;"}, {0, 1, 0, 0, 0, 1, 0}},
      {{"xsubset s is subset of t ;", "xpostsim (begin) ;", "Xfile out ;", "my xfile ;"}, {0, 0, 1, 0, 0, 1, 0}},
  };
  for (const auto& r : rows) {
    std::array<std::int32_t, 7> n{};
    counts(r.statements, n);
    EXPECT_EQ(n, r.want) << r.statements[0];
  }
}

TEST_F(ExtraDriverTest, WithoutACommandFileEveryCountIsZero) {
  store({"xfile out ;"});
  // Starting from nines shows that the zeros are written by the call. The stored xfile statement
  // would otherwise give counts of one.
  std::array<std::int32_t, 7> n{9, 9, 9, 9, 9, 9, 9};
  ErrorText e;
  xqcexs(false, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, n[0], n[1], n[2], n[3], n[4], n[5], n[6], e);
  EXPECT_EQ(n, (std::array<std::int32_t, 7>{}));
}

// Target file number used by scripted_transfer. It outlives a test, so a test that changes it must
// put 2 back.
std::int32_t transfer_to = 2;

// Scripted parsers: each enters what a real parser would for the statement.
void scripted_file(bool& eof, std::int32_t& flnum, FixedText<80>&, const StatementContext&, ErrorText&) {
  eof = false;
  // Takes the next free file number: after base and new1 the new file is number 3.
  flnum = ++jqxqcom1::numfl;
  jqxqcom1::fllnam(flnum) = "out";
}
void scripted_transfer(bool& eof, std::int32_t& t, const StatementContext&, ErrorText&) {
  using namespace jqxqcom1;
  eof = false;
  t = ++numtr;
  trfln1(t) = 1;
  trfln2(t) = transfer_to;
}
void scripted_postsim(bool& eof, const StatementContext& sc, ErrorText&) {
  eof = false;
  // Reads the tenth character after the statement's first. In "xpostsim (begin)" that is the b,
  // which turns the flag on; in "xpostsim (end)" it is the e, which turns it off. This holds for
  // exactly one space before the bracket.
  const char c = sc.cmch(std::abs(sc.cmst(sc.cmdnum)) + 10);
  jqsdec::dfpostsim = c == 'b' ? "y" : "n";
}
void scripted_write(std::string_view, std::string_view igtype, std::int32_t exsun, bool& exsuse,
                    const StatementContext&, ErrorText& e) {
  // The record carries the action number in numig at the time of the call, so the driver must have
  // counted the statement already; the WRITE in the test below is recorded as 2.
  write_exs_record(exsun, igtype, jqxqcom1::numig, "XQPE3T", e);
  exsuse = true;
}
// Reports an error through the two shared flags and returns normally, so the driver has to notice
// it by itself.
void failing_write(std::string_view, std::string_view, std::int32_t, bool&, const StatementContext&, ErrorText&) {
  jqsdec::kqok = false;
  jqpflags::semok = false;
}
TEST_F(ExtraDriverTest, RecordsActionsInCommandFileOrderThenDone) {
  files({{"base", "old", "h"}, {"new1", "new", "h"}});
  sets({{"a", {"x"}}});
  jqxqcom1::fludst(1) = "y";
  extra_parsers::use.jqsfl = &scripted_file;
  extra_parsers::use.jqstr = &scripted_transfer;
  extra_parsers::use.jqsps = &scripted_postsim;
  extra_parsers::use.xqpe3t = &scripted_write;
  store({"file base = \"b.har\" ;", "xfile (new) out ;", "xwrite c to file new1 ;", "xpostsim (begin) ;",
         "xtransfer all from file base to file new1 ;", "xdisplay c ;", "xpostsim (end) ;"});
  bool exsuse = false;
  const auto recs = check(true, exsuse);
  EXPECT_TRUE(exsuse);
  // The first statement is an ordinary one, so numbering starts at xfile: fl 1, wr 2, ps 3, tr 4,
  // ds 5, ps 6. The file and xpostsim statements take a number but leave no record, which explains
  // the gaps, and a dn record with number 0 closes the list.
  const std::vector<std::pair<std::string, std::int32_t>> want = {{"wr", 2}, {"tr", 4}, {"ds", 5}, {"dn", 0}};
  EXPECT_EQ(recs, want);
  using namespace jqxqcom1;
  ASSERT_EQ(numig, 6);
  const char* kinds[] = {"fl", "wr", "ps", "tr", "ds", "ps"};
  // An xpostsim statement carries the flag in force before it: the begin at 3 is still "n" and the
  // end at 6 is still "y". Those between them are "y".
  const char* flags[] = {"n", "n", "n", "y", "y", "y"};
  for (std::int32_t g = 1; g <= 6; ++g) {
    EXPECT_EQ(igtp(g).view(), kinds[g - 1]) << g;
    EXPECT_EQ(igpostsim(g).view(), std::string_view(flags[g - 1])) << g;
  }
  EXPECT_TRUE(flsm(3));
  EXPECT_EQ(fludst(3).view(), "n");
  EXPECT_EQ(igtbn(4), 1);
  EXPECT_TRUE(vql1::paluno);
  EXPECT_FALSE(vql1::xqprog);
  EXPECT_TRUE(shows_line("  [Finished checking \"extra\" statements on the Command file.]"));
}

TEST_F(ExtraDriverTest, NoExtraStatementWritesNoRecordAndLeavesExsuseFalse) {
  files({{"base", "old", "h"}});
  sets({{"a", {"x"}}});
  store({"file base = \"b.har\" ;"});
  // Starts as true so that the test can see the call clear it. Without extra statements even the
  // closing dn record is left out.
  bool exsuse = true;
  const auto recs = check(true, exsuse);
  EXPECT_FALSE(exsuse);
  EXPECT_TRUE(recs.empty());
}

// The post-simulation flags of the sets come from the Auxiliary Table file: a flag other than "y" or
// "n" (one changed letter of FENMOR's table file) is the file's damage, the user's error; it ended
// the run as an internal error (status 4).
TEST_F(ExtraDriverTest, ABadPostSimulationFlagOfTheTableFileIsTheUsersError) {
  files({{"base", "old", "h"}});
  sets({{"a", {"x"}}});
  store({"file base = \"b.har\" ;"});
  jqxqcom1::stpostsim(1) = "?";
  bool exsuse = false;
  EXPECT_EQ(status_of([&] { check(true, exsuse); }), 1);
  EXPECT_TRUE(shows("STPOSTSIM(1)=\"?\" - bad value"));
  EXPECT_TRUE(shows("E-Bad ST/SSPOSTSIM - see earlier messages"));
}

TEST_F(ExtraDriverTest, ExtraStatementsRefusedWhenTheTranslatorDidNotAllowThem) {
  files({{"base", "old", "h"}});
  sets({{"a", {"x"}}});
  // The ordinary statement in front is acceptable; the refusal comes from the extra one after it,
  // since check() is told that they are not allowed.
  store({"steps = 2 ;", "xpostsim (begin) ;"});
  bool exsuse = false;
  EXPECT_EQ(status_of([&] { check(false, exsuse); }), 1);
  // Each break of the message starts a new line.
  EXPECT_TRUE(shows_line("  Cannot have \"extra\" statements here."));
  EXPECT_TRUE(shows_line("  (These can only be allowed if you rerun MORVA"));
  EXPECT_TRUE(shows_line("   without selecting option NXS at the Code stage.)"));
}

TEST_F(ExtraDriverTest, ASemanticErrorStopsAfterTheLastStatement) {
  files({{"base", "old", "h"}, {"new1", "new", "h"}});
  sets({{"a", {"x"}}});
  extra_parsers::use.xqpe3t = &failing_write;
  extra_parsers::use.jqstr = &scripted_transfer;
  transfer_to = -1;  // the updated version of a file nothing updates
  store({"xtransfer all from file base to updated file ;", "xwrite c to file new1 ;", "xdisplay c ;"});
  bool exsuse = false;
  EXPECT_EQ(status_of([&] { check(true, exsuse); }), 1);
  // Restores the shared target for tests that run later. status_of has returned by now, even
  // though the run it watched was ended.
  transfer_to = 2;
  EXPECT_EQ(jqxqcom1::numig, 3);  // every statement was checked first
  EXPECT_TRUE(shows("the \"extra\" MORVA-like statements on the Command file."));
}

TEST_F(ExtraDriverTest, CarriesOutRecordedActions) {
  struct Row {
    const char* actp;
    const char* lsactp;
    std::int32_t lsacno;
  } rows[] = {{"wr", "wr", 7}, {"rd", "??", -5}, {"ds", "??", -5}};
  // Statement 7 is a terminal WRITE that does not run in this pass: xqdorwd takes it up (it sets
  // the current action) and does nothing more.
  ErrorText e;
  jqxqcom1::allig(7, e);
  jqxqcom1::numig = 7;
  jqxqcom1::xqalwr(1, e);
  jqxqcom1::numwr = 1;
  jqxqcom1::igtp(7) = "wr";
  jqxqcom1::igtbn(7) = 1;
  jqxqcom1::doig(7) = "n";
  jqxqcom1::wrfln(1) = -1;
  jqxqcom1::wrtp(1) = " ";
  jqxqcom1::wrmaptp(1) = " ";
  for (const auto& r : rows) {
    FixedText<2> lsactp;
    // The -5 lets an untouched number be recognised: the wr row expects 7 in its place, while the
    // rd and ds rows expect it to remain.
    std::int32_t lsacno = -5;
    DeacArgs a;
    a.actp = r.actp;
    a.igno = 7;
    // Cleared before each call, so the "wr" found afterwards was set by this call. Two rows pass
    // other letters, so it cannot be a copy of a.actp.
    vqinc1b::actp = "";
    xqdeac(a, lsactp, lsacno, e);
    EXPECT_EQ(lsactp.view(), r.lsactp);
    EXPECT_EQ(lsacno, r.lsacno);
    EXPECT_EQ(vqinc1b::actp.view(), "wr");  // xqdorwd was called for statement 7
  }
}

TEST_F(ExtraDriverTest, RefusesUnknownActionsAndLowMemory) {
  FixedText<2> lsactp;
  std::int32_t lsacno = 0;
  ErrorText e;
  DeacArgs a;
  a.actp = "zz";
  EXPECT_EQ(status_of([&] { xqdeac(a, lsactp, lsacno, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected ACTP: zz");
  // A known action this time, so that low memory is the one thing left to refuse.
  a.actp = "wr";
  a.lowmem = true;
  EXPECT_EQ(status_of([&] { xqdeac(a, lsactp, lsacno, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Cannot work when LOWMEM is true");
}

}  // namespace
