// Stand-in for the subset test of the extra-statement parser.
#include "cmf/extra_statements_standins.hpp"

#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace {

// Relation k belongs to the post-simulation part (read from the subset table when it has the slot).
bool postsim_relation(std::int32_t k) {
  // The order of the tests matters: the table is indexed only once it is known to be allocated and
  // long enough. A relation without a slot counts as not post-simulation.
  return jqxqcom1::sspostsim.allocated() && k <= jqxqcom1::sspostsim.size() && jqxqcom1::sspostsim(k) == "y";
}

}  // namespace

// Tries equality, then a single relation, then a chain, and stops at the first that holds. When
// none does, answer stays false, level stays 0 and ssdecn is not written.
void jqsmis(std::int32_t setno1, std::int32_t setno2, bool ignorepostsimss, std::int32_t, std::int32_t numss,
            FArrayView<const std::int32_t, 1> ssltsn, FArrayView<const std::int32_t, 1> ssbgsn, bool& answer,
            std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMIS");
  answer = false;
  level = 0;
  if (setno1 == setno2) {
    answer = true;
    return;
  }
  auto usable = [&](std::int32_t k) { return !(ignorepostsimss && postsim_relation(k)); };
  for (std::int32_t k = 1; k <= numss; ++k) {
    if (ssltsn(k) == setno1 && ssbgsn(k) == setno2 && usable(k)) {
      // The last slot needed is passed to incpar with the room dssdc before anything is stored.
      incpar(ssdcsk + 1, dssdc, dname, errmes);
      answer = true;
      level = 1;
      ssdecn(ssdcsk + 1) = k;
      return;
    }
  }
  if (trim_right(dname) != "MSSDEC declared in KQBAS1") return;
  // Depth-first search upwards from setno1; a set is visited once.
  std::vector<std::int32_t> chain;
  // The marks are per relation number, with slot 0 unused. They are never cleared, so relations
  // that form a circle cannot make the recursion endless.
  std::vector<bool> seen(static_cast<std::size_t>(numss) + 1, false);
  auto search = [&](auto&& self, std::int32_t from) -> bool {
    for (std::int32_t k = 1; k <= numss; ++k) {
      if (ssltsn(k) != from || !usable(k) || seen[static_cast<std::size_t>(k)]) continue;
      seen[static_cast<std::size_t>(k)] = true;
      chain.push_back(k);
      // With relation 1 from A to B and relation 2 from B to C, a search from A to C leaves chain
      // = {1, 2} and level 2. The first chain in relation order wins, which need not be the
      // shortest.
      if (ssbgsn(k) == setno2 || self(self, ssbgsn(k))) return true;
      // A dead end is taken off again, so on success chain holds just the path from setno1 to
      // setno2.
      chain.pop_back();
    }
    return false;
  };
  if (!search(search, setno1)) return;
  incpar(ssdcsk + static_cast<std::int32_t>(chain.size()), dssdc, dname, errmes);
  answer = true;
  level = static_cast<std::int32_t>(chain.size());
  for (std::size_t i = 0; i < chain.size(); ++i) ssdecn(ssdcsk + 1 + static_cast<std::int32_t>(i)) = chain[i];
}
