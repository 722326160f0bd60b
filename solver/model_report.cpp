// The coefficient storage plan, the condensed matrix's sizes with their limits, and the MODEL REPORT.
#include "solver/model_report.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "solver/organiser_records.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/psimmod2.hpp"
#include "tables/table_alloc.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Plans storage and sizes before the run. xqapr1 adds up the elements of the coefficients of one
// part of the run, simulation or post-simulation, places the string-valued ones and sizes the
// mapping-values store. xqapr2 gives the variables their dimensions and strides, derives the rows,
// columns and component counts of the condensed matrix, tests them and prints the report; kqrpsize
// turns a count into a short text. Both planners read set sizes from the shared model tables, so
// these must be filled first. In xqapr2 the sums run twice, in 4 bytes and as doubles, so that an
// overflow is noticed.
constexpr std::int64_t int4_max = std::numeric_limits<std::int32_t>::max();

void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  // The text goes into errmes before the stop, and callers return straight after it, so no later
  // step works on a half-made plan if error_stop comes back.
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

// The largest default integer, as text and as a number.
std::int32_t max_int(std::string_view routine, ErrorText& errmes) {
  const std::string_view text = machine_facts::kqbnfc("max int");
  bool isint = false;
  std::int32_t m = 0;
  kqctip(text, isint, m, errmes);
  if (!isint) stop(routine, "E-Expect integer from max int call", errmes);
  return m;
}

// "\n %% It seems that there are more than M" + what, the manual reference, then the stop.
void limit_stop(std::string_view routine, std::int32_t m, std::string_view what, std::string_view text,
                ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n %% It seems that there are more than ", decimal_text(m), what);
  base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", errmes);
  stop(routine, text, errmes, termination::user_err_id);
}

// A plan total that sizes a 4-byte array: past the largest 4-byte integer the array cannot be held.
std::int32_t int4_total(std::int64_t total, std::string_view desc, ErrorText& errmes) {
  if (total <= int4_max) return static_cast<std::int32_t>(total);
  kq_output::kq_to_out('t', 0, "\\\\n %% It seems that the array for ", desc, " has size\\\\n   larger than ",
                       decimal_text(int4_max), ". At present KESTRAL does not allow such arrays.");
  base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", errmes);
  stop("XQAPR1", "E-One array too large", errmes, termination::user_err_id);
  return 0;
}

// A count is too large when its 4-byte sum went negative or its double twin exceeds M x 1.01 (single).
bool too_large(std::int32_t n4, double n8, std::int32_t m) {
  // Example with M = 2147483647: 3,000,000,000 rows wrap to -1,294,967,296 and fail the sign test,
  // while 5,000,000,000 wrap to a plausible 705,032,704 and only the double shows the excess.
  // Counts between M and 1.01 M wrap to negative values, so the tolerance leaves no gap.
  return n4 < 0 || n8 > static_cast<double>(static_cast<float>(m) * 1.01F);
}
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined and could
  // not be tested for afterwards by too_large.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int64_t rounded(float x) { return static_cast<std::int64_t>(std::lround(x)); }
std::string whole(std::int64_t n) { return decimal_text(n); }

}  // namespace

void model_report_reset_for_tests() {}

void xqapr1(bool prelim, bool& didpre, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQAPR1");
  using namespace jqxqcom1;
  max_int("XQAPR1", errmes);
  didpre = true;
  // 64-bit running totals of the selected plan.
  std::int64_t reals = 0, ints = 0, chars = 0;
  double realsd = 0.0, intsd = 0.0;
  const char flag = prelim ? 'n' : 'y';
  for (std::int32_t c = 1; c <= numcs; ++c) {
    // One call handles one part: 'n' selects the coefficients of the simulation, 'y' those of the
    // post-simulation, so a full plan needs a call for each.
    if (cspostsim(c)(1) != flag) continue;
    // csstnp(c) is the 1-based place of the coefficient's first index set in csstn, hence the - 1;
    // a coefficient without indices skips the loop.
    for (std::int32_t j = 1; j <= csnind(c); ++j) csdim(c, j) = ssz(csstn(csstnp(c) + j - 1));
    std::int64_t n = 0;
    xqcvsizi8("cs", c, n, errmes);
    switch (cstp(c)(1)) {
      case 'r':
        reals += n;
        realsd += static_cast<double>(n);
        break;
      case 'i':
        ints += n;
        intsd += static_cast<double>(n);
        break;
      case 's':
        // The start is taken before the size is added: string coefficients of 12 and 30 elements
        // start at 1 and 13 and leave chars at 42.
        cschwkst(c) = int4_total(chars + 1, "string-valued coefficients", errmes);
        chars += n;
        break;
      default:
        return stop("XQAPR1", cat_text("E-Unexpected CSTP: ", cstp(c).view().substr(0, 1)), errmes);
    }
  }
  if (prelim) {
    vqinc1::tprcm = reals;
    vqinc1::tpicm = int4_total(ints, "integer coefficients", errmes);
    vqinc4::tprcmdouble = realsd;
    vqinc4::tpicmdouble = intsd;
    vqinc4::tpchcsmem = chars;
  } else {
    psimmod2::tprcmps = int4_total(reals, "post-simulation real coefficients", errmes);
    psimmod2::tpicmps = int4_total(ints, "post-simulation integer coefficients", errmes);
    psimmod2::tprcmpsdouble = realsd;
    psimmod2::tpicmpsdouble = intsd;
    psimmod2::tpchcsmemps = chars;
  }
  // The entry one past the last subset marks where the last map ends, so ssmpst needs room for
  // numss + 1 entries.
  ssmpst(numss + 1) = vqinc6::nssmp + 1;
  if (prelim) {
    // The preliminary call expects a store from earlier and frees it, since the size found below
    // replaces the old one.
    if (!mfvaluesarray.allocated()) return table_alloc::report_dealloc_failure("XQAPR1", errmes);
    mfvaluesarray.deallocate();
    dimmfvaluesarray = 0;
  } else if (!psimmod1::postsimpass1) {
    // Outside the first post-simulation pass the mapping store is left as it stands, though the
    // totals above are already set.
    return;
  }
  // Size of the mapping-values store: the domain sizes of the mappings this program needs.
  std::int64_t size = 0;
  for (std::int32_t k = 1; k <= numig; ++k) {
    if (!(igtp(k) == "mf")) continue;
    const std::int32_t m = igtbn(k);
    if (m < 1 || m > nummf) return stop("XQAPR1", "E-Unexpected IGTBN of a mapping statement", errmes);
    if (mfneededforxqorvq(m)(1) != 't') continue;
    // A simulation plan skips post-simulation statements; the post-simulation plan counts mapping
    // statements of both kinds.
    if (prelim && igpostsim(k)(1) != 'n') continue;
    const std::int32_t d = mfdomain(m);
    if (d < 1 || d > numst) return stop("XQAPR1", "E-Unexpected MFDOMAIN of a mapping", errmes);
    // Each statement adds its mapping's domain size: domains of 10 and 25 elements need 35
    // entries, and a mapping with two statements is counted twice.
    size += ssz(d);
  }
  if (jqxqcom1::haveconvertediinstosums) size = 1;  // mappings already turned into sums: one entry
  const std::int32_t size4 = int4_total(size, "mapping values", errmes);
  if (prelim) {
    xqallmfval("p", size4, errmes);
    topmfvaluesarray = 0;
    mfvaluesarray.fill(-1);
    if (mfskippos.allocated()) mfskippos.fill(-1);
    // Without mappings there is nothing to wait for, so the flag is true from the start.
    mfalldonefstpas = nummf == 0;
  } else {
    xqallmfval("d", size4, errmes);
  }
}

void xqapr2(std::string_view, bool doeq, bool pgdsim, std::int32_t& xmnrow, std::int32_t& xmncol,
            std::int32_t& xmcomp, double& xmnrowdouble, double& xmncoldouble, double& xmcompdouble,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQAPR2");
  using namespace jqxqcom1;
  const std::int32_t m = max_int("XQAPR2", errmes);
  if (!doeq) {
    xmnrow = xmncol = xmcomp = 0;
    xmnrowdouble = xmncoldouble = xmcompdouble = 0.0;
    return;
  }
  auto status = [](std::int32_t v) { return vcstat(v)(1); };
  auto size_of = [&](std::int32_t v) {
    std::int32_t n = 0;
    xqcvsiz("vc", v, n, errmes);
    return n;
  };
  // 3. Dimensions and strides of every variable; the held variables must fit.
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::int32_t na = vcnind(v);
    // All seven dimensions are set, those beyond the variable's own to 1, so a product over seven
    // stays right.
    for (std::int32_t j = 1; j <= 7; ++j) vcdim(v, j) = j <= na ? ssz(vcstn(vcstnp(v) + j - 1)) : 1;
    vcmult(v, 1) = 1;
    // Strides with the first index running fastest: dimensions 3, 4, 5 give 1, 3, 12, so element
    // (2, 3, 1) lies 1 + 6 = 7 places after the first. Strides past the last dimension are not set
    // here.
    for (std::int32_t j = 2; j <= std::min(na, 7); ++j) vcmult(v, j) = vcdim(v, j - 1) * vcmult(v, j - 1);
    const char s = status(v);
    if (s == 'c' || s == 'b' || s == 'B') size_of(v);
  }
  // 4. Rows.
  std::int32_t rows = 0;
  double rowsd = 0.0;
  for (std::int32_t q = 1; q <= numeq; ++q) {
    if (eqstat(q)(1) != 'c') continue;
    // A block without indices counts as one equation; a block over sets of 3 and 4 elements gives
    // 12 rows.
    std::int32_t p = 1;
    double pd = 1.0;
    for (std::int32_t j = 1; j <= eqnind(q); ++j) {
      const std::int32_t s = ssz(eqstn(eqstnp(q) + j - 1));
      p = wrap_mul(p, s);
      pd *= static_cast<double>(s);
    }
    rows = wrap_add(rows, p);
    rowsd += pd;
  }
  // The results are handed back before the test, so the caller has them even when the limit is
  // exceeded.
  xmnrow = rows;
  xmnrowdouble = rowsd;
  if (too_large(rows, rowsd, m))
    return limit_stop("XQAPR2", m, " rows \\\\n     in the Equations Matrix.\\\\n    At present KESTRAL does not allow this.",
                      "E-Too many rows", errmes);
  // 5. Columns.
  std::int32_t cols = 0;
  double colsd = 0.0;
  for (std::int32_t v = 1; v <= numvc; ++v)
    if (status(v) == 'c') {
      const std::int32_t n = size_of(v);
      cols = wrap_add(cols, n);
      colsd += n;
    }
  xmncol = cols;
  xmncoldouble = colsd;
  if (too_large(cols, colsd, m))
    return limit_stop("XQAPR2", m,
                      " columns \\\\n     in the Equations Matrix.\\\\n    At present KESTRAL does not allow this.",
                      "E-Too many columns", errmes);
  // 6. The simulation's component counts.
  if (pgdsim) {
    // a counts condensed and backsolved components, t adds the 'B' variables, and e starts from
    // the rows and adds the backsolved ones. With 90 rows, 90 columns, 30 backsolved and 5 'B'
    // components, a is 120, t is 125 and e is 120.
    std::int32_t a = 0, t = 0, e = rows;
    double ad = 0.0, td = 0.0, ed = rowsd;
    for (std::int32_t v = 1; v <= numvc; ++v) {
      const char s = status(v);
      if (s != 'c' && s != 'b' && s != 'B') continue;
      const std::int32_t n = size_of(v);
      if (s != 'B') {
        a = wrap_add(a, n);
        ad += n;
      }
      t = wrap_add(t, n);
      td += n;
      if (s == 'b') {
        e = wrap_add(e, n);
        ed += n;
      }
    }
    if (too_large(a, ad, m))
      return limit_stop("XQAPR2", m,
                        " total\\\\n     components in all condensed+backsolved variables.\\\\n    At present KESTRAL does "
                        "not allow this.",
                        "E-Too many condensed+backsolved components", errmes);
    if (too_large(t, td, m))
      return limit_stop("XQAPR2", m,
                        " total\\\\n     components in all variables in the simulation.\\\\n    At present KESTRAL does not "
                        "allow this.",
                        "E-Too many components of simulation variables", errmes);
    if (too_large(e, ed, m))
      return limit_stop("XQAPR2", m,
                        " components \\\\n     of endogenous (including backsolved) variables.\\\\n    At present "
                        "KESTRAL does not allow this.",
                        "E-Too many endog+backsolved components", errmes);
  }
  // 7. The largest condensed or backsolved variable.
  xmcomp = 1;
  // Starting at 1 keeps the result at least 1 when no variable is condensed or backsolved.
  xmcompdouble = 1.0;
  for (std::int32_t v = 1; v <= numvc; ++v)
    if (status(v) == 'c' || status(v) == 'b') {
      const std::int32_t n = size_of(v);
      xmcomp = std::max(xmcomp, n);
      xmcompdouble = std::max(xmcompdouble, static_cast<double>(n));
    }
  // 8. Counts of the report, components summed in single precision.
  std::int32_t nceq = 0, ncvc = 0, nb = 0, ns = 0, no = 0;
  float cb = 0.0F, cs = 0.0F, co = 0.0F;
  for (std::int32_t q = 1; q <= numeq; ++q)
    if (eqstat(q)(1) == 'c') ++nceq;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char s = status(v);
    if (s == 'c') {
      ++ncvc;
    } else if (s == 'b') {
      ++nb;
      cb += static_cast<float>(size_of(v));
    } else if (s == 's' || s == 'B') {
      // 'B' variables count as substituted here, although the simulation totals above include
      // them.
      ++ns;
      // Substituted and omitted variables need not fit a 4-byte size, so they are measured in 8
      // bytes.
      std::int64_t n = 0;
      xqcvsizi8("vc", v, n, errmes);
      cs += static_cast<float>(n);
    } else if (s == 'o') {
      ++no;
      std::int64_t n = 0;
      xqcvsizi8("vc", v, n, errmes);
      co += static_cast<float>(n);
    }
  }
  // Condensation is undone by adding back what it removed: 90 columns with 30 backsolved, 5
  // substituted and 10 omitted components come from 135.
  const float ucomp = ((static_cast<float>(xmncoldouble) + cb) + cs) + co;
  // Each backsolved or substituted component used up one equation, while an omitted one used none,
  // so co is left out: 90 + 30 + 5 = 125. Above 16,777,216 single precision no longer holds every
  // whole number, so the printed totals may be rounded.
  const float ueqs = (static_cast<float>(xmnrowdouble) + cb) + cs;
  // 10. The report.
  auto say = [](const std::string& s) { kq_output::kq_to_out('t', 0, s); };
  say("\\\\n ------- MODEL REPORT ------");
  say(" The un-condensed model contains:");
  say(cat_text("     ", whole(numvc), " variables comprising ", whole(rounded(ucomp)), " components\\\\n and ",
               whole(numeq), " equation blocks comprising ", whole(rounded(ueqs)), " separate equations."));
  say(cat_text("\\\\n     ", whole(nb), " variables (comprising ", whole(rounded(cb)),
               " components) will be backsolved for."));
  say(cat_text("     ", whole(ns), " variables (comprising ", whole(rounded(cs)), " components) were substituted out."));
  say(cat_text("     ", whole(no), " variables (comprising ", whole(rounded(co)), " components) were omitted."));
  say("\\\\n So the condensed model contains:");
  say(cat_text("     ", whole(ncvc), " variables comprising ", whole(std::llround(xmncoldouble)),
               " components\\\\n and ", whole(nceq), " equation blocks comprising ", whole(std::llround(xmnrowdouble)),
               " separate equations."));
  say(" ------- END OF MODEL REPORT ------\\\\n");
}

void kqrpsize(float inputreal, std::span<char> outputstring, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRPSIZE");
  if (inputreal < 0.0F) return stop("KQRPSIZE", "E-Expect InputReal to be positive", errmes);
  std::string text;
  bool word = true;
  // Values are cut, not rounded: 9999 stays "9999", 12,900 becomes "12 thousand" and 9,999,999
  // becomes "9999 thousand".
  if (inputreal < 10000.0F) {
    text = decimal_text(static_cast<std::int64_t>(inputreal));
    word = false;
  } else if (inputreal < 10000000.0F) {
    text = cat_text(decimal_text(static_cast<std::int64_t>(inputreal / 1000.0F)), " thousand");
  } else {
    text = cat_text(decimal_text(static_cast<std::int64_t>(inputreal / 1000000.0F)), " million");
  }
  // Digits alone leave at least one blank; digits with a word may fill the text exactly.
  if (word ? text.size() > outputstring.size() : text.size() >= outputstring.size())
    return stop("KQRPSIZE", "E-OutputString too short", errmes);
  // Written only after the length test, so an outputstring that is too short is left unchanged.
  std::fill(outputstring.begin(), outputstring.end(), ' ');
  std::copy(text.begin(), text.end(), outputstring.begin());
}
