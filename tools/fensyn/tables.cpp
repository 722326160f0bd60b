// The readers of the statement table and of the model store's coefficient rows.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

namespace {

[[noreturn]] void fail(int line, const std::string& what) {
  throw Error("E-Line " + std::to_string(line) + ": " + what);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::int32_t integer(const std::string& w, int line) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    fail(line, "expected a number, found \"" + w + "\"");
  return static_cast<std::int32_t>(v);
}

// A "-" field is empty.
std::string field(const std::string& w) { return w == "-" ? std::string() : w; }

// "c00012" -> 12.
std::int32_t storage(const std::string& w, int line) {
  if (w.size() != 6 || w[0] != 'c') fail(line, "expected a coefficient cNNNNN, found \"" + w + "\"");
  return integer(w.substr(1), line);
}

std::string text_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("E-Unable to open \"" + path + "\"");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <typename F>
void each_line(std::string_view text, F f) {
  int lno = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lno;
    std::string line(text.substr(start, end - start));
    start = end + 1;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> w = words(line);
    if (!w.empty()) f(w, lno);
  }
}

}  // namespace

std::pair<std::int32_t, std::int32_t> Program::pair(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return {0, 0};
  return {std::atoi(std::string(text.substr(0, slash)).c_str()), std::atoi(std::string(text.substr(slash + 1)).c_str())};
}

Program parse_program(std::string_view text, std::int32_t first) {
  static const std::set<std::string> kinds{"no", "eq", "st", "ss", "rw", "mf", "fm", "sf", "as", "lp"};
  Program p;
  each_line(text, [&](const std::vector<std::string>& w, int lno) {
    if (w[0] == "group") {
      if (w.size() != 4) fail(lno, "a group row is: group NAME FIRST LAST");
      p.groups.push_back({w[1], integer(w[2], lno), integer(w[3], lno)});
      return;
    }
    // A zero-divide setting, a left-hand-side map check, an assertion's label, the place of the range
    // test: no data of their own.
    if (w[0] == "zero" || w[0] == "lhsmap" || w[0] == "label" || w[0] == "range") return;
    if (w[0] == "alloc" || w[0] == "check" || w[0] == "project") {
      if (w.size() < 4 || (w[0] == "check" && w.size() != 4)) fail(lno, "a step row is: " + w[0] + " GROUP AFTER COEF ...");
      Step s{w[0], w[1], integer(w[2], lno), {}};
      for (std::size_t k = 3; k < w.size(); ++k) s.coefs.push_back(integer(w[k], lno));
      p.steps.push_back(s);
      return;
    }
    if (w.size() != 8) fail(lno, "a statement row has 8 fields: IG KIND NUMBER NAME SETS READS LINE GATE");
    Row r;
    r.ig = integer(w[0], lno);
    if (first == 0 && p.rows.empty()) first = r.ig;
    if (r.ig != static_cast<std::int32_t>(p.rows.size()) + first)
      fail(lno, "statement " + w[0] + " where " + std::to_string(p.rows.size() + first) + " comes next");
    r.kind = w[1];
    if (!kinds.count(r.kind)) fail(lno, "unknown kind \"" + r.kind + "\"");
    r.number = w[2] == "-" ? 0 : integer(w[2], lno);
    r.name = field(w[3]);
    r.sets = field(w[4]);
    if (w[5] != "-") {
      std::string list = w[5];
      for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        // The variables a formula reads (vNNNNN) are no data of the database.
        const std::string item = list.substr(at, comma - at);
        if (item.empty() || item[0] != 'v') r.reads.push_back(storage(item, lno));
        else r.reads_variables = true;
        at = comma + 1;
      }
    }
    r.line = w[6] == "-" ? 0 : integer(w[6], lno);
    if (w[7] != "-" && w[7] != "g") fail(lno, "the gate is g or -");
    r.gated = w[7] == "g";
    // A set or subset statement may leave its number open ("-"): sets and subsets are numbered in
    // statement order, and number_sets() fills it in.
    const bool numbered = r.kind == "eq" || r.kind == "fm" || r.kind == "sf" || r.kind == "as" || r.kind == "lp";
    const bool open = r.kind == "st" || r.kind == "ss";
    if (!open && numbered != (r.number > 0))
      fail(lno, "a " + r.kind + " row " + (numbered ? "needs a" : "has no") + " number");
    if (r.kind == "fm" && (r.name.empty() || r.sets.empty())) fail(lno, "a coefficient formula names its coefficient");
    // A stretch that repeats statements of one before it may leave a set formula's sets open there.
    if (r.kind == "sf" && (r.name.empty() || (first == 1 && Program::pair(r.sets).second < 1)))
      fail(lno, "a set formula names its set, big set and subset");
    p.rows.push_back(r);
  });
  for (const Group& g : p.groups)
    if (g.first < first || g.last < g.first || g.last > static_cast<std::int32_t>(p.rows.size()) + first - 1)
      throw Error("E-Group " + g.name + " runs over statements " + std::to_string(g.first) + " to " +
                  std::to_string(g.last) + " of " + std::to_string(static_cast<std::int32_t>(p.rows.size()) + first - 1));
  return p;
}

namespace {

// The number of each set statement's set (0 for the other rows), as number_sets() describes.
std::vector<std::int32_t> set_numbers(const Program& p) {
  std::vector<std::int32_t> out(p.rows.size(), 0);
  std::int32_t sets = 0;
  const auto is = [&](std::size_t k, const char* kind, const char* sets_prefix) {
    return k < p.rows.size() && p.rows[k].kind == kind && p.rows[k].sets.rfind(sets_prefix, 0) == 0;
  };
  for (std::size_t k = 0; k < p.rows.size(); ++k) {
    if (p.rows[k].kind != "st" || out[k] > 0) continue;
    if (is(k + 1, "ss", "elt/") && is(k + 2, "st", "cond:")) {
      out[k + 2] = ++sets;
      out[k] = ++sets;
    } else {
      out[k] = ++sets;
    }
  }
  return out;
}

}  // namespace

void number_sets(Program& p) {
  // Sets: in statement order, except that a set formula's set (a set statement "cond:B/K") whose
  // formula reads a fixed element declared just before it (a set statement, then its element
  // subset "elt/B") is numbered before that element's set. Subsets: an open one is the subset its
  // set's set formula names ("cond:B/K" of the set statement before it), or else the first after
  // the highest so far; an open element subset that the set formula just after it reads is
  // numbered one above the formula's subset, which comes next.
  std::int32_t highest = 0, pending = 0;
  std::set<std::int32_t> used;
  const auto cond_subset = [](const Row& r) {
    return r.kind == "st" && r.sets.rfind("cond:", 0) == 0 ? Program::pair(std::string_view(r.sets).substr(5)).second : 0;
  };
  const std::vector<std::int32_t> numbers = set_numbers(p);
  for (std::size_t k = 0; k < p.rows.size(); ++k) {
    Row& r = p.rows[k];
    if (r.kind == "st") {
      const std::int32_t sets = numbers[k];
      if (r.number == 0) r.number = sets;
      if (r.number != sets)
        throw Error("E-Statement " + std::to_string(r.ig) + " makes set " + std::to_string(r.number) + " where set " +
                    std::to_string(sets) + " comes next");
      pending = cond_subset(r);
      if (used.count(pending)) pending = 0;
    } else if (r.kind == "ss") {
      if (r.number == 0 && r.sets.rfind("elt/", 0) == 0 && k + 1 < p.rows.size() &&
          cond_subset(p.rows[k + 1]) == highest + 1)
        r.number = highest + 2;
      if (r.number == 0) r.number = pending > 0 ? pending : highest + 1;
      if (r.number == pending) pending = 0;
      used.insert(r.number);
      highest = std::max(highest, r.number);
    }
  }
}

Program read_program(const std::string& path) { return parse_program(text_of(path)); }

std::vector<StoreCoef> parse_store(std::string_view text) {
  std::vector<StoreCoef> out;
  each_line(text, [&](const std::vector<std::string>& w, int lno) {
    if (w[0] != "c") return;  // the model line and the variables
    if (w.size() != 6) fail(lno, "a coefficient row has 6 fields");
    StoreCoef c;
    c.number = integer(w[1], lno);
    if (c.number != static_cast<std::int32_t>(out.size()) + 1) fail(lno, "coefficient " + w[1] + " out of order");
    c.type = w[2].empty() ? 'r' : w[2][0];
    if (w[3] != "-") {
      std::string e = w[3];
      for (std::size_t at = 0; at <= e.size();) {
        std::size_t comma = e.find(',', at);
        if (comma == std::string::npos) comma = e.size();
        c.extents.push_back(e.substr(at, comma - at));
        at = comma + 1;
      }
    }
    c.name = field(w[5]);
    out.push_back(c);
  });
  return out;
}

std::vector<StoreCoef> read_store(const std::string& path) { return parse_store(text_of(path)); }


}  // namespace fensyn
