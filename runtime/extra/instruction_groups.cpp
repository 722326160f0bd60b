// The WRITE and DISPLAY statement driver of the extra statements.
#include "runtime/extra/instruction_groups.hpp"

#include "base/core/run_end.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "runtime/extra/argument_lists.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/extra/write_statement.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"

namespace {

// Records one WRITE or DISPLAY statement as an instruction group. xqpe3t checks its arguments,
// lets jqsrwd parse the statement, moves the statement's group behind the set and subset groups
// added by the parse, and copies the result into the write or display tables. It then numbers the
// groups and writes their work-file records in group order. Broken internal expectations and
// substituted variables end the run through stop, which throws RunEnd with 4 for a program error
// and 1 otherwise; a semantic error just returns.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQPE3T", errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

constexpr std::int32_t mmrec = 50;

// Variable V may be written or displayed only while the model still holds it.
void refuse_substituted(std::int32_t v, ErrorText& errmes) {
  using namespace jqxqcom1;
  // States "c" and "b" are the two that pass; v must be a positive variable number, so callers
  // strip the sign first.
  if (vcstat(v) == "c" || vcstat(v) == "b") return;
  kq_output::kq_to_out('t', 0, "\\\\n %% Sorry, cannot write or display values of variable \"", vcnam(v).trimmed(),
                       "\"\\\\n  since it has been substituted out of the model.\\\\n");
  stop("E-Cannot write subbed out variable", errmes, termination::user_err_id);
}

}  // namespace

void xqpe3t(std::string_view caller, std::string_view igtype_in, std::int32_t exsun, std::int32_t mmel1,
            TextArrayView stel1, bool& exsuse, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQPE3T");
  // A copy: the caller may pass the group's own type, which the groups' move below rewrites.
  const FixedText<2> igtype_copy = igtype_in.substr(0, 2);
  // A type of another length is kept whole so that the check below rejects it: "wrx" cut to two
  // characters would pass as "wr".
  const std::string_view igtype = igtype_in.size() == 2 ? igtype_copy.view() : igtype_in;
  const std::string_view who = caller.substr(0, 2);
  if (who != "xq" && who != "vq") stop("E-unexpected caller", errmes);
  if (igtype != "wr" && igtype != "ds") stop("E-Unexpected IGTYPE", errmes);
  if (!sc.extras) stop("E-Expect EXTRAS true", errmes);
  const bool write = igtype == "wr";
  if (write)
    incpar(numwr + 1, mmnwr, "MMNWR", errmes);
  else
    incpar(numds + 1, mmnds, "MMNDS", errmes);
  // These three are saved before the parse because it can raise numig, numst and numss. g is the
  // group the caller made; groups and rows beyond the saved counts belong to this statement.
  const std::int32_t g = numig;
  std::int32_t kst = numst;
  std::int32_t kss = numss;

  FArray<FixedText<4>, 1> rec(mmrec);
  std::int32_t tprec = 0;
  WriteResult r;
  jqsrwd(igtype, r, vqinc1::tpstel, mmel1, stel1, mmrec, rec, tprec, sc, errmes);
  if (r.eof) stop("E-EOF encountered", errmes);
  // Leaves before the statement's group is filled in or moved and before tcsrig is raised.
  if (!jqpflags::semok) return;

  igtbn(g) = r.tbn;
  ++tcsrig;
  incpar(tcsrig, dcsrig, "DCSRIG", errmes);
  // The statement's group owns one csrig entry, reserved here and filled further down.
  ncsrig(g) = 1;
  // The implied set and subset groups run before the statement: its group moves behind them.
  const FixedText<2> own_tp = igtp(g);
  const std::int32_t own_tbn = igtbn(g), own_ncsr = ncsrig(g);
  // Example: g is 5 and the parse added 6 ("st") and 7 ("ss"). The loop shifts them to 5 and 6,
  // and the saved group goes to 7. If nothing was added, the loop does not run and the group is
  // written back to its own place.
  for (std::int32_t k = g; k < numig; ++k) {
    igtp(k) = igtp(k + 1);
    igtbn(k) = igtbn(k + 1);
    ncsrig(k) = ncsrig(k + 1);
  }
  igtp(numig) = own_tp;
  igtbn(numig) = own_tbn;
  ncsrig(numig) = own_ncsr;

  if (write) {
    // Nothing in this function raises numwr or numds; after the parse they are taken as the number
    // of the new entry.
    const std::int32_t w = numwr;
    wrfln(w) = r.xwrfln;
    wrhd(w) = r.xwrhd;
    wrvltp(w) = std::string(1, r.xwrvltp);
    wrcsn(w) = r.xwrcsn;
    wrlb(w) = r.xwrlb;
    wrln(w) = r.xwrln;
    for (std::int32_t k = 1; k <= 7; ++k) {
      wrarg(w, k) = r.xrdarg(k);
      wrseteltisin(w, k) = jqsrwd1::seteltisin(k);
    }
    wrvar(w) = r.xwrvar;
    wrtp(w) = std::string(1, r.wrtype);
    wrmaptp(w) = std::string(1, r.xwrmaptp);
  } else {
    const std::int32_t d = numds;
    dscsn(d) = r.xdscsn;
    dslb(d) = r.xdslb;
    for (std::int32_t k = 1; k <= 7; ++k) {
      dsarg(d, k) = r.xrdarg(k);
      dsseteltisin(d, k) = jqsrwd1::seteltisin(k);
    }
  }

  // A 'y' from the statement itself wins over the section default, and the same flag goes to the
  // implied groups and their sets and subsets.
  const FixedText<1> flag = r.xigpsim == 'y' ? FixedText<1>("y") : jqsdec::dfpostsim;
  for (std::int32_t k = g; k <= numig; ++k) igpostsim(k) = flag;
  for (std::int32_t k = g; k < numig; ++k) {
    ncsrig(k) = 0;
    // Table numbers are dealt out in group order: if numst was 3 before the parse, the first "st"
    // group gets set 4. This relies on groups and rows having been added in the same order.
    if (igtp(k) == "st") {
      ++kst;
      write_exs_record(exsun, "st", k, "XQPE3T", errmes);
      igtbn(k) = kst;
      stpostsim(kst) = flag;
    } else if (igtp(k) == "ss") {
      ++kss;
      write_exs_record(exsun, "ss", k, "XQPE3T", errmes);
      igtbn(k) = kss;
      sspostsim(kss) = flag;
    } else {
      stop("E - Unexpected IGTP", errmes);
    }
  }
  csrig(tcsrig) = write ? r.xwrcsn : r.xdscsn;
  nssbfi::nssbefig = numss;
  // Cross-check that the "ss" groups account for exactly the subset rows added since kss was
  // saved.
  if (numig > g && kss != numss) stop("E-expect NUMSS=KSS here", errmes);
  // Written last, so the statement's record follows those of the groups it depends on.
  write_exs_record(exsun, igtype, numig, "XQPE3T", errmes);
  igtbn(numig) = write ? numwr : numds;
  igtp(numig) = igtype;

  if (write && wrtabletype(numwr) == "n") {
    if (wrvar(numwr)) refuse_substituted(wrcsn(numwr), errmes);
  } else if (write) {
    // before is the offset of this statement's entries in cvwritetable: if two earlier statements
    // hold 2 and 3 entries, it is 5 and these begin at 6.
    std::int32_t before = 0;
    const FArray<std::int32_t, 1>& counts = numcvwritetable;
    if (numwr > 1) inttot(mmnwr, numwr - 1, counts.view(), before, errmes);
    // A negative entry stands for a variable, so -12 leads to a check of variable 12; other
    // entries are skipped. dscsn follows the same sign rule below.
    for (std::int32_t k = 1; k <= numcvwritetable(numwr); ++k)
      if (cvwritetable(before + k) < 0) refuse_substituted(-cvwritetable(before + k), errmes);
  } else if (dscsn(numds) < 0) {
    refuse_substituted(-dscsn(numds), errmes);
  }
  // Set only after the last check has passed.
  exsuse = true;
}
