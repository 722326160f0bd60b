// Updated values by solution method and the copy of updated values into current ones.
#include "solver/update_values.hpp"

#include <array>
#include <new>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "har/array_writers.hpp"
#include "har/direct_vectors.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/object_sizes.hpp"
#include "tables/xqbas1.hpp"

namespace {

// Puts the text in errmes before the error stop, so the caller finds it there too. Unlike the stop
// of the extrapolation code this one can come back, so a caller has to leave its own routine after
// it.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

// The values of one step back, as the Data Work file holds them (double under usedoublec).
template <typename T>
bool read_previous(std::string_view routine, std::int32_t dwkun, std::int64_t dwkpos, std::int64_t n,
                   std::vector<T>& p, ErrorText& errmes) {
  // Both the result vector and the read buffer are allocated inside the try, so lack of memory for
  // either ends in the same stop and a false result.
  try {
    p.assign(static_cast<std::size_t>(n), T{});
    // The flag describes the file, not T: the record has to be read in the precision it was
    // written in, and the cast to T follows element by element. With T float and the flag on, n
    // doubles are read and then narrowed.
    if (xqbas1::usedoublec) {
      std::vector<double> d(static_cast<std::size_t>(n));
      rdvda(dwkun, dwkpos, n, false, 0, {}, true, n, d, errmes);
      for (std::size_t i = 0; i < d.size(); ++i) p[i] = static_cast<T>(d[i]);
    } else {
      std::vector<float> s(static_cast<std::size_t>(n));
      rdvda(dwkun, dwkpos, n, true, n, s, false, 0, {}, errmes);
      for (std::size_t i = 0; i < s.size(); ++i) p[i] = static_cast<T>(s[i]);
    }
  } catch (const std::bad_alloc&) {
    stop(routine, "E-Allocation of the previous-step values failed", errmes, termination::alloc_err_id);
    return false;
  }
  // A read that set errmes without an exception is reported here; p may then hold zeros or part of
  // the values, so it must not be used.
  return !is_error(errmes);
}

// Worked case with cx 10, p 9 and change 2: Euler gives 10 + 2 = 12, the leapfrog 9 + 2 * 2 = 13,
// and Gragg's final pass (10 + 9 + 2) / 2 = 10.5. ux is overwritten in place, so a second call on
// the same array would take updated values for changes.
template <typename T>
void update_by_method(std::string_view routine, std::int32_t dwkun, std::int64_t dwkpos, std::int32_t kstep,
                      std::int32_t nstep, std::string_view method, std::int64_t n, std::span<const T> cx,
                      std::span<T> ux, bool pcshm, char udtype, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  if (!pcshm) return stop(routine, "E-Expect PCSHM true", errmes);
  const bool floored = xqdebg::debg[11] != 0 && udtype == 'p';
  const std::size_t count = static_cast<std::size_t>(n);
  const T two = 2, half = 0.5, hundred = 100;
  // Pass 1 has no values of one step back, so it falls through to the Euler loop whatever the
  // method, and the Data Work file is not read.
  if (kstep >= 2 && (text_equal(method, "gragg") || text_equal(method, "midpt"))) {
    std::vector<T> p;
    // Leaves before the first element is changed: after a failed read ux still holds the changes.
    if (!read_previous(routine, dwkun, dwkpos, n, p, errmes)) return;
    for (std::size_t i = 0; i < count; ++i) {
      if (kstep > nstep) {
        T r = (cx[i] + p[i] + ux[i]) * half;
        if (floored && r < 0) r = cx[i] / hundred;
        ux[i] = r;
      } else if (floored && !(p[i] + ux[i] >= 0)) {  // a NaN sum takes the floor too
        ux[i] = cx[i] / hundred;
      } else {
        ux[i] = p[i] + two * ux[i];
      }
    }
    // Without this return the Euler loop below would add cx to values that are already updated.
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    T r = ux[i] + cx[i];
    // With cx 50 and change -60 the sum is -10, and the floor makes it 50 / 100 = 0.5. Without the
    // floor the -10 is stored.
    if (floored && r < 0) r = cx[i] / hundred;
    ux[i] = r;
  }
}

}  // namespace

// The two entry points differ in the element type and in the routine name shown in a stop; a
// change to the formulas belongs in update_by_method, where it reaches both.
void xquda2(std::int32_t dwkun, std::int64_t dwkpos, std::int32_t kstep, std::int32_t nstep, std::string_view method,
            std::int64_t totalsizecoeff, std::span<const float> cx, std::span<float> ux, bool pcshm, char udtype,
            ErrorText& errmes) {
  update_by_method<float>("XQUDA2", dwkun, dwkpos, kstep, nstep, method, totalsizecoeff, cx, ux, pcshm, udtype,
                          errmes);
}

void xquda2dbl(std::int32_t dwkun, std::int64_t dwkpos, std::int32_t kstep, std::int32_t nstep,
               std::string_view method, std::int64_t totalsizecoeff, std::span<const double> cx, std::span<double> ux,
               bool pcshm, char udtype, ErrorText& errmes) {
  update_by_method<double>("XQUDA2DBL", dwkun, dwkpos, kstep, nstep, method, totalsizecoeff, cx, ux, pcshm, udtype,
                           errmes);
}

// Finds the storage of the current values and lets xqwcvva write the updated values straight into
// it, with no vector in between.
void xqutca(std::int32_t csno, bool usearginfo, std::span<const std::int32_t> argsetno,
            std::span<const std::int32_t> argeltno, bool ignorepostsimss, std::int32_t numsstouse, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQUTCA");
  using namespace jqxqcom1;
  // Has to come before the storage is looked up, as the rest assumes real values that have an
  // updated counterpart.
  if (csiufm(csno) != "y" || cstp(csno) != "r" || cspostsim(csno) != "n") {
    kq_output::kq_to_out('t', 0, "Coefficient is \"", trim_right(csnam(csno).view()), "\" - not updated");
    return stop("XQUTCA", "E-Invalid CSNO", errmes);
  }
  std::int64_t n = 0;
  xqcvsizi8("cs", csno, n, errmes);
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
  // The pointer set has one member per rank, so the rank decides which member is flattened into
  // the one-dimensional views.
  std::int32_t rank = 1;
  xqptrdim("cs", csno, rank, errmes);
  FArrayView<float, 1> r_ptr;
  FArrayView<double, 1> d_ptr;
  FArrayView<std::int32_t, 1> i_ptr;
  array_utils::flatten_ptr_array(cvrp, cvdp, cvip, r_ptr, d_ptr, i_ptr, rank);
  // Stands in for the double output when there is no double twin; its length 1 matches the
  // dimension handed over in that case.
  std::array<double, 1> dummy{};
  const bool twin = xqbas1::usedoublec;
  std::span<double> dbl = twin ? std::span<double>(d_ptr.data(), static_cast<std::size_t>(n)) : std::span<double>(dummy);
  // Outputs start at position 1 of the coefficient's own storage. The single storage is handed
  // over in both cases and the double twin as well when it is in use; the integer output is
  // switched off.
  xqwcvva("cs", csno, true, "arr-gaps", 0, "", "", false, "", "", true, n,
          std::span<float>(r_ptr.data(), static_cast<std::size_t>(n)), 1, twin, twin ? n : 1, dbl, 1, false, 0, {}, 1,
          usearginfo, argsetno, argeltno, ignorepostsimss, numsstouse, errmes);
}

void xqutcall(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQUTCALL");
  kq_output::kq_to_out('t', 0, " [Copying all updated values for use in this pass.]");
  // Fills the two selection arguments; with usearginfo false no part is selected and the whole
  // coefficient is copied.
  const std::array<std::int32_t, 15> none{};
  for (std::int32_t c = 1; c <= jqxqcom1::numcs; ++c)
    if (jqxqcom1::csiufm(c) == "y") xqutca(c, false, none, none, true, jqxqcom1::numss, errmes);
}
