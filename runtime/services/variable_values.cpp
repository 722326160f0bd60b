// All values of one variable from a stretch of a real array.
#include "runtime/services/variable_values.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "base/numbers/kq_sections.hpp"
#include "base/output/termination.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqbas1.hpp"

namespace {

void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQ1DATCV", errmes.view(), termination::prog_err_id);
}

// The extents of member r (1 to 7) of the single-precision set, 1 beyond r.
Dims7 member_extents(const xqbas1::tpcsvcrpointers& cvrp, std::int32_t r) {
  Dims7 d;
  d.fill(1);
  auto all = xqbas1::members(const_cast<xqbas1::tpcsvcrpointers&>(cvrp));
  auto take = [&]<std::size_t K>() {
    const auto& v = std::get<K>(all);
    if (!v.associated()) return;
    for (std::size_t j = 1; j <= K + 1; ++j) d[j - 1] = static_cast<std::int32_t>(v.size(j));
  };
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((r == static_cast<std::int32_t>(K) + 1 ? take.template operator()<K>() : void()), ...);
  }(std::make_index_sequence<7>{});
  return d;
}

}  // namespace

void xq1datcv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, std::int32_t diminrealarray,
              FArrayView<const float, 1> inrealarray, std::int32_t inrealarraystartpos, std::int32_t,
              FArrayView<const std::int32_t, 1>, std::int32_t, ErrorText& errmes) {
  // 1.
  if (!text_equal(caller, "xq")) return stop(cat_text("E-Unexpected CALLER: ", caller), errmes);
  if (text_equal(csvctp, "cs")) return stop("E-Do not expect Coeff here", errmes);
  if (!text_equal(csvctp, "vc")) return stop(cat_text("E-Unexpected CSVCTP:", csvctp), errmes);
  if (csvcno < 1 || csvcno > jqxqcom1::numvc || csvcno > jqxqcom1::vcnind.size())
    return stop("E-CSVCNO out of range (vc)", errmes);
  // 2.
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  runtime_hooks::xqvtp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  const std::int32_t nind = jqxqcom1::vcnind(csvcno);
  if (xqbas1::usedoublev) return stop("E-Expect UseDoubleV to be false here", errmes);
  if (nind > 7) return stop("E-Not implemented NIND>7 here", errmes);
  // 3. The extents of the view of rank NIND, each at least 1.
  const std::int32_t rank = std::max(nind, 1);
  Dims7 d = nind == 0 ? Dims7{1, 1, 1, 1, 1, 1, 1} : member_extents(cvrp, rank);
  std::int64_t varsize = 1;
  for (std::int32_t& e : d) {
    e = std::max(e, 1);
    varsize *= e;
  }
  const auto target = xqbas1::member_elements(cvrp, rank);
  // A variable over an empty set has no storage and no values: nothing to copy (its extents,
  // raised to 1, would write one value beyond it).
  if (nind > 0 && target.empty()) return;
  if (static_cast<std::int64_t>(target.size()) < varsize) return stop("E-Variable storage smaller than its extents", errmes);
  // 4. The stretch must lie inside the array.
  if (inrealarraystartpos < 1) return stop("E-InRealArrayStartPos below 1", errmes);
  const std::int64_t last = varsize + inrealarraystartpos - 1;
  if (diminrealarray < last || inrealarray.size() < last) return stop("E-Not enough values in InRealArray", errmes);
  // 5.
  const FArrayView<const float, 1> from(&inrealarray(inrealarraystartpos), {FBounds{1, varsize}});
  const FArrayView<float, 1> to(target.data(), {FBounds{1, varsize}});
  kqeqr7(d, from, to, errmes);
}
