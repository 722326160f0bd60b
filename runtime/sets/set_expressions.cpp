// Set expressions: the operator-precedence evaluation of encoded terms over the xqbas1 stacks,
// the hashed set operations with their linear cross-check, and the operand texts of messages.
#include "runtime/sets/set_expressions.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/kq_dicts_dup.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_stores.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tables/xqbas1_setexp.hpp"

namespace {

// Evaluates a set's stored expression, a run of integer codes in setexparray, on stacks shared
// through xqbas1. xqstexp checks its arguments and runs an Evaluator, which reads the terms from
// left to right, pushes operand frames and merges the two top frames for each operator until one
// is left. Names are matched through the kqdup1 hash table, which holds one operand at a time.
// When an operation fails, xqstexp1 turns the operands' term ranges back into text. Each run
// resets the stacks, so a result left there must be used before the next run.
constexpr char rname[] = "XQSTEXP";
constexpr std::int32_t prog = termination::prog_err_id;

[[noreturn]] void fail(ErrorText& errmes, std::string_view text) { run_sets::stop(rname, errmes, text, prog); }

// An expression whose terms do not form one (an operator or a set where the other is due, brackets
// that do not pair off) comes of the Auxiliary Table file that holds it: a damaged file, the user's error.
[[noreturn]] void malformed(ErrorText& errmes, std::string_view text) {
  run_sets::stop(rname, errmes, text, termination::user_err_id);
}

// A term that stands for the next single element: not above 0 and not an operator code.
bool is_singleton_term(std::int32_t term) { return term <= 0 && term < xqbas1::lowest_operator_code; }
// Zero is tested separately: operator codes are negative, so comparing with the lowest of them
// would turn zero down.
bool is_singleton_code(std::int32_t term) { return term == 0 || is_singleton_term(term); }

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

// The 12 characters of an element name, upper-cased, for the linear cross-check.
bool same_name(const FixedText<12>& a, const FixedText<12>& b) {
  // The cast to unsigned char is needed because toupper is undefined for negative character
  // values.
  for (std::size_t i = 1; i <= 12; ++i)
    if (std::toupper(static_cast<unsigned char>(a(i))) != std::toupper(static_cast<unsigned char>(b(i)))) return false;
  return true;
}

// One evaluation of one set's expression. A frame on the set stack holds the operand's size, the
// start of its names on the element stack and the range of terms it came from. Frames lie back to
// back on the element stack, and the union relies on this. Results go straight into the caller's
// variables through the reference members.
class Evaluator {
 public:
  Evaluator(std::string_view caller, std::int32_t setno, std::int32_t eltun, bool doelements, bool justdosize,
            std::int32_t infun, std::int32_t rdlno, std::int32_t sttok, const StatementContext& sc, bool& doneok,
            FixedText<20>& errortype, std::int32_t& setsize, std::int32_t& neweltstart, ErrorText& errmes)
      : jq_(caller == "jq"), setno_(setno), eltun_(eltun), doelements_(doelements), justdosize_(justdosize),
        infun_(infun), rdlno_(rdlno), sttok_(sttok), sc_(sc), doneok_(doneok), errortype_(errortype),
        setsize_(setsize), neweltstart_(neweltstart), errmes_(errmes) {}

  void run() {
    using namespace xqbas1;
    doneok_ = false;
    errortype_ = "";
    setsize_ = 0;
    // The stacks outlive the object, so whatever an earlier run left on them is dropped here.
    topsetexpstack = 0;
    topsetexpeltstack = 0;
    topsetexpopstack = 0;
    // skip_ is the position just before this set's first term. With skip_ = 7 and 3 terms, the
    // expression occupies positions 8 to 10, and position 11 means the end.
    inttot(dimntermssetexp, setno_ - 1, std::as_const(ntermssetexp).view(), skip_, errmes_);
    std::int32_t sskip = 0;
    inttot(dimnumsetsingleton, setno_ - 1, std::as_const(numsetsingleton).view(), sskip, errmes_);
    singleton_skip_ = sskip;
    next_singleton_ = sskip;
    const std::int32_t last = skip_ + ntermssetexp(setno_);
    // 'B' marks the bottom of the operator stack. It is never carried out or popped, so it halts
    // the reduction and tells the end of the expression from an unclosed bracket.
    push_operator('B', skip_);
    // State 1 expects an operand or an opening bracket; state 2 expects an operator, a closing
    // bracket or the end.
    std::int32_t state = 1;
    std::int32_t pos = skip_;
    bool take_next = true;
    std::int32_t term = 0;
    bool at_end = false;
    for (;;) {
      if (take_next) {
        ++pos;
        at_end = pos > last;
        if (at_end) {
          if (state != 2) malformed(errmes_, "E-Expect STATE=2 at end of expression");
        } else {
          term = setexparray(pos);
        }
      }
      take_next = true;
      if (state == 1) {
        char op = ' ';
        if (xqintissetop(term, op, errmes_)) {
          if (op != '(') malformed(errmes_, cat_text("E-Unexpected OP in state 1: ", std::string(1, op)));
          push_operator('(', pos);
          continue;
        }
        push_operand(term, pos);
        state = 2;
        continue;
      }
      // State 2: an operator, or the end.
      if (!at_end && term >= 0) {
        kq_output::kq_to_out('t', 0, "ThisOpInt=", decimal_text(term));
        malformed(errmes_, "E-Unexpected value in state 2");
      }
      const char op = at_end ? ' ' : xqsetopaschar(term, errmes_);
      // Carries out waiting operators until 'B' or '(' is on top, and only then stacks the new
      // one. All operators therefore rank equally and group to the left: in A + B - C the sum is
      // formed when the minus arrives, while A - (B + C) holds the minus back until the bracket
      // closes.
      for (;;) {
        if (topsetexpopstack < 1) malformed(errmes_, "E-Expect at least one operator on stack in STATE 2");
        const char top = setexpopstack(topsetexpopstack)(1);
        if (!at_end && op == ')' && top == '(') {
          --topsetexpopstack;
          // Widens the operand's term range by one on each side to take in its brackets. For (A +
          // B) at positions 1 to 5 the range goes from 2-4 to 1-5, so a later message shows the
          // brackets too.
          --setexpstposstack(topsetexpstack);
          ++setexpendposstack(topsetexpstack);
          break;  // next term, still in state 2
        }
        if (!at_end && (top == 'B' || top == '(')) {
          push_operator(op, pos);
          state = 1;
          break;
        }
        // Everything above 'B' has been carried out by now. An opening bracket still on top goes
        // on to carry_out instead, which stops on it.
        if (at_end && top == 'B') return finish();
        // A false result means the failure is already reported to a "jq" caller; doneok_ stays
        // false and the rest of the expression is left unread.
        if (!carry_out(top)) return;
      }
    }
  }

 private:
  // ---- stacks ----
  void push_operator(char op, std::int32_t pos) {
    using namespace xqbas1;
    // Grows to twice the needed depth: a full stack of 10 becomes one of 22.
    if (topsetexpopstack + 1 > dimsetexpopstack) xqrasetexpopstack(2 * (topsetexpopstack + 1), errmes_);
    ++topsetexpopstack;
    setexpopstack(topsetexpopstack) = std::string_view(&op, 1);
    setexpopposstack(topsetexpopstack) = pos;
  }
  void element_room(std::int64_t needed, bool doubling) {
    using namespace xqbas1;
    if (needed <= dimsetexpeltstack) return;
    // Doubling saves repeated growth when names arrive one at a time. The 64-bit sum is capped at
    // the 4-byte limit: 1500000000 needed would double to 3000000000 and is cut to 2147483647.
    const std::int64_t want = doubling ? 2 * needed : needed;
    if (needed > 2147483647) fail(errmes_, "E-Set expression element stack past the 4-byte range");
    xqrasetexpeltstack(static_cast<std::int32_t>(std::min<std::int64_t>(want, 2147483647)), errmes_);
  }
  void push_operand(std::int32_t term, std::int32_t pos) {
    using namespace xqbas1;
    std::int32_t size = 1;
    if (term > 0) {
      // A "jq" caller works with the size bounds in stszub, the other caller with the actual sizes
      // in ssz.
      size = jq_ ? jqxqcom1::stszub(term) : jqxqcom1::ssz(term);
      if (!jq_ && !justdosize_) check_names_source(rname, term, errmes_);
    } else {
      // A singleton term carries no index of its own. Its name is the next one in
      // setsingletonarray, so the counter must advance once per such term even when only sizes are
      // wanted.
      ++next_singleton_;
      if (next_singleton_ > dimsetsingletonarray) {
        kq_output::kq_to_out('t', 0, "SingletonPos=", decimal_text(next_singleton_), ", DimSetSingletonArray=",
                             decimal_text(dimsetsingletonarray));
        fail(errmes_, "E-DimSetSingletonArray problem");
      }
    }
    if (topsetexpstack + 1 > dimsetexpstack) xqrasetexpstack(2 * (topsetexpstack + 1), errmes_);
    ++topsetexpstack;
    setexpsizestack(topsetexpstack) = size;
    // An empty set gets a frame of size 0 whose start is the next free place, and the following
    // frame then has the same start. When only sizes are computed the element stack stays empty
    // and every start is 1.
    setexpstartstack(topsetexpstack) = topsetexpeltstack + 1;
    setexpstposstack(topsetexpstack) = pos;
    setexpendposstack(topsetexpstack) = pos;
    if (justdosize_) return;
    element_room(static_cast<std::int64_t>(topsetexpeltstack) + size, false);
    // A single element has no separate long name, so its short name serves as both.
    if (term <= 0) {
      const FixedText<12> name = setsingletonarray(next_singleton_);
      ++topsetexpeltstack;
      setexpeltstack(topsetexpeltstack) = name;
      setexplongeltstack(topsetexpeltstack) = name.view();
      return;
    }
    const std::int32_t e0 = jqxqcom1::stadd(term);
    for (std::int32_t k = 1; k <= size; ++k) {
      ++topsetexpeltstack;
      if (jq_) {
        // An element record is 52 characters, the 12-character name followed by the 40-character
        // long name. finish writes records of the same layout.
        std::array<char, 52> rec{};
        jqgtrc(eltun_, e0 + k - 1, rec, errmes_);
        setexpeltstack(topsetexpeltstack) = std::string_view(rec.data(), 12);
        setexplongeltstack(topsetexpeltstack) = std::string_view(rec.data() + 12, 40);
      } else {
        setexpeltstack(topsetexpeltstack) = vqinc3::stel(e0 + k - 1);
        setexplongeltstack(topsetexpeltstack) = vqinc3::longstel(e0 + k - 1);
      }
    }
  }

  // ---- hashing ----
  TextArrayView names_at(std::int32_t start, std::int32_t n) const {
    // Views the element stack as one block of 12-character names; start counts from 1.
    return TextArrayView(reinterpret_cast<const char*>(xqbas1::setexpeltstack.data() + (start - 1)), 12, n);
  }
  // Enters N names from START into the kqdup1 table; a repeated name stops with DUPTEXT.
  void hash_names(std::int32_t start, std::int32_t n, std::string_view duptext) {
    // Remembers which names the table refers to, since hashed_has must supply the same block
    // again. The table stays allocated afterwards and has to be released with dallhst before
    // another operand is hashed.
    hashed_start_ = start;
    hashed_n_ = n;
    bool isdup = false;
    std::int32_t p1 = 0, p2 = 0;
    kqcda("allfirst", n, names_at(start, n), 12, true, isdup, p1, p2, errmes_);
    if (isdup) {
      kqdup1::dallhst(errmes_);
      fail(errmes_, duptext);
    }
  }
  // Whether NAME is among the hashed names.
  bool hashed_has(const FixedText<12>& name, std::string_view stattext) {
    if (hashed_n_ <= 0) return false;
    // The view is taken afresh on each call, because keep_first may enlarge the element stack
    // between lookups and so move its storage.
    const TextArrayView v = names_at(hashed_start_, hashed_n_);
    const std::string_view theset(v.data, 12 * static_cast<std::size_t>(hashed_n_));
    std::int32_t pos = 0, stat = 0, skips = 0;
    kqdup1::kqhashpr(name.view(), theset, hashed_n_, 12, 12, true, kqdup1::hashtable, kqdup1::lenhashtable, pos,
                     stat, skips, errmes_);
    // Status 1 is a hit and 0 a miss; any other status releases the table and stops the run.
    if (stat != 0 && stat != 1) {
      kqdup1::dallhst(errmes_);
      fail(errmes_, stattext);
    }
    return stat == 1;
  }
  bool linear_has(const std::vector<FixedText<12>>& names, const FixedText<12>& name) const {
    return std::any_of(names.begin(), names.end(), [&](const FixedText<12>& x) { return same_name(x, name); });
  }

  // ---- one operator ----
  // Carries out OP on the two top frames; false after a failed disjoint union or complement that
  // returns to a "jq" caller.
  bool carry_out(char op) {
    using namespace xqbas1;
    // Also catches an operator that has lost one of its operands.
    if (topsetexpstack < 2) malformed(errmes_, "E-Expect 2 sets on set expression stack");
    const std::int32_t f1 = topsetexpstack - 1, f2 = topsetexpstack;
    const std::int32_t size1 = setexpsizestack(f1), start1 = setexpstartstack(f1);
    const std::int32_t size2 = setexpsizestack(f2), start2 = setexpstartstack(f2);
    std::int32_t result = 0;
    if (justdosize_) {
      // Only these two sizes follow from the operand sizes alone, given disjoint sets for '+' and
      // a subset for '-'. A union of 3 and 4 elements could have anything from 4 to 7, so other
      // operators stop here.
      if (op == '+')
        result = size1 + size2;
      else if (op == '-')
        result = size1 - size2;
      else
        fail(errmes_, cat_text("E-When JustDoSize is true, do not expect ", std::string(1, op)));
    } else {
      const bool check = xqdebg::debg[258] != 0;
      std::vector<FixedText<12>> c1, c2;
      std::vector<FixedText<12>> cn;
      std::vector<FixedText<40>> cl;
      // The expected result has to be computed before the switch, which overwrites the operands on
      // the element stack.
      if (check) {
        for (std::int32_t k = 0; k < size1; ++k) c1.push_back(setexpeltstack(start1 + k));
        for (std::int32_t k = 0; k < size2; ++k) c2.push_back(setexpeltstack(start2 + k));
        linear_result(op, start1, size1, start2, size2, c1, c2, cn, cl);
      }
      switch (op) {
        case 'u':
        case '+':
          hash_names(start1, size1, "E-Found duplicate elements when putting set1 into hash table");
          if (op == 'u') {
            // New names are appended in place right after set 1, which works only if set 2 starts
            // there. The write position never passes the read position, as added is at most k.
            if (start2 != start1 + size1) fail(errmes_, "E-Union elt start Set2 problem");
            std::int32_t added = 0;
            for (std::int32_t k = 0; k < size2; ++k) {
              const FixedText<12> e = setexpeltstack(start2 + k);
              if (hashed_has(e, "E-Unexpected STAT value")) continue;
              setexplongeltstack(start1 + size1 + added) = setexplongeltstack(start2 + k);
              setexpeltstack(start1 + size1 + added) = e;
              ++added;
            }
            result = size1 + added;
          } else {
            // The operands are already adjacent, so a disjoint union moves nothing; it only has to
            // prove that no element of set 2 is in set 1.
            for (std::int32_t k = 0; k < size2; ++k) {
              const FixedText<12> e = setexpeltstack(start2 + k);
              if (hashed_has(e, "E-Unexpected STAT value")) return failed("disj union", e, f1, f2);
            }
            result = size1 + size2;
          }
          break;
        case 'i':
          // Set 2 is hashed and set 1 is scanned, so the result keeps the order of set 1.
          hash_names(start2, size2, "E-Found duplicate elements when putting set2 into hash table");
          result = keep_first(start1, size1, true, "E-Unexpected STAT value, intersect");
          break;
        case '-':
          if (check)
            for (const FixedText<12>& e : c2)
              if (!linear_has(c1, e)) return failed("set comp", e, f1, f2);
          hash_names(start1, size1, "E-Found duplicate elements when putting set1 into hash table");
          // '-' demands that all of set 2 lies in set 1: {a, b, c} - {b} gives {a, c}, but {a} -
          // {b} fails on b. The relative complement below has no such demand and would give {a}.
          for (std::int32_t k = 0; k < size2; ++k) {
            const FixedText<12> e = setexpeltstack(start2 + k);
            if (!hashed_has(e, "E-Unexpected STAT value")) return failed("set comp", e, f1, f2);
          }
          // Set 1's table must go before the shared code below hashes set 2. After the subset
          // test, '-' is the same removal as the relative complement.
          kqdup1::dallhst(errmes_);
          [[fallthrough]];
        case '\\':
          hash_names(start2, size2, "E-Found duplicate elements in set after complement operator");
          result = keep_first(start1, size1, false, "E-Unexpected STAT value");
          break;
        default:
          malformed(errmes_, cat_text("E-Unexpected operator in state 2: ", std::string(1, op)));
      }
      kqdup1::dallhst(errmes_);
      hashed_n_ = 0;
      if (check) compare_with_check(op, start1, result, cn, cl);
    }
    // The merged frame keeps the start of the first operand and takes the last term of the second,
    // so its range covers the whole subexpression.
    setexpsizestack(f1) = result;
    setexpendposstack(f1) = setexpendposstack(f2);
    --topsetexpstack;
    // Drops leftover names, so the next operand lands right behind the result. With start1 = 4 and
    // 3 names the top becomes 6; an empty result puts it just below start1.
    if (!justdosize_) topsetexpeltstack = start1 + result - 1;
    --topsetexpopstack;
    return true;
  }

  // The elements of the first operand that are (KEEPFOUND) or are not among the hashed names, built
  // above the element stack's top and moved down to START1; their number.
  std::int32_t keep_first(std::int32_t start1, std::int32_t size1, bool keepfound, std::string_view stattext) {
    using namespace xqbas1;
    // Building above the top leaves both operands, and the names behind the hash table, unchanged
    // while lookups go on.
    const std::int32_t base = topsetexpeltstack;
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < size1; ++k) {
      const FixedText<12> e = setexpeltstack(start1 + k);
      if (hashed_has(e, stattext) != keepfound) continue;
      // May move the stack's storage; e is a copy, so it is unaffected.
      element_room(static_cast<std::int64_t>(base) + n + 1, true);
      setexpeltstack(base + n + 1) = e;
      setexplongeltstack(base + n + 1) = setexplongeltstack(start1 + k);
      ++n;
    }
    // The destination is always below the source, so copying upwards never overwrites a name still
    // to be moved.
    for (std::int32_t k = 1; k <= n; ++k) {
      setexpeltstack(start1 + k - 1) = FixedText<12>(setexpeltstack(base + k));
      setexplongeltstack(start1 + k - 1) = FixedText<40>(setexplongeltstack(base + k));
    }
    return n;
  }

  // ---- the cross-check of debug switch 258 ----
  void linear_result(char op, std::int32_t start1, std::int32_t size1, std::int32_t start2, std::int32_t size2,
                     const std::vector<FixedText<12>>& c1, const std::vector<FixedText<12>>& c2,
                     std::vector<FixedText<12>>& cn, std::vector<FixedText<40>>& cl) const {
    using namespace xqbas1;
    // Short and long names are collected in step, in the same order as the hashed operations
    // produce them, because compare_with_check compares position by position.
    auto keep = [&](std::int32_t start, std::int32_t k) {
      cn.push_back(setexpeltstack(start + k));
      cl.push_back(setexplongeltstack(start + k));
    };
    switch (op) {
      case 'u':
        for (std::int32_t k = 0; k < size1; ++k) keep(start1, k);
        for (std::int32_t k = 0; k < size2; ++k)
          if (!linear_has(c1, c2[static_cast<std::size_t>(k)])) keep(start2, k);
        break;
      case 'i':
        for (std::int32_t k = 0; k < size1; ++k)
          if (linear_has(c2, c1[static_cast<std::size_t>(k)])) keep(start1, k);
        break;
      case '-':
      case '\\':
        for (std::int32_t k = 0; k < size1; ++k)
          if (!linear_has(c2, c1[static_cast<std::size_t>(k)])) keep(start1, k);
        break;
      default:
        break;
    }
  }
  void compare_with_check(char op, std::int32_t start1, std::int32_t result, const std::vector<FixedText<12>>& cn,
                          const std::vector<FixedText<40>>& cl) {
    using namespace xqbas1;
    // linear_result builds nothing for '+', so there is nothing to compare.
    if (op == '+') return;
    const auto checked = static_cast<std::int32_t>(cn.size());
    if (result != checked) {
      if (op == 'u') fail(errmes_, "E-CheckSetSize problem for union");
      if (op == 'i') {
        kq_output::kq_to_out('t', 0, "NewSetSize=", decimal_text(result), ", CheckSetSize=", decimal_text(checked));
        fail(errmes_, "E-CheckSetSize problem for intersect");
      }
      fail(errmes_, "E-CheckSetSize problem");
    }
    const char* tag = op == 'u' ? "2" : "1";
    for (std::int32_t k = 1; k <= result; ++k) {
      const FixedText<12>& e = setexpeltstack(start1 + k - 1);
      const FixedText<40>& l = setexplongeltstack(start1 + k - 1);
      const auto c = static_cast<std::size_t>(k - 1);
      // The comparison is exact, letter case included, although linear_has ignores case: both ways
      // must have kept the very same stored name.
      if (!(e.view() == cn[c].view())) {
        if (op == 'u' || op == 'i') {
          kq_output::kq_to_out('t', 0, "ThisElt", tag, "=", quoted(e.view()), ", CheckElt", tag, "=",
                               quoted(cn[c].view()), ", ELNO", tag, "=", decimal_text(k));
          fail(errmes_, op == 'u' ? "E-Check Elt2 problem, union" : "E-Check Elt1 problem, intersect");
        }
        fail(errmes_, "E-Check elt problem");
      }
      if (!(l.view() == cl[c].view())) {
        if (op == 'u' || op == 'i') {
          kq_output::kq_to_out('t', 0, "ThisLongElt", tag, "=", quoted(l.view()), ", CheckLongElt", tag, "=",
                               quoted(cl[c].view()), ", ELNO", tag, "=", decimal_text(k));
          fail(errmes_, op == 'u' ? "E-Check Long Elt2 problem, union" : "E-Check Long Elt1 problem, intersect");
        }
        fail(errmes_, "E-Check long elt problem");
      }
    }
  }

  // ---- failure of a disjoint union or a complement ----
  bool failed(std::string_view kind, const FixedText<12>& element, std::int32_t f1, std::int32_t f2) {
    using namespace xqbas1;
    kqdup1::dallhst(errmes_);
    hashed_n_ = 0;
    errortype_ = kind;
    bool leftset = false, rightset = false;
    FixedText<2048> left, right;
    // Each operand's text is rebuilt from its own term range, while counting of singletons starts
    // at the beginning of the whole expression.
    xqstexp1(skip_ + 1, singleton_skip_, setexpstposstack(f1), setexpendposstack(f1), jqxqcom1::mmnst,
             jqxqcom1::stnam, leftset, left, errmes_);
    xqstexp1(skip_ + 1, singleton_skip_, setexpstposstack(f2), setexpendposstack(f2), jqxqcom1::mmnst,
             jqxqcom1::stnam, rightset, right, errmes_);
    const char mode = jq_ ? 'b' : 't';
    const std::int32_t unit = jq_ ? infun_ : 0;
    if (jq_) {
      jqsme2(rdlno_, sttok_, sc_, errmes_);
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n %% Sorry, there was an error while working out the\\\\n     expression for set ",
                           quoted(jqxqcom1::stnam(setno_).trimmed()), ".");
    }
    const std::string e = quoted(element.trimmed());
    // The shorter wording is used only if both operands are plain sets; if one is compound, both
    // are shown between angle brackets.
    const bool single = leftset && rightset;
    const std::string l = single ? quoted(left.trimmed()) : std::string(left.trimmed());
    const std::string r = single ? quoted(right.trimmed()) : std::string(right.trimmed());
    if (kind == "disj union") {
      if (single)
        kq_output::kq_to_out(mode, unit, " Problem forming disjoint union of sets ", l, " and ", r,
                             "\\\\n  since element ", e, " is in both sets.");
      else
        kq_output::kq_to_out(mode, unit, " Problem forming disjoint union of expressions\\\\b  <", l, "> and\\\\n  <", r,
                             ">\\\\b  since element ", e, " is in both sets.");
      kq_output::kq_to_out(mode, unit, " Maybe use operator \"UNION\" here instead of \"+\"?");
    } else if (kind == "set comp") {
      // The right operand is named first in this text, so "first set above" is the set being
      // removed and "second" the one it is taken from.
      if (single)
        kq_output::kq_to_out(mode, unit, " Problem forming complement of set ", r, " in ", l, "\\\\n  since element ", e,
                             " is in first set above but not in second.");
      else
        kq_output::kq_to_out(mode, unit, " Problem forming complement of expression <", r, "> in <", l,
                             ">\\\\n  since element ", e, " is in first expression above but not in second.");
      kq_output::kq_to_out(mode, unit, " Maybe use relative complement operator \"\\\" here instead of \"-\"?");
    } else {
      fail(errmes_, cat_text("E-Unexpected ErrorType: ", kind));
    }
    doneok_ = false;
    if (jq_) return false;
    run_sets::stop(rname, errmes_, kind == "disj union" ? "E-Sets not disjoint" : "E-Error forming set complement",
                   termination::user_err_id);
  }

  void finish() {
    using namespace xqbas1;
    // One result and only 'B' must remain. Two operands with no operator between them would leave
    // a second frame behind and be caught here.
    if (topsetexpstack != 1 || topsetexpopstack != 1) {
      kq_output::kq_to_out('t', 0, "TopSetExpStack=", decimal_text(topsetexpstack), ", TopSetExpOpStack=",
                           decimal_text(topsetexpopstack));
      malformed(errmes_, "E-Expect TopSetExpStack=1 and TopSetExpOpStack=1");
    }
    setsize_ = setexpsizestack(1);
    if (doelements_) {
      // The names are not copied out: neweltstart_ is a place on the shared element stack, valid
      // until the next evaluation resets it. For a "jq" caller they are also written to the set's
      // own records.
      neweltstart_ = setexpstartstack(1);
      if (jq_) {
        for (std::int32_t k = 1; k <= setsize_; ++k) {
          const std::string rec =
              cat_text(setexpeltstack(neweltstart_ + k - 1).view(), setexplongeltstack(neweltstart_ + k - 1).view());
          jqptrc(eltun_, jqxqcom1::stadd(setno_) + k - 1, rec, errmes_);
        }
      }
    }
    doneok_ = true;
  }

  bool jq_;
  std::int32_t setno_, eltun_;
  bool doelements_, justdosize_;
  std::int32_t infun_, rdlno_, sttok_;
  const StatementContext& sc_;
  bool& doneok_;
  FixedText<20>& errortype_;
  std::int32_t& setsize_;
  std::int32_t& neweltstart_;
  ErrorText& errmes_;
  // skip_ and singleton_skip_ stay fixed as the origins of this expression's terms and singletons,
  // and next_singleton_ moves on from the latter as operands are pushed.
  std::int32_t skip_ = 0, singleton_skip_ = 0, next_singleton_ = 0;
  // The block of names now in the hash table; a count of 0 makes hashed_has answer false without a
  // lookup.
  std::int32_t hashed_start_ = 1, hashed_n_ = 0;
};

}  // namespace

void xqstexp(std::string_view caller,
             std::int32_t setno,
             std::int32_t eltun,
             bool doelements,
             bool justdosize,
             std::int32_t infun,
             bool /*extras*/,
             std::int32_t rdlno,
             std::int32_t sttok,
             const StatementContext& sc,
             bool& doneok,
             FixedText<20>& errortype,
             std::int32_t& setsize,
             std::int32_t& neweltstart,
             ErrorText& errmes) {
  kq_callinfo::Frame frame(rname);
  if (caller != "xq" && caller != "jq") fail(errmes, cat_text("E-Unexpected CALLER: ", caller));
  if (caller == "jq" && eltun == 0) fail(errmes, "E-Expect ELTUN nonzero for JQSST");
  if (caller == "xq" && eltun != 0) fail(errmes, "E-Expect ELTUN zero for XQST");
  // Computing sizes alone puts no names on the stack, so there would be no elements to deliver.
  // With both flags false the names are still worked out, so set errors are found, but only the
  // size is returned.
  if (doelements && justdosize) fail(errmes, "E-Do not allow both JustDoSize and DoElements true");
  Evaluator(caller, setno, eltun, doelements, justdosize, infun, rdlno, sttok, sc, doneok, errortype, setsize,
            neweltstart, errmes)
      .run();
}

void xqstexp1(std::int32_t wholeexpressionstartpos,
              std::int32_t setsingletonarrayskipthisexp,
              std::int32_t startpos,
              std::int32_t endpos,
              std::int32_t /*mmnst*/,
              const FArray<FixedText<12>, 1>& stnam,
              bool& isset,
              FixedText<2048>& thisexpression,
              ErrorText& errmes) {
  static constexpr char rname1[] = "XQSTEXP1";
  kq_callinfo::Frame frame(rname1);
  thisexpression = "";
  isset = false;
  // Singletons are numbered by order of appearance, so those before startpos are counted first. If
  // one comes earlier in the expression, the first one in the range is read from the skip value
  // plus 2.
  std::int32_t singleton = setsingletonarrayskipthisexp;
  for (std::int32_t p = wholeexpressionstartpos; p < startpos; ++p)
    if (is_singleton_code(xqbas1::setexparray(p))) ++singleton;
  std::string text;
  for (std::int32_t p = startpos; p <= endpos; ++p) {
    const std::int32_t term = xqbas1::setexparray(p);
    char op = ' ';
    if (term > 0) {
      text += stnam(term).trimmed();
    } else if (xqbas1::xqintissetop(term, op, errmes)) {
      text += op;
    } else {
      ++singleton;
      text.append(quoted(xqbas1::setsingletonarray(singleton).trimmed()));
    }
  }
  // A text that is too long stops the run instead of being cut, since a shortened expression would
  // mislead.
  if (text.size() > FixedText<2048>::size()) {
    kq_output::kq_to_out('t', 0, "ExpLen=", decimal_text(static_cast<std::int64_t>(text.size())),
                         ", LenOutputString=", decimal_text(static_cast<std::int64_t>(FixedText<2048>::size())));
    run_sets::stop(rname1, errmes, "E-ThisExpression not long enough", prog);
  }
  thisexpression = text;
  // True only for a lone set number; a single element or a bracketed set counts as an expression.
  isset = startpos == endpos && xqbas1::setexparray(startpos) > 0;
}
