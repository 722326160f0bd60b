// The closure of the system-initiated complementarity variables and the levels values of one
// levels variable.
#include "solver/complementarity/closure_vars.hpp"

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "solver/complementarity/cp_table.hpp"

namespace {

void stop(std::string_view caller, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}

}  // namespace

void xqcpbc(std::int32_t, TextArrayView vcnam, TextArrayView vcstat, std::int32_t numcvc, TextArrayView cvcnam,
            FArrayView<const std::int32_t, 1> cvcncp, FArrayView<std::int32_t, 1> excmp,
            FArrayView<std::int32_t, 1> endcmp, std::int32_t dsset, std::int32_t sksset, FArrayView<char, 1> subset,
            bool iscmdf, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPBC");
  const std::int32_t numcp = vqcomp::numcp;
  if (numcp > 0 && !iscmdf) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n %% A Command file must be used when there are\\\\n  Complementarity statements in the model.\\\\n");
    return stop("XQCPBC", "E-Command file must be used", termination::user_err_id, errmes);
  }
  // Components of the condensed variables before variable v (v = numcvc + 1: all of them).
  auto before = [&](std::int32_t v) {
    std::int32_t total = 0;
    inttot(numcvc, v - 1, cvcncp, total, errmes);
    return total;
  };
  const std::int32_t total = before(numcvc + 1);
  if (sksset + total > dsset) return stop("XQCPBC", "E-DSSET not large enough", termination::prog_err_id, errmes);
  for (std::int32_t i = sksset + 1; i <= sksset + total; ++i) subset(i) = 'u';
  for (std::int32_t v = 1; v <= numcvc; ++v) excmp(v) = endcmp(v) = 0;
  if (numcp == 0) return;

  // The system-initiated variables with their closure: $del_Comp first, then per complementarity.
  struct Fixed {
    std::int32_t vcno;  // 0 for $del_Comp
    bool exogenous;
  };
  std::vector<Fixed> fixed{{0, true}};
  for (std::int32_t k = 1; k <= numcp; ++k) {
    fixed.push_back({vqcomp::cpint(vqcomp::cpdmvn, k), true});
    fixed.push_back({vqcomp::cpint(vqcomp::cpelvn, k), false});
    for (std::int32_t row : {vqcomp::cpldvn, vqcomp::cpudvn})
      if (vqcomp::cpint(row, k) != 0) fixed.push_back({vqcomp::cpint(row, k), false});
  }
  for (const Fixed& f : fixed) {
    FixedText<15> name("$del_Comp");
    if (f.vcno > 0) {
      name = vcnam(f.vcno);
      if (vcstat(f.vcno)[0] != 'c') {
        kq_output::kq_to_out('t', 0,
                             "%% System-initiated variables associated with\\\\n    complementarities must be left in the "
                             "condensed system..  But variable ",
                             "\"", name.trimmed(), "\" is not in the condensed system.");
        return stop("XQCPBC", "E-Complementarity variable condensed out", termination::user_err_id, errmes);
      }
    }
    bool found = false;
    std::int32_t cvcno = 0;
    gicfd(name.view(), numcvc, cvcnam, 1, numcvc, found, cvcno, errmes);
    if (!found) return stop("XQCPBC", "E-Comp variable not found in condensed", termination::prog_err_id, errmes);
    excmp(cvcno) = f.exogenous ? cvcncp(cvcno) : 0;
    endcmp(cvcno) = f.exogenous ? 0 : cvcncp(cvcno);
    const std::int32_t skip = sksset + before(cvcno);
    for (std::int32_t i = 1; i <= cvcncp(cvcno); ++i) subset(skip + i) = f.exogenous ? 'x' : 'n';
    kq_output::kq_to_out('t', 0, " (All components of complementarity variable \"", trim_right(cvcnam(cvcno)),
                         "\"\\\\n  automatically set ", f.exogenous ? "exogenous" : "endogenous", ".)");
  }
}

void xqcplv(std::int32_t csno, bool cmpres, std::int32_t ncomp, std::int32_t, FArrayView<const float, 1> levar,
            std::int32_t drcmx, FArrayView<double, 1> rcmemx, std::int32_t rcmxsk, std::int32_t,
            FArrayView<const std::int32_t, 1> csdif, std::int32_t, std::int32_t numvc, TextArrayView vcstat,
            FArrayView<const std::int32_t, 1> ncp, FArrayView<const std::int32_t, 1> vclev, std::int32_t,
            FArrayView<const std::int32_t, 1> cmpwk1, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPLV");
  if (csdif(csno) <= 0) return stop("XQCPLV", "E-Unexpected CSDIF", termination::prog_err_id, errmes);
  if (rcmxsk + ncomp > drcmx) return stop("XQCPLV", "E-DRCMX too small", termination::prog_err_id, errmes);
  std::int32_t skip = 0;
  bool found = false;
  for (std::int32_t v = 1; v <= numvc && !found; ++v) {
    const char st = vcstat(v)[0];
    if ((st != 'c' && st != 'b') || vclev(v) == 0) continue;
    if (vclev(v) == csno) {
      found = true;
    } else {
      skip += ncp(v);
    }
  }
  if (!found) return stop("XQCPLV", "E-VCSN not found in VCLEV", termination::prog_err_id, errmes);
  for (std::int32_t i = 1; i <= ncomp; ++i)
    rcmemx(rcmxsk + i) = static_cast<double>(levar(skip + (cmpres ? cmpwk1(i) : i)));
}
