// The library's views of coefficients, updated copies and variables by number, with the checks
// made before the generated lookups are reached.
#include "model/store/lib_views.hpp"

#include <span>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/upd_store.hpp"
#include "model/store/var_store.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc4.hpp"
#include "tables/xqbas1.hpp"

namespace {

// The initialisers do not use their buffer.
void init_all(xqbas1::tpcsvcrpointers& cvrp,
              xqbas1::tpcsvcdpointers& cvdp,
              xqbas1::tpcsvcipointers& cvip,
              xqbas1::tpcscpointers& cscp) {
  ErrorText unused;
  xqbas1::xqinitspv3(cvrp, unused);
  xqbas1::xqinitdpv3(cvdp, unused);
  xqbas1::xqinitipv3(cvip, unused);
  xqbas1::xqinitcp(cscp, unused);
}

// text into errmes (blank-padded or cut to its length) and the stop under "XQCTP ", prog_err_id.
void stop(std::string_view text, std::span<char> errmes) {
  assign_text(errmes, text);
  termination::error_stop("XQCTP ", std::string_view(errmes.data(), errmes.size()), termination::prog_err_id);
}

// True when every column of the coefficient table that xqctp reads for csno holds it.
bool in_table(std::int32_t csno) {
  using namespace jqxqcom1;
  if (csno < 1 || csno > csisallocated.size() || csno > csnam.size() || csno > cstp.size()) return false;
  return cstp(csno) != "s" || (csno <= cspostsim.size() && csno <= cschwkst.size());
}

// pcvalues1 over the characters of string-valued coefficient csno to the end of its store.
void view_string(std::int32_t csno, xqbas1::tpcscpointers& cscp, std::span<char> errmes) {
  FArray<char, 1>& store = jqxqcom1::cspostsim(csno) == "n" ? vqinc4::chcsmem : psimmod2::chcsmemps;
  const std::int64_t k = jqxqcom1::cschwkst(csno);
  const std::int64_t ub = store.allocated() ? store.ubound(1) : 0;
  if (!store.allocated() || k < 1 || k > ub + 1) return stop("E-String store position out of range", errmes);
  cscp.pcvalues1 = k <= ub ? FArrayView<char, 1>(store.data() + (k - 1), {FBounds{1, ub - k + 1}})
                           : FArrayView<char, 1>(nullptr, {FBounds{1, 0}});
}

}  // namespace

void xqctp(std::int32_t csno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes) {
  init_all(cvrp, cvdp, cvip, cscp);
  if (!in_table(csno)) {
    store_views::unexpected_number("SSCTP", "E-Unexpected CSNO", errmes);
    return;
  }
  if (!jqxqcom1::csisallocated(csno)) {
    kq_output::kq_to_out_3('t', 0, m_str::str_from_line_char("\\\\n %% Coeff number "), m_str::str_from_int(csno),
                           m_str::str_from_line_char(" \"" + jqxqcom1::csnam(csno).trim_str() +
                                                     "\" is not allocated yet are about to use it.\\\\n"));
    stop("E-Coeff not allocated", errmes);
  }
  if (jqxqcom1::cstp(csno) == "s") {
    view_string(csno, cscp, errmes);
    return;
  }
  if (xqbas1::usedoublec) {
    // The double-precision twins are never allocated: a read through cvdp would meet a dummy.
    return stop("E-Double-precision coefficients not supported", errmes);
  }
  fenmor_c3::ssctp(csno, cvrp, cvdp, cvip, cscp, errmes);
}

void xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, std::span<char> errmes) {
  ErrorText unused;
  xqbas1::xqinitspv3(cvrp, unused);
  xqbas1::xqinitdpv3(cvdp, unused);
  fenmor_u3::ssutp(csno, cvrp, cvdp, errmes);
}

void xqvtp(std::int32_t vcno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes) {
  init_all(cvrp, cvdp, cvip, cscp);
  fenmor_v3::ssvtp(vcno, cvrp, cvdp, errmes);
}
