// The built-in tear cases: the table of case names, tear sets and marked variables, and the
// rule-based marking of the regional case.
#include "solver/tear_case_builtin.hpp"

#include <array>

#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

struct BuiltinCase {
  std::string_view name;
  std::string_view tearset;
  std::array<std::string_view, 3> marked;  // empty names mark nothing
  bool marks_late;                         // marks by rules once the tear set is known
};

constexpr std::array<BuiltinCase, 5> cases{{
    {"alltime", "alltime", {}, false},
    {"time-mh", "time", {"p1cap", "x1cap"}, false},
    {"alltime-mh", "alltime", {"p1cap", "x1cap"}, false},
    {"13s-int", "time0_Tplus1", {"totlux", "q", "xifrisch"}, false},
    {"vedo61-reg", "REG", {}, true},
}};

// The variables always kept out of the blocks by the regional case.
constexpr std::array<std::string_view, 12> regional_border{"kb",      "qcgds", "rore",   "pcgds",  "pm",     "psave",
                                                           "qsave",   "pfactor", "EV",   "vxwfob", "viwcif", "vxwreg"};

bool condensed(std::int32_t v) { return jqxqcom1::vcstat(v)(1) == 'c'; }

// Equal letter for letter, trailing blanks ignored.
bool same_name(std::string_view a, std::string_view b) { return trim_right(a) == trim_right(b); }

// Marks "y" each condensed-system variable with one of the names.
template <std::size_t N>
void mark_named(const std::array<std::string_view, N>& names, FArray<FixedText<1>, 1>& flags) {
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
    if (!condensed(v)) continue;
    for (std::string_view n : names)
      if (!n.empty() && same_name(jqxqcom1::vcnam(v).view(), n)) flags(v) = "y";
  }
}

}  // namespace

namespace tear_cases {

bool select_case(std::string_view tearcase, FixedText<12>& tearsetname, FArray<FixedText<1>, 1>& localvchasios,
                 bool& marks_late, ErrorText&) {
  for (const BuiltinCase& c : cases) {
    if (!same_name(tearcase, c.name)) continue;
    tearsetname = c.tearset;
    marks_late = c.marks_late;
    if (!c.marks_late) mark_named(c.marked, localvchasios);
    return true;
  }
  return false;
}

void mark_with_tear_set(std::int32_t tearsetno, FArray<FixedText<1>, 1>& localvchasios, ErrorText& errmes) {
  namespace jq = jqxqcom1;
  bool found = false;
  std::int32_t qxs = 0;
  gicfd("qxs", jq::numvc, jq::vcnam, 1, jq::numvc, found, qxs, errmes);
  if (!errmes.blank() && errmes(1) == 'E') {
    termination::error_stop("XQTearCVE", errmes.view(), termination::user_err_id);
    throw RunEnd{1};
  }
  if (!found) qxs = 0;
  for (std::int32_t v = 1; v <= jq::numvc; ++v) localvchasios(v) = "n";
  for (std::int32_t v = 1; v <= jq::numvc; ++v) {
    if (!condensed(v)) continue;
    const std::int32_t nind = jq::vcnind(v);
    if (nind >= 2 && jq::vcstn(jq::vcstnp(v) + nind - 1) == tearsetno &&
        jq::vcstn(jq::vcstnp(v) + nind - 2) == tearsetno)
      localvchasios(v) = "y";
  }
  mark_named(regional_border, localvchasios);
  if (qxs > 0 && jq::vcstat(qxs)(1) == 'b') mark_named(std::array<std::string_view, 2>{"qim", "pim"}, localvchasios);
}

}  // namespace tear_cases
