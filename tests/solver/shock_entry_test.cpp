// Tests of the shock values typed in or read from a text file: all equal, uniform, typed, from a
// file, and a file holding the wrong number of values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "solver/shock_entry.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

class ShockEntry : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    ErrorText e;
    kqsrec(false, e);
    kqscmf(false, e);
  }
  // Runs wqshk for the variables a (1 shocked), b (none), c (3) and d (4) with the answers given;
  // the shock array has a guard value beyond its share.
  int run(std::vector<std::string> answers) {
    cap.input.assign(answers.begin(), answers.end());
    errmes = "";
    shock.assign(9, -7.0F);
    std::int32_t unit = 0;
    kquni2("new", unit, "SHKUN", errmes);
    return stops([&] {
      wqshk(4, TextArrayView{std::span<const FixedText<15>>(names)}, FArrayView<const std::int32_t, 1>(counts.data(), {FBounds{1, 4}}),
            8, 8, FArrayView<float, 1>(shock.data(), {FBounds{1, 8}}), unit, text_out(shfile), errmes);
    });
  }
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = cat_text(dir.path(), "/", name);
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }

  const std::vector<FixedText<15>> names = {"a", "b", "c", "d"};
  const std::vector<std::int32_t> counts = {1, 0, 3, 4};
  std::vector<float> shock;
  FixedText<512> shfile;
};

TEST_F(ShockEntry, AllEqualToOne) {
  ASSERT_EQ(run({"y"}), -1) << out();
  EXPECT_EQ(shock, (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 1, -7}));
  EXPECT_TRUE(said(" All shocks equal 1%."));
  EXPECT_TRUE(said(" Total number of components shocked is 8."));
  EXPECT_FALSE(said("Type in"));
}

TEST_F(ShockEntry, TypedUniformAndFromFile) {
  const std::string path = file("d.txt", "4 real ;\n 6 7 8 9\n");
  ASSERT_EQ(run({"n", "2.5", "y", "3", "n", "f", path}), -1) << out();
  EXPECT_EQ(shock, (std::vector<float>{2.5, 3, 3, 3, 6, 7, 8, 9, -7}));
  EXPECT_TRUE(said(" Type in numerical shock for 'a'."));
  EXPECT_FALSE(said("uniform shocks for 'a'"));  // one component: no uniform question
  EXPECT_FALSE(said("'b'"));                     // no shocked components: no question
  EXPECT_TRUE(said(" Do you want uniform shocks for 'c'  [y/n]?"));
  EXPECT_TRUE(said(" Type in numerical uniform shock for 'c'."));
  EXPECT_TRUE(said("   from a file [f] or the terminal [t] ?"));
  EXPECT_TRUE(said("NAME OF FILE CONTAINING THE SHOCKS"));
}

TEST_F(ShockEntry, TypedAtTheTerminal) {
  ASSERT_EQ(run({"n", "1", "n", "t", "4 5 6", "y", "0"}), -1) << out();
  EXPECT_EQ(shock, (std::vector<float>{1, 4, 5, 6, 0, 0, 0, 0, -7}));
  EXPECT_TRUE(said(" Type in the 3 numerical shocks for 'c'"));
}

TEST_F(ShockEntry, FileWithTheWrongCount) {
  struct Row {
    const char* contents;
    const char* line;  // "" when no count line is expected
  };
  const Row rows[] = {{"6 real ;\n 1 2 3 4 5 6\n", " Expected 4 values but found 6."},
                      {"2 real ;\n 1 2\n", " Expected 4 values but found 2."},
                      {"nonsense\n", ""}};
  for (const Row& r : rows) {
    ErrorText e;
    kqsrec(*r.line == '\0', e);  // in recovery mode the reader returns from a bad file
    const std::string path = file("bad.txt", r.contents);
    EXPECT_EQ(run({"n", "1", "y", "3", "n", "f", path}), 1) << out();
    if (*r.line != '\0')
      EXPECT_TRUE(said(r.line)) << out();
    else
      EXPECT_FALSE(said("values but found")) << out();  // no sizes were read: no count to report
    EXPECT_TRUE(said("E-Error reading shocks")) << out();
    EXPECT_EQ(shock[8], -7.0F) << "nothing is written past the variable's share";
    cap.out.clear();
  }
  ErrorText e;
  kqsrec(false, e);
}

TEST_F(ShockEntry, MissingFile) {
  EXPECT_EQ(run({"n", "1", "y", "3", "n", "f", cat_text(dir.path(), "/none.txt")}), 1) << out();
  // The opener explains and ends the run itself when it cannot ask again.
  EXPECT_TRUE(said("UNABLE TO OPEN FILE")) << out();
}

}  // namespace

namespace {

TEST_F(ShockEntry, CountsThatDoNotAddUp) {
  // Shocked counts of 8 against 9 shocks in all, and of 8 against 7.
  for (const std::int32_t tshock : {9, 7}) {
    cap.input = {"n", "1", "y", "3", "y", "4"};
    errmes = "";
    std::vector<float> s(10, -7.0F);
    std::int32_t unit = 0;
    kquni2("new", unit, "SHKUN", errmes);
    EXPECT_EQ(stops([&] {
                wqshk(4, TextArrayView{std::span<const FixedText<15>>(names)},
                      FArrayView<const std::int32_t, 1>(counts.data(), {FBounds{1, 4}}), 10, tshock,
                      FArrayView<float, 1>(s.data(), {FBounds{1, 10}}), unit, text_out(shfile), errmes);
              }),
              4)
        << tshock;
    EXPECT_TRUE(said("POSITION: 170")) << out();
    EXPECT_EQ(s[7], tshock == 7 ? -7.0F : 4.0F);  // no value beyond tshock
    cap.out.clear();
  }
}

}  // namespace
