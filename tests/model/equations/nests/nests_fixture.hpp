// The fixture of the nest-equation tests: set 35 = {c1, c2, c3, s1}, set 34 = {s1} (placed at 4 in
// set 35); nest A with SUB15 = {s1}, INP15 = {c1, c2}, INPTOP = {c3, s1}; one sector, one region;
// set 30 = {top, s1} with set 29 = {top}; EL_PROD 0.5 at s1 and 0.25 at the top; CSINP15 = (0.25, 0.75),
// CSINPTOP = (0.5, 0.5); MAKES (1, 1) over set 2. Other nests are empty. Rows go through a recording
// sink into the store; the services are recorded in call order.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cmf/option_records.hpp"
#include "har/pointer_set.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/equations/nests/nest_equation_groups.hpp"
#include "model/equations/nests/nest_submatrices.hpp"
#include "model/frames/submatrix_frame.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/submatrix_store.hpp"

namespace nests_test {

namespace jq = jqxqcom1;
namespace ne = nest_equations;

// Positions in set 35.
inline constexpr std::int32_t c1 = 1, c2 = 2, c3 = 3, s1 = 4;
inline constexpr std::int32_t nsets = 870, nsubsets = 3400, ncoefs = 1000, nvars = 310, neqs = 290;  // room for nest T

// One entry as the equation sees it: variable, local column, value.
struct Entry {
  std::int32_t vcno, col;
  float value;
};
inline bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool operator==(const Entry& a, const Entry& b) { return a.vcno == b.vcno && a.col == b.col && same(a.value, b.value); }
inline std::ostream& operator<<(std::ostream& o, const Entry& e) {
  return o << "(v" << e.vcno << " c" << e.col << " " << e.value << (std::signbit(e.value) ? " neg" : "") << ")";
}

// Rows as handed over, by equation and local row, entries of all routines in call order.
inline std::map<std::int32_t, std::map<std::int32_t, std::vector<Entry>>> rows;
inline std::vector<std::string> calls;  // routines (their check before), generic calls and rows, in order
inline std::int32_t handed = 0;        // rows handed over

// The checked-in listing of a group, line by line.
inline std::string listing_path(int group) {
  char name[64];
  std::snprintf(name, sizeof name, "/model/equations/nests/listings/m%05d.txt", group);
  return std::string(FENMOR_SOURCE_DIR) + name;
}
inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::int32_t eq_of_rowbf(std::int32_t rowbf) { return rowbf / 100; }
inline std::int32_t var_of_colbf(std::int32_t colbf) { return colbf / 10; }

class Recorder : public submatrix_frame::RowSink {
 public:
  void take(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn, std::int32_t nrowbf,
            std::int32_t ncolbf, std::int32_t& smnz, std::int32_t& rhsnz) override {
    auto& r = rows[eq_of_rowbf(nrowbf)][row];
    for (std::int32_t k = 0; k < nz; ++k) r.push_back({var_of_colbf(ncolbf), icn[k], ent[k]});
    ++handed;
    calls.push_back("row " + std::to_string(eq_of_rowbf(nrowbf)));
    std::int32_t strhnz = 0;
    ErrorText e;
    xqanz2w_rows(1, 0, false).row(nz, row, ent, icn, nrowbf, ncolbf, xqmnz::eqnz, smnz, rhsnz, strhnz, false, e);
  }
};
inline Recorder recorder;

inline void rec_icpu(std::string_view, double&, ErrorText&) {}
inline void rec_cpu(std::string_view, double, std::int32_t, std::int32_t, ErrorText&) {}
inline void rec_aprw(std::string_view p1, std::string_view p2, ErrorText&) { calls.push_back(std::string(p1) + std::string(p2)); }
inline void rec_aprw2(bool, std::int32_t, bool, std::int32_t, std::string_view, std::string_view, ErrorText&) {}
inline void rec_ier(std::int32_t ier, std::int32_t, ErrorText&) { calls.push_back("ier " + std::to_string(ier)); }
inline void rec_csm2w(bool doeq, std::int32_t, std::int32_t, bool, std::int32_t, bool, bool, bool svef, bool,
                      std::int32_t&, bool, std::int32_t, ErrorText&) {
  calls.push_back("generic " + std::to_string(building_equation) + (doeq ? " doeq" : "") + (svef ? " svef" : ""));
}

// Coefficient values by number, served to the row builder.
inline std::map<std::int32_t, std::vector<float>> coefficients;
inline void serve(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                  xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  std::vector<float>& v = coefficients[csno];
  const std::int32_t first = jq::csstnp(csno);
  auto ext = [&](int k) { return FBounds{1, jq::ssz(jq::csstn(first + k))}; };
  cvrp.prvalues3 = FArrayView<float, 3>(v.data(), {ext(0), ext(1), ext(2)});
}

class NestsFixture : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    ErrorText e;
    jq::numst = jq::mmnst = nsets;
    jq::ssz.allocate(nsets);
    jq::numss = jq::mmnss = nsubsets;
    jq::ssmpst.allocate(nsubsets);
    vqinc6::ssmp.allocate(800);
    vqinc6::dssmp = 800;
    cursor = 1;
    size(ne::kSetRegions, 1);
    size(ne::kSetComm, 2);
    size(ne::kSetSectors, 1);
    size(ne::kSetRowRegions, 1);
    size(ne::kSetTop, 1);
    size(ne::kSetNests, 2);
    size(ne::kSetSubpr, 1);
    size(ne::kSetInputs, 4);
    place(ne::kSubsetRowRegions, {1});
    place(ne::kSubsetTop, {1});
    place(ne::kSubsetSubpr, {s1});
    nest_a({c1, c2}, {c3, s1});

    // Variables: time; po, qo, ao, profitslack over (5, 1); pfa, qfa, afa over (35, 5, 1). Columns of
    // variable v start after 10 v, rows of equation q after 100 q.
    jq::allvc(nvars, e);
    jq::numvc = nvars;
    vqinc1::allvcs(8, e);
    jq::vcstn(1) = ne::kSetInputs;
    jq::vcstn(2) = ne::kSetSectors;
    jq::vcstn(3) = ne::kSetRegions;
    for (std::int32_t v = 1; v <= nvars; ++v) {
      jq::colbf(v) = 10 * v;
      jq::smnd(v) = "y";
      const bool inputs = v == ne::kVarPfa || v == ne::kVarQfa || v == ne::kVarAfa;
      jq::vcnind(v) = v == ne::kVarTime ? 0 : inputs ? 3 : 2;
      jq::vcstnp(v) = inputs ? 1 : 2;
      jq::ncp(v) = inputs ? 4 : 1;
    }
    jq::numeq = neqs;
    jq::rowbf.allocate(neqs);
    for (std::int32_t q = 1; q <= neqs; ++q) jq::rowbf(q) = 100 * q;
    jq::ceqrinfo.allocate(neqs, nvars);
    jq::ceqrinfo.fill(-1.0F);

    // Coefficients: EL_PROD (30, 5, 1), MAKES (2, 5, 1) and every nest's shares (inputs, sectors, 27).
    jq::allcs(ncoefs, e);
    jq::numcs = ncoefs;
    vqinc1::allcss(3 * ncoefs, e);
    std::int32_t at = 1;
    auto declare = [&](std::int32_t c, std::int32_t a1, std::int32_t a2, std::int32_t a3) {
      jq::cstp(c) = "r";
      jq::csnind(c) = 3;
      jq::csstnp(c) = at;
      for (const std::int32_t s : {a1, a2, a3}) jq::csstn(at++) = s;
    };
    declare(ne::kCoefElProd, ne::kSetNests, ne::kSetSectors, ne::kSetRegions);
    declare(ne::kCoefMakes, ne::kSetComm, ne::kSetSectors, ne::kSetRegions);
    for (int n = 0; n < ne::kNests && ne::share_coef(n, 0) <= ncoefs; ++n)
      for (int k = 0; k <= ne::kLevels; ++k)
        declare(ne::share_coef(n, k), ne::inp_set(n, k), ne::sectors_set(n), ne::kSetRowRegions);
    coefficients.clear();
    coefficients[ne::kCoefElProd] = {0.25F, 0.5F};
    coefficients[ne::kCoefMakes] = {1.0F, 1.0F};
    coefficients[ne::share_coef(0, 15)] = {0.25F, 0.75F};
    coefficients[ne::share_coef(0, 0)] = {0.5F, 0.5F};
    tables_hooks::xqctp = &serve;

    test_support::submatrix_store(4000, 30000, 1000, 10);
    args().pgdoeq = true;
    rows.clear();
    calls.clear();
    handed = 0;
    submatrix_frame::row_sink = &recorder;
    submatrix_frame::services = {&rec_icpu, &rec_cpu, &rec_aprw, &rec_aprw2, &rec_ier, &rec_csm2w};
  }
  void TearDown() override {
    submatrix_frame::row_sink = nullptr;
    submatrix_frame::services = submatrix_frame::real_services();
    nest_equation_groups::head_218_222 = &food_trade_equations::equations_218_222;
    tables_hooks::reset_for_tests();
    xqmnz::reset_for_tests();
    vqinc5b::reset_for_tests();
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = 0;
    RunCapture::TearDown();
  }

  static model_program::EquationArgs& args() { return run_frame::equation_args(); }

  // Nest n's level 15 and top inputs (SUB15 = {s1}); an empty list empties the level.
  void nest(int n, const std::vector<std::int64_t>& inp15, const std::vector<std::int64_t>& top) {
    size(ne::sectors_set(n), 1);
    place(ne::sectors_subset(n), {1});
    size(ne::sub_set(n, 15), 1);
    place(ne::sub_in_nests(n, 15), {2});
    place(ne::sub_in_subpr(n, 15), {1});
    place(ne::sub_in_inputs(n, 15), {s1});
    size(ne::inp_set(n, 15), static_cast<std::int32_t>(inp15.size()));
    place(ne::inp_subset(n, 15), inp15);
    size(ne::inp_set(n, 0), static_cast<std::int32_t>(top.size()));
    place(ne::inp_subset(n, 0), top);
  }
  void nest_a(const std::vector<std::int64_t>& inp15, const std::vector<std::int64_t>& top) { nest(0, inp15, top); }
  static void size(std::int32_t set, std::int32_t n) { jq::ssz(set) = n; }
  // The map of a subset: its elements' positions in the big set.
  void place(std::int32_t subset, const std::vector<std::int64_t>& positions) {
    jq::ssmpst(subset) = cursor;
    for (const std::int64_t p : positions) vqinc6::ssmp(cursor++) = p;
  }
  // Coefficient sizes follow the set sizes as they stand.
  static void size_coefficients() {
    for (std::int32_t c = 1; c <= ncoefs; ++c) {
      if (jq::csnind(c) == 0) continue;
      std::int64_t n = 1;
      for (std::int32_t k = 0; k < 3; ++k) n *= jq::ssz(jq::csstn(jq::csstnp(c) + k));
      jq::cssize(c) = n;
      coefficients[c].resize(static_cast<std::size_t>(n), 0.0F);
    }
  }
  // Runs the three equations of nest A through the group runner.
  static void run_nest_a() {
    size_coefficients();
    const equation_group::Group g{218, ne::equations(0, ne::Eq::pfa, ne::Eq::qo)};
    equation_group::run_group(g, args());
  }
  static float count(std::int32_t eqno, std::int32_t vcno) { return jq::ceqrinfo(eqno, vcno); }

  std::int64_t cursor = 1;
};

}  // namespace nests_test
