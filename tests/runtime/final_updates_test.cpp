// The final updated data files and TRANSFER groups on a small data job: an updated header array
// file read back (transferred headers, creation records, data in program order, set then subset
// element headers, each header once), a "wuv" file and the FORMULA(INITIAL) file, the " % r" and
// " % w" transfers, debug option 224, the refusals of out-of-range file numbers and the note line
// of the updated file of data read from the terminal.
#include "runtime/runfiles/final_updates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/run_records.hpp"
#include "har/header_queries.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/runtime/writer_fixture.hpp"

namespace {

using namespace writer_test;
using Names = std::vector<std::string>;

class FinalUpdates : public WriterModel {
 protected:
  enum : std::int32_t { BASE = 1, OUT = 2, WUV = 3 };

  void SetUp() override {
    WriterModel::SetUp();
    using namespace jqxqcom1;
    ErrorText e;
    allfl(6, e);
    numfl = 3;
    const char* names[] = {"BASE", "OUT", "WUV"};
    const char* types[] = {"old", "new", "wuv"};
    for (std::int32_t f = 1; f <= numfl; ++f) {
      fllnam(f) = names[f - 1];
      fltyp(f) = types[f - 1];
      flfm(f) = "h";
      flsm(f) = true;
      fludst(f) = f == OUT ? "n" : "y";
    }
    afn(BASE, 1) = "base.har";
    afn(BASE, 2) = "base.upd";
    afn(OUT, 1) = "out.har";
    afn(WUV, 1) = "wuv.har";
    afn(WUV, 2) = "wuv.upd";
    allig(20, e);
    allrig(20, e);
    xqalrd(10, e);
    xqalwr(5, e);
    alltr(5, e);
    allfm(10, e);
    // The columns of updated FORMULA(INITIAL) values, as the auxiliary-table reader gives them.
    fminitwrudv.allocate(10);
    fminitwrudvfileno.allocate(10);
    fminitwrudvheader.allocate(10);
    fminitwrudvlongname.allocate(10);
    for (std::int32_t c = 1; c <= numcs; ++c) cssmch(c) = "y";
    cssmch(S) = "n";
    csiufm(IC) = "n";
    for (std::int32_t s = 1; s <= numst; ++s) stelstorig(s) = "c";
    // The source file: data, set and subset element headers, an unread header, a written one and
    // an "XX" header.
    std::int32_t u = open_header_file("base.har", true);
    const std::vector<float> six{1, 2, 3, 4, 5, 6};
    for (const char* h : {"VVAL", "SVAL", "OTHR", "OTH2", "XXAB"}) putrv(u, h, six, 6, 1, 6, 1, "", e);
    const std::vector<FixedText<12>> elts{FixedText<12>("food"), FixedText<12>("mfg")};
    for (const char* h : {"SETC", "SETR", "SSAG"})
      putcv(u, h, TextArrayView(std::span<const FixedText<12>>(elts)), 2, 1, 2, 12, "", e);
    clnwhf(u, "keep", e);
    for (const char* f : {"base.upd", "out.har", "wuv.upd"}) empty_file(f);
    xqrun1::rdun = new_unit();
    xqrun1::wrun = new_unit();
    xqrun1::fstpas = true;
    xqrun1::dowr = true;
    // The run's method and step counts, which the history of each new file names.
    vqinc1::method = "euler";
    vqinc5::dmstsl = vqinc5::nmstsl = 1;
    vqinc5::mstsl(1) = 4;
  }
  void TearDown() override {
    xqrun1::lfnord = xqrun1::lfnowr = 0;
    xqrun1::fstpas = xqrun1::dowr = false;
    xqdebg::debg[224] = 0;
    vqinc1::echo1 = false;
    vqinc1::method = "";
    vqinc5::dmstsl = vqinc5::nmstsl = 0;
    vqinc5::mstsl(1) = 0;
    WriterModel::TearDown();
  }
  void empty_file(const std::string& name) {
    std::int32_t u = open_header_file(name, true);
    ErrorText e;
    clnwhf(u, "keep", e);
    kqunit("end", u, e);
  }

  // Instruction group ig: a READ of coefficient c from file fln under header h.
  void read_group(std::int32_t c, std::int32_t fln, const char* h) {
    using namespace jqxqcom1;
    const std::int32_t rd = ++numrd;
    rdfln(rd) = fln;
    rdhd(rd) = h;
    rdcsn(rd) = c;
    rdtp(rd) = "r";
    for (std::int32_t i = 1; i <= csnind(c); ++i) rdarg(rd, i) = csstn(csstnp(c) + i - 1);
    group("rd", rd, {c});
  }
  // A formula setting c (none: a group that lists no coefficient); initial with its updated value
  // to file fln under header h (fln 0: to the FORMULA(INITIAL) file).
  void formula_group(std::vector<std::int32_t> cs, bool initial, std::int32_t fln = 0, const char* h = "") {
    using namespace jqxqcom1;
    const std::int32_t fm = ++numfm;
    fminit(fm) = initial ? "y" : "n";
    fminitwrudv(fm) = fln > 0 ? "y" : "n";
    fminitwrudvfileno(fm) = fln;
    fminitwrudvheader(fm) = h;
    group("fm", fm, cs);
  }
  std::int32_t transfer_group(const char* h, std::int32_t fln1, std::int32_t fln2, const char* ifexists = "n") {
    using namespace jqxqcom1;
    const std::int32_t tr = ++numtr;
    trhd(tr) = h;
    trfln1(tr) = fln1;
    trfln2(tr) = fln2;
    trifheaderexists(tr) = ifexists;
    return group("tr", tr, {});
  }
  std::int32_t group(const char* tp, std::int32_t no, const std::vector<std::int32_t>& cs) {
    using namespace jqxqcom1;
    const std::int32_t ig = ++numig;
    igtp(ig) = tp;
    igtbn(ig) = no;
    igpostsim(ig) = "n";
    ncsrig(ig) = static_cast<std::int32_t>(cs.size());
    for (std::int32_t c : cs) csrig(++tcsrig) = c;
    return ig;
  }
  // Set s takes its elements from header h of file fln; subset relation r from header h.
  static void set_from(std::int32_t s, std::int32_t fln, const char* h) {
    jqxqcom1::stelstorig(s) = "r";
    jqxqcom1::stelfn(s) = fln;
    jqxqcom1::stelhd(s) = h;
  }
  static void subset_from(std::int32_t r, std::int32_t fln, const char* h) {
    jqxqcom1::sstp(r) = "n";
    jqxqcom1::ssenfn(r) = fln;
    jqxqcom1::ssenhd(r) = h;
  }

  Names headers(const std::string& name) {
    std::int32_t u = open_header_file(name, false);
    ErrorText e;
    std::int32_t n = 0;
    lsthd2(u, true, true, 0, "MMHEAD", TextArraySpan(), n, e);
    std::vector<FixedText<40>> heads(static_cast<std::size_t>(std::max(n, 1)));
    lsthd2(u, false, true, n, "MMHEAD", TextArraySpan(std::span<FixedText<40>>(heads)), n, e);
    close(u);
    kqunit("end", u, e);
    Names out;
    for (std::int32_t i = 0; i < n; ++i) out.emplace_back(heads[static_cast<std::size_t>(i)].view().substr(0, 4));
    return out;
  }
  static Names without_xx(const Names& all) {
    Names out;
    for (const auto& h : all)
      if (h.compare(0, 2, "XX") != 0) out.push_back(h);
    return out;
  }
  // The history lines of a header array file ("XXHS"), without trailing blanks.
  Names history(const std::string& name) {
    std::int32_t u = open_header_file(name, false);
    std::array<FixedText<60>, 20> lines{};
    std::int32_t n = 0, chl = 0;
    FixedText<70> lname;
    ErrorText e;
    getcvn(u, "XXHS", TextArraySpan(std::span<FixedText<60>>(lines)), 20, 1, n, chl,
           std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << name << ": " << e.trimmed();
    close(u);
    kqunit("end", u, e);
    Names out;
    for (std::int32_t i = 0; i < n; ++i) out.emplace_back(lines[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  std::vector<float> values(const std::string& name, const std::string& h, std::string* longname = nullptr) {
    std::int32_t u = open_header_file(name, false);
    std::vector<float> v(10, 0.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    ErrorText e;
    getrvn(u, h, v, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << h << ": " << e.trimmed();
    close(u);
    kqunit("end", u, e);
    v.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    if (longname) *longname = lname.trimmed();
    return v;
  }
  void write_files(bool extuf = false, bool suvfi = false, const std::string& suifil = "") {
    xqwfudf("FENMOR test", extuf, suvfi, suvfi, suifil, errmes);
    EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
  }

  // The model of the first test: two READs of one header, a READ whose coefficient is not
  // written, two READs of X under two headers, a FORMULA(INITIAL) group listing no coefficient
  // before a formula of UPD, and a transfer of the unread headers to the updated file.
  void base_model() {
    read_group(X, BASE, "VVAL");
    formula_group({Z}, true, BASE, "ZINI");
    read_group(Y, BASE, "vval");
    read_group(S, BASE, "SVAL");
    formula_group({}, true, BASE, "NOCS");
    formula_group({UPD}, false);
    read_group(X, BASE, "XTWO");
    set_from(COM, BASE, "SETC");
    set_from(REG, BASE, "SETR");
    set_from(AGR, BASE, "setc");
    subset_from(1, BASE, "SSAG");
    subset_from(2, BASE, "SVAL");
    subset_from(3, BASE, "ssag");
  }
};

TEST_F(FinalUpdates, UpdatedHeaderFileHoldsTransfersRecordsDataThenElementHeadersEachOnce) {
  base_model();
  const std::int32_t tr = transfer_group(" % r", BASE, -BASE);
  xqtrhd("vq", tr, true, errmes);
  EXPECT_EQ(jqxqcom1::flntru(BASE), 2);  // OTHR and OTH2
  write_files();
  const Names all = headers("base.upd");
  // The transferred headers first, then the creation records.
  ASSERT_GE(all.size(), 3U);
  EXPECT_EQ(all[2], "XXCR");
  EXPECT_EQ(without_xx(all), (Names{"OTHR", "OTH2", "VVAL", "ZINI", "XTWO", "SETC", "SETR", "SSAG"}));
  EXPECT_EQ(values("base.upd", "VVAL"), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(values("base.upd", "XTWO"), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(values("base.upd", "ZINI"), (std::vector<float>{1001, 1002, 1003}));
  EXPECT_EQ(jqxqcom1::afs(BASE, 2), "k");
  // The history names the kind of file and the run's method.
  const Names hist = history("base.upd");
  ASSERT_GE(hist.size(), 4U);
  EXPECT_EQ(hist[0], "This updated data file was created");
  EXPECT_EQ(hist[2], "  FENMOR test.");
  EXPECT_EQ(hist[3], "A 4-step simulation using Euler's method.");
  // A file whose data are not updated gets nothing.
  EXPECT_EQ(headers("out.har"), Names{});
}

// Each header of the updated file holds its own READ's values: a coefficient read one commodity at a
// time under two headers gives each its commodity's values, an updated coefficient read under two
// headers gives both its updated values. The headers copied from the original file (a transfer, the
// set and subset element headers) are its records byte for byte.
TEST_F(FinalUpdates, EachHeaderHoldsItsOwnReadsValuesAndCopiedHeadersTheOriginalsBytes) {
  const auto commodity_read = [&](const char* h, std::int32_t element) {
    read_group(X, BASE, h);
    jqxqcom1::rdarg(jqxqcom1::numrd, 2) = -element;
    jqxqcom1::rdseteltisin(jqxqcom1::numrd, 2) = COM;
  };
  commodity_read("XFOO", 1);
  commodity_read("XMFG", 2);
  read_group(UPD, BASE, "UONE");
  read_group(UPD, BASE, "UTWO");
  set_from(COM, BASE, "SETC");
  subset_from(1, BASE, "SSAG");
  xqtrhd("vq", transfer_group("OTHR", BASE, -BASE), true, errmes);
  write_files();
  EXPECT_EQ(without_xx(headers("base.upd")), (Names{"OTHR", "XFOO", "XMFG", "UONE", "UTWO", "SETC", "SSAG"}));
  EXPECT_EQ(values("base.upd", "XFOO"), (std::vector<float>{1, 2}));
  EXPECT_EQ(values("base.upd", "XMFG"), (std::vector<float>{3, 4}));
  EXPECT_EQ(values("base.upd", "UONE"), (std::vector<float>{11, 12, 13}));
  EXPECT_EQ(values("base.upd", "UTWO"), (std::vector<float>{11, 12, 13}));
  const std::string original = file_bytes(dir.file("base.har")), updated = file_bytes(dir.file("base.upd"));
  for (const char* h : {"OTHR", "SETC", "SSAG"}) {
    const std::vector<har_test::Framed> records = har_test::header_records(original, h);
    EXPECT_GE(records.size(), 2U) << h;
    EXPECT_EQ(har_test::header_records(updated, h), records) << h;
  }
}

TEST_F(FinalUpdates, WuvFileAndFormulaInitialFileWriteEachCoefficientOnce) {
  read_group(X, WUV, "XA");
  read_group(X, WUV, "XB");
  read_group(Y, WUV, "YA");
  formula_group({Z}, true);
  formula_group({}, true);
  formula_group({Y}, true);
  formula_group({Z}, true);
  formula_group({X}, false);
  write_files(false, true, "initial.har");
  EXPECT_EQ(without_xx(headers("wuv.upd")), (Names{"XA  ", "YA  "}));
  EXPECT_EQ(headers("wuv.upd")[0], "XXCR");
  const Names init = headers("initial.har");
  EXPECT_EQ(init[0], "XXCR");
  EXPECT_EQ(without_xx(init), (Names{"  10", "   6"}));
  std::string lname;
  EXPECT_EQ(values("initial.har", "  10", &lname), (std::vector<float>{1001, 1002, 1003}));
  EXPECT_EQ(lname, "Label of Z");
  EXPECT_EQ(values("initial.har", "   6"), (std::vector<float>{0.5F, 1.5F, 2.5F}));
}

TEST_F(FinalUpdates, TransfersToANewFile) {
  struct Row {
    const char* h;
    const char* ifexists;
    Names copied;
    std::string echo;
  };
  const Row rows[] = {
      {" % r", "n", {"SVAL", "OTHR"}, "Transferring unread from file 'BASE' to file 'OUT'"},
      {" % w", "n", {"VVAL", "SVAL", "OTHR", "SETC", "SSAG"}, "Transferring unwritten from file 'BASE' to file 'OUT'"},
      {"OTHR", "n", {"OTHR"}, "Transferring \"OTHR\" from file 'BASE' to file 'OUT'"},
      {"NONE", "y", {}, "[Header \"NONE\" does not exist. Nothing to transfer.]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.h);
    TearDown();
    SetUp();
    cap.terminal.clear();
    cap.out.clear();
    read_group(X, BASE, "VVAL");
    set_from(COM, BASE, "SETC");
    subset_from(1, BASE, "SSAG");
    jqxqcom1::numwr = 1;
    jqxqcom1::wrfln(1) = OUT;
    jqxqcom1::wrhd(1) = "oth2";
    transfer_group("SETR", BASE, OUT);  // another transfer to OUT names SETR
    jqxqcom1::afn(OUT, 2) = "unused";
    vqinc1::echo1 = true;
    const std::int32_t tr = transfer_group(row.h, BASE, OUT, row.ifexists);
    xqtrhd("vq", tr, false, errmes);
    EXPECT_FALSE(is_error(errmes)) << errmes.trimmed();
    EXPECT_NE(cap.out.find(row.echo), std::string::npos) << cap.out;
    // The write unit is open again on OUT for the model's WRITE statements.
    EXPECT_EQ(xqrun1::lfnowr, OUT);
    ErrorText e;
    clnwhf(xqrun1::wrun, "keep", e);
    xqrun1::lfnowr = 0;
    EXPECT_EQ(without_xx(headers("out.har")), row.copied);
    EXPECT_EQ(jqxqcom1::flntru(BASE), 0);
  }
}

// The updated file of data read from the terminal is a text file whose note is a comment line of
// its own, not a line holding the break as text (which a later read would take as data).
TEST_F(FinalUpdates, TerminalDataFileNoteIsACommentLine) {
  const std::int32_t terminal = jqxqcom1::numfl + 1;
  jqxqcom1::afn(terminal, 2) = "terminal.upd";
  jqxqcom1::flrls(terminal) = 200;
  write_files(true);
  std::ifstream in(dir.path() + "/terminal.upd");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto note = std::find(lines.begin(), lines.end(),
                              " ! This file contains updated values of data read from the terminal");
  ASSERT_NE(note, lines.end()) << lines.size() << " lines";
  for (const auto& l : lines) EXPECT_EQ(l.find('\\'), std::string::npos) << l;
}

TEST_F(FinalUpdates, Debug224LeavesTheUpdFileAndCompletesACopy) {
  // A name with blanks and quotes: the copy takes no shell.
  jqxqcom1::afn(BASE, 2) = "my 'base' $(x).upd";
  empty_file("my 'base' $(x).upd");
  base_model();
  const std::int32_t tr = transfer_group(" % r", BASE, -BASE);
  xqtrhd("vq", tr, true, errmes);
  xqdebg::debg[224] = 1;
  write_files();
  EXPECT_EQ(headers("my 'base' $(x).upd"), (Names{"OTHR", "OTH2"}));
  EXPECT_EQ(without_xx(headers("my 'base' $(x).upd2")),
            (Names{"OTHR", "OTH2", "VVAL", "ZINI", "XTWO", "SETC", "SETR", "SSAG"}));
}

// Debug option 224 whose copy fails (its updated file cannot be read) stops the run naming both files
// and leaves an earlier copy as it was. The failure went unnoticed: the earlier copy was appended to.
TEST_F(FinalUpdates, Debug224StopsWhenItsCopyFailsAndLeavesTheEarlierCopy) {
  base_model();
  empty_file("base.upd2");
  const std::string earlier = file_bytes(dir.file("base.upd2"));
  std::filesystem::remove(dir.file("base.upd"));
  xqdebg::debg[224] = 1;
  EXPECT_EQ(stops([&] { xqwfudf("FENMOR test", false, false, false, "", errmes); }), 1);
  EXPECT_NE(out().find(" %% Could not copy file base.upd to base.upd2: No such file or directory."), std::string::npos)
      << out();
  EXPECT_NE(out().find("E-Could not copy base.upd to base.upd2"), std::string::npos) << out();
  EXPECT_EQ(file_bytes(dir.file("base.upd2")), earlier);
}

TEST_F(FinalUpdates, TransferFileNumbersOutsideTheTableAreRefused) {
  struct Row {
    std::int32_t fln1, fln2;
    const char* text;
  };
  const Row rows[] = {{0, OUT, "E-FLN1 problem"},  {4, OUT, "E-FLN1 problem"},  {-1, 1, "E-FLN1 problem"},
                      {BASE, 0, "E-FLN2 problem"}, {BASE, 4, "E-FLN2 problem"}, {BASE, -OUT, "E-FLN2 problem"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text + std::to_string(row.fln1) + "," + std::to_string(row.fln2));
    jqxqcom1::numtr = 0;
    jqxqcom1::numig = 0;
    const std::int32_t tr = transfer_group("OTHR", row.fln1, row.fln2);
    errmes = "";
    EXPECT_NE(stops([&] { xqtrhd("vq", tr, true, errmes); }), -1);
    EXPECT_EQ(errmes.trimmed(), row.text);
  }
  // A source that cannot be opened stops with the opener's text instead of copying from nothing.
  jqxqcom1::numtr = 0;
  jqxqcom1::numig = 0;
  jqxqcom1::afn(BASE, 1) = "missing.har";
  const std::int32_t tr = transfer_group("OTHR", BASE, OUT);
  errmes = "";
  EXPECT_NE(stops([&] { xqtrhd("vq", tr, true, errmes); }), -1);
  EXPECT_EQ(errmes.trimmed(), "E-New file not opened");
  jqxqcom1::numig = 0;
  read_group(X, BASE, "VVAL");
  errmes = "";
  EXPECT_NE(stops([&] { xqtrhd("vq", 1, true, errmes); }), -1);
  EXPECT_EQ(errmes.trimmed(), "E-Expect transfer here");
}

}  // namespace
