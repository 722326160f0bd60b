// ma50bg: the block factorize that hands back to its caller for more room and resumes where it stopped.
#include <cstdint>
#include <string>

#include "base/hooks.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/m_str.hpp"
#include "lu/ma50_record.hpp"
#include "lu/ma50b_growth.hpp"

namespace {

// Runs the shared engine with a Ma50bGrowth record built from the caller's extra arguments, and
// supplies the fault reports that the engine makes through that record. A report prints its detail
// first, then fault stores the short error text and asks for the stop. Because that stop may
// return, the stopped flag and the false result of product_ok carry the failure back to the
// engine. The record lives for one call only.
template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

}  // namespace

void Ma50bGrowth::fault(std::string_view text, std::int32_t error_type) {
  *errmes = text;
  // Set before the stop is requested, so the flag already stands when error_stop returns.
  stopped = true;
  termination::error_stop("MA50BG", errmes->view(), error_type);
}

bool Ma50bGrowth::product_ok(std::int32_t mf, std::int32_t nf, std::int32_t m, char pos) {
  // The outcome comes back in a shared flag, so it is read at once. For example, 50000 x 50000 is
  // 2500000000, above the 32-bit limit of 2147483647.
  kqintop("*", mf, nf);
  if (!kqbas1_variables::intarithproblem) return true;
  const std::string p(1, pos);
  say(" Integer overflow calculating MF*NF since\\\\n    MF=", m_str::str_from_int(mf), ", NF=", m_str::str_from_int(nf),
      " (in pos ", p, ").");
  say(" This occurs because wanted to swith to full matrix processing\\\\n  for a submatrix with ",
      m_str::str_from_int(mf), " rows in a diagonal block with ", m_str::str_from_int(m), " rows.");
  say(" At present, this software cannot handle such a large full\\\\n  submatrix since it would have more than 2^31 "
      "entries\\\\n   so must stop with an error.");
  fault("E-Integer overflow calculating MF*NF, pos " + p, termination::user_err_id);
  return false;
}

// Only prints and does not set stopped. lfact goes out as a float, so values above 16777216 may
// appear rounded.
void Ma50bGrowth::too_small(std::int64_t if2, std::int32_t mf, std::int32_t lfact, std::string_view tail) {
  say("\\\\n %% IF2=", m_str::str_from_int8(if2), ", MF=", m_str::str_from_int(mf), " so LFACT=",
      m_str::str_from_re(static_cast<float>(lfact)), tail);
}

// Prints before calling fault, which may not return. add is 64-bit because the growth itself can
// pass the 32-bit range.
void Ma50bGrowth::length_overflow(std::int32_t lfact, std::int64_t add) {
  say("\\\\n It seems that there has been integer overflow when \\\\n  calculating minimum size of MMNZ for LU "
      "decomposition.");
  say(" Sorry, that means that you cannot access enough memory\\\\n  to complete the LU decomposition.");
  base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", *errmes);
  say(" [Current value of LFACT is ", m_str::str_from_int(lfact), ". Now need to add ", m_str::str_from_int8(add),
      " to it.]");
  fault("E-MinMMNZ too large", termination::user_err_id);
}

void ma50bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CF1 aa, CI1 irna, CI1 iptra, CF1 cntl,
            CI1 icntl, I1 ip, CI1 iq, std::int32_t np, std::int32_t lfact, F1 fact, I1 irnf, I1 iptrl, I1 iptru,
            F1 w, I1 iw, I1 info, float& rinfo, std::int32_t mmdebg, CI1 debg, I1 holdint50b, F1 holdreal50b,
            ErrorText& errmes) {
  Ma50bGrowth growth;
  growth.mmdebg = mmdebg;
  growth.debg = debg;
  growth.hold_int = holdint50b;
  growth.hold_real = holdreal50b;
  growth.errmes = &errmes;
  ma50b_engine(m, n, ne, job, aa, irna, iptra, cntl, icntl, ip, iq, np, lfact, fact, irnf, iptrl, iptru, w, iw, info,
               rinfo, &growth);
}
