// The reset of every model table of this folder, for in-process tests.
#include "tables/tables_reset.hpp"

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/table_alloc.hpp"

void tables_reset_for_tests() {
  table_alloc::reset_for_tests();
  jqxqcom1::reset_set_tables_for_tests();
  jqxqcom1::reset_coefficient_table_for_tests();
  jqxqcom1::reset_variable_table_for_tests();
}
