// The catalogue self-check of FENMOR's store table: every coefficient's type and rank against the
// model's shape catalogue, the counts per code and per module, the production-nest block rule,
// where constant extents occur, the updated coefficients and the variables by rank.
#include <array>
#include <set>

#include "tools/store_gen/store_gen.hpp"

namespace store_gen {
namespace {

// One code per coefficient 1 to 1205: s real scalar, v to z real ranks 1 to 5, j integer scalar,
// i integer rank 1, - string-valued (no array).
constexpr std::string_view catalogue =
    "sssssiswxwxwwxswwwwwvvsxwsxyjxvxxxxxxxxxwwwwwwwxwwwwwwwvvxxxxwxwwwwwwwvwvwvvxvwwvwwvwwvxxvxvxxvxvvvs"
    "wwvwvwxwwxwwvxxwwxxwxv-vvvvvvvvvvvvvvwwxwxwwvwwwxwwwwwxyxsvyvvsyvwxxxxwwwwwxwxwxvvvvvjvvswwvwvwvvvsv"
    "wwwvvsvwwwvwxwvvwvvwwxyyyxxxxwzyyywxwwxxxxxwwwwxxxxwwwxvwwsvvvss-vvxxwwxsswwswwywxwyzvwwwwsvwsvwsvwv"
    "xw-vvwwssssvssvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswvvx"
    "vvwwvsvvvvvvvwwwwvvvvsvvvvswwswvwwwwwwwwwiwwwwiivvwvyyyyxxxyyxxyywyxwwvwvwwvvvswivwyxvyxwwvvsvyxx-w-"
    "xxxxwwwwwwwwxxyyyvvyywwyyxxyxyxwxxxxxyyyyxvwwwwwwxxxwxwwxxwwwxwwxwxwwwwwwwwwwxxxxxxvvxwxxxwwwwwwwxwx"
    "wxvwx";

constexpr int ncs = 1205;
constexpr int nvc = 418;

// The catalogue code of a row.
char code_of(const Row& r) {
  if (r.type == 's') return '-';
  const std::size_t rank = r.extents.size();
  if (r.type == 'i') return rank == 0 ? 'j' : (rank == 1 ? 'i' : '?');
  return rank == 0 ? 's' : (rank <= 5 ? static_cast<char>('v' + rank - 1) : '?');
}

std::string row_name(const Row& r) {
  return "line " + std::to_string(r.line) + " (" + r.kind + " " + std::to_string(r.number) + "): ";
}

bool has_constant(const Row& r) {
  for (const Extent& e : r.extents)
    if (e.set == 0) return true;
  return false;
}

// The extents of coefficient n (315 to 994) by the block rule: block L of 34 from 315 + 34L with
// the own set 184 + 34L, nest n's set 217 + 34L - n and the top-nest set 217 + 34L.
std::vector<Extent> block_extents(int n) {
  const int L = (n - 315) / 34;
  const int off = n - 315 - 34 * L;
  const int own = 184 + 34 * L;
  const int top = 217 + 34 * L;
  if (off == 0) return {{34, 0}};
  if (off == 1) return {};
  if (off == 32 || off % 2 == 0) return {{own, 0}, {27, 0}};
  if (off == 33) return {{top, 0}, {own, 0}, {27, 0}};
  const int nest = 15 - (off - 3) / 2;
  return {{top - nest, 0}, {own, 0}, {27, 0}};
}

std::string text_of(const std::vector<Extent>& ext) {
  if (ext.empty()) return "-";
  std::string s;
  for (const Extent& e : ext) {
    if (!s.empty()) s += ',';
    if (e.set > 0) s += 's';
    s += std::to_string(e.set > 0 ? e.set : e.constant);
  }
  return s;
}

template <std::size_t N>
std::string list_of(const std::array<int, N>& v) {
  std::string s;
  for (const int x : v) {
    if (!s.empty()) s += '/';
    s += std::to_string(x);
  }
  return s;
}

}  // namespace

std::optional<std::string> check_fenmor(const Table& t) {
  if (t.coefficients.size() != ncs)
    return "FENMOR has 1205 coefficients, the table " + std::to_string(t.coefficients.size());
  if (t.variables.size() != nvc) return "FENMOR has 418 variables, the table " + std::to_string(t.variables.size());

  // Type and rank of every coefficient against the catalogue, and the counts per code.
  std::map<char, int> count;
  for (const Row& r : t.coefficients) {
    const char want = catalogue[static_cast<std::size_t>(r.number - 1)];
    const char got = code_of(r);
    if (got != want)
      return row_name(r) + "type " + r.type + " with " + std::to_string(r.extents.size()) +
             " extents, the catalogue code is " + want;
    ++count[got];
  }
  const std::map<char, int> want_count{{'s', 57}, {'v', 138}, {'w', 520}, {'x', 439}, {'y', 37},
                                       {'z', 2},  {'j', 2},   {'i', 5},   {'-', 5}};
  if (count != want_count) return "the counts per catalogue code differ from FENMOR's";

  // Arrays and integer arrays per module of 300 numbers.
  std::array<int, 5> arrays{}, integers{};
  for (const Row& r : t.coefficients) {
    const auto m = static_cast<std::size_t>((r.number - 1) / 300);
    arrays[m] += r.has_array();
    integers[m] += r.type == 'i';
  }
  if (arrays != std::array<int, 5>{298, 299, 300, 298, 5} || integers != std::array<int, 5>{3, 0, 0, 4, 0})
    return "arrays per module " + list_of(arrays) + " (integer " + list_of(integers) +
           "), FENMOR has 298/299/300/298/5 (integer 3/0/0/4/0)";

  // The production-nest blocks.
  for (int n = 315; n <= 994; ++n) {
    const Row& r = t.coefficients[static_cast<std::size_t>(n - 1)];
    const std::vector<Extent> want = block_extents(n);
    if (r.extents != want || r.type != 'r')
      return row_name(r) + "breaks the block rule: r " + text_of(want) + " expected, " + r.type + " " +
             r.extents_text + " given";
  }

  // Constant extents only where FENMOR has them.
  std::set<int> constants{8, 195, 217, 240, 1200};
  for (int n = 220; n <= 229; ++n) constants.insert(n);
  for (int n = 231; n <= 234; ++n) constants.insert(n);
  for (int n = 1144; n <= 1149; ++n) constants.insert(n);
  for (const Row& r : t.coefficients)
    if (has_constant(r) != (constants.count(r.number) > 0))
      return row_name(r) + (has_constant(r) ? "a constant extent where FENMOR has none"
                                            : "no constant extent where FENMOR has one");

  // Updated coefficients: 107, by range of 300 and by rank.
  std::array<int, 5> by_range{}, by_rank{};
  for (const Row& r : t.coefficients)
    if (r.updated) {
      ++by_range[static_cast<std::size_t>((r.number - 1) / 300)];
      if (r.extents.size() > 4) return row_name(r) + "an update array of rank above 4";
      ++by_rank[r.extents.size()];
    }
  if (by_range != std::array<int, 5>{53, 1, 0, 53, 0} || by_rank != std::array<int, 5>{4, 23, 32, 32, 16})
    return "updated coefficients by range " + list_of(by_range) + " and by rank " + list_of(by_rank) +
           ", FENMOR has 53/1/0/53/0 and 4/23/32/32/16";

  // Variables by rank; a constant extent only in variable 178.
  std::array<int, 5> vranks{};
  for (const Row& r : t.variables) {
    if (r.extents.size() > 4) return row_name(r) + "a variable of rank above 4";
    ++vranks[r.extents.size()];
    if (has_constant(r) != (r.number == 178))
      return row_name(r) + (has_constant(r) ? "a constant extent where FENMOR has none"
                                            : "no constant extent where FENMOR has one");
  }
  if (vranks != std::array<int, 5>{31, 162, 129, 75, 21})
    return "variables by rank " + list_of(vranks) + ", FENMOR has 31/162/129/75/21";
  return std::nullopt;
}

}  // namespace store_gen
