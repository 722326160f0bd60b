// Stand-ins for the statement services' copy of all values of an object.
#include "solver/value_copy_standins.hpp"

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "solver/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/xqbas1.hpp"

namespace {

void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

}  // namespace

ObjectViews object_views(bool variable, bool updated, std::int32_t csvcno, ErrorText& errmes) {
  ObjectViews v;
  if (variable) {
    runtime_hooks::xqvtp(csvcno, v.cvrp, v.cvdp, v.cvip, v.cvcp, errmes);
    v.twin = xqbas1::usedoublev;
  } else if (updated) {
    solver_hooks::xqutp(csvcno, v.cvrp, v.cvdp, errmes);
    v.twin = xqbas1::usedoubleu;
  } else {
    tables_hooks::xqctp(csvcno, v.cvrp, v.cvdp, v.cvip, v.cvcp, errmes);
    v.twin = xqbas1::usedoublec;
  }
  return v;
}

void xqwcvva_arr_gaps(std::string_view csvctp, std::int32_t csvcno, bool updated, std::span<float> realout,
                      std::int64_t realstart, bool todouble, std::span<double> doubleout, std::int64_t doublestart,
                      bool tointeger, std::span<std::int32_t> intout, std::int64_t intstart, ErrorText& errmes) {
  const bool variable = text_equal(csvctp, "vc");
  auto [cvrp, cvdp, cvip, cvcp, twin] = object_views(variable, updated, csvcno, errmes);
  std::int32_t r = 1;
  xqptrdim(csvctp, csvcno, r, errmes);
  std::int64_t n = 0;
  xqcvsizi8(csvctp, csvcno, n, errmes);
  auto put = [&](auto out, std::int64_t start, auto source) {
    if (start < 1 || start - 1 + n > static_cast<std::int64_t>(out.size()))
      return stop("XQWCVVA", "E-Output array is too small", errmes);
    for (std::int64_t i = 0; i < n && i < static_cast<std::int64_t>(source.size()); ++i)
      out[static_cast<std::size_t>(start - 1 + i)] = static_cast<typename decltype(out)::value_type>(source[static_cast<std::size_t>(i)]);
  };
  if (tointeger) return put(intout, intstart, pointer_slot(cvip, r));
  if (twin) {
    if (todouble) return put(doubleout, doublestart, pointer_slot(cvdp, r));
    return put(realout, realstart, pointer_slot(cvdp, r));
  }
  if (todouble) return put(doubleout, doublestart, pointer_slot(cvrp, r));
  put(realout, realstart, pointer_slot(cvrp, r));
}

void value_copy_standins_reset_for_tests() {
  xqbas1::isxqprog = 0;
  xqbas1::usedoubleu = false;
}
