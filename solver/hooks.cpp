// Defaults of the simulation folder's hooks.
#include "solver/hooks.hpp"

#include <map>
#include <utility>
#include <vector>

#include "base/output/termination.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/step_solver_standins.hpp"

namespace solver_hooks {

namespace {

struct VariableValues {
  std::vector<float> single;
  std::vector<double> twin;
};
std::map<std::int32_t, VariableValues>& variable_store() {
  static std::map<std::int32_t, VariableValues> store;
  return store;
}

template <typename T, std::size_t R>
FArrayView<T, R> shaped(T* data, const std::array<std::int64_t, 7>& ext) {
  std::array<FBounds, R> b{};
  for (std::size_t d = 0; d < R; ++d) b[d] = FBounds{1, ext[d]};
  return FArrayView<T, R>(data, b);
}

// Points the member of rank r of both sets at the given storage.
void point(std::int32_t r, const std::array<std::int64_t, 7>& ext, float* s, double* d,
           xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp) {
  switch (r) {
    case 1: cvrp.prvalues1 = shaped<float, 1>(s, ext); cvdp.pdvalues1 = shaped<double, 1>(d, ext); break;
    case 2: cvrp.prvalues2 = shaped<float, 2>(s, ext); cvdp.pdvalues2 = shaped<double, 2>(d, ext); break;
    case 3: cvrp.prvalues3 = shaped<float, 3>(s, ext); cvdp.pdvalues3 = shaped<double, 3>(d, ext); break;
    case 4: cvrp.prvalues4 = shaped<float, 4>(s, ext); cvdp.pdvalues4 = shaped<double, 4>(d, ext); break;
    case 5: cvrp.prvalues5 = shaped<float, 5>(s, ext); cvdp.pdvalues5 = shaped<double, 5>(d, ext); break;
    case 6: cvrp.prvalues6 = shaped<float, 6>(s, ext); cvdp.pdvalues6 = shaped<double, 6>(d, ext); break;
    default: cvrp.prvalues7 = shaped<float, 7>(s, ext); cvdp.pdvalues7 = shaped<double, 7>(d, ext); break;
  }
}

}  // namespace

void default_xqutp(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, ErrorText& errmes) {
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQUTP", errmes.view(), termination::prog_err_id);
}

void default_xqvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   ErrorText& errmes) {
  std::int64_t size = 0;
  xqcvsizi8("vc", vcno, size, errmes);
  VariableValues& v = variable_store()[vcno];
  if (static_cast<std::int64_t>(v.single.size()) != size) {
    v.single.assign(static_cast<std::size_t>(size), 0.0F);
    v.twin.assign(static_cast<std::size_t>(size), 0.0);
  }
  const std::int32_t nind = jqxqcom1::vcnind(vcno);
  std::array<std::int64_t, 7> ext{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t j = 1; j <= nind && j <= 7; ++j) ext[j - 1] = jqxqcom1::ssz(jqxqcom1::vcstn(jqxqcom1::vcstnp(vcno) + j - 1));
  point(nind < 1 ? 1 : nind, ext, v.single.data(), v.twin.data(), cvrp, cvdp);
}

void reset_for_tests() {
  xqutp = &default_xqutp;
  xqvtp = &default_xqvtp;
  variable_store().clear();
}

}  // namespace solver_hooks
