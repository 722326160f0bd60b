// Left-looking factorization of one block with threshold partial pivoting and a dense remainder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "lu/ma50_listing.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma50_record.hpp"
#include "lu/ma50b_growth.hpp"
#include "lu/unit_listing.hpp"

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr const char* kBanner = " **** Error return from MA50B ****";

// The dense area of MF rows and NF columns: the values by columns, or the row list and pivot record.
std::int64_t dense_area(std::int64_t mf, std::int64_t nf) { return std::max(mf * nf, mf + nf); }

// Floating-point operations of the dense kernel on an MF x NF block.
double dense_flops(std::int64_t mf, std::int64_t nf) {
  double s = 0.0;
  for (std::int64_t i = 1; i <= std::min(mf, nf); ++i) {
    s += static_cast<double>(mf - i + 1) + 2.0 * static_cast<double>(mf - i) * static_cast<double>(nf - i);
  }
  return s;
}

void entry_listing(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, std::int32_t ne,
                   std::int32_t job, CF1 aa, CI1 irna, CI1 iptra, CF1 cntl, CI1 icntl, CI1 ip, CI1 iq,
                   std::int32_t np, std::int32_t lfact) {
  unit_listing::write(mp, "(/2(A,I6),A,I8,A,I3/A,I8,A,I7/A,1P,4E10.2/A,7I8)",
                      {" Entering MA50B with M =", m, " N =", n, " NE =", ne, " JOB =", job, " LFACT =", lfact,
                       " NP =", np, " CNTL =", cntl(1), cntl(2), cntl(3), cntl(4), " ICNTL =", icntl(1), icntl(2),
                       icntl(3), icntl(4), icntl(5), icntl(6), icntl(7)});
  if (level <= 3) return;
  unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IP = ", &ip(1), m));
  if (iq(1) > 0) {
    unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IQ = ", &iq(1), n));
  } else {
    unit_listing::write(mp, "(A,(T6,I7))", {" IQ = ", iq(1)});
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t k1 = iptra(j);
    const std::int32_t k2 = j < n ? iptra(j + 1) - 1 : ne;
    if (k1 > k2) continue;
    std::vector<fio::OutItem> items{std::string_view(" Column"), j};
    for (std::int32_t k = k1; k <= k2; ++k) {
      items.emplace_back(aa(k));
      items.emplace_back(irna(k));
    }
    unit_listing::write(mp, "(A,I5,(T13,3(1P,E12.4,I5)))", items);
  }
}

}  // namespace

void ma50b(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CF1 aa, CI1 irna, CI1 iptra, CF1 cntl,
           CI1 icntl, I1 ip, CI1 iq, std::int32_t np, std::int32_t lfact, F1 fact, I1 irnf, I1 iptrl, I1 iptru,
           F1 w, I1 iw, I1 info, float& rinfo) {
  ma50b_engine(m, n, ne, job, aa, irna, iptra, cntl, icntl, ip, iq, np, lfact, fact, irnf, iptrl, iptru, w, iw, info,
               rinfo, nullptr);
}

void ma50b_engine(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CF1 aa_view, CI1 irna_view,
                  CI1 iptra_view, CF1 cntl, CI1 icntl, I1 ip_view, CI1 iq_view, std::int32_t np, std::int32_t lfact,
                  F1 fact_view, I1 irnf_view, I1 iptrl_view, I1 iptru_view, F1 w_view, I1 iw_view, I1 info,
                  float& rinfo, Ma50bGrowth* g) {
  // The arrays of the loops indexed through one pointer each.
  const lu_work::Line<const float> aa = aa_view;
  const lu_work::Line<const std::int32_t> irna = irna_view, iptra = iptra_view, iq = iq_view;
  const lu_work::Line<std::int32_t> ip = ip_view, iptrl = iptrl_view, iptru = iptru_view, iw = iw_view;
  const lu_work::Line<float> w = w_view;
  lu_work::Line<float> fact = fact_view;
  lu_work::Line<std::int32_t> irnf = irnf_view;
  // With growth, a shortage of FACT/IRNF hands back (INFO(1) = 11) unless debug switch 109 keeps counting mode.
  const bool hand_back_mode = g != nullptr && !g->on(109);
  const auto hold = [&](std::int32_t k) -> std::int32_t& { return g->hold_int(k); };
  const bool resume = g != nullptr && hold(1) == 1;
  if (g != nullptr && hold(1) != 0 && hold(1) != 1) {
    g->fault("E-Unexpected value of HoldInt50B(1)", 15300);
    return;
  }
  std::int32_t lp = icntl(1);
  std::int32_t mp = icntl(2);
  if (resume) {
    info(1) = 0;
    if (hold(3) != 0 && hold(3) != 1) {
      g->fault("E-Unexpected HoldInt50B(3) value", 15300);
      return;
    }
    lp = hold(25);
    mp = hold(28);
  } else {
  info(1) = 0;
  for (int i = 4; i <= 7; ++i) info(i) = 0;
  rinfo = 0.0F;
  if (icntl(3) <= 0) lp = mp = 0;
  if (icntl(3) == 1) mp = 0;

  // ---- argument checks ----
  if (m < 1 || n < 1) {
    info(1) = -1;
    unit_listing::write(lp, "(/A/A,I8,A,I8)", {kBanner, " M =", m, " N =", n});
    return;
  }
  if (ne < 1) {
    info(1) = -2;
    unit_listing::write(lp, "(/A/A,I6)", {kBanner, " NE =", ne});
    return;
  }
  if (np < 0 || np > n) {
    info(1) = -7;
    unit_listing::write(lp, "(/A/A,I8,A,I8)", {kBanner, " NP =", np, " N =", n});
    return;
  }
  const std::int64_t least = std::max<std::int64_t>(m, static_cast<std::int64_t>(ne) + 2);
  if (lfact < least) {
    info(4) = static_cast<std::int32_t>(std::min(least, kMaxInt));
    info(1) = -3;
    unit_listing::write(lp, "(/A/A,I7,A,I7)",
                        {" **** Error return from MA50B **** ", " LFACT must be increased from", lfact,
                         " to at least", info(4)});
    return;
  }
  if (job < 1 || job > 3) {
    info(1) = -5;
    unit_listing::write(lp, "(/A/A,I2)", {kBanner, " JOB =", job});
    return;
  }
  if (job > 1 && irnf(1) != 0) {
    info(1) = -6;
    unit_listing::write(lp, "(/A/A,I1,A)",
                        {" **** Error return from MA50B ***", " Call with JOB=", job,
                         " follows JOB=1 call in which entries were dropped"});
    return;
  }
  if (mp > 0 && icntl(3) > 2) entry_listing(mp, icntl(3), m, n, ne, job, aa, irna, iptra, cntl, icntl, lu_const(ip.view()), iq, np, lfact);
  }

  // ---- set-up ----
  const F1 fact_in = fact;
  const I1 irnf_in = irnf;
  const std::int32_t lfact_in = lfact;
  const std::int32_t jlast = (job > 1 && icntl(6) > 0 && icntl(6) < n) ? std::min(np, n - icntl(6)) : 0;
  float u = cntl(2);
  if (std::isnan(u) || u > 1.0F) u = 1.0F;
  if (u < 0.0F) u = 0.0F;
  if (resume) u = g->hold_real(5);
  const float drop_tol = cntl(3);
  const float zero_tol = cntl(4);
  if (!resume) {
    for (std::int32_t i = 1; i <= m; ++i) w(i) = 0.0F;
    for (std::int32_t i = 1; i <= m; ++i) iw(n + i) = 0;
  }
  std::int32_t mf = resume ? hold(26) : 0;
  const std::int32_t nf = n - np;
  const auto column_of = [&](std::int32_t k) { return iq(1) > 0 ? iq(k) : k; };
  const auto column_end = [&](std::int32_t j) { return j < n ? iptra(j + 1) - 1 : ne; };
  const auto u_start = [&](std::int32_t k) { return (k > 1 ? iptrl(k - 1) : 2) + 1; };
  double flops = resume ? static_cast<double>(rinfo) : 0.0;
  std::int64_t info4 = resume ? info(4) : 0;

  if (job == 2) {
    // ---- fast path: the pattern and pivot rows of the earlier JOB = 1 call ----
    mf = irnf(2);
    for (std::int32_t k = jlast + 1; k <= n; ++k) {
      const std::int32_t j = column_of(k);
      for (std::int32_t p = iptra(j); p <= column_end(j); ++p) w(irna(p)) = aa(p);
      for (std::int32_t pos = iptru(k); pos >= u_start(k); --pos) {
        const std::int32_t c = irnf(pos);
        const std::int32_t piv = iptru(c) + 1;
        const std::int32_t r = irnf(piv);
        const float amult = -w(r) * fact(piv);
        w(r) = 0.0F;
        fact(pos) = amult;
        for (std::int32_t p = piv + 1; p <= iptrl(c); ++p) w(irnf(p)) += amult * fact(p);
        flops += 1.0 + 2.0 * (iptrl(c) - iptru(c) - 1);
      }
      if (k > np) {
        const std::int32_t base = iptrl(n) + (k - np - 1) * mf;
        if (g != nullptr && static_cast<std::int64_t>(base) + mf > lfact) {
          g->too_small(base, mf, lfact, " is too small. [JOB=2]");
          g->fault("E-LFACT too small. Full column case [JOB=2]", 15300);
          return;
        }
        for (std::int32_t i = 1; i <= mf; ++i) {
          const std::int32_t row = irnf(iptrl(n) + i);
          fact(base + i) = w(row);
          w(row) = 0.0F;
        }
      } else if (iptru(k) < iptrl(k)) {
        const std::int32_t piv = iptru(k) + 1;
        if (!(std::fabs(w(irnf(piv))) > zero_tol)) {
          info(1) = -(k + 7);
          unit_listing::write(lp, "(/A/A,I6,A)",
                              {" **** Error return from MA50B **** ", " Small pivot found in column", k,
                               " of the permuted matrix."});
          rinfo = static_cast<float>(flops);
          return;
        }
        for (std::int32_t p = piv; p <= iptrl(k); ++p) {
          fact(p) = w(irnf(p));
          w(irnf(p)) = 0.0F;
        }
        info(5) += 1;
        flops += 1.0;
        fact(piv) = 1.0F / fact(piv);
      } else {
        // A column without pivot: whatever it left in W is not part of the factors.
        for (std::int32_t i = 1; i <= m; ++i) w(i) = 0.0F;
      }
    }
    info4 = static_cast<std::int64_t>(iptrl(n)) + dense_area(mf, nf);
  } else {
    // ---- search path (JOB 1 and 3) ----
    std::int32_t mord = resume ? hold(27) : 0;
    if (job == 3 && !resume) {
      for (std::int32_t k = 1; k <= np; ++k) {
        if (iptru(k) >= iptrl(k)) continue;
        const std::int32_t r = irnf(iptru(k) + 1);
        if (k <= jlast) {
          ip(r) = -k;
          ++mord;
        } else {
          ip(r) = k;
        }
      }
      const std::int32_t mf_old = irnf(2);
      for (std::int32_t i = 1; i <= mf_old; ++i) ip(irnf(iptrl(n) + i)) = np + i;
    }
    if (!resume) {
      for (std::int32_t k = 1; k <= jlast; ++k) iw(n + m + k) = iptrl(k);
    }

    std::int64_t iu2 = jlast > 0 ? iptrl(jlast) : 2;  // last position used at the bottom
    std::int64_t if1 = static_cast<std::int64_t>(lfact) + 1;  // dense area at the top
    std::int64_t if2 = lfact;
    std::int64_t dense_full = 0;  // the whole dense area, for the space estimate
    std::int32_t kfirst = jlast + 1;
    bool switched = false;  // the dense remainder is set up
    bool grown = false;     // resumed after a growth: the next storage test must pass
    if (resume) {
      iu2 = hold(18);
      if1 = hold(10);
      if2 = hold(11);
      kfirst = hold(24);
      const std::int32_t previous = hold(34);
      switched = kfirst > np && !(kfirst == np + 1 && if1 == static_cast<std::int64_t>(previous) + 1);
      if (switched) dense_full = dense_area(mf, nf);
      hold(1) = 0;
      const std::int64_t extra = static_cast<std::int64_t>(lfact) - previous;
      if (extra <= 0) {
        kq_output::kq_to_out('t', 0, "\\\\n [MA50BG. LFACT=", m_str::str_from_int(lfact), ", PreviousLFACT=",
                             m_str::str_from_int(previous), ".]");
        g->fault("E-Expect LFACTExtra > 0", 15300);
        return;
      }
      // The filled dense columns, then (once set up) the dense row list, move up with the growth; top down, as
      // the old and new places may overlap.
      for (std::int64_t p = if2; p >= if1; --p) fact(static_cast<std::int32_t>(p + extra)) = fact(static_cast<std::int32_t>(p));
      if (switched) {
        for (std::int64_t p = previous; p >= static_cast<std::int64_t>(previous) - mf - nf + 1; --p)
          irnf(static_cast<std::int32_t>(p + extra)) = irnf(static_cast<std::int32_t>(p));
      }
      if1 += extra;
      if2 += extra;
      grown = true;
    }
    std::int64_t full_bottom = iu2;  // what iu2 would be had nothing been discarded
    bool short1 = false;          // a shortage happened: U parts are counted, not stored
    bool stopped = false;
    std::int32_t kstop = n + 1;

    // First shortage: keep only the L parts of the columns so far, packed at the bottom.
    const auto compact = [&](std::int32_t k) {
      info(1) = -3;
      short1 = true;
      if1 = static_cast<std::int64_t>(lfact) - mf + 1;
      if2 = if1 - 1;
      std::int32_t pos = 2;
      for (std::int32_t c = 1; c <= std::min(np, k - 1); ++c) {
        const std::int32_t l1 = iptru(c) + 1;
        const std::int32_t l2 = iptrl(c);
        iptru(c) = pos;
        for (std::int32_t p = l1; p <= l2; ++p) {
          ++pos;
          fact(pos) = fact(p);
          irnf(pos) = irnf(p);
        }
        iptrl(c) = pos;
        iw(n + m + c) = pos;
      }
      for (std::int32_t c = np + 1; c <= k - 1; ++c) iptru(c) = iptrl(c) = pos;
      iu2 = pos;
    };
    // Counting mode once even the L parts no longer fit: the factorization goes on in private arrays of at least
    // the length given, only to learn the length it needs (the caller's arrays keep what the shortage left).
    std::vector<float> private_fact;
    std::vector<std::int32_t> private_irnf;
    const auto enlarge = [&](std::int64_t least_len) {
      const std::int64_t newl = std::max<std::int64_t>(2 * static_cast<std::int64_t>(lfact), least_len);
      if (newl > kMaxInt) return false;
      std::vector<float> nfact(static_cast<std::size_t>(newl));
      std::vector<std::int32_t> nirnf(static_cast<std::size_t>(newl));
      for (std::int64_t p = 1; p <= iu2; ++p) {
        nfact[p - 1] = fact(static_cast<std::int32_t>(p));
        nirnf[p - 1] = irnf(static_cast<std::int32_t>(p));
      }
      for (std::int32_t i = 1; i <= mf; ++i) nirnf[newl - mf + i - 1] = irnf(lfact - mf + i);
      private_fact.swap(nfact);
      private_irnf.swap(nirnf);
      fact = F1(private_fact.data(), {FBounds{1, newl}});
      irnf = I1(private_irnf.data(), {FBounds{1, newl}});
      lfact = static_cast<std::int32_t>(newl);
      if1 = newl - mf + 1;
      if2 = if1 - 1;
      return true;
    };
    // The rows not pivoted become the rows of the dense remainder; false when they cannot be listed.
    const auto switch_to_dense = [&](std::int32_t k) {
      mf = m - mord;
      dense_full = dense_area(mf, nf);
      if1 = static_cast<std::int64_t>(lfact) + 1 - (short1 ? mf : dense_full);
      if2 = if1 - 1;
      if (static_cast<std::int64_t>(lfact) - mf < iu2) {
        if (!short1) compact(k);
        if (static_cast<std::int64_t>(lfact) - mf < iu2 && !enlarge(iu2 + mf + 1)) return false;
      }
      std::int32_t next = lfact - mf;
      for (std::int32_t i = 1; i <= m; ++i) {
        if (ip(i) <= 0) continue;
        ++next;
        irnf(next) = i;
        ip(i) = np + (next - (lfact - mf));
        iw(n + i) = n;
      }
      return true;
    };

    // Hand-back at column k (loaded from ia1..ia2 at il1 when there is room): the loop state is saved and the
    // caller is asked for the length at which the gap below the column becomes M+1. Returns true when the
    // engine is to return (handed back, or a stop that returned).
    const auto hand_back = [&](std::int32_t k, std::int64_t il1, std::int32_t ia1, std::int32_t ia2) {
      if (grown) {
        g->fault("E-Reallocation does not solve problem", 15300);
        return true;
      }
      const std::int64_t minlfactnew = static_cast<std::int64_t>(lfact) + m + 1 - (il1 - iu2);
      if (minlfactnew > kMaxInt) {
        g->length_overflow(lfact, static_cast<std::int64_t>(m) + 1 + iu2 - il1);
        return true;
      }
      for (std::int32_t e = 2; e <= 34; ++e) hold(e) = 0;
      for (std::int32_t e = 1; e <= 5; ++e) g->hold_real(e) = 0.0F;
      const std::int32_t j = k <= n ? column_of(k) : 0;
      hold(3) = 0;  // the column's drop flag: nothing of column k is stored yet
      hold(8) = ia1;
      hold(9) = ia2;
      hold(10) = static_cast<std::int32_t>(if1);
      hold(11) = static_cast<std::int32_t>(if2);
      hold(13) = static_cast<std::int32_t>(il1);
      hold(14) = static_cast<std::int32_t>(il1 + (ia2 - ia1));
      hold(16) = j;
      hold(17) = k <= n ? u_start(k) : 0;
      hold(18) = static_cast<std::int32_t>(iu2);
      hold(20) = j;
      hold(23) = jlast;
      hold(24) = k;
      hold(25) = lp;
      hold(26) = mf;
      hold(27) = mord;
      hold(28) = mp;
      hold(30) = nf;
      hold(33) = static_cast<std::int32_t>(minlfactnew);
      hold(34) = lfact;
      g->hold_real(5) = u;
      hold(1) = 1;
      info(4) = static_cast<std::int32_t>(std::min(info4, kMaxInt));
      rinfo = static_cast<float>(flops);
      info(1) = 11;
      return true;
    };

    // The debug switches read once: they do not change while the block is factorized. The counts of pivots and
    // drops through one pointer.
    const bool report_space = g != nullptr && g->on(20);
    const bool report_changed_pivot = g != nullptr && g->on(27);
    const lu_work::Line<std::int32_t> counts = info;
    for (std::int32_t k = kfirst; k <= n; ++k) {
      const std::int32_t j = column_of(k);
      const std::int32_t ia1 = iptra(j);
      const std::int32_t ia2 = column_end(j);
      const std::int64_t len = static_cast<std::int64_t>(ia2) - ia1 + 1;
      if (report_space && k % 50 == 0 && !grown) {
        kq_output::kq_to_out('t', 0, "MA50BG. When K=", m_str::str_from_int(k), ", INFO(4)=",
                             m_str::str_from_int(static_cast<std::int32_t>(std::min(info4, kMaxInt))));
      }
      if (k == np + 1 && !switched) {
        if (g != nullptr && !g->product_ok(m - mord, nf, m, '1')) return;
        if (hand_back_mode) {
          // The dense area is reserved only when column k then fits below it.
          const std::int64_t il1 = static_cast<std::int64_t>(lfact) + 1 - dense_area(m - mord, nf) - len;
          if (il1 - iu2 <= m && hand_back(k, il1, ia1, ia2)) return;
        }
        if (!switch_to_dense(k)) {
          stopped = true;
          kstop = k;
          break;
        }
        switched = true;
      }
      info4 = std::max(info4, full_bottom + dense_full + len + m);
      std::int64_t il1 = if1 - len;
      // The hand-back comes first: a length beyond the 4-byte range is its overflow stop, not a shortage.
      if (il1 - iu2 <= m && hand_back_mode && hand_back(k, il1, ia1, ia2)) return;
      if (info4 > kMaxInt) {
        // More than any 4-byte length can hold: a shortage, whatever the space.
        info(1) = -3;
        stopped = true;
        kstop = k;
        break;
      }
      grown = false;
      if (il1 - iu2 <= m) {
        if (!short1) {
          compact(k);
          il1 = if1 - len;
        }
        if (il1 - iu2 <= m) {
          if (!enlarge(iu2 + mf + len + m + 1)) {
            stopped = true;
            kstop = k;
            break;
          }
          il1 = if1 - len;
        }
      }
      // The column's work through plain pointers, element i at [i] as in the arrays: the factors (whose room may
      // have moved above), the pivot record, the column ends and W; the parts of IW each by its own base.
      float* const F = fact.base();
      std::int32_t* const R = irnf.base();
      std::int32_t* const P = ip.base();
      std::int32_t* const UL = iptrl.base();
      std::int32_t* const UU = iptru.base();
      float* const W = w.base();
      std::int32_t* const start = iw.base();         // start[c]: where column c's search resumes
      std::int32_t* const mark = iw.base() + n;      // mark[r]: row r's state in the search
      std::int32_t* const searched_end = iw.base() + n + m;  // end of column c's L part to search (negated: pruned)
      const float* const A = aa.base();
      const std::int32_t* const RA = irna.base();

      // Load column J just below the dense area.
      for (std::int32_t p = ia1; p <= ia2; ++p) {
        const std::int32_t row = RA[p];
        if (mark[row] == -1) {
          info(1) = -4;
          unit_listing::write(lp, "(/A/(3(A,I9)))", {kBanner, " Entry in row", row, " and column", j, " duplicated"});
          return;
        }
        R[il1 + (p - ia1)] = row;
        mark[row] = -1;
        W[row] = A[p];
      }
      start[k] = static_cast<std::int32_t>(il1);
      searched_end[k] = static_cast<std::int32_t>(if1 - 1);

      // Depth-first search from column K through the pivoted rows: the U list in post-order upwards from
      // iu2+1, the L candidates downwards from il1-1.
      std::int32_t* const ulist = R + iu2 + 1;
      std::int32_t nu = 0;
      std::int32_t lc = static_cast<std::int32_t>(il1);
      std::int32_t c = k;
      for (std::int32_t jdummy = 0; jdummy <= 2 * k; ++jdummy) {
        bool descended = false;
        const std::int32_t endc = std::abs(searched_end[c]);
        for (std::int32_t p = start[c]; p <= endc; ++p) {
          const std::int32_t r = R[p];
          if (mark[r] == k) continue;
          if (P[r] < 0) {
            const std::int32_t c2 = -P[r];
            start[c] = p + 1;
            mark[r] = -c;
            start[c2] = UU[c2] + 2;
            c = c2;
            descended = true;
            break;
          }
          mark[r] = k;
          R[--lc] = r;
        }
        if (descended) continue;
        if (c == k) break;
        const std::int32_t r = R[UU[c] + 1];
        const std::int32_t parent = -mark[r];
        mark[r] = k;
        ulist[nu++] = r;
        c = parent;
      }

      // Numerical elimination in topological order (the U list backwards).
      for (std::int32_t idx = nu - 1; idx >= 0; --idx) {
        const std::int32_t r = ulist[idx];
        const std::int32_t cs = -P[r];
        if (std::fabs(W[r]) < drop_tol) continue;
        const std::int32_t piv = UU[cs] + 1;
        const std::int32_t end = UL[cs];
        W[r] = -W[r] * F[piv];
        const float amult = W[r];
        for (std::int32_t p = piv + 1; p <= end; ++p) W[R[p]] += amult * F[p];
        flops += 1.0 + 2.0 * (end - UU[cs] - 1);
      }

      // Store the U part (counted only, after a shortage).
      std::int64_t pos = iu2;
      std::int64_t kept = 0;
      for (std::int32_t idx = 0; idx < nu; ++idx) {
        const std::int32_t r = ulist[idx];
        const float v = W[r];
        W[r] = 0.0F;
        if (drop_tol > 0.0F && std::fabs(v) < drop_tol) {
          counts(6) += 1;
          continue;
        }
        ++kept;
        if (!short1) {
          ++pos;
          F[pos] = v;
          R[pos] = -P[r];
        }
      }
      full_bottom += kept;
      iu2 = pos;
      UU[k] = static_cast<std::int32_t>(iu2);

      bool drop = false;
      if (k > np) {
        // A column of the dense remainder: its values in the dense rows become the next dense column.
        if (short1) if2 = if1 - 1;
        if (g != nullptr && if2 + mf > lfact) {
          g->too_small(if2, mf, lfact, " is too small.");
          g->fault("E-LFACT too small. Full column case", 15300);
          return;
        }
        for (std::int32_t i = 1; i <= mf; ++i) {
          const std::int32_t row = R[lfact - mf + i];
          F[if2 + i] = W[row];
          W[row] = 0.0F;
        }
        if2 += mf;
        UL[k] = UU[k];
      } else {
        // Pivot choice among the L candidates.
        float maxent = 0.0F;
        std::int64_t lpos = iu2;
        for (std::int32_t p = lc; p < static_cast<std::int32_t>(il1); ++p) {
          const std::int32_t r = R[p];
          const float v = W[r];
          W[r] = 0.0F;
          if (drop_tol > 0.0F && std::fabs(v) < drop_tol) {
            counts(6) += 1;
            drop = true;
            continue;
          }
          ++lpos;
          F[lpos] = v;
          R[lpos] = r;
          maxent = std::max(maxent, std::fabs(v));
        }
        const float pivlim = u * maxent;
        std::int64_t best = 0;
        std::int32_t best_rank = 0;
        for (std::int64_t p = iu2 + 1; p <= lpos; ++p) {
          const float v = std::fabs(F[p]);
          if (!(v >= pivlim && v > zero_tol)) continue;
          const std::int32_t rank = P[R[p]];
          if (best == 0 || rank < best_rank) {
            best = p;
            best_rank = rank;
          }
        }
        if (best != 0) {
          const std::int64_t first = iu2 + 1;
          std::swap(F[best], F[first]);
          std::swap(R[best], R[first]);
          F[first] = 1.0F / F[first];
          if (report_changed_pivot && R[first] != k) {
            kq_output::kq_to_out('t', 0, " [MA50BG. Recommended pivot number ", m_str::str_from_int(k),
                                 " changed to be in row ", m_str::str_from_int(R[first]), ".]");
          }
          P[R[first]] = -k;
          ++mord;
          counts(5) += 1;
          flops += 1.0;
          full_bottom += lpos - iu2;
          iu2 = lpos;
        } else if (drop_tol > 0.0F) {
          info(6) += static_cast<std::int32_t>(lpos - iu2);
        }
        UL[k] = static_cast<std::int32_t>(iu2);
      }
      searched_end[k] = UL[k];

      // Symmetric pruning of the L columns that column K depends on.
      if (UU[k] >= u_start(k) && !drop) {
        const bool pivoted = k <= np && UU[k] < UL[k];
        const std::int32_t prow = pivoted ? R[UU[k] + 1] : 0;
        if (k > np || pivoted) {
          for (std::int32_t upos = u_start(k); upos <= UU[k]; ++upos) {
            const std::int32_t cs = R[upos];
            if (searched_end[cs] < 0) continue;
            const std::int32_t begcol = UU[cs] + 2;
            const std::int32_t endcol = UL[cs];
            if (k <= np) {
              bool found = false;
              for (std::int32_t p = begcol; p <= endcol && !found; ++p) found = R[p] == prow;
              if (!found) continue;
            }
            std::int32_t jj = begcol - 1;
            for (std::int32_t p = begcol; p <= endcol; ++p) {
              if (P[R[p]] < 0) {
                ++jj;
                std::swap(R[p], R[jj]);
                std::swap(F[p], F[jj]);
              }
            }
            searched_end[cs] = -jj;
          }
        }
      }
    }

    if (!stopped && np == n && !switched) {
      // Every column in sparse form: the rows without pivot are listed at the top.
      if (g != nullptr && !g->product_ok(m - mord, nf, m, '2')) return;
      if (hand_back_mode) {
        const std::int64_t il1 = static_cast<std::int64_t>(lfact) + 1 - dense_area(m - mord, nf);
        if (il1 - 1 < iu2 && hand_back(n + 1, il1, 0, -1)) return;
      }
      if (!switch_to_dense(n + 1)) {
        stopped = true;
        kstop = n + 1;
      }
    }
    info4 = std::max(info4, full_bottom + dense_full);
    if (stopped) {
      // Pivoted rows get their step; the others follow from the current column on in the order of their
      // recommended positions.
      std::vector<std::int32_t> rows;
      for (std::int32_t i = 1; i <= m; ++i) {
        if (ip(i) < 0) {
          ip(i) = -ip(i);
        } else {
          rows.push_back(i);
        }
      }
      std::stable_sort(rows.begin(), rows.end(), [&](std::int32_t a, std::int32_t b) { return ip(a) < ip(b); });
      std::int32_t next = kstop;
      for (std::int32_t r : rows) ip(r) = next++;
    } else {
      std::int32_t next = np;
      for (std::int32_t i = 1; i <= m; ++i) ip(i) = ip(i) < 0 ? -ip(i) : ++next;
    }
    fact = fact_in;
    irnf = irnf_in;
    lfact = lfact_in;
    irnf(1) = info(6);
    irnf(2) = mf;
    info(7) = mf;
    fact(1) = drop_tol;
    fact(2) = zero_tol;
    if (info(1) != -3) {
      // The dense block and its row list move down to just after the sparse factors.
      if (g != nullptr && !g->product_ok(mf, nf, m, '3')) return;
      const std::int32_t to = iptrl(n);
      const std::int64_t values = static_cast<std::int64_t>(mf) * nf;
      for (std::int64_t i = 1; i <= values; ++i) fact(to + static_cast<std::int32_t>(i)) = fact(static_cast<std::int32_t>(if1 + i - 1));
      for (std::int32_t i = 1; i <= mf; ++i) irnf(to + i) = irnf(lfact - mf + i);
    }
  }

  if (info4 > kMaxInt) {
    info4 = kMaxInt;
    info(1) = -3;
  }
  info(4) = static_cast<std::int32_t>(info4);
  if (info(1) == -3) {
    unit_listing::write(lp, "(/A/A,I7,A,I7)",
                        {" **** Error return from MA50B **** ", " LFACT must be increased from", lfact,
                         " to at least", info(4)});
  } else if (mf > 0 && nf > 0) {
    const std::int32_t dense1 = iptrl(n) + 1;
    FArrayView<float, 2> block(&fact(dense1), {FBounds{1, mf}, FBounds{1, nf}});
    I1 ipiv = lu_work::tail(irnf.view(), dense1 + mf, nf);
    std::int32_t rank = 0;
    if (icntl(5) > 1) {
      ma50g(mf, nf, block, mf, icntl(5), zero_tol, ipiv, rank);
    } else if (icntl(5) == 1) {
      ma50f(mf, nf, block, mf, zero_tol, ipiv, rank);
    } else {
      ma50e(mf, nf, block, mf, zero_tol, ipiv, rank);
    }
    info(5) += rank;
    flops += dense_flops(mf, nf);
  }
  rinfo = static_cast<float>(flops);
  // Rank deficient when the pivots of the kept columns and those found by this call fall short (INFO(5) counts
  // only the latter, so the kept ones are added for the test).
  std::int32_t kept_pivots = 0;
  for (std::int32_t k = 1; k <= jlast; ++k) kept_pivots += iptru(k) < iptrl(k) ? 1 : 0;
  if (info(1) == 0 && info(5) + kept_pivots < std::min(m, n)) info(1) = 1;

  if (mp > 0 && icntl(3) > 2) {
    unit_listing::write(mp, "(A,I6,A,F12.1/A,I3,A,4I8)",
                        {" Leaving MA50B with IRNF(2) =", irnf(2), " RINFO =", rinfo, " INFO(1) =", info(1),
                         " INFO(4:7) =", info(4), info(5), info(6), info(7)});
    if (icntl(3) > 3 && info(1) >= 0) {
      if (job != 2) unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IP = ", &ip(1), m));
      ma50_listing::factors(mp, n, np, lu_const(fact.view()), lu_const(irnf.view()), lu_const(iptrl.view()),
                            lu_const(iptru.view()), "(A,I5,A,(T18,3(1P,E12.4,I5)))");
    }
  }
}
