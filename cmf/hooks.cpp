// The defaults of the hooks through which the Command-file readers call higher folders.
#include "cmf/hooks.hpp"

#include "base/output/termination.hpp"

namespace cmf_hooks {

namespace {
void no_values(std::string_view caller, ErrorText& errmes) {
  errmes = "E-Coefficient values not available in this run";
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}
}  // namespace

void default_xqwcvva(std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::vector<float>&,
                     ErrorText& errmes) {
  no_values("XQWCVVA", errmes);
}

void default_xqccuvv(std::int32_t, std::span<float>, ErrorText& errmes) { no_values("XQCCUVV", errmes); }

void reset_for_tests() {
  xqwcvva = &default_xqwcvva;
  xqccuvv = &default_xqccuvv;
}

}  // namespace cmf_hooks
