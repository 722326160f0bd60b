// The first closure of the synthetic database: every variable that no block holds is exogenous,
// and, where the set sizes of a run are known, as many more components as make the system square.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

std::int64_t run_product(const Simulation& s, const Database& db, const std::vector<std::int32_t>& sets) {
  std::int64_t n = 1;
  for (std::int32_t set : sets) {
    const std::int32_t k = run_size(s, db, set);
    if (k < 0) return -1;
    n *= k;
  }
  return n;
}

namespace {

// Each equation matched to a variable of its blocks over exactly its sets, or with a constant
// entry in every row (augmenting paths): the variables that the equations' rows rest on.
std::set<std::int32_t> matched_variables(const Simulation& s) {
  const std::size_t n = s.equations.size();
  std::vector<std::vector<std::int32_t>> candidates(n);
  for (std::size_t i = 0; i < n; ++i)
    for (const BlockData& b : s.equations[i].blocks)
      if (b.fixed_entry || s.variables.at(static_cast<std::size_t>(b.variable - 1)).sets == s.equations[i].sets)
        candidates[i].push_back(b.variable);
  std::vector<std::int64_t> equation_of(s.variables.size() + 1, -1);
  std::function<bool(std::size_t, std::vector<char>&)> augment = [&](std::size_t i, std::vector<char>& seen) {
    for (std::int32_t v : candidates[i]) {
      if (seen[static_cast<std::size_t>(v)]) continue;
      seen[static_cast<std::size_t>(v)] = 1;
      const std::int64_t j = equation_of[static_cast<std::size_t>(v)];
      if (j < 0 || augment(static_cast<std::size_t>(j), seen)) {
        equation_of[static_cast<std::size_t>(v)] = static_cast<std::int64_t>(i);
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<char> seen(s.variables.size() + 1, 0);
    augment(i, seen);
  }
  std::set<std::int32_t> out;
  for (std::size_t v = 1; v < equation_of.size(); ++v)
    if (equation_of[v] >= 0) out.insert(static_cast<std::int32_t>(v));
  return out;
}

const VariableData& variable(const Simulation& s, std::int32_t v) { return s.variables.at(static_cast<std::size_t>(v - 1)); }

// The component of v that a LOG names as v("e1","r2"), first index fastest; 0 where an element is
// not known.
std::int32_t component(const Simulation& s, const Database& db, const VariableData& v, const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    const std::size_t end = text.find('"', at + 1);
    if (end == std::string::npos) return 0;
    names.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  if (names.size() != v.sets.size()) return 0;
  std::int64_t k = 0, stride = 1;
  for (std::size_t j = 0; j < names.size(); ++j) {
    const SetData& set = db.set(v.sets[j]);
    if (set.condition > 0 && !set.known) return 0;
    const auto it = std::find(set.elements.begin(), set.elements.end(), names[j]);
    if (it == set.elements.end()) return 0;
    k += static_cast<std::int64_t>(it - set.elements.begin()) * stride;
    stride *= run_size(s, db, v.sets[j]);
  }
  return static_cast<std::int32_t>(k + 1);
}

}  // namespace

std::vector<std::string> read_empty_columns(const std::string& log) {
  return read_log_list(log, "Each of the following columns in the LHS Matrix has no");
}
std::vector<std::string> read_empty_rows(const std::string& log) {
  return read_log_list(log, "The endogenous part of each of the following equations has");
}

namespace {
// A program run's LOG for reading; a folder, which opens but reads as empty, is named as one rather
// than taken for a LOG that lists nothing.
std::ifstream open_log(const std::string& log) {
  std::error_code ec;
  if (std::filesystem::is_directory(log, ec)) throw Error("E-Unable to read \"" + log + "\": it is a folder, not a LOG");
  std::ifstream in(log);
  if (!in) throw Error("E-Unable to open \"" + log + "\"");
  return in;
}
}  // namespace

std::vector<std::string> read_log_list(const std::string& log, const std::string& heading) {
  std::ifstream in = open_log(log);
  std::vector<std::string> out;
  bool listing = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find(heading) != std::string::npos) {
      listing = true;
      std::getline(in, line);  // "coefficients shown."
      continue;
    }
    if (!listing) continue;
    if (line.rfind("    ", 0) != 0 || line.size() < 5 || line[4] == ' ') {
      listing = false;
      continue;
    }
    out.push_back(line.substr(4));
  }
  return out;
}

std::map<std::string, std::int32_t> read_set_sizes(const std::string& log) {
  std::ifstream in = open_log(log);
  std::map<std::string, std::int32_t> out;
  std::string name;
  for (std::string line; std::getline(in, line);) {
    const std::size_t set = line.find(" Set '");
    if (set == 0) {
      const std::size_t end = line.find('\'', 6);
      name = end == std::string::npos ? std::string() : line.substr(6, end - 6);
      continue;
    }
    const std::size_t size = line.find("[Set has size ");
    if (size != std::string::npos && !name.empty()) out[name] = std::atoi(line.c_str() + size + 14);
    name.clear();
  }
  return out;
}

std::int32_t run_size(const Simulation& s, const Database& db, std::int32_t n) {
  const std::int32_t k = db.size(n);
  if (k >= 0) return k;
  const auto it = s.run_sizes.find(db.set(n).name);
  return it == s.run_sizes.end() ? -1 : it->second;
}

std::int64_t equation_rows(const Simulation& s, const Database& db) {
  std::int64_t rows = 0;
  for (const EquationData& e : s.equations) {
    const std::int64_t n = run_product(s, db, e.sets);
    if (n < 0) return -1;
    rows += n;
  }
  return rows;
}

std::int64_t variable_columns(const Simulation& s, const Database& db, const std::vector<std::int32_t>& vars) {
  std::int64_t cols = 0;
  for (std::int32_t v : vars) {
    const std::int64_t n = run_product(s, db, s.variables.at(static_cast<std::size_t>(v - 1)).sets);
    if (n < 0) return -1;
    cols += n;
  }
  return cols;
}

std::vector<Exogenous> closure(const Simulation& s, const Database& db) {
  std::set<std::int32_t> held;
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks) held.insert(b.variable);
  // The columns a run reported empty, by variable: their components where the elements are known.
  std::map<std::string, std::vector<std::int32_t>> empty;
  std::map<std::string, std::int64_t> empty_listed;
  for (const std::string& c : std::set<std::string>(s.empty_columns.begin(), s.empty_columns.end())) {
    const std::string name = c.substr(0, c.find('('));
    ++empty_listed[name];
    for (const VariableData& v : s.variables)
      if (v.name == name)
        if (const std::int32_t k = component(s, db, v, c); k > 0) empty[name].push_back(k);
  }
  // The variables of the equations a run reported with rows of no endogenous entry stay endogenous.
  std::set<std::int32_t> needed;
  for (const std::string& r : s.empty_rows)
    for (const EquationData& e : s.equations)
      if (e.name == r.substr(0, r.find('(')))
        for (const BlockData& b : e.blocks) needed.insert(b.variable);
  std::vector<Exogenous> out;
  std::vector<std::int32_t> endogenous;
  std::int64_t cols = 0;
  for (const VariableData& v : s.variables) {
    const std::int64_t n = variable_columns(s, db, {v.number});
    const auto listed = empty_listed.find(v.name);
    const bool wholly_empty = listed != empty_listed.end() && listed->second == n && !needed.count(v.number);
    if (!held.count(v.number) || wholly_empty) {
      out.push_back({v.number, {}});
      continue;
    }
    endogenous.push_back(v.number);
    const auto part = empty.find(v.name);
    if (part != empty.end()) {  // its empty components
      std::vector<std::int32_t> c = part->second;
      std::sort(c.begin(), c.end());
      c.erase(std::unique(c.begin(), c.end()), c.end());
      out.push_back({v.number, c});
      cols -= static_cast<std::int64_t>(c.size());
    }
    cols += n < 0 ? 0 : n;
  }
  // With the sizes known: the variables no equation rests on, last first, are exogenous (whole,
  // or their first components) until the endogenous columns are as many as the rows.
  const std::int64_t rows = equation_rows(s, db);
  std::int64_t excess = rows < 0 || variable_columns(s, db, endogenous) < 0 ? -1 : cols - rows;
  if (excess <= 0) return out;
  // Where those are too few, the matched ones follow.
  const std::set<std::int32_t> matched = matched_variables(s);
  std::set<std::int32_t> chosen;
  for (int round = 0; round < 2 && excess > 0; ++round)
    for (auto v = endogenous.rbegin(); v != endogenous.rend() && excess > 0; ++v) {
      if ((round == 0 && matched.count(*v)) || needed.count(*v) || empty.count(variable(s, *v).name) ||
          chosen.count(*v))
        continue;
      const std::int64_t n = variable_columns(s, db, {*v});
      if (n <= 0) continue;
      Exogenous x{*v, {}};
      if (n > excess)
        for (std::int32_t c = 1; c <= excess; ++c) x.components.push_back(c);
      excess -= std::min(n, excess);
      chosen.insert(*v);
      out.push_back(x);
    }
  return out;
}

}  // namespace fensyn
