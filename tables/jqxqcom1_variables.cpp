// Module jqxqcom1: allocators of the variable table.
#include "tables/jqxqcom1_variables.hpp"

#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Describes the variable table as lists of columns, which the table_alloc services use for both
// allocating and freeing. allvc and jqalvc first go through jqxqalvc, which handles the shared
// columns and settles mmnvc, and then add their own columns at that capacity. vcbseq stands in
// both the program and the translator list.
Columns shared_variable_columns() {
  return {{vcnam}, {vclb},  {vctp, "p"}, {vcnind},         {vcstnp},        {vcstat, "c"},
          {ncsmvc}, {vclev}, {vclevc},    {vcvpqtype, "u"}, {vchasios, "n"}};
}

Columns program_variable_columns() {
  // The trailing 1 gives vcwkst its extra slot: with mmnvc 10 it has 11.
  return {{ncp}, {colbf}, {smnd}, {vcwkst, 0, 1}, {vcdim}, {vcmult}, {vcpgch}, {vcbseq}};
}

Columns translator_variable_columns() { return {{vclsbn}, {vcbseq}, {vcbsor}, {vcsm, false}}; }

}  // namespace

void jqxqalvc(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  Columns shared = shared_variable_columns();
  table_alloc::plain_table("JQXQALVC", action, desval, mmnvc, shared, errmes);
}

void allvc(std::int32_t n1, ErrorText& errmes) {
  jqxqalvc("p", n1, errmes);
  Columns prog = program_variable_columns();
  table_alloc::allocate_or_report("ALLVC ", mmnvc, prog, errmes);
}

void jqalvc(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  jqxqalvc(action, desval, errmes);
  Columns own = translator_variable_columns();
  std::int32_t capacity = mmnvc;
  table_alloc::plain_table("JQALVC", action, mmnvc, capacity, own, errmes);
}

void reset_variable_table_for_tests() {
  Columns all = shared_variable_columns();
  for (auto& group : {program_variable_columns(), translator_variable_columns()})
    all.insert(all.end(), group.begin(), group.end());
  // The argument-set services allocate vcstn, so none of the lists holds it.
  all.push_back({vcstn});
  table_alloc::free_columns(all);
  mmnvc = numvc = nvcstn = 0;
}

}  // namespace jqxqcom1
