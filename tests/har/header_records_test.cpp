// Header records: generated keys, friends by role, sharing, attaching arrays, dimension checks, sparsity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/run/kqbas1_variables.hpp"
#include "har/header_records.hpp"
#include "har/nonzero_counts.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"

using namespace har_test;
using data_container_types::data_args;
using har_walk::flat_view;
using header_index_types::header_index_ptr;
using header_info_types::header_info_ptr;
using m_str::str;

namespace {

class HeaderRecords : public HarTest {};

// Follows sub-headers through their life in the dictionary: keys handed out, one entry deleted,
// lookup by role, and the release of the last reference.
TEST_F(HeaderRecords, GeneratedKeysAndFriendsByRole) {
  header_index_ptr h;
  header_index_types::header_index_init(h);
  header_info_ptr a, b, c;
  str ka, kb, kc;
  header_index_types::add_generic_subheader(*h, a, ka);
  header_index_types::add_generic_subheader(*h, b, kb);
  EXPECT_EQ(ka.view(), "0001");
  EXPECT_EQ(kb.view(), "0002");
  // Leaves one entry in the dictionary. A key made from the number of entries would now be "0002"
  // again, and friend lists still naming the old sub-header would point to the new one.
  h->hinfo_dict->del(kb);
  header_index_types::add_generic_subheader(*h, c, kc);
  EXPECT_EQ(kc.view(), "0003");  // never reused
  header_info_types::set_header_info(a, std::nullopt, "LongName");
  // The role differs from the one above in case and trailing blanks; both must answer to
  // "LONGNAME" below.
  header_info_types::set_header_info(c, std::nullopt, "longname  ");
  header_info_ptr f;
  // Starts as "x" so that the check for an empty name proves the lookup clears it on a miss.
  str name("x");
  const std::vector<str> none;
  header_index_types::get_header_friend_by_role(*h, none, "LongName", f, name);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(name.view(), "");
  // Holds a key that never existed, the deleted "0002", then c and a. Since c stands before a, the
  // answer "0003" shows that the order of the list decides, not the order of the keys.
  const std::vector<str> friends{str("0009"), kb, kc, ka};
  header_index_types::get_header_friend_by_role(*h, friends, "LONGNAME", f, name);
  EXPECT_EQ(f, c);  // the first in list order; unknown keys passed over
  EXPECT_EQ(name.view(), "0003");
  // f still holds c from the lookup before, so null here shows that a miss resets the pointer too.
  header_index_types::get_header_friend_by_role(*h, friends, "SymName", f, name);
  EXPECT_EQ(f, nullptr);
  // The dictionary holds its own reference; releasing the header frees the sub-headers.
  std::weak_ptr<header_info_types::header_info> wa = a;
  // With the local handles gone, the dictionary's reference is the one that keeps the sub-header
  // alive, as the weak pointer confirms.
  a.reset();
  c.reset();
  f.reset();
  EXPECT_FALSE(wa.expired());
  header_index_ptr h2;
  // h2 becomes a second owner. Releasing h sets that handle to null but frees nothing; the
  // sub-headers go when h2, the last owner, is released.
  header_index_types::header_index_retain(h2, h);
  header_index_types::header_index_release(h);
  EXPECT_EQ(h, nullptr);
  EXPECT_FALSE(wa.expired());
  header_index_types::header_index_release(h2);
  EXPECT_TRUE(wa.expired());
  header_index_types::header_index_release(h2);  // null: nothing
}

TEST_F(HeaderRecords, DimensionsMatchIgnoringOnes) {
  using header_info_types::dims_match;
  // Wraps the call so that the extents can be written as brace lists.
  auto m = [](std::vector<std::int32_t> a, std::vector<std::int32_t> b) { return dims_match(a, b); };
  EXPECT_TRUE(m({2, 1, 3}, {2, 3}));
  EXPECT_TRUE(m({2, 3}, {2, 3, 1, 1}));
  EXPECT_TRUE(m({10, 5}, {10, 1, 5}));
  // A scalar, with no extents at all, equals one extent of 1, since dropping the ones leaves both
  // lists empty.
  EXPECT_TRUE(m({}, {1}));
  // What remains after the ones are dropped must agree in order as well as in value. An equal
  // product is not enough either: 2 x 3 and 6 both hold six values and do not match.
  EXPECT_FALSE(m({2, 3}, {3, 2}));
  EXPECT_FALSE(m({2, 3}, {6}));
}

TEST_F(HeaderRecords, MismatchStopsWithThreeLines) {
  header_info_ptr h;
  const std::vector<std::int32_t> onfile{10, 5};
  header_info_types::set_header_info(h, "r", std::nullopt, std::nullopt, onfile);
  std::vector<float> v(50);
  // 5 x 10 and 10 x 5 both hold 50 values, so a comparison of sizes would let the transposed array
  // through.
  expect_stop([&] { header_info_types::set_header_data(h, false, {.rdat = flat_view(v.data(), 50), .data_dim = std::vector<std::int32_t>{5, 10}}); },
              1, "   Dimensions of coefficient: 5 x 10");
  // A new header for the second line of the report, so that nothing left behind by the first stop
  // can affect it.
  header_info_ptr g;
  header_info_types::set_header_info(g, "r", std::nullopt, std::nullopt, onfile);
  expect_stop([&] { header_info_types::set_header_data(g, false, {.rdat = flat_view(v.data(), 50), .data_dim = std::vector<std::int32_t>{5, 10}}); },
              1, "   Dimensions on file       : 10 x 5");
  // Accepted with extents of 1 between.
  header_info_ptr k;
  header_info_types::set_header_info(k, "r", std::nullopt, std::nullopt, onfile);
  header_info_types::set_header_data(k, false, {.rdat = flat_view(v.data(), 50), .data_dim = std::vector<std::int32_t>{10, 1, 5}});
  EXPECT_EQ(k->in_data.thisdata, 'r');
  // No file dimensions: the array's become them.
  header_info_ptr n;
  header_info_types::set_header_info(n, "r");
  header_info_types::set_header_data(n, false, {.rdat = flat_view(v.data(), 50), .data_dim = std::vector<std::int32_t>{50}});
  EXPECT_EQ(*n->onfile_dim, std::vector<std::int32_t>{50});
}

TEST_F(HeaderRecords, SparseDecision) {
  struct Case {
    int nonzero;
    bool writesparse;
    float sparsity;
    bool sparse;
  };
  // Sparsity is the share of zeros: 59 nonzeros of 100 give 0.41 and sparse storage, 60 give 0.40
  // and full storage. The third row has the share of the first, but the setting forbids sparse
  // storage.
  for (const Case& c : {Case{59, true, 0.41f, true}, Case{60, true, 0.4f, false}, Case{59, false, 0.41f, false}}) {
    kqbas1_variables::writesparseha = c.writesparse;
    std::vector<double> v(100, 0.0);
    for (int k = 0; k < c.nonzero; ++k) v[static_cast<std::size_t>(k)] = 1.0;
    header_info_ptr h;
    header_info_types::header_info_init(h);
    header_info_types::set_header_data(h, true, {.ddat = flat_view(v.data(), 100), .data_dim = std::vector<std::int32_t>{10, 10}});
    EXPECT_EQ(h->in_data.nnon_zero, c.nonzero);
    EXPECT_FLOAT_EQ(h->in_data.sparsity, c.sparsity);
    EXPECT_EQ(h->issparse, c.sparse) << c.nonzero;
  }
  // The last row left the setting false, and the case without an array below needs it true to come
  // out sparse.
  kqbas1_variables::writesparseha = true;
  // A zero extent: sparsity 0. No array: kind v, sparsity 1, sparse.
  header_info_ptr z;
  header_info_types::header_info_init(z);
  // An array is passed here, though one without elements, which is not the same as passing none:
  // this gives sparsity 0, the call further down 1.
  header_info_types::set_header_data(z, true, {.rdat = FArrayView<float, 1>(), .data_dim = std::vector<std::int32_t>{0, 4}});
  EXPECT_EQ(z->in_data.sparsity, 0.0f);
  EXPECT_FALSE(z->issparse);
  header_info_ptr v;
  header_info_types::header_info_init(v);
  header_info_types::set_header_data(v, true, {.data_dim = std::vector<std::int32_t>{3}});
  EXPECT_EQ(v->in_data.thisdata, 'v');
  EXPECT_EQ(v->in_data.sparsity, 1.0f);
  EXPECT_TRUE(v->issparse);
}

TEST_F(HeaderRecords, CharacterDataWithDimensionsOrWalk) {
  std::string chars(36, 'a');
  header_info_ptr h;
  header_info_types::header_info_init(h);
  // For character data data_dim counts strings, and c_len gives their length. The index puts the
  // length in front, so {3} with length 12 becomes 12 x 3, rank 2.
  header_info_types::set_header_data(h, true, {.cdat = flat_view(chars.data(), 36), .data_dim = std::vector<std::int32_t>{3}, .c_len = 12});
  EXPECT_EQ(h->in_data.index->ndim, 2);
  EXPECT_EQ(h->in_data.index->dims, (std::vector<std::int64_t>{12, 3}));
  EXPECT_EQ(h->in_data.c_len, 12);
  // Counts strings, not characters: 3, not 36.
  EXPECT_EQ(h->in_data.nnon_zero, 3);
  header_info_ptr g;
  header_info_types::header_info_init(g);
  // The opposite direction: given the walk 12 x 3, the first extent becomes the string length and
  // the rest becomes data_dim.
  header_info_types::set_header_data(g, false, {.cdat = flat_view(chars.data(), 36), .index = whole({12, 3})});
  EXPECT_EQ(*g->in_data.data_dim, std::vector<std::int32_t>{3});
  EXPECT_EQ(g->in_data.c_len, 12);
}

TEST_F(HeaderRecords, SetDataMisuse) {
  std::vector<float> v(3);
  std::string c(3, ' ');
  header_info_ptr h;
  header_info_types::header_info_init(h);
  // Without c_len the three characters could be three strings of 1 or one of 3, so the call
  // refuses to choose.
  expect_stop([&] { header_info_types::set_header_data(h, false, {.cdat = flat_view(c.data(), 3), .data_dim = std::vector<std::int32_t>{3}}); },
              4, "E-Character data needs character length as additional input");
  // Exactly one of index and data_dim must be given. Both together stop here, neither stops below,
  // each with status 4.
  expect_stop([&] { header_info_types::set_header_data(h, false, {.rdat = flat_view(v.data(), 3), .data_dim = std::vector<std::int32_t>{3}, .index = whole({3})}); },
              4, "E-index and data_dim mutally exclusive");
  expect_stop([&] { header_info_types::set_header_data(h, false, {.rdat = flat_view(v.data(), 3)}); }, 4, "E-Need either index or data_dim");
}

TEST_F(HeaderRecords, HandedOverArraysAreFreedWhenCleared) {
  // The values come from flags; this vector is just an object whose lifetime can be watched
  // through the weak pointer.
  auto owned = std::make_shared<std::vector<bool>>();
  std::weak_ptr<std::vector<bool>> w = owned;
  bool flags[2] = {true, false};
  header_info_ptr h;
  header_info_types::header_info_init(h);
  header_info_types::set_header_data(h, true, {.ldat = flat_view(flags, 2), .should_release = true, .data_dim = std::vector<std::int32_t>{2}, .storage = owned});
  // Drops the test's own reference, so that the one held by the header is the last and decides
  // when the storage is freed.
  owned.reset();
  EXPECT_EQ(h->in_data.nnon_zero, 1);
  EXPECT_FALSE(w.expired());
  header_info_types::header_info_release(h);
  EXPECT_TRUE(w.expired());
}

TEST_F(HeaderRecords, NonzeroCounts) {
  // 5, 7 and the NaN count, giving 3. Negative zero compares equal to zero and does not count.
  std::vector<float> r{0, 5, 0, 0, 7, std::numeric_limits<float>::quiet_NaN(), -0.0f};
  std::int64_t nz = 0;
  auto ix = whole({7});
  har_data_write_r_r::compute_sparsity_r(flat_view(r.data(), 7), *ix, nz);
  EXPECT_EQ(nz, 3);
  // Too small for a 4-byte real, where it would become 0. It counts only if the value is tested as
  // a double.
  std::vector<double> d{1.0e-50};
  ix = whole({1});
  har_data_write_d_d::compute_sparsity_d(flat_view(d.data(), 1), *ix, nz);
  EXPECT_EQ(nz, 1);
  // The empty string does not count, but three blanks do, and they also set the longest length to
  // 3. Blanks are therefore not trimmed before counting.
  std::vector<str> s{str("AB"), str(""), str("   ")};
  std::int32_t ml = -1;
  ix = whole({3});
  har_data_write_s_c::compute_sparsity_s(flat_view(s.data(), 3), *ix, nz, ml);
  EXPECT_EQ(nz, 2);
  EXPECT_EQ(ml, 3);
  // 2^40 has nothing but zeros in its low four bytes, so a test on a value narrowed to four bytes
  // would miss it.
  std::vector<std::int64_t> q{0, 1LL << 40};
  ix = whole({2});
  har_data_write_q_q::compute_sparsity_q(flat_view(q.data(), 2), *ix, nz);
  EXPECT_EQ(nz, 1);
  // nz still holds 1 from the count before, so 0 shows that an empty walk sets the result rather
  // than leaving it alone.
  ix = whole({0});
  har_data_write_q_q::compute_sparsity_q(flat_view(q.data(), 0), *ix, nz);
  EXPECT_EQ(nz, 0);
}

}  // namespace
