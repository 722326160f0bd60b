// The subset-chain search jqsmis: a breadth-first search upwards through the subset relations.
#include "tables/extra_statement_standins.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_sets.hpp"

// Searches upwards from setno1 through the relations, one depth at a time, and notes for each set
// the relation that first reached it. Sets leave the queue in order of distance, so the first
// arrival at setno2 is by a shortest chain. The chain is then read back from setno2 through those
// notes and turned round as it is stored in ssdecn. When setno2 is not reached, level stays 0 and
// ssdecn is untouched.
void jqsmis(std::int32_t setno1, std::int32_t setno2, bool ignorepostsimss, std::int32_t mmnss,
            std::int32_t numss, FArrayView<const std::int32_t, 1> ssltsn, FArrayView<const std::int32_t, 1> ssbgsn,
            bool& answer, std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn, ErrorText& errmes) {
  answer = false;
  level = 0;
  if (setno1 == setno2) {
    answer = true;
    return;
  }
  const std::int32_t nrel = static_cast<std::int32_t>(
      std::min<std::int64_t>({numss, mmnss, ssltsn.size(), ssbgsn.size()}));
  auto skipped = [&](std::int32_t r) {
    return ignorepostsimss && r <= jqxqcom1::sspostsim.size() && text_equal(jqxqcom1::sspostsim(r).view(), "y");
  };
  // reached_by[s]: the relation through which set s was first reached (0 for setno1 itself).
  std::vector<std::int32_t> reached_by;
  // True only on the first visit to a set, which is what ends the search when relations form a
  // cycle. Set numbers below 1 are refused, so a relation whose big set is 0 leads nowhere.
  auto mark = [&](std::int32_t s, std::int32_t r) {
    if (s < 1) return false;
    if (static_cast<std::size_t>(s) >= reached_by.size()) reached_by.resize(static_cast<std::size_t>(s) + 1, -1);
    if (reached_by[static_cast<std::size_t>(s)] != -1) return false;
    reached_by[static_cast<std::size_t>(s)] = r;
    return true;
  };
  mark(setno1, 0);
  std::deque<std::int32_t> frontier{setno1};
  while (!frontier.empty() && !answer) {
    const std::int32_t s = frontier.front();
    frontier.pop_front();
    for (std::int32_t r = 1; r <= nrel; ++r) {
      // mark must come last because it records r: a skipped relation would otherwise claim the set
      // and block a later usable one.
      if (ssltsn(r) != s || skipped(r) || !mark(ssbgsn(r), r)) continue;
      if (ssbgsn(r) == setno2) {
        answer = true;
        break;
      }
      frontier.push_back(ssbgsn(r));
    }
  }
  if (!answer) return;
  std::vector<std::int32_t> chain;  // from the big set downwards
  // With relations 1 (2 in 5) and 2 (5 in 9), going from 2 to 9 collects 2, then 1; level is 2 and
  // ssdecn receives 1, 2.
  for (std::int32_t s = setno2; s != setno1;) {
    const std::int32_t r = reached_by[static_cast<std::size_t>(s)];
    chain.push_back(r);
    s = ssltsn(r);
  }
  level = static_cast<std::int32_t>(chain.size());
  if (ssdcsk + level > std::min<std::int64_t>(dssdc, ssdecn.size())) {
    errmes = "E-Subset chain longer than " + std::string(dname);
    termination::error_stop("JQSMIS", errmes, termination::prog_err_id);
    return;
  }
  for (std::int32_t k = 1; k <= level; ++k) ssdecn(ssdcsk + k) = chain[static_cast<std::size_t>(level - k)];
}
