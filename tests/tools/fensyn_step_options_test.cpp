// A Johansen step on the synthetic database with zero entries kept (IZ1 = no) and with the shocked
// columns sent to the right-hand side while the matrix is built (the default without an Equations
// file; debug option 12 turns it off): what each option keeps or moves, against the run without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/equation_stretch.hpp"

namespace {

using fensyn_fixtures::ReadyTest;

// The number in "... in the left hand side matrix is N.)" of a LOG; -1 when there is none.
long long lhs_entries(const std::string& log) {
  const std::string mark = "in the left hand side matrix is ";
  const std::size_t at = log.find(mark);
  return at == std::string::npos ? -1 : std::atoll(log.c_str() + at + mark.size());
}

// The echo of each submatrix of the first step ("Submatrix for variable 'V'" and the count on the
// next line), summed by variable: entries on the left-hand side, entries sent to the shocks, and
// entries of the echo without the split.
struct Echo {
  long long lhs = 0, shocks = 0, plain = 0;
};
std::map<std::string, Echo> echoes(const std::string& log) {
  std::map<std::string, Echo> out;
  std::istringstream in(log);
  std::string line, variable;
  const std::string head = "Submatrix for variable '", count = "(Number of nonzeros is ";
  while (std::getline(in, line)) {
    if (const std::size_t h = line.find(head); h != std::string::npos) {
      variable = line.substr(h + head.size(), line.find('\'', h + head.size()) - h - head.size());
      continue;
    }
    if (variable.empty()) continue;
    const std::string both = "(There are ";
    if (const std::size_t t = line.find(both); t != std::string::npos) {
      Echo& e = out[variable];
      // "(There are L nonzeros on the LHS and R corresponding to shocks.)"
      e.lhs += std::atoll(line.c_str() + t + both.size());
      const std::size_t and_at = line.find(" and ", t);
      if (and_at != std::string::npos) e.shocks += std::atoll(line.c_str() + and_at + 5);
      variable.clear();
      continue;
    }
    const std::size_t c = line.find(count);
    if (c == std::string::npos) continue;
    const long long n = std::atoll(line.c_str() + c + count.size());
    Echo& e = out[variable];
    if (line.find("all on the LHS") != std::string::npos) e.lhs += n;
    else if (line.find("all corresponding to shocks") != std::string::npos) e.shocks += n;
    else if (line.find(',') == std::string::npos) e.plain += n;
    else ADD_FAILURE() << "an echo of a split this test does not read: " << line;
    variable.clear();
  }
  return out;
}

// The values of every real header of a header array file, by header name.
std::map<std::string, std::vector<float>> reals(const std::string& path) {
  std::map<std::string, std::vector<float>> out;
  for (const axgen::Header& h : fensyn::read_har(path))
    if (h.type == 'r') out[h.name] = h.reals;
  return out;
}

// The updated data of two runs agree within `tol` of each header's largest value.
void expect_same_updates(const std::string& a, const std::string& b, double tol) {
  for (const char* file : {"/base_upd.har", "/switch_upd.har"}) {
    const auto x = reals(a + file), y = reals(b + file);
    ASSERT_EQ(x.size(), y.size()) << file;
    for (const auto& [name, v] : x) {
      const std::vector<float>& w = y.at(name);
      ASSERT_EQ(v.size(), w.size()) << file << " " << name;
      double largest = 0;
      for (float e : v) largest = std::max(largest, std::fabs(static_cast<double>(e)));
      for (std::size_t k = 0; k < v.size(); ++k)
        ASSERT_NEAR(v[k], w[k], tol * std::max(largest, 1e-30)) << file << " " << name << " at " << k;
    }
  }
}

// Entries of an Equations file by (row, column), 1-based.
std::map<std::pair<std::int32_t, std::int32_t>, float> entries(const fensyn::EquationsFile& f) {
  std::map<std::pair<std::int32_t, std::int32_t>, float> out;
  const fensyn::SystemPattern& p = f.pattern;
  for (std::int32_t j = 1; j <= p.columns(); ++j)
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      out[{p.rowind[static_cast<std::size_t>(e - 1)], j}] = f.values[static_cast<std::size_t>(e - 1)];
  return out;
}

class FensynStepOptions : public ReadyTest {
 protected:
  // The step in d1 and in d2, each with its method's statements; both must end with status 0.
  void run_two(const std::string& d1, const std::string& s1, const std::string& d2, const std::string& s2) {
    a = run_in(d1, s1);
    b = run_in(d2, s2);
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    ASSERT_EQ(b.status, 0) << b.out << b.err;
  }
  test_support::ProgramRun a, b;
};

TEST_F(FensynStepOptions, KeptZeroEntriesAreTheZerosTheRoutinesMake) {
  const std::string plain = dir.file("plain"), kept = dir.file("kept");
  ASSERT_NO_FATAL_FAILURE(run_two(plain, "method = johansen ;\nequations file = plain ;\n", kept,
                                  "method = johansen ;\nIZ1 = no ;\nequations file = kept ;\n"));
  EXPECT_NE(b.out.find("Not ignoring zero coefficients on step 1"), std::string::npos);

  const fensyn::EquationsFile fa = fensyn::read_equations_file(plain + "/plain.eq4");
  const fensyn::EquationsFile fb = fensyn::read_equations_file(kept + "/kept.eq4");
  ASSERT_EQ(fa.pattern.rows, fb.pattern.rows);
  ASSERT_EQ(fa.pattern.columns(), fb.pattern.columns());
  const auto ea = entries(fa), eb = entries(fb);
  // Every entry of the plain run is kept with its value; what the option adds are zeros only, and
  // the plain run has none.
  for (const auto& [at, v] : ea) {
    EXPECT_NE(v, 0.0F) << "row " << at.first << " column " << at.second;
    const auto w = eb.find(at);
    ASSERT_NE(w, eb.end()) << "row " << at.first << " column " << at.second;
    EXPECT_EQ(w->second, v) << "row " << at.first << " column " << at.second;
  }
  std::set<std::pair<std::string, std::string>> with_zeros;  // (equation, variable)
  std::int64_t zeros = 0, lhs_zeros = 0;
  const std::vector<bool> exogenous = fensyn::command_file_closure(fb, kept + "/syn.cmf");
  for (const auto& [at, v] : eb) {
    if (ea.count(at)) continue;
    EXPECT_EQ(v, 0.0F) << fensyn::row_label(fb, at.first) << " " << fensyn::column_label(fb, at.second);
    ++zeros;
    if (!exogenous[static_cast<std::size_t>(at.second - 1)]) ++lhs_zeros;
    const std::string row = fensyn::row_label(fb, at.first), column = fensyn::column_label(fb, at.second);
    with_zeros.insert({row.substr(0, row.find('(')), column.substr(0, column.find('('))});
  }
  EXPECT_GT(zeros, 0);
  // The zeros of both kinds appear: routines whose entry is the constant 0 (ZEROUPDATE1 and E_qfa1
  // on time), and routines with a body (entries computed as 0, conditions that fail).
  EXPECT_TRUE(with_zeros.count({"ZEROUPDATE1", "time"})) << zeros << " zeros";
  EXPECT_TRUE(with_zeros.count({"E_qfa1", "time"}));
  std::set<std::pair<std::string, std::string>> with_body;
  for (const equation_group::Equation* e : fensyn::built_equations())
    for (const submatrix_frame::Submatrix* sm : e->places)
      if (sm && sm->body) with_body.insert({std::string(sm->equation), std::string(sm->variable)});
  std::size_t computed = 0;
  for (const auto& z : with_zeros) computed += with_body.count(z);
  EXPECT_GT(computed, 0u);
  // The left-hand side holds the endogenous columns' zeros too; the step's results are the same.
  EXPECT_EQ(lhs_entries(b.out), lhs_entries(a.out) + lhs_zeros) << lhs_entries(a.out) << " " << lhs_entries(b.out);
  expect_same_updates(plain, kept, 1e-5);
}

TEST_F(FensynStepOptions, ShockedColumnsGoToTheRightHandSide) {
  const std::string moved = dir.file("moved"), kept = dir.file("kept");
  ASSERT_NO_FATAL_FAILURE(run_two(moved, "method = johansen ;\n", kept, "method = johansen ;\ndebug options = 12 ;\n"));
  // The same left-hand side either way.
  EXPECT_GT(lhs_entries(a.out), 0);
  EXPECT_EQ(lhs_entries(a.out), lhs_entries(b.out));

  // The shocked variables: the Command file's "shock NAME ..." statements; "shock NAME = ..." shocks
  // every component.
  std::set<std::string> shocked, wholly;
  {
    std::istringstream in(cmf);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string kind, name, next;
      if (!(words >> kind >> name) || kind != "shock") continue;
      shocked.insert(name);
      if (words >> next && next == "=") wholly.insert(name);
    }
  }
  ASSERT_FALSE(shocked.empty());

  // Per variable, against the first step's matrix (the Equations file of the ready database, every
  // column with its values): with the option its endogenous columns' entries go to the left-hand
  // side, a shocked variable's exogenous ones to the shocks (all of them where every component is
  // shocked), and an unshocked variable's exogenous ones nowhere; without the option every entry is
  // entered, echoed without a split.
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, moved + "/syn.cmf");
  const auto ma = echoes(a.out), mb = echoes(b.out);
  long long moved_entries = 0, dropped_entries = 0;
  std::int64_t first = 1;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    std::string name = f.variables[v];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    long long endogenous_entries = 0, exogenous_entries = 0;
    for (std::int64_t j = first; j < first + f.components[v]; ++j)
      for (std::int32_t e = f.pattern.colptr[static_cast<std::size_t>(j - 1)]; e < f.pattern.colptr[static_cast<std::size_t>(j)]; ++e)
        if (f.values[static_cast<std::size_t>(e - 1)] != 0.0F)
          ++(exogenous[static_cast<std::size_t>(j - 1)] ? exogenous_entries : endogenous_entries);
    first += f.components[v];
    const Echo with = ma.count(name) ? ma.at(name) : Echo{}, without = mb.count(name) ? mb.at(name) : Echo{};
    EXPECT_EQ(with.lhs + with.plain, endogenous_entries) << name;
    if (shocked.count(name)) {
      EXPECT_GT(with.shocks, 0) << name;
      EXPECT_LE(with.shocks, exogenous_entries) << name;
      if (wholly.count(name)) {
        EXPECT_EQ(with.shocks, exogenous_entries) << name;
      }
    } else {
      EXPECT_EQ(with.shocks, 0) << name;
      dropped_entries += exogenous_entries;
    }
    moved_entries += with.shocks;
    if (mb.count(name)) {
      EXPECT_EQ(without.plain, endogenous_entries + exogenous_entries) << name;
    }
    EXPECT_EQ(without.lhs + without.shocks, 0) << name;
  }
  EXPECT_GT(moved_entries, 0);
  EXPECT_GT(dropped_entries, 0);
  expect_same_updates(moved, kept, 1e-5);
}

}  // namespace
