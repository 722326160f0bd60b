/*
 * Builds the constant rows for two formulas, one that picks the members of CURASS from coefficient
 * flags and one that counts them; the count is meaningful only once the set statement has turned
 * the flags into the set.
 */
#include "model/formulas/nest/curass.hpp"

#include "model/formulas/formula_forms.hpp"
#include "model/store/coef_views.hpp"

namespace nest {
namespace {

void curass_body(formula_frame::Call& c) {
  const auto flag = store_views::coef<1>(kCurassCoef);
  c.members([&](std::int32_t i) { return arith::eq(flag(i), 1.0F); });
}

// Adds 1 for each member, so an empty set stores 0.0, the value s02031 then rejects.
void size_curass_body(formula_frame::Call&) {
  store_views::coef<0>(kSizeCurassCoef)() =
      static_cast<float>(kernel::int_sum(kCurassSet, [](std::int32_t) { return 1; }));
}

constexpr formula_frame::Row make_curass_row() {
  formula_frame::Row r = formula_forms::row(formula_frame::Kind::st, kCurassFormula, kCurassStatement, kCurassMrv,
                                          "CURASS", &curass_body);
  r.subset = kCurassSubset;
  r.big_set = kCurassSuperset;
  return r;
}

constexpr formula_frame::Row curass = make_curass_row();
constexpr formula_frame::Row size_curass =
    formula_forms::fm(kSizeCurassFormula, kSizeCurassStatement, kSizeCurassMrv, "SIZE_CURASS", &size_curass_body);

}  // namespace

const formula_frame::Row& curass_row() { return curass; }
const formula_frame::Row& size_curass_row() { return size_curass; }

}  // namespace nest
