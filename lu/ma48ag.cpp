// ma48ag: the whole-matrix analyse on the equations-matrix store, enlarging the store when a block needs room.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqinc2.hpp"
#include "base/text/m_str.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48a_core.hpp"
#include "lu/unit_listing.hpp"
#include "lu/xqmnz.hpp"

namespace {

namespace store = xqmnz;
namespace kv = kqbas1_variables;
using m_str::str_from_int;

// Runs the whole-matrix analyse directly on the three arrays of the equations-matrix store. ma48ag
// checks the arguments, lets the inherited run work through its steps, copies out the statistics
// and writes the closing lines. When ma50ag reports that a block lacks room, analyse_block
// enlarges the store, takes fresh views of it and calls again with the same hold arrays. The
// members a, irn, jcn and la have to match the store whenever a step uses them, which is what
// refresh is for.
constexpr std::string_view kMe = "MA48AG";
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string seconds(float t) {
  char buf[32];
  // The largest floats need 42 characters in this format; snprintf then cuts the text at 31
  // instead of running past the buffer.
  std::snprintf(buf, sizeof buf, "%12.2f", static_cast<double>(t));
  std::string s(buf);
  // The width of 12 pads on the left: 3.14159 gives eight blanks and "3.14", and the blanks are
  // dropped here.
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The least current length of the three store arrays.
std::int32_t store_length() {
  // A position up to la must exist in all three arrays, so lengths 1000, 1000 and 900 give 900.
  // The minimum is taken in 64 bits and then limited to what the 32-bit la can hold.
  const std::int64_t len = std::min({store::eqcoef.size(), store::eqrow.size(), store::eqcol.size()});
  return static_cast<std::int32_t>(std::min(len, kMaxInt));
}

// A block's arithmetic check line: the text and the block number 8 wide, in 63 characters.
std::string check_line(std::string_view text, std::int32_t jb) {
  std::string num = std::to_string(jb);
  if (num.size() < 8) num.insert(0, 8 - num.size(), ' ');
  FixedText<63> line(std::string(text) + num);
  return std::string(line.view());
}

// Supplies the steps that the base leaves open. It holds the caller's error text by reference, so
// a text set inside a hook reaches the caller of ma48ag.
class GrowableAnalyse final : public Ma48aCore {
 public:
  GrowableAnalyse(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, I1 keep, CF1 cntl, CI1 icntl,
                  I1 iw, I1 info, float& rinfo, std::int32_t mmdebg, CI1 debg, ErrorText& errmes)
      : Ma48aCore(m, n, ne, job, keep, cntl, icntl, iw, info, rinfo), mmdebg_(mmdebg), debg_(debg), errmes_(errmes) {
    // Needed before anything else: ma48ag tests la against NE before it calls run.
    refresh();
  }

  // The length test comes first, so debg_ is not read at a position beyond mmdebg_; such a switch
  // counts as off.
  bool on(std::int32_t k) const { return k <= mmdebg_ && debg_(k) != 0; }

  // The arrays as they stand now (their addresses change with every enlargement).
  void refresh() {
    la = store_length();
    a = store::eqcoef.view();
    irn = store::eqrow.view();
    jcn = store::eqcol.view();
  }

  // The closing lines, written on every return after the argument checks.
  void closing() {
    // INFO(3) and INFO(4) are shown as they stand, also when run ended with an error or the
    // permutations were refused.
    say(" [", kMe, ". Minimum value of MMNZ to analyse is ", str_from_int(info(3)),
               ".\\\\n    Estimate of minimum value to factorise is ", str_from_int(info(4)), ".]");
    if (on(127)) {
      for (int k = 0; k < 2; ++k) {
        // A slot still at zero was not filled, for instance the second one when a single block was
        // timed.
        if (!(largestcpu_[k] > 0.0F)) continue;
        say(k == 0 ? "Largest CPU is block " : "2nd largest CPU is block ",
                   str_from_int(blocknumbercpu_[k]), ", size ", str_from_int(blocksizecpu_[k]), " (",
                   blocktypecpu_[k].view(), "). CPU=", std::string_view(seconds(largestcpu_[k])), " seconds");
      }
    }
    // The run-wide totals grow by this analyse's share whether or not anything is printed; the
    // switches and the flag below decide about the printing alone.
    kv::totalcpuforreallocatesma48 += cpuforreallocates_;
    const bool knows = kv::pgknowscputimes;
    if (on(113) && knows && cpuforcompressions_ > 0.0F)
      say(" CPU time for compressions in MA50A is ", std::string_view(seconds(cpuforcompressions_)), " seconds");
    kv::totalcpuforcompressionsma48a += cpuforcompressions_;
    if (on(178) && knows && numberreallocates_ >= 1) {
      say(" There were ", str_from_int(numberreallocates_), " reallocations of MMNZ etc in ",
                 kMe, " via routine XQSVRAMNZ.");
      say("  CPU time for these reallocations was ", std::string_view(seconds(cpuforreallocates_)), " seconds.");
    }
  }

 protected:
  // Unlike the base's empty version, this one treats the first such entry as fatal.
  void out_of_range(std::int32_t k, std::int32_t i, std::int32_t j) override {
    say("\\\\n Index out of range for entry in position", str_from_int(k), ".",
               "\\\\n Row and column indices are ", str_from_int(i), " and ", str_from_int(j), " while N=",
               str_from_int(n), ".");
    errmes_ = "E-Index out of range for entry";
    termination::error_stop(kMe, errmes_.view(), termination::prog_err_id);
  }

  void duplicate_in_copy(std::int32_t k, std::int32_t i, std::int32_t j) override {
    say("\\\\n Duplicate entry in position ", str_from_int(k), " with indices ", str_from_int(i),
               " and ", str_from_int(j));
    errmes_ = "E-Duplicate entry";
    termination::error_stop(kMe, errmes_.view(), termination::prog_err_id);
  }

  void analyse_block(std::int32_t jb, std::int32_t s, std::int32_t nr, std::int32_t nc, std::int32_t nzb, CF1 cntl5,
                     CI1 icntl5, I1 iq, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw5,
                     I1 ifirst, I1 lenc, I1 lastc, I1 nextc, I1 info5, float& rinfo5) override {
    const std::int32_t k0 = s - 1;
    if (on(112))
      say(" [MA48AX. Calling MA50AX, JB=", str_from_int(jb), ", NR=", str_from_int(nr), ".]");
    kqaprw(check_line("before calling MA50AG for block number ", jb), " ", errmes_);
    // These two arrays and reallocnotdone live outside the loop, so the call after an enlargement
    // sees what the previous call for this block left in them. A new block starts from zeros.
    std::array<std::int32_t, 58> holdint{};
    std::array<float, 11> holdreal{};
    bool reallocnotdone = false;
    const bool timed = on(117) || on(127);
    float start = 0.0F, now = 0.0F;
    ErrorText cpuerr;
    for (;;) {
      if (on(136)) {
        kq_output::kq_to_out('t', 0, "About to call MA50AG. C/R to continue");
        std::array<char, 8> answer{};
        kqincs(std::span<char>(answer.data(), answer.size()), errmes_);
      }
      if (timed) kqcpu(start, cpuerr);
      // The room from position ne+s to the end of the store. With la = 1000, ne = 200 and s = 51,
      // k0 is 50 and la5 is 750, which covers positions 251 to 1000. jcn gets the same length but
      // starts at ne+1, here 201 to 950.
      const std::int32_t la5 = la - ne - k0;
      ma50ag(nr, nc, nzb, la5, lu_work::tail(a, ne + s, la5), lu_work::tail(irn, ne + s, la5),
             lu_work::tail(jcn, ne + 1, la5), iq, cntl5, icntl5, ip, np, jfirst, lenr, lastr, nextr, iw5, ifirst, lenc,
             lastc, nextc, info5, rinfo5, mmdebg_, debg_, I1(holdint.data(), {FBounds{1, 58}}),
             F1(holdreal.data(), {FBounds{1, 11}}), kv::compressma48a.view(), reallocnotdone, cpuforcompressions_,
             errmes_);
      kqaprw(check_line("after calling MA50AG for block number ", jb), " ", errmes_);
      // Code 11 alone asks for more room. Any other code, good or bad, stays in info5 for the base
      // to judge.
      if (info5(1) != 11) break;
      // The block needs more room: the store grows, keeping its contents, and the block's analyse resumes.
      float before = 0.0F, after = 0.0F;
      kqcpu(before, cpuerr);
      const bool trymore = !on(128);
      const std::int32_t laprevious = la;
      // holdint(57) counts from the block's own start, so the part in front of the block is added
      // back: 200 + 50 + 900 asks for a store of 1150. The sum is formed in 64 bits because it may
      // exceed a 32-bit length.
      const std::int64_t need = static_cast<std::int64_t>(ne) + k0 + holdint[56];
      if (need > kMaxInt) {
        errmes_ = "E-MinMMNZ too large";
        termination::error_stop(kMe, errmes_.view(), termination::user_err_id);
        // Reached if the stop returns: the loop ends with an error code instead of asking for a
        // length that cannot be expressed.
        info5(1) = -3;
        break;
      }
      const std::int32_t minlanew = static_cast<std::int32_t>(need);
      say("\\\\n [Exit from MA50AG since must increase MMNZ, MMNZ1 and MMNZ2\\\\n   from ",
                 str_from_int(laprevious), " to at least ", str_from_int(minlanew), ".]");
      store::xqsvramnz("ma48ag", "3", trymore, minlanew, reallocnotdone, errmes_);
      // Must follow the enlargement at once. The old views may point at released memory, and la5
      // of the next pass is computed from la.
      refresh();
      kqcpu(after, cpuerr);
      cpuforreallocates_ += after - before;
      ++numberreallocates_;
    }
    if (!timed) return;
    kqcpu(now, cpuerr);
    const float time = now - start;
    // The sign of np, as the block's analyse left it, tells the two kinds of block apart.
    FixedText<20> type(np < 0 ? "triangular" : "non-triangular");
    if (on(117))
      say("MA48AG. Block ", str_from_int(jb), ", size ", str_from_int(nr), " (", type.view(),
                 "). CPU=", std::string_view(seconds(time)), " seconds");
    if (on(127)) {
      // Keeps the two largest times in order. Times 3, 5, 4 leave (3, 0), then (5, 3), then (5,
      // 4). The old leader has to move to the second slot before it is overwritten, and a time of
      // zero is not recorded.
      if (time > largestcpu_[0]) {
        largestcpu_[1] = largestcpu_[0];
        blocknumbercpu_[1] = blocknumbercpu_[0];
        blocksizecpu_[1] = blocksizecpu_[0];
        blocktypecpu_[1] = blocktypecpu_[0];
        largestcpu_[0] = time;
        blocknumbercpu_[0] = jb;
        blocksizecpu_[0] = nr;
        blocktypecpu_[0] = type;
      } else if (time > largestcpu_[1]) {
        largestcpu_[1] = time;
        blocknumbercpu_[1] = jb;
        blocksizecpu_[1] = nr;
        blocktypecpu_[1] = type;
      }
    }
  }

 private:
  std::int32_t mmdebg_;
  CI1 debg_;
  ErrorText& errmes_;
  // Both times add up over the blocks of one analyse; closing adds them to the run-wide totals.
  float cpuforcompressions_ = 0.0F, cpuforreallocates_ = 0.0F;
  std::int32_t numberreallocates_ = 0;
  std::array<float, 2> largestcpu_{};
  std::array<std::int32_t, 2> blocknumbercpu_{}, blocksizecpu_{};
  std::array<FixedText<20>, 2> blocktypecpu_{};
};

// An argument error: the message, then the stop; should the stop return, the analyse returns with the code.
void argument_error(I1 info, std::int32_t code, std::string_view text, ErrorText& errmes) {
  // Stored before the stop, so the code is in place should control come back.
  info(1) = code;
  errmes = text;
  termination::error_stop(kMe, errmes.view(), termination::prog_err_id);
}

}  // namespace

// The five statistics are set only when run was called. After an argument error or refused
// permutations they keep the caller's values.
void ma48ag(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, I1 keep, CF1 cntl, CI1 icntl, I1 iw,
            I1 info, float& rinfo, std::int32_t mmdebg_loc, CI1 debg_loc, std::int32_t& maxnzbeforediag,
            std::int32_t& maxnzbeforediagblocknumber, std::int32_t& maxnzbeforediagblocksize,
            std::int32_t& totnztriangblocks, std::int32_t& totnzoffdiagonal, ErrorText& errmes) {
  GrowableAnalyse core(m, n, ne, job, keep, cntl, icntl, iw, info, rinfo, mmdebg_loc, debg_loc, errmes);
  core.lp = icntl(3) >= 1 ? icntl(1) : 0;
  core.mp = icntl(2);
  if (m < 1 || n < 1) return argument_error(info, -1, "E-Expect M and N > 0", errmes);
  if (ne < 1) return argument_error(info, -2, "E-Expect NE > 0", errmes);
  // Twice NE is the least length because the blocks are worked on behind the first NE positions.
  // The product is formed in 64 bits: NE = 1,500,000,000 gives 3,000,000,000, beyond the 32-bit
  // range, and INFO(3) then gets the largest 32-bit value.
  if (core.la < 2 * static_cast<std::int64_t>(ne)) {
    kq_output::kq_to_out('t', 0, "LA=", str_from_int(core.la), ", NE=", str_from_int(ne));
    info(3) = static_cast<std::int32_t>(std::min<std::int64_t>(2LL * ne, kMaxInt));
    return argument_error(info, -3, "E-Expect LA >= 2*NE", errmes);
  }
  if (job < 1 || job > 3) {
    kq_output::kq_to_out('t', 0, "JOB=", str_from_int(job));
    return argument_error(info, -6, "E-Unexpected JOB", errmes);
  }
  // The permutations are checked for JOB = 2 alone; a false result has already set INFO(1) = -5.
  if (job != 2 || core.check_permutations()) {
    // The result is not tested here: the statistics are copied either way, and the caller learns
    // of an error from INFO(1).
    core.run(" ICNTL(6:8) = ");
    maxnzbeforediag = core.stats1.maxnzbeforediag;
    maxnzbeforediagblocknumber = core.stats1.maxnzbeforediagblocknumber;
    maxnzbeforediagblocksize = core.stats1.maxnzbeforediagblocksize;
    totnztriangblocks = core.stats2.totnztriangblocks;
    totnzoffdiagonal = core.stats2.totnzoffdiagonal;
  }
  core.closing();
}
