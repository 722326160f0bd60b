// How whole runs of the linear test model's program end, run as a user runs it: the exit status and
// the last lines before the elapsed time, the same on the terminal and in the LOG, for a success
// with and without a warning and for the fatal ends a user meets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/lin/lin_program_fixture.hpp"
#include "tests/support/header_patch.hpp"

namespace {

namespace fs = std::filesystem;

class LinEndings : public lin_program::LinProgram {
 protected:
  // Every file but the program, its auxiliary files and the data file removed.
  void clear() {
    for (const std::string& name : files())
      if (name != "linmodel" && name != "linmodel.axs" && name != "linmodel.axt" && name != "base.har")
        fs::remove_all(dir.file(name));
  }
};

// The n lines before the last "Total elapsed time" line of text (fewer when there are not so many).
std::vector<std::string> lines_before_elapsed(const std::string& text, std::size_t n) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::size_t end = lines.size();
  while (end > 0 && lines[end - 1].rfind("  Total elapsed time is:", 0) != 0) --end;
  if (end == 0) return {};
  const std::size_t from = end - 1 >= n ? end - 1 - n : 0;
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(end - 1)};
}

// Sets value k (from 0) of the real header name of a header array file written by the program.
bool set_header_real(const std::string& file, std::string_view name, std::size_t k, float value) {
  return test_support::patch_header(file, name, [&](std::string& bytes, std::size_t second) {
    std::int32_t second_length = 0;
    std::memcpy(&second_length, bytes.data() + second, 4);
    const std::size_t at = second + 8 + static_cast<std::size_t>(second_length) + 4 + 32 + 4 * k;
    if (bytes.compare(second + 8, 2, "2R") != 0 || at + 4 > bytes.size()) return false;
    std::memcpy(bytes.data() + at, &value, 4);
    return true;
  });
}

const std::string closure = "exogenous x ;\nrest endogenous ;\n";
const std::string files_and_log =
    "file base = base.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n"
    "log file = lin.log ;\n";
const std::string a_run = "method = johansen ;\nshock x = uniform 10 ;\n" + closure +
                          "updated file base = base_upd.har ;\n" + files_and_log;

// The closing lines of a run that failed with the error text e from the routine named.
std::vector<std::string> failed(const std::string& routine, const std::string& e) {
  return {" (ERROR RETURN FROM ROUTINE:" + routine + ")", " (" + e + ")", " ",
          "  (The program terminated with an error.)", "  (The program has completed without warnings.)", "  "};
}

TEST_F(LinEndings, EachEndHasItsStatusAndClosingLinesOnTheTerminalAndInTheLog) {
  struct Case {
    const char* what;
    std::string cmf;
    int status;
    std::vector<std::string> last;  // the lines before the elapsed time
    std::string log = "lin.log";    // the LOG that holds them too
    std::function<void()> before = {};
  };
  const std::string upd = "updated file base = base_upd.har ;\n";
  const auto with_updated = [&](const std::string& name) {
    std::string c = a_run;
    return c.replace(c.find(upd), upd.size(), "updated file base = " + name + " ;\n");
  };
  // A run that writes the Equations file, which is then damaged at value k of header.
  const auto damaged_equations = [&](const char* header, std::size_t k, std::int32_t value) {
    return [this, header, k, value] {
      ASSERT_EQ(run(a_run + "equations file = lin ;\n").status, 0);
      ASSERT_TRUE(test_support::set_header_int(dir.file("lin.eq4"), header, k, value));
      fs::remove(dir.file("lin.log"));
    };
  };
  const std::string use_equations = "method = johansen ;\nshock x = uniform 10 ;\nuse equations file lin ;\n" +
                                    closure + "updated file base = base_upd2.har ;\nfile base = base.har ;\n"
                                    "solution file = lin2 ;\nverbal description = A test of the linear model ;\n"
                                    "log file = lin.log ;\n";
  const std::vector<std::string> success = {" ", "  (The program has completed without error.)",
                                            "  (The program has completed without warnings.)", "  "};
  const std::string lhs_empty = "E-One row or column of LHS Matrix has no entries";
  const Case cases[] = {
      {"success", a_run, 0, success},
      {"success with a warning",
       "method = johansen ;\nshock x = uniform -60 ;\n" + closure + upd +
           "range test updated values = warn ;\n" + files_and_log,
       0,
       {" ", "  (The program has completed without error.)", "  (There was 1 general warning.)",
        "  (If you have a LOG file, search for '%%W' to see them.)"}},
      {"updated data written to a device that takes everything", with_updated("/dev/null"), 0, success},
      {"a refused Command file", "method = johansen ;\nlog file = lin.log ;\nfrobnicate = 3 ;\n", 1,
       failed("XQRCMF", "E-Error in command file input"), "kqxx1.log"},
      {"a missing input file", "method = johansen ;\nshock x = uniform 10 ;\n" + closure + upd +
           "file base = nosuch.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n"
           "log file = lin.log ;\n",
       1, failed("XQOADF", "E-File not opened")},
      {"a closure that is not valid",
       "method = johansen ;\nshock x = uniform 10 ;\nendogenous x ;\nrest endogenous ;\n" + upd + files_and_log, 1,
       failed("ENINI", "E-Unexpected input in non-recovery mode")},
      {"a singular left-hand side",
       "method = johansen ;\nshock p = uniform 10 ;\nexogenous p ;\nrest endogenous ;\n"
       "file base = base0.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n"
       "verbal description = A test of the linear model ;\nlog file = lin.log ;\n",
       1,
       {" (ERROR RETURN FROM ROUTINE:XQSIM)", " (" + lhs_empty + ")", " ", " (ERROR RETURN FROM ROUTINE:XQPROG)",
        " (" + lhs_empty + ")", " ", "  (The program terminated with an error.)",
        "  (The program has completed without warnings.)", "  "},
       "lin.log",
       [this] {
         // x's entries in region 2 from a coefficient A that is 0 there: an empty column.
         fs::copy_file(dir.file("base.har"), dir.file("base0.har"));
         ASSERT_TRUE(set_header_real(dir.file("base0.har"), "AVAL", 1, 0.0F));
       }},
      {"a row position of the Equations file beyond its equations", use_equations, 1, failed("RDEQ4", "E--TYPE: 2"),
       "lin.log", damaged_equations("RPOS", 2, 5)},
      {"a column pointer of the Equations file 0", use_equations, 1, failed("RDEQ4", "E--TYPE: 2"), "lin.log",
       damaged_equations("CPTR", 0, 0)},
      {"updated data written to a full device", with_updated("/dev/full"), 1,
       failed("KQWRITE", "E-Error writing file '/dev/full': No space left on device")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    if (c.before) c.before();
    const test_support::ProgramRun r = run(c.cmf);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(lines_before_elapsed(r.out, c.last.size()), c.last) << r.out;
    const std::string log = file_bytes(dir.file(c.log));
    EXPECT_EQ(lines_before_elapsed(log, c.last.size()), c.last) << log;
  }
}

}  // namespace
