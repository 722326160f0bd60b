// Module read_write_error_handler: record checks with the engine's two-line report.
#include "har/read_write_error_handler.hpp"

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/har_files.hpp"

namespace read_write_error_handler {

namespace {

// The line naming the file and the header being read.
void say_where() {
  const m_str::str file = filename.is_set() ? filename : m_str::str("\"\"");
  const m_str::str head = headname.is_set() ? headname : m_str::str("\"\"");
  kq_output::kq_to_out('t', 0, " %%Error-Encountered error while reading file \\\\b", file, "\\\\b at header ", head);
}

// The two report lines, then the stop under the caller's name. A damaged or unreadable file (one cut
// short, a record length that does not match, a count past the data) is bad input that the user
// must mend, so its reads stop with the user's error type (15500, exit status 1) and not with the
// program-error type (15300), whose internal-error banner and exit status 4 would blame the
// program. A failed write keeps the program-error type. The checks return only when all is well:
// the stop does not return, even where a special handling would let error_stop return, since the
// reader after it would take the damaged record as sound.
[[noreturn]] void report(std::string_view caller, std::int32_t line, std::string_view errmes, std::int32_t error_type) {
  say_where();
  kq_output::kq_to_out('t', 0, "         This happened in routine ", trim_right(caller), " at line ",
                       m_str::str_from_int(line));
  termination::final_error_stop(caller, errmes, error_type);
}

}  // namespace

void check_read(std::string_view caller, std::int32_t line, std::int32_t ios, std::int32_t rec_len,
                std::int32_t rec_len1, std::string_view blanks) {
  if (ios > 0) {
    report(caller, line, msg_read, termination::user_err_id);
  } else if (ios < 0) {
    report(caller, line, msg_end, termination::user_err_id);
  } else if (rec_len != rec_len1) {
    report(caller, line, msg_mismatch, termination::user_err_id);
  } else if (blanks.find_first_not_of(' ') != std::string_view::npos) {
    report(caller, line, msg_nonblank, termination::user_err_id);
  }
}

void block_end_stop(std::string_view caller, std::string_view errmes) {
  say_where();
  termination::error_stop(caller, errmes, termination::user_err_id);
}

void check_write(std::string_view caller, std::int32_t line, std::int32_t ios) {
  if (ios > 0) report(caller, line, msg_write, termination::prog_err_id);
}

void check_data(std::string_view caller, std::int32_t line, bool holds, std::string_view errmes) {
  if (!holds) report(caller, line, errmes, termination::user_err_id);
}

namespace {
m_str::str quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q.push_back('"');
  q.append(trim_right(s));
  q.push_back('"');
  return m_str::str(q);
}

// Whether s already holds the text quoted (most reads name the file, and often the header, read last).
bool holds_quoted(const m_str::str& s, std::string_view text) {
  if (!s.is_set()) return false;
  const std::string_view t = trim_right(text), v = s.view();
  return v.size() == t.size() + 2 && v.front() == '"' && v.back() == '"' && v.substr(1, t.size()) == t;
}
}  // namespace

void set_error_text(std::string_view file_name, std::string_view header) {
  if (!holds_quoted(filename, file_name)) filename = quoted(file_name);
  if (!holds_quoted(headname, header)) headname = quoted(header);
}

void set_error_info(std::int32_t unitnr, std::string_view header) {
  std::string name = har_files::unit_file_name(unitnr);
  if (name.size() > 300) name.resize(300);
  set_error_text(name, header);
}

void reset_for_tests() {
  filename = m_str::str();
  headname = m_str::str();
}

}  // namespace read_write_error_handler
