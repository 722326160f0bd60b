// Module jqxqcom1: allocators of the set and subset tables.
#include "tables/jqxqcom1_sets.hpp"

#include <algorithm>

#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Allocates and resizes the set and subset tables, each made of shared columns and program-side
// columns that follow one capacity, mmnst or mmnss. The column lists pair columns with the values
// their new slots get, and jqalst and jqalss hand both groups to grow_table so that they grow
// together. allst and allss call these first, because they size their own columns from the
// capacity that results.
Columns shared_set_columns() {
  return {{stnam},     {stlb},   {sttp},      {stszst, "u"}, {stszcn},    {stszub},
          {stadd},     {stelst, "u"}, {stelfn}, {stelhd},     {stisin},    {stiscn},
          {stiein},    {stiecn}, {stistm},    {stpostsim, "n"}, {stnamedby, "u"}};
}

Columns program_set_columns() { return {{ssz, -1}, {stist}, {stelstorig, "u"}}; }

Columns shared_subset_columns() { return {{ssltsn}, {ssbgsn}, {sstp}, {ssenfn}, {ssenhd}, {sspostsim}}; }

// The trailing 1 asks for one slot beyond the capacity: with mmnss = 4, ssmpst has 5 entries and
// ssios 4.
Columns program_subset_columns() { return {{ssmpst, no_subset_map, 1}, {ssios, no_subset_map}}; }

constexpr table_alloc::GrowingForm set_form{"JQALST", true, table_alloc::Retry::at_minval};
constexpr table_alloc::GrowingForm subset_form{"JQALSS", true, table_alloc::Retry::report_first};

}  // namespace

void jqalst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  Columns shared = shared_set_columns();
  Columns followers = program_set_columns();
  table_alloc::grow_table(set_form, action, desval, minval, mmnst, shared, followers, errmes);
}

void jqalss(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  Columns shared = shared_subset_columns();
  Columns followers = program_subset_columns();
  table_alloc::grow_table(subset_form, action, desval, minval, mmnss, shared, followers, errmes);
}

void allst(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLST ";
  const std::int32_t n = std::max(n1, 1);
  jqalst(action, n, n, errmes);
  Columns prog = program_set_columns();
  if (text_equal(action, "p")) {
    table_alloc::allocate_or_report(caller, mmnst, prog, errmes);
    return;
  }
  // "dnc", which jqalst accepts, is refused here, after jqalst has already run with it.
  if (!text_equal(action, "d")) {
    table_alloc::report_unexpected_action(caller, errmes);
    return;
  }
  // "d": the columns follow the capacity; stist and stelstorig keep their contents (stelstorig
  // holds the only copy of the element statuses as read), ssz starts again at -1.
  if (!table_alloc::all_allocated(prog)) {
    // If even one column is missing the whole group is freed and made anew, so on this path stist
    // and stelstorig lose their contents.
    table_alloc::free_columns(prog);
    table_alloc::report_dealloc_failure(caller, errmes);
    table_alloc::allocate_or_report(caller, mmnst, prog, errmes);
    return;
  }
  // Uses mmnst and not n: with capacity 50 and n1 = 30, jqalst returns early and the columns stay
  // at 50.
  if (!table_alloc::resize_keeping(prog, mmnst)) {
    table_alloc::report_alloc_failure(caller, errmes);
    return;
  }
  // The resize kept the old sizes too, so they are cleared separately; -1 marks a size not yet
  // worked out.
  ssz.fill(-1);
}

void allss(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  const std::int32_t n = std::max(n1, 1);
  jqalss(action, n, n, errmes);
  Columns prog = program_subset_columns();
  // Unlike allst, nothing is kept under "d": both columns return to no_subset_map.
  table_alloc::recreate_program_columns("ALLSS ", action, mmnss, prog, errmes);
}

void reset_set_tables_for_tests() {
  Columns all = shared_set_columns();
  for (auto& group : {program_set_columns(), shared_subset_columns(), program_subset_columns()})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  mmnst = numst = mmnss = numss = 0;
}

}  // namespace jqxqcom1
