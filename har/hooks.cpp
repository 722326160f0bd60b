// The defaults of the hooks through which the header array engine calls higher folders.
#include "har/hooks.hpp"

namespace har_hooks {

const model_sets& default_model_sets() { return standin_sets; }

void reset_for_tests() {
  standin_sets = model_sets{};
  sets_of_model = &default_model_sets;
}

}  // namespace har_hooks
