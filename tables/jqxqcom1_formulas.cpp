// Module jqxqcom1: allocators of the formula, update and equation tables, and the submatrix top list.
#include "tables/jqxqcom1_formulas.hpp"

#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Sizes the formula, update and equation tables for the program side and the translator side, and
// keeps a short list of the longest submatrix times. A public allocator picks a column list and a
// capacity variable and hands both to program_side, growing or plain, which call table_alloc. The
// two sides share mmnfm, mmnud and mmneq, but record the lengths of udcvi and eqstn in separate
// variables. The time list is independent of the tables and works from a remembered slot and its
// time.
Columns program_formula_columns() {
  return {{fmhasras, "n"},    {fmsizelhsmapinfo, 0},      {fminit, "n"},
          {fmlscn, 0},        {fmtp, "u"},                {fmhasrandom, "n"},
          {fmloopcontrolloopindex, 0}, {fmloopcontrolchecktype, "u"}};
}
// Contains all eight columns of program_formula_columns with the same new-entry values. A change
// to a shared value has to be made in both lists, or new entries will differ between the two
// sides.
Columns translator_formula_columns() {
  return {{fmlscs},
          {fmlscn, 0},
          {fmncsi, 0},
          {fmcsip, 0},
          {fminit, "n"},
          {fmastp},
          {fmtp, "u"},
          {fmlb},
          {fmsm, false},
          {fmhasras, "n"},
          {fminitwrudv, "n"},
          {fminitwrudvfileno, 0},
          {fminitwrudvheader},
          {fminitwrudvlongname},
          {fmsizelhsmapinfo, 0},
          {fmhasrandom, "n"},
          {fmloopcontrolloopindex, 0},
          {fmloopcontrolchecktype, "u"},
          {fmloopcontrolloopigno, 0}};
}
// Used here only for the reset. fmlhsmapinfo has its own length, dimfmlhsmapinfo, so it cannot
// join a list sized by mmnfm.
Columns reader_formula_columns() { return {{fmlhsmapinfo}, {fmcputime}}; }

Columns program_update_columns() { return {{udlscn, 0}, {udncvi, 0}, {udcvip, 0}, {udtp, "p"}}; }
Columns translator_update_columns() {
  Columns c = program_update_columns();
  c.insert(c.end(), {{udastp, "n"}, {udlscs}});
  return c;
}

// neq, rowbf and eqpgch are in this list but not in the translator's, so neither equation list
// covers the other.
Columns program_equation_columns() {
  return {{eqnind, 0}, {eqstnp, 0}, {neq}, {rowbf}, {eqpgch}, {eqstat, "c"}, {eqlb}, {eqnam}, {eqnsubmat}};
}
Columns translator_equation_columns() {
  return {{eqnam},
          {eqnind, 0},
          {eqstnp, 0},
          {eqign, 0},
          {eqstat, "c"},
          {eqlb},
          {eqsm, false},
          {eqnsubmat},
          {eqorig},
          {eqendename_lno, -1},
          {eqendename_cno, -1},
          {eqendformula_lno, -1},
          {eqendformula_cno, -1},
          {eqhomotopycsno, 0}};
}
Columns reader_equation_columns() { return {{ceqnam}, {ceqrinfo}}; }

// Capacity N1 first, then the columns at N1 entries.
void program_side(std::string_view caller, Columns cols, std::int32_t n1, std::int32_t& capacity,
                  ErrorText& errmes) {
  // Not restored here when the allocation fails, so callers need to look at errmes before relying
  // on the new capacity.
  capacity = n1;
  table_alloc::allocate_or_report(caller, capacity, cols, errmes);
}

// Growing without an early return, retrying at MINVAL before reporting.
void growing(std::string_view caller, Columns cols, std::string_view action, std::int32_t desval,
             std::int32_t minval, std::int32_t& capacity, ErrorText& errmes) {
  const table_alloc::GrowingForm form{caller, false, table_alloc::Retry::at_minval};
  // No other columns follow these tables, so the follower list is empty.
  Columns none;
  table_alloc::grow_table(form, action, desval, minval, capacity, cols, none, errmes);
}

void plain(std::string_view caller, Columns cols, std::string_view action, std::int32_t desval,
           std::int32_t& capacity, ErrorText& errmes) {
  table_alloc::plain_table(caller, action, desval, capacity, cols, errmes);
}

}  // namespace

void allfm(std::int32_t n1, ErrorText& errmes) { program_side("ALLFM ", program_formula_columns(), n1, mmnfm, errmes); }
void allud(std::int32_t n1, ErrorText& errmes) { program_side("ALLUD ", program_update_columns(), n1, mmnud, errmes); }
void alludcvi(std::int32_t n1, ErrorText& errmes) { program_side("ALLUDCVI", {{udcvi}}, n1, dimudcvi, errmes); }
void alleq(std::int32_t n1, ErrorText& errmes) { program_side("ALLEQ ", program_equation_columns(), n1, mmneq, errmes); }
void alleqs(std::int32_t n1, ErrorText& errmes) { program_side("ALLEQS", {{eqstn}}, n1, deqstn, errmes); }

void jqalfm(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  growing("JQALFM", translator_formula_columns(), action, desval, minval, mmnfm, errmes);
}
void jqacvu(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  growing("JQACVU", {{udcvi}}, action, desval, minval, mmncvu, errmes);
}
void jqaest(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  growing("JQAEST", {{eqstn}}, action, desval, minval, mmestn, errmes);
}
void jqalud(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQALUD", translator_update_columns(), action, desval, mmnud, errmes);
}
void jqaleq(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  plain("JQALEQ", translator_equation_columns(), action, desval, mmneq, errmes);
}

void enter_smtopcpuinfo(std::int32_t vcno, std::int32_t eqno, float cpu) {
  auto find_next_slot = [] {
    minsmtopcpupos = 1;
    // Starting from slot 1 and replacing only on a strictly smaller time makes the lowest slot win
    // among equal times.
    minsmtopcputime = smtopcpuinfo(1).cpu;
    for (std::int32_t k = 1; k <= mmsmtopcpuinfo; ++k) {
      // The exact comparison with zero works because free records hold the default 0.0f, not a
      // computed time.
      if (smtopcpuinfo(k).cpu == 0.0f) {  // a free slot is filled first
        minsmtopcpupos = k;
        minsmtopcputime = 0.0f;
        return;
      }
      if (smtopcpuinfo(k).cpu < minsmtopcputime) {
        minsmtopcpupos = k;
        minsmtopcputime = smtopcpuinfo(k).cpu;
      }
    }
  };
  // Position 0, the state at start and after a reset, is outside 1..10 and forces a first scan
  // before the remembered time is used.
  if (minsmtopcpupos < 1 || minsmtopcpupos > mmsmtopcpuinfo) find_next_slot();
  // Equal times are turned away, and so is a NaN, for which the comparison is false. A time of 0
  // can never enter, which keeps 0 free to mark an empty slot. With a full list whose minimum is
  // 1.5 in slot 2, another 1.5 is dropped while 1.6 overwrites slot 2.
  if (!(cpu > minsmtopcputime)) return;
  smtopcpuinfo(minsmtopcpupos) = tpsmcpuinfo{vcno, eqno, cpu};
  // The remembered slot and time are stale once the record is written, so they are renewed before
  // the next call compares against them.
  find_next_slot();
}

void reset_formula_tables_for_tests() {
  Columns all;
  // The program-side formula and update lists are left out because the translator lists contain
  // them. Both equation lists are needed, so their six common columns occur twice and free_columns
  // has to accept an array it has already freed.
  for (auto& group : {translator_formula_columns(), reader_formula_columns(), translator_update_columns(),
                      program_equation_columns(), translator_equation_columns(), reader_equation_columns()})
    all.insert(all.end(), group.begin(), group.end());
  all.insert(all.end(), {{udcvi}, {eqstn}});
  table_alloc::free_columns(all);
  smtopcpuinfo.fill(tpsmcpuinfo{});
  minsmtopcpupos = 0;
  minsmtopcputime = 0.0f;
  mmnfm = numfm = dimfmlhsmapinfo = topfmlhsmapinfo = mmncsf = 0;
  mmnud = numud = dimudcvi = mmncvu = 0;
  mmneq = numeq = deqstn = neqstn = mmestn = numceq = 0;
}

}  // namespace jqxqcom1
