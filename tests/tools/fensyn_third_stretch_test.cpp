// The third stretch of the statement table (statements 1057 to 1473): read with the others as one
// table, each group with the counts of its description, every step of the group code at the place
// and with the kind, number, name and MRV line the table gives it, and the checks of the data the
// groups m00015 to m00019 stop on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/formulas/share_groups.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  return p;
}
const fensyn::Row& row(std::int32_t ig) { return program().rows.at(static_cast<std::size_t>(ig - 1)); }

const fensyn::Database& good() {
  static const fensyn::Database db = fensyn::invent(
      program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  return db;
}

struct Stretch {
  const char* group;
  std::int32_t first, last;
  int formulas, assertions, set_formulas, rwd, sets, subsets, mappings, allocations;
};

TEST(FensynThirdStretch, EachGroupHasItsCounts) {
  const Stretch stretches[] = {
      {"m00015", 1013, 1127, 19, 2, 0, 2, 1, 6, 1, 0},
      {"m00016", 1144, 1266, 22, 0, 0, 5, 1, 0, 1, 0},
      {"m00017", 1269, 1392, 15, 0, 1, 0, 8, 10, 0, 8},
      {"m00018", 1394, 1432, 20, 0, 0, 8, 3, 0, 0, 3},
      {"m00019", 1433, 1473, 20, 0, 0, 7, 3, 0, 0, 4},
  };
  ASSERT_GE(program().rows.size(), 1473u);
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.group);
    std::map<std::string, int> kinds = fensyn_fixtures::kinds_between(program(), s.first, s.last);
    EXPECT_EQ(kinds["fm"], s.formulas);
    EXPECT_EQ(kinds["as"], s.assertions);
    EXPECT_EQ(kinds["sf"], s.set_formulas);
    EXPECT_EQ(kinds["rw"], s.rwd);
    EXPECT_EQ(kinds["st"], s.sets);
    EXPECT_EQ(kinds["ss"], s.subsets);
    EXPECT_EQ(kinds["mf"], s.mappings);
    int allocations = 0;
    for (const fensyn::Step& st : program().steps)
      if (st.kind == "alloc" && st.group == s.group) allocations += static_cast<int>(st.coefs.size());
    EXPECT_EQ(allocations, s.allocations);
    bool found = false;
    for (const fensyn::Group& g : program().groups)
      if (g.name == s.group) found = g.first == s.first && g.last == s.last;
    EXPECT_TRUE(found);
  }
  // Formula, set and subset numbers run on from the second stretch.
  std::int32_t formula = 162, set = 111, subset = 227;
  for (std::int32_t ig = 1057; ig <= 1473; ++ig) {
    const fensyn::Row& r = row(ig);
    if (r.kind == "fm" || r.kind == "as" || r.kind == "sf") {
      EXPECT_EQ(r.number, formula++) << ig;
    } else if (r.kind == "st") {
      EXPECT_EQ(r.number, set++) << ig;
    } else if (r.kind == "ss") {
      EXPECT_EQ(r.number, subset++) << ig;
    }
  }
  EXPECT_EQ(formula, 248);
  EXPECT_EQ(set, 127);
  EXPECT_EQ(subset, 243);
  EXPECT_EQ(row(1234).number, 112);  // GDPEXP's second index
  EXPECT_EQ(row(1390).number, 120);  // CURRENTACCT's second index
  EXPECT_EQ(row(1291).sets, "113/101");  // Rnwcomm within set 101
}

// The calls of each group in order against the table: statement kinds, routine numbers, names and
// MRV lines, and each allocation after the set statement the table's alloc row names.
TEST(FensynThirdStretch, GroupCodeAgreesWithTheTable) {
  const group_runner::Group* groups[] = {&share_groups::m00015_table(), &share_groups::m00016_table(),
                                         &share_groups::m00017_table(), &share_groups::m00018_table(),
                                         &share_groups::m00019_table()};
  std::vector<std::pair<std::int32_t, std::int32_t>> allocs;  // (after, coefficient) of the group code
  int acting = 0;
  for (const auto* g : groups) {
    std::int32_t last_set = 0;
    for (const group_runner::Step& s : g->steps) {
      using group_runner::Op;
      const std::map<Op, std::string> kind = {{Op::rwd, "rw"}, {Op::set, "st"}, {Op::subset, "ss"}, {Op::mapping, "mf"}};
      if (kind.count(s.op)) {
        for (std::int32_t ig = s.first; ig <= s.last; ++ig, ++acting) {
          EXPECT_EQ(row(ig).kind, kind.at(s.op)) << ig;
          EXPECT_EQ(row(ig).gated, s.op == Op::mapping) << ig;
        }
        if (s.op == Op::set) last_set = s.last;
      } else if (s.op == Op::allocate) {
        for (std::int32_t c = s.first; c <= s.last; ++c) allocs.emplace_back(last_set, c);
      }
      for (const formula_frame::Row& r : s.rows) {
        SCOPED_TRACE(r.igno);
        const fensyn::Row& t = row(r.igno);
        const char* want = r.kind == formula_frame::Kind::as ? "as" : r.kind == formula_frame::Kind::st ? "sf" : "fm";
        EXPECT_EQ(t.kind, want);
        EXPECT_EQ(t.number, r.formula);
        EXPECT_EQ(t.line, r.mrvline);
        if (t.kind != "as") {
          EXPECT_EQ(t.name, std::string(r.name));
        }
        ++acting;
        if (s.op == Op::set_formula) {  // its set statement and its subset statement
          EXPECT_EQ(row(r.igno - 1).kind, "st");
          EXPECT_EQ(row(r.igno + 1).kind, "ss");
          acting += 2;
        }
      }
    }
  }
  // Every statement of the groups' ranges with a run-time action is a step of the code.
  int in_table = 0;
  for (std::int32_t ig = 1013; ig <= 1473; ++ig)
    if (row(ig).kind != "no" && row(ig).kind != "eq") ++in_table;
  EXPECT_EQ(acting, in_table);
  std::vector<std::pair<std::int32_t, std::int32_t>> table;
  for (const fensyn::Step& st : program().steps)
    if (st.kind == "alloc" && st.after >= 1013 && st.after <= 1473)
      for (std::int32_t c : st.coefs) table.emplace_back(st.after, c);
  EXPECT_EQ(allocs, table);
}

// The sets and subsets the groups reach by number: sets 3 and 4 split COMM, set 9 and capital (set
// 7) lie in ENDW, COMM and ENDW in DEMD, set 101 in COMM and in set 35; the fixed-position sets are
// as large as the positions written.
TEST(FensynThirdStretch, SetsAndSubsetsTheGroupsReach) {
  const fensyn::Database& db = good();
  const std::pair<std::int32_t, std::pair<std::int32_t, std::int32_t>> relations[] = {
      {1, {3, 2}}, {2, {4, 2}}, {3, {7, 6}}, {5, {9, 6}}, {11, {6, 12}}, {12, {2, 12}}, {193, {101, 2}}, {196, {101, 35}},
      {233, {113, 101}}};
  for (const auto& [k, sets] : relations) {
    EXPECT_EQ(db.subsets.at(static_cast<std::size_t>(k - 1)).small, sets.first) << k;
    EXPECT_EQ(db.subsets.at(static_cast<std::size_t>(k - 1)).big, sets.second) << k;
  }
  EXPECT_EQ(db.size(3) + db.size(4), db.size(2));
  EXPECT_GE(db.size(3), 1);
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{112, 6}, {115, 2}, {116, 2}, {117, 5}, {118, 3}, {119, 2},
                                                         {120, 2}, {121, 2}, {122, 2}, {123, 2}, {124, 3}, {125, 3},
                                                         {126, 2}};
  for (const auto& [set, size] : sizes) EXPECT_EQ(db.size(set), size) << set;
  // VKB and c00179 are read before the formulas that first need them.
  std::map<std::int32_t, std::int32_t> read_at;
  for (const auto& [ig, c] : db.read_of)
    if (!read_at.count(c)) read_at[c] = ig;
  ASSERT_TRUE(read_at.count(181) && read_at.count(179));
  EXPECT_LT(read_at[181], 1146);
  EXPECT_LT(read_at[179], 1123);
}

// Each check refuses the data a group of the stretch stops on, naming what is wrong.
TEST(FensynThirdStretch, ChecksRefuseDataTheGroupsStopOn) {
  EXPECT_NO_THROW(fensyn::check(good()));
  struct Case {
    const char* says;
    std::function<void(fensyn::Database&)> edit;
  };
  const std::vector<Case> cases = {
      // Set 9, the sluggish endowments, is e2 (position 2 of ENDW).
      {"c00179 is not below 0 at element 1 of set 9 in region 1", [](fensyn::Database& db) { db.coef(179).reals[1] = 0.0f; }},
      {"c00179 is not below 0 at element 1 of set 9 in region 2", [](fensyn::Database& db) { db.coef(179).reals[3] = -0.0f; }},
      // VKB + NETINV = 0 in region 2: VKB = VDEP - REGINV there.
      {"VKB + NETINV is 0 in region 2",
       [](fensyn::Database& db) {
         double reginv = 0.0;
         for (std::int32_t c = 1; c <= db.size(2); ++c)
           reginv += static_cast<double>(fensyn::value(db, 54, {c, 2}) + fensyn::value(db, 55, {c, 2}));
         db.coef(181).reals[1] = fensyn::value(db, 57, {2}) - static_cast<float>(reginv);
       }},
      // GROSSCAP = VDEP in region 3: capital's EVOS summed over activities equals VDEP.
      {"GROSSCAP equals VDEP in region 3",
       [](fensyn::Database& db) {
         double ves = 0.0;
         for (std::int32_t a = 1; a <= db.size(5); ++a) ves += static_cast<double>(fensyn::value(db, 36, {1, a, 3}));
         db.coef(57).reals[2] = static_cast<float>(ves);
       }},
      {"the denominator of SX_CR is 0 in region 1",
       [](fensyn::Database& db) {
         for (std::int32_t m = 1; m <= db.size(3); ++m) db.coef(62).reals[static_cast<std::size_t>(m - 1)] = 0.0f;
         const std::int32_t nc = db.size(2), nr = db.size(1);
         for (std::int32_t s = 1; s <= nr; ++s)
           for (std::int32_t c = 1; c <= nc; ++c) db.coef(59).reals[static_cast<std::size_t>((c - 1) + nc * nr * (s - 1))] = 0.0f;
       }},
      // The margin c3 (position 3 of COMM) ships nothing into region 2 and carries no transport there.
      {"VMWDCRALL is 0 for margin commodity 3 in region 2",
       [](fensyn::Database& db) {
         const std::int32_t nc = db.size(2), nr = db.size(1);
         for (std::int32_t r = 1; r <= nr; ++r) db.coef(59).reals[static_cast<std::size_t>(2 + nc * (r - 1) + nc * nr)] = 0.0f;
         for (std::int32_t r = 1; r <= nr; ++r)
           for (std::int32_t k = 0; k < nc; ++k) db.coef(156).reals[static_cast<std::size_t>(k + nc * (r - 1) + nc * nr)] = 0.0f;
       }},
      // The imports into region 1 cancel: 1 - 3 + 2 over the commodities, none of them 0.
      {"VMWDATOT is 0 in region 1",
       [](fensyn::Database& db) {
         const std::int32_t nc = db.size(2), nr = db.size(1);
         std::vector<float>& fob = db.coef(59).reals;
         for (std::int32_t r = 1; r <= nr; ++r)
           for (std::int32_t c = 1; c <= nc; ++c) fob[static_cast<std::size_t>((c - 1) + nc * (r - 1))] = 0.0f;
         const std::size_t into_1 = static_cast<std::size_t>(db.size(3) * nc * nr);  // VTMFSD(., ., ., 1)
         for (std::size_t k = 0; k < into_1; ++k) db.coef(156).reals[k] = 0.0f;
         fob[0] = 1.0f;
         fob[1] = -3.0f;
         fob[2] = 2.0f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    fensyn::Database db = good();
    c.edit(db);
    try {
      fensyn::check(db);
      ADD_FAILURE() << "not refused";
    } catch (const fensyn::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("E-", 0), 0u);
    }
  }
}

}  // namespace

namespace {

class FensynThirdStretchFiles : public fensyn_fixtures::FilesTest {};

// The coefficients the groups allocate on post-simulation pass 2 are post-simulation coefficients
// of the description; those they compute on every pass are not.
TEST_F(FensynThirdStretchFiles, AllocatedCoefficientsArePostSimulation) {
  const fensyn::Written w = fensyn::generate(program(), good(), dir.path());
  const axgen::Header* cspi = w.files.header("CSPI");
  ASSERT_NE(cspi, nullptr);
  ASSERT_GE(cspi->strings.size(), 231u);
  auto post = [&](std::int32_t c) { return cspi->strings[static_cast<std::size_t>(c - 1)]; };
  for (std::int32_t c : {215, 216, 217, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231})
    EXPECT_EQ(post(c), "y") << c;
  for (std::int32_t c : {179, 181, 195, 208, 214}) EXPECT_EQ(post(c), "n") << c;
  const axgen::Header* igtp = w.files.header("IGTP");
  ASSERT_NE(igtp, nullptr);
  EXPECT_EQ(igtp->strings[1289], "fm");  // the set formula of Rnwcomm at 1290
  EXPECT_EQ(igtp->strings[1288], "st");
  // The description holds every set, subset and assertion of the table (126, 242 and 11 of them
  // up to the end of this stretch).
  const auto kinds = fensyn_fixtures::kinds_between(program(), 1, static_cast<std::int32_t>(program().rows.size()));
  const auto up_to_here = fensyn_fixtures::kinds_between(program(), 1, 1473);
  EXPECT_EQ(up_to_here.at("st"), 126);
  EXPECT_EQ(up_to_here.at("ss"), 242);
  EXPECT_EQ(up_to_here.at("as"), 11);
  EXPECT_EQ(w.files.counts.at("numst"), kinds.at("st"));
  EXPECT_EQ(w.files.counts.at("numss"), kinds.at("ss"));
  EXPECT_EQ(w.files.counts.at("numas"), kinds.at("as"));
}

}  // namespace
