// The N-dimensional iterator: visiting order, runs of whole dimensions, maps, restarts, subset maps.
#include <gtest/gtest.h>

#include <vector>

#include "har/indexing_types.hpp"

using indexing_types::indexer;
using indexing_types::indexer_ptr;
using indexing_types::mappings;

namespace {

// Positions visited when stepping the walk's stepping level (runs give their first position).
std::vector<std::int64_t> visit(indexer& ix) {
  std::vector<std::int64_t> out;
  const std::int32_t k = ix.stepping_level();
  int guard = 0;
  while (!ix.at_end && ++guard < 10000) {
    out.push_back(ix.offset);
    ix.do_increment(k);
  }
  return out;
}

indexer_ptr make(std::vector<std::int32_t> dims, std::vector<std::int32_t> off, std::vector<std::int32_t> cnt,
                 std::vector<mappings> maps = {}, std::optional<std::int32_t> vec = std::nullopt) {
  indexer_ptr d;
  indexing_types::indexer_init(d, dims, off, cnt, maps, vec);
  return d;
}

struct WalkCase {
  const char* what;
  std::vector<std::int32_t> dims, off, cnt;
  std::vector<std::vector<std::int64_t>> maps;  // per dimension; empty = none
  std::optional<std::int32_t> vec;
  std::vector<std::int64_t> visits;
  std::int32_t nmemcontdim;
  std::int64_t nmemcontel;
};

TEST(Indexer, VisitsTheSelectedPositionsInOrder) {
  const WalkCase cases[] = {
      {"part of a matrix", {3, 4}, {2, 2}, {2, 3}, {}, {}, {5, 6, 8, 9, 11, 12}, 0, 1},
      {"whole first dimension", {3, 4}, {1, 2}, {3, 2}, {}, {}, {4, 7}, 1, 3},
      {"backwards map", {3, 4}, {1, 4}, {2, 1}, {{3, 1}, {}}, {}, {12, 10}, 0, 1},
      {"all whole", {2, 3}, {1, 1}, {2, 3}, {}, {}, {1}, 2, 6},
      {"first dimension partly, later whole", {3, 2}, {1, 1}, {2, 2}, {}, {}, {1, 2, 4, 5}, 0, 1},
      {"mapped first dimension", {3}, {1}, {2}, {{2, 3}}, {}, {2, 3}, 0, 1},
      {"vector offset", {2, 2}, {1, 1}, {1, 2}, {}, 101, {101, 103}, 0, 1},
      {"zero dimensions", {}, {}, {}, {}, {}, {1}, 0, 1},
      {"zero dimensions with offset", {}, {}, {}, {}, 7, {7}, 0, 1},
      {"a count of zero", {3, 4}, {1, 1}, {3, 0}, {}, {}, {}, 1, 3},
  };
  for (const auto& c : cases) {
    std::vector<mappings> maps;
    for (const auto& m : c.maps) maps.push_back(mappings{m});
    indexer_ptr d = make(c.dims, c.off, c.cnt, maps, c.vec);
    EXPECT_EQ(d->nmemcontdim, c.nmemcontdim) << c.what;
    EXPECT_EQ(d->nmemcontel, c.nmemcontel) << c.what;
    EXPECT_EQ(visit(*d), c.visits) << c.what;
    // After a whole walk the position is back at the first element; a restart gives the same walk.
    indexing_types::indexer_restart(d);
    EXPECT_EQ(visit(*d), c.visits) << c.what << " (again)";
  }
}

TEST(Indexer, VecOffsetOnWholeArrayElementByElement) {
  indexer_ptr d = make({2, 2}, {1, 1}, {2, 2}, {}, 101);
  std::vector<std::int64_t> got;
  while (!d->at_end) {
    for (std::int64_t j = 0; j < d->nmemcontel; ++j) got.push_back(d->offset + j);
    d->do_increment(d->stepping_level());
  }
  EXPECT_EQ(got, (std::vector<std::int64_t>{101, 102, 103, 104}));
}

TEST(Indexer, SharingAndRelease) {
  indexer_ptr a = make({2}, {1}, {2});
  indexer_ptr b;
  indexing_types::indexer_retain(b, a);
  EXPECT_EQ(a.use_count(), 2);
  indexing_types::indexer_release(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b.use_count(), 1);
  indexer_ptr none;
  indexing_types::indexer_retain(b, none);
  EXPECT_EQ(b, nullptr);
}

TEST(ProcessMapping, MapsOffsetsAndPassThrough) {
  // Dimension 1: two map steps (subset 1 into 2, then 2 into the set); dimension 2: offset steps
  // (subset 3, block offset 4); dimension 3: none.
  const std::vector<std::int32_t> nssmap{2, -1, 0};
  const std::vector<std::int32_t> ssdecn{1, 2, 3};
  // Subset 1's map at 1 (3 elements -> positions in subset 2), subset 2's map at 4 (4 elements).
  const std::vector<std::int64_t> ssmp{2, 3, 4, 5, 6, 8, 9};
  const std::vector<std::int64_t> ssmpst{1, 4, 8};
  const std::vector<std::int64_t> ssios{0, 0, 4};
  const std::vector<std::int64_t> st{2, 3, 5};
  const std::vector<std::int64_t> num{2, 2, 1};
  std::vector<mappings> maps;
  std::vector<std::int64_t> off;
  indexing_types::process_mapping(3, nssmap, ssdecn, ssmp, ssmpst, ssios, st, num, maps, off);
  // Element 2 of subset 1 -> 3 in subset 2 -> 8 in the set; element 3 -> 4 -> 9.
  EXPECT_EQ(maps[0].map, (std::vector<std::int64_t>{8, 9}));
  EXPECT_FALSE(maps[1].allocated());
  EXPECT_FALSE(maps[2].allocated());
  EXPECT_EQ(off, (std::vector<std::int64_t>{2, 7, 5}));
}

}  // namespace
