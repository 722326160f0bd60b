// The store hooks of the main program over FENMOR's model store: without them the variable
// arrays are never allocated and the backsolve finds no storage for the solution.
#include "model/store/store_hooks.hpp"

#include <algorithm>

#include "model/store/upd_store.hpp"
#include "model/store/var_store.hpp"

namespace model_store {
namespace {

FArray<std::int32_t, 1> sizes(std::span<const std::int32_t> ssz) {
  FArray<std::int32_t, 1> a(static_cast<std::int64_t>(std::max<std::size_t>(ssz.size(), 1)));
  for (std::size_t k = 0; k < ssz.size(); ++k) a(static_cast<std::int64_t>(k) + 1) = ssz[k];
  return a;
}

}  // namespace

void alloc_variables(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes) {
  fenmor_v5::ssalvc(mmnst, sizes(ssz), errmes);
}
void alloc_updates(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes) {
  fenmor_u5::ssaluc(mmnst, sizes(ssz), errmes);
}
void release_updates(ErrorText& errmes) { fenmor_u6::ssdauc(errmes); }
void release_variables(ErrorText& errmes) { fenmor_v6::ssdavc(errmes); }

}  // namespace model_store
