// Module jqxqcom1: allocators of the coefficient table.
#include "tables/jqxqcom1_coefficients.hpp"

#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Builds the lists that tie each coefficient array to the value given to new slots, and passes
// them to the table_alloc routines, which size the arrays. The capacity mmncs is shared by the
// copying, program-side and translator-side allocators. jqxqalcs comes first in both allcs and
// jqalcs, because the columns they add are sized from the mmncs it leaves. A column belongs in one
// of these lists to be sized and reset with the others.
Columns shared_coefficient_columns() {
  return {{csnam},    {cslb},          {cstp},   {csnind},    {csstnp},         {cschlen},
          {cspostsim, "n"}, {csiufm, "n"}, {csmpdm}, {csmpcd}, {csmptp, "? "}, {csas, "n"},
          {csvpqtype, "u"}, {csvrp},       {csdif},  {csow, false}};
}

// The third member of the ucwkst entry asks for extra slots beyond the capacity: with mmncs at 50
// it gets 51.
Columns program_coefficient_columns() {
  return {{csdim},
          {csmult},
          {cssize, -1},
          {csisallocated, false},
          {csucisallocated, false},
          {cschwkst, 0},
          {dwkpos},
          {cssmch},
          {csnud},
          {cscalc},
          {csrangecheckedthisstep},
          {ucwkst, 0, 1},
          {vqsinglevectargetarr},
          {vqdoublevectargetarr},
          {vqintvectargetarr},
          {vqcharvectargetarr},
          {vqucsinglevectargetarr},
          {vqucdoublevectargetarr}};
}

Columns translator_coefficient_columns() { return {{cslsbn}, {cslmdn}, {cssm, false}}; }

constexpr table_alloc::GrowingForm copying_form{"JQXQALCS", false, table_alloc::Retry::none};
constexpr table_alloc::GrowingForm translator_form{"JQALCS", false, table_alloc::Retry::none};

}  // namespace

void jqxqalcs(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  Columns shared = shared_coefficient_columns();
  // The program-side columns go along as followers so that they cannot keep an old length when the
  // shared columns change size.
  Columns followers = program_coefficient_columns();
  table_alloc::grow_table(copying_form, action, desval, desval, mmncs, shared, followers, errmes);
}

void allcs(std::int32_t n1, ErrorText& errmes) {
  jqxqalcs("p", n1, errmes);
  Columns prog = program_coefficient_columns();
  table_alloc::allocate_or_report("ALLCS ", mmncs, prog, errmes);
}

void jqalcs(std::string_view action, std::int32_t desval, std::int32_t /*minval*/, ErrorText& errmes) {
  // Must be saved before jqxqalcs moves mmncs. Growing from 100 to 150, the translator-only
  // columns still hold 100 slots, and passing mmncs as their old capacity would claim 150.
  std::int32_t oldval = mmncs;
  jqxqalcs(action, desval, errmes);
  Columns own = translator_coefficient_columns();
  Columns none;
  table_alloc::grow_table(translator_form, action, mmncs, mmncs, oldval, own, none, errmes);
  // Clears the kept slots too, so csow settings made before an enlargement do not survive it.
  csow.fill(false);
}

void reset_coefficient_table_for_tests() {
  Columns all = shared_coefficient_columns();
  for (auto& group : {program_coefficient_columns(), translator_coefficient_columns()})
    all.insert(all.end(), group.begin(), group.end());
  all.push_back({csstn});
  table_alloc::free_columns(all);
  if (cspos.allocated()) cspos.deallocate();
  mmncs = numcs = ncsstn = 0;
  totprecsmemnow = totpostcsmemnow = maxprecsmem = maxpostcsmem = totucmem = maxucmem = maxvcmem = 0;
}

}  // namespace jqxqcom1
