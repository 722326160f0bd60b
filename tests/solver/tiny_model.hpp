// Fixture of the multi-step tests: a tiny model whose exogenous percentage-change variables x1..xn are
// shocked (and z1..zm exogenous and not shocked) and whose one endogenous variable y moves by y = sum of a_i x_i in every step (Y = X^2 has
// a = 2), its SWK and subtotals files, and a pass driver that runs one multi-step calculation through
// the right-hand side, a stand-in solve, the full solution vectors and their combination.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text/kq_words.hpp"
#include "solver/combine_steps.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/step_rhs.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/record_files.hpp"

namespace solver_test {

inline std::string floats(const std::vector<float>& v) {
  std::string s;
  for (float x : v) {
    std::string b(4, '\0');
    std::memcpy(b.data(), &x, 4);
    s += b;
  }
  return s;
}

template <typename T>
FArrayView<const T, 1> in(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}
template <typename T>
FArrayView<T, 1> rw(FArray<T, 1>& a) {
  return a.view();
}

class TinyModel : public har_test::RecordFiles {
 protected:
  // Shocks of x1..xn, the coefficients a_i, and the shocks of each subtotal (by exogenous variable).
  void build(const std::vector<float>& shocks, const std::vector<float>& a,
             const std::vector<std::vector<std::int32_t>>& subtotals = {}, std::int32_t nz = 0) {
    nx = static_cast<std::int32_t>(shocks.size());
    coef = a;
    const std::int32_t nv = nx + nz + 1;
    nsub = static_cast<std::int32_t>(subtotals.size());
    using namespace jqxqcom1;
    numvc = nv;
    for (auto* t : {&vcnam}) t->allocate(nv);
    for (auto* t : {&vcnind, &vcstnp, &ncp, &vcwkst}) t->allocate(nv + 1);
    for (auto* t : {&vcstat, &smnd}) t->allocate(nv);
    vcstn.allocate(1);
    using namespace vqinc1;
    numcvc = numbvc = nv;
    for (auto* t : {&cvcnam, &bvcnam}) t->allocate(nv);
    for (auto* t : {&cvcncp, &excmp, &endcmp, &shcomp, &bvcncp, &cvcnin, &bvcnin, &sbcomp}) t->allocate(nv);
    for (auto* t : {&cvctp, &bvctp}) t->allocate(nv);
    cvcstn.allocate(1);
    bvcstn.allocate(1);
    for (std::int32_t v = 1; v <= nv; ++v) {
      const bool ex = v <= nx + nz;
      std::string name(1, v <= nx ? 'x' : ex ? 'z' : 'y');
      if (ex) name.append(std::to_string(v <= nx ? v : v - nx));
      jqxqcom1::vcnam(v) = name;
      cvcnam(v) = name;
      bvcnam(v) = name;
      vcnind(v) = cvcnin(v) = bvcnin(v) = 0;
      vcstnp(v) = 1;
      ncp(v) = cvcncp(v) = bvcncp(v) = 1;
      vcstat(v) = "c";
      vcwkst(v) = v;
      cvctp(v) = bvctp(v) = "p";
      excmp(v) = ex ? 1 : 0;
      shcomp(v) = v <= nx ? 1 : 0;
      endcmp(v) = ex ? 0 : 1;
    }
    totcol = nv;
    totrow = 1;
    using namespace vqinc5;
    mmshk = nx;
    mmlist = 4;
    mmsbt = nsub;
    nsubto = nsub;
    mmncol = mbncol = nv;
    mmnrow = 1;
    shock.allocate(mmshk);
    for (auto* t : {&exlst, &endlst, &shlst, &sblist}) t->allocate(mmlist);
    for (auto* t : {&xshock, &xshoc2, &xshoc3, &cpfsol}) t->allocate(mmncol);
    lhsmap.allocate(mmncol);
    shenv.allocate(mmncol, mmsbt + 1);
    cumcol.allocate(mmnrow, mmsbt + 1);
    mstsol.allocate(mbncol, mmsbt + 1, 1);
    dim1_mstsol = mbncol;
    lstsol.allocate(mbncol, mmsbt + 1);
    dim1_lstsol = mbncol;
    fulsol.allocate(mbncol);
    cpmsol.allocate(mbncol);
    endsol.allocate(mbncol);
    simres.allocate(mbncol);
    simres.fill(0.0F);

    // The SWK file: the total shocks, the initial exogenous and shocked components (whole variables,
    // so their lists are empty).
    std::string counts_ex, counts_sh;
    for (std::int32_t v = 1; v <= nv; ++v) {
      counts_ex += har_test::le32(excmp(v));
      counts_sh += har_test::le32(shcomp(v));
    }
    const std::string swk = har_test::framed("SHOC") + har_test::array_rec(1, nx, nx, floats(shocks)) +
                            har_test::framed("OREX") + har_test::array_rec(1, nv, nv, counts_ex) +
                            har_test::array_rec(1, 0, 0, "") + har_test::framed("SHCK") +
                            har_test::array_rec(1, nv, nv, counts_sh) + har_test::array_rec(1, 0, 0, "");
    make_file("tiny.swk", swk);
    swkun = open_unit("tiny.swk", fio::Status::old, fio::Access::sequential);

    // The subtotals file: number, description, list length, counts, list.
    std::string sbt;
    for (std::int32_t k = 1; k <= nsub; ++k) {
      std::vector<std::int32_t> counts(static_cast<std::size_t>(nv), 0);
      for (std::int32_t x : subtotals[static_cast<std::size_t>(k - 1)]) counts[static_cast<std::size_t>(x - 1)] = 1;
      std::string c;
      for (std::int32_t n : counts) c += har_test::le32(n);
      std::string des = "subtotal " + std::to_string(k);
      des.resize(77, ' ');
      sbt += har_test::framed("    " + har_test::le32(k)) + har_test::framed("    " + des) +
             har_test::framed("    " + har_test::le32(0)) + har_test::array_rec(1, nv, nv, c) +
             har_test::array_rec(1, 0, 0, "");
    }
    make_file("tiny.sbt", sbt);
    sbtun = open_unit("tiny.sbt", fio::Status::old, fio::Access::sequential);
  }

  // One pass: right-hand side, the stand-in solve (y's step change from the shocks of each group),
  // then the subtotals and last the whole simulation combined.
  void pass(const std::string& method, std::int32_t kstep, std::int32_t kstepa, std::int32_t nstep,
            std::int32_t ksint = 1, std::int32_t nsint = 1) {
    using namespace vqinc1;
    using namespace vqinc5;
    ErrorText e;
    FixedText<77> sbtdes;
    mstsl(1) = nstep;
    xqprs(totrow, totcol, swkun, 0, kstep, kstepa, nstep, ksint, nsint, 1, in(mstsl), 1, method, numcvc, in(cvcncp),
          in(cvctp), in(cvcnam), mmlist, in(excmp), in(exlst), in(endcmp), in(shcomp),
          in(shlst), mmshk, tshock, rw(shock), mmnrow, cumcol.view(), dim1_mstsol, 1, mstsol.view(), mmncol,
          shenv.view(), rw(xshock), rw(lhsmap), rw(xshoc2), rw(xshoc3), jqxqcom1::numvc,
          TextArrayView(jqxqcom1::vcstat), rw(jqxqcom1::smnd), 'u', autacc_run, sidone_run, silen_run, 0, {}, mmsbt,
          nsubto, sbtun,
          rw(sblist), rw(sbcomp), sbtdes, tsubli, true, false, e);
    for (std::int32_t g = 1; g <= nsubto + 1; ++g) {
      double y = 0.0;
      for (std::int32_t i = 1; i <= nx; ++i)
        if (g == 1 || shenv(i, g) == "s") y += coef[static_cast<std::size_t>(i - 1)] * xshock(i);
      cumcol(1, g) = static_cast<float>(y);
    }
    for (std::int32_t k = 2; k <= nsubto + 1; ++k) combine(method, kstep, kstepa, nstep, k);
    combine(method, kstep, kstepa, nstep, 1);
  }

  // The full solution of group ksubto and its combination.
  void combine(const std::string& method, std::int32_t kstep, std::int32_t kstepa, std::int32_t nstep,
               std::int32_t ksubto) {
    using namespace vqinc1;
    using namespace vqinc5;
    ErrorText e;
    const FArrayView<const std::int32_t, 1> none;
    FArrayView<const float, 2> solved(cumcol.data(), cumcol.view().layout());
    FArrayView<const FixedText<1>, 2> letters(shenv.data(), shenv.view().layout());
    xqpbu(1, 1, mbncol, tbcol, mmncol, totcol, mmsbt, nsubto, ksubto, mmnrow, totrow, solved, rw(fulsol),
          mstsol.view(), numcvc, numcvc, in(cvcncp), TextArrayView(cvcnam), in(endcmp), in(excmp), in(shcomp),
          numbvc, numbvc, in(bvcncp), TextArrayView(bvcnam), mmlist, in(endlst), in(exlst), in(shlst), mmshk, tshock,
          in(shock), false, 0, false, 0, 0, 0, 0, none, none, jqxqcom1::numvc, jqxqcom1::numvc,
          TextArrayView(jqxqcom1::vcstat), none, 0, 0, none, mbncol, rw(simres), 0, debug_view(), kstepa, 0,
          letters, cpdoap, cprdos, cpslfr, rw(cpfsol), false, rw(cpmsol), 1000, cprsar, cstsun, cstsun != 0, e);
    xqcbsl(mbncol, tbcol, 1, mstsol.view(), 1, in(fulsol), dim1_lstsol, lstsol.view(), cprdos, in(cpmsol), numbvc,
           in(bvcncp), TextArrayView(bvctp), TextArrayView(bvcnam), in(bvcnin), 1, in(bvcstn), 0, TextArrayView(),
           none, none, 0, TextArrayView(), method, kstep, kstepa, nstep, true, scpvoc, mmsbt, nsubto, ksubto, e);
  }

  // A whole calculation of N steps (N + 1 passes for Gragg), in subinterval ksint of nsint.
  void calculation(const std::string& method, std::int32_t n, std::int32_t ksint = 1, std::int32_t nsint = 1) {
    cpch1::meth0 = method;
    const std::int32_t passes = method == "gragg" ? n + 1 : n;
    for (std::int32_t k = 1; k <= passes; ++k) pass(method, k, k, n, ksint, nsint);
  }

  float result(std::int32_t column, std::int32_t group = 1) const { return vqinc5::mstsol(column, group, 1); }

  FArrayView<const std::int32_t, 1> debug_view() const {
    return FArrayView<const std::int32_t, 1>(debug.data(), {FBounds{1, static_cast<std::int64_t>(debug.size())}});
  }

  std::int32_t nx = 0, nsub = 0, swkun = 0, sbtun = 0, cstsun = 0, tshock = 0;
  std::vector<float> coef;
  FArray<float, 1> simres;
  std::vector<std::int32_t> debug = std::vector<std::int32_t>(400, 0);
  bool cpdoap = false, cprdos = false, cprsar = false, scpvoc = false;
  // Under automatic accuracy: the subinterval starts at sidone_run of the simulation and has length silen_run.
  bool autacc_run = false;
  double sidone_run = 0.0, silen_run = 1.0;
  double cpslfr = 1.0;
};

}  // namespace solver_test
