// The row builder of the compiled submatrices.
#include "model/frames/row_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/core/run_end.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/termination.hpp"
#include "har/pointer_set.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/services/arith_error_report.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/statement_timing.hpp"
#include "tables/argument_sets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace submatrix_frame {

Services real_services() {
  // The entries are positional and must keep the order of the members of Services.
  return {&::xqicpu1act, &::xqcpu1act, &::kqaprw, &::kqaprw2, &::xqier, &::xqcsm2w};
}

namespace {

namespace jq = jqxqcom1;

std::string routine_name(std::int32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "s%05d", static_cast<int>(number));
  return name;
}

// A fault of the program's tables or of the submatrix's row: stops the run.
[[noreturn]] void stop(const Submatrix& s, const std::string& text, std::int32_t id = termination::prog_err_id) {
  // The program's error id applies unless the caller passes another, as fail does.
  ErrorText e;
  e = text;
  termination::final_error_stop(routine_name(s.number), e.view(), id);
}

}  // namespace

// The constructor uses these numbers as table positions without range tests of its own, so this
// check has to pass before a builder is made.
void check_numbers(const Submatrix& s) {
  bool ok = s.eqno >= 1 && s.eqno <= std::min(jq::rowbf.size(), jq::ceqrinfo.size(1)) && s.vcno >= 1 &&
            s.vcno <= std::min({jq::colbf.size(), jq::smnd.size(), jq::ncp.size(), jq::vcnind.size(),
                                jq::vcstnp.size(), jq::ceqrinfo.size(2)}) &&
            s.neq >= 0 && s.neq <= max_equation_indices && s.nsum >= 0 && s.neq + s.nsum <= max_indices;
  // The counts were bounded above, which keeps k inside the index list. A subset of 0 is valid and
  // means an index without a map.
  for (int k = 0; ok && k < s.neq + s.nsum; ++k) {
    const Index& x = s.indices[static_cast<std::size_t>(k)];
    ok = x.set >= 1 && x.set <= jq::ssz.size() && x.subset >= 0 && x.subset <= jq::ssmpst.size();
  }
  if (ok) {
    // The constructor applies the same clamp to 0 to 4, so both look at the same argument sets. A
    // variable without arguments needs no start; with a start of 10 and three arguments, entries
    // 10 to 12 must exist.
    const std::int32_t n = std::clamp(jq::vcnind(s.vcno), 0, 4);
    const std::int64_t first = jq::vcstnp(s.vcno);
    ok = n == 0 || (first >= 1 && first + n - 1 <= jq::vcstn.size());
    for (int k = 0; ok && k < n; ++k) ok = jq::vcstn(first + k) >= 1 && jq::vcstn(first + k) <= jq::ssz.size();
  }
  if (!ok) stop(s, "E-Submatrix " + routine_name(s.number) + " does not fit the model tables");
}

// Looks up sizes, maps and coefficient storage once and keeps raw pointers, so the tables must not
// be reallocated while the builder is in use. The entry limit mco_ is the least of a.mco and the
// sizes of ent and icn: 100, 80 and 90 give 80.
RowBuilder::RowBuilder(const Submatrix& s, model_program::EquationArgs& a, bool calcnewterrsubmatrix)
    : s_(s),
      a_(a),
      entry_(xqanz2w_rows(a.kstep, a.ewkun, a.strhs)),
      sink_(row_sink),
      eqnz_(&xqmnz::eqnz),
      calcnewterr_(calcnewterrsubmatrix),
      ent_(a.ent.data()),
      icn_(a.icn.data()),
      mco_(static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min(a.ent.size(), a.icn.size()), 0, a.mco))),
      kzc_(vqinc1::kzc),
      fmrhsc_(vqinc1::fmrhsc),
      merged_(s.merged),
      rowbf_(jq::rowbf(s.eqno)),
      colbf_(jq::colbf(s.vcno)) {
  const std::int32_t ncp = jq::ncp(s.vcno);
  ncp_ = ncp;
  if (fmrhsc_) {
    // The variable's columns follow colbf_, so with colbf_ = 200 and 30 columns the status array
    // must reach 230.
    if (vqinc5::shenv.size(1) < static_cast<std::int64_t>(colbf_) + ncp)
      stop(s, "E-Column statuses too short for submatrix " + routine_name(s.number));
    status_ = vqinc5::shenv.data()->data();
  }
  // Sets and subset maps.
  for (int k = 0; k < s.neq + s.nsum; ++k) {
    const Index& x = s.indices[static_cast<std::size_t>(k)];
    // A negative size counts as 0. Equation indices are active throughout; sum indices start
    // inactive, and run_rows switches them off again before each row.
    n_[k] = std::max(jq::ssz(x.set), 0);
    active_[k] = k < s.neq;
    // map_ is left unset for an index without a map, which run_rows takes as "position unchanged".
    // An empty index reads no map entry, so its map is not checked.
    if (x.subset == 0 || n_[k] == 0) continue;
    // The whole stretch is checked here, so run_rows can read the map without a test for each
    // element. With 10 elements over a small set of 8, the stop names element 9.
    if (const std::int64_t j = kernel::first_outside(x.subset, n_[k])) element_outside(x.subset, j);
    const std::int64_t first = jq::ssmpst(x.subset);
    if (first < 1 || first + n_[k] - 1 > std::min<std::int64_t>(vqinc6::dssmp, vqinc6::ssmp.size()))
      stop(s, "E-Subset map " + std::to_string(x.subset) + " out of its table in submatrix " + routine_name(s.number));
    // Points at the subset's first entry, so element i is at map_[k][i - 1].
    map_[k] = &vqinc6::ssmp(first);
  }
  if (jq::ssmpst.allocated() && jq::ssmpst.size() > 0) {
    // The lower bound is kept beside the pointer because a raw pointer no longer knows which
    // subset number its first entry belongs to.
    ssmpst_lo_ = jq::ssmpst.lbound(1);
    ssmpst_ = &jq::ssmpst(ssmpst_lo_);
    nssmpst_ = jq::ssmpst.size();
  }
  if (vqinc6::ssmp.allocated() && vqinc6::ssmp.size() > 0) {
    ssmp_lo_ = vqinc6::ssmp.lbound(1);
    ssmp_ = &vqinc6::ssmp(ssmp_lo_);
  }
  ssmp_end_ = std::min<std::int64_t>(vqinc6::dssmp, vqinc6::ssmp.size());
  // The variable's argument sets.
  nvar_ = std::clamp(jq::vcnind(s.vcno), 0, 4);
  // A spare slot past the real indices, fixed at position 1, for variable arguments that no
  // equation index drives.
  j_[max_indices] = 1;
  for (int k = 0; k < nvar_; ++k) {
    vs_[k] = std::max(jq::ssz(jq::vcstn(jq::vcstnp(s.vcno) + k)), 0);
    // var_args counts from 1. With two equation indices, the values 2 and 0 become slot 1 and the
    // spare slot; a number above neq also goes to the spare slot.
    const int slot = s.var_args[static_cast<std::size_t>(k)];
    column_slot_[k] = slot > 0 && slot <= s.neq ? slot - 1 : max_indices;
  }
  // The coefficients, bound once.
  crank_.fill(-1);
  // The list ends at its first 0, so a coefficient placed after a gap would not be bound.
  for (int k = 0; k < max_coefficients && s.coefs[static_cast<std::size_t>(k)] != 0; ++k) {
    const std::int32_t csno = s.coefs[static_cast<std::size_t>(k)];
    xqbas1::tpcsvcrpointers cvrp;
    xqbas1::tpcsvcdpointers cvdp;
    xqbas1::tpcsvcipointers cvip;
    xqbas1::tpcscpointers cvcp;
    tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, a.errmes);
    std::int32_t rank = 1;
    xqptrdim("cs", csno, rank, a.errmes);
    // A coefficient of no elements (over an empty set) has no storage; its body reads none.
    std::int64_t held = 0;
    // Stops if the storage is shorter than the coefficient's size, accepts null only for a size of
    // 0, and notes in held how many elements there are for the view test below.
    auto bind = [&](auto m) {
      if ((m.data() == nullptr && jq::cssize(csno) > 0) || static_cast<std::int64_t>(m.size()) < jq::cssize(csno))
        stop(s, "E-Coefficient " + std::to_string(csno) + " not available to submatrix " + routine_name(s.number));
      held = m.data() == nullptr ? 0 : static_cast<std::int64_t>(m.size());
      return m.data();
    };
    const auto u = static_cast<std::size_t>(k);
    // cint_ records which of the two pointer lists holds this coefficient; the other list gets
    // nothing for it.
    cint_[u] = csno <= jq::cstp.size() && jq::cstp(csno) == FixedText<1>("i");
    if (cint_[u])
      ic_[u] = bind(xqbas1::member_elements(cvip, rank));
    else
      c_[u] = bind(xqbas1::member_elements(cvrp, rank));
    // Its arguments and their sizes, which its views take.
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{}, sizes{};
    vqinc5::getfullargsetno("cs", csno, nind, sets, a.errmes);
    vqinc5::getsizesarray("cs", csno, sizes, a.errmes);
    // A rank of -1 marks a coefficient that can't be viewed by its arguments, here because it has
    // more of them than a view can take.
    crank_[u] = nind >= 0 && nind <= static_cast<std::int32_t>(kernel::max_rank) ? nind : -1;
    std::int64_t need = 1;
    for (std::size_t d = 0; d < kernel::max_rank && static_cast<std::int32_t>(d) < nind; ++d) {
      cext_[u][d] = std::max(sizes[d], 0);
      need *= cext_[u][d];
    }
    // Sizes 4 and 3 need 12 elements; with 10 held the rank goes back to -1. An empty dimension
    // makes the need 0.
    if (need > held) crank_[u] = -1;  // storage short of its sets: no view of it is given
  }
  if (merged_) {
    if (a.lrw.size() < ncp || a.adr.size() < ncp)
      stop(s, "E-Column work arrays of " + std::to_string(std::min(a.lrw.size(), a.adr.size())) +
                  " entries too small for submatrix " + routine_name(s.number));
    // lrw_ holds the last row in which each column got an entry. It is then cleared to 0, a number
    // no row has, since a leftover value could make merge add to an unrelated entry.
    adr_ = a.adr.data();
    lrw_ = a.lrw.data();
    std::fill(lrw_, lrw_ + ncp_, 0);
  }
}

void RowBuilder::map_outside(std::int32_t subset) const {
  stop(s_, "E-Subset map " + std::to_string(subset) + " out of its table in submatrix " + routine_name(s_.number));
}

void RowBuilder::element_outside(std::int32_t subset, std::int64_t pos) const {
  // The report takes views of these strings, so they need names that live through the call.
  const std::string name = routine_name(s_.number), who = "submatrix " + name;
  kernel::subset_element_stop(subset, pos, {name, who});
}

void RowBuilder::check_element_numbers(int k, std::int32_t n, std::int32_t subset) const {
  const auto v = int_coef<1>(k);
  // The check below gets a bare pointer and n, so the length must be proved here first. k counts
  // from 1, the coefficient list from 0.
  if (v.extent(1) < n) kernel::storage_stop("an integer coefficient of a submatrix");
  const std::string name = routine_name(s_.number), who = "submatrix " + name;
  kernel::check_element_numbers(v.data(), n, s_.coefs[static_cast<std::size_t>(k - 1)], subset, {name, who});
}

void RowBuilder::run_rows() {
  const int neq = s_.neq;
  std::array<int, max_equation_indices> order{};  // outermost first, 0-based
  // A first nest entry of 0 means the usual order: three indices give 2, 1, 0, the last outermost.
  // Otherwise the entries are 1-based positions.
  for (int d = 0; d < neq; ++d) order[d] = s_.nest[0] == 0 ? neq - 1 - d : s_.nest[static_cast<std::size_t>(d)] - 1;
  std::array<std::int32_t, max_equation_indices> stride{};
  for (int k = 0; k < neq; ++k) {
    // One empty set means no rows, so the body and end_row are never reached.
    if (n_[k] == 0) return;
    stride[k] = k == 0 ? 1 : stride[k - 1] * n_[k - 1];
  }
  // i_ is the position in the index's own set, j_ the position after its map; the two are equal
  // without a map.
  auto place = [&](int k) { j_[k] = map_[k] ? static_cast<std::int32_t>(map_[k][i_[k] - 1]) : i_[k]; };
  for (int k = 0; k < neq; ++k) {
    i_[k] = 1;
    place(k);
  }
  const int inner = neq > 0 ? order[neq - 1] : 0;
  for (;;) {
    std::int32_t row = 1;
    // The row number comes from the positions, not from the order of visits, so the nesting does
    // not change it. With sizes 4 and 3, positions 2 and 3 give 1 + 1 + 2 * 4 = 10.
    for (int k = 0; k < neq; ++k) row += (i_[k] - 1) * stride[k];
    row_ = row;
    // Sum indices are switched off again so that a failure in this row does not name one left
    // active by the row before.
    if (s_.nsum > 0)
      for (int k = neq; k < neq + s_.nsum; ++k) active_[k] = false;
    if (s_.body)
      s_.body(*this);
    else
      add_constant(default_column(), s_.constant);
    // Called for each row, even one whose body added nothing. Without equation indices there is
    // exactly one row.
    end_row();
    if (neq == 0) return;
    // Next row: the innermost index fastest.
    if (i_[inner] < n_[inner]) {
      // The usual case changes a single index, so the others keep their places and maps.
      ++i_[inner];
      place(inner);
      continue;
    }
    // The innermost index is at its end here, so the first turn sets it back to 1 and the carry
    // moves outward until an index can still advance.
    int d = neq - 1;
    for (; d >= 0; --d) {
      const int k = order[d];
      if (i_[k] < n_[k]) {
        ++i_[k];
        place(k);
        break;
      }
      i_[k] = 1;
      place(k);
    }
    // All indices have wrapped round, so the row just ended was the last.
    if (d < 0) return;
  }
}

void RowBuilder::fail(const std::string& text) const { stop(s_, text, termination::user_err_id); }

void RowBuilder::bad_column(std::int32_t col) const {
  stop(s_, "E-Column " + std::to_string(col) + " outside the variable of submatrix " + routine_name(s_.number));
}

void RowBuilder::merge(std::int32_t col, float x) {
  // A stamp equal to the current row means the column already has an entry in it, and adr_ gives
  // that entry's 1-based place. Adding 1.5 and then 2.0 to one column leaves a single entry of
  // 3.5. Comparing row numbers spares clearing the array between rows.
  if (lrw_[col - 1] == row_) {
    ent_[adr_[col - 1] - 1] += x;
    return;
  }
  append(col, x);
  lrw_[col - 1] = row_;
  // Read after append, when nz_ is the place of the new entry; taken earlier it would point at the
  // one before.
  adr_[col - 1] = nz_;
}

void RowBuilder::too_long() const {
  stop(s_, "E-Row buffer of " + std::to_string(mco_) + " entries too small for submatrix " + routine_name(s_.number));
}

double RowBuilder::divide_failed(std::int32_t divno, double num, double den) {
  record(arith::division_by_zero, aritherror::errordivno, divno, num, den, true);
  substituted_ = true;
  return 1.0;
}

double RowBuilder::power(std::int32_t powno, double base, double exponent) {
  // The operands are tested before std::pow is called, so a failing pair never reaches it.
  const std::int32_t code = arith::power_failure(base, exponent);
  if (code == 0) return std::pow(base, exponent);
  return power_failed(powno, code, base, exponent);
}
double RowBuilder::power_failed(std::int32_t powno, std::int32_t code, double base, double exponent) {
  record(code, aritherror::errorpowerno, powno, base, exponent, true);
  substituted_ = true;
  return 1.0;
}

double RowBuilder::loge(std::int32_t logeno, double x) {
  if (!arith::loge_fails(x)) return std::log(x);
  ier_ = 0;  // the report follows at once, for this failure
  // A logarithm has one operand, so errorrval2 is left as it was. Unlike a failed division or
  // power, this failure is reported through xqier at once, and the result is 0.0.
  record(arith::loge_not_positive, aritherror::errorlogeno, logeno, x, 0.0, false);
  services.xqier(ier_, a_.axtun, a_.errmes);
  return 0.0;
}

void RowBuilder::record(std::int32_t code, std::int32_t& counter, std::int32_t number, double v1, double v2,
                        bool two) {
  // The first failure is kept: later ones change neither the code nor the operands until ier_ is 0
  // again.
  if (ier_ != 0) return;
  ier_ = code;
  counter = number;
  aritherror::errorrval1 = static_cast<float>(v1);
  if (two) aritherror::errorrval2 = static_cast<float>(v2);
  std::array<std::int32_t, max_indices> slots{};
  std::int32_t n = 0;
  if (s_.failure_order == FailureOrder::listed) {
    // Listed slots count from 1; zeros and sum indices not running at the moment are passed over.
    for (const auto slot : s_.listed)
      if (slot > 0 && active_[slot - 1]) slots[n++] = slot - 1;
  } else {
    // Equation indices go in loop order, outermost first, then the active sum indices. Two
    // equation indices in the usual nest with one active sum give slots 1, 0, 2.
    for (int d = 0; d < s_.neq; ++d) slots[n++] = s_.nest[0] == 0 ? s_.neq - 1 - d : s_.nest[static_cast<std::size_t>(d)] - 1;
    for (int k = s_.neq; k < s_.neq + s_.nsum; ++k)
      if (active_[k]) slots[n++] = k;
  }
  // Passes the positions in the indices' own sets, not the mapped ones in j_.
  arith::record_indices(n, s_.indices.data(), slots.data(), i_.data());
}

}  // namespace submatrix_frame
