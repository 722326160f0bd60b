// Module jqvqim: allocators of the function stacks and the interpreted-code arrays.
#include "tables/jqvqim.hpp"

#include "tables/jqstack.hpp"

namespace jqvqim {

namespace {

using table_alloc::Columns;

// Connects the function stacks and interpreted-code arrays to the shared growing routine in
// jqstack. Each allocator names itself for error reports and supplies one capacity with all the
// columns measured by it. The groups are independent, so enlarging one makes no room in another.
// reset_for_tests collects every column, frees them together and then clears the counts and mode
// flags.
Columns second_function_group() { return {{fnskjqrwof}, {fnnaskjqrwof}, {fnvtskjqrwof}}; }
Columns extended_function_group() { return {{fnvtsk}, {fnrssk}, {fnlnsk}}; }
Columns code_stack_group() { return {{vqvtsk}, {vqrssk}, {vqlnsk}}; }

}  // namespace

// This group is measured by mmfskjqrwof, not mmfsk, so it can have a different length from the
// stacks grown by jqafsk.
void jqafskjqrwof(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAFSKJQRWOF", action, desval, minval, mmfskjqrwof, second_function_group(), errmes);
}
void jqafxk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAFXK", action, desval, minval, mmfxsk, extended_function_group(), errmes);
}
// fnvtsk, fnrssk and fnlnsk are not covered here despite the similar names; they follow mmfxsk and
// grow through jqafxk.
void jqafsk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAFSK", action, desval, minval, mmfsk, {{fnsk}, {fnnask}}, errmes);
}
void jqagsk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAGSK", action, desval, minval, mmvqsk, code_stack_group(), errmes);
}
// vqic, vqrc, vqint and vqop each have a capacity of their own, so code that adds to several of
// them must check each one separately.
void jqagic(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAGIC", action, desval, minval, mmvqic, {{vqic}}, errmes);
}
void jqagrc(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAGRC", action, desval, minval, mmvqrc, {{vqrc}}, errmes);
}
void jqagin(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAGIN", action, desval, minval, mmvqin, {{vqint}}, errmes);
}
void jqagop(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes) {
  jqstack::grow_reader_group("JQAGOP", action, desval, minval, mmvqop, {{vqop}}, errmes);
}

void reset_for_tests() {
  Columns all = second_function_group();
  // Single columns have no group function and are listed by hand; a new one must be added here as
  // well as to its allocator.
  for (Columns group : {extended_function_group(), code_stack_group(),
                        Columns{{fnsk}, {fnnask}, {vqic}, {vqrc}, {vqint}, {vqop}}})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  mmfsk = tpfsk = mmfskjqrwof = tpfskjqrwof = mmfxsk = tpfxsk = mmvqsk = tpvqsk = 0;
  mmvqic = vqnic = mmvqrc = vqnrc = mmvqin = vqnint = mmvqop = vqnop = 0;
  // These flags are module state too and would otherwise carry over from one test to the next.
  doingcode = doingcheck = doingcondense = false;
}

}  // namespace jqvqim
