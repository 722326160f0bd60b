// The homogeneity simulation check: expected results, component metrics, the LOG report and the
// report file of one value per variable component.
#include "solver/homogeneity_simulation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/kq_sort.hpp"
#include "base/core/farray.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "cmf/option_records.hpp"
#include "har/array_writers.hpp"
#include "har/new_file_close.hpp"
#include "solver/homogeneity_report.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"

namespace {

// A leading marker such as the one in "\\\\n" reaches kq_to_out as two backslashes and an n, not
// as a newline character.
void say(std::string_view line) { kq_output::kq_to_out('t', 0, line); }

// Stands in the expected results for a component without a prediction: an untyped variable, or a
// change variable that takes the shock but has no usable level. isknown and has_detail_header
// leave both kinds out, so the metric computed from this value is not reported.
constexpr float no_expected = 999999.0F;

// Cuts text to n characters or fills it with blanks up to n. With n = 12, "SimResult" gets three
// trailing blanks. Element names and the long names of headers pass through here so that they have
// a fixed width.
std::string padded(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}

// The size of a component's metric for the failing test and the ranking: a metric that is not a
// number (a NaN result) fails and ranks above every other.
float rank(float metric) { return std::isnan(metric) ? homogeneity_report::nan_metric : std::abs(metric); }

// The same test decides in every pass of xqthsim which variables own a stretch of the component
// arrays. Changing it in one place only would shift the offsets of all later variables.
bool in_system(std::int32_t v) { return jqxqcom1::vcstat(v) == "b" || jqxqcom1::vcstat(v) == "c"; }

// The shock value applies to the variable's type under the simulation.
bool takes_shock(char type, bool real) { return type == 'v' || (type == 'p' && !real) || (type == 'q' && real); }

// The pre-simulation levels in vqinc5::prelev: one value per component of every in-system variable
// with an ORIG_LEVEL (a coefficient or a constant), in variable order, as the levels results store
// them. A run without levels results (one that starts from an existing Equations file) has none.
bool prelev_filled() {
  using namespace jqxqcom1;
  // The sum is kept in 64 bits so that the component counts of many variables cannot overflow it
  // before the comparison with the array's size.
  std::int64_t needed = 0;
  for (std::int32_t v = 1; v <= numvc; ++v)
    if (in_system(v) && vclev(v) != 0) needed += ncp(v);
  return vqinc5::prelev.allocated() && vqinc5::prelev.size() >= needed;
}

// The ORIG_LEVEL of v as far as this check can use it: a change variable whose level comes from a
// coefficient counts as one without ORIG_LEVEL when the pre-simulation levels are not there.
std::int32_t usable_level(std::int32_t v, bool levels) {
  // Only a positive value, a level taken from a coefficient, depends on prelev. A negative one is
  // a constant whose text is in vclevc, so it is kept even when levels is false.
  const std::int32_t lev = jqxqcom1::vclev(v);
  return lev > 0 && !levels && jqxqcom1::vctp(v) == "c" ? 0 : lev;
}

// A detail header: the variable is in the system, typed, and not a change variable without a level.
bool has_detail_header(std::int32_t v, bool levels) {
  using namespace jqxqcom1;
  // This is stricter than isknown. A change variable without a level whose expected change is zero
  // is judged in the summary, yet gets no detail header.
  return in_system(v) && !(vcvpqtype(v) == "u") && !(vctp(v) == "c" && usable_level(v, levels) == 0);
}

}  // namespace

namespace homocheck {

// The result is signed in the first case and never negative in the second. Expected 0.5 and
// simulated 3 give -2.5, while expected 2 and simulated 2.5 give 0.5 / 2 = 0.25. The absolute
// difference near zero keeps the division away from tiny or zero divisors. A NaN result fails both
// comparisons and comes out as NaN, which rank then handles.
float calcmetric(float expected, float simulated) {
  if (std::abs(expected) < 1.0F || std::abs(simulated) < 1.0F) return expected - simulated;
  return std::abs(expected - simulated) / std::min(std::abs(expected), std::abs(simulated));
}

void outputbadvar(kq_list_str::list_str& badlist, std::int32_t ivar, std::int32_t cmpno, std::int32_t nbad,
                  std::int32_t nvaruat, float maxmetric) {
  using namespace jqxqcom1;
  ErrorText errmes;
  std::string text(128, ' ');
  std::int32_t lchar = 0;
  kqcta2(ivar, cmpno, mmnvc, numvc, vcnam, std::as_const(vcnind).view(), nvcstn, std::as_const(vcstn).view(), mmnst, stelst, std::as_const(ssz).view(),
         std::as_const(stadd).view(), vqinc3::mmel, vqinc3::stel, ",", true, text, lchar, errmes);
  // lchar is held within 0 to 128, the length of the buffer, so the resize only ever cuts the
  // unused tail off the component's text.
  text.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(lchar, 0, 128)));
  kq_list_str::list_str_append(badlist, homogeneity_report::summary_line(text, maxmetric, nbad, nvaruat));
}

// Works in passes over the variables 1 to numvc. Each pass skips variables outside the system and
// moves off by ncp(v) for every other one, reported or not, because allresvec, metrics and
// vqinc5::endsol share this component numbering. The first pass sorts the variables, the second
// builds the expected results, the third finds the worst components, and the last writes the
// detail headers. endsol must hold the simulated results before the call.
void xqthsim(std::int32_t, bool, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQTHSIM");
  const char homo = xqbas1::autohomosimtodo;
  // Any value other than 'r' is handled as the nominal check.
  const bool real = homo == 'r';
  // 1. and 2.
  say("\\\\n");
  say(real ? cat_text(std::string(33, '='), " checking REAL homogeneity sim ", std::string(33, '='))
           : cat_text(std::string(32, '='), " checking NOMINAL homogeneity sim ", std::string(31, '=')));
  homogeneity_report::list_unspecified_variables();
  // 3.
  const bool levels = prelev_filled();
  // Both vectors have one slot more than numvc, so they can be indexed by the variable's number
  // from 1; slot 0 is not used.
  std::vector<bool> haszeroshock(static_cast<std::size_t>(numvc) + 1, false), isknown(haszeroshock);
  std::int32_t ncomp = 0, numknown = 0;
  bool levels_missed = false;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_system(v)) continue;
    ncomp += ncp(v);
    const char type = vcvpqtype(v).view()[0];
    // Noted only for a variable that takes the shock, since a lost level changes nothing where the
    // expected change is zero anyway.
    levels_missed = levels_missed || (takes_shock(type, real) && usable_level(v, levels) != vclev(v));
    // Homogeneity predicts no change for type 'n', for quantities in the nominal check and for
    // prices in the real one.
    haszeroshock[static_cast<std::size_t>(v)] = type == 'n' || (type == 'q' && !real) || (type == 'p' && real);
    // A change variable normally needs a level to turn the one per cent shock into an amount.
    // Where the expected change is zero the level does not matter: a change variable of type 'q'
    // without ORIG_LEVEL is still known in the nominal check.
    isknown[static_cast<std::size_t>(v)] =
        type != 'u' &&
        (!(vctp(v) == "c") || usable_level(v, levels) != 0 || haszeroshock[static_cast<std::size_t>(v)]);
    if (isknown[static_cast<std::size_t>(v)]) ++numknown;
  }
  // Past this point numknown is at least 1, which the arrays and the summary header sized by it
  // rely on.
  if (numknown == 0) {
    say("\\\\n %% No variable has meaningful results on Solution");
    say("  file containing expected homogeneity results, so no point in continuing.");
    errmes = "E-No meaningful \"expected\" results";
    termination::error_stop("XQTHSIM", errmes.view(), termination::user_err_id);
    return;
  }
  if (levels_missed)
    say(" (No pre-simulation levels in this run: a change variable whose ORIG_LEVEL is a coefficient"
        " has no expected result.)");
  // 4.
  FArray<float, 1> allresvec(std::max(ncomp, 1));
  allresvec.fill(no_expected);
  // off counts the components of all variables in the system, lpos only those of variables with an
  // ORIG_LEVEL. The two drift apart at the first variable without one.
  std::int32_t off = 0, lpos = 0;
  bool nolevel_heading = false;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_system(v)) continue;
    const std::int32_t n = ncp(v), lev = usable_level(v, levels);
    const char type = vcvpqtype(v).view()[0];
    if (type != 'u') {
      // Zero is the starting value for every typed variable; only those that take the shock are
      // overwritten below.
      for (std::int32_t i = 1; i <= n; ++i) allresvec(off + i) = 0.0F;
      if (takes_shock(type, real)) {
        if (vctp(v) == "p") {
          // The shock is one per cent, so a percentage-change variable is expected to show 1.
          for (std::int32_t i = 1; i <= n; ++i) allresvec(off + i) = 1.0F;
        } else if (vctp(v) == "c" && lev > 0) {
          // A change variable moves by one per cent of its level: a level of 250 gives 2.5.
          // usable_level returns a positive value for a change variable only when prelev is
          // filled, so this read stays inside the array.
          for (std::int32_t i = 1; i <= n; ++i) allresvec(off + i) = vqinc5::prelev(lpos + i) / 100.0F;
        } else if (vctp(v) == "c" && lev < 0) {
          // A constant level is stored as text, so it is converted once and used for all
          // components of the variable. Text that is not a number stops the check.
          bool ok = false;
          float level = 0.0F;
          kqchtr(vclevc(v).view(), ok, level, errmes);
          if (!ok) {
            errmes = "E-VCLEVC conversion error";
            termination::error_stop("XQTHSIM", errmes.view(), termination::user_err_id);
            return;
          }
          for (std::int32_t i = 1; i <= n; ++i) allresvec(off + i) = level / 100.0F;
        } else if (vctp(v) == "c") {
          // The variable is named in the LOG under a heading that is printed once, before the
          // first such variable.
          for (std::int32_t i = 1; i <= n; ++i) allresvec(off + i) = no_expected;
          if (!nolevel_heading) {
            say(cat_text(std::string(27, '-'), " VARIABLE(CHANGE) without ORIG_LEVEL value ", std::string(27, '-'),
                         "\\\\n"));
            nolevel_heading = true;
          }
          say(cat_text("    ", trim_right(vcnam(v).view())));
        }
      }
    }
    // Tests vclev and not lev, because prelev has values for every variable with an ORIG_LEVEL,
    // including those whose level this check does not use. With lev, later variables could read
    // the wrong levels.
    if (vclev(v) != 0) lpos += n;
    off += n;
  }
  // 5.
  kq_list_str::list_str badvaroutput = kq_list_str::create_list_str(20, "BadVar");
  // One row per known variable, in variable order; the columns are the metric, the simulated
  // result and the expected result of the worst component. Rows of variables without a nonzero
  // metric stay zero.
  FArray<float, 2> checksummary(numknown, 3);
  checksummary.fill(0.0F);
  FArray<float, 1> worstmetrics(numknown), metrics(std::max(ncomp, 1));
  FArray<std::int32_t, 1> sortorder(numknown);
  worstmetrics.fill(0.0F);
  sortorder.fill(0);
  // Metrics are computed for every component, also those without a prediction; the passes below
  // choose which ones count.
  for (std::int32_t i = 1; i <= ncomp; ++i) metrics(i) = calcmetric(allresvec(i), vqinc5::endsol(i));
  // 6.
  std::int32_t k = 0, nfail = 0;
  std::vector<std::string> knownnames;
  off = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_system(v)) continue;
    const std::int32_t n = ncp(v);
    if (isknown[static_cast<std::size_t>(v)]) {
      // k moves together with knownnames, so row k of checksummary and the k-th name belong to the
      // same variable.
      ++k;
      knownnames.push_back(shortenvarname(vcnam(v).view()));
      std::int32_t nnzm = 0, worst = 0;
      for (std::int32_t i = 1; i <= n; ++i) {
        const float m = rank(metrics(off + i));
        // There is no tolerance: any difference above zero counts. A NaN counts too, since rank
        // turns it into a very large number.
        if (!(m > 0.0F)) continue;
        ++nnzm;
        // Equal sizes go to the later component: metrics 0.2, 0 and -0.2 give a count of 2 and
        // worst = 3. The test for 0 comes first, so no metric is read before a worst component
        // exists.
        if (worst == 0 || m >= rank(metrics(off + worst))) worst = i;
      }
      if (nnzm > 0) {
        // The file keeps the sign of the metric, while the line for the LOG gets its absolute
        // value.
        checksummary(k, 1) = homogeneity_report::report_value(metrics(off + worst));
        checksummary(k, 2) = homogeneity_report::report_value(vqinc5::endsol(off + worst));
        checksummary(k, 3) = homogeneity_report::report_value(allresvec(off + worst));
        const float big = rank(metrics(off + worst));
        outputbadvar(badvaroutput, v, worst, nnzm, n, std::abs(metrics(off + worst)));
        ++nfail;
        // The failing variables are packed at 1 to nfail in the order in which their lines were
        // appended to badvaroutput, so a position in one is a position in the other. rank has
        // removed any NaN, which has no place in an ordering.
        worstmetrics(nfail) = big;
      }
    }
    off += n;
  }
  // 7. and 8.
  say("");
  if (nfail > 0) {
    // The sort delivers positions in sortorder, and the lines are fetched through them; the list
    // itself is not rearranged.
    kqqsort(nfail, true, worstmetrics.view(), sortorder.view());
    say(cat_text(std::string(16, '-'), " Summary of tested variable components with nonzero metric (NZM) ",
                 std::string(16, '-'), "\\\\n"));
    say("     Variable       |    MaxErrMet       |    nNZM  / var Size | Component with MaxErrMet");
    say(cat_text("    ", std::string(16, '-'), "|", std::string(20, '-'), "|", std::string(21, '-'), "|",
                 std::string(41, '-')));
    for (std::int32_t b = 1; b <= nfail; ++b) say(kq_list_str::list_str_get(badvaroutput, sortorder(b)).view());
    say("");
  } else {
    say(" SUCCESS: all tested variables are homogenous");
  }
  kq_list_str::list_str_destroy(badvaroutput);
  // 9.
  const std::string fname = homogeneity_report::report_file_name(true, homo, errmes);
  const std::int32_t unit = homogeneity_report::open_report_file(fname, "XQTHSIM", errmes);
  {
    // The row names come first and the three column names after them in one element list. elad
    // holds where each set starts: with 5 known variables the columns start at element 6. stel
    // holds views into names, so names must be complete before stel is built and must outlive the
    // write.
    std::vector<std::string> names;
    for (const std::string& s : knownnames) names.push_back(padded(s, 12));
    for (const char* s : {"MaxErrMet", "SimResult", "ExpectedRes"}) names.push_back(padded(s, 12));
    const std::vector<std::string_view> stel(names.begin(), names.end());
    const std::array<std::string_view, 2> stname{"CondVarNames", "SummaryInfo"};
    const std::array<char, 2> stelst{'k', 'k'};
    const std::array<std::int32_t, 2> elno{0, 0}, elad{1, numknown + 1};
    const std::array<std::int64_t, 7> dims{numknown, 3, 1, 1, 1, 1, 1}, starts{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> data(checksummary.data(), checksummary.data() + checksummary.size());
    putheaders::put7re(unit, "0000", data, dims, starts, dims, true, true, 2, "VarSummary", true, 2, stname, stelst,
                       elno, elad, static_cast<std::int32_t>(stel.size()), stel,
                       padded("Summary across checked condensed Variables", 70), false, errmes);
  }
  // Every detail header shares this list: the mmel elements of the model, then the three names of
  // the "Details" set. It is filled with blank names up to mmel, so the addresses from stadd stay
  // valid and the extra names start at mmel + 1.
  std::vector<std::string> elements;
  for (std::int32_t i = 1; i <= vqinc3::mmel && i <= vqinc3::stel.size(); ++i)
    elements.emplace_back(vqinc3::stel(i).view());
  while (static_cast<std::int32_t>(elements.size()) < vqinc3::mmel) elements.emplace_back(12, ' ');
  for (const char* s : {"Metric", "SimResult", "ExpectedRes"}) elements.push_back(padded(s, 12));
  const std::vector<std::string_view> stel(elements.begin(), elements.end());
  off = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!in_system(v)) continue;
    const std::int32_t n = ncp(v), nind = vcnind(v);
    if (has_detail_header(v, levels)) {
      if (nind > 6) {
        // A header of this file carries at most 7 dimensions.
        say(cat_text("Sorry, cannot write values for variable \"", trim_right(vcnam(v).view()), "\" to HA file"));
        say(cat_text("  since number of variable arguments is ", decimal_text(nind), "."));
      } else {
        std::array<std::int64_t, 15> dims{};
        std::array<FixedText<12>, 15> setnames{};
        std::array<std::int32_t, 15> setnos{}, elad{}, elno{};
        std::array<char, 15> elst{};
        kqreinf(nind, vcstnp(v), static_cast<std::int32_t>(vcstn.size()), std::as_const(vcstn).view(), mmnst, std::as_const(ssz).view(),
                TextArrayView(stnam), TextArrayView(stelst), std::as_const(stadd).view(), 15, dims, setnames, setnos, elst, elad,
                elno, errmes);
        // d is the zero-based slot just after the variable's own arguments; the "Details"
        // dimension of size 3 goes there. A variable without arguments has d = 0 and becomes a
        // header with that one dimension.
        const auto d = static_cast<std::size_t>(nind);
        dims[d] = 3;
        setnames[d] = "Details";
        elst[d] = 'k';
        elad[d] = vqinc3::mmel + 1;
        std::vector<std::string> snames;
        for (std::size_t j = 0; j <= d; ++j) snames.emplace_back(setnames[j].view());
        const std::vector<std::string_view> stname(snames.begin(), snames.end());
        // Three blocks of n values, one per detail, because "Details" is the last dimension and
        // the first one varies fastest. With n = 4, component 2 has its metric at index 1, its
        // result at 5 and its expected value at 9.
        std::vector<float> data(static_cast<std::size_t>(n) * 3, 0.0F);
        for (std::int32_t i = 1; i <= n; ++i) {
          data[static_cast<std::size_t>(i - 1)] = homogeneity_report::report_value(metrics(off + i));
          data[static_cast<std::size_t>(n + i - 1)] = homogeneity_report::report_value(vqinc5::endsol(off + i));
          data[static_cast<std::size_t>(2 * n + i - 1)] = homogeneity_report::report_value(allresvec(off + i));
        }
        // The header name is the variable's number with leading zeros, so variable 37 is written
        // as "0037". Numbers start at 1, which leaves "0000" to the summary.
        std::string header = decimal_text(v);
        header = std::string(4 - std::min<std::size_t>(4, header.size()), '0') + header;
        const std::array<std::int64_t, 7> dims7{dims[0], dims[1], dims[2], dims[3], dims[4], dims[5], dims[6]};
        const std::array<std::int64_t, 7> starts{1, 1, 1, 1, 1, 1, 1};
        putheaders::put7re(unit, header, data, dims7, starts, dims7, true, true, nind + 1, vcnam(v).view(), true,
                           nind + 1, stname, std::span<const char>(elst.data(), d + 1),
                           std::span<const std::int32_t>(elno.data(), d + 1),
                           std::span<const std::int32_t>(elad.data(), d + 1), static_cast<std::int32_t>(stel.size()),
                           stel, padded(cat_text("Detailed Infomation for variable ", vcnam(v).view()), 70), false,
                           errmes);
      }
    }
    off += n;
  }
  // 10.
  say("\\\\n");
  say(real ? cat_text(std::string(31, '='), " END OF REAL homogeneity sim check ", std::string(32, '='))
           : cat_text(std::string(31, '='), " END OF NOMINAL homogeneity sim check ", std::string(31, '=')));
  say("\\\\n");
  // The file is closed before its unit number is given back.
  clnwhf(unit, "keep", errmes);
  std::int32_t released = unit;
  kqunit("end", released, errmes);
}

}  // namespace homocheck
