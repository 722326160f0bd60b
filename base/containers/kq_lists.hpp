// Modules kq_list_str, kq_list_int, kq_list_ch32: growable lists with positions counted from 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/text/m_str.hpp"

namespace kq_list_str {

// Strings of type str; every value that enters or leaves the list is a copy.
struct list_str {
  std::optional<std::vector<std::unique_ptr<m_str::str>>> list_p;  // slots (capacity); absent until created
  std::int32_t list_size = 0;                                      // elements; -1 after destroy
  m_str::str list_name;
  // Number of slots (0 when there is no slot array).
  std::int32_t capacity() const { return list_p ? static_cast<std::int32_t>(list_p->size()) : 0; }
};

// volume slots (20 when absent), name lname or "UKNOWN".
list_str create_list_str(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<std::string_view> lname = std::nullopt);
void list_str_append(list_str& list, const m_str::str& val);
void list_str_insert(list_str& list, const m_str::str& val, std::int32_t pos);
void list_str_set(list_str& list, const m_str::str& val, std::int32_t pos);
m_str::str list_str_get(const list_str& list, std::int32_t pos);
m_str::str list_str_top(const list_str& list);  // empty string for an empty list
m_str::str list_str_pop(list_str& list);        // empty string for an empty list
void list_str_delete(list_str& list, std::int32_t pos);
void list_str_clear(list_str& list);
std::int32_t list_str_size(const list_str& list);
void list_str_destroy(list_str& list);
// Element 1, then separator and each further element; empty for an empty list.
m_str::str join_list_str(const list_str& list, std::string_view separator);
// Moves the element references into a new slot array of newsize slots.
void change_volume(list_str& list, std::int32_t newsize);

}  // namespace kq_list_str

namespace kq_list_int {

struct list_int {
  std::optional<std::vector<std::int32_t>> list_p;  // slots (capacity); absent until created
  std::int32_t list_size = 0;                       // elements; keeps its value at destroy
  m_str::str list_name;
  std::int32_t capacity() const { return list_p ? static_cast<std::int32_t>(list_p->size()) : 0; }
};

list_int create_list_int(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<std::string_view> lname = std::nullopt);
void list_int_append(list_int& list, std::int32_t val);
void list_int_insert(list_int& list, std::int32_t val, std::int32_t pos);
void list_int_set(list_int& list, std::int32_t val, std::int32_t pos);
std::int32_t list_int_get(const list_int& list, std::int32_t pos);
std::int32_t list_int_top(const list_int& list);  // stops when empty
std::int32_t list_int_pop(list_int& list);        // stops when empty
void list_int_delete(list_int& list, std::int32_t pos);
void list_int_clear(list_int& list);
std::int32_t list_int_size(const list_int& list);
void list_int_destroy(list_int& list);
void change_volume(list_int& list, std::int32_t newsize);

}  // namespace kq_list_int

namespace kq_list_ch32 {

// References to 32-character texts that the caller owns and keeps alive.
using ch32_ref = FixedText<32>*;

struct list_ch32 {
  std::optional<std::vector<ch32_ref>> list_p;  // slots; absent until created
  std::int32_t list_size = 0;                   // elements; -1 after destroy
  std::int32_t list_vol = 0;                    // capacity as the list counts it
  m_str::str list_name;
  std::int32_t capacity() const { return list_p ? static_cast<std::int32_t>(list_p->size()) : 0; }
};

list_ch32 create_list_ch32(std::optional<std::int32_t> volume = std::nullopt,
                           std::optional<std::string_view> lname = std::nullopt);
void list_ch32_append(list_ch32& list, ch32_ref val);
void list_ch32_insert(list_ch32& list, ch32_ref val, std::int32_t pos);
void list_ch32_set(list_ch32& list, ch32_ref val, std::int32_t pos);
ch32_ref list_ch32_get(const list_ch32& list, std::int32_t pos);
ch32_ref list_ch32_top(const list_ch32& list);
ch32_ref list_ch32_pop(list_ch32& list);
void list_ch32_delete(list_ch32& list, std::int32_t pos);
void list_ch32_clear(list_ch32& list);
std::int32_t list_ch32_size(const list_ch32& list);
void list_ch32_destroy(list_ch32& list);
void change_volume(list_ch32& list, std::int32_t newsize);

}  // namespace kq_list_ch32
