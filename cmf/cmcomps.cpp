// Component lists by number and by argument list.
#include "cmf/cmcomps.hpp"

#include <array>
#include <limits>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "tables/jqsmis.hpp"

namespace {

// The parse state of clcmp2: one list at a time in the whole program.
struct ComponentListState {
  // Kept between calls, because a piece of text may end inside an item: after "4 -" the state
  // stays 3 and int1 stays 4 until the next piece brings the upper end.
  std::int32_t state = 1;  // 1 a number expected, 2 int1 read, 3 int1 and "-" read
  bool comok = false;      // a comma may come
  std::int32_t int1 = 0;
  std::int32_t int2 = 0;
};
ComponentListState cl;

// error_stop can return, so callers have to leave their work straight after this.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

// An element array of 1..n as a view.
template <typename T>
FArrayView<T, 1> view_of(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

}  // namespace

// Counts the number first, then stores it at comp(skip+nsofar). While the list increases and int_
// exceeds the last entry, int_ cannot be listed already and no search is made; otherwise isinc
// turns false and the earlier entries are searched. Adding 3 to the list 2 5 clears isinc, scans 2
// and 5 and ends with ernum 0. A duplicate stays stored and counted, which lets a caller that
// accepts duplicates carry on.
void pone(std::int32_t dcomp, std::string_view, I4Out comp, std::int32_t skip, std::int32_t int_,
          std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval, ErrorText&) {
  ernum = 0;
  ++nsofar;
  const std::int32_t p = skip + nsofar;
  // nsofar has already been raised here although nothing was stored, unlike in prange.
  if (p > dcomp) {
    ernum = 3;
    erval = p;
    return;
  }
  comp(p) = int_;
  if (nsofar == 1 || (isinc && int_ > comp(p - 1))) return;
  isinc = false;
  for (std::int32_t q = skip + 1; q < p; ++q) {
    if (comp(q) == int_) {
      ernum = 1;
      erval = int_;
      return;
    }
  }
}

// Tests order and room before it stores anything, so ernum 2 and 3 leave comp and nsofar
// unchanged.
void prange(std::int32_t dcomp, std::string_view, I4Out comp, std::int32_t skip, std::int32_t int1, std::int32_t int2,
            std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval, ErrorText&) {
  ernum = 0;
  if (int2 < int1) {
    ernum = 2;
    return;
  }
  const std::int64_t n = static_cast<std::int64_t>(int2) - int1 + 1;
  // Counted in 8 bytes: with one number listed, the range 1 - 2147483647 needs position
  // 2147483648, which 4 bytes cannot hold.
  const std::int64_t need = static_cast<std::int64_t>(skip) + nsofar + n;
  if (need > dcomp) {
    ernum = 3;
    erval = need > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : static_cast<std::int32_t>(need);
    return;
  }
  const std::int32_t base = skip + nsofar;
  for (std::int32_t k = 0; k < n; ++k) comp(base + 1 + k) = int1 + k;
  // The range itself increases, so only earlier entries can collide with it. For the list 1 4 and
  // the range 3 - 5 the last entry 4 is not below 3; the scan finds 4, giving ernum 1 and erval 4,
  // and nsofar still grows to 5.
  if (nsofar > 0 && (!isinc || comp(base) >= int1)) {
    isinc = false;
    for (std::int32_t q = skip + 1; q <= base; ++q) {
      if (comp(q) >= int1 && comp(q) <= int2) {
        ernum = 1;
        erval = comp(q);
        break;
      }
    }
  }
  nsofar += static_cast<std::int32_t>(n);
}

// Reads words and drives the states in cl. A number is held in cl.int1 rather than added at once,
// since the next word may be "-" and make it the start of a range. For "1-3,7 9" with action "w",
// 3 completes the range, the word 9 releases 7 and the end of the text releases 9, giving 1 2 3 7
// 9 with nsofar 5. For "c" and "e" the caller must pass nsofar, isinc and comp as the previous
// call left them.
void clcmp2(std::string_view action, std::string_view line, bool knvcsz, std::string_view vcname,
            std::int32_t vcsize, std::int32_t dcomp, std::string_view dname, I4Out comp, std::int32_t skip,
            std::int32_t ntot, std::int32_t& nsofar, bool& ok, bool& isinc, bool& fndend, std::int32_t& endpos,
            bool endni, bool endsco, bool dupok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLCMP2");
  const char act = action.size() == 1 ? action.front() : ' ';
  if (act != 'c' && act != 'e' && act != 's' && act != 'w') {
    stop_with("CLCMP2", "E-Unexpected ACTION", termination::prog_err_id, errmes);
    return;
  }
  if ((ntot > 0 ? 1 : 0) + (endni ? 1 : 0) + (endsco ? 1 : 0) != 1) {
    stop_with("CLCMP2", "E-NTOT,ENDNI,ENDSCO problem", termination::prog_err_id, errmes);
    return;
  }
  // Only a new list resets cl and the counters. With ntot, the room for the whole list is tested
  // before any word is read.
  if (act == 's' || act == 'w') {
    cl = ComponentListState{};
    nsofar = 0;
    isinc = true;
    tstlei(0, skip, "E 1 110", errmes);
    tstlei(skip, dcomp, "E 1 120", errmes);
    if (ntot > 0) incpar(ntot + skip, dcomp, dname, errmes);
  }
  ok = true;
  fndend = false;

  std::int32_t last_start = 1;  // the last word read in this call
  auto report = [&](std::int32_t wpos, std::string_view message) {
    ok = false;
    report_under_word(line, wpos, 200, message, errmes);
  };
  auto word_problem = [&](std::int32_t wpos) {
    report(wpos, cl.state == 1 && cl.comok ? " Expecting ',' or an integer." : " Expecting an integer.");
  };
  // The outcome of pone or prange; false when the list is refused.
  auto added = [&](std::int32_t ernum, std::int32_t erval, std::int32_t wpos) {
    // No room in comp. An excess over the variable's own size is reported as the user's error;
    // otherwise incpar reports the capacity.
    if (ernum == 3) {
      if (knvcsz && erval > vcsize) {
        kq_output::kq_to_out('t', 0, "\\\\n You have specified at least ", decimal_text(erval),
                             " components of\\\\n variable '", trim_right(vcname), "' but this only has ",
                             decimal_text(vcsize), " components.");
        stop_with("CLCMP2", "E-Too many components specified", termination::user_err_id, errmes);
      } else if (erval > dcomp) {
        incpar(erval, dcomp, dname, errmes);
      } else {
        stop_with("CLCMP2", "E-Expect ERVAL > DCOMP", termination::prog_err_id, errmes);
      }
      ok = false;
      return false;
    }
    if (ernum == 1 && !dupok) {
      report(wpos, cat_text(" Number ", decimal_text(erval), " is duplicated."));
      return false;
    }
    if (ernum == 2) {
      report(wpos, " Input of the form M - N is only accepted if M is less than or equal to N.");
      return false;
    }
    return true;
  };
  auto add_one = [&](std::int32_t wpos) {
    std::int32_t ernum = 0;
    std::int32_t erval = 0;
    pone(dcomp, dname, comp, skip, cl.int1, nsofar, isinc, ernum, erval, errmes);
    return added(ernum, erval, wpos);
  };
  auto count_report = [&] {
    kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(ntot), " integers but found ", decimal_text(nsofar),
                         ".");
    ok = false;
  };

  bool list_ended = false;
  std::int32_t pos = 1;
  while (!list_ended) {
    bool found = false;
    std::int32_t ts = 0;
    std::int32_t te = 0;
    kqgnw2(line, pos, true, "-,;", found, ts, te, errmes);
    if (!found) break;
    pos = te + 1;
    last_start = ts;
    const std::string_view word = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
    bool isint = false;
    std::int32_t value = 0;
    kqctip(word, isint, value, errmes);
    // Leaving the loop in state 2 keeps the last number pending; it is added below, because fndend
    // is now true.
    if (endsco && word == ";") {
      if (cl.state == 3) return word_problem(ts);
      fndend = true;
      endpos = te + 1;
      break;
    }
    if (cl.state == 2) {
      if (word == "-") {
        cl.state = 3;
        continue;
      }
      // This word shows that the pending number stands alone. A comma is used up with it, while
      // another number falls through to state 1 and becomes the new int1.
      if (!add_one(ts)) return;
      cl.state = 1;
      if (word == ",") continue;
      // Any other word is treated again as the start of the next item.
    }
    if (cl.state == 1) {
      if (word == ",") {
        if (!cl.comok) return word_problem(ts);
        cl.comok = false;
      } else if (isint) {
        cl.int1 = value;
        cl.state = 2;
      } else if (endni) {
        // The ending word is left for the caller, so endpos is its first character, whereas after
        // ";" it is the place behind it.
        fndend = true;
        endpos = ts;
        list_ended = true;
      } else {
        return word_problem(ts);
      }
      continue;
    }
    // State 3: the end of a range.
    if (isint) {
      cl.int2 = value;
      std::int32_t ernum = 0;
      std::int32_t erval = 0;
      prange(dcomp, dname, comp, skip, cl.int1, cl.int2, nsofar, isinc, ernum, erval, errmes);
      if (!added(ernum, erval, ts)) return;
      cl.state = 1;
      cl.comok = true;
    } else if (endni) {
      // State 3 stays as it is, so a range without an upper end, such as "3 - x", is reported
      // after the loop.
      fndend = true;
      endpos = ts;
      list_ended = true;
    } else {
      return word_problem(ts);
    }
  }

  // The end of the text or of the list.
  const std::int32_t t = ntot;
  if (t > 0 && nsofar > t) {
    fndend = true;
    return count_report();
  }
  // A number still pending makes one too many: with ntot 2, "1 2 3" has added 1 and 2 and holds 3,
  // so the report says 3 were found.
  if (t > 0 && nsofar == t && (cl.state == 2 || cl.state == 3)) {
    nsofar = t + 1;
    fndend = true;
    return count_report();
  }
  // The pending number completes the list, so it is added at once, even for "s" and "c", and
  // cannot start a range in a later piece.
  if (t > 0 && cl.state == 2 && nsofar == t - 1) {
    fndend = true;
    if (!add_one(last_start)) return;
    cl.state = 1;
    return;
  }
  // More text may come, and a pending number or open range waits in cl: "s" with "4 -" and then
  // "e" with "6" gives 4 5 6.
  if ((act == 'c' || act == 's') && !fndend) return;
  if (cl.state == 2) {
    if (!add_one(last_start)) return;
    cl.state = 1;
  }
  if (cl.state == 3) return word_problem(last_start);
  if (t > 0 && nsofar != t) count_report();
}

void clcmp(std::string_view action, std::string_view line, std::int32_t dcomp, std::string_view dname, I4Out comp,
           std::int32_t skip, std::int32_t ntot, std::int32_t& nsofar, bool& ok, bool& isinc, bool& fndend,
           std::int32_t& endpos, bool endni, bool endsco, bool dupok, ErrorText& errmes) {
  clcmp2(action, line, false, " ", 0, dcomp, dname, comp, skip, ntot, nsofar, ok, isinc, fndend, endpos, endni,
         endsco, dupok, errmes);
}

// Turns each argument into a span of positions lo..hi, then steps through all tuples of positions
// and lets kqparg number each one. An element gives one position; a set gives all of its own,
// which clcma1 carries over to the variable's set when it is a subset.
void clcmpa(std::string_view vname, std::int32_t mmarg, std::int32_t narg, I4View arg, ArgElements arge,
            std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, I4View ssz, TextArrayView, TextArrayView sttp,
            I4View elad, std::int32_t numvc, TextArrayView vcnam, I4View vcnind, std::int32_t, I4View vcstn,
            std::int32_t, TextArrayView stel, std::int32_t mmnss, std::int32_t numss, I4View ssltsn, I4View ssbgsn,
            I4View ssios, I4View ssmpst, std::int32_t dssmp, std::int32_t nssmp, I4View ssmp, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, I4Out comps, std::int32_t& ncmp, bool levok,
            TextArrayView cvclvn, bool& argok, bool& isinc, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLCMPA");
  constexpr std::int32_t xmmarg = 15;
  constexpr std::int32_t dsmap = 200;
  if (narg > xmmarg) return stop_with("CLCMPA", "E-XMMARG too small", termination::prog_err_id, errmes);
  if (mmarg > xmmarg) return stop_with("CLCMPA", "E-XMMARG too small [2]", termination::prog_err_id, errmes);
  argok = false;
  const std::string_view name = trim_right(vname);
  auto bad_input = [&] { termination::error_stop("CLCMPA", errmes.view(), termination::inp_non_recov_err_id); };

  auto find_in = [&](TextArrayView names) {
    for (std::int32_t v = 1; v <= numvc; ++v) {
      bool same = false;
      icceq2(name, names(v), same, errmes);
      if (same) return v;
    }
    return 0;
  };
  std::int32_t v = find_in(vcnam);
  if (v == 0 && levok) v = find_in(cvclvn);
  if (v == 0) {
    kq_output::kq_to_out('t', 0, "\\\\n Unknown variable '", name, "'.");
    return bad_input();
  }
  // Checked before vcstn is read, since a larger narg would run on into the sets of the next
  // variable.
  if (narg != vcnind(v)) {
    kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(vcnind(v)), " arguments for variable '", name,
                         "', but found ", decimal_text(narg), ".");
    return bad_input();
  }
  // vcstn lists the argument sets of all variables in a row. With 2, 1 and 3 arguments, variable 3
  // has before = 3 and its sets at vcstn(4) to vcstn(6).
  std::int32_t before = 0;
  for (std::int32_t u = 1; u < v; ++u) before += vcnind(u);

  std::array<std::int32_t, xmmarg + 1> argsz{};
  std::array<std::int32_t, xmmarg + 1> xarg{};
  std::array<std::int32_t, xmmarg + 1> level{};
  // Offset of each argument's maps in ssmaps, taken before its own are counted. If arguments 1 and
  // 3 are direct subsets and 2 is an element, the offsets are 0, 1 and 1.
  std::vector<std::int32_t> smapsk(xmmarg + 1, 0);
  std::vector<std::int32_t> ssmaps(dsmap, 0);
  std::int32_t nsmap = 0;
  for (std::int32_t k = 1; k <= narg; ++k) {
    const std::int32_t s = vcstn(before + k);
    argsz[k] = ssz(s);
    smapsk[static_cast<std::size_t>(k)] = nsmap;
    // Zero or less means an element, looked up by its name in arge; a positive value is the number
    // of a set. Negative values pass here and are stopped further down.
    if (arg(k) <= 0) {
      bool found = false;
      for (std::int32_t e = 1; e <= ssz(s) && !found; ++e) {
        iccheq(arge(k).view(), stel(elad(s) + e - 1), found, errmes);
        if (found) xarg[k] = e;
      }
      if (!found) {
        kq_output::kq_to_out('t', 0, "\\\\n Argument number ", decimal_text(k), " of variable '", name, "' is '", "\"",
                             arge(k).trimmed(), "\"", "'.\\\\n ", " This is not an element of the required set '",
                             trim_right(stnam(s)), "'.");
        return bad_input();
      }
      continue;
    }
    const std::int32_t g = arg(k);
    bool answer = false;
    std::int32_t lev = 0;
    jqsmis(g, s, true, mmnss, numss, ssltsn, ssbgsn, answer, lev, dsmap, "DSMAP declared in subroutine CLCMPA", nsmap,
           view_of(ssmaps), errmes);
    if (!answer || lev > 1) {  // a subset of a subset is not accepted
      kq_output::kq_to_out('t', 0, "\\\\n Argument number ", decimal_text(k), " of variable '", name, "' is '",
                           trim_right(stnam(g)), "'.\\\\n ", " This is not a subset of the required set '",
                           trim_right(stnam(s)), "'.");
      return bad_input();
    }
    level[k] = lev;
    nsmap += lev;
  }

  ncmp = 0;
  if (narg > 7) return stop_with("CLCMPA", "E-NARG too large", termination::prog_err_id, errmes);
  // Component numbers are stored in 4 bytes, so two sets of 50000 elements, with 2500000000
  // components, are refused.
  std::int64_t size = 1;  // the variable's number of components, in 8 bytes
  for (std::int32_t k = 1; k <= narg; ++k) {
    if (arg(k) < 0) return stop_with("CLCMPA", "E-Unexpected ARG value", termination::prog_err_id, errmes);
    size *= argsz[k];
  }
  if (size > std::numeric_limits<std::int32_t>::max()) {
    kq_output::kq_to_out('t', 0, "\\\\n Variable '", name, "' has ", decimal_text(size),
                         " components, too many to be numbered here.");
    return stop_with("CLCMPA", "E-Too many components in variable", termination::user_err_id, errmes);
  }
  std::array<std::int32_t, 8> lo{};
  std::array<std::int32_t, 8> hi{};
  for (std::int32_t k = 1; k <= 7; ++k) {
    // Positions beyond narg run from 1 to 1, so one loop serves any number of arguments; with none
    // it makes a single pass.
    if (k > narg) {
      lo[k] = hi[k] = 1;
    } else if (arg(k) <= 0) {
      lo[k] = hi[k] = xarg[k];
    } else {
      lo[k] = 1;
      hi[k] = ssz(arg(k));
    }
    if (hi[k] < lo[k]) {  // an empty set selects nothing
      argok = true;
      isinc = true;
      return;
    }
  }
  std::vector<std::int32_t> xargv(xarg.begin(), xarg.end());
  std::vector<std::int32_t> argv(static_cast<std::size_t>(std::max(narg, 1)), 0);
  for (std::int32_t k = 1; k <= narg; ++k) argv[static_cast<std::size_t>(k - 1)] = arg(k);
  const I4View argsv = I4View(argv.data(), {FBounds{1, static_cast<std::int64_t>(argv.size())}});
  const I4View xargs = I4View(xargv.data() + 1, {FBounds{1, xmmarg}});
  const I4View smapskv = I4View(smapsk.data() + 1, {FBounds{1, xmmarg}});
  const I4View chains = I4View(ssmaps.data(), {FBounds{1, dsmap}});
  const I4View sizes = I4View(argsz.data() + 1, {FBounds{1, xmmarg}});

  std::array<std::int32_t, 8> idx{};
  for (std::int32_t k = 1; k <= 7; ++k) idx[k] = lo[k];
  std::array<std::int32_t, xmmarg> place{};
  const I4View places = I4View(place.data(), {FBounds{1, xmmarg}});
  for (;;) {
    for (std::int32_t k = 1; k <= narg; ++k) {
      std::int32_t xelt = idx[k];
      if (arg(k) > 0 && level[k] > 0)
        clcma1(idx[k], k, mmnst, numst, ssmpst, sttp, mmnss, numss, ssios, xmmarg, narg, argsv, xargs, dssmp, nssmp,
               ssmp, smapskv, dsmap, nsmap, chains, xelt, errmes);
      // A position outside the variable's set would address another component.
      if (xelt < 1 || xelt > argsz[k]) {
        kq_output::kq_to_out('t', 0, "\\\\n Argument number ", decimal_text(k), " of variable '", name,
                             "' leads to position ", decimal_text(xelt), " of set '", trim_right(stnam(vcstn(before + k))),
                             "', which has ", decimal_text(argsz[k]), " elements.");
        return stop_with("CLCMPA", "E-Subset map outside its set", termination::prog_err_id, errmes);
      }
      place[static_cast<std::size_t>(k - 1)] = xelt;
    }
    const std::int64_t number = kqparg('f', xmmarg, narg, sizes, places, errmes);
    if (ncmp + 1 > mmcomp) {
      incpar(ncmp + 1, mmcomp, dname, errmes);
      return;  // the stop returned: argok stays false
    }
    ++ncmp;
    comps(skcomp + ncmp) = static_cast<std::int32_t>(number);
    // Next tuple, argument 1 fastest.
    std::int32_t k = 1;
    // A counter with carry: with hi = 2, 3 the positions 2, 1 become 1, 2. k passes 7 once every
    // position has reached its hi, which ends the loop.
    while (k <= 7 && idx[k] == hi[k]) {
      idx[k] = lo[k];
      ++k;
    }
    if (k > 7) break;
    ++idx[k];
  }
  argok = true;
  isinc = true;
  // A subset map need not follow the order of the set, so the order is tested. Fewer than two
  // components leave isinc true.
  for (std::int32_t p = skcomp + 2; p <= skcomp + ncmp; ++p)
    if (comps(p) <= comps(p - 1)) isinc = false;
}

void clcmp2_reset_for_tests() { cl = ComponentListState{}; }
