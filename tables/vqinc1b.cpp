// Module vqinc1b: allocators of the expression evaluator's arrays.
#include "tables/vqinc1b.hpp"

#include "tables/sim_alloc.hpp"

namespace vqinc1b {

namespace {

using sim_alloc::Group;
using sim_alloc::vec_at;

// The stacks: dmmtog x their capacity scalar, read when the group is made.
template <typename T>
sim_alloc::Array stack_at(FArray<T, 2>& a, const std::int32_t& n) {
  // The capacity is captured by reference and dmmtog is a global, so both are read when the shape
  // is asked for; the count passed in is ignored. With dmmtog 50 and a capacity of 8 the stack is
  // 50 x 8.
  return sim_alloc::shaped(a, [&n](std::int64_t) { return std::array<std::int64_t, 2>{dmmtog, n}; });
}
template <typename T>
sim_alloc::Array comparison_pair(FArray<T, 2>& a) {
  return sim_alloc::shaped(a, [](std::int64_t) { return std::array<std::int64_t, 2>{dmmtog, 2}; });
}

Group oir_group() { return {vec_at(vqop, mmvqop), vec_at(vqint, mmvqin), vec_at(vqrc, mmvqrc), vec_at(vqic, mmvqic)}; }
Group ril_group() {
  return {stack_at(rs, mmvqrs), stack_at(is, mmvqis), stack_at(lg, mmvqlg), comparison_pair(rcompare), comparison_pair(icompare), comparison_pair(lcompare)};
}

}  // namespace

void alloir(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4, ErrorText& errmes) {
  mmvqop = n1;
  mmvqin = n2;
  mmvqrc = n3;
  mmvqic = n4;
  // The four capacities must be stored before this call, because the group takes its lengths from
  // them and not from the 0 passed to fresh.
  Group g = oir_group();
  sim_alloc::fresh("ALLOIR", g, 0, errmes);
}

void allril(std::int32_t n1, std::int32_t n2, std::int32_t n3, ErrorText& errmes) {
  mmvqrs = n1;
  mmvqis = n2;
  mmvqlg = n3;
  // The first dimension of all six arrays comes from dmmtog, so a different stack length has to be
  // set before allril is called.
  Group g = ril_group();
  sim_alloc::fresh("ALLRIL", g, 0, errmes);
}

void deallril(ErrorText& errmes) {
  // The three stack capacities keep their values after the release; only the arrays go.
  Group g = ril_group();
  sim_alloc::release_or_report("DEALLRIL", g, errmes);
}

void reset_for_tests() {
  Group g = oir_group();
  Group r = ril_group();
  sim_alloc::release(g);
  sim_alloc::release(r);
  mmvqop = mmvqin = mmvqrc = mmvqic = mmvqrs = mmvqis = mmvqlg = 0;
  // This goes back to its default and not to zero, since a later allril would otherwise shape its
  // arrays with a first dimension of 0.
  dmmtog = default_dmmtog;
}

}  // namespace vqinc1b
