// The Matrix Market reader and writer (coordinate real general).
#include "lu/matrix_market.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

namespace matrix_market {

namespace {

// Converts between Matrix Market text and a Coordinate. The path overloads open a binary stream
// and hand it to the stream overloads. Reading runs a short-lived Reader through banner, sizes and
// entries in that order, over one reused line buffer, and stops at the first fault with a message;
// an empty string means success. A failed read resets the result, so callers get no half-filled
// matrix.
constexpr std::string_view kBanner = "%%MatrixMarket";

// The blank-separated words of a line.
std::vector<std::string_view> words(std::string_view line) {
  // The views point into the caller's text. In Reader that is line_, so they must be used up
  // before the next getline. No word is empty, which lets callers test w[0][0].
  std::vector<std::string_view> out;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    const std::size_t start = k;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
    if (k > start) out.push_back(line.substr(start, k - start));
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A whole word as a number: an integer or a real (a leading "+" allowed, as some writers give one).
template <typename T>
bool number(std::string_view w, T& v) {
  // std::from_chars refuses a leading plus, so "+5" is cut to "5". "+-5" is left whole and refused
  // instead of turning into -5.
  if (w.size() > 1 && w[0] == '+' && w[1] != '-' && w[1] != '+') w.remove_prefix(1);
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  // The whole word must be used up: read as an integer, "1.5" stops at the dot and fails. A value
  // too large for T fails too.
  return ec == std::errc() && end == w.data() + w.size();
}

class Reader {
 public:
  Reader(std::istream& in, std::string_view name) : in_(in), name_(name) {}

  std::string run(Coordinate& out) {
    if (!next_line()) return fail("is empty");
    if (line_.compare(0, kBanner.size(), kBanner) != 0)
      return fail("does not start with the " + std::string(kBanner) + " header");
    const auto head = words(std::string_view(line_).substr(kBanner.size()));
    std::string kind;
    for (const auto w : head) kind += (kind.empty() ? "" : " ") + lower(w);
    if (kind != "matrix coordinate real general")
      return fail("is '" + kind + "': only 'matrix coordinate real general' is read");
    // Comments and blank lines, then the sizes.
    std::vector<std::string_view> w;
    do {
      if (!next_line()) return fail("ends before its size line");
      w = words(line_);
    } while (w.empty() || w[0][0] == '%');
    std::int64_t rows = 0, cols = 0, count = 0;
    if (w.size() != 3 || !number(w[0], rows) || !number(w[1], cols) || !number(w[2], count))
      return at_line("expected the sizes 'rows columns entries'");
    // Sizes are parsed as 64-bit, so 3000000000 is reported as out of range here and the casts
    // below cannot truncate.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (rows < 0 || cols < 0 || count < 0 || rows > most || cols > most || count > most)
      return at_line("sizes outside 0.." + std::to_string(most));
    out.rows = static_cast<std::int32_t>(rows);
    out.cols = static_cast<std::int32_t>(cols);
    out.entries.clear();
    // The size line may claim more than the file holds, so at most 2^24 entries are reserved up
    // front; beyond that the vector grows as entries arrive.
    out.entries.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 24)));
    while (next_line()) {
      w = words(line_);
      if (w.empty() || w[0][0] == '%') continue;
      if (static_cast<std::int64_t>(out.entries.size()) == count)
        return at_line("more entries than the " + std::to_string(count) + " of the size line");
      std::int64_t i = 0, j = 0;
      double v = 0.0;
      if (w.size() != 3 || !number(w[0], i) || !number(w[1], j) || !number(w[2], v))
        return at_line("expected an entry 'row column value'");
      if (i < 1 || i > rows) return at_line("row " + std::to_string(i) + " outside 1.." + std::to_string(rows));
      if (j < 1 || j > cols) return at_line("column " + std::to_string(j) + " outside 1.." + std::to_string(cols));
      // std::from_chars accepts "inf" and "nan" as doubles, so they get this far.
      if (!std::isfinite(v)) return at_line("the value is not a finite number");
      out.entries.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), v});
    }
    // getline also stops on a read error; this tells it from a plain end of file before the count
    // is judged.
    if (in_.bad()) return fail("cannot be read to its end");
    if (static_cast<std::int64_t>(out.entries.size()) < count)
      return fail("ends after " + std::to_string(out.entries.size()) + " of its " + std::to_string(count) +
                  " entries");
    return {};
  }

 private:
  bool next_line() {
    if (!std::getline(in_, line_)) return false;
    ++number_;
    // A binary stream keeps the carriage return of CRLF files, and words() would leave it stuck to
    // the last word.
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
  }
  std::string fail(const std::string& what) const { return "E-Matrix Market file " + std::string(name_) + " " + what; }
  std::string at_line(const std::string& what) const {
    return "E-Matrix Market file " + std::string(name_) + " line " + std::to_string(number_) + ": " + what;
  }

  std::istream& in_;
  std::string_view name_;
  std::string line_;
  std::int64_t number_ = 0;
};

}  // namespace

std::string read(std::istream& in, std::string_view name, Coordinate& out) {
  std::string error = Reader(in, name).run(out);
  if (!error.empty()) out = Coordinate{};
  return error;
}

std::string read(const std::string& path, Coordinate& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out = Coordinate{};
    return "E-Cannot open the Matrix Market file " + path;
  }
  return read(in, path, out);
}

void write(std::ostream& out, const Coordinate& a, std::string_view comment) {
  out << kBanner << " matrix coordinate real general\n";
  std::istringstream lines{std::string(comment)};
  // Each line gets its own percent sign, so the second line of a longer comment cannot be taken
  // for the size line.
  for (std::string line; std::getline(lines, line);) out << '%' << line << '\n';
  out << a.rows << ' ' << a.cols << ' ' << a.entries.size() << '\n';
  // Two integers and the shortest round-trip form of a double fit well within the buffer; the ends
  // leave room for each separator.
  char buf[64];
  char* const end = buf + sizeof buf - 1;
  for (const Entry& e : a.entries) {
    char* p = std::to_chars(buf, end, e.row).ptr;
    *p++ = ' ';
    p = std::to_chars(p, end, e.col).ptr;
    *p++ = ' ';
    // The longest line takes 11 + 1 + 11 + 1 + 24 + 1 = 49 characters, so the conversions cannot
    // run out of room and their error codes go unread.
    p = std::to_chars(p, end, e.value).ptr;
    *p++ = '\n';
    out.write(buf, p - buf);
  }
}

std::string write(const std::string& path, const Coordinate& a, std::string_view comment) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "E-Cannot create the Matrix Market file " + path;
  write(out, a, comment);
  // Closing flushes the buffer, so a failure of the last write shows in the state tested next; the
  // destructor would drop it.
  out.close();
  if (!out) return "E-Cannot write the Matrix Market file " + path;
  return {};
}

}  // namespace matrix_market
