// The shocks of a simulation and their records on the SWK work file.
#include "results/shocks.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/chss.hpp"
#include "cmf/cmchsh.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/complists.hpp"
#include "cmf/option_records.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "results/condensed_views.hpp"
#include "solver/shock_entry.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {

using condensed_views::flags_of;
using condensed_views::ro;
using condensed_views::whole;

// Sets errmes first, since error_stop is given its view, and then leaves by throwing RunEnd, so a
// failed check needs no return after it. RunEnd carries 4 for a program error, the default kind,
// and 1 for the other kinds, such as the user error for too many shocks.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQSHK", errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

// The shocks chosen: from the statements of a Command-file run, else chosen at the terminal.
void choose_shocks(std::string_view caller, bool iscmdf, std::int32_t numucs, std::int32_t shun, bool ssinav,
                   bool autshk, ErrorText& errmes) {
  vqinc6::setupssi4(errmes);
  if (iscmdf) {
    say("\\\\n SHOCKS\\\\n ------\\\\n");
    ShockLists sl;
    sl.shkcmp = vqinc1::shcomp.view();
    sl.mmlist = vqinc5::mmlist;
    sl.mmlist_name = "MMLIST";
    sl.shockl = vqinc5::shlst.view();
    sl.mmshk = vqinc5::mmshk;
    sl.mmshk_name = "MMSHK";
    sl.shock = vqinc5::shock.view();
    cmchsh(caller, condensed_views::condensed_variables(), xqbas1::autohomosimtodo,
           condensed_views::shock_model_data(numucs), ro(vqinc1::excmp), vqinc5::texlst, ro(vqinc5::exlst), sl, shun,
           vqinc5::mmcomp, ssinav, autshk, true, errmes);
    vqinc5::tshlst = sl.tshlis;
    vqinc5::tshock = sl.tshock;
  } else {
    const ClosureModel m = condensed_views::closure_model(ssinav);
    std::int32_t chosen = 0;
    chss(m, "exogenous", "shocked", "am1fsLw", ro(vqinc1::excmp), vqinc5::texlst, ro(vqinc5::exlst),
         vqinc1::shcomp.view(), vqinc5::tshlst, vqinc5::shlst.view(), chosen, errmes);
    // chss returns counts and lists, not the number of shocks. That number is summed here and
    // checked against MMSHK before wqshk is given the shock array with that capacity.
    std::int32_t total = 0;
    for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) total += vqinc1::shcomp(v);
    vqinc5::tshock = total;
    if (total > vqinc5::mmshk) {
      say(cat_text("\\\\n **STOP because must increase parameter MMSHK (declared in subroutine SSEQB) to at least ",
                   decimal_text(total), "."));
      say(cat_text(" (Total number of variables shocked is ", decimal_text(total), ".)\\\\n"));
      stop("E-MMSHK too small", errmes, termination::user_err_id);
    }
    FixedText<512> shfile;
    wqshk(vqinc1::numcvc, TextArrayView(vqinc1::cvcnam), ro(vqinc1::shcomp), vqinc5::mmshk, total,
          vqinc5::shock.view(), shun, text_out(shfile), errmes);
  }
  vqinc6::deallssi4(errmes);
}

// The first variable of unspecified type with shocked components, or 0.
std::int32_t untyped_shocked() {
  for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) {
    const char tp = vqinc1::cvctp(v).view()[0];
    if (tp != 'c' && tp != 'p' && tp != 'n' && vqinc1::shcomp(v) > 0) return v;
  }
  return 0;
}

// Drops the shocks that are exactly zero, unless every shock is zero.
void drop_zero_shocks(std::int32_t tcol, std::vector<char>& flags, ErrorText& errmes) {
  using namespace vqinc1;
  using vqinc5::shock;
  const std::int32_t numcvc = vqinc1::numcvc;
  FlagsOut fl = whole(flags);
  // Turns the component lists into one flag per column, in the order the shock values are stored:
  // variable after variable, component after component. The loops below rely on that shared order
  // to match the n-th 'y' with shock(n).
  ssltc('y', 'n', ro(shcomp), ro(vqinc5::shlst), ro(cvcncp), tcol, numcvc, vqinc5::mmlist, tcol, 1, fl, errmes);
  std::int32_t oshpos = 0, csofar = 0, col = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    for (std::int32_t j = 1; j <= cvcncp(v); ++j) {
      ++col;
      if (fl(col) != 'y') continue;
      ++oshpos;
      if (oshpos > vqinc5::tshock) stop("E-OSHPOS or CSOFAR problem", errmes);
      // Nonzero values are packed towards the front in place; csofar never passes oshpos, so no
      // unread value is overwritten. With shocks 2, 0, 5 the middle flag becomes 'n', 5 moves to
      // position 2 and csofar ends at 2.
      if (shock(oshpos) == 0.0F) {
        fl(col) = 'n';
      } else {
        ++csofar;
        shock(csofar) = shock(oshpos);
      }
    }
  }
  if (oshpos != vqinc5::tshock || col != tcol) stop("E-OSHPOS or CSOFAR problem", errmes);
  // If every shock is zero, or there are none, the counts, lists and tshock are still untouched
  // here, so returning keeps the full set. Only the scratch flags have changed.
  if (csofar == 0) return;
  col = 0;
  std::int32_t total = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    std::int32_t n = 0;
    for (std::int32_t j = 1; j <= cvcncp(v); ++j) n += fl(++col) == 'y' ? 1 : 0;
    shcomp(v) = n;
    total += n;
  }
  vqinc5::tshock = csofar;
  // The flags are now the sole record of which components remain, so the lists are rebuilt from
  // them with the new counts in shcomp; the old lists can still name dropped components.
  ssctl('y', tcol, 1, read_only(fl), numcvc, ro(cvcncp), numcvc, 0, ro(shcomp), vqinc5::mmlist, "MMLIST", 0,
        vqinc5::shlst.view(), vqinc5::tshlst, errmes);
  if (total != vqinc5::tshock) stop("E-SHCOMP,TSHOCK problem", errmes);
  say(cat_text("(Total number of nonzero shocks is ", decimal_text(vqinc5::tshock), ".)"));
}

// The zero shock of the Newton variable "$del_Newton" at its place in column order.
void add_newton_shock(ErrorText& errmes) {
  using namespace vqinc1;
  bool found = false;
  std::int32_t p = 0;
  if (numcvc > 0) gicfd("$del_Newton", numcvc, TextArrayView(cvcnam), 1, numcvc, found, p, errmes);
  if (!found) {
    say("\\\\n %% The Newton variable \"$del_Newton\" is not in the model.\\\\n   Did you use option NWT when you ran MORVA?");
    base_hooks::manreftt("kqd3.7.6", "[See section 7.6 of KQD-3.]", errmes);
    stop("E-Newton variable not found", errmes, termination::user_err_id);
  }
  if (shcomp(p) != 0) stop("E-Newton variable should not be shocked", errmes);
  // Its one shocked component needs no list entry; a variable of more components would need one.
  if (cvcncp(p) != 1) stop("E-Newton variable $del_Newton must have exactly one component", errmes);
  shcomp(p) = 1;
  std::int32_t n = 1;
  // n becomes the place of the new value among the shocks: one more than the shocks of the
  // variables before p. With 2 and 3 shocked components ahead of it n is 6; if tshock is 8, values
  // 6 to 8 move to 7 to 9 and the zero goes into 6.
  for (std::int32_t v = 1; v < p; ++v) n += shcomp(v);
  incpar(vqinc5::tshock + 1, vqinc5::mmshk, "MMSHK", errmes);
  float* const s = vqinc5::shock.data();
  // Source and target overlap, so the copy runs from the end; a forward copy would repeat the
  // first value moved.
  std::copy_backward(s + n - 1, s + vqinc5::tshock, s + vqinc5::tshock + 1);
  vqinc5::shock(n) = 0.0F;
  ++vqinc5::tshock;
}

// Saves shocks and closure for later steps; xqssim, for one, finds the SHOC record again by its
// name and reads tshock values from it. The same values go out twice, before the lists as SHOC and
// after them as SHCI.
void write_swk(std::int32_t swkun, std::int32_t mmrlr, ErrorText& errmes) {
  using namespace vqinc1;
  const std::span<const float> values(vqinc5::shock.data(), static_cast<std::size_t>(vqinc5::shock.size()));
  records_4b::write_text_record("XQSHK", swkun, "SHOC", errmes);
  wr1r1b(swkun, vqinc5::mmshk, values, 1, vqinc5::tshock, mmrlr, "    ", errmes);
  FixedText<5> eha;
  kqeha(eha, errmes);
  // Switched off just for the three component lists; the setting found beforehand is kept in eha
  // and put back after them.
  kqseha("off", errmes);
  const std::int32_t n = std::max(numcvc, 1);
  wrptr(swkun, "OREX", "ha", " ", numcvc, n, ro(excmp), vqinc5::texlst, vqinc5::mmlist, ro(vqinc5::exlst), errmes);
  wrptr(swkun, "ORND", "ha", " ", numcvc, n, ro(endcmp), vqinc5::tndlst, vqinc5::mmlist, ro(vqinc5::endlst), errmes);
  wrptr(swkun, "SHCK", "ha", " ", numcvc, n, ro(shcomp), vqinc5::tshlst, vqinc5::mmlist, ro(vqinc5::shlst), errmes);
  kqseha(eha.trimmed(), errmes);
  records_4b::write_text_record("XQSHK", swkun, "SHCI", errmes);
  wr1r1b(swkun, vqinc5::mmshk, values, 1, vqinc5::tshock, mmrlr, "    ", errmes);
}

}  // namespace

void xqshk(std::string_view caller, std::int32_t swkun, bool szendn, std::int32_t numucs, std::int32_t npassa,
           std::int32_t shun, bool pgdocp, std::int32_t nsint, bool autac0, bool ssinav, std::int32_t& lfnowr,
           std::span<char> lffowr, std::int32_t wrun, std::int32_t wrfsno, bool wrshk, bool autshk, bool usenwt,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSHK");
  std::int32_t mmrlr = 0;
  kqbnf1("mmrlr", mmrlr, errmes);
  const std::int32_t dimcpap = vqinc5::mmncol;
  if (!szendn) stop("E-Expect SZENDN true", errmes);
  bool rec = false, iscmdf = false;
  kqrec(rec, errmes);
  kqcmdf(iscmdf, errmes);

  if (lfnowr != 0) {
    if (!lffowr.empty() && lffowr[0] == 'h')
      clnwhf(wrun, "keep", errmes);
    else
      clseq(wrun, "keep", errmes);
    // Columns 3 to 7 of the status table get "d", others "k": wrfsno 5 gives "d", 2 or 8 gives
    // "k". Clearing lfnowr and lffowr then tells the caller that no such file is open any more.
    jqxqcom1::afs(lfnowr, wrfsno) = wrfsno >= 3 && wrfsno <= 7 ? "d" : "k";
    lfnowr = 0;
    assign_text(lffowr, "");
  }

  std::int32_t tcol = 0;
  for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) tcol += vqinc1::cvcncp(v);
  std::vector<char> flags(static_cast<std::size_t>(std::max(tcol, 1)), ' ');

  for (;;) {
    choose_shocks(caller, iscmdf, numucs, shun, ssinav, autshk, errmes);
    // With nmstsl and npassa both at most 1, shocks to variables of unspecified type are accepted.
    // Otherwise one such variable sends a recoverable run back to choose its shocks again, and
    // ends any other run.
    if (vqinc5::nmstsl <= 1 && npassa <= 1) break;
    const std::int32_t v = untyped_shocked();
    if (v == 0) break;
    say(cat_text(" Variable '", vqinc1::cvcnam(v).trimmed(), "' is of unspecified type, and so"));
    say("  cannot be shocked in a multi-step simulation.");
    if (!rec) {
      errmes = "";
      termination::error_stop("XQSHK", errmes.view(), termination::inp_non_recov_err_id);
      throw RunEnd{1};
    }
    say("\\\\n Please re-specify the shocks.");
  }

  // Zeros are dropped before the Newton shock is added, because that shock is itself zero and
  // would be removed with them. Saving comes after both, so the SWK records hold the final set. A
  // nonzero debug flag 97 keeps the zeros.
  if (xqdebg::debg[97] == 0) drop_zero_shocks(tcol, flags, errmes);
  if (usenwt) add_newton_shock(errmes);
  if (wrshk) write_swk(swkun, mmrlr, errmes);

  if (pgdocp && (nsint > 1 || autac0)) {
    // ssltc sets a flag for each of the tcol columns in arrays of dimcpap places, so the size is
    // checked before the first call.
    if (dimcpap < tcol) {
      say(cat_text("DimCPAP=", decimal_text(dimcpap), " is too small. Needs to be at least TCOL=", decimal_text(tcol)));
      stop("E-DimCPAP too small", errmes);
    }
    using namespace vqinc1;
    ssltc('x', 'n', ro(excmp), ro(vqinc5::exlst), ro(cvcncp), tcol, numcvc, vqinc5::mmlist, dimcpap, 1,
          flags_of(vqinc5::cpxnap), errmes);
    ssltc('y', 'n', ro(shcomp), ro(vqinc5::shlst), ro(cvcncp), tcol, numcvc, vqinc5::mmlist, dimcpap, 1,
          flags_of(vqinc5::cpshap), errmes);
  }
}
