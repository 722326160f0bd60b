// The fourth stretch of the synthetic database (statements 1474 on): its statement rows parse after
// the earlier ones, its sets lie in the sets the formulas relate them to, and its checks refuse data
// on which a tax rate reaches -100, a forbidden division meets a zero or the CES tree is too large.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/fensyn/fensyn.hpp"

namespace {

std::string text_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fourth stretch's rows behind 1473 statements without action.
fensyn::Program program() {
  std::string text;
  for (int ig = 1; ig <= 1473; ++ig) text += std::to_string(ig) + " no - - - - - -\n";
  return fensyn::parse_program(text + text_of(std::string(FENMOR_SOURCE_DIR) + "/model/formulas/rate_statements.txt"));
}

TEST(FensynFourthStretch, RowsParseAfterTheEarlierStretches) {
  const fensyn::Program p = program();
  ASSERT_EQ(p.rows.size(), 2216U);
  ASSERT_EQ(p.groups.size(), 12U);
  EXPECT_EQ(p.groups.front().name, "m00020");
  EXPECT_EQ(p.groups.back().last, 2215);
  ASSERT_EQ(p.steps.size(), 1U);
  EXPECT_EQ(p.steps[0].coefs, std::vector<std::int32_t>{240});
  const fensyn::Row& crops = p.rows[2192];  // statement 2193
  EXPECT_EQ(crops.kind, "sf");
  EXPECT_EQ(fensyn::Program::pair(crops.sets), std::make_pair(5, 341));
  EXPECT_EQ(p.rows[2191].sets, "cond:5/341");
  // Sets and subsets run on in statement order: sets 127 to 163, subsets 243 to 341.
  std::int32_t set = 127, subset = 243;
  for (const fensyn::Row& r : p.rows) {
    if (r.kind == "st") {
      EXPECT_EQ(r.number, set++) << r.ig;
    } else if (r.kind == "ss") {
      EXPECT_EQ(r.number, subset++) << r.ig;
    }
  }
  EXPECT_EQ(set, 164);
  EXPECT_EQ(subset, 342);
}

// Every relation the rows give between a set of the stretch and an earlier set holds for the
// invented elements (the earlier sets as the generator makes them).
TEST(FensynFourthStretch, SetsLieInTheirBigSets) {
  const std::map<std::int32_t, std::vector<std::string>> earlier = {
      {2, {"c1", "c2", "c3"}}, {5, {"a1", "a2", "c1"}}, {6, {"e1", "e2"}}, {30, {"c1", "c2", "c3", "e1", "e2", "p1", "p2"}},
      {35, {"c1", "c2", "c3", "e1", "e2", "p1"}}};
  // The equations' maps hold the whole of the set they map into.
  fensyn::Database db;
  db.sets.resize(6);
  db.sets[0].elements = {"r1", "r2", "r3"};
  for (const std::int32_t n : {2, 5, 6}) db.sets[static_cast<std::size_t>(n - 1)].elements = earlier.at(n);
  auto elements = [&](std::int32_t n) {
    if (const auto* e = fensyn::fourth_stretch_set(n)) return *e;
    if (const auto* e = fensyn::equation_stretch_set(db, n)) return *e;
    return earlier.at(n);
  };
  int relations = 0;
  for (const fensyn::Row& r : program().rows) {
    if (r.kind != "ss" || r.sets.empty()) continue;
    const auto [small, big] = fensyn::Program::pair(r.sets);
    if (small == 138 || small == 144 || small == 152 || small == 157 || small == 163) continue;  // picked
    const std::vector<std::string> s = elements(small), b = elements(big);
    for (const std::string& e : s)
      EXPECT_NE(std::find(b.begin(), b.end(), e), b.end()) << e << " of set " << small << " in set " << big;
    ++relations;
  }
  EXPECT_EQ(relations, 15);  // 4 of them the equations' (sets 129, 134, 142, 158)
  ASSERT_NE(fensyn::fourth_stretch_set(127), nullptr);
  EXPECT_EQ(fensyn::fourth_stretch_set(127)->size(), 4U);  // dist's second index
  EXPECT_EQ(fensyn::fourth_stretch_set(150), nullptr);
}

// A database of the fourth stretch's reach, every flow 1, sets of the generator's sizes.
fensyn::Database database() {
  fensyn::Database db;
  db.sets.resize(170);
  for (std::int32_t n = 1; n <= 170; ++n) {
    fensyn::SetData& s = db.sets[static_cast<std::size_t>(n - 1)];
    if (const auto* e = fensyn::fourth_stretch_set(n))
      s.elements = *e;
    else
      s.elements = {"r1", "r2", "r3"};
  }
  db.sets[1].elements = {"c1", "c2", "c3"};
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (std::int32_t n = 1; n <= 314; ++n) {
    fensyn::CoefData c;
    c.number = n;
    std::size_t count = 1;
    for (const std::string& e : store[static_cast<std::size_t>(n - 1)].extents) {
      const std::int32_t s = e[0] == 's' ? std::atoi(e.c_str() + 1) : 127;
      c.sets.push_back(s);
      count *= db.set(s).elements.size();
    }
    c.reals.assign(count, 1.0f);
    db.coefs.push_back(c);
  }
  return db;
}

std::string refusal(const fensyn::Database& db) {
  try {
    fensyn::check_fourth_stretch(db);
  } catch (const fensyn::Error& e) {
    return e.what();
  }
  return "";
}

TEST(FensynFourthStretch, ChecksRefuseWhatTheGroupsCannotRunOn) {
  EXPECT_EQ(refusal(database()), "");
  struct Case {
    const char* what;
    std::function<void(fensyn::Database&)> spoil;
  };
  const Case cases[] = {
      {"MAKES holds a value that is not above 0", [](fensyn::Database& d) { d.coef(39).reals[4] = 0.0f; }},
      {"VDPBA holds a value that is not above 0", [](fensyn::Database& d) { d.coef(46).reals[0] = -1.0f; }},
      {"VXSB holds a value that is not above 0", [](fensyn::Database& d) { d.coef(58).reals[2] = 0.0f; }},
      {"VCIF holds a value below 0", [](fensyn::Database& d) { d.coef(60).reals[1] = -0.5f; }},
      {"RPOP holds a value that is not above 0", [](fensyn::Database& d) { d.coef(261).reals[2] = 0.0f; }},
      {"fewer than two regions", [](fensyn::Database& d) { d.sets[0].elements = {"r1"}; }},
      {"SHRFOOD divides by a total VPP of 0 over set 148 in region 2",
       [](fensyn::Database& d) {
         d.coef(50).reals[3] = 0.0f;  // VDPP(c1, r2)
         d.coef(51).reals[3] = 0.0f;  // VMPP(c1, r2)
       }},
      {"SHRSVCES divides by a total VPP of 0", [](fensyn::Database& d) {
         d.coef(50).reals[2] = 2.0f;  // VDPP(c3, r1) and VMPP(c3, r1) cancel
         d.coef(51).reals[2] = -2.0f;
       }},
      {"set 34 holds more than 15 elements",
       [](fensyn::Database& d) { d.sets[33].elements.assign(16, "x"); }},
      {"set 32 holds more than 20 elements",
       [](fensyn::Database& d) { d.sets[31].elements.assign(21, "x"); }},
  };
  for (const Case& k : cases) {
    fensyn::Database db = database();
    k.spoil(db);
    const std::string r = refusal(db);
    EXPECT_EQ(r.rfind("E-Synthetic data: ", 0), 0U) << k.what << ": " << r;
    EXPECT_NE(r.find(k.what), std::string::npos) << r;
  }
  // The limits themselves pass; VMSB and VCIF may be 0.
  fensyn::Database db = database();
  db.sets[33].elements.assign(15, "x");
  db.sets[31].elements.assign(20, "x");
  db.coef(61).reals[0] = 0.0f;
  EXPECT_EQ(refusal(db), "");
}

TEST(FensynFourthStretch, FerelScalars) {
  fensyn::Database db = database();
  fensyn::fourth_stretch_values(db);
  EXPECT_EQ(db.coef(308).reals, std::vector<float>{2.0f});
  EXPECT_LT(db.coef(310).reals[0], db.coef(311).reals[0]);
}

}  // namespace
