// Shock shares per pass and per subinterval.
#include "solver/shock_partition.hpp"

#include <cmath>
#include <string>

#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "solver/complementarity/run_records.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"

namespace {

using m_str::str_from_int;
using m_str::str_from_re;

// Replaces total shocks by the part that one pass or one subinterval applies, working in place on
// the shock array. xqpshk expects the totals in memory at each call, while xqcpsi reads them again
// from the work unit first. Both walk the variables with an offset s and finally compare it with
// tshock. For type "p" the levels amount is divided by the level already reached, so equal levels
// changes give differing percentages. On the first pass of a run xqpshk also looks ahead for
// totals that would bring a level to zero or, with Gragg, very near it.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
  throw RunEnd{1};  // error_stop returns only under special handlings that this code never sets
}

void say(std::string_view line) { kq_output::kq_to_out('t', 0, line); }

std::string num(float x) { return std::string(str_from_re(x).view()); }
std::string num(std::int32_t i) { return std::string(str_from_int(i).view()); }

// The report of a shock that takes a levels value to exactly zero before pass j, then the stop.
[[noreturn]] void report_exact_zero(float x, std::string_view name, std::int32_t nsint, std::int32_t i,
                                    std::int32_t j, std::int32_t p, bool gragg, ErrorText& errmes) {
  const std::string head = "\\\\n The shock of " + num(x) + " per cent to one of the components of '" +
                           std::string(trim_right(name)) + "\\\\n " + " would result in that variable being exactly zero (in\\\\n  levels) ";
  if (nsint == 1) {
    // The zero is met before pass j starts, hence j - 1 completed passes.
    say(head + "after " + num(j - 1) + " passes of the " + num(p) + "-pass simulation.");
  } else {
    say(head + "during subinterval number " + num(i) + ",");
    say("  after " + num(j - 1) + " passes of the " + num(p) + "-pass simulation.");
  }
  say(" This would make it impossible to assign a shock to this\\\\n  percentage-change variable on pass number " +
      num(j) + ".");
  say("\\\\n To rectify this, either change the number of passes\\\\n  in this simulation or change the shock slightly.");
  // A zero at j == p under Gragg falls on its extra closing pass. Other methods have p equal to
  // the step count and make no such pass, so the midpoint hint is printed just here.
  if (gragg && j == p) {
    say("\\\\n You may be able to apply this shock if you use the\\\\n  midpoint method rather than Gragg's method.");
    ErrorText e2;
    base_hooks::manreftt("kqd3.12.2", "[See section 12.2 of KQD-3.]", e2);
  }
  stop("XQPSHK", "E-Will not be able to partition shock", errmes);
}

// The Gragg last-pass guard: false when the run stops; true with errmes holding the warning under 223.
void gragg_last_pass(float x, std::string_view name, std::int32_t nsint, std::int32_t nmstsl,
                     FArrayView<const std::int32_t, 1> mstsl, bool sw223, ErrorText& errmes) {
  for (std::int32_t k = 1; k <= nmstsl; ++k) {
    // Steps over the whole simulation for this step count: 4 steps in 3 subintervals give 12.
    const double ns = static_cast<double>(mstsl(k)) * nsint;
    const double xd = x;
    // The divisor reduces to 1 + x/100, the level left after the full shock as a fraction of the
    // start. With x = -99.99 and ns = 1 the jump is about 100 / 0.0001 = 1000000, which is over
    // the limit below; with ns = 10 it is about 100000 and passes.
    const float jump = static_cast<float>((100.0 / ns) / ((ns * xd + 100.0 * ns) / (100.0 * ns)));
    if (!(std::fabs(jump) >= 200000.0F)) continue;
    say("\\\\n %% The shock of " + num(x) + " per cent to one of the components of '" + std::string(trim_right(name)) +
        "\\\\n " + " would result in that variable being very close to zero\\\\n " +
        " (in levels) prior to the last Gragg step in subinterval number " + num(nsint) + ".");
    say(" That would result in a very large shock of " + num(jump) +
        " to\\\\n  that component on this last Gragg step.\\\\n As a consequence, numerical results after that step\\\\n"
        "  would be completely unreliable.");
    say("\\\\n Hence Gragg's method is not suitable for this simulation.\\\\n We STRONGLY recommend that you change to the "
        "\\\\n  midpoint method [\"method = midpoint ;\"] or\\\\n  to Euler's method [\"method = Euler ;\"].");
    say(" [If you want to insist on Gragg, you can put the statement   \"debug options = 223 ;\" in your Command "
        "file\\\\n   but we STRONGLY recommend against doing that.]");
    // With the switch on, the loop goes on to the other step counts, and the warning text stays in
    // errmes for the caller.
    if (!sw223) stop("XQPSHK", "E-Gragg not suitable this shock", errmes);
    termination::kqwrn("in", 1);
    errmes = "W-Gragg not suitable this shock";
  }
}

[[noreturn]] void zero_levels_aa(ErrorText& errmes) {
  say("\\\\n Error partitioning shock in automatic accuracy case.\\\\n Levels value is zero before this substep.");
  stop("XQPSHK", "E-Partition shock error", errmes);
}

// Percentage-change share of one value by the first rule that applies.
float percentage_share(double x, std::int32_t kstep, std::int32_t nstep, std::int32_t ksint, std::int32_t nsint,
                       bool autacc, bool cpcase, double sidone, double silen, bool sw43, ErrorText& errmes) {
  // The order of the tests matters: automatic accuracy comes before cpvrsl, and both before the
  // equal-percentage switch. Each rule but that one divides the levels step by the level before
  // the pass. With x = 10, nstep = 2 and kstep = 2 this first rule gives 100 * 5 / 105, about
  // 4.76, after 5 on the first pass.
  if (autacc && cpcase) {
    const double d = 100.0 + (kstep - 1) * x / nstep;
    if (d == 0.0) zero_levels_aa(errmes);
    return static_cast<float>(100.0 * (x / nstep) / d);
  }
  if (autacc) {
    // The level now includes the fraction sidone of the shock applied earlier, and the passes
    // share the part silen. With x = 10, sidone = 0.5, silen = 0.5 and nstep = 1 the share is 100
    // * 5 / 105.
    const double d = 100.0 + sidone * x + (kstep - 1) * (silen * x) / nstep;
    if (d == 0.0) zero_levels_aa(errmes);
    return static_cast<float>(100.0 * (silen * x / nstep) / d);
  }
  if (cplog2::cpvrsl) {
    if (cpcase) stop("XQPSHK", "E-CPVRSL and CPCASE not consistent", errmes);
    // Two nested fractions: cpsdon and cpslen count within the subinterval, which itself starts at
    // sidone and has length silen. kstep and nstep play no part here.
    const double d = 100.0 + sidone * x + cpdbl2::cpsdon * (silen * x);
    if (d == 0.0) zero_levels_aa(errmes);
    return static_cast<float>(100.0 * silen * x * cpdbl2::cpslen / d);
  }
  // Equal percentages instead of equal levels changes: x = 21 over two passes gives 10 and 10,
  // because 1.1 * 1.1 = 1.21. A total of -100 or below has no positive base for the root and falls
  // through to the rules below.
  if (x > -100.0 && sw43) {
    const float e = 1.0F / static_cast<float>(nstep * nsint);
    return static_cast<float>((std::pow(1.0 + x / 100.0, static_cast<double>(e)) - 1.0) * 100.0);
  }
  if (cpcase) return static_cast<float>(100.0 * x / ((kstep - 1) * x + 100.0 * nstep));
  // The bracket counts the passes completed so far. With nstep = 2, nsint = 2, ksint = 2 and kstep
  // = 1 it is 2, so x = 10 gives 1000 / (20 + 400), about 2.38: a levels step of 2.5 on a level of
  // 105.
  return static_cast<float>(100.0 * x / (((ksint - 1) * nstep + kstep - 1) * x + 100.0 * nstep * nsint));
}

// A missing array, or one shorter than k, counts as switched off.
bool switch_on(FArrayView<const std::int32_t, 1> debg, std::int32_t k) {
  return debg.associated() && debg.size() >= k && debg(k) != 0;
}

// The test writes to its own text, so a warning already in errmes, such as the Gragg one, survives
// when the count is right.
void check_count(std::string_view routine, std::int32_t walked, std::int32_t tshock, ErrorText& errmes) {
  ErrorText e;
  tsteqi(walked, tshock, "E 1 150", e);
  if (is_error(e)) {
    errmes = e;
    termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  }
}

}  // namespace

void xqpshk(std::int32_t, std::int32_t kstep, std::int32_t kstepa, std::int32_t nstep, std::int32_t ksint,
            std::int32_t nsint, std::int32_t numcvc, FArrayView<const std::int32_t, 1> shcmp, FArrayView<const FixedText<1>, 1> cvctp,
            std::int32_t, std::int32_t tshock, FArrayView<float, 1> shock, std::int32_t nmstsl,
            FArrayView<const std::int32_t, 1> mstsl, std::int32_t kmstsl, std::string_view, FArrayView<const FixedText<15>, 1> cvcnam,
            bool autacc, double sidone, double silen, std::int32_t, FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPSHK");
  const bool cpcase = cplog1::cpdoac;
  const bool gragg = cpch1::meth0 == "gragg";
  // The guards look ahead over all subintervals and step counts, so one run of them at the very
  // first pass is enough.
  const bool guards = ksint == 1 && kmstsl == 1 && kstepa == 1;
  std::int32_t s = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const char tp = cvctp(v)(1);
    const std::string_view name = cvcnam(v).view();
    if (tp != 'p' && tp != 'c' && tp != 'n') stop("XQPSHK", "E-Cannot shock this type of variable", errmes);
    for (std::int32_t j = 1; j <= shcmp(v); ++j) {
      float& value = shock(s + j);
      // The total is copied before value is overwritten with the share; the messages and the
      // guards need the total.
      const float xs = value;
      const double x = xs;
      if (tp == 'p') {
        // A total above -100 keeps the level positive on all passes, so it needs no search for an
        // exact zero.
        if (guards && x <= -100.0) {
          for (std::int32_t i = 1; i <= nsint; ++i) {
            for (std::int32_t k = 1; k <= nmstsl; ++k) {
              const std::int32_t n = mstsl(k);
              const std::int32_t p = gragg ? n + 1 : n;
              for (std::int32_t pass = 2; pass <= p; ++pass) {
                // The level before the pass, scaled by n * nsint to avoid division. With x = -200,
                // n = 4 and nsint = 1, pass 3 gives 400 - 400 = 0 and the run stops.
                if (100.0 * n * nsint + (pass - 1 + (i - 1) * n) * x == 0.0)
                  report_exact_zero(xs, name, nsint, i, pass, p, gragg, errmes);
              }
            }
          }
        }
        if (guards && gragg && x >= -100.0 && xs < -99.9F)
          gragg_last_pass(xs, name, nsint, nmstsl, mstsl, switch_on(debg, 223), errmes);
        value = percentage_share(x, kstep, nstep, ksint, nsint, autacc, cpcase, sidone, silen, switch_on(debg, 43),
                                 errmes);
      } else if (tp == 'c') {
        // Change variables have no level to divide by, so each pass takes an equal part: x = 6
        // with nstep = 3 and nsint = 2 gives 1 by the last rule. Type "n" enters neither branch
        // and keeps its full value.
        double share = 0.0;
        if (autacc) {
          share = cpcase ? x / nstep : x * silen / nstep;
        } else if (cplog2::cpvrsl) {
          if (cpcase) stop("XQPSHK", "E-CPVRSL and CPCASE not consistent", errmes);
          share = x * silen * cpdbl2::cpslen;
        } else if (cpcase) {
          share = x / nstep;
        } else {
          share = x / (static_cast<double>(nstep) * nsint);
        }
        value = static_cast<float>(share);
      }
    }
    s += shcmp(v);
  }
  check_count("XQPSHK", s, tshock, errmes);
}

void xqcpsi(std::int32_t swkun, std::int32_t numcvc, FArrayView<const std::int32_t, 1> shcomp, FArrayView<const FixedText<1>, 1> cvctp,
            std::int32_t mmshk, std::int32_t& tshock, FArrayView<float, 1> shock, double sidone, double silen,
            std::int32_t, FArrayView<const std::int32_t, 1>, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPSI");
  // Rewound first, as the same unit is read again for each subinterval's call.
  kqrew(swkun, errmes);
  FixedText<4> tag;
  posfil(swkun, "SHOC", std::span<char>(tag.data(), 4), errmes);
  FixedText<4> tfilpb;
  // tshock is set by this read, so the closing count check compares the variables' component
  // counts with what the file held.
  r1r1bd(swkun, mmshk, "MMSHK", std::span<float>(shock.data(), static_cast<std::size_t>(mmshk)), 1, tshock, "    ",
         std::span<char>(tfilpb.data(), 4), errmes);
  std::int32_t s = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const char tp = cvctp(v)(1);
    if (tp != 'p' && tp != 'c' && tp != 'n') stop("XQCPSI", "E-Cannot shock this type of variable", errmes);
    for (std::int32_t j = 1; j <= shcomp(v); ++j) {
      float& value = shock(s + j);
      const double x = value;
      if (tp == 'p') {
        // The level at the start of the subinterval: x = -200 with sidone = 0.5 gives exactly 0,
        // for which no percentage share exists.
        const double l = 100.0 + x * sidone;
        if (l == 0.0) {
          say("\\\\n Error partitioning shock.\\\\n Levels value is zero before this subinterval.");
          stop("XQCPSI", "E-Partition shock error", errmes);
        }
        // With x = 10, sidone = 0.5 and silen = 0.5 this is 500 / 105, about 4.76.
        value = static_cast<float>(100.0 * x * silen / l);
      } else if (tp == 'c') {
        value = static_cast<float>(x * silen);
      }
    }
    s += shcomp(v);
  }
  check_count("XQCPSI", s, tshock, errmes);
}
