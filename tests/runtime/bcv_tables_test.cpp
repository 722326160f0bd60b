// The set information of a BCV file made through the header array layer: the counts and the
// compatibility refusal, the set and subset tables with either length of "SSMS", the subset map
// sized by the file's own count, the refusals of an old or short file, and the set elements.
#include "runtime/runfiles/bcv_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/set_records.hpp"
#include "har/typed_headers.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc6.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using T12 = FixedText<12>;
using T1 = FixedText<1>;

// The file: sets COM (3, elements known), REG (2, known), NUM (4, unknown); subsets 2 of them.
struct BcvFile {
  std::int32_t vrno = 6;  // 0: no "VRNO"
  std::int32_t nssms = 2;  // items of "SSMS": numss or numss + 1
  bool elst_short = false;  // "ELST" one item short (then no element headers)
  std::vector<std::int32_t> ssz{3, 2, 4};   // "SSZ "
  std::vector<std::int32_t> szub{3, 2, 9};  // "SZUB"
  std::vector<std::int32_t> ssmp{2, 3, 1};  // "SSMP"
};

class BcvTables : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    tables_reset_for_tests();
    model(3, 2, 10);
  }
  void TearDown() override {
    tables_reset_for_tests();
    UnitsTest::TearDown();
  }
  // The model's tables before the file is read: numst sets, numss subsets, room for dssmp map
  // entries of which none is in use yet.
  void model(std::int32_t numst, std::int32_t numss, std::int64_t dssmp) {
    using namespace jqxqcom1;
    tables_reset_for_tests();
    ErrorText e;
    allst("p", 6, e);
    allss("p", 6, e);
    vqinc6::allssm("p", dssmp, e);
    vqinc6::nssmp = 0;
    jqxqcom1::numst = numst;
    jqxqcom1::numss = numss;
  }
  std::int32_t write(const BcvFile& f) {
    ErrorText e;
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "model.slc", "new", "header", ok, e);
    EXPECT_TRUE(ok);
    auto ints = [&](const char* h, std::vector<std::int32_t> v) {
      putiv(u, h, v, static_cast<std::int32_t>(v.size()), 1, static_cast<std::int32_t>(v.size()), 1, "", e);
    };
    auto texts = [&](const char* h, const std::vector<std::string>& v, std::int32_t len) {
      std::vector<T12> t(v.begin(), v.end());
      putcv(u, h, TextArrayView(std::span<const T12>(t)), static_cast<std::int32_t>(t.size()), 1,
            static_cast<std::int32_t>(t.size()), len, "", e);
    };
    // The write-type record first, as on every Solution Coefficients file.
    std::array<char, 2> wt{'h', 'a'};
    kqflwt("wr", u, wt, e);
    if (f.vrno > 0) ints("VRNO", {f.vrno});
    ints("SSZ ", f.ssz);
    ints("SZUB", f.szub);
    ints("SIST", {7, 8, 9});
    texts("STNM", {"COM", "REG", "NUM"}, 12);
    texts("STTP", {"n", "n", "i"}, 1);
    ints("SSIO", {0, 5});
    ints("SSMP", f.ssmp);
    ints("SSMS", f.nssms == 3 ? std::vector<std::int32_t>{1, 3, 4} : std::vector<std::int32_t>{1, 3});
    ints("SSLS", {2, 3});
    ints("SSBS", {1, 1});
    if (f.elst_short) {
      texts("ELST", {"k", "k"}, 1);
    } else {
      const std::vector<T1> status{T1("k"), T1("k"), T1("u")};
      const std::vector<T12> stel{T12("food"), T12("mfg"), T12("svc"), T12("north"), T12("south")};
      const std::vector<std::int32_t> sizes{3, 2, 4}, elad{1, 4, 0};
      const std::vector<T1> post{T1("n"), T1("n"), T1("n")};
      wrstel(u, "ha", 3, 3, sizes, TextArrayView(std::span<const T1>(status)), 5,
             TextArrayView(std::span<const T12>(stel)), false, false, 3, TextArrayView(std::span<const T1>(post)),
             true, elad, sizes, e);
    }
    EXPECT_FALSE(is_error(e)) << e.trimmed();
    clnwhf(u, "keep", e);
    opflpn(u, "model.slc", "old", "header", ok, e);
    EXPECT_TRUE(ok);
    return u;
  }
  std::int32_t read_tables(std::int32_t u, bool echo1 = false) {
    tempszub.assign(6, 0);
    std::int32_t neltf = -1;
    xqrtb1(u, 3, tempszub, echo1, neltf, errmes);
    return neltf;
  }
  void close_unit(std::int32_t u) {
    ErrorText e;
    clseq(u, "keep", e);
    kqunit("end", u, e);
  }
  std::vector<std::int32_t> tempszub;
};

TEST_F(BcvTables, CountsAndTheCompatibilityOfTheModel) {
  struct Row {
    std::int32_t numst, numss;
    bool passes;
    std::vector<std::string> shown, not_shown;
  };
  const std::string sets = " The BCV file has 3 sets but the model has 4.";
  const std::string subsets = " The BCV file has 2 subsets but the model has 3.";
  const Row rows[] = {
      {2, 2, true, {}, {"not compatible"}},  // one set more on the file passes
      {3, 2, true, {}, {"not compatible"}},
      {3, 3, false,
       {" \n  The BCV file you are reading is not compatible the model Auxiliary files.\n", subsets,
        " \n  Rerun this, creating the Equations and BCV files from scratch.\n  \n"},
       {sets}},
      {4, 2, false, {sets}, {subsets}},
      {4, 3, false, {sets, subsets}, {}},
  };
  const std::int32_t u = write({});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.numst) + " sets, " + std::to_string(row.numss) + " subsets");
    cap.terminal.clear();
    cap.out.clear();
    errmes = "";
    std::int32_t numstf = 0, numssf = 0, nssmpf = 0;
    const int status = stops([&] { xqntb1(u, row.numst, row.numss, numstf, numssf, nssmpf, errmes); });
    EXPECT_EQ(status == -1, row.passes);
    EXPECT_EQ(numstf, 3);
    EXPECT_EQ(numssf, 2);
    EXPECT_EQ(nssmpf, 3);
    if (!row.passes) {
      EXPECT_EQ(errmes.trimmed(), "E-Incompatible BCV file");
    }
    for (const auto& s : row.shown) EXPECT_NE(cap.out.find(s), std::string::npos) << s << "\n" << cap.out;
    for (const auto& s : row.not_shown) EXPECT_EQ(cap.out.find(s), std::string::npos) << s;
  }
}

// A count that sizes the set or subset tables past the integers its file holds is a damaged file.
TEST_F(BcvTables, CountsPastTheFileStopAsADamagedFile) {
  const std::pair<const char*, const char*> rows[] = {{"SSZ ", "SSZ"}, {"SSIO", "SSIO"}, {"SSMP", "SSMP"}};
  for (const auto& [header, count] : rows) {
    SCOPED_TRACE(header);
    std::vector<std::vector<std::byte>> parts;
    for (const char* h : {"SSZ ", "SSIO", "SSMP"})
      parts.push_back(std::string(h) == header ? har_test::v1_head(h, "2I", "FULL", "", {2000000000, 1})
                                               : har_test::v1_matrix_i(h, "", 3, 1, {1, 2, 3}));
    parts.push_back(har_test::v1_matrix_i("LAST", "", 1, 1, {1}));
    std::string bytes;
    for (const auto& p : parts) bytes.append(reinterpret_cast<const char*>(p.data()), p.size());
    make_file("damaged.slc", bytes);
    std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "damaged.slc", "old", "header", ok, errmes);
    ASSERT_TRUE(ok);
    cap.out.clear();
    std::int32_t numstf = 0, numssf = 0, nssmpf = 0;
    EXPECT_EQ(stops([&] { xqntb1(u, 3, 2, numstf, numssf, nssmpf, errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), cat_text("E-Damaged BCV file: ", count, " 2000000000"));
    kqunit("end", u, errmes);
    errmes = "";
  }
}

// A file that is no header array file (an empty one) has no counts: the old file's note and status 1.
TEST_F(BcvTables, AFileThatIsNoHeaderArrayFileCannotBeUsed) {
  make_file("empty.slc", "");
  const std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "empty.slc", "old", "unformatted", ok, errmes);
  ASSERT_TRUE(ok);
  std::int32_t numstf = 0, numssf = 0, nssmpf = 0;
  EXPECT_EQ(stops([&] { xqntb1(u, 3, 2, numstf, numssf, nssmpf, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Not current BCV file");
  EXPECT_NE(cap.out.find("  %% This BCV file cannot be used."), std::string::npos) << cap.out;
  errmes = "";
  EXPECT_EQ(stops([&] { read_tables(u); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Not current BCV file");
  close_unit(u);
}

TEST_F(BcvTables, ReadsTheTablesWithEitherLengthOfSsms) {
  using namespace jqxqcom1;
  for (const std::int32_t nssms : {2, 3}) {
    SCOPED_TRACE(nssms);
    model(3, 2, 10);
    const std::int32_t u = write({.nssms = nssms});
    ErrorText e;
    kqseha("on", e);
    EXPECT_EQ(read_tables(u), 5);  // COM and REG are known; NUM adds nothing
    EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
    EXPECT_EQ((std::vector<std::int32_t>{ssz(1), ssz(2), ssz(3)}), (std::vector<std::int32_t>{3, 2, 4}));
    EXPECT_EQ((std::vector<std::int32_t>(tempszub.begin(), tempszub.begin() + 3)), (std::vector<std::int32_t>{3, 2, 9}));
    EXPECT_EQ((std::vector<std::int32_t>{stist(1), stist(2), stist(3)}), (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_EQ(stnam(3).trimmed(), "NUM");
    EXPECT_EQ(sttp(3), "i");
    // The map is sized by the file, not by the model's count (0 before the read).
    EXPECT_EQ(vqinc6::nssmp, 3);
    EXPECT_EQ((std::vector<std::int64_t>{vqinc6::ssmp(1), vqinc6::ssmp(2), vqinc6::ssmp(3)}),
              (std::vector<std::int64_t>{2, 3, 1}));
    EXPECT_EQ((std::vector<std::int64_t>{ssmpst(1), ssmpst(2), ssmpst(3)}), (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(ssios(2), 5);
    EXPECT_EQ((std::vector<std::int32_t>{ssltsn(1), ssltsn(2), ssbgsn(1), ssbgsn(2)}),
              (std::vector<std::int32_t>{2, 3, 1, 1}));
    EXPECT_EQ((std::vector<std::string>{std::string(stelst(1).view()), std::string(stelst(2).view()),
                                        std::string(stelst(3).view())}),
              (std::vector<std::string>{"k", "k", "u"}));
    // The header echo is left as echo1 says, whatever it was before.
    FixedText<5> eha;
    kqeha(eha, e);
    EXPECT_EQ(eha.trimmed(), "off");
    close_unit(u);
  }
}

TEST_F(BcvTables, RefusesOldShortAndOversizedFiles) {
  struct Row {
    BcvFile file;
    std::int64_t dssmp;
    std::string text;
    bool note;  // the two-line note of an old file
    int status = 1;
  };
  const Row rows[] = {
      {{.vrno = 0}, 10, "E-Not current BCV file", true},
      {{.vrno = 5}, 10, "E-Not current BCV file", true},
      // A per-set header of another length than "SSZ ", a size past the file's bound for it, a
      // negative size of a set of the simulation: a damaged file.
      {{.elst_short = true}, 10, "E-Damaged BCV file: ELST 2", false},
      {{.szub = {3, 2}}, 10, "E-Damaged BCV file: SZUB 2", false},
      {{.ssz = {3, 2, 10}}, 10, "E-Damaged BCV file: SSZ 10", false},
      {{.ssz = {3, -1, 4}}, 10, "E-Damaged BCV file: SSZ -1", false},
      // A map entry that is no position in a set (0 is room the map keeps).
      {{.ssmp = {2, INT32_MIN, 1}}, 10, "E-Damaged BCV file: SSMP -2147483648", false},
      {{.ssmp = {2, 10, 1}}, 10, "E-Damaged BCV file: SSMP 10", false},
      {{}, 2, "E-DSSMP problem", false, 4},  // the file's map does not fit the room kept for it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    model(3, 2, row.dssmp);
    cap.terminal.clear();
    cap.out.clear();
    errmes = "";
    const std::int32_t u = write(row.file);
    EXPECT_EQ(stops([&] { read_tables(u); }), row.status);
    EXPECT_EQ(errmes.trimmed(), row.text);
    const bool note = cap.out.find(" \n  %% This BCV file cannot be used. It must have been\n   written by a different release") !=
                          std::string::npos &&
                      cap.out.find(" Rerun this program and create new Equations/BCV files.") != std::string::npos;
    EXPECT_EQ(note, row.note) << cap.out;
    close_unit(u);
  }
}

// A file written before the post-simulation passes holds -1 for the size of a post-simulation set.
TEST_F(BcvTables, APostSimulationSetOfTheModelMayBeOfUnknownSize) {
  jqxqcom1::stpostsim(2) = "y";
  const std::int32_t u = write({.ssz = {3, -1, 4}});
  EXPECT_EQ(stops([&] { read_tables(u); }), -1) << errmes.trimmed();
  EXPECT_EQ(jqxqcom1::ssz(2), -1);
  close_unit(u);
}

TEST_F(BcvTables, ReadsTheSetElements) {
  const std::int32_t u = write({});
  read_tables(u);
  ASSERT_FALSE(is_error(errmes)) << errmes.trimmed();
  std::vector<T12> stel(8);
  std::vector<T1> stelst(6);
  std::vector<std::int32_t> elad(6, 0);
  const std::vector<std::int32_t> ssz{3, 2, 4};
  xqrtb2(u, 6, 3, ssz, ssz, elad, TextArraySpan(std::span<T1>(stelst)), 8, TextArraySpan(std::span<T12>(stel)), false,
         errmes);
  EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
  EXPECT_EQ(stel[0].trimmed(), "food");
  EXPECT_EQ(stel[4].trimmed(), "south");
  EXPECT_EQ(elad[0], 1);
  EXPECT_EQ(elad[1], 4);
  EXPECT_EQ(stelst[2], "u");
  close_unit(u);
}

}  // namespace
