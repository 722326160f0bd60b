// Lookup by number in a store registry, the allocation state and release of one entry, and the
// release of a whole store for tests.
#include "model/store/store_registry.hpp"

#include <algorithm>
#include <type_traits>

namespace store_registry {

const entry* find(const family& f, std::int32_t number) {
  const std::span<const entry> e = f.entries;
  // A family that holds every number from 1 is indexed directly; any other is searched.
  if (number >= 1 && static_cast<std::size_t>(number) <= e.size() && e[static_cast<std::size_t>(number - 1)].number == number)
    return &e[static_cast<std::size_t>(number - 1)];
  const auto it = std::lower_bound(e.begin(), e.end(), number,
                                   [](const entry& x, std::int32_t n) { return x.number < n; });
  return it != e.end() && it->number == number ? &*it : nullptr;
}

const entry* find_in(const family& f, std::int32_t first, std::int32_t last, std::int32_t number) {
  return number >= first && number <= last ? find(f, number) : nullptr;
}

std::int32_t last_number(const family& f) { return f.entries.empty() ? 0 : f.entries.back().number; }

std::span<const entry> entries_in(const family& f, std::int32_t first, std::int32_t last) {
  const auto below = [](const entry& x, std::int32_t n) { return x.number < n; };
  const auto from = std::lower_bound(f.entries.begin(), f.entries.end(), first, below);
  const auto to = std::lower_bound(from, f.entries.end(), last + 1, below);
  return {from, to};
}

bool is_allocated(const entry& e) {
  bool out = false;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) out = a->allocated();
      },
      e.array);
  return out;
}

void release(const entry& e) {
  std::visit(
      [](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) {
          if (a->allocated()) a->deallocate();
        }
      },
      e.array);
}

void reset_for_tests(const store& s) {
  for (const family* f : {&s.coefficients, &s.updates, &s.variables})
    for (const entry& e : f->entries) release(e);
}

}  // namespace store_registry
