// Tests of copying arrays through parts, element maps and subset shifts.
#include "har/array_copy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/har/har_test_bytes.hpp"

namespace {

using V8 = std::vector<std::int64_t>;
using V4 = std::vector<std::int32_t>;

// One request; per-dimension arrays padded to 15 (counts and extents with 1).
struct Req {
  std::int32_t acdim = 1;
  std::string style = "nogaps";
  V4 nssmap;
  V4 ssdecn;
  V8 ssmp, ssmpst, ssios;
  V8 counts, dims, starts, outdims;
  // A size_out of 0 means "use the length of the output vector", which run fills in, so a case
  // sets it only to state a size of its own. start_out counts from 1.
  std::int64_t size_out = 0, start_out = 1;
  // Unset trailing dimensions get extent, start and count 1, so they add no elements, and map
  // length 0, which means no map. The lists ssdecn, ssmp, ssmpst and ssios keep the length the
  // test gave them.
  void pad() {
    nssmap.resize(15, 0);
    counts.resize(15, 1);
    dims.resize(15, 1);
    starts.resize(15, 1);
    outdims.resize(15, 1);
  }
};

// Takes the request and the output by value: padding and the filled-in size never reach the
// caller's Req, so a test can change one field and run the same request again. The result is the
// returned copy.
template <typename X, typename Y, typename F>
std::vector<Y> run(F member, Req q, const std::vector<X>& in, std::vector<Y> out) {
  q.pad();
  if (q.size_out == 0) q.size_out = static_cast<std::int64_t>(out.size());
  member(q.acdim, q.style, q.nssmap, q.ssdecn, q.ssmp, q.ssmpst, q.ssios, q.counts, q.dims, q.starts, in, q.outdims, q.size_out,
         q.start_out, out);
  return out;
}

// Each value equals its 1-based position in column-major storage, so the expected lists below can
// be read as lists of source positions.
std::vector<float> iota_f(int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  return v;
}

class Copy : public har_test::HarTest {};

TEST_F(Copy, NogapsPacksThePartInColumnMajorOrder) {
  Req q;
  q.acdim = 2;
  q.dims = {3, 4};
  q.starts = {2, 1};
  q.counts = {2, 4};
  const std::vector<float> in = iota_f(12);
  // Rows 2 and 3 are taken from each of the 4 columns of a 3x4 array. Column 1 gives positions 2
  // and 3, column 2 gives 3+2 and 3+3, and so on up to 11 and 12. Eight values are written, so the
  // last two of the ten keep -1.
  const std::vector<float> got = run(har_data_write_r_r::copy_header_r_r, q, in, std::vector<float>(10, -1.0f));
  EXPECT_EQ(got, (std::vector<float>{2, 3, 5, 6, 8, 9, 11, 12, -1, -1}));
  // From a later output start.
  q.start_out = 3;
  // Eight values from position 3 end exactly at position 10, the last one allowed.
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, q, in, std::vector<float>(10, -1.0f)),
            (std::vector<float>{-1, -1, 2, 3, 5, 6, 8, 9, 11, 12}));
}

TEST_F(Copy, MappedSubsetGapsAndNogaps) {
  Req q;
  q.acdim = 2;
  q.dims = {4, 2};
  // An entry of nssmap is the length of the map chain for that dimension: 0 for none, 1 for one
  // map, 2 for a map through a map. The value -1 selects a shift from ssios instead.
  q.nssmap = {1, 0};
  q.ssdecn = {1};
  q.ssmpst = {1};
  q.ssmp = {2, 4};
  q.counts = {2, 2};
  q.style = "gaps";
  q.outdims = {4, 2};
  const std::vector<float> in = iota_f(8);
  // In "gaps" an element lands at its mapped subscript in the full output shape. Rows 2 and 4 of
  // both columns fill positions 2, 4, 6 and 8, and the places between keep their old value.
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, q, in, std::vector<float>(8, 0.0f)),
            (std::vector<float>{0, 2, 0, 4, 0, 6, 0, 8}));
  // The trailing blanks are deliberate: a padded style must be accepted like the bare word.
  q.style = "nogaps  ";
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, q, in, std::vector<float>(8, 0.0f)),
            (std::vector<float>{2, 4, 6, 8, 0, 0, 0, 0}));
}

TEST_F(Copy, ShiftsChainsWholeRunsAndScalars) {
  Req q;
  q.dims = {5};
  q.nssmap = {-1};
  q.ssdecn = {1};
  // The shift is added to the subscript, so 1, 2, 3 read source positions 3, 4, 5.
  q.ssios = {2};
  q.counts = {3};
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, q, iota_f(5), std::vector<float>(3)), (std::vector<float>{3, 4, 5}));
  // A chain of two maps: subset 1 into subset 2 into the set.
  Req c;
  c.dims = {6};
  c.nssmap = {2};
  c.ssdecn = {1, 2};
  // Start positions of the two maps within ssmp. Element 1 goes to ssmp(1)=2, then to the second
  // entry of the map starting at 3, ssmp(4)=4. Element 2 goes to 3 and then to ssmp(5)=6.
  c.ssmpst = {1, 3};
  c.ssmp = {2, 3, 1, 4, 6};  // subset 1: 2, 3 of subset 2; subset 2: 1, 4, 6 of the set
  c.counts = {2};
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, c, iota_f(6), std::vector<float>(2)), (std::vector<float>{4, 6}));
  // The whole array in one run, and a scalar.
  Req w;
  w.acdim = 3;
  w.dims = {2, 3, 2};
  w.counts = {2, 3, 2};
  w.style = "gaps";
  w.outdims = {2, 3, 2};
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, w, iota_f(12), std::vector<float>(12)), iota_f(12));
  Req s;
  // With no dimensions there is still one value to copy, and it goes to start_out.
  s.acdim = 0;
  s.start_out = 2;
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, s, iota_f(1), std::vector<float>(2, 9.0f)), (std::vector<float>{9, 1}));
}

TEST_F(Copy, ConversionsOfEveryMember) {
  Req q;
  q.dims = {3};
  q.counts = {3};
  // 16777217 is 2^24+1, the first positive integer a float cannot hold. It rounds to 16777216 as a
  // float but stays exact as a double or an integer.
  const std::vector<std::int32_t> ints{16777217, -5, 0};
  EXPECT_EQ(run(har_data_write_i_r::copy_header_i_r, q, ints, std::vector<float>(3)), (std::vector<float>{16777216.0f, -5, 0}));
  EXPECT_EQ(run(har_data_write_i_d::copy_header_i_d, q, ints, std::vector<double>(3)), (std::vector<double>{16777217.0, -5, 0}));
  EXPECT_EQ(run(har_data_write_i_i::copy_header_i_i, q, ints, std::vector<std::int32_t>(3)), ints);
  // 1.0e39 lies above the largest float, so the narrowing must give an infinity with the sign
  // kept. NaN compares unequal to itself and needs isnan.
  const std::vector<double> dbl{1.0e39, -1.0e39, std::numeric_limits<double>::quiet_NaN()};
  const std::vector<float> f = run(har_data_write_d_r::copy_header_d_r, q, dbl, std::vector<float>(3));
  EXPECT_EQ(f[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(f[1], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(f[2]));
  EXPECT_EQ(run(har_data_write_d_d::copy_header_d_d, q, std::vector<double>{0.1, 0.2, 0.3}, std::vector<double>(3)),
            (std::vector<double>{0.1, 0.2, 0.3}));
  EXPECT_EQ(run(har_data_write_r_d::copy_header_r_d, q, std::vector<float>{0.1f, 2, 3}, std::vector<double>(3)),
            (std::vector<double>{static_cast<double>(0.1f), 2, 3}));
}

TEST_F(Copy, ZeroCountWritesNothingAndChecksNothing) {
  Req q;
  q.dims = {3};
  q.counts = {0};
  // This style is refused in RequestChecks, where the count is 2. Here the zero count must end the
  // copy before the style is looked at.
  q.style = "GAPS";
  q.size_out = 1;
  EXPECT_EQ(run(har_data_write_r_r::copy_header_r_r, q, iota_f(3), std::vector<float>(1, 7.0f)), std::vector<float>{7.0f});
}

TEST_F(Copy, RequestChecks) {
  struct Bad {
    const char* what;
    Req q;
    const char* message;
  };
  // A valid request reading 2 of 4 elements. Each case below spoils it, so the expected message
  // belongs to that one change unless a comment says otherwise.
  auto base = [] {
    Req q;
    q.dims = {4};
    q.counts = {2};
    return q;
  };
  std::vector<Bad> bad;
  {
    Req q = base();
    q.style = "GAPS";
    bad.push_back({"capital letters", q, "Invalid Copy Style"});
  }
  {
    Req q = base();
    q.nssmap = {1};
    q.ssdecn = {1};
    q.ssmpst = {1};
    q.ssmp = {1, 2, 3};
    q.starts = {2};
    q.counts = {5};  // check 2 fails as well: check 1 is reported
    bad.push_back({"map with start 2", q, "no mapping allowed with CStPos/=1"});
  }
  {
    Req q = base();
    // The part would cover subscripts 4 and 5 of an extent of 4.
    q.starts = {4};
    bad.push_back({"past the input", q, "Out of Range input Carray"});
  }
  {
    Req q = base();
    q.style = "gaps";
    q.outdims = {1};
    bad.push_back({"output extent below the count", q, "Out of range COutarray"});
  }
  {
    Req q = base();
    q.style = "gaps";
    q.outdims = {5};
    bad.push_back({"output larger in gaps", q, "OutArray larger than CInArray in 'gaps'"});
  }
  {
    Req q = base();
    q.size_out = 2;
    // Two values from position 2 need position 3, one more than the stated size.
    q.start_out = 2;
    bad.push_back({"output too small", q, "OutArray to small for Ccopy"});
  }
  {
    Req q = base();
    q.style = "gaps";
    q.outdims = {4};
    // The two values would fit in 3 places, but "gaps" asks for room for all 4 places of the
    // output shape.
    q.size_out = 3;
    bad.push_back({"gaps needs the whole output shape", q, "OutArray to small for Ccopy"});
  }
  // Beyond the listed checks: mapped or shifted subscripts and the output start.
  {
    Req q = base();
    q.nssmap = {1};
    q.ssdecn = {1};
    q.ssmpst = {1};
    q.ssmp = {3, 9};
    bad.push_back({"mapped subscript beyond the extent", q, "Mapped subscript out of range input Carray"});
  }
  {
    Req q = base();
    q.nssmap = {-1};
    q.ssdecn = {1};
    // Subscripts 1 and 2 become 4 and 5, so the first fits and the second does not.
    q.ssios = {3};
    bad.push_back({"shift beyond the extent", q, "Mapped subscript out of range input Carray"});
  }
  {
    Req q = base();
    q.starts = {0};
    bad.push_back({"start 0", q, "Mapped subscript out of range input Carray"});
  }
  {
    Req q;
    q.acdim = 2;
    q.dims = {4, 2};
    q.counts = {1, 2};
    // The count of 1 fits the output extent of 2, but "gaps" keeps the source subscript, and row 4
    // has no place there.
    q.starts = {4, 1};
    q.style = "gaps";
    q.outdims = {2, 2};
    bad.push_back({"gaps subscript beyond the output extent", q, "Out of range COutarray"});
  }
  {
    Req q = base();
    q.start_out = 0;
    bad.push_back({"output start 0", q, "OutArray to small for Ccopy"});
  }
  for (const Bad& b : bad) {
    std::vector<float> out(8, -1.0f);
    expect_stop([&] { out = run(har_data_write_r_r::copy_header_r_r, b.q, iota_f(8), std::vector<float>(8, -1.0f)); }, 4,
                b.message, b.what);
    EXPECT_EQ(out, std::vector<float>(8, -1.0f)) << b.what;
  }
}

TEST_F(Copy, LeadingWholeDimensions) {
  using har_data_write_methods::determine_mem_cont_dim;
  const V8 counts{3, 4, 2}, dims{3, 4, 5}, starts{1, 1, 1};
  // The result is the number of leading dimensions copied whole. Dimensions 1 and 2 have count
  // equal to extent, while dimension 3 takes 2 of 5. A map on dimension 2, or a start other than 1
  // in dimension 1, ends the run earlier.
  EXPECT_EQ(determine_mem_cont_dim(3, counts, dims, V4{0, 0, 0}, starts), 2);
  EXPECT_EQ(determine_mem_cont_dim(3, counts, dims, V4{0, 1, 0}, starts), 1);
  EXPECT_EQ(determine_mem_cont_dim(3, counts, dims, V4{0, 0, 0}, V8{2, 1, 1}), 0);
  EXPECT_EQ(determine_mem_cont_dim(0, counts, dims, V4{0, 0, 0}, starts), 0);
}

}  // namespace
