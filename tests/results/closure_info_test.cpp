// Tests of the Closure Information and SVI files: the BVC list built from the condensed and
// backsolved variables, the closure letters and exogenous components, the tables left alone, stops.
#include "results/closure_info.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tests/har/record_files.hpp"

namespace {

using V = std::vector<std::int32_t>;
template <std::size_t N>
using Names = std::vector<FixedText<N>>;

// Gives a view counted from 1 over the vector's own storage. Nothing is copied, so the vector must
// outlive the view; a temporary such as in({}) lasts until the end of the call it is passed to.
I4View in(const V& v) { return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }
// Treats each character of the string as one flag, so position in the string is the number of the
// set or variable.
FlagsIn chars(const std::string& s) { return FlagsIn(s.data(), {FBounds{1, static_cast<std::int64_t>(s.size())}}); }
template <std::size_t N>
TextArrayView texts(const Names<N>& n) {
  return TextArrayView(std::span<const FixedText<N>>(n));
}

// Sets COM (2 known elements) and REG (3); variables x (10 components, 3 exogenous), s
// (substituted), y (wholly exogenous), b (backsolved) and z (endogenous).
struct Tables {
  Names<12> stnam{FixedText<12>("COM"), FixedText<12>("REG")};
  V ssz{2, 5};
  Names<80> stlb{FixedText<80>("Commodities"), FixedText<80>("Regions")};
  // One letter per set: COM is known and REG is not, so stel holds only the two COM names although
  // REG has size 5.
  std::string stelst = "ku";
  V elad{1, 3};
  Names<12> stel{FixedText<12>("food"), FixedText<12>("mfg")};
  Names<15> vcnam{FixedText<15>("x"), FixedText<15>("s"), FixedText<15>("y"), FixedText<15>("b"), FixedText<15>("z")};
  V ncp{10, 2, 2, 1, 1};
  std::string vcstat = "cscbc";
  V vcnind{2, 1, 1, 0, 0};
  Names<80> vclb{FixedText<80>("exports"), FixedText<80>("subst"), FixedText<80>("prices"), FixedText<80>("back"),
                 FixedText<80>("scalar")};
  // The argument sets of all variables run on in one list, divided by vcnind: 1, 2 for x, 2 for s,
  // 1 for y.
  V vcstn{1, 2, 2, 1};
  V excmp{3, 2, 0};  // x, y, z
  // Only x is listed, because just 3 of its 10 components are exogenous; y is wholly exogenous and
  // z not at all, so their counts say enough.
  V exlst{2, 5, 7};
  std::string bvctp = "pcpp";
};

class ClosureInfo : public har_test::RecordFiles {
 protected:
  // Runs xqwcli on the tables and returns the bytes of the file it wrote. A test can change the
  // action, the file name or the space for argument sets.
  std::string write(std::string_view action, const std::string& name = "out.cli", std::int32_t dbvcsn = 10) {
    // The output tables are refilled on each call, so an entry that xqwcli does not write shows up
    // as blank or -1.
    bvcnam.assign(5, FixedText<15>());
    bvcncp.assign(5, -1);
    bvcnin.assign(5, -1);
    bvcstn.assign(10, -1);
    std::int32_t cliun = 0;
    ErrorText e;
    xqwcli(action, 0, name, cliun, 2, 2, texts(t.stnam), in(t.ssz), texts(t.stlb), in({}), chars(t.stelst),
           in(t.elad), 2, texts(t.stel), 5, 5, texts(t.vcnam), in(t.ncp), chars(t.vcstat), in(t.vcnind),
           texts(t.vclb), 4, in(t.vcstn), 3, in(t.excmp), 5, numbvc,
           FArrayView<FixedText<15>, 1>(bvcnam.data(), {FBounds{1, 5}}),
           FArrayView<std::int32_t, 1>(bvcncp.data(), {FBounds{1, 5}}),
           FArrayView<std::int32_t, 1>(bvcnin.data(), {FBounds{1, 5}}), chars(t.bvctp), dbvcsn,
           FArrayView<std::int32_t, 1>(bvcstn.data(), {FBounds{1, 10}}), 3, in(t.exlst), false, 0, 0, in({}), in({}),
           e);
    // The unit is closed before the file is read back, so that everything written has reached it.
    fio::close(cliun);
    return file_bytes(name);
  }
  Tables t;
  std::int32_t numbvc = -1;
  Names<15> bvcnam;
  V bvcncp, bvcnin, bvcstn;
};

TEST_F(ClosureInfo, ClosureLettersAndComponents) {
  const std::string got = write("cli");
  const std::size_t at = got.find("#VARIABLES\n");
  ASSERT_NE(at, std::string::npos) << got;
  const std::string vars = got.substr(at, got.find("#VCSTAT") - at);
  // The letter before each label gives the closure: x for partly exogenous, X for wholly, N for
  // not at all. The substituted s is missing, so y is number 2, and the component list of x ends
  // with a 0 line.
  EXPECT_EQ(vars,
            "#VARIABLES\n"
            "         4\n"
            "    1 x                       10     2 xexports\n"
            "    1    2\n"
            "        3\n"
            "        2        2\n"
            "        5        5\n"
            "        7        7\n"
            "        0        0\n"
            "    2 y                        2     1 Xprices\n"
            "    1\n"
            "    3 b                        1     0 Nback\n"
            "    4 z                        1     0 Nscalar\n")
      << got;
  // The status letters of the BVC variables; their change types.
  EXPECT_EQ(got.substr(got.find("#VCSTAT")), "#VCSTAT\nccbc\n#VCTP\npcpp\n") << got;
  EXPECT_TRUE(said("Closure Information file is")) << terminal();
  // The BVC tables in variable order.
  EXPECT_EQ(numbvc, 4);
  EXPECT_EQ(bvcnam[0].trimmed(), "x");
  EXPECT_EQ(bvcnam[2].trimmed(), "b");
  // With s left out, the entries for y, b and z each move up one place compared with the tables
  // passed in.
  EXPECT_EQ(V(bvcncp.begin(), bvcncp.begin() + 4), V({10, 2, 1, 1}));
  EXPECT_EQ(V(bvcnin.begin(), bvcnin.begin() + 4), V({2, 1, 0, 0}));
  EXPECT_EQ(V(bvcstn.begin(), bvcstn.begin() + 3), V({1, 2, 1}));
  // The variable tables passed in are not changed.
  EXPECT_EQ(t.vcstat, "cscbc");
  EXPECT_EQ(t.vclb[1].trimmed(), "subst");
}

TEST_F(ClosureInfo, SviFileHasNoClosure) {
  const std::string got = write("svi", "out.svi");
  EXPECT_NE(got.find("    1 x                       10     2 ?exports\n    1    2\n    2 y"), std::string::npos) << got;
  EXPECT_NE(got.find("    3 b                        1     0 ?back\n"), std::string::npos) << got;
  // A wholly exogenous variable would bring in " X"; in this file every variable has "?" there
  // instead.
  EXPECT_EQ(got.find(" X"), std::string::npos) << got;
  EXPECT_TRUE(said("Set/Variable Information file is")) << terminal();
}

TEST_F(ClosureInfo, Stops) {
  expect_stop([&] { write("abc"); }, 4, "(E-Unexpected ACTION abc)");
  // The variables kept need three argument-set entries, two for x and one for y, so space for 2
  // stops the run.
  expect_stop([&] { write("cli", "one.cli", 2); }, 4, "(E-DBVCSN error)");
  // A file that cannot be opened stops with status 1, while the two bad arguments above give 4.
  expect_stop([&] { write("cli", "no_such_dir/out.cli"); }, 1, "(E-Unable to open Closure Info file)");
}

}  // namespace
