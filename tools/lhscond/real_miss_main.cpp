// real_miss EQFILE CMF TYPES [--every-row] [--levels SL4]: the real homogeneity simulation's miss by
// block (lhscond::real_miss). TYPES holds a line "NAME T [IDEAL]" per variable (or per component, NAME
// its label): T q or v moves by IDEAL (1 if not given), l (a change variable whose level the change
// moves) by each component's pre-simulation level / 100, read from the Solution file SL4 (LVOK, PLEV,
// LEVB), other types (p, n, c for a change variable) stay at 0; u (a change variable without a level,
// whose real change is not known) stays at 0 and no miss is named at it. --every-row keeps the
// residual of every row however small (the single-precision entries' rounding) and lists every
// column's total miss. --records AXS (the auxiliary statement file, its generic records) also counts
// each block's rows off by their compiled entries alone ("own K of N" at the block's line's end) and
// then names every tested column those rows together move, one line each ("own miss LABEL MISS").
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

int main(int argc, char** argv) {
  bool every_row = false;
  std::string levels, axs;
  bool bad = argc < 4;
  for (int a = 4; a < argc && !bad; ++a) {
    if (std::strcmp(argv[a], "--every-row") == 0 && !every_row) every_row = true;
    else if (std::strcmp(argv[a], "--levels") == 0 && levels.empty() && a + 1 < argc && argv[a + 1][0] != '\0') levels = argv[++a];
    else if (std::strcmp(argv[a], "--records") == 0 && axs.empty() && a + 1 < argc && argv[a + 1][0] != '\0') axs = argv[++a];
    else bad = true;
  }
  if (bad) {
    std::fprintf(stderr, "E-Usage: real_miss EQFILE CMF TYPES [--every-row] [--levels SL4] [--records AXS]\n");
    return 2;
  }
  try {
    const fensyn::EquationsFile f = fensyn::read_equations_file(argv[1]);
    std::ifstream in(argv[3]);
    if (!in) throw lhscond::Error(std::string("E-Cannot read ") + argv[3]);
    std::map<std::string, double> ideal;
    std::set<std::string> untested, levelled;
    for (std::string line; std::getline(in, line);) {
      std::istringstream w(line);
      std::string name, type;
      double level = 1.0;
      if (!(w >> name >> type)) continue;
      w >> level;
      if (type == "q" || type == "v") ideal[name] = level;
      if (type == "u") untested.insert(name);
      if (type == "l") levelled.insert(name);
    }
    if (!levelled.empty()) {
      if (levels.empty()) throw lhscond::Error("E-" + *levelled.begin() + " moves by its levels, and no --levels SL4 gives them");
      for (const auto& [label, x] : lhscond::solution_levels(f, levelled, levels)) ideal[label] = x;
    }
    std::set<std::pair<std::string, std::string>> records;
    if (!axs.empty()) records = lhscond::record_pairs(fensyn::read_generic_records(axs), f);
    const lhscond::RealMiss m =
        lhscond::real_miss(f, fensyn::command_file_closure(f, argv[2]), ideal,
                           every_row ? std::numeric_limits<std::size_t>::max() : 8, every_row ? 0.0 : 1e-5, untested,
                           axs.empty() ? nullptr : &records);
    for (const lhscond::BlockMiss& b : m.blocks) {
      std::printf("block %-18s residual %10.3g  miss %10.3g at %-30s share %10.3g", b.block.c_str(), b.residual, b.miss,
                  b.at.c_str(), b.share);
      if (!axs.empty()) std::printf("  own %d of %d", b.own, b.off);
      std::printf("\n");
    }
    for (const auto& [at, miss] : m.largest) std::printf("total miss %10.3g at %s\n", miss, at.c_str());
    for (const auto& [at, miss] : m.aside) std::printf("own miss %s %.6g\n", at.c_str(), miss);
  } catch (const lhscond::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
