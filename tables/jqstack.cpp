// Module jqstack: the reader-stack allocator form and the ten allocators of the statement reader.
#include "tables/jqstack.hpp"

namespace jqstack {

namespace {

using table_alloc::Columns;

// Sends every stack allocator through grow_reader_group, which checks the action, settles the
// retry size and passes the columns to table_alloc::grow_table. The functions here list the
// columns that share one capacity, so that an entry number valid in one is valid in its
// companions. reset_for_tests reuses these lists, which keeps growth and release in step. The
// allocators of jqcddec and jqvqim take the same route with their own capacities.
Columns operator_group() { return {{opsk}, {opbrsk}, {rcopsk}, {rpopsk}, {oelsk}}; }
Columns value_group() { return {{vtsk}, {velsk}, {nsvesk}, {ecsk}, {eisk}}; }
Columns index_group() { return {{stnisk}, {innisk}, {xxused}, {inisk}, {stisk}}; }
Columns label_group() { return {{xlbsk}, {xlbsklgno}}; }

}  // namespace

void grow_reader_group(std::string_view caller, std::string_view action, std::int32_t desval,
                       const std::int32_t& minval, std::int32_t& capacity, table_alloc::Columns cols,
                       ErrorText& errmes) {
  // An unknown action is reported before the capacity or the columns are handed on, so the group
  // stays as it was.
  if (!text_equal(action, "p") && !text_equal(action, "d")) {
    table_alloc::report_unexpected_action(caller, errmes);
    return;
  }
  // MINVAL is read once the capacity holds DESVAL: the capacity passed as MINVAL retries at DESVAL.
  const std::int32_t retry = &minval == &capacity ? desval : minval;
  const table_alloc::GrowingForm form{caller, false, table_alloc::Retry::at_minval};
  Columns none;
  table_alloc::grow_table(form, action, desval, retry, capacity, cols, none, errmes);
}

void jqaxvk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAXVK", action, desval, minval, mxvesk, {{xvesk}}, errmes);
}
void jqaoek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAOEK", action, desval, minval, mmoesk, {{oesk}}, errmes);
}
void jqavnk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAVNK", action, desval, minval, mmvnsk, {{vnsk}}, errmes);
}
void jqavek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAVEK", action, desval, minval, mmvesk, {{vesk}}, errmes);
}
void jqalbk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQALBK", action, desval, minval, mmlbsk, label_group(), errmes);
}
// One index entry is spread over integer and text columns, so all five must grow together.
void jqaink(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAINK", action, desval, minval, mminsk, index_group(), errmes);
}
void jqanck(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQANCK", action, desval, minval, mmncsk, {{ncsk}}, errmes);
}
void jqamok(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAMOK", action, desval, minval, mmmosk, {{mosk}}, errmes);
}
// This makes room for operators only; their token records in oesk have their own capacity and grow
// through jqaoek.
void jqaopk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAOPK", action, desval, minval, mmopsk, operator_group(), errmes);
}
// Likewise, the token records of the values are in vesk and need jqavek when they run out of room.
void jqavtk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  grow_reader_group("JQAVTK", action, desval, minval, mmvtsk, value_group(), errmes);
}

void reset_for_tests() {
  Columns all = operator_group();
  for (Columns group : {value_group(), index_group(), label_group(),
                        Columns{{oesk}, {vesk}, {ncsk}, {mosk}, {xvesk}, {vnsk}}})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  // Capacities must fall to 0 with the freed columns, or they would promise entries that no longer
  // exist.
  mmopsk = tpopsk = mmoesk = tpoesk = mmvtsk = tpvtsk = mmvesk = tpvesk = 0;
  mminsk = tpinsk = mmncsk = tpncsk = mmmosk = tpmosk = 0;
  mxvesk = tpxves = mmvnsk = tpvnsk = mmlbsk = tplbsk = 0;
  divisionecskchar = "s";
  // expopstack has a fixed length and belongs to no growing group, so its entries are cleared in
  // place rather than freed.
  expopstack.fill(tpexpop{});
  topexpopstack = 0;
}

}  // namespace jqstack
