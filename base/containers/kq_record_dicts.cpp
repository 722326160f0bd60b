// The record dictionaries' shared reports, and the subset-record dictionary with its counting.
#include "base/containers/kq_record_dicts.hpp"

#include "base/output/kq_reports.hpp"

namespace kq_record_dicts {

// Supplies the record dictionaries' stop and message reports, and binds the counted-pointer
// templates to the subset record. A retain runs through record_retain, which raises the new
// record's count and then returns, through rc_value, to the release defined here.
void not_initialized() { kq_dict_core::not_initialized(); }
void already_allocated() { kq_reports::misuse_stop("ERROR: keys or items array is already allocated"); }
void did_not_exist(const m_str::str& dict_name) {
  kq_reports::list_record({std::string_view("Check the code. Tried to destroy "), dict_name.view(),
                           std::string_view(" but it did not exist")});
}

}  // namespace kq_record_dicts

namespace ss_info_types {
void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target) {
  kq_record_dicts::record_retain(info_source, info_target);
}
void ss_info_type_release(ss_info_type*& info) {
  if (!info) return;
  // A record starts with a count of 1 for its creator. The caller's pointer becomes null even
  // while other holders keep the record alive.
  if (--info->ref_count == 0) delete info;
  info = nullptr;
}
}  // namespace ss_info_types

namespace m_dict_str_ss_info_type {
void dict_str_ss_info_type_init(dict_str_ss_info_type*& dict, std::optional<std::int32_t> volume,
                                std::optional<std::string_view> dname) {
  kq_record_dicts::rc_dict_init(dict, volume, dname, false);
}
void dict_str_ss_info_type_retain(dict_str_ss_info_type*& s, dict_str_ss_info_type* t) { kq_record_dicts::rc_dict_retain(s, t); }
void dict_str_ss_info_type_release(dict_str_ss_info_type*& dict) { kq_record_dicts::rc_dict_release(dict); }
// Deletes the dictionary whatever its ref_count, so other pointers to it must not be used
// afterwards.
void dict_str_ss_info_type_destroy(dict_str_ss_info_type*& dict) { kq_record_dicts::rc_dict_destroy(dict); }
}  // namespace m_dict_str_ss_info_type
