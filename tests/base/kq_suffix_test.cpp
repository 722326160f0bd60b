// File-suffix table: lookups by whole code word, the suffix in texts of other lengths, unknown
// words, and suffix replacement in file names.
#include <gtest/gtest.h>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/text/kq_words.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::run_end_status;

class KqSuffix : public util_testing::UtilTest {};

TEST_F(KqSuffix, LooksUpWholeCodeWords) {
  struct Case {
    std::string_view code, suffix;
  };
  // Trailing blanks in a code word are ignored, as the eq and log rows show.
  const Case cases[] = {{"sln", ".sl4"},  {"eq        ", ".eq4"}, {"pivrpt_print", ".pi5"}, {"log   ", ".log"},
                        {"smd", ".d4t"},  {"inr", ".jq0"},        {"inx", ".inx"},          {"cmw", ".jqm"}};
  for (const auto& c : cases) {
    // The preset is longer than any expected suffix, so comparing the whole view shows whether the
    // rest of the target is blanked.
    FixedText<20> suffix("untouched");
    std::int32_t lsuf = 0;
    ErrorText e;
    kqsuf(c.code, text_out(suffix), lsuf, e);
    EXPECT_EQ(suffix.view(), FixedText<20>(c.suffix).view()) << c.code;
    EXPECT_EQ(lsuf, 4);
    EXPECT_TRUE(e.blank());
  }
}

TEST_F(KqSuffix, ShortTargetGetsTheFirstCharacters) {
  FixedText<3> suffix;
  std::int32_t lsuf = 0;
  ErrorText e;
  kqsuf("sln", text_out(suffix), lsuf, e);
  EXPECT_EQ(suffix.view(), ".sl");
}

TEST_F(KqSuffix, UnknownWordStopsAndLeavesSuffixAndLength) {
  // These are a wrong case, two mere beginnings of known words, and a word with a blank inside;
  // none may match.
  for (std::string_view code : {"LOG", "pivrpt", "sl", "lo g"}) {
    FixedText<8> suffix("keep");
    std::int32_t lsuf = 0;
    ErrorText e;
    cap.terminal.clear();
    EXPECT_EQ(run_end_status([&] { kqsuf(code, text_out(suffix), lsuf, e); }), 1) << code;
    // The length becomes 4 even for an unknown word, while the suffix keeps its preset. A caller
    // can't take a nonzero length as a sign of success.
    EXPECT_EQ(lsuf, 4);
    EXPECT_EQ(suffix, "keep");
    EXPECT_EQ(e.trimmed(), "E-Unknown codeword: " + std::string(code));
    EXPECT_NE(terminal().find("(ERROR RETURN FROM ROUTINE:KQSUF )"), std::string::npos) << terminal();
  }
}

TEST_F(KqSuffix, ChangesSuffix) {
  struct Case {
    std::string_view name, oldsuf, newsuf, result;
  };
  // Trailing blanks of both name and old suffix are ignored, only the final suffix is exchanged,
  // so a.b.har keeps its inner dot, and a name may consist of the suffix alone.
  const Case cases[] = {{"run1.sl4", ".sl4", ".slc", "run1.slc"},
                        {"run1.sl4     ", ".sl4   ", ".slc", "run1.slc"},
                        {"a.b.har", ".har", ".txt", "a.b.txt"},
                        {".sl4", ".sl4", ".x", ".x"}};
  for (const auto& c : cases) {
    FixedText<30> out;
    ErrorText e;
    kqchsf(c.name, c.oldsuf, c.newsuf, text_out(out), e);
    EXPECT_EQ(out, c.result) << c.name;
  }
  // Depth 0 means that the normal returns above left no call frame open.
  EXPECT_EQ(kq_callinfo::depth(), 0);
}

TEST_F(KqSuffix, ChangeSuffixStopsWhenTheNameDoesNotEndWithIt) {
  // The match is case-sensitive, and the last name is shorter than the suffix it is tested
  // against.
  for (std::string_view name : {"RUN1.SL4", "run1.sl5", "sl4"}) {
    FixedText<30> out;
    ErrorText e;
    EXPECT_EQ(run_end_status([&] { kqchsf(name, ".sl4", ".slc", text_out(out), e); }), 1) << name;
    EXPECT_EQ(e.trimmed(), "E-OrigFileName does not end with OrigFileSuffix");
  }
}

}  // namespace
