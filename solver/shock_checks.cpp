// Shock and solution checks; the Newton choice of the next passes.
#include "solver/shock_checks.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "cmf/complist_records.hpp"
#include "env/kqanswers.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/component_labels.hpp"
#include "solver/newton_standins.hpp"
#include "solver/shock_partition.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"

namespace {

// Sets errmes first and then reports from it, so the caller's text and the reported text are the
// same one. Every stop raised through this helper is classed as a program error.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

std::string real(float x) { return std::string(m_str::str_from_re(x).view()); }
std::string whole(std::int32_t i) { return std::string(m_str::str_from_int(i).view()); }

bool debug(std::int32_t k) { return xqdebg::debg[k] != 0; }

// A component-list pair walked variable by variable: whether each component of the current variable
// is chosen (all of them, or those its list names, marked on entering the variable), with the list
// position reached.
struct PairWalk {
  FArrayView<const std::int32_t, 1> count, list;
  // Moves only in next(), by the count of a partly listed variable. A variable with all components
  // chosen has no list entries and leaves it alone.
  std::int32_t at = 0;  // list entries before the current variable
  // Grows to the largest n met and is indexed from 1, hence the extra element. Outside an
  // enter/next pair every mark is 0.
  std::vector<char> mark;  // mark[c]: component c of the current variable is listed

  // Call enter, then chosen, then next, for k = 1, 2, ... without gaps, since each variable's
  // entries are found only from the counts before it. With n = 3, 4, counts 3, 1 and list {2},
  // variable 1 is wholly chosen and uses no entry; variable 2 marks component 2 from list(1).
  void enter(std::int32_t k, std::int32_t n) {
    const std::int32_t m = count(k);
    if (m == n) return;
    if (mark.size() < static_cast<std::size_t>(n) + 1) mark.resize(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t c = list(at + j);
      if (c >= 1 && c <= n) mark[static_cast<std::size_t>(c)] = 1;
    }
  }
  // The count is tested first because enter leaves mark unsized and unset for a wholly chosen
  // variable.
  bool chosen(std::int32_t k, std::int32_t n, std::int32_t c) const {
    return count(k) == n || mark[static_cast<std::size_t>(c)] != 0;
  }
  // Clears just the marks that enter set, by rereading the same entries, so the cost follows the
  // list length and not n. It must get the same k and n as enter, and must clear before the
  // position moves on.
  void next(std::int32_t k, std::int32_t n) {
    const std::int32_t m = count(k);
    if (m == n) return;
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t c = list(at + j);
      if (c >= 1 && c <= n) mark[static_cast<std::size_t>(c)] = 0;
    }
    // Entries outside 1..n were not marked but still take up list places, so the full count is
    // added.
    at += m;
  }
};

struct Pair {
  std::vector<std::int32_t> count, list;
  std::int32_t total = 0;
  // The walk holds views into this Pair's vectors, not copies: the Pair must outlive it and its
  // vectors must not be resized meanwhile. Each walk starts at the first variable.
  PairWalk walk() const {
    PairWalk w;
    w.count = FArrayView<const std::int32_t, 1>(count.data(), {FBounds{1, static_cast<std::int64_t>(count.size())}});
    w.list = FArrayView<const std::int32_t, 1>(list.data(), {FBounds{1, static_cast<std::int64_t>(list.size())}});
    return w;
  }
};

Pair read_pair(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  using namespace vqinc1;
  Pair p;
  // At least one element each, so the views passed below have storage even when there are no
  // variables or no list room.
  p.count.assign(static_cast<std::size_t>(std::max(numcvc, 1)), 0);
  p.list.assign(static_cast<std::size_t>(std::max(vqinc5::mmlist, 1)), 0);
  // Rewinding first makes the read independent of where the previous header left the file, so
  // headers can be asked for in any order.
  kqrew(unit, errmes);
  rptrd(unit, header, true, "ha", numcvc,
        FArrayView<const std::int32_t, 1>(cvcncp.data(), {FBounds{1, cvcncp.size()}}),
        FArrayView<std::int32_t, 1>(p.count.data(), {FBounds{1, static_cast<std::int64_t>(p.count.size())}}), p.total,
        vqinc5::mmlist, "MMLIST",
        FArrayView<std::int32_t, 1>(p.list.data(), {FBounds{1, static_cast<std::int64_t>(p.list.size())}}), errmes);
  return p;
}

// The vector's present size is passed as the limit for the read, so the caller must size it
// beforehand; tshock receives the number of values.
void read_totals(std::int32_t unit, std::string_view header, std::vector<float>& shock, std::int32_t& tshock,
                 ErrorText& errmes) {
  kqrew(unit, errmes);
  FixedText<4> tag, tfilpb;
  posfil(unit, header, std::span<char>(tag.data(), 4), errmes);
  r1r1bd(unit, static_cast<std::int32_t>(shock.size()), "MMSHK", std::span<float>(shock.data(), shock.size()), 1,
         tshock, "    ", std::span<char>(tfilpb.data(), 4), errmes);
}

}  // namespace

// Walks the variables once, keeping a position in the solution column and another in the packed
// shock values. Shocked components must match their shock within a tolerance, and exogenous
// unshocked ones must be exactly zero. Failures are recorded in shsolcheck1 and shsolcheck2, not
// stopped on here; only inconsistent positions or a bad whencalled stop the run.
void xqcshs(std::string_view whencalled, std::int32_t swkun, std::int32_t kmstsl, std::int32_t ksint, bool,
            double sidone, double silen, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCSHS");
  using namespace vqinc1;
  const bool endmstsl = text_equal(whencalled, "endmstsl");
  const bool endint = text_equal(whencalled, "endint");
  const bool end = text_equal(whencalled, "end");
  if (!endmstsl && !endint && !end)
    return stop("XQCSHS", std::string("E-Unexpected WhenCalled:") + std::string(whencalled), errmes);

  std::vector<float> shock(static_cast<std::size_t>(std::max(vqinc5::mmshk, 1)), 0.0F);
  std::int32_t tshock = 0;
  const FArrayView<float, 1> shockv(shock.data(), {FBounds{1, static_cast<std::int64_t>(shock.size())}});
  const FArrayView<const FixedText<1>, 1> types(cvctp.data(), {FBounds{1, cvctp.size()}});
  const FArrayView<const std::int32_t, 1> shc(shcomp.data(), {FBounds{1, shcomp.size()}});
  // Computes the shocks for the stretch of the simulation that begins at from and has the given
  // length, the whole being 1. With sidone = 0.25 and silen = 0.25, "endmstsl" asks for (0.25,
  // 0.25), this subinterval alone, while "endint" asks for (0, 0.5), everything up to its end.
  auto share = [&](double from, double length) {
    xqcpsi(swkun, numcvc, shc, types, static_cast<std::int32_t>(shock.size()), tshock, shockv, from, length, 0, {},
           errmes);
  };
  FArrayView<float, 1> result;
  std::int32_t ntoread = 0;
  if (endmstsl) {
    vqinc5::xqarmstsol(true, ntoread, xqdebg::debg[123], errmes);
    // A view of column kmstsl, not a copy, so it is taken after xqarmstsol and last used before
    // the xqwdmstsol call at the end.
    result = FArrayView<float, 1>(&vqinc5::mstsol(1, 1, kmstsl), {FBounds{1, vqinc5::mstsol.size(1)}});
    if (cplog1::cpdoac) read_totals(swkun, "SHCI", shock, tshock, errmes);
    else share(sidone, silen);
  } else {
    result = vqinc5::endsol.view();
    // The sum stays in double precision; only the bound is the single-precision constant.
    if (end || sidone + silen >= static_cast<double>(0.999995F)) read_totals(swkun, "SHOC", shock, tshock, errmes);
    else share(0.0, sidone + silen);
  }

  // Echo is turned off for the two component-list reads only, then put back to the setting saved
  // here.
  FixedText<5> eha;
  kqeha(eha, errmes);
  kqseha("off", errmes);
  const Pair orex = read_pair(swkun, "OREX", errmes);
  const Pair shck = read_pair(swkun, "SHCK", errmes);
  kqseha(eha.trimmed(), errmes);
  // Selects which component list describes the packing of the shock vector: the tables in memory
  // when the SHCI values were read, otherwise the SHCK list of the file.
  const bool current = endmstsl && cplog1::cpdoac;
  Pair use;
  if (current) {
    use.count.assign(shcomp.data(), shcomp.data() + std::max<std::int64_t>(shcomp.size(), 0));
    use.list.assign(vqinc5::shlst.data(), vqinc5::shlst.data() + std::max<std::int64_t>(vqinc5::shlst.size(), 0));
    use.total = vqinc5::tshlst;
    if (use.count.empty()) use.count.push_back(0);
    if (use.list.empty()) use.list.push_back(0);
  } else {
    use = shck;
  }
  // Three separate walks because each list has its own position: ow for the exogenous components,
  // sw for the shocked ones, uw for those that own a place in the shock vector.
  PairWalk ow = orex.walk(), sw = shck.walk(), uw = use.walk();

  const bool tight = debug(198);
  // Factors on the shock value: normally the result may be off by 1 per cent. Debug switch 198
  // narrows both these and the difference bound.
  const float lo = tight ? 0.9999999F : 0.99F, hi = tight ? 1.0000001F : 1.01F;
  const float diff = tight ? 2e-11F : 0.0002F;
  float largest = 0.0F;
  std::int32_t found = 0, shkpos = 0, solpos = 0, k = 0;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
    const char st = jqxqcom1::vcstat(v)(1);
    if (st != 'c') {
      // Variables of status 'b' have places in the solution column but are not checked, so their
      // components are stepped over. After a 'b' variable of 4 components, a 'c' variable of 3 is
      // read from places 5 to 7.
      if (st == 'b') solpos += jqxqcom1::ncp(v);
      continue;
    }
    ++k;
    const std::int32_t n = cvcncp(k);
    const bool tested = orex.count[static_cast<std::size_t>(k - 1)] > 0 && excmp(k) > 0;
    const bool newton = text_equal(cvcnam(k).view(), "$del_Newton");
    ow.enter(k, n);
    sw.enter(k, n);
    uw.enter(k, n);
    for (std::int32_t c = 1; c <= n; ++c) {
      const bool used = uw.chosen(k, n, c);
      // Counted before the untested components are skipped: their shock values still occupy
      // places, and missing one would shift all later comparisons.
      if (used) ++shkpos;
      if (!tested) continue;
      const float r = result(solpos + c);
      bool problem = false, ratio = false, shocked = false;
      float e = 0.0F;
      if (sw.chosen(k, n, c)) {
        shocked = true;
        // A shocked component with no place in the vector in use has a shock of zero for this
        // stretch.
        const float s = used ? shock[static_cast<std::size_t>(shkpos - 1)] : 0.0F;
        if (debug(139))
          kq_output::kq_to_out('t', 0, "XQCSHS. ", cvcnam(k).trimmed(), ", component ", whole(c), ". SHVAL=", real(s),
                               ", SOLVAL=", real(r));
        if (!newton) {
          // Small shocks are compared by difference, which also keeps the division below away from
          // zero.
          if (std::fabs(s) >= 0.0002F) {
            ratio = true;
            e = std::fabs(1.0F - r / s);
            largest = std::max(largest, e);
            // Multiplying by a negative shock reverses the bounds. For s = 2 the normal range is
            // 1.98 to 2.02, so r = 2.03 fails with e about 0.015; for s = -2 it is -2.02 to -1.98.
            problem = s > 0.0F ? (r < lo * s || r > hi * s) : (r < hi * s || r > lo * s);
          } else {
            e = std::fabs(r - s);
            problem = e > diff;
            if (problem) largest = std::max(largest, e);
          }
        }
        // At the end of the simulation the exact shock replaces the accumulated result, whether or
        // not it passed the test. This includes $del_Newton, which is exempt from the comparison
        // only.
        if (end) {
          if (debug(199)) {
            std::string label(128, ' ');
            std::int32_t len = 0;
            xqcvac("va", v, true, c, 0, 0, 0, 0, 0, 0, 0, ",", false, std::span<char>(label.data(), label.size()), len,
                   errmes);
            kq_output::kq_to_out('t', 0, " [", std::string_view(label).substr(0, static_cast<std::size_t>(len)),
                                 ". Overwriting ENDSOL value=", real(r), "\\\\n            with Shock value=", real(s));
          }
          vqinc5::endsol(solpos + c) = s;
        }
      } else if (ow.chosen(k, n, c) && r != 0.0F) {
        problem = true;
        e = std::fabs(r);
        largest = std::max(largest, e);
      }
      if (!problem) continue;
      ++found;
      std::string label(128, ' ');
      std::int32_t len = 0;
      xqcvac("va", v, true, c, 0, 0, 0, 0, 0, 0, 0, ",", false, std::span<char>(label.data(), label.size()), len,
             errmes);
      label.resize(static_cast<std::size_t>(len));
      // Only the first failure since the flag was last cleared keeps its message and error value;
      // later ones are just counted. With debug switch 197 each failure replaces the message and
      // is printed.
      if (!shsolcheck1::shsolcheckfatalerror || debug(197)) {
        auto& m = shsolcheck2::shsolcheckmess;
        for (auto& line : m) line.clear();
        m[0] = std::string_view(" %%  There was a problem accumulating the results for");
        m[1] = " " + label + (shocked ? " (which is a shocked component)." : " which is exogenous and not shocked.");
        std::size_t next = 3;
        if (endmstsl) {
          m[2] = " This happened in subinterval number " + whole(ksint);
          m[3] = "    at the end of multi-step solution number " + whole(kmstsl) + ".";
          next = 4;
        } else {
          m[2] = " This happened in subinterval number " + whole(ksint) + ".";
        }
        m[next] = ratio ? " [Error reported is a ratio.]" : " [Error reported is a difference.]";
        shsolcheck1::shsolcheckerrorreal = e;
        if (debug(197))
          for (const auto& line : m)
            if (!line.blank()) kq_output::kq_to_out('t', 0, line.trimmed());
      }
      // Set after the message block, which uses the flag to recognise the first failure.
      shsolcheck1::shsolcheckfatalerror = true;
      ++shsolcheck1::numshsolfatalerrors;
    }
    ow.next(k, n);
    sw.next(k, n);
    uw.next(k, n);
    solpos += n;
  }
  // Each position must finish exactly on its total; a mismatch means values were paired with the
  // wrong components. The list totals cover only partly listed variables, as the walks do.
  if (shkpos != tshock) stop("XQCSHS", "E-SHKPOS/UseTShock problem", errmes);
  if (solpos != vqinc5::tbcol) stop("XQCSHS", "E-SOLSKIP/TBCOL problem", errmes);
  if (ow.at != orex.total) stop("XQCSHS", "E-OrigExLstSkip/TOrigExLst problem", errmes);
  if (uw.at != use.total) stop("XQCSHS", "E-UseShLstSkip/UseTShLst problem", errmes);
  if (sw.at != shck.total) stop("XQCSHS", "E-OrigShLstSkip/TOrigShLst problem", errmes);
  if (debug(192))
    kq_output::kq_to_out('t', 0, "[XQCSHS. Maximum error SOLVAL/SHVAL from 1 is ", real(largest), ".]");
  // Counts this call alone, whereas numshsolfatalerrors adds up over calls.
  if (found > 0)
    kq_output::kq_to_out('t', 0, " [Information only. Found ", whole(found), " new fatal errors in routine ", "XQCSHS",
                         ".   On this call, WhenCalled=", trim_right(whencalled), ", KMSTSL=", whole(kmstsl), ".]");
  if (endmstsl) vqinc5::xqwdmstsol(vqinc5::tbcol, xqdebg::debg[123], errmes);
}

// Answers through newtan, newtca and dostep: 'u' with no corrections when Newton does not apply,
// 'n' with dostep false when no step is to be made, otherwise the user's or the preset choice.
// Only that last case adds to npassa.
void xqnewt(bool isextp, bool doeq, bool& dostep, bool usenwt, char& newtan, std::int32_t& newtca,
            std::int32_t kstepa, std::int32_t& npassa, std::string_view method, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t, std::int32_t, bool prelim, bool pgdsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNEWT");
  dostep = true;
  newtan = ' ';
  if (pgdsim && usenwt && !text_equal(method, "euler")) {
    kq_output::kq_to_out('t', 0, "\\\\n For Newton solution, you must select Newton's  method or Euler's method.");
    // A separate error text for the manual reference keeps that call away from errmes, which is
    // set next.
    ErrorText e2;
    base_hooks::manreftt("kqd3.7.5", "[See section 7.5 of KQD-3.]", e2);
    errmes = "E - Newton solution needs Euler method";
    termination::error_stop("XQNEWT", errmes.view(), termination::user_err_id);
    return;
  }
  if (!pgdsim || !usenwt || prelim) {
    newtca = 0;
    newtan = 'u';
    return;
  }
  // Reached only after the preliminary and non-Newton cases have returned, so those keep dostep
  // true even if one of these conditions holds.
  if (isextp || kmstsl > nmstsl || !doeq) {
    dostep = false;
    newtca = 0;
    newtan = 'n';
    return;
  }
  std::int64_t count = 0;  // the corrections, counted wide: the sum below must not wrap
  if (newtl::nwtask) {
    kq_output::kq_to_out('t', 0, "\\\\n Do you want to\\\\n    give the usual shocks                        [u] or");
    kq_output::kq_to_out('t', 0, "    add a Newton correction to the usual shocks  [c], or");
    ansck(newtan, "uc", errmes);
    kq_output::kq_to_out('t', 0, "\\\\n How many (if any) subsequent Newton corrections do you want?");
    kqinnt(newtca, errmes);
    if (newtca < 0) newtca = 0;
    count = newtca;
  } else {
    newtan = newtc::nwtucd;
    // The extra corrections apply only when kstepa equals the pass count, which is compared before
    // it is raised below. With nwtcad = 2, nwtext = 1 and kstepa = npassa = 5, count is 3 and
    // npassa becomes 8.
    count = std::int64_t{newti::nwtcad} + (kstepa == npassa ? newti::nwtext : 0);
  }
  // The passes are counted in 4 bytes: corrections that would take the count past it are refused
  // before it wraps.
  if (npassa + count > INT32_MAX) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Too many Newton corrections: ", std::to_string(count), " after pass ",
                         std::to_string(npassa), " would take the passes past ", std::to_string(INT32_MAX), ".");
    errmes = "E-Too many Newton corrections";
    termination::error_stop("XQNEWT", errmes.view(), termination::user_err_id);
    return;
  }
  newtca = static_cast<std::int32_t>(count);
  npassa += newtca;
}

// The failure flag, count and message outlive a call of xqcshs, so without this a later test would
// inherit them and its first failure would leave the old message in place.
void shock_checks_reset_for_tests() {
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::shsolcheckerrorreal = 0.0F;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
}
