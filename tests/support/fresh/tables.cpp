// The reset of the process-wide state of tables/.
#include "tables/install.hpp"
#include "tables/tables_reset.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_tables_state() {
  tables::install();
  tables_reset_for_tests();
  xqbas1::usedoubleu = false;
}

}  // namespace test_support
