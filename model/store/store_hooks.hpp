// The main program's store hooks for FENMOR: the variable arrays and the updated-coefficient
// arrays of the model store, allocated at set sizes and released, through the piece routines.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "model/iface/model_program.hpp"

namespace model_store {

void alloc_variables(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes);
void alloc_updates(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes);
void release_updates(ErrorText& errmes);
void release_variables(ErrorText& errmes);

// Constant, so that the model's record of them is.
constexpr model_program::StoreHooks store_hooks() {
  return {&alloc_variables, &alloc_updates, &release_updates, &release_variables};
}

}  // namespace model_store
