// Tests of the direct-access work vectors: the records written, round trips in both precisions, and
// the checks of the reader (sizes, counters, overlapping vectors, a start record past the end).
#include "har/direct_vectors.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "har/record_stream.hpp"
#include "tests/har/record_files.hpp"

namespace {

class DirectVectors : public har_test::RecordFiles {
 protected:
  ErrorText e;
  std::int32_t work_file(const std::string& name, std::int32_t recl) {
    return open_unit(name, fio::Status::replace, fio::Access::direct, recl);
  }
  // KREC, then NHERE and START of a data record (or N of the head record).
  struct Head {
    std::int64_t krec, n_or_nhere, start;
  };
  Head head_of(std::int32_t u, std::int64_t rec, bool data) {
    std::vector<std::byte> b(data ? 20 : 16);
    EXPECT_EQ(fio::read_direct(u, rec, b), 0);
    if (!data) return {har_io::get_le<std::int64_t>(b, 0), har_io::get_le<std::int64_t>(b, 8), 0};
    return {har_io::get_le<std::int64_t>(b, 0), har_io::get_le<std::int32_t>(b, 8), har_io::get_le<std::int64_t>(b, 12)};
  }
  void write_single(std::int32_t u, std::int64_t dirst, const std::vector<float>& v) {
    const auto n = static_cast<std::int64_t>(v.size());
    wrvda(u, dirst, n, true, n, v, false, 0, {}, e);
  }
};

TEST_F(DirectVectors, RecordsOfTheLayout) {
  const std::int32_t u = work_file("w.dat", 800);
  write_single(u, 1, std::vector<float>(181, 2.5f));
  write_single(u, 4, std::vector<float>(180, 1.0f));
  write_single(u, 6, {});
  struct Want {
    std::int64_t rec;
    bool data;
    std::int64_t krec, n, start;
  } want[] = {
      {1, false, 3, 181, 0}, {2, true, 2, 180, 1},  {3, true, 1, 1, 181}, {4, false, 2, 180, 0},
      {5, true, 1, 180, 1},  {6, false, 2, 0, 0},   {7, true, 1, 0, 1},
  };
  for (const Want& w : want) {
    const Head h = head_of(u, w.rec, w.data);
    EXPECT_EQ(h.krec, w.krec) << w.rec;
    EXPECT_EQ(h.n_or_nhere, w.n) << w.rec;
    EXPECT_EQ(h.start, w.start) << w.rec;
  }
}

TEST_F(DirectVectors, RoundTripsInBothPrecisions) {
  for (bool single : {true, false}) {
    for (std::int64_t n : {0, 1, 180, 181, 500}) {
      SCOPED_TRACE(std::string(single ? "single " : "double ") + std::to_string(n));
      const std::int32_t u = work_file("rt.dat", single ? 800 : 1600);
      std::vector<float> fs(static_cast<std::size_t>(n));
      std::vector<double> ds(static_cast<std::size_t>(n));
      std::iota(fs.begin(), fs.end(), 0.5f);
      std::iota(ds.begin(), ds.end(), 1.0 / 3.0);
      // Another vector first, so that this one starts at record 3.
      const std::vector<float> other{9.0f};
      const std::vector<double> other_d{9.0};
      wrvda(u, 1, 1, single, 1, other, !single, 1, other_d, e);
      wrvda(u, 3, n, single, n, fs, !single, n, ds, e);
      std::vector<float> fb(static_cast<std::size_t>(n), -1.0f);
      std::vector<double> db(static_cast<std::size_t>(n), -1.0);
      rdvda(u, 3, n, single, n, fb, !single, n, db, e);
      EXPECT_FALSE(is_error(e)) << e.view();
      if (single) {
        EXPECT_EQ(fb, fs);
      } else {
        EXPECT_EQ(db, ds);
      }
      fio::close(u);
    }
  }
}

TEST_F(DirectVectors, ReaderAndWriterChecks) {
  const std::int32_t u = work_file("chk.dat", 800);
  write_single(u, 1, std::vector<float>(181, 1.0f));  // records 1 to 3
  std::vector<float> v(180);
  expect_stop([&] { ErrorText e; rdvda(u, 1, 180, true, 180, v, false, 0, {}, e); }, 4,
              "E-Expect TotalNumHere=TotalSizeVectorToRead");
  EXPECT_TRUE(said("TotalNumHere=181, TotalSizeVectorToRead=180")) << terminal();
  std::vector<float> w(181);
  // A start record past the file's records is refused before reading.
  expect_stop([&] { ErrorText e; rdvda(u, 4, 181, true, 181, w, false, 0, {}, e); }, 4,
              "E-Start record 4 outside the 3 records of the file");
  expect_stop([&] { ErrorText e; rdvda(u, 0, 181, true, 181, w, false, 0, {}, e); }, 4, "E-Start record 0");
  // Both vectors or neither; a declared size other than N.
  std::vector<double> d(181);
  expect_stop([&] { ErrorText e; rdvda(u, 1, 181, true, 181, w, true, 181, d, e); }, 4, "E-Error specifying logicals");
  expect_stop([&] { ErrorText e; rdvda(u, 1, 181, false, 181, w, false, 181, d, e); }, 4,
              "E-Error specifying logicals");
  expect_stop([&] { ErrorText e; rdvda(u, 1, 181, false, 0, w, true, 180, d, e); }, 4, "E-Size error, double case");
  const std::int32_t fresh = work_file("none.dat", 800);
  expect_stop([&] { ErrorText e; wrvda(fresh, 1, 181, true, 181, w, true, 181, d, e); }, 4,
              "E-Error specifying logicals");
  expect_stop([&] { ErrorText e; wrvda(fresh, 1, 181, true, 180, w, false, 0, {}, e); }, 4,
              "E-Size error, single case");
  EXPECT_EQ(fio::inquire_unit(fresh).size, 0);  // nothing was written

  // A second vector written over the first one's records: the counters no longer follow.
  write_single(u, 1, std::vector<float>(400, 1.0f));  // head 1, data 2 to 4
  write_single(u, 2, std::vector<float>(10, 2.0f));   // head 2, data 3
  std::vector<float> big(400);
  expect_stop([&] { ErrorText e; rdvda(u, 1, 400, true, 400, big, false, 0, {}, e); }, 4,
              "E-Expect KREC to decrease by 1");
}

}  // namespace
