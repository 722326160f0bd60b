// The reset of every model table of this folder, for in-process tests.
#include "tables/tables_reset.hpp"

#include "tables/axs_splitting.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/psimmod2.hpp"
#include "tables/simulation_work.hpp"
#include "tables/table_alloc.hpp"
#include "tables/hooks.hpp"
#include "tables/jqcddec.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqvqim.hpp"
#include "tables/jqxqcom1_vqvec.hpp"
#include "tables/ss_info.hpp"
#include "tables/table.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

// Runs the reset of each module in turn, since the tables are global and would otherwise carry
// rows, counts and settings from one test into the next within the same process. Each module
// clears its own state, so a new module with global state needs a call here as well.
void tables_reset_for_tests() {
  table_alloc::reset_for_tests();
  jqxqcom1::reset_set_tables_for_tests();
  jqxqcom1::reset_coefficient_table_for_tests();
  jqxqcom1::reset_variable_table_for_tests();
  jqxqcom1::reset_statement_tables_for_tests();
  jqxqcom1::reset_formula_tables_for_tests();
  jqxqcom1::reset_group_tables_for_tests();
  jqxqcom1::reset_mapping_tables_for_tests();
  jqxqcom1::reset_position_tables_for_tests();
  xqbas1::reset_setexp_for_tests();
  // Frees the tables that belong to the table module itself, and also fmcsi, which is declared in
  // jqxqcom1 but allocated through jqacsf in that module.
  table::reset_table_module_for_tests();
  vqinc6::reset_for_tests();
  ss_info::reset_for_tests();
  tables_hooks::reset_for_tests();
  jqstack::reset_for_tests();
  jqvqim::reset_for_tests();
  jqcddec::reset_for_tests();
  jqxqcom1::reset_vqvec_for_tests();
  // Simulation storage.
  vqinc1::reset_for_tests();
  vqinc1b::reset_for_tests();
  vqinc3::reset_for_tests();
  vqinc4::reset_for_tests();
  vqinc5::reset_for_tests();
  vqinc8::reset_for_tests();
  vqcomp::reset_for_tests();
  vqinc5b::reset_for_tests();
  simres0::reset_for_tests();
  kqaccsum::reset_for_tests();
  xqmemwf::reset_for_tests();
  psimmod2::reset_for_tests();
  axs_splitting::reset_for_tests();
  // These xqbas1 values are set directly, apart from the reset_setexp_for_tests call above, which
  // goes by the set expressions. Both flags become false in the one chained assignment.
  xqbas1::usedoublec = xqbas1::usedoubleu = false;
  xqbas1::slnfil = "";
}
