// Cost per element of a formula body over a 3-index nest (c in 40, j in 50, r in 50: 100,000
// elements), out(c, j, r) = a(c, j, r) * b(c, r) / t(j, r) under the standard division:
// plain loops over raw data, plain loops over the kernel's checked views, and the kernel's
// position loop calling the body per element; and the same checked loops writing c through a
// subset map (c's set a subset of one twice its size), the map entry looked up per element.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "model/frames/arith.hpp"
#include "model/frames/kernel.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace {

constexpr std::int32_t C = 1, J = 2, R = 3, BIG = 4, C_IN_BIG = 1;
constexpr std::int32_t nc = 40, nj = 50, nr = 50, nbig = 2 * nc;

struct Data {
  std::vector<float> a, b, t, out, big;
  Data() : a(nc * nj * nr), b(nc * nr), t(nj * nr), out(nc * nj * nr), big(nbig * nj * nr) {
    jqxqcom1::ssz.allocate(4);
    jqxqcom1::ssz(C) = nc;
    jqxqcom1::ssz(J) = nj;
    jqxqcom1::ssz(R) = nr;
    jqxqcom1::ssz(BIG) = nbig;
    // Subset 1: C in BIG at the even positions.
    jqxqcom1::ssltsn.allocate(1);
    jqxqcom1::ssbgsn.allocate(1);
    jqxqcom1::ssmpst.allocate(2);
    jqxqcom1::ssltsn(C_IN_BIG) = C;
    jqxqcom1::ssbgsn(C_IN_BIG) = BIG;
    jqxqcom1::ssmpst(C_IN_BIG) = 1;
    vqinc6::ssmp.allocate(nc);
    vqinc6::dssmp = vqinc6::nssmp = nc;
    for (std::int32_t c = 1; c <= nc; ++c) vqinc6::ssmp(c) = 2 * c;
    for (std::size_t e = 0; e < a.size(); ++e) a[e] = static_cast<float>(e % 17);
    for (std::size_t e = 0; e < b.size(); ++e) b[e] = static_cast<float>(e % 5) + 1.0F;
    for (std::size_t e = 0; e < t.size(); ++e) t[e] = static_cast<float>(e % 3);
  }
};
Data& data() {
  static Data d;
  return d;
}

// The arrays bound once per call, as a body binds them.
struct Views {
  explicit Views(Data& d)
      : a(bind(d.a, {C, J, R}, "a")), b(bind(d.b, {C, R}, "b")), t(bind(d.t, {J, R}, "t")),
        o(bind(d.out, {C, J, R}, "out")) {}
  template <std::size_t R>
  static kernel::View<float, R> bind(std::vector<float>& v, const std::int32_t (&sets)[R], std::string_view what) {
    return kernel::bind(v.data(), static_cast<std::int64_t>(v.size()), sets, what);
  }
  kernel::View<float, 3> a;
  kernel::View<float, 2> b, t;
  kernel::View<float, 3> o;
};

void RawLoops(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    arith::Guard g(0.0F, 0.0F);
    for (std::int32_t r = 0; r < nr; ++r)
      for (std::int32_t j = 0; j < nj; ++j) {
        const float* col = &d.a[static_cast<std::size_t>(nc * (j + nj * r))];
        const double tot = static_cast<double>(d.t[static_cast<std::size_t>(j + nj * r)]);
        for (std::int32_t c = 0; c < nc; ++c)
          d.out[static_cast<std::size_t>(c + nc * (j + nj * r))] = static_cast<float>(g.divide(
              static_cast<double>(col[c] * d.b[static_cast<std::size_t>(c + nc * r)]), tot, arith::Division::standard, 1));
      }
    benchmark::DoNotOptimize(d.out.data());
  }
  state.SetItemsProcessed(state.iterations() * nc * nj * nr);
}
BENCHMARK(RawLoops);

void CheckedArrays(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    arith::Guard g(0.0F, 0.0F);
    const Views v(d);
    const auto &a = v.a, &o = v.o;
    const auto &b = v.b, &t = v.t;
    const std::int32_t sc = kernel::size(C), sj = kernel::size(J), sr = kernel::size(R);
    for (std::int32_t r = 1; r <= sr; ++r)
      for (std::int32_t j = 1; j <= sj; ++j) {
        const double tot = static_cast<double>(t(j, r));
        for (std::int32_t c = 1; c <= sc; ++c)
          o(c, j, r) = static_cast<float>(
              g.divide(static_cast<double>(a(c, j, r) * b(c, r)), tot, arith::Division::standard, 1));
      }
    benchmark::DoNotOptimize(d.out.data());
  }
  state.SetItemsProcessed(state.iterations() * nc * nj * nr);
}
BENCHMARK(CheckedArrays);

void PositionLoop(benchmark::State& state) {
  Data& d = data();
  kernel::Nest nest;
  nest.indices = {{{"c", C, 0}, {"j", J, 0}, {"r", R, 0}}};
  nest.n = 3;
  for (auto _ : state) {
    arith::Guard g(0.0F, 0.0F);
    const Views v(d);
    const auto &a = v.a, &o = v.o;
    const auto &b = v.b, &t = v.t;
    kernel::for_each(nest, g, [&](const kernel::Positions& p) {
      const double tot = static_cast<double>(t(p[1], p[2]));
      o.at(p) = static_cast<float>(
          g.divide(static_cast<double>(a.at(p) * b(p[0], p[2])), tot, arith::Division::standard, 1));
    });
    benchmark::DoNotOptimize(d.out.data());
  }
  state.SetItemsProcessed(state.iterations() * nc * nj * nr);
}
BENCHMARK(PositionLoop);

void MappedCheckedArrays(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    const Views v(d);
    const auto o = kernel::bind(d.big.data(), static_cast<std::int64_t>(d.big.size()), {BIG, J, R}, "big");
    const auto& a = v.a;
    const std::int32_t sc = kernel::size(C), sj = kernel::size(J), sr = kernel::size(R);
    for (std::int32_t r = 1; r <= sr; ++r)
      for (std::int32_t j = 1; j <= sj; ++j)
        for (std::int32_t c = 1; c <= sc; ++c) o(kernel::map(C_IN_BIG, c), j, r) = a(c, j, r) + 1.0F;
    benchmark::DoNotOptimize(d.big.data());
  }
  state.SetItemsProcessed(state.iterations() * nc * nj * nr);
}
BENCHMARK(MappedCheckedArrays);

}  // namespace
