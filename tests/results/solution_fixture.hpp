// Fixture of the Solution-file tests: a small model of condensed, backsolved and other variables
// over two sets, a Command-file run without statements (or with the ones given), and a Solution
// file on xqun1::slnun whose headers are read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrcmf.hpp"
#include "har/header_queries.hpp"
#include "lu/run_units.hpp"
#include "results/solution_file.hpp"
#include "results/solution_records.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/har/model_files.hpp"

namespace results_test {

// One variable of the fixture model.
struct Var {
  // Status decides which tables the variable enters: "c" goes into the condensed tables and the
  // bvc tables, "b" into the bvc tables only, and any other value, such as "B", into neither. The
  // comparison minds the case.
  std::string name, status;
  std::int32_t set;  // argument set, 0 for none
  // Read for status "c" only. The endogenous count is the component count less exog, so exog must
  // not exceed it: x(REG) gives 2 - 2 = 0 and z(REG) gives 2 - 0 = 2.
  std::int32_t exog, shocked;  // whole-variable counts of a condensed variable
};

class SolutionFiles : public har_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    kqrun::kqrcon(1) = 'n';
    kqrun::kqrcon(7) = 'y';
    kqcm::kqalcm("p", 1, 1, e);
    // The sets come before the variables because model takes the component counts from ssz.
    sets({{"REG", {"r1", "r2"}}, {"COM", {"c1", "c2", "c3"}}, {"NINE", {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}}});
    // x(REG) shocked, b backsolved, y(COM) shocked, z(REG) endogenous, w "B".
    model({{"x", "c", 1, 2, 2}, {"b", "b", 0, 0, 0}, {"y", "c", 2, 3, 3}, {"z", "c", 1, 0, 0}, {"w", "B", 0, 0, 0}},
          {1.0F, 2.0F, 3.0F, 4.0F, 5.0F});
    vqinc1::model = "TINY";
    vqinc1::vers = 3;
    vqinc1::modid = "tiny model";
    xqmemwf::cndwkfil = "t.cnd";
    cpin1::nmsts0 = 1;
    cpch1::meth0 = "euler";
    command_file("verbal description = tiny test ;");
  }

  struct SetDef {
    std::string name;
    std::vector<std::string> elements;
  };
  void sets(const std::vector<SetDef>& defs) {
    using namespace jqxqcom1;
    const auto n = static_cast<std::int32_t>(defs.size());
    mmnst = numst = n;
    for (auto* t : {&ssz, &stadd, &stist, &stszub}) t->allocate(n);
    for (auto* t : {&stelst, &sttp, &stpostsim}) t->allocate(n);
    stnam.allocate(n), stlb.allocate(n), stistm.allocate(n);
    // There are no subsets, but each subset table gets room for one entry so that it is allocated.
    mmnss = numss = 0;
    ssltsn.allocate(1), ssbgsn.allocate(1), sspostsim.allocate(1);
    ssiosi4.allocate(1), ssmpsti4.allocate(1);
    std::vector<std::string> all;
    for (std::int32_t s = 1; s <= n; ++s) {
      const SetDef& d = defs[static_cast<std::size_t>(s - 1)];
      stnam(s) = d.name;
      stlb(s) = "set " + d.name;
      ssz(s) = stszub(s) = static_cast<std::int32_t>(d.elements.size());
      // The elements of all sets lie end to end in one list, and stadd is the 1-based place of a
      // set's first element. REG, COM and NINE with 2, 3 and 9 elements start at 1, 3 and 6, and
      // mmel becomes 14.
      stadd(s) = static_cast<std::int32_t>(all.size()) + 1;
      stist(s) = 0;
      stelst(s) = "k";
      sttp(s) = "n";
      stpostsim(s) = "n";
      all.insert(all.end(), d.elements.begin(), d.elements.end());
    }
    vqinc3::mmel = static_cast<std::int32_t>(all.size());
    vqinc3::stel.allocate(vqinc3::mmel);
    vqinc3::longstel.allocate(vqinc3::mmel);
    for (std::int32_t k = 1; k <= vqinc3::mmel; ++k) vqinc3::stel(k) = all[static_cast<std::size_t>(k - 1)];
  }

  // The variables, whole-variable closures, and the shock values.
  void model(const std::vector<Var>& vars, const std::vector<float>& shocks) {
    using namespace jqxqcom1;
    const auto n = static_cast<std::int32_t>(vars.size());
    numvc = mmnvc = n;
    vcnam.allocate(n), vclb.allocate(n);
    for (auto* t : {&vcnind, &vcstnp, &ncp}) t->allocate(n);
    for (auto* t : {&vcstat, &vctp, &vcvpqtype, &smnd}) t->allocate(n);
    vcstn.allocate(n);
    nvcstn = 0;
    using namespace vqinc1;
    numcvc = numbvc = 0;
    std::vector<std::int32_t> cn, ce, cs, cd, bn;
    std::vector<std::string> bnames;
    for (std::int32_t v = 1; v <= n; ++v) {
      const Var& d = vars[static_cast<std::size_t>(v - 1)];
      vcnam(v) = d.name;
      vclb(v) = "label of " + d.name;
      vcstat(v) = d.status;
      vctp(v) = "p";
      vcvpqtype(v) = "q";
      vcnind(v) = d.set > 0 ? 1 : 0;
      // Taken before nvcstn grows, so it is the place of the variable's first argument set. A
      // variable without arguments gets the place the next one would use: x, b, y, z and w get 1,
      // 2, 2, 3 and 4. With at most one argument per variable, the n places of vcstn are enough.
      vcstnp(v) = nvcstn + 1;
      if (d.set > 0) vcstn(++nvcstn) = d.set;
      ncp(v) = d.set > 0 ? ssz(d.set) : 1;
      if (d.status == "c") {
        cn.push_back(ncp(v));
        ce.push_back(d.exog);
        cs.push_back(d.shocked);
        cd.push_back(ncp(v) - d.exog);
      }
      if (d.status == "c" || d.status == "b") {
        bn.push_back(ncp(v));
        bnames.push_back(d.name);
      }
    }
    numcvc = static_cast<std::int32_t>(cn.size());
    numbvc = mmnbvc = static_cast<std::int32_t>(bn.size());
    for (auto* t : {&cvcncp, &excmp, &endcmp, &shcomp}) t->allocate(numcvc);
    for (std::int32_t k = 1; k <= numcvc; ++k) {
      cvcncp(k) = cn[static_cast<std::size_t>(k - 1)];
      excmp(k) = ce[static_cast<std::size_t>(k - 1)];
      shcomp(k) = cs[static_cast<std::size_t>(k - 1)];
      endcmp(k) = cd[static_cast<std::size_t>(k - 1)];
    }
    bvcnam.allocate(numbvc), bvclvn.allocate(numbvc), bvcncp.allocate(numbvc), bvcnin.allocate(numbvc);
    bvctp.allocate(numbvc);
    // totcol sums the condensed components only, bcols the backsolved ones as well. The five
    // variables of SetUp give 2 + 3 + 2 = 7 and 2 + 1 + 3 + 2 = 8.
    totcol = 0;
    for (std::int32_t k = 1; k <= numcvc; ++k) totcol += cvcncp(k);
    std::int32_t bcols = 0;
    for (std::int32_t k = 1; k <= numbvc; ++k) {
      bvcncp(k) = bn[static_cast<std::size_t>(k - 1)];
      bvcnam(k) = bnames[static_cast<std::size_t>(k - 1)];
      bvctp(k) = "p";
      bcols += bvcncp(k);
    }
    // At least one place, so that a model made of scalars alone still has a table.
    dbvcsn = std::max(nvcstn, 1);
    bvcstn.allocate(dbvcsn);
    using namespace vqinc5;
    mmlist = 20;
    mmcomp = 9;
    mbncol = tbcol = bcols;
    for (auto* t : {&exlst, &endlst, &shlst, &sblist}) t->allocate(mmlist);
    // Empty lists agree with closures of whole variables, where the counts alone tell which
    // components are meant. A test with partly shocked variables has to fill a list and its count
    // itself.
    texlst = tndlst = tshlst = 0;
    // mmshk is the room and tshock the true number of values, so an empty list of shocks gives a
    // room of 1 and a count of 0.
    mmshk = std::max<std::int32_t>(static_cast<std::int32_t>(shocks.size()), 1);
    shock.allocate(mmshk);
    tshock = static_cast<std::int32_t>(shocks.size());
    for (std::int32_t k = 1; k <= tshock; ++k) shock(k) = shocks[static_cast<std::size_t>(k - 1)];
  }

  // Reads the statements of text as the Command file of the run.
  // A Command file without its own "verbal description" statement is given one.
  void command_file(const std::string& statements) {
    const std::string text = statements.find("verbal description") == std::string::npos
                                 ? "verbal description = tiny test ; " + statements
                                 : statements;
    kqcm::reset_for_tests();
    kqcm::kqalcmfl(1, e);
    kqcm::numcmflines = 1;
    kqcm::cmflines(1) = text;
    const std::vector<StatementPattern> table = command_file_patterns();
    const TextArrayView scmd{std::span<const StatementPattern>(table)};
    const auto n = static_cast<std::int32_t>(table.size());
    kqcm::kqalcm("p", 1, 1, e);
    bool ok = false;
    // The text is read twice. The first pass starts with room for a single statement, and the ncm
    // and cmst(1) it leaves behind size the tables for the second pass, which reads the statements
    // proper. Only the ok of the second pass is checked.
    cmrdf(0, n, scmd, true, ok, e);
    kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), e);
    cmrdf(0, n, scmd, false, ok, e);
    ASSERT_TRUE(ok) << text;
  }

  // A new Solution file of the form on xqun1::slnun.
  void open_solution(const std::string& name, const std::string& form) {
    kqbas1_variables::programslfilewritetype = form;
    xqun1::slnun = new_file(name, form);
    xqlg1::slnop = true;
  }
  // The header names of a closed header array file, in file order.
  std::vector<std::string> headers_of(const std::string& name) {
    const std::int32_t u = har_file(name, "old");
    // The room must cover the largest case read back: 999 groups of three headers and six single
    // headers make 3003. Each entry is 40 characters wide and begins with the four-character
    // header name.
    std::vector<FixedText<40>> head(4000);
    std::int32_t n = 0;
    lsthd2(u, false, true, 4000, "MMHEAD", std::span<FixedText<40>>(head), n, e);
    std::vector<std::string> out;
    for (std::int32_t k = 0; k < n; ++k) out.emplace_back(head[static_cast<std::size_t>(k)].view().substr(0, 4));
    // Closed again so that the caller can open the same file by name afterwards.
    clseq(u, "keep", e);
    return out;
  }
  std::int32_t reopen_solution(const std::string& name) { return reopen(xqun1::slnun, name, "ha"); }
};

}  // namespace results_test
