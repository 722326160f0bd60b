// The update routine template and the update group driver.
#include "model/updates/update_pass.hpp"

#include <algorithm>
#include <utility>

#include "base/numbers/kq_arith.hpp"
#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "model/frames/kernel.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/arith_error_report.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/services/statement_timing.hpp"
#include "solver/update_values.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc6.hpp"

namespace update_pass {
namespace {

// Never returns, so callers such as int_coefficient can end with it instead of a return value.
[[noreturn]] void storage_stop(std::string_view what) {
  ErrorText e;
  e = cat_text("E-Update values of ", what, " out of their storage");
  termination::final_error_stop("UPDATE", e.view(), termination::prog_err_id);
}

// A set or subset number past the model's tables (a body asking for one stops here, not past them).
[[noreturn]] void unexpected_number(std::string_view what, std::int32_t n) {
  ErrorText e;
  e = cat_text("E-Unexpected ", what, " ", decimal_text(n));
  termination::final_error_stop("UPDATE", e.view(), termination::user_err_id);
}

// Member rank of a pointer set as flat data and element count.
template <typename Set>
auto member(const Set& p, std::int32_t rank) {
  // Reduces a pointer set to address and count, whatever the rank, so that the callers can work
  // with one position in storage order.
  const auto m = xqbas1::member_elements(p, rank);
  return std::pair{m.data(), static_cast<std::int64_t>(m.size())};
}

// Counts the sets in use. A coefficient without sets is kept as a rank 1 array with one element,
// hence 1 instead of 0.
std::int32_t rank_of(const Routine& r) {
  std::int32_t n = 0;
  for (const auto s : r.sets) n += s != 0 ? 1 : 0;
  return n == 0 ? 1 : n;
}

// Gives 1 when no sets are in use and 0 when one of them is empty, in which case the loops over
// elements do nothing. The product is formed in 64 bits.
std::int64_t element_count(const Routine& r) {
  std::int64_t n = 1;
  for (const auto s : r.sets)
    if (s != 0) n *= Context::size(s);
  return n;
}

// Cuts a longer text and fills a shorter one with blanks: "update ETAXRATE" has 15 characters and
// gets 17 blanks to reach 32.
std::string padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

// Fills the shared state of the arithmetic error report. It has to run before the formula of the
// statement, or an error there would be reported under the previous one.
void set_context(const Routine& r, const Statement& s) {
  aritherror::currentaction = cat_text("update of coefficient \"", r.name, "\"");
  aritherror::currentaction2 = statement_place(s);
  aritherror::currentigno = s.igno;
  aritherror::currentigtp = "ud";
  aritherror::currentactno1 = s.update;
  aritherror::currentactno2 = 0;
}

// The standard forms over every element e: copy U = V, zero U = 0, percentage U = C V / 100 (the
// product first), product U = C (V1 / 100 + V2 / 100).
void standard_change(const Routine& r, Context& x) {
  const std::int64_t n = element_count(r);
  // Leaves before any variable is looked up, since a zero row has variable number 0.
  if (r.form == Form::zero) {
    for (std::int64_t e = 1; e <= n; ++e) x.u(e) = 0.0F;
    return;
  }
  const Values v1 = x.var(r.vars[0]);
  const bool single1 = r.single[0];
  // Reads element 1 for a variable without arguments and element e otherwise. For the latter, the
  // variable must have the coefficient's storage order.
  auto at1 = [&](std::int64_t e) { return v1(single1 ? 1 : e); };
  if (r.form == Form::copy) {
    for (std::int64_t e = 1; e <= n; ++e) x.u(e) = at1(e);
  } else if (r.form == Form::percentage) {
    for (std::int64_t e = 1; e <= n; ++e) x.u(e) = x.c(e) * at1(e) / 100.0F;
  } else {
    // Looked up in this branch only, because copy and percentage rows have no second variable.
    const Values v2 = x.var(r.vars[1]);
    const bool single2 = r.single[1];
    for (std::int64_t e = 1; e <= n; ++e)
      x.u(e) = x.c(e) * (at1(e) / 100.0F + v2(single2 ? 1 : e) / 100.0F);
  }
}

}  // namespace

// Positions start at 1. An empty view has size 0, so reading it stops the run instead of following
// a null pointer.
float& Values::operator()(std::int64_t i) const {
  if (i < 1 || i > size_) storage_stop(what_);
  return data_[i - 1];
}

Values Context::var(std::int32_t vcno) const {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  runtime_hooks::xqvtp(vcno, cvrp, cvdp, cvip, cvcp, errmes);
  // The member of the variable's own rank: the store points the others at one-element dummies.
  if (jqxqcom1::vcnind.allocated() && vcno >= 1 && vcno <= jqxqcom1::vcnind.size()) {
    // A variable without arguments has rank 0 in the table but is read as rank 1, so the rank is
    // held between 1 and 7.
    const auto [data, n] = member(cvrp, std::clamp(jqxqcom1::vcnind(vcno), 1, 7));
    return Values(data, data ? n : 0, "a variable");
  }
  for (std::int32_t rank = 1; rank <= 7; ++rank) {
    const auto [data, n] = member(cvrp, rank);
    if (data) return Values(data, n, "a variable");
  }
  // Not finding the variable does not stop the run here. The stop comes at the first element read
  // from the empty view.
  return Values(nullptr, 0, "a variable");
}

std::int32_t Context::int_coefficient(std::int32_t number, std::int64_t i) const {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(number, cvrp, cvdp, cvip, cvcp, errmes);
  // Takes the first rank that has integer data; i is then a position in storage order, counted
  // from 1.
  for (std::int32_t rank = 1; rank <= 7; ++rank) {
    const auto [data, n] = member(cvip, rank);
    if (data) {
      if (i < 1 || i > n) storage_stop("an integer coefficient");
      return data[i - 1];
    }
  }
  storage_stop("an integer coefficient");
}

std::int32_t Context::size(std::int32_t set) {
  if (set < 1 || set > jqxqcom1::numst || set > jqxqcom1::ssz.size()) unexpected_number("SETNO", set);
  // A negative size counts as empty, so loops and element counts never see a number below 0.
  return std::max(jqxqcom1::ssz(set), 0);
}

std::int32_t Context::map(std::int32_t subset, std::int32_t k) const {
  if (subset < 1 || subset > jqxqcom1::numss || subset > jqxqcom1::ssmpst.size()) unexpected_number("SSNO", subset);
  // Has to come before the position is formed. A k beyond the small set could still fall inside
  // the shared array, in the entries of another subset.
  if (!kernel::in_small_set(subset, k)) element_outside(subset, k, {});
  // The maps of all subsets lie one after another in ssmp, and ssmpst gives where this one begins.
  // With a start of 40, k = 3 is found at 42.
  const std::int64_t p = jqxqcom1::ssmpst(subset) + k - 1;
  if (p < 1 || p > vqinc6::dssmp || p > vqinc6::ssmp.size()) storage_stop("a subset map");
  return static_cast<std::int32_t>(vqinc6::ssmp(p));
}

std::int32_t Context::map_value(std::int32_t subset, std::int32_t csno, std::int64_t i) const {
  const std::int32_t v = int_coefficient(csno, i);
  // map makes the same check, but here the message can also say which coefficient element supplied
  // the value. A bad subset number is left to map, which stops on it.
  if (subset >= 1 && subset <= jqxqcom1::numss && !kernel::in_small_set(subset, v))
    element_outside(subset, v, kernel::element_value(csno, i, v));
  return map(subset, v);
}

void Context::element_outside(std::int32_t subset, std::int64_t k, std::string_view value) const {
  const std::string who = cat_text("the update of coefficient \"", name, "\"");
  kernel::subset_element_stop(subset, k, {"UPDATE", who, value});
}

void default_after_statement(std::int32_t igno, ErrorText& errmes) { xqchmemaftig(igno, errmes); }

std::string statement_place(const Statement& s) {
  // The tables put 0 for statements without a line in the MRV file.
  if (s.mrvline == 0) return "which is a levels variable...";
  return cat_text("at line ", decimal_text(s.mrvline), " in the MRV file");
}

std::string routine_text(std::string_view doing, std::string_view name) {
  return cat_text(" ", doing, " update of coefficient \"", name, "\"");
}

// Fills the change array in full and only then lets xquda2 have it together with the coefficient.
// The statements of a row therefore all read the coefficient as it was before the update.
void run_routine(const Routine& r, model_program::UpdateArgs& a) {
  ErrorText& errmes = a.errmes;
  const std::int32_t ier = 0;  // no change formula of this model sets it
  double t0 = 0.0;
  // Worked out once, so that the start and the end of the timing are either both taken or both
  // left out.
  const bool timed = vqinc1::echo1 && xqrun1::rcpueachact;
  if (timed) xqicpu1act("ud", t0, errmes);
  const std::string label = padded(cat_text("update ", r.name), 32);
  kq_callinfo::Frame frame(label);
  const std::string before = routine_text("before calculating", r.name);
  const std::string during = routine_text("while calculating", r.name);
  const std::string completing = routine_text("while completing", r.name);
  kqaprw(before, " ", errmes);

  const std::int32_t rank = rank_of(r);
  xqbas1::tpcsvcrpointers cvrp, uvrp;
  xqbas1::tpcsvcdpointers cvdp, uvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(r.csno, cvrp, cvdp, cvip, cvcp, errmes);
  runtime_hooks::xqutp(r.csno, uvrp, uvdp, errmes);
  const auto [cdata, cn] = member(cvrp, rank);
  const auto [udata, un] = member(uvrp, rank);
  // The statement number starts at 0 and is set in the loop below; the two views stay the same for
  // all statements of the row.
  Context x{r.csno, r.name, 0, Values(cdata, cn, r.name), Values(udata, un, r.name), errmes};

  if (r.zero_first) {
    // Unused dimensions keep the extent 1, so the same seven bounds fit a coefficient of any
    // number of sets.
    Dims7 d{1, 1, 1, 1, 1, 1, 1};
    bool empty = false;
    for (std::size_t k = 0; k < r.sets.size(); ++k)
      if (r.sets[k] != 0) {
        d[k] = Context::size(r.sets[k]);
        empty = empty || d[k] == 0;
      }
    // An empty argument set leaves no element to clear.
    if (!empty) {
      const std::int64_t n = element_count(r);
      // kqcvar works on a view built from a raw pointer and n, so the length is compared with the
      // real storage first.
      if (n > un) storage_stop(r.name);
      kqcvar(d, FArrayView<float, 1>(udata, {FBounds{1, n}}), 0.0F, Dims7{1, 1, 1, 1, 1, 1, 1}, d, errmes);
    }
  }

  for (std::int32_t k = 0; k < r.nstatements; ++k) {
    const Statement& s = r.statements[static_cast<std::size_t>(k)];
    // Comes before the formula so that an arithmetic error is reported with this statement's
    // place.
    set_context(r, s);
    const std::string place = statement_place(s);
    kqaprw(before, place, errmes);
    x.update = s.update;
    if (r.form == Form::computed)
      r.computed(x, k);
    else
      standard_change(r, x);
    if (ier != 0) xqier(ier, a.axtun, errmes);
    // Closes one statement: the flag is false and the coefficient number 0. The call after the
    // update passes true and the real number.
    kqaprw2(true, a.axtun, false, 0, during, place, errmes);
  }

  const std::int64_t n = jqxqcom1::cssize(r.csno);
  // The spans below are built from raw pointers and n, so both arrays must be shown to hold that
  // many elements.
  if (n > cn || n > un) storage_stop(r.name);
  // The coefficient goes in as constant data and the changes as writable. dwkpos gives the
  // coefficient's position for the file unit dwkun, and the kind comes from the table row.
  xquda2(a.dwkun, jqxqcom1::dwkpos(r.csno), a.kstep, a.nstep, vqinc1::method.view(), n,
         std::span<const float>(cdata, static_cast<std::size_t>(n)), std::span<float>(udata, static_cast<std::size_t>(n)),
         true, r.kind, errmes);
  const std::int32_t last = r.statements[static_cast<std::size_t>(r.nstatements - 1)].igno;
  if (timed) xqcpu1act("ud", t0, last, 0, errmes);
  kqaprw2(true, a.axtun, true, r.csno, completing, " ", errmes);
}

namespace {

// The outcome is read from a.contsi, which the callers look at straight after the call.
void range_test(std::int32_t csno, model_program::UpdateArgs& a) {
  runtime_hooks::xqpcuv(csno, 'u', a.kstepa, a.kmstsl, a.common.ksinta, a.autacc, psimmod1::postsimpass3,
                        static_cast<float>(a.silen), a.minsil, a.minsfl(1), a.udrtst(1), a.inrtst(1), a.rtsiok,
                        a.contsi, a.errmes);
}

}  // namespace

void run_group(const Group& g, model_program::UpdateArgs& a) {
  // Checks a coefficient updated by the previous group. When the flag is off, none of this group's
  // routines run.
  if (g.lead_test != 0) {
    range_test(g.lead_test, a);
    if (!a.contsi) return;
  }
  for (const Routine& r : g.routines) {
    if (vqinc1::echo1) kq_output::kq_to_out_1('t', 0, m_str::str(cat_text("Update of \"", r.name, "\"")));
    run_routine(r, a);
    // Called once per routine with its last statement, after the changes are applied and before
    // the range test.
    after_statement(r.statements[static_cast<std::size_t>(r.nstatements - 1)].igno, a.errmes);
    if (r.range_test) {
      range_test(r.csno, a);
      // With test_end the flag is left for the caller to see, and the loop goes on.
      if (r.returns && !a.contsi) return;
    }
  }
}

}  // namespace update_pass
