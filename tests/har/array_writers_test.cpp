// Tests of the array writers put7r, put7re and putv3haess, read back from the bytes they write.
#include "har/array_writers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"

namespace {

using har_readback::Header;
using V8 = std::vector<std::int64_t>;
// The unit the writers are given; SetUp puts a memory stream behind it, so the tests read back the
// bytes without a disk file.
constexpr std::int32_t kUnit = 63;

// Lets a test list only the dimensions it uses. An empty list becomes all ones, which as starts
// means "from the first element".
V8 pad(V8 v, std::size_t n, std::int64_t with) {
  v.resize(n, with);
  return v;
}
std::vector<float> iota_f(int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  return v;
}

// The arguments of putv3haess with plain defaults; call() passes them in order.
struct V3Call {
  std::string header = "V3H";
  // At most one of these targets may be set. With none set the values are written to the unit;
  // with one set they are copied into the matching out_ vector and no header is written.
  bool to_r = false, to_d = false, to_i = false;
  std::vector<float> out_r;
  std::vector<double> out_d;
  std::vector<std::int32_t> out_i;
  // Shared by all three targets, as a 1-based position.
  std::int64_t out_start = 1;
  std::string style = "nogaps";
  V8 outdims;
  std::int32_t numdims = 1;
  V8 dims, starts, counts;
  // Exactly one source must be set; call() passes the sizes of all the vectors, but the flag
  // decides which one is read.
  bool from_r = false, from_d = false, from_i = false, from_c = false;
  std::vector<float> r;
  std::vector<double> d;
  std::vector<std::int32_t> i;
  std::vector<char> c;
  // Characters each string takes in memory and characters of it that are written. The second may
  // be smaller, as in the strings test with 20 and 12.
  std::int32_t len_mem = 1, len_write = 1;
  bool as_single = false;
  std::vector<std::int32_t> nssmap, ssdecn;
  V8 ssmp, ssmpst, ssios;
  bool writse = false;
  kqbas1_procedures::tphasetandeltinfo hsei;
  std::string lname = "long name";
  bool report = false;
  // Sizes are taken from the vectors, so a case cannot state a size that differs from its data.
  // nssmap is lengthened in place with zeros, meaning no map. The out_ vectors are handed over as
  // members, so a test reads the copied values from the V3Call afterwards.
  void call() {
    ErrorText e;
    nssmap.resize(15, 0);
    putheaders::putv3haess(kUnit, header, to_r, static_cast<std::int64_t>(out_r.size()), out_r, out_start, to_d,
                           static_cast<std::int64_t>(out_d.size()), out_d, out_start, to_i,
                           static_cast<std::int64_t>(out_i.size()), out_i, out_start, style, pad(outdims, 15, 1), numdims,
                           pad(dims, 15, 1), from_r, static_cast<std::int64_t>(r.size()), r, from_d,
                           static_cast<std::int64_t>(d.size()), d, from_i, static_cast<std::int64_t>(i.size()), i, from_c,
                           static_cast<std::int64_t>(c.size()), len_mem, 1, len_write, as_single, false, pad(starts, 15, 1),
                           pad(counts, 15, 1), nssmap, static_cast<std::int32_t>(ssdecn.size()), ssdecn,
                           static_cast<std::int64_t>(ssmp.size()), ssmp, static_cast<std::int64_t>(ssmpst.size()), ssmpst,
                           ssios, writse, hsei, lname, report, e, c);
  }
};

// Keeps tests apart although they share global file tables, hooks and settings. SetUp resets these
// first and then attaches a fresh memory stream, since the stream belongs to the state being
// reset. TearDown clears the same state again before the base class finishes.
class Writers : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
    // Turns on the header echo, which the tests of terminal lines depend on.
    kqrun::kqrcon(13) = 'y';
  }
  void TearDown() override {
    // The test of doubles changes this global in its loop and leaves it at 'a', so it is put back
    // here for the tests that follow.
    kqbas1_variables::writehav3char = 'y';
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    HarTest::TearDown();
  }
  // Parses the stream anew at each call, so it shows all headers written so far, in file order.
  std::vector<Header> headers() { return har_readback::parse(ms->bytes()); }
  std::shared_ptr<har_io::MemoryStream> ms;
};

TEST_F(Writers, Put7rWritesTheBoxAndEchoes) {
  std::vector<float> a = iota_f(12);
  ErrorText e;
  // The box takes rows 2 and 3 of all 4 columns of a 3x4 array, which gives the positions 2, 3, 5,
  // 6, 8, 9, 11, 12 expected below.
  putheaders::put7r(kUnit, "P7R", a, pad({3, 4}, 7, 1), pad({2, 1}, 7, 1), pad({2, 4}, 7, 1), "ignored", true, e);
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].type, "RL");
  EXPECT_EQ(hs[0].dims, (std::vector<std::int32_t>{2, 4, 1, 1, 1, 1, 1}));
  // The long name passed to put7r is not stored: the header reads back with a blank one.
  EXPECT_EQ(trim_right(hs[0].longname), "");
  EXPECT_EQ(har_readback::values_v1(hs[0], 8), (std::vector<double>{2, 3, 5, 6, 8, 9, 11, 12}));
  // The echo drops the trailing extents of 1, although the header itself stores seven.
  EXPECT_EQ(trim_right(cap.terminal.back()), " (Written real array, size 2x4, header \"P7R\".)");
  // A box outside the array is refused before anything is read.
  expect_stop([&] { putheaders::put7r(kUnit, "BAD", a, pad({3, 4}, 7, 1), pad({3, 1}, 7, 1), pad({2, 4}, 7, 1), "", false, e); },
              4, "Out of Range input Carray", "box");
}

// A special handling that lets a fatal error return (the closure-only run) does not let a box
// outside the array through: the writer would read past the caller's memory.
TEST_F(Writers, ABoxOutsideTheArrayStopsEvenWhereAnErrorMayReturn) {
  std::vector<float> a = iota_f(12);
  ErrorText e;
  termination_types::activate_error_handling("xqvqen1clos");
  // Two rows from row 3 would need row 4 of an extent of 3. The stop must come even with the
  // handling activated above.
  expect_stop([&] { putheaders::put7r(kUnit, "BAD", a, pad({3, 4}, 7, 1), pad({3, 1}, 7, 1), pad({2, 4}, 7, 1), "", false, e); },
              4, "Out of Range input Carray", "box");
  termination_types::deactivate_error_handling("xqvqen1clos");
}

TEST_F(Writers, Put7reWithoutNamesIsPut7r) {
  std::vector<float> a = iota_f(4);
  ErrorText e;
  putheaders::put7re(kUnit, "NONM", a, pad({4}, 7, 1), pad({}, 7, 1), pad({4}, 7, 1), true, false, 1, "sym", false, 1,
                     {}, {}, {}, {}, 0, {}, "lname", true, e);
  // Delegating to put7r must not echo the header a second time.
  EXPECT_EQ(cap.terminal.size(), 1u);
  EXPECT_EQ(headers().at(0).type, "RL");
}

TEST_F(Writers, Put7reWithSetsAndNames) {
  std::vector<float> a = iota_f(6);
  ErrorText e;
  const std::vector<std::string_view> sets{"COM", "REG"}, names{"food", "mfg", "svc", "usa", "row"};
  const std::vector<char> st{'k', 'k'};
  // elad gives the 1-based place in names where the elements of each set begin: COM has its 3 from
  // place 1, REG its 2 from place 4. How many belong to a set follows from the extents 3 and 2 of
  // the array.
  const std::vector<std::int32_t> elno{0, 0}, elad{1, 4};
  putheaders::put7re(kUnit, "CRG", a, pad({3, 2}, 7, 1), pad({}, 7, 1), pad({3, 2}, 7, 1), true, true, 2, "coefcr", true, 2,
                     sets, st, elno, elad, 5, names, "Coefficient over COM and REG", false, e);
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  const Header& h = hs[0];
  EXPECT_EQ(h.type, "RE");
  EXPECT_EQ(trim_right(h.longname), "Coefficient over COM and REG");
  ASSERT_EQ(h.set_blocks.size(), 2u);
  // Element names come back blank-padded to 12 characters, so the comparison includes the blanks.
  EXPECT_EQ(har_readback::strings_1c(h.set_blocks[0], 12),
            (std::vector<std::string>{"food        ", "mfg         ", "svc         "}));
  EXPECT_EQ(har_readback::strings_1c(h.set_blocks[1], 12), (std::vector<std::string>{"usa         ", "row         "}));
  EXPECT_EQ(h.se.text(16, 12), "coefcr      ");
  EXPECT_EQ(har_readback::values_v1(h, 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Sub-headers: symbol, structure with its sets, then the long name.
  header_index_types::header_index_ptr hi;
  // Looks at the index the writer has built for the unit rather than at the bytes, because the
  // order of the attached sub-headers is kept there.
  har_files::get_header_index(kUnit, "CRG", hi, false);
  const std::vector<m_str::str>& fr = hi->hinfo_dict->get(m_str::str("DATA"))->friends_list;
  ASSERT_EQ(fr.size(), 3u);
  EXPECT_EQ(hi->hinfo_dict->get(fr[0])->role, "SymName");
  EXPECT_EQ(hi->hinfo_dict->get(fr[1])->role, "SetElStruc");
  EXPECT_EQ(hi->hinfo_dict->get(fr[2])->role, "LongName");
  EXPECT_EQ(fr[2], "0005");
}

TEST_F(Writers, Putv3haessDoublesBySetting) {
  struct Case {
    char setting;
    bool as_single;
    int version;
    char file_type;
  };
  // Doubles stay doubles in version 3 only for setting 'a' without as_single. With as_single the
  // header is still version 3 but holds reals, and with 'y' or 'n' it is a version 1 header of
  // type RL.
  for (const Case& c : {Case{'a', false, 3, 'd'}, Case{'y', false, 1, 'r'}, Case{'n', false, 1, 'r'}, Case{'a', true, 3, 'r'}}) {
    SCOPED_TRACE(std::string(1, c.setting) + (c.as_single ? " single" : ""));
    // Each case needs an empty stream, since it expects exactly one header in it.
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
    kqbas1_variables::writehav3char = c.setting;
    V3Call v;
    v.from_d = true;
    // 1/3 has no exact binary form, so its double and float versions differ and reveal which
    // precision was stored. 2.5 and -4.0 are exact in both and could not show it.
    v.d = {1.0 / 3.0, 2.5, -4.0};
    v.dims = {3};
    v.counts = {3};
    v.as_single = c.as_single;
    v.call();
    const std::vector<Header> hs = headers();
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].version, c.version);
    if (c.version == 3) {
      const har_readback::Sub* data = hs[0].sub("DATA");
      EXPECT_EQ(data->ftype, c.file_type);
      const std::vector<double> got = har_readback::values_v3<double>(ms->bytes(), *data);
      EXPECT_EQ(got[0], c.file_type == 'd' ? 1.0 / 3.0 : static_cast<double>(static_cast<float>(1.0 / 3.0)));
    } else {
      EXPECT_EQ(hs[0].type, "RL");
      EXPECT_EQ(har_readback::values_v1(hs[0], 3)[0], static_cast<double>(static_cast<float>(1.0 / 3.0)));
    }
  }
}

TEST_F(Writers, Putv3haessStringsMapsAndSets) {
  // 10 strings of 20 characters, the first 12 of each written.
  V3Call v;
  v.header = "STRS";
  v.from_c = true;
  v.len_mem = 20;
  v.len_write = 12;
  v.dims = {10};
  v.counts = {10};
  for (int k = 0; k < 10; ++k) {
    std::string s = "name" + std::to_string(k) + "_abcdefghijklmnop";
    // The text built above has 22 characters and is cut to 20 so that string k starts at offset
    // 20*k in the character array.
    s.resize(20, ' ');
    v.c.insert(v.c.end(), s.begin(), s.end());
  }
  v.report = true;
  v.call();
  EXPECT_EQ(trim_right(cap.terminal.back()), " (Written array of strings, each of length 12, size 10, header \"STRS\".)");
  // A map of a 3-element subset into a 10-element set.
  V3Call m;
  m.header = "MAPD";
  m.from_r = true;
  m.r = iota_f(10);
  m.dims = {10};
  m.counts = {3};
  m.nssmap = {1};
  m.ssdecn = {1};
  m.ssmpst = {1};
  // The values equal their positions, so the header must hold 7, 2, 9 in the order of the map, not
  // sorted by position.
  m.ssmp = {7, 2, 9};
  m.call();
  // With set information: a header of 5 characters goes to version 3.
  V3Call s;
  s.header = "SETSH";
  s.from_i = true;
  s.i = {4, 5};
  s.dims = {2};
  s.counts = {2};
  s.writse = true;
  ErrorText e;
  // Must come before the fields are set, as it puts the whole structure into its starting state.
  kqbas1_procedures::inithasetandeltinfo(s.hsei, e);
  s.hsei.coeffdim = 1;
  s.hsei.csname = "isym";
  s.hsei.setnames[0] = "REG";
  s.hsei.argstatus[0] = 'k';
  s.hsei.argelad[0] = 1;
  // Width of one name in stel. The text below is "usa " followed by "row ", and argelad of 1 makes
  // the first of them the first element of REG.
  s.hsei.lenstringsinstel = 4;
  const std::string els = "usa row ";
  s.hsei.stel = std::vector<char>(els.begin(), els.end());
  s.call();

  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_EQ(hs[0].type, "1C");
  // A string header stores the number of strings and then their width as written, 12, not the 20
  // they take in memory.
  EXPECT_EQ(hs[0].dims, (std::vector<std::int32_t>{10, 12}));
  const std::vector<std::string> strs = har_readback::strings_1c(hs[0].data, 12);
  ASSERT_EQ(strs.size(), 10u);
  // "name3_" has 6 characters, so 6 letters of the tail remain within the 12.
  EXPECT_EQ(strs[3], "name3_abcdef");
  EXPECT_EQ(har_readback::values_v1(hs[1], 3), (std::vector<double>{7, 2, 9}));
  const Header& h = hs[2];
  ASSERT_EQ(h.version, 3);
  const har_readback::Sub* data = h.sub("DATA");
  EXPECT_EQ(har_readback::values_v3<std::int32_t>(ms->bytes(), *data), (std::vector<std::int32_t>{4, 5}));
  ASSERT_EQ(data->friends.size(), 3u);
  // Here the long name comes first among the attached sub-headers, while put7re puts it last. Code
  // that looks them up should go by role, not by place.
  EXPECT_EQ(h.sub(data->friends[0])->role, "LongName");
  EXPECT_EQ(h.sub(data->friends[1])->role, "SymName");
  EXPECT_EQ(h.sub(data->friends[2])->role, "SetElStruc");
  // The structure lists a set name followed by the name of the sub-header holding its elements, so
  // pairs[1] leads on to "usa" and "row".
  const std::vector<std::string> pairs = har_readback::strings_v3(ms->bytes(), *h.sub(data->friends[2]));
  EXPECT_EQ(pairs[0], "REG");
  EXPECT_EQ(har_readback::strings_v3(ms->bytes(), *h.sub(pairs[1])), (std::vector<std::string>{"usa", "row"}));
}

TEST_F(Writers, Putv3haessCopiesWithoutWriting) {
  V3Call v;
  v.from_i = true;
  v.i = {1, 2, 3, 4, 5, 6};
  v.numdims = 2;
  v.dims = {3, 2};
  v.starts = {2, 1};
  v.counts = {2, 2};
  v.to_d = true;
  v.out_d.assign(4, 0.0);
  v.call();
  // Rows 2 and 3 of both columns, packed and converted from integer to double.
  EXPECT_EQ(v.out_d, (std::vector<double>{2, 3, 5, 6}));
  EXPECT_TRUE(ms->bytes().empty());
}

TEST_F(Writers, Putv3haessFailures) {
  struct Bad {
    const char* what;
    V3Call v;
    const char* message;
  };
  std::vector<Bad> bad;
  // Fills all the numeric sources, the characters and the three targets but sets no flag. A case
  // then turns on flags alone, and the stop comes from that choice and not from an empty vector.
  auto base = [] {
    V3Call v;
    v.dims = {3};
    v.counts = {3};
    v.r = iota_f(3);
    v.d = {1, 2, 3};
    v.c = {'a', 'b', 'c'};
    v.out_r.assign(3, 0);
    v.out_d.assign(3, 0);
    v.out_i.assign(3, 0);
    return v;
  };
  // The message lists one letter for each flag that is set: none here, "rd" for real and double in
  // the next case.
  bad.push_back({"no source", base(), "(E-Multiple From arguments:)"});
  {
    V3Call v = base();
    v.from_r = v.from_d = true;
    bad.push_back({"two sources", v, "(E-Multiple From arguments: rd)"});
  }
  {
    V3Call v = base();
    v.from_r = true;
    v.to_r = v.to_d = true;
    bad.push_back({"two targets", v, "(E-Multiple Copy arguments: rd)"});
  }
  {
    V3Call v = base();
    v.from_c = true;
    v.to_r = true;
    bad.push_back({"string copy", v, "String copy NYI"});
  }
  {
    V3Call v = base();
    v.from_r = true;
    v.to_i = true;
    bad.push_back({"real to int", v, "no real to int or char"});
  }
  {
    V3Call v = base();
    v.from_d = true;
    v.to_i = true;
    bad.push_back({"double to int", v, "no double to int or char"});
  }
  {
    V3Call v = base();
    v.from_r = true;
    v.nssmap = {1};
    v.ssdecn = {1};
    v.ssmpst = {1};
    // The third entry points to element 4 of an array of 3.
    v.ssmp = {1, 2, 4};
    bad.push_back({"mapped subscript beyond the array", v, "Out of Range input Carray"});
  }
  for (Bad& b : bad) {
    expect_stop([&] { b.v.call(); }, 4, b.message, b.what);
    // A stop can leave the unit half used, so the state is rebuilt before the next case.
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
  }
}

}  // namespace

namespace {

TEST_F(Writers, FlattenPointerSets) {
  std::vector<float> r(24);
  std::vector<double> d(6);
  std::vector<std::int32_t> i(2);
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<float>(k + 1);
  xqbas1::tpcsvcrpointers cvr;
  xqbas1::tpcsvcdpointers cvd;
  xqbas1::tpcsvcipointers cvi;
  // The views point into the vectors above and own nothing, so the vectors must outlive them. The
  // extents 2, 3 and 4 multiply to the 24 elements of r.
  cvr.prvalues3 = FArrayView<float, 3>(r.data(), {FBounds{1, 2}, FBounds{1, 3}, FBounds{1, 4}});
  cvd.pdvalues3 = FArrayView<double, 3>(d.data(), {FBounds{1, 1}, FBounds{1, 2}, FBounds{1, 3}});
  cvi.pivalues3 = FArrayView<std::int32_t, 3>(i.data(), {FBounds{1, 1}, FBounds{1, 2}, FBounds{1, 1}});
  FArrayView<float, 1> rp;
  FArrayView<double, 1> dp;
  FArrayView<std::int32_t, 1> ip;
  // The last argument is the rank, which picks the pointer to flatten, here the rank-3 members set
  // above. The result is a one-dimensional view over the same elements in storage order, so rp(24)
  // is the last one.
  array_utils::flatten_ptr_array(cvr, cvd, cvi, rp, dp, ip, 3);
  EXPECT_EQ(rp.size(), 24);
  EXPECT_EQ(rp(1), 1.0f);
  EXPECT_EQ(rp(24), 24.0f);
  EXPECT_EQ(dp.size(), 6);
  expect_stop([&] { array_utils::flatten_ptr_array(cvr, cvd, cvi, rp, dp, ip, 15); }, 4, "Pointer Dim to large for Cflatten",
              "rank 15");
}

}  // namespace
