// Stand-ins for the model identification of the condensed system that the closure set-up and the
// saving dialogue pass on (module vqinc1: model name, version and identifier), which the main
// program's start-up will fill when it owns them.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace vqinc1 {
inline FixedText<8> model;
inline FixedText<60> modid;
inline std::int32_t vers = 0;
}  // namespace vqinc1
