// The reset of the process-wide state of model/: the model store.
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/install.hpp"
#include "model/store/store_registry.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_model_state() {
  store_registry::reset_for_tests(fenmor_store::registry);
  model_store::install();
}

}  // namespace test_support
