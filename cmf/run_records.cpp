// First values of the shared run settings (tests only).
#include "cmf/run_records.hpp"

// Repeats the initialisers of run_records.hpp, and a default changed there must be changed here
// too. The unqualified names belong to xqrun1, while the other groups are written with their
// namespace.
void run_records_reset_for_tests() {
  using namespace xqrun1;
  lfnord = lfnowr = 0;
  rdfsno = wrfsno = 1;
  wrcli = wrsvi = wrcdi = wrsmz = wrcvl = wrudc = wravc = false;
  clifil.clear();
  svifil.clear();
  cdifil.clear();
  smzfil.clear();
  slcasc = true;
  dumpcuvallsteps = false;
  ksint = 0;
  nsint = 1;
  ksinta = 0;
  kmstsl = 1;
  nstep = npass = npassa = kstep = kstepa = 0;
  fstpas = udcpas = calc1 = dowr = neltx = false;
  rdun = wrun = dspun = 0;
  lffowr.clear();
  wtmo.clear();
  xqpf1::mmi = xqpf1::mmr = 0;
  xqpf1::rcpu = true;
  xqpf1::abtsim = false;
  xqpf1::svslx = false;
  xqpf1::rupiv = xqpf1::itref = xqpf1::wrnens = true;
  // Zero is the state before the options menu has run; xqcop then fills in the page width and
  // length and sets six decimals.
  xqdspi::dsppw = xqdspi::dsppl = xqdspi::dspdec = xqdspi::dspcpn = xqdspi::dspcln = 0;
  xqdspl::dspanp = xqdspl::dspoim = xqdspl::d1drow = false;
  xqchel::chstel = "wynn";
  vqinc1::reqf = 0;
  vqinc1::ascpv = true;
  vqinc1::scpvoc = false;
}
