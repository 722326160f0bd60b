// FENMOR behind the model interface: its identity, its 274 groups in call order with its one LOOP.
#pragma once

#include "model/iface/model_program.hpp"

namespace fenmor_model {
const model_program::Model& model();
}  // namespace fenmor_model
