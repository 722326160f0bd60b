// Data blocks through a file unit: written and read back, a truncated file, and the report's file name.
#include <gtest/gtest.h>

#include <numeric>

#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/har_unit_stream.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace har_test;

namespace {

class UnitBlocks : public HarTest {
 protected:
  void TearDown() override {
    fio::testing::reset();
    HarTest::TearDown();
  }
  void open(const std::string& name, fio::Status st) {
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = st;
    spec.access = fio::Access::stream;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(kUnit, spec), 0);
  }
  static constexpr int kUnit = 77;
  ScratchDir dir;
};

TEST_F(UnitBlocks, WrittenThenReadBackThroughTheFile) {
  const std::string name = dir.file("a.har");
  std::vector<double> v(9000);
  std::iota(v.begin(), v.end(), 0.5);
  open(name, fio::Status::replace);
  {
    har_io::UnitStream s(kUnit);
    auto ix = whole({90, 100});
    har_data_write_d_d::write_header_d_d(s, har_walk::flat_view(v.data(), 9000), *ix, 9000, false);
    auto ix2 = whole({90, 100});
    har_data_write_d_d::write_header_d_d(s, har_walk::flat_view(v.data(), 9000), *ix2, 9000, true);
  }
  fio::close(kUnit);
  open(name, fio::Status::old);
  har_io::UnitStream s(kUnit);
  for (bool sparse : {false, true}) {
    std::vector<float> back(9000);
    auto ix = whole({9000});
    har_data_write_d_r::read_header_d_r(s, har_walk::flat_view(back.data(), 9000), *ix, sparse);
    EXPECT_EQ(back[8999], 8999.5f);
    EXPECT_EQ(back[1], 1.5f);
  }
  EXPECT_EQ(s.remaining(), 0);
}

TEST_F(UnitBlocks, TruncatedFileIsReportedWithItsName) {
  const std::string name = dir.file("cut.har");
  const auto bytes = Rec().head(1, 4, 1).f4(1).f4(2).f4(3).f4(4).framed();
  make_file(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 5));
  open(name, fio::Status::old);
  read_write_error_handler::set_error_info(kUnit, "XY");
  har_io::UnitStream s(kUnit);
  std::vector<float> out(4);
  auto ix = whole({4});
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s, har_walk::flat_view(out.data(), 4), *ix, false); }, 1,
              "E-End of file during read");
  read_write_error_handler::set_error_info(kUnit, "XY");
  s.seek(1);
  ix = whole({4});
  // The header goes on a line of its own after a long name (the scratch folder may be of any length).
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s, har_walk::flat_view(out.data(), 4), *ix, false); }, 1,
              "at header \"XY\"");
  EXPECT_NE(terminal().find("reading file \"" + name + "\""), std::string::npos) << terminal();
  // The closure-only run lets error_stop return; the read of a damaged file stops all the same.
  s.seek(1);
  ix = whole({4});
  termination_types::activate_error_handling("xqvqen1clos");
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s, har_walk::flat_view(out.data(), 4), *ix, false); }, 1,
              "E-End of file during read");
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(file_bytes(name).size(), bytes.size() - 5);  // the input is untouched
}

}  // namespace
