// The store table reader: rows, their syntax and the checks that hold for any model's table.
#include <cctype>
#include <charconv>
#include <sstream>

#include "tools/store_gen/store_gen.hpp"

namespace store_gen {
namespace {

// The first character is tested apart because a digit may not lead a name. The casts to unsigned
// char matter: the cctype functions are undefined for negative char values, which bytes above 127
// can give.
bool is_name(std::string_view s, bool lower_only) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (const char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    if (!(std::isalnum(u) || ch == '_')) return false;
    if (lower_only && std::isupper(u)) return false;
  }
  return true;
}

// A whole decimal number of 1 to 9 digits, or nullopt.
std::optional<std::int32_t> whole_number(std::string_view s) {
  // Nine digits reach at most 999999999, which fits an int32. Callers test the lower bound
  // themselves.
  if (s.empty() || s.size() > 9) return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing characters, so "12x" does not pass as 12.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The extents field: "-" for one element, else sN and constants joined by commas.
std::optional<std::string> parse_extents(std::string_view text, std::vector<Extent>& out) {
  // A returned string is the fault message and nullopt means success. For "-" the list stays
  // empty, which Row::array_rank counts as rank 1.
  out.clear();
  if (text == "-") return std::nullopt;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(',', at);
    // For "s3,4" the first part is "s3" and the search resumes at index 3, giving "4". A trailing
    // comma leaves an empty part, which whole_number refuses.
    const std::string_view part = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    Extent e;
    if (!part.empty() && part[0] == 's') {
      const auto n = whole_number(part.substr(1));
      if (!n || *n < 1) return "extent \"" + std::string(part) + "\" is not sN with a set number N from 1";
      e.set = *n;
    } else {
      const auto n = whole_number(part);
      if (!n || *n < 1) return "extent \"" + std::string(part) + "\" is neither sN nor a constant from 1";
      e.constant = *n;
    }
    out.push_back(e);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (out.size() > 7) return "more than 7 extents";
  return std::nullopt;
}

std::string where(int line, char kind, std::int32_t number) {
  return "line " + std::to_string(line) + " (" + kind + " " + std::to_string(number) + "): ";
}

}  // namespace

std::optional<std::string> read_table(std::string_view text, Table& table) {
  // Rows are stored as they are read, so after a fault the table holds those accepted before it.
  table = Table{};
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::istringstream words(raw);
    std::vector<std::string> f;
    for (std::string w; words >> w;) f.push_back(w);
    // Only a line whose first field starts with '#' is skipped; a '#' further along counts as part
    // of a field.
    if (f.empty() || f[0][0] == '#') continue;
    const std::string at = "line " + std::to_string(line) + ": ";
    if (f[0] == "model") {
      if (!table.model.empty()) return at + "a second model line";
      if (f.size() != 2 || !is_name(f[1], true)) return at + "the model line is \"model NAME\", NAME a lower-case name";
      table.model = f[1];
      continue;
    }
    if (table.model.empty()) return at + "rows before the model line";
    if (f.size() != 6) return at + "a row has 6 fields: kind, number, type, extents, update, name";
    Row r;
    r.line = line;
    if (f[0] != "c" && f[0] != "v") return at + "kind \"" + f[0] + "\" is neither c nor v";
    r.kind = f[0][0];
    const auto number = whole_number(f[1]);
    // The upper limit also bounds the resize below, since the number fixes the size of the vector.
    if (!number || *number < 1 || *number > 99999) return at + "number \"" + f[1] + "\" is not from 1 to 99999";
    r.number = *number;
    const std::string here = where(line, r.kind, r.number);
    if (f[2] != "r" && f[2] != "i" && f[2] != "s") return here + "type \"" + f[2] + "\" is not r, i or s";
    r.type = f[2][0];
    if (r.kind == 'v' && r.type != 'r') return here + "a variable is real (type r)";
    r.extents_text = f[3];
    if (const auto bad = parse_extents(f[3], r.extents)) return here + *bad;
    if (f[4] != "u" && f[4] != ".") return here + "update \"" + f[4] + "\" is neither u nor .";
    r.updated = f[4] == "u";
    if (r.updated && (r.kind != 'c' || r.type != 'r')) return here + "only a real coefficient has an update array";
    if (f[5] != "." && !is_name(f[5], false)) return here + "name \"" + f[5] + "\" is not a name";
    r.name = f[5];
    std::vector<Row>& rows = r.kind == 'c' ? table.coefficients : table.variables;
    const auto k = static_cast<std::size_t>(r.number - 1);
    if (rows.size() <= k) rows.resize(k + 1);
    if (rows[k].line != 0)
      return here + "given twice, first at line " + std::to_string(rows[k].line);
    rows[k] = std::move(r);
  }
  if (table.model.empty()) return "the table has no model line";
  for (const std::vector<Row>* rows : {&table.coefficients, &table.variables})
    for (std::size_t k = 0; k < rows->size(); ++k)
      if ((*rows)[k].line == 0)
        return std::string(rows == &table.coefficients ? "c " : "v ") + std::to_string(k + 1) +
               ": no row (numbers run from 1 without gaps)";
  return std::nullopt;
}

}  // namespace store_gen
