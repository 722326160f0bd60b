// The main program's store hooks for FENMOR: the variable arrays and the updated-coefficient
// arrays of the model store, allocated at set sizes and released, through the piece routines.
#pragma once

#include "model/iface/model_program.hpp"

namespace model_store {
model_program::StoreHooks store_hooks();
}  // namespace model_store
