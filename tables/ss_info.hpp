// Module ss_info: cached answers to "is set A a subset of set B" and the element maps from one
// set into another through subset relations and chains of set mappings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/containers/kq_record_dicts.hpp"
#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace ss_info_types {
// Releases what INFO refers to, then makes it refer to a new record: is_ss false, no map,
// ref_count 1.
void ss_info_init(ss_info_type*& info);
}  // namespace ss_info_types

namespace ss_info {

// Every answer and map, keyed "<first set>TO<second set>" (created on first use, 200 buckets).
inline m_dict_str_ss_info_type::dict_str_ss_info_type* subset_dict = nullptr;
// Subset-table entries entered into the dictionary by a_subset_b.
inline std::int32_t nssbefchecked = 0;

// True when a relation among the first NSSBEFIG subset entries makes A a subset of B directly,
// or when get_map_from_to has found a chain from A to B before.
void a_subset_b(std::int32_t asetnum, std::int32_t bsetnum, std::string_view postsimch, std::int32_t nssbefig,
                bool& is_subset);

// INDEX_STRUCT (unallocated on entry; one entry per element of DOMAIN) gets, for each element of
// DOMAIN, its position in CODOMAIN: through the subset embedding into the domain of mapping
// coefficient STMAP(1), that mapping, the embedding of its codomain into the next mapping's
// domain and so on, with DOMAIN_OFFSET added after the first stage and OFFSET_MAP(i) after
// mapping i. A position outside its target set stops with "E-Argument out of range".
void get_map_from_to(std::int32_t domain, std::int32_t codomain, std::int32_t domain_offset,
                     std::span<const std::int32_t> stmap, std::span<const std::int32_t> offset_map,
                     std::string_view postsimch, std::int32_t nssbefig, FArray<std::int32_t, 1>& index_struct);

// Fills INFO for the pair: is_ss, and the map of DOMAIN's elements into CODOMAIN. Sets that are
// not related stop the run when NOTFOUNDFATAL (the default), except two intertemporal sets with
// the same stem, whose map comes from their first index values.
void compute_subset_map(std::int32_t domain, std::int32_t codomain, std::string_view postsimch,
                        std::int32_t nssbefig, ss_info_types::ss_info_type& info,
                        std::optional<bool> notfoundfatal = std::nullopt);

// Releases the dictionary; nssbefchecked 0 (tests only).
void reset_for_tests();

}  // namespace ss_info
