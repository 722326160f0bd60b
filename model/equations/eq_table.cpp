// The tables of an equation pass's groups, built from their rows.
#include "model/equations/eq_table.hpp"

#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"

namespace eq_table {
namespace {

// Joins an equation list and a place list into linked tables. The constructor first merges each
// row that has a variable with its equation through routine(), then walks the rows again to link
// places to the finished routines, and last gathers the equations into groups. Places hold
// pointers into routines_, so that vector must be complete before the first pointer is taken.
submatrix_frame::Submatrix routine(const Eq& e, const Row& w) {
  submatrix_frame::Submatrix s;
  s.number = w.number;
  s.equation = e.name;
  s.eqno = e.eqno;
  s.igno = e.igno;
  s.variable = w.variable;
  s.vcno = w.vcno;
  s.neq = e.neq;
  for (std::int32_t k = 0; k < e.neq; ++k) s.indices[static_cast<std::size_t>(k)] = e.idx[static_cast<std::size_t>(k)];
  // A map of 0 also counts as an override and leaves the first index without a map; -1 keeps the
  // equation's own.
  if (w.map1 >= 0) s.indices[0].subset = w.map1;
  if (w.sum.set != 0) {
    s.nsum = 1;
    s.indices[static_cast<std::size_t>(e.neq)] = w.sum;
  }
  for (std::size_t k = 0; k < w.args.size(); ++k) s.var_args[k] = w.args[k];
  for (std::size_t k = 0; k < w.coefs.size(); ++k) s.coefs[k] = w.coefs[k];
  s.body = w.body;
  s.constant = w.constant;
  return s;
}

}  // namespace

Tables::Tables(std::span<const Eq> equations, std::span<const Row> rows, std::int32_t first_group,
               std::size_t ngroups)
    : by_equation_(equations.size()), by_group_(ngroups) {
  const std::int32_t first = equations.front().eqno;
  auto at = [&](std::int32_t eqno) {
    const auto k = static_cast<std::size_t>(eqno - first);
    // A number below first, past the end or at a gap stops the run; with first 157, equation 160
    // must stand at k = 3.
    if (eqno < first || k >= equations.size() || equations[k].eqno != eqno) {
      termination::error_stop("EQTABLE", "E-Equation table out of order", termination::prog_err_id);
      throw RunEnd{4};
    }
    return k;
  };
  routines_.reserve(rows.size());
  for (const Row& w : rows)
    if (!w.variable.empty()) routines_.push_back(routine(equations[at(w.eqno)], w));
  std::size_t next = 0;
  for (const Row& w : rows) {
    // next moves only on rows with a variable, matching the order in which the loop above filled
    // routines_.
    const submatrix_frame::Submatrix* s = w.variable.empty() ? nullptr : &routines_[next++];
    places_.push_back({w.number, w.eqno, s});
    by_equation_[at(w.eqno)].push_back(s);
  }
  for (const Eq& e : equations)
    by_group_.at(static_cast<std::size_t>(e.group - first_group)).push_back({e.name, e.eqno, by_equation_[at(e.eqno)]});
  for (std::size_t g = 0; g < ngroups; ++g) groups_.push_back({first_group + static_cast<std::int32_t>(g), by_group_[g]});
}

}  // namespace eq_table
