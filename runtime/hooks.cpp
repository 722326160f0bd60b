// Defaults of the hooks through which the run-time services call higher folders.
#include "runtime/hooks.hpp"

#include <cctype>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "cmf/cmrdf.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/xqbas1.hpp"

namespace runtime_hooks {

namespace {
bool in_table(std::int32_t csno) { return csno >= 1 && csno <= jqxqcom1::csisallocated.size(); }
}  // namespace

void default_xqal1c(std::int32_t csno, ErrorText&) {
  if (in_table(csno)) jqxqcom1::csisallocated(csno) = true;
}

void default_xqal1cv2(bool doalloc, bool, std::int32_t csno, ErrorText& errmes) {
  if (!in_table(csno)) return;
  if (doalloc) {
    jqxqcom1::csisallocated(csno) = true;
  } else if (!jqxqcom1::csisallocated(csno)) {
    errmes = "E-Expect CSNO to be allocated";
    termination::error_stop("XQAL1CV2", errmes.view(), termination::prog_err_id);
  }
}

void default_xqda1c(std::int32_t csno, ErrorText&) {
  if (in_table(csno)) jqxqcom1::csisallocated(csno) = false;
}

void default_xqvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  for (const served_variable& v : served_variables) {
    if (v.vcno != vcno) continue;
    cvrp = v.cvrp;
    cvdp = v.cvdp;
    return;
  }
  errmes = "E-Variable storage not available";
  termination::error_stop("XQVTP", errmes.view(), termination::prog_err_id);
}

void default_xqutp(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, ErrorText& errmes) {
  errmes = "E-Coeff not allocated";
  termination::error_stop("XQUTP", errmes.view(), termination::prog_err_id);
}

void default_xqecmf(std::span<char> name, ErrorText& errmes) {
  std::string root(kqbas1_variables::cmdfil.trimmed());
  if (root.size() >= 4) {
    std::string tail = root.substr(root.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".cmf") root.resize(root.size() - 4);
  }
  kqreps("cmf", !root.empty(), root, name, errmes);
}

void default_xqcofl(std::string_view newfil, std::int32_t unit, std::int32_t& lfnop, std::string_view,
                    std::string_view type, std::string_view newfm, std::int32_t newfno, std::int32_t fsno,
                    std::int32_t, FArray<FixedText<1>, 2>& afs, std::int32_t, ErrorText& errmes) {
  auto stop = [&](const std::string& text) {
    errmes = text;
    termination::error_stop("XQCOFL", errmes.view(), termination::prog_err_id);
  };
  if (type != "r" && type != "w") return stop("E-Unexpected type: " + std::string(type));
  if (newfm != "h" && newfm != "t") return stop("E-Unexpected form: " + std::string(newfm));
  if (type == "r" && lfnop != 0) {
    clseq(unit, "keep", errmes);
    lfnop = 0;
  }
  bool openok = false;
  opflpn(unit, newfil, "old", newfm == "h" ? "header" : "formatted", openok, errmes);
  if (!openok) {
    errmes = "E-Cannot open file";
    termination::error_stop("XQCOFL", errmes.view(), termination::user_err_id);
    return;
  }
  lfnop = newfno;
  if (newfno >= 1 && afs.allocated() && newfno <= afs.ubound(1) && fsno >= 1 && fsno <= afs.ubound(2)) afs(newfno, fsno) = type;
}

void default_xqcuvtv(std::string_view, std::string_view csvctp, std::int32_t csvcno, bool, std::int64_t,
                     std::span<float> outrealarray, std::int64_t outrealarraystartpos, std::int64_t,
                     std::span<std::int32_t>, std::int64_t, ErrorText& errmes) {
  for (const served_value& v : served_values) {
    if (v.kind != csvctp || v.number != csvcno) continue;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(outrealarraystartpos - 1) + k;
      if (at < outrealarray.size()) outrealarray[at] = v.values[k];
    }
    return;
  }
  errmes = "E-Values not available";
  termination::error_stop("XQCUVTV", errmes.view(), termination::prog_err_id);
}

void reset_for_tests() {
  xqcofl = &default_xqcofl;
  xqcuvtv = &default_xqcuvtv;
  served_values.clear();
  xqal1c = &default_xqal1c;
  xqal1cv2 = &default_xqal1cv2;
  xqda1c = &default_xqda1c;
  xqecmf = &default_xqecmf;
  xqvtp = &default_xqvtp;
  xqutp = &default_xqutp;
  served_variables.clear();
}

}  // namespace runtime_hooks
