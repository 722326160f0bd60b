// The model store's hooks in the model tables: coefficient views by number.
#include "model/store/install.hpp"

#include "model/store/coef_views.hpp"
#include "tables/hooks.hpp"

namespace model_store {
void install() { tables_hooks::xqctp = &xqctp; }
}  // namespace model_store
