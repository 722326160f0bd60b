// The subset relation test over the recorded relations and its depth-first chain search.
#include "tables/jqsmis.hpp"

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_sets.hpp"

// Looks first for a single relation joining the two sets and, only under the shared stack's name,
// goes on to a depth-first search for a chain. jqsmis calls jqsmns step by step until the top
// relation ends at setno2 or no path is left. The search state lives in curlev and the ssdecn
// entries above ssdcsk, so neither may change between steps. The first chain found wins, which
// need not be the shortest, and a failed search can leave overwritten entries in ssdecn.
void jqsmis(std::int32_t setno1, std::int32_t setno2, bool ignorepostsimss, std::int32_t mmnss,
            std::int32_t numss, FArrayView<const std::int32_t, 1> ssltsn, FArrayView<const std::int32_t, 1> ssbgsn,
            bool& answer, std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMIS");
  answer = false;
  if (setno1 == setno2) {
    answer = true;
    level = 0;
    return;
  }
  for (std::int32_t i = 1; i <= numss; ++i) {
    if (ignorepostsimss) {
      FixedText<1> psimch;
      tables_hooks::jqsssp(i, text_out(psimch), errmes);
      if (psimch == "y") continue;
    }
    if (ssltsn(i) == setno1 && ssbgsn(i) == setno2) {
      // the stack must hold the one entry written here
      incpar(ssdcsk + 1, dssdc, dname, errmes);
      answer = true;
      level = 1;
      ssdecn(ssdcsk + 1) = i;
      return;
    }
  }
  if (!text_equal(dname, kqbas1_variables::mssdec_name)) return;
  std::int32_t curlev = 0;
  for (;;) {
    bool found = false;
    jqsmns(setno1, curlev, ignorepostsimss, mmnss, numss, ssltsn, ssbgsn, dssdc, dname, ssdcsk, ssdecn, found,
           errmes);
    if (!found) return;
    if (ssbgsn(ssdecn(ssdcsk + curlev)) == setno2) break;
  }
  answer = true;
  level = curlev;
}

// Going deeper is tried before replacing the top. Take relations 1 (1 in 2), 2 (1 in 3) and 3 (3
// in 4), searching from 1 for 4: the first call gives path 1; the second finds nothing above set 2
// and replaces it by 2; the third extends it to 2, 3, and jqsmis reports level 2.
void jqsmns(std::int32_t setno, std::int32_t& curlev, bool ignorepostsimss, std::int32_t, std::int32_t numss,
            FArrayView<const std::int32_t, 1> ssltsn, FArrayView<const std::int32_t, 1> ssbgsn, std::int32_t dssdc,
            std::string_view dname, std::int32_t ssdcsk, FArrayView<std::int32_t, 1> ssdecn, bool& found,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMNS");
  using jqxqcom1::sspostsim;
  found = false;
  if (curlev < 0) {
    errmes = "E-CURLEV must not be negative";
    termination::error_stop("JQSMNS", errmes.view(), termination::prog_err_id);
    return;
  }
  if (numss == 0) return;
  // The table made here stays allocated after the return, with every relation up to numss flagged
  // "n".
  if (!sspostsim.allocated()) {
    sspostsim.allocate(numss);
    sspostsim.fill(FixedText<1>("n"));
  }
  // Relation i may follow from set e above a path of `below` relations.
  auto candidate = [&](std::int32_t i, std::int32_t e, std::int32_t below) {
    const std::int32_t big = ssbgsn(i);
    if (ssltsn(i) != e || big == 0 || big == setno) return false;
    if (ignorepostsimss && i <= sspostsim.size() && sspostsim(i) == "y") return false;
    // Only the entries that stay on the path are compared; when the top is being replaced, below
    // leaves it out so that its own sets do not count.
    for (std::int32_t k = 1; k <= below; ++k)
      if (ssltsn(ssdecn(ssdcsk + k)) == big) return false;
    return true;
  };
  auto first_from = [&](std::int32_t after, std::int32_t e, std::int32_t below) {
    for (std::int32_t i = after + 1; i <= numss; ++i)
      if (candidate(i, e, below)) return i;
    return 0;
  };
  // The set to continue from is the start set for an empty path, otherwise the big set of the top
  // relation.
  const std::int32_t e = curlev == 0 ? setno : ssbgsn(ssdecn(ssdcsk + curlev));
  if (const std::int32_t i = first_from(0, e, curlev); i != 0) {
    ++curlev;
    incpar(ssdcsk + curlev, dssdc, dname, errmes);
    ssdecn(ssdcsk + curlev) = i;
    found = true;
    return;
  }
  while (curlev > 0) {
    const std::int32_t t = ssdecn(ssdcsk + curlev);
    // Starting after t avoids taking the same branch twice, since lower-numbered relations from
    // this set were considered before t was chosen.
    if (const std::int32_t i = first_from(t, ssltsn(t), curlev - 1); i != 0) {
      ssdecn(ssdcsk + curlev) = i;
      found = true;
      return;
    }
    // Nothing else leaves this set, so the level below is tried next; at 0 the loop ends with
    // found still false.
    --curlev;
  }
}
