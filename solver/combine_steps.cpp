// Combining step solutions into the running solution of a multi-step calculation.
#include "solver/combine_steps.hpp"

#include <cmath>
#include <string>

#include "base/core/run_end.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "har/records_4b.hpp"
#include "lu/fulsln.hpp"
#include "runtime/services/variable_values.hpp"
#include "solver/value_copies.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/object_sizes.hpp"

namespace {

// Sets errmes first, because error_stop is given its text from there. Unlike a throw, this
// function may hand control back, so xqcbsl and xqetsp return straight after it where their loops
// cannot go on.
void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// An arithmetic-problem context: 63 characters, blank-padded.
std::string context63(std::string_view text) {
  // resize both pads and cuts. "before calling subroutine XQCBSL" has 32 characters and gets 31
  // blanks; a text longer than 63 would lose its end.
  std::string s(text);
  s.resize(63, ' ');
  return s;
}

// The span runs over size() elements from data(), so the view must be contiguous.
std::span<float> whole(FArrayView<float, 1> v) { return {v.data(), static_cast<std::size_t>(v.size())}; }

// Column g (and calculation c) of a solution array as a vector view.
FArrayView<float, 1> column(FArrayView<float, 3> a, std::int32_t g, std::int32_t c) {
  // Points into the array itself, so writing through the view changes the array. It needs the
  // first index to run without gaps in memory.
  return FArrayView<float, 1>(&a(1, g, c), {FBounds{1, a.size(1)}});
}

// tbcol is the number of components of all numbvc variables together, and so the used length of a
// running solution column.
void total_columns(std::int32_t numbvc, CombineI1 bvcncp, std::int32_t& tbcol, ErrorText& errmes) {
  inttot(static_cast<std::int32_t>(bvcncp.size()), numbvc, bvcncp, tbcol, errmes);
}

// Debug comparison of a read-back subtotal copy with the whole simulation's saved copy.
void compare(FArrayView<const float, 1> a, FArrayView<const float, 1> b, std::int32_t n, std::string_view what,
             std::string_view text, ErrorText& errmes) {
  // Tests for exact equality, since the values are expected to be copies and not results computed
  // twice. Every differing position is listed before the single stop.
  bool differ = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (a(i) != b(i)) {
      kq_output::kq_to_out('t', 0, what, decimal_text(i), ".");
      differ = true;
    }
  }
  if (differ) stop("XQPBU", text, errmes);
}

template <typename T>
FArrayView<const T, 1> in(FArrayView<T, 1> v) {
  return FArrayView<const T, 1>(v.data(), v.layout());
}

}  // namespace

// Builds fulsol in one of four ways, by whether ksubto is the whole simulation or a subtotal and
// whether the step is new or redone (cprdos). A new step is computed from the solved column; a
// redone one is taken from saved values and scaled by cpslfr. The running solution is put back as
// well, so that xqcbsl can add the shorter step to the state before it.
void xqpbu(std::int32_t, std::int32_t kmstsl, std::int32_t mbncol, std::int32_t& tbcol, std::int32_t mmncol,
           std::int32_t totcol, std::int32_t mmsbt, std::int32_t nsubto, std::int32_t ksubto, std::int32_t mmnrow,
           std::int32_t totrow, FArrayView<const float, 2> cumcol, FArrayView<float, 1> fulsol,
           FArrayView<float, 3> mstsol, std::int32_t, std::int32_t numcvc, CombineI1 cvcncp, TextArrayView,
           CombineI1 endcmp, CombineI1 excmp, CombineI1 shcomp, std::int32_t, std::int32_t numbvc, CombineI1 bvcncp,
           TextArrayView, std::int32_t mmlist, CombineI1 endlst, CombineI1 exlst, CombineI1 shlst,
           std::int32_t mmshk, std::int32_t tshock, FArrayView<const float, 1> shock, bool, std::int32_t, bool echo1,
           std::int32_t, std::int32_t, std::int32_t, std::int32_t, CombineI1, CombineI1, std::int32_t,
           std::int32_t numvc, TextArrayView vcstat, CombineI1, std::int32_t, std::int32_t, CombineI1,
           std::int32_t dsmres, FArrayView<float, 1> simres, std::int32_t, FArrayView<const std::int32_t, 1> debg,
           std::int32_t kstepa, std::int32_t, FArrayView<const FixedText<1>, 2> shenv, bool cpdoap, bool cprdos,
           double cpslfr, FArrayView<float, 1> cpfsol, bool, FArrayView<float, 1> cpmsol, std::int32_t mmr,
           bool cprsar, std::int32_t cstsun, bool cstsop, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPBU");
  // Counted only at the first pass of the first solution; later calls rely on the caller keeping
  // tbcol.
  if (kstepa == 1 && kmstsl == 1) total_columns(numbvc, bvcncp, tbcol, errmes);
  const FArrayView<const float, 1> solved(&cumcol(1, ksubto), {FBounds{1, cumcol.size(1)}});
  FArrayView<float, 1> running = column(mstsol, ksubto, kmstsl);
  if (ksubto == 1) {
    FArrayView<float, 1> whole_run = column(mstsol, 1, 1);
    if (!cprdos) {
      lu_solve::fulsln(numcvc, cvcncp, endcmp, excmp, shcomp, mmlist, endlst, exlst, shlst, mmshk, tshock, shock,
                       mmnrow, solved, mmncol, fulsol, errmes);
      // Both copies are needed for a redo: the unscaled step, and the running solution as it
      // stands before xqcbsl adds this step to it.
      if (cpdoap) {
        for (std::int32_t i = 1; i <= totcol; ++i) cpfsol(i) = fulsol(i);
        for (std::int32_t i = 1; i <= tbcol; ++i) cpmsol(i) = whole_run(i);
      }
    } else {
      // A saved value of 2.0 with cpslfr 0.25 becomes 0.5. cpfsol itself stays unscaled.
      for (std::int32_t i = 1; i <= totcol; ++i) fulsol(i) = static_cast<float>(cpfsol(i) * cpslfr);
      for (std::int32_t i = 1; i <= tbcol; ++i) whole_run(i) = cpmsol(i);
    }
  } else if (!cprdos) {
    lu_solve::xqfssb(mmshk, tshock, shock, mmnrow, totrow, solved, mmncol, totcol, fulsol, mmsbt, nsubto, ksubto,
                     shenv, errmes);
    // Each subtotal leaves two records, its full solution and then its running solution. The redo
    // branch reads them in that order, so subtotals must be redone in the order in which they were
    // written.
    if (cpdoap && cprsar) {
      if (!cstsop) stop("XQPBU", "E-Expect Current step subtotals work file (CSTSUN) to be open", errmes);
      wr1r1b(cstsun, mmncol, whole(fulsol), 1, totcol, mmr, "    ", errmes);
      wr1r1b(cstsun, mbncol, whole(running), 1, tbcol, mmr, "    ", errmes);
    }
  } else {
    if (!cstsop) stop("XQPBU", "E-Expect Current step subtotals work file (CSTSUN) to be open", errmes);
    // The size is tested before debg(131) is read. Only the first subtotal is checked, and it is
    // expected to equal the whole simulation.
    const bool check = ksubto == 2 && debg.associated() && debg.size() >= 131 && debg(131) != 0;
    FixedText<4> tfilpb;
    std::int32_t total = 0;
    r1r1bd(cstsun, mmncol, "MMNCOL", whole(fulsol), 1, total, "    ", std::span<char>(tfilpb.data(), 4), errmes);
    if (check)
      compare(in(fulsol), in(cpfsol), totcol, "FULSOL,CPFSOL differ at position ",
              "E-FULSOL (subtotal 1) and CPFSOL are different", errmes);
    // Scaled only after the comparison, because cpfsol holds the unscaled step.
    for (std::int32_t i = 1; i <= totcol; ++i) fulsol(i) = static_cast<float>(fulsol(i) * cpslfr);
    r1r1bd(cstsun, mbncol, "MBNCOL", whole(running), 1, total, "    ", std::span<char>(tfilpb.data(), 4), errmes);
    if (check)
      compare(in(running), in(cpmsol), tbcol, "MSTSOL,CPMSOL differ at position ",
              "E-MSTSOL (subtotal 1) and CPMSOL are different", errmes);
  }
  xqspdv("c", numvc, vcstat, mbncol, in(fulsol), dsmres, simres, echo1, errmes);
}

// Advances one column of mstsol by one pass. The first pass just stores the step; later ones apply
// the rule for the variable's type and the method, where lstsol holds the solution one pass
// further back.
void xqcbsl(std::int32_t, std::int32_t& tbcol, std::int32_t, FArrayView<float, 3> mstsol, std::int32_t kmstsl,
            FArrayView<const float, 1> fulsol, std::int32_t, FArrayView<float, 2> lstsol, bool cprdos,
            FArrayView<const float, 1> cpmsol, std::int32_t numbvc, CombineI1 bvcncp, TextArrayView bvctp,
            TextArrayView bvcnam, CombineI1 bvcnin, std::int32_t dbvcsn, CombineI1 bvcstn, std::int32_t mmnst,
            TextArrayView stelst, CombineI1 ssz, CombineI1 elad, std::int32_t mmel, TextArrayView stel,
            std::string_view method, std::int32_t kstep, std::int32_t kstepa, std::int32_t nstep, bool,
            bool& scpvoc, std::int32_t, std::int32_t, std::int32_t ksubto, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCBSL");
  kqaprw(context63("before calling subroutine XQCBSL"), "", errmes);
  const bool euler = text_equal(method, "euler");
  const bool leapfrog = text_equal(method, "gragg") || text_equal(method, "midpt");
  if (cprdos && !euler) stop("XQCBSL", "E-Expect CPRDOS false except for Euler", errmes);
  // There is nothing to combine with yet, so the step is the running solution. The zeros in lstsol
  // stand for the state before the first step, from which the second leapfrog pass starts.
  if (kstepa == 1) {
    if (kmstsl == 1) total_columns(numbvc, bvcncp, tbcol, errmes);
    for (std::int32_t i = 1; i <= tbcol; ++i) mstsol(i, ksubto, kmstsl) = fulsol(i);
    if (leapfrog)
      for (std::int32_t i = 1; i <= tbcol; ++i) lstsol(i, ksubto) = 0.0F;
    return;
  }
  // With nstep 4, the pass with kstep 5 is the closing one, which averages instead of leaping.
  const bool final_pass = kstep > nstep;
  bool fatal = false;
  std::int32_t col = 0;
  for (std::int32_t v = 1; v <= numbvc; ++v) {
    const char tp = bvctp(v)[0];
    if (tp != 'p' && tp != 'c' && tp != 'n') {
      kq_output::kq_to_out('t', 0, "\\\\n Combining solutions for variables of\\\\n  unspecified type is not yet implemented.");
      stop("XQCBSL", "E-Not implemented", errmes);
      return;
    }
    bool warned = false;
    for (std::int32_t c = 1; c <= bvcncp(v); ++c) {
      const std::int32_t i = col + c;
      const double s = fulsol(i);
      const double big_m = mstsol(i, ksubto, kmstsl);
      // The percentage base is column 1, the whole simulation, for subtotals too. With m 10, a
      // subtotal at 4 and a step of 2, Euler gives 4 + 2 + 0.2 = 6.2.
      const double m = mstsol(i, 1, kmstsl);
      double l = 0.0;
      if (!euler) l = lstsol(i, ksubto);
      double next = 0.0;
      // Type n does not accumulate: the latest value replaces the old one, and lstsol and the
      // checks below are passed over.
      if (tp == 'n') {
        mstsol(i, ksubto, kmstsl) = static_cast<float>(s);
        continue;
      }
      // In a redone step the base is the value saved before the step, so it does not depend on
      // whether column 1 has already been advanced.
      const double mprime = euler && cprdos ? static_cast<double>(cpmsol(i)) : m;
      // Percentage changes compound. With l 5, big_m and m 10 and s 2: Euler gives 10 + 2 + 0.2 =
      // 12.2, a leapfrog pass 5 + 4 + 0.4 = 9.4, and the closing pass (5 + 10 + 2 + 0.2) / 2 =
      // 8.6.
      if (tp == 'p') {
        if (euler) next = big_m + s + s * mprime / 100.0;
        else if (!final_pass) next = l + 2.0 * s + m * (2.0 * s) / 100.0;
        else next = (l + big_m + s + s * m / 100.0) / 2.0;
      } else {
        // Changes simply add, without the cross term: the same numbers give 12, 9 and 8.5.
        if (euler) next = big_m + s;
        else if (!final_pass) next = l + 2.0 * s;
        else next = (s + l + big_m) / 2.0;
      }
      mstsol(i, ksubto, kmstsl) = static_cast<float>(next);
      // big_m was read before the line above overwrote it, so lstsol gets the old running value
      // for the next pass.
      if (!euler) lstsol(i, ksubto) = static_cast<float>(big_m);
      bool found = false;
      kqapsc(false, v, c, "while combining multistep solutions", "  for", numbvc, numbvc, bvcnam, bvcnin, dbvcsn,
             bvcstn, mmnst, stelst, ssz, elad, mmel, stel, "", ",", false, found, errmes);
      // Collected rather than acted on at once, so that every component is looked at before the
      // stop after the loop.
      fatal = fatal || found;
      if (tp == 'p') {
        if (ksubto == 1 && !warned)
          xqwnch(bvcnam(v), mprime, s, warned, v, c, numbvc, bvcnam, bvcnin, dbvcsn, bvcstn, mmnst, stelst, ssz,
                 elad, mmel, stel, errmes);
        // A percentage change of -100 or less brings a level to zero or past it. scpvoc is only
        // ever set here, so clearing it is left to the caller.
        const double seen = euler ? static_cast<double>(mstsol(i, ksubto, kmstsl)) : mstsol(i, 1, kmstsl);
        if (seen <= -100.0) scpvoc = true;
      }
    }
    col += bvcncp(v);
  }
  if (fatal) stop("XQCBSL", "E-Arithmetic problem encountered during routine XQCBSL", errmes);
  kqaprw(context63("while combining solutions in subroutine XQCBSL"), "", errmes);
}

// Looks for a cross term that swamps the plain sum, which is a sign that the values are not
// percentages. xqcbsl resets warnch for each variable, so a variable warns at most once per call.
void xqwnch(std::string_view vcname, double sol1, double sol2, bool& warnch, std::int32_t vcno, std::int32_t cmpno,
            std::int32_t numbvc, TextArrayView bvcnam, CombineI1 bvcnin, std::int32_t dbvcsn, CombineI1 bvcstn,
            std::int32_t mmnst, TextArrayView stelst, CombineI1 ssz, CombineI1 elad, std::int32_t mmel,
            TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWNCH");
  if (!warnch) {
    const double t = std::fabs(sol1) + std::fabs(sol2);
    // With both values at 20000, t is 40000 and both sides are 4000000, so it warns; with both at
    // 10000 it is 1000000 against 2000000 and it does not.
    if (t >= 100.0 && std::fabs(sol1 * sol2) / 100.0 >= 100.0 * t) {
      warnch = true;
      kq_output::kq_to_out('t', 0, " %%WARNING. Should \"", trim_right(vcname), "\" be a \"Variable (Change)\" in the MORVA file?");
      std::string label(256, ' ');
      std::int32_t len = 0;
      kqcta2(vcno, cmpno, numbvc, numbvc, bvcnam, bvcnin, dbvcsn, bvcstn, mmnst, stelst, ssz, elad, mmel, stel, ",",
             false, std::span<char>(label.data(), label.size()), len, errmes);
      kq_output::kq_to_out('t', 0, "  [Warning generated from results for ", std::string_view(label).substr(0, static_cast<std::size_t>(len)), ".]");
      termination::kqwrn("in", 1);
      FixedText<15> name;
      name = vcname;
      errmes = std::string("W-Should ") + std::string(name.view()) + " be a Change variable?";
    }
  }
  // Uses its own ErrorText, so that the warning just put in errmes is not overwritten.
  ErrorText e;
  kqaprw(context63("while checking solutions in subroutine XQWNCH"), "", e);
}

void xqetsp(std::int32_t, std::int32_t numvc, TextArrayView vcstat, CombineI1 vcwkst, std::int32_t mbncol,
            FArrayView<const float, 1> endsol, std::int32_t, FArrayView<float, 1>, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQETSP");
  // p counts places over the statuses c, b and B and must agree with vcwkst; q counts places in
  // endsol, where B has none. For sizes c 3, B 2, b 4, p starts them at 1, 4 and 6, while b is
  // copied from q = 4.
  std::int64_t p = 1, q = 1;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char st = vcstat(v)[0];
    if (st != 'c' && st != 'b' && st != 'B') continue;
    std::int32_t z = 0;
    xqcvsiz("vc", v, z, errmes);
    if (p != vcwkst(v)) return stop("XQETSP", "E-VCWKST/SimResStart problem", errmes);
    if (st != 'B') {
      xq1datcv("xq", "vc", v, mbncol, endsol, static_cast<std::int32_t>(q), 0, {}, 1, errmes);
      q += z;
    }
    p += z;
  }
}
