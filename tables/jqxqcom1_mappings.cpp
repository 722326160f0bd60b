// Module jqxqcom1: allocators of the mapping table and its value vector, findmfnumber, and the
// placing of a mapping's values.
#include "tables/jqxqcom1_mappings.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/output/termination.hpp"
#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Keeps the mapping table together with one value vector in which the values of each placed
// mapping lie as one block. The allocators size the table's columns to mmnmf, and place_mfvalues
// appends a block at topmfvaluesarray and records in mfskippos how many entries come before it.
// mfskippos must therefore be allocated, through xqallmf, before values are placed, while the
// vector grows when a block does not fit.
Columns shared_mapping_columns() {
  return {{mfdomain}, {mfcodomain}, {mfneededforxqorvq}, {mfneededhere}, {mfpostsim}, {mfvalueschecked}};
}
Columns program_mapping_columns() { return {{mfskippos, -1}}; }
Columns value_vector() { return {{mfvaluesarray, -1}}; }

constexpr table_alloc::GrowingForm mapping_form{"JQALMF", true, table_alloc::Retry::report_first};

// Spare entries when the value vector grows for a mapping.
constexpr std::int32_t mfvalues_spare = 20;

}  // namespace

// Scans 1..nummf and not the whole capacity, so slots allocated above the count cannot match. A
// miss is told only through found and mfno; errmes stays untouched.
void findmfnumber(std::int32_t domainsetno, std::int32_t codomainsetno, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, ErrorText& /*errmes*/) {
  found = false;
  mfno = 0;
  for (std::int32_t k = 1; k <= nummf; ++k) {
    if (mfdomain(k) == domainsetno && mfcodomain(k) == codomainsetno &&
        text_equal(mfneededforxqorvq(k).view(), neededfor)) {
      found = true;
      mfno = k;
      return;
    }
  }
}

void jqalmf(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  Columns shared = shared_mapping_columns();
  Columns followers = program_mapping_columns();
  table_alloc::grow_table(mapping_form, action, desval, minval, mmnmf, shared, followers, errmes);
}

void xqallmf(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  // An n1 of 0 or less still gives one slot. Passing n as both desired and minimum size leaves no
  // smaller size to fall back on.
  const std::int32_t n = std::max(n1, 1);
  jqalmf(action, n, n, errmes);
  // Comes after jqalmf because mmnmf may have changed there. Offsets recorded earlier in mfskippos
  // are lost, under "d" as well.
  Columns prog = program_mapping_columns();
  table_alloc::recreate_program_columns("XQALLMF", action, mmnmf, prog, errmes);
}

void xqallmfval(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "XQALLMFVAL";
  const bool d = text_equal(action, "d");
  Columns v = value_vector();
  if (d) {
    const bool was_allocated = table_alloc::all_allocated(v);
    // The old values are put aside, not dropped, because the vector is allocated afresh below and
    // restore then brings back the entries in use.
    v.front().set_aside();
    if (!was_allocated) table_alloc::report_dealloc_failure(caller, errmes);
  } else if (!text_equal(action, "p")) {
    table_alloc::report_unexpected_action(caller, errmes);
    return;
  }
  // Under "d" the vector never becomes shorter than the values it holds.
  dimmfvaluesarray = std::max({1, n1, d ? topmfvaluesarray : 0});
  // With n1 = 5 and 12 values in use, "d" asks for max(1, 5, 12) = 12 entries and "p" for 5.
  const bool ok = table_alloc::allocate_columns(v, dimmfvaluesarray);
  if (d) {
    if (ok)
      v.front().restore(topmfvaluesarray);
    else
      v.front().drop_aside();
  } else {
    // Only "p" empties the vector. Under "d" the count must stay, since the offsets in mfskippos
    // refer to the blocks below it.
    topmfvaluesarray = 0;
  }
  if (!ok) table_alloc::report_alloc_failure(caller, errmes);
}

void place_mfvalues(std::int32_t mfno, std::span<const std::int32_t> values, ErrorText& errmes) {
  constexpr std::string_view caller = "PLACE_MFVALUES";
  if (mfno < 1 || mfno > mfskippos.size()) {
    errmes = cat_text("E-Mapping number ", std::to_string(mfno), " has no place in MFSKIPPOS");
    termination::error_stop(caller, errmes, termination::prog_err_id);
    return;
  }
  const std::int64_t s = static_cast<std::int64_t>(values.size());
  // Added in 8 bytes, as the sum could overflow 4 bytes before the limit is tested. The test
  // includes the spare entries because need plus 20 is what gets narrowed for the allocator.
  const std::int64_t need = std::int64_t{topmfvaluesarray} + s;
  if (need + mfvalues_spare > std::numeric_limits<std::int32_t>::max()) {
    errmes = cat_text("E-Mapping values need ", std::to_string(need), " entries, too many");
    termination::error_stop(caller, errmes, termination::user_err_id);
    return;
  }
  // Value j of the mapping ends up at mfskippos(mfno) + j. With 30 entries in use and 4 new
  // values, the offset is 30, need is 34 and the values go to 31..34; a vector of 32 entries would
  // first be asked to grow to 54.
  mfskippos(mfno) = topmfvaluesarray;
  if (dimmfvaluesarray < need) xqallmfval("d", static_cast<std::int32_t>(need + mfvalues_spare), errmes);
  for (std::int64_t j = 1; j <= s; ++j) mfvaluesarray(topmfvaluesarray + j) = values[static_cast<std::size_t>(j - 1)];
  // Advanced last, because both the growth and the loop above rely on the old count.
  topmfvaluesarray = static_cast<std::int32_t>(need);
}

void reset_mapping_tables_for_tests() {
  Columns all = shared_mapping_columns();
  all.insert(all.end(), {{mfskippos}, {mfvaluesarray}});
  table_alloc::free_columns(all);
  mmnmf = nummf = dimmfvaluesarray = topmfvaluesarray = 0;
  mfalldonefstpas = false;
}

}  // namespace jqxqcom1
