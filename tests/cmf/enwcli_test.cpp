// The Closure Information and SVI text files, line for line.
#include "cmf/enwcli.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_opener.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using V = std::vector<std::int32_t>;
template <std::size_t N>
using Names = std::vector<FixedText<N>>;

I4View in(const V& v) { return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }
FlagsIn chars(const std::string& s) { return FlagsIn(s.data(), {FBounds{1, static_cast<std::int64_t>(s.size())}}); }
template <std::size_t N>
TextArrayView texts(const Names<N>& n) {
  return TextArrayView(std::span<const FixedText<N>>(n));
}

// The small tables: two sets (one with known elements, one of unknown size), three variables
// (partly, wholly and not exogenous) and one subset.
struct Tables {
  Names<12> stnam{FixedText<12>("COM"), FixedText<12>("REG")};
  V ssz{2, -5};
  Names<30> stlb{FixedText<30>("Commodities"), FixedText<30>("Regions")};
  std::string stelst = "ku";
  V elad{1, 3};
  Names<12> stel{FixedText<12>("food"), FixedText<12>("mfg")};
  Names<15> vcnam{FixedText<15>("x"), FixedText<15>("y"), FixedText<15>("a")};
  V vcnind{2, 1, 0};
  Names<20> vclb{FixedText<20>("exports"), FixedText<20>("prices"), FixedText<20>("scalar")};
  V vectle{10, 2, 1};
  V orexco{5, 2, 0};
  V vcstn{1, 2, 2};
  V orexli{1, 2, 3, 7, 9};
  std::string vcstat = "cBb", vctp = "mmn";
  V ssltsn{2}, ssbgsn{1};
};

class Enwcli : public UnitsTest {
 protected:
  // Writes the file with action and returns its text.
  std::string write(std::string_view action, const Tables& t, bool wrss, std::int32_t numvc = -1) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "out.cli", "new", "formatted", ok, errmes);
    EXPECT_TRUE(ok);
    const std::int32_t nv = numvc < 0 ? static_cast<std::int32_t>(t.vcnam.size()) : numvc;
    enwcli(action, u, 2, 2, texts(t.stnam), in(t.ssz), texts(t.stlb), chars(t.stelst), in(t.elad), in({}), 2,
           texts(t.stel), 0, 0, nv, texts(t.vcnam), in(t.vcnind), texts(t.vclb), in(t.vectle), in(t.orexco), 3,
           in(t.vcstn), 5, in(t.orexli), true, chars(t.vcstat), chars(t.vctp), wrss, 1, 1, in(t.ssltsn), in(t.ssbgsn),
           errmes);
    fio::close(u);
    return file_bytes("out.cli");
  }
};

TEST_F(Enwcli, ClosureInformationFile) {
  const std::string expected =
      "#SETS\n"
      "    2\n"
      "    1 COM                  2  kCommodities\n"
      "food        \n"
      "mfg         \n"
      "    2 REG                 -1  uRegions\n"
      "#VARIABLES\n"
      "         3\n"
      "    1 x                       10     2 xexports\n"
      "    1    2\n"
      "        5\n"
      "        1        3\n"
      "        7        7\n"
      "        9        9\n"
      "        0        0\n"
      "    2 y                        2     1 Xprices\n"
      "    2\n"
      "    3 a                        1     0 Nscalar\n"
      "#VCSTAT\n"
      "csb\n"
      "#VCTP\n"
      "mmn\n"
      "#SUBSETS\n"
      "     1\n"
      "     1     2     1\n";
  EXPECT_EQ(write("cli", Tables{}, true), expected);
}

TEST_F(Enwcli, SetVariableInformationFile) {
  Tables t;
  t.vcstat = "???";
  const std::string expected =
      "#SETS\n"
      "    2\n"
      "    1 COM                  2  kCommodities\n"
      "food        \n"
      "mfg         \n"
      "    2 REG                 -1  uRegions\n"
      "#VARIABLES\n"
      "         3\n"
      "    1 x                       10     2 ?exports\n"
      "    1    2\n"
      "    2 y                        2     1 ?prices\n"
      "    2\n"
      "    3 a                        1     0 ?scalar\n"
      "#VCTP\n"
      "mmn\n";
  EXPECT_EQ(write("svi", t, false), expected);
}

TEST_F(Enwcli, FortyFiveTypesMakeTwoLines) {
  Tables t;
  t.vcnam.assign(45, FixedText<15>("v"));
  t.vclb.assign(45, FixedText<20>(""));
  t.vcnind.assign(45, 0);
  t.vectle.assign(45, 1);
  t.vcstat = std::string(45, '?');
  t.vctp = std::string(40, 'p') + "qqqqq";
  const std::string text = write("svi", t, false);
  EXPECT_NE(text.find("#VCTP\n" + std::string(40, 'p') + "\nqqqqq\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 6), "qqqqq\n");
}

TEST_F(Enwcli, RefusedActionAndTooManyArguments) {
  EXPECT_EQ(stops([&] { write("xyz", Tables{}, false); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected ACTION");
  Tables t;
  t.vcnind = {8, 0, 0};
  t.vcstn = V(8, 1);
  EXPECT_NE(stops([&] { write("svi", t, false); }), -1);
}

TEST_F(Enwcli, FailingWriteStopsAsAWriteError) {
  // The second line written is the number of sets, the eleventh the count of x's exogenous components.
  for (const int nth : {2, 11}) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "bad.cli", "new", "formatted", ok, errmes);
    fio::testing::fail_operations(fio::testing::Op::write, nth);
    const Tables t;
    EXPECT_EQ(stops([&] {
                enwcli("cli", u, 2, 2, texts(t.stnam), in(t.ssz), texts(t.stlb), chars(t.stelst), in(t.elad), in({}),
                       2, texts(t.stel), 0, 0, 3, texts(t.vcnam), in(t.vcnind), texts(t.vclb), in(t.vectle),
                       in(t.orexco), 3, in(t.vcstn), 5, in(t.orexli), true, chars(t.vcstat), chars(t.vctp), false, 1,
                       1, in(t.ssltsn), in(t.ssbgsn), errmes);
              }),
              1)
        << nth;
    EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::write), 1);
    fio::testing::fail_operations(fio::testing::Op::write, 0);
  }
}

}  // namespace
