// Tests of the model-information records over the model's tables: the element list's room for
// sets whose size is still unknown, and the accuracy summaries of the simulation store.
#include "tables/model_record_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_sets.hpp"
#include "tables/simulation_work.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;

class ModelRecordTables : public har_test::ModelFiles {};

TEST_F(ModelRecordTables, ElementRoomFromTheSetTable) {
  // Set 2's elements become known after the simulation: the Solution file keeps room for its upper bound.
  jqxqcom1::stszub = FArray<std::int32_t, 1>(2);
  jqxqcom1::stszub(1) = 2;
  jqxqcom1::stszub(2) = 4;
  const auto stel = texts<12>({"a", "b", "", "", "", ""});
  const V stsz{2, -1}, elad{1, 3};
  const std::int32_t w = new_file("sol.ha", "ha");
  wrstel(w, "ha", 2, 2, stsz, view(flags("kk")), 6, view(stel), true, false, 2, view(flags("ny")), true, elad, e);
  const std::int32_t u = reopen(w, "sol.ha", "ha");
  EXPECT_EQ(describe(u, "STEL").total, 2 + 4);
}

TEST_F(ModelRecordTables, AccuracySummariesOfTheStore) {
  kqaccsum::xqacsall("v", 2, e);
  kqaccsum::varaccsumstrings(1) = "first line";
  kqaccsum::varaccsumstrings(2) = "the second line";
  kqaccsum::numvarsumstrings = 2;
  kqaccsum::varaccsumtype = "o";
  const std::int32_t w = new_file("acc.ha", "ha");
  kqwiacs("w", w, 0, e);
  const std::int32_t u = reopen(w, "acc.ha", "ha");
  const Described d = describe(u, "ACSV");
  EXPECT_EQ(d.total, 2);
  EXPECT_EQ(d.lenstrings, 15);
  EXPECT_EQ(d.lname, pad70("Overall Variable Accuracy Summary"));
  kqwiacs("i", 0, 0, e);
  EXPECT_EQ(kqaccsum::numvarsumstrings, 0);
  EXPECT_EQ(kqaccsum::varaccsumtype.view(), " ");
}

}  // namespace
