// The rows of the other compiled equations of groups m00195 to m00199 against the rows their
// equations state, exact in single precision, on the mixed instance with a distinct value in every
// coefficient element (a coefficient or column read at the wrong index shows).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/model/equations/eq_instance.hpp"

namespace {

using namespace eq_test;
using namespace production_equations;

class ProductionRows : public Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    // Element p (from 0) of coefficient c: c mod 7 + (p + 1) / 16, exact in single precision.
    for (auto& [c, v] : coefficients)
      for (std::size_t p = 0; p < v.size(); ++p)
        v[p] = static_cast<float>(c % 7) + 0.0625F * static_cast<float>(p + 1);
  }
  // Every row 1..n of equation eq equals want(row) without its zero entries.
  static void expect_rows(std::int32_t eq, std::int32_t n, const std::function<Entries(std::int32_t)>& want) {
    const auto got = assembled(eq);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(n)) << eq;
    for (std::int32_t row = 1; row <= n; ++row) {
      Entries w;
      for (const auto& [k, x] : want(row))
        if (x != 0.0F) w[k] = x;
      EXPECT_EQ(got.at(row), w) << "equation " << eq << " row " << row;
    }
  }
  static float d2f(double x) { return static_cast<float>(x); }
};

// Rows (x, y, z) of three index sets of sizes n1, n2: x fastest.
struct Row3 {
  std::int32_t x, y, z;
};
Row3 split3(std::int32_t row, std::int32_t n1, std::int32_t n2) {
  const std::int32_t k = row - 1;
  return {k % n1 + 1, (k / n1) % n2 + 1, k / (n1 * n2) + 1};
}

TEST_F(ProductionRows, InputDemandRows) {
  run(196, args());
  // E_pint: -INTSHR (pfa - afa) at the members of FLOWS that the commodities are.
  expect_rows(6, 2 * 3, [](std::int32_t row) {
    const std::int32_t a = (row - 1) % 2 + 1, r = (row - 1) / 2 + 1;
    Entries e;
    for (std::int32_t c = 1; c <= 2; ++c) {
      const float s = coef(110, {c, a, r});
      e[{83, column(83, {map(77, c), a, r})}] = -s;
      e[{85, column(85, {map(77, c), a, r})}] = s;
    }
    return e;
  });
  // E_qfdA: -c00104(c, r) pfa - qfa at p(c).
  expect_rows(9, 2 * 2 * 3, [](std::int32_t row) {
    const auto [c, a, r] = split3(row, 2, 2);
    const std::int32_t col = column(83, {map(77, c), a, r});
    return Entries{{{83, col}, -coef(104, {c, r})}, {{84, col}, -1.0F}};
  });
  // E_pfa1, E_pfa3, E_pfa2: pfa 1 at the member of FLOWS; E_pfa3 with -(1 - FMSHR) pfd.
  expect_rows(11, 2 * 2 * 3, [](std::int32_t row) {
    const auto [e, a, r] = split3(row, 2, 2);
    return Entries{{{83, column(83, {map(80, e), a, r})}, 1.0F}};
  });
  expect_rows(12, 2 * 2 * 3, [](std::int32_t row) {
    const auto [c, a, r] = split3(row, 2, 2);
    return Entries{{{10, column(10, {c, a, r})}, -(1.0F - coef(115, {c, a, r}))},
                   {{83, column(83, {map(77, c), a, r})}, 1.0F}};
  });
  expect_rows(13, 1 * 2 * 2, [](std::int32_t row) {
    const auto [m, a, k] = split3(row, 1, 2);
    return Entries{{{83, column(83, {map(76, m), a, map(41, k)})}, 1.0F}};
  });
  // E_afaA: afa and the five shifters at (d, a, R).
  expect_rows(15, 6 * 2 * 2, [](std::int32_t row) {
    const auto [d, a, k] = split3(row, 6, 2);
    const std::int32_t R = map(37, k);
    return Entries{{{85, column(85, {d, a, R})}, 1.0F},   {{94, column(94, {R})}, -1.0F},
                   {{95, column(95, {d, a, R})}, -1.0F},  {{96, column(96, {d, a, R})}, -1.0F},
                   {{97, column(97, {d, a, R})}, -1.0F},  {{98, column(98, {d, R})}, -1.0F}};
  });
}

TEST_F(ProductionRows, CompositeRows) {
  run(195, args());
  run(196, args());
  // E_qvaA: qva = qo - (1 - c)(ao + ava) - c (pva - po).
  expect_rows(3, 2 * 2, [](std::int32_t row) {
    const std::int32_t j = (row - 1) % 2 + 1, R = map(41, (row - 1) / 2 + 1), col = column(74, {j, R});
    const float c = coef(106, {j, R});
    return Entries{{{74, col}, -c},  {{75, col}, -1.0F}, {{76, col}, -(c - 1.0F)},
                   {{80, col}, c},   {{81, col}, 1.0F},  {{82, col}, -(c - 1.0F)}};
  });
  // E_qo1 with every MAKES positive: po + ao + A aint + B ava + SUM STC (afa - pfa) + SUM STC (afe - pfe)
  // - profitslack.
  expect_rows(4, 2 * 2, [](std::int32_t row) {
    const std::int32_t i = (row - 1) % 2 + 1, R = map(41, (row - 1) / 2 + 1), col = column(74, {i, R});
    double a = 0.0, b = 0.0;
    Entries e{{{74, col}, 1.0F}, {{76, col}, 1.0F}, {{87, col}, -1.0F}};
    for (std::int32_t k = 1; k <= 2; ++k) {
      const float x = coef(107, {map(12, k), i, R});
      a += static_cast<double>(x);
      e[{83, column(83, {map(77, k), i, R})}] = -x;
      e[{85, column(85, {map(77, k), i, R})}] = x;
      const float y = coef(107, {map(11, k), i, R});
      b += static_cast<double>(y);
      e[{16, column(16, {k, i, R})}] = -y;
      e[{86, column(86, {k, i, R})}] = y;
    }
    e[{79, col}] = static_cast<float>(a);
    e[{82, col}] = static_cast<float>(b);
    return e;
  });
  // E_qfeA: qfe = qva - afe - s (pfe - afe - pva).
  expect_rows(7, 2 * 2 * 2, [](std::int32_t row) {
    const auto [e, a, k] = split3(row, 2, 2);
    const std::int32_t R = map(41, k);
    const float s = coef(111, {a, R});
    return Entries{{{15, column(15, {e, a, R})}, 1.0F}, {{16, column(16, {e, a, R})}, s},
                   {{80, column(80, {a, R})}, -s},      {{81, column(81, {a, R})}, -1.0F},
                   {{86, column(86, {e, a, R})}, -(s - 1.0F)}};
  });
}

TEST_F(ProductionRows, FlowsCompositeRows) {
  run(195, args());
  // E_qfa1: qfa - m qint - m s pint + m (s pfa + (1 - s) afa) - qfe at q(f) = j.
  expect_rows(5, 6 * 2 * 2, [](std::int32_t row) {
    const auto [j, i, r] = split3(row, 6, 2);
    const std::int32_t R = map(41, r);
    const float s = coef(108, {i, R});
    const bool m = j == map(77, 1) || j == map(77, 2);
    Entries e{{{84, column(84, {j, i, R})}, 1.0F},
              {{77, column(77, {i, R})}, m ? -s : 0.0F},
              {{78, column(78, {i, R})}, m ? -1.0F : 0.0F}};
    if (m) {
      e[{83, column(83, {j, i, R})}] = s;
      e[{85, column(85, {j, i, R})}] = -(s - 1.0F);
    }
    for (std::int32_t f = 1; f <= 2; ++f)
      if (map(80, f) == j) e[{15, column(15, {f, i, R})}] = -1.0F;
    return e;
  });
}

TEST_F(ProductionRows, TaxPriceAndIncomeRows) {
  // MAKEB positive except at (2, 1, r) for every r.
  for (std::int32_t r = 1; r <= 3; ++r) coef(40, {2, 1, r}) = -1.0F;
  run(197, args());
  expect_rows(19, 2 * 2 * 2, [](std::int32_t row) {
    const auto [i, a, k] = split3(row, 2, 2);
    const std::int32_t col = column(60, {i, a, map(37, k)});
    return Entries{{{60, col}, 1.0F}, {{61, col}, -1.0F}};
  });
  // E_psA: -toghg at the member of set 96 that stands for a.
  expect_rows(22, 2 * 2 * 3, [](std::int32_t row) {
    const auto [i, a, r] = split3(row, 2, 2);
    Entries e;
    if (map(184, 1) == a) e[{67, column(67, {i, 1, r})}] = -1.0F;
    return e;
  });
  // E_pca: Q (-pds + ESUBQ (qca - qc)), Q = MAKEB > 0.
  expect_rows(24, 2 * 2 * 3, [](std::int32_t row) {
    const auto [i, a, r] = split3(row, 2, 2);
    if (!(coef(40, {i, a, r}) > 0.0F)) return Entries{};
    const float e = coef(120, {i, r});
    return Entries{{{6, column(6, {i, r})}, -1.0F}, {{18, column(18, {i, a, r})}, e}, {{110, column(110, {i, r})}, -e}};
  });
  // E_y1 at R.
  expect_rows(27, 2, [](std::int32_t k) {
    const std::int32_t R = map(160, k);
    const float income = coef(75, {R});
    return Entries{{{51, R}, income - coef(125, {R})}, {{111, R}, -coef(122, {R})}, {{112, R}, -100.0F},
                   {{113, R}, -100.0F},                {{114, R}, -income},         {{115, R}, -(100.0F * income)}};
  });
}

TEST_F(ProductionRows, UtilityAndPrivateDemandRows) {
  run(198, args());
  run(199, args());
  // E_uA: u - au - (y - pop - p) / UTILELAS - DPAR LOGE(UTIL) dp for the three uses.
  expect_rows(34, 2, [this](std::int32_t r) {
    const std::int32_t j = map(161, r);
    const double u = static_cast<double>(coef(131, {j}));
    auto use = [&](std::int32_t dpar, std::int32_t util) {
      return d2f(static_cast<double>(coef(dpar, {j})) * std::log(static_cast<double>(coef(util, {j}))));
    };
    return Entries{{{51, j}, d2f(-1.0 / u)},         {{52, j}, d2f(1.0 / u)},  {{117, j}, -use(134, 137)},
                   {{118, j}, -use(133, 136)},       {{119, j}, -use(132, 135)}, {{121, j}, d2f(1.0 / u)},
                   {{122, j}, -1.0F},                {{124, j}, 1.0F}};
  });
  // E_dpsumA.
  expect_rows(35, 2, [](std::int32_t r) {
    const std::int32_t j = map(161, r);
    return Entries{{{117, j}, -coef(134, {j})}, {{118, j}, -coef(133, {j})}, {{119, j}, -coef(132, {j})},
                   {{123, j}, coef(130, {j})}};
  });
  // E_qpaA: qpa + (EY - 1) pop - EY yp - SUM(k, EP(c, k, j) ppa(k, j)).
  expect_rows(36, 2 * 2, [](std::int32_t row) {
    const std::int32_t c = (row - 1) % 2 + 1, j = map(164, (row - 1) / 2 + 1);
    const float ey = coef(141, {c, j});
    Entries e{{{52, j}, ey - 1.0F}, {{57, j}, -ey}, {{126, column(126, {c, j})}, 1.0F}};
    for (std::int32_t k = 1; k <= 2; ++k) e[{125, column(125, {k, j})}] = -coef(142, {c, k, j});
    return e;
  });
  // E_ueprivA: uepriv + SUM(c, X) yp - SUM(c, X (ppa + qpa)).
  expect_rows(37, 2, [this](std::int32_t r) {
    const std::int32_t j = map(161, r);
    double s = 0.0;
    for (std::int32_t c = 1; c <= 2; ++c) s -= static_cast<double>(coef(143, {c, j}));
    Entries e{{{57, j}, -d2f(s)}, {{58, j}, 1.0F}};
    for (std::int32_t c = 1; c <= 2; ++c) {
      e[{125, column(125, {c, j})}] = -coef(143, {c, j});
      e[{126, column(126, {c, j})}] = -coef(143, {c, j});
    }
    return e;
  });
  // E_qpm1: qpm + e (ppm - ppa) - qpa.
  expect_rows(41, 2 * 2, [](std::int32_t row) {
    const std::int32_t c = (row - 1) % 2 + 1, j = map(37, (row - 1) / 2 + 1), col = column(29, {c, j});
    const float e = coef(104, {c, j});
    return Entries{{{29, col}, 1.0F}, {{36, col}, e}, {{125, col}, -e}, {{126, col}, -1.0F}};
  });
  // E_upA.
  expect_rows(39, 2, [](std::int32_t r) {
    const std::int32_t j = map(161, r);
    return Entries{{{52, j}, 1.0F}, {{56, j}, 1.0F}, {{57, j}, -1.0F}, {{59, j}, coef(103, {j})}};
  });
  // E_qga: (1 - c00145(r)) pgov(r) in every row (c, r); E_pgov: -VGP / GOVEXP pga.
  expect_rows(43, 2 * 3, [](std::int32_t row) {
    const std::int32_t r = (row - 1) / 2 + 1;
    return Entries{{{53, r}, -(coef(145, {r}) - 1.0F)}};
  });
  expect_rows(44, 3, [this](std::int32_t r) {
    Entries e;
    for (std::int32_t c = 1; c <= 2; ++c)
      e[{127, column(127, {c, r})}] =
          d2f(-static_cast<double>(coef(70, {c, r})) / static_cast<double>(coef(71, {r})));
    return e;
  });
}

}  // namespace
