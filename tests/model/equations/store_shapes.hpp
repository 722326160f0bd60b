// The shapes of the coefficients that an instance's routines read, against the model store: for every
// coefficient of every compiled routine of the places, the argument sets the row builder binds its view
// over (the model's tables, as the instance writes them) are the store entry's, one by one, and so is
// its type; an extent the store holds as a constant is an argument set of that size. A row test whose
// instance gave a coefficient one set too many or too few, or another set, would check rows over a
// shape that the program's store cannot hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/core/error_text.hpp"
#include "model/equations/production_equations.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/store_registry.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace eq_test {

// Counts the coefficients compared.
inline int expect_store_shapes(const submatrix_frame::Submatrix& s) {
  int seen = 0;
  for (const std::int32_t csno : s.coefs) {
    if (csno == 0) break;
    const std::string what = "routine " + std::to_string(s.number) + ", coefficient " + std::to_string(csno);
    const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, csno);
    EXPECT_NE(e, nullptr) << what;
    if (e == nullptr) continue;
    EXPECT_EQ(jqxqcom1::cstp(csno)(1), e->type) << what;
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{};
    ErrorText errmes;
    vqinc5::getfullargsetno("cs", csno, nind, sets, errmes);
    EXPECT_EQ(nind, e->rank) << what;
    for (std::int32_t d = 0; d < std::min(nind, e->rank); ++d) {
      const store_registry::extent x = e->extents[static_cast<std::size_t>(d)];
      if (x.set > 0)
        EXPECT_EQ(sets[static_cast<std::size_t>(d)], x.set) << what << " argument " << d + 1;
      else
        EXPECT_EQ(jqxqcom1::ssz(sets[static_cast<std::size_t>(d)]), x.constant) << what << " argument " << d + 1;
    }
    ++seen;
  }
  return seen;
}
inline void expect_store_shapes(std::span<const production_equations::Place> places) {
  int seen = 0;
  for (const production_equations::Place& p : places)
    if (p.routine != nullptr) seen += expect_store_shapes(*p.routine);
  EXPECT_GT(seen, 0);
}

}  // namespace eq_test
