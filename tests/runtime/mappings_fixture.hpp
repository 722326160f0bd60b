// A fixture for the subset, mapping, membership and writer tests: a tool-made model loaded in the
// preliminary pass, its statements run in order, and an integer coefficient store for mappings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "cmf/run_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/sets/membership.hpp"
#include "runtime/sets/set_statement.hpp"
#include "runtime/sets/subsets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace mappings_test {

using Names = std::vector<std::string>;
using Ints = std::vector<std::int64_t>;

// The integer coefficients of the test store: allocated by xqal1c with one entry per element of
// the product of their argument sets, served by xqctp.
inline std::map<std::int32_t, std::vector<std::int32_t>> int_store;

inline void store_xqal1c(std::int32_t csno, ErrorText&) {
  if (int_store.count(csno)) return;
  std::int64_t n = 1;
  for (std::int32_t k = 1; k <= jqxqcom1::csnind(csno); ++k)
    n *= std::max(jqxqcom1::ssz(jqxqcom1::csstn(jqxqcom1::csstnp(csno) + k - 1)), 0);
  int_store[csno].assign(static_cast<std::size_t>(n), 0);
}

inline void store_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                        xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText& errmes) {
  static std::int32_t dummy = 0;
  const auto it = int_store.find(csno);
  if (it == int_store.end()) {
    errmes = "E-Coeff not allocated";
    termination::error_stop("XQCTP", errmes.view(), termination::prog_err_id);
    return;
  }
  std::vector<std::int32_t>& v = it->second;
  cvip.pivalues1 = FArrayView<std::int32_t, 1>(v.empty() ? &dummy : v.data(),
                                              {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

class MappingsTest : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    int_store.clear();
    tables_hooks::xqctp = &store_xqctp;
    runtime_hooks::xqal1c = &store_xqal1c;
  }
  void TearDown() override {
    int_store.clear();
    tables_hooks::reset_for_tests();
    runtime_hooks::reset_for_tests();
    RunFilesTest::TearDown();
  }
  void fresh_row() {
    TearDown();
    SetUp();
    cap.out.clear();
    cap.terminal.clear();
  }
  // The model of DESCRIPTION loaded, its data file named, the preliminary pass running.
  void model(const std::string& description) {
    const axgen::Files files = files_of(description);
    write(files);
    ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
    mapping_table(files);
    if (jqxqcom1::numfl >= 1) jqxqcom1::afn(1, 1) = "base.har";
    xqrun1::rdun = new_unit();
    xqrun1::lfnord = 0;
    xqrun1::rdfsno = 1;
    xqrun1::fstpas = false;
    vqinc1::prelim = true;
    vqinc1::didpre = false;
    vqinc1::dopre = true;
    jqxqcom1::xqallmfval("p", 10, errmes);
    cap.out.clear();
  }
  // The membership-function table from the table file's headers (the table loader does not
  // read them).
  void mapping_table(const axgen::Files& files) {
    using namespace jqxqcom1;
    const axgen::Header* dm = files.header("MFDM");
    const axgen::Header* cd = files.header("MFCD");
    const std::int32_t n = dm ? static_cast<std::int32_t>(dm->ints.size()) : 0;
    xqallmf("p", n, errmes);
    nummf = n;
    for (std::int32_t m = 1; m <= n; ++m) {
      mfdomain(m) = dm->ints[static_cast<std::size_t>(m - 1)];
      mfcodomain(m) = cd->ints[static_cast<std::size_t>(m - 1)];
      mfneededforxqorvq(m) = "t";
      mfpostsim(m) = "n";
    }
  }
  // The number of the K-th statement of KIND ("st", "ss", "mf", ...).
  static std::int32_t statement(std::string_view kind, std::int32_t k) {
    for (std::int32_t ig = 1; ig <= jqxqcom1::numig; ++ig)
      if (jqxqcom1::igtp(ig).view() == kind && jqxqcom1::igtbn(ig) == k) return ig;
    return 0;
  }
  // Runs statements FROM .. TO (all when TO is 0) as the formula groups do; the exit status of a
  // stop, -1 when none.
  int run_program(std::int32_t from = 1, std::int32_t to = 0) {
    return stops([&] {
      const std::int32_t last = to > 0 ? to : jqxqcom1::numig;
      for (std::int32_t ig = from; ig <= last; ++ig) {
        const std::string_view kind = jqxqcom1::igtp(ig).view();
        if (kind == "st") xqst("xq", ig, true, errmes);
        if (kind == "ss") xqniss(ig, errmes);
        if (kind == "mf") xq1mf(ig, xqrun1::fstpas, errmes);
      }
    });
  }
  // The block of subset statement SSNO.
  static Ints block(std::int32_t ssno) {
    Ints v;
    const std::int32_t n = jqxqcom1::ssz(jqxqcom1::ssltsn(ssno));
    for (std::int32_t k = 0; k < n; ++k) v.push_back(vqinc6::ssmp(jqxqcom1::ssmpst(ssno) + k));
    return v;
  }
  static std::int32_t coef(std::string_view name) {
    for (std::int32_t c = 1; c <= jqxqcom1::numcs; ++c)
      if (jqxqcom1::csnam(c).trimmed() == name) return c;
    return 0;
  }
  static std::int32_t set(std::string_view name) {
    for (std::int32_t s = 1; s <= jqxqcom1::numst; ++s)
      if (jqxqcom1::stnam(s).trimmed() == name) return s;
    return 0;
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

}  // namespace mappings_test
