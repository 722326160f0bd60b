// Module table: system set names, intersection sets and added mappings.
#include <algorithm>
#include <string>
#include <utility>

#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/table.hpp"
#include "tables/xqbas1_setexp.hpp"

namespace table {

namespace {

void internal_stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

// Searches just the first number entries, so a caller can leave out a row that it is still
// filling.
bool name_taken(std::string_view name, std::int32_t arrdim, TextArrayView names, std::int32_t number,
                ErrorText& errmes) {
  bool found = false;
  std::int32_t pos = 0;
  gicfd(name, arrdim, names, 1, number, found, pos, errmes);
  return found;
}

// Sum of ntermssetexp(1..n): where set n+1's expression begins.
std::int32_t terms_before(std::int32_t n, ErrorText& errmes) {
  std::int32_t total = 0;
  inttot(xqbas1::dimntermssetexp, n, std::as_const(xqbas1::ntermssetexp).view(), total, errmes);
  return total;
}

}  // namespace

// Tries SYS1, SYS2 and so on and takes the first name not in use, so a gap is filled again: with
// SYS1 and SYS3 present the result is SYS2. The name stays blank if the search fails.
void jqfindsyssetname(std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, FixedText<12>& newsetname,
                      ErrorText& errmes) {
  newsetname.clear();
  // Nine digits are the most that fit after SYS in a 12-character name.
  for (std::int32_t k = 1; k <= 999'999'999; ++k) {
    const FixedText<12> candidate("SYS" + std::to_string(k));
    if (!name_taken(candidate.view(), mmnst, stnam, numst, errmes)) {
      newsetname = candidate;
      return;
    }
  }
  internal_stop("JQFindSYSSetName", "E-Did not find new set name", errmes);
}

// Looks for a stored expression of exactly three terms: first set, intersection operator, second
// set. The order counts, so a search for sets 3 and 5 does not find an intersection stored as 5
// and 3. The first match wins.
void jqfindsetint(std::int32_t setno1, std::int32_t setno2, bool& found, std::int32_t& setnofound,
                  ErrorText& errmes) {
  using namespace jqxqcom1;
  using xqbas1::ntermssetexp;
  using xqbas1::setexparray;
  found = false;
  setnofound = 0;
  const std::int32_t c = xqbas1::xqsetopasint("i", errmes);
  // Stops at the shortest of the set count and the two columns read in the loop, so no row past
  // either column is read.
  const auto last = static_cast<std::int32_t>(std::min<std::int64_t>({numst, ntermssetexp.size(), stelst.size()}));
  std::int32_t s = 0;  // terms of the sets before k
  // s is advanced in the loop header so that a continue also adds the terms of the skipped set.
  // With lengths 1, 3 and 2, the expression of set 3 starts at s + 1 = 5.
  for (std::int32_t k = 1; k <= last; s += ntermssetexp(k), ++k) {
    if (!text_equal(stelst(k).view(), "E") || ntermssetexp(k) != 3) continue;
    // Expressions lie in set order, so once three terms no longer fit at s, they fit for no later
    // set either.
    if (std::int64_t{s} + 3 > setexparray.size()) break;
    if (setexparray(s + 1) == setno1 && setexparray(s + 2) == c && setexparray(s + 3) == setno2) {
      found = true;
      setnofound = k;
      return;
    }
  }
}

// Adds the set without looking for an equal one; a caller that wants to reuse a set calls
// jqfindsetint first.
void jqaddsetint(std::int32_t setno1, std::int32_t setno2, ErrorText& errmes) {
  using namespace jqxqcom1;
  using namespace xqbas1;
  constexpr std::string_view caller = "JQADDSetINT";
  if (numst >= mmnst) jqalst("d", 2 * mmnst + 1, mmnst + 1, errmes);
  // The per-set expression counts follow the set table's capacity.
  if (dimntermssetexp < mmnst) xqrantermssetexp(mmnst, errmes);
  if (dimnumsetsingleton < mmnst) xqranumsetsingleton(mmnst, errmes);

  ++numst;
  const std::int32_t n = numst;
  sttp(n) = "n";
  stnam(n).clear();
  const std::string d1 = std::to_string(setno1);
  const std::string d2 = std::to_string(setno2);
  const FixedText<12> candidate("S" + d1 + "INTS" + d2);
  // Sets 12 and 7 give S12INTS7. Only the n - 1 older rows are searched, since row n is the one
  // being named; if the name is taken, a SYS name replaces it.
  if (!name_taken(candidate.view(), mmnst, stnam, n - 1, errmes)) {
    stnam(n) = candidate;
  } else {
    FixedText<12> sysname;
    jqfindsyssetname(mmnst, n, stnam, sysname, errmes);
    stnam(n) = sysname;
  }
  stnamedby(n) = "s";
  auto quoted = [](const FixedText<12>& name) {
    std::string q(1, '"');
    // The length is at least 1, so a blank name shows as a blank between the quotes.
    q.append(name.view().substr(0, std::max<std::size_t>(name.len_trim(), 1)));
    q.push_back('"');
    return q;
  };
  stlb(n) = "Intersection of set " + d1 + " " + quoted(stnam(setno1)) + " and set " + d2 + " " +
            quoted(stnam(setno2));

  if (n > dimntermssetexp) {
    kq_output::kq_to_out('t', 0, "NUMST=", std::to_string(n), ", DimNTermsSetExp=", std::to_string(dimntermssetexp));
    internal_stop(caller, "E-DimNTermsSetExp is too small", errmes);
    return;
  }
  ntermssetexp(n) = 3;
  // The new terms go right behind those of the older sets. If these hold 6 terms, s is 6 and the
  // new ones take places 7 to 9; a full array is then requested at 18 places.
  const std::int32_t s = terms_before(n - 1, errmes);
  if (s + 3 > dimsetexparray) xqrasetexparray(2 * (s + 3), errmes);
  setexparray(s + 1) = setno1;
  setexparray(s + 2) = xqsetopasint("i", errmes);
  setexparray(s + 3) = setno2;
  numsetsingleton(n) = 0;
  stszst(n) = "e";
  stelst(n) = "E";
  stiscn(n) = -150;
  stiecn(n) = -150;
  stszcn(n) = 0;

  if (numss + 1 >= mmnss) jqalss("d", 2 * mmnss + 1, mmnss + 1, errmes);
  // Records the new set n as a subset of both operands, one row for each.
  for (const std::int32_t big : {setno1, setno2}) {
    ++numss;
    sstp(numss) = "e";
    ssltsn(numss) = n;
    ssbgsn(numss) = big;
    ssenhd(numss).clear();
    ssenfn(numss) = 0;
  }
}

// Adds a mapping only if findmfnumber does not find one for the same domain, codomain and need, so
// a repeated call leaves the table as it is. A need other than "t" or "g" is refused before the
// search.
void jqaddmf(std::string_view neededfor, std::int32_t domsetno, std::int32_t codomsetno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (!text_equal(neededfor, "t") && !text_equal(neededfor, "g")) {
    internal_stop("JQADDMF", "E-Unexpected NeededFor: " + std::string(neededfor), errmes);
    return;
  }
  bool found = false;
  std::int32_t mfno = 0;
  findmfnumber(domsetno, codomsetno, neededfor, found, mfno, errmes);
  if (found) return;
  if (nummf >= mmnmf) jqalmf("d", 2 * mmnmf + 1, mmnmf + 1, errmes);
  ++nummf;
  mfdomain(nummf) = domsetno;
  mfcodomain(nummf) = codomsetno;
  mfneededforxqorvq(nummf) = neededfor;
}

}  // namespace table
