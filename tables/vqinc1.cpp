// Module vqinc1: allocators of the variable lists and of the lists it sizes in the model tables.
#include "tables/vqinc1.hpp"

#include <algorithm>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/sim_alloc.hpp"

namespace vqinc1 {

namespace {

using sim_alloc::Group;
using sim_alloc::vec;

// The arrays are described once here, so allcvc and reset_for_tests work on the same set; an array
// left out of the list would be neither allocated nor freed with the others. No initial value is
// given, so a caller must fill the entries before reading them.
Group cvc_group() {
  return {vec(cvcncp), vec(cvcnin), vec(excmp),  vec(endcmp), vec(shcomp), vec(oncomp),
          vec(colbfc), vec(cvcnam), vec(ovname), vec(cvctp),  vec(cvclvn), vec(cvcvpqtype)};
}
Group bvc_group() { return {vec(bvcncp), vec(bvcnin), vec(bvcnam), vec(bvctp), vec(vclvc1), vec(sbcomp), vec(bvclvn)}; }
// The three occurrence arrays, each at its own capacity.
Group occinfo_group() {
  using sim_alloc::vec_at;
  // Each vec_at carries its own length, so the common count given to the allocator plays no part
  // for these arrays. The two variable arrays share dimvcoccinfo and are indexed up to the same
  // limit.
  return {vec_at(jqxqcom1::eqoccinfo, dimeqoccinfo), vec_at(jqxqcom1::vcoccinfo, dimvcoccinfo),
          vec_at(jqxqcom1::vcoccsinfo, dimvcoccinfo)};
}

// Sets the capacity to N1 and allocates the group.
void allocate_at(std::string_view caller, std::int32_t& capacity, Group g, std::int32_t n1, ErrorText& errmes) {
  // The capacity is stored before the allocation is tried, so after a failed allocation it already
  // holds N1 and does not prove that the arrays exist.
  capacity = n1;
  sim_alloc::fresh(caller, g, n1, errmes);
}

}  // namespace

void allcvc(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLCVC", mmncvc, cvc_group(), n1, errmes); }
void allbvc(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLBVC", mmnbvc, bvc_group(), n1, errmes); }
void allcvs(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLCVS", dcvcsn, {vec(cvcstn)}, n1, errmes); }
void allbvs(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLBVS", dbvcsn, {vec(bvcstn)}, n1, errmes); }
void allcss(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLCSS", dcsstn, {vec(jqxqcom1::csstn)}, n1, errmes); }
void allvcs(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLVCS", dvcstn, {vec(jqxqcom1::vcstn)}, n1, errmes); }
void allcmv(std::int32_t n1, ErrorText& errmes) { allocate_at("ALLCMV", dcsmvc, {vec(jqxqcom1::csmvc)}, n1, errmes); }
void alcsvr(std::int32_t n1, ErrorText& errmes) { allocate_at("ALCSVR", dcsvrs, {vec(jqxqcom1::csvrst)}, n1, errmes); }

void alloccinfo(std::int32_t n1, std::int32_t n2, ErrorText& errmes) {
  // Both lengths are raised to at least one, so a model without occurrences still gets arrays with
  // an entry: N1 = 0 and N2 = 7 give lengths 1, 7 and 7.
  dimeqoccinfo = std::max(n1, 1);
  dimvcoccinfo = std::max(n2, 1);
  Group g = occinfo_group();
  sim_alloc::fresh("AllOccInfo", g, 0, errmes);
}

void reset_for_tests() {
  Group all = cvc_group();
  // The groups are merged into one list so that a single release call handles them together.
  for (auto&& g : {bvc_group(), occinfo_group(),
                   Group{vec(cvcstn), vec(bvcstn), vec(jqxqcom1::csmvc), vec(jqxqcom1::csvrst)}})
    all.insert(all.end(), g.begin(), g.end());
  sim_alloc::release(all);
  mmncvc = mmnbvc = dcvcsn = dbvcsn = dcsstn = dvcstn = dcsmvc = dcsvrs = 0;
  dimeqoccinfo = dimvcoccinfo = 0;
  numcvc = numbvc = ncvcsn = nbvcsn = totcol = totrow = tpstel = 0;
  mxvqop = mxvqin = mxvqrc = mxvqic = mxvqrs = mxvqis = mxvqlg = 0;
  method = "";
  pgdsim = false;
}

}  // namespace vqinc1
