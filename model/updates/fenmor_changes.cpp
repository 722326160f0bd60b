// The written-out changes of FENMOR's update routines, element formulas in single precision, the
// loops outermost over the last argument.
#include "model/updates/fenmor_changes.hpp"

#include <initializer_list>

namespace fenmor_changes {
namespace {

using update_pass::Values;

// Column-major position of the 1-based indexes idx in an array of the extents dims.
std::int64_t lin(std::initializer_list<std::int32_t> idx, std::initializer_list<std::int32_t> dims) {
  // Walks idx and dims together, with stride holding the product of the extents already passed.
  // For idx {2, 3, 1} and dims {4, 5, 6} p grows by 1, by 2 * 4 and by 0 * 20, so the result is
  // 10. dims needs at least as many entries as idx. An index beyond its own extent is not noticed
  // here: it lands on another element, and Values stops only when the whole position falls outside
  // the array.
  std::int64_t p = 0, stride = 1;
  auto d = dims.begin();
  for (const auto i : idx) {
    p += (i - 1) * stride;
    stride *= *d++;
  }
  return p + 1;
}

// Context::size stops the run on an unknown set number and turns a negative size into 0, so a loop
// up to sz() simply does nothing for an empty set.
std::int32_t sz(std::int32_t set) { return Context::size(set); }

// Divisor that turns a percentage change into a fraction. It is a float, so the formulas below
// stay in single precision, and their order of multiplying and dividing affects the last digits.
constexpr float h = 100.0F;
// A variable number for x.var, not a value. The variable has no arguments, so it is read at
// element 1 and that one number serves the whole loop.
constexpr std::int32_t zeroupdate = 2;

// The parts of a margin coefficient over sets 2, 99, 1 (DMARGB, MMARGB): set 104 all i, then set
// 103 with i in set 98 (both from zeroupdate), then set 103 with i in set 101 from V1 and V2.
void margin_b(Context& x, int k, std::int32_t v1, std::int32_t v2) {
  // Extents of the full coefficient. The loops may run over smaller sets, but positions are
  // computed with these, so the mapped indexes have to be positions in sets 2 and 1.
  const std::int32_t d2 = sz(2), d99 = sz(99), d1 = sz(1);
  const float zu = x.var(zeroupdate)(1);
  // k is the statement's place in the table row, counted from 0 by run_routine. The calls for k =
  // 0, 1 and 2 fill different parts of the same change array. An element that none of them reaches
  // keeps the zero that zero_first put there, and where two statements meet the later value stays.
  if (k == 0) {
    for (std::int32_t s = 1; s <= sz(104); ++s) {
      const std::int32_t r = x.map(205, s);
      for (std::int32_t m = 1; m <= d99; ++m)
        for (std::int32_t i = 1; i <= d2; ++i) {
          // r is already the position in set 1 that map 205 gave for s. Using s here would address
          // another column of the array.
          const auto e = lin({i, m, r}, {d2, d99, d1});
          x.u(e) = x.c(e) * zu / h;
        }
    }
    return;
  }
  // Statements 1 and 2 share the loops over set 103. This flag picks the small set, its map and
  // the formula together; 98 goes with map 191 and 101 with map 193, and mixing the pairs would
  // give wrong positions.
  const bool last = k == 2;
  // The two variables are looked up only for the statement that reads them. Otherwise a and b stay
  // default views, which the other branch never touches.
  const Values a = last ? x.var(v1) : Values(), b = last ? x.var(v2) : Values();
  for (std::int32_t s = 1; s <= sz(103); ++s) {
    const std::int32_t r = x.map(202, s);
    for (std::int32_t m = 1; m <= d99; ++m)
      for (std::int32_t t = 1; t <= sz(last ? 101 : 98); ++t) {
        const std::int32_t i = x.map(last ? 193 : 191, t);
        const auto e = lin({i, m, r}, {d2, d99, d1});
        // Both variables have the shape of the coefficient, so e serves all three arrays. With C =
        // 50 and rates 2 and 4 the change is 50 * (0.02 + 0.04) = 3.
        x.u(e) = last ? x.c(e) * (a(e) / h + b(e) / h) : x.c(e) * zu / h;
      }
  }
}

// The parts of a coefficient over sets 2, 1 (VDPBA, VMPBA): as margin_b without the middle set.
void part_b(Context& x, int k, std::int32_t v1, std::int32_t v2) {
  // Same three statements as margin_b, with maps 205, 202, 191 and 193 in the same roles. A change
  // to the choice of sets in one has to be weighed for the other.
  const std::int32_t d2 = sz(2), d1 = sz(1);
  const float zu = x.var(zeroupdate)(1);
  if (k == 0) {
    for (std::int32_t s = 1; s <= sz(104); ++s) {
      const std::int32_t r = x.map(205, s);
      for (std::int32_t i = 1; i <= d2; ++i) {
        const auto e = lin({i, r}, {d2, d1});
        x.u(e) = x.c(e) * zu / h;
      }
    }
    return;
  }
  // True only for the third statement, which covers set 101 from the two variables. The second
  // covers set 98 from zeroupdate.
  const bool last = k == 2;
  const Values a = last ? x.var(v1) : Values(), b = last ? x.var(v2) : Values();
  for (std::int32_t s = 1; s <= sz(103); ++s) {
    const std::int32_t r = x.map(202, s);
    for (std::int32_t t = 1; t <= sz(last ? 101 : 98); ++t) {
      const std::int32_t i = x.map(last ? 193 : 191, t);
      const auto e = lin({i, r}, {d2, d1});
      x.u(e) = last ? x.c(e) * (a(e) / h + b(e) / h) : x.c(e) * zu / h;
    }
  }
}

// VDPP, VMPP: set 104 (subset 205) from V1 and V2, then set 103 (subset 202) from V3 and V4.
void part_p(Context& x, int k, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4) {
  // There are just two statements here, and both take all of set 2 with one formula. Only the part
  // of set 1 and the pair of variables change with k, so neither zeroupdate nor the maps of set 2
  // are needed.
  const std::int32_t d2 = sz(2), d1 = sz(1);
  const Values a = x.var(k == 0 ? v1 : v3), b = x.var(k == 0 ? v2 : v4);
  for (std::int32_t s = 1; s <= sz(k == 0 ? 104 : 103); ++s) {
    // The small set in the loop bound and the subset in the map must be chosen by the same test on
    // k: 104 with 205, 103 with 202.
    const std::int32_t r = x.map(k == 0 ? 205 : 202, s);
    for (std::int32_t i = 1; i <= d2; ++i) {
      const auto e = lin({i, r}, {d2, d1});
      x.u(e) = x.c(e) * (a(e) / h + b(e) / h);
    }
  }
}

// VDFB, VMFB over sets 2, 5, 1: the price P(i, r) and the quantity Q(i, j, r).
void price_quantity(Context& x, std::int32_t vp, std::int32_t vq) {
  // The loops cover the whole coefficient, which is why the table rows using this need no clearing
  // beforehand.
  const std::int32_t d2 = sz(2), d5 = sz(5), d1 = sz(1);
  const Values p = x.var(vp), q = x.var(vq);
  for (std::int32_t r = 1; r <= d1; ++r)
    for (std::int32_t j = 1; j <= d5; ++j)
      for (std::int32_t i = 1; i <= d2; ++i) {
        const auto e = lin({i, j, r}, {d2, d5, d1});
        // The price has no j, so it is addressed with its own two extents and the same value is
        // used for all j of a pair (i, r). The quantity has the coefficient's shape and takes e
        // directly.
        x.u(e) = x.c(e) * (p(lin({i, r}, {d2, d1})) / h + q(e) / h);
      }
}

// Over set 1: for element k of set small, r its position by subset ss, U(r) from f(k, r).
template <typename F>
void over_subset_of_1(Context& x, std::int32_t small, std::int32_t ss, F f) {
  // f receives both numbers because they address different arrays: a variable stored over the
  // small set is read at k, while the coefficient and its change are addressed at r. If k = 2 maps
  // to r = 7, the value read at 2 is written at 7. small must be the small set of ss, since map
  // checks k against it.
  for (std::int32_t k = 1; k <= sz(small); ++k) {
    const std::int32_t r = x.map(ss, k);
    x.u(r) = f(k, r);
  }
}

void coef_copy(Context& x, std::int32_t v) {
  // The value is copied as it stands, without the coefficient and without division by 100. It is
  // read at the position in set 41 and written at the position in set 1 that subset 96 gives.
  const Values d = x.var(v);
  over_subset_of_1(x, 41, 96, [&](std::int32_t k, std::int32_t) { return d(k); });
}

// VMARGMB, VMARGDB over sets 2, 99, 98, 103: first argument in set 98 from zeroupdate, then in set
// 101 from Q and pds at the positions of k and r in sets 2 and 1.
void margin_value(Context& x, int k, std::int32_t vq) {
  // Here the third and fourth arguments run over sets 98 and 103 themselves, so the loop counters
  // kk and r address the coefficient unmapped. Only the first argument goes through a map.
  const std::int32_t d2 = sz(2), d99 = sz(99), d98 = sz(98), d103 = sz(103), d1 = sz(1);
  const float zu = x.var(zeroupdate)(1);
  // Fetched for the second statement alone; the first reads only zeroupdate.
  const Values q = k == 1 ? x.var(vq) : Values(), pds = k == 1 ? x.var(6) : Values();
  for (std::int32_t r = 1; r <= d103; ++r)
    for (std::int32_t kk = 1; kk <= d98; ++kk)
      for (std::int32_t j = 1; j <= d99; ++j)
        for (std::int32_t t = 1; t <= sz(k == 0 ? 98 : 101); ++t) {
          // Set 98 goes with map 191 and set 101 with map 193, chosen by the same test as the loop
          // bound.
          const std::int32_t c = x.map(k == 0 ? 191 : 193, t);
          const auto e = lin({c, j, kk, r}, {d2, d99, d98, d103});
          if (k == 0) {
            x.u(e) = (x.c(e) * zu) / h;
          } else {
            // Variable 6 is stored over the full sets 2 and 1, so the small-set counters kk and r
            // must first be turned into positions there. Map 191 is the one also used for the
            // first argument in set 98, because kk runs over that set too.
            const std::int32_t kp = x.map(191, kk), rp = x.map(202, r);
            x.u(e) = (q(e) / h + pds(lin({kp, rp}, {d2, d1})) / h) * x.c(e);
          }
        }
}

// QMARGMB, QMARGDB over sets 2, 99, 98, 1: set 104 all of set 2, set 103 with set 98 (both from
// zeroupdate), set 103 with set 101 from Q at the set-103 index.
void margin_quantity(Context& x, int k, std::int32_t vq) {
  // Unlike in margin_value, the last extent is that of set 1. d103 is needed as well because the
  // variable is stored over set 103.
  const std::int32_t d2 = sz(2), d99 = sz(99), d98 = sz(98), d1 = sz(1), d103 = sz(103);
  const float zu = x.var(zeroupdate)(1);
  const Values q = k == 2 ? x.var(vq) : Values();
  // s counts within the small set and r is its position in set 1. Both are kept, since the third
  // statement addresses the coefficient with r and the variable with s.
  for (std::int32_t s = 1; s <= sz(k == 0 ? 104 : 103); ++s) {
    const std::int32_t r = x.map(k == 0 ? 205 : 202, s);
    for (std::int32_t kk = 1; kk <= d98; ++kk)
      for (std::int32_t j = 1; j <= d99; ++j)
        for (std::int32_t t = 1; t <= (k == 0 ? d2 : sz(k == 1 ? 98 : 101)); ++t) {
          // For k = 0 the loop runs over all of set 2, so t is already the position wanted and no
          // map is applied.
          const std::int32_t c = k == 0 ? t : x.map(k == 1 ? 191 : 193, t);
          const auto e = lin({c, j, kk, r}, {d2, d99, d98, d1});
          // The two branches differ in the variable's position. If s = 2 maps to r = 5, the third
          // statement reads the variable in its 2nd block and the coefficient in its 5th.
          if (k < 2)
            x.u(e) = (x.c(e) * zu) / h;
          else
            x.u(e) = (q(lin({c, j, kk, s}, {d2, d99, d98, d103})) * x.c(e)) / h;
        }
  }
}

// QRMP, QRDP over sets 2, 99, 1: as margin_quantity without set 98, the variable at r.
void margin_rate(Context& x, int k, std::int32_t vq) {
  // The variable here has the coefficient's own extents, so the single position e reads both and
  // no separate index for set 103 is needed.
  const std::int32_t d2 = sz(2), d99 = sz(99), d1 = sz(1);
  const float zu = x.var(zeroupdate)(1);
  const Values q = k == 2 ? x.var(vq) : Values();
  for (std::int32_t s = 1; s <= sz(k == 0 ? 104 : 103); ++s) {
    const std::int32_t r = x.map(k == 0 ? 205 : 202, s);
    for (std::int32_t j = 1; j <= d99; ++j)
      for (std::int32_t t = 1; t <= (k == 0 ? d2 : sz(k == 1 ? 98 : 101)); ++t) {
        // Same choice of sets and maps as in margin_quantity, so k = 0 takes t unmapped.
        const std::int32_t c = k == 0 ? t : x.map(k == 1 ? 191 : 193, t);
        const auto e = lin({c, j, r}, {d2, d99, d1});
        x.u(e) = k < 2 ? (x.c(e) * zu) / h : (x.c(e) * q(e)) / h;
      }
  }
}

}  // namespace

void res_max(Context& x, int) {
  // Two subsets pick the target: 38 gives r in set 1 and 138 gives i in set 2. Elements outside
  // them are left alone, so they rely on the clearing asked for in the table row.
  const std::int32_t d2 = sz(2), d1 = sz(1);
  const Values qc = x.var(110);
  for (std::int32_t k = 1; k <= sz(20); ++k) {
    const std::int32_t r = x.map(38, k);
    for (std::int32_t n = 1; n <= sz(66); ++n) {
      const std::int32_t i = x.map(138, n);
      // The source element comes from data: integer coefficient 1042 holds a number for n, and
      // subset 3415 turns it into a position in set 2. If the coefficient holds 2 for n = 4 and
      // the subset maps 2 to 7, the rate is read at (7, r) but applied to the coefficient at (i,
      // r).
      const std::int32_t hh = x.map_value(3415, 1042, n);
      const auto e = lin({i, r}, {d2, d1});
      x.u(e) = qc(lin({hh, r}, {d2, d1})) * x.c(e) / h;
    }
  }
}

void res_dem(Context& x, int) {
  // Reaches the same elements as res_max, but reads variable 110 at the target's own position
  // instead of going through coefficient 1042.
  const std::int32_t d2 = sz(2), d1 = sz(1);
  const Values qc = x.var(110);
  for (std::int32_t k = 1; k <= sz(20); ++k) {
    const std::int32_t r = x.map(38, k);
    for (std::int32_t n = 1; n <= sz(66); ++n) {
      const auto e = lin({x.map(138, n), r}, {d2, d1});
      x.u(e) = x.c(e) * qc(e) / h;
    }
  }
}

// The numbers are variables: first the pair used by the last statement of margin_b. The clearing
// and the count of three statements are set in the table row and have to agree with the helper.
void dmargb(Context& x, int k) { margin_b(x, k, 25, 26); }
void mmargb(Context& x, int k) { margin_b(x, k, 30, 31); }
void vdpba(Context& x, int k) { part_b(x, k, 27, 28); }
void vmpba(Context& x, int k) { part_b(x, k, 32, 33); }
// The order of the four numbers matters: 24 and 34 serve the part reached by map 205, 35 and 27
// the part reached by map 202.
void vdpp(Context& x, int k) { part_p(x, k, 24, 34, 35, 27); }
void vmpp(Context& x, int k) { part_p(x, k, 29, 36, 37, 32); }
void vdfb(Context& x, int) { price_quantity(x, 6, 7); }
void vmfb(Context& x, int) { price_quantity(x, 8, 9); }

void vxsb(Context& x, int) {
  // Variable 6 has no s, so its value at (i, r) is reused along the whole last argument, while
  // variable 46 differs by s and is read at e.
  const std::int32_t d2 = sz(2), d1 = sz(1);
  const Values pds = x.var(6), qxs = x.var(46);
  for (std::int32_t s = 1; s <= d1; ++s)
    for (std::int32_t r = 1; r <= d1; ++r)
      for (std::int32_t i = 1; i <= d2; ++i) {
        const auto e = lin({i, r, s}, {d2, d1, d1});
        x.u(e) = x.c(e) * (pds(lin({i, r}, {d2, d1})) / h + qxs(e) / h);
      }
}

void vst(Context& x, int) {
  // The first argument runs over set 3, but variable 6 is stored over set 2. Subset 1 gives the
  // position of m there; variable 50 has the coefficient's shape.
  const std::int32_t d3 = sz(3), d2 = sz(2), d1 = sz(1);
  const Values qst = x.var(50), pds = x.var(6);
  for (std::int32_t r = 1; r <= d1; ++r)
    for (std::int32_t m = 1; m <= d3; ++m) {
      const auto e = lin({m, r}, {d3, d1});
      x.u(e) = x.c(e) * (qst(e) / h + pds(lin({x.map(1, m), r}, {d2, d1})) / h);
    }
}

void utilsave(Context& x, int) {
  const Values v43 = x.var(43), pop = x.var(52);
  // The two rates are subtracted before scaling: with C = 50 and rates 3 and 1 the change is (2 /
  // 100) * 50 = 1.
  for (std::int32_t r = 1; r <= sz(1); ++r) x.u(r) = ((v43(r) - pop(r)) / h) * x.c(r);
}

void vtmfsd(Context& x, int) {
  // Variable 135 depends on the first argument alone and is read at m, so one rate is spread over
  // all i, r and s.
  const std::int32_t d3 = sz(3), d2 = sz(2), d1 = sz(1);
  const Values qtmfsd = x.var(134), pt = x.var(135);
  for (std::int32_t s = 1; s <= d1; ++s)
    for (std::int32_t r = 1; r <= d1; ++r)
      for (std::int32_t i = 1; i <= d2; ++i)
        for (std::int32_t m = 1; m <= d3; ++m) {
          const auto e = lin({m, i, r, s}, {d3, d2, d1, d1});
          x.u(e) = x.c(e) * (pt(m) / h + qtmfsd(e) / h);
        }
}

void qlab(Context& x, int) {
  // The coefficient has set 16 as its first argument and the variable has set 6. Subset 26 links
  // them, so the extents differ between the two lin calls.
  const std::int32_t d16 = sz(16), d6 = sz(6), d5 = sz(5), d1 = sz(1);
  const Values qfe = x.var(15);
  for (std::int32_t r = 1; r <= d1; ++r)
    for (std::int32_t j = 1; j <= d5; ++j)
      for (std::int32_t k = 1; k <= d16; ++k) {
        const auto e = lin({k, j, r}, {d16, d5, d1});
        x.u(e) = x.c(e) * qfe(lin({x.map(26, k), j, r}, {d6, d5, d1})) / h;
      }
}

void asymptote(Context& x, int) {
  const Values v = x.var(303);
  // The variable is stored over set 39 and read at k; the coefficient is over set 1 and read at r.
  // Swapping the two would mix up the elements.
  over_subset_of_1(x, 39, 94, [&](std::int32_t k, std::int32_t r) { return x.c(r) * v(k) / h; });
}

void lprice(Context& x, int) {
  const Values v = x.var(304);
  over_subset_of_1(x, 43, 100, [&](std::int32_t k, std::int32_t r) { return x.c(r) * v(k) / h; });
}

void landtypes(Context& x, int) {
  // The variable has only the second argument, so one rate v(r) scales a whole column of set 17.
  const std::int32_t d17 = sz(17), d43 = sz(43);
  const Values v = x.var(308);
  for (std::int32_t r = 1; r <= d43; ++r)
    for (std::int32_t i = 1; i <= d17; ++i) {
      const auto e = lin({i, r}, {d17, d43});
      x.u(e) = x.c(e) * v(r) / h;
    }
}

void lpricei(Context& x, int) {
  const float zu = x.var(zeroupdate)(1);
  // Only the position r matters here, because the rate is the single value of zeroupdate. Elements
  // outside subset 96 stay at the cleared zero.
  over_subset_of_1(x, 41, 96, [&](std::int32_t, std::int32_t r) { return x.c(r) * zu / h; });
}

void coef_a1(Context& x, int) { coef_copy(x, 312); }
void coef_b1(Context& x, int) { coef_copy(x, 313); }
void coef_g1(Context& x, int) { coef_copy(x, 314); }

void cetlandva(Context& x, int) {
  // Here the coefficient covers set 1 and both variables cover set 45, so two positions are
  // needed. With 4 elements in set 873, j = 2, k = 3 and r = 5, e is 2 + 4 * 4 = 18 and v is 2 + 2
  // * 4 = 10.
  const std::int32_t d873 = sz(873), d1 = sz(1), d45 = sz(45);
  const Values q = x.var(320), p = x.var(321);
  for (std::int32_t k = 1; k <= d45; ++k) {
    const std::int32_t r = x.map(101, k);
    for (std::int32_t j = 1; j <= d873; ++j) {
      const auto e = lin({j, r}, {d873, d1});
      const auto v = lin({j, k}, {d873, d45});
      x.u(e) = x.c(e) * (q(v) / h + p(v) / h);
    }
  }
}

void etaxrate(Context& x, int) {
  // Adds up the variable over the elements of set 20 that subset 38 places at r. An r that no
  // element maps to receives 0, so all elements are written and the row needs no clearing.
  const std::int32_t d86 = sz(86), d89 = sz(89), d92 = sz(92), d1 = sz(1), d20 = sz(20);
  const Values v = x.var(380);
  for (std::int32_t r = 1; r <= d1; ++r)
    for (std::int32_t l = 1; l <= d92; ++l)
      for (std::int32_t j = 1; j <= d89; ++j)
        for (std::int32_t i = 1; i <= d86; ++i) {
          // The sum is gathered in double and narrowed once at the end, so rounding to float does
          // not build up over the terms. If elements 2 and 5 map to r with values 1.5 and 2.0, the
          // result is 3.5.
          double sum = 0.0;
          for (std::int32_t k = 1; k <= d20; ++k)
            if (x.map(38, k) == r) sum += v(lin({i, j, l, k}, {d86, d89, d92, d20}));
          x.u(lin({i, j, l, r}, {d86, d89, d92, d1})) = static_cast<float>(sum);
        }
}

// The value and quantity routines share their variable: 389 for this one and qmargmb, 388 for the
// other pair.
void vmargmb(Context& x, int k) { margin_value(x, k, 389); }
void vmargdb(Context& x, int k) { margin_value(x, k, 388); }
void qmargmb(Context& x, int k) { margin_quantity(x, k, 389); }
void qmargdb(Context& x, int k) { margin_quantity(x, k, 388); }
// Variables 30 and 25 are also the first ones given to margin_b for MMARGB and DMARGB.
void qrmp(Context& x, int k) { margin_rate(x, k, 30); }
void qrdp(Context& x, int k) { margin_rate(x, k, 25); }

}  // namespace fenmor_changes
