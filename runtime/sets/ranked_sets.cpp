// Ranked sets and the set-size bounds taken from a file.
#include "runtime/sets/ranked_sets.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/containers/kq_sort.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/sets/set_stops.hpp"
#include "tables/vqinc3.hpp"

// Reorders a set's names by a numeric key, and brings the set-size bounds into line with the
// actual sizes. xqstrnk has kqrank produce a map from ranked place to source place, then moves
// short and long names together through that map. xqszub runs all its checks before it changes a
// bound, so a stop leaves the bounds and the set count as they were. The two functions share no
// state.
void xqstrnk(std::int32_t thissetsize,
             bool rankdown,
             std::int32_t origsetelad,
             std::int32_t rankedsetelad,
             std::int32_t /*mmel*/,
             FArray<FixedText<12>, 1>& stel,
             FArrayView<const float, 1> rankingvalues,
             ErrorText& errmes) {
  static constexpr char rname[] = "XQSTRNK";
  kq_callinfo::Frame frame(rname);
  const std::int32_t n = thissetsize;
  // An empty set still gets one-element work arrays, and the ranking itself is skipped.
  const std::int32_t room = std::max(n, 1);
  FArray<float, 1> rankedvalues;
  FArray<std::int32_t, 1> map;
  try {
    rankedvalues.allocate(room);
    map.allocate(room);
  } catch (const std::bad_alloc&) {
    run_sets::stop(rname, errmes, "E-Allocation failure for the ranking work vectors", termination::alloc_err_id, 5014);
  }
  if (n > 0) {
    kqrank(n, rankdown, rankingvalues, rankedvalues.view(), map.view(), errmes);
    // Copied aside first: the ranked set's block may not overlap the source's, but stay safe if it does.
    std::vector<FixedText<12>> names;
    std::vector<FixedText<40>> longnames;
    for (std::int32_t i = 1; i <= n; ++i) {
      // map(i) is the source place of the element ranked i. Values 5, 9, 2 in ascending order give
      // the map 3, 1, 2, so with origsetelad = 11 the names come from 13, 11 and 12.
      const std::int32_t k = origsetelad + map(i) - 1;
      names.push_back(stel(k));
      longnames.push_back(vqinc3::longstel(k));
    }
    for (std::int32_t i = 1; i <= n; ++i) {
      stel(rankedsetelad + i - 1) = names[static_cast<std::size_t>(i - 1)];
      vqinc3::longstel(rankedsetelad + i - 1) = longnames[static_cast<std::size_t>(i - 1)];
    }
  }
  rankedvalues.deallocate();
  map.deallocate();
}

void xqszub(std::string_view action,
            std::int32_t /*mmnst*/,
            std::int32_t& numst,
            std::int32_t numstf,
            const FArray<std::int32_t, 1>& ssz,
            FArray<std::int32_t, 1>& szub,
            const FArray<std::int32_t, 1>& szubf,
            ErrorText& errmes) {
  static constexpr char rname[] = "XQSZUB";
  kq_callinfo::Frame frame(rname);
  if (numstf < numst) run_sets::stop(rname, errmes, "E-NUMST,NUMSTF problem", termination::prog_err_id);
  for (std::int32_t i = 1; i <= numstf; ++i) {
    if (szubf(i) < ssz(i)) {
      kq_output::kq_to_out('t', 0, "SZUBF(", decimal_text(i), ")=", decimal_text(szubf(i)));
      kq_output::kq_to_out('t', 0, "SSZ(", decimal_text(i), ")=", decimal_text(ssz(i)));
      run_sets::stop(rname, errmes, "E-SZUBF/SSZ problem", termination::prog_err_id);
    }
  }
  // With numst = 4 and numstf = 6, "e" resets bounds 1 to 6 and "o" only 5 and 6, leaving the
  // first four alone. The start depends on the old numst, so numst is replaced last.
  std::int32_t first = 0;
  if (action == "e")
    first = 1;
  else if (action == "o")
    first = numst + 1;
  else
    run_sets::stop(rname, errmes, cat_text("E-Unexpected ACTION ", action), termination::prog_err_id);
  for (std::int32_t i = first; i <= numstf; ++i) szub(i) = ssz(i);
  numst = numstf;
}
