// The auxiliary table file into the model tables, the temporary element file and the record
// lengths of text data files.
#include "runtime/runfiles/aux_tables.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "har/header_queries.hpp"
#include "har/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "tables/axs_splitting.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1_setexp.hpp"

namespace {

using axt_read::ints;
using axt_read::matrix;
using axt_read::texts;

void stop(std::string_view routine, ErrorText& errmes, std::string_view text,
          std::int32_t kind = termination::user_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

// Allocates a table column of n entries (at least 1), each set to v.
template <typename T>
void fresh(FArray<T, 1>& a, std::int32_t n, const T& v) {
  a.allocate(std::max(n, 1));
  for (std::int64_t i = 1; i <= a.size(); ++i) a(i) = v;
}

// ---- the one check of the numbers that later serve as indexes ----

class IndexCheck {
  static constexpr std::string_view out_of_range = "E-Index out of range on AXT file";

 public:
  explicit IndexCheck(ErrorText& errmes) : errmes_(errmes) {}
  // Entry e of header h holds v, which must lie in lo..hi (or equal one of the extra values).
  bool in(std::string_view h, std::int64_t e, std::int64_t v, std::int64_t lo, std::int64_t hi,
          std::initializer_list<std::int64_t> also = {}) {
    return in(h, std::to_string(e), v, lo, hi, also);
  }
  // The same for the entry named e ("(2, 1)": row 2, column 1).
  bool in(std::string_view h, const std::string& e, std::int64_t v, std::int64_t lo, std::int64_t hi,
          std::initializer_list<std::int64_t> also = {}) {
    if (v >= lo && v <= hi) return true;
    for (std::int64_t a : also)
      if (v == a) return true;
    std::string allowed = std::to_string(lo) + " to " + std::to_string(hi);
    for (std::int64_t a : also) allowed += " or " + std::to_string(a);
    return fail(h, e, v, "it must be " + allowed);
  }
  // Entry e of header h holds v, which is out of range for the reason given; the run stops with
  // text, the message of the stop that the entry would meet later.
  bool fail(std::string_view h, std::int64_t e, std::int64_t v, std::string_view why,
            std::string_view text = out_of_range) {
    return fail(h, std::to_string(e), v, why, text);
  }
  bool fail(std::string_view h, const std::string& e, std::int64_t v, std::string_view why,
            std::string_view text = out_of_range) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Entry ", e, " of header '", h,
                         "' on the Auxiliary Table file is ", std::to_string(v), ":\\\\n  ", why, ".");
    stop("XQRXT", errmes_, text);
    return false;
  }
  template <typename A>
  bool all(std::string_view h, const A& a, std::int64_t n, std::int64_t lo, std::int64_t hi,
           std::initializer_list<std::int64_t> also = {}) {
    for (std::int64_t e = 1; e <= n; ++e)
      if (!in(h, e, a(e), lo, hi, also)) return false;
    return true;
  }
  // The first n lengths of a list laid out one after another must add up to at most total.
  template <typename A>
  bool lengths(std::string_view h, const A& a, std::int64_t n, std::int64_t most, std::int64_t total) {
    std::int64_t sum = 0;
    for (std::int64_t e = 1; e <= n; ++e) {
      if (!in(h, e, a(e), 0, most)) return false;
      sum += a(e);
      if (!in(h, e, sum, 0, total)) return false;
    }
    return true;
  }

 private:
  ErrorText& errmes_;
};

// The count of the statements' own objects per kind, for "IGTN".
std::int64_t objects_of_kind(std::string_view kind) {
  using namespace jqxqcom1;
  if (kind == "rd") return numrd;
  if (kind == "wr") return numwr;
  if (kind == "ds") return numds;
  if (kind == "fm") return numfm;
  if (kind == "st") return numst;
  if (kind == "ss") return numss;
  if (kind == "tr") return numtr;
  if (kind == "lp") return numloopig;
  return -1;  // a kind whose objects are not counted here
}

}  // namespace

bool range_list_count(std::int32_t axtun, ErrorText& errmes) {
  // The range list has a character an entry: its count no more than the file's list holds.
  const auto n = file_counts::FileCount("TPCR", axt_read::int1(axtun, "TPCR", errmes))
                     .at_most({"XQRXT1", "Auxiliary Table file", axtun}, values_or_none(axtun, "CSRT", errmes),
                              errmes);
  if (!n) return false;
  jqxqcom1::tpcsvr = *n;
  return true;
}

namespace {

// The argument entries of statement k of a READ, WRITE or DISPLAY table whose object has nind
// arguments: each names a set the argument ranges over (arg > 0), or fixes it to element -arg of
// set in; a WRITE's arg > 0 with in > 0 is the number of a LOOP whose element it takes.
bool statement_arguments(IndexCheck& c, std::string_view arg_header, std::string_view in_header,
                         const FArray<std::int32_t, 2>& arg, const FArray<std::int32_t, 2>& in, std::int32_t k,
                         std::int64_t nind, bool write) {
  using namespace jqxqcom1;
  for (std::int32_t i = 1; i <= std::min<std::int64_t>(nind, 7); ++i) {
    const std::string e = cat_text("(", std::to_string(k), ", ", std::to_string(i), ")");
    const std::int32_t a = arg(k, i), s = in(k, i);
    if (a == 0) return c.fail(arg_header, e, a, "an argument is a set or a fixed element, never 0");
    if (a < 0 || (write && s != 0)) {
      if (!c.in(in_header, e, s, 1, numst)) return false;
      if (a > 0 && !c.in(arg_header, e, a, 1, numloopig)) return false;
    } else if (!c.in(arg_header, e, a, 1, numst)) {
      return false;
    }
  }
  return true;
}

// The arguments of a statement's object, when it is a coefficient (variable is false) or a variable.
std::int64_t object_arguments(std::int32_t object, bool variable) {
  using namespace jqxqcom1;
  if (variable) return object >= 1 && object <= numvc && object <= vcnind.size() ? vcnind(object) : 0;
  return object >= 1 && object <= numcs && object <= csnind.size() ? csnind(object) : 0;
}

// The argument entries of the READ, WRITE and DISPLAY statements whose objects are coefficients
// (variables is false) or variables.
bool check_statement_arguments(IndexCheck& c, bool variables) {
  using namespace jqxqcom1;
  for (std::int32_t k = 1; k <= numrd && !variables; ++k)
    if (!statement_arguments(c, "RDAG", "RDEI", rdarg, rdseteltisin, k, object_arguments(rdcsn(k), false), false))
      return false;
  for (std::int32_t k = 1; k <= numwr; ++k)
    if (wrvar(k) == variables &&
        !statement_arguments(c, "WRAG", "WREI", wrarg, wrseteltisin, k, object_arguments(wrcsn(k), variables), true))
      return false;
  for (std::int32_t k = 1; k <= numds; ++k)
    if ((dscsn(k) < 0) == variables &&
        !statement_arguments(c, "DSAG", "DSEI", dsarg, dsseteltisin, k,
                             object_arguments(variables ? -dscsn(k) : dscsn(k), variables), false))
      return false;
  return true;
}

void check_first_tables(ErrorText& errmes) {
  using namespace jqxqcom1;
  IndexCheck c(errmes);
  const std::int64_t nfl = numfl;
  if (!c.lengths("NCSR", ncsrig, numig, tcsrig, tcsrig)) return;
  // A formula's list may begin with a code instead of its left-hand coefficient (-1 no coefficient,
  // as a set formula; -100 an assertion, whose further entries may be minus variable numbers;
  // -101, -102); every other entry is a coefficient.
  std::int64_t entry = 0;
  for (std::int32_t ig = 1; ig <= numig; ++ig) {
    const bool formula = igtp(ig).view() == std::string_view("fm");
    bool assertion = false;
    for (std::int32_t k = 1; k <= ncsrig(ig); ++k) {
      const std::int32_t v = csrig(++entry);
      if (k == 1 && formula && (v == -1 || v == -100 || v == -101 || v == -102)) {
        assertion = v == -100;
        continue;
      }
      if (!(assertion && v < 0 ? c.in("CSRI", entry, v, -static_cast<std::int64_t>(numvc), -1)
                               : c.in("CSRI", entry, v, 1, numcs)))
        return;
    }
  }
  for (std::int32_t ig = 1; ig <= numig; ++ig) {
    const std::int64_t n = objects_of_kind(igtp(ig).view());
    if (n >= 0 && !c.in("IGTN", ig, igtbn(ig), 1, n)) return;
  }
  if (!c.all("FMLC", fmlscn, numfm, 0, numcs)) return;
  // A formula's list begins with its left-hand coefficient: a list that begins otherwise (a code, or
  // another coefficient) belongs to another formula than the program's, whose compiled code would
  // write a coefficient the tables do not describe.
  entry = 0;
  for (std::int32_t ig = 1; ig <= numig; ++ig) {
    const std::int64_t first = entry + 1;
    entry += ncsrig(ig);
    if (ncsrig(ig) < 1 || igtp(ig).view() != std::string_view("fm")) continue;
    const std::int32_t lhs = fmlscn(igtbn(ig));
    if (lhs > 0 && csrig(first) != lhs)
      return (void)c.fail("CSRI", first, csrig(first),
                          cat_text("the list of formula ", std::to_string(igtbn(ig)), " (statement ", std::to_string(ig),
                                   ") begins with its left-hand coefficient, ", std::to_string(lhs),
                                   " of header 'FMLC': the file does not match the program"));
  }
  if (!c.all("FMIF", fminitwrudvfileno, numfm, 1, nfl, {0, -1})) return;
  for (std::int32_t j = 1; j <= numloopig; ++j) {
    const tploopig& r = loopigarray(j);
    if (!c.in("LPIG", j, r.igno, 1, numig) || !c.in("LPMI", j, r.matchingigno, 1, numig) ||
        !c.in("LPSN", j, r.setnumber, 1, numst) || !c.in("LPIN", j, r.indexnumber, 1, vqinc5::numin))
      return;
    // A LOOP's own statement and its matching one are LOOP statements: the run finds the matching
    // statement's record through its table number, which only a LOOP statement has for this table.
    for (const auto& [h, ig] : {std::pair{"LPIG", r.igno}, std::pair{"LPMI", r.matchingigno}})
      if (igtp(ig).view() != std::string_view("lp"))
        return (void)c.fail(h, j, ig, cat_text("statement ", std::to_string(ig), " is of kind '", igtp(ig).trimmed(),
                                               "', not a LOOP statement"));
  }
  if (numcs > 0) {
    if (!c.lengths("CNIN", csnind, numcs, 7, ncsstn)) return;
    if (!c.all("CSTN", csstn, ncsstn, 1, numst)) return;
    if (!c.all("CSMD", csmpdm, numcs, 0, numst) || !c.all("CSMC", csmpcd, numcs, 0, numst)) return;
  }
  if (numst > 0 && !c.all("STEF", stelfn, numst, 0, nfl, {-1})) return;
  // Set expressions: the sets they name, each made before the set worked out from it, the operator
  // codes that have an operator, and no more single elements than each set lists.
  std::int64_t e = 0;
  for (std::int32_t st = 1; st <= numst; ++st) {
    std::int64_t singles = 0;
    for (std::int32_t t = 1; t <= xqbas1::ntermssetexp(st); ++t) {
      const std::int32_t v = xqbas1::setexparray(++e);
      if (v >= 1 && !c.in("SXPA", e, v, 1, numst)) return;
      if (v >= st)
        return (void)c.fail("SXPA", e, v,
                            cat_text("the expression of set ", std::to_string(st),
                                     " can name only the sets made before it, 1 to ", std::to_string(st - 1)),
                            "E-Names of a set without size or place");
      if (v < -7 && v >= xqbas1::lowest_operator_code)
        return (void)c.fail("SXPA", e, v, "an operator code without an operator: only -1 to -7 have one",
                            "E-Unexpected ThisOpInt");
      if ((v == 0 || v < xqbas1::lowest_operator_code) && ++singles > xqbas1::numsetsingleton(st))
        return (void)c.fail("SXPA", e, v,
                            cat_text("set ", std::to_string(st), " names more single elements than the ",
                                     std::to_string(xqbas1::numsetsingleton(st)), " of header 'NSSG'"));
    }
  }
  if (!c.all("SSLS", ssltsn, numss, 1, numst) || !c.all("SSBS", ssbgsn, numss, 1, numst)) return;
  if (!c.all("SSEF", ssenfn, numss, 0, nfl, {-1})) return;
  if (numrd > 0 && !c.all("RDFN", rdfln, numrd, 1, nfl, {-1})) return;
  if (numtr > 0 && (!c.all("TRF1", trfln1, numtr, 1, nfl) || !c.all("TRF2", trfln2, numtr, 1, nfl))) return;
  if (numwr > 0) {
    if (!c.all("WRFN", wrfln, numwr, 1, nfl, {-1})) return;
    for (std::int32_t w = 1; w <= numwr; ++w)
      if (!c.in("WRCN", w, wrcsn(w), 1, wrvar(w) ? numvc : numcs)) return;
  }
  for (std::int32_t d = 1; d <= numds; ++d)
    if (!c.in("DSCN", d, std::abs(std::int64_t{dscsn(d)}), 1, dscsn(d) < 0 ? numvc : numcs)) return;
  check_statement_arguments(c, false);
}

void check_variable_tables(ErrorText& errmes) {
  using namespace jqxqcom1;
  IndexCheck c(errmes);
  if (numvc > 0) {
    if (!c.lengths("VNIN", vcnind, numvc, 7, nvcstn)) return;
    if (!c.all("VSTN", vcstn, nvcstn, 1, numst)) return;
    if (!c.lengths("NCSV", ncsmvc, numvc, tcsmvc, tcsmvc)) return;
    if (!c.all("CSMV", csmvc, tcsmvc, 1, numcs)) return;
    if (!c.all("VCBE", vcbseq, numvc, 0, numeq)) return;
    if (!check_statement_arguments(c, true)) return;
  }
  if (numeq > 0) {
    if (!c.lengths("ENIN", eqnind, numeq, 7, neqstn)) return;
    if (!c.all("ESTN", eqstn, neqstn, 1, numst)) return;
  }
}

// A count of the statement file that the table file's own tables give as well: when the two differ
// the pair was not written together or one of them is damaged, and the run stops before the tables
// are sized or walked by the count. what says what the table file holds ("418 equations").
bool statement_count_agrees(std::string_view name, std::int32_t count, std::int64_t expected,
                            std::string_view what, ErrorText& errmes) {
  if (count == expected) return true;
  file_counts::refuse({"XQRXT2", "Auxiliary Statement file", 0}, "count", name, std::to_string(count),
                      cat_text("the Auxiliary Table file has ", std::to_string(expected), " ", what), errmes);
  return false;
}

// The entries of a table file's header that holds count entries of one table. Other writers put one
// blank entry in the header of an empty table, as a header array file often cannot hold none: at
// count 0 that entry counts as none (nothing reads past the count, and the table has room for one
// entry). A name there is a table's entry, so that a count damaged to 0 is still told.
std::int64_t table_entries(std::int32_t unit, std::string_view header, std::int32_t count, ErrorText& errmes) {
  const std::int64_t held = values_or_none(unit, header, errmes);
  if (count != 0 || held != 1) return held;
  FixedText<80> entry;
  axt_read::text1(unit, header, entry, errmes);
  return entry.trimmed().empty() ? 0 : held;
}

// Argument pointers: p(1) = 1, p(i + 1) = p(i) + n(i).
void pointers(FArray<std::int32_t, 1>& p, const FArray<std::int32_t, 1>& n, std::int32_t count) {
  if (p.size() == 0) return;
  p(1) = 1;
  for (std::int32_t i = 1; i < count && i < p.size(); ++i) p(i + 1) = p(i) + n(i);
}

// A "y"/"n" column read into a text scratch column, converted to logicals; false at another letter.
bool yes_no(const FArray<FixedText<1>, 1>& scratch, FArray<bool, 1>& to, std::int32_t n, char& bad) {
  for (std::int32_t i = 1; i <= n; ++i) {
    const char ch = scratch(i).view()[0];
    if (ch != 'y' && ch != 'n') {
      bad = ch;
      return false;
    }
    to(i) = ch == 'y';
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
void xqrxt1(std::int32_t axtun, std::string_view, FixedText<40>& datext, bool, std::int32_t& numucs,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRXT1");
  using namespace jqxqcom1;
  axt_read::EchoOff quiet;
  const std::int32_t u = axtun;

  axt_read::text1(u, "DTXT", datext, errmes);
  texts(u, "IGTP", igtp, errmes);
  ints(u, "IGLN", iglno, errmes);
  ints(u, "IGCN", igcno, errmes);
  ints(u, "NCSR", ncsrig, errmes);
  // The list lengths place every statement's list: checked before any list is walked.
  if (!IndexCheck(errmes).lengths("NCSR", ncsrig, numig, tcsrig, tcsrig)) return;
  ints(u, "CSRI", csrig, errmes);
  texts(u, "IGPS", igpostsim, errmes);
  ints(u, "IGTN", igtbn, errmes);

  texts(u, "FMHR", fmhasras, errmes);
  ints(u, "FSLM", fmsizelhsmapinfo, errmes);
  std::int64_t total = 0;
  for (std::int32_t f = 1; f <= numfm; ++f) total += fmsizelhsmapinfo(f);
  if (total < 0 || total > std::numeric_limits<std::int32_t>::max() - 1) {
    kq_output::kq_to_out('t', 0, "\\\\n %% The sizes of header 'FSLM' on the Auxiliary Table file add up to ",
                         std::to_string(total), ".");
    return stop("XQRXT1", errmes, "E-Index out of range on AXT file");
  }
  topfmlhsmapinfo = static_cast<std::int32_t>(total);
  dimfmlhsmapinfo = std::max(1, topfmlhsmapinfo);
  fmlhsmapinfo.allocate(dimfmlhsmapinfo);
  ints(u, "FMLM", fmlhsmapinfo, errmes);
  texts(u, "FMIN", fminit, errmes);
  ints(u, "FMLC", fmlscn, errmes);
  texts(u, "FMTP", fmtp, errmes);
  texts(u, "FMRA", fmhasrandom, errmes);

  // LOOP records: the count is checked against the table's 600 records before any is read.
  numloopig = axt_read::int1(u, "NMLP", errmes);
  if (numloopig < 0 || numloopig > mmnloopig) {
    kq_output::kq_to_out('t', 0, "\\\\n %% The number of LOOP statements on the Auxiliary Table file is ",
                         std::to_string(numloopig), ":\\\\n  at most ", std::to_string(mmnloopig), " are allowed.");
    return stop("XQRXT1", errmes, "E-Too many LOOPs on AXT file");
  }
  {
    FArray<std::int32_t, 1> buf(mmnloopig);
    FArray<FixedText<1>, 1> be(mmnloopig);
    FArray<FixedText<32>, 1> nm(mmnloopig);
    auto each = [&](auto set) {
      for (std::int32_t j = 1; j <= numloopig; ++j) set(loopigarray(j), j);
    };
    ints(u, "LPIG", buf, errmes);
    each([&](tploopig& r, std::int32_t j) { r.igno = buf(j); });
    ints(u, "LPIN", buf, errmes);
    each([&](tploopig& r, std::int32_t j) { r.indexnumber = buf(j); });
    ints(u, "LPSN", buf, errmes);
    each([&](tploopig& r, std::int32_t j) { r.setnumber = buf(j); });
    ints(u, "LPMI", buf, errmes);
    each([&](tploopig& r, std::int32_t j) { r.matchingigno = buf(j); });
    texts(u, "LPBE", be, errmes);
    each([&](tploopig& r, std::int32_t j) { r.beginendtype = be(j); });
    texts(u, "LPNM", nm, errmes);
    each([&](tploopig& r, std::int32_t j) { r.loopname = nm(j); });
    ints(u, "LPLV", buf, errmes);
    each([&](tploopig& r, std::int32_t j) {
      r.looplevel = buf(j);
      r.loopvalue = -1;
    });
  }
  axs_splitting::assign_loop_axs_files(numloopig);

  texts(u, "INNM", vqinc5::innam, errmes);

  fresh(fminitwrudv, mmnfm, FixedText<1>("n"));
  fresh(fminitwrudvfileno, mmnfm, 0);
  fresh(fminitwrudvheader, mmnfm, FixedText<4>());
  fresh(fminitwrudvlongname, mmnfm, FixedText<70>());
  texts(u, "FMIU", fminitwrudv, errmes);
  ints(u, "FMIF", fminitwrudvfileno, errmes);
  texts(u, "FMIH", fminitwrudvheader, errmes);
  texts(u, "FMIL", fminitwrudvlongname, errmes);

  if (numcs > 0) {
    texts(u, "CSNM", csnam, errmes);
    ints(u, "CNIN", csnind, errmes);
    if (!IndexCheck(errmes).lengths("CNIN", csnind, numcs, 7, ncsstn)) return;
    pointers(csstnp, csnind, numcs);
    ints(u, "CSTN", csstn, errmes);
    texts(u, "CSOW", cstp, errmes);
    char bad = ' ';
    if (!yes_no(cstp, csow, numcs, bad)) return stop("XQRXT1", errmes, "E-Unexpected CSOW");
    texts(u, "CSSM", cssmch, errmes);
    texts(u, "CSTP", cstp, errmes);
    texts(u, "CSAS", csas, errmes);
    texts(u, "CSVT", csvpqtype, errmes);
    ints(u, "CSCL", cschlen, errmes);
    texts(u, "CSNU", csnud, errmes);
    ints(u, "CSMD", csmpdm, errmes);
    ints(u, "CSMC", csmpcd, errmes);
    texts(u, "CSIU", csiufm, errmes);
    ints(u, "CSDI", csdif, errmes);
    texts(u, "CSLB", cslb, errmes);
    ints(u, "CSRP", csvrp, errmes);
    if (!range_list_count(u, errmes)) return;
    texts(u, "CSRT", csvrst, errmes);
    // A coefficient's restrictions begin at its position in the range list (negative for two).
    for (std::int32_t c = 1; c <= numcs; ++c)
      if (!IndexCheck(errmes).in("CSRP", c, std::abs(std::int64_t{csvrp(c)}), 0, tpcsvr)) return;
    numucs = axt_read::int1(u, "NUCS", errmes);
    texts(u, "CSPI", cspostsim, errmes);
    texts(u, "CSMT", csmptp, errmes);
  }

  if (numst > 0) {
    texts(u, "STNM", stnam, errmes);
    ints(u, "SZUB", stszub, errmes);
    ints(u, "ELAD", stadd, errmes);
    texts(u, "STLB", stlb, errmes);
    texts(u, "STEH", stelhd, errmes);
    ints(u, "STEF", stelfn, errmes);
    texts(u, "ELST", stelst, errmes);
    texts(u, "STTP", sttp, errmes);
    ints(u, "STIS", stiscn, errmes);
    ints(u, "STIE", stiecn, errmes);
    ints(u, "STSI", stisin, errmes);
    ints(u, "STEI", stiein, errmes);
    texts(u, "STTM", stistm, errmes);
    ints(u, "STZC", stszcn, errmes);
    texts(u, "STZS", stszst, errmes);
    texts(u, "STPS", stpostsim, errmes);
    // A set of fixed size takes its size bound as its size: never below 0.
    for (std::int32_t i = 1; i <= numst; ++i)
      if (stszst(i) == std::string_view("f") &&
          !file_counts::FileCount("SZUB", stszub(i))
               .at_most({"XQRXT1", "Auxiliary Table file", u}, file_counts::int_most, errmes))
        return;
  }
  for (std::int32_t i = numst + 1; i <= mmnst; ++i) stpostsim(i) = "?";
  xqbas1::xqrdsetexpinfo(numst, u, errmes);
  xqbas1::xqasetexpstack(xqdebg::debg[211] != 0, errmes);

  ints(u, "SSLS", ssltsn, errmes);
  ints(u, "SSBS", ssbgsn, errmes);
  ints(u, "SSEF", ssenfn, errmes);
  texts(u, "SSEH", ssenhd, errmes);
  texts(u, "SSPS", sspostsim, errmes);
  texts(u, "SSTP", sstp, errmes);
  for (std::int32_t k = numss + 1; k <= mmnss; ++k) {
    sspostsim(k) = "?";
    ssenhd(k).clear();
    ssenfn(k) = 0;
  }

  if (numfl > 0) {
    texts(u, "FLSM", flstat, errmes);
    for (std::int32_t i = 1; i <= numfl; ++i) flsm(i) = flstat(i) == std::string_view("y");
    texts(u, "FLTP", fltyp, errmes);
    texts(u, "FLST", flstat, errmes);
    texts(u, "FLFM", flfm, errmes);
    texts(u, "FLLN", fllnam, errmes);
    texts(u, "FLAN", flanam, errmes);
    texts(u, "FLTO", fltoo, errmes);
    texts(u, "FLSP", flspsp, errmes);
  }
  texts(u, "FLUS", fludst, errmes);

  if (numrd > 0) {
    ints(u, "RDFN", rdfln, errmes);
    matrix(u, "RDAG", rdarg, errmes);
    matrix(u, "RDEI", rdseteltisin, errmes);
    texts(u, "RDIN", rdinit, errmes);
    texts(u, "RDHD", rdhd, errmes);
    texts(u, "RDTP", rdtp, errmes);
    texts(u, "RDLN", rdlnm, errmes);
    texts(u, "RDIH", rdifheaderexists, errmes);
    // The coefficient of each READ: the first of its statement's part of csrig.
    if (numig > 0) {
      std::int32_t k = 0, start = 1;
      for (std::int32_t ig = 1; ig <= numig; ++ig) {
        if (igtp(ig) == std::string_view("rd")) {
          ++k;
          if (k > numrd) {
            kq_output::kq_to_out('t', 0, "\\\\n %% The Auxiliary Table file has more READ statements than its ",
                                 "count ", std::to_string(numrd), ".");
            return stop("XQRXT1", errmes, "E-Too many READs on AXT file");
          }
          if (ncsrig(ig) < 1 || start > tcsrig) {
            kq_output::kq_to_out('t', 0, "\\\\n %% READ statement ", std::to_string(k), " (statement ",
                                 std::to_string(ig), ") on the Auxiliary Table file reads no coefficient.");
            return stop("XQRXT1", errmes, "E-READ without coefficient on AXT file");
          }
          rdcsn(k) = csrig(start);
        }
        start += std::max(ncsrig(ig), 0);
      }
    }
  }

  if (numtr > 0) {
    ints(u, "TRF1", trfln1, errmes);
    ints(u, "TRF2", trfln2, errmes);
    texts(u, "TRHD", trhd, errmes);
    texts(u, "TRIH", trifheaderexists, errmes);
  }

  if (numwr > 0) {
    ints(u, "WRFN", wrfln, errmes);
    texts(u, "WRHD", wrhd, errmes);
    texts(u, "WRVL", wrvltp, errmes);
    texts(u, "WRLN", wrln, errmes);
    texts(u, "WRLB", wrlb, errmes);
    matrix(u, "WRAG", wrarg, errmes);
    matrix(u, "WREI", wrseteltisin, errmes);
    ints(u, "WRCN", wrcsn, errmes);
    texts(u, "WRTB", wrtabletype, errmes);
    ints(u, "WRTN", numcvwritetable, errmes);
    std::int64_t tot = 0;
    for (std::int32_t w = 1; w <= numwr; ++w)
      if (wrtabletype(w) != std::string_view("n")) tot += numcvwritetable(w);
    if (tot < 0 || tot > dimcvwritetable) {
      kq_output::kq_to_out('t', 0, "\\\\n %% The write tables on the Auxiliary Table file hold ", std::to_string(tot),
                           " entries:\\\\n  at most ", std::to_string(dimcvwritetable), " are allowed.");
      return stop("XQRXT1", errmes, "E-Index out of range on AXT file");
    }
    totcvwritetable = static_cast<std::int32_t>(tot);
    ints(u, "WRCV", std::span<std::int32_t>(cvwritetable.data(), static_cast<std::size_t>(totcvwritetable)),
         errmes);
    texts(u, "WRVR", wrtp, errmes);
    char bad = ' ';
    if (!yes_no(wrtp, wrvar, numwr, bad))
      return stop("XQRXT1", errmes, cat_text("E-Unexpected WRTP value: ", std::string(1, bad)));
    texts(u, "WRTP", wrtp, errmes);
    texts(u, "WRMT", wrmaptp, errmes);
  } else {
    totcvwritetable = 0;
  }

  if (numds > 0) {
    texts(u, "DSLB", dslb, errmes);
    matrix(u, "DSAG", dsarg, errmes);
    matrix(u, "DSEI", dsseteltisin, errmes);
    ints(u, "DSCN", dscsn, errmes);
  }

  check_first_tables(errmes);
}

void check_mapping_sets(ErrorText& errmes) {
  using namespace jqxqcom1;
  IndexCheck c(errmes);
  if (!c.all("MFDM", mfdomain, nummf, 1, numst)) return;
  c.all("MFCD", mfcodomain, nummf, 1, numst);
}

// ---------------------------------------------------------------------------------------------
void xqrxt2(std::int32_t axtun, std::string_view, bool pgdoeq, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRXT2");
  using namespace jqxqcom1;
  axt_read::EchoOff quiet;
  const std::int32_t u = axtun;
  if (pgdoeq) {
    if (numvc >= 1) {
      texts(u, "VCNM", vcnam, errmes);
      texts(u, "VCST", vcstat, errmes);
      ints(u, "VNIN", vcnind, errmes);
      if (!IndexCheck(errmes).lengths("VNIN", vcnind, numvc, 7, nvcstn)) return;
      pointers(vcstnp, vcnind, numvc);
      ints(u, "VSTN", vcstn, errmes);
      texts(u, "VCPG", vcpgch, errmes);
      texts(u, "VCLB", vclb, errmes);
      ints(u, "NCSV", ncsmvc, errmes);
      ints(u, "CSMV", csmvc, errmes);
      ints(u, "VCLV", vclev, errmes);
      // The coefficient of each variable's levels, -1 for a constant level, 0 for none.
      if (!IndexCheck(errmes).all("VCLV", vclev, numvc, 0, numcs, {-1})) return;
      texts(u, "VCLC", vclevc, errmes);
      texts(u, "VCVT", vcvpqtype, errmes);
      ints(u, "VCBE", vcbseq, errmes);
      texts(u, "VCTP", vctp, errmes);
      texts(u, "VCHO", vchasios, errmes);
      texts(u, "CVTP", vqinc1::cvctp, errmes);
      texts(u, "BVTP", vqinc1::bvctp, errmes);
    }
    // The statement file's counts of condensed variables, and of condensed and backsolved ones,
    // against the variables' statuses here.
    std::int32_t kcvc = 0, kbvc = 0;
    for (std::int32_t i = 1; i <= numvc; ++i) {
      if (vcstat(i) == std::string_view("b")) ++kbvc;
      if (vcstat(i) != std::string_view("c")) continue;
      ++kcvc;
      ++kbvc;
      if (kcvc <= vqinc1::cvcvpqtype.size()) vqinc1::cvcvpqtype(kcvc) = vcvpqtype(i);
    }
    if (kcvc != vqinc1::numcvc) {
      kq_output::kq_to_out('t', 0, " [KCVC=", std::to_string(kcvc), ", NUMCVC=", std::to_string(vqinc1::numcvc),
                           ".]");
      if (!file_counts::FileCount("NUMCVC", vqinc1::numcvc).equal_to({"XQRXT2", "Auxiliary Statement file", 0}, kcvc,
                                                                     errmes))
        return;
    }
    if (!statement_count_agrees("NUMBVC", vqinc1::numbvc, kbvc, "variables of status \"b\" or \"c\"", errmes))
      return;
    if (!statement_count_agrees("NUMEQ", numeq, table_entries(u, "EQNM", numeq, errmes), "equations (header 'EQNM')",
                                errmes))
      return;
    if (numeq > 0) {
      texts(u, "EQNM", eqnam, errmes);
      texts(u, "EQLB", eqlb, errmes);
      texts(u, "EQST", eqstat, errmes);
      ints(u, "ENIN", eqnind, errmes);
      if (!IndexCheck(errmes).lengths("ENIN", eqnind, numeq, 7, neqstn)) return;
      pointers(eqstnp, eqnind, numeq);
      ints(u, "ESTN", eqstn, errmes);
      texts(u, "EQPG", eqpgch, errmes);
      ints(u, "ENSB", eqnsubmat, errmes);
      // Each submatrix has three entries of the occurrence information.
      if (!IndexCheck(errmes).lengths("ENSB", eqnsubmat, numeq, topeqoccinfo / 3, topeqoccinfo / 3)) return;
      ints(u, "EOIN", eqoccinfo, errmes);
      ints(u, "VOIN", vcoccinfo, errmes);
      ints(u, "VOSI", vcoccsinfo, errmes);
      numceq = 0;
      for (std::int32_t e = 1; e <= numeq; ++e)
        if (eqstat(e) == std::string_view("c")) ++numceq;
      fresh(ceqnam, numceq, FixedText<20>());
      std::int32_t k = 0;
      for (std::int32_t e = 1; e <= numeq; ++e)
        if (eqstat(e) == std::string_view("c")) ceqnam(++k) = eqnam(e);
      ceqrinfo.allocate(std::max(numceq, 1), std::max(vqinc1::numcvc, 1));
      for (std::int64_t p = 0; p < ceqrinfo.size(); ++p) ceqrinfo.data()[p] = -1.0f;
    }
  }
  if (!statement_count_agrees("NUMCP", vqcomp::numcp, table_entries(u, "CPCH", vqcomp::numcp, errmes),
                              "complementarities (header 'CPCH')", errmes))
    return;
  matrix(u, "CPIN", vqcomp::cpint, errmes);
  texts(u, "CPCH", vqcomp::cpchar, errmes);
  // Only the tables read here are checked: without equations the variable tables stay unread.
  if (pgdoeq) check_variable_tables(errmes);
}

// ---------------------------------------------------------------------------------------------
void xqrfe(std::int32_t axtun, std::int32_t mmnst, std::int32_t numst, const FArray<FixedText<1>, 1>& stelst,
           FArray<std::int32_t, 1>& elad, const FArray<std::int32_t, 1>& szub, std::int32_t& el2un,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRFE");
  (void)mmnst;
  // The listed sets' elements come from STEL and LSTL: a sum of the size bounds past what they hold
  // would size the element lists and the element file from a damaged count.
  std::int64_t n = 0;
  for (std::int32_t i = 1; i <= numst; ++i)
    if (stelst(i) == std::string_view("f")) n += std::max(szub(i), 0);
  if (n > 0) {
    std::int32_t held = 0, longs_held = 0;
    hahmd0(axtun, "STEL", held, errmes);
    hahmd0(axtun, "LSTL", longs_held, errmes);
    if (!file_counts::fits("XQRFE", "Auxiliary Table file", axtun, "SZUB", n, std::min(held, longs_held), errmes))
      return;
  }
  kquni2("new", el2un, "EL2UN ", errmes);
  FixedText<512> name;
  const std::string_view cmd = kqbas1_variables::cmdfil.trimmed();
  bool from_cmd = false;
  if (!cmd.empty()) {
    std::string root(cmd);
    const std::size_t dot = root.find_last_of('.');
    const std::size_t sep = root.find_last_of("/\\");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) root.resize(dot);
    // A file of that name belongs to another run of the Command file, or was left by a killed one:
    // this run takes a free temporary name instead of stopping on it.
    from_cmd = !platform::file_exists(root + ".el2");
    if (from_cmd) name = root + ".el2";
  }
  if (!from_cmd) kqtmpn(".el2", text_out(name), errmes);
  bool ok = false;
  kqsefo(false, errmes);
  opdpfn(el2un, name.trimmed(), "new", "unformatted", 52, 0, 0, ok, errmes);
  if (!ok && from_cmd) {  // another run took the name just now
    kqtmpn(".el2", text_out(name), errmes);
    opdpfn(el2un, name.trimmed(), "new", "unformatted", 52, 0, 0, ok, errmes);
  }
  kqsefo(true, errmes);
  if (!ok) return stop("XQRFE", errmes, "E-EL2UN not open");
  // Removed by xqtem; a run ended before then (a signal, a stop) removes it with its work files.
  termination_types::register_work_file(name.trimmed());

  ints(axtun, "ELAD", elad, errmes);
  FArray<FixedText<12>, 1> names(std::max<std::int64_t>(n, 1));
  FArray<FixedText<40>, 1> longs(std::max<std::int64_t>(n, 1));
  if (n > 0) {
    texts(axtun, "STEL", TextArraySpan(names.data()->data(), 12, n), errmes);
    texts(axtun, "LSTL", TextArraySpan(longs.data()->data(), 40, n), errmes);
  }
  vqinc1::tpstel = static_cast<std::int32_t>(n);
  // The listed sets' elements must lie within the N records of the list, which are all there is.
  IndexCheck check(errmes);
  for (std::int32_t i = 1; i <= numst; ++i)
    if (stelst(i) == std::string_view("f") && szub(i) > 0 && !check.in("ELAD", i, elad(i), 1, n - szub(i) + 1))
      return;
  // No two names of a listed set are the same, case ignored: the subsets and set expressions that
  // hash the names would meet such a pair later.
  for (std::int32_t i = 1; i <= numst; ++i) {
    if (stelst(i) != std::string_view("f") || szub(i) < 2) continue;
    bool isdup = false;
    std::int32_t i1 = 0, i2 = 0;
    kqcda("first", szub(i), TextArrayView(names(elad(i)).data(), 12, szub(i)), 12, true, isdup, i1, i2, errmes);
    if (!isdup) continue;
    kq_output::kq_to_out('t', 0, "\\\\n %% Elements ", std::to_string(i1), " and ", std::to_string(i2), " of set '",
                         jqxqcom1::stnam(i).trimmed(), "' on the Auxiliary Table file are the same '",
                         names(elad(i) + i1 - 1).trimmed(), "' (ignoring case).");
    return stop("XQRFE", errmes, cat_text("E-Found duplicate elements in set ", jqxqcom1::stnam(i).view()));
  }
  // Each set's records are written from the same records of the list; never past record N.
  for (std::int32_t i = 1; i <= numst; ++i) {
    if (elad(i) <= 0 || szub(i) <= 0) continue;
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(elad(i)) + szub(i) - 1, n);
    for (std::int64_t r = elad(i); r <= last; ++r)
      har_hooks::jqptrc(el2un, static_cast<std::int32_t>(r), cat_text(names(r).view(), longs(r).view()), errmes);
  }
}

void xqtem(std::int32_t mmnst, std::int32_t numst, const FArray<FixedText<1>, 1>& stelst,
           const FArray<std::int32_t, 1>& elad, const FArray<std::int32_t, 1>& szub, std::int32_t el2un,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTEM");
  (void)mmnst;
  vqinc3::allel("p", vqinc1::tpstel, errmes);
  std::array<char, 52> rec{};
  auto take = [&](std::int64_t k) {
    har_hooks::jqgtrc(el2un, static_cast<std::int32_t>(k), std::span<char>(rec), errmes);
    vqinc3::stel(k) = std::string_view(rec.data(), 12);
    vqinc3::longstel(k) = std::string_view(rec.data() + 12, 40);
  };
  if (vqinc1::dopre && vqinc1::runtel) {
    for (std::int64_t k = 1; k <= vqinc1::tpstel; ++k) take(k);
  } else {
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (stelst(i) != std::string_view("f")) continue;
      const std::int32_t last = elad(i) + szub(i) - 1;
      incpar(last, vqinc3::mmel, "MMEL", errmes);
      for (std::int64_t k = elad(i); k <= last; ++k) take(k);
    }
  }
  const std::string name = fio::inquire_unit(el2un).name;
  clfile(el2un, "delete", errmes);
  termination_types::unregister_work_file(name);
}

// ---------------------------------------------------------------------------------------------
void xqrlut(std::int32_t, std::int32_t numrd, const FArray<FixedText<1>, 1>& rdtxor,
            const FArray<std::int32_t, 1>& rdfln, const FArray<std::int32_t, 1>& rddrls, std::int32_t,
            std::int32_t numfl, FArray<std::int32_t, 1>& flrls, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRLUT");
  for (std::int32_t i = 1; i <= numrd; ++i) {
    if (rdtxor(i) != std::string_view("s")) continue;
    const std::int32_t f = rdfln(i);
    if (f < 1 || f > numfl) return stop("XQRLUT", errmes, "E-FLNO out of range", termination::prog_err_id);
    flrls(f) = std::max(flrls(f), rddrls(i));
  }
  for (std::int32_t f = 1; f <= numfl; ++f)
    if (flrls(f) > 0) flrls(f) = 16 * flrls(f) + 1;
}
