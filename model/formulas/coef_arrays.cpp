// Coefficient arrays by number through the model store's registry.
#include "model/formulas/coef_arrays.hpp"

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "base/text/kq_words.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/var_views.hpp"

namespace coef_arrays {
namespace {

// The name a storage stop gives, "cNNNNN" (or "vNNNNN" for a variable): one lasting text per number.
std::string_view storage_name(std::int32_t n, char family = 'c') {
  // Names are kept for the whole run and no entry is erased; map nodes do not move on insertion,
  // so a returned view stays valid. Keying by family as well keeps c00042 and v00042 apart.
  static std::map<std::pair<char, std::int32_t>, std::string> names;
  auto [it, fresh] = names.try_emplace({family, n});
  if (fresh) {
    std::string d = decimal_text(n);
    // Pads to five digits, 42 giving "00042"; a longer number keeps all its digits.
    if (d.size() < 5) d.insert(0, 5 - d.size(), '0');
    it->second = cat_text(std::string_view(&family, 1), d);
  }
  return it->second;
}

// Tries ranks 1 to sizeof...(R) of element type T against the registry's variant; at most one
// alternative matches, and it sets data and count.
template <typename T, std::size_t... R>
T* pick(const store_registry::array_ref& a, std::int64_t& count, std::index_sequence<R...>) {
  T* data = nullptr;
  bool typed = false;
  auto one = [&](auto* arr) {
    if (arr == nullptr) return;
    typed = true;
    if (arr->allocated()) {
      data = arr->data();
      count = arr->size();
    }
  };
  (one(std::get_if<FArray<T, R + 1>*>(&a) != nullptr ? *std::get_if<FArray<T, R + 1>*>(&a) : nullptr), ...);
  // Only a wrong element type or rank stops here; an unallocated array of type T returns null with
  // count 0, which bound judges against the extents.
  if (!typed) kernel::storage_stop("the coefficient table");
  return data;
}

template <typename T>
kernel::Array<T> bound(const store_registry::entry* e, std::int32_t n, char family = 'c') {
  if (e == nullptr) kernel::storage_stop(family == 'c' ? "the coefficient table" : "the variable table");
  std::int64_t count = 0;
  T* data = pick<T>(e->array, count, std::make_index_sequence<7>{});
  std::array<std::int64_t, kernel::max_rank> ext{};
  std::int64_t need = 1;
  for (std::int32_t k = 0; k < e->rank; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const store_registry::extent& x = e->extents[u];
    ext[u] = x.set > 0 ? kernel::size(x.set) : x.constant;
    // Extents 3 and 4 need 12 elements; with rank 0 the loop is skipped and need stays 1.
    need *= ext[u];
  }
  // A scalar is presented as a rank 1 array of one element.
  if (e->rank == 0) ext[0] = 1;
  // Larger storage is accepted, and null storage passes only when an extent is zero, making need
  // 0.
  if (need > count || (data == nullptr && need > 0)) kernel::storage_stop(storage_name(n, family));
  return kernel::Array<T>(data, ext, e->rank == 0 ? 1 : e->rank, storage_name(n, family));
}

}  // namespace

Sets sets(std::int32_t n) {
  const store_registry::entry* e = store_views::coefficient(n);
  if (e == nullptr) kernel::storage_stop("the coefficient table");
  Sets s{};
  for (std::int32_t k = 0; k < e->rank; ++k) s[static_cast<std::size_t>(k)] = e->extents[static_cast<std::size_t>(k)].set;
  return s;
}

kernel::Array<float> real(std::int32_t n) { return bound<float>(store_views::coefficient(n), n); }
kernel::Array<std::int32_t> integer(std::int32_t n) { return bound<std::int32_t>(store_views::coefficient(n), n); }
kernel::Array<float> variable(std::int32_t n) { return bound<float>(store_views::variable(n), n, 'v'); }

}  // namespace coef_arrays
