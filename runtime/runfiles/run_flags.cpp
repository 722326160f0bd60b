// Per-run statement and coefficient flags, the last WRITE to a new data file, the file-name guard.
#include "runtime/runfiles/run_flags.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

void xqirwa(ErrorText&) {
  kq_callinfo::Frame frame("XQIRWA");
  xqrcw1::mxinrw = xqrcw1::mxudrw = xqrcw1::mxexrw = 5;
  xqrcw1::ninrw = xqrcw1::nudrw = xqrcw1::nexrw = 0;
  xqbas1::mxaswn = 5;
  xqbas1::naswn = 0;
  xqbas1::mxassfailpos = 20;
}

void xqmels(std::int32_t, std::int32_t numst, FArray<FixedText<1>, 1>& stelst, ErrorText&) {
  kq_callinfo::Frame frame("XQMELS");
  // Entries beyond numst are left as they are. Within the range a status other than "u", a blank
  // one included, is overwritten.
  for (std::int32_t i = 1; i <= numst; ++i)
    if (stelst(i) != std::string_view("u")) stelst(i) = "k";
}

void xqbpre(ErrorText&) {
  kq_callinfo::Frame frame("XQBPRE");
  using namespace jqxqcom1;
  vqinc1::tpicm = 0;
  vqinc1::tprcm = 0;
  // The whole storage is filled first, unused rows included; the next loop then marks the argument
  // positions. In the other order this fill would wipe out the -1 entries. With csnind(i) = 2, row
  // i ends as -1, -1, 1, 1 and so on.
  for (std::int64_t p = 0; p < csdim.size(); ++p) csdim.data()[p] = 1;
  for (std::int32_t i = 1; i <= numcs; ++i)
    for (std::int32_t j = 1; j <= csnind(i); ++j) csdim(i, j) = -1;
  vqinc6::nssmp = 0;
  for (std::int32_t k = 1; k <= numss; ++k) ssmpst(k) = 0;
}

void xqdaac(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQDAAC");
  for (std::int32_t i = 1; i <= jqxqcom1::numcs; ++i)
    if (jqxqcom1::csisallocated(i)) runtime_hooks::xqda1c(i, errmes);
}

void xqalanpcv2(bool doalloc, bool doinit, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQALANPCV2");
  for (std::int32_t i = 1; i <= jqxqcom1::numcs; ++i) {
    // Post-simulation coefficients are passed over in both modes.
    if (jqxqcom1::cspostsim(i) != std::string_view("n")) continue;
    // Without doalloc the hook gets each simulation coefficient, allocated or not. With doalloc,
    // one that is already allocated is not touched, and doinit plays no part.
    if (!doalloc)
      runtime_hooks::xqal1cv2(doalloc, doinit, i, errmes);
    else if (!jqxqcom1::csisallocated(i))
      runtime_hooks::xqal1c(i, errmes);
  }
}

void xqalanpc(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQALANPC");
  xqalanpcv2(true, true, errmes);
}

namespace {

// The statements that write to a new data file, marked by IG number (1-based; entry 0 unused).
std::vector<bool> qualifying(std::int32_t numig, const FArray<FixedText<2>, 1>& igtp,
                             const FArray<FixedText<1>, 1>& igpostsim, const FArray<std::int32_t, 1>& wrfln,
                             const FArray<FixedText<3>, 1>& fltyp) {
  // The extra entry lets IG numbers index the vector directly; the max keeps a negative numig from
  // turning into a huge size.
  std::vector<bool> q(static_cast<std::size_t>(std::max(numig, 0)) + 1, false);
  std::int32_t w = 0;
  for (std::int32_t ig = 1; ig <= numig; ++ig) {
    if (igtp(ig) != std::string_view("wr")) continue;
    // wrfln is indexed by the order of the "wr" statements, not by IG number, so w must also count
    // those the next test drops. If statements 2 and 4 are the "wr" ones, statement 4 reads
    // wrfln(2) even when statement 2 is post-simulation.
    ++w;
    if (igpostsim(ig) != std::string_view("n")) continue;
    // A "wr" statement beyond the end of wrfln gets -1, which the range test below turns into
    // "does not qualify".
    const std::int32_t f = w <= wrfln.size() ? wrfln(w) : -1;
    // A file number outside the file table cannot name a new file.
    q[static_cast<std::size_t>(ig)] = f >= 1 && f <= fltyp.size() && fltyp(f) == std::string_view("new");
  }
  return q;
}

}  // namespace

void xqlssw(std::int32_t, std::int32_t numig, const FArray<FixedText<2>, 1>& igtp,
            const FArray<FixedText<1>, 1>& igpostsim, std::int32_t numigo, std::int32_t,
            const FArray<std::int32_t, 1>& wrfln, bool, std::int32_t, const FArray<FixedText<3>, 1>& fltyp,
            const FArray<FixedText<1>, 1>&, bool isfnlv, FixedText<2>& shactp, std::int32_t& shacno, bool& noxssw,
            ErrorText&) {
  const std::vector<bool> q = qualifying(numig, igtp, igpostsim, wrfln, fltyp);
  shactp = "1 ";
  shacno = 0;
  for (std::int32_t ig = numig; ig >= 1; --ig) {
    if (!q[static_cast<std::size_t>(ig)]) continue;
    shactp = "wr";
    shacno = ig;
    break;
  }
  // The same backward search, limited to the extra statements. With numigo = 8, numig = 10 and
  // statement 5 the last that qualifies, nothing is found here: shacno stays 5 and noxssw becomes
  // true.
  for (std::int32_t ig = numig; ig >= numigo + 1 && ig >= 1; --ig) {
    if (!q[static_cast<std::size_t>(ig)]) continue;
    shactp = "wr";
    shacno = ig;
    noxssw = false;
    return;
  }
  noxssw = true;
  // This replaces a "wr" result found among the first numigo statements; in the example above the
  // answer becomes "eu" and 11.
  if (isfnlv) {
    shactp = "eu";
    shacno = numig + 1;
  }
}

void xqcfn(std::int32_t mmnfl, const FArray<FixedText<512>, 2>& afn, std::int32_t i, std::int32_t k,
           ErrorText& errmes, std::int32_t blank_status) {
  const std::string args = "XQFCN. ARG1=" + std::to_string(i) + ", ARG2=" + std::to_string(k);
  auto fail = [&](std::string_view text, std::int32_t status = termination::prog_err_id) {
    errmes = text;
    termination::error_stop("XQCFN", errmes.view(), status);
  };
  // The two index checks must come before the blank test, which reads afn(i, k); each returns at
  // once so that a bad index never gets that far.
  if (i < 1 || i > mmnfl) {
    kq_output::kq_to_out('t', 0, args);
    return fail("E-ARG1 problem");
  }
  if (k < 1 || k > 9) {
    kq_output::kq_to_out('t', 0, args);
    return fail("E-ARG2 problem");
  }
  if (afn(i, k).blank()) {
    kq_output::kq_to_out('t', 0, "\\\\n [AFN(", std::to_string(i), ",", std::to_string(k), ") is blank.]");
    return fail("E-AFN problem", blank_status);
  }
}
