// TRANSFER statements in Command-file order over a small file table with one WRITE and one READ
// of the model: what each records, the write conflicts among them, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/extra/postsim.hpp"
#include "runtime/extra/transfer_statement.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/runtime/extra_fixture.hpp"

namespace {

using extra_test::Lines;
using namespace jqxqcom1;

// Parses TRANSFER and post-simulation section statements one at a time from a stored Command file
// and compares the returned number, the shared tables and the messages with what is expected.
// tables() fills the file, WRITE and READ tables that the conflict tests consult, so it runs
// before a TRANSFER is parsed. The transfer table grows with each accepted statement, which makes
// the outcome of a later statement depend on the ones before it.
class Transfers : public extra_test::ExtraTest {
 protected:
  // base (old) and out, new2 (new) header array files, txt an old text file; the model writes
  // "WRIT" to out and reads "READ" from base.
  void tables() {
    // File numbers follow this order: base 1, out 2, txt 3, new2 4. The wrfln and rdfln entries
    // below and the from and to columns of the test rows use these numbers.
    files({{"base", "old", "h"}, {"out", "new", "h"}, {"txt", "old", "t"}, {"new2", "new", "h"}});
    // This entry is what refuses a TRANSFER of "writ" to file out; the header is matched there
    // without regard to letter case.
    numwr = 1;
    wrfln(1) = 2;
    wrhd(1) = "WRIT";
    // The READ entry matters for a transfer back to the updated file base, where the header "read"
    // is refused because of it.
    numrd = 1;
    rdfln(1) = 1;
    rdhd(1) = "READ";
  }
  // Parses statement N; the new transfer number (0 when refused).
  std::int32_t transfer(std::int32_t n) {
    // Cleared first, so that info() afterwards holds the messages of statement n alone.
    test_support::captured_unit_lines.clear();
    // Both results start at values the parser has to replace: eof must come back false, and -1 is
    // neither a transfer number nor the 0 of a refusal.
    bool eof = true;
    std::int32_t flnum = -1;
    jqstr(eof, flnum, begin(n), errmes);
    EXPECT_FALSE(eof);
    return flnum;
  }
};

// One statement with its expected messages and, when accepted, the transfer entry it writes. An
// empty header marks a refusal; the loop then expects number 0 and an unchanged numtr, and the
// remaining fields are not compared.
struct TransferCase {
  std::string statement;
  Lines info;
  // accepted: header, old file, new file, if-header-exists
  std::string header = "";
  std::int32_t from = 0;
  // A new file's number, or -1 when the data goes back to the updated old file.
  std::int32_t to = 0;
  // "y" with the (IfHeaderExists) qualifier and "n" without it.
  std::string ifexists = "";
};

// Each statement after all the ones before it.
TEST_F(Transfers, InCommandFileOrder) {
  // The rows share one growing transfer table, so moving or removing an accepted row changes what
  // later rows report. "abcd" to out is refused because the first row already put "ABCD" there,
  // yet "ABCD" to new2 passes, being a different file. UNREAD is recorded as the header " % r" and
  // UNWRITTEN as " % w"; either one between two files blocks the other between the same files.
  const TransferCase cases[] = {
      {"xtransfer \"ABCD\" from file base to file out ;", {}, "ABCD", 1, 2, "n"},
      {"xtransfer (IfHeaderExists) \"ABCE\" FROM FILE base TO UPDATED FILE ;", {}, "ABCE", 1, -1, "y"},
      {"xtransfer unwritten from file base to updated file ;",
       {" \"Transfer Unwritten from File xx to Updated File\" is not allowed.", "  Use \"Transfer Unread (etc)\" instead."}},
      {"xtransfer \"ABCDE\" from file base to file new2 ;", {" Headers are limited to 4 characters."}},
      {"xtransfer \"writ\" from file base to file out ;",
       {" A previous WRITE statement writes to the", "  same header \"writ\" on this file 'out'."}},
      {"xtransfer \"abcd\" from file base to file out ;",
       {" A previous TRANSFER statement writes to the", "  same header \"abcd\" on this file 'out'."}},
      {"xtransfer \"ABCD\" from file base to file new2 ;", {}, "ABCD", 1, 4, "n"},
      {"xtransfer unread from file base to file out ;", {}, " % r", 1, 2, "n"},
      {"xtransfer unread from file base to file out ;", {" A previous TRANSFER statement already does this."}},
      {"xtransfer unwritten from file base to file out ;",
       {" This transfers all unwritten from file \"base\" to file \"out\".",
        " A previous TRANSFER statement transfers all unread", "  between the same files. ",
        " Together these will produce duplicate headers on the new file."}},
      {"xtransfer unwritten from file base to file new2 ;", {}, " % w", 1, 4, "n"},
      {"xtransfer unread from file base to file new2 ;",
       {" This transfers all unread from file \"base\" to file \"new2\".",
        " A previous TRANSFER statement transfers all unwritten", "  between the same files. ",
        " Together these will produce duplicate headers on the new file."}},
      {"xtransfer \"read\" from file base to updated file ;",
       {" A previous READ statement means is a write to the", "  same header \"read\" on updated file 'base'."}},
      {"xtransfer \"abce\" from file base to updated file ;",
       {" A previous TRANSFER statement writes to the", "  same header \"abce\" on updated file 'base'."}},
      {"xtransfer unread from file base to updated file ;", {}, " % r", 1, -1, "n"},
      {"xtransfer unread from file base to updated file ;", {" A previous TRANSFER statement already does this."}},
      {"xtransfer unwritten from file base to file out ;",
       {" This transfers all unwritten from file \"base\" to file \"out\".",
        " A previous TRANSFER statement transfers all unread", "  between the same files. ",
        " Together these will produce duplicate headers on the new file."}},
      {"xtransfer \"HDR1\" from file txt to file out ;",
       {" Transfer statements only apply to Header Array files.", "  Logical file \"txt\" is not a Header Array file."}},
      {"xtransfer \"HDR1\" from file out to file new2 ;", {" old file required here."}},
      {"xtransfer \"HDR1\" from file base to file base ;", {" new file required here."}},
      {"xtransfer \"HDR1\" from file nofile to file out ;", {" Unknown logical file."}},
      {"xtransfer \"\" from file base to file out ;", {" Headers must contain an nonblank character."}},
      {"xtransfer (ifheaderexists) unread from file base to file new2 ;",
       {" Expecting header after qualifier (IFHEADEREXISTS)."}},
      // Refusals that end the statement.
      {"xtransfer \"HDR1\" from disk base to file out ;", {" Expecting 'FILE'."}},
      {"xtransfer \"HDR1\" out of file base to file out ;", {" Expecting 'FROM'."}},
      {"xtransfer \"HDR1\" from file base into file out ;", {" Expecting 'TO'."}},
      {"xtransfer \"HDR1\" from file base to disk out ;", {" Expecting 'FILE' or 'UPDATED'."}},
      {"xtransfer \"HDR1\" from file base to updated disk ;", {" Expecting 'FILE'."}},
      {"xtransfer \"HDR1\" from file \"base\" to file out ;", {" Expecting logical name of file original data is on."}},
      {"xtransfer \"HDR1\" from file base to file ( ;", {" Expecting logical name of file data is to be transferred to."}},
      {"xtransfer \"HDR1\" from file base to file out out ;", {" Expecting ';'."}},
      {"xtransfer (ifexists) \"HDR1\" from file base to file out ;", {" Expecting 'IFHEADEREXISTS'."}},
      {"xtransfer ( \"x\" ) \"HDR1\" from file base to file out ;", {" Expecting qualifier \"IFHEADEREXISTS\"."}},
      {"xtransfer (ifheaderexists \"HDR1\" from file base to file out ;", {" Expecting ')'."}},
      {"xtransfer (ifheaderexists) from file base to file out ;", {" Expecting header."}},
      {"xtransfer ;", {" Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\"."}},
      {"xtransfer \"HDR1\" from file base to file out $bad ;", {" Unexpected word.", " Expecting ';'."}},
  };
  // Set up once for the whole list and not per row, since the rows build on each other.
  tables();
  // Everything is stored before the first parse, so that row i is statement i + 1 and the parser
  // can be given each one by number.
  Lines statements;
  for (const auto& c : cases) statements.push_back(c.statement);
  store(statements);
  // Accepted transfers are numbered from 1 without gaps, so this count is both the expected flnum
  // and the expected numtr. Rows 1 and 2 take numbers 1 and 2, rows 3 to 6 are refused and leave
  // it at 2, and row 7 gets number 3.
  std::int32_t accepted = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TransferCase& c = cases[i];
    const std::int32_t flnum = transfer(static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(info(), c.info) << c.statement;
    if (c.header.empty()) {
      EXPECT_EQ(flnum, 0) << c.statement;
      EXPECT_EQ(numtr, accepted) << c.statement;
      continue;
    }
    ++accepted;
    // A wrong number has to end the test here, because flnum indexes the transfer tables in the
    // checks below.
    ASSERT_EQ(flnum, accepted) << c.statement;
    EXPECT_EQ(numtr, accepted);
    // The expected header also goes through FixedText<4>, so both sides are compared at the same
    // width.
    EXPECT_EQ(trhd(flnum).str(), FixedText<4>(c.header).str()) << c.statement;
    EXPECT_EQ(trfln1(flnum), c.from) << c.statement;
    EXPECT_EQ(trfln2(flnum), c.to) << c.statement;
    EXPECT_EQ(trifheaderexists(flnum).trim_str(), c.ifexists) << c.statement;
  }
}

// A header that both an earlier WRITE and an earlier transfer put on the file: both reports.
TEST_F(Transfers, WriteAndTransferConflictsAreBothReported) {
  tables();
  store({"xtransfer \"BOTH\" from file base to file out ;", "xtransfer \"both\" from file base to file out ;"});
  EXPECT_EQ(transfer(1), 1);
  // The second WRITE is added only now. Had it been there for statement 1, "BOTH" would have been
  // refused at once and statement 2 would find no earlier transfer to clash with.
  numwr = 2;
  wrfln(2) = 2;
  wrhd(2) = "BOTH";
  EXPECT_EQ(transfer(2), 0);
  // The WRITE conflict is listed before the TRANSFER conflict. The mark checked below is at
  // character 45, which is the ";" of the statement.
  EXPECT_EQ(info(), (Lines{" A previous WRITE statement writes to the", "  same header \"both\" on this file 'out'.",
                           " A previous TRANSFER statement writes to the", "  same header \"both\" on this file 'out'."}));
  // Both are reported at the statement's end.
  EXPECT_TRUE(has_line("       character number 45.")) << cap.out;
}

// The entry is written only when the table has room for it.
TEST_F(Transfers, FullTransferTableStops) {
  tables();
  // With the count at the table's limit, the valid statement below would need entry mmntr + 1.
  numtr = mmntr;
  store({"xtransfer \"ABCD\" from file base to file out ;"});
  // The run stops inside the parse, so the result is the stop status 4 and the printed text, not a
  // transfer number.
  EXPECT_EQ(status_of([&] { transfer(1); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MMNTR'.)"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-Parameter value problem)"), std::string::npos) << cap.out;
}

// Calls the conflict test directly with arguments that must stop the run, then once with good ones
// to show that the same tables let a proper call through.
TEST_F(Transfers, ConflictTestRefusesItsMisuse) {
  tables();
  // The statement holds no file or header; those come in as arguments, and the context is merely
  // passed along.
  const StatementContext sc = only("xtransfer ;");
  // The references are const so that view() is called on const arrays.
  const FArray<std::int32_t, 1>& f = wrfln;
  const FArray<std::int32_t, 1>& t1 = trfln1;
  const FArray<std::int32_t, 1>& t2 = trfln2;
  const FArray<std::int32_t, 1>& r = rdfln;
  // File number 0 and a blank header share one stop message, while the unknown kind 'x' has its
  // own.
  const struct {
    std::int32_t file;
    const char* header;
    char kind;
    const char* stop;
  } cases[] = {{0, "ABCD", 'w', "(E-Unexpected WRFLNO/WRHEAD)"},
               {2, "    ", 'w', "(E-Unexpected WRFLNO/WRHEAD)"},
               {2, "ABCD", 'x', "(E-Unexpected WRFLTP)"}};
  for (const auto& c : cases) {
    bool notok = false;
    // Cleared for each case, as the first two expect the same text and a leftover from the first
    // would satisfy the second.
    cap.out.clear();
    EXPECT_EQ(status_of([&] {
                jqswtr(c.file, c.header, c.kind, numwr, f.view(), wrhd, numtr, t1.view(), t2.view(), trhd, numrd,
                       r.view(), rdhd, fllnam, 1, sc, notok, errmes);
              }),
              4);
    EXPECT_NE(cap.out.find(c.stop), std::string::npos) << cap.out;
  }
  // A planned write without conflicts.
  bool notok = true;
  // notok goes in as true, so the check that follows shows that the call itself sets it to false.
  // "NEW1" differs from the "WRIT" already written to file 2, and no transfer has been recorded in
  // this test.
  jqswtr(2, "NEW1", 'w', numwr, f.view(), wrhd, numtr, t1.view(), t2.view(), trhd, numrd, r.view(), rdhd, fllnam, 1,
         sc, notok, errmes);
  EXPECT_FALSE(notok);
  EXPECT_TRUE(info().empty());
}

// One section statement with the section flag, the messages and the error position it must leave
// behind.
struct PostsimCase {
  std::string statement;
  std::string flag_after;
  Lines info;
  std::int32_t marked;  // character number of the error (0: none)
};

TEST_F(Transfers, PostSimulationSections) {
  // The rows act on one lasting flag. An error before the keyword is recognised leaves it alone:
  // "xpostsim begin ;" keeps the "n" of the row before. An error after the keyword comes too late
  // to hold the change back: "xpostsim (begin ;" is refused at character 17, but the flag is
  // already "y".
  const PostsimCase cases[] = {
      {"xpostsim (begin) ;", "y", {}, 0},
      {"xpostsim (BEGIN) ;", "y", {}, 0},
      {"xpostsim (End) ;", "n", {}, 0},
      {"xpostsim (end) ;", "n", {}, 0},
      {"xpostsim begin ;", "n", {" Expected '('."}, 10},
      {"xpostsim (start) ;", "n", {" Expected \"BEGIN\" or \"END\"."}, 11},
      {"xpostsim (begin ;", "y", {" Expected ')'."}, 17},
      {"xpostsim (end) x ;", "n", {" Expected ';'."}, 16},
      {"xpostsim (begin) ! ;", "y", {" MORVA-like comments are not allowed in \"extra\" statements.", " Expected ';'."}, 18},
  };
  Lines statements;
  for (const auto& c : cases) statements.push_back(c.statement);
  store(statements);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PostsimCase& c = cases[i];
    test_support::captured_unit_lines.clear();
    cap.terminal.clear();
    bool eof = true;
    jqsps(eof, begin(static_cast<std::int32_t>(i + 1)), errmes);
    EXPECT_FALSE(eof);
    EXPECT_EQ(jqsdec::dfpostsim.trim_str(), c.flag_after) << c.statement;
    EXPECT_EQ(info(), c.info) << c.statement;
    // The loop does not reset kqok. The correct rows stand before the refused ones, so no earlier
    // error can disturb their check.
    EXPECT_EQ(jqsdec::kqok, c.marked == 0) << c.statement;
    if (c.marked != 0) {
      EXPECT_TRUE(has_line("       character number " + std::to_string(c.marked) + ".")) << c.statement << cap.out;
    }
  }
}

}  // namespace
