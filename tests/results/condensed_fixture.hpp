// The made-up model of the component readers as a condensed system: all six variables condensed,
// the closure with qo at 1, 4, 5, 8, 9, 12 and all of p, gdp, x and qf exogenous, kt endogenous,
// the element store, and room for the shock and component lists.
#pragma once

#include <algorithm>

#include "base/run/kqrun.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tests/cmf/cmf_model.hpp"

class CondensedModelTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ErrorText e;
    kqsrec(false, e);
    kqscmf(true, e);
    using namespace jqxqcom1;
    vqinc1::allcvc(numvc, errmes);
    vqinc1::allbvc(numvc, errmes);  // holds sbcomp
    vqinc1::allcvs(std::max(nvcstn, 1), errmes);
    vqinc1::numcvc = numvc;
    const char* tp[] = {"p", "p", "p", "c", "p", "p"};
    for (std::int32_t v = 1; v <= numvc; ++v) {
      vqinc1::cvcnam(v) = vcnam(v);
      vqinc1::cvcncp(v) = ncp(v);
      vqinc1::cvctp(v) = tp[v - 1];
      vqinc1::cvcvpqtype(v) = "q";
      vqinc1::cvclvn(v) = "";
      vqinc1::cvcnin(v) = vcnind(v);
    }
    for (std::int32_t k = 1; k <= nvcstn; ++k) vqinc1::cvcstn(k) = vcstn(k);
    vqinc3::mmel = static_cast<std::int32_t>(stel.size());
    vqinc3::stel = FArray<FixedText<12>, 1>(vqinc3::mmel);
    for (std::int32_t k = 1; k <= vqinc3::mmel; ++k) vqinc3::stel(k) = stel[static_cast<std::size_t>(k - 1)].view();
    vqinc5::allsh(60, errmes);
    vqinc5::allmli(40, errmes);
    vqinc5::allmnc(total_components, errmes);
    vqinc5::mmcomp = 12;
    const std::int32_t exog[] = {6, 3, 1, 12, 0, 2};
    for (std::int32_t v = 1; v <= numvc; ++v) {
      vqinc1::excmp(v) = exog[v - 1];
      vqinc1::endcmp(v) = ncp(v) - exog[v - 1];
      vqinc1::shcomp(v) = -1;
    }
    const std::int32_t exl[] = {1, 4, 5, 8, 9, 12}, enl[] = {2, 3, 6, 7, 10, 11};
    for (std::int32_t k = 1; k <= 6; ++k) {
      vqinc5::exlst(k) = exl[k - 1];
      vqinc5::endlst(k) = enl[k - 1];
    }
    vqinc5::texlst = vqinc5::tndlst = 6;
    vqinc5::nmstsl = 1;
  }
};
