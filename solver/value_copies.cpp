// Value copies between model storage and flat vectors.
#include "solver/value_copies.hpp"

#include <array>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/services/variable_values.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/xqbas1.hpp"

namespace {

// Can return, so each check below leaves its routine, or reports false, right after calling it.
void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// The storage of member r (1..15) of a pointer set as one run of values (the store's views are
// contiguous).
template <typename Set>
auto pointer_slot(Set& set, std::int32_t r) {
  // The member number is known at run time but a tuple needs it at compile time, so the fold walks
  // over all members and keeps the one whose count equals r. The span points into the model's
  // storage: writing to it changes the model. An r outside the set gives an empty span.
  auto all = xqbas1::members(set);
  using T = std::remove_pointer_t<decltype(std::get<0>(all).data())>;
  std::span<T> out;
  std::int32_t k = 0;
  std::apply(
      [&](auto&... m) {
        ((++k == r ? (void)(out = std::span<T>(m.data(), static_cast<std::size_t>(m.size()))) : (void)0), ...);
      },
      all);
  return out;
}

// The storage views of one object: variable, updated coefficient or coefficient csvcno, and whether
// its values are held in the double twins.
struct ObjectViews {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  bool twin = false;
};
// Chooses by kind both the lookup and the flag for double storage; variables, updated values and
// current coefficients each have a flag of their own. For updated values the integer views stay as
// constructed, since that lookup delivers real ones alone.
ObjectViews object_views(bool variable, bool updated, std::int32_t csvcno, ErrorText& errmes) {
  ObjectViews v;
  if (variable) {
    runtime_hooks::xqvtp(csvcno, v.cvrp, v.cvdp, v.cvip, v.cvcp, errmes);
    v.twin = xqbas1::usedoublev;
  } else if (updated) {
    runtime_hooks::xqutp(csvcno, v.cvrp, v.cvdp, errmes);
    v.twin = xqbas1::usedoubleu;
  } else {
    tables_hooks::xqctp(csvcno, v.cvrp, v.cvdp, v.cvip, v.cvcp, errmes);
    v.twin = xqbas1::usedoublec;
  }
  return v;
}

// Upper and lower case differ: 'B' has a place in the full layout but, unlike 'b', none in the
// packed vectors of xqcmpv and xqspdv.
bool in_condensed_layout(char st) { return st == 'b' || st == 'c' || st == 'B'; }

// The number checks of both directions: false after a stop.
bool check_object(std::string_view caller, bool variable, std::int32_t no, ErrorText& errmes) {
  // For a coefficient the number range is all that is checked here; whether it is updated or
  // integer is left to the caller.
  if (!variable) {
    if (no < 1 || no > jqxqcom1::numcs) return stop(caller, "E - csno out of range", errmes), false;
    return true;
  }
  // The range test must precede the status test, which uses the number as an index.
  if (no < 1 || no > jqxqcom1::numvc) return stop(caller, "E - vcno out of range", errmes), false;
  if (!in_condensed_layout(jqxqcom1::vcstat(no)(1))) {
    kq_output::kq_to_out('t', 0, " Variable \"", jqxqcom1::vcnam(no).trimmed(), "\" number ", decimal_text(no),
                         " is not in condensed model");
    return stop(caller, "E-Variable not in condensed model", errmes), false;
  }
  return true;
}

// Uses csno as an index without a range test, so check_object has to pass first.
bool check_updated(std::string_view caller, std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (cspostsim(csno) == "n" && csiufm(csno) == "y" && cstp(csno) == "r") return true;
  kq_output::kq_to_out('t', 0, "Coefficient is \"", csnam(csno).trimmed(), "\" - not updated");
  stop(caller, "E-Invalid CSNO", errmes);
  return false;
}

}  // namespace

// Model to vector: after the checks the whole object is handed to xqwcvva, with no selection of
// elements. xqvtcuv goes the other way.
void xqcuvtvsd(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
               std::int64_t dimoutrealarray, std::span<float> outrealarray, std::int64_t outrealarraystartpos,
               bool copytodouble, std::int64_t dimoutdoublearray, std::span<double> outdoublearray,
               std::int64_t outdoublearraystartpos, std::int64_t dimoutintarray, std::span<std::int32_t> outintarray,
               std::int64_t outintarraystartpos, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCUVTVSD");
  const bool variable = text_equal(csvctp, "vc");
  // Compared before the number is checked, since the kind decides whether the number is held
  // against numcs or numvc.
  if (!variable && !text_equal(csvctp, "cs")) return stop("XQCUVTVSD", "E - bad csvctp (cs/vc)", errmes);
  if (!check_object("XQCUVTVSD", variable, csvcno, errmes)) return;
  if (!text_equal(caller, "xq") && !text_equal(caller, "vq"))
    return stop("XQCUVTVSD", "E - caller should be xq or vq", errmes);
  if (copyupdatedvalues) {
    if (variable) return stop("XQCUVTVSD", "E-Expect CS when are copying updated values", errmes);
    if (!check_updated("XQCUVTVSD", csvcno, errmes)) return;
  }
  // For a variable the first test ends the expression, so its number is not used as a coefficient
  // index. An integer coefficient goes to the integer output and switches the double output off,
  // even if the caller asked for it.
  const bool integer = !variable && jqxqcom1::cstp(csvcno) == "i";
  const std::array<std::int32_t, 15> none{};
  xqwcvva(csvctp, csvcno, copyupdatedvalues, "arr-gaps", 0, "", "", false, "", "", true, dimoutrealarray, outrealarray,
          outrealarraystartpos, !integer && copytodouble, dimoutdoublearray, outdoublearray, outdoublearraystartpos,
          integer, dimoutintarray, outintarray, outintarraystartpos, false, none, none, false, jqxqcom1::numss, errmes);
}

// The same copy without a double output: flag false, dimension 0 and an empty span.
void xqcuvtv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
             std::int64_t dimoutrealarray, std::span<float> outrealarray, std::int64_t outrealarraystartpos,
             std::int64_t dimoutintarray, std::span<std::int32_t> outintarray, std::int64_t outintarraystartpos,
             ErrorText& errmes) {
  xqcuvtvsd(caller, csvctp, csvcno, copyupdatedvalues, dimoutrealarray, outrealarray, outrealarraystartpos, false, 0,
            {}, 1, dimoutintarray, outintarray, outintarraystartpos, errmes);
}

// Vector to model, for variables, current coefficients ("cs") and updated values ("uc"). The two
// dimension arguments are ignored; the spans' own lengths are what the bounds check goes by.
void xqvtcuv(std::string_view csvctp, std::int32_t csvcno, bool copyfromdouble, std::int64_t,
             std::span<const float> singlevector, std::int64_t singlevectorstartpos, std::int64_t,
             std::span<const double> doublevector, std::int64_t doublevectorstartpos, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQVTCUV");
  const bool variable = text_equal(csvctp, "vc");
  const bool updated = text_equal(csvctp, "uc");
  if (!variable && !updated && !text_equal(csvctp, "cs")) return stop("XQVTCUV", "E - bad csvctp (cs/vc)", errmes);
  if (!check_object("XQVTCUV", variable, csvcno, errmes)) return;
  // The test for a variable comes first, so that a variable number does not index the coefficient
  // table.
  if (!variable && jqxqcom1::cstp(csvcno) == "i") return stop("XQVTCUV", "E-Integer Coeffs not allowed here", errmes);
  if (updated && !check_updated("XQVTCUV", csvcno, errmes)) return;
  // Updated values have the size and rank of their coefficient, so both are asked for under "cs".
  const std::string_view kind = variable ? "vc" : "cs";
  std::int64_t n = 0;
  xqcvsizi8(kind, csvcno, n, errmes);
  auto [cvrp, cvdp, cvip, cvcp, twin] = object_views(variable, updated, csvcno, errmes);
  std::int32_t r = 1;
  xqptrdim(kind, csvcno, r, errmes);
  // The rank selects the member of the pointer set in pointer_slot, so it is checked before it is
  // used there.
  if (r < 1 || r > 10) return stop("XQVTCUV", "E-Not implemented for NIND>10", errmes);
  // Serves all four pairings of single and double. The start counts from 1: with n 4 and start 3
  // the source must hold at least 2 + 4 = 6 values. The destination is checked too, and both tests
  // come before the first write, so a stop leaves the model's values unchanged.
  auto copy = [&](auto dest, auto source, std::int64_t start) {
    if (start < 1 || start - 1 + n > static_cast<std::int64_t>(source.size()) ||
        n > static_cast<std::int64_t>(dest.size()))
      return stop("XQVTCUV", "E-Input vector is too small", errmes);
    for (std::int64_t i = 0; i < n; ++i)
      dest[static_cast<std::size_t>(i)] =
          static_cast<typename decltype(dest)::value_type>(source[static_cast<std::size_t>(start - 1 + i)]);
  };
  // Just the storage in use is written: the double twin when there is one, otherwise the single
  // values. The source precision is a separate choice, and the cast bridges the two.
  if (twin) {
    if (copyfromdouble) return copy(pointer_slot(cvdp, r), doublevector, doublevectorstartpos);
    return copy(pointer_slot(cvdp, r), singlevector, singlevectorstartpos);
  }
  if (copyfromdouble) return copy(pointer_slot(cvrp, r), doublevector, doublevectorstartpos);
  copy(pointer_slot(cvrp, r), singlevector, singlevectorstartpos);
}

// Packs the full layout into the values of the 'c' and 'b' variables. With sizes 3 for a 'c', 2
// for a 'B' and 4 for a 'b' variable, in that order, elements 1 to 3 and 6 to 9 of the full layout
// become 1 to 7 of final.
void xqcmpv(std::int32_t numvc, TextArrayView vcstat, std::int32_t, FArrayView<const float, 1> orig, std::int32_t,
            FArrayView<float, 1> final, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCMPV");
  // Counts of values already passed in each layout; the next variable starts one further on.
  std::int64_t full = 0, packed = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char st = vcstat(v)[0];
    if (!in_condensed_layout(st)) continue;
    std::int32_t n = 0;
    xqcvsiz("vc", v, n, errmes);
    if (st != 'B') {
      // In this mode the values come from the model's own storage and orig is not read; the packed
      // order is the same in both branches.
      if (xqbas1::isxqprog != 0) {
        xqcuvtvsd("xq", "vc", v, false, final.size(), std::span<float>(final.data(), static_cast<std::size_t>(final.size())),
                  packed + 1, false, 0, {}, 1, 0, {}, 1, errmes);
      } else {
        for (std::int32_t i = 1; i <= n; ++i) final(packed + i) = orig(full + i);
      }
      packed += n;
    }
    // Advances for 'B' as well, since its values take up room in the full layout although they are
    // not packed.
    full += n;
  }
}

// The reverse of xqcmpv: orig is packed and final has the full layout. Action "b" unpacks 'c' and
// 'b' variables, action "c" the 'c' ones alone.
void xqspdv(std::string_view action, std::int32_t numvc, TextArrayView vcstat, std::int32_t dorig,
            FArrayView<const float, 1> orig, std::int32_t, FArrayView<float, 1> final, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSPDV");
  const bool only_condensed = text_equal(action, "c");
  if (!only_condensed && !text_equal(action, "b")) return stop("XQSPDV", "E-Unexpected ACTION", errmes);
  std::int64_t full = 0, packed = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char st = vcstat(v)[0];
    if (!in_condensed_layout(st)) continue;
    std::int32_t n = 0;
    xqcvsiz("vc", v, n, errmes);
    // Must match what was packed: an unselected variable does not move the packed position, so
    // under action "c" orig may hold no values of 'b' variables.
    const bool selected = st == 'c' || (!only_condensed && st == 'b');
    if (selected) {
      // In this mode the values go into the model's storage through xq1datcv and final is not
      // written.
      if (xqbas1::isxqprog != 0) {
        xq1datcv("xq", "vc", v, dorig, orig, static_cast<std::int32_t>(packed + 1), 0, {}, 1, errmes);
      } else {
        // Places in final that belong to unselected variables keep what they held. With the sizes
        // 3, 2 and 4 of a 'c', a 'B' and a 'b' variable, action "b" fills 1 to 3 and 6 to 9 and
        // leaves 4 and 5 alone.
        for (std::int32_t i = 1; i <= n; ++i) final(full + i) = orig(packed + i);
      }
      packed += n;
    }
    full += n;
  }
}
