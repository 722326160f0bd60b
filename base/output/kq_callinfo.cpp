// Module kq_callinfo: push, pop and listing of the routine-name stack, and the call trace.
#include "base/output/kq_callinfo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/core/console.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/process.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination_services.hpp"

namespace kq_callinfo {

namespace {
callinfo cinfo;

// The pop of a frame left while an exception unwinds: no check and no accounting, but a recorded
// frame gives back its entries of the two time stacks.
void pop_quietly(std::optional<std::int32_t> info_level) {
  if (cinfo.overflow > 0) {
    --cinfo.overflow;
    return;
  }
  if (cinfo.stack_ptr == 0) return;
  --cinfo.stack_ptr;
  if (info_level.value_or(1) > cinfo.info_limit || !cinfo.created) return;
  if (kq_list_int::list_int_size(cinfo.timestack) > 0) kq_list_int::list_int_pop(cinfo.timestack);
  if (kq_list_int::list_int_size(cinfo.ex_timestack) > 0) kq_list_int::list_int_pop(cinfo.ex_timestack);
}

// CPU time in whole milliseconds.
std::int32_t cpu_ms() { return static_cast<std::int32_t>(std::lround(static_cast<float>(platform::cpu_time()) * 1000.0f)); }

// The registered id of the nearest name below position from (0 when none is registered).
std::int32_t caller_below(std::int32_t from) {
  for (std::int32_t k = from; k >= 1; --k) {
    const m_str::str name = m_str::str_from_line_char(cinfo.stack_name[static_cast<std::size_t>(k)].trimmed());
    if (kq_dict_str_int::dict_str_int_haskey(cinfo.routine_id_dict, name))
      return kq_dict_str_int::dict_str_int_get(cinfo.routine_id_dict, name);
  }
  return 0;
}

void trace_line(std::string_view text) {
  std::string line = " ";
  line.append(text);
  line.push_back('\n');
  console::current().stdout_write(line);
}


// Reads the level of a "--trace=" word; a missing or non-integer level is a user's error.
std::int32_t trace_level(std::string_view word) {
  std::string_view level = word.substr(std::min<std::size_t>(8, word.size()), 8);
  while (!level.empty() && level.front() == ' ') level.remove_prefix(1);
  level = trim_right(level);
  std::size_t k = (!level.empty() && (level[0] == '+' || level[0] == '-')) ? 1 : 0;
  bool ok = k < level.size();
  for (; k < level.size(); ++k) ok = ok && level[k] >= '0' && level[k] <= '9';
  if (!ok) stop_run("cmd has to be --trace=info_level (the level a whole number)", 1);
  return static_cast<std::int32_t>(std::stol(std::string(level)));
}
}  // namespace

const callinfo& cinfo_ref() { return cinfo; }

std::string seconds_text(float seconds) {
  // For a non-negative value that fits the field, "%.3f" is the F edit descriptor's text exactly.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(seconds));
  return buf;
}

void init_callinfo(float time_limit, bool, std::int32_t mx_dep) {
  cinfo.routine_id_dict = kq_dict_str_int::create_dict(50, "routine_to_id");
  cinfo.accum_info = kq_dict_ivec_ivec::create_dict(2, 4, 50, "routine_to_id");
  cinfo.id_to_name_list = kq_list_str::create_list_str(50, "id_to_name");
  cinfo.callstack = kq_list_ch32::create_list_ch32(50, "callstack");
  cinfo.timestack = kq_list_int::create_list_int(50, "timestack");
  cinfo.ex_timestack = kq_list_int::create_list_int(50, "ex_timestack");
  cinfo.created = true;
  cinfo.trace = false;
  cinfo.info_limit = 0;
  cinfo.stack_ptr = 0;
  cinfo.overflow = 0;
  cinfo.time_limit = time_limit;
  cinfo.tr_mx_depth = mx_dep;
  for (const std::string& arg : process::arguments()) {
    const std::string_view word = std::string_view(arg).substr(0, 512);
    if (word.substr(0, 7) != "--trace") continue;
    cinfo.trace = true;
    if (word.size() < 8 || word[7] != '=') stop_run("cmd has to be --trace=info_level", 1);
    cinfo.info_limit = trace_level(word);
  }
}

void callinfo_push(std::string_view rname, std::optional<std::int32_t> info_level) { push_frame(rname, info_level); }

bool frame_timed(std::int32_t info_level) { return cinfo.created && info_level <= cinfo.info_limit; }

bool push_frame(std::string_view rname, std::optional<std::int32_t> info_level) {
  if (cinfo.stack_ptr >= max_frames) {
    ++cinfo.overflow;  // no room: counted, so that pops stay balanced
    return false;
  }
  ++cinfo.stack_ptr;
  const auto top = static_cast<std::size_t>(cinfo.stack_ptr);
  // The name into its 32-character slot: the fixed-size blank fill is two stores, then the name over it.
  constexpr std::size_t width = decltype(cinfo.stack_name)::value_type::size();
  char* slot = cinfo.stack_name[top].data();
  std::memset(slot, ' ', width);
  if (!rname.empty()) std::memcpy(slot, rname.data(), std::min(rname.size(), width));
  cinfo.stack_addr[top] = rname.data();
  if (info_level.value_or(1) > cinfo.info_limit || !cinfo.created) return false;

  const std::int32_t now = cpu_ms();
  kq_list_int::list_int_append(cinfo.timestack, now);
  kq_list_int::list_int_append(cinfo.ex_timestack, now);
  const m_str::str name = m_str::str_from_line_char(trim_right(rname));
  if (!kq_dict_str_int::dict_str_int_haskey(cinfo.routine_id_dict, name)) {
    kq_dict_str_int::dict_str_int_set(cinfo.routine_id_dict, name, kq_dict_str_int::dict_str_int_size(cinfo.routine_id_dict) + 1);
    kq_list_str::list_str_append(cinfo.id_to_name_list, name);
  }
  const std::int32_t callee = kq_dict_str_int::dict_str_int_get(cinfo.routine_id_dict, name);
  std::int32_t caller = caller_below(cinfo.stack_ptr - 1);
  // With no registered caller the edge is the routine's own; that is (1, 1) for the bottom routine.
  if (caller == 0) caller = callee;
  const std::int32_t key[2] = {callee, caller};
  const std::int32_t zero[4] = {0, 0, 0, 0};
  if (!kq_dict_ivec_ivec::dict_ivec_ivec_haskey(cinfo.accum_info, key)) kq_dict_ivec_ivec::dict_ivec_ivec_set(cinfo.accum_info, key, zero);

  if (cinfo.trace && cinfo.stack_ptr <= cinfo.tr_mx_depth)
    trace_line(std::to_string(cinfo.stack_ptr) + " " + std::string(static_cast<std::size_t>(3 * cinfo.stack_ptr), '>') +
               std::string(name.view()));
  return true;
}

bool pop_untimed_frame(std::string_view rname) {
  if (cinfo.overflow > 0) {
    --cinfo.overflow;
    return true;
  }
  if (cinfo.stack_ptr == 0 || cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr)] != rname.data()) return false;
  --cinfo.stack_ptr;
  return true;
}

void callinfo_pop(std::string_view rname, std::optional<std::int32_t> info_level) {
  if (cinfo.overflow > 0) {
    --cinfo.overflow;
    return;
  }
  if (cinfo.stack_ptr == 0 || cinfo.stack_addr[static_cast<std::size_t>(cinfo.stack_ptr)] != rname.data()) {
    const std::string stars(60, '*');
    const std::string top = cinfo.stack_ptr > 0 ? cinfo.stack_name[static_cast<std::size_t>(cinfo.stack_ptr)].str()
                                                : std::string(32, ' ');
    kq_output::kq_to_out('t', 0, stars, "\\\\n", "ERROR:Something went wrong with the callinfo counting:", "\\\\n",
                         "Last Push From: ", top, "\\\\n", " Pop From : ", rname, "\\\\n", "ABORT NOW", "\\\\n", stars,
                         "\\\\n");
    print_callstack("");
    throw RunEnd{1};
  }
  const std::int32_t depth_popped = cinfo.stack_ptr;
  --cinfo.stack_ptr;
  if (info_level.value_or(1) > cinfo.info_limit || !cinfo.created) return;

  const std::int32_t now = cpu_ms();
  const m_str::str name = m_str::str_from_line_char(trim_right(rname));
  const std::int32_t callee = kq_dict_str_int::dict_str_int_get(cinfo.routine_id_dict, name);
  const std::int32_t inc_start = kq_list_int::list_int_pop(cinfo.timestack);
  const std::int32_t ex_start = kq_list_int::list_int_pop(cinfo.ex_timestack);
  std::int32_t caller = caller_below(depth_popped - 1);
  if (caller != 0) {
    // The caller's own time excludes this call's total.
    const std::int32_t n = kq_list_int::list_int_size(cinfo.ex_timestack);
    if (n > 0)
      kq_list_int::list_int_set(cinfo.ex_timestack, kq_list_int::list_int_get(cinfo.ex_timestack, n) + (now - inc_start), n);
  } else {
    caller = callee;
  }
  const std::int32_t key[2] = {callee, caller};
  std::vector<std::int32_t>* value = kq_dict_ivec_ivec::dict_ivec_ivec_find(cinfo.accum_info, key);
  if (!value) {
    (void)kq_dict_ivec_ivec::dict_ivec_ivec_get(cinfo.accum_info, key);  // the dictionary's key error
    return;
  }
  std::vector<std::int32_t>& v = *value;
  v[0] += 1;
  v[1] += now - ex_start;
  v[2] += now - inc_start;
  v[3] = std::max(v[3], now - ex_start);

  if (cinfo.trace && depth_popped <= cinfo.tr_mx_depth)
    trace_line(std::to_string(depth_popped) + " " + std::string(static_cast<std::size_t>(3 * depth_popped), '<') +
               std::string(name.view()) + " Time: " + seconds_text(static_cast<float>(now - inc_start) / 1000.0f) + "/" +
               seconds_text(static_cast<float>(now - ex_start) / 1000.0f));
}

void print_callstack(std::string_view caller) {
  kq_output::kq_to_out_1('t', 0, "CALLSTACK INFORMATION:\\\\n");
  for (std::int32_t k = 1; k <= cinfo.stack_ptr; ++k)
    kq_output::kq_to_out('t', 0, "\t", cinfo.stack_name[static_cast<std::size_t>(k)]);
  const FixedText<32> top = cinfo.stack_ptr > 0 ? cinfo.stack_name[static_cast<std::size_t>(cinfo.stack_ptr)] : FixedText<32>();
  if (!text_equal(top.view(), caller)) kq_output::kq_to_out('t', 0, "\t", trim_right(caller));
}

void destroy_callinfo() {
  if (!cinfo.created) return;
  kq_dict_str_int::dict_str_int_destroy(cinfo.routine_id_dict);
  kq_dict_ivec_ivec::dict_ivec_ivec_destroy(cinfo.accum_info);
  kq_list_str::list_str_destroy(cinfo.id_to_name_list);
  kq_list_ch32::list_ch32_destroy(cinfo.callstack);
  kq_list_int::list_int_destroy(cinfo.timestack);
  kq_list_int::list_int_destroy(cinfo.ex_timestack);
  cinfo.created = false;
}

std::int32_t depth() { return cinfo.stack_ptr; }

void reset_for_tests() { cinfo = callinfo{}; }

// A timed frame, or an untimed one whose name is not on top: popped quietly while an exception that
// began after the push unwinds (for an untimed frame: while any exception unwinds), else checked.
void Frame::pop_checked() {
  if (std::uncaught_exceptions() > std::max(exceptions_, 0)) {
    pop_quietly(level_);
    return;
  }
  callinfo_pop(rname_, level_);
}

}  // namespace kq_callinfo
