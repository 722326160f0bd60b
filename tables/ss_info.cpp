// Module ss_info: subset answers and element maps, kept in one dictionary for the whole run.
#include "tables/ss_info.hpp"

#include <array>
#include <string>
#include <utility>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "tables/jqsmis.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace ss_info_types {
// Answers whether one set is a subset of another and builds maps from element positions in one set
// to positions in another, caching both in one dictionary of reference-counted records keyed by
// the ordered pair of set numbers. a_subset_b enters subset-table relations as flags and then
// looks the pair up. get_map_from_to walks through a list of mappings stage by stage and gets each
// stage's map from record_with_map, which calls compute_subset_map when the map is missing. The
// dictionary and nssbefchecked live across calls and must be reset together. A stored map that is
// not empty is reused as it stands, so set sizes have to be final by then.
void ss_info_init(ss_info_type*& info) {
  ss_info_type_release(info);
  info = new ss_info_type();
}
}  // namespace ss_info_types

namespace ss_info {

namespace {

using ss_info_types::ss_info_type;
using ss_info_types::ss_info_type_release;

// Longest chain of relations jqsmis may return. It both sizes the buffer and is passed as the
// limit, so the two cannot drift apart.
constexpr std::int32_t chain_capacity = kqbas1_variables::mssdec;

// Has to run before any access to subset_dict in a public entry point; record_with_map relies on
// its caller having done so.
void ensure_dict() {
  if (!subset_dict) m_dict_str_ss_info_type::dict_str_ss_info_type_init(subset_dict, 200, "ss_info");
}

// The order of the pair counts: 3 and 7 give "3TO7", the reverse gives "7TO3". The separator keeps
// 1 and 23 ("1TO23") apart from 12 and 3 ("12TO3").
m_str::str key_of(std::int32_t a, std::int32_t b) {
  return m_str::str_from_line_char(std::to_string(a) + "TO" + std::to_string(b));
}

// Callers still return right after this, so that nothing is computed from bad input should
// error_stop come back.
void stop(std::string_view caller, const std::string& text, std::int32_t type) {
  ErrorText errmes;
  errmes = text;
  termination::error_stop(caller, errmes, type);
}

// Falls back to the number when it lies outside the name table, so a report can be built even
// about a bad set number.
std::string set_name(std::int32_t s) {
  if (s >= 1 && s <= jqxqcom1::stnam.size()) return jqxqcom1::stnam(s).trim_str();
  return std::to_string(s);
}

// Entry s of a program-side column; false (after a stop) when the column does not hold it.
template <typename T>
bool holds(const FArray<T, 1>& a, std::int64_t s, std::string_view what) {
  if (s >= 1 && s <= a.size()) return true;
  stop("compute_subset_map", "E-No " + std::string(what) + " entry for number " + std::to_string(s),
       termination::prog_err_id);
  return false;
}

bool intertemporal(std::int32_t s) {
  using namespace jqxqcom1;
  return text_equal(sttp(s).view(), "i") && text_equal(stelst(s).view(), "i");
}

// map(k) = k, then through each relation of the chain: the position in its big set.
bool compose_chain(std::span<const std::int32_t> chain, std::vector<std::int32_t>& map) {
  using namespace jqxqcom1;
  for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<std::int32_t>(k + 1);
  for (const std::int32_t r : chain) {
    if (!holds(ssmpst, r, "subset map start")) return false;
    const std::int64_t start = ssmpst(r);
    // Tested on its own because a start of 0 could still give a valid-looking position: with m = 2
    // it would read ssmp(1).
    if (start <= 0) {
      stop("compute_subset_map", "E-Subset map " + std::to_string(r) + " not placed: " + set_name(ssltsn(r)) +
                                     " in " + set_name(ssbgsn(r)), termination::prog_err_id);
      return false;
    }
    // Example: map {1, 2} and a relation starting at 5 with ssmp(5) = 2 and ssmp(6) = 4 becomes
    // {2, 4}; a next relation starting at 10 then reads ssmp(11) and ssmp(13). The relations must
    // therefore run from the domain upwards.
    for (auto& m : map) {
      const std::int64_t at = start + m - 1;
      // m can be below 1 when an earlier relation stored such a value. With start and m both at
      // least 1, only the upper end of ssmp is left to test.
      if (m < 1 || at > vqinc6::ssmp.size()) {
        stop("compute_subset_map", "E-Subset map " + std::to_string(r) + " outside SSMP: " + set_name(ssltsn(r)) +
                                       " in " + set_name(ssbgsn(r)), termination::prog_err_id);
        return false;
      }
      m = static_cast<std::int32_t>(vqinc6::ssmp(at));
    }
  }
  return true;
}

// Intertemporal sets: through a chain, each relation's offset of the small set in the big set;
// without one (equal stems), the difference of the first index values.
bool intertemporal_map(std::int32_t domain, std::int32_t codomain, bool chained, std::span<const std::int32_t> chain,
                       std::vector<std::int32_t>& map) {
  using namespace jqxqcom1;
  std::int64_t shift = 0;
  if (chained) {
    for (const std::int32_t r : chain) {
      if (!holds(ssios, r, "intertemporal offset")) return false;
      // A negative offset marks one that is not known; adding it would silently shift the whole
      // map.
      if (ssios(r) < 0) {
        stop("compute_subset_map", "E-Intertemporal offset of subset relation " + std::to_string(r) + " not known",
             termination::prog_err_id);
        return false;
      }
      // Offsets add up along the chain: 2 and then 3 send element 1 to position 6.
      shift += ssios(r);
    }
  } else {
    if (!holds(stist, domain, "first index") || !holds(stist, codomain, "first index") ||
        !holds(ssz, codomain, "set size"))
      return false;
    if (ssz(codomain) < 0) {
      stop("compute_subset_map", "E-Size of set " + set_name(codomain) + " not known yet", termination::prog_err_id);
      return false;
    }
    // Example: first index 5 in the domain and 2 in the codomain give shift 3, so the first
    // element lands at position 4. Positions outside the codomain are not refused here;
    // get_map_from_to tests the range after adding its own offset.
    shift = std::int64_t{stist(domain)} - stist(codomain);
  }
  for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<std::int32_t>(std::int64_t(k + 1) + shift);
  return true;
}

// A reference to a record held during a call; released however the call ends.
struct held_record {
  ss_info_type* info = nullptr;
  held_record() = default;
  // A copy would release the same reference a second time.
  held_record(const held_record&) = delete;
  held_record& operator=(const held_record&) = delete;
  ~held_record() { ss_info_type_release(info); }
};

// HELD refers to the record under the key, created and stored when absent; its map is computed
// when missing.
void record_with_map(std::int32_t source, std::int32_t target, std::string_view postsimch, std::int32_t nssbefig,
                     held_record& held) {
  const m_str::str key = key_of(source, target);
  if (subset_dict->haskey(key)) {
    subset_dict->get(key, held.info);
    // a_subset_b stores records with only the flag set, so a known pair may still lack its map. An
    // empty map counts as missing, hence a domain of size 0 is computed anew on each call.
    if (held.info->map.empty()) compute_subset_map(source, target, postsimch, nssbefig, *held.info, true);
  } else {
    ss_info_types::ss_info_init(held.info);
    compute_subset_map(source, target, postsimch, nssbefig, *held.info, true);
    subset_dict->set(key, held.info);
  }
}

// Charged to the user, unlike the program errors reported elsewhere in this module.
void out_of_range() { stop("get_map_from_to", "E-Argument out of range", termination::user_err_id); }

}  // namespace

// Only looks pairs up and does not search for chains: with A in B and B in C entered, A in C stays
// false until a record for that pair has been stored as a subset.
void a_subset_b(std::int32_t asetnum, std::int32_t bsetnum, std::string_view, std::int32_t nssbefig,
                bool& is_subset) {
  using namespace jqxqcom1;
  ensure_dict();
  // Entries up to the mark are already in the dictionary: with 4 checked and nssbefig 6, only
  // entries 5 and 6 are added.
  if (nssbefchecked < nssbefig) {
    const std::int64_t last = std::min<std::int64_t>({nssbefig, ssltsn.size(), ssbgsn.size()});
    for (std::int64_t i = nssbefchecked + 1; i <= last; ++i) {
      const m_str::str key = key_of(ssltsn(i), ssbgsn(i));
      held_record held;
      if (subset_dict->haskey(key)) {
        subset_dict->get(key, held.info);
        // The record may already carry a map from get_map_from_to; raising just the flag keeps it.
        held.info->is_ss = true;
      } else {
        ss_info_types::ss_info_init(held.info);
        held.info->is_ss = true;
        subset_dict->set(key, held.info);
      }
    }
    nssbefchecked = nssbefig;
  }
  held_record held;
  subset_dict->get(key_of(asetnum, bsetnum), held.info);
  is_subset = held.info && held.info->is_ss;
}

// Sets is_ss from the relation search, then builds the map in one of three ways: identity,
// composition through ssmp, or a constant shift. info.map is replaced only on success, so on an
// early return it keeps what it held.
void compute_subset_map(std::int32_t domain, std::int32_t codomain, std::string_view postsimch,
                        std::int32_t nssbefig, ss_info_types::ss_info_type& info, std::optional<bool> notfoundfatal) {
  using namespace jqxqcom1;
  constexpr std::string_view caller = "compute_subset_map";
  const bool fatal = notfoundfatal.value_or(true);
  if (!holds(sttp, domain, "set") || !holds(sttp, codomain, "set")) return;
  std::array<std::int32_t, chain_capacity> ssdecn{};
  bool found = false;
  std::int32_t level = 0;
  ErrorText errmes;
  jqsmis(domain, codomain, text_equal(postsimch, "n"), mmnss, std::min(nssbefig, numss), std::as_const(ssltsn).view(),
         std::as_const(ssbgsn).view(), found, level, chain_capacity, kqbas1_variables::mssdec_name, 0,
         FArrayView<std::int32_t, 1>(ssdecn.data(), {FBounds{1, chain_capacity}}), errmes);
  info.is_ss = found;
  const bool both_intertemporal = intertemporal(domain) && intertemporal(codomain);
  if (!found) {
    // Here is_ss stays false although a map is produced: being mappable by index values does not
    // make the pair a subset.
    if (both_intertemporal && stistm(domain) == stistm(codomain)) {
      // the map follows from the first index values (below)
    } else if (both_intertemporal) {
      if (fatal) stop(caller, "E-Not a subset [1]", termination::prog_err_id);
      return;
    } else {
      if (fatal) {
        kq_output::kq_to_out('t', 0, "%% ", set_name(domain), " not subset of ", set_name(codomain));
        stop(caller, "E-Not a subset [2]", termination::prog_err_id);
      }
      return;
    }
  }
  // Without a size table only the subset answer can be given, which is not an error.
  if (!ssz.allocated()) return;
  if (!holds(ssz, domain, "set size")) return;
  // Must come before the vector is created, since a negative size cast to size_t would become a
  // huge length.
  if (ssz(domain) < 0) {
    stop(caller, "E-Size of set " + set_name(domain) + " not known yet", termination::prog_err_id);
    return;
  }
  std::vector<std::int32_t> map(static_cast<std::size_t>(ssz(domain)));
  const std::span<const std::int32_t> chain(ssdecn.data(), static_cast<std::size_t>(found ? level : 0));
  bool ok = true;
  // Found with no relation to follow means the positions do not change, whatever the type of the
  // sets, so this case precedes the type test.
  if (found && level == 0) {
    for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<std::int32_t>(k + 1);
  } else if (text_equal(sttp(domain).view(), "n")) {
    ok = compose_chain(chain, map);
  } else {
    // Getting here without a relation found means equal stems, so passing found as the chained
    // flag selects the first-index rule.
    ok = intertemporal_map(domain, codomain, found, chain, map);
  }
  if (ok) info.map = std::move(map);
}

void get_map_from_to(std::int32_t domain, std::int32_t codomain, std::int32_t domain_offset,
                     std::span<const std::int32_t> stmap, std::span<const std::int32_t> offset_map,
                     std::string_view postsimch, std::int32_t nssbefig, FArray<std::int32_t, 1>& index_struct) {
  using namespace jqxqcom1;
  if (index_struct.allocated()) {
    stop("get_map_from_to", "E-INDEX_STRUCT is already allocated", termination::prog_err_id);
    return;
  }
  if (!holds(ssz, domain, "set size") || !holds(ssz, codomain, "set size")) return;
  if (offset_map.size() < stmap.size()) {
    stop("get_map_from_to", "E-OFFSET_MAP shorter than STMAP", termination::prog_err_id);
    return;
  }
  // Checked before the allocation, so a bad mapping number leaves index_struct unallocated.
  for (const std::int32_t csno : stmap)
    if (!holds(csmpdm, csno, "mapping coefficient")) return;
  index_struct.allocate(std::max(ssz(domain), 0));
  ensure_dict();
  const std::size_t n = stmap.size();
  // n mappings need n + 1 stages. With one mapping, stage 0 goes from domain to the mapping's
  // domain and stage 1 from the mapping's codomain to codomain; with none, the single stage goes
  // straight from domain to codomain.
  for (std::size_t i = 0; i <= n; ++i) {
    const std::int32_t source = i == 0 ? domain : csmpcd(stmap[i - 1]);
    const std::int32_t target = i < n ? csmpdm(stmap[i]) : codomain;
    if (!holds(ssz, source, "set size") || !holds(ssz, target, "set size")) return;
    held_record held;
    record_with_map(source, target, postsimch, nssbefig, held);
    const std::vector<std::int32_t>& map = held.info->map;
    auto mapped = [&](std::int64_t pos, std::int32_t& out) {
      if (pos < 1 || pos > static_cast<std::int64_t>(map.size())) return false;
      out = map[static_cast<std::size_t>(pos - 1)];
      return true;
    };
    bool ok = true;
    if (i == 0) {
      for (std::int64_t k = 1; k <= index_struct.size() && ok; ++k) {
        std::int32_t m = 0;
        ok = mapped(k, m);
        index_struct(k) = domain_offset + m;
      }
    } else {
      xqbas1::tpcsvcrpointers cvrp;
      xqbas1::tpcsvcdpointers cvdp;
      xqbas1::tpcsvcipointers cvip;
      xqbas1::tpcscpointers cvcp;
      ErrorText errmes;
      tables_hooks::xqctp(stmap[i - 1], cvrp, cvdp, cvip, cvcp, errmes);
      const std::span<std::int32_t> v = xqbas1::member_elements(cvip, 1);
      for (std::int64_t k = 1; k <= index_struct.size() && ok; ++k) {
        const std::int64_t at = index_struct(k);
        std::int32_t m = 0;
        // The position is tested before it indexes v, and the value read there before it indexes
        // map. Example: position 2, v = {3, 1}, map = {4, 5, 6} and offset 10 give v = 1, then 4,
        // and 14 is stored.
        ok = at >= 1 && at <= static_cast<std::int64_t>(v.size()) && mapped(v[static_cast<std::size_t>(at - 1)], m);
        index_struct(k) = offset_map[i - 1] + m;
      }
    }
    // Tested after every stage because the next one uses these positions as indexes, and an offset
    // can push a mapped value past its target set.
    for (std::int64_t k = 1; k <= index_struct.size() && ok; ++k)
      ok = index_struct(k) >= 1 && index_struct(k) <= ssz(target);
    if (!ok) {
      out_of_range();
      return;
    }
  }
}

void reset_for_tests() {
  m_dict_str_ss_info_type::dict_str_ss_info_type_release(subset_dict);
  subset_dict = nullptr;
  // Has to go back to 0 with the dictionary; otherwise a_subset_b would skip entries that a new
  // dictionary does not hold.
  nssbefchecked = 0;
}

}  // namespace ss_info
