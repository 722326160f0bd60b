// The per-complementarity state test: states, accuracy, counts, the state-change fraction of a step
// and the step-redo decision.
#include "solver/complementarity/state_test.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "base/text/kq_words.hpp"
#include "solver/complementarity/run_records.hpp"

namespace xqcps1_counts {
// Clears the state matrix of the last call as well as the three counters that otherwise run over a
// whole sequence of complementarities.
void reset_for_tests() {
  states = {};
  nstch = npstdf = nbnder = 0;
}
}  // namespace xqcps1_counts

namespace {

enum class Action { acc, end_step, end_subint, end, rep_states };

// The state of gap g against the bounds of a complementarity of type tp.
int state_of(char tp, double g, float l, float u) {
  // Equality with a bound belongs to state 2. With l = 0 and u = 10, a gap of -3 gives state 1,
  // gaps of 0 and 10 give state 2, and 12 gives state 3. A type with one bound has two states
  // only, and the bound it lacks is not read.
  if (tp == 'L') return static_cast<double>(l) > g ? 1 : 2;
  if (tp == 'U') return static_cast<double>(u) >= g ? 2 : 3;
  if (static_cast<double>(l) > g) return 1;
  return g <= static_cast<double>(u) ? 2 : 3;
}

// One side's values of a component and its state with its accuracy.
struct Side {
  float x = 0.0F, e = 0.0F, l = 0.0F, u = 0.0F;
  double g = 0.0;
  int state = 0;
  float adf = 0.0F;  // difference from the expected value
  bool accurate = false;
  // Must run after x, e and the bounds are filled in. Each state has one value that should be met:
  // x on the lower bound in state 1, e at zero in state 2, x on the upper bound in state 3. adf is
  // the distance from it, so state 2 is judged by etol and the other two by btol.
  void evaluate(char tp, float btol, float etol) {
    // The subtraction is done on the float values and only its result is widened, so the gap
    // carries single-precision rounding into the state test and into the step fraction.
    g = static_cast<double>(x - e);
    state = state_of(tp, g, l, u);
    adf = state == 1 ? std::fabs(x - l) : state == 2 ? std::fabs(e) : std::fabs(x - u);
    accurate = adf <= (state == 2 ? etol : btol);
  }
};

std::string int_text(std::int32_t i) { return m_str::s2c(m_str::str_from_int(i)); }
std::string real_text(float r) { return m_str::s2c(m_str::str_from_re(r)); }
// A non-negative count as kqpitc writes it.
std::string count_text(std::int32_t n) {
  FixedText<12> text;
  std::int32_t len = 0;
  ErrorText e;
  kqpitc(n, text_out(text), len, e);
  return std::string(text.view().substr(0, static_cast<std::size_t>(len)));
}

// Leaves the text in errmes as well as reporting it, because callers return straight after this
// and xqcps1 ends its component loop when it finds a text starting with "E-".
void stop_as(std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQCPS1", errmes.view(), type);
}

// The places in the shock list at which the accurate run's new shocks of the complementarity
// variable, the expression and the two bound-difference variables go (0: no such variable).
struct AccPointers {
  // Both arrays are indexed by Which, so the order of the list that xqcps1 assigns to cvn must
  // stay variable, expression, lower difference, upper difference.
  std::array<std::int32_t, 4> cvn{};  // their condensed-variable numbers
  std::array<std::int32_t, 4> pos{};
};
enum Which : std::size_t { variable = 0, expression = 1, lower_diff = 2, upper_diff = 3 };

// A shock taking a value from `from` to target t: a percentage change or (not pct) a change.
// diff is t - from as the caller forms it.
double shock_to(bool pct, float t, float from, double diff, std::string_view divzero, ErrorText& errmes) {
  // The order of the tests matters for a percentage change. Equal values are handled first, so 0
  // to 0 gives no shock instead of an error; a zero target gives exactly -100; only then is a zero
  // start an error, since no percentage change leads away from zero. From 4 to 5 the result is 100
  // * 1 / 4 = 25. After the error the returned 0.0 is no real shock, so the caller must look at
  // errmes.
  if (!pct) return diff;
  if (t == from) return 0.0;
  if (t == 0.0F) return -100.0;
  if (from == 0.0F) {
    stop_as(divzero, termination::user_err_id, errmes);
    return 0.0;
  }
  return 100.0 * diff / static_cast<double>(from);
}

// Component k at the start of the accurate run: its state from the approximate run into the store,
// the dummy endogenous, and one variable exogenous and shocked so that the component stays in that
// state; the new shock enters the shock list in column order.
void accurate_run_closure(const Cps1Complementarity& cp, Cps1System& sys, Cps1Store& st, AccPointers& ptr,
                          std::int32_t k, const Side& pre, const Side& pst, ErrorText& errmes) {
  // The state is kept as the digit '1', '2' or '3'. The "end-subint" call reads it back from the
  // same place as the approximate run's state, so cstsk must be the same for this complementarity
  // in both calls.
  st.cpcst(st.cstsk + k) = static_cast<char>('0' + pst.state);
  // colbfc gives the number of columns before a condensed variable, so adding the one-based
  // component gives its column. The complementarity variable may have more components than the
  // complementarity, hence its component comes from cmpwk1 instead of k.
  const std::int32_t dpos = sys.colbfc(cp.cpdcvn) + k;
  const std::int32_t epos = sys.colbfc(cp.cpecvn) + k;
  const std::int32_t vpos = sys.colbfc(cp.cpvcvn) + st.cmpwk1(k);
  // The swap below assumes an exogenous dummy and an endogenous variable and expression. Starting
  // from another closure would put the exogenous and endogenous counts out of step with the column
  // flags.
  if (sys.xnenv(dpos) != 'x')
    return stop_as(std::string("E-Unexpected DPOS value ") + sys.xnenv(dpos), termination::prog_err_id, errmes);
  if (sys.xnenv(vpos) != 'n' || sys.xnenv(epos) != 'n')
    return stop_as(std::string("E-Unexpected VPOS/EPOS value ") + sys.xnenv(vpos) + " " + sys.xnenv(epos),
                   termination::prog_err_id, errmes);
  // First half of a swap: the dummy column becomes endogenous here and the column of W becomes
  // exogenous further down, so the total number of endogenous columns is the same after each
  // component.
  sys.xnenv(dpos) = 'n';
  --sys.excmp(cp.cpdcvn);
  ++sys.endcmp(cp.cpdcvn);
  if (sys.shenv(dpos) == 'y')
    return stop_as("E-Expect no shock in approx run to dummy variable", termination::user_err_id, errmes);
  if (cp.ldcvn > 0 && sys.shenv(sys.colbfc(cp.ldcvn) + k) == 'y')
    return stop_as("E-Expect no shock in approx run to lower-bound-diff", termination::user_err_id, errmes);
  if (cp.udcvn > 0 && sys.shenv(sys.colbfc(cp.udcvn) + k) == 'y')
    return stop_as("E-Expect no shock in approx run to upper-bound-diff", termination::user_err_id, errmes);

  // The variable W made exogenous and shocked, its column and the shock.
  Which w = variable;
  std::int32_t col = vpos;
  double value = 0.0;
  // True when the bound is a levels variable whose own component k is endogenous. Such a bound can
  // move during the accurate run, so its final value is not known beforehand and x cannot simply
  // be shocked to it.
  auto bound_diff = [&](bool levv, std::int32_t bcvn) {
    return levv && bcvn > 0 && sys.xnenv(sys.colbfc(bcvn) + k) == 'n';
  };
  // Reads the start value from before the simulation, because the accurate run begins again from
  // there and not from the result of the approximate run.
  auto to_variable = [&](float t) {
    value = shock_to(cp.cpvltp == 'p', t, pre.x, static_cast<double>(t) - static_cast<double>(pre.x),
                     "E-Division by zero getting Comp Var shock", errmes);
  };
  if (pst.state == 1) {
    if (bound_diff(cp.lblevv, cp.lbcvn)) {
      w = lower_diff;
      col = sys.colbfc(cp.ldcvn) + k;
      // The shock is the change that brings x - l to zero, wherever l itself ends. With x = 5 and
      // l = 2 before, the difference is 3 and the shock is 2 - 5 = -3. The upper bound is treated
      // in the same way.
      value = static_cast<double>(pre.l - pre.x);
    } else {
      to_variable(pst.l);
    }
  } else if (pst.state == 3) {
    if (bound_diff(cp.ublevv, cp.ubcvn)) {
      w = upper_diff;
      col = sys.colbfc(cp.udcvn) + k;
      value = static_cast<double>(pre.u - pre.x);
    } else {
      to_variable(pst.u);
    }
  } else {
    // In state 2 the expression is the one held fixed: it is taken from its starting value to the
    // target cpepst, and the variable stays endogenous.
    w = expression;
    col = epos;
    const float diff = cp.cpepst - pre.e;
    value = shock_to(cp.cpeltp == 'p', cp.cpepst, pre.e, static_cast<double>(diff),
                     "E-Division by zero getting Comp Exp shock", errmes);
  }
  // A failed percentage shock leaves here before W's flags, its counts or the shock list are
  // touched.
  if (errmes.view().starts_with("E-")) return;
  const std::int32_t wcvn = ptr.cvn[w];
  sys.xnenv(col) = 'x';
  sys.shenv(col) = 'y';
  ++sys.excmp(wcvn);
  --sys.endcmp(wcvn);
  ++sys.shcomp(wcvn);
  // The shift below writes one place beyond the present end of the list, so the room for it is
  // asked for first.
  incpar(*sys.tshock + 1, sys.dshock, "MMSHK", errmes);
  const std::int32_t p = ptr.pos[w];
  // Runs from the end downwards so that no shock is overwritten before it has been moved. With 5
  // shocks and p = 3, places 5, 4 and 3 move to 6, 5 and 4, and place 3 is free for the new value.
  for (std::int32_t i = *sys.tshock; i >= p; --i) sys.shock(i + 1) = sys.shock(i);
  sys.shock(p) = static_cast<float>(value);
  ++*sys.tshock;
  // The next component that shocks the same variable goes directly behind this one.
  ++ptr.pos[w];
  // Variables with a higher condensed number have their shocks later in the list, so their
  // insertion places move up by one too. Those with a lower number lie before the insertion and
  // stay.
  for (std::size_t i = 0; i < 4; ++i)
    if (i != w && ptr.cvn[i] > 0 && ptr.cvn[i] > wcvn) ++ptr.pos[i];
}

// Closeness marks of the values after: for each state the type has whose condition holds, "a" when
// it is the state after and "c" otherwise.
std::array<char, 3> closeness(char tp, const Side& pst, float btol, float etol) {
  // The mark "n" means that the type lacks the state or that its condition fails. A state after
  // that is not itself accurate therefore gets no "a". For type B with x on the lower bound, e
  // within etol and state 1 after, the marks are a, c, n.
  std::array<char, 3> m{'n', 'n', 'n'};
  const bool holds[3] = {std::fabs(pst.x - pst.l) <= btol, std::fabs(pst.e) <= etol, std::fabs(pst.x - pst.u) <= btol};
  for (int t = 1; t <= 3; ++t) {
    if ((t == 1 && tp == 'U') || (t == 3 && tp == 'L')) continue;
    if (holds[t - 1]) m[static_cast<std::size_t>(t - 1)] = t == pst.state ? 'a' : 'c';
  }
  return m;
}

// The bound tests, the state report and the bound reports of one component at the end of a
// subinterval (subint) or of the simulation.
void end_checks(bool subint, const Cps1Complementarity& cp, const std::string& name, const std::string& elems,
                const Side& pre, const Side& pst, const std::array<char, 3>& marks, char& stored, bool pgdocpsim,
                float t, bool& cpacpr, ErrorText& errmes) {
  const std::string stpst = int_text(pst.state);
  bool report_state = false;
  std::string other;
  if (subint) {
    if (!pst.accurate) {
      kq_output::kq_to_out('t', 0, " %%WARNING for Complementarity ", name, elems, ":\\\\n   Post-sim state ", stpst,
                           " is not very accurate.\\\\n   [Difference from expected value is ", real_text(pst.adf),
                           ".]");
      termination::kqwrn("in", 1, "accuracy");
      // A "W-" text does not end the run through the components; only texts starting with "E-" do.
      errmes = "W-At least one post-sim state not very accurate";
    }
    // The digit must have been stored by an earlier "acc" call. The test also protects the index
    // into marks, which is formed from it.
    if (stored != '1' && stored != '2' && stored != '3')
      return stop_as("E-Unexpected APRPST value", termination::prog_err_id, errmes);
    const int aprpst = stored - '0';
    other = int_text(aprpst);
    if (pst.state != aprpst) {
      // Both states hold within tolerance, as when x lies on its lower bound while e is almost
      // zero, so states 1 and 2 describe the same point. This is information only: it is not
      // counted in npstdf, and the return passes over the bound tests below as well.
      if (marks[static_cast<std::size_t>(pst.state - 1)] == 'a' && marks[static_cast<std::size_t>(aprpst - 1)] == 'c') {
        kq_output::kq_to_out('t', 0, " %\\INFORMATION. Complementarity ", name, elems, ": State ", stpst,
                             " after\\\\n   accurate simulation is different from state ", other,
                             " after\\\\n    approx run, but states are sufficiently close to be ok.");
        return;
      }
      report_state = true;
    }
  } else {
    other = int_text(pre.state);
    // At the end of the whole simulation the comparison is with the state before it, and a
    // difference is not reported when pgdocpsim is set.
    report_state = pre.state != pst.state && !pgdocpsim;
  }
  const bool has_lower = cp.cptp != 'U';
  const bool has_upper = cp.cptp != 'L';
  bool low = false, high = false;
  if (has_lower) {
    // The tolerance is relative to the bound and widens the permitted range whatever the sign.
    // With t = 0.01 a lower bound of 100 gives a limit of 99, and -100 gives -101. A zero bound
    // has no relative size, so t is used as an absolute amount and the limit is -0.01.
    const float limit = pst.l > 0.0F ? pst.l * (1.0F - t) : pst.l < 0.0F ? pst.l * (1.0F + t) : -t;
    low = pst.x < limit;
  }
  if (has_upper) {
    // The mirror image of the lower limit: with t = 0.01, an upper bound of 100 gives 101, -100
    // gives -99 and 0 gives 0.01.
    const float limit = pst.u > 0.0F ? pst.u * (1.0F + t) : pst.u < 0.0F ? pst.u * (1.0F - t) : t;
    high = pst.x > limit;
  }
  if (report_state) {
    if (subint) {
      kq_output::kq_to_out('t', 0, " %% Complementarity ", name, elems, ": State ", stpst,
                           " after accurate\\\\n   simulation is different from state ", other,
                           " after approx\\\\n    run (so complementarity simulation has not worked).\\\\n ");
    } else {
      kq_output::kq_to_out('t', 0, " %% Complementarity ", name, elems, ": Post-sim state ", stpst,
                           "\\\\n   is different from pre-sim state ", other,
                           "\\\\n    so complementarity simulation has not worked.\\\\n ");
    }
    ++xqcps1_counts::npstdf;
    // Besides informing the caller, this flag makes xqcps1 print the state summary at "end-subint"
    // even without wrsmei. It stays set for the later complementarities until a new sequence
    // begins.
    cpacpr = true;
  }
  const std::string vname = std::string(trim_right(cp.cpvcnm)) + elems;
  // Shared by both bounds, which are tested independently of the state report, so one component
  // can add to npstdf and to nbnder.
  auto bound_report = [&](std::string_view which, float bound) {
    kq_output::kq_to_out('t', 0, " %% Complementarity ", name, ": Value of complementarity variable\\\\n   ", vname,
                         subint ? " after accurate simulation is " : " after simulation is ", real_text(pst.x), which,
                         real_text(bound),
                         subint ? "\\\\n    (so complementarity simulation has not worked).\\\\n "
                                : "\\\\n    so complementarity simulation has not worked.\\\\n ");
    ++xqcps1_counts::nbnder;
    cpacpr = true;
  };
  if (low) bound_report(".\\\\n  This is lower than specified lower bound of ", pst.l);
  if (high) bound_report(".\\\\n  This is larger than specified upper bound of ", pst.u);
}

// Component k's columns of the information array: states, variable, expression and bounds before
// and after, or under debug switch 181 all values before, the state before, all after, the state after.
void store_information(FArrayView<float, 1> starr, std::int32_t ncomp, std::int32_t k, bool has_lower, bool has_upper,
                       bool debug181, const Side& pre, const Side& pst) {
  std::vector<float> cols;
  auto stf = [](int s) { return static_cast<float>(s); };
  if (debug181) {
    // Gives x, e, the existing bounds and the state for one side, then the same for the other.
    // That makes 8 columns for one bound and 10 for two, as many as the normal layout, so the size
    // requested in xqcps1 suits both.
    for (const Side* s : {&pre, &pst}) {
      cols.push_back(s->x);
      cols.push_back(s->e);
      if (has_lower) cols.push_back(s->l);
      if (has_upper) cols.push_back(s->u);
      cols.push_back(stf(s->state));
    }
  } else {
    cols = {stf(pre.state), stf(pst.state), pre.x, pst.x, pre.e, pst.e};
    if (has_lower) cols.insert(cols.end(), {pre.l, pst.l});
    if (has_upper) cols.insert(cols.end(), {pre.u, pst.u});
  }
  // The array is filled column by column with ncomp entries each. With ncomp = 3, component 2 of
  // the second column (c = 1) goes to place 2 + 1 * 3 = 5.
  for (std::size_t c = 0; c < cols.size(); ++c) starr(k + static_cast<std::int32_t>(c) * ncomp) = cols[c];
}

// The summary of the state counts of one complementarity.
void state_summary(char tp) {
  const auto& s = xqcps1_counts::states;
  auto n = [&](int i, int j) { return int_text(s[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]); };
  std::array<std::int32_t, 3> total{};
  // Rows are the states before and columns the states after, so summing over the rows gives the
  // numbers in each state after. When nothing has changed these are also the numbers before, which
  // the "no state changes" texts rely on.
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) total[j] += s[i][j];
  auto tot = [&](int j) { return int_text(total[static_cast<std::size_t>(j - 1)]); };
  auto say = [](const auto&... p) { kq_output::kq_to_out('t', 0, p...); };
  auto changed = [&](int i, int j) { return s[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] > 0; };
  if (tp == 'L' || tp == 'U') {
    // A type with one bound uses two neighbouring states, 1 and 2 for a lower bound and 2 and 3
    // for an upper one, so one set of texts serves both.
    const int a = tp == 'L' ? 1 : 2, b = a + 1;
    const std::string ab = int_text(a) + " and " + int_text(b);
    if (changed(a, b) || changed(b, a)) {
      say("  [Are ", n(a, b), " changing from state ", int_text(a), " to state ", int_text(b), ", and\\\\n       ",
          n(b, a), " changing from state ", int_text(b), " to state ", int_text(a), ".]");
      say("  [Are ", n(a, a), " remaining unchanged in state ", int_text(a), ", and\\\\n       ", n(b, b),
          " remaining unchanged in state ", int_text(b), ".]");
      say("  [Total numbers in post-sim states ", ab, " are\\\\n    ", tot(a), " and ", tot(b), " respectively.]");
    } else {
      say("  [Are no state changes.]");
      say("  [Total numbers in pre- and post-sim states ", ab, " are\\\\n    ", tot(a), " and ", tot(b),
          " respectively.]");
    }
    return;
  }
  bool any = false;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) any = any || (i != j && changed(i, j));
  if (any) {
    say("  [Are ", n(1, 2), " changing from state 1 to state 2, and\\\\n       ", n(1, 3),
        " changing from state 1 to state 3.]");
    say("  [Are ", n(2, 1), " changing from state 2 to state 1, and\\\\n       ", n(2, 3),
        " changing from state 2 to state 3.]");
    say("  [Are ", n(3, 1), " changing from state 3 to state 1, and\\\\n       ", n(3, 2),
        " changing from state 3 to state 2.]");
    say("  [Numbers remaining unchanged in states 1,2 and 3 are\\\\n    ", n(1, 1), ", ", n(2, 2), " and ",
        count_text(s[2][2]) + " respectively.]");
    say("  [Total numbers in post-sim states 1,2 and 3 are\\\\n    ", tot(1), ", ", tot(2), " and ",
        count_text(total[2]) + " respectively.]");
  } else {
    say("  [Are no state changes.]");
    say("  [Total numbers in pre- and post-sim states 1,2 and 3 are\\\\n    ", tot(1), ", ", tot(2), " and ",
        count_text(total[2]) + " respectively.]");
  }
}

}  // namespace

double cp_change_fraction(int stpre, int stpst, double dl0, double dl1, double du0, double du1, ErrorText& errmes) {
  // The bound used is that of the state arrived at. A move from state 3 straight to state 1
  // crosses both bounds, and the fraction returned is that of the second crossing, at the lower
  // one. With dl0 = 3 and dl1 = -1 it is 3 / 4 = 0.75.
  if (stpst == 1) {
    if (dl0 - dl1 == 0.0) return errmes = "E-Division by zero 1", 0.0;
    return dl0 / (dl0 - dl1);
  }
  if (stpst == 2) {
    // State 2 is entered across the lower bound from state 1 and across the upper bound from state
    // 3. From state 1 with dl0 = -2 and dl1 = 2 the quotient is 2 / 4 = 0.5, lengthened to about
    // 0.500005.
    const double num = stpre == 1 ? -dl0 : du0;
    const double den = stpre == 1 ? dl1 - dl0 : du0 - du1;
    if (den == 0.0) return errmes = "E-Division by zero 2", 0.0;
    const double quotient = num / den;
    const double fraction = quotient * static_cast<double>(1.00001F);
    // Compared in single precision and written as a negation, so that a NaN quotient is rejected
    // together with zero and negative ones.
    if (!(static_cast<float>(quotient) < static_cast<float>(fraction))) return errmes = "E-STFRA0 problem", 0.0;
    return fraction;
  }
  if (du1 - du0 == 0.0) return errmes = "E-Division by zero 3", 0.0;
  // With du0 = -1 and du1 = 3 the upper bound is reached after 1 / 4 = 0.25 of the step.
  return -du0 / (du1 - du0);
}

// Has to be called for complementarities 1 to numcp in order with the same action: the first call
// resets the counters and the smallest fraction, the calls between add to them, and at "end-step"
// the last one decides on redoing the step. An "E-" text in errmes means the call ended early.
void xqcps1(std::string_view action, const Cps1Complementarity& cp, const Cps1Values& v, Cps1System& sys,
            Cps1Store& st, bool& cpacpr, bool wrsmei, bool pgdocpsim, float cpeactol, float cpbactol, std::int32_t,
            FArrayView<const std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPS1");
  auto stop = [&](std::string_view text) {
    errmes = text;
    termination::error_stop("XQCPS1", errmes.view(), termination::prog_err_id);
  };
  auto on = [&](std::int32_t k) { return debg(k) != 0; };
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
    return stop("E-Unexpected ACTION");
  }
  const bool end_step = act == Action::end_step;
  const bool rep = act == Action::rep_states;
  // Which bounds exist, and their kinds: anything else is not a complementarity of this program.
  const char tp = cp.cptp;
  if (tp != 'L' && tp != 'U' && tp != 'B') return stop("E-Unexpected complementarity type");
  const bool has_lower = tp != 'U';
  const bool has_upper = tp != 'L';
  if ((has_lower && cp.cplbtp != 's' && cp.cplbtp != 'a') || (has_upper && cp.cpubtp != 's' && cp.cpubtp != 'a'))
    return stop("E-Unexpected complementarity bound kind");

  // Start of a sequence. The error counts and cpacpr are reset only for the two actions that
  // report errors, so the other actions leave earlier results in place.
  if (cp.cpno == 1) {
    xqcps1_counts::nstch = 0;
    if (act == Action::end_subint || act == Action::end) {
      xqcps1_counts::npstdf = xqcps1_counts::nbnder = 0;
      cpacpr = false;
    }
    if (end_step) {
      // The search for the smallest fraction starts from 1.0, the whole step. While a step is
      // being redone the fraction found before is kept, and only the request for another, longer
      // redo is withdrawn.
      if (!cplog2::cprdos) {
        cpdbl1::cpslfr = 1.0;
      } else {
        cplog3::cprds2 = false;
      }
    }
  }
  // Sets not ranged over have size 1, so the product is the number of components, and a
  // complementarity without sets has one.
  std::int32_t ncomp = 1;
  for (std::int32_t s : v.sizes) ncomp *= s;
  {
    // The expression, the dummy and the bound differences are addressed directly by k and must
    // match in size. The variable is reached through cmpwk1 and only needs to be at least as
    // large.
    auto exact = [&](std::int32_t cvn) { return sys.cvcncp(cvn) == ncomp; };
    if (!exact(cp.cpecvn) || !exact(cp.cpdcvn) || (cp.ldcvn > 0 && !exact(cp.ldcvn)) ||
        (cp.udcvn > 0 && !exact(cp.udcvn)) || sys.cvcncp(cp.cpvcvn) < ncomp)
      return stop("E-CVCNCP problem");
  }
  xqcps1_counts::states = {};
  const bool acc = act == Action::acc;
  const bool end_subint = act == Action::end_subint;
  const bool end = act == Action::end;
  // The state store and the information array must hold this complementarity's components.
  if (acc || end_subint) incpar(st.cstsk + ncomp, st.dcpcst, "DCPCST", errmes);
  if (end) incpar(ncomp * (has_lower && has_upper ? 10 : 8), st.dstarr, "DSTARR", errmes);
  AccPointers ptr;
  if (acc) {
    for (std::int32_t i = 1; i <= sys.cvcncp(cp.cpdcvn); ++i)
      if (sys.shenv(sys.colbfc(cp.cpdcvn) + i) == 'y') return stop("E-Dummy variable was shocked in approx sim");
    // The shock list holds one value per shocked column in column order, so a variable's first
    // place is one more than the number of shocked columns before it. If columns 2 and 5 are
    // shocked and 4 columns precede the variable, its place is 2. A missing variable gets 0.
    auto start = [&](std::int32_t cvn) {
      if (cvn <= 0) return 0;
      std::int32_t before = 0;
      for (std::int32_t c = 1; c <= sys.colbfc(cvn); ++c) before += sys.shenv(c) == 'y' ? 1 : 0;
      return before + 1;
    };
    ptr.cvn = {cp.cpvcvn, cp.cpecvn, cp.ldcvn, cp.udcvn};
    for (std::size_t i = 0; i < 4; ++i) ptr.pos[i] = start(ptr.cvn[i]);
  }
  // With switch 186 on, a state counts as accurate only when its expected value is met exactly.
  // The closeness marks and the bound limits are given the unchanged tolerances.
  const float btol = on(186) ? 0.0F : cpbactol;
  const float etol = on(186) ? 0.0F : cpeactol;
  const std::string name(trim_right(cp.cpname));

  // The element list of component k, as the variable's label shows it.
  auto elems = [&](std::int32_t k) {
    FixedText<128> label;
    std::int32_t lchar = 0;
    kqcta2(cp.cpvcvn, st.cmpwk1(k), sys.mmncvc, sys.numcvc, sys.cvcnam, sys.cvcnin, sys.dcvcsn, sys.cvcstn, sys.mmnst,
           sys.stelst, sys.ssz, sys.elad, sys.mmel, sys.stel, ",", true, text_out(label), lchar, errmes);
    const std::string_view vname = trim_right(sys.cvcnam(cp.cpvcvn));
    std::string_view text = label.trimmed();
    return std::string(text.size() > vname.size() ? text.substr(vname.size()) : std::string_view());
  };
  // Offset of component k in the value blocks (first index fastest, within the declared extents).
  auto offset = [&](std::int32_t k) {
    // Splits k - 1 into indices by the set sizes but steps through memory by the declared extents,
    // which may be larger. With sizes 2 and 3 in extents 4 and 3, k = 4 gives indices 1 and 1 and
    // the offset 1 + 1 * 4 = 5.
    std::int64_t rest = k - 1, off = 0, stride = 1;
    for (std::size_t d = 0; d < 7; ++d) {
      off += (rest % v.sizes[d]) * stride;
      rest /= v.sizes[d];
      stride *= v.dims[d];
    }
    return off;
  };
  auto take = [&](Side& s, std::int64_t at, const double* c1, const double* e1, const double* lb, const double* ub) {
    s.x = static_cast<float>(c1[at]);
    s.e = static_cast<float>(e1[at]);
    // The bound array is read only for kind "a"; a constant bound comes from the complementarity
    // itself. A bound the type lacks keeps the value 0, which the state test does not use.
    if (has_lower) s.l = cp.cplbtp == 's' ? cp.cpstlv : static_cast<float>(lb[at]);
    if (has_upper) s.u = cp.cpubtp == 's' ? cp.cpstuv : static_cast<float>(ub[at]);
    s.evaluate(tp, btol, etol);
  };

  for (std::int32_t k = 1; k <= ncomp; ++k) {
    const std::int64_t at = offset(k);
    Side pre, pst;
    std::array<char, 3> marks{'n', 'n', 'n'};
    take(pre, at, v.c1pre, v.e1pre, v.lbpre, v.ubpre);
    if (!rep) take(pst, at, v.c1pst, v.e1pst, v.lbpst, v.ubpst);
    // Listing needs only the values before, so the values after are not read and nothing is
    // counted.
    if (rep) {
      kq_output::kq_to_out('t', 0, " Complementarity ", name, elems(k), ": Pre-step state is ", int_text(pre.state),
                           ".");
      continue;
    }
    // Only the first step is tested, because the values before it are those the simulation starts
    // from.
    if (end_step && st.kstep == 1 && !pre.accurate) {
      kq_output::kq_to_out('t', 0, " %%WARNING for Complementarity ", name, elems(k), ":\\\\n   Pre-sim state ",
                           int_text(pre.state), " is not very accurate.\\\\n   [Difference from expected value is ",
                           m_str::str_from_re(pre.adf), ".]");
      termination::kqwrn("in", 1, "accuracy");
      errmes = "W-At least one pre-sim state not very accurate";
    }
    double fraction = 0.0;
    if (end_step && pre.state != pst.state) {
      // A buffer of its own: errmes may already hold a text of the caller's or a "W-" warning.
      ErrorText fraction_error;
      fraction = cp_change_fraction(pre.state, pst.state, pre.g - static_cast<double>(pre.l),
                                    pst.g - static_cast<double>(pst.l), pre.g - static_cast<double>(pre.u),
                                    pst.g - static_cast<double>(pst.u), fraction_error);
      if (!fraction_error.blank()) return stop(std::string(fraction_error.trimmed()));
      // Keeps the earliest change over all components and complementarities of the step. The NaN
      // test is needed because no comparison with NaN is true, so a NaN would otherwise stay as
      // the minimum. During a redo the fraction is left alone.
      if (!cplog2::cprdos && (fraction < cpdbl1::cpslfr || std::isnan(cpdbl1::cpslfr))) cpdbl1::cpslfr = fraction;
    }
    if (end_subint) marks = closeness(tp, pst, cpbactol, cpeactol);
    ++xqcps1_counts::states[static_cast<std::size_t>(pre.state - 1)][static_cast<std::size_t>(pst.state - 1)];
    if (acc) {
      accurate_run_closure(cp, sys, st, ptr, k, pre, pst, errmes);
      if (errmes.view().starts_with("E-")) return;
    } else if (end_subint || end) {
      // The stored state is passed by reference, but only the "end-subint" branch looks at it.
      end_checks(act == Action::end_subint, cp, name, elems(k), pre, pst, marks, st.cpcst(st.cstsk + k), pgdocpsim,
                 cpbactol, cpacpr, errmes);
      if (errmes.view().starts_with("E-")) return;
      if (end) store_information(st.starr, ncomp, k, has_lower, has_upper, on(181), pre, pst);
    }
    if (pre.state != pst.state) {
      ++xqcps1_counts::nstch;
      if (end_step)
        kq_output::kq_to_out('t', 0, " [Complementarity ", name, elems(k), ":\\\\n   State change from ",
                             int_text(pre.state), " to ", int_text(pst.state), " during this step.\\\\n    Occurs after ",
                             m_str::str_from_re(static_cast<float>(fraction)), " part of the step.]");
      if (cplog1::cpdoap) cplog9::cpstatechthisstep = true;
    }
  }
  if (acc || end || (end_subint && (wrsmei || cpacpr))) state_summary(tp);
  if (!end_step) return;

  // Limited to the first pass of the first step, so a redo does not print the starting numbers
  // again.
  if (st.kstep == 1 && !cplog2::cprdos) {
    std::array<std::int32_t, 3> initially{};
    // Summing a row over all states after gives the number of components that began in that state.
    for (std::size_t i = 0; i < 3; ++i)
      for (std::int32_t n : xqcps1_counts::states[i]) initially[i] += n;
    if (tp == 'L') {
      kq_output::kq_to_out('t', 0, " [Complementarity ", name, ". Numbers initially in states\\\\n  1 and 2 are ",
                           int_text(initially[0]), " and ", int_text(initially[1]), " respectively.]");
    } else if (tp == 'U') {
      kq_output::kq_to_out('t', 0, " [Complementarity ", name, ". Numbers initially in states\\\\n  2 and 3 are ",
                           int_text(initially[1]), " and ", int_text(initially[2]), " respectively.]");
    } else {
      FixedText<12> first;
      std::int32_t len = 0;
      kqpitc(initially[0], text_out(first), len, errmes);
      kq_output::kq_to_out('t', 0, " [Complementarity ", name, ". Numbers initially in states\\\\n  1, 2 and 3 are ",
                           first.view().substr(0, static_cast<std::size_t>(len)), ", ", int_text(initially[1]), " and ",
                           int_text(initially[2]), " respectively.]");
    }
  }
  // The decision below concerns the step as a whole, so it waits until the last complementarity
  // has added its changes and fractions.
  if (cp.cpno != cp.numcp) return;
  if (cplog2::cprdos) {
    // The shortened step was meant to reach just past the state change. If a change was seen, or
    // switch 187 is on, the redo is complete and both flags are cleared. Otherwise cprdos stays
    // set and cprds2 asks for one more pass with a slightly longer step.
    if (xqcps1_counts::nstch > 0 || on(187)) {
      cplog2::cprdos = cplog3::cprds2 = false;
    } else {
      cplog3::cprds2 = true;
      kq_output::kq_to_out('t', 0,
                           "\\\\n No state change when redoing this step.\\\\n Will increase step length slightly and redo "
                           "the step again.");
    }
    return;
  }
  // Very short steps are not redone; switch 189 raises the smallest length from 0.00001 to 0.0001.
  const bool long_enough = cpdbl2::cpslen > static_cast<double>(0.00001F) &&
                           (!on(189) || cpdbl2::cpslen > static_cast<double>(0.0001F));
  // Without a state change the fraction is still 1.0, so no redo is requested. A change in the
  // last thousandth of the step is accepted as it is.
  if (long_enough && cplog5::cprsar && cpdbl1::cpslfr < static_cast<double>(0.999F)) {
    cplog2::cprdos = true;
    cplog3::cprds2 = false;
    // Lengthens the fraction a little so that the redone step passes the change instead of
    // stopping just short of it: 0.4 becomes 0.4001, and 0.4003 when switch 192 adds its part.
    // Switch 183 leaves out the first addition.
    if (!on(183)) cpdbl1::cpslfr += static_cast<double>(0.0001F);
    if (on(192)) cpdbl1::cpslfr += static_cast<double>(0.0002F);
  }
}
