// The set and subset tables, the do-flags and the run switches that the formula tests set up by hand:
// sets of given sizes, subsets without maps or with maps placed behind each other or at fixed slots,
// and the switches of the pass the routines run on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc6.hpp"

namespace model_test {

// nsets sets of `size` elements each.
inline void size_sets(std::int32_t nsets, std::int32_t size) {
  using namespace jqxqcom1;
  numst = mmnst = nsets;
  ssz.allocate(nsets);
  for (std::int32_t k = 1; k <= nsets; ++k) ssz(k) = size;
}

// Set s has n elements, for each (s, n).
inline void set_sizes(std::span<const std::pair<std::int32_t, std::int32_t>> sizes) {
  for (const auto& [s, n] : sizes) jqxqcom1::ssz(s) = n;
}

// nsubsets subsets without a map yet, and room for `entries` map entries, none used.
inline void unmapped_subsets(std::int32_t nsubsets, std::int64_t entries) {
  using namespace jqxqcom1;
  numss = mmnss = nsubsets;
  ssmpst.allocate(nsubsets);
  for (std::int32_t k = 1; k <= nsubsets; ++k) ssmpst(k) = no_subset_map;
  vqinc6::ssmp.allocate(entries);
  vqinc6::dssmp = entries;
  vqinc6::nssmp = 0;
}

// Subset k's map holds the entries, behind the maps placed so far.
inline void place(std::int32_t subset, std::span<const std::int64_t> entries) {
  jqxqcom1::ssmpst(subset) = vqinc6::nssmp + 1;
  for (const auto e : entries) vqinc6::ssmp(++vqinc6::nssmp) = e;
}
inline void place(std::int32_t subset, std::initializer_list<std::int64_t> entries) {
  place(subset, std::span<const std::int64_t>(entries.begin(), entries.size()));
}

// Every subset's map at a slot of its own: subset k's starts at first + stride k, its entry j (from
// 0, j < stride) is entry(j).
template <typename F>
void slot_maps(std::int64_t first, std::int64_t stride, F&& entry) {
  for (std::int32_t k = 1; k <= jqxqcom1::numss; ++k) {
    jqxqcom1::ssmpst(k) = first + stride * k;
    for (std::int64_t j = 0; j < stride; ++j) vqinc6::ssmp(jqxqcom1::ssmpst(k) + j) = entry(j);
  }
}

// Statements 1 to n all run (do-flag "y").
inline void all_statements(std::int32_t n) {
  jqxqcom1::doig.allocate(n);
  for (std::int32_t i = 1; i <= n; ++i) jqxqcom1::doig(i) = "y";
}

// The switches of the pass the routines run on; no zero-divide values, no timing per routine,
// never post-simulation pass 3.
struct RunFlags {
  bool echo = true;
  bool prelim = false;
  bool runtss = true;
  bool postsim2 = false;
  std::optional<bool> fstpas = std::nullopt;  // the first pass; left as it is when unset
};
inline void set_run_flags(const RunFlags& f) {
  vqinc1::echo1 = f.echo;
  vqinc1::prelim = f.prelim;
  vqinc1::runtss = f.runtss;
  vqinc1::zdzval = vqinc1::ndzval = 0.0F;
  xqrun1::rcpueachact = false;
  psimmod1::postsimpass2 = f.postsim2;
  psimmod1::postsimpass3 = false;
  if (f.fstpas) run_frame::formula_args().fstpas = *f.fstpas;
}

// The tables back to a fresh run, the subset maps released.
inline void release_tables() {
  tables_reset_for_tests();
  vqinc6::ssmp.deallocate();
  vqinc6::dssmp = vqinc6::nssmp = 0;
}

}  // namespace model_test
