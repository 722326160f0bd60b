// xqrftd: the seeds of the coefficients a pass needs, the backward sweep over
// the statement program (LOOP ranges visited repeatedly), the rule of the
// paired reads and the forward rule of assertions and writes in the preliminary
// pass and post-simulation pass 2.
#include "runtime/statements/pass_statements.hpp"

#include <string>

#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "lu/solve_records.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"

namespace {

using pass_statements::FlagView;
using pass_statements::I4InView;

// Thrown when the stop report returns (a survivable handling is active): the
// call ends with errmes set.
struct Stopped {};

[[noreturn]] void stop(ErrorText& errmes, std::string_view text) {
  errmes = text;
  termination::error_stop("XQRFTD", errmes.view(), termination::prog_err_id);
  throw Stopped{};
}

// The tables of one call, and the pass it is for.
struct Sweep {
  // Pass.
  bool prelim, p1, p2, p3, first, acc_first;
  bool doalli, dowr, dods, doas, wtalls, dsalls, dodso, dowro, doaso;
  std::int32_t numigo, numucs;
  // Tables.
  FArrayView<FixedText<1>, 1> cscalc, doig;
  I4InView csmpdm, csmpcd, ncsrig, igtbn;
  FlagView cspostsim, igpostsim, wrvltp, fmhasras, fmhasrandom;
  FArrayView<const FixedText<2>, 1> igtp;
  I4InView csrig;
  std::int32_t numig;
  FArray<std::int32_t, 1> start;  // per statement: entries of csrig before its list
  bool random_on = false;         // a formula with random numbers has run in this call
  ErrorText* errmes = nullptr;

  std::int32_t n_of(std::int32_t g) const { return ncsrig(g); }
  // Entry k of statement g's list; 0 past its end (a list shorter than its kind expects).
  std::int32_t entry(std::int32_t g, std::int32_t k) const { return k <= ncsrig(g) ? csrig(start(g) + k) : 0; }
  bool is_mapping(std::int32_t c) const { return c >= 1 && csmpdm(c) > 0 && csmpcd(c) > 0; }
  bool needed(std::int32_t c) const { return c >= 1 && cscalc(c) == "y"; }
  void need(std::int32_t c) {
    if (c >= 1) cscalc(c) = "y";
  }
  bool post(std::int32_t g) const { return igpostsim(g) == "y"; }
  bool belongs(std::int32_t g) const { return (p2 || p3) ? post(g) : !post(g); }
  // A statement that computes a set mapping runs where the mappings are made.
  bool mapping_pass(std::int32_t g) const { return post(g) ? (p2 || p3) : (first || prelim); }

  // Displays and writes: done in this run (for the model's own statements with
  // the second flag), and in post-simulation pass 3 always, elsewhere in the
  // first pass or in every pass.
  bool output_runs(std::int32_t g, bool done, bool done_own, bool every_pass) const {
    const bool on = done && (g > numigo || done_own);
    bool runs = false;
    if (!prelim && !p1 && !p2 && on) runs = p3 || first || every_pass;
    if (!post(g) && acc_first && on) runs = true;
    return runs;
  }
  // The preliminary pass and post-simulation pass 2 leave display and write
  // flags to the forward rule; otherwise the sweep could undo what that rule
  // set and repeat for ever.
  bool outputs_by_forward_rule() const { return prelim || p2; }

  void display(std::int32_t g) {
    if (n_of(g) != 1) stop(*errmes, "E-Expect NCSRIG=1 for display");
    if (outputs_by_forward_rule()) return;
    if (output_runs(g, dods, dodso, dsalls)) {
      need(entry(g, 1));
      doig(g) = "y";
    } else {
      doig(g) = "n";
    }
  }

  void write(std::int32_t g) {
    if (outputs_by_forward_rule()) return;
    if (!output_runs(g, dowr, dowro, wtalls)) {
      doig(g) = "n";
      return;
    }
    doig(g) = "y";
    const std::int32_t w = igtbn(g);
    const bool table = jqxqcom1::wrtabletype(w) != "n";
    if (wrvltp(w) == "c" && !table) {
      need(entry(g, 1));
    } else if ((wrvltp(w) == "c" || wrvltp(w) == "T") && table) {
      std::int32_t at = 0;
      for (std::int32_t k = 1; k < w; ++k)
        if (jqxqcom1::wrtabletype(k) != "n") at += jqxqcom1::numcvwritetable(k);
      for (std::int32_t k = 1; k <= jqxqcom1::numcvwritetable(w); ++k) need(jqxqcom1::cvwritetable(at + k));
    } else if (wrvltp(w) == "T") {
      stop(*errmes, "E-Expect WRVLTP to be c or v");
    }
  }

  void read(std::int32_t g) {
    const std::int32_t c = entry(g, 1);
    bool runs;
    if (!is_mapping(c))
      runs = doalli || needed(c) || p1 || p3 || (prelim && n_of(g) == 2 && entry(g, 2) == -1);
    else
      runs = mapping_pass(g);
    if (!runs) return;
    doig(g) = "y";
    need(c);
  }

  void formula(std::int32_t g, bool work) {
    const std::int32_t f = entry(g, 1);
    const std::int32_t fm = igtbn(g);
    bool runs = false;
    bool random_starter = false;  // may switch the random-number rule on
    if (f == -1) {
      runs = post(g) ? p2 : ((prelim && (vqinc1::dopre || first)) || (!prelim && first && !vqinc1::dopre));
      random_starter = true;
    } else if (f == -100) {
      runs = !prelim && !p2 && doas && (g > numigo || doaso);
    } else if (f == -101 || f == -102) {
      runs = work;
    } else if (f < 1) {
      stop(*errmes, "E-Unexpected CSNO here: " + std::to_string(f));
    } else if (!is_mapping(f)) {
      runs = doalli || needed(f);
      random_starter = !doalli;
    } else {
      runs = mapping_pass(g);
    }
    const bool random = fmhasrandom(fm) == "y";
    if (random && random_on && (post(g) ? p2 : (first || prelim))) runs = true;
    if (random && runs && random_starter) random_on = true;
    if (fmhasras(fm) == "y" || fmhasras(fm) == "Y") {
      const std::int32_t n = n_of(g);
      if (n != 7 && n != 8) {
        kq_output::kq_to_out('t', 0, "  [NCSIV=", m_str::str_from_int(n), "]");
        stop(*errmes, "E-Unexpected NCSIV for RAS formula");
      }
      const std::int32_t last = fmhasras(fm) == "y" ? n : n - 1;
      for (std::int32_t k = last - 2; k <= last; ++k)
        if (needed(entry(g, k))) runs = true;
    }
    if (f >= 1 && (p3 || (p1 && f <= numucs))) runs = true;
    if (runs) {
      doig(g) = "y";
      for (std::int32_t k = 2; k <= n_of(g); ++k) {
        const std::int32_t c = entry(g, k);
        // An assertion's list holds minus the numbers of the variables it uses: nothing to compute.
        if (c >= 1)
          need(c);
        else if (f != -100 && !p2 && !p3)
          stop(*errmes, "E-Expect CSRIG positive except on PostSimPass3 or 2");
      }
    }
    if (doig(g) == "y" && f >= 1) need(f);
  }

  // A set statement inside LOOPs: the LOOPs around it run, each with both its statements, so that
  // a nested LOOP's block runs too and its end statement is passed the way its begin was.
  void open_loops_around(std::int32_t g, std::int32_t range_begin) {
    for (std::int32_t k = range_begin; k < g; ++k) {
      if (igtp(k) != "lp") continue;
      const jqxqcom1::tploopig& r = jqxqcom1::loopigarray(igtbn(k));
      if (r.beginendtype != "b" || r.matchingigno <= g) continue;
      doig(k) = "y";
      doig(r.matchingigno) = "y";
    }
  }

  // One statement of a range; work is the range's flag.
  void treat(std::int32_t g, std::int32_t range_begin, bool in_loop, bool& work) {
    if (!belongs(g)) return;
    const auto& kind = igtp(g);
    if (kind == "ds") {
      display(g);
    } else if (kind == "wr") {
      write(g);
    } else if (kind == "zd") {
      if (n_of(g) > 1) stop(*errmes, "E-NCSIV/zd problem");
      if (n_of(g) == 1) need(entry(g, 1));
    } else if (kind == "st") {
      if (in_loop) open_loops_around(g, range_begin);
      if ((prelim && !post(g)) || (p2 && post(g)))
        for (std::int32_t k = 1; k <= n_of(g); ++k) need(entry(g, k));
    } else if (kind == "rd") {
      read(g);
    } else if (kind == "fm") {
      formula(g, work);
    }
    const bool loop_statement = kind == "lp";
    if (doig(g) == "y" && !loop_statement)
      work = true;
    else if (doig(g) != "y" && loop_statement && work)
      doig(g) = "y";
  }

  // The end statement of a LOOP opens the range from its begin statement; 0 for
  // any other.
  std::int32_t loop_begin_of(std::int32_t g) const {
    if (igtp(g) != "lp") return 0;
    const jqxqcom1::tploopig& r = jqxqcom1::loopigarray(igtbn(g));
    if (r.beginendtype != "e") return 0;
    if (r.matchingigno < 1 || r.matchingigno >= g) stop(*errmes, "E-LOOP end statement without its begin statement");
    return r.matchingigno;
  }

  void backward() {
    std::int32_t g = numig;
    while (g >= 1) {
      const std::int32_t b = loop_begin_of(g);
      const std::int32_t lo = b > 0 ? b : g;
      const std::int32_t visits = g - lo + 1;
      bool work = false;
      for (std::int32_t v = 1; v <= visits; ++v)
        for (std::int32_t s = g; s >= lo; --s) treat(s, lo, b > 0, work);
      g = lo - 1;
    }
  }

  // Reads of one pair share their second entry: one that runs takes the others
  // along (all of them in the preliminary pass, the earlier ones otherwise).
  void paired_reads() {
    for (std::int32_t g = numig; g >= 1; --g) {
      if (igtp(g) != "rd" || n_of(g) != 2 || doig(g) != "y") continue;
      const std::int32_t key = entry(g, 2);
      const std::int32_t upto = prelim ? numig : g - 1;
      for (std::int32_t h = 1; h <= upto; ++h)
        if (igtp(h) == "rd" && n_of(h) == 2 && entry(h, 2) == key && belongs(h)) doig(h) = "y";
    }
  }

  // Assertions whose coefficients exist and writes of needed coefficients; true
  // when a flag became "y".
  bool forward() {
    bool changed = false;
    auto set = [&](std::int32_t g, bool y) {
      if (y && doig(g) != "y") changed = true;
      doig(g) = y ? "y" : "n";
    };
    for (std::int32_t g = 1; g <= numig; ++g) {
      if (post(g) != p2) continue;
      if (igtp(g) == "fm" && n_of(g) >= 1 && entry(g, 1) == -100) {
        bool ok = xqbas1::doasch != 'n';
        for (std::int32_t k = 2; ok && k <= n_of(g); ++k) {
          const std::int32_t e = entry(g, k);
          if (p2)
            ok = !(e >= 1 && cspostsim(e) == "y" && cscalc(e) == "n");
          else
            ok = e >= 1 && cscalc(e) != "n";
        }
        set(g, ok);
      } else if (igtp(g) == "wr") {
        if (!dowr)
          set(g, false);
        else if (n_of(g) >= 1 && entry(g, 1) >= 1)
          set(g, needed(entry(g, 1)));
      }
    }
    return changed;
  }
};

}  // namespace

void xqrftd(bool doalli, std::int32_t axtun, std::string_view inrtst, std::int32_t kstep, std::int32_t kmstsl,
            std::int32_t ksint, bool dowr, bool dods, bool doas, bool wtalls, bool dsalls, bool pgdsim, bool doeq,
            bool /*pgdms*/, bool /*usoebc*/, std::int32_t numigo, bool dodso, bool dowro, bool doaso, bool alluc1,
            bool alluc2, std::int32_t numucs, bool slcasc, std::int32_t /*mmnvc*/, std::int32_t numvc, FlagView smnd,
            I4InView ncsmvc, std::int32_t /*dcsmvc*/, I4InView csmvc, bool dolev, I4InView vclev,
            std::int32_t /*mmncs*/, std::int32_t numcs, FlagView csnud, FArrayView<FixedText<1>, 1> cscalc,
            I4InView csmpdm, I4InView csmpcd, FArrayView<const bool, 1> csow, FlagView cspostsim,
            FArrayView<const FixedText<2>, 1> csmptp, std::int32_t /*mmnig*/, std::int32_t numig,
            FArrayView<const FixedText<2>, 1> igtp, I4InView ncsrig, std::int32_t /*dcsrig*/, I4InView csrig,
            FlagView igpostsim, FArrayView<FixedText<1>, 1> doig, I4InView igtbn, std::int32_t /*mmnwr*/,
            FlagView wrvltp, std::int32_t /*mmnfm*/, FlagView fmhasras, FlagView fmhasrandom, ErrorText& errmes) {
  const axt_read::EchoOff quiet;  // header-array reads are not echoed; put back on every way out
  try {
    if (vqinc1::prelim && doalli) stop(errmes, "E-PRELIM/DOALLI problem");

    Sweep s{};
    s.prelim = vqinc1::prelim;
    s.p1 = psimmod1::postsimpass1;
    s.p2 = psimmod1::postsimpass2;
    s.p3 = psimmod1::postsimpass3;
    s.first = kstep == 1 && kmstsl == 1 && ksint == 1;
    s.acc_first = cplog1::cpdoac && !cplog1a::cpfstpasdoneaccrun;
    s.doalli = doalli;
    s.dowr = dowr;
    s.dods = dods;
    s.doas = doas;
    s.wtalls = wtalls;
    s.dsalls = dsalls;
    s.dodso = dodso;
    s.dowro = dowro;
    s.doaso = doaso;
    s.numigo = numigo;
    s.numucs = numucs;
    s.cscalc = cscalc;
    s.doig = doig;
    s.csmpdm = csmpdm;
    s.csmpcd = csmpcd;
    s.ncsrig = ncsrig;
    s.igtbn = igtbn;
    s.cspostsim = cspostsim;
    s.igpostsim = igpostsim;
    s.wrvltp = wrvltp;
    s.fmhasras = fmhasras;
    s.fmhasrandom = fmhasrandom;
    s.igtp = igtp;
    s.csrig = csrig;
    s.numig = numig;
    s.errmes = &errmes;
    s.start.allocate(std::max(numig, 1));
    for (std::int32_t g = 1, at = 0; g <= numig; ++g) {
      s.start(g) = at;
      at += std::max(ncsrig(g), 0);
    }

    for (std::int32_t g = 1; g <= numig; ++g) doig(g) = "n";
    for (std::int32_t c = 1; c <= numcs; ++c) cscalc(c) = "n";
    if (s.first && trim_right(inrtst) != "n") {
      TextArraySpan to(cscalc.data()->data(), 1, numcs);
      axt_read::texts(axtun, "CSRC", to, errmes);
    }

    // Seeds.
    for (std::int32_t c = 1; c <= numcs; ++c) {
      if (!s.is_mapping(c) || csmptp(c)(2) != 'p') continue;
      const bool post = cspostsim(c) == "y";
      if (post ? (s.p2 || s.p3) : (s.first || s.prelim)) s.need(c);
    }
    if (alluc1 || alluc2) {
      const std::int32_t last = slcasc ? numcs : numucs;
      for (std::int32_t c = 1; c <= last; ++c)
        if (!csow(c) && (!alluc1 || cspostsim(c) != "y")) s.need(c);  // alluc1 rules over alluc2
    }
    if (s.first && (dolev || xqbas1::homotypetocheck != ' '))
      for (std::int32_t v = 1; v <= numvc; ++v)
        if (vclev(v) > 0) s.need(vclev(v));
    const bool plain_pass = !s.prelim && !s.p1 && !s.p2 && !s.p3;
    if (pgdsim && plain_pass)
      for (std::int32_t c = 1; c <= numcs; ++c)
        if (csnud(c) == "y") s.need(c);
    if (doeq && plain_pass) {
      for (std::int32_t v = 1, at = 0; v <= numvc; at += ncsmvc(v), ++v)
        if (smnd(v) == "y")
          for (std::int32_t k = 1; k <= ncsmvc(v); ++k) s.need(csmvc(at + k));
    }

    for (;;) {
      s.backward();
      if (s.first || s.prelim) s.paired_reads();
      if (!(s.prelim || s.p2)) break;
      if (!s.forward()) break;
    }

    if (xqdebg::debg[176] != 0) {
      kq_output::kq_to_out('t', 0, "DOIG values at end of XQRFTD:");
      ErrorText e;
      kqtoac('t', 0, static_cast<std::int32_t>(doig.size()), TextArrayView(doig.data()->data(), 1, doig.size()), 1,
             numig, e);
    }
  } catch (const Stopped&) {
  }
}

void xqrftd_model_tables(bool doalli, std::int32_t axtun, std::string_view inrtst, std::int32_t kstep,
                         std::int32_t kmstsl, std::int32_t ksint, bool dowr, bool dods, bool doas, bool wtalls,
                         bool dsalls, bool pgdsim, bool doeq, std::int32_t numigo, bool dodso, bool dowro, bool doaso,
                         bool alluc1, bool alluc2, std::int32_t numucs, bool slcasc, bool dolev, ErrorText& errmes) {
  using namespace jqxqcom1;
  auto in = [](const auto& a) { return a.view(); };
  xqrftd(doalli, axtun, inrtst, kstep, kmstsl, ksint, dowr, dods, doas, wtalls, dsalls, pgdsim, doeq, false, false,
         numigo, dodso, dowro, doaso, alluc1, alluc2, numucs, slcasc, mmnvc, numvc, in(smnd), in(ncsmvc),
         vqinc1::dcsmvc, in(csmvc), dolev, in(vclev), mmncs, numcs, in(csnud), cscalc.view(), in(csmpdm), in(csmpcd),
         in(csow), in(cspostsim), in(csmptp), mmnig, numig, in(igtp), in(ncsrig), dcsrig, in(csrig), in(igpostsim),
         doig.view(), in(igtbn), mmnwr, in(wrvltp), mmnfm, in(fmhasras), in(fmhasrandom), errmes);
}
