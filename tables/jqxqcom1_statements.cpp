// Module jqxqcom1: allocators of the read, write, display, transfer and file tables.
#include "tables/jqxqcom1_statements.hpp"

#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Builds lists of columns with their new-slot values for five statement tables and hands them to
// the allocators in table_alloc. For the read, write and file tables the shared columns come first
// and settle the capacity, and columns belonging to one side only are then made at that capacity.
// The display table is allocated in a single step by either side, and the transfer table has
// shared columns only.
Columns shared_read_columns() {
  return {{rdcsn}, {rdfln}, {rdhd}, {rdlnm}, {rdtp}, {rdinit, "n"}, {rdifheaderexists, "n"}, {rdud, "n"},
          {rdarg}, {rdseteltisin}};
}
Columns program_read_columns() { return {{rddrls, 0}, {rdtxor}}; }
Columns translator_read_columns() { return {{rdastp, "n"}, {rdsm, false}}; }

Columns shared_write_columns() {
  return {{wrcsn}, {wrvar}, {wrfln}, {wrhd}, {wrln}, {wrlb}, {wrvltp},
          {wrtp},  {wrmaptp}, {wrtabletype}, {numcvwritetable}, {wrarg}, {wrseteltisin}};
}
Columns translator_write_columns() { return {{wrastp}, {wrsm}}; }

Columns program_display_columns() { return {{dslb}, {dscsn}, {dsarg}, {dsseteltisin}}; }
Columns translator_display_columns() {
  // Starts from the program's list, so a column added there is allocated for the translator too.
  Columns c = program_display_columns();
  c.insert(c.end(), {{dsastp}, {dssm}});
  return c;
}

Columns shared_transfer_columns() { return {{trfln1}, {trfln2}, {trhd}, {trifheaderexists}}; }

Columns shared_file_columns() {
  return {{fllnam}, {flanam}, {fllb}, {fltyp}, {fltoo}, {flstat}, {flfm}, {flspsp}, {fludst}, {flsm}};
}
Columns program_file_columns() {
  // For the two-dimensional afn and afs the 9 is the second extent, giving nine actual names and
  // nine status letters per file.
  return {{afn, {}, 9}, {afs, {}, 9}, {flrls, 0}, {fludh1}, {flntru}, {fltempcopy, "n"}};
}

// A plain allocator of one group of columns.
void plain(std::string_view caller, Columns cols, std::string_view action, std::int32_t desval,
           std::int32_t& capacity, ErrorText& errmes) {
  // capacity is the table's own mmn variable, passed by reference so that callers can read the new
  // value straight afterwards.
  table_alloc::plain_table(caller, action, desval, capacity, cols, errmes);
}

// The translator side: the shared allocator, then its own columns the plain way.
void own_columns_plain(std::string_view caller, Columns cols, std::string_view action, std::int32_t capacity,
                       ErrorText& errmes) {
  // plain_table takes the capacity by reference, so it gets a local copy and the value settled by
  // the shared allocator cannot be altered from here.
  std::int32_t c = capacity;
  table_alloc::plain_table(caller, action, capacity, c, cols, errmes);
}

void program_side(std::string_view caller, Columns cols, std::int32_t capacity, ErrorText& errmes) {
  table_alloc::allocate_or_report(caller, capacity, cols, errmes);
}

}  // namespace

void jqxqalrd(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQXQALRD", shared_read_columns(), action, desval, mmnrd, errmes);
  // Runs whatever the action was, so no long name outlives a reallocation.
  rdlnm.fill(FixedText<70>());
}

void xqalrd(std::int32_t n1, ErrorText& errmes) {
  jqxqalrd("p", n1, errmes);
  // mmnrd must be read after jqxqalrd has set it; in the other order the program columns would get
  // the previous capacity, 0 on a first call.
  program_side("XQALRD", program_read_columns(), mmnrd, errmes);
}

void jqalrd(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  jqxqalrd(action, desval, errmes);
  // The same action goes to both groups, so "d" replaces the translator columns along with the
  // shared ones.
  own_columns_plain("JQALRD", translator_read_columns(), action, mmnrd, errmes);
}

void jqxqalwr(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQXQALWR", shared_write_columns(), action, desval, mmnwr, errmes);
}

// The program side has no write columns of its own, so the shared allocator is enough.
void xqalwr(std::int32_t n1, ErrorText& errmes) { jqxqalwr("p", n1, errmes); }

void jqalwr(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  jqxqalwr(action, desval, errmes);
  own_columns_plain("JQALWR", translator_write_columns(), action, mmnwr, errmes);
}

void jqalds(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQALDS", translator_display_columns(), action, desval, mmnds, errmes);
}

void xqalds(std::int32_t n1, ErrorText& errmes) {
  // No shared allocator runs here, so the capacity has to be set before it serves as the length.
  // n1 is taken as it stands, without the lower limit of 1 that allst applies.
  mmnds = n1;
  program_side("XQALDS", program_display_columns(), mmnds, errmes);
}

void jqaltr(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQALTR", shared_transfer_columns(), action, desval, mmntr, errmes);
}

void alltr(std::int32_t n1, ErrorText& errmes) { jqaltr("p", n1, errmes); }

void jqalfl(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQALFL", shared_file_columns(), action, desval, mmnfl, errmes);
}

void allfl(std::int32_t n1, ErrorText& errmes) {
  jqalfl("p", n1, errmes);
  // With n1 = 12, mmnfl becomes 12 and afn and afs are then made 12 x 9.
  program_side("ALLFL ", program_file_columns(), mmnfl, errmes);
}

void reset_statement_tables_for_tests() {
  Columns all;
  // The translator's display list already contains the program's display columns; naming both
  // would enter the same columns twice.
  for (auto& group : {shared_read_columns(), program_read_columns(), translator_read_columns(),
                      shared_write_columns(), translator_write_columns(), translator_display_columns(),
                      shared_transfer_columns(), shared_file_columns(), program_file_columns()})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  // cvwritetable gets its fixed length where it is defined and belongs to no allocator above, so
  // it is zeroed and not freed.
  cvwritetable.fill(0);
  totcvwritetable = 0;
  mmnrd = numrd = mmnwr = numwr = mmnds = numds = mmntr = numtr = mmnfl = numfl = 0;
}

}  // namespace jqxqcom1
