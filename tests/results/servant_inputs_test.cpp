// The master's files for a servant written by xqwfsl and read back as the servant reads them
// (xqrjsl, xqrssl, xqresl); the master's own files open again in place afterwards.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/any_version_headers.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "results/servant_inputs.hpp"
#include "results/shocks.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/header_patch.hpp"
#include "tests/results/condensed_fixture.hpp"

namespace {
namespace fs = std::filesystem;

class ServantInputs : public CondensedModelTest {
 protected:
  void SetUp() override {
    CondensedModelTest::SetUp();
    using namespace jqxqcom1;
    // The subset maps and READ statements in the tables the servant files carry.
    vqinc1::tpstel = static_cast<std::int32_t>(stel.size());
    vqinc6::allssm("p", static_cast<std::int64_t>(ssmp4.size()), errmes);
    for (std::size_t k = 0; k < ssmp4.size(); ++k) vqinc6::ssmp(static_cast<std::int64_t>(k + 1)) = ssmp4[k];
    vqinc6::nssmp = static_cast<std::int64_t>(ssmp4.size());
    for (std::int32_t k = 1; k <= numss + 1; ++k) ssmpst(k) = ssmpst4[static_cast<std::size_t>(k - 1)];
    for (std::int32_t k = 1; k <= numss; ++k) ssios(k) = ssios4[static_cast<std::size_t>(k - 1)];
    mmnrd = numrd = 2;
    rdtxor = FArray<FixedText<1>, 1>(2);
    rdlnm = FArray<FixedText<70>, 1>(2);
    rdtxor(1) = "r";
    rdtxor(2) = "c";
    rdlnm(1) = "first read";
    rdlnm(2) = "second read";
    // The first-step results: calculation 1's from the cumulative results, 3's from its own block.
    vqinc1::totrow = 3;
    vqinc5::mmnrow = 3;
    vqinc5::mbncol = vqinc5::tbcol = 3;
    vqinc5::mmsbt = 0;
    vqinc5::nsubto = 0;
    vqinc5::cumcol = FArray<float, 2>(3, 1);
    vqinc5::mstsol = FArray<float, 3>(3, 1, 3);
    for (std::int32_t i = 1; i <= 3; ++i) {
      vqinc5::cumcol(i, 1) = static_cast<float>(i);
      vqinc5::mstsol(i, 1, 3) = static_cast<float>(100 + i);
    }
    // The servant directories.
    mslave::ismaster = true;
    mslave_methods::masterslavefilenames("xq", "case.sl4", errmes);
    for (int k = 1; k <= 3; ++k) kqmkdir(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed(), errmes);
    mslave::dokmstslbyslave[3] = true;
  }
  // A new file on a new unit: a header array file with one header, or an unformatted one with one record.
  std::int32_t master_file(const std::string& name, bool header) {
    std::int32_t unit = new_unit();
    bool ok = false;
    opflpn(unit, name, "new", header ? "header" : "unformatted", ok, errmes);
    EXPECT_TRUE(ok) << name;
    if (header) {
      const std::array<std::int32_t, 1> v{7};
      putiv(unit, "ONE ", v, 1, 1, 1, 1, "one", errmes);
    } else {
      const std::array<std::byte, 4> rec{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
      fio::write_record(unit, rec);
    }
    return unit;
  }
  // The master's SWK work file with the shocks and closure of the made-up model.
  std::int32_t shock_file() {
    EXPECT_TRUE(read("shock p = 1 0 3 ;\nshock qo 4 9 = 7 8 ;")) << out();
    std::int32_t swkun = new_unit();
    bool ok = false;
    opflpn(swkun, "run.swk", "new", "unformatted", ok, errmes);
    std::int32_t lfnowr = 0;
    FixedText<1> lffowr;
    xqshk("xq", swkun, true, 3, 1, 41, false, 1, false, true, lfnowr, text_out(lffowr), 0, 1, true, false, false,
          errmes);
    return swkun;
  }
  // The master's open files that xqwfsl copies for a servant.
  struct MasterUnits {
    std::int32_t swk, slc, axs, axt, pwk;
  };
  MasterUnits master_files() {
    MasterUnits u{};
    u.swk = shock_file();
    make_file("master.cmf", "! the Command file\n");
    kqbas1_variables::cmdfil = "master.cmf";
    u.slc = master_file("run.slc", true);
    u.axs = master_file("fenmor.axs", false);
    u.axt = master_file("fenmor.axt", true);
    u.pwk = master_file("run.pwk", false);
    return u;
  }
  // xqwfsl for subinterval 2 (its third attempt) with these fractions of the whole simulation: how the
  // run ends (-1 when it goes on).
  int write_servant_files(const MasterUnits& u, double sidone, double silen, double sitot) {
    return stops([&] {
      xqwfsl("xq", "master.cmf", u.swk, 0, false, true, u.slc, "run.slc", false, 0, false, 0, false, 0, u.pwk, u.axs,
             u.axt, 2, 3, sidone, silen, sitot, 0.3f, true, true, 17, 100, 200, 300, false, true, errmes);
    });
  }
};

TEST_F(ServantInputs, WrittenByTheMasterAndReadBackByTheServant) {
  const MasterUnits units = master_files();
  const std::int32_t slcun = units.slc, axsun = units.axs, axtun = units.axt, pwkun = units.pwk;
  xqpiv2lh2::piv2lh2valid = true;
  ASSERT_EQ(write_servant_files(units, 0.25, 0.5, 0.75), -1) << out();
  // Only the directory of the calculation handed out receives files.
  EXPECT_TRUE(fs::is_empty(mslave::slaveworkdir[1].trimmed()));
  EXPECT_TRUE(fs::is_empty(mslave::slaveworkdir[2].trimmed()));
  for (const char* f : {"servant-set.ms0", "servant-job.ms0", "servant-slc.ms0", "servant-cmf.cmf", "servant-xs.axs",
                        "servant-xt.axt", "servant-output.swk", "servant-output.pwk"})
    EXPECT_TRUE(fs::exists(std::string("case-ms3/") + f)) << f;
  EXPECT_EQ(file_bytes("case-ms3/servant-cmf.cmf"), "! the Command file\n");
  EXPECT_EQ(file_bytes("case-ms3/servant-output.pwk"), file_bytes("run.pwk"));
  // The master's files are open again: the SLC file takes a further header at its end.
  for (const std::int32_t u : {slcun, axsun, axtun, pwkun}) EXPECT_TRUE(fio::is_connected(u)) << u;
  const std::array<std::int32_t, 1> two{2};
  putiv(slcun, "TWO ", two, 1, 1, 1, 1, "two", errmes);
  clnwhf(slcun, "keep", errmes);
  {
    std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "run.slc", "old", "header", ok, errmes);
    ASSERT_TRUE(ok);
    std::array<std::int32_t, 1> v{};
    FixedText<80> lname;
    getimc(u, "ONE ", v, 1, 1, 1, 1, text_out(lname), errmes);
    EXPECT_EQ(v[0], 7);
    getimc(u, "TWO ", v, 1, 1, 1, 1, text_out(lname), errmes);
    EXPECT_EQ(v[0], 2);
    clseq(u, "keep", errmes);
  }

  // The servant's side, in this process: its names are those of the third directory.
  const auto saved_stel = vqinc3::stel;
  const auto saved_ssz = jqxqcom1::ssz;
  const std::vector<std::int32_t> excmp_before = {6, 3, 1, 12, 0, 2};
  mslave::isslave = true;
  mslave::thisslavekmstsl = 3;
  mslave::thisslavejobinfofile = mslave::slavejobinfofile[3];
  mslave::thisslavesetinfofile = mslave::slavesetinfofile[3];
  std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, m1 = 0, m2 = 0, m3 = 0;
  double sidone = 0, silen = 0, sitot = 0;
  bool use48 = false, cpdoac = true, psp1 = false;
  auto job = [&](std::string_view action) {
    return stops([&] {
      xqrjsl(action, 3, ksint, ksinta, sidone, silen, sitot, lhsnz1, use48, m1, m2, m3, cpdoac, psp1, errmes);
    });
  };
  vqinc5::cumcol = FArray<float, 2>(3, 1);
  xqpiv2lh2::piv2lh2valid = false;
  for (const char* action : {"psp1", "cmffile", "rest"}) ASSERT_EQ(job(action), -1) << action << out();
  EXPECT_TRUE(psp1);
  EXPECT_EQ(mslave::mastercmffile.trimmed(), "master.cmf");
  EXPECT_EQ(ksint, 2);
  EXPECT_EQ(ksinta, 3);
  EXPECT_EQ(sidone, 0.25);
  EXPECT_EQ(silen, 0.5);
  EXPECT_EQ(sitot, 0.75);
  EXPECT_FALSE(cpdoac);
  EXPECT_TRUE(use48);
  EXPECT_EQ(lhsnz1, 17);
  EXPECT_EQ(m1, 100);
  EXPECT_EQ(m2, 200);
  EXPECT_EQ(m3, 300);
  EXPECT_TRUE(xqpiv2lh2::piv2lh2valid);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(vqinc5::cumcol(i, 1), static_cast<float>(100 + i));
  EXPECT_EQ(job("other"), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected ACTION: other");

  // Sets and subsets.
  for (std::int32_t s = 1; s <= jqxqcom1::numst; ++s) jqxqcom1::ssz(s) = -1;
  for (std::int32_t k = 1; k <= vqinc3::mmel; ++k) vqinc3::stel(k) = "";
  vqinc6::allssm("d", 1, errmes);
  jqxqcom1::rdlnm(2) = "";
  ASSERT_EQ(stops([&] { xqrssl(errmes); }), -1) << out();
  for (std::int32_t s = 1; s <= jqxqcom1::numst; ++s) EXPECT_EQ(jqxqcom1::ssz(s), saved_ssz(s)) << s;
  for (std::int32_t k = 1; k <= vqinc1::tpstel; ++k) EXPECT_EQ(vqinc3::stel(k), saved_stel(k)) << k;
  EXPECT_EQ(vqinc6::nssmp, 4);
  for (std::int64_t k = 1; k <= 4; ++k) EXPECT_EQ(vqinc6::ssmp(k), ssmp4[static_cast<std::size_t>(k - 1)]);
  EXPECT_EQ(jqxqcom1::ssios(3), 2);
  EXPECT_EQ(jqxqcom1::ssmpst(3), 5);
  EXPECT_EQ(jqxqcom1::rdlnm(2).trimmed(), "second read");

  // Closure and shocks from the top-solution file.
  for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) vqinc1::excmp(v) = vqinc1::shcomp(v) = -1;
  vqinc5::tshock = 0;
  std::int32_t topun = new_unit();
  bool ok = false;
  opflpn(topun, mslave::slaveswkfile[3].trimmed(), "old", "unformatted", ok, errmes);
  ASSERT_TRUE(ok);
  float u = 0;
  ASSERT_EQ(stops([&] { xqresl(topun, u, errmes); }), -1) << out();
  EXPECT_EQ(u, 0.3f);
  for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v)
    EXPECT_EQ(vqinc1::excmp(v), excmp_before[static_cast<std::size_t>(v - 1)]) << v;
  EXPECT_EQ(vqinc5::tshock, 4);
  const std::vector<float> shocks{vqinc5::shock(1), vqinc5::shock(2), vqinc5::shock(3), vqinc5::shock(4)};
  EXPECT_EQ(shocks, (std::vector<float>{7, 8, 1, 3}));
  EXPECT_NE(out().find("[Reading closure and shock information.]"), std::string::npos);
  clseq(topun, "keep", errmes);

  // The set file with its subset map's length changed, then its element count too (read first): the
  // servant stops on the damaged file before the count sizes a table (the earlier program error forgotten).
  for (const char* header : {"SSMP", "STEL"}) {
    kqbas1_variables::kqinternalerroroccurred = false;
    ASSERT_TRUE(test_support::set_header_extent(std::string(mslave::thisslavesetinfofile.trimmed()), header, 0, 1000000000));
    EXPECT_EQ(stops([&] { xqrssl(errmes); }), 1) << out();
    EXPECT_EQ(errmes.trimmed(), cat_text("E-Damaged Servant Set file: ", header, " 1000000000"));
  }
  mslave::isslave = false;
}

// The fractions of the whole simulation reach a servant as the job file holds them: as 4-byte reals
// while version-3 headers are written only where needed (the header array writer keeps an 8-byte real
// in version 3 only), exactly when version-3 headers are always written. A servant under automatic
// accuracy partitions its shocks with them, so a subinterval of a third makes its results differ in
// the last digits from those of the single run, which keeps the fractions in 8 bytes.
TEST_F(ServantInputs, TheJobFileHoldsTheSubintervalFractionsInFourBytesUnlessVersion3HeadersAreAlwaysWritten) {
  const MasterUnits units = master_files();
  mslave::thisslavejobinfofile = mslave::slavejobinfofile[3];
  const double third = 1.0 / 3.0, two_thirds = 2.0 / 3.0;
  const auto four_bytes = [](double x) { return static_cast<double>(static_cast<float>(x)); };
  const struct {
    char setting;
    std::array<double, 3> read;  // sidone, silen, sitot as the servant reads them
  } cases[] = {{kqbas1_variables::writehav3ifneeded, {four_bytes(third), four_bytes(third), four_bytes(two_thirds)}},
               {kqbas1_variables::writehav3always, {third, third, two_thirds}}};
  const char kept = kqbas1_variables::writehav3char;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    kqbas1_variables::writehav3char = c.setting;
    ASSERT_EQ(write_servant_files(units, third, third, two_thirds), -1) << out();
    std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, m1 = 0, m2 = 0, m3 = 0;
    std::array<double, 3> si{};
    bool use48 = false, cpdoac = false, psp1 = false;
    ASSERT_EQ(stops([&] {
                xqrjsl("ksint", 3, ksint, ksinta, si[0], si[1], si[2], lhsnz1, use48, m1, m2, m3, cpdoac, psp1, errmes);
              }),
              -1)
        << out();
    EXPECT_EQ(ksint, 2);
    EXPECT_EQ(si, c.read);
  }
  kqbas1_variables::writehav3char = kept;
}

TEST_F(ServantInputs, JobFileFlagOtherThanZeroOrOne) {
  std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, mslave::slavejobinfofile[3].trimmed(), "new", "header", ok, errmes);
  ASSERT_TRUE(ok);
  const std::array<std::int32_t, 2> ks{1, 1};
  putiv(u, "KSNT", ks, 2, 1, 2, 1, "KSINT", errmes);
  std::array<double, 3> si{0, 1, 1};
  std::array<std::int64_t, 15> dims{}, st{};
  dims.fill(1);
  st.fill(1);
  dims[0] = 3;
  putv3dv(u, "SIDN", 1, dims, 3, si, st, dims, "SIDN", false, errmes);
  const std::array<std::int32_t, 1> two{2};
  putiv(u, "CPDA", two, 1, 1, 1, 1, "CPDA", errmes);
  clnwhf(u, "keep", errmes);
  mslave::thisslavejobinfofile = mslave::slavejobinfofile[3];
  std::int32_t a = 0, b = 0, c = 0, d = 0, f = 0, g = 0;
  double x = 0, y = 0, z = 0;
  bool p = false, q = false, r = false;
  EXPECT_EQ(stops([&] { xqrjsl("rest", 3, a, b, x, y, z, c, p, d, f, g, q, r, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected integer value for MasterCPDOAC");
}

TEST_F(ServantInputs, CallerAndSlcChecks) {
  ASSERT_EQ(stops([&] {
              xqwfsl("zz", "m.cmf", 0, 0, false, true, 0, "", false, 0, false, 0, false, 0, 0, 0, 0, 1, 1, 0, 0, 0,
                     0.1f, false, false, 0, 0, 0, 0, false, false, errmes);
            }),
            4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected CALLER:zz");
  ASSERT_EQ(stops([&] {
              xqwfsl("xq", "m.cmf", 0, 0, false, false, 0, "", false, 0, false, 0, false, 0, 0, 0, 0, 1, 1, 0, 0, 0,
                     0.1f, false, false, 0, 0, 0, 0, false, false, errmes);
            }),
            4);
  EXPECT_EQ(errmes.trimmed(), "E-Expect SLCOP to be true");
}

}  // namespace
