// Tests of the header writer: round trips of every type and rank, the version-1 type choice, the
// downgrade rule and the bytes of small files built independently.
#include "har/header_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/header_parser.hpp"
#include "har/header_register.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using har_readback::Header;
using m_str::str;

constexpr std::int32_t kUnit = 61;

// Gives each test an empty memory file on kUnit and cleared registrations. Tests that need a
// second fresh start repeat the two resets and memory_unit themselves.
class Writer : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
  }
  void TearDown() override {
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    HarTest::TearDown();
  }
  // Parses from the first byte on every call, so the result holds all the headers written so far
  // in file order.
  std::vector<Header> headers() { return har_readback::parse(ms->bytes()); }
  std::shared_ptr<har_io::MemoryStream> ms;
};

// The whole array v with a walk over extents dims, as the data of a sub-header.
template <typename T>
data_container_types::data_args whole_array(std::vector<T>& v, std::vector<std::int32_t> dims) {
  // The arguments refer to the storage of v and don't own it. The vector must stay alive and keep
  // its size until the header has been written, or filled when reading.
  data_container_types::data_args a;
  a.index = har_test::whole(dims);
  auto view = har_walk::flat_view(v.data(), static_cast<std::int64_t>(v.size()));
  // The element type alone selects which data member is set. For characters, dims must start with
  // the string length, as v holds single characters.
  if constexpr (std::is_same_v<T, float>) a.rdat = view;
  else if constexpr (std::is_same_v<T, double>) a.ddat = view;
  else if constexpr (std::is_same_v<T, std::int32_t>) a.idat = view;
  else if constexpr (std::is_same_v<T, char>) a.cdat = view;
  else if constexpr (std::is_same_v<T, str>) a.strdat = view;
  else a.qdat = view;
  return a;
}

// Registers data over a whole array with its iterator.
template <typename T>
void register_data(std::string_view name, char type, std::vector<T>& v, std::vector<std::int32_t> dims) {
  // Only registers the array; no bytes go out until write_header_to_file is called for this
  // header.
  create_header_methods::set_header_data_obj(kUnit, name, type, std::nullopt, whole_array(v, dims));
}

void add_long_name(std::string_view header, std::string_view lname) {
  // Receives the key of the new sub-header. The second call links that key to DATA, and the tests
  // find the long name through that link.
  str sub;
  create_header_methods::set_header_lname_via_hname(kUnit, header, lname, sub);
  create_header_methods::add_header_friend(kUnit, header, str("DATA"), sub);
}

// Symbol and known sets SET1..SETn of two elements each (E<i>_1, E<i>_2).
void add_sets(std::string_view header, std::int32_t rank) {
  str sub;
  create_header_methods::set_header_sname_via_hname(kUnit, header, "coefx", sub);
  create_header_methods::add_header_friend(kUnit, header, str("DATA"), sub);
  std::vector<std::string> names;
  std::vector<std::string_view> views;
  std::string els;
  std::vector<char> st;
  std::vector<std::int32_t> addr, sizes, nums;
  // All the names are stored before the first view is taken. If names grew afterwards, it could
  // move its strings and leave the views pointing at freed storage.
  for (std::int32_t i = 1; i <= rank; ++i) names.push_back(std::string("SET").append(std::to_string(i)));
  for (std::int32_t i = 1; i <= rank; ++i) {
    views.push_back(names[static_cast<std::size_t>(i - 1)]);
    for (int j = 1; j <= 2; ++j) {
      std::string e = std::string("E").append(std::to_string(i)).append("_").append(std::to_string(j));
      // Each element must fill exactly 8 characters, the width passed with the list below, or the
      // elements after it would be cut in the wrong places.
      e.resize(8, ' ');
      els += e;
    }
    st.push_back('k');
    // The 1-based number of the set's first element: with two elements each, the sets start at 1,
    // 3, 5 and so on.
    addr.push_back(2 * i - 1);
    sizes.push_back(2);
    // An element position of 0 goes with an argument that ranges over a whole set.
    nums.push_back(0);
  }
  create_header_methods::set_header_setel_info_via_hname(kUnit, header, views, st, std::span<const char>(els.data(), els.size()),
                                                         8, addr, sizes, nums, sub);
  create_header_methods::add_header_friend(kUnit, header, str("DATA"), sub);
}

constexpr std::int32_t kCopy = 65;

// The header's DATA read through the index into a fresh array shaped like model.
template <typename T>
std::vector<T> read_back(std::string_view header, char, const std::vector<T>& model, std::vector<std::int32_t> dims) {
  std::vector<T> out(model.size());
  // The target array must be registered first, as read_header_data is given only the unit and the
  // name and delivers into the registered array.
  create_header_methods::register_header_data_obj(kCopy, header, std::nullopt, whole_array(out, dims));
  read_header_methods::read_header_data(kCopy, header);
  return out;
}

// One combination for the round trip. With sparse set, three of every four elements are zero or
// empty.
struct RoundTrip {
  char type;
  int rank;
  bool sparse;
  bool names;  // long header name, long name, symbol and sets
};
// Test names may contain only letters, digits and underscores and must be unique, so every field
// goes into the name, as in "r_rank2_sparse_names".
std::string case_name(const testing::TestParamInfo<RoundTrip>& i) {
  return std::string(1, i.param.type) + "_rank" + std::to_string(i.param.rank) + (i.param.sparse ? "_sparse" : "_full") +
         (i.param.names ? "_names" : "_plain");
}

class WriterRoundTrip : public Writer, public testing::WithParamInterface<RoundTrip> {};

// The version the registration and the downgrade give (setting "y").
int expected_version(const RoundTrip& c) {
  if (c.names) return 3;  // the header name is longer than four characters
  // Version 1 holds strings only as a plain list, so text of two or more dimensions needs version
  // 3.
  if ((c.type == 'c' || c.type == 's') && c.rank > 1) return 3;
  // Integers of 3 to 7 dimensions also end here, since the small values used allow them to be
  // downgraded to reals.
  return 1;
}

TEST_P(WriterRoundTrip, ValuesNamesAndSetsComeBack) {
  const RoundTrip c = GetParam();
  const std::string header = c.names ? "LONGHDR" : "HDR1";
  // Every extent is 2, so there are 2 to the power of rank elements, and rank 0 gives a single
  // one.
  std::vector<std::int32_t> dims(static_cast<std::size_t>(c.rank), 2);
  const std::int64_t n = 1LL << c.rank;
  // Even the smallest sparse case counts as sparse: with two elements one is zero, a share of 0.5.
  // The formulas below give no zero for an element meant to be nonzero.
  auto nonzero = [&](std::int64_t k) { return !c.sparse || k % 4 == 0; };
  std::vector<float> rv;
  std::vector<double> dv;
  std::vector<std::int32_t> iv;
  std::vector<char> cv;
  std::vector<str> sv;
  std::vector<std::string> texts;
  for (std::int64_t k = 0; k < n; ++k) {
    rv.push_back(nonzero(k) ? 0.25f * static_cast<float>(k) + 1.0f : 0.0f);
    // One third has no exact binary form, so the values change when they pass through 4-byte reals
    // and the loss shows in the comparison.
    dv.push_back(nonzero(k) ? 1.0 / 3.0 + static_cast<double>(k) : 0.0);
    iv.push_back(nonzero(k) ? static_cast<std::int32_t>(7 * k - 3) : 0);
    // An empty string plays the part of zero for text.
    std::string t = nonzero(k) ? std::string("T").append(std::to_string(k)) : std::string();
    texts.push_back(t);
    sv.emplace_back(t);
    // The character array needs strings of one width. Six is enough for the longest text, "T127"
    // at rank 7.
    t.resize(6, ' ');
    cv.insert(cv.end(), t.begin(), t.end());
  }
  switch (c.type) {
    case 'r': register_data(header, 'r', rv, dims); break;
    case 'd': register_data(header, 'd', dv, dims); break;
    case 'i': register_data(header, 'i', iv, dims); break;
    case 's': register_data(header, 's', sv, dims); break;
    default: {
      std::vector<std::int32_t> cd = dims;
      cd.insert(cd.begin(), 6);
      register_data(header, 'c', cv, cd);
    }
  }
  if (c.names) {
    add_long_name(header, "A long name of the header");
    if (c.rank > 0) add_sets(header, c.rank);
  }
  // A stop of the engine arrives as an exception. Catching it here puts the terminal text into the
  // failure message.
  try {
    har_data_write::write_header_to_file(kUnit, header);
  } catch (const RunEnd&) {
    FAIL() << terminal();
  }
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  const Header& h = hs[0];
  // The checks below take different branches for the two versions, so a wrong version ends the
  // test here.
  ASSERT_EQ(h.version, expected_version(c));
  const bool sparse = c.sparse && n > 1;  // one element is never sparse
  // Read back through the file index of a second unit over the same bytes, into the memory type written.
  {
    har_files::attach_stream(kCopy, std::make_shared<har_io::MemoryStream>(ms->bytes()), "/tmp/copy.har");
    read_header_methods::create_har_file_index(kCopy);
    ASSERT_TRUE(har_files::file_has_header(kCopy, header));
    switch (c.type) {
      case 'r': EXPECT_EQ(read_back(header, 'r', rv, dims), rv); break;
      case 'd': {
        std::vector<double> want_d;
        // The file holds 4-byte reals, so the expected doubles are rounded to that precision and
        // widened again.
        for (double x : dv) want_d.push_back(static_cast<double>(static_cast<float>(x)));
        EXPECT_EQ(read_back(header, 'd', dv, dims), want_d);
        break;
      }
      case 'i': EXPECT_EQ(read_back(header, 'i', iv, dims), iv); break;
      case 's': EXPECT_EQ(read_back(header, 's', sv, dims), sv); break;
      default: {
        std::vector<std::int32_t> cd = dims;
        cd.insert(cd.begin(), 6);
        EXPECT_EQ(read_back(header, 'c', cv, cd), cv);
      }
    }
  }
  // The expected numbers as the file can hold them, in doubles so that one comparison serves all
  // numeric types. For text this list is filled too but isn't compared.
  std::vector<double> want;
  for (std::int64_t k = 0; k < n; ++k)
    want.push_back(c.type == 'r' ? rv[static_cast<std::size_t>(k)]
                   : c.type == 'd' ? static_cast<double>(static_cast<float>(dv[static_cast<std::size_t>(k)]))
                                   : iv[static_cast<std::size_t>(k)]);
  if (h.version == 1) {
    EXPECT_EQ(h.name, header);
    if (c.type == 'c' || c.type == 's') {
      ASSERT_EQ(h.type, "1C");
      const std::int32_t len = h.dims[1];
      const std::vector<std::string> got = har_readback::strings_1c(h.data, len);
      ASSERT_EQ(got.size(), static_cast<std::size_t>(n));
      // Strings are padded to the common width in version 1, so the blanks are cut before
      // comparing.
      for (std::int64_t k = 0; k < n; ++k) EXPECT_EQ(trim_right(got[static_cast<std::size_t>(k)]), texts[static_cast<std::size_t>(k)]);
      return;
    }
    // Type choice: "2I" for integers of rank up to 2, "2R" for full 4-byte reals of rank up to 2,
    // "RL" (7 dimensions) otherwise.
    const bool matrix = c.rank <= 2 && !sparse && c.type == 'r';
    // Integer matrices keep "2I" even when mostly zero, whereas a sparse real matrix changes to
    // "RL" so that it can be stored as "SPSE".
    if (c.type == 'i' && c.rank <= 2) {
      EXPECT_EQ(h.type, "2I");
    }
    else if (matrix) EXPECT_EQ(h.type, "2R");
    else EXPECT_EQ(h.type, "RL");
    if (h.type == "RL") {
      EXPECT_EQ(h.dims.size(), 7u);
      EXPECT_EQ(h.storage, sparse ? "SPSE" : "FULL");
    }
    EXPECT_EQ(har_readback::values_v1(h, n), want);
    return;
  }
  // Version 3: HNAM with the full name, DATA, and the descriptive sub-headers as friends.
  const har_readback::Sub* hnam = h.sub("HNAM");
  ASSERT_NE(hnam, nullptr);
  EXPECT_EQ(har_readback::strings_v3(ms->bytes(), *hnam), std::vector<std::string>{header});
  const har_readback::Sub* data = h.sub("DATA");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->dims, dims);
  EXPECT_EQ(data->storage, sparse ? "SPSE" : "FULL");
  if (c.type == 'c' || c.type == 's') {
    EXPECT_EQ(data->ftype, 'c');
    const std::vector<std::string> got = har_readback::strings_v3(ms->bytes(), *data);
    for (std::int64_t k = 0; k < n; ++k) EXPECT_EQ(got[static_cast<std::size_t>(k)], texts[static_cast<std::size_t>(k)]);
  } else if (c.type == 'i') {
    EXPECT_EQ(data->ftype, 'i');
    EXPECT_EQ(har_readback::values_v3<std::int32_t>(ms->bytes(), *data), iv);
  } else {
    EXPECT_EQ(data->ftype, 'r');  // 8-byte reals go out as 4-byte reals with the setting "y"
    const std::vector<float> got = har_readback::values_v3<float>(ms->bytes(), *data);
    for (std::int64_t k = 0; k < n; ++k) EXPECT_EQ(got[static_cast<std::size_t>(k)], static_cast<float>(want[static_cast<std::size_t>(k)]));
  }
  if (!c.names) return;
  // The descriptive sub-headers are looked up by their role, because only their links from DATA
  // and not their keys are known here.
  std::map<std::string, std::string> role_of_friend;
  for (const std::string& f : data->friends) role_of_friend[h.sub(f)->role] = f;
  ASSERT_EQ(role_of_friend.count("LongName"), 1u);
  EXPECT_EQ(har_readback::strings_v3(ms->bytes(), *h.sub(role_of_friend["LongName"])),
            std::vector<std::string>{"A long name of the header"});
  if (c.rank == 0) return;
  EXPECT_EQ(har_readback::strings_v3(ms->bytes(), *h.sub(role_of_friend["SymName"])), std::vector<std::string>{"coefx"});
  // The strings come in pairs: a set name, then the key of the sub-header with its elements. Two
  // sets give SET1, key, SET2, key.
  const std::vector<std::string> pairs = har_readback::strings_v3(ms->bytes(), *h.sub(role_of_friend["SetElStruc"]));
  ASSERT_EQ(pairs.size(), static_cast<std::size_t>(2 * c.rank));
  for (int i = 1; i <= c.rank; ++i) {
    EXPECT_EQ(pairs[static_cast<std::size_t>(2 * i - 2)], std::string("SET").append(std::to_string(i)));
    const har_readback::Sub* set = h.sub(pairs[static_cast<std::size_t>(2 * i - 1)]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->role, "ElementSet");
    const std::string e = std::string("E").append(std::to_string(i)).append("_");
    EXPECT_EQ(har_readback::strings_v3(ms->bytes(), *set), (std::vector<std::string>{e + "1", e + "2"}));
  }
}

// Five types, eight ranks and two choices each for sparse and names make 160 cases.
std::vector<RoundTrip> all_cases() {
  std::vector<RoundTrip> out;
  for (char t : {'r', 'd', 'i', 'c', 's'})
    for (int rank = 0; rank <= 7; ++rank)
      for (bool sparse : {false, true})
        for (bool names : {false, true}) out.push_back({t, rank, sparse, names});
  return out;
}
INSTANTIATE_TEST_SUITE_P(EveryTypeRankAndForm, WriterRoundTrip, testing::ValuesIn(all_cases()), case_name);

// A real array with set information and a symbol in version 1: an "RE" header whose
// set-and-element record and element-name blocks describe the arguments.
TEST_F(Writer, RealWithSetsIsAnReHeaderWithItsSetRecord) {
  std::vector<float> v{1, 2, 3, 4};
  register_data("AB", 'r', v, {2, 2});
  str sub;
  create_header_methods::set_header_sname_via_hname(kUnit, "AB", "coefab", sub);
  create_header_methods::add_header_friend(kUnit, "AB", str("DATA"), sub);
  const std::string els = "USA     ROW     ";
  const std::vector<std::string_view> sets{"REG", "REG"};
  // The first argument runs over the whole set REG. The second is fixed at one element, ROW, which
  // is number 2 in the list, so it has address 2, size 1 and position 2.
  const std::vector<char> st{'k', 'e'};
  const std::vector<std::int32_t> addr{1, 2}, sizes{2, 1}, nums{0, 2};
  create_header_methods::set_header_setel_info_via_hname(kUnit, "AB", sets, st, std::span<const char>(els.data(), els.size()), 8,
                                                         addr, sizes, nums, sub);
  create_header_methods::add_header_friend(kUnit, "AB", str("DATA"), sub);
  add_long_name("AB", "ab");
  har_data_write::write_header_to_file(kUnit, "AB");
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  const Header& h = hs[0];
  EXPECT_EQ(h.type, "RE");
  EXPECT_EQ(trim_right(h.longname), "ab");
  const har_readback::Rec& se = h.se;
  // Each argument takes 17 bytes: a 12-character set name, a status character and a 4-byte
  // position. Each element argument adds a 12-character name, so the size is 36 + 34 + 12 = 82.
  EXPECT_EQ(se.c.size(), 36u + 17 * 2 + 12 * 1);
  EXPECT_EQ(se.get<std::int32_t>(4), 1);   // nunique
  EXPECT_EQ(se.get<std::int32_t>(8), 1);   // know_dim
  EXPECT_EQ(se.get<std::int32_t>(12), 2);  // n
  EXPECT_EQ(se.text(16, 12), "coefab      ");
  EXPECT_EQ(se.get<std::int32_t>(28), 1);  // know_sets
  EXPECT_EQ(se.text(32, 24), "REG         REG         ");
  EXPECT_EQ(se.text(56, 2), "ke");
  EXPECT_EQ(se.get<std::int32_t>(58), 0);
  EXPECT_EQ(se.get<std::int32_t>(62), 2);  // element position of the element argument
  EXPECT_EQ(se.get<std::int32_t>(66), 1);  // nel
  EXPECT_EQ(se.text(70, 12), "ROW         ");
  ASSERT_EQ(h.set_blocks.size(), 1u);
  // The elements were registered 8 characters wide and are padded to 12 in the file. REG is
  // written once although two arguments use it.
  EXPECT_EQ(har_readback::strings_1c(h.set_blocks[0], 12), (std::vector<std::string>{"USA         ", "ROW         "}));
  EXPECT_EQ(har_readback::values_v1(h, 4), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(Writer, DoublesAreRlAndRealMatricesAre2r) {
  // Both arrays have the same shape and values, so any difference in the header type comes from
  // the memory type alone.
  std::vector<double> d{1, 2, 3, 4, 5, 6};
  std::vector<float> r{1, 2, 3, 4, 5, 6};
  register_data("DD", 'd', d, {2, 3});
  register_data("RR", 'r', r, {2, 3});
  har_data_write::write_header_to_file(kUnit, "DD");
  har_data_write::write_header_to_file(kUnit, "RR");
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].type, "RL");
  // "RL" has seven extents, and those past the rank are filled with 1.
  EXPECT_EQ(hs[0].dims, (std::vector<std::int32_t>{2, 3, 1, 1, 1, 1, 1}));
  EXPECT_EQ(hs[1].type, "2R");
  EXPECT_EQ(hs[1].dims, (std::vector<std::int32_t>{2, 3}));
}

// The downgrade of integer arrays of 3 to 7 dimensions, and when it is refused.
struct DowngradeCase {
  // Every element of the array holds value. A lname_len of 0 means that no long name is added.
  const char* what;
  int rank;
  std::int32_t value;
  const char* header;
  std::size_t lname_len;
  char setting;
  int version;
};
TEST_F(Writer, IntegerDowngradeOnlyWhenNothingIsLost) {
  // A downgrade needs room in the version-1 fields: 4 characters of name, 70 of long name and 7
  // extents. The values must also survive as 4-byte reals, whose 24-bit significand holds 16777216
  // but not 16777217.
  const DowngradeCase cases[] = {
      {"rank 3, small values", 3, 5, "IN3", 0, 'y', 1},
      {"rank 7", 7, 5, "IN7", 0, 'y', 1},
      {"rank 8 stays", 8, 5, "IN8", 0, 'y', 3},
      {"setting a, small values", 3, 5, "INA", 0, 'a', 1},
      {"16777216 is exact", 3, 16777216, "BIG1", 0, 'y', 1},
      {"16777217 is not exact as a real", 3, 16777217, "BIG2", 0, 'y', 3},
      {"a header name of 5 characters", 3, 5, "LONGI", 0, 'y', 3},
      {"a long name of 80 characters (setting a)", 3, 5, "LN80", 80, 'a', 3},
      {"a long name of 70 characters (setting a)", 3, 5, "LN70", 70, 'a', 1},
  };
  for (const DowngradeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty file, since the check below expects exactly one header.
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
    // This setting is global, so it is put back to 'y' after the loop for the tests that follow.
    kqbas1_variables::writehav3char = c.setting;
    std::vector<std::int32_t> dims(static_cast<std::size_t>(c.rank), 2);
    std::vector<std::int32_t> v(static_cast<std::size_t>(1 << c.rank), c.value);
    register_data(c.header, 'i', v, dims);
    if (c.lname_len > 0) add_long_name(c.header, std::string(c.lname_len, 'L'));
    har_data_write::write_header_to_file(kUnit, c.header);
    const std::vector<Header> hs = headers();
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].version, c.version);
    if (c.version == 1) {
      EXPECT_EQ(hs[0].type, "RL");
      // After the downgrade the integers are stored as reals, so they are compared as numbers and
      // not as integer records.
      EXPECT_EQ(har_readback::values_v1(hs[0], 1 << c.rank), std::vector<double>(static_cast<std::size_t>(1 << c.rank), c.value));
    } else {
      EXPECT_EQ(har_readback::values_v3<std::int32_t>(ms->bytes(), *hs[0].sub("DATA")), v);
    }
  }
  kqbas1_variables::writehav3char = 'y';
}

TEST_F(Writer, ForcedVersionAndHeaderPositions) {
  std::vector<float> a{1, 2}, b{3, 4};
  register_data("AA", 'r', a, {2});
  register_data("BB", 'r', b, {2});
  // A small real vector would go out as version 1 by default; the third argument forces version 3.
  har_data_write::write_header_to_file(kUnit, "AA", 3);
  const std::size_t first_size = ms->bytes().size();
  har_data_write::write_header_to_file(kUnit, "BB");
  header_index_types::header_index_ptr ha, hb;
  har_files::get_header_index(kUnit, "AA", ha, false);
  har_files::get_header_index(kUnit, "BB", hb, false);
  // Positions are 1-based: the first header starts at 1 and the next one directly after the last
  // byte of the first.
  EXPECT_EQ(ha->pos, 1);
  EXPECT_EQ(hb->pos, static_cast<std::int64_t>(first_size) + 1);
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].version, 3);
  EXPECT_EQ(hs[1].version, 1);
  // The data position recorded is that of the first data record.
  header_info_types::header_info_ptr data = ha->hinfo_dict->get(str("DATA"));
  // data_pos counts from 1 and data_at from 0, hence the added 1.
  EXPECT_EQ(static_cast<std::size_t>(data->data_pos), hs[0].sub("DATA")->data_at + 1);
  EXPECT_EQ(*data->onfile_dim, (std::vector<std::int32_t>{2}));
}

TEST_F(Writer, ErrorsOfTheWriter) {
  expect_stop([] { har_data_write::write_header_to_file(kUnit, "NONE"); }, 1, "Header NONE not on file", "unregistered");
  // Every error case starts from a cleared state, so that what was registered for the one before
  // can't affect it.
  har_files::reset_for_tests();
  har_hooks::reset_for_tests();
  ms = har_readback::memory_unit(kUnit);
  bool lv[2] = {true, false};
  data_container_types::data_args a;
  a.index = har_test::whole({2});
  a.ldat = har_walk::flat_view(lv, 2);
  // Registration accepts logical data; the stop comes only when the header is written.
  create_header_methods::set_header_data_obj(kUnit, "LOG", 'l', std::nullopt, a);
  expect_stop([] { har_data_write::write_header_to_file(kUnit, "LOG"); }, 4, "Bad combination 'l\" \"l'", "logical");
  har_files::reset_for_tests();
  har_hooks::reset_for_tests();
  ms = har_readback::memory_unit(kUnit);
  std::vector<float> r{1};
  register_data("VV", 'r', r, {1});
  // The header itself is valid here, so the stop comes from the version number 2 alone.
  expect_stop([] { har_data_write::write_header_to_file(kUnit, "VV", 2); }, 4, "Bad Header version", "version 2");
}

// The bytes of two small headers, built here record by record.
TEST_F(Writer, BytesOfASmallFile) {
  std::vector<float> m{1, 2, 3, 4, 5, 6};
  register_data("MAT", 'r', m, {3, 2});
  add_long_name("MAT", "Matrix");
  har_data_write::write_header_to_file(kUnit, "MAT");
  std::vector<std::int32_t> iv{7, 0, 9};
  register_data("INTS", 'i', iv, {3});
  // Version 3 is forced, because a vector of integers would otherwise be written as "2I".
  har_data_write::write_header_to_file(kUnit, "INTS", 3);

  using har_test::Rec;
  std::string ln = "Matrix";
  ln.resize(70, ' ');
  Rec second;
  // After the 70 characters of long name come the number of dimensions and the extents: 2, then 3
  // and 2.
  second.text("    2RFULL").text(ln).i4(2).i4(3).i4(2);
  Rec mat;
  // Blank text, records left, rows and columns of the matrix, then the first and last row and the
  // first and last column in this record. These 32 bytes stand before the values.
  mat.text("    ").i4(1).i4(3).i4(2).i4(1).i4(3).i4(1).i4(2);
  for (float v : m) mat.f4(v);
  std::vector<std::byte> want = har_test::cat({Rec().text("MAT ").framed(), second.framed(), mat.framed()});
  // Version 3: the sub-headers in the listing order of the header's dictionary.
  header_index_types::header_index_ptr hi;
  // The expected bytes follow the dictionary's own key order, so the test checks the content
  // without fixing which sub-header comes first.
  har_files::get_header_index(kUnit, "INTS", hi, false);
  std::string v3text = "This record only distinguishes V1 and V3 headers";
  v3text.resize(70, ' ');
  want = har_test::cat({want, Rec().text("INTS").framed(), Rec().text("    V4Ver4").text(v3text).i4(0).framed()});
  for (const str& key : hi->hinfo_dict->keys()) {
    want = har_test::cat({want, Rec().text("    ").text(key.view()).framed()});
    if (key == "HNAM") {
      // Text counts the string length as a dimension: 2 dimensions, length 4 for "INTS", and 1
      // string.
      want = har_test::cat({want, Rec().text("        ctFULLHeaderName").i4(2).i4(4).i4(1).framed(),
                            Rec().text("        ").i4(0).framed(),
                            Rec().head(1, 1, 1).i4(4).text("INTS").framed()});
    } else {
      // 2 of 3 nonzero: sparsity 1/3, below 0.4, so full.
      want = har_test::cat({want, Rec().text("        itFULLDATA      ").i4(1).i4(3).framed(),
                            Rec().text("        ").i4(0).framed(), Rec().head(1, 3, 1).i4(7).i4(0).i4(9).framed()});
    }
  }
  want = har_test::cat({want, Rec().text("    END ").framed()});
  EXPECT_EQ(ms->bytes(), want);
}

}  // namespace

namespace {

// Large matrices cut into records: whole columns when a column fits a record, runs of rows
// otherwise; the values come back in order.
TEST_F(Writer, LargeMatricesAreCutIntoRecords) {
  // The value of each element is its 0-based position, so a run that is lost, repeated or out of
  // order shows in the comparison.
  std::vector<float> big(10000), tall(10000);
  for (std::size_t k = 0; k < big.size(); ++k) big[k] = tall[k] = static_cast<float>(k);
  register_data("SQ", 'r', big, {100, 100});
  register_data("TALL", 'r', tall, {5000, 2});
  har_data_write::write_header_to_file(kUnit, "SQ");
  har_data_write::write_header_to_file(kUnit, "TALL");
  const std::vector<Header> hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  ASSERT_EQ(hs[0].data.size(), 3u);
  // A record takes 39 whole columns of 100 rows, or 3900 values. The 100 columns are thus split
  // into 39, 39 and 22.
  const std::int32_t cols[3][2] = {{1, 39}, {40, 78}, {79, 100}};
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(hs[0].data[r].get<std::int32_t>(4), static_cast<std::int32_t>(3 - r));
    EXPECT_EQ(hs[0].data[r].get<std::int32_t>(24), cols[r][0]);
    EXPECT_EQ(hs[0].data[r].get<std::int32_t>(28), cols[r][1]);
  }
  // A column of 5000 rows doesn't fit in one record. Each of the two columns is cut into rows 1 to
  // 3996 and 3997 to 5000, which makes four records.
  ASSERT_EQ(hs[1].data.size(), 4u);
  EXPECT_EQ(hs[1].data[1].get<std::int32_t>(16), 3997);  // first row of the second record
  EXPECT_EQ(hs[1].data[1].get<std::int32_t>(20), 5000);
  const std::vector<double> want(big.begin(), big.end());
  EXPECT_EQ(har_readback::values_v1(hs[0], 10000), want);
  EXPECT_EQ(har_readback::values_v1(hs[1], 10000), want);
  header_index_types::header_index_ptr sq;
  har_files::get_header_index(kUnit, "SQ", sq, false);
  // The longest record has 32 bytes of header and 3900 values of 4 bytes. The two framing lengths
  // aren't counted.
  EXPECT_EQ(sq->max_rec_len, 32 + 4 * 3900);
}

}  // namespace

namespace {

// Through a real file on a unit: the writer appends after what the file holds, and the bytes are
// those written to memory.
TEST_F(Writer, AppendsToAFileOnAUnit) {
  std::vector<float> m{1, 2, 3, 4, 5, 6};
  std::vector<str> s{str("ab"), str("c")};
  // Run once on memory and once on the file, so both receive the same headers in the same order.
  // MAT goes out as version 1, and STRINGS needs version 3 because its name has seven characters.
  auto write_both = [&] {
    register_data("MAT", 'r', m, {3, 2});
    register_data("STRINGS", 's', s, {2});
    har_data_write::write_header_to_file(kUnit, "MAT");
    har_data_write::write_header_to_file(kUnit, "STRINGS");
  };
  write_both();
  // A copy, so the expected bytes remain available after the unit is reset and used for the real
  // file.
  const std::vector<std::byte> in_memory = ms->bytes();

  ScratchDir dir;
  const std::string name = dir.file("w.har");
  // A single record of 12 bytes stands for earlier content. It is enough to show that the writer
  // appends and leaves it in place.
  std::vector<std::byte> before = har_test::Rec().text("OLD ").framed();
  make_file(name, std::string(reinterpret_cast<const char*>(before.data()), before.size()));
  har_files::reset_for_tests();
  har_hooks::reset_for_tests();
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(kUnit, spec), 0);
  har_files::ensure_har_file_index(kUnit);  // the file layer indexes a unit once it is open
  write_both();
  // The unit is closed before the file is read back by name, so that everything written has
  // reached it.
  fio::close(kUnit);
  fio::testing::reset();
  header_index_types::header_index_ptr hi;
  har_files::get_header_index(kUnit, "MAT", hi, false);
  // The 12 bytes already present put the first new header at position 13.
  EXPECT_EQ(hi->pos, static_cast<std::int64_t>(before.size()) + 1);
  const std::string bytes = file_bytes(name);
  std::vector<std::byte> want = har_test::cat({before, in_memory});
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(want.data()), want.size()));
}

}  // namespace

namespace {

// One set name whose two arguments lead to different element lists cannot go to version 1.
TEST_F(Writer, SameSetNameWithDifferentLinksStops) {
  std::vector<float> v{1, 2, 3, 4};
  register_data("AB", 'r', v, {2, 2});
  const std::string els = "a       b       c       d       ";
  const std::vector<std::string_view> sets{"REG", "COM"};
  const std::vector<char> st{'k', 'k'};
  // The two sets take separate parts of the list: elements 1 and 2, and elements 3 and 4. Their
  // links therefore lead to different sub-headers.
  const std::vector<std::int32_t> addr{1, 3}, sizes{2, 2}, nums{0, 0};
  str sub;
  create_header_methods::set_header_setel_info_via_hname(kUnit, "AB", sets, st, std::span<const char>(els.data(), els.size()), 8,
                                                         addr, sizes, nums, sub);
  create_header_methods::add_header_friend(kUnit, "AB", str("DATA"), sub);
  header_index_types::header_index_ptr hi;
  har_files::get_header_index(kUnit, "AB", hi, false);
  // The list holds name, link, name, link, so entry 3 is the name of the second set. Changing COM
  // to REG after registration gives one name with two links, the state that the writer must
  // refuse.
  har_walk::at(hi->hinfo_dict->get(sub)->in_data.str_dat, 3) = str("REG");
  expect_stop([] { har_data_write::write_header_to_file(kUnit, "AB"); }, 4, "%%WARNING same set name uses different links",
              "two links");
}

}  // namespace
