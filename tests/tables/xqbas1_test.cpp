// Pointer-set initialisers and the names of the updated-data work files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "tables/xqbas1.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

class Xqbas1 : public tables_test::TablesTest {};

TEST_F(Xqbas1, UpdatedDataFileNames) {
  struct Case {
    const char* cmf;
    std::int32_t ksint, kmstsl;
    const char* name;  // "" when the call stops
  };
  const Case cases[] = {
      {"/runs/sim.cmf", 1, 2, "/runs/sim-1-2.uc6"},
      {"/runs/sim.cmf", 1, 4, "/runs/sim-1.uc8"},
      {"sim", 3, 1, "sim-3-1.uc5"},
      {"a.b.cmf", 1, 3, "a.b-1-3.uc7"},
      {"sim.cmf", 12, 3, "sim-12-3.uc7"},  // every digit: subintervals 1 and 12 differ
      {"sim.cmf", 123, 4, "sim-123.uc8"},
      {"/runs.v2/sim", 1, 1, "/runs.v2/sim-1-1.uc5"},  // a "." in a directory is no suffix
      {".cmf", 1, 1, " -1-1.uc5"},
      {"sim.cmf", 1, 0, ""},
      {"sim.cmf", 1, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cmf) + " " + std::to_string(c.ksint) + " " + std::to_string(c.kmstsl));
    fresh_tables();
    kqbas1_variables::cmdfil = c.cmf;
    std::string out(40, '#');
    ErrorText e;
    cap.terminal.clear();
    const int status = status_of([&] { xqbas1::getucxfilename(c.kmstsl, c.ksint, out, e); });
    if (*c.name == '\0') {
      EXPECT_EQ(status, 4);
      bool said = false;
      for (const auto& l : cap.terminal) said = said || l.find("E-Unexpected KMSTSL") != std::string::npos;
      EXPECT_TRUE(said);
    } else {
      EXPECT_EQ(status, -1);
      std::string want(c.name);
      want.resize(40, ' ');
      EXPECT_EQ(out, want);
    }
  }
}

// A result's name is told as one of those files by the file it reaches: any subinterval and
// calculation, however spelt; names that only look alike are left to the user.
TEST_F(Xqbas1, NamesOfTheUpdatedDataFilesAreTold) {
  struct Case {
    const char* cmf;
    const char* name;
    bool is_one;
  };
  const Case cases[] = {
      {"/runs/sim.cmf", "/runs/sim-1-1.uc5", true},
      {"/runs/sim.cmf", "/runs/sim-12-3.uc7", true},
      {"/runs/sim.cmf", "/runs/sim-4.uc8", true},
      {"/runs/sim.cmf", "/runs/./sub/../sim-2-2.uc6", true},
      {"/runs/sim.cmf", "/other/sim-1-1.uc5", false},  // another folder
      {"/runs/sim.cmf", "/runs/sim-01-1.uc5", false},  // subinterval 1 is written "1"
      {"/runs/sim.cmf", "/runs/sim-1-1.uc6", false},   // calculation 1 writes ".uc5"
      {"/runs/sim.cmf", "/runs/sim-1-4.uc8", false},
      {"/runs/sim.cmf", "/runs/sim-1.uc5", false},
      {"/runs/sim.cmf", "/runs/sim-.uc8", false},
      {"/runs/sim.cmf", "/runs/simx-1.uc8", false},
      {"/runs/sim.cmf", "/runs/sim-1-1.uc5x", false},
      {"/runs/sim.cmf", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cmf) + " " + c.name);
    fresh_tables();
    kqbas1_variables::cmdfil = c.cmf;
    EXPECT_EQ(xqbas1::names_ucx_file(c.name), c.is_one);
  }
}

TEST_F(Xqbas1, InitialisersPointAtTheDummies) {
  ErrorText e;
  xqbas1::tpcsvcrpointers r;
  std::vector<float> m(6);
  r.prvalues8 = FArrayView<float, 7>(m.data(), {FBounds{1, 6}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
  xqbas1::xqinitspv3(r, e);
  EXPECT_EQ(r.prvalues1.data(), xqbas1::tempra1.data());
  EXPECT_EQ(r.prvalues4.size(), 1);
  EXPECT_EQ(r.prvalues7.data(), xqbas1::tempra7.data());
  EXPECT_EQ(r.prvalues8.data(), m.data());  // members 8..15 are left alone
  // A lookup that then points member 2 at a matrix leaves the others at the dummies.
  std::vector<float> a(12);
  r.prvalues2 = FArrayView<float, 2>(a.data(), {FBounds{1, 3}, FBounds{1, 4}});
  EXPECT_EQ(xqbas1::member_elements(r, 2).size(), 12U);
  EXPECT_EQ(xqbas1::member_elements(r, 3).data(), xqbas1::tempra3.data());
  xqbas1::tpcsvcdpointers d;
  xqbas1::tpcsvcipointers i;
  xqbas1::tpcscpointers c;
  xqbas1::xqinitdpv3(d, e);
  xqbas1::xqinitipv3(i, e);
  xqbas1::xqinitcp(c, e);
  EXPECT_EQ(d.pdvalues6.data(), xqbas1::tempda6.data());
  EXPECT_EQ(i.pivalues3.size(), 1);
  EXPECT_EQ(c.pcvalues1.data(), xqbas1::tempca1.data());
  EXPECT_FALSE(d.pdvalues9.associated());
}

}  // namespace
