// Stand-in for the judging of sparse LU return codes.
#include "lu/flag_standins.hpp"

#include <string>

#include "base/output/termination.hpp"

// Judges the iflag argument when whichr is "ma28a" and INFO(1) for any other name. Zero and
// positive codes return with errmes untouched; a negative one is reported through error_stop as a
// program error.
void wqiflg(std::string_view, std::string_view whichr, std::int32_t iflag, FArrayView<const std::int32_t, 1> info,
            std::string_view, std::int32_t, std::string_view, std::int32_t, std::string_view, std::int32_t,
            std::int32_t, ErrorText& errmes) {
  const std::int32_t code = whichr == "ma28a" ? iflag : info(1);
  if (code >= 0) return;
  errmes = "E-" + std::string(whichr) + " returned error flag " + std::to_string(code);
  termination::error_stop("WQIFLG", errmes.view(), termination::prog_err_id);
}
