// The complementarity state machine: gathering each complementarity's values, its set-up checks,
// the state test, and the accurate-run closure, SLC headers and decision on problems.
#include "solver/complementarity/state_machine.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/cmcomps.hpp"
#include "cmf/complists.hpp"
#include "env/kqfile_dialogue.hpp"
#include "har/array_writers.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "lu/run_units.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "solver/complementarity/closure_vars.hpp"
#include "solver/complementarity/cp_table.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/complementarity/state_test.hpp"
#include "solver/value_copies.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

// The action text is turned into this type once, at the top of xqcpsc, so the later tests compare
// values and an unknown text is stopped before any work starts. The text itself is still passed on
// to xqcps1.
enum class Action { acc, end_step, end_subint, end, rep_states };

// Records the message before the stop is raised, so errmes already holds the "E-" text. Callers
// return right after this call rather than carrying on. The default type marks an internal
// inconsistency; faults in the user's model, closure or shocks pass user_err_id.
void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQCPSC", errmes.view(), type);
}
// Only an "E-" prefix counts as failure. Messages starting with "W-" are warnings that also travel
// in errmes, and the run carries on past them.
bool failed(const ErrorText& errmes) { return errmes.view().starts_with("E-"); }
void say(const auto&... pieces) { kq_output::kq_to_out('t', 0, pieces...); }

// Gives a read-only view numbered from 1 over storage it does not own, so the array must stay
// alive and keep its size while the view is in use.
template <typename T>
FArrayView<const T, 1> in(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}
template <typename T>
FArrayView<const T, 1> in(const std::vector<T>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, static_cast<std::int64_t>(a.size())}});
}
template <typename T>
FArrayView<T, 1> rw(std::vector<T>& a) {
  return FArrayView<T, 1>(a.data(), {FBounds{1, static_cast<std::int64_t>(a.size())}});
}
// Treats an array of one-letter texts as plain characters without copying. This works only while
// FixedText<1> takes exactly one byte, hence the assertion. An array without storage gives a null
// pointer, because a(1) must not be evaluated then.
FArrayView<char, 1> letters(FArray<FixedText<1>, 1>& a) {
  static_assert(sizeof(FixedText<1>) == 1);
  return FArrayView<char, 1>(a.data() ? a(1).data() : nullptr, {FBounds{1, a.size()}});
}
// An 8-byte table as the 4-byte view the component matcher reads (its 4-byte copy when made).
std::vector<std::int32_t> narrowed(const FArray<std::int64_t, 1>& a) {
  // Holds at least one element even for an empty table, so the view formed from it has real
  // storage behind it.
  std::vector<std::int32_t> out(static_cast<std::size_t>(std::max<std::int64_t>(a.size(), 1)), 0);
  for (std::int64_t i = 1; i <= a.size(); ++i) out[static_cast<std::size_t>(i - 1)] = static_cast<std::int32_t>(a(i));
  return out;
}

// The condensed-variable number of variable vcno: its place among the variables of status "c".
std::int32_t condensed_number(std::int32_t vcno) {
  // Zero is the answer for "no such variable" as well as for a variable outside the condensed
  // system, so callers can pass an absent variable number without testing it first.
  if (vcno <= 0 || jqxqcom1::vcstat(vcno)(1) != 'c') return 0;
  std::int32_t n = 0;
  // With statuses c, b, c the third variable gets number 2. The count starts from the first
  // variable at each call, so the cost grows with vcno.
  for (std::int32_t v = 1; v <= vcno; ++v) n += jqxqcom1::vcstat(v)(1) == 'c' ? 1 : 0;
  return n;
}

// The argument sets of coefficient csno.
std::vector<std::int32_t> coefficient_sets(std::int32_t csno) {
  std::vector<std::int32_t> sets;
  // All argument lists lie end to end in csstn, and csstnp gives the place of the first one. A
  // start of 5 with two arguments reads entries 5 and 6.
  for (std::int32_t k = 0; k < jqxqcom1::csnind(csno); ++k) sets.push_back(jqxqcom1::csstn(jqxqcom1::csstnp(csno) + k));
  return sets;
}

// The number of values of coefficient csno from its argument sets, formed in 8 bytes.
std::int32_t coefficient_size(std::int32_t csno, ErrorText& errmes) {
  std::int64_t n = 1;
  // An empty set counts as one element, so the size is at least 1, and a coefficient without
  // arguments also gives 1. Two sets of 50000 elements give 2500000000, which is more than 4 bytes
  // can hold; that is why the product is wide and the conversion gets errmes.
  for (std::int32_t s : coefficient_sets(csno)) n *= std::max(jqxqcom1::ssz(s), 1);
  std::int32_t out = 0;
  kqi8toi4(n, out, errmes);
  return out;
}

// The component map of coefficient csno against the complementarity's sets; false after the
// element-order report's stop.
bool component_map(std::string_view cpname, std::string_view kind, std::int32_t csno,
                   const std::vector<std::int32_t>& cpsets, std::int32_t esize, std::int32_t mmcomp,
                   std::vector<std::int32_t>& map, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Keeps the true number of sets, taken before arg is padded. A complementarity over no sets gets
  // a single 0 in arg so that the views are not empty, while acdim stays 0.
  const auto acdim = static_cast<std::int32_t>(cpsets.size());
  std::vector<std::int32_t> arg(cpsets);
  if (arg.empty()) arg.push_back(0);
  std::vector<FixedText<12>> arge(arg.size());
  // After the matching, entry i holds the component number in the coefficient that belongs to
  // component i of the complementarity, both counted from 1. The length is mmcomp, not esize,
  // because the matcher is given that capacity.
  map.assign(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
  std::vector<std::int32_t> cssets;
  // Packs the argument sets of all coefficients in coefficient order, so that those of one
  // coefficient follow directly on those of the one before and can be found from the csnind counts
  // alone.
  for (std::int32_t c = 1; c <= numcs; ++c)
    for (std::int32_t s : coefficient_sets(c)) cssets.push_back(s);
  if (cssets.empty()) cssets.push_back(0);
  // The 4-byte tables are used only when all three exist; otherwise all three are narrowed from
  // the 8-byte ones, so the two families are not mixed. The narrowed copies are named locals
  // because the views passed to clcmpa point into them.
  const bool have4 = ssmpsti4.allocated() && ssiosi4.allocated() && vqinc6::ssmpi4.allocated();
  const std::vector<std::int32_t> ssios4 = have4 ? std::vector<std::int32_t>() : narrowed(ssios);
  const std::vector<std::int32_t> ssmpst4 = have4 ? std::vector<std::int32_t>() : narrowed(ssmpst);
  const std::vector<std::int32_t> ssmp4 = have4 ? std::vector<std::int32_t>() : narrowed(vqinc6::ssmp);
  std::int32_t ncmp = 0;
  bool argok = false, isinc = true;
  const TextArrayView levels;
  clcmpa(csnam(csno).view(), static_cast<std::int32_t>(arg.size()), acdim, in(arg),
         ArgElements(arge.data(), {FBounds{1, static_cast<std::int64_t>(arge.size())}}), mmnst, numst, stnam, in(ssz),
         stelst, sttp, in(stadd), numcs, csnam, in(csnind), static_cast<std::int32_t>(cssets.size()), in(cssets),
         vqinc3::mmel, vqinc3::stel, mmnss, numss, in(ssltsn), in(ssbgsn), have4 ? in(ssiosi4) : in(ssios4),
         have4 ? in(ssmpsti4) : in(ssmpst4), have4 ? vqinc6::dssmpi4 : static_cast<std::int32_t>(ssmp4.size()),
         have4 ? vqinc6::nssmpi4 : static_cast<std::int32_t>(vqinc6::nssmp), have4 ? in(vqinc6::ssmpi4) : in(ssmp4),
         mmcomp, "MMCOMP", 0, rw(map), ncmp, false, levels, argok, isinc, errmes);
  // The comma expression raises the stop and then makes the function return false, which is how
  // the caller learns that it must leave.
  if (!argok) return stop("E-ARGOK problem", errmes), false;
  // The coefficient has to supply exactly one component for each component of the expression. With
  // any other count, the later loops over esize would read map entries that were not filled.
  if (ncmp != esize) return stop("E-NCOMP/ESIZE problem", errmes), false;
  // From here on the arguments matched but the element order differs. That can be cured in the
  // user's model, so it is explained at length and stopped as a user error, unlike the two checks
  // above.
  if (isinc) return true;
  const std::string ad = decimal_text(acdim);
  const std::string name(trim_right(cpname));
  say("\\\\n %% Complementarity \"", name, "\".\\\\n ", " The Complementarity statement ranges over ", ad,
      " sets.\\\\n  The Complementarity ", kind, " \"", csnam(csno).trimmed(), "\" has ", ad, " arguments.");
  say(" For at least one of these ", ad, " sets, the elements are not\\\\n  in the same order as the elements of the",
      "\\\\n  corresponding argument of the Complementarity ", name, ".\\\\n Unfortunately, this is not allowed.");
  ErrorText ref;
  base_hooks::manreftt("kqd2.4.14", "[See section 4.14 of KQD-2.]", ref);
  say(" [However, it should be easy for you to change the order\\\\n  of the elements in the relevant subset.]");
  stop("E-Element order problem for a Complementarity", errmes, termination::user_err_id);
  return false;
}

// One bound of complementarity k: its kind, constant, coefficient and whether it is a levels variable.
struct Bound {
  bool exists = false;
  // After read_bound this is 's' for a number written as text or 'a' for a coefficient; it stays
  // blank when the bound does not exist.
  char kind = ' ';
  float constant = 0.0F;
  std::int32_t csno = 0;
  bool levv = false;
  std::int32_t levvc = 0;  // the levels variable (variable number)
  std::int32_t cvn = 0;    // its condensed-variable number
  std::int32_t dummy = 0;  // the bound-difference variable and its condensed-variable number
  std::int32_t dcvn = 0;
  std::int32_t size = 0;
  std::vector<std::int32_t> map;
  // Offsets counted from 0, with -1 meaning not yet placed. Both get the same value, since the two
  // vectors share one layout.
  std::int32_t prest = -1, pstst = -1;  // block starts in the pre and post vectors
};

// Fills one side of complementarity k. Type 'U' has no lower bound and type 'L' no upper one;
// other types have both. For an absent side the remaining fields keep their defaults, so users of
// Bound must look at exists first.
void read_bound(std::int32_t k, bool lower, Bound& b, ErrorText& errmes) {
  const char tp = vqcomp::cp_type(k);
  b.exists = lower ? tp != 'U' : tp != 'L';
  if (!b.exists) return;
  b.kind = lower ? vqcomp::cp_lower_kind(k) : vqcomp::cp_upper_kind(k);
  if (b.kind == 's') {
    bool ok = false;
    kqchtr(lower ? vqcomp::cp_lower_text(k) : vqcomp::cp_upper_text(k), ok, b.constant, errmes);
    if (!ok) return stop(lower ? "E-Error converting LB to real" : "E-Error converting UB to real", errmes);
  } else if (b.kind == 'a') {
    b.csno = vqcomp::cpint(lower ? vqcomp::cplbcn : vqcomp::cpubcn, k);
    // A positive csdif is the number of the levels variable behind the coefficient, so the bound
    // can move during the simulation. At zero the bound keeps one value before and after; a
    // negative value is rejected later in xqcpsc.
    b.levv = jqxqcom1::csdif(b.csno) > 0;
    if (b.levv) {
      b.levvc = jqxqcom1::csdif(b.csno);
      b.cvn = condensed_number(b.levvc);
    }
  } else {
    return stop(std::string(lower ? "E-Unexpected CPLBT0 " : "E-Unexpected CPUBT0 ") + b.kind, errmes);
  }
  // This is read for constant bounds too. If there is no such variable, condensed_number turns the
  // number into 0.
  b.dummy = vqcomp::cpint(lower ? vqcomp::cpldvn : vqcomp::cpudvn, k);
  b.dcvn = condensed_number(b.dummy);
}

}  // namespace

// Names the entries along the last dimension of the state header. Their number must agree with the
// size given to starr in xqcpsc: six common entries plus two for each bound, so 8 for type 'L' or
// 'U' and 10 for 'B'.
std::vector<std::string> cpinfo_elements(char tp, bool debug181) {
  const bool lo = tp != 'U', up = tp != 'L';
  std::vector<std::string> e;
  // The debug layout puts everything before the step ahead of everything after it. It has the same
  // number of entries as the normal layout, so only the order changes and the array size still
  // fits.
  if (debug181) {
    for (const char* when : {"PRE", "POST"}) {
      const std::string w(when);
      e.push_back("VAR-" + w);
      e.push_back("EXP-" + w);
      if (lo) e.push_back("LB-" + w);
      if (up) e.push_back("UB-" + w);
      e.push_back("STATE-" + w);
    }
    return e;
  }
  e = {"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST"};
  if (lo) e.insert(e.end(), {"LB-PRE", "LB-POST"});
  if (up) e.insert(e.end(), {"UB-PRE", "UB-POST"});
  return e;
}

// Works in stages: decode the action, refresh the closure flags if needed, run the state test on
// one complementarity after another, do the work the action asks for on the whole set, and finally
// decide whether reported problems stop the run. cpsiok is only ever set to false here, so the
// caller must set it to true beforehand.
void xqcpsc(std::string_view action, std::int32_t kstep, std::int32_t, std::int32_t nsint, bool pgdocp, double,
            bool autacc, bool& cpsiok, bool pgdocpsim, bool wrslc, std::int32_t swkun, CpscClosure& cl, bool cpalsc,
            std::int32_t mmcomp, std::int32_t mmlval, FArrayView<const float, 1> prelev, FArrayView<const float, 1>,
            std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPSC");
  using namespace jqxqcom1;
  errmes.clear();
  Action act{};
  if (text_equal(action, "acc")) {
    act = Action::acc;
  } else if (text_equal(action, "end-step")) {
    act = Action::end_step;
  } else if (text_equal(action, "end-subint")) {
    act = Action::end_subint;
  } else if (text_equal(action, "end")) {
    act = Action::end;
  } else if (text_equal(action, "rep-states")) {
    act = Action::rep_states;
  } else {
    return stop("E-Unexpected ACTION", errmes);
  }
  std::string_view caller;
  if (xqbas1::isxqprog != 0) {
    caller = "xq";
  } else if (xqbas1::ispaluno != 0) {
    caller = "vq";
  } else {
    return stop("E-Expect XQPROG/PALUNO", errmes);
  }
  const std::int32_t mmrlr = machine_facts::kqbnf1("mmrlr");
  const bool end_step = act == Action::end_step, rep = act == Action::rep_states;
  const bool own_values = end_step || rep;  // "before" values from the current values, not the levels
  // For "rep-states" only the states before the step are reported, so no updated values are loaded
  // and the "after" blocks stay at zero, except for bounds that do not change.
  const bool post_loaded = !rep;
  const std::int32_t totcol = static_cast<std::int32_t>(cl.xnenv.size());
  auto counts = [](FArrayView<std::int32_t, 1> a) { return I4View(a.data(), {FBounds{1, a.size()}}); };
  const I4View cvcncp = in(vqinc1::cvcncp);

  // Closure characters from the lists.
  if (act == Action::acc || (end_step && kstep == 1)) {
    // Turns the lists of exogenous and shocked components into one letter per column. The closure
    // check of the first step and the state tests look up single columns, so this has to come
    // before the loop.
    ssltc('x', 'n', counts(cl.excmp), I4View(cl.exlst.data(), {FBounds{1, cl.exlst.size()}}), cvcncp, totcol,
          vqinc1::numcvc, cl.mmlist, totcol, 1, cl.xnenv, errmes);
    ssltc('y', 'n', counts(cl.shcomp), I4View(cl.shlst.data(), {FBounds{1, cl.shlst.size()}}), cvcncp, totcol,
          vqinc1::numcvc, cl.mmlist, totcol, 1, cl.shenv, errmes);
  }
  vqcomp::cp_state_store(errmes);
  bool wrsmei = false;
  // With a single subinterval and no automatic accuracy, the end of the subinterval brings no
  // summary, and wrsmei stays false.
  if (act == Action::end_subint && (nsint > 1 || autacc)) {
    say("\\\\n Summary of state changes after accurate\\\\n   run for this subinterval:\\\\n");
    wrsmei = true;
  } else if (act == Action::end) {
    say("\\\\n Summary of state changes over whole simulation:\\\\n");
  } else if (rep) {
    say("\\\\n In order to analyse this singularity problem, you may need\\\\n  to know the effective closure.");
    say(" Because complementarity state changes affect this, below\\\\n  we list the pre-step states for all "
        "complementarities.\\\\n");
  }

  // One flag serves the state tests of all complementarities. It lives outside the loop because
  // the decision at the end of the function reads it.
  bool cpacpr = false;
  // Offset of the current complementarity's first state in the shared state letters. Expressions
  // with 3 and 5 components give offsets 0 and 3, and the next complementarity starts at 8.
  std::int32_t cstsk = 0;
  for (std::int32_t k = 1; k <= vqcomp::numcp; ++k) {
    const std::string name(trim_right(vqcomp::cp_name(k)));
    if (act == Action::acc || act == Action::end_subint || act == Action::end)
      say(" [Processing complementarity ", name, ".]");
    const char tp = vqcomp::cp_type(k);
    Bound lb, ub;
    read_bound(k, true, lb, errmes);
    read_bound(k, false, ub, errmes);
    if (failed(errmes)) return;
    const std::int32_t cpvcsn = vqcomp::cpint(vqcomp::cpvcsn, k), cpecsn = vqcomp::cpint(vqcomp::cpecsn, k);
    const std::int32_t cpvlvn = vqcomp::cpint(vqcomp::cpvlvn, k), cpelvn = vqcomp::cpint(vqcomp::cpelvn, k);
    const std::int32_t cpdmvn = vqcomp::cpint(vqcomp::cpdmvn, k);

    // Condensation check.
    auto status = [](std::int32_t v) { return v > 0 ? vcstat(v)(1) : ' '; };
    // A missing variable has a blank status and therefore fails. Status "c" is required because
    // condensed_number would otherwise give 0, which is no valid index for the closure tables used
    // below.
    bool inside = status(cpvlvn) == 'c' && status(cpelvn) == 'c' && status(cpdmvn) == 'c';
    // The levels variable of a bound may also have status "b", in which case its condensed number
    // is 0. The bound-difference variable has no such exception.
    for (const Bound* b : {&lb, &ub})
      if (b->levv) inside = inside && (status(b->levvc) == 'c' || status(b->levvc) == 'b') && status(b->dummy) == 'c';
    if (!inside) {
      say("\\\\n A variable associated with a complementarity is \\\\n    not in the condensed system.");
      return stop("E-Var assoc with complementarity not in condensed", errmes, termination::user_err_id);
    }

    // Dimensions.
    if (csnind(cpvcsn) != csnind(cpecsn)) return stop("E-ADCIM problem", errmes);
    const std::int32_t acdim = csnind(cpecsn);
    const std::vector<std::int32_t> cpsets = coefficient_sets(cpecsn);
    const std::int32_t vsize = coefficient_size(cpvcsn, errmes);
    const std::int32_t esize = coefficient_size(cpecsn, errmes);
    // Unused dimensions have length 1, so the product of the seven sizes is still the component
    // count. The loop limit protects the array when there are more than seven sets; that case is
    // stopped before the state test.
    std::array<std::int32_t, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    for (std::size_t d = 0; d < cpsets.size() && d < 7; ++d) sizes[d] = std::max(ssz(cpsets[d]), 1);
    // Constant bounds keep size 0 and so take no room in the value vectors.
    for (Bound* b : {&lb, &ub})
      if (b->exists && b->kind == 'a') b->size = coefficient_size(b->csno, errmes);

    const std::int32_t cpvcvn = condensed_number(cpvlvn), cpecvn = condensed_number(cpelvn);
    const std::int32_t cpdcvn = condensed_number(cpdmvn);

    // The pre and post vectors: variable, expression, lower and upper bound coefficients.
    const std::int64_t nvec = static_cast<std::int64_t>(vsize) + esize + lb.size + ub.size;
    // Holds at least one element. With 6 variable values, 4 expression values, a lower bound
    // coefficient of 4 and a constant upper bound, the blocks start at 0, 6 and 10 and the length
    // is 14.
    std::vector<double> pre(static_cast<std::size_t>(std::max<std::int64_t>(nvec, 1)), 0.0);
    std::vector<double> pst(pre.size(), 0.0);
    std::vector<double> drcmx(static_cast<std::size_t>(8) * static_cast<std::size_t>(std::max(esize, 1)), 0.0);
    std::vector<float> starr;
    // States are collected for output only at the end of the simulation. For other actions starr
    // stays empty and the state test is told a length of 0.
    if (act == Action::end) starr.assign(static_cast<std::size_t>(esize) * (tp == 'B' ? 10 : 8), 0.0F);
    // The start is an offset from 0, while the called routine counts positions from 1, hence the
    // added 1. The flag updated selects between the current and the updated values of the
    // coefficient.
    auto load = [&](std::vector<double>& into, std::int32_t csno, bool updated, std::int64_t start) {
      xqcuvtvsd(caller, "cs", csno, updated, 0, {}, 1, true, static_cast<std::int64_t>(into.size()), into, start + 1,
                0, {}, 1, errmes);
    };
    const std::int32_t vst = 0, est = vsize;
    lb.prest = lb.pstst = vsize + esize;
    ub.prest = ub.pstst = vsize + esize + lb.size;
    // For the other actions these two blocks of pre stay at zero and are not read, because the
    // values before come from prelev.
    if (own_values) {
      load(pre, cpvcsn, false, vst);
      load(pre, cpecsn, false, est);
    }
    if (post_loaded) {
      load(pst, cpvcsn, true, vst);
      load(pst, cpecsn, true, est);
    }
    for (Bound* b : {&lb, &ub}) {
      if (!b->exists || b->kind != 'a') continue;
      // Bound coefficients are loaded for every action, since a bound that is not a levels
      // variable takes both its before and after values from here.
      load(pre, b->csno, false, b->prest);
      if (b->levv && post_loaded) load(pst, b->csno, true, b->pstst);
    }
    if (failed(errmes)) return;

    // Component maps: the bounds', then the variable's (the one the state test receives).
    if (lb.exists && lb.kind == 'a' && !component_map(name, "Lower Bound", lb.csno, cpsets, esize, mmcomp, lb.map, errmes))
      return;
    if (ub.exists && ub.kind == 'a' && !component_map(name, "Upper Bound", ub.csno, cpsets, esize, mmcomp, ub.map, errmes))
      return;
    std::vector<std::int32_t> cmpwk1;
    // The variable may range over larger sets than the complementarity, so this map picks out the
    // components that take part. It is reused for the closure check and handed to the state test.
    if (!component_map(name, "Variable", cpvcsn, cpsets, esize, mmcomp, cmpwk1, errmes)) return;

    // The component vector: eight blocks of esize values.
    const FArrayView<double, 1> rcmemx = rw(drcmx);
    // Blocks 0 to 3 hold variable before, expression before, variable after and expression after;
    // blocks 4 to 7 hold lower before, upper before, lower after and upper after. With esize 4,
    // component 2 of the upper bound before is element 5*4+1 = 21.
    const auto drc = static_cast<std::int32_t>(drcmx.size());
    // Takes the values from the levels in prelev instead of the loaded vectors. The expression is
    // passed with compress false because its own sets define the component order, so nothing has
    // to be picked out.
    auto from_levels = [&](std::int32_t csno, bool compress, const std::vector<std::int32_t>& map, std::int32_t block) {
      xqcplv(csno, compress, esize, mmlval, prelev, drc, rcmemx, block * esize, mmncs, in(csdif), mmnvc, numvc, vcstat,
             in(ncp), in(vclev), mmcomp, in(map), errmes);
    };
    // Without a map the components are copied in order. With start 6 and a map entry of 5, the
    // value comes from element 6+5-1 = 10 of the vector.
    auto from_vector = [&](const std::vector<double>& vec, std::int32_t start, const std::vector<std::int32_t>* map,
                           std::int32_t block) {
      for (std::int32_t i = 1; i <= esize; ++i)
        drcmx[static_cast<std::size_t>(block * esize + i - 1)] =
            vec[static_cast<std::size_t>(start + (map ? (*map)[static_cast<std::size_t>(i - 1)] : i) - 1)];
    };
    if (own_values) {
      from_vector(pre, vst, &cmpwk1, 0);
      from_vector(pre, est, nullptr, 1);
    } else {
      from_levels(cpvcsn, true, cmpwk1, 0);
      from_levels(cpecsn, false, cmpwk1, 1);
    }
    if (post_loaded) {
      from_vector(pst, vst, &cmpwk1, 2);
      from_vector(pst, est, nullptr, 3);
    }
    for (std::int32_t side = 0; side < 2; ++side) {
      Bound& b = side == 0 ? lb : ub;
      if (!b.exists || b.kind != 'a') continue;
      if (csdif(b.csno) < 0)
        return stop(side == 0 ? "E-Unexpected CSDIF for lower bound" : "E-Unexpected CSDIF for upper bound", errmes);
      const std::int32_t before = 4 + side, after = 6 + side;
      // This bound does not change in the simulation, so the same values fill both its blocks,
      // even when no updated values were loaded.
      if (!b.levv) {
        from_vector(pre, b.prest, &b.map, before);
        from_vector(pre, b.prest, &b.map, after);
        continue;
      }
      if (own_values) {
        from_vector(pre, b.prest, &b.map, before);
      } else {
        from_levels(b.csno, true, b.map, before);
      }
      if (post_loaded) from_vector(pst, b.pstst, &b.map, after);
    }
    if (failed(errmes)) return;

    // Closure check at the first step.
    if (end_step && kstep == 1) {
      std::int32_t nx = 0, nex = 0, nsh = 0;
      // colbfc gives the number of columns before a variable, so 20 with map entry 5 means column
      // 25. Only the mapped components of the variable must be endogenous; for the expression and
      // the dummy variable all components are checked.
      for (std::int32_t i = 1; i <= esize; ++i) nx += cl.xnenv(vqinc1::colbfc(cpvcvn) + cmpwk1[static_cast<std::size_t>(i - 1)]) != 'n';
      for (std::int32_t i = 1; i <= vqinc1::cvcncp(cpecvn); ++i) nex += cl.xnenv(vqinc1::colbfc(cpecvn) + i) != 'n';
      for (std::int32_t i = 1; i <= vqinc1::cvcncp(cpdcvn); ++i) nsh += cl.shenv(vqinc1::colbfc(cpdcvn) + i) == 'y';
      if (nx > 0)
        say("\\\\n %% Complementarity ", name, ". All components of the\\\\n  variable ", vqinc1::cvcnam(cpvcvn).trimmed(),
            " relevant to this complementarity must be endogenous.\\\\n However, ", decimal_text(nx),
            " such components are exogenous.");
      if (nex > 0)
        say("\\\\n %% Complementarity ", name, ". All components of the\\\\n  complementarity expression variable ",
            vqinc1::cvcnam(cpecvn).trimmed(), " must be endogenous.\\\\n However, ", decimal_text(nex),
            " components are exogenous.");
      if (nsh > 0)
        say("\\\\n %% Complementarity ", name, ". No components of the\\\\n  complementarity dummy variable ",
            vqinc1::cvcnam(cpdcvn).trimmed(), " can be shocked.\\\\n However, ", decimal_text(nsh),
            " components are shocked.");
      // Stops only after all three counts have been reported, so the user sees every kind of
      // closure problem in one run.
      if (nx + nex + nsh > 0)
        return stop("E-Problem with closure/shocks and complementarities", errmes, termination::user_err_id);
    }
    if (acdim > 7) return stop("E-XQCPS1 is not implemented for ACDIM>7", errmes);

    // The state test.
    Cps1Complementarity cp;
    cp.cpname = vqcomp::cp_name(k);
    cp.cpno = k;
    cp.numcp = vqcomp::numcp;
    cp.cptp = tp;
    // A missing bound is presented as a constant of 0, so these fields always hold a known kind.
    // Whether the bound exists must be read from cptp.
    cp.cplbtp = lb.exists ? lb.kind : 's';
    cp.cpubtp = ub.exists ? ub.kind : 's';
    cp.cpstlv = lb.constant;
    cp.cpstuv = ub.constant;
    cp.lblevv = lb.levv;
    cp.lbcvn = lb.cvn;
    cp.ldcvn = lb.dcvn;
    cp.ublevv = ub.levv;
    cp.ubcvn = ub.cvn;
    cp.udcvn = ub.dcvn;
    cp.cpvcsn = cpvcsn;
    cp.cpecsn = cpecsn;
    cp.cpvcvn = cpvcvn;
    cp.cpecvn = cpecvn;
    cp.cpdcvn = cpdcvn;
    cp.cpvcnm = csnam(cpvcsn).view();
    cp.cpvltp = vctp(cpvlvn)(1);
    cp.cpeltp = vctp(cpelvn)(1);
    cp.cpepst = 0.0F;
    Cps1Values v;
    v.dims = v.sizes = sizes;
    const double* blocks = drcmx.data();
    const auto at = [&](std::int32_t b) { return blocks + static_cast<std::ptrdiff_t>(b) * esize; };
    // These pointers lead straight into drcmx, which must not be resized or released before the
    // state test returns.
    v.c1pre = at(0), v.e1pre = at(1), v.c1pst = at(2), v.e1pst = at(3);
    v.lbpre = at(4), v.ubpre = at(5), v.lbpst = at(6), v.ubpst = at(7);
    Cps1System sys;
    sys.mmncvc = vqinc1::mmncvc;
    sys.numcvc = vqinc1::numcvc;
    sys.cvcncp = cvcncp;
    sys.colbfc = in(vqinc1::colbfc);
    sys.excmp = cl.excmp, sys.endcmp = cl.endcmp, sys.shcomp = cl.shcomp;
    sys.cvcnam = vqinc1::cvcnam;
    sys.cvcnin = in(vqinc1::cvcnin);
    sys.dcvcsn = vqinc1::dcvcsn;
    sys.cvcstn = in(vqinc1::cvcstn);
    sys.mmnst = mmnst;
    sys.stelst = stelst;
    sys.ssz = in(ssz);
    sys.elad = in(stadd);
    sys.mmel = vqinc3::mmel;
    sys.stel = vqinc3::stel;
    sys.mmncol = totcol;
    sys.xnenv = cl.xnenv, sys.shenv = cl.shenv;
    sys.dshock = cl.mmshk;
    sys.tshock = cl.tshock;
    sys.shock = cl.shock;
    Cps1Store st;
    st.dcpcst = vqcomp::dcpcst;
    st.cpcst = letters(vqcomp::cpcst);
    st.cstsk = cstsk;
    st.kstep = kstep;
    st.mmcomp = mmcomp;
    st.cmpwk1 = in(cmpwk1);
    st.dstarr = static_cast<std::int32_t>(starr.size());
    st.starr = rw(starr);
    ErrorText test_mes;
    xqcps1(action, cp, v, sys, st, cpacpr, wrsmei, pgdocpsim, vqcomp::cpeactol(k), vqcomp::cpbactol(k), mmdebg, debg,
           test_mes);
    // A warning from the test is kept for the caller in errmes. It does not count as failure, so
    // the loop continues with the next complementarity.
    if (test_mes.view().starts_with("W-")) errmes = test_mes;

    // The state headers of the SLC file.
    if (act == Action::end) {
      // The $CPINFO entries need a dimension of their own in the seven-dimensional header, which
      // leaves room for six sets at most.
      if (acdim == 7) return stop("E-ACDIM=7 so cannot write CPINFO to SLC file", errmes);
      if (wrslc) {
        const std::vector<std::string> info = cpinfo_elements(tp, debg(181) != 0);
        std::vector<std::string_view> stname, stel;
        std::vector<char> elst;
        std::vector<std::int32_t> elad, elno(static_cast<std::size_t>(acdim + 1), 0);
        std::array<std::int64_t, 8> dims{1, 1, 1, 1, 1, 1, 1, 1}, starts{1, 1, 1, 1, 1, 1, 1, 1};
        // The whole element list is copied in its original order, so the addresses from stadd
        // remain valid for the argument sets.
        for (std::int32_t i = 1; i <= vqinc3::mmel && i <= vqinc3::stel.size(); ++i) stel.push_back(vqinc3::stel(i).view());
        for (std::int32_t d = 0; d < acdim; ++d) {
          const std::int32_t s = cpsets[static_cast<std::size_t>(d)];
          stname.push_back(stnam(s).trimmed());
          elst.push_back(stelst(s)(1) == 'k' ? 'k' : 'u');
          elad.push_back(stadd(s));
          dims[static_cast<std::size_t>(d)] = sizes[static_cast<std::size_t>(d)];
        }
        stname.push_back("$CPINFO");
        elst.push_back('k');
        // Must be computed before the new labels are appended. With 100 elements already in the
        // list, the $CPINFO labels start at 101.
        elad.push_back(static_cast<std::int32_t>(stel.size()) + 1);
        for (const std::string& e : info) stel.push_back(e);
        dims[static_cast<std::size_t>(acdim)] = static_cast<std::int64_t>(info.size());
        FixedText<4> header;
        // Pads the number with zeros to three digits: 7 gives C007 and 45 gives C045. The minimum
        // keeps the unsigned pad length from wrapping round for longer numbers.
        header = "C" + std::string(3 - std::min<std::size_t>(3, decimal_text(k).size()), '0') + decimal_text(k);
        FixedText<20> cpname20;
        cpname20 = vqcomp::cp_name(k);
        putheaders::put7re(xqslc1::slcun, header.view(), starr, dims, starts, dims, true, true, acdim + 1, name, true, acdim + 1,
               stname, elst, elno, elad, static_cast<std::int32_t>(stel.size()), stel,
               "Complementarity " + std::string(cpname20.view()), false, errmes);
        if (failed(errmes)) return;
      }
    }
    cstsk += ncp(cpelvn);
  }

  // What the action asks of the whole set.
  if (act == Action::acc) {
    // Recounts the flags and derives the lists from them, so counts, lists and letters agree again
    // after the state tests. The column counter c is not reset between variables: with 2 and 3
    // components and flags x n, x x n, the counts for 'x' are 1 and 2. The counts must be ready
    // before ssctl, which receives them.
    auto rebuild = [&](char ch, FArrayView<std::int32_t, 1> cnt, FArrayView<std::int32_t, 1> list, std::int32_t& total,
                       FArrayView<char, 1> flags) {
      for (std::int32_t v = 1, c = 0; v <= vqinc1::numcvc; ++v) {
        cnt(v) = 0;
        for (std::int32_t j = 1; j <= vqinc1::cvcncp(v); ++j) cnt(v) += flags(++c) == ch ? 1 : 0;
      }
      ssctl(ch, totcol, 1, FlagsIn(flags.data(), {FBounds{1, flags.size()}}), vqinc1::numcvc, cvcncp,
            vqinc1::numcvc, 0, counts(cnt), cl.mmlist, "MMLIST", 0, list, total, errmes);
    };
    rebuild('x', cl.excmp, cl.exlst, *cl.texlst, cl.xnenv);
    rebuild('n', cl.endcmp, cl.endlst, *cl.tndlst, cl.xnenv);
    rebuild('y', cl.shcomp, cl.shlst, *cl.tshlst, cl.shenv);
    kqrew(swkun, errmes);
    FixedText<4> tag;
    // The unit has to stand at the SHCI header before the shocks are written, so that the values
    // in cl.shock go to that place.
    posfil(swkun, "SHCI", std::span<char>(tag.data(), 4), errmes);
    wr1r1b(swkun, cl.mmshk, std::span<const float>(cl.shock.data(), static_cast<std::size_t>(cl.mmshk)), 1, *cl.tshock,
           mmrlr, "    ", errmes);
  } else if (rep) {
    say("\\\\n End of pre-step state information which you may need\\\\n  in order to analyse this singularity "
        "problem.");
    say("\\\\n ** Earlier fatal error because LHS matrix is singular.");
    say(" Search the LOG file from the top looking for ", "\"singular\"",
        " in\\\\n  order to find the start of this very long error message. **\\\\n");
  } else if (act == Action::end && wrslc) {
    // All state headers have been written by now, so the file can be closed. It is marked as kept
    // only on the path that does not delete it, and as no longer open on both.
    if (xqslc2::delnewslc) {
      say("Closing and deleting new SLC file");
      clseq(xqslc1::slcun, "delete", errmes);
    } else {
      kqfnrp("SLC file", xqslc1::slcun, errmes);
      clnwhf(xqslc1::slcun, "keep", errmes);
      xqslc1::kpslc = true;
    }
    xqslc1::slcop = false;
  }

  // The decision on problems.
  if (!cpacpr || (act != Action::end && act != Action::end_subint)) return;
  const std::string statement = "\"complementarity do_approx_run = no ;\"";
  // This comes first, so with automatic accuracy the problems lead to a retry rather than a stop:
  // cpsiok tells the caller that this subinterval did not work, and errmes is left as it is.
  if (autacc) {
    cpsiok = false;
    // For an accurate simulation cpsbef decides the outcome: when set, the problem is a user error
    // that stops the run; otherwise the run goes on with a "W-" message.
    say("\\\\n [Because of errors reported earlier, will reduce subinterval length.]\\\\n");
  } else if (pgdocp && cplog6::cpsbef) {
    say("\\\\n %% Stopping because of errors reported earlier\\\\n    with the accurate complementarity simulation.");
    if (xqlg1::kpsln) say("\\\\n  [Keeping Solution file to help you anlayse the problem.]");
    stop("E-Problem with accurate simulation", errmes, termination::user_err_id);
  } else if (pgdocp) {
    say("\\\\n %%WARNING. Not stopping despite errors noted earlier\\\\n    with the accurate complementarity simulation.");
    termination::kqwrn("in", 1, "accuracy");
    errmes = "W-Problem with accurate simulation";
  } else if (cplog6::cpsbef) {
    say("\\\\n %% Stopping because of complementarity variable bound problem or state changes reported earlier.");
    // The advice to remove the statement is given only when cpalsc is false. With it set, the run
    // stops with a plain failure message.
    if (cpalsc) return stop("E-Complementarity simulation has not worked", errmes, termination::user_err_id);
    say("\\\\n \\\\n %% You should remove the statement\\\\n   ", statement,
        "\\\\n    from your Command file and then rerun the simulation.");
    stop("E-Need to do approx and accurate runs", errmes, termination::user_err_id);
  } else {
    say("\\\\n\\\\%\\\\%WARNING Not stopping despite the complementarity variable bound or state changes noted earlier.");
    if (!cpalsc)
      say("\\\\n%% Maybe you should remove the statement'\\\\n   ", statement,
          "\\\\n    from your Command file and then rerun the simulation.");
    // The warning is registered as well as returned, so it is on record even if the caller does
    // not look at errmes.
    termination::kqwrn("in", 1);
    errmes = "W-Need to do approx and accurate runs";
  }
}
