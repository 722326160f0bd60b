// Tests of the header meta data and the basic-information records.
#include "har/header_meta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/header_register.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "har/header_writer.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"

namespace {

using kqbas1_procedures::tphabasicinfo;
using kqbas1_procedures::tphasetandeltinfo;
using m_str::str;
constexpr std::int32_t kUnit = 64;

// Gives each test an empty header registry and an in-memory unit, so headers can be registered,
// optionally written, and then asked about. The tests reach the same headers through the unit
// number and the header name. Registering goes through real(), and the calls under test then read
// the meta data back in several shapes.
class Meta : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    ms = har_readback::memory_unit(kUnit);
  }
  void TearDown() override {
    // The registry and hooks are reset before the base class removes the capturing console, so
    // anything reported during the resets is still captured.
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    HarTest::TearDown();
  }
  // A real header with optional long name, symbol and sets; written when write is set.
  void real(std::string_view name, std::vector<std::int32_t> dims, bool write, std::vector<std::string_view> sets = {},
            std::string st = "", std::vector<std::string> els = {}, std::vector<std::int32_t> addr = {},
            std::vector<std::int32_t> sizes = {}, std::vector<std::int32_t> nums = {}) {
    // The product is kept in 64 bits and starts at 1, so an empty dims would give one value rather
    // than none.
    std::int64_t n = 1;
    for (std::int32_t d : dims) n *= d;
    // The view handed over below points into this buffer, so it has to outlive the function.
    // Growing the outer vector moves the inner ones without moving their heap storage, which keeps
    // the views of earlier headers valid.
    values.emplace_back(static_cast<std::size_t>(n), 1.0f);
    data_container_types::data_args a;
    a.index = har_test::whole(dims);
    a.rdat = har_walk::flat_view(values.back().data(), n);
    create_header_methods::set_header_data_obj(kUnit, name, 'r', std::nullopt, a);
    str sub;
    // Each set_..._via_hname call returns the name of the subheader it made in sub, and the next
    // call overwrites it. It must therefore be linked to DATA before the following call.
    create_header_methods::set_header_lname_via_hname(kUnit, name, "The long name", sub);
    create_header_methods::add_header_friend(kUnit, name, str("DATA"), sub);
    if (!sets.empty()) {
      create_header_methods::set_header_sname_via_hname(kUnit, name, "abc", sub);
      create_header_methods::add_header_friend(kUnit, name, str("DATA"), sub);
      std::string joined;
      for (std::string e : els) {
        // Element names are passed as one run of characters with a fixed width of 6: "usa" and
        // "row" become "usa   row   ". A name longer than 6 would be cut here.
        e.resize(6, ' ');
        joined += e;
      }
      // Arguments without a given element number get 0. The list must have one entry for each set
      // argument, and callers with only 'k' arguments leave it out.
      nums.resize(sets.size(), 0);
      create_header_methods::set_header_setel_info_via_hname(kUnit, name, sets, std::span<const char>(st.data(), st.size()),
                                                             std::span<const char>(joined.data(), joined.size()), 6, addr,
                                                             sizes, nums, sub);
      create_header_methods::add_header_friend(kUnit, name, str("DATA"), sub);
    }
    if (write) har_data_write::write_header_to_file(kUnit, name);
  }
  std::vector<std::vector<float>> values;
  std::shared_ptr<har_io::MemoryStream> ms;
};

TEST_F(Meta, BasicInformation) {
  real("R3", {3, 4, 5}, true);
  tphabasicinfo b;
  kq_header_interface::translate_header_info(kUnit, str("R3"), std::nullopt, &b, nullptr);
  EXPECT_EQ(b.datatype, "RL");
  EXPECT_EQ(b.stmeth, "FULL");
  EXPECT_EQ(b.numdims, 3);
  EXPECT_EQ(b.sizearrayi8[0], 3);
  EXPECT_EQ(b.sizearrayi8[2], 5);
  // Extents beyond the header's own dimensions read as 1, so the total stays the plain product: 3
  // * 4 * 5 = 60.
  EXPECT_EQ(b.sizearrayi8[3], 1);
  EXPECT_EQ(b.totalarraysizei8, 60);
  EXPECT_EQ(b.longname, "The long name");
  EXPECT_EQ(b.haversioninteger, 1);
  EXPECT_FALSE(b.knownumsetandelt);
  real("MAT", {3, 2}, true);
  kq_header_interface::translate_header_info(kUnit, str("MAT"), std::nullopt, &b, nullptr);
  EXPECT_EQ(b.datatype, "2R");
  // Version 3: the type letter and "l" without set information, "e" with it.
  real("LONGER", {2}, true);
  kq_header_interface::translate_header_info(kUnit, str("LONGER"), std::nullopt, &b, nullptr);
  EXPECT_EQ(b.datatype, "rl");
  EXPECT_EQ(b.haversioninteger, 3);
  // Both names longer than four characters give version 3 here, whereas R3 and MAT give version 1.
  real("LONGSETS", {2}, true, {"REG"}, "k", {"a", "b"}, {1}, {2});
  kq_header_interface::translate_header_info(kUnit, str("LONGSETS"), std::nullopt, &b, nullptr);
  EXPECT_EQ(b.datatype, "re");
  EXPECT_TRUE(b.knownumsetandelt);
  EXPECT_EQ(b.numseteltherei8, 2);
}

TEST_F(Meta, SetAndElementInformation) {
  // (REG, REG, COMM): REG's names once; both REG arguments start at the same place.
  real("SE", {2, 2, 1}, false, {"REG", "REG", "COMM"}, "kke", {"usa", "row", "food", "mfg"}, {1, 1, 4}, {2, 2, 1},
       {0, 0, 2});
  kq_header_interface::har_meta_type m;
  kq_header_interface::compile_har_meta_data(kUnit, str("SE"), str("DATA"), m);
  ASSERT_TRUE(m.setnames);
  // No argument refers to "food", so it is dropped and "mfg" moves from address 4 to 3. That is
  // also why the longest element name has 3 characters and not 4.
  EXPECT_EQ(m.stel, (std::vector<str>{str("usa"), str("row"), str("mfg")}));
  EXPECT_EQ(*m.argstatus, (std::vector<char>{'k', 'k', 'e'}));
  EXPECT_EQ(*m.startinstel, (std::vector<std::int32_t>{1, 1, 3}));
  EXPECT_EQ(*m.argpos, (std::vector<std::int32_t>{0, 0, 2}));
  EXPECT_EQ(m.maxsetlen, 4);
  EXPECT_EQ(m.maxellen, 3);
  EXPECT_EQ(m.symname, "abc");
  tphasetandeltinfo s;
  kq_header_interface::translate_header_info(kUnit, str("SE"), std::nullopt, nullptr, &s);
  EXPECT_EQ(s.coeffdim, 3);
  EXPECT_EQ(s.csname, "abc");
  EXPECT_EQ(s.lenstringsinstel, 3);
  // Three names of 3 characters each, stored without separators: 3 * 3 = 9.
  EXPECT_EQ(s.totalsizestel, 9);
  EXPECT_EQ(std::string(s.stel->begin(), s.stel->end()), "usarowmfg");
  EXPECT_EQ(s.argelad[2], 3);
  EXPECT_EQ(s.argelno[2], 2);
  // The element argument shows empty quotes because its name is not filled in here; only its
  // address and its number are checked above.
  EXPECT_EQ(s.coeffplusargsasstring, "abc(REG,REG,\"\":COMM)");
  kq_header_interface::destroy_meta(m);
  EXPECT_FALSE(m.setnames);
}

TEST_F(Meta, CompileFailures) {
  real("D1", {3}, false, {"REG"}, "k", {"a", "b", "c"}, {1}, {3});
  // A set whose link holds 3 names for a dimension of 4.
  header_index_types::header_index_ptr hi;
  har_files::get_header_index(kUnit, "D1", hi, false);
  // The header is registered with matching sizes first, and the extent is then changed behind the
  // setters' back, so the mismatch is met only when the meta data is compiled.
  hi->hinfo_dict->get(str("DATA"))->onfile_dim = std::vector<std::int32_t>{4};
  kq_header_interface::har_meta_type m;
  expect_stop([&] { kq_header_interface::compile_har_meta_data(kUnit, str("D1"), str("DATA"), m); }, 4,
              "Dim does not match set size", "size");
  // Each failure starts from an empty registry and a new unit, so the header altered above plays
  // no part in the next case.
  har_files::reset_for_tests();
  har_hooks::reset_for_tests();
  ms = har_readback::memory_unit(kUnit);
  real("E1", {1}, false, {"REG"}, "e", {"a"}, {1}, {1});
  har_files::get_header_index(kUnit, "E1", hi, false);
  // Clearing the friends of the ElementInd entry cuts the link from the element argument to its
  // address, while the entry itself stays in the dictionary.
  for (const str& key : hi->hinfo_dict->keys())
    if (hi->hinfo_dict->get(key)->role == "ElementInd") hi->hinfo_dict->get(key)->friends_list.clear();
  kq_header_interface::har_meta_type m2;
  expect_stop([&] { kq_header_interface::compile_har_meta_data(kUnit, str("E1"), str("DATA"), m2); }, 4,
              "Element without address", "address");
  har_files::reset_for_tests();
  har_hooks::reset_for_tests();
  ms = har_readback::memory_unit(kUnit);
  real("S1", {1}, false);
  kq_header_interface::har_meta_type m3;
  expect_stop([&] { kq_header_interface::compile_har_meta_data(kUnit, str("S1"), str("XXXX"), m3); }, 4,
              "Subheader does not exist", "subheader");
}

TEST_F(Meta, ShortQuery) {
  real("Q1", {3, 2}, true);
  char lname[20];
  std::span<char> ln(lname, 20);
  std::optional<std::vector<std::int32_t>> dims;
  // The starting values differ from the expected answers, so the 0 checked for clen below shows
  // that the call set it.
  std::int32_t clen = -1, version = 0;
  char dt = ' ';
  FixedText<2> dtype;
  kq_header_interface::get_header_info(kUnit, "Q1", std::nullopt, &ln, &dims, &clen, &dt, &dtype, &version);
  // The 13 characters of the name are followed by 7 blanks: the whole span is filled, with no
  // terminating null.
  EXPECT_EQ(std::string(lname, 20), "The long name       ");
  EXPECT_EQ(*dims, (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(clen, 0);
  EXPECT_EQ(dt, 'r');
  EXPECT_EQ(dtype, "2R");
  EXPECT_EQ(version, 1);
}

TEST_F(Meta, CoefficientText) {
  tphasetandeltinfo s;
  ErrorText e;
  kqbas1_procedures::inithasetandeltinfo(s, e);
  char out[128];
  kqbas1_procedures::workoutcoeffplusargsasstring(s, out, e);
  EXPECT_EQ(trim_right(std::string_view(out, 128)), "");  // nothing known
  // The text stayed blank above because neither the dimension nor the sets were known. With both
  // known and dimension 0, the name stands alone without brackets.
  s.coeffdimknown = s.setinfoknown = true;
  s.csname = "ABC";
  s.coeffdim = 0;
  kqbas1_procedures::workoutcoeffplusargsasstring(s, out, e);
  EXPECT_EQ(trim_right(std::string_view(out, 128)), "ABC");
  s.coeffdim = 2;
  s.setnames[0] = "REG";
  s.argstatus[0] = 'k';
  s.setnames[1] = "COMM";
  s.argstatus[1] = 'e';
  // Element names are stored by their order among the element arguments, not by argument position:
  // COMM is argument 1, but its name is taken from slot 0.
  s.argeltnames[0] = "food";
  kqbas1_procedures::workoutcoeffplusargsasstring(s, out, e);
  EXPECT_EQ(trim_right(std::string_view(out, 128)), "ABC(REG,\"food\":COMM)");
  char small[10];
  kqbas1_procedures::workoutcoeffplusargsasstring(s, small, e);
  // A buffer that is too short receives the first 10 characters of the text and the run goes on;
  // an unknown status, tried next, ends it.
  EXPECT_EQ(std::string_view(small, 10), "ABC(REG,\"f");
  s.argstatus[1] = 'z';
  expect_stop([&] { kqbas1_procedures::workoutcoeffplusargsasstring(s, out, e); }, 4, "E-Unexpected ArgStatus: z", "status");
}

TEST_F(Meta, FourByteLimits) {
  ErrorText e;
  tphabasicinfo b;
  b.numdims = 1;
  // 2147483647 is the largest signed 4-byte value and still fits. Only the total is raised by one
  // afterwards, so the total alone is enough to give true.
  b.sizearrayi8[0] = 2147483647;
  b.totalarraysizei8 = 2147483647;
  EXPECT_FALSE(kqbas1_procedures::hasizebiggerthani4(b, e));
  b.totalarraysizei8 = 2147483648;
  EXPECT_TRUE(kqbas1_procedures::hasizebiggerthani4(b, e));
  tphasetandeltinfo s;
  s.totalsizestel = 2147483648;
  EXPECT_TRUE(kqbas1_procedures::haeltsizebiggerthani4(s, e));
  s.stel = std::vector<char>(5, 'x');
  // Initialising replaces the oversized total with the length of the stel already held, 5
  // characters, and sets the other two numbers to -1.
  kqbas1_procedures::inithasetandeltinfo(s, e);
  EXPECT_EQ(s.totalsizestel, 5);
  EXPECT_EQ(s.coeffdim, -1);
  EXPECT_EQ(s.lenstringsinstel, -1);
}

}  // namespace

namespace {

TEST_F(Meta, ElementNamesForMessages) {
  har_hooks::standin_sets.stelst = {'u', 'k'};
  // Start addresses are counted from 1. For set 2, element 2 is at 2 + 2 - 1 = 3, the third name,
  // "row". Set 1 has status 'u' and no names to look up, so index 7 comes back as its digits.
  har_hooks::standin_sets.stadd = {0, 2};
  har_hooks::standin_sets.stel = {FixedText<12>("x"), FixedText<12>("usa"), FixedText<12>("row")};
  EXPECT_EQ(set_methods::element_name_from_index(7, 1), "7");
  EXPECT_EQ(set_methods::element_name_from_index(2, 2), "row");
}

}  // namespace
