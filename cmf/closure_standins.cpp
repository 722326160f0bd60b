// Stand-ins for the closure's choice of whole variables by their argument sets and for the
// interactive closure dialogues.
#include "cmf/closure_standins.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

// Chooses whole variables by comparing their argument sets with a wanted list, and answers two
// dialogue calls with an error stop. For each match chsvs hands the variable to cai1v2, which
// works on the shared flags and counts, and if nothing was chosen it tells the user so.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t mmnst, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t dvcstn, I4View vcstn, std::int32_t, std::int32_t narg, I4View arg,
           std::int32_t& nfound, bool chkbig, std::string_view newval, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHSVS");
  nfound = 0;
  std::int32_t before = 0;  // argument sets of the variables before v
  // The step adds the count of the variable just left, also after continue. Counts 2, 0, 1 give
  // before 0, 2, 2, so the set of the third variable is vcstn(3).
  for (std::int32_t v = 1; v <= nvar; before += vcnind(v), ++v) {
    if (vcnind(v) != narg || oldcom(v) == 0) continue;
    // With narg 0 the comparison loop does not run and same stays true, so being without arguments
    // is enough.
    bool same = true;
    for (std::int32_t k = 1; k <= narg && same; ++k) same = vcstn(before + k) == arg(k);
    if (!same) continue;
    std::int32_t vnum = 0;
    std::int32_t nadd = 0;
    std::int32_t notnew = 0;
    bool doneok = false;
    const I4View none;
    cai1v2(nvar, vectle, var, colbf, olddes, newdes, dbset, skbset, bset, dsset, sksset, sset, var(v), 'a', newval,
           "?", vnum, 0, 0, 0, none, chkbig, "y", oldcom, newcom, llinew, nadd, notnew, false, var, vcnind, dvcstn,
           vcstn, false, mmnst, stnam, vectle, vectle, 0, stnam, false, 0, 0, doneok, errmes);
    if (doneok) ++nfound;
  }
  if (nfound > 0) return;
  // Told apart so that the message does not show an empty pair of brackets.
  if (narg == 0) {
    kq_output::kq_to_out('t', 0, "\\\\n There are no macro variables available for selection.");
    return;
  }
  std::string sets;
  for (std::int32_t k = 1; k <= narg; ++k) sets = cat_text(sets, k > 1 ? "," : "", trim_right(stnam(arg(k))));
  kq_output::kq_to_out('t', 0, "\\\\n There are no variables with arguments (", sets, ") available for selection.");
}

void chss(const ClosureModel&, std::string_view, I4Out, std::int32_t&, I4Out, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHSS");
  errmes = "E-Component-choice dialogue not available";
  termination::error_stop("CHSS", errmes.view(), termination::prog_err_id);
}

void enmod(const ClosureModel&, bool& enok, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENMOD");
  // Set before the stop, so a caller that gets control back finds false.
  enok = false;
  errmes = "E-Closure modification dialogue not available";
  termination::error_stop("ENMOD", errmes.view(), termination::prog_err_id);
}
