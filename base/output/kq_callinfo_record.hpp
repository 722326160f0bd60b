// Module kq_callinfo: the record cinfo behind the call-information stack (for the timing summary and tests).
#pragma once

#include <array>
#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/containers/kq_dicts.hpp"
#include "base/containers/kq_lists.hpp"

namespace kq_callinfo {

struct callinfo {
  kq_dict_str_int::dict_str_int routine_id_dict;       // routine name (trimmed) to id 1, 2, ...
  kq_list_str::list_str id_to_name_list;               // element i: name of id i
  std::array<FixedText<32>, max_frames + 1> stack_name;  // positions 1..1000, 1 at the bottom
  std::array<const char*, max_frames + 1> stack_addr{};  // identity of each push's name
  std::int32_t stack_ptr = 0;
  kq_list_ch32::list_ch32 callstack;
  kq_dict_ivec_ivec::dict_ivec_ivec accum_info;  // (callee, caller) to (calls, self ms, total ms, largest self ms)
  kq_list_int::list_int timestack;               // entry CPU ms of every recorded active frame
  kq_list_int::list_int ex_timestack;            // the same, moved later by the time of returned callees
  bool trace = false;
  std::int32_t tr_mx_depth = 0;
  float time_limit = 0.0f;
  std::int32_t info_limit = 0;
  std::int32_t overflow = 0;  // pushes beyond the stack's room, popped first
  bool created = false;       // the containers exist (init_callinfo ran)
};

const callinfo& cinfo_ref();

}  // namespace kq_callinfo
