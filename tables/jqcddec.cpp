// Module jqcddec: allocators of the code-writer tables.
#include "tables/jqcddec.hpp"

#include "tables/jqstack.hpp"

namespace jqcddec {

namespace {

using table_alloc::Columns;

// Ties each code-writer table to its capacity variable and passes both to
// jqstack::grow_reader_group, which does the checking and growing. Columns that share a capacity
// are passed in one call so that their lengths stay equal. reset_for_tests gathers the same
// columns, frees them and clears the counts that described them.
Columns iit_group() { return {{iitsn1}, {iitsn2}, {iitos}, {iitnm}, {iitvst}}; }

}  // namespace

void jqacdl(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQACDL", action, desval, minval, mmcdln, {{codeln}}, errmes);
}
void jqacek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQACEK", action, desval, minval, mmcesk, {{cesk}}, errmes);
}
void jqaclk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  // clsk and cdecsk are both measured by mmclsk; growing one without the other would make that
  // capacity wrong for the column left behind.
  jqstack::grow_reader_group("JQACLK", action, desval, minval, mmclsk, {{clsk}, {cdecsk}}, errmes);
}
void jqanit(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQANIT", action, desval, minval, mmniit, iit_group(), errmes);
}
void jqaitv(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAITV", action, desval, minval, mmiitv, {{iitval}}, errmes);
}

void reset_for_tests() {
  Columns all = iit_group();
  // A column added to an allocator above must be listed here or in iit_group too, or it stays
  // allocated after a reset.
  for (Columns group : {Columns{{codeln}, {cesk}, {clsk}, {cdecsk}, {iitval}}})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  mmcdln = ncdln = mmcesk = tpcesk = mmclsk = tpclsk = mmniit = niit = numiit = mmiitv = tpiitv = 0;
  modnam.clear();
  lmodnm = 0;
  writeopenmpcode = false;
  dosinganddouble = true;
}

}  // namespace jqcddec
