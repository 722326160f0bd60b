// Tests of the Command-file root of any name and of this run's Command file, and of the "<cmf>"
// replacement in file names.
#include <gtest/gtest.h>

#include <string>

#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/xqcmrt.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

class CommandFileRoot : public UnitsTest {};

TEST_F(CommandFileRoot, RootOfAName) {
  struct Row {
    const char* name;
    bool ok;
    const char* root;
  } rows[] = {{"sim.cmf", true, "sim"},   {"SIM.CMF", true, "SIM"},       {".cmf", false, ""},
              {"sim.txt", false, ""},     {"a.Cmf   ", true, "a"},        {"dir/run.cmf", true, "dir/run"},
              {"", false, ""}};
  for (const Row& r : rows) {
    bool ok = !r.ok;
    FixedText<20> root("junk");
    std::int32_t l = -1;
    xqcmrt2(r.name, ok, text_out(root), l, errmes);
    EXPECT_EQ(ok, r.ok) << r.name;
    EXPECT_EQ(root.trimmed(), r.root) << r.name;
    EXPECT_EQ(l, static_cast<std::int32_t>(std::string_view(r.root).size())) << r.name;
  }
}

TEST_F(CommandFileRoot, RootTooLongForItsField) {
  FixedText<8> root;
  bool ok = false;
  std::int32_t l = 0;
  EXPECT_EQ(stops([&] { xqcmrt2("abcdefghij.cmf", ok, text_out(root), l, errmes); }), 4);
  EXPECT_NE(out().find("E-CMROOT not long enough"), std::string::npos);
}

TEST_F(CommandFileRoot, ReplacementInAFileName) {
  kqbas1_variables::cmdfil = "base.cmf";
  FixedText<64> name("<cmf>-out.sl4");
  xqecmf(text_out(name), errmes);
  EXPECT_EQ(name.trimmed(), "base-out.sl4");
  FixedText<64> plain("other.sl4");
  xqecmf(text_out(plain), errmes);
  EXPECT_EQ(plain.trimmed(), "other.sl4");
}

TEST_F(CommandFileRoot, ReplacementRefusedWithoutCmfSuffix) {
  kqbas1_variables::cmdfil = "base.txt";
  FixedText<64> name("<cmf>-out.sl4");
  EXPECT_EQ(stops([&] { xqecmf(text_out(name), errmes); }), 1);
  EXPECT_NE(out().find("E-<cmf> replacement not allowed here"), std::string::npos) << out();
}

}  // namespace
