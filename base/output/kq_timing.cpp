// The timing summary table and the call-graph file built from the recorded call edges.
#include "base/output/kq_timing.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/platform.hpp"

namespace kq_callinfo {

namespace {

struct Summary {
  std::int32_t n = 0;
  std::vector<std::int32_t> calls, self, total, largest;  // index 1..n
  FArray<kq_dict_ivec_ivec::ivec_ivec_key_val, 1> edges;
};

// The per-routine sums over every edge whose callee is the routine; false when nothing was recorded.
bool summarise(Summary& s, bool report) {
  const callinfo& c = cinfo_ref();
  if (!c.created || c.accum_info.dict_size == 0) return false;
  kq_dict_ivec_ivec::dict_ivec_ivec_items(c.accum_info, s.edges);
  s.n = kq_dict_str_int::dict_str_int_size(c.routine_id_dict);
  if (s.n < 1) return false;
  const auto size = static_cast<std::size_t>(s.n) + 1;
  s.calls.assign(size, 0);
  s.self.assign(size, 0);
  s.total.assign(size, 0);
  s.largest.assign(size, 0);
  for (std::int64_t k = 1; k <= s.edges.size(); ++k) {
    const auto& e = s.edges(k);
    if (report) kq_reports::list_record({e.key[0], e.key[1]});
    const auto j = static_cast<std::size_t>(e.key[0]);
    s.calls[j] += e.val[0];
    s.self[j] += e.val[1];
    s.total[j] += e.val[2];
    s.largest[j] = std::max(s.largest[j], e.val[3]);
  }
  return true;
}

// F12.3 text, left-adjusted and trimmed, then right-aligned in 12 characters (never cut).
std::string column(float seconds) {
  const std::string t = seconds_text(seconds);
  return std::string(t.size() < 12 ? 12 - t.size() : 0, ' ') + t;
}

std::string count_column(std::int32_t n) {
  const std::string t(m_str::str_from_int(n).view());
  return std::string(t.size() < 12 ? 12 - t.size() : 0, ' ') + t;
}

std::string name_of(std::int32_t id) {
  return std::string(kq_list_str::list_str_get(cinfo_ref().id_to_name_list, id).view());
}

std::vector<std::string> graph_lines(const Summary& s) {
  std::vector<std::string> lines{"events:Walltime"};
  std::int64_t sum = 0;
  for (std::int32_t i = 1; i <= s.n; ++i) sum += s.self[static_cast<std::size_t>(i)];
  lines.push_back("summary:" + std::to_string(sum));
  for (std::int32_t i = 1; i <= s.n; ++i) {
    lines.push_back("fn=(" + std::to_string(i) + ") " + name_of(i));
    lines.push_back("1 " + std::to_string(s.self[static_cast<std::size_t>(i)]));
  }
  for (std::int64_t k = 1; k <= s.edges.size(); ++k) {
    const auto& e = s.edges(k);
    if (e.key[1] == e.key[0]) continue;
    lines.push_back("fn=(" + std::to_string(e.key[1]) + ")");
    lines.push_back("cfn=(" + std::to_string(e.key[0]) + ")");
    lines.push_back("calls=" + std::to_string(e.val[0]) + " 1");
    lines.push_back("1 " + std::to_string(e.val[2]));
  }
  return lines;
}

// The call-graph file is written under a name of its own beside its name and renamed into place once
// whole, so that a write the system refuses (a full device) leaves an earlier call graph as it was;
// a name that leads to a device is written in place. A file that cannot be made or placed ends the
// run with one line naming it; a refused write is reported as every refused write is (by the write
// failure handler), naming the file by its own name.
void write_callgraph_file(const std::vector<std::string>& lines) {
  const std::string name = callgraph_name;
  const bool in_place = fio::written_in_place(name);
  const std::string target = in_place ? name : fio::result_target(name);
  std::optional<platform::NotedTemporary> noted;
  if (!in_place) noted.emplace(target);
  const std::string temp = in_place ? name : noted->name();
  const auto drop_temp = [&] {
    std::error_code ec;
    if (!in_place) std::filesystem::remove(temp, ec);
  };
  const auto unable = [&](int e) {
    drop_temp();
    console::current().stderr_write("E-Unable to write the call-graph file '" + name + "': " + fio::message(e) + "\n");
    console::current().flush();
    throw RunEnd{1};
  };
  if (const int e = termination_services::open_text_unit(callgraph_unit, temp)) unable(e);
  const fio::WriteFailureHandler handler = fio::set_write_failure_handler(nullptr);
  for (const std::string& line : lines) kq_output::kq_to_out_1('f', callgraph_unit, line);
  const int refused = termination_services::close_text_unit(callgraph_unit);
  fio::set_write_failure_handler(handler);
  if (refused != 0 && handler == nullptr) unable(refused);
  if (refused != 0) {
    drop_temp();
    handler(name, refused, false);
    return;
  }
  if (!in_place && ::rename(temp.c_str(), target.c_str()) != 0) unable(errno);
}

}  // namespace

std::vector<std::string> callgraph_lines() {
  Summary s;
  if (!summarise(s, false)) return {};
  return graph_lines(s);
}

void print_time_summary() {
  Summary s;
  if (!summarise(s, true)) return;

  // Routines by total time, largest first.
  std::vector<std::int64_t> totals(static_cast<std::size_t>(s.n));
  std::vector<std::int32_t> order(static_cast<std::size_t>(s.n));
  for (std::int32_t j = 1; j <= s.n; ++j) totals[static_cast<std::size_t>(j - 1)] = s.total[static_cast<std::size_t>(j)];
  kqqsorti8(s.n, true, FArrayView<std::int64_t, 1>(totals.data(), {FBounds{1, s.n}}),
            FArrayView<std::int32_t, 1>(order.data(), {FBounds{1, s.n}}));

  const std::string eq30(30, '=');
  kq_output::kq_to_out('t', 0, "\\\\n\\\\n", eq30, "         TIMING INFORMATION         ", eq30);
  kq_output::kq_to_out('t', 0, std::string(96, '='), "\\\\n");
  kq_output::kq_to_out_1('t', 0, "        SUBROUTINE NAME        | # of calls | Total Time | Self Time  |  Average   |   Max");
  kq_output::kq_to_out_1('t', 0, std::string(96, '-'));

  double sum_self = 0.0;
  for (std::int32_t j = 1; j <= s.n; ++j) sum_self += static_cast<float>(s.self[static_cast<std::size_t>(j)]) / 1000.0f;
  const auto all_self = static_cast<float>(sum_self);
  const float limit = cinfo_ref().time_limit;
  for (std::int32_t id : order) {
    const auto j = static_cast<std::size_t>(id);
    const float total = static_cast<float>(s.total[j]) / 1000.0f;
    const float self = static_cast<float>(s.self[j]) / 1000.0f;
    // With no recorded time at all every routine is listed (and nothing is divided by zero).
    if (all_self != 0.0f && total / all_self <= limit) break;
    const float average = s.calls[j] != 0 ? self / static_cast<float>(s.calls[j]) : 0.0f;
    std::string name = name_of(id);
    if (name.size() < 31) name.append(31 - name.size(), ' ');
    kq_output::kq_to_out('t', 0, name, "|", count_column(s.calls[j]), "|", column(total), "|", column(self), "|",
                         column(average), "|", column(static_cast<float>(s.largest[j]) / 1000.0f));
  }
  kq_output::kq_to_out_1('t', 0, "\\\\n\\\\n");

  write_callgraph_file(graph_lines(s));
}

}  // namespace kq_callinfo
