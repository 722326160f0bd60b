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

class HarFiles : public HarTest {
 protected:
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
    ASSERT_EQ(fio::open(unit, spec), 0);
    read_header_methods::create_har_file_index(unit);
  }
  std::vector<std::string> names(int unit = kUnit) {
    std::vector<std::string> out;
    for (const str& s : har_files::headers_on_file(unit)) out.emplace_back(s.view());
    return out;
  }
  template <typename T>
  std::vector<T> read(const std::string& header, std::vector<std::int32_t> dims, int unit = kUnit) {
    std::int64_t n = 1;
    for (auto d : dims) n *= d;
    std::vector<T> out(static_cast<std::size_t>(n));
    data_container_types::data_args a;
    auto v = har_walk::flat_view(out.data(), n);
    if constexpr (std::is_same_v<T, float>) a.rdat = v;
    if constexpr (std::is_same_v<T, double>) a.ddat = v;
    if constexpr (std::is_same_v<T, std::int32_t>) a.idat = v;
    if constexpr (std::is_same_v<T, str>) a.strdat = v;
    a.index = whole(dims);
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
  EXPECT_EQ(names(), (std::vector<std::string>{"CNAM", "INTS", "REAL", "COEF", "SPAR", "LongHeaderName", "VSTR"}));
  std::int64_t pos = -5;
  EXPECT_TRUE(har_files::file_has_header(kUnit, "CNAM", std::nullopt, &pos));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(har_files::file_has_header(kUnit, "cnam", "DATA", &pos));
  EXPECT_EQ(pos, -1);  // the DATA of a version-1 header has no key record
  EXPECT_FALSE(har_files::file_has_header(kUnit, "NONE", std::nullopt, &pos));
  EXPECT_EQ(pos, 0);

  EXPECT_EQ(read<str>("CNAM", {2}), (std::vector<str>{str("food"), str("mfg")}));
  EXPECT_EQ(read<std::int32_t>("INTS", {2, 3}), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(read<double>("REAL", {2, 2}), (std::vector<double>{1.5, -2.5, 3.5, 0.0}));
  EXPECT_EQ(read<float>("COEF", {2, 3}), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(read<std::int32_t>("SPAR", {4}), (std::vector<std::int32_t>{0, 9, 0, -1}));
  EXPECT_EQ(read<float>("LongHeaderName", {2, 2}), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(read<str>("VSTR", {2}), (std::vector<str>{str("alpha"), str("be")}));

  // Descriptive sub-headers: long name (70 characters as they stand), symbol name, sets.
  header_index_types::header_index_ptr coef;
  har_files::get_header_index(kUnit, "COEF", coef, false);
  header_info_types::header_info_ptr data = coef->hinfo_dict->get(str("DATA"));
  ASSERT_EQ(data->friends_list.size(), 3u);
  EXPECT_EQ(data->onfile_dim, (std::vector<std::int32_t>{2, 3}));  // know_dim: two dimensions
  header_info_types::header_info_ptr f;
  str key;
  header_index_types::get_header_friend_by_role(*coef, data->friends_list, "SymName", f, key);
  ASSERT_TRUE(f);
  EXPECT_EQ(std::string(trim_right(f->in_data.str_dat(1).view())), "CSHR");
  header_index_types::get_header_friend_by_role(*coef, data->friends_list, "SetElStruc", f, key);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->in_data.str_dat.size(), 4);
  EXPECT_EQ(std::string(f->in_data.str_dat(1).view()), "COM");
  header_info_types::header_info_ptr set = coef->hinfo_dict->get(f->in_data.str_dat(2));
  ASSERT_TRUE(set);
  EXPECT_EQ(std::string(set->role.view()), "ElementSet");
  EXPECT_EQ(std::string(set->in_data.str_dat(2).view()), "mfg");
  EXPECT_EQ(std::string(coef->hinfo_dict->get(f->in_data.str_dat(4))->role.view()), "IntegerSet");

  // The version-3 header is found by its full name and keeps its sub-header positions.
  header_index_types::header_index_ptr lh;
  har_files::get_header_index(kUnit, "longheadername", lh, false);
  EXPECT_EQ(lh->headerversion, 3);
  EXPECT_TRUE(har_files::file_has_header(kUnit, "LongHeaderName", "DATA", &pos));
  EXPECT_GT(pos, lh->pos);
}

TEST_F(HarFiles, EmptyFileAndOnlyDamagedRecords) {
  index_file({});
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(har_files::file_has_header(kUnit, "ABCD"));
  har_files::remove_har_file_index(kUnit);
  EXPECT_EQ(har_files::index, nullptr);  // the last unit gone
  fio::close(kUnit);
  expect_stop([&] { index_file(Rec().text("garbage!").framed(9, 9)); }, 1,
              "Not a header array file or corrupted file ");
}

}  // namespace
