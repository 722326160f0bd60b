// Implied subset statements: supersets of the big set and subsets of the small set of a new
// relation, recorded with their instruction groups.
#include "runtime/extra/implied_subsets.hpp"

#include <utility>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/ss_info.hpp"
#include "tables/table.hpp"

namespace {
// Derives the subset relations that follow from one recorded relation. jqaddss first collects the
// missing pairs in a local list of at most work_list_size, then appends a subset row and an
// instruction group for each. The counts numss and numig are raised only at the very end, so the
// look-ups work on the table as it stood at the call.
constexpr std::int32_t work_list_size = 500;
}  // namespace

void jqaddss(std::int32_t thisssno, bool ignorepostsimss, std::int32_t& numnewss, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("JQADDSS");
  numnewss = 0;
  const std::int32_t s = ssltsn(thisssno);
  const std::int32_t b = ssbgsn(thisssno);
  std::vector<std::pair<std::int32_t, std::int32_t>> found;  // newsmallsetnos, newbigsetnos
  auto recorded = [&](std::int32_t p, std::int32_t q) {
    for (std::int32_t j = 1; j <= numss; ++j)
      if (ssltsn(j) == p && ssbgsn(j) == q) return true;
    return false;
  };
  // Drops a pair that is already in the list or in the table, and checks the list's limit before
  // growing it.
  auto take = [&](std::int32_t p, std::int32_t q) {
    for (const auto& f : found)
      if (f.first == p && f.second == q) return;
    if (recorded(p, q)) return;
    incpar(static_cast<std::int32_t>(found.size()) + 1, work_list_size, "MMNEWSS declared locally in JQADDSS",
           errmes);
    found.emplace_back(p, q);
  };
  auto related = [&](std::int32_t small, std::int32_t big) {
    bool answer = false;
    ss_info::a_subset_b(small, big, "n", numss, answer);
    return answer;
  };
  // The tests c != s and d != b matter when the two sets contain each other: with B in S also
  // recorded, c = s would otherwise produce the pair (S, S).
  for (std::int32_t c = 1; c <= numst; ++c)
    if (c != s && related(b, c)) take(s, c);
  for (std::int32_t d = 1; d <= numst; ++d)
    if (d != b && related(d, s)) take(d, b);
  numnewss = static_cast<std::int32_t>(found.size());
  if (numnewss == 0) return;
  // Room for all new rows and groups is checked before the first one is written.
  incpar(numss + numnewss, mmnss, "MMNSS", errmes);
  incpar(numig + numnewss, mmnig, "MMNIG", errmes);
  for (std::int32_t k = 1; k <= numnewss; ++k) {
    const auto [p, q] = found[static_cast<std::size_t>(k - 1)];
    // With numss 10, numig 20 and two pairs found, the rows are 11 and 12 and the groups 21 and
    // 22.
    const std::int32_t n = numss + k;
    if (p == q) {
      errmes = "E-Expect Small/Big SetNos to be different";
      termination::error_stop("JQADDSS", errmes.view(), termination::prog_err_id);
      return;
    }
    ssltsn(n) = p;
    ssbgsn(n) = q;
    sstp(n) = "s";
    ssenfn(n) = 0;
    ssenhd(n) = "";
    // Outside a post-simulation section a row is marked "y" only if one of its two sets is; inside
    // one, each new row is.
    const bool postsim = !ignorepostsimss || stispostsim(p, errmes) || stispostsim(q, errmes);
    sspostsim(n) = postsim ? "y" : "n";
    const std::int32_t g = numig + k;
    table::jqnewig(g);
    igtp(g) = "ss";
    igtbn(g) = n;
    igpostsim(g) = sspostsim(n);
    ncsrig(g) = 0;
    // numig has not moved yet, so all new groups copy iglno and igcno from the last group that
    // existed before the call.
    if (numig >= 1) {
      iglno(g) = iglno(numig);
      igcno(g) = igcno(numig);
    }
    kq_output::kq_to_out('t', 0, postsim ? " [Postsim statement \"" : " [Statement \"", stnam(p).trimmed(),
                         " is subset of ", stnam(q).trimmed(), " ;\" added by MORVA.]");
  }
  numss += numnewss;
  numig += numnewss;
}
