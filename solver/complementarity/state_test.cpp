// The per-complementarity state test: states, accuracy, counts, the state-change fraction of a step
// and the step-redo decision.
#include "solver/complementarity/state_test.hpp"

#include <cmath>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "solver/complementarity/run_records.hpp"

namespace xqcps1_counts {
void reset_for_tests() {
  states = {};
  nstch = npstdf = nbnder = 0;
}
}  // namespace xqcps1_counts

namespace {

enum class Action { acc, end_step, end_subint, end, rep_states };

// The state of gap g against the bounds of a complementarity of type tp.
int state_of(char tp, double g, float l, float u) {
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
  void evaluate(char tp, float btol, float etol) {
    g = static_cast<double>(x - e);
    state = state_of(tp, g, l, u);
    adf = state == 1 ? std::fabs(x - l) : state == 2 ? std::fabs(e) : std::fabs(x - u);
    accurate = adf <= (state == 2 ? etol : btol);
  }
};

std::string int_text(std::int32_t i) { return m_str::s2c(m_str::str_from_int(i)); }

}  // namespace

double cp_change_fraction(int stpre, int stpst, double dl0, double dl1, double du0, double du1, ErrorText& errmes) {
  if (stpst == 1) {
    if (dl0 - dl1 == 0.0) return errmes = "E-Division by zero 1", 0.0;
    return dl0 / (dl0 - dl1);
  }
  if (stpst == 2) {
    const double num = stpre == 1 ? -dl0 : du0;
    const double den = stpre == 1 ? dl1 - dl0 : du0 - du1;
    if (den == 0.0) return errmes = "E-Division by zero 2", 0.0;
    const double quotient = num / den;
    const double fraction = quotient * static_cast<double>(1.00001F);
    if (!(static_cast<float>(quotient) < static_cast<float>(fraction))) return errmes = "E-STFRA0 problem", 0.0;
    return fraction;
  }
  if (du1 - du0 == 0.0) return errmes = "E-Division by zero 3", 0.0;
  return -du0 / (du1 - du0);
}

void xqcps1(std::string_view action, const Cps1Complementarity& cp, const Cps1Values& v, Cps1System& sys,
            Cps1Store& st, bool& cpacpr, bool, bool, float cpeactol, float cpbactol, std::int32_t,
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

  if (cp.cpno == 1) {
    xqcps1_counts::nstch = 0;
    if (act == Action::end_subint || act == Action::end) {
      xqcps1_counts::npstdf = xqcps1_counts::nbnder = 0;
      cpacpr = false;
    }
    if (end_step) {
      if (!cplog2::cprdos) {
        cpdbl1::cpslfr = 1.0;
      } else {
        cplog3::cprds2 = false;
      }
    }
  }
  std::int32_t ncomp = 1;
  for (std::int32_t s : v.sizes) ncomp *= s;
  {
    auto exact = [&](std::int32_t cvn) { return sys.cvcncp(cvn) == ncomp; };
    if (!exact(cp.cpecvn) || !exact(cp.cpdcvn) || (cp.ldcvn > 0 && !exact(cp.ldcvn)) ||
        (cp.udcvn > 0 && !exact(cp.udcvn)) || sys.cvcncp(cp.cpvcvn) < ncomp)
      return stop("E-CVCNCP problem");
  }
  xqcps1_counts::states = {};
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
    if (has_lower) s.l = cp.cplbtp == 's' ? cp.cpstlv : static_cast<float>(lb[at]);
    if (has_upper) s.u = cp.cpubtp == 's' ? cp.cpstuv : static_cast<float>(ub[at]);
    s.evaluate(tp, btol, etol);
  };

  for (std::int32_t k = 1; k <= ncomp; ++k) {
    const std::int64_t at = offset(k);
    Side pre, pst;
    take(pre, at, v.c1pre, v.e1pre, v.lbpre, v.ubpre);
    if (!rep) take(pst, at, v.c1pst, v.e1pst, v.lbpst, v.ubpst);
    if (rep) {
      kq_output::kq_to_out('t', 0, " Complementarity ", name, elems(k), ": Pre-step state is ", int_text(pre.state),
                           ".");
      continue;
    }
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
      if (!cplog2::cprdos && (fraction < cpdbl1::cpslfr || std::isnan(cpdbl1::cpslfr))) cpdbl1::cpslfr = fraction;
    }
    ++xqcps1_counts::states[static_cast<std::size_t>(pre.state - 1)][static_cast<std::size_t>(pst.state - 1)];
    if (pre.state != pst.state) {
      ++xqcps1_counts::nstch;
      if (end_step)
        kq_output::kq_to_out('t', 0, " [Complementarity ", name, elems(k), ":\\\\n   State change from ",
                             int_text(pre.state), " to ", int_text(pst.state), " during this step.\\\\n    Occurs after ",
                             m_str::str_from_re(static_cast<float>(fraction)), " part of the step.]");
      if (cplog1::cpdoap) cplog9::cpstatechthisstep = true;
    }
  }
  if (!end_step) return;

  if (st.kstep == 1 && !cplog2::cprdos) {
    std::array<std::int32_t, 3> initially{};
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
  if (cp.cpno != cp.numcp) return;
  if (cplog2::cprdos) {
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
  const bool long_enough = cpdbl2::cpslen > static_cast<double>(0.00001F) &&
                           (!on(189) || cpdbl2::cpslen > static_cast<double>(0.0001F));
  if (long_enough && cplog5::cprsar && cpdbl1::cpslfr < static_cast<double>(0.999F)) {
    cplog2::cprdos = true;
    cplog3::cprds2 = false;
    if (!on(183)) cpdbl1::cpslfr += static_cast<double>(0.0001F);
    if (on(192)) cpdbl1::cpslfr += static_cast<double>(0.0002F);
  }
}
