// Module jqxqcom1: allocators of the instruction-group table and csrig, and the LOOP lookups.
#include "tables/jqxqcom1_groups.hpp"

#include "base/text/kq_words.hpp"
#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Sizes the instruction-group table and csrig for both sides, and answers questions about LOOP
// statements. Program-side and translator-side allocators share the capacities mmnig and dcsrig.
// The lookup by statement number scans loopigarray, which must be in statement order. The lookup
// by index name scans the open LOOPs on loopigstack and takes the loop number from igtbn, so that
// column must be filled first.
Columns program_group_columns() {
  return {{ncsrig, -1}, {igtp}, {doig}, {igpostsim, "n"}, {iglno, -1}, {igcno, -1}, {igtbn, -1}, {igdone, false}};
}
Columns translator_group_columns() {
  return {{igtp},        {iglno, -1},     {igsc, -1},      {igec, -1},     {igpostsim, "n"},
          {igtbn, -1},   {igcno, -1},     {ncsrig, -1},    {igsyer, "n"},  {igsmer, "n"},
          {igiskw, "n"}, {igendlno, -1},  {igendcno, -1},  {igslineqn, -1}, {igelineqn, -1}};
}

void growing(std::string_view caller, Columns cols, std::string_view action, std::int32_t desval,
             std::int32_t minval, std::int32_t& capacity, ErrorText& errmes) {
  const table_alloc::GrowingForm form{caller, false, table_alloc::Retry::at_minval};
  Columns none;
  table_alloc::grow_table(form, action, desval, minval, capacity, cols, none, errmes);
}

// The name cut or blank-padded to 12 characters.
FixedText<12> index_name(std::string_view name) { return FixedText<12>(name); }

}  // namespace

void allig(std::int32_t n1, ErrorText& errmes) {
  mmnig = n1;
  Columns cols = program_group_columns();
  table_alloc::allocate_or_report("ALLIG ", mmnig, cols, errmes);
  igdone.fill(false);
}

void allrig(std::int32_t n1, ErrorText& errmes) {
  dcsrig = n1;
  Columns cols{{csrig}};
  table_alloc::allocate_or_report("ALLRIG", dcsrig, cols, errmes);
}

void jqalig(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  growing("JQALIG", translator_group_columns(), action, desval, minval, mmnig, errmes);
}

void jqacrg(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  growing("JQACRG", {{csrig}}, action, desval, minval, dcsrig, errmes);
}

std::int32_t enclosing_loop_start_igno(std::int32_t igno) {
  for (std::int32_t k = 1; k <= numloopig; ++k) {
    const tploopig& r = loopigarray(k);
    if (!(r.beginendtype == "b")) continue;
    // Later begins have still higher statement numbers, so none of them can enclose igno either.
    if (igno < r.igno) break;
    // With LOOPs at 3 to 20 and 5 to 9, statement 7 gives 3. Both comparisons are strict, so
    // statements 3 and 20 are not inside their own LOOP and come back unchanged.
    if (r.igno < igno && igno < r.matchingigno) return r.igno;  // begins come in order: outermost first
  }
  return igno;
}

void indexisloopindex2(std::string_view thisindexname, std::int32_t mmnin, FArrayView<const FixedText<12>, 1> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, ErrorText& errmes) {
  // The outputs get their no-match values before the search, so they are defined however it ends.
  isloopindex = false;
  indexnumber = setnumber = loopnumber = -1;
  const FixedText<12> wanted = index_name(thisindexname);
  for (std::int32_t k = 1; k <= toploopigstack; ++k) {
    const tploopig& r = loopigstack(k);
    const std::int32_t in = r.indexnumber;
    // The index number is used as a subscript of innam, so a record outside 1..mmnin is skipped.
    if (in < 1 || in > mmnin) continue;
    bool same = false;
    // Both names are cut to 12 characters, so LONGINDEXNAMEA and LONGINDEXNAMEB count as the same
    // index.
    iccheq(wanted.view(), index_name(innam(in).view()).view(), same, errmes);
    if (!same) continue;
    isloopindex = true;
    indexnumber = in;
    setnumber = r.setnumber;
    // A statement number outside igtbn gives -1 even though a LOOP was found, so callers should
    // test isloopindex and not loopnumber.
    loopnumber = r.igno >= 1 && r.igno <= igtbn.size() ? igtbn(r.igno) : -1;
    return;
  }
}

void indexisloopindex(std::string_view thisindexname, std::int32_t mmnin, FArrayView<const FixedText<12>, 1> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, ErrorText& errmes) {
  std::int32_t loopnumber = -1;
  indexisloopindex2(thisindexname, mmnin, innam, isloopindex, indexnumber, setnumber, loopnumber, errmes);
}

void reset_group_tables_for_tests() {
  Columns all = translator_group_columns();
  // doig and igdone are the two program-side columns missing from the translator list; csrig has
  // its own length.
  all.insert(all.end(), {{doig}, {igdone}, {csrig}});
  table_alloc::free_columns(all);
  // The LOOP arrays have fixed capacity, so they are overwritten with default records and stay
  // allocated.
  loopigarray.fill(tploopig{});
  loopigstack.fill(tploopig{});
  mmnig = numig = dcsrig = tcsrig = numloopig = toploopigstack = 0;
}

}  // namespace jqxqcom1
