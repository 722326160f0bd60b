// Extra WRITE and DISPLAY statements of a Command file checked and recorded by the extra-statement
// driver with the real parsers, then carried out by the run-time READ, WRITE and DISPLAY service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "runtime/statements/statements_standins.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/vqinc5.hpp"
#include "tests/runtime/statements_fixture.hpp"

namespace {

using namespace statements_test;

// Unit of the direct-access file of element names: SetUp fills it, check() hands it to the driver
// for the parse, and TearDown closes it.
constexpr std::int32_t element_unit = 67;

// Runs extra statements the whole way, from text to output. store() lays them out as a Command
// file, check() has the driver parse them into the shared statement tables and reads back the
// recorded groups, and xqdorwd then carries out one group at a time from those tables. The steps
// must keep this order.
class ExtraWriteRun : public StatementsModel {
 protected:
  void SetUp() override {
    StatementsModel::SetUp();
    read_write_statements_reset_for_tests();
    statements_standins_reset_for_tests();
    kqcm::reset_for_tests();
    jqsdec::reset_for_tests();
    using namespace jqxqcom1;
    ErrorText e;
    allrig(20, e);
    vqinc5::allin(10, e);
    // While extra statements are checked, sets with element names have fixed elements ("f"), the
    // names on the element unit.
    fio::OpenSpec spec;
    spec.file = dir.file("elements.bin");
    spec.status = fio::Status::replace;
    spec.access = fio::Access::direct;
    spec.form = fio::Form::unformatted;
    // The record length equals the FixedText<52> written below, so element k is record k.
    spec.recl = 52;
    ASSERT_EQ(fio::open(element_unit, spec), 0);
    for (std::int32_t k = 1; k <= vqinc3::mmel; ++k)
      jqptrc(element_unit, k, FixedText<52>(vqinc3::stel(k).view()).view(), e);
    for (std::int32_t s = 1; s <= numst; ++s) {
      // The size bound is set to the actual size before "k" becomes "f" for the parse; check()
      // turns "f" back into "k" afterwards.
      stszub(s) = ssz(s);
      if (stelst(s) == "k") stelst(s) = "f";
    }
    // Marked as fully assigned, so that the parser neither refuses a coefficient nor warns about
    // it.
    for (std::int32_t c = 1; c <= numcs; ++c) csas(c) = "y";
    vqinc1::echo1 = true;
    xqrun1::wtmo = "row";
    xqdspi::dsppw = 80;
    xqdspi::dsppl = 60;
    xqrun1::calc1 = true;
    xqrun1::ksinta = xqrun1::ksint = xqrun1::kstep = 1;
    xqrun1::fstpas = true;
  }
  void TearDown() override {
    fio::close(element_unit);
    jqunits::eltun = 0;
    read_write_statements_reset_for_tests();
    statements_standins_reset_for_tests();
    kqcm::reset_for_tests();
    StatementsModel::TearDown();
  }
  // Puts the statements end to end in cmch, with cmst(n) and cmen(n) the first and last character
  // of statement n, counted from 1. For "ab" and "cde" these are 1 to 2 and 3 to 5. The lengths
  // are added up first because kqalcm is given both sizes before the copying starts.
  void store(const std::vector<std::string>& statements) {
    std::size_t chars = 0;
    for (const auto& s : statements) chars += s.size();
    ErrorText e;
    kqcm::kqalcm("p", static_cast<std::int32_t>(statements.size()), static_cast<std::int32_t>(chars), e);
    std::int32_t at = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const auto n = static_cast<std::int32_t>(i + 1);
      kqcm::cmst(n) = at + 1;
      for (char c : statements[i]) kqcm::cmch(++at) = c;
      kqcm::cmen(n) = at;
    }
    kqcm::ncm = static_cast<std::int32_t>(statements.size());
  }
  // The statements checked and recorded; the EXS records read back.
  std::vector<std::pair<std::string, std::int32_t>> check() {
    ErrorText e;
    std::int32_t exsun = 0;
    bool exsop = false, exsuse = false;
    xqpeac(exsun, exsop, exsuse, true, kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), kqcm::ncm,
           kqcm::mmcmch, std::as_const(kqcm::cmch).view(), true, element_unit, e);
    EXPECT_TRUE(exsuse);
    // The driver has set exsun by now, and the records are read from that unit until none is left.
    std::vector<std::pair<std::string, std::int32_t>> recs;
    FixedText<2> actp;
    std::int32_t igno = 0;
    while (read_exs_record(exsun, actp, igno, e)) recs.emplace_back(std::string(actp.view()), igno);
    // At run time the element names are known.
    for (std::int32_t s = 1; s <= jqxqcom1::numst; ++s)
      if (jqxqcom1::stelst(s) == "f") jqxqcom1::stelst(s) = "k";
    return recs;
  }
  bool said(std::string_view text) const { return cap.out.find(text) != std::string::npos; }
};

TEST_F(ExtraWriteRun, CommandFileWritesAndDisplaysReachTheRunTimeService) {
  store({"xwrite X(COMM,\"south\") to terminal ;", "xdisplay Y ;", "xdisplay (all,c,FOOD) X(c,\"north\") ;",
         "xwrite (set) REG to terminal ;"});
  const auto recs = check();
  // Each statement becomes one group, numbered in file order, and a "dn" record with number 0
  // closes the list. The quoted elements belong to sets with fixed elements, so no group for an
  // implied set comes in between.
  const std::vector<std::pair<std::string, std::int32_t>> want = {{"wr", 1}, {"ds", 2}, {"ds", 3}, {"wr", 4},
                                                                   {"dn", 0}};
  // The loop below uses these group numbers, so a different list has to end the test.
  ASSERT_EQ(recs, want);
  using namespace jqxqcom1;
  struct Row {
    std::int32_t ig;
    const char* echo;  // the first terminal line
    const char* shows;  // a value or name the statement writes
  } rows[] = {
      {1, "Writing X(COMM,\"south\")", "21"},
      {2, "Displaying Y(FOOD)", "2 wheat"},
      {3, "Displaying X(FOOD,\"north\")", "13"},
      {4, "Writing elements of set \"REG\"", "north"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.echo);
    doig(row.ig) = "y";
    // Both captures are emptied per row, so that output of an earlier statement cannot satisfy the
    // checks of this one.
    cap.terminal.clear();
    cap.out.clear();
    xqdorwd(row.ig, errmes);
    ASSERT_FALSE(cap.terminal.empty());
    EXPECT_NE(cap.out.find(row.echo), std::string::npos) << cap.out;
    EXPECT_TRUE(said(row.shows)) << cap.out;
  }
}

}  // namespace
