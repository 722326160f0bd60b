// Tests of header registration: the version choice, the sub-header tree, set matching and merging.
#include "har/header_register.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"

namespace {

using header_index_types::header_index_ptr;
using m_str::str;
constexpr std::int32_t kUnit = 62;

// Fixture that registers headers on one unit and reads the resulting sub-headers back by key, so
// that the tests can check the tree itself.
class Register : public har_test::HarTest {
 protected:
  // The file index and the hooks are global and outlive a test, so they are cleared first. The
  // unit then needs an index before any header can be registered on it.
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    har_files::ensure_har_file_index(kUnit);
  }
  void TearDown() override {
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    HarTest::TearDown();
  }
  header_index_ptr hindex(std::string_view name) {
    header_index_ptr h;
    har_files::get_header_index(kUnit, name, h, false);
    return h;
  }
  // Returns the strings of one sub-header, counted from 1 as har_walk::at expects. Header and key
  // must both exist, because the results are used without a check.
  std::vector<std::string> values(std::string_view header, const str& key) {
    std::vector<std::string> out;
    header_info_types::header_info_ptr h = hindex(header)->hinfo_dict->get(key);
    for (std::int64_t j = 1; j <= h->in_data.str_dat.size(); ++j) out.emplace_back(har_walk::at(h->in_data.str_dat, j).view());
    return out;
  }
  std::string role(std::string_view header, const str& key) {
    return std::string(hindex(header)->hinfo_dict->get(key)->role.view());
  }
  // Data of the type over extents dims (values 1).
  void data(std::string_view name, char type, std::vector<std::int32_t> dims) {
    // Number of values over all extents. For type 'c' the first extent is the string length, so
    // {5, 3} makes 15 characters.
    std::int64_t n = 1;
    for (std::int32_t d : dims) n *= d;
    data_container_types::data_args a;
    a.index = har_test::whole(dims);
    const std::size_t sz = static_cast<std::size_t>(n);
    // All the buffers are refilled whatever the type; the switch then hands over a view of just
    // one of them.
    r.assign(sz, 1.0f);
    d.assign(sz, 1.0);
    i.assign(sz, 1);
    q.assign(sz, 1);
    s.assign(sz, str("x"));
    c.assign(sz, 'x');
    switch (type) {
      case 'r': a.rdat = har_walk::flat_view(r.data(), n); break;
      case 'd': a.ddat = har_walk::flat_view(d.data(), n); break;
      case 'i': a.idat = har_walk::flat_view(i.data(), n); break;
      case 'q': a.qdat = har_walk::flat_view(q.data(), n); break;
      // A view needs a bool array to point at, which std::vector<bool> cannot supply, so logicals
      // use the fixed array l and the size is capped at its 16 places.
      case 'l': a.ldat = har_walk::flat_view(l, std::min<std::int64_t>(n, 16)); break;
      case 's': a.strdat = har_walk::flat_view(s.data(), n); break;
      default: a.cdat = har_walk::flat_view(c.data(), n); break;
    }
    create_header_methods::set_header_data_obj(kUnit, name, type, std::nullopt, a);
  }
  // Set information with all names of length 8, element list els.
  str setel(std::string_view header, std::vector<std::string_view> sets, std::string st, std::vector<std::string> els,
            std::vector<std::int32_t> addr, std::vector<std::int32_t> sizes, std::vector<std::int32_t> nums = {}) {
    // Joins the names into one run of characters, each padded or cut to 8. addr holds, for each
    // set, the position of its first name in this run, counted from 1, and sizes the number of
    // names: {1, 3} with {2, 2} gives names 1-2 to the first set and 3-4 to the second.
    std::string joined;
    for (std::string e : els) {
      e.resize(8, ' ');
      joined += e;
    }
    // Fills up with zeros so that there is one number per set even when the caller gives none.
    nums.resize(sets.size(), 0);
    str sub;
    // st has one letter per set: 'k' for a list of elements, 'u' for a set without labels, 'e' for
    // a single element. The key of the structure sub-header comes back in sub.
    create_header_methods::set_header_setel_info_via_hname(kUnit, header, sets, std::span<const char>(st.data(), st.size()),
                                                           std::span<const char>(joined.data(), joined.size()), 8, addr, sizes,
                                                           nums, sub);
    return sub;
  }
  // Members rather than locals of data(), so that the memory behind a view is still there after
  // data() returns.
  std::vector<float> r;
  std::vector<double> d;
  std::vector<std::int32_t> i;
  std::vector<std::int64_t> q;
  std::vector<str> s;
  std::vector<char> c;
  bool l[16] = {};
};

// The version decision of registration, one row per rule.
struct VersionCase {
  const char* what;
  char setting;
  // The type handed in. file_type below is the one recorded for the DATA sub-header and can
  // differ: 'd' becomes 'r' under setting 'y', and 's' becomes 'c'.
  char type;
  std::vector<std::int32_t> dims;  // for "c" the first is the string length
  const char* header;
  std::size_t lname;  // 0: none
  std::size_t sname;
  const char* setname;  // nullptr: no set information
  const char* element;
  int version;
  char file_type;
};

TEST_F(Register, VersionChoiceTable) {
  // Most limits are tested from both sides: rank 7 and 8, header names of 4 and 5 characters, set
  // names of 12 and 13. Under 'y' long names and symbols are cut and stay at version 1, while a
  // set or element name that is too long is kept and leads to version 3. Trailing blanks do not
  // add to an element's length.
  const VersionCase cases[] = {
      {"4-byte reals of rank 7", 'y', 'r', {2, 2, 2, 2, 2, 2, 2}, "R7", 0, 0, nullptr, nullptr, 1, 'r'},
      {"4-byte reals of rank 8", 'y', 'r', {2, 2, 2, 2, 2, 2, 2, 2}, "R8", 0, 0, nullptr, nullptr, 3, 'r'},
      {"8-byte reals, setting y", 'y', 'd', {3}, "D1", 0, 0, nullptr, nullptr, 1, 'r'},
      {"8-byte reals of rank 8, setting y", 'y', 'd', {2, 2, 2, 2, 2, 2, 2, 2}, "D8", 0, 0, nullptr, nullptr, 3, 'r'},
      {"8-byte reals, setting a", 'a', 'd', {3}, "D3", 0, 0, nullptr, nullptr, 3, 'd'},
      {"setting a, 4-byte reals", 'a', 'r', {3}, "RA", 0, 0, nullptr, nullptr, 3, 'r'},
      {"setting n changes nothing here", 'n', 'r', {3}, "RN", 0, 0, nullptr, nullptr, 1, 'r'},
      {"logicals", 'y', 'l', {3}, "L1", 0, 0, nullptr, nullptr, 3, 'l'},
      {"8-byte integers", 'y', 'q', {3}, "Q1", 0, 0, nullptr, nullptr, 3, 'q'},
      {"integers of rank 2", 'y', 'i', {2, 2}, "I2", 0, 0, nullptr, nullptr, 1, 'i'},
      {"integers of rank 3", 'y', 'i', {2, 2, 2}, "I3", 0, 0, nullptr, nullptr, 3, 'i'},
      {"characters of rank 1", 'y', 'c', {5, 3}, "C1", 0, 0, nullptr, nullptr, 1, 'c'},
      {"characters of rank 2", 'y', 'c', {5, 3, 2}, "C2", 0, 0, nullptr, nullptr, 3, 'c'},
      {"strings of rank 2", 'y', 's', {3, 2}, "S2", 0, 0, nullptr, nullptr, 3, 'c'},
      {"header name of 4 characters", 'y', 'r', {3}, "ABCD", 0, 0, nullptr, nullptr, 1, 'r'},
      {"header name of 5 characters", 'y', 'r', {3}, "ABCDE", 0, 0, nullptr, nullptr, 3, 'r'},
      {"long name of 80, setting y (cut to 70)", 'y', 'r', {3}, "LN1", 80, 0, nullptr, nullptr, 1, 'r'},
      {"long name of 80, setting a", 'a', 'r', {3}, "LN2", 80, 0, nullptr, nullptr, 3, 'r'},
      {"symbol of 13, setting y (cut to 12)", 'y', 'r', {3}, "SN1", 0, 13, nullptr, nullptr, 1, 'r'},
      {"set name of 12", 'y', 'r', {1}, "ST1", 0, 0, "ABCDEFGHIJKL", "E1", 1, 'r'},
      {"set name of 13", 'y', 'r', {1}, "ST2", 0, 0, "ABCDEFGHIJKLM", "E1", 3, 'r'},
      {"element name of 13", 'y', 'r', {1}, "EL1", 0, 0, "REG", "ABCDEFGHIJKLM", 3, 'r'},
      {"element name of 12 plus blanks", 'y', 'r', {1}, "EL2", 0, 0, "REG", "ABCDEFGHIJKL   ", 1, 'r'},
  };
  for (const VersionCase& vc : cases) {
    SCOPED_TRACE(vc.what);
    // Every row starts from an empty registry, and the setting is in place before data() registers
    // anything.
    har_files::reset_for_tests();
    har_hooks::reset_for_tests();
    har_files::ensure_har_file_index(kUnit);
    kqbas1_variables::writehav3char = vc.setting;
    data(vc.header, vc.type, vc.dims);
    str sub;
    // The data come first, since names can be added only to a header already on the unit. Each
    // name added later can still raise the version, so it is checked once everything is in.
    if (vc.lname) create_header_methods::set_header_lname_via_hname(kUnit, vc.header, std::string(vc.lname, 'x'), sub);
    if (vc.sname) create_header_methods::set_header_sname_via_hname(kUnit, vc.header, std::string(vc.sname, 'y'), sub);
    if (vc.setname) {
      const std::string el = vc.element;
      str st;
      const std::vector<std::string_view> sets{vc.setname};
      const std::vector<std::int32_t> one{1}, zero{0};
      // Called directly and not through setel, which would force the element name to 8 characters.
      // Here the element width is the length of the name itself, so 13 characters arrive whole.
      create_header_methods::set_header_setel_info_via_hname(kUnit, vc.header, sets, std::span<const char>("k", 1),
                                                             std::span<const char>(el.data(), el.size()),
                                                             static_cast<std::int32_t>(el.size()), one, one, zero, st);
    }
    EXPECT_EQ(hindex(vc.header)->headerversion, vc.version);
    EXPECT_EQ(hindex(vc.header)->hinfo_dict->get(str("DATA"))->data_type, vc.file_type);
  }
  kqbas1_variables::writehav3char = 'y';
}

TEST_F(Register, LongNamesAreCutOrKeptByTheSetting) {
  data("AB", 'r', {2});
  str sub;
  // Under 'y' the text itself is cut to 70 characters, not merely judged by length.
  create_header_methods::set_header_lname_via_hname(kUnit, "AB", std::string(80, 'n'), sub);
  EXPECT_EQ(values("AB", sub), std::vector<std::string>{std::string(70, 'n')});
  kqbas1_variables::writehav3char = 'a';
  data("CD", 'r', {2});
  // Under 'a' the text stays as given except for its trailing blanks.
  create_header_methods::set_header_lname_via_hname(kUnit, "CD", "keep whole   ", sub);
  EXPECT_EQ(values("CD", sub), std::vector<std::string>{"keep whole"});
  kqbas1_variables::writehav3char = 'y';
  // Names, trailing blanks and the header name itself.
  EXPECT_EQ(values("AB", str("HNAM")), std::vector<std::string>{"AB"});
  EXPECT_EQ(role("AB", str("HNAM")), "HeaderName");
  EXPECT_EQ(role("AB", str("DATA")), "DATA");
}

TEST_F(Register, KeysComeInCallOrder) {
  data("COEF", 'r', {2, 2});
  str sub;
  // The first generated key is 0001: DATA and HNAM are named entries and use up no number.
  create_header_methods::set_header_lname_via_hname(kUnit, "COEF", "long", sub);
  EXPECT_EQ(sub, "0001");
  // The structure takes its key before its sets do, so it is 0002 and the element lists are 0003
  // and 0004. Its own strings alternate between a set name and the key of that set's sub-header.
  sub = setel("COEF", {"COM", "REG"}, "kk", {"c1", "c2", "r1", "r2"}, {1, 3}, {2, 2});
  EXPECT_EQ(sub, "0002");
  EXPECT_EQ(values("COEF", str("0002")), (std::vector<std::string>{"COM", "0003", "REG", "0004"}));
  EXPECT_EQ(values("COEF", str("0003")), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(values("COEF", str("0004")), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(role("COEF", str("0004")), "ElementSet");
  // The long name with key 0001 is not listed; sestructs holds set structures.
  EXPECT_EQ(hindex("COEF")->sestructs, std::vector<str>{str("0002")});
}

TEST_F(Register, SetMatching) {
  // The same set twice with the same elements: one set sub-header; case of set names ignored.
  data("M1", 'r', {2, 2});
  // Both addresses are 1, so both sets use the same two names. The structure keeps the spellings
  // REG and reg but gives both the key 0002.
  str sub = setel("M1", {"REG", "reg"}, "kk", {"a", "b"}, {1, 1}, {2, 2});
  EXPECT_EQ(values("M1", sub), (std::vector<std::string>{"REG", "0002", "reg", "0002"}));
  // A second list equal to the leading part of the first matches it.
  data("M2", 'r', {3, 2});
  // The second list is a, b and the first a, b, c. The shared sub-header keeps all three, so the
  // longer list has to come first; the opposite order is a failure below.
  sub = setel("M2", {"REG", "REG"}, "kk", {"a", "b", "c"}, {1, 1}, {3, 2});
  EXPECT_EQ(values("M2", sub), (std::vector<std::string>{"REG", "0002", "REG", "0002"}));
  EXPECT_EQ(values("M2", str("0002")), (std::vector<std::string>{"a", "b", "c"}));
  // Two element arguments of one set get sub-headers of their own, each with its address.
  data("M3", 'r', {1, 1});
  // Address 2 with size 1 picks the second name, b, for both arguments. Although set, element and
  // number are all equal, elements are not merged as lists are.
  sub = setel("M3", {"REG", "REG"}, "ee", {"a", "b"}, {2, 2}, {1, 1}, {7, 7});
  const std::vector<std::string> p = values("M3", sub);
  EXPECT_NE(p[1], p[3]);
  for (const std::string& key : {p[1], p[3]}) {
    EXPECT_EQ(role("M3", str(key)), "ElementInd");
    EXPECT_EQ(values("M3", str(key)), std::vector<std::string>{"b"});
    // The number given for the element, 7, sits one level further down, in a sub-header that is
    // the first friend of the element's own.
    const str addr = hindex("M3")->hinfo_dict->get(str(key))->friends_list.at(0);
    EXPECT_EQ(role("M3", addr), "ElAddress");
    EXPECT_EQ(har_walk::at(hindex("M3")->hinfo_dict->get(addr)->in_data.i_dat, 1), 7);
  }
  // "u" then "k": the warning and the IntegerSet is used.
  data("M4", 'r', {2, 2});
  // Emptied so that the warning found below must come from the next call.
  cap.terminal.clear();
  // The 'u' set has address 0 because it has no names. The 'k' argument does have names, but it is
  // pointed to the IntegerSet already there, and the run goes on with a warning instead of a stop.
  sub = setel("M4", {"REG", "REG"}, "uk", {"a", "b"}, {0, 1}, {2, 2});
  const std::vector<std::string> p4 = values("M4", sub);
  EXPECT_EQ(p4[1], p4[3]);
  EXPECT_EQ(role("M4", str(p4[1])), "IntegerSet");
  // The terminal shows each line after its carriage-control blank.
  EXPECT_NE(terminal().find("  Set 'REG' on File was defined multiple times but elements status is inconsistent\n"
                            "  Program will continue but you might want to investigate Header 'M4'.\n"),
            std::string::npos)
      << terminal();
}

TEST_F(Register, EqualStructuresAreShared) {
  data("SH", 'r', {2});
  const str first = setel("SH", {"REG"}, "k", {"a", "b"}, {1}, {2});
  // The same arguments again must return the first key instead of adding a second structure.
  const str again = setel("SH", {"REG"}, "k", {"a", "b"}, {1}, {2});
  EXPECT_EQ(again, first);
  EXPECT_EQ(hindex("SH")->sestructs.size(), 1u);
  // The first call used 0001 for the structure and 0002 for its elements. No 0003 means that the
  // repeated call left no spare sub-header behind.
  EXPECT_FALSE(hindex("SH")->hinfo_dict->haskey(str("0003")));
}

// Every case uses a header name of its own, so none of them runs into data registered before an
// earlier stop.
TEST_F(Register, Failures) {
  data("DUP", 'r', {2});
  expect_stop([&] { data("DUP", 'r', {2}); }, 4, "DATA already present at Header \"DUP\"", "twice");
  // Repeated after the stops so that the next case has an index for the unit to register in.
  har_files::ensure_har_file_index(kUnit);
  data("E1", 'r', {2, 2});
  // The lists have equal length and differ in the second name, b against c.
  expect_stop([&] { setel("E1", {"REG", "REG"}, "kk", {"a", "b", "a", "c"}, {1, 3}, {2, 2}); }, 4,
              "Elements in set do not match", "different elements");
  har_files::ensure_har_file_index(kUnit);
  data("E2", 'r', {2, 3});
  // The names agree as far as the first list goes, but the second has one more, which the
  // sub-header already made does not hold.
  expect_stop([&] { setel("E2", {"REG", "REG"}, "kk", {"a", "b", "a", "b", "c"}, {1, 3}, {2, 3}); }, 4,
              "Elements in set do not match", "longer second list");
  har_files::ensure_har_file_index(kUnit);
  data("E3", 'r', {2, 1});
  // A set registered without labels has no names in which the element could be found.
  expect_stop([&] { setel("E3", {"REG", "REG"}, "ue", {"a"}, {0, 1}, {2, 1}); }, 4, "Can not have element of IntegerSet",
              "element of an unlabelled set");
  har_files::ensure_har_file_index(kUnit);
  data("E4", 'r', {3});
  // Three names starting at 1 would end at position 3, but the run holds two.
  expect_stop([&] { setel("E4", {"REG"}, "k", {"a", "b"}, {1}, {3}); }, 4, "Bad Dim for elements", "past the names");
  har_files::ensure_har_file_index(kUnit);
  data("E5", 'r', {3});
  expect_stop([&] { setel("E5", {"REG"}, "x", {"a"}, {1}, {1}); }, 4, "Unknown Argument status x", "status");
  har_files::ensure_har_file_index(kUnit);
  data("E6", 'r', {3});
  // The same bound for a single element: position 2 of a run with one name.
  expect_stop([&] { setel("E6", {"REG"}, "e", {"a"}, {2}, {1}); }, 4, "Bad Dim for elements", "element position");
  har_files::ensure_har_file_index(kUnit);
  data("E7", 'r', {3});
  // Both ends of a link must exist. The parent is missing here and the friend in the next case,
  // and each message names the absent key.
  expect_stop([&] { create_header_methods::add_header_friend(kUnit, "E7", str("XXXX"), str("DATA")); }, 4,
              "Parent XXXX not in header E7", "parent");
  har_files::ensure_har_file_index(kUnit);
  data("E8", 'r', {3});
  expect_stop([&] { create_header_methods::add_header_friend(kUnit, "E8", str("DATA"), str("0009")); }, 4,
              "Friend 0009 not in header E8", "friend");
  har_files::ensure_har_file_index(kUnit);
  // A header that is not on the unit stops with status 1, where the other cases of this test stop
  // with 4.
  expect_stop([&] {
    str sub;
    create_header_methods::set_header_lname_via_hname(kUnit, "NOPE", "x", sub);
  }, 1, "Header NOPE not on file", "unregistered");
  header_index_ptr none;
  str sub;
  // The variant that takes a handle cannot look the header up by name, so it has to refuse a null
  // one itself.
  expect_stop([&] { create_header_methods::set_header_sname_via_hindex(none, "x", sub); }, 4, "hindex not associated",
              "null handle");
}

}  // namespace
