// Module kq_output: mode resolution, escape rewriting and line-by-line writing of messages.
#include "base/output/kq_output.hpp"

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"

namespace kq_output {

namespace {

constexpr std::size_t kSoftBreakLimit = 110;
constexpr char kNulReplacement = static_cast<char>(164);

// Lines for a unit are records of the formatted file connected to it.
int default_unit_writer(std::int32_t unit, std::string_view line) { return fio::write_line(unit, line); }
UnitLineWriter unit_writer = &default_unit_writer;

bool is_comment(std::string_view s) {
  return (!s.empty() && s[0] == '!') || (s.size() >= 2 && s[0] == ' ' && s[1] == '!');
}

// The comment prefix goes after a line break when the text after it is not blank and does not
// itself begin "!" or " !".
bool wants_prefix(const std::string& w, std::size_t after) {
  const std::string_view rest = trim_right(std::string_view(w).substr(std::min(after, w.size())));
  if (rest.empty()) return false;
  return !is_comment(rest);
}

void write_terminal_and_log(char logch, std::int32_t logun, std::string_view line) {
  std::string text = " ";
  text.append(line);
  if (logch == 'n' || logch == 'b') console::current().terminal_line(text);
  if (logch == 'l' || logch == 'b') unit_writer(logun, text);
}

void write_line(char mode, char logch, std::int32_t logun, std::int32_t unit_nr, std::string_view line) {
  if (mode == 't' || mode == 'b') write_terminal_and_log(logch, logun, line);
  if (mode == 'f' || mode == 'b') unit_writer(unit_nr, line);
}

}  // namespace

void set_unit_line_writer(UnitLineWriter writer) { unit_writer = writer ? writer : &default_unit_writer; }

char determine_mode(char mode, std::int32_t unit_nr) {
  switch (mode) {
    case 't':
      return 't';
    case 'f':
      if (unit_nr == 0) stop_run("unit 0 and output type f causes fatal error", 4);
      return 'f';
    case 'b':
      if (unit_nr == 0) stop_run("unit 0 and output type b causes fatal error", 4);
      return 'b';
    case 'u':
      return unit_nr != 0 ? 'f' : 't';
    default:
      stop_run("ERROR: unknown output mode in kq_output", 4);
  }
}

std::string repl(std::string_view message) {
  std::string w(message);
  w.append(10, ' ');
  // Only a pair of backslashes starts an escape: a text without one is itself.
  if (message.find('\\') == std::string_view::npos) return w;
  const bool comment = is_comment(message);
  // The length without trailing blanks, measured again after each change of the text.
  std::size_t trimmed = len_trim(w);
  if (trimmed < 3) return w;
  std::size_t b_ref = 0;
  // p is the 1-based scan position; the character at p is w[p - 1].
  for (std::size_t p = 1; p + 1 < trimmed; ++p) {
    if (w[p - 1] != '\\' || w[p] != '\\') continue;
    const char c = w[p + 1];
    switch (c) {
      case '\\':
        w.replace(p - 1, 3, "\\");
        break;
      case '%':
        w.replace(p - 1, 3, "%");
        break;
      case 't':
        w.replace(p - 1, 3, "\t");
        break;
      case 'f':
        w.replace(p - 1, 3, "\f");
        break;
      case 'n':
        if (comment && wants_prefix(w, p + 2)) w.insert(p + 2, " !");
        break;
      case 'b':
        if (p - b_ref <= kSoftBreakLimit) {
          w.erase(p - 1, 3);
        } else {
          w.replace(p - 1, 3, "\\\\n");
          if (comment && wants_prefix(w, p + 2)) w.insert(p + 2, " !");
          b_ref = p;
        }
        break;
      default:
        break;
    }
    trimmed = len_trim(w);
  }
  return w;
}

void rec_write(char mode, char logch, std::int32_t logun, std::int32_t unit_nr, std::string_view string) {
  std::string_view rest = string;
  for (;;) {
    const std::size_t brk = rest.find("\\\\n");
    std::string line(rest.substr(0, brk));
    if (line.find('\0') != std::string::npos) {
      for (auto& ch : line)
        if (ch == '\0') ch = kNulReplacement;
      std::string note = "Found control character NULL in the following line. Replaced them with ";
      note.push_back(kNulReplacement);
      write_line(mode, logch, logun, unit_nr, note);
    }
    write_line(mode, logch, logun, unit_nr, line);
    if (brk == std::string_view::npos) return;
    rest = rest.substr(brk + 3);
    if (rest.empty()) {
      write_line(mode, logch, logun, unit_nr, " ");
      return;
    }
  }
}

void kq_to_out_1(char mode, std::int32_t unit_nr, const m_str::str& s1) {
  const char m = determine_mode(mode, unit_nr);
  char logch = 'n';
  std::int32_t logun = 0;
  ErrorText kqlog_error;  // not examined afterwards
  kqlog(logch, logun, kqlog_error);
  const std::string w = repl(s1.view());
  rec_write(m, logch, logun, unit_nr, trim_right(w));
}

}  // namespace kq_output
