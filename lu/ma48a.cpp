// ma48a: the whole-matrix analyse in the caller's fixed arrays; a block short of space is the error -3.
#include <cstdint>

#include "lu/lu_work.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48a_core.hpp"
#include "lu/unit_listing.hpp"

namespace {

// Runs the shared analyse of Ma48aCore on arrays of fixed length LA. ma48a checks the arguments,
// attaches the arrays and calls run, which comes back to analyse_block for each non-triangular
// block. The block gets the positions from NE + s to the end of A and IRN: with la 100, ne 40 and
// s 11, la5 is 50, positions 51 to 100.
class FixedAnalyse final : public Ma48aCore {
 public:
  using Ma48aCore::Ma48aCore;

 protected:
  void analyse_block(std::int32_t, std::int32_t s, std::int32_t nr, std::int32_t nc, std::int32_t nzb, CF1 cntl5,
                     CI1 icntl5, I1 iq, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw5,
                     I1 ifirst, I1 lenc, I1 lastc, I1 nextc, I1 info5, float& rinfo5) override {
    const std::int32_t la5 = la - ne - (s - 1);
    ma50a(nr, nc, nzb, la5, lu_work::tail(a, ne + s, la5), lu_work::tail(irn, ne + s, la5),
          lu_work::tail(jcn, ne + 1, la5), iq, cntl5, icntl5, ip, np, jfirst, lenr, lastr, nextr, iw5, ifirst, lenc,
          lastc, nextc, info5, rinfo5);
  }
};

}  // namespace

void ma48a(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, F1 a, I1 irn, I1 jcn,
           I1 keep, CF1 cntl, CI1 icntl, I1 iw, I1 info, float& rinfo) {
  FixedAnalyse core(m, n, ne, job, keep, cntl, icntl, iw, info, rinfo);
  core.la = la;
  core.a = a;
  core.irn = irn;
  core.jcn = jcn;
  core.lp = icntl(3) >= 1 ? icntl(1) : 0;
  core.mp = icntl(2);
  const std::int32_t lp = core.lp;
  if (m < 1 || n < 1) {
    info(1) = -1;
    unit_listing::write(lp, "(A,I10,A,I10)", {" Error return from MA48A/AD because M =", m, " and N =", n});
    return;
  }
  if (ne < 1) {
    info(1) = -2;
    unit_listing::write(lp, "(A,I10)", {" Error return from MA48A/AD because NE =", ne});
    return;
  }
  // Widened to 64 bits because 2 * ne can exceed the 32-bit range; the sort needs the second NE
  // positions for its copy.
  if (la < 2 * static_cast<std::int64_t>(ne)) {
    info(1) = -3;
    info(3) = static_cast<std::int32_t>(std::min<std::int64_t>(2LL * ne, 2147483647));
    unit_listing::write(lp, "(A,I10/' and mu','st be at least',I10)",
                        {" Error return from MA48A/AD because LA is", la, info(3)});
    return;
  }
  if (job < 1 || job > 3) {
    info(1) = -6;
    unit_listing::write(lp, "(A,'JOB = ',I10)", {" Error return from MA48A/AD because ", job});
    return;
  }
  // The permutations index other arrays in run, so they must be checked first; a failure has
  // already set INFO(1) = -5.
  if (job == 2 && !core.check_permutations()) return;
  core.run(" ICNTL(6:8)attempt_reuse = ");
  // run's result is not tested: the statistics are published after an error return as well.
  xqma48a1 = core.stats1;
  xqma48a2 = core.stats2;
}
