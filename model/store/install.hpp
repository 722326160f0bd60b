// Sets the hooks of the folders beneath through which they reach FENMOR's model store.
#pragma once

namespace model_store {
void install();
}  // namespace model_store
