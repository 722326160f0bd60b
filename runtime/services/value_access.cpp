// One value of a coefficient or variable by argument positions, and the folded 7th index.
#include "runtime/services/value_access.hpp"

#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/argument_sets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqbas1.hpp"

namespace {

namespace jq = jqxqcom1;
constexpr std::string_view me = "XQGET1VRI";

void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(me, errmes.view(), termination::prog_err_id);
}

// The object being read, for the messages.
struct Object {
  std::string_view csvctp;
  std::int32_t csvcno;
  std::string name() const {
    return std::string(trim_right(csvctp == "cs" ? jq::csnam(csvcno).view() : jq::vcnam(csvcno).view()));
  }
};

void out_of_range(const Object& o, std::int32_t argument, ErrorText& errmes) {
  stop("E-Position out of range: " + o.name() + " argument " + std::to_string(argument), errmes);
}

// Size of set s, 0 for a set outside the table.
std::int32_t set_size(std::int32_t s) { return s >= 1 && s <= jq::ssz.size() ? jq::ssz(s) : 0; }

// Element at positions idx(1..R) of member R of a pointer set; a position outside the view's
// extent in dimension d stops the run, naming argument `argument_of[d - 1]`.
template <std::size_t R, typename Set>
auto read_member(const Set& set, const std::array<std::int32_t, 7>& idx, const std::array<std::int32_t, 7>& argument_of,
                 const Object& o, ErrorText& errmes) {
  const auto& view = std::get<R - 1>(members(const_cast<Set&>(set)));
  using T = std::remove_cvref_t<decltype(*view.data())>;
  for (std::size_t d = 1; d <= R; ++d) {
    if (!view.associated() || idx[d - 1] < view.lbound(d) || idx[d - 1] > view.ubound(d)) {
      out_of_range(o, argument_of[d - 1], errmes);
      return T{};
    }
  }
  return [&]<std::size_t... K>(std::index_sequence<K...>) { return view(idx[K]...); }(std::make_index_sequence<R>{});
}

// The same for a rank p known only at run time (1 to 7).
template <typename Set>
auto read_rank(const Set& set, std::int32_t p, const std::array<std::int32_t, 7>& idx,
               const std::array<std::int32_t, 7>& argument_of, const Object& o, ErrorText& errmes) {
  using T = std::remove_cvref_t<decltype(*std::get<0>(members(const_cast<Set&>(set))).data())>;
  T out{};
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((p == static_cast<std::int32_t>(K) + 1 ? (out = read_member<K + 1>(set, idx, argument_of, o, errmes), 0) : 0), ...);
  }(std::make_index_sequence<7>{});
  return out;
}

// Member p of a set as a rank-1 view of its elements.
template <typename Set>
auto flat(const Set& set, std::int32_t p) {
  const auto e = xqbas1::member_elements(set, p);
  using T = std::remove_pointer_t<decltype(e.data())>;
  return FArrayView<const T, 1>(e.data(), {FBounds{1, static_cast<std::int64_t>(e.size())}});
}

// The folded 7th index of a member of the xqca7 family: `count` arguments, positions i (of
// arguments 7 on).
std::int32_t folded_index(std::string_view member, std::int32_t count, std::string_view csvctp, std::int32_t csvcno,
                          std::span<const std::int32_t> i) {
  ErrorText own;
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno(csvctp, csvcno, nind, sets, own);
  if (nind != count)
    kq_output::kq_to_out('t', 0, "** ", member, ". Expect NIND=", std::to_string(count), " but found NIND=",
                         std::to_string(nind), ". Please tell KESTRAL developers. **");
  std::array<std::int32_t, 6> extents{};
  std::array<std::int32_t, 6> positions{};
  const std::int32_t n = count - 6;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t s = sets[static_cast<std::size_t>(6 + k)];
    extents[static_cast<std::size_t>(k)] = s > 0 ? set_size(s) : 1;
    positions[static_cast<std::size_t>(k)] = i[static_cast<std::size_t>(k)];
  }
  std::int32_t pos = 0;
  kqarrposi4(n, n, FArrayView<const std::int32_t, 1>(positions.data(), {FBounds{1, 6}}),
             FArrayView<const std::int32_t, 1>(extents.data(), {FBounds{1, 6}}), pos, own);
  return pos;
}

}  // namespace

std::int32_t xqca78(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8) {
  const std::array<std::int32_t, 2> i{i7, i8};
  return folded_index("XQCA78", 8, csvctp, csvcno, i);
}
std::int32_t xqca79(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9) {
  const std::array<std::int32_t, 3> i{i7, i8, i9};
  return folded_index("XQCA79", 9, csvctp, csvcno, i);
}
std::int32_t xqca710(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10) {
  const std::array<std::int32_t, 4> i{i7, i8, i9, i10};
  return folded_index("XQCA710", 10, csvctp, csvcno, i);
}
std::int32_t xqca711(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11) {
  const std::array<std::int32_t, 5> i{i7, i8, i9, i10, i11};
  return folded_index("XQCA711", 11, csvctp, csvcno, i);
}
std::int32_t xqca712(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9,
                     std::int32_t i10, std::int32_t i11, std::int32_t i12) {
  const std::array<std::int32_t, 6> i{i7, i8, i9, i10, i11, i12};
  return folded_index("XQCA712", 12, csvctp, csvcno, i);
}

void xqget1vri(std::int32_t csvcno, std::string_view csvctp, const std::array<std::int32_t, 15>& argarray,
               bool& isreal, bool& isdouble, float& realvalue, double& doublevalue, std::int32_t& intvalue,
               ErrorText& errmes) {
  // 1.
  isreal = isdouble = false;
  bool isint = false;
  // 2.
  const bool cs = text_equal(csvctp, "cs");
  if (!cs && !text_equal(csvctp, "vc")) return stop(cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
  const Object o{cs ? std::string_view("cs") : std::string_view("vc"), csvcno};
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno(o.csvctp, csvcno, nind, sets, errmes);
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  if (cs) {
    tables_hooks::xqctp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
    const FixedText<1>& type = jq::cstp(csvcno);
    if (type == "r") (xqbas1::usedoublec ? isdouble : isreal) = true;
    if (type == "i") isint = true;
  } else {
    runtime_hooks::xqvtp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
    (xqbas1::usedoublev ? isdouble : isreal) = true;
  }
  // 3.
  std::int32_t p = 1;
  xqptrdim(o.csvctp, csvcno, p, errmes);
  // Every position must lie in its argument set.
  for (std::int32_t k = 1; k <= nind; ++k) {
    const std::int32_t a = argarray[static_cast<std::size_t>(k - 1)];
    if (a < 1 || a > set_size(sets[static_cast<std::size_t>(k - 1)])) return out_of_range(o, k, errmes);
  }
  // Reads the views whose flags are set at idx of rank r.
  auto read = [&](std::int32_t r, const std::array<std::int32_t, 7>& idx, const std::array<std::int32_t, 7>& argument_of) {
    if (isint) intvalue = read_rank(cvip, r, idx, argument_of, o, errmes);
    if (isreal) realvalue = read_rank(cvrp, r, idx, argument_of, o, errmes);
    if (isdouble) doublevalue = read_rank(cvdp, r, idx, argument_of, o, errmes);
  };
  const std::array<std::int32_t, 7> natural{1, 2, 3, 4, 5, 6, 7};
  // 4. No or one argument: the rank-1 view.
  if (nind <= 1) return read(1, {nind == 0 ? 1 : argarray[0], 1, 1, 1, 1, 1, 1}, natural);
  // 5. The interpreting program: the column-order position within the set sizes.
  if (xqbas1::ispaluno != 0) {
    std::array<std::int32_t, 15> extents;
    extents.fill(1);
    for (std::int32_t k = 1; k <= nind; ++k) extents[static_cast<std::size_t>(k - 1)] = set_size(sets[static_cast<std::size_t>(k - 1)]);
    std::int32_t pos = 0;
    kqarrposi4(nind, nind, FArrayView<const std::int32_t, 1>(argarray.data(), {FBounds{1, 15}}),
               FArrayView<const std::int32_t, 1>(extents.data(), {FBounds{1, 15}}), pos, errmes);
    return read(1, {pos, 1, 1, 1, 1, 1, 1}, natural);
  }
  // 6. By the pointer dimension.
  const bool folded = p == 7 && jq::maxdimptrxqprog == 7 && nind >= 8;
  if (p >= 2 && p <= 7 && !folded) {
    std::array<std::int32_t, 7> idx{1, 1, 1, 1, 1, 1, 1};
    for (std::int32_t k = 0; k < p; ++k) idx[static_cast<std::size_t>(k)] = argarray[static_cast<std::size_t>(k)];
    return read(p, idx, natural);
  }
  if (folded) {
    if (nind > 12) return stop("E-Not implemented (compress case) for NIND>12", errmes);
    const auto& a = argarray;
    const std::int32_t x = nind == 8   ? xqca78(o.csvctp, csvcno, a[6], a[7])
                           : nind == 9  ? xqca79(o.csvctp, csvcno, a[6], a[7], a[8])
                           : nind == 10 ? xqca710(o.csvctp, csvcno, a[6], a[7], a[8], a[9])
                           : nind == 11 ? xqca711(o.csvctp, csvcno, a[6], a[7], a[8], a[9], a[10])
                                        : xqca712(o.csvctp, csvcno, a[6], a[7], a[8], a[9], a[10], a[11]);
    return read(7, {a[0], a[1], a[2], a[3], a[4], a[5], x}, natural);
  }
  if (p >= 8 && p <= 11) {
    // Storage of more than 7 dimensions: member p in column order within the set sizes.
    std::array<std::int32_t, 15> extents;
    extents.fill(1);
    for (std::int32_t k = 1; k <= nind; ++k) extents[static_cast<std::size_t>(k - 1)] = set_size(sets[static_cast<std::size_t>(k - 1)]);
    const auto s = flat(cvrp, p);
    const auto d = flat(cvdp, p);
    const auto i = flat(cvip, p);
    get1vria(isreal, static_cast<std::int32_t>(s.size()), s, isdouble, static_cast<std::int32_t>(d.size()), d, isint,
             static_cast<std::int32_t>(i.size()), i, nind, FArrayView<const std::int32_t, 1>(extents.data(), {FBounds{1, 15}}),
             FArrayView<const std::int32_t, 1>(argarray.data(), {FBounds{1, 15}}), realvalue, doublevalue, intvalue,
             errmes);
    return;
  }
  stop("E-Not yet implemented for NIND>11", errmes);
}
