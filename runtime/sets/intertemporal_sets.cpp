// Intertemporal sets: start, end, size and the stem-and-number element names.
#include "runtime/sets/intertemporal_sets.hpp"

#include <span>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "har/pointer_set.hpp"

// Turns the table entries of an intertemporal set into a period range and then into element names.
// Each end may be shifted by the first value of an integer coefficient, fetched through the
// pointer sets that xqctp fills. ssz must hold the set's size before naming starts, as it fixes
// both the number of names and their form.
std::int32_t integer_coefficient_value(std::int32_t csno, ErrorText& errmes) {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
  const std::span<std::int32_t> v = xqbas1::member_elements(cvip, 1);
  if (v.empty()) run_sets::stop("XQST", errmes, "E-Coeff not allocated", termination::prog_err_id);
  return v[0];
}

TimeRange intertemporal_range(std::int32_t setno, ErrorText& errmes) {
  using namespace jqxqcom1;
  TimeRange r;
  r.start = stisin(setno);
  if (stiscn(setno) > 0) r.start += integer_coefficient_value(stiscn(setno), errmes);
  r.end = stiein(setno);
  if (stiecn(setno) > 0) r.end += integer_coefficient_value(stiecn(setno), errmes);
  return r;
}

void name_intertemporal_set(std::int32_t setno, std::int64_t start, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t n = ssz(setno);
  const std::int32_t e0 = stadd(setno);
  const FixedText<6>& stem = stistm(setno);
  const std::size_t l = std::max<std::size_t>(stem.len_trim(), 1);
  std::int64_t limit_brackets = 1, limit_plain = 1;
  // A name holds 12 characters, and brackets take two of them. With a stem of length 4,
  // limit_brackets is 1000000 and limit_plain 100000000: smaller sizes than the first get
  // brackets, sizes from there up to the second go without, larger ones stop.
  for (std::size_t k = 0; k < 10 - l; ++k) limit_brackets *= 10;
  for (std::size_t k = 0; k < 12 - l; ++k) limit_plain *= 10;
  bool brackets = true;
  if (n < limit_brackets)
    brackets = true;
  else if (n < limit_plain)
    brackets = false;
  else
    run_sets::stop("XQST", errmes, "E-ISTEM too long", termination::prog_err_id);
  // The last slot is computed in 8 bytes so the sum cannot overflow, and room is made before the
  // first name is written.
  make_element_room(static_cast<std::int64_t>(e0) + n - 1, errmes);
  const std::string head(stem.view().substr(0, l));
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string digits = decimal_text(start + i - 1);
    const FixedText<12> name = brackets ? cat_text(head, "[", digits, "]") : cat_text(head, digits);
    vqinc3::stel(e0 + i - 1) = name;
    vqinc3::longstel(e0 + i - 1) = name.view();
  }
  stist(setno) = static_cast<std::int32_t>(start);
}
