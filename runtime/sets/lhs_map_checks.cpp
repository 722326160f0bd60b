// The left-hand-side mapping check of a formula: element maps per argument, groups of arguments
// over one index, a dictionary of the components each index value reaches, and the collision report.
#include "runtime/sets/lhs_map_checks.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/containers/kq_dicts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/header_meta.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/set_stops.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/ss_info.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Finds index values for which a formula's left-hand side would assign the same component twice.
// The entry function first decides whether the statement is due in this pass and still unchecked,
// then one checker object decodes the formula's record, maps every argument and compares arguments
// that share an index. The record is read through a moving cursor, so its fields must be taken
// strictly in stored order. Collisions are printed as each group is checked, and the run stops
// after the last group, so one run shows the problems of all groups.
constexpr char rname[] = "XQChFMLHSMap";
constexpr std::int32_t prog = termination::prog_err_id;
constexpr std::size_t pattern_limit = 120;
// shown_values is tied to the six-number dictionary entries made in check_group: one count and
// five index values. Raising it needs wider entries there.
constexpr std::int32_t shown_values = 5, shown_patterns = 10;

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string_view index_name(std::int32_t in) { return vqinc5::innam(in).trimmed(); }

enum class ArgKind { all, loop, element };

// One argument of the left-hand-side coefficient as decoded from the record. The vectors maps and
// offsets run in parallel, one pair per mapping applied, and both are empty for a plain index.
struct Argument {
  ArgKind kind = ArgKind::element;
  std::int32_t index = 0;     // index-name table entry of its index or element
  std::int32_t position = 0;  // among the indices; 0 for an element
  std::int32_t set = 0;       // the record's set
  std::vector<std::int32_t> maps, offsets;
  std::int32_t offset = 0;
  FArray<std::int32_t, 1> element_map;
  bool in_group = false;
};

// An object serves for one run: read_record appends to the index lists and moves at_ forward
// without resetting either.
class LhsCheck {
 public:
  LhsCheck(std::int32_t igno, ErrorText& errmes) : igno_(igno), errmes_(errmes) {}

  void run() {
    read_record();
    std::int32_t nssbefore = 0;
    for (std::int32_t s = 1; s <= igno_ - 1; ++s)
      if (jqxqcom1::igtp(s).view() == std::string_view("ss")) ++nssbefore;
    const std::string postsim = jqxqcom1::igpostsim(igno_).str();
    for (std::size_t k = 0; k < args_.size(); ++k) {
      Argument& a = args_[k];
      // An element argument has position 0 and so no entry in index_sets_; its own set from the
      // record is used instead. The others start from the set their index runs over.
      const std::int32_t from = a.kind == ArgKind::element ? a.set : index_sets_[static_cast<std::size_t>(a.position - 1)];
      ss_info::get_map_from_to(from, declared_set(k), a.offset, a.maps, a.offsets, postsim, nssbefore, a.element_map);
    }
    bool any = false;
    for (std::size_t k = 0; k < args_.size(); ++k) {
      Argument& a = args_[k];
      // A group is opened by an ALL index under at least one mapping. In C(MAP1(r),MAP2(r)) both
      // arguments join the group of r, and in_group keeps the second from opening the same group
      // again.
      if (a.kind != ArgKind::all || a.maps.empty() || a.in_group) continue;
      std::vector<std::size_t> members;
      for (std::size_t l = k; l < args_.size(); ++l)
        if (args_[l].kind != ArgKind::element && args_[l].position == a.position) members.push_back(l);
      for (const std::size_t l : members) args_[l].in_group = true;
      if (check_group(members, any)) any = true;
    }
    // The stop waits until the loop is over, so that a collision in one group does not hide those
    // in later groups.
    if (any)
      run_sets::stop(rname, errmes_, "Repeated index in mapping on LHS leads to ambiguous expression",
                     termination::user_err_id);
  }

 private:
  [[noreturn]] void fail(std::string_view text) { run_sets::stop(rname, errmes_, text, prog); }

  // The next entry of the formula's record; reading past the record is a program error.
  std::int32_t next() {
    if (at_ >= size_) {
      say("Formula ", decimal_text(f_), ": its left-hand-side mapping record of ", decimal_text(size_),
          " entries ends early.");
      fail("E-LHS mapping record too short");
    }
    ++at_;
    // at_ counts entries within this record and start_ those in front of it, so p is the 1-based
    // place in the shared list.
    const std::int64_t p = start_ + at_;
    if (p < 1 || p > jqxqcom1::fmlhsmapinfo.size()) {
      say("Formula ", decimal_text(f_), ": entry ", decimal_text(p), " is outside the left-hand-side mapping list.");
      fail("E-LHS mapping record too short");
    }
    return jqxqcom1::fmlhsmapinfo(p);
  }

  void read_record() {
    using namespace jqxqcom1;
    f_ = igtbn(igno_);
    if (f_ < 1 || f_ > fmsizelhsmapinfo.size()) fail("E-Unexpected formula number");
    start_ = 0;
    // Records lie end to end without stored addresses, so the start is the sum of the earlier
    // sizes. With sizes 8 and 5 in front, formula 3 has start_ 13 and its first entry is number
    // 14.
    for (std::int32_t g = 1; g < f_; ++g) start_ += fmsizelhsmapinfo(g);
    size_ = fmsizelhsmapinfo(f_);
    // Record order: the number of ALL indices, an index number and a set for each, the coefficient
    // number, then for each argument the number of mappings, a mapping and an offset for each, the
    // index code, the offset and the set.
    const std::int32_t nall = next();
    for (std::int32_t i = 1; i <= nall; ++i) {
      index_numbers_.push_back(next());
      index_sets_.push_back(next());
    }
    nall_ = nall;
    c_ = next();
    if (c_ < 1 || c_ > csnind.size()) fail("E-Unexpected coefficient number");
    const std::int32_t n = csnind(c_);
    args_.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (Argument& a : args_) {
      const std::int32_t nmap = next();
      for (std::int32_t m = 1; m <= nmap; ++m) {
        a.maps.push_back(next());
        a.offsets.push_back(next());
      }
      const std::int32_t code = next();
      a.offset = next();
      a.set = next();
      // The code carries both kind and number: 7 is ALL index 7, 1007 is loop index 7, and -7 is
      // the element with name entry 7.
      if (code >= 1 && code <= 1000) {
        a.kind = ArgKind::all;
        a.index = code;
        // The search ends at nall_ because loop indices met in earlier arguments are appended
        // behind the ALL indices and must not pass for one.
        const auto it = std::find(index_numbers_.begin(), index_numbers_.begin() + nall_, code);
        if (it == index_numbers_.begin() + nall_) fail("E-Expect FOUND to be true");
        a.position = static_cast<std::int32_t>(it - index_numbers_.begin()) + 1;
      } else if (code > 1000) {
        a.kind = ArgKind::loop;
        a.index = code - 1000;
        const auto it = std::find(index_numbers_.begin(), index_numbers_.end(), a.index);
        // A loop index seen for the first time gets a position of its own, so later arguments
        // using it find the same position.
        if (it == index_numbers_.end()) {
          index_numbers_.push_back(a.index);
          index_sets_.push_back(a.set);
          a.position = static_cast<std::int32_t>(index_numbers_.size());
        } else {
          a.position = static_cast<std::int32_t>(it - index_numbers_.begin()) + 1;
        }
      } else {
        a.kind = ArgKind::element;
        a.index = -code;
      }
    }
  }

  std::int32_t declared_set(std::size_t k) const {
    // csstnp gives the place of the first argument's set in csstn. With csstnp 41, the argument at
    // k = 2 is read from entry 43.
    return jqxqcom1::csstn(jqxqcom1::csstnp(c_) - 1 + static_cast<std::int32_t>(k) + 1);
  }

  // One group's dictionary and, when it has a collision, its report. True on a collision.
  bool check_group(const std::vector<std::size_t>& members, bool reported_before) {
    const std::int32_t position = args_[members.front()].position;
    const std::int32_t iset = index_sets_[static_cast<std::size_t>(position - 1)];
    const std::int32_t n = std::max(jqxqcom1::ssz(iset), 0);
    const auto g = static_cast<std::int32_t>(members.size());
    // The key holds one component number per group member. The value holds how many index values
    // reached that key, followed by the first five of them.
    auto dict = kq_dict_ivec_ivec::create_dict(g, 6, std::max(2 * n, 1), "routine_to_id");
    bool collision = false;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::vector<std::int32_t> key = key_of(members, i);
      std::vector<std::int32_t>* v = kq_dict_ivec_ivec::dict_ivec_ivec_find(dict, key);
      if (!v) {
        const std::int32_t fresh[6] = {1, i, 0, 0, 0, 0};
        kq_dict_ivec_ivec::dict_ivec_ivec_set(dict, key, fresh);
        continue;
      }
      collision = true;
      ++(*v)[0];
      // If values 3 and 7 give the same key, the entry goes from {1,3,0,0,0,0} to {2,3,7,0,0,0}.
      // From the sixth value on, just the count grows, which keeps the subscript inside the entry.
      if ((*v)[0] <= shown_values) (*v)[static_cast<std::size_t>((*v)[0])] = i;
    }
    if (collision) report(members, iset, n, dict, reported_before);
    kq_dict_ivec_ivec::dict_ivec_ivec_destroy(dict);
    return collision;
  }

  // report() rebuilds its keys here as well, so the order of members must be the same in both uses
  // for the lookups to match.
  std::vector<std::int32_t> key_of(const std::vector<std::size_t>& members, std::int32_t i) const {
    std::vector<std::int32_t> key;
    for (const std::size_t l : members) key.push_back(args_[l].element_map(i));
    return key;
  }

  // The pattern "   C(MAP(r),j)" and the character position (1-based) of each argument's index.
  std::string pattern(std::vector<std::size_t>& index_at) const {
    std::string p = cat_text("   ", jqxqcom1::csnam(c_).trimmed(), "(");
    for (std::size_t k = 0; k < args_.size(); ++k) {
      const Argument& a = args_[k];
      for (const std::int32_t m : a.maps) p += cat_text(jqxqcom1::csnam(m).trimmed(), "(");
      // The position is taken before the name is added. For "   C(MAP(r),j)" this gives 10 for r
      // and 13 for j.
      index_at[k] = p.size() + 1;
      p += index_name(a.index);
      p += std::string(a.maps.size(), ')');
      p += k + 1 < args_.size() ? "," : ")";
    }
    if (p.size() > pattern_limit) p.resize(pattern_limit);
    return p;
  }

  void report(const std::vector<std::size_t>& members, std::int32_t iset, std::int32_t n,
              kq_dict_ivec_ivec::dict_ivec_ivec& dict, bool reported_before) {
    using namespace jqxqcom1;
    if (!reported_before) {
      say("\\\\n %% The set mappings on LHS of Formula for \"", csnam(c_).trimmed(), "\" at", "\\\\n   line number ",
          decimal_text(iglno(igno_)), " lead to multiple values assigned to the component.");
      say("   Below is a detailed description of the encountered collisions\\\\n");
    }
    std::vector<std::size_t> index_at(args_.size(), 0);
    const std::string p = pattern(index_at);
    say("   Found problem for LHS mapping at indices marked with '?': ");
    say(p);
    std::string marks;
    for (const std::size_t l : members) {
      const std::size_t at = index_at[l];
      // The pattern is cut at pattern_limit, so an index beyond the cut has no character above its
      // mark and gets none.
      if (at == 0 || at > pattern_limit) continue;
      if (marks.size() < at) marks.resize(at, ' ');
      marks[at - 1] = '?';
    }
    say(marks);
    const std::string_view iname = index_name(args_[members.front()].index);
    say("\\\\n   The following index patterns were produced by the following values of index \"", iname, "\":");
    std::int32_t patterns = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::vector<std::int32_t> key = key_of(members, i);
      std::vector<std::int32_t>* v = kq_dict_ivec_ivec::dict_ivec_ivec_find(dict, key);
      // A count of 1 means either that the pattern has no collision or that it was already
      // printed, as printing sets the count back to 1. This keeps the pattern from appearing again
      // at its next index value.
      if (!v || (*v)[0] <= 1) continue;
      ++patterns;
      if (patterns > shown_patterns) continue;
      say(" ");
      std::string component;
      for (std::size_t m = 0; m < members.size(); ++m) {
        const std::size_t l = members[m];
        const m_str::str e = set_methods::element_name_from_index(key[m], declared_set(l));
        component += cat_text(" \"", e.view(), m + 1 < members.size() ? "\", " : "\" ");
      }
      const std::int32_t count = (*v)[0];
      for (std::int32_t s = 1; s <= std::min(count, shown_values); ++s) {
        const std::int32_t value = (*v)[static_cast<std::size_t>(s)];
        const m_str::str e = set_methods::element_name_from_index(value, iset);
        std::string left = cat_text(iname, " = \"", e.view(), "\"");
        if (left.size() < 20) left.resize(20, ' ');
        say("   ", left, "---> ", component);
      }
      if (count > shown_values)
        say("   ", decimal_text(count - shown_values),
            " more collisions have been found for this pattern but are not shown here");
      (*v)[0] = 1;
    }
    if (patterns > shown_patterns)
      say("\\\\n   ", decimal_text(patterns - shown_patterns),
          " more Collisions were found for this index but are not shown here");
  }

  std::int32_t igno_;
  ErrorText& errmes_;
  std::int32_t f_ = 0, c_ = 0, nall_ = 0;
  std::int64_t start_ = 0;
  std::int32_t size_ = 0, at_ = 0;
  std::vector<std::int32_t> index_numbers_, index_sets_;
  std::vector<Argument> args_;
};

// Picks the pass by the statement's post-simulation flag. For 'n' it is the preliminary pass when
// dopre is set and the first pass when it is not, so the two cases exclude each other. For 'y' it
// is postsimpass2; other flags are due at once.
bool due(std::int32_t igno) {
  const char flag = jqxqcom1::igpostsim(igno)(1);
  if (flag == 'n') return (vqinc1::prelim && vqinc1::dopre) || (xqrun1::fstpas && !vqinc1::dopre);
  if (flag == 'y') return psimmod1::postsimpass2;
  return true;
}

}  // namespace

void xqchfmlhsmap(std::int32_t igno, ErrorText& errmes) {
  kq_callinfo::Frame frame(rname);
  // This test must come before the key is entered. Otherwise a pass in which the statement is not
  // due would use up its single check.
  if (!due(igno)) return;
  if (!(jqxqcom1::igtp(igno).view() == std::string_view("fm"))) run_sets::stop(rname, errmes, "E-Expect formula", prog);
  const std::string key = mapping_methods::statement_key(igno);
  if (mapping_methods::mapping_checked_has(key)) return;
  mapping_methods::mapping_checked_enter(key);
  LhsCheck(igno, errmes).run();
}
