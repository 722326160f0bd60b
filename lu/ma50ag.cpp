// ma50ag: the block analyse that suspends when its files run short, so that the caller can enlarge them and resume.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "base/core/console.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqinc2.hpp"
#include "base/text/m_str.hpp"
#include "lu/ma50_record.hpp"
#include "lu/ma50a_engine.hpp"

namespace {

// Compared with INFO(2), which counts shortages; under the "few" policy shortages one to five
// compress, and from the sixth the analyse stops short of compressing.
constexpr std::int32_t kMaxCompresses = 5;
constexpr std::int32_t kOverflowRows = 46340;  // (46340)^2 exceeds the largest 4-byte integer
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Pads on the left with blanks and never truncates: padded(42, 9) gives seven blanks and then 42,
// while a number wider than the field is returned whole.
std::string padded(std::int64_t v, std::size_t width) {
  std::string s = std::to_string(v);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Positions of the variables in the hold arrays.
enum HoldInt : std::int32_t {
  // save and load must agree on these slots, and the clearing loop in save ends at 58, the highest
  // one. Slot 1 is left out because it holds the state code, which ma50ag writes itself.
  kDispc = 2, kDispr = 3, kEye = 4, kI = 5, kIfill = 9, kIi = 11, kIpiv = 15, kJ = 20, kJlast = 24, kJpiv = 27,
  kLenpiv = 34, kLp = 35, kMinc = 37, kMord = 38, kMp = 39, kMsrch = 40, kNc = 41, kNdrop = 42, kNefact = 43,
  kNered = 45, kNord = 47, kNord1 = 48, kNullc = 50, kNulli = 51, kNullj = 52, kPivbeg = 53, kPivcol = 54,
  kPivend = 55, kPivot = 56, kMinlanew = 57, kDispcwas = 58
};
enum HoldReal : std::int32_t { kAmult = 2, kAnew = 3, kCpiv = 7, kPivrat = 10, kU = 11 };

// The engine runs the pivot steps and calls back here when a file is full. shortage either
// compresses and lets the step go on, or ends it as suspended; ma50ag then calls save, and on the
// next call load puts the variables back before resume. The object lives for one call, so whatever
// must survive a suspension has to pass through the hold arrays.
class Resumable final : public Ma50aEngine {
 public:
  Resumable(const Ma50aArrays& arrays, CI1 debg, std::int32_t mmdebg, std::string_view policy, bool realloc_not_done,
            float& cpu, ErrorText& errmes)
      : Ma50aEngine(arrays), debg_(debg), mmdebg_(mmdebg), policy_(policy), realloc_not_done_(realloc_not_done),
        cpu_(cpu), errmes_(errmes) {}

  // Switches numbered above mmdebg read as off, and the bound is tested first so that debg is not
  // indexed beyond it.
  bool on(std::int32_t k) const { return k <= mmdebg_ && debg_(k) != 0; }

  // Must run before the engine goes away and only after a suspension, since it reads IQ(JPIV) and
  // so needs a valid pivot column. Slots without a variable are left at zero.
  void save(I1 hi, F1 hr) const {
    for (std::int32_t k = 2; k <= 58; ++k) hi(k) = 0;
    for (std::int32_t k = 1; k <= 11; ++k) hr(k) = 0.0F;
    hi(kDispc) = dispc;
    hi(kDispr) = dispr;
    hi(kEye) = eye;
    hi(kI) = i;
    hi(kIfill) = ifill;
    hi(kIi) = ii;
    hi(kIpiv) = ipiv;
    hi(kJ) = j;
    hi(kJlast) = jlast;
    hi(kJpiv) = jpiv;
    hi(kLenpiv) = lenpiv;
    hi(kLp) = lp;
    hi(kMinc) = minc;
    hi(kMord) = mord;
    hi(kMp) = mp;
    hi(kMsrch) = msrch;
    hi(kNc) = nc;
    hi(kNdrop) = ndrop;
    // NEFACT is counted in 64 bits but its slot has 4 bytes, so a larger count is held at
    // 2147483647.
    hi(kNefact) = static_cast<std::int32_t>(std::min(nefact, kMaxInt));
    hi(kNered) = nered;
    hi(kNord) = nord;
    hi(kNord1) = nord1;
    hi(kNullc) = nullc;
    hi(kNulli) = nulli;
    hi(kNullj) = nullj;
    hi(kPivbeg) = x.iq(jpiv);
    hi(kPivcol) = jpiv;
    // LENPC has no slot of its own; it is kept as the last position of the pivot column. With the
    // column starting at 120 and LENPC = 4 this stores 123, and load gets back 123 - 120 + 1 = 4.
    hi(kPivend) = x.iq(jpiv) + lenpc - 1;
    hi(kPivot) = pivot;
    // The cast cannot lose anything, because shortage suspends only after testing that the length
    // is within the 4-byte range.
    hi(kMinlanew) = static_cast<std::int32_t>(minlanew);
    hi(kDispcwas) = dispcwas;
    hr(kAmult) = amult;
    hr(kAnew) = anew;
    hr(kCpiv) = cpiv;
    hr(kPivrat) = pivrat;
    hr(kU) = u;
  }

  void load(CI1 hi, CF1 hr) {
    dispc = hi(kDispc);
    dispr = hi(kDispr);
    eye = hi(kEye);
    i = hi(kI);
    ifill = hi(kIfill);
    ii = hi(kIi);
    ipiv = hi(kIpiv);
    j = hi(kJ);
    jlast = hi(kJlast);
    jpiv = hi(kJpiv);
    lenpiv = hi(kLenpiv);
    lp = hi(kLp);
    minc = hi(kMinc);
    mord = hi(kMord);
    mp = hi(kMp);
    msrch = hi(kMsrch);
    nc = hi(kNc);
    ndrop = hi(kNdrop);
    nefact = hi(kNefact);
    nered = hi(kNered);
    nord = hi(kNord);
    nord1 = hi(kNord1);
    nullc = hi(kNullc);
    nulli = hi(kNulli);
    nullj = hi(kNullj);
    lenpc = hi(kPivend) - hi(kPivbeg) + 1;
    pivot = hi(kPivot);
    minlanew = hi(kMinlanew);
    dispcwas = hi(kDispcwas);
    amult = hr(kAmult);
    anew = hr(kAnew);
    cpiv = hr(kCpiv);
    pivrat = hr(kPivrat);
    u = hr(kU);
  }

  // Meaningful only when the status is suspended: 1 for a column, 2 for a row, the values ma50ag
  // accepts in HOLDINT50A(1) on the next call.
  std::int32_t code = 0;  // the suspension's state code

 protected:
  // Tries compression if the policy allows it, then falls back on handing the shortage to the
  // caller. True means there is now room and the engine repeats its search; on false, INFO(1)
  // tells the outcome: 11 for suspended, -3 for failed.
  bool shortage(Kind kind, std::int64_t needed) override {
    // Counted before the policy is looked at, so shortages that are not answered by a compression
    // count too.
    ++x.info(2);
    // This test precedes the policy, so the switch overrides even "yes", but only while a
    // requested reallocation has not been done.
    if (on(121) && realloc_not_done_) {
      kq_output::kq_to_out('t', 0, "  [Suppressing next compression - DEBG(121) is set.]");
      decision_ = false;
    } else if (policy_is("yes")) {
      decision_ = true;
    } else if (policy_is("few")) {
      decision_ = x.info(2) <= kMaxCompresses;
    } else if (policy_is("no")) {
      decision_ = false;
    }
    // A policy word that matches none of the three leaves the decision as it was, which is false
    // at the start of each call.
    if (decision_) {
      ErrorText err;
      float before = 0.0F, after = 0.0F;
      kqcpu(before, err);
      compress(kind);
      kqcpu(after, err);
      // Only the time spent in compress is added, and to the caller's running total, so the figure
      // builds up over calls.
      cpu_ += after - before;
      if (kind == Kind::column ? try_column_room() : try_row_room()) return true;
      // Compression moves the end of the file, so the length passed in is out of date and must be
      // worked out again before it is recorded or asked for.
      needed = kind == Kind::column ? static_cast<std::int64_t>(dispc) + x.lenc(j) + ifill
                                    : static_cast<std::int64_t>(dispr) + x.lenr(i);
    }
    track_need(needed);
    // With switch 109 on, the shortage is a failure with INFO(1) = -3 and nothing is saved for a
    // resume.
    if (on(109)) {
      fail_length(needed);
      return false;
    }
    // Must come before MINLANEW is set, as a length above 2147483647 would not fit its slot.
    if (needed > kMaxInt) {
      overflow(kind);
      x.info(1) = -3;  // should the stop return, the block cannot go on
      status = Status::done;
      return false;
    }
    minlanew = needed;
    dispcwas = dispc;
    code = kind == Kind::column ? 1 : 2;
    x.info(1) = 11;
    status = Status::suspended;
    return false;
  }

  // Under "no" the lengths wanted by list moves also raise INFO(3), not just those of real
  // shortages.
  void at_end(Kind, std::int64_t needed) override {
    if (policy_is("no")) track_need(needed);
  }

  bool dense_allowed(std::int32_t rows) override {
    std::array<char, 6> tag{};
    ErrorText err;
    kqccmp(std::span<char>(tag.data(), tag.size()), err);
    const std::string_view t(tag.data(), tag.size());
    // Tags are compared over all six characters, so the shorter names need their trailing blanks
    // to match.
    const std::int32_t sizelimit = t == "IF64  " || t == "GF64  " || t == "GFUnix" ? 45000 : 10000;
    return rows <= sizelimit;
  }

  void placed_in_list() override {
    errmes_ = "E-Expect IQ(J) positive here";
    termination::error_stop("MA50AG", errmes_.view(), termination::prog_err_id);
  }

  void no_pivot_message() override {
    // The base class goes first, so its own warning comes before this longer notice.
    Ma50aEngine::no_pivot_message();
    kq_output::kq_to_out('t', 0,
                         " [Information from MA50AG: no suitable diagonal pivot found,\\\\n   so switched to full "
                         "matrix processing. INFO(1)=",
                         m_str::str_from_int(x.info(1)), ".");
    kq_output::kq_to_out('t', 0, "  Full submatrix has ", m_str::str_from_int(x.m - mord), " rows in a diagonal block with ",
                         m_str::str_from_int(x.m), " rows.]");
  }

  void step_begin() override {
    if (!on(122)) return;
    console::current().terminal_line(std::string(pivot == 1 ? " " : "+") + " [MA50AG. Finding pivot number " +
                                     padded(pivot, 9) + " in block of size " + padded(x.n, 9) + ".]");
  }

  void finished() override {
    if (x.m - mord < kOverflowRows) return;
    kq_output::kq_to_out('t', 0,
                         "\\\\n %%WARNING. May have integer overflow calculating INFO(4)\\\\n     since M-MORD=",
                         m_str::str_from_int(x.m - mord), " in routine MA50AG.");
    termination::kqwrn("in", 1);
    errmes_ = "W-May have integer overflow calculating INFO(4) in MA50AG";
  }

 private:
  // Compares at most three characters with trailing blanks removed: "no " matches "no", but "none"
  // is cut to "non" and matches nothing. Case matters.
  bool policy_is(std::string_view word) const {
    std::string_view p = policy_.substr(0, std::min<std::size_t>(policy_.size(), 3));
    while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
    return p == word;
  }

  // A needed length beyond the largest 4-byte integer cannot be had: the run stops.
  void overflow(Kind kind) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n It seems that there has been integer overflow when \\\\n  calculating minimum size of MMNZ "
                         "for LU decomposition.");
    kq_output::kq_to_out('t', 0, " Sorry, that means that you cannot access enough memory\\\\n  to complete the LU "
                                 "decomposition.");
    base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", errmes_);
    if (kind == Kind::column) {
      kq_output::kq_to_out('t', 0, " [The three integers summed were DISPC=", m_str::str_from_int(dispc),
                           ", LENC(J)=", m_str::str_from_int(x.lenc(j)), " and IFILL=",
                           m_str::str_from_re(static_cast<float>(ifill)), ".]");
    } else {
      kq_output::kq_to_out('t', 0, " [The two integers added were DISPR=", m_str::str_from_int(dispr),
                           " and LENR(I)=", m_str::str_from_int(x.lenr(i)), ".]");
    }
    errmes_ = "E-MinMMNZ too large";
    termination::error_stop("MA50AG", errmes_.view(), termination::user_err_id);
  }

  CI1 debg_;
  std::int32_t mmdebg_;
  // A view, not a copy: the caller's text must outlive the engine, which it does because the
  // engine is local to ma50ag.
  std::string_view policy_;
  bool realloc_not_done_;
  float& cpu_;
  ErrorText& errmes_;
  bool decision_ = false;
};

}  // namespace

// HOLDINT50A(1) selects the entry: 0 starts a new block, 1 resumes a column shortage, 2 a row
// shortage. After a suspension (INFO(1) = 11) the caller must pass the same hold arrays and the
// block's arrays back, with the files enlarged.
void ma50ag(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, F1 a, I1 irn, I1 jcn, I1 iq, CF1 cntl,
            CI1 icntl, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw, I1 ifirst, I1 lenc,
            I1 lastc, I1 nextc, I1 info, float& rinfo, std::int32_t mmdebg, CI1 debg, I1 holdint50a, F1 holdreal50a,
            std::string_view compressma48a, bool reallocrequestedbutnotdone, float& cpuforcompressions,
            ErrorText& errmes) {
  // The order must follow the members of Ma50aArrays exactly. Many neighbours share one type, so
  // two swapped arguments would still compile.
  Ma50aArrays arrays{m,     n,      ne,    la,    a,    irn,    jcn,   iq,    cntl,  icntl, ip,
                     jfirst, lenr, lastr, nextr, iw, ifirst, lenc, lastc, nextc, info, &rinfo};
  Resumable engine(arrays, debg, mmdebg, compressma48a, reallocrequestedbutnotdone, cpuforcompressions, errmes);
  if (engine.on(136)) {
    kq_output::kq_to_out('t', 0, "Called MA50AG. C/R to continue");
    std::array<char, 8> answer{};
    kqincs(std::span<char>(answer.data(), answer.size()), errmes);
  }
  const std::int32_t state = holdint50a(1);
  Ma50aEngine::Status status = Ma50aEngine::Status::done;
  if (state == 0) {
    status = engine.start(np);
  } else if (state == 1 || state == 2) {
    info(1) = 0;
    engine.load(lu_const(holdint50a), lu_const(holdreal50a));
    // Cleared once loaded, so a block that finishes or fails leaves 0 here and the next call
    // starts afresh; only a new suspension sets it again.
    holdint50a(1) = 0;
    if (state == 1) {
      const std::int64_t need = static_cast<std::int64_t>(engine.dispc) + lenc(engine.j) + engine.ifill;
      // Checks that the enlarged file can hold the column. With DISPC = 101, LENC(J) = 6 and IFILL
      // = 3, need is 110 and LA must be at least 109. The check is skipped when the reallocation
      // was not done, and the resumed step then meets the shortage again.
      if (static_cast<std::int64_t>(la) + 1 < need && !reallocrequestedbutnotdone) {
        errmes = "E-Reallocation does not solve col problem";
        termination::error_stop("MA50AG", errmes.view(), termination::prog_err_id);
        return;
      }
      engine.dispc = engine.dispcwas;
      status = engine.resume(Ma50aEngine::Kind::column, np);
    } else {
      // The row form has no allowance of one: DISPR = 201 and LENR(I) = 4 need LA of at least 205.
      if (la < static_cast<std::int64_t>(lenr(engine.i)) + engine.dispr && !reallocrequestedbutnotdone) {
        errmes = "E-Reallocation does not solve row problem";
        termination::error_stop("MA50AG", errmes.view(), termination::prog_err_id);
        return;
      }
      status = engine.resume(Ma50aEngine::Kind::row, np);
    }
  } else {
    errmes = "E-Unexpected value of HoldInt50A(1)";
    termination::error_stop("MA50AG", errmes.view(), termination::prog_err_id);
    return;
  }
  if (status == Ma50aEngine::Status::suspended) {
    engine.save(holdint50a, holdreal50a);
    // Written after save, which does not touch slot 1.
    holdint50a(1) = engine.code;
  }
}
