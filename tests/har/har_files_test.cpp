// Whole header array files made byte by byte, indexed and read back through the file index.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/walk.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace har_test;
using m_str::str;

namespace {

// Checks the file index and the header reader against files built byte by byte. A test joins
// header builders into bytes, index_file writes them to a scratch file, opens it on a unit and
// indexes it, and names and read then look at the result through that index. The index and the
// open units are state shared by the whole program, so they are cleared after a test and also
// between the cases of a table. Damaged input is expected to end in a stop with a given status and
// message, caught by expect_stop.
class HarFiles : public HarTest {
 protected:
  // Runs before the destructor of the fixture, so the index and the units are reset while the
  // scratch directory still exists.
  void TearDown() override {
    har_files::reset_for_tests();
    fio::testing::reset();
    HarTest::TearDown();
  }
  // Writes the bytes to a file, opens it with stream access on the unit and indexes it.
  void index_file(const std::vector<std::byte>& bytes, int unit = kUnit, const std::string& leaf = "t.har") {
    const std::string name = dir.file(leaf);
    make_file(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::old;
    spec.access = fio::Access::stream;
    spec.form = fio::Form::unformatted;
    // A failed ASSERT returns from this helper only, not from the test that called it; it keeps a
    // file that did not open from being indexed.
    ASSERT_EQ(fio::open(unit, spec), 0);
    // May end in a stop on a damaged file. The unit has been opened by then, so a test that goes
    // on afterwards has to reset or close it.
    read_header_methods::create_har_file_index(unit);
  }
  // Gives the names in the order in which the index lists them, which the tests compare as well as
  // the names themselves.
  std::vector<std::string> names(int unit = kUnit) {
    std::vector<std::string> out;
    for (const str& s : har_files::headers_on_file(unit)) out.emplace_back(s.view());
    return out;
  }
  // T is the type asked for, not the type on the file, so the same helper tests conversions such
  // as 4-byte reals into double.
  template <typename T>
  std::vector<T> read(const std::string& header, std::vector<std::int32_t> dims, int unit = kUnit) {
    std::int64_t n = 1;
    for (auto d : dims) n *= d;
    std::vector<T> out(static_cast<std::size_t>(n));
    // The view set here tells the reader both where to store and which type is wanted. It points
    // into out, which therefore must not change size before the read is done.
    data_container_types::data_args a;
    auto v = har_walk::flat_view(out.data(), n);
    if constexpr (std::is_same_v<T, float>) a.rdat = v;
    if constexpr (std::is_same_v<T, double>) a.ddat = v;
    if constexpr (std::is_same_v<T, std::int32_t>) a.idat = v;
    if constexpr (std::is_same_v<T, str>) a.strdat = v;
    a.index = whole(dims);
    // Registration has to come first: read_header_data is given only the unit and the header name
    // and fills the array registered for them.
    create_header_methods::register_header_data_obj(unit, header, std::nullopt, a);
    read_header_methods::read_header_data(unit, header);
    return out;
  }
  std::vector<std::string> strings_of(const std::string& header, const std::string& sub) {
    header_info_types::header_info_ptr h;
    har_files::get_subheader_info(kUnit, str(header), str(sub), h);
    std::vector<std::string> out;
    for (std::int64_t k = 1; k <= h->in_data.str_dat.size(); ++k) out.emplace_back(h->in_data.str_dat(k).view());
    return out;
  }
  static constexpr int kUnit = 61;
  ScratchDir dir;
};

TEST_F(HarFiles, EveryKindOfHeaderIsIndexedAndReadBack) {
  const std::vector<std::string> com{"food", "mfg"};
  const auto bytes = cat({
      v1_strings("CNAM", "Commodity names", com, 12),
      v1_matrix_i("INTS", "Integers", 2, 3, {1, 2, 3, 4, 5, 6}),
      v1_matrix_r("REAL", "Reals", 2, 2, {1.5f, -2.5f, 3.5f, 0.0f}),
      v1_re_full("COEF", "Coefficient", "CSHR", {{"COM", 'k'}, {"REG", 'u'}}, {{"food", "mfg"}}, {2, 3},
                 {1, 2, 3, 4, 5, 6}),
      v1_rl_sparse("SPAR", "Sparse", {4, 1}, {{2, 9.0f}, {4, -1.0f}}),
      v3_real("LongHeaderName", "Long-named header", {2, 2}, {1, 2, 3, 4}),
      v3_strings("VSTR", {"alpha", "be"}, 7),
  });
  index_file(bytes);
  // The long-named header appears under its full name from "HNAM", not under the four characters
  // of its name record.
  EXPECT_EQ(names(), (std::vector<std::string>{"CNAM", "INTS", "REAL", "COEF", "SPAR", "LongHeaderName", "VSTR"}));
  // A start value that no lookup below gives, so a position left unset would show.
  std::int64_t pos = -5;
  EXPECT_TRUE(har_files::file_has_header(kUnit, "CNAM", std::nullopt, &pos));
  // Positions count from 1, so the first header of a file is at 1 and not at 0; 0 is kept for a
  // header that is not there.
  EXPECT_EQ(pos, 1);
  // Names are matched without regard to case.
  EXPECT_TRUE(har_files::file_has_header(kUnit, "cnam", "DATA", &pos));
  EXPECT_EQ(pos, -1);  // the DATA of a version-1 header has no key record
  EXPECT_FALSE(har_files::file_has_header(kUnit, "NONE", std::nullopt, &pos));
  EXPECT_EQ(pos, 0);

  EXPECT_EQ(read<str>("CNAM", {2}), (std::vector<str>{str("food"), str("mfg")}));
  EXPECT_EQ(read<std::int32_t>("INTS", {2, 3}), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  // Exact comparison is right here because the values have exact binary forms in both real types.
  EXPECT_EQ(read<double>("REAL", {2, 2}), (std::vector<double>{1.5, -2.5, 3.5, 0.0}));
  EXPECT_EQ(read<float>("COEF", {2, 3}), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // A sparse real header read into integers: the two stored entries go to positions 2 and 4 and
  // the rest become 0. Asking for {4} fits the {4, 1, 1, 1, 1, 1, 1} on the file, as the extra
  // dimensions are 1.
  EXPECT_EQ(read<std::int32_t>("SPAR", {4}), (std::vector<std::int32_t>{0, 9, 0, -1}));
  EXPECT_EQ(read<float>("LongHeaderName", {2, 2}), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(read<str>("VSTR", {2}), (std::vector<str>{str("alpha"), str("be")}));

  // Descriptive sub-headers: long name (70 characters as they stand), symbol name, sets.
  header_index_types::header_index_ptr coef;
  // With false as the last argument a missing header is a stop; with true it would be added to the
  // index.
  har_files::get_header_index(kUnit, "COEF", coef, false);
  header_info_types::header_info_ptr data = coef->hinfo_dict->get(str("DATA"));
  // ASSERT rather than EXPECT, since the lookups that follow depend on these friends.
  ASSERT_EQ(data->friends_list.size(), 3u);
  EXPECT_EQ(data->onfile_dim, (std::vector<std::int32_t>{2, 3}));  // know_dim: two dimensions
  header_info_types::header_info_ptr f;
  str key;
  // Friends are looked up by role, so the test does not depend on the keys the index gives to the
  // parts of a version-1 header.
  header_index_types::get_header_friend_by_role(*coef, data->friends_list, "SymName", f, key);
  ASSERT_TRUE(f);
  EXPECT_EQ(std::string(trim_right(f->in_data.str_dat(1).view())), "CSHR");
  header_index_types::get_header_friend_by_role(*coef, data->friends_list, "SetElStruc", f, key);
  ASSERT_TRUE(f);
  // Two strings for each argument, the set name and the key of the sub-header describing it,
  // counted from 1: string 1 is COM, 2 its key, 4 the key for REG.
  ASSERT_EQ(f->in_data.str_dat.size(), 4);
  EXPECT_EQ(std::string(f->in_data.str_dat(1).view()), "COM");
  header_info_types::header_info_ptr set = coef->hinfo_dict->get(f->in_data.str_dat(2));
  ASSERT_TRUE(set);
  EXPECT_EQ(std::string(set->role.view()), "ElementSet");
  EXPECT_EQ(std::string(set->in_data.str_dat(2).view()), "mfg");
  // REG was written with status 'u' and no element list, so its key leads to an "IntegerSet" where
  // COM has an "ElementSet".
  EXPECT_EQ(std::string(coef->hinfo_dict->get(f->in_data.str_dat(4))->role.view()), "IntegerSet");

  // The version-3 header is found by its full name and keeps its sub-header positions.
  header_index_types::header_index_ptr lh;
  har_files::get_header_index(kUnit, "longheadername", lh, false);
  EXPECT_EQ(lh->headerversion, 3);
  EXPECT_TRUE(har_files::file_has_header(kUnit, "LongHeaderName", "DATA", &pos));
  // The key record of "DATA" lies behind the name, "HNAM" and long-name records, so its position
  // must be greater than that of the header.
  EXPECT_GT(pos, lh->pos);
}

TEST_F(HarFiles, EmptyFileAndOnlyDamagedRecords) {
  // A file of no bytes is valid and gives an index without headers.
  index_file({});
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(har_files::file_has_header(kUnit, "ABCD"));
  har_files::remove_har_file_index(kUnit);
  EXPECT_EQ(har_files::index, nullptr);  // the last unit gone
  // Frees the unit, because the next index_file opens the same unit number again.
  fio::close(kUnit);
  expect_stop([&] { index_file(Rec().text("garbage!").framed(9, 9)); }, 1,
              "Not a header array file or corrupted file ");
}

}  // namespace

namespace {

// Damaged files: each one the one message it must give, and the input left as it was.
TEST_F(HarFiles, DamagedFilesTable) {
  // The base for three damaged copies. Its data record ends the file and takes 48 bytes: 4 blanks,
  // seven integers and two reals make 40, and the two lengths add 8. So size() - 48 is where the
  // leading length starts.
  const auto ok2r = v1_matrix_r("REAL", "Reals", 1, 2, {1.0f, 2.0f});
  // The file ends right after the second record, so these cases must be refused from that record
  // alone.
  auto with_second = [](const std::string& type, const std::string& storage, std::vector<std::int32_t> dims) {
    return v1_head("BADH", type, storage, "x", dims);
  };
  std::vector<std::byte> neg = ok2r;
  const std::int32_t minus = -50;
  std::memcpy(neg.data() + ok2r.size() - 48, &minus, 4);  // the data record's leading length
  std::vector<std::byte> huge = ok2r;
  // 1073741824 is a possible record length, unlike the negative one, but reaches far beyond the
  // end of this small file.
  const std::int32_t big = 1 << 30;
  std::memcpy(huge.data() + ok2r.size() - 48, &big, 4);
  std::vector<std::byte> trail = ok2r;
  // Changes one byte of the trailing length, so that it no longer equals the leading 40 while the
  // content stays intact.
  trail.back() = std::byte{7};
  auto second_nonblank = v1_head("BADH", "2R", "FULL", "x", {1, 2});
  second_nonblank[16] = std::byte{'Z'};  // the second record's first content byte
  auto dim_count = cat({name_rec("BADH"), v1_second_rec("2R", "FULL", "x", {1, 2}).i4(5).framed()});
  // The first number of a data record counts the records still to come, itself included. After 3
  // the next must be 2; here it is 1.
  const auto v3_counts = cat({v3_head("V3BD"),
                              v3_sub("DATA", 'r', "DATA", {2}, {},
                                     cat({Rec().head(3, 1, 1).f4(1).framed(), Rec().head(1, 1, 2).f4(2).framed()})),
                              v3_end()});
  // A key record whose key is blank, where either a sub-header or the end key has to follow.
  const auto v3_blank = cat({v3_head("V3BK"), Rec().text("        ").framed()});
  // The file always carries one set of two elements and data for {2}; only nunique and the
  // arguments vary. With nunique 2 and a single set S, for instance, the two counts cannot agree.
  const auto setel = [](std::int32_t nunique, std::vector<std::pair<std::string, char>> args) {
    return cat({v1_head("SETL", "RE", "FULL", "x", seven({2})), setel_rec(nunique, true, "C", args, {}, {}).framed(),
                strings_block({"a", "b"}, 12), re_full_data({2}, {1, 2})});
  };
  struct Damaged {
    const char* what;
    std::vector<std::byte> bytes;
    int status;  // 1 a problem of the file, 4 one the engine reports as internal
    const char* message;
  };
  // Apart from the few cases built from a whole file, a row departs from a valid header in one
  // point, so that the message can be tied to that point.
  const std::vector<Damaged> table = {
      {"not a header array file", Rec().text("abcdefgh").framed(), 1, "Not a header array file or corrupted file "},
      {"negative record length", neg, 1, "E-Record length out of range"},
      {"record beyond the end", huge, 1, "E-End of file during read"},
      {"trailing length differs", trail, 1, "E-Record length mismatch"},
      {"second record not blank", second_nonblank, 1, "E-Nonblank at start of record"},
      {"dimension count and length", dim_count, 1, "E-Record length does not match its counts"},
      {"newer version", with_second("V5", "FULL", {}), 1, "This program is too old to deal with files header Type V5"},
      {"unknown type", with_second("AB", "FULL", {}), 1, "Unknown Header Type AB"},
      // Bytes that are no text are shown by their codes, not written to the screen as they are.
      {"unknown type of no text", with_second("\xff\x01", "FULL", {}), 1, "Unknown Header Type <255><1>"},
      {"earlier attempt", with_second("DE", "FULL", {}), 1, "Found previous attempted version DE"},
      {"matrix of three dimensions", with_second("2R", "FULL", {1, 2, 3}), 1, "Number of dimensions on Header /= 2"},
      {"matrix stored sparse", with_second("2I", "SPSE", {1, 2}), 1, "Storage Type /= FULL"},
      {"real array of two dimensions", with_second("RL", "FULL", {1, 2}), 1, "Number of dimensions on Header /= 7"},
      {"unknown storage", with_second("RL", "XXXX", seven({1})), 1, "Storage Type Unknown"},
      {"negative dimension", with_second("2R", "FULL", {-1, 2}), 1, "E-Negative dimension size on file"},
      {"data block counts 3, 1", v3_counts, 1, "nrec problem"},
      {"blank sub-header name", v3_blank, 1, "Problem blanks when subhead expected"},
      {"wrong count of sets", setel(2, {{"S", 'k'}}), 1, "nunique /= nread"},
      {"bad argument status", setel(1, {{"S", 'x'}}), 1, "Bad ArgStatus"},
      // One set named at two arguments of different sizes: a damaged file, not an internal error.
      {"one set of two sizes",
       cat({v1_head("SETL", "RE", "FULL", "x", seven({2, 3})),
            setel_rec(1, true, "C", {{"S", 'k'}, {"S", 'k'}}, {}, {}).framed(), strings_block({"a", "b"}, 12),
            re_full_data({2, 3}, {1, 2, 3, 4, 5, 6})}),
       1, "Two sets with different different number of elements"},
      {"more arguments than dimensions", setel(0, std::vector<std::pair<std::string, char>>(8, {"S", 'u'})), 1, "E-Set and element information does not fit the header"},
      {"element without its name", setel(1, {{"S", 'k'}, {"T", 'e'}}), 1, "E-Set and element information does not fit the header"},
      // A set size read off the file that the rest of the file cannot hold sizes nothing.
      {"set of two thousand million elements",
       cat({v1_head("SETL", "RE", "FULL", "x", seven({2000000000})), setel_rec(1, true, "C", {{"S", 'k'}}, {}, {}).framed()}),
       1, "E-Set and element information does not fit the header"},
  };
  int k = 0;
  for (const Damaged& d : table) {
    std::string leaf = std::to_string(++k);
    leaf += ".har";
    expect_stop([&] { index_file(d.bytes, kUnit, leaf); }, d.status, d.message, d.what);
    // Compares the file on disk with the bytes written, since a refused file must not be altered
    // by the attempt to read it.
    EXPECT_EQ(file_bytes(dir.file(leaf)), std::string(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size()));
    // The stop leaves index_file after the unit was opened, so both the index and the units are
    // cleared before the next case uses kUnit.
    har_files::reset_for_tests();
    fio::testing::reset();
  }
  // The stop for "V5" prints more than one message and a table row checks only one, so the second
  // is checked here.
  expect_stop([&] { index_file(with_second("V5", "FULL", {}), kUnit, "v5.har"); }, 1,
              "A more recent version of this program is required to read files containing version 5 Headers.");
}

// Counts and extents read off the file that would size or wrap are refused when the header is read.
TEST_F(HarFiles, DamagedSizesAreRefusedOnRead) {
  // Ends after the extents record, without positions or values, as the extents must be refused
  // before those are needed. The header itself declares one element.
  const auto re_extents = [](std::vector<std::int32_t> ext) {
    Rec e;
    e.text("    ").i4(3).i4(7);
    for (auto d : ext) e.i4(d);
    return cat({v1_head("NEGX", "RE", "FULL", "x", seven({1})), setel_rec(0, true, "C", {}, {}, {}).framed(), e.framed()});
  };
  struct Damaged {
    const char* what;
    std::vector<std::byte> bytes;
    const char* header;
    const char* message;
  };
  // In the negative case the extents -1 and -1 multiply to 1, the declared element count, so a
  // check of the product alone would let them through. In the matrix case each range spans
  // 4294967295 positions, and their product, about 1.8e19, exceeds the signed limit of about
  // 9.2e18.
  const std::vector<Damaged> table = {
      // Dimensions whose product passes 8 bytes saturate at the cap and are refused.
      {"element count past 8 bytes",
       cat({v3_head("V3BG"), v3_sub("DATA", 'r', "DATA", {2147483647, 2147483647, 2147483647}, {}, Rec().head(1, 1, 1).f4(1).framed()),
            v3_end()}),
       "V3BG", "Mismatch between Header dimensions on file and coefficient dimensions."},
      // Version-1 extents: a negative one, and a product that would wrap to 0 (an "empty" block).
      {"negative extents", re_extents({-1, -1, 1, 1, 1, 1, 1}), "NEGX", "E-Record length does not match its counts"},
      {"extents wrapping to 0", re_extents({65536, 65536, 65536, 65536, 1, 1, 1}), "NEGX",
       "E-Record length does not match its counts"},
      // A matrix record whose row and column ranges multiply past 8 bytes.
      {"matrix ranges past 8 bytes",
       cat({v1_head("MATX", "2R", "FULL", "x", {1, 1}),
            Rec().text("    ").i4(1).i4(1).i4(1).i4(-2147483647).i4(2147483647).i4(-2147483647).i4(2147483647).f4(1).framed()}),
       "MATX", "E-Record length does not match its counts"},
  };
  int k = 0;
  for (const Damaged& d : table) {
    const std::string leaf = "read" + std::to_string(++k) + ".har";
    expect_stop([&] {
      index_file(d.bytes, kUnit, leaf);
      // One value is what the version-1 headers declare, so for them the request itself fits and
      // the refusal has to come from the data record.
      read<float>(d.header, {1});
    }, 1, d.message, d.what);
    har_files::reset_for_tests();
    fio::testing::reset();
  }
}

TEST_F(HarFiles, RepeatedHeaderNameKeepsTheFirstAndWarns) {
  // The third name differs from the first in case only, which already counts as a repeat.
  const auto bytes = cat({v1_matrix_i("ABCD", "first", 1, 1, {1}), v1_matrix_i("XY12", "other", 1, 1, {2}),
                          v1_matrix_i("abcd", "second", 1, 1, {3})});
  index_file(bytes);
  EXPECT_EQ(names(), (std::vector<std::string>{"ABCD", "XY12", "abcd"}));  // the list a duplicate check reads
  // Asking for "abcd" gives 1, the value of "ABCD", and not 3: the later header is listed but a
  // lookup finds the first.
  EXPECT_EQ(read<std::int32_t>("abcd", {1}), (std::vector<std::int32_t>{1}));
  const std::string t = terminal();
  EXPECT_NE(t.find("This Header Array file contains two or more"), std::string::npos) << t;
  // The number in front is the place of the header on the file; "XY12" is the second, so the
  // repeated pair shows as 1 and 3.
  EXPECT_NE(t.find("       1                  ABCD"), std::string::npos) << t;
  EXPECT_NE(t.find("       3                  abcd"), std::string::npos) << t;
  EXPECT_NE(t.find("(Headers above are on file '"), std::string::npos) << t;
}

TEST_F(HarFiles, GeneratedNamesAndLookups) {
  index_file({});
  header_index_types::header_index_ptr h;
  // A name of more than four characters gets a made-up one for the name record, "X" and three
  // bytes that start at 128.
  har_files::get_header_index(kUnit, "LONGNAME", h, true);
  EXPECT_EQ(std::string(h->header_name.view()), std::string("X\x80\x80\x80"));
  har_files::get_header_index(kUnit, "ABC ", h, true);
  EXPECT_EQ(std::string(h->header_name.view()), "ABC");
  har_files::get_header_index(kUnit, "ANOTHERONE", h, true);
  // The last byte is 130 and not 129, although this is only the second long name: "ABC", added in
  // between, moves the number on as well.
  EXPECT_EQ(std::string(h->header_name.view()), std::string("X\x80\x80\x82"));
  EXPECT_EQ(names(), (std::vector<std::string>{"LONGNAME", "ABC", "ANOTHERONE"}));
  expect_stop([&] { har_files::get_header_index(kUnit, "NOPE", h, false); }, 1, "Header NOPE not on file");
  // Unit 99 was never indexed. That is an error of the calling program, status 4, while a header
  // missing from an indexed file is status 1.
  expect_stop([&] { har_files::file_has_header(99, "ABCD"); }, 4, "File not in index");
  expect_stop([&] { har_files::get_header_index(99, "ABCD", h, false); }, 4, "Unit not in Index");
}

TEST_F(HarFiles, IncompatibleTypesAndEmptyValues) {
  // Integers of a version-3 header with one record of two values, and a header of type 'v' with
  // extent 0 and no data block.
  index_file(cat({v3_sub_file("INTS", 'i', {2}, Rec().head(1, 2, 1).i4(7).i4(8).framed()),
                  v3_sub_file("NONE", 'v', {0}, {})}));
  EXPECT_EQ(read<float>("INTS", {2}), (std::vector<float>{7, 8}));
  // No array is registered for this header, and the call must still return normally.
  read_header_methods::read_header_data(kUnit, "NONE");  // no values: nothing read
  expect_stop([&] { read<str>("INTS", {2}); }, 1, "incompatible data types on file and demanded by user");
  index_file(cat({v3_sub_file("INTS", 'i', {2}, Rec().head(1, 2, 1).i4(7).i4(8).framed())}));
  // Drops the output of the first stop, so that the line looked for below can come only from the
  // second.
  cap.terminal.clear();
  // A stop arrives as a RunEnd exception. It is caught directly here because the text of interest
  // is a line printed before the stop; if no stop came, that line would be missing and the check
  // would fail.
  try {
    read<str>("INTS", {2});
  } catch (const RunEnd&) {
  }
  EXPECT_NE(terminal().find("   Can not read 4byte Integer into array of type String          "), std::string::npos)
      << terminal();
}

TEST_F(HarFiles, TransferCopiesEveryRecordAndIndexesTheCopy) {
  const auto first = v1_matrix_i("ONE ", "first", 1, 2, {1, 2});
  const auto last = v3_real("LASTHEADER", "last", {3}, {4, 5, 6});
  const auto in_bytes = cat({first, last});
  index_file(in_bytes, kUnit, "in.har");
  // The output also goes through index_file: the transfer needs a unit that is open and has an
  // index, even an empty one.
  index_file({}, 62, "out.har");
  // The headers are copied in the reverse of their order in the input, which shows that each copy
  // goes to the end of the output. The name is found in another case, but the copy keeps the
  // spelling on the file.
  read_header_methods::transfer_header("LastHeader", kUnit, 62);
  read_header_methods::transfer_header("ONE", kUnit, 62);
  EXPECT_EQ(names(62), (std::vector<std::string>{"LASTHEADER", "ONE"}));
  // Read through unit 62 without indexing it again, so the transfer itself must have entered the
  // copies in that index.
  EXPECT_EQ(read<float>("LASTHEADER", {3}, 62), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(read<std::int32_t>("ONE", {2}, 62), (std::vector<std::int32_t>{1, 2}));
  // Closed first so that everything written is on the disk when the bytes are compared.
  fio::close(62);
  // The output must be the original records unchanged, the long header with its "HNAM" part first
  // and then the version-1 header.
  EXPECT_EQ(file_bytes(dir.file("out.har")), std::string(reinterpret_cast<const char*>(last.data()), last.size()) +
                                                 std::string(reinterpret_cast<const char*>(first.data()), first.size()));
  // With the same unit as source and target the header is already there, which stops the transfer
  // instead of adding a second copy.
  expect_stop([&] { read_header_methods::transfer_header("ONE", kUnit, kUnit); }, 1,
              "Header already on Outfile upon transfer");
}

}  // namespace
