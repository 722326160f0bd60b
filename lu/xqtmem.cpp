// The memory-in-use report.
#include "lu/xqtmem.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "tables/psimmod2.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Estimates the memory in use as two totals, one with each array in its own space and one with
// work arrays sharing space, and prints the one that the sharing flags select. The byte counts
// come from xqmemwf, while the store's part is worked out from the MMNZ sizes passed in. nzshm
// decides how the store is counted and domemshare how the rest is counted. Further figures are
// printed when debug switch 96 is on or when the caller arrives with an error.
constexpr float bytes_per_mb = 1048576.0f;

// The larger of two values; a value that is not a number loses against a number.
float max_of(float a, float b) {
  // std::max alone would give a result that depends on the argument order when one value is not a
  // number. If both are, the result is not a number either.
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

// The value under a Fortran F edit descriptor, without blanks.
std::string fixed(float value, std::string_view format) {
  const fio::OutItem item = value;
  std::vector<std::string> records;
  fio::write_formatted(format, std::span<const fio::OutItem>(&item, 1), records);
  if (records.empty()) return {};
  const std::string& r = records.front();
  const std::size_t first = r.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : r.substr(first, r.find_last_not_of(' ') - first + 1);
}

// A total in megabytes: two decimals below 10000, one from there up.
std::string total_text(float mb) { return fixed(mb, mb < 10000.0f ? "(F10.2)" : "(F10.1)"); }

std::string real_text(float x) { return m_str::s2c(m_str::str_from_re(x)); }

std::string digits(std::int32_t n, ErrorText& errmes) {
  char buf[16];
  std::int32_t len = 0;
  kqpitc(n, std::span<char>(buf, sizeof buf), len, errmes);
  return std::string(buf, static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, sizeof buf)));
}

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

}  // namespace

void xqtmem(bool autacc, std::int32_t nsint, bool pgdsim, bool svef, std::int32_t mmnz, std::int32_t mmnz1,
            std::int32_t mmnz2, std::int32_t mmnzbig, std::int32_t mmnz1big, std::int32_t mmnz2big, bool use48,
            std::int32_t lhsnzbig, std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTMEM");
  using namespace xqmemwf;
  // An error text passed in is kept aside while the report is made and handed back afterwards.
  const bool had_error = errmes(1) == 'E';
  // Only a text beginning with "E" is cleared; any other text stays in errmes during the report.
  const ErrorText saved = errmes;
  if (had_error) errmes.clear();

  // Bytes per real and per integer, 4 each unless kqbnf1 sets something else.
  std::int32_t chprl = 4, chpi = 4;
  kqbnf1("chprl", chprl, errmes);
  kqbnf1("chpi", chpi, errmes);
  // Held as megabytes per element, so that the products are formed in floating point. In 32-bit
  // integers, 600 million entries of 4 bytes would already overflow.
  const float rchprlmb = static_cast<float>(chprl) / bytes_per_mb;
  const float rchpimb = static_cast<float>(chpi) / bytes_per_mb;
  auto mb = [](float bytes) { return bytes / bytes_per_mb; };

  // When the store shares memory, the largest sizes so far are counted instead of the current
  // ones.
  const std::int32_t mmnzuse = nzshm ? mmnzbig : mmnz;
  const std::int32_t mmnz1use = nzshm ? mmnz1big : mmnz1;
  const std::int32_t mmnz2use = nzshm ? mmnz2big : mmnz2;
  auto as_real = [](std::int64_t n) { return static_cast<float>(n); };

  // MMNZ1 counts reals; MMNZ and MMNZ2 count integers and are added in 64 bits because their sum
  // can pass the 32-bit limit. With all three at 1048576 and 4 bytes per element the result is 4 +
  // 8 = 12 MB.
  const float mmnzmemusenoshare_rmb =
      as_real(mmnz1use) * rchprlmb + as_real(std::int64_t{mmnz2use} + mmnzuse) * rchpimb;
  float ma48ammnzmemuseifshare_rmb = 0.0f, ma48bmmnzmemuseifshare_rmb = 0.0f;
  float mmnzmemuseifshare_rmb = mmnzmemusenoshare_rmb;
  if (use48) {
    ma48ammnzmemuseifshare_rmb = mmnzmemusenoshare_rmb;
    // At the factorise stage the reals number MMNZ and the integers MMNZ1 plus the largest LHS
    // count. With the sizes at 1048576 and lhsnzbig at 262144 this gives 4 + 5 = 9 MB, so the 12
    // MB of the analyse stage decides the maximum.
    ma48bmmnzmemuseifshare_rmb = as_real(mmnzuse) * rchprlmb + as_real(std::int64_t{mmnz1use} + lhsnzbig) * rchpimb;
    mmnzmemuseifshare_rmb = max_of(ma48ammnzmemuseifshare_rmb, ma48bmmnzmemuseifshare_rmb);
  }
  const float mmnzmemuse_rmb = nzshm ? mmnzmemuseifshare_rmb : mmnzmemusenoshare_rmb;
  const float lusolvememusenoshare_rmb = mmnzmemusenoshare_rmb + mb(lusolvememexcmmnz);
  const float lusolvememuseifshare_rmb = mmnzmemuseifshare_rmb + mb(lusolvememexcmmnz);
  const float lusolvememuse_rmb = nzshm ? lusolvememuseifshare_rmb : lusolvememusenoshare_rmb;

  // Sharing counts only if each work file that this kind of run needs is also in use. With pgdsim
  // true and usesol1wk false, the unshared total is reported even though csshm is set.
  bool domemshare = csshm;
  if (pgdsim) domemshare = domemshare && usesol1wk && usemstsolwk;
  if (autacc || nsint > 1) domemshare = domemshare && usemvwk && usefgawk;

  float tmemnoshare_rmb = 0.0f, xqmem1useifshare_rmb = 0.0f;
  if (pgdsim) {
    tmemnoshare_rmb = mb(tmem2) + mb(unshareablexqmem1) + mb(coeffmem) + mb(updatedcoeffmem) + mb(variablesmem) +
                      mb(dimmvmem) + mb(vnfgamem) + mb(sol1mem) + mb(mstsolmem) + lusolvememusenoshare_rmb;
    // Arrays that share space cost as much as the largest of them. With 300 MB for the LU solve
    // and 120, 80, 60 and 40 MB for the four others, 300 MB is counted, plus the part that cannot
    // be shared.
    const float work = max_of(max_of(mb(formulasmem), mb(backsolvemem)), max_of(mb(updatemem), mb(extrapmem)));
    xqmem1useifshare_rmb = max_of(lusolvememuseifshare_rmb, work) + mb(unshareablexqmem1);
  } else if (svef) {
    tmemnoshare_rmb = mb(tmem2) + mb(unshareablexqmem1) + mb(coeffmem) + mb(dimmvmem) + mb(vnfgamem) +
                      mb(sol1mem) + mb(mstsolmem) + lusolvememusenoshare_rmb;
    // In this case only the formulas compete with the LU solve for the shared space.
    xqmem1useifshare_rmb = max_of(lusolvememuseifshare_rmb, mb(formulasmem)) + mb(unshareablexqmem1);
  } else {
    // Without pgdsim or svef the store is left out of the total, which is why the lines about MMNZ
    // are skipped below.
    tmemnoshare_rmb = mb(unshareablexqmem1) + mb(tmem2) + mb(coeffmem);
  }
  const float tmemuseifshare_rmb = mb(tmem2) + xqmem1useifshare_rmb;
  const float tmemuse_rmb = domemshare ? tmemuseifshare_rmb : tmemnoshare_rmb;

  say(nzshm ? "\\\\n Total memory estimate for all arrays is approximately "
            : "\\\\n Total memory currently used for all arrays is approximately ",
      total_text(tmemuse_rmb), " megabytes.");
  if (pgdsim || svef) {
    // Sizes of 1 in all three places mean that the store is not allocated, so the reader is told
    // that the total leaves it out.
    if (mmnzuse == 1 && mmnz1use == 1 && mmnz2use == 1)
      say(" [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\\\\n  associated arrays are not "
          "allocated.]");
    else
      say(" [This includes memory relating to current values: \\\\b   MMNZ=", decimal_text(mmnzuse),
          ", MMNZ1=", decimal_text(mmnz1use), " and MMNZ2=", digits(mmnz2use, errmes), ".]");
  }
  say(" [Add about 5-10 megabytes for the memory used by the code.]");
  if (domemshare)
    say(" [If memory sharing was not being used, this would be approx ", total_text(tmemnoshare_rmb),
        " megabytes.]");

  // The length test comes first, so debg(96) is not read when the array is shorter than that.
  const bool detail = (96 <= mmdebg && debg(96) != 0) || had_error;
  if (detail) {
    say(" [FormulasMem=", real_text(mb(formulasmem)), " MB, LUSolveMemExcMMNZ=", real_text(mb(lusolvememexcmmnz)),
        " MB.]");
    say(" [BacksolveMem=", real_text(mb(backsolvemem)), " MB, UpdateMem=", real_text(mb(updatemem)), " MB.]");
    say(" [ExtrapMem=", real_text(mb(extrapmem)), " MB.]");
    if (use48) say(" [LHSNZBIG=", decimal_text(lhsnzbig), ".]");
    say(" In megabytes, LUSolveMemUse_RMB = ", real_text(lusolvememuse_rmb));
    say(" In megabytes, TmemUseIfShare_RMB = ", real_text(tmemuseifshare_rmb));
    say(" In megabytes, XQMem1UseIfShare_RMB= ", real_text(xqmem1useifshare_rmb));
    if (use48) {
      say(" In megabytes, LUSolveMemUseIfShare_RMB = ", real_text(lusolvememuseifshare_rmb),
          ",\\\\n               LUSolveMemUseNoShare_RMB = ", real_text(lusolvememusenoshare_rmb));
      say(" In megabytes, MA48AMMNZMemUseIfShare_RMB= ", real_text(ma48ammnzmemuseifshare_rmb),
          "\\\\n               MA48BMMNZMemUseIfShare_RMB= ", real_text(ma48bmmnzmemuseifshare_rmb));
      say(" In megabytes, MMNZMemUseIfShare_RMB = ", real_text(mmnzmemuseifshare_rmb),
          ",\\\\n               MMNZMemUseNoShare_RMB = ", real_text(mmnzmemusenoshare_rmb), "\\\\n");
    }
    if (domemshare) {
      // Adds a tenth to the sum of the arrays: 100 MB of data is reported as 110.0 MB. An estimate
      // of 0.1 MB or less prints nothing.
      const float totalworkfilesizemb =
          1.1f * (mmnzmemuse_rmb + mb(vnfgamem + dimmvmem + sol1mem + mstsolmem + coeffmem));
      if (totalworkfilesizemb > 0.1f)
        say(" [Total size of work files used to share memory is about ", fixed(totalworkfilesizemb, "(F10.1)"),
            " MB.]");
    }
  }
  psimmod2::csucmemalloc(errmes);
  say(" [Total memory currently allocated for Coefficients and Updated\\\\n  Coefficients is about ",
      fixed(mb(coeffmemalloc), "(F10.1)"), " and ", fixed(mb(updatedcoeffmemalloc), "(F10.1)"),
      " MB respectively.]");
  // The caller's error replaces whatever the report's own calls left in errmes. Without an
  // incoming error, their text goes back to the caller.
  if (had_error) errmes = saved;
}
