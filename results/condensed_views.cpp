// Views of the condensed system's tables for the closure, shock and subtotal readers.
#include "results/condensed_views.hpp"

#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace condensed_views {

// Packs the shared tables of the condensed system into the structures that the closure, shock and
// subtotal readers take. Scalars are copied at the time of the call, while arrays go in as views
// over the tables' own storage, so a structure goes stale once a table is set up again or
// released. In the closure structure the variables come from the condensed tables, but the
// equations come from the model tables.
ClosureModel closure_model(bool ssinav) {
  using namespace jqxqcom1;
  ClosureModel m;
  m.nvar = vqinc1::numcvc;
  m.vcnam = TextArrayView(vqinc1::cvcnam);
  m.ncomp = ro(vqinc1::cvcncp);
  m.ssinav = ssinav;
  m.vcnind = ro(vqinc1::cvcnin);
  m.dvcstn = vqinc1::dcvcsn;
  m.vcstn = ro(vqinc1::cvcstn);
  m.mmnst = mmnst;
  m.numst = numst;
  m.ssz = ro(ssz);
  m.stnam = TextArrayView(stnam);
  m.stelst = TextArrayView(stelst);
  m.sttp = TextArrayView(sttp);
  m.elad = ro(stadd);
  m.mmel = vqinc3::mmel;
  m.stel = TextArrayView(vqinc3::stel);
  m.mmnss = mmnss;
  m.numss = numss;
  m.ssios = ro(ssiosi4);
  m.ssltsn = ro(ssltsn);
  m.ssbgsn = ro(ssbgsn);
  m.ssmpst = ro(ssmpsti4);
  m.dssmp = vqinc6::dssmpi4;
  m.nssmp = vqinc6::nssmpi4;
  m.ssmp = ro(vqinc6::ssmpi4);
  // Set without a test, whereas ssinav is left to the caller.
  m.levok = true;
  m.cvclvn = TextArrayView(vqinc1::cvclvn);
  m.numeq = numeq;
  m.eqstat = TextArrayView(eqstat);
  m.eqnind = ro(eqnind);
  m.deqstn = deqstn;
  m.eqstn = ro(eqstn);
  return m;
}

CondensedVariables condensed_variables() {
  CondensedVariables cv;
  cv.numcvc = vqinc1::numcvc;
  cv.cvcnam = TextArrayView(vqinc1::cvcnam);
  cv.cvcncp = ro(vqinc1::cvcncp);
  cv.cvctp = TextArrayView(vqinc1::cvctp);
  cv.cvcvpqtype = TextArrayView(vqinc1::cvcvpqtype);
  cv.cvcnin = ro(vqinc1::cvcnin);
  cv.dcvstn = vqinc1::dcvcsn;
  cv.cvcstn = ro(vqinc1::cvcstn);
  cv.cvclvn = TextArrayView(vqinc1::cvclvn);
  return cv;
}

ShockModelData shock_model_data(std::int32_t numucs) {
  ShockModelData md;
  md.mmel = vqinc3::mmel;
  md.stel = TextArrayView(vqinc3::stel);
  // These views need the 4-byte maps too, so vqinc6::setupssi4 has to run before this call.
  md.ssios = ro(jqxqcom1::ssiosi4);
  md.ssmpst = ro(jqxqcom1::ssmpsti4);
  md.dssmp = vqinc6::dssmpi4;
  md.nssmp = vqinc6::nssmpi4;
  md.ssmp = ro(vqinc6::ssmpi4);
  md.numucs = numucs;
  return md;
}

}  // namespace condensed_views
