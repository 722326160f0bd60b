// The pivot threshold U: from the Command file (absent, inside the range, outside it), from the terminal, and
// from an old LU file of either write type, always ending within 0.01 .. 1.
#include "lu/wqusp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "lu/lu_file.hpp"
#include "tests/cmf/cmf_testing.hpp"
#include "tests/har/record_files.hpp"

namespace {

class Wqusp : public CmfTest {
 protected:
  // U from a run driven by a Command file of the text.
  float from_cmf(const std::string& text) {
    EXPECT_TRUE(read(text));
    // With 'y' wqusp takes U from the Command file; the terminal test sets 'n' to make it prompt.
    kqrun::kqrcon(7) = 'y';
    // Cleared after read(), so that the exact line count checked for the empty statement covers
    // the output of wqusp alone. errmes is cleared too, since a warning from one row would
    // otherwise still be there in the next.
    cap.terminal.clear();
    errmes = "";
    // Lies outside 0.01 .. 1, so a call that left u unset would fail every row.
    float u = -5.0f;
    wqusp(false, 0, u, errmes);
    return u;
  }
  // Searches each line on its own, so a piece that runs over a line end is never found.
  bool shows(std::string_view piece) const {
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) return true;
    return false;
  }
};

struct Case {
  std::string statement;
  float u;
  bool warned;
};

TEST_F(Wqusp, FromTheCommandFile) {
  // Both ends belong to the range: 0.01 and 1 pass without a warning, while 0.001 and -0.5 are
  // raised to 0.01 and 2 is lowered to 1. With no statement U is 0.1.
  const std::vector<Case> cases = {
      {"", 0.1f, false},
      {"classic parameter = 0.001 ;", 0.01f, true},
      {"classic parameter = 2 ;", 1.0f, true},
      {"classic parameter = -0.5 ;", 0.01f, true},
      {"classic parameter = 0.01 ;", 0.01f, false},
      {"classic parameter = 1 ;", 1.0f, false},
      {"classic parameter = 0.35 ;", 0.35f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(from_cmf("method = johansen ;\n" + c.statement), c.u);
    EXPECT_EQ(shows("%%WARNING:  value of U must be between 0.01 and one."), c.warned);
    EXPECT_EQ(std::string(errmes.trimmed()), c.warned ? "W-U must be between 0.01 and one" : "");
    EXPECT_TRUE(shows(" (Value of classic parameter U to be used is  "));
    EXPECT_FALSE(shows("Type in the value"));
    EXPECT_FALSE(shows("from old LU file"));
    if (c.statement.empty()) {  // the closing line after its blank line
      EXPECT_EQ(cap.terminal.size(), 2u);
    }
  }
}

TEST_F(Wqusp, FromTheTerminal) {
  kqrun::kqrcon(7) = 'n';
  // Typed values are held to the same range as those of the Command file: 3.5 becomes 1, with the
  // warning.
  cap.input = {"3.5"};
  float u = 0.0f;
  wqusp(false, 0, u, errmes);
  EXPECT_EQ(u, 1.0f);
  EXPECT_TRUE(shows("  Type in the value of the classic parameter for the sparse matrix routines."));
  EXPECT_TRUE(shows("  (It must be between zero and one.)"));
  EXPECT_TRUE(shows("%%WARNING:  value of U must be between 0.01 and one."));
}

class WquspFile : public har_test::RecordFiles {};

TEST_F(WquspFile, FromAnOldLuFileOfEitherWriteType) {
  for (const std::string form : {"4b", "ha"})
    for (const float stored : {0.25f, 7.0f}) {
      SCOPED_TRACE(form + " " + std::to_string(stored));
      ErrorText e;
      // This setting is global and must agree with the way the file is opened, written and closed
      // below; it is put back to "ha" after the loops.
      kqbas1_variables::programenvfilewritetype = form;
      const std::string name = dir.file("u-" + form + std::to_string(stored) + ".lu");
      std::int32_t u = form == "ha" ? har_file(name, "new") : new_seq(name);
      std::array<char, 2> wt{form[0], form[1]};
      // The write type goes to the file before the LU data of wqwlu.
      kqflwt("wr", u, wt, e);
      const std::vector<std::int32_t> idisp = {0, 1}, keep(13, 1);
      const std::vector<float> a(1, 1.0f);
      const std::vector<std::int32_t> irn(1, 1);
      const FArrayView<const float, 1> va(a.data(), {FBounds{1, 1}});
      const FArrayView<const std::int32_t, 1> vi(irn.data(), {FBounds{1, 1}});
      // The smallest case, with one-element arrays; what matters here is the third argument, the U
      // that wqusp must find again.
      wqwlu(u, false, stored, 0, FArrayView<const std::int32_t, 1>(idisp.data(), {FBounds{1, 2}}), 1, va, 1, vi, 1,
            vi, 0, FArrayView<const std::int32_t, 1>(keep.data(), {FBounds{1, 13}}), false, 0, va, va, e);
      // Closing and reopening as an old file makes wqusp read what was really kept, from the
      // start. Each form needs its own pair of close and open calls.
      if (form == "ha") {
        clnwhf(u, "keep", e);
        u = har_file(name, "old");
      } else {
        clseq(u, "keep", e);
        u = old_seq(name);
      }
      cap.terminal.clear();
      float got = 0.0f;
      e = "";
      wqusp(true, u, got, e);
      const bool out_of_range = stored > 1.0f;
      // 7 is stored as given and lowered to 1 only on reading, with the warning; 0.25 comes back
      // exactly.
      EXPECT_EQ(got, out_of_range ? 1.0f : stored);
      EXPECT_TRUE(said(" Value of U from old LU file is "));
      EXPECT_EQ(said("%%WARNING:  value of U must be between 0.01 and one."), out_of_range);
      EXPECT_EQ(std::string(e.trimmed()), out_of_range ? "W-U must be between 0.01 and one" : "");
    }
  kqbas1_variables::programenvfilewritetype = "ha";
}

}  // namespace
