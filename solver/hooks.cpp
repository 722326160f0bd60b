// Defaults of the simulation folder's hooks.
#include "solver/hooks.hpp"

#include "base/output/termination.hpp"

namespace solver_hooks {

namespace {
void missing(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}
}  // namespace

void default_xqhomot(std::int32_t, std::int32_t, FArrayView<const float, 1>, FArrayView<const std::int32_t, 1>,
                     FArrayView<const std::int32_t, 1>, std::string_view, ErrorText& errmes) {
  missing("XQHOMOT", "E-The homogeneity check (XQHOMOT) is not in this program", errmes);
}

void reset_for_tests() {
  xqhomot = &default_xqhomot;
}

}  // namespace solver_hooks
