// Set-and-element records for header writes and the ordinal numbers of simulation-part sets.
#include "runtime/services/set_element_info.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"

namespace {

// The caller's name is a parameter because xqhasecv and xqords both stop through here.
void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// The variable statuses xqhasecv accepts; the comparison is case-sensitive, so 'C' does not count.
bool condensed_status(char st) { return st == 'c' || st == 'b' || st == 'B'; }

// The trimmed name of element eltno of set setno.
std::string_view element_name(std::int32_t setno, std::int64_t eltno) {
  // Names of all sets share one table, and stadd gives the position of a set's first element. With
  // stadd 11, element 3 is entry 11 + 3 - 1 = 13. Neither number is checked here.
  return vqinc3::stel(jqxqcom1::stadd(setno) + static_cast<std::int32_t>(eltno) - 1).trimmed();
}

}  // namespace

// Describes a coefficient or variable and its arguments in info. Each argument first gets a
// status: 'e' for one element, 'k' for a whole set with known elements, 'u' otherwise. One pass
// then measures the names and a second stores them; both must treat the statuses alike, or the
// store has the wrong size.
void xqhasecv(std::string_view csvctp, std::int32_t csvcno, bool usearginfo, std::span<const std::int32_t> argsetno,
              std::span<const std::int32_t> argeltno, kqbas1_procedures::tphasetandeltinfo& info, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQHASECV");
  info.stel.reset();
  kqbas1_procedures::inithasetandeltinfo(info, errmes);
  info.coeffdimknown = true;
  info.setinfoknown = true;
  const bool cs = text_equal(csvctp, "cs");
  if (cs) {
    if (csvcno < 1 || csvcno > numcs) return stop("XQHASECV", "E - csno out of range", errmes);
    info.csname = csnam(csvcno).view();
  } else if (text_equal(csvctp, "vc")) {
    if (csvcno < 1 || csvcno > numvc) return stop("XQHASECV", "E - vcno out of range", errmes);
    // A variable outside the condensed model is refused, with its name and number shown on the
    // terminal before the stop.
    if (!condensed_status(vcstat(csvcno)(1))) {
      kq_output::kq_to_out('t', 0, " Variable ", vcnam(csvcno).trimmed(), " number ", decimal_text(csvcno),
                           " has been subbed out or omitted\\\\n    so cannot write its values.");
      return stop("XQHASECV", "E-Variable not in condensed model", errmes);
    }
    info.csname = vcnam(csvcno).view();
  } else {
    return stop("XQHASECV", cat_text("E-bad csvctp (cs/vc): ", csvctp), errmes);
  }
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> own{};
  vqinc5::getfullargsetno(cs ? "cs" : "vc", csvcno, nind, own, errmes);
  if (is_error(errmes)) return;
  info.coeffdim = nind;
  // Argument sets, statuses and element numbers.
  std::array<std::int32_t, 15> sets{};
  std::int32_t nk = 0, ne = 0;
  bool any_u = false;
  for (std::size_t i = 0; i < 15; ++i) {
    // Positions past the last argument are marked 'u' without setting any_u, so they do not switch
    // off the count check near the end.
    if (static_cast<std::int32_t>(i) >= nind) {
      info.setnames[i] = "";
      info.argstatus[i] = 'u';
      continue;
    }
    // The caller's sets replace the declared ones when usearginfo is true; argsetno and argeltno
    // must then cover nind arguments.
    sets[i] = usearginfo ? argsetno[i] : own[i];
    info.setnames[i] = stnam(sets[i]).view();
    // This test comes first, so an element number given for a set whose elements are not known is
    // ignored.
    if (stelst(sets[i])(1) != 'k') {
      info.argstatus[i] = 'u';
      any_u = true;
    } else if (usearginfo && argeltno[i] >= 1) {
      info.argstatus[i] = 'e';
      info.argelno[i] = argeltno[i];
      ++ne;
    } else {
      // Reached also when usearginfo is true but the element number is below 1, which means the
      // whole set.
      info.argstatus[i] = 'k';
      ++nk;
    }
  }
  // Sizing: one name per element argument and per element of each whole set.
  std::int64_t names = 0;
  // Starts at 1 so that the string length is never zero, even with no names or only blank ones.
  std::int32_t length = 1;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
    if (info.argstatus[i] == 'e') {
      ++names;
      length = std::max<std::int32_t>(length, static_cast<std::int32_t>(element_name(sets[i], info.argelno[i]).size()));
    } else if (info.argstatus[i] == 'k') {
      names += ssz(sets[i]);
      for (std::int32_t e = 1; e <= ssz(sets[i]); ++e)
        length = std::max<std::int32_t>(length, static_cast<std::int32_t>(element_name(sets[i], e).size()));
    }
  }
  // Each name takes the length of the longest. One element argument and a set of 3 elements, with
  // a longest name of 8 characters, need 4 * 8 = 32 characters; with no names a single blank is
  // still allocated.
  const std::int64_t size = names > 0 ? names * length : 1;
  info.numsetargwitheltshere = nk;
  info.numargwhichareelements = ne;
  try {
    // The blank fill pads the shorter names, as append copies only the characters a name has.
    info.stel.emplace(static_cast<std::size_t>(size), ' ');
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation of the element-name store failed";
    termination::error_stop("XQHASECV", errmes.view(), termination::alloc_err_id);
    return;
  }
  info.totalsizestel = size;
  info.numstringsinstel = names;
  info.lenstringsinstel = length;
  // Filling, argument by argument.
  std::vector<char>& store = *info.stel;
  std::int64_t placed = 0;
  auto append = [&](std::string_view name) {
    // Names lie end to end at a fixed spacing: with length 8, the third name starts at offset 16.
    const std::size_t at = static_cast<std::size_t>(placed * length);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), static_cast<std::size_t>(length)), store.begin() + static_cast<std::ptrdiff_t>(at));
    ++placed;
  };
  std::size_t nelement = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
    if (info.argstatus[i] == 'e') {
      const std::string_view name = element_name(sets[i], info.argelno[i]);
      // The address counts names, not characters, and starts at 1. An element argument followed by
      // a set of 3 gets addresses 1 and 2, and a further argument gets 5.
      info.argelad[i] = placed + 1;
      append(name);
      // Filled without gaps by element argument, not by argument position: if only the second
      // argument is an element, its name is entry 0.
      info.argeltnames[nelement++] = name;
    } else if (info.argstatus[i] == 'k') {
      info.argelad[i] = placed + 1;
      for (std::int32_t e = 1; e <= ssz(sets[i]); ++e) append(element_name(sets[i], e));
    } else {
      // Zero marks an argument with no names in the store.
      info.argelad[i] = 0;
    }
  }
  // When no argument is 'u', each must have been counted as an element or a whole set.
  if (!any_u && ne + nk != nind) {
    kq_output::kq_to_out('t', 0, "NumArgWhichAreElements=", decimal_text(ne), ", NumSetArgWithEltsHere=",
                         decimal_text(nk));
    return stop("XQHASECV", "E-NumArgElt/NumSetWithElt problem", errmes);
  }
  // Runs last, when the names, statuses and addresses in info are complete.
  kqbas1_procedures::workoutcoeffplusargsasstring(
      info, std::span<char>(info.coeffplusargsasstring.data(), info.coeffplusargsasstring.size()), errmes);
}

// Numbers the sets flagged "n" consecutively from 1 and gives those flagged "y" the number 0:
// flags n, y, n yield 1, 0, 2. Any other flag stops the routine, with the entries before it
// already written.
void xqords(std::int32_t, std::int32_t numst, FArrayView<const FixedText<1>, 1> stpostsim,
            FArrayView<std::int32_t, 1> ordsetno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQORDS");
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= numst; ++i) {
    const std::string_view flag = stpostsim(i).view();
    if (flag == "y") {
      ordsetno(i) = 0;
    } else if (flag == "n") {
      ordsetno(i) = ++count;
    } else {
      return stop("XQORDS", cat_text("E-Unexpected STPOSTSIM: ", flag), errmes);
    }
  }
}
