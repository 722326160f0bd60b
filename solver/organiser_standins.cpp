// Stand-in for the set ordinals without the post-simulation sets (xqords).
#include "solver/organiser_standins.hpp"

#include "base/output/termination.hpp"

namespace solver_standins {

// Numbers the simulation sets consecutively in table order, so post-simulation sets in between
// leave no gaps.
void xqords(std::int32_t, std::int32_t numst, FArrayView<const FixedText<1>, 1> stpostsim,
            FArrayView<std::int32_t, 1> ordsetno, ErrorText& errmes) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= numst; ++i) {
    const char f = stpostsim(i)(1);
    if (f == 'y') {
      ordsetno(i) = 0;
    } else if (f == 'n') {
      // Flags n, y, n give 1, 0, 2.
      ordsetno(i) = ++n;
    } else {
      // Ordinals already written stay; later ones are not set.
      errmes = cat_text("E-Unexpected STPOSTSIM: ", std::string_view(&f, 1));
      termination::error_stop("XQORDS", errmes.view(), termination::prog_err_id);
      return;
    }
  }
}

}  // namespace solver_standins
