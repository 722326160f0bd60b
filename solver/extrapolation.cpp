// Richardson extrapolation of the multi-step results of a subinterval, the judgement of three
// results, the combination with the earlier subintervals and the end-of-subinterval driver.
#include "solver/extrapolation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "solver/extrapolation_report.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Turns the results of two or three multi-step calculations into one value per component and folds
// it into the totals of the earlier subintervals. xqpext drives one column set: xqrext goes
// through the components, and xqrex1 extrapolates each one and, given three results, lets xqtds
// judge them, which may replace the extrapolated value; xqcbs2 then updates endsol. Column set 1
// holds the cumulative results, later sets the subtotals. Components are numbered straight through
// the solved variables, so the component counts must add up to tbcol.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{4};
}

struct Code {
  std::string_view label, meaning;
};
// A code is the entry's position counted from 1, so the order is fixed: the oscillating entries 14
// to 18 stand five places after the monotonic entries 9 to 13, the distance xqtds adds when the
// changes alternate in sign.
constexpr std::array<Code, 18> codes{{
    {"EMA", "Last two results equal to machine accuracy"},
    {"ERA", "Last two results equal to required accuracy"},
    {"XMA", "Three extrapolations equal to machine accuracy"},
    {"XRA", "Three extrapolations equal to required accuracy"},
    {"C0 ", "Confidence that the result is zero"},
    {"FC0", "Fair confidence that the result is zero"},
    {"CX ", "Confidence in the extrapolated result"},
    {"FCX", "Fair confidence in the extrapolated result"},
    {"MVC", "Monotonic, results very close together"},
    {"MN0", "Monotonic, results near zero"},
    {"MC?", "Monotonic, appears to be converging"},
    {"MD?", "Monotonic, but may be diverging"},
    {"MD!", "Monotonic, but appears to be diverging"},
    {"OVC", "Oscillating, but results very close together"},
    {"ON0", "Oscillating, but results near zero"},
    {"OC?", "Oscillating, but appears to be converging"},
    {"OD?", "Oscillating and may be diverging"},
    {"OD!", "Oscillating and appears to be diverging"},
}};

// The step counts as doubles, squared unless the method is Euler's.
std::array<double, 3> step_weights(FArrayView<const std::int32_t, 1> mstsl, std::int32_t n, std::string_view method) {
  std::array<double, 3> w{0.0, 0.0, 0.0};
  const bool euler = method.substr(0, 5) == "euler";
  for (std::int32_t k = 1; k <= n; ++k) {
    const double s = mstsl(k);
    // The error is taken to be inversely proportional to this weight: Euler's falls with the step
    // count, that of the Gragg and midpoint methods with its square. Step counts 2, 4, 6 give 4,
    // 16, 36.
    w[static_cast<std::size_t>(k - 1)] = euler ? s : s * s;
  }
  return w;
}

// Cancels an error proportional to 1/n, where n1 and n2 are weights from step_weights and must
// differ. With weights 4 and 16 and results 2.0 and 1.25 it gives 16/12 * 1.25 - 4/12 * 2.0 = 1.0.
double extrapolate2(double n1, double s1, double n2, double s2) {
  return n2 / (n2 - n1) * s2 - n1 / (n2 - n1) * s1;
}

// The three exception flags as they stand, read without clearing them.
std::array<bool, 4> arith_flags_now() {
  bool isprob = false;
  std::array<char, 80> dsc{};
  ErrorText e;
  kqaprb(false, isprob, dsc, e);
  // Returned as a copy, so that xqtds can compare the shared flags of a later moment with it.
  return m_ieee::flags;
}

// The arithmetic check of component c of solved variable v (the BVC tables of vqinc1); intro leads
// the component's label on the report's second line.
void check_component(std::int32_t v, std::int32_t c, std::string_view context, std::string_view intro, bool& fatal,
                     ErrorText& errmes) {
  using namespace vqinc1;
  const auto in = [](const FArray<std::int32_t, 1>& a) {
    return FArrayView<const std::int32_t, 1>(a.data(), {FBounds{1, a.size()}});
  };
  bool found = false;
  kqapsc(false, v, c, context, intro, numbvc, numbvc, TextArrayView(bvcnam), in(bvcnin), dbvcsn, in(bvcstn),
         jqxqcom1::mmnst, TextArrayView(jqxqcom1::stelst), in(jqxqcom1::ssz), in(jqxqcom1::stadd), vqinc3::mmel,
         TextArrayView(vqinc3::stel), "", ",", false, found, errmes);
  fatal = fatal || found;
}

}  // namespace

std::string_view extrapolation_code_label(std::int32_t code) { return codes.at(static_cast<std::size_t>(code - 1)).label; }
std::string_view extrapolation_code_meaning(std::int32_t code) {
  return codes.at(static_cast<std::size_t>(code - 1)).meaning;
}

// The difference is measured against the size of val2, or of val1 when val2 is zero. Both are
// scaled until the size lies in [1, 10), and the answer is the largest n up to machf with a scaled
// difference below 5 * 10^-n. For 123.4 and 123.5 the difference 0.1 scales to 0.001, which is
// below 0.005 but not below 0.0005, so nfig is 3.
void xqnfa(float val1, float val2, std::int32_t machf, std::int32_t& nfig, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNFA");
  if (val1 == val2) {
    nfig = machf;
    return;
  }
  double r = std::fabs(static_cast<double>(val2 != 0.0F ? val2 : val1));
  double d = std::fabs(static_cast<double>(val2) - static_cast<double>(val1));
  if (d > r) {
    nfig = 0;
    return;
  }
  if (d <= 0.5 * r * std::pow(10.0, -machf)) {
    nfig = machf;
    return;
  }
  // r into [1, 10), d scaled alike.
  std::int32_t steps = 0;
  // Written as a negation so that a NaN, for which r < 10.0 is false, stays in the loop up to the
  // step limit and then takes the warning branch below.
  while (!(r < 10.0) && steps < 1000) {
    r /= 10.0;
    d /= 10.0;
    ++steps;
  }
  if (!(r < 10.0)) {
    nfig = 0;
    if (!errmes.view().starts_with("W-Implied floating point")) {
      termination::kqwrn("in", 1);
      kq_output::kq_to_out('t', 0, "\\\\n %%Warning. Implied floating point overflow detected while extrapolating.");
    }
    errmes = "W-Implied floating point overflow detected in routineXQNFA ";
    return;
  }
  steps = 0;
  while (r < 1.0 && steps < 1000) {
    r *= 10.0;
    d *= 10.0;
    ++steps;
  }
  if (r < 1.0) {
    if (val2 == 0.0F) {
      nfig = machf;
      return;
    }
    double a = std::fabs(static_cast<double>(val1));
    for (std::int32_t k = 0; k < 1000; ++k) {
      a *= 10.0;
      if (a >= 1.0) {
        nfig = 0;
        return;
      }
    }
    nfig = machf;
    return;
  }
  if (machf < 0) {
    nfig = 0;
    return;
  }
  if (d < 5.0 * std::pow(10.0, -machf)) {
    nfig = machf;
    return;
  }
  // Needed for a scaled difference of 5 or more, such as 5.5 against a size of 6, which fails even
  // the test for n = 0.
  nfig = 0;
  for (std::int32_t n = machf - 1; n >= 0; --n)
    if (d < 5.0 * std::pow(10.0, -n)) {
      nfig = n;
      return;
    }
}

// Tries the tests in a fixed order and returns at the first that fits: agreement of the three
// pairwise extrapolations, results near zero, changes in the expected ratio, and last the pattern
// of the raw results. The meaning of nfig changes with it: figures shared by the extrapolations
// for codes 3, 4, 7 and 8, -1 for 5 and 6, and figures shared by the last two results once the
// pattern decides.
void xqtds(std::int32_t, std::int32_t nsol, FArrayView<const std::int32_t, 1> mstsl, float sol1, float sol2,
           float sol3, std::string_view method, std::int32_t machf, std::int32_t reqf, std::int32_t& result,
           std::int32_t& nfig, char vtp, std::int32_t& lnfig, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTDS");
  result = -1;
  if (nsol != 3) stop("XQTDS", "E-Not implemented", errmes);
  const auto [n1, n2, n3] = step_weights(mstsl, 3, method);
  const std::array<float, 3> e{static_cast<float>(extrapolate2(n1, sol1, n2, sol2)),
                               static_cast<float>(extrapolate2(n2, sol2, n3, sol3)),
                               static_cast<float>(extrapolate2(n1, sol1, n3, sol3))};
  // Taken after the extrapolations, and needed because the flags are not cleared: only a flag
  // newly raised by the comparisons in least stops the run.
  const std::array<bool, 4> before = arith_flags_now();
  const auto least = [&](const std::array<float, 3>& x) {
    std::int32_t f12 = 0, f23 = 0, f31 = 0;
    xqnfa(x[0], x[1], machf, f12, errmes);
    xqnfa(x[1], x[2], machf, f23, errmes);
    xqnfa(x[2], x[0], machf, f31, errmes);
    return std::min({f12, f23, f31});
  };
  nfig = least(e);
  lnfig = nfig;
  if (vtp == 'p') {
    std::array<float, 3> lv{};
    // A percentage change e corresponds to a level of 100 + e; halving it leaves relative
    // differences as they are. Changes of 0.1 and 0.3 share no figure, but their values 50.05 and
    // 50.15 agree to 2.
    for (std::size_t i = 0; i < 3; ++i) lv[i] = 50.0F + e[i] / 2.0F;
    lnfig = least(lv);
  }
  {
    bool isprob = false;
    std::array<char, 80> dsc{};
    ErrorText ignored;
    kqaprb(false, isprob, dsc, ignored);
    bool raised = false;  // a flag set now that was clear before
    for (std::size_t k = 1; k <= 3; ++k) raised = raised || (m_ieee::flags[k] && !before[k]);
    if (raised) {
      std::string text(dsc.data(), dsc.size());
      text.erase(text.find_last_not_of(' ') + 1);
      text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
      kq_output::kq_to_out('t', 0, "%% Has been arithmetic problems in XQNFA. PRBDSC=\"", text, "\"");
      // The results judged are those of the user's data and shocks: the user's error, as every
      // arithmetic problem is.
      stop("XQTDS", "E-Arithmetic problems in XQNFA", errmes, termination::user_err_id);
    }
  }
  if (nfig >= machf) {
    result = 3;
    return;
  }
  // A reqf of 0 switches this test off; without the first condition every result would pass it, as
  // nfig is at least 0 here.
  if (reqf > 0 && nfig >= reqf) {
    result = 4;
    return;
  }
  const std::array<float, 3> s{sol1, sol2, sol3};
  const auto all_within = [&](double limit) {
    return std::all_of(s.begin(), s.end(), [&](float x) { return std::fabs(x) <= limit; });
  };
  if (all_within(std::pow(10.0, -(machf + 2)))) result = 5;
  else if (all_within(std::pow(10.0, 1 - machf))) result = 6;
  if (result == 5 || result == 6) {
    // Relative agreement says little this close to zero. The -1 makes the report leave out the
    // figure count and update_agreement ignore it.
    nfig = -1;
    lnfig = machf;
    return;
  }
  const double d1 = static_cast<double>(sol2) - sol1, d2 = static_cast<double>(sol3) - sol2;
  // The ratio d2/d1 expected when the error is proportional to 1/weight. For squared step counts
  // 2, 4, 6 it is 4 * 20 / (36 * 12), about 0.185, so a d2 between about 0.123 and 0.247 times d1
  // gives code 7, and one between 0.074 and 0.296 times d1 gives code 8.
  const double k = n1 * (n3 - n2) / (n3 * (n2 - n1));
  if (d1 != 0.0) {
    const auto within = [&](double lo, double hi) {
      // A negative d1 or k swaps the two bounds, hence the min and max below.
      const double a = lo * k * d1, b = hi * k * d1;
      return d2 >= std::min(a, b) && d2 <= std::max(a, b);
    };
    if (within(2.0 / 3.0, 4.0 / 3.0)) result = 7;
    else if (within(2.0 / 5.0, 8.0 / 5.0)) result = 8;
    if (result == 7 || result == 8) {
      // The changes shrink as expected, yet the extrapolations share no figure, so the case is
      // lowered to 11, for which xqrex1 normally uses the last result.
      if (nfig == 0) result = 11;
      return;
    }
  }
  const bool monotonic = d1 == 0.0 || (d1 > 0.0 && d2 >= 0.0) || (d1 < 0.0 && d2 <= 0.0);
  std::int32_t f12 = 0, f23 = 0;
  xqnfa(sol2, sol3, machf, f23, errmes);
  xqnfa(sol1, sol2, machf, f12, errmes);
  nfig = f23;
  if (f23 >= machf - 1 && f12 >= machf - 1) {
    result = 9;
  } else if (all_within(0.0001)) {
    result = 10;
    lnfig = std::max(lnfig, 5);
  } else if (std::fabs(d1) > std::fabs(d2)) {
    result = 11;
  } else if (std::fabs(d2) <= 2.0 * std::fabs(d1)) {
    result = 12;
  } else {
    result = 13;
  }
  if (!monotonic) result += 5;
}

void xqrex1(std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, double sol1, double sol2, double sol3,
            double& extrapresult, ErrorText& errmes) {
  // One result: nothing to do, and unless the run traces, no frame to show (once a value).
  if (nmstsl != 2 && nmstsl != 3 && !kq_callinfo::frame_timed(1)) return;
  kq_callinfo::Frame frame("XQREX1");
  if (nmstsl != 2 && nmstsl != 3) return;
  const std::string_view method = vqinc1::method.view();
  const auto [n1, n2, n3] = step_weights(mstsl, nmstsl, method);
  if (nmstsl == 2) {
    extrapresult = extrapolate2(n1, sol1, n2, sol2);
    return;
  }
  const double d = (n3 - n1) * (n2 - n1) * (n3 - n2);
  // The three coefficients add up to 1 and cancel the error terms in 1/weight and 1/weight
  // squared. For squared step counts 2, 4, 6 they are 2.025 for sol3, 0.0417 for sol1 and -1.0667
  // for sol2. Equal step counts would make d zero.
  extrapresult = n3 * n3 * (n2 - n1) / d * sol3 + n1 * n1 * (n3 - n2) / d * sol1 - n2 * n2 * (n3 - n1) / d * sol2;
  std::int32_t code = 0, nfig = 0, lnfig = 0;
  xqtds(3, 3, mstsl, static_cast<float>(sol1), static_cast<float>(sol2), static_cast<float>(sol3), method,
        machine_facts::kqbnf1("machf"), vqinc1::reqf, code, nfig, ' ', lnfig, errmes);
  if (machine_facts::debg(194)) return;
  switch (code) {
    case 9: case 10: case 14: case 15:
      // Extrapolation magnifies small differences between the results, so for results very close
      // together or near zero the mean is taken instead.
      extrapresult = (sol1 + sol2 + sol3) / 3.0;
      break;
    // For these codes and the four below, the last result replaces the extrapolated one; debug
    // options 196 and 195 keep the latter, and 194 above keeps it for every code.
    case 11: case 16:
      if (!machine_facts::debg(196)) extrapresult = sol3;
      break;
    case 12: case 13: case 17: case 18:
      if (!machine_facts::debg(195)) extrapresult = sol3;
      break;
    default:
      break;
  }
}

void xqrext(std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t tbcol,
            FArrayView<const float, 3> mstsol, FArrayView<float, 1> extsol, std::int32_t nsubto,
            std::int32_t ksubto, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQREXT");
  if (nsubto == 1) kq_output::kq_to_out('t', 0, "\\\\n (Extrapolating.)");
  else if (ksubto == 1) kq_output::kq_to_out('t', 0, "\\\\n (Extrapolating - Cumulative results.)");
  else kq_output::kq_to_out('t', 0, "\\\\n (Extrapolating - Subtotal ", std::to_string(ksubto - 1), ".)");
  kqaprw("before calling subroutine XQREXT", "", errmes);
  std::int32_t total = 0;
  for (std::int32_t v = 1; v <= vqinc1::numbvc; ++v) total += vqinc1::bvcncp(v);
  if (total != tbcol) stop("XQREXT", "E-TBCOL,BVCNCP problem", errmes);
  if (nmstsl != 2 && nmstsl != 3) stop("XQREXT", "E-not implemented", errmes);
  bool fatal = false;
  std::int32_t i = 0;
  for (std::int32_t v = 1; v <= vqinc1::numbvc; ++v)
    for (std::int32_t c = 1; c <= vqinc1::bvcncp(v); ++c) {
      ++i;
      const double s3 = nmstsl == 3 ? mstsol(i, ksubto, 3) : 0.0;
      double x = 0.0;
      xqrex1(nmstsl, mstsl, mstsol(i, ksubto, 1), mstsol(i, ksubto, 2), s3, x, errmes);
      extsol(i) = static_cast<float>(x);
      check_component(v, c, "while extrapolating multistep solutions", ", for", fatal, errmes);
    }
  // Stops only after the loop, so that every component has gone through the check first.
  if (fatal) stop("XQREXT", "E-Arithmetic problem encountered during routine XQREXT", errmes, termination::user_err_id);
  kqaprw("while extrapolating in subroutine XQREXT", "", errmes);
}

void xqcbs2(std::int32_t ncol, FArrayView<float, 1> endsol, FArrayView<const float, 1> extsol,
            FArrayView<const float, 1> pndsol, std::int32_t numbvc, FArrayView<const std::int32_t, 1> bvcncp,
            FArrayView<const FixedText<1>, 1> bvctp, std::int32_t ksint, bool& scpvoc, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCBS2");
  kqaprw("before combining subtotal solutions", " in subroutine XQCBS2", errmes);
  if (ksint == 1) {
    for (std::int32_t j = 1; j <= ncol; ++j) endsol(j) = extsol(j);
  } else {
    bool fatal = false;
    std::int32_t j = 0;
    for (std::int32_t v = 1; v <= numbvc; ++v) {
      const char tp = bvctp(v).view().empty() ? ' ' : bvctp(v).view()[0];
      if (tp != 'p' && tp != 'c' && tp != 'n') stop("XQCBS2", "E-Unexpected variable type", errmes);
      for (std::int32_t c = 1; c <= bvcncp(v); ++c) {
        ++j;
        if (tp == 'n') {
          endsol(j) = extsol(j);
          continue;
        }
        const double x = extsol(j), old = endsol(j);
        // Percentage changes compound: with old and pndsol both 10 and x = 5 the result is 5 + 10
        // + 0.5 = 15.5, matching 1.10 * 1.05 = 1.155. Plain changes just add.
        endsol(j) = static_cast<float>(tp == 'p' ? x + old + static_cast<double>(pndsol(j)) * x / 100.0 : old + x);
        check_component(v, c, "while combining multistep solutions", "  for", fatal, errmes);
        // At -100 percent the level has fallen to zero, and below that it has changed sign. The
        // flag is only raised here, so its starting value is up to the caller.
        if (tp == 'p' && endsol(j) <= -100.0F) scpvoc = true;
      }
    }
    if (fatal)
      stop("XQCBS2", "E-Arithmetic problem encountered during routine XQCBS2", errmes, termination::user_err_id);
  }
  kqaprw("while combining solutions in subroutine XQCBS2", "", errmes);
}

void xqpext(bool isextp, std::int32_t nmstsl, std::int32_t kmstsl, std::int32_t ksubto, std::int32_t ksint,
            std::int32_t nsint, bool autacc, bool cpsubtotapproxspecial, bool& scpvoc, FArrayView<std::int32_t, 1> vsum,
            FArrayView<std::int32_t, 1> vnpfig, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPEXT");
  using namespace vqinc5;
  using subinterval_files::read_header;
  const auto in1 = [](const auto& a) {
    using T = std::remove_cvref_t<decltype(*a.data())>;
    return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
  };
  const FArrayView<const std::int32_t, 1> steps(mstsl.data(), {FBounds{1, 3}});
  const FArrayView<const float, 3> sols(mstsol.data(), mstsol.view().layout());
  if (isextp || cpsubtotapproxspecial) {
    FArray<float, 1> extsol(std::max(mbncol, 1));
    const bool special_subtotal = cpsubtotapproxspecial && ksubto != 1;
    if (special_subtotal) {
      // In this mode a subtotal is not extrapolated: its first multi-step result is used as it
      // stands, while column set 1 still goes through xqrext.
      for (std::int32_t i = 1; i <= tbcol; ++i) extsol(i) = mstsol(i, ksubto, 1);
    } else {
      xqrext(nmstsl, steps, tbcol, sols, extsol.view(), nsubto, ksubto, errmes);
    }
    if (xqlg1::pnsop) {
      // The header must name this column set (0 for the cumulative one) and the preceding
      // subinterval, which catches a file standing at the wrong place before its vector replaces
      // endsol.
      const std::vector<std::int32_t> h = read_header(xqun1::pnsun, "XQPEXT", 2, errmes);
      if (h[0] != (ksubto == 1 ? 0 : ksubto - 1)) stop("XQPEXT", "E-Unexepcted SubtNoRead (PNSUN)", errmes);
      if (h[1] != ksint - 1) stop("XQPEXT", "E-Unexpected SubIntRead (PNSUN)", errmes);
      if (subinterval_files::read_vector(xqun1::pnsun, mbncol, endsol.view(), errmes) != tbcol)
        stop("XQPEXT", "E-N1/TBCOL problem", errmes);
    } else {
      // Copied before xqcbs2 writes over endsol, since the scaling needs the totals from before
      // this subinterval.
      for (std::int32_t i = 1; i <= tbcol; ++i) pndsol(i) = endsol(i);
    }
    xqcbs2(tbcol, endsol.view(), in1(extsol), in1(pndsol), vqinc1::numbvc, in1(vqinc1::bvcncp), in1(vqinc1::bvctp),
           ksint, scpvoc, errmes);
    if (special_subtotal) {
      for (std::int32_t i = 1; i <= tbcol; ++i) mstsol(i, ksubto, 1) = endsol(i);
      if (!xqlg1::ensop) stop("XQPEXT", "E-Expect ENSOP true", errmes);
      if (ksubto == 2) kqrew(xqun1::ensun, errmes);
    } else {
      if (!xqmemwf::iscndwkfil) stop("XQPEXT", "E-Expect ISCNDWKFIL to be true", errmes);
      if (nmstsl >= 2) {
        const subinterval_files::RetainedList slx =
            subinterval_files::read_retained("XQPEXT", "E-FoudnTSXLSTValue problem", errmes);
        xqexsl(xqun1::slxun, xqlg1::slxop, nmstsl, steps, sols, in1(extsol), slx, ksint, nsint, autacc, false,
               nsubto, ksubto, vsum, vnpfig, mvxtpc.view(), vnfga.view(), errmes);
        xqlg1::kpslx = xqlg1::slxop;
      }
    }
  } else if (nmstsl == 1 && kmstsl == 2) {
    // A single calculation is taken over without combining. In the remaining cases endsol keeps
    // its content, and it is still written below when the ENS file is open.
    for (std::int32_t i = 1; i <= tbcol; ++i) endsol(i) = mstsol(i, ksubto, 1);
  }
  if (xqlg1::ensop) {
    subinterval_files::write_header(xqun1::ensun, "XQPEXT", {ksubto - 1}, errmes);
    subinterval_files::write_vector(xqun1::ensun, mbncol, tbcol, in1(endsol), errmes);
  }
}
