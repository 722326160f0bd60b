// ma48bg: the factorize on the equations-matrix store, growing the store when a block's factors need more room.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/text/m_str.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48b_core.hpp"
#include "lu/xqmnz.hpp"

namespace {

namespace store = xqmnz;
using m_str::str_from_int;
// The name goes on the call stack, into the argument stops and, through iqb_owner, into the
// message when IQB cannot be had. The push and both pops in ma48bg use this one constant, so they
// stay matched.
constexpr std::string_view kMe = "MA48BG";
// Held in 64 bits so that store sizes and wanted lengths can be compared with it before they are
// narrowed to 32 bits.
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

m_str::str f12(float t) { return m_str::str_from_re(t, "F12.2"); }
m_str::str i8(std::int64_t v) { return m_str::str_from_int8(v); }

float cpu_now() {
  float t = 0.0F;
  ErrorText err;
  kqcpu(t, err);
  return t;
}

// Supplies the block factorize for the block loop of Ma48bCore. The factors are written into the
// store itself, behind those of the earlier blocks, and a block that runs out of room is continued
// after the store has grown. Because growth can move the arrays, a, irn and la must be re-read by
// refresh() before they are used again. The hooks that run after each block only gather timings
// and statistics for the debug listings.
class GrowableFactorize final : public Ma48bCore {
 public:
  GrowableFactorize(std::int32_t m_, std::int32_t n_, std::int32_t ne_, std::int32_t job_, bool reusejob1, CI1 jcn_,
                    I1 keep_, CF1 cntl_, CI1 icntl_, F1 w_, I1 iw_, I1 info_, float& rinfo_, std::int32_t mmdebg,
                    CI1 debg, ErrorText& errmes)
      : Ma48bCore(m_, n_, ne_, job_, jcn_, keep_, cntl_, icntl_, w_, iw_, info_, rinfo_), reusejob1_(reusejob1),
        mmdebg_(mmdebg), debg_(debg), errmes_(errmes) {
    iqb_owner = kMe;
    // The base class starts with la = 0 and no arrays, so place_values() needs this first reading
    // of the store.
    refresh();
  }

  // The range test comes first, so debg_ is never read beyond mmdebg_.
  bool on(std::int32_t k) const { return k <= mmdebg_ && debg_(k) != 0; }
  bool stopped() const { return stopped_; }

  // The growth report.
  void growth_report() const {
    // The run total is updated whether or not the report is switched on; without a growth it adds
    // zero.
    kqbas1_variables::totalcpuforreallocatesma48 += cpuforreallocates_;
    if (on(178) && numberreallocates_ > 0) {
      say(" There were ", str_from_int(numberreallocates_),
          " reallocations of MMNZ etc in MA48BG via routine XQSVRAMNZ.");
      say("  CPU time for these reallocations was ", f12(cpuforreallocates_), " seconds.");
    }
  }

 protected:
  // The two blocks that took longest, reported before the ending of the block loop.
  void after_blocks() override {
    if (!on(127)) return;
    for (int k = 0; k < 2; ++k) {
      // A slot still at zero was never filled, as when only one block was factorized, and is
      // passed over.
      if (!(largestcpu_[k] > 0.0F)) continue;
      say(k == 0 ? "Largest CPU is block " : "2nd largest CPU is block ", str_from_int(blocknumbercpu_[k]),
          ", size ", str_from_int(blocksizecpu_[k]), " (", blocktypecpu_[k].trimmed(), "). CPU=",
          f12(largestcpu_[k]), " seconds");
    }
  }
  void refresh() override {
    // Both arrays are indexed by the same positions, so the shorter one sets the usable length:
    // sizes 1000 and 900 give la = 900.
    la = static_cast<std::int32_t>(std::min<std::int64_t>({store::eqrow.size(), store::eqcoef.size(), kMaxInt}));
    a = store::eqcoef.view();
    irn = store::eqrow.view();
  }

  Outcome factorize_block(const Block& b, I1 info5, float& rinfo5) override {
    const Ma48Offsets o = ma48_offsets(m, n);
    // Factors of this block start at before + 1. With KEEP(KBLOCK) = 201 and 50 earlier factor
    // entries, before is 250 and the block begins at 251.
    const std::int64_t before = static_cast<std::int64_t>(keep(o.kblock)) - 1 + b.newne;  // used below the block
    if (on(114)) say(" [MA48BG. Calling MA50BG, JB=", str_from_int(b.jb), ", NR=", str_from_int(b.nr), ".]");
    // Declared outside the loop, so what one ma50bg call leaves in these two arrays reaches the
    // next attempt. Entry 1 is zeroed for every new block.
    std::array<std::int32_t, 34> holdint{};
    std::array<float, 5> holdreal{};
    holdint[0] = 0;
    const bool timed = on(127) || on(117);
    float xx1 = 0.0F;
    Outcome out;
    for (;;) {
      // Restarted on each attempt, so the block's time covers the last attempt; growth time is
      // summed separately.
      if (timed) xx1 = cpu_now();
      // With nzb = 20 and nr = 15 the block needs 22 places to start; with nzb = 10 the row count
      // decides and it needs 15.
      const std::int64_t need = std::max<std::int64_t>(static_cast<std::int64_t>(b.nzb) + 2, b.nr);
      if (la - before < need) {
        if (!grow(true, before + need)) return refuse(out);
      }
      // Length and views are made anew on every pass, since a growth in the pass before may have
      // replaced the arrays they point into.
      const std::int32_t lfact = static_cast<std::int32_t>(la - before);
      F1 fact = lu_work::tail(a, before + 1, lfact);
      I1 irnf = lu_work::tail(irn, before + 1, lfact);
      ma50bg(b.nr, b.nc, b.nzb, job, lu_work::tail(lu_const(a), b.j1, b.nzb), lu_work::tail(lu_const(irn), b.j1, b.nzb),
             lu_work::tail(lu_const(keep), o.iptrd + b.kk + 1, b.nc), b.cntl5, b.icntl5,
             lu_work::tail(iw, b.kk + 1, b.nr), b.iqb, b.np, lfact, fact, irnf,
             lu_work::tail(keep, o.iptrl + b.kk + 1, b.nc), lu_work::tail(keep, o.iptru + b.kk + 1, b.nc),
             lu_work::tail(w, 1, m), lu_work::tail(iw, m + 1, m + 2 * n), info5, rinfo5, mmdebg_, debg_,
             I1(holdint.data(), {FBounds{1, 34}}), F1(holdreal.data(), {FBounds{1, 5}}), errmes_);
      if (errmes_.view().starts_with("E")) return refuse(out);  // its stop returned
      // Code 11 is the request for more room. Any other code ends the attempts and is left in
      // info5 for the block loop to judge.
      if (info5(1) != 11) {
        out.mf = irnf(2);
        break;
      }
      const float cpu1 = cpu_now();
      const bool trymore = !on(128);
      // Here the block loop ends with INFO(1) = -7 and without an error text, so stopped_ stays
      // false, unlike in refuse().
      if (reusejob1_ && !on(36)) {
        info(1) = -7;
        say("\\\\n Since JOB=1, will redo LU from scratch rather than increasing MMNZ.\\\\n");
        out.refused = true;
        return out;
      }
      // Entry 33 of holdint counts from the start of this block's factors, so before is added to
      // get a length of the whole store: 400 with before = 250 asks for 650.
      if (!grow(trymore, static_cast<std::int64_t>(holdint[32]) + before)) return refuse(out);
      ++numberreallocates_;
      cpuforreallocates_ += cpu_now() - cpu1;
    }
    if (timed) thiscpu_ = cpu_now() - xx1;
    return out;
  }

  void after_block(const Block& b, std::int64_t numnzluhere, std::int64_t mf, bool largest) override {
    if (on(137)) {
      // Squared in double because a block of 50000 rows already gives 2.5e9, more than a 32-bit
      // integer holds. For 100 rows and 300 entries the block is 3% full.
      const double nr2 = static_cast<double>(b.nr) * b.nr;
      const float origsparsity = static_cast<float>(100.0 * b.nzb / nr2);
      const float lusparsity = static_cast<float>(100.0 * static_cast<double>(numnzluhere) / nr2);
      say("MA48B. Number of nonzeros in LU decomp of block ", str_from_int(b.jb), " is ", i8(numnzluhere), ".");
      say("MA48B. Number of rows for block is ", str_from_int(b.nr), ". Number of full rows is ", i8(mf), ".");
      say("MA48B. Original block is ", m_str::str_from_re(origsparsity), "% full, LU is ",
          m_str::str_from_re(lusparsity), "% full.");
      if (largest) {
        say("MA48B. New largest. [Block number ", str_from_int(b.jb), ", LuNz this block is ", i8(numnzluhere),
            ".]");
      }
    }
    if (!(on(127) || on(117))) return;
    const FixedText<20> thistype("non-triangular");
    if (on(117)) {
      say("MA48BG. Block ", str_from_int(b.jb), ", size ", str_from_int(b.nr), " (" + std::string(thistype.trimmed()) + "). CPU=",
          f12(thiscpu_), " seconds");
    }
    if (on(127)) {
      // The old leader moves down before it is overwritten: times 5 and 3 become 6 and 5 after a
      // block of 6, but 5 and 4 after a block of 4. On a tie the earlier block keeps its place.
      if (thiscpu_ > largestcpu_[0]) {
        largestcpu_[1] = largestcpu_[0];
        blocknumbercpu_[1] = blocknumbercpu_[0];
        blocksizecpu_[1] = blocksizecpu_[0];
        blocktypecpu_[1] = blocktypecpu_[0];
        set_entry(0, b, thistype);
      } else if (thiscpu_ > largestcpu_[1]) {
        set_entry(1, b, thistype);
      }
    }
  }

 private:
  // Grows eqrow and eqcoef to at least newminvalue; false when a stop returned.
  bool grow(bool trymore, std::int64_t newminvalue) {
    bool reallocrequestedbutnotdone = false;
    // The wanted length is capped before the cast, which could not hold a larger value.
    store::xqsvramnz("ma48bg", "fr", trymore, static_cast<std::int32_t>(std::min(newminvalue, kMaxInt)),
                     reallocrequestedbutnotdone, errmes_);
    // Done before the error test, so the views match the store on either result.
    refresh();
    return !errmes_.view().starts_with("E");
  }
  Outcome refuse(Outcome out) {
    stopped_ = true;
    out.refused = true;
    return out;
  }
  void set_entry(int k, const Block& b, const FixedText<20>& type) {
    largestcpu_[k] = thiscpu_;
    blocknumbercpu_[k] = b.jb;
    blocksizecpu_[k] = b.nr;
    blocktypecpu_[k] = type;
  }

  bool reusejob1_;
  std::int32_t mmdebg_;
  CI1 debg_;
  // This is the caller's text, held by reference: a leading E is how a stop that returned is
  // recognized here and by the caller.
  ErrorText& errmes_;
  bool stopped_ = false;
  std::int32_t numberreallocates_ = 0;
  float cpuforreallocates_ = 0.0F;
  float thiscpu_ = 0.0F;
  std::array<float, 2> largestcpu_{};
  std::array<std::int32_t, 2> blocknumbercpu_{}, blocksizecpu_{};
  std::array<FixedText<20>, 2> blocktypecpu_{};
};

// Writes text into errmes and stops the run under the routine name.
void argument_stop(ErrorText& errmes, std::string_view text) {
  errmes = text;
  // The stop may return, so each caller also clears ok to keep the factorize from starting.
  termination::error_stop(kMe, errmes.view(), termination::prog_err_id);
}

}  // namespace

void ma48bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t& job, CI1 jcn, I1 keep, CF1 cntl, CI1 icntl,
            F1 w, I1 iw, I1 info, float& rinfo, std::int32_t mmdebg_loc, CI1 debg_loc, ErrorText& errmes) {
  kq_callinfo::callinfo_push(kMe);
  // Job 81 is job 1 with a flag. The caller's own variable is set to 1, so only reusejob1
  // remembers the difference afterwards.
  const bool reusejob1 = job == 81;
  if (reusejob1) job = 1;
  errmes = "";
  const auto on = [&](std::int32_t k) { return k <= mmdebg_loc && debg_loc(k) != 0; };
  const std::int32_t la = static_cast<std::int32_t>(std::min<std::int64_t>({store::eqrow.size(), store::eqcoef.size(), kMaxInt}));
  bool ok = true;
  if (m < 1 || n < 1) {
    argument_stop(errmes, "E-Expect M and N > 0");
    ok = false;
  } else if (ne < 1) {
    argument_stop(errmes, "E-Expect NE > 0");
    // The product is formed in 64 bits, as 2*NE overflows 32 bits once NE passes about 1.07e9.
    ok = false;
  } else if (la < 2 * static_cast<std::int64_t>(ne)) {
    say("LA=", str_from_int(la), ", NE=", str_from_int(ne));
    argument_stop(errmes, "E-Expect LA >= 2*NE");
    ok = false;
  } else if (job < 1 || job > 3) {
    say("JOB=", str_from_int(job));
    argument_stop(errmes, "E-Unexpected JOB");
    ok = false;
  }
  if (ok) {
    GrowableFactorize f(m, n, ne, job, reusejob1, jcn, keep, cntl, icntl, w, iw, info, rinfo, mmdebg_loc, debg_loc,
                        errmes);
    f.place_values();
    // Both switches act after place_values(), so the new values are already in their permuted
    // positions when the failure is pretended.
    if (on(31) && job == 2) {
      info(1) = -7;
      say("debg_loc(31). Pretending MA48BG failed (JOB=2)");
    } else if (reusejob1 && on(33)) {
      info(1) = -7;
      say("debg_loc(33). Pretending MA48BG failed (ReuseJob1)");
    } else {
      f.factorize_blocks();
    }
    kq_callinfo::callinfo_pop(kMe);
    f.growth_report();
    return;
  }
  kq_callinfo::callinfo_pop(kMe);
}
