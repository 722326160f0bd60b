// Module termination: warning counts, the end of the run and the fatal-error door.
#include "base/termination.hpp"

#include <vector>
#include <string>

#include "base/fixed_text.hpp"
#include "base/kq_output.hpp"
#include "base/run_end.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqrun.hpp"

namespace termination {

namespace {
// Category to count, in order of first use.
struct Warnings {
  bool created = false;
  std::vector<std::pair<std::string, std::int32_t>> items;
  std::int32_t& at(std::string_view key) {
    for (auto& [k, v] : items)
      if (text_equal(k, key)) return v;
    items.emplace_back(std::string(key), 0);
    return items.back().second;
  }
};
Warnings warning_count;
}  // namespace

void kqwrn(std::string_view action, std::int32_t counter, std::optional<std::string_view> wtype) {
  warning_count.created = true;
  const std::string_view category = wtype.value_or("general");
  if (action == "in") {
    warning_count.at(category) += counter;
  } else if (action == "st") {
    warning_count.at(category) = counter;
  } else {
    kq_output::kq_to_out('t', 0, "Unknown argumnet in KQWRN for action: ", action);
    stop_run("", 4);
  }
}

void kqstop(std::string_view errmes) {
  const bool failed = !errmes.empty() && errmes[0] == 'E';
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out_1('t', 0, failed ? " (The program terminated with an error.)"
                                        : " (The program has completed without error.)");
  if (warning_count.created) {
    if (warning_count.items.size() == 1 && warning_count.items[0].second == 0) {
      kq_output::kq_to_out_1('t', 0, " (The program has completed without warnings.)\\n");
    } else {
      for (const auto& [k, v] : warning_count.items) {
        if (v == 0) continue;
        if (v == 1)
          kq_output::kq_to_out('t', 0, " (There was ", m_str::str_from_int(v), " ", k, " warning.)");
        else
          kq_output::kq_to_out('t', 0, " (There were ", m_str::str_from_int(v), " ", k, " warnings.)");
      }
      kq_output::kq_to_out_1('t', 0, " (If you have a LOG file, search for '%%W' to see them.)");
    }
    warning_count = Warnings{};
  }
  int status = 0;
  if (kqbas1_variables::kqinternalerroroccurred)
    status = 4;
  else if (errmes.size() >= 2 && errmes[0] == 'E' && errmes[1] == '2')
    status = 2;
  else if (failed)
    status = 1;
  throw RunEnd{status};
}

void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::optional<std::int32_t>, std::optional<std::int32_t>) {
  kqsstp(true);
  std::string work(errmes);
  const bool had_e = !work.empty() && work[0] == 'E';
  const std::size_t first = work.find_first_not_of(' ');
  work = first == std::string::npos ? std::string() : work.substr(first);
  if (!had_e) work = "E-" + work;
  if (error_type == prog_err_id) kqbas1_variables::kqinternalerroroccurred = true;
  if (error_type == inp_non_recov_err_id) work = "E-Unexpected input in non-recovery mode";
  print_original_err_format(caller, work);
  kqstop(trim_right(work));
}

void print_original_err_format(std::string_view caller, std::string_view errmes) {
  const std::size_t first = errmes.find_first_not_of(' ');
  const std::string_view text = first == std::string_view::npos ? std::string_view() : trim_right(errmes.substr(first));
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out('t', 0, "(ERROR RETURN FROM ROUTINE:", caller, ")");
  kq_output::kq_to_out('t', 0, "(", text, ")");
}

void reset_for_tests() {
  warning_count = Warnings{};
  print_file_mess = false;
}

}  // namespace termination
