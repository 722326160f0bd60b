// The memory estimates of the coefficients, simulation arrays and model tables, and their report.
#include "solver/memory_estimates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "runtime/services/number_text.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Bytes of a single-precision real and of a default integer in this build ("chprl", "chpi").
constexpr float R = 4.0F;
constexpr float I = 4.0F;
// Turns bytes into megabytes of 2 to the power 20 by multiplication: 5242880 bytes give 5.
constexpr float mb = 1.0F / 1048576.0F;

// On any other caller the message is set and the run is stopped. The false result makes both
// estimate routines leave before they change a figure, should error_stop return.
bool caller_ok(std::string_view routine, std::string_view caller, ErrorText& errmes) {
  if (text_equal(caller, "xq") || text_equal(caller, "vq")) return true;
  errmes = "E-Unexpected CALLER";
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  return false;
}

void say(const std::string& s) { kq_output::kq_to_out('t', 0, s); }
std::string real(float x) { return std::string(m_str::str_from_re(x).view()); }
std::string whole(std::int64_t n) { return decimal_text(n); }
std::string megabytes(float bytes) { return real(bytes * mb); }

// The leading figure of a report: width 10, two decimals below 10000, one from there on, without blanks.
std::string figure(float x, ErrorText& errmes) {
  // For example, 1234.5 is shown as 1234.50 and 12345.6 with its one decimal. Blanks are removed
  // because the text is placed in the middle of a sentence.
  std::array<char, 40> buf{};
  std::int32_t len = 0;
  xqr2dnc(x, "F", 10, x < 10000.0F ? 2 : 1, 0, std::span<char>(buf.data(), buf.size()), len, errmes);
  // A negative length counts as an empty text; otherwise it would turn into a huge size.
  std::string s(buf.data(), static_cast<std::size_t>(std::max(len, 0)));
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

void closing_lines(bool doeq) {
  if (doeq) say("  [This does NOT include memory related to MMNZ,MMNZ1.]");
  say("  [Some of the associated arrays may not have been allocated memory at this\\\\n   point.]");
}

}  // namespace

// Keeps two accounts side by side. reals, ints and bytes collect counts that become the total
// tmem1, while the variables ending in mem hold the bytes of single groups for the shares stored
// in xqmemwf. An array whose size changes may therefore need a change in both. The coefficient
// totals in vqinc4 must be set before the call.
void xqmem1(std::string_view caller, bool doshck, bool doeq, bool doeqmd, bool scaleq, std::int32_t tlval,
            std::int32_t xmncol, std::int32_t xmnrow, std::int32_t xmcomp, std::int32_t newterr_dim,
            double xmnrowdouble, double xmncoldouble, double xmcompdouble, std::int32_t tpucm, std::int32_t xsmres,
            std::int32_t xbncol, std::int32_t xrcow, std::int32_t, std::int32_t mmsbt, std::int32_t nsint,
            bool autacc, std::int32_t nmstsl, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQMEM1");
  if (!caller_ok("XQMEM1", caller, errmes)) return;
  using namespace xqmemwf;
  const bool pgdsim = vqinc1::pgdsim;
  // Products are formed in double, since something like columns times subtotals can exceed a
  // 32-bit integer. The integer versions of the same sizes serve the report and a few plain
  // additions.
  const double C = xmncoldouble, W = xmnrowdouble, P = xmcompdouble;
  const double S = mmsbt, B = xbncol, T = tlval, N = nmstsl;
  // The coefficient storage is the starting value of both counts, so tmem1 includes it without a
  // later addition.
  float reals = static_cast<float>(vqinc4::tprcmdouble), ints = static_cast<float>(vqinc4::tpicmdouble), bytes = 0.0F;
  // These four live in xqmemwf and get a size only in the simulation branch. Clearing them keeps
  // the figures of an earlier call out of the sums below.
  mstsolmem = vnfgamem = dimmvmem = sol1mem = 0.0F;
  float mcomem = 0.0F, xmnrowmem = 0.0F, xmncolmem = 0.0F, mmlistmem = 0.0F;
  if (doeqmd) {
    bytes += static_cast<float>(5.0 * C + C * (S + 1.0));
    ints += static_cast<float>(2.0 * C + 1.0 + 4.0 * (C + 1.0));
    reals += static_cast<float>(4.0 * C + (S + 1.0) * W + 2.0 * P);
    // Three integers and one real per component, 16 bytes: 1000 components take 16000 bytes.
    mcomem = static_cast<float>(P * (3.0 * I + R));
    xmnrowmem = static_cast<float>((S + 1.0) * R * W + I);
    xmncolmem = static_cast<float>((2.0 * I + 6.0 + 3.0 * R + S) * C + 1.0);
    mmlistmem = static_cast<float>(4.0 * (C + 1.0) * I);
  }
  const bool sim_arrays = pgdsim || doshck;
  // These counts hold unless pgdsim is set, and then give 26 * 4 + 5 * 4 = 124 bytes for sim1mem.
  float xi = 26.0F, xr = 5.0F;
  float mmshkmem = 0.0F, xbncolmem = 0.0F, former = 0.0F, levresmem = 0.0F;
  std::int64_t mmshkuse = 0, dvnfgause = 0, dimmvuse = 0, dlevresuse = 0;
  if (sim_arrays) {
    // Columns minus rows, plus components, plus one: 500 columns, 400 rows and 3000 components
    // give 3101 reals.
    const double mmshk = C - W + P + 1.0;
    reals += static_cast<float>(mmshk);
    mmshkmem = static_cast<float>(mmshk * R);
    // The first operand is widened to 64 bits, so the whole integer sum is done in that width.
    mmshkuse = static_cast<std::int64_t>(xmncol) - xmnrow + xmcomp + 1;
    if (pgdsim) reals += static_cast<float>(tpucm);
    xbncolmem = static_cast<float>(2.0 * B * R);
    // Used only for the comparison line in the report; it enters neither the total nor a group.
    former = static_cast<float>(((4.0 * (S + 1.0) + 13.0) * R + 28.0 + 2.0 * I) * B);
    // One value per column, for the main solution and each subtotal, times nmstsl. With 2
    // subtotals, 100 columns and nmstsl = 3 this is 900 reals, or 3600 bytes.
    const double m = (S + 1.0) * B * N;
    reals += static_cast<float>(xsmres + 2.0 * B + newterr_dim + m);
    mstsolmem = static_cast<float>(m * R);
    // With fewer than two subintervals and no automatic accuracy these arrays are counted with one
    // element: 6 bytes for one and 4 + 1 + 16 = 21 for the other. Otherwise they have one element
    // per column, so 100 columns take 600 and 2100 bytes.
    if (nsint < 2 && !autacc) {
      dvnfgause = 1;
      vnfgamem = 6.0F;
      bytes += 6.0F;
      dimmvuse = 1;
      dimmvmem = I + 1.0F + 4.0F * R;
      reals += 4.0F;
      ints += 1.0F;
      bytes += 1.0F;
    } else {
      dvnfgause = xbncol;
      vnfgamem = static_cast<float>(6.0 * B);
      bytes += static_cast<float>(6.0 * B);
      dimmvuse = xbncol;
      dimmvmem = static_cast<float>(4.0 * B * R + B * I + B);
      reals += static_cast<float>(4.0 * B);
      ints += static_cast<float>(B);
      bytes += static_cast<float>(B);
    }
    // Full size only when simulating; a run that is here because of doshck alone counts a single
    // element.
    dlevresuse = pgdsim ? xbncol : 1;
    reals += static_cast<float>(dlevresuse);
    levresmem = static_cast<float>(dlevresuse) * R;
    // Only the first five characters of the method decide.
    const std::string_view meth = vqinc1::method.view().substr(0, 5);
    const bool gm = meth == "gragg" || meth == "midpt";
    // Gragg and midpoint count S + 3 reals per column, the other methods 2. With 2 subtotals and
    // 100 columns that is 500 reals against 200.
    const double f = gm ? S + 3.0 : 2.0;
    reals += static_cast<float>(B * f);
    sol1mem = static_cast<float>(B * f * R);
    if (pgdsim) {
      if (gm) reals += static_cast<float>(xrcow);
      // The workspace grows with the number of rows, and scaling adds two reals per row: 1000 rows
      // with scaling give 19007 integers and 13000 reals.
      xi = static_cast<float>(19.0 * W + 7.0);
      xr = static_cast<float>(11.0 * W + (scaleq ? 2.0 * W : 0.0));
    }
  }
  const float sim1mem = xi * I + xr * R;
  const float mmlvalmem = static_cast<float>(4.0 * T * R);
  const float simwkmem = static_cast<float>(C * (I + 5.0 + 4.0 * R) + 2.0 * B * R + 4.0 * T * R);
  // Counts become bytes only here. The 4 * T reals are added at this point because they were not
  // put into reals before.
  tmem1 = bytes + (xi + ints) * I + (reals + xr + static_cast<float>(4.0 * T)) * R;
  coeffmem = static_cast<float>(R * vqinc4::tprcmdouble + I * vqinc4::tpicmdouble);
  // Zero without a simulation, which matches tpucm being added to reals only under pgdsim.
  updatedcoeffmem = pgdsim ? R * static_cast<float>(tpucm) : 0.0F;
  formulasmem = coeffmem + updatedcoeffmem;
  variablesmem = R * static_cast<float>(xsmres);
  updatemem = formulasmem + variablesmem;
  submatricesmem = mcomem;
  lusolvememexcmmnz = sim1mem + mstsolmem;
  // The groups overlap on purpose of their use: mstsolmem, for one, is part of the solve,
  // backsolve and extrapolation figures. Their sum is therefore not the total.
  backsolvemem = coeffmem + variablesmem + dimmvmem + sol1mem + mstsolmem;
  extrapmem = mstsolmem + dimmvmem + vnfgamem;
  // What is left of the total after the named groups. The parts are subtracted one by one rather
  // than through the overlapping sums above, so that mstsolmem and dimmvmem are taken off only
  // once.
  unshareablexqmem1 = tmem1 - updatemem - (mstsolmem + dimmvmem + vnfgamem + sol1mem) - (sim1mem + simwkmem) -
                      submatricesmem;
  // The figures in xqmemwf are complete by now; the debug switch controls only the printing.
  if (xqdebg::debg[96] == 0) return;
  say(cat_text("\\\\n Memory required for coefficient and sim-related\\\\n  arrays (XQMEM1 part) in this program will "
               "be\\\\n   approximately ",
               figure(tmem1 * mb, errmes), " MB (megabytes)."));
  say(cat_text("  [This includes ", megabytes(coeffmem), " MB for the Coefficients and\\\\n   ",
               megabytes(updatedcoeffmem), " MB for the Updated Coefficients.]"));
  // For caller "xq" the line shows twice the storage of the variables, for "vq" once. This changes
  // the text only, not variablesmem.
  if (pgdsim)
    say(cat_text("  [It also includes ",
                 megabytes(R * static_cast<float>(xsmres) * (text_equal(caller, "xq") ? 2.0F : 1.0F)),
                 " MB for the Variables.]"));
  closing_lines(doeq);
  // The conditions around the report lines repeat those of the calculation, so a group that was
  // not computed is not listed as zero.
  if (doeqmd) {
    say(cat_text("\\\\n  [XMNROWMEM=", megabytes(xmnrowmem), " MB (MMNROW=", whole(xmnrow), ").]"));
    say(cat_text("  [XMNCOLMEM=", megabytes(xmncolmem), " MB (MMNCOL=", whole(xmncol), ").]"));
    say(cat_text("  [MMLISTMEM=", megabytes(mmlistmem), " MB (MMLIST=", whole(static_cast<std::int64_t>(xmncol) + 1),
                 ").]"));
    say(cat_text("  [MCOMEM=", megabytes(mcomem), " MB (MMCOMP=", whole(xmcomp), ").]"));
  }
  if (sim_arrays) {
    say(cat_text("  [XBNCOLMEM=", megabytes(xbncolmem), " MB (MBNCOL=", whole(xbncol), ").]"));
    say(cat_text("  [XBNCOLMEM was ", megabytes(former), " MB for Release 8.0.]"));
    say(cat_text("  [MMSHKMEM=", megabytes(mmshkmem), " MB (MMSHKUSE=", whole(mmshkuse), ").]"));
    say(cat_text("  [DIMMVMEM=", megabytes(dimmvmem), " MB (DIMMVUSE=", whole(dimmvuse), ").]"));
    say(cat_text("  [VNFGAMEM=", megabytes(vnfgamem), " MB (DVNFGAUSE=", whole(dvnfgause), ").]"));
    say(cat_text("  [LEVRESMEM is ", megabytes(levresmem), " MB (DLEVRESUSE=", whole(dlevresuse), ").]"));
    say(cat_text("  [SOL1MEM is ", megabytes(sol1mem), " MB (MBNCOL=", whole(xbncol), ").]"));
    say(cat_text("  [MSTSOLMEM is ", megabytes(mstsolmem), " MB (MBNCOL=", whole(xbncol), ").]"));
    say(cat_text("  [MMLVALMEM is ", megabytes(mmlvalmem), " MB (TLVAL=", whole(tlval), ").]"));
    say(cat_text("  [SIMWKMEM is ", megabytes(simwkmem), " MB.]"));
  }
  say(cat_text("  [FormulasMem is ", megabytes(formulasmem), " MB, LUSolveMemExcMMNZ is ", megabytes(lusolvememexcmmnz),
               " MB.]"));
  say(cat_text("  [BacksolveMem is ", megabytes(backsolvemem), " MB, UpdateMem is ", megabytes(updatemem), " MB.]"));
  say(cat_text("  [ExtrapMem is ", megabytes(extrapmem), " MB, UnShareableXQMem1 is ", megabytes(unshareablexqmem1),
               " MB.]"));
  say(cat_text("  [SubmatricesMem is ", megabytes(submatricesmem), " MB, Sim1Mem is ", megabytes(sim1mem), " MB.]"));
}

// The total is built from three counts, like that of xqmem1, but in integers and without a split
// into groups. Only tmem2 is stored.
void xqmem2(std::string_view caller, bool doeq, bool pgdsim, std::int32_t tcsmvc, std::int32_t xnumig,
            std::int32_t xcsrig, std::int32_t xnumst, std::int32_t xnumss, std::int32_t numcs, std::int32_t ncsstn,
            std::int32_t xnumwr, std::int32_t numrd, std::int32_t xnumfl, std::int32_t numvc, std::int32_t nvcstn,
            std::int32_t numeq, std::int32_t neqstn, std::int32_t numcvc, std::int32_t numbvc, std::int32_t xcvcsn,
            std::int32_t xbvcsn, std::int32_t dmmtog, std::int32_t mxgsrs, std::int32_t mxgsis, std::int32_t mxgslg,
            std::int32_t mxgsop, std::int32_t mxgsin, std::int32_t, std::int32_t mxgsic, std::int32_t,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQMEM2");
  if (!caller_ok("XQMEM2", caller, errmes)) return;
  // 64-bit sums: the counts of a large model overflow 4 bytes before the estimate does.
  using L = std::int64_t;
  // Each product has a widened factor, so it is computed in 64 bits: 104 * 25000000 is 2600000000,
  // beyond the 32-bit limit of 2147483647.
  L ints = L{tcsmvc} + xnumig + xcsrig + 8 * L{xnumst} + 4 * L{xnumss} + 16 * L{numcs} + ncsstn + xnumwr +
           10 * L{numrd} + 2 * L{xnumfl};
  L bytes = 3 * L{xnumig} + 104 * L{xnumst} + 96 * L{numcs} + 4 * L{xnumwr} + 72 * L{numrd} + 1231 * L{xnumfl};
  // The tables of variables and equations count only when doeq is set, those of the numbvc entries
  // only under pgdsim.
  if (doeq) {
    ints += 14 * L{numvc} + nvcstn + 4 * L{numeq} + neqstn + 7 * L{numcvc};
    bytes += 114 * L{numvc} + 102 * L{numeq} + 31 * L{numcvc};
  }
  if (pgdsim) {
    ints += 3 * L{numbvc} + xcvcsn + xbvcsn;
    bytes += 29 * L{numbvc};
  }
  L reals = 0;
  // Work arrays counted for caller "vq" alone. The reals are dmmtog + 1 blocks of mxgsrs: 3 and
  // 100 give 400.
  if (text_equal(caller, "vq")) {
    reals = L{dmmtog} * mxgsrs + mxgsrs;
    ints += L{dmmtog} * (L{mxgsis} + mxgslg) + mxgsin + mxgsic;
    bytes += 2 * L{mxgsop};
  }
  // The sum is exact up to here; the conversion to float rounds a large total, which is enough for
  // an estimate.
  xqmemwf::tmem2 = static_cast<float>(ints * 4 + reals * 4 + bytes);
  if (xqdebg::debg[96] == 0) return;
  const float t = xqmemwf::tmem2;
  // Chooses the unit of the message: 512000 bytes are shown as 500.00 KB and 2097152 bytes as 2.00
  // MB.
  const bool in_mb = t > 999999.0F;
  say(cat_text("\\\\n Memory required for arrays whose size is \\\\n   determined by the MORVA file and condensation\\\\n  "
               "(the XQMEM2 part) in this program will be approximately ",
               figure(in_mb ? t * mb : t / 1024.0F, errmes), in_mb ? " MB (megabytes)." : " KB (kilobytes)."));
  closing_lines(doeq);
}
