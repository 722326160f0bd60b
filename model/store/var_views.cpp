// The store entry of a variable by number.
#include "model/store/var_views.hpp"

#include "model/store/gen/fenmor_store.hpp"

namespace store_views {

const store_registry::entry* variable(std::int32_t vcno) {
  return store_registry::find(fenmor_store::registry.variables, vcno);
}

}  // namespace store_views
