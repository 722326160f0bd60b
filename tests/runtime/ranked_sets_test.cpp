// Ranked sets and the set-size bounds of a file.
#include "runtime/sets/ranked_sets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/vqinc3.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

// Checks xqstrnk, which writes a set's element names in the order of a list of values, and xqszub,
// which settles set-size bounds against those of a file. The ranking tests work on the global
// element store: store() fills it, ranked() runs one ranking, reads the result back and resets the
// store. The bounds test uses local arrays, refilled before each call because xqszub changes them
// in place.
class RankedSets : public UnitsTest {
 protected:
  // Source set a b c d e at positions 1..5 (long names "L" + name); the ranked set from 11.
  void store() {
    // Twenty places hold the source at 1 to 5 and a ranked set of five at 11 to 15.
    vqinc3::allel("p", 20, errmes);
    const Names src = {"a", "b", "c", "d", "e"};
    for (std::size_t k = 0; k < src.size(); ++k) {
      vqinc3::stel(static_cast<std::int32_t>(k + 1)) = src[k];
      vqinc3::longstel(static_cast<std::int32_t>(k + 1)) = "L" + src[k];
    }
  }
  Names ranked(std::vector<float> values, bool down) {
    store();
    const auto n = static_cast<std::int32_t>(values.size());
    xqstrnk(n, down, 1, 11, vqinc3::mmel, vqinc3::stel, FArrayView<const float, 1>(values.data(), {FBounds{1, n}}),
            errmes);
    Names v;
    for (std::int32_t k = 11; k < 11 + n; ++k) {
      v.push_back(vqinc3::stel(k).trim_str());
      EXPECT_EQ(vqinc3::longstel(k).trim_str(), "L" + v.back());  // long names move with their names
    }
    // Must come after the names are read back; it leaves the store ready for the allocation in the
    // next call.
    vqinc3::reset_for_tests();
    return v;
  }
};

TEST_F(RankedSets, NamesFollowTheValuesUpOrDown) {
  // The values belong to a, b, c in that order, so b (1) comes first, then c (2), then a (3).
  EXPECT_EQ(ranked({3, 1, 2}, false), (Names{"b", "c", "a"}));
  EXPECT_EQ(ranked({3, 1, 2}, true), (Names{"a", "c", "b"}));
  // Ties: the down order of the pair is the reverse of its up order.
  const Names up = ranked({2, 5, 2, 1, 2}, false);
  // Here a, c and e tie at 2. Comparing with the reversed list fixes how ties relate in the two
  // directions without saying which tied name leads.
  const Names down = ranked({2, 5, 2, 1, 2}, true);
  EXPECT_EQ(Names(down.rbegin(), down.rend()), up);
  EXPECT_EQ(up.front(), "d");
  EXPECT_EQ(up.back(), "b");
  // An empty ranked set writes nothing.
  store();
  // One unused value gives the view a real address, while its bounds 1 to 0 make it empty.
  const std::vector<float> none(1, 0.0F);
  xqstrnk(0, true, 1, 11, vqinc3::mmel, vqinc3::stel, FArrayView<const float, 1>(none.data(), {FBounds{1, 0}}),
          errmes);
  EXPECT_TRUE(vqinc3::stel(11).trim_str().empty());
}

TEST_F(RankedSets, BoundsFromAFileCoverTheSizesAndThenEqualThem) {
  FArray<std::int32_t, 1> ssz(4), szub(4), szubf(4);
  auto fill = [&] {
    const std::int32_t sizes[] = {2, 3, 1, 4}, bounds[] = {9, 9, 9, 9}, file[] = {2, 5, 1, 4};
    for (std::int32_t i = 1; i <= 4; ++i) {
      ssz(i) = sizes[i - 1];
      szub(i) = bounds[i - 1];
      szubf(i) = file[i - 1];
    }
  };
  struct Row {
    std::string action;
    std::int32_t numst, numstf;
    std::vector<std::int32_t> szub;
  };
  // With "e" the bounds drop to the sizes, so the second ends at 3 although the file has 5. With
  // "o" and two sets known, the first two keep 9 and only sets 3 and 4 are filled in.
  const Row rows[] = {
      {"e", 4, 4, {2, 3, 1, 4}},
      {"o", 2, 4, {9, 9, 1, 4}},
      {"o", 4, 4, {9, 9, 9, 9}},
  };
  for (const Row& r : rows) {
    fill();
    // A copy, because xqszub raises numst to the count on the file.
    std::int32_t numst = r.numst;
    xqszub(r.action, 4, numst, r.numstf, ssz, szub, szubf, errmes);
    EXPECT_EQ(numst, r.numstf);
    EXPECT_EQ((std::vector<std::int32_t>{szub(1), szub(2), szub(3), szub(4)}), r.szub) << r.action << r.numst;
  }
  // A file bound below a size stops before any bound changes.
  fill();
  szubf(3) = 0;
  std::int32_t numst = 4;
  EXPECT_EQ(stops([&] { xqszub("e", 4, numst, 4, ssz, szub, szubf, errmes); }), 4);
  EXPECT_NE(out().find("SZUBF(3)=0"), std::string::npos) << out();
  EXPECT_NE(out().find("SSZ(3)=1"), std::string::npos);
  EXPECT_NE(out().find("E-SZUBF/SSZ problem"), std::string::npos);
  // The fault is in set 3, so an untouched first bound shows that the check runs over the sets
  // before anything is assigned.
  EXPECT_EQ(szub(1), 9);
  struct Stop {
    std::string action;
    std::int32_t numst, numstf;
    std::string text;
  };
  const Stop stops_rows[] = {{"e", 4, 3, "E-NUMST,NUMSTF problem"}, {"x", 4, 4, "E-Unexpected ACTION x"}};
  for (const Stop& s : stops_rows) {
    fill();
    // Old output is dropped so that the text found belongs to this row.
    cap.out.clear();
    numst = s.numst;
    EXPECT_EQ(stops([&] { xqszub(s.action, 4, numst, s.numstf, ssz, szub, szubf, errmes); }), 4);
    EXPECT_NE(out().find(s.text), std::string::npos) << out();
  }
}

}  // namespace
