// The start and end of the step-driver tests of solver/, apart from the step model so that the
// tests of lu/ link no solver code.
#include <string>

#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48mod.hpp"
#include "lu/xqmnz.hpp"
#include "solver/classic_pivots.hpp"
#include "tests/support/step_model.hpp"

namespace test_support {

void step_driver_begin(const std::string& store_file, ErrorText& e) {
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), e);
  kqbas1_variables::xqmnzworkfile = store_file;
  lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
  lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
  lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
}

void step_driver_end() {
  xqmnz::reset_for_tests();
  ma48mod::reset_for_tests();
  lu_settings_reset_for_tests();
  classic_pivots::reset_for_tests();
  driver_records::reset_for_tests();
}

}  // namespace test_support
