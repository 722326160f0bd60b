// Tests of FENMOR's store registry: the families and their lookups by number (dense and sparse),
// the entries' extents against the arrays they name, and the release of the whole store.
#include "model/store/store_registry.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/gen/fenmor_u12.hpp"
#include "model/store/gen/fenmor_u14.hpp"
#include "model/store/gen/fenmor_v11.hpp"
#include "model/store/gen/fenmor_v12.hpp"

namespace {

using store_registry::entry;
using store_registry::find;

// The tests below share this one registry. Its entries hold pointers to arrays at namespace scope,
// so a change made through it, such as the reset in the last test, is seen by whatever else uses
// those arrays in the process.
const store_registry::store& fenmor = fenmor_store::registry;

TEST(StoreRegistry, FamiliesHoldEveryNumberOnceInAscendingOrder) {
  EXPECT_EQ(fenmor.coefficients.entries.size(), 1205u);
  // The updates are sparse: 107 entries, yet numbers such as 1131 are among them, so an entry's
  // position can't stand in for its number.
  EXPECT_EQ(fenmor.updates.entries.size(), 107u);
  EXPECT_EQ(fenmor.variables.entries.size(), 418u);
  // A strict less-than between neighbours rules out duplicates as well as disorder. Starting at 1
  // keeps k - 1 in range.
  for (const store_registry::family* f : {&fenmor.coefficients, &fenmor.updates, &fenmor.variables})
    for (std::size_t k = 1; k < f->entries.size(); ++k) EXPECT_LT(f->entries[k - 1].number, f->entries[k].number);
}

TEST(StoreRegistry, LookupByNumberFindsTheArrayOrNothing) {
  const struct {
    const store_registry::family* f;
    std::int32_t number;
    store_registry::array_ref array;  // monostate: no entry expected
  } cases[] = {
      {&fenmor.coefficients, 6, &fenmor_c11::c00006},   {&fenmor.coefficients, 1142, &fenmor_c14::c01142},
      {&fenmor.coefficients, 0, {}},                    {&fenmor.coefficients, 1206, {}},
      {&fenmor.updates, 301, &fenmor_u12::u00301},      {&fenmor.updates, 1131, &fenmor_u14::u01131},
      {&fenmor.updates, 3, {}},                         {&fenmor.updates, 601, {}},
      {&fenmor.updates, 1206, {}},                      {&fenmor.variables, 178, &fenmor_v11::v00178},
      {&fenmor.variables, 418, &fenmor_v12::v00418},    {&fenmor.variables, 419, {}},
      {&fenmor.variables, -1, {}},
  };
  for (const auto& c : cases) {
    const entry* e = find(*c.f, c.number);
    // A row written with {} holds monostate, so it ends here, before the checks that read through
    // e.
    if (std::holds_alternative<std::monostate>(c.array)) {
      EXPECT_EQ(e, nullptr) << c.number;
      continue;
    }
    ASSERT_NE(e, nullptr) << c.number;
    EXPECT_EQ(e->number, c.number);
    // Variant equality needs the same alternative and the same pointer: this checks which array
    // the entry names, not its contents, and the array need not be allocated.
    EXPECT_TRUE(e->array == c.array) << c.number;
  }
  // A string-valued coefficient has an entry without an array.
  const entry* s = find(fenmor.coefficients, 303);
  // A found entry does not imply an array, so code that visits the variant must allow for
  // monostate, as with_coefficient does.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, 's');
  EXPECT_TRUE(std::holds_alternative<std::monostate>(s->array));
}

TEST(StoreRegistry, EntriesCarryTypeRankAndExtents) {
  const struct {
    const store_registry::family* f;
    std::int32_t number;
    char type;
    // One pair per dimension, either a set's number with constant 0 or set 0 with a fixed size.
    // Coefficient 1144, {0, 6} then {1, 0}, is 6 by the size of set 1; an empty list is a scalar
    // of rank 0.
    std::vector<std::pair<std::int32_t, std::int32_t>> extents;  // {set, constant}
  } cases[] = {
      {&fenmor.coefficients, 1, 'r', {}},
      {&fenmor.coefficients, 6, 'i', {{2, 0}}},
      {&fenmor.coefficients, 1144, 'r', {{0, 6}, {1, 0}}},
      {&fenmor.coefficients, 231, 'r', {{12, 0}, {5, 0}, {1, 0}, {0, 2}, {0, 2}}},
      {&fenmor.updates, 156, 'r', {{3, 0}, {2, 0}, {1, 0}, {1, 0}}},
      {&fenmor.variables, 178, 'r', {{0, 1}, {1, 0}}},
  };
  for (const auto& c : cases) {
    const entry* e = find(*c.f, c.number);
    ASSERT_NE(e, nullptr) << c.number;
    EXPECT_EQ(e->type, c.type) << c.number;
    // Fatal on a mismatch, so the loop compares extents only when both sides have the same number
    // of dimensions.
    ASSERT_EQ(e->rank, static_cast<std::int32_t>(c.extents.size())) << c.number;
    for (std::size_t k = 0; k < c.extents.size(); ++k) {
      EXPECT_EQ(e->extents[k].set, c.extents[k].first) << c.number << " extent " << k + 1;
      EXPECT_EQ(e->extents[k].constant, c.extents[k].second) << c.number << " extent " << k + 1;
    }
  }
}

// One array of each family is allocated, with sizes chosen freely rather than taken from the sets,
// so the reset has to reach all three families to pass.
TEST(StoreRegistry, ResetReleasesEveryArray) {
  fenmor_c11::c00006.allocate(3);
  fenmor_u14::u01131.allocate(2, 2, 2);
  fenmor_v12::v00418.allocate(5);
  store_registry::reset_for_tests(fenmor);
  EXPECT_FALSE(fenmor_c11::c00006.allocated());
  EXPECT_FALSE(fenmor_u14::u01131.allocated());
  EXPECT_FALSE(fenmor_v12::v00418.allocated());
}

}  // namespace
