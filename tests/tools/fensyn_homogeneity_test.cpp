// The nominal homogeneity check of the program fenmor on the synthetic database, whose generic
// records fensyn makes homogeneous (make_homogeneous()), each run a process of its own: the
// database written with the set sizes fensyn works out and its closure repaired over the Equations
// file of a first run (once for the suite), then the check on the first step's matrix and on a record
// broken on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/simulation.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace {

namespace fs = std::filesystem;

// The text of a report between its opening and closing banners (empty when it did not run).
std::string between(const std::string& out, const std::string& opening, const std::string& closing) {
  const std::size_t begin = out.find(opening);
  const std::size_t end = begin == std::string::npos ? begin : out.find(closing, begin);
  if (end == std::string::npos) return {};
  return out.substr(begin, end - begin);
}

std::string check_text(const std::string& out) {
  return between(out, " NOMINAL homogeneity check ", " END OF NOMINAL homogeneity check ");
}

// The rows of a report's summary table under its heading ("    name | metric|", the names cut to
// 15 characters) in the table's order, with their metrics.
std::vector<std::pair<std::string, double>> summary_rows(const std::string& report, const std::string& heading) {
  std::vector<std::pair<std::string, double>> out;
  const std::size_t table = report.find(heading);
  if (table == std::string::npos) return out;
  std::istringstream lines(report.substr(table));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar = line.find(" | ");
    if (line.size() < 6 || line.rfind("     ", 0) != 0 || line[5] == ' ' || line[5] == '-' || bar == std::string::npos) continue;
    std::string name = line.substr(5, bar - 5);
    name.erase(name.find_last_not_of(' ') + 1);
    out.emplace_back(name, std::stod(line.substr(bar + 3)));
  }
  return out;
}

std::vector<std::pair<std::string, double>> failing_blocks(const std::string& check) {
  return summary_rows(check, "Summary of fully specified Equation components");
}

// The names listed under a heading of the check (each line "    name ..."), up to the empty line
// that ends the list.
std::vector<std::string> listed(const std::string& check, const std::string& heading) {
  std::vector<std::string> out;
  const std::size_t at = check.find(heading);
  if (at == std::string::npos) return out;
  std::istringstream lines(check.substr(at));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.find_first_not_of(' ') == std::string::npos) {
  }
  do {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) break;
    out.push_back(name);
  } while (std::getline(lines, line));
  return out;
}

const axgen::Header* header(const std::vector<axgen::Header>& file, const std::string& name) {
  const auto h = std::find_if(file.begin(), file.end(), [&](const axgen::Header& x) { return x.name == name; });
  return h == file.end() ? nullptr : &*h;
}

// Per row of the named blocks of an Equations file, sums of its entries: add(sums, block, variable
// index, entry) for each entry of those rows.
template <class Sums, class Add>
std::map<std::string, std::vector<Sums>> row_sums(const fensyn::EquationsFile& f, const std::set<std::string>& blocks, Add add) {
  std::map<std::string, std::vector<Sums>> rows;
  std::vector<std::pair<std::string, std::size_t>> row_of(static_cast<std::size_t>(f.pattern.rows) + 1);
  for (std::size_t e = 0, r = 1; e < f.equations.size(); ++e) {
    std::string name = f.equations[e];
    name.erase(name.find_last_not_of(' ') + 1);
    for (std::int32_t k = 0; k < f.equation_rows[e]; ++k) row_of.at(r++) = {name, static_cast<std::size_t>(k)};
    if (blocks.count(name)) rows[name].resize(static_cast<std::size_t>(f.equation_rows[e]));
  }
  for (std::size_t v = 0, c = 1; v < f.components.size(); ++v)
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++c)
      for (std::int32_t j = f.pattern.colptr[c - 1]; j < f.pattern.colptr[c]; ++j) {
        const auto& [eq, row] = row_of.at(static_cast<std::size_t>(f.pattern.rowind[static_cast<std::size_t>(j - 1)]));
        const auto it = rows.find(eq);
        if (it != rows.end()) add(it->second.at(row), eq, v, static_cast<double>(f.values[static_cast<std::size_t>(j - 1)]));
      }
  return rows;
}

// The ready database (fensyn_fixtures::ready_database(): its closure repaired over the Equations file
// of a Johansen run on it), shared by the cases of a ctest run.
using FensynHomogeneity = fensyn_fixtures::ReadyTest;

// A homogeneity simulation of the ready database (shared, its Command file cmf) in d: the Command file
// with the method's statements and without the shocks, which the simulation makes itself.
test_support::ProgramRun homogeneity_simulation(const std::string& shared, const std::string& cmf, const std::string& d,
                                                const std::string& statements) {
  fensyn_fixtures::copy_ready(shared, d);
  std::string kept;
  std::istringstream in(fensyn_fixtures::with_method(cmf, statements));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("shock ", 0) != 0) kept += line + "\n";
  make_file(d + "/syn.cmf", kept);
  return test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
}

const char kCheck[] = "method = johansen ;\nhomogeneity check = nominal ;\n";

// The blocks whose generic records still hold invented constants where the compiled blocks' rows
// need FENMOR's own terms (or whose data or change variables the check cannot weigh yet), as the
// check's table names them (15 characters).
// E_pwu is FENMOR's own: VWOU sums the firms', private and government purchases, while the
// compiled row also weighs the investment price by the investment purchases.
const std::set<std::string> kStillInvented = {"E_pwu"};

// The blocks the check cannot test: their own variables are changes of values whose level no
// coefficient holds (the trade balance by commodity, VXW - VMCIF; the tax revenue that the revenue
// rows count, NETAXES without the investment taxes), and a change variable without its level is
// untested.
const std::set<std::string> kUntested = {"E_del_tbalc", "E_del_vtaxrev", "E_DEL_ptaxrev"};

using fensyn_fixtures::ReadySimulation;
using fensyn_fixtures::ready_simulation;

// Shares that sum to one only within single precision (thirds and the like) leave a row sum of a
// few units of the last place: the check lists such blocks with metrics of 1e-8; a broken row is
// off by its whole entry.
constexpr double kRounding = 1e-6;

// The nominal homogeneity check on the first step's matrix: every variable is typed, so every row is
// tested but those of the changes without a level, and every block balances (within single
// precision) but those still invented; FENMOR's own terms (GDP, the world and regional totals, the
// trade and Armington prices, the trade balance and the greenhouse-gas taxes' rows, whose changes
// weigh their levels) balance. The report's summary header agrees with the table.
TEST_F(FensynHomogeneity, TheNominalCheckBalancesEveryBlockButTheInventedOnes) {
  const test_support::ProgramRun r = run_in(dir.file("homogeneity"), kCheck);
  const std::string check = check_text(r.out);
  ASSERT_FALSE(check.empty()) << r.out.substr(0, 4000);
  EXPECT_EQ(check.find(" Variables with unspecified VPQ Type "), std::string::npos) << check;
  const std::vector<std::string> untested = listed(check, " Equation blocks containing untested Components ");
  EXPECT_EQ(std::set<std::string>(untested.begin(), untested.end()), kUntested) << check;
  // The changes without a level are the own variables of those blocks and no other variable.
  const ReadySimulation ready = ready_simulation();
  const fensyn::Simulation& sim = ready.db.simulation;
  std::set<std::string> owners;
  for (const std::string& v : listed(check, " VARIABLE(CHANGE) without ORIG_LEVEL value ")) {
    const auto var = std::find_if(sim.variables.begin(), sim.variables.end(), [&](const fensyn::VariableData& x) { return x.name == v; });
    ASSERT_NE(var, sim.variables.end()) << v;
    EXPECT_EQ(var->kind, 'c') << v;
    EXPECT_EQ(var->level, 0) << v;
    for (const fensyn::EquationData& e : sim.equations)
      for (const fensyn::BlockData& b : e.blocks)
        if (b.variable == var->number) owners.insert(e.name);
  }
  EXPECT_EQ(owners, kUntested);
  EXPECT_NE(check.find("syn-nhomo-check.har."), std::string::npos);
  const std::vector<std::pair<std::string, double>> failing = failing_blocks(check);
  std::size_t off = 0;
  for (const auto& [name, metric] : failing) {
    if (metric <= kRounding) continue;
    ++off;
    EXPECT_TRUE(kStillInvented.count(name)) << name << " fails with metric " << metric;
  }
  for (const char* balanced : {"E_pgdp", "E_pgdpwrld", "E_pxw", "E_pxwcom", "E_pxwwld", "E_pmw", "E_vxwreg", "E_vmwcif",
                               "E_vmwcom", "E_valuew", "E_pcif", "E_pfob", "E_pmds", "E_pms", "E_pga", "E_pfa3", "E_qo1",
                               "E_vexp", "E_pimp", "E_ppriag", "E_ppriaf", "E_qpaB", "E_del_tbal", "E_tpdghg", "E_tpmghg",
                               "E_y1", "E_psave", "E_slackprag", "E_slacksvces", "E_pfaC", "E_pfa2"})
    EXPECT_TRUE(std::none_of(failing.begin(), failing.end(), [&](const auto& f) { return f.first == balanced && f.second > kRounding; }))
        << balanced;
  const std::vector<axgen::Header> report = fensyn::read_har(dir.file("homogeneity/syn-nhomo-check.har"));
  const axgen::Header* summary = header(report, "0000");
  ASSERT_NE(summary, nullptr);
  const std::vector<float>& v = summary->reals;
  ASSERT_EQ(v.size() % 5, 0u);
  const std::size_t n = v.size() / 5;
  ASSERT_GT(n, 400u);
  // AllTerm1Not0 for every condensed equation but the untested ones; as many MaxErrMet beyond
  // rounding as the table lists.
  ASSERT_EQ(n, sim.equations.size());
  for (std::size_t e = 0; e < n; ++e) EXPECT_EQ(v[e], kUntested.count(sim.equations[e].name) ? 0.0f : 1.0f) << sim.equations[e].name;
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(v.begin() + static_cast<std::ptrdiff_t>(n), v.begin() + static_cast<std::ptrdiff_t>(2 * n),
                                                   [](float x) { return x > kRounding; })),
            off);
}

// The blocks that the real check (every quantity and value up 1 percent, prices where they are)
// finds unbalanced, as its table names them: the generic records whose invented constants weigh a
// quantity or a value (the nominal balancing leaves those on quantities as they are), and FENMOR's
// own rows that a real change cannot balance: E_qowu, whose total VWOU leaves out the investment
// purchases as E_pwu's does; the land supply curve's E_p_landsupplyA where it is elastic (its
// asymptote 1.5 times the land supply) and E_d_z3, whose fixed parameters (the curve's constant, the
// initial land supply LANDSUPPLYI) do not scale with the land; E_qfa1's rows of a subproduct in the regions without nests (qfa alone); and the empty
// emission totals of a fuel and user (a total of zero parts with its own variable alone: E_xghg,
// E_xghg_g, E_xghgd_g, E_xghgm_g: an endowment at the households or the government, which no
// formula gives emissions). The margin's makers' rows balance since the makers emit on the balanced
// accounts: the compiled blocks of E_xghgdA, E_xghgmA and E_actghg weigh the purchases and the output
// only where there are emissions (E_xghgdA's own entry stands on every row) and E_p_EMISSR_T's shares
// are 0 at a user that emits nothing, so that with the makers clean (before; still so with
// --unbalanced-profits) a real change moved their emission quantities by 1 and the parts by nothing. The
// households' group share rows (E_shrfoodexp, E_shrpragexp, E_shrsvcesexp) balance: their Engel term
// is on the utility per head up, which a real change leaves at 0 (before, on the food quantity v140,
// a quantity, by the same constants, which left each row off by them); E_qpfoopriv, which weighs the
// food purchases against v140, balances since v140 is typed so. So does the activities' land demand
// total E_p_tldemA, its total v306 a quantity; so do the target regions' emission total
// E_p_EMISETR_T (its total v355 a quantity by 1, before by an invented 1.1 and typed none) and the
// world's emissions E_xghgtot (QGHGX's total against every emission, xghgtot a quantity), and the
// endowments' emissions of use E_xghgdB, which follow the activity's own emissions (before, the
// invented v387 by 1.1 beside them left each row off by 1), and the households' imports by source
// E_qpms, qpms = qpm (before, bres by an invented 1.3, typed none: every route off by 1).
// E_del_qtaxrev balances on the default data, where its compiled weights sum to GDP (on the accounts
// as generated, --unbalanced-profits, they sum to GDP less the activities' profits, and it is off).
const std::set<std::string> kNotReal = {"E_d_z3", "E_p_landsupplyA", "E_qfa1", "E_qowu", "E_xghg", "E_xghg_g", "E_xghgd_g", "E_xghgm_g"};

// The real check on the first step's matrix: no block beyond those of kNotReal fails. The blocks
// whose variables are typed by their meaning balance: the capital stock, the labour force and the
// world's capital goods (E_kb, E_labforce, E_globalcgdsB), the capital at the end of the year, whose
// weights on the stock and on investment sum to its own (E_ke), the aggregate quantities that only generic
// records hold (E_qpriv, E_qgovt, E_vgov), GDP's quantity index (E_qgdp), the emissions of use
// (E_xghgdA to E_xghgmC and the emission totals' shares E_p_EMISSR_T, E_p_EMISCR_T, E_p_EMISREG_T),
// the activities' own emissions (E_actghg), the margin's makers' included, the totals whose shares the compiled blocks weigh
// (E_p_EMISR_T, E_p_EMIS_SHK, E_p_EMISSCQ_T, E_tqrp, E_qrp, E_qnp), the demands per head, which a real change leaves where
// they are (E_qpcpeq, E_qfbdg), the land-augmenting shifters in E_afaB, the land by type
// (E_p_lprice), whose forest land's ordinary change d_lfor weighs by its level LFOR, and the
// output-augmenting shift (E_ao), which follows the intermediate inputs per unit of output, and the
// route's quantity per head (E_qrppc), the route's quantity less the population, the quota total
// (E_p_EMISRQ_T), a quantity, the indirect tax ratio's change (E_del_indtaxr), which weighs no
// quantity, the commodities' supply (E_qc), held at the exogenous quantity v236 without the make
// matrix (before, at the invented v235 that E_c1_cr holds at 0: a real change left each row off by 1),
// and the world's demand for the margin (E_qst), the routes' demands weighted by their transport shares.
TEST_F(FensynHomogeneity, TheRealCheckBalancesEveryBlockButTheInventedOnes) {
  const test_support::ProgramRun r = run_in(dir.file("real"), "method = johansen ;\nhomogeneity check = real ;\n");
  const std::string check = between(r.out, " REAL homogeneity check ", " END OF REAL homogeneity check ");
  ASSERT_FALSE(check.empty()) << r.out.substr(0, 4000);
  const std::vector<std::string> untested = listed(check, " Equation blocks containing untested Components ");
  EXPECT_EQ(std::set<std::string>(untested.begin(), untested.end()), kUntested) << check;
  std::size_t off = 0;
  for (const auto& [name, metric] : failing_blocks(check)) {
    if (metric <= kRounding) continue;
    ++off;
    EXPECT_TRUE(kNotReal.count(name)) << name << " fails with metric " << metric;
  }
  EXPECT_GT(off, 0u) << check;
}

// Both checks on the first step's matrix at scale 2 (six regions, twice the commodities and
// activities, the rows that only some of them take): the same blocks are untested, and no block but
// E_pwu under the nominal check, none beyond kNotReal under the real one, is off beyond rounding.
TEST_F(FensynHomogeneity, BothChecksBalanceEveryBlockButFenmorsOwnAtScaleTwo) {
  const std::string two = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(two + "/repair.status"), "0\n") << file_bytes(two + "/repair.out");
  const std::string closure = file_bytes(two + "/ready/syn.cmf");
  for (const char* kind : {"nominal", "real"}) {
    SCOPED_TRACE(kind);
    const std::string d = dir.file(std::string("check-2-") + kind);
    fensyn_fixtures::copy_ready(two, d);
    make_file(d + "/syn.cmf", fensyn_fixtures::with_method(closure, std::string("method = johansen ;\nhomogeneity check = ") + kind + " ;\n"));
    const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    const std::string upper = std::string(kind) == "real" ? "REAL" : "NOMINAL";
    const std::string check = between(r.out, " " + upper + " homogeneity check ", " END OF " + upper + " homogeneity check ");
    ASSERT_FALSE(check.empty()) << r.out.substr(0, 4000);
    const std::vector<std::string> untested = listed(check, " Equation blocks containing untested Components ");
    EXPECT_EQ(std::set<std::string>(untested.begin(), untested.end()), kUntested) << check;
    const std::set<std::string>& allowed = std::string(kind) == "real" ? kNotReal : kStillInvented;
    for (const auto& [name, metric] : failing_blocks(check))
      if (metric > kRounding) EXPECT_TRUE(allowed.count(name)) << name << " fails with metric " << metric;
  }
}

// The land pair on the scale 2 database under a real change (every quantity and value up 1, the types
// fenmor.axt gives): each row's sum of its entries on quantities and values, the row's residual.
// E_p_tldemA's total, v306, is typed a quantity and weighs 1 against the parts' shares, so its rows
// balance (before, v306 by 1.1 typed none: each row off by 1). E_p_landsupplyA weighs the held
// asymptote by ASYMPTOTE / LANDSUPPLY: where the curve is inelastic (no entry on p_lprice) the
// asymptote is the land supply and the row balances (before, the values read, 1 to 3, off by 0.87 at
// scale 2); where it is elastic the asymptote is 1.5 times the supply, FENMOR's own form, off by 0.5.
TEST_F(FensynHomogeneity, TheLandDemandTotalAndTheInelasticSupplyCurveBalanceUnderARealChange) {
  const std::string two = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(two + "/repair.status"), "0\n") << file_bytes(two + "/repair.out");
  const fensyn::EquationsFile f = fensyn::read_equations_file(two + "/syn.eq4");
  const std::vector<char> type = fensyn::variable_types(two + "/ready/fenmor.axt", f);
  ASSERT_EQ(type.size(), f.variables.size());
  struct Sums {
    double real = 0.0;
    bool elastic = false;
  };
  std::map<std::string, std::vector<Sums>> rows =
      row_sums<Sums>(f, {"E_p_tldemA", "E_p_landsupplyA"}, [&](Sums& sum, const std::string&, std::size_t v, double x) {
        std::string name = f.variables[v];
        name.erase(name.find_last_not_of(' ') + 1);
        if (name == "p_lprice" && x != 0.0) sum.elastic = true;
        if (type[v] == 'q' || type[v] == 'v') sum.real += x;
      });
  ASSERT_EQ(rows["E_p_tldemA"].size(), 36u);
  for (const Sums& r : rows["E_p_tldemA"]) EXPECT_NEAR(r.real, 0.0, 1e-6);
  std::size_t elastic = 0, inelastic = 0;
  for (const Sums& r : rows["E_p_landsupplyA"]) {
    if (r.elastic) {
      ++elastic;
      EXPECT_NEAR(r.real, -0.5, 0.1);
    } else {
      ++inelastic;
      EXPECT_NEAR(r.real, 0.0, 1e-6);
    }
  }
  EXPECT_GT(elastic, 0u);
  EXPECT_GT(inelastic, 0u);
}

// The real miss over the first step's matrix (lhscond::real_miss, each quantity and value moved by 1
// and each change variable whose type moves by its level / 100 from the first run's Solution file,
// lhscond::solution_levels, or by its one level / 100, v374's 100) finds off exactly the blocks the program's real check finds off, and
// names a miss nowhere else: only the rows of the changes without a level, which neither can weigh,
// are off besides. With those change variables at 0, as scripts/real-miss took them, E_p_lprice
// (d_lfor against the land use) and E_del_tbal (the trade balance) were off too.
TEST_F(FensynHomogeneity, TheRealMissFindsOffTheBlocksTheRealCheckFindsOff) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const ReadySimulation ready = ready_simulation();
  const fensyn::Simulation& sim = ready.db.simulation;
  ASSERT_EQ(f.variables.size(), sim.variables.size());
  std::map<std::string, double> ideal;
  std::set<std::string> levelled, untested;
  for (const fensyn::VariableData& v : sim.variables) {
    const char t = fensyn::homogeneity_type(sim, v.number);
    if (t != 'q' && t != 'v') continue;
    if (v.kind != 'c') ideal[v.name] = 1.0;
    else if (!v.level_value.empty()) ideal[v.name] = std::stod(v.level_value) / 100.0;  // one level for all
    else (v.level == 0 ? untested : levelled).insert(v.name);
  }
  EXPECT_TRUE(levelled.count("d_lfor") && levelled.count("del_tbal"));
  const std::map<std::string, double> levels = lhscond::solution_levels(f, levelled, shared + "/ready/syn.sl4");
  ASSERT_FALSE(levels.empty());
  EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const auto& l) { return l.first.rfind("d_lfor(", 0) == 0 && l.second > 0.0; }));
  ideal.insert(levels.begin(), levels.end());
  const std::vector<bool> closure = fensyn::command_file_closure(f, shared + "/ready/syn.cmf");
  std::set<std::string> named, unnamed;
  for (const lhscond::BlockMiss& b : lhscond::real_miss(f, closure, ideal, 8, 1e-5, untested).blocks)
    (b.at == "-" ? unnamed : named).insert(b.block);
  EXPECT_EQ(named, kNotReal);
  for (const std::string& b : unnamed) EXPECT_TRUE(kUntested.count(b)) << b;
  EXPECT_THROW(lhscond::solution_levels(f, {"pop"}, shared + "/ready/syn.sl4"), lhscond::Error);  // no levels of its own
}

// The real homogeneity simulation (every exogenous quantity and value up 1 percent, d_lfor by its
// level / 100): the results its check writes to the report file, component by component, are the
// ideal real change less what the rows the real check finds unbalanced make of it, -A^-1 r
// (lhscond::real_miss over the first step's matrix in double, each component's ideal the check's
// expected result). So the two checks agree: the simulation misses where the equation check says it
// must, and by as much. The largest miss, 1.00 at an emission xghg (the emission rows of components
// whose level is 0), is FENMOR's own rows'; on the accounts as generated (--unbalanced-profits) it was
// 1.53 at the utility u of r2, the elastic land supply curve's and E_del_qtaxrev's (1.82 before
// E_del_taxrout's records carried the output tax's revenue, which changes how the first step carries
// those rows' residuals to u); with E_p_tldemA's total typed none, 2.42 there; with the group share
// rows on the food quantity v140 it was theirs, 5.46 at the households' purchases in r2, and before
// E_del_qtaxrev weighed the population by GDP, 5.63 at the endowment e1 of a2 in r3, that row's.
TEST_F(FensynHomogeneity, TheRealSimulationMissesByWhatTheUnbalancedRowsMake) {
  const std::string d = dir.file("real_simulation");
  const test_support::ProgramRun r =
      homogeneity_simulation(shared, cmf, d, "method = johansen ;\nhomogeneity simulation = real ;\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  std::vector<std::int32_t> first(f.components.size() + 1, 0);  // the columns before each variable's
  for (std::size_t v = 0; v < f.components.size(); ++v) first[v + 1] = first[v] + f.components[v];
  // Per component of a variable with a detail header: the simulated result, and the expected one as
  // the ideal.
  std::map<std::string, double> simulated, ideal;
  for (const axgen::Header& h : fensyn::read_har(d + "/syn-rhomo-sim.har")) {
    if (h.name == "0000") continue;
    const std::size_t v = std::stoul(h.name);
    ASSERT_TRUE(v >= 1 && v <= f.components.size()) << h.name;
    const auto n = static_cast<std::size_t>(f.components[v - 1]);
    ASSERT_EQ(h.reals.size(), 3 * n) << h.name;  // metric, simulated, expected
    for (std::size_t k = 0; k < n; ++k) {
      const std::string label = fensyn::column_label(f, first[v - 1] + static_cast<std::int32_t>(k) + 1);
      simulated[label] = h.reals[n + k];
      ideal[label] = h.reals[2 * n + k];
    }
  }
  // The changes without a level that a real change moves, whose real change is not known: untested.
  // (Those it leaves at 0 are tested but get no detail header: they are not compared below.)
  const std::string check = between(r.out, " checking REAL homogeneity sim ", " END OF REAL homogeneity sim check ");
  const std::vector<std::string> without = listed(check, " VARIABLE(CHANGE) without ORIG_LEVEL value ");
  const std::set<std::string> untested(without.begin(), without.end());
  EXPECT_EQ(untested, (std::set<std::string>{"del_tbalc", "del_vtaxrev", "DEL_ptaxrev"})) << check;
  const lhscond::RealMiss m = lhscond::real_miss(f, fensyn::command_file_closure(f, shared + "/ready/syn.cmf"), ideal,
                                                 std::numeric_limits<std::size_t>::max(), 0.0, untested);
  ASSERT_FALSE(m.largest.empty());
  EXPECT_EQ(m.largest.front().first.rfind("xghg(", 0), 0u) << m.largest.front().first;
  EXPECT_NEAR(std::abs(m.largest.front().second), 1.00, 0.01);
  double worst = 0.0;
  std::string at;
  std::size_t compared = 0;
  for (const auto& [label, miss] : m.largest) {
    const auto s = simulated.find(label);
    if (s == simulated.end()) continue;
    ++compared;
    const double off = std::abs(s->second - ideal.at(label) - miss) / std::max(1.0, std::abs(miss));
    if (off > worst) worst = off, at = label;
  }
  EXPECT_GT(compared, m.largest.size() / 2);
  EXPECT_LT(worst, 2e-5) << at;
  // The levels the Solution file holds are the check's expected results of the change variables.
  const std::map<std::string, double> levels = lhscond::solution_levels(f, {"d_lfor", "del_tbal"}, shared + "/ready/syn.sl4");
  ASSERT_FALSE(levels.empty());
  for (const auto& [label, x] : levels) EXPECT_NEAR(x, ideal.at(label), 1e-6 * std::max(1.0, std::abs(x))) << label;
}

// Along the real homogeneity simulation's path (Euler in two steps, so that the second step's matrix is
// built on updated data): E_p_EMISSCQ_T weighs the emission quotas EMISSQ and EMISCQ, which their
// changes update, over their total EMISSCQ_T, which the formula pass sets on the first pass only, so in
// the second step its weights sum to the quotas' growth. Its record's total v374 is the ordinary change
// of the total's index (a level of 100 for every component), which the steps add up as the row does:
// the row's other variable v354 stays at 0. As a percentage change, compounded, the total left v354 at
// 2.07e-3 (4.14e-3 by Gragg 2-4-6), in every region.
TEST_F(FensynHomogeneity, TheEmissionQuotaTotalBalancesAlongTheRealPath) {
  const std::string d = dir.file("real_path");
  const test_support::ProgramRun r =
      homogeneity_simulation(shared, cmf, d, "method = euler ;\nsteps = 2 ;\nhomogeneity simulation = real ;\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  EXPECT_NE(r.out.find("\"percent_change v374 = uniform 1.0 ;\""), std::string::npos);
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  ASSERT_GE(f.variables.size(), 354u);
  std::string name = f.variables[353];
  name.erase(name.find_last_not_of(' ') + 1);
  ASSERT_EQ(name, "v354");
  const std::vector<axgen::Header> report = fensyn::read_har(d + "/syn-rhomo-sim.har");
  const axgen::Header* v354 = header(report, "0354");
  ASSERT_NE(v354, nullptr);
  const auto n = static_cast<std::size_t>(f.components[353]);
  ASSERT_EQ(v354->reals.size(), 3 * n);  // metric, simulated, expected
  ASSERT_GT(n, 1u);
  for (std::size_t k = 0; k < n; ++k) {
    EXPECT_EQ(v354->reals[2 * n + k], 0.0F) << k;
    EXPECT_LT(std::abs(v354->reals[n + k]), 1e-6) << k;
  }
}

// The revenue rows that the check cannot test: in each region's row of E_del_vtaxrev the value
// after each tax less the value before it weighs the prices (the generic records' flows and the
// compiled basic values) as the compiled entries weigh the quantities, so a uniform change of
// prices and one of quantities move the revenue alike; E_DEL_ptaxrev's row weighs the prices as
// E_del_vtaxrev's does. Both give the change 100 (an ordinary change in money).
TEST_F(FensynHomogeneity, TheRevenueRowsWeighPricesAsTheyWeighQuantities) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const ReadySimulation ready = ready_simulation();
  const fensyn::Simulation& sim = ready.db.simulation;
  ASSERT_EQ(f.variables.size(), sim.variables.size());
  // Per equation and row: the sums of the entries on prices, on quantities, and the own change's.
  struct Sums {
    double prices = 0.0, quantities = 0.0, own = 0.0;
  };
  std::map<std::string, std::vector<Sums>> rows =
      row_sums<Sums>(f, {"E_del_vtaxrev", "E_DEL_ptaxrev"}, [&](Sums& sum, const std::string&, std::size_t v, double x) {
        const fensyn::VariableData& var = sim.variables[v];
        const char t = fensyn::homogeneity_type(sim, var.number);
        if (var.kind == 'c') sum.own += x;
        else if (t == 'p') sum.prices += x;
        else if (t == 'q') sum.quantities += x;
      });
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<Sums>& value = rows["E_del_vtaxrev"];
  const std::vector<Sums>& price = rows["E_DEL_ptaxrev"];
  ASSERT_EQ(value.size(), price.size());
  ASSERT_FALSE(value.empty());
  for (std::size_t r = 0; r < value.size(); ++r) {
    EXPECT_LT(value[r].prices, -1.0) << "region " << r + 1;  // the taxes the row counts: some revenue
    EXPECT_NEAR(value[r].quantities, value[r].prices, 1e-4 * std::abs(value[r].prices)) << "region " << r + 1;
    EXPECT_NEAR(price[r].prices, value[r].prices, 1e-4 * std::abs(value[r].prices)) << "region " << r + 1;
    EXPECT_EQ(price[r].quantities, 0.0) << "region " << r + 1;
    EXPECT_EQ(value[r].own, 100.0);
    EXPECT_EQ(price[r].own, 100.0);
  }
}

// The revenue's quantity part, E_del_qtaxrev: beside the compiled tax-weighted quantities each
// region's row weighs the population by GDP (E_pgdp's entry on pgdp), so that when every quantity
// moves by 1 percent the row is off only by what GDP does not cover of those weights (no coefficient
// holds their sum: the endowments' part weighs EVFP whole), under a third of it at 3 regions; the
// invented v42, which the row pins, weighs nothing. Before, the row was off by the whole sum.
TEST_F(FensynHomogeneity, TheTaxRevenueQuantityRowsWeighThePopulationByGdp) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const ReadySimulation ready = ready_simulation();
  const fensyn::Simulation& sim = ready.db.simulation;
  ASSERT_EQ(f.variables.size(), sim.variables.size());
  struct Sums {
    double quantities = 0.0, pop = 0.0, gdp = 0.0, other = 0.0;
  };
  std::map<std::string, std::vector<Sums>> rows =
      row_sums<Sums>(f, {"E_del_qtaxrev", "E_pgdp"}, [&](Sums& sum, const std::string& eq, std::size_t v, double x) {
        const fensyn::VariableData& var = sim.variables[v];
        if (eq == "E_pgdp") {
          if (var.name == "pgdp") sum.gdp += x;
        } else if (var.name == "pop") {
          sum.pop += x;
        } else if (fensyn::homogeneity_type(sim, var.number) == 'q') {
          sum.quantities += x;
        } else if (fensyn::homogeneity_type(sim, var.number) != 'n') {
          sum.other += x;
        }
      });
  const std::vector<Sums>& tax = rows["E_del_qtaxrev"];
  const std::vector<Sums>& gdp = rows["E_pgdp"];
  ASSERT_EQ(tax.size(), 3u);
  ASSERT_EQ(gdp.size(), tax.size());
  for (std::size_t r = 0; r < tax.size(); ++r) {
    EXPECT_LT(tax[r].quantities, -100.0) << "region " << r + 1;
    EXPECT_GT(gdp[r].gdp, 50.0) << "region " << r + 1;
    EXPECT_EQ(tax[r].pop, gdp[r].gdp) << "region " << r + 1;
    EXPECT_LT(std::abs(tax[r].quantities + tax[r].pop), 0.35 * std::abs(tax[r].quantities)) << "region " << r + 1;
    EXPECT_EQ(tax[r].other, 0.0) << "region " << r + 1;
  }
}

// The price of a region's demands from the world, E_pdw beside E_psw's supply price: one row per
// region, VMWREGION pdw = sum(i, s, VCIF pcif) over the routes into it, so that its CIF weights sum
// to the region's import value, E_pmwreg's weight on its own import price index. Before, the row lay
// over the endowments and held afe's part by endowment at an invented 1.5 times a shift.
TEST_F(FensynHomogeneity, TheDemandPriceFromTheWorldIsTheImportsCifIndex) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  struct Sums {
    double own = 0.0, cif = 0.0, other = 0.0;
  };
  std::map<std::string, std::vector<Sums>> rows =
      row_sums<Sums>(f, {"E_pdw", "E_pmwreg"}, [&](Sums& sum, const std::string& eq, std::size_t v, double x) {
        std::string name = f.variables[v];
        name.erase(name.find_last_not_of(' ') + 1);
        if (name == (eq == "E_pdw" ? "pdw" : "pmwreg")) sum.own += x;
        else if (name == "pcif") sum.cif += x;
        else sum.other += x;
      });
  const std::vector<Sums>& pdw = rows["E_pdw"];
  const std::vector<Sums>& pmwreg = rows["E_pmwreg"];
  ASSERT_EQ(pdw.size(), 3u);
  ASSERT_EQ(pmwreg.size(), pdw.size());
  for (std::size_t r = 0; r < pdw.size(); ++r) {
    EXPECT_GT(pdw[r].own, 10.0) << "region " << r + 1;
    EXPECT_EQ(pdw[r].own, pmwreg[r].own) << "region " << r + 1;
    EXPECT_NEAR(pdw[r].cif, -pdw[r].own, 1e-5 * pdw[r].own) << "region " << r + 1;
    EXPECT_EQ(pdw[r].other, 0.0) << "region " << r + 1;
  }
}

// Why E_pwu fails the nominal check and E_qowu the real one: both are wholly compiled (no generic
// record to mend), and in each row the own variable's entry, VWOU, is minus the sum of the firms',
// private and government purchases' entries (VFP, VPP, VGP), while the row also weighs the
// investment price (E_pwu's pinv) or quantity (E_qowu's qia) by VIP. So each row misses by exactly
// its investment entries, and balances only where no region invests in the commodity.
TEST_F(FensynHomogeneity, TheWorldUseRowsMissByTheInvestmentPurchasesAlone) {
  const ReadySimulation ready = ready_simulation();
  for (const fensyn::EquationData& e : ready.db.simulation.equations) {
    if (e.name != "E_pwu" && e.name != "E_qowu") continue;
    for (const fensyn::BlockData& b : e.blocks) EXPECT_FALSE(b.generic) << e.name << " place " << b.place;
  }
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  // Per row of the two blocks: the own entry, the investment entries and the other purchases'.
  struct Sums {
    double own = 0.0, investment = 0.0, purchases = 0.0;
  };
  const std::map<std::string, std::pair<std::string, std::string>> blocks = {{"E_pwu", {"pwu", "pinv"}},
                                                                             {"E_qowu", {"qowu", "qia"}}};
  std::map<std::string, std::vector<Sums>> rows =
      row_sums<Sums>(f, {"E_pwu", "E_qowu"}, [&](Sums& sum, const std::string& eq, std::size_t v, double x) {
        std::string var = f.variables[v];
        var.erase(var.find_last_not_of(' ') + 1);
        if (var == blocks.at(eq).first) sum.own += x;
        else if (var == blocks.at(eq).second) sum.investment += x;
        else sum.purchases += x;
      });
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& [eq, sums] : rows) {
    ASSERT_FALSE(sums.empty()) << eq;
    double invested = 0.0;
    for (std::size_t r = 0; r < sums.size(); ++r) {
      EXPECT_GT(sums[r].own, 0.0) << eq << " row " << r + 1;
      EXPECT_NEAR(sums[r].own + sums[r].purchases, 0.0, 1e-5 * sums[r].own) << eq << " row " << r + 1;
      EXPECT_LE(sums[r].investment, 0.0) << eq << " row " << r + 1;
      invested = std::min(invested, sums[r].investment);
    }
    EXPECT_LT(invested, -1.0) << eq;  // some row misses by its investment purchases
  }
  // The two blocks weigh the investment alike: E_pwu's nominal miss is E_qowu's real one.
  for (std::size_t r = 0; r < rows["E_pwu"].size(); ++r)
    EXPECT_EQ(rows["E_pwu"][r].investment, rows["E_qowu"].at(r).investment) << "row " << r + 1;
}
// A generic record moved onto a price variable over the same sets, in a block that balances: the
// nominal check names that block, and no other beyond the invented ones.
TEST_F(FensynHomogeneity, TheNominalCheckCatchesARecordThatBreaksIt) {
  ReadySimulation ready = ready_simulation();
  fensyn::Program& p = ready.program;
  fensyn::Database& db = ready.db;
  fensyn::Simulation& sim = db.simulation;
  // The first generic record that weighs 0 (a constant on a variable of type "n" over the
  // equation's own indices in order), moved onto a price variable over the same sets.
  std::string broken;
  for (fensyn::EquationData& e : sim.equations) {
    if (kStillInvented.count(e.name.substr(0, 15)) || kUntested.count(e.name)) continue;
    for (fensyn::BlockData& b : e.blocks) {
      if (!b.generic || b.coef != 0 || b.constant == 0.0F || fensyn::homogeneity_type(sim, b.variable) != 'n') continue;
      const std::vector<std::int32_t>& sets = sim.variables.at(static_cast<std::size_t>(b.variable - 1)).sets;
      if (sets.empty() || sets != e.sets || !b.var_pos.empty() || !b.extra_sets.empty()) continue;
      for (const fensyn::VariableData& v : sim.variables)
        if (v.number != b.variable && v.sets == sets && v.kind == 'p' && fensyn::homogeneity_type(sim, v.number) == 'p') {
          b.variable = v.number;
          broken = e.name.substr(0, 15);
          break;
        }
      if (!broken.empty()) break;
    }
    if (!broken.empty()) break;
  }
  ASSERT_FALSE(broken.empty()) << "no generic record to move";
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::write_database(p, db, dir.file("broken"), FENMOR_BINARY, out, err), 0) << err.str();
  {
    std::ofstream f(dir.file("broken/syn.cmf"));
    f << fensyn_fixtures::with_method(cmf, kCheck);
  }
  const test_support::ProgramRun r = test_support::run_program(dir.file("broken/fenmor"), dir.file("broken"), {"-cmf", "syn.cmf"});
  std::vector<std::string> off;
  for (const auto& [name, metric] : failing_blocks(check_text(r.out)))
    if (metric > kRounding && !kStillInvented.count(name)) off.push_back(name);
  ASSERT_EQ(off.size(), 1u) << check_text(r.out).substr(0, 4000);
  EXPECT_EQ(off[0], broken);
}


// A result of the homogeneity simulation off its expected value by more than 1e-5 of the shock (the
// check's metric of a result below 1 percent is its distance from the expected one, in percent of a
// 1 percent shock): shares such as thirds balance a row only to a few units of the last place, and the
// inverse of the left-hand side weighs those residuals by some thousands (past pwu the worst result is
// off by 3.0e-6 of the shock, qgm, over Gragg's two subintervals; 5e-5 on the databases before the
// balanced one); a broken record is off by the order of the shock itself.
constexpr double kSimulationTolerance = 1e-5;

// The nominal homogeneity simulation check of run r: the run ends with status 0 and says each of
// texts, the changes listed without a level are without_level, and pwu is the worst variable, every
// other one within the tolerance.
void expect_simulation_check(const test_support::ProgramRun& r, const std::vector<std::string>& texts,
                             const std::set<std::string>& without_level) {
  const std::string tail = r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  ASSERT_EQ(r.status, 0) << tail;
  for (const std::string& t : texts) EXPECT_NE(r.out.find(t), std::string::npos) << t;
  const std::string check = between(r.out, " checking NOMINAL homogeneity sim ", " END OF NOMINAL homogeneity sim check ");
  ASSERT_FALSE(check.empty()) << tail;
  EXPECT_EQ(check.find(" Variables with unspecified VPQ Type "), std::string::npos) << check;
  const std::vector<std::string> without = listed(check, " VARIABLE(CHANGE) without ORIG_LEVEL value ");
  EXPECT_EQ(std::set<std::string>(without.begin(), without.end()), without_level) << check;
  const std::vector<std::pair<std::string, double>> off = summary_rows(check, "Summary of tested variable components with nonzero metric");
  ASSERT_FALSE(off.empty()) << check;
  EXPECT_EQ(off.front().first, "pwu") << check;
  for (std::size_t k = 1; k < off.size(); ++k) EXPECT_LE(off[k].second, kSimulationTolerance) << off[k].first;
}

// The nominal homogeneity simulation: the program shocks every exogenous price and value by 1 percent
// (the Command file's own shocks left out, as the statement requires) and checks the results at the
// end of the run. Every price and value moves by 1 percent and every quantity and other variable stays
// put, within the rounding of the step's single-precision entries (but pwu, below), and the run ends
// with status 0: the updated data keep the balances of the formula pass. Over several steps the same
// holds: each step's matrix is built from the coefficients worked out again from the updated data
// (before, the coefficients that only compiled routines read kept their first-pass values, so that
// from the second step on the nest values and the shares of the land-use nest were those of the base
// data and quantities moved by several times the shock).
TEST_F(FensynHomogeneity, TheNominalSimulationMovesEveryPriceAndValueByOnePercent) {
  const struct {
    const char* name;
    const char* method;
  } methods[] = {{"johansen", "method = johansen ;\n"},
                 {"euler", "method = euler ;\nsteps = 2 ;\n"},
                 {"gragg", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n"}};
  for (const auto& m : methods) {
    SCOPED_TRACE(m.name);
    const std::string d = dir.file(std::string("simulation_") + m.name);
    // The changes without a level (the own variables of the untested blocks) have no expected result.
    // pwu moves by more than 1 percent: its row, FENMOR's own, weighs the investment price by the
    // investment purchases that its total VWOU leaves out (the nominal check lists E_pwu).
    expect_simulation_check(homogeneity_simulation(shared, cmf, d, std::string(m.method) + "homogeneity simulation = nominal ;\n"),
                            {"Shocks are for your automated homogeneity simulation."},
                            {"del_tbalc", "del_vtaxrev", "DEL_ptaxrev"});
  }
}

// The nominal homogeneity simulation started from the Equations and SLC files of an earlier run: the
// run has no levels results, so the changes whose ORIG_LEVEL is a coefficient (del_tbal, the
// greenhouse-gas tax revenues and the emission taxes' revenues) have no expected result and are listed with the changes without a
// level; the other variables are checked as in a run of its own.
TEST_F(FensynHomogeneity, TheNominalSimulationFromAnExistingEquationsFile) {
  const std::string d = dir.file("existing");
  fensyn_fixtures::copy_ready(shared, d);
  make_file(d + "/syn.cmf", cmf);
  ASSERT_EQ(test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"}).status, 0);
  std::string statements;
  {
    std::istringstream in(cmf);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("shock ", 0) == 0) continue;
      if (line == "method = johansen ;") line += "\nhomogeneity simulation = nominal ;";
      else if (line.rfind("equations file = ", 0) == 0) line = "use equations file syn ;";
      else if (line.rfind("solution file = ", 0) == 0) line = "solution file = again ;";
      statements += line + "\n";
    }
  }
  make_file(d + "/again.cmf", statements);
  expect_simulation_check(test_support::run_program(d + "/fenmor", d, {"-cmf", "again.cmf"}),
                          {"Using existing Equations file", "No pre-simulation levels in this run"},
                          {"del_tbalc", "del_tbal", "c_GHGTAXREVD", "c_GHGTAXREVM", "ETAXREVD", "ETAXREVM", "del_vtaxrev",
                           "DEL_ptaxrev"});
  EXPECT_TRUE(fs::exists(d + "/again-nhomo-sim.har"));
}

}  // namespace
