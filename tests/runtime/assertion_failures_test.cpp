// Failed assertions on a small data job: the position lines in fatal and warn
// mode, labels, 0 to 2 quantifiers, the summary, the values written to the
// failure-values file and read back, the header limit, a statement that is no
// assertion, and the end-of-run warning summary.
#include "runtime/statements/assertion_failures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/output/termination.hpp"
#include "cmf/option_records.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/statements/warning_summary.hpp"
#include "tests/runtime/writer_fixture.hpp"

namespace {

using namespace writer_test;

// Warnings counted so far under a category.
std::int32_t warnings(std::string_view category) {
  using namespace kq_dict_str_int;
  // Without hash entries the table has nothing to look up, and the count is 0.
  if (!termination::warning_count.hash_entries) return 0;
  // The last argument is the result for a category that has no entry, so an unused category also
  // counts as 0.
  return dict_str_int_get(termination::warning_count, m_str::str_from_line_char(category), 0);
}

// Sets up a statement list with an assertion in it and an open failure-values file on top of the
// writer model. A failure goes through two calls: xqasf1 for a failing position, then xqasf2 once
// for the summary, the values and the stop or warning.
class Assertions : public WriterModel {
 protected:
  void SetUp() override {
    WriterModel::SetUp();
    ErrorText e;
    xqirwa_limits();
    xqbas1::mrvfilename = "model.mrv";
    xqbas1::assertfailfilename = dir.file("run-assert-arith-fail.har");
    xqbas1::assertfailunit = open_header_file(xqbas1::assertfailfilename.trim_str(), true);
    // Statement 1 a formula of X; statement 2 the assertion on X and v_b, at
    // MRV line 1234.
    statements({{2, 1}, {-100, X, -2}});
  }
  // The expected numbers rest on these limits: with 20 positions listed, 25 failures leave 5
  // suppressed and 22 leave 2.
  static void xqirwa_limits() {
    xqbas1::mxassfailpos = 20;
    xqbas1::mxaswn = 5;
    xqbas1::naswn = 0;
    xqbas1::numheadassertfailwritten = 0;
  }
  // The statements' lists; the last one is the running assertion.
  void statements(const std::vector<std::vector<std::int32_t>>& lists) {
    // Joins the lists end to end in csrig and records the length of each. The default lists have
    // lengths 2 and 3, so the assertion's entries are 3 to 5: the marker -100, then X, then -2 for
    // variable 2.
    ErrorText e;
    const auto n = static_cast<std::int32_t>(lists.size());
    // Tests call this again after SetUp has already filled the tables, so the old ones are dropped
    // before allocating.
    jqxqcom1::reset_group_tables_for_tests();
    jqxqcom1::allig(n, e);
    jqxqcom1::numig = n;
    std::vector<std::int32_t> all;
    for (std::int32_t g = 1; g <= n; ++g) {
      const auto& l = lists[static_cast<std::size_t>(g - 1)];
      jqxqcom1::ncsrig(g) = static_cast<std::int32_t>(l.size());
      jqxqcom1::igtp(g) = "fm";
      jqxqcom1::iglno(g) = 1230 + 2 * g;
      all.insert(all.end(), l.begin(), l.end());
    }
    jqxqcom1::allrig(static_cast<std::int32_t>(all.size()), e);
    for (std::size_t k = 0; k < all.size(); ++k) jqxqcom1::csrig(static_cast<std::int64_t>(k) + 1) = all[k];
    aritherror::currentigno = n;
  }
  // One failing position of an assertion over (REG, COM), or fewer quantifiers.
  void fail_at(bool& ok, std::string_view label, std::vector<std::int32_t> pos, std::vector<std::int32_t> sets) {
    // The call takes two positions and two sets, so shorter lists are filled up with zeros.
    pos.resize(2);
    sets.resize(2);
    // The number of quantifiers is the number of nonzero sets: {COM} becomes {COM, 0}, and 2 - 1
    // leaves 1.
    xqasf1(ok,
           static_cast<std::int32_t>(sets.size() - static_cast<std::size_t>(std::count(sets.begin(), sets.end(), 0))),
           label, pos, sets, jqxqcom1::numst, std::as_const(jqxqcom1::stadd).view(), jqxqcom1::stelst, jqxqcom1::stnam,
           vqinc3::mmel, vqinc3::stel, errmes);
  }
  // An assertion over (REG, COM) failing at n positions, then its end.
  int fail(std::string_view label, std::int32_t n, bool& ok) {
    // The flag and the position count start afresh, as the suppressed count depends on the
    // failures of this assertion alone.
    ok = true;
    xqbas1::numassfailpos = 0;
    // The positions cycle through both sets: k = 0 gives (1, 1), north and food, and k = 1 gives
    // (2, 2), south and mfg. After six steps they repeat.
    for (std::int32_t k = 0; k < n; ++k) fail_at(ok, label, {1 + k % 2, 1 + k % 3}, {REG, COM});
    // The result is the status of the stop, or -1 when xqasf2 returns and the run goes on.
    return stops([&] { xqasf2("xq", label, ok, errmes); });
  }
  std::string text() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  std::size_t count(const std::string& what) const {
    const std::string t = text();
    std::size_t n = 0;
    for (std::size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
    return n;
  }
  bool says(const std::string& what) const { return text().find(what) != std::string::npos; }
  struct Header {
    std::vector<float> values;
    std::string longname;
  };
  // Closes the failure-values file before opening it for reading, so what has been written so far
  // can be found.
  Header header(const std::string& h) {
    close(xqbas1::assertfailunit);
    const std::int32_t u = open_header_file(xqbas1::assertfailfilename.trim_str(), false);
    Header out;
    out.values.assign(10, 0.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    ErrorText e;
    getrvn(u, h, out.values, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    // Cuts the ten places down to the values read, so a wrong length also fails the comparison.
    out.values.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    out.longname = lname.trimmed();
    close(u);
    return out;
  }
};

TEST_F(Assertions, FatalModeListsTwentyPositionsThenSummaryValuesAndStop) {
  xqbas1::doasch = 'y';
  bool ok = true;
  EXPECT_EQ(fail("X within range", 25, ok), 1);
  EXPECT_FALSE(ok);
  // The %% and the missing full stop tell position lines from the summary line checked further
  // down.
  EXPECT_EQ(count("%% Assertion \"X within range\" does not hold\n"), 20U);
  EXPECT_TRUE(says("  when quantifiers are (\"north\",\"food\").")) << text();
  EXPECT_TRUE(says("  when quantifiers are (\"south\",\"mfg\")."));
  EXPECT_TRUE(says("[Suppressed another 5 positions where assertion failed.]"));
  EXPECT_TRUE(says(" Assertion \"X within range\" does not hold.\n"));
  EXPECT_TRUE(says(" This Assertion is at line number 1234 in the MRV file"));
  EXPECT_TRUE(says("\"model.mrv\"."));
  EXPECT_TRUE(says(" Have written coeff/var values to headers \"0001\" to \"0002\""));
  EXPECT_TRUE(says("  of file \"" + xqbas1::assertfailfilename.trim_str() + "\"."));
  EXPECT_NE(cap.out.find("(E-Assertion does not hold)"), std::string::npos);
  EXPECT_EQ(xqbas1::naswn, 0) << "the run ended before the count";
  // X is the first entry after the marker and v_b the second, which gives them headers 0001 and
  // 0002.
  const Header x = header("0001"), v = header("0002");
  EXPECT_EQ(x.values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(x.longname, "Values of X in assertion X within range");
  EXPECT_EQ(v.values, (std::vector<float>{0.5F, 1.0F, 1.5F}));
  EXPECT_EQ(v.longname, "Values of v_b in assertion X within range");
}

TEST_F(Assertions, WarnModeSixthAndSeventhFailure) {
  xqbas1::doasch = 'w';
  struct Case {
    std::int32_t before;  // failed assertions before this one
    bool positions;
  };
  // The limit is 5: with 5 assertions already failed the positions are still listed, with 6 they
  // are dropped. The summary and the values come in both cases.
  for (const Case c : {Case{5, true}, Case{6, false}}) {
    cap.terminal.clear();
    xqbas1::naswn = c.before;
    bool ok = true;
    EXPECT_EQ(fail("lab", 22, ok), -1) << c.before;
    EXPECT_TRUE(ok) << "warn mode: the assertion holds for the caller";
    EXPECT_EQ(count("%% Assertion \"lab\" does not hold\n"), c.positions ? 20U : 0U) << c.before;
    EXPECT_EQ(says("[Suppressed another 2 positions"), c.positions) << c.before;
    EXPECT_TRUE(says(" Assertion \"lab\" does not hold.")) << c.before;
    EXPECT_TRUE(says(" Have written coeff/var values to headers")) << c.before;
    EXPECT_EQ(xqbas1::naswn, c.before + 1);
  }
  // Two failures, each writing X and v_b, use four headers, since the numbering goes on from one
  // assertion to the next.
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 4);
  EXPECT_EQ(warnings("failed assertion"), 2);
}

TEST_F(Assertions, LabelsAndQuantifiers) {
  xqbas1::doasch = 'w';
  struct Case {
    const char* label;
    std::vector<std::int32_t> pos, sets;
    const char* line;
    const char* when;  // "" for none
  };
  // A blank label brings the line number into the message instead. The last row shows a set whose
  // element is given as the number 3, without quotes, where the other sets give element names.
  const std::vector<Case> cases = {
      {"lab", {}, {}, "%% Assertion \"lab\" does not hold", ""},
      {" ", {2}, {COM}, "%% The assertion at line number 1234 does not hold", "  when quantifier is \"mfg\"."},
      {"lab",
       {2, 3},
       {REG, COM},
       "%% Assertion \"lab\" does not hold",
       "  when quantifiers are (\"south\",\"services\")."},
      {"lab", {3}, {NUM}, "%% Assertion \"lab\" does not hold", "  when quantifier is 3."},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    xqbas1::numassfailpos = 0;
    bool ok = true;
    fail_at(ok, c.label, c.pos, c.sets);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(says(c.line)) << c.label << "\n" << text();
    // An empty text stands for an assertion without quantifiers, where no line about them may
    // appear.
    if (*c.when)
      EXPECT_TRUE(says(c.when)) << text();
    else
      EXPECT_FALSE(says("when")) << text();
  }
  cap.terminal.clear();
  bool ok = false;
  // Called directly with the flag false, to check the summary's wording for a blank label.
  xqasf2("xq", " ", ok, errmes);
  EXPECT_TRUE(says(" Assertion at line number 1234 does not hold. MRV file is")) << text();
  EXPECT_TRUE(says("\"model.mrv\"."));
  EXPECT_EQ(header("0001").longname, "Values of X in assertion") << "an empty label is one blank";
}

TEST_F(Assertions, HeaderLimitAndListsThatAreNoAssertion) {
  xqbas1::doasch = 'w';
  // S makes a third entry for values, so that something is left after the one that runs out of
  // headers.
  statements({{2, 1}, {-100, X, -2, S}});
  // One header is left: X takes 9999 and v_b finds none.
  xqbas1::numheadassertfailwritten = 9998;
  ErrorText e;
  xqasfcv("xq", 2, "lab", e);
  EXPECT_EQ(count(" [Sorry unable to write values of \"v_b\" - have run out of "
                  "headers]"),
            1U)
      << text();
  EXPECT_FALSE(says("\"S\" - have run out")) << "later entries are skipped silently";
  EXPECT_TRUE(says(" Have written coeff/var values to header \"9999\"")) << text();
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 9999);
  EXPECT_EQ(header("9999").values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  cap.terminal.clear();
  // The count now stands at 9999, so this call cannot write even X.
  xqasfcv("xq", 2, "lab", e);
  EXPECT_FALSE(says("Have written")) << "nothing written, nothing said";
  cap.terminal.clear();
  // Statement 1 has the list {2, 1}, which does not begin with the marker -100, so it is refused
  // with a note and no stop.
  xqasfcv("xq", 1, "lab", e);
  EXPECT_TRUE(says(" %%  [Unable to write values - the formula is NOT")) << text();
  EXPECT_TRUE(says("an assertion OR no information yet in csrig()]"));
}

TEST_F(Assertions, AnEntryForNoObjectStops) {
  // Positive entries are coefficients and negative ones variables, so 0 is neither, and the run
  // ends with status 4.
  statements({{-100, X, 0}});
  ErrorText e;
  EXPECT_EQ(stops([&] { xqasfcv("xq", 1, "lab", e); }), 4);
  EXPECT_NE(cap.out.find("(E-Unexpected ThisCVNO=0)"), std::string::npos) << cap.out;
}

TEST_F(Assertions, EndOfRunSummary) {
  struct Case {
    const char* what;
    std::int32_t in, ud, ex, asserts;
    const char* kinds;  // the second line of the range paragraph, "" for none
    std::int32_t general;
  };
  const std::vector<Case> cases = {
      {"nothing", 0, 0, 0, 0, "", 0},
      {"updated values only", 0, 3, 0, 0, " Updated", 1},
      {"all three kinds", 1, 2, 3, 0, " Initial Updated Extrapolated", 1},
      {"failed assertions only", 0, 0, 0, 4, "", 0},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    // The warning counts are kept for the whole run, so they are cleared to leave the general
    // count to this row.
    termination::reset_for_tests();
    xqrcw1::ninrw = c.in;
    xqrcw1::nudrw = c.ud;
    xqrcw1::nexrw = c.ex;
    xqbas1::naswn = c.asserts;
    ErrorText e;
    xqerwa(e);
    // The summary gives one total for the three kinds, for example 1 + 2 + 3 = 6.
    const std::int32_t t = c.in + c.ud + c.ex;
    if (!*c.kinds && c.asserts == 0) {
      EXPECT_TRUE(cap.terminal.empty()) << c.what << "\n" << text();
    }
    EXPECT_EQ(says("%%WARNING. There have been " + std::to_string(t) + " range-check warnings."), t > 0) << c.what;
    if (*c.kinds) {
      EXPECT_TRUE(
          says("  These warnings relate to the following types of values:\n" + std::string(" ") + c.kinds + "\n"))
          << c.what << "\n"
          << text();
    }
    EXPECT_EQ(says("warnings that an assertion failed."), c.asserts > 0) << c.what;
    if (c.asserts > 0) {
      EXPECT_TRUE(says("%%WARNING. There have been 4 warnings that an assertion failed.")) << text();
      EXPECT_TRUE(says("[Search for \"%% Assertion \" or \"%% The assertion\"")) << text();
      EXPECT_TRUE(says("\"" + xqbas1::assertfailfilename.trim_str() + "\".")) << text();
    }
    // Range warnings add one general warning, however many values or kinds there were; failed
    // assertions on their own add none here.
    EXPECT_EQ(warnings("general"), c.general) << c.what;
  }
}

}  // namespace
