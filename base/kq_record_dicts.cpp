// The four reference-counted record dictionaries and the reference counting of their records.
#include "base/kq_record_dicts.hpp"

#include "base/kq_reports.hpp"

namespace kq_record_dicts {

// Binds the shared templates of kq_record_dicts to concrete record types and gives those records
// their retain and release functions. A retain goes through record_retain; a release takes one
// from ref_count, deletes the record at zero and sets the caller's pointer to null. A header index
// also holds a dictionary of header records and a list, which are given up before the index itself
// is deleted. The dictionary functions pass their arguments on to the rc_dict templates, and the
// helpers at the top report misuse.
void not_initialized() { kq_dict_core::not_initialized(); }
void already_allocated() { kq_reports::misuse_stop("ERROR: keys or items array is already allocated"); }
// Goes through list_record, not through misuse_stop as the report on arrays already allocated
// does.
void did_not_exist(const m_str::str& dict_name) {
  kq_reports::list_record({std::string_view("Check the code. Tried to destroy "), dict_name.view(),
                           std::string_view(" but it did not exist")});
}

}  // namespace kq_record_dicts

namespace header_info_types {
void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target) {
  kq_record_dicts::record_retain(hinfo_source, hinfo_target);
}
// Gives up one reference: with ref_count 2 the record stays with 1 left, with 1 it is deleted.
// hinfo becomes null either way, so a second release through the same variable does nothing. Other
// copies of the pointer are not changed, and each needs a retain of its own to stay valid.
void header_info_release(header_info*& hinfo) {
  if (!hinfo) return;
  if (--hinfo->ref_count == 0) delete hinfo;
  hinfo = nullptr;
}
}  // namespace header_info_types

namespace header_index_types {
void header_index_retain(header_index*& hindex_source, header_index* hindex_target) {
  kq_record_dicts::record_retain(hindex_source, hindex_target);
}
// The dictionary and the list inside the index are touched only when the last reference goes, so
// other holders can still use them.
void header_index_release(header_index*& hindex) {
  if (!hindex) return;
  if (--hindex->ref_count == 0) {
    // hinfo_dict is itself counted, so the index gives up its reference here and does not destroy
    // the dictionary outright. This must come before the delete, after which the pointer can no
    // longer be read.
    m_dict_str_header_info::dict_str_header_info_release(hindex->hinfo_dict);
    // A negative list_size or a null list_p means that there is no list to destroy.
    if (hindex->sestructs.list_size >= 0 && hindex->sestructs.list_p) kq_list_str::list_str_destroy(hindex->sestructs);
    delete hindex;
  }
  hindex = nullptr;
}
}  // namespace header_index_types

namespace ss_info_types {
void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target) {
  kq_record_dicts::record_retain(info_source, info_target);
}
// The count must be at least 1 on entry: the test is for exactly zero after the decrement, so a
// record whose count was still 0 would step past it and not be deleted.
void ss_info_type_release(ss_info_type*& info) {
  if (!info) return;
  if (--info->ref_count == 0) delete info;
  info = nullptr;
}
}  // namespace ss_info_types

namespace m_dict_str_header_info {
using V = header_info_types::header_info;
// The three options are handed on as they come, so an absent one reaches rc_dict_init as absent
// and no default is chosen here.
void dict_str_header_info_init(dict_str_header_info*& dict, std::optional<std::int32_t> volume,
                               std::optional<std::string_view> dname, std::optional<bool> ordered) {
  kq_record_dicts::rc_dict_init(dict, volume, dname, ordered);
}
void dict_str_header_info_retain(dict_str_header_info*& s, dict_str_header_info* t) { kq_record_dicts::rc_dict_retain(s, t); }
void dict_str_header_info_release(dict_str_header_info*& dict) { kq_record_dicts::rc_dict_release(dict); }
void dict_str_header_info_destroy(dict_str_header_info*& dict) { kq_record_dicts::rc_dict_destroy(dict); }
// The record type has to be named as V here, while the init, retain, release and destroy calls
// take their types from the dictionary pointer.
void dict_str_header_info_items_release(FArray<str_header_info_key_val, 1>& ki_pairs) {
  kq_record_dicts::rc_dict_items_release<V>(ki_pairs);
}
}  // namespace m_dict_str_header_info

namespace m_dict_str_header_index {
using V = header_index_types::header_index;
void dict_str_header_index_init(dict_str_header_index*& dict, std::optional<std::int32_t> volume,
                                std::optional<std::string_view> dname, std::optional<bool> ordered) {
  kq_record_dicts::rc_dict_init(dict, volume, dname, ordered);
}
void dict_str_header_index_retain(dict_str_header_index*& s, dict_str_header_index* t) { kq_record_dicts::rc_dict_retain(s, t); }
void dict_str_header_index_release(dict_str_header_index*& dict) { kq_record_dicts::rc_dict_release(dict); }
void dict_str_header_index_destroy(dict_str_header_index*& dict) { kq_record_dicts::rc_dict_destroy(dict); }
void dict_str_header_index_items_release(FArray<str_header_index_key_val, 1>& ki_pairs) {
  kq_record_dicts::rc_dict_items_release<V>(ki_pairs);
}
}  // namespace m_dict_str_header_index

namespace m_dict_str_dict_str_header_index {
using V = m_dict_str_header_index::dict_str_header_index;
// The records of this dictionary are themselves dictionaries of header indexes, so the inner ones
// have their own retain and release, separate from those of the outer one.
void dict_str_dict_str_header_index_init(dict_str_dict_str_header_index*& dict, std::optional<std::int32_t> volume,
                                         std::optional<std::string_view> dname, std::optional<bool> ordered) {
  kq_record_dicts::rc_dict_init(dict, volume, dname, ordered);
}
void dict_str_dict_str_header_index_retain(dict_str_dict_str_header_index*& s, dict_str_dict_str_header_index* t) {
  kq_record_dicts::rc_dict_retain(s, t);
}
void dict_str_dict_str_header_index_release(dict_str_dict_str_header_index*& dict) { kq_record_dicts::rc_dict_release(dict); }
void dict_str_dict_str_header_index_destroy(dict_str_dict_str_header_index*& dict) { kq_record_dicts::rc_dict_destroy(dict); }
void dict_str_dict_str_header_index_items_release(FArray<str_dict_str_header_index_key_val, 1>& ki_pairs) {
  kq_record_dicts::rc_dict_items_release<V>(ki_pairs);
}
}  // namespace m_dict_str_dict_str_header_index

namespace m_dict_str_ss_info_type {
// ordered is fixed at false and is not a parameter, so a caller cannot ask for an ordered
// dictionary of this type.
void dict_str_ss_info_type_init(dict_str_ss_info_type*& dict, std::optional<std::int32_t> volume,
                                std::optional<std::string_view> dname) {
  kq_record_dicts::rc_dict_init(dict, volume, dname, false);
}
void dict_str_ss_info_type_retain(dict_str_ss_info_type*& s, dict_str_ss_info_type* t) { kq_record_dicts::rc_dict_retain(s, t); }
void dict_str_ss_info_type_release(dict_str_ss_info_type*& dict) { kq_record_dicts::rc_dict_release(dict); }
void dict_str_ss_info_type_destroy(dict_str_ss_info_type*& dict) { kq_record_dicts::rc_dict_destroy(dict); }
}  // namespace m_dict_str_ss_info_type
