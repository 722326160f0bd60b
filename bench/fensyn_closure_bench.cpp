// fensyn's closure work by scale: the role closure squared by its count (the default), the count's
// report, and the closure matched over the foreseen pattern (--match-closure), in its two parts:
// the pattern foreseen from the blocks and the matching of its rows to the closure's columns. The
// counters give the rows and the widest layer's entries, so that a time can be read per row and per
// entry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/transversal.hpp"

namespace {

// The default database at a scale with the run's set sizes, as fensyn makes it before its closure;
// made once a scale.
const fensyn::Database& database(std::int32_t scale, bool matched) {
  static std::map<std::pair<std::int32_t, bool>, std::unique_ptr<fensyn::Database>> made;
  std::unique_ptr<fensyn::Database>& db = made[{scale, matched}];
  if (db) return *db;
  fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  fensyn::place_equations_and_updates(p);
  const std::string store = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";
  fensyn::Sizes sizes;
  sizes.scale = scale;
  db = std::make_unique<fensyn::Database>(fensyn::invent(p, fensyn::read_store(store), sizes));
  db->simulation = fensyn::simulation(p, *db, store);
  const fensyn::FormulaSets picked = fensyn::work_out_formula_sets(p, *db);
  db->simulation.run_sizes = fensyn::formula_set_sizes(picked, *db);
  db->simulation.run_members = picked.members;
  db->simulation.matched_closure = matched;
  db->simulation.pinned_tariff = sizes.pinned_tariff;
  db->simulation.every_pinned_tariff = sizes.every_pinned_tariff;
  fensyn::make_homogeneous(db->simulation, *db);
  return *db;
}

void counters(benchmark::State& state, const fensyn::ForeseenPattern& f) {
  state.counters["rows"] = f.all.rows;
  state.counters["entries"] = static_cast<double>(f.all.rowind.size());
}

// The default closure: roles, squared by the count, the surplus pass.
void BM_RoleClosure(benchmark::State& state) {
  const fensyn::Database& db = database(static_cast<std::int32_t>(state.range(0)), false);
  for (auto _ : state) benchmark::DoNotOptimize(fensyn::role_exogenous(db.simulation, db));
}
BENCHMARK(BM_RoleClosure)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The closure's count and its report (--count-closure) on the default closure.
void BM_ClosureCount(benchmark::State& state) {
  const fensyn::Database& db = database(static_cast<std::int32_t>(state.range(0)), false);
  const std::vector<fensyn::Exogenous> closure = fensyn::role_exogenous(db.simulation, db);
  for (auto _ : state) benchmark::DoNotOptimize(fensyn::closure_count_report(fensyn::count_closure(db.simulation, db, closure)));
}
BENCHMARK(BM_ClosureCount)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The pattern foreseen from the blocks, in its layers.
void BM_ForeseenPattern(benchmark::State& state) {
  const fensyn::Database& db = database(static_cast<std::int32_t>(state.range(0)), true);
  std::optional<fensyn::ForeseenPattern> f;
  for (auto _ : state) {
    f = fensyn::foreseen_pattern(db.simulation, db);
    benchmark::DoNotOptimize(f);
  }
  if (f) counters(state, *f);
}
BENCHMARK(BM_ForeseenPattern)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole matched closure (--match-closure): the count's closure, the pattern and the matching.
void BM_MatchedClosure(benchmark::State& state) {
  const fensyn::Database& db = database(static_cast<std::int32_t>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(fensyn::role_exogenous(db.simulation, db));
  if (const std::optional<fensyn::ForeseenPattern> f = fensyn::foreseen_pattern(db.simulation, db)) counters(state, *f);
}
BENCHMARK(BM_MatchedClosure)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
