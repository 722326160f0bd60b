// The coefficient-value work files on a small data job: which coefficients each kind holds, the
// "0007" header names, the Update Work file deleted after reading (kept with debug option 124), the
// UC5/6/7 file of updated values, the Interval Work file written twice, the old and current SLC
// files read (the current one left at its end for appending) and the refusals.
#include "runtime/runfiles/cv_work_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "har/header_queries.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/value_writer.hpp"
#include "tests/runtime/writer_fixture.hpp"

namespace {

using namespace writer_test;
using Names = std::vector<std::string>;

class CvWorkFiles : public WriterModel {
 protected:
  void SetUp() override {
    WriterModel::SetUp();
    using namespace jqxqcom1;
    csow(ST) = true;  // left out of the work files
    csow(MAP) = true;
    csiufm(IC) = "n";
    ErrorText e;
    xqalrd(3, e);
    numrd = 1;
  }
  void TearDown() override {
    xqdebg::debg[124] = 0;
    xqslc1::slcun = 0;
    kqbas1_variables::cmdfil = "";
    WriterModel::TearDown();
  }
  Names headers(std::int32_t u) {
    ErrorText e;
    std::int32_t n = 0;
    lsthd2(u, true, true, 0, "MMHEAD", TextArraySpan(), n, e);
    std::vector<FixedText<40>> heads(static_cast<std::size_t>(std::max(n, 1)));
    lsthd2(u, false, true, n, "MMHEAD", TextArraySpan(std::span<FixedText<40>>(heads)), n, e);
    Names out;
    for (std::int32_t i = 0; i < n; ++i) out.emplace_back(heads[static_cast<std::size_t>(i)].view().substr(0, 4));
    return out;
  }
  Names headers(const std::string& name) {
    std::int32_t u = open_header_file(name, false);
    Names n = headers(u);
    close(u);
    return n;
  }
  std::vector<float> values(const std::string& name, const std::string& h, std::string* lname = nullptr) {
    std::int32_t u = open_header_file(name, false);
    std::vector<float> v(10, 0.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> l;
    ErrorText e;
    getrvn(u, h, v, 10, 1, nr, nc, std::span<char>(l.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << h << ": " << e.trimmed();
    close(u);
    v.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    if (lname) *lname = l.trimmed();
    return v;
  }
  void rw(std::string_view act, std::string_view kind, std::int32_t unit, const std::string& name, std::int32_t ksint,
          bool& uwkop) {
    xqrwcv(act, kind, unit, name, ksint, 1, uwkop, false, errmes);
    EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
  }
  static void clear_values() {
    for (auto& r : reals) std::fill(r.begin(), r.end(), 0.0F);
    std::fill(ints[IC - 1].begin(), ints[IC - 1].end(), 0);
  }
  // Every selected coefficient holds the values the fixture gave it.
  static void expect_restored(const std::vector<std::int32_t>& except = {}) {
    for (std::int32_t c : {X, S, Y, UPD, N, Z}) {
      const bool kept = std::find(except.begin(), except.end(), c) == except.end();
      const float first = reals[static_cast<std::size_t>(c - 1)][0];
      EXPECT_EQ(first != 0.0F, kept) << "coefficient " << c;
    }
    EXPECT_EQ(reals[X - 1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
  }
  // Headers "0001".. of the selected coefficients, the CSCL flags and, for an old SLC file, the
  // READ orientations and long names; c_missing is flagged "n" and has no header.
  void write_slc(std::int32_t u, std::int32_t c_missing) {
    using namespace jqxqcom1;
    ErrorText e;
    std::vector<FixedText<1>> cscl;
    for (std::int32_t c = 1; c <= numcs; ++c) {
      cscl.emplace_back(c == c_missing ? "n" : "y");
      if (c == c_missing || csow(c) || cspostsim(c) == "y") continue;
      char h[16];
      std::snprintf(h, sizeof h, "%04d", c);
      xqwcuvv("cs", c, "har", u, h, csnam(c).view(), true, true, e);
    }
    putcv(u, "CSCL", TextArrayView(std::span<const FixedText<1>>(cscl)), numcs, 1, numcs, 1, "", e);
    const std::vector<FixedText<1>> rdtx{FixedText<1>("c")};
    const std::vector<FixedText<70>> rdln{FixedText<70>("Long name of the read")};
    putcv(u, "RDTX", TextArrayView(std::span<const FixedText<1>>(rdtx)), 1, 1, 1, 1, "", e);
    putcv(u, "RDLN", TextArrayView(std::span<const FixedText<70>>(rdln)), 1, 1, 1, 70, "", e);
    EXPECT_FALSE(is_error(e)) << e.trimmed();
  }
};

const Names kSelected{"0001", "0002", "0003", "0006", "0007", "0009", "0010"};

TEST_F(CvWorkFiles, UpdateWorkFileIsReadBackThenDeletedUnlessDebug124) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    xqdebg::debg[124] = keep ? 1 : 0;
    std::int32_t u = new_unit();
    bool uwkop = false;
    rw("w", "u", u, "model.uwk", 1, uwkop);
    EXPECT_TRUE(uwkop);
    const std::vector<std::int32_t> saved_ic = ints[IC - 1];
    clear_values();
    rw("r", "u", u, "model.uwk", 1, uwkop);
    EXPECT_FALSE(uwkop);
    expect_restored();
    EXPECT_EQ(ints[IC - 1], saved_ic);
    EXPECT_EQ(std::filesystem::exists("model.uwk"), keep);
    if (keep) {
      // Coefficient 7 under "0007" with its name as long name; no csow or post-simulation
      // coefficient.
      EXPECT_EQ(headers("model.uwk"), kSelected);
      std::string lname;
      EXPECT_EQ(values("model.uwk", "0007", &lname), (std::vector<float>{1, 2, 3}));
      EXPECT_EQ(lname, "UPD");
      std::filesystem::remove("model.uwk");
    }
    ErrorText e;
    kqunit("end", u, e);
  }
}

TEST_F(CvWorkFiles, Uc567FileHoldsTheUpdatedValuesOfUpdatedCoefficients) {
  kqbas1_variables::cmdfil = "sim.cmf";
  bool uwkop = false;
  xqrwcv("w", "U", 0, "", 2, 1, uwkop, false, errmes);
  EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
  EXPECT_NE(cap.out.find("(Writing the UC5/6/7 file.)"), std::string::npos);
  // The name is the one the extrapolation forms for multi-step calculation 1 of subinterval 2.
  FixedText<512> name;
  xqbas1::getucxfilename(1, 2, text_out(name), errmes);
  EXPECT_EQ(headers(std::string(name.trimmed())), Names{"0007"});  // PS has an update but is post-simulation
  EXPECT_EQ(values(std::string(name.trimmed()), "0007"), (std::vector<float>{11, 12, 13}));
}

// A UC5/6/7 file the system will not make (a full disk) stops the run as the user's error, not as
// an internal one.
TEST_F(CvWorkFiles, AUc567FileTheSystemWillNotMakeStopsTheRunAsTheUsersError) {
  kqbas1_variables::cmdfil = "sim.cmf";
  FixedText<512> name;
  xqbas1::getucxfilename(1, 2, text_out(name), errmes);
  fio::testing::fail_operations(fio::testing::Op::open, 1, 100, ENOSPC);
  bool uwkop = false;
  const int status = stops([&] { xqrwcv("w", "U", 0, "", 2, 1, uwkop, false, errmes); });
  fio::testing::fail_operations(fio::testing::Op::open, 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errmes.trimmed(), cat_text("E-Error opening UC567 file: ", name.trimmed()));
  EXPECT_EQ(out().find("internal program error"), std::string::npos) << out();
  EXPECT_FALSE(std::filesystem::exists(std::string(name.trimmed())));
}

// Each open of a work file or of the current SLC file refused by the system in turn (a full disk):
// the run stops as the user's error with the open's own message, never as an internal error. The
// current SLC file is opened twice, to read it and to go on writing it, each with its message.
TEST_F(CvWorkFiles, AnOpenTheSystemRefusesStopsTheRunAsTheUsersError) {
  struct Case {
    const char *act, *kind, *file;
    std::int32_t ksint;
    std::vector<std::string> messages;  // every one met as the opens fail in turn
  };
  const Case cases[] = {
      {"w", "u", "model.uwk", 1, {"E-Unable to open UW file"}},
      {"w", "b", "model.iwk", 2, {"E-Unable to open UW file"}},
      {"r", "b", "cur.slc", 1,
       {"E-Unable to re-open current SLC file", "E-Unable to open current SLC file for repositioning"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> met;
    for (int first = 1;; ++first) {
      SCOPED_TRACE(cat_text(c.file, ", open ", std::to_string(first), " refused"));
      ASSERT_LT(first, 50);
      const bool slc = std::string(c.kind) == "b";
      const std::int32_t u = slc ? open_header_file(c.file, true) : new_unit();
      if (std::string(c.file) == "cur.slc") {
        write_slc(u, Y);
        xqslc1::slcun = u;
      }
      cap.out.clear();
      errmes = "";
      fio::testing::fail_operations(fio::testing::Op::open, first, 100, ENOSPC);
      bool uwkop = false;
      const int status = stops([&] { xqrwcv(c.act, c.kind, u, c.file, c.ksint, 1, uwkop, false, errmes); });
      const int refused = fio::testing::failures_injected(fio::testing::Op::open);
      fio::testing::fail_operations(fio::testing::Op::open, 0);
      ErrorText e;
      clseq(u, "delete", e);
      std::int32_t unit = u;
      kqunit("end", unit, e);
      xqslc1::slcun = 0;
      std::filesystem::remove(c.file);
      if (refused == 0) {  // every open of the call passed
        EXPECT_EQ(status, -1) << errmes.trimmed();
        break;
      }
      EXPECT_EQ(status, 1) << errmes.trimmed() << "\n" << out();
      EXPECT_EQ(out().find("internal program error"), std::string::npos) << out();
      if (met.empty() || met.back() != errmes.trimmed()) met.emplace_back(errmes.trimmed());
    }
    EXPECT_EQ(met, c.messages) << c.file;
  }
}

TEST_F(CvWorkFiles, IntervalWorkFileHoldsOnlyTheLatestValues) {
  std::int32_t u = open_header_file("model.iwk", true);
  bool uwkop = false;
  rw("w", "b", u, "model.iwk", 2, uwkop);
  reals[X - 1] = {7, 8, 9, 10, 11, 12};
  rw("w", "b", u, "model.iwk", 3, uwkop);
  EXPECT_NE(cap.out.find("(Writing the Interval Work file.)"), std::string::npos);
  EXPECT_EQ(cap.out.find('\\'), std::string::npos) << "a line break was shown as text";
  ErrorText e;
  clnwhf(u, "keep", e);
  EXPECT_EQ(headers("model.iwk"), kSelected);
  EXPECT_EQ(values("model.iwk", "0001"), (std::vector<float>{7, 8, 9, 10, 11, 12}));
  // Read back as at the start of a later subinterval.
  const std::int32_t r = open_header_file("model.iwk", false);
  clear_values();
  rw("r", "b", r, "model.iwk", 3, uwkop);
  EXPECT_EQ(reals[X - 1], (std::vector<float>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(reals[Z - 1][0], 1001.0F);
  close(r);
}

TEST_F(CvWorkFiles, OldSlcFileRestoresReadTablesAndSkipsCoefficientsItLacks) {
  const std::int32_t w = open_header_file("old.slc", true);
  write_slc(w, Y);
  ErrorText e;
  clnwhf(w, "keep", e);
  std::int32_t u = open_header_file("old.slc", false);
  clear_values();
  bool uwkop = false;
  rw("r", "b", u, "old.slc", 1, uwkop);
  EXPECT_NE(cap.out.find("(Reading pre-sim values from the old SLC file.)"), std::string::npos);
  expect_restored({Y});  // flagged "n": neither read nor reported missing
  EXPECT_EQ(jqxqcom1::rdtxor(1), "c");
  EXPECT_EQ(jqxqcom1::rdlnm(1).trimmed(), "Long name of the read");
  close(u);
}

TEST_F(CvWorkFiles, CurrentSlcFileIsReadAndLeftAtItsEndForAppending) {
  std::int32_t u = open_header_file("cur.slc", true);
  write_slc(u, Y);
  xqslc1::slcun = u;
  clear_values();
  bool uwkop = false;
  rw("r", "b", u, "cur.slc", 1, uwkop);
  EXPECT_NE(cap.out.find("(Reading pre-sim values from the current SLC file.)"), std::string::npos);
  expect_restored({Y});
  // The SLC writer goes on appending on the same unit.
  ErrorText e;
  const std::vector<float> one{42};
  putrv(u, "ZZZZ", one, 1, 1, 1, 1, "", e);
  clnwhf(u, "keep", e);
  const Names all = headers("cur.slc");
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "ZZZZ");
  EXPECT_EQ(std::count(all.begin(), all.end(), "0001"), 1);
}

TEST_F(CvWorkFiles, Refusals) {
  struct Row {
    const char *act, *kind;
    std::int32_t ksint;
    const char* text;
  };
  const Row rows[] = {{"w", "x", 2, "E-Unexpected CFHTP: x"},
                      {"w", "b", 1, "E-Should not be called here"},
                      {"r", "U", 2, "E-Expect ACT=\"w\" when CFHTP=\"U\" but ACT=r"},
                      {"z", "u", 1, "E-Unexpected ACT"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    errmes = "";
    bool uwkop = false;
    EXPECT_NE(stops([&] { xqrwcv(row.act, row.kind, 0, "x.uwk", row.ksint, 1, uwkop, false, errmes); }), -1);
    EXPECT_EQ(errmes.trimmed(), row.text);
  }
}

}  // namespace
