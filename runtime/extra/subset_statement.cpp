// The "xsubset" statement parser: its states, the checks of the two sets against each other and
// the recording of the relation.
#include "runtime/extra/subset_statement.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/containers/kq_dicts_dup.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_names.hpp"
#include "runtime/extra/location_clause.hpp"
#include "runtime/extra/postsim.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"

namespace {

// Size of the work stack that record() lends to jqsmis while it follows chains of subset
// relations.
constexpr std::int32_t local_stack = 200;

// State machine for one "xsubset" statement, built for a single parse() call. The relation is
// first written to the slot after the last counted one, and record() makes it count by raising
// numss at the closing ";". The result references belong to the caller and are reset at the start
// of parse().
class SubsetParser {
 public:
  SubsetParser(bool& eof, std::int32_t& tbn, char& stp, std::int32_t& enfn, FixedText<4>& enhd, TextArrayView setelt,
               const StatementContext& sc, ErrorText& errmes)
      : eof_(eof), tbn_(tbn), stp_(stp), enfn_(enfn), enhd_(enhd), setelt_(setelt), sc_(sc), errmes_(errmes) {}

  void parse() {
    using namespace jqxqcom1;
    eof_ = false;
    stp_ = 'e';
    enfn_ = 0;
    enhd_ = "";
    tbn_ = 0;
    // Slot numss+1 is provisional: a statement given up halfway leaves numss alone, so the next
    // one clears and reuses the same slot.
    n_ = numss + 1;
    ssltsn(n_) = 0;
    ssbgsn(n_) = 0;
    jqsdec::currentpostsim = jqsdec::dfpostsim;
    bool pending = false;  // the file-location clause left the token to the next state
    for (;;) {
      if (!pending) jqsnt2(false, tk_, sc_, errmes_);
      pending = false;
      switch (state_) {
        case 1:
          // "(" is accepted once. After the qualifier's ")" the state is 1 again, and a second "("
          // is then refused as not being a set name.
          if (tk_.is_op("(") && !qualified_) {
            qualified_ = true;
            state_ = 21;
          } else if (tk_.type == 'n') {
            small_ = set_at_name();
            if (small_ > 0) ssltsn(n_) = small_;
            state_ = 2;
          } else {
            return refuse(" Expecting name of the small set.");
          }
          break;
        case 21:
          if (tk_.is_word("BY_ELEMENTS") || tk_.is_word("BY_NUMBERS")) {
            // The kind must be settled before the set names are read, since set_at_name() and
            // compare_sets() apply different rules to 'e' and 'n'.
            stp_ = tk_.is_word("BY_ELEMENTS") ? 'e' : 'n';
            state_ = 22;
          } else {
            return refuse(" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).");
          }
          break;
        case 22:
          if (!tk_.is_op(")")) return refuse(" Expecting ')'.");
          state_ = 1;
          break;
        case 2:
        case 3:
        case 4:
        case 11:
        case 12:
        case 13: {
          // Indexed by state number, so the position of each word matters: states 2 to 4 expect IS
          // SUBSET OF, and 11 to 13 expect READ ELEMENT NUMBERS. A match moves to the next state,
          // which is how 4 leads to the big set and 13 to the file location.
          static constexpr std::array<std::string_view, 14> words = {
              "", "", "IS", "SUBSET", "OF", "", "", "", "", "", "", "READ", "ELEMENT", "NUMBERS"};
          if (!expect_word(tk_, words[static_cast<std::size_t>(state_)], eof_, sc_, errmes_)) return;
          ++state_;
          break;
        }
        case 5:
          if (tk_.type != 'n') return refuse(" Expecting name of the big set.");
          big_ = set_at_name();
          ssbgsn(n_) = big_;
          // The comparison needs both sets known and no earlier error, because it indexes the set
          // tables with both numbers.
          if (jqsdec::kqok && jqpflags::semchk && small_ > 0 && big_ > 0) compare_sets();
          // BY_ELEMENTS needs nothing more than ";", while BY_NUMBERS goes on to the clause naming
          // the file of element numbers.
          state_ = stp_ == 'e' ? 6 : 11;
          break;
        case 14: {
          bool done = false;
          bool syer = false;
          bool tkproc = false;
          char loctp = 'r';
          FixedText<70> lname;
          // Called once per token, staying in state 14 until DONE; subst_ is a member so that the
          // clause's own progress survives between calls.
          jqsloc(loctp, subst_, tk_, false, enfn_, enhd_, lname, done, syer, tkproc, mmnfl, numfl, fllnam, fltyp,
                 flfm, sc_, errmes_);
          if (syer) return;
          if (done) {
            state_ = 6;
            // When the clause ended on a token it did not use, that token is kept for state 6;
            // reading another would lose the ";".
            pending = !tkproc;
          }
          break;
        }
        case 6:
          if (!tk_.is_op(";")) return refuse(" Expecting ';'.");
          record();
          return;
        default:
          errmes_ = "E-Unexpected state";
          termination::error_stop("JQSSS", errmes_.view(), termination::prog_err_id);
          return;
      }
    }
  }

 private:
  void refuse(std::string_view message) { refuse_token(tk_, message, eof_, sc_, errmes_); }
  void semantic(std::string_view message) { semantic_error(tk_.sttok, message, sc_, errmes_); }
  std::string name(std::int32_t s) const { return jqxqcom1::stnam(s).trim_str(); }

  // The set named by the current token, checked for the statement's kind; 0 when unknown or
  // when semantic checks are off.
  std::int32_t set_at_name() {
    using namespace jqxqcom1;
    // Returning 0 also keeps the set out of the later checks, which require numbers above 0.
    if (!jqpflags::semchk) return 0;
    std::int32_t s = 0;
    jqsmst(tk_.text(), tk_.sttok, mmnst, numst, stnam, false, 0, FArrayView<std::int32_t, 1>(),
           jqsdec::currentpostsim.view(), s, sc_, errmes_);
    if (s > 0) {
      // Relations by elements are checked name by name, which is impossible for a set whose
      // elements are unspecified ("u").
      if (stp_ == 'e' && stelst(s) == "u")
        semantic(" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified.");
      if (stp_ == 'n' && sttp(s) == "i") semantic(" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).");
    }
    return s;
  }

  // Picks the check from the first letter of each set's element status: "f" with "f" compares
  // names, "i" with "i" compares ranges, and "i" on one side alone is a mismatch. BY_NUMBERS is
  // meant for sets where at least one side is "u", and there just the "i" mismatch is tested.
  void compare_sets() {
    using namespace jqxqcom1;
    const std::string s = name(small_);
    const std::string b = name(big_);
    const bool s_time = sttp(small_) == "i";
    const bool b_time = sttp(big_) == "i";
    if (s_time != b_time)
      semantic(cat_text(" Sets '", s, "' and '", b,
                        "' are of different types; one is\\\\n  intertemporal, the other is not."));
    const std::string_view es = stelst(small_).view().substr(0, 1);
    const std::string_view eb = stelst(big_).view().substr(0, 1);
    if (stp_ == 'n') {
      if (es == "u") {
        if (eb == "i") intertemporal_mismatch(false);
        return;
      }
      if (eb == "u") {
        if (es == "i") intertemporal_mismatch(true);
        return;
      }
      // No return follows, so the element checks below still run and can add further messages.
      semantic(" Cannot be 'BY_NUMBERS' as both sets have elements specified.");
    }
    if (es == "f" && eb == "f")
      element_test();
    else if (es == "i" && eb == "i")
      intertemporal_test();
    else if (es == "i")
      intertemporal_mismatch(true);
    else if (eb == "i")
      intertemporal_mismatch(false);
  }

  // Message K (the small set has intertemporal elements) or I (the big set has).
  void intertemporal_mismatch(bool small_has) {
    const std::string s = name(small_);
    const std::string b = name(big_);
    semantic(cat_text(" Set ", s, small_has ? " has" : " does not have", " intertemporal elements and set ", b,
                      small_has ? " does not have" : " has",
                      " intertemporal elements. This is not allowed in a subset statement."));
    kq_output::kq_to_out('t', 0,
                         " When using intertemporal sets in a subset statement both sets must be declared as "
                         "intertemporal sets and both sets must have fixed elements, or, both sets must have "
                         "intertemporal elements.");
    base_hooks::manreftt("kqd2.7.2.1", "[See section 7.2.1 of KQD-2.]", errmes_);
  }

  // Elements come from the element unit when one is open, otherwise from the caller's array; POS
  // is the same absolute position in both cases.
  FixedText<12> element(std::int32_t pos) {
    FixedText<12> e;
    if (jqunits::eltun != 0)
      jqgtrc(jqunits::eltun, pos, text_out(e), errmes_);
    else
      e = setelt_(pos);
    return e;
  }

  // Looks each element of the small set up in the big set by hashing. The big set's names are
  // first gathered into one contiguous block of 12-character entries, the layout the hash search
  // is given.
  void element_test() {
    using namespace jqxqcom1;
    const std::int32_t nb = stszub(big_);
    std::vector<FixedText<12>> names(static_cast<std::size_t>(std::max(nb, 0)));
    // Elements of a set lie consecutively from stadd: with stadd 41 and three elements, positions
    // 41, 42 and 43 are read.
    for (std::int32_t k = 1; k <= nb; ++k) names[static_cast<std::size_t>(k - 1)] = element(stadd(big_) + k - 1);
    const TextArrayView bigset{std::span<const FixedText<12>>(names)};
    bool isdup = false;
    std::int32_t p1 = 0;
    std::int32_t p2 = 0;
    // The search must give one position per name, so duplicates in the big set stop the run
    // instead of being reported as a user error.
    kqcda("allfirst", nb, bigset, 12, true, isdup, p1, p2, errmes_);
    if (isdup) {
      errmes_ = "E-Big set has duplicate elements";
      termination::error_stop("JQSSS", errmes_.view(), termination::prog_err_id);
      return;
    }
    const std::string s = name(small_);
    const std::string b = name(big_);
    const std::string_view theset(bigset.data, bigset.len * static_cast<std::size_t>(nb));
    std::int32_t previous = 0;
    for (std::int32_t k = 1; k <= stszub(small_); ++k) {
      const FixedText<12> e = element(stadd(small_) + k - 1);
      std::int32_t pos = 0;
      std::int32_t stat = 0;
      std::int32_t skips = 0;
      // With an empty big set the search is skipped and STAT stays 0, so every element of the
      // small set is reported as absent.
      if (nb > 0)
        kqdup1::kqhashpr(e.view(), theset, nb, 12, 12, true, kqdup1::hashtable, kqdup1::lenhashtable, pos, stat, skips,
                         errmes_);
      if (stat == 0) {
        semantic(cat_text(" Element \"", e.trimmed(), "\" of the first set \"", s, "\" is not in this set \"", b,
                          "\"."));
      } else if (stat == 1) {
        // Elements of an intertemporal small set must sit next to each other in the big set.
        // Positions 2, 3, 5 fail at 5, since 3+1 is 4. The first element found has no predecessor
        // (previous is 0) and may start anywhere; an absent element leaves previous as it was.
        if (sttp(small_) == "i" && previous != 0 && pos != previous + 1)
          semantic(cat_text(" This intertemporal set \"", s, "\" has a gap in its elements."));
        previous = pos;
      } else {
        errmes_ = "E-Unexpected STAT value";
        termination::error_stop("JQSSS", errmes_.view(), termination::prog_err_id);
        return;
      }
    }
    // The hash table is shared module state, so it is released once the last lookup is done.
    kqdup1::dallhst(errmes_);
  }

  // Compares two ranges without listing their elements: the name stems must agree, then the ends
  // are compared by their integer parts.
  void intertemporal_test() {
    using namespace jqxqcom1;
    const std::string s = name(small_);
    const std::string b = name(big_);
    bool same_stem = false;
    iccheq(stistm(small_).view(), stistm(big_).view(), same_stem, errmes_);
    if (!same_stem) semantic(" The sets have different intertemporal elements stems.");
    // The integer parts are comparable just when both starts refer to the same nonnegative number
    // in stiscn. A small set starting at 2 against a big one starting at 3 is then reported; with
    // different numbers nothing is decided here.
    if (stiscn(small_) == stiscn(big_) && stiscn(small_) >= 0 && stisin(small_) < stisin(big_)) {
      jqsme2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
      kq_output::kq_to_out('t', 0, " The first element of '", s, "' is not in '", b, "'.");
    }
    // Mirror test for the end of the range: 9 in the small set against 8 in the big one is
    // reported.
    if (stiecn(small_) == stiecn(big_) && stiecn(small_) >= 0 && stiein(small_) > stiein(big_)) {
      jqsme2(jqsdec::rdlno, tk_.sttok, sc_, errmes_);
      kq_output::kq_to_out('t', 0, " The last element of '", s, "' is not in '", b, "'.");
    }
  }

  // Turns the provisional slot into a counted relation and gives its number to the caller; until
  // then tbn_ stays 0.
  void record() {
    using namespace jqxqcom1;
    if (!jqpflags::semchk || !jqsdec::kqok) return;
    bool known = false;
    std::int32_t level = 0;
    std::array<std::int32_t, local_stack> stack{};
    const FArray<std::int32_t, 1>& small = ssltsn;
    const FArray<std::int32_t, 1>& big = ssbgsn;
    // numss has not been raised yet, so the search covers the earlier relations and cannot find
    // the one being declared.
    jqsmis(small_, big_, jqsdec::currentpostsim == "n", mmnss, numss, small.view(), big.view(), known, level,
           local_stack, "MSSDEC declared locally in JQSSS", 0,
           FArrayView<std::int32_t, 1>(stack.data(), {FBounds{1, local_stack}}), errmes_);
    // A relation that already follows from others, as A in C does from A in B and B in C, is
    // mentioned but still recorded.
    if (known)
      extra_message("Declaration of '", name(small_), "' as a SUBSET of '", name(big_),
                    "'.\\\\n%% Information only. \\\\n    This subset relation is a consequence of earlier subset "
                    "declarations.");
    // The error flag is tested again because jqsmis has run since the first test.
    if (jqsdec::kqok) {
      numss = numss + 1;
      tbn_ = numss;
    }
  }

  bool& eof_;
  std::int32_t& tbn_;
  char& stp_;
  std::int32_t& enfn_;
  FixedText<4>& enhd_;
  TextArrayView setelt_;
  const StatementContext& sc_;
  ErrorText& errmes_;
  Token tk_;
  std::int32_t n_ = 0;
  std::int32_t state_ = 1;
  std::int32_t subst_ = 1;
  bool qualified_ = false;
  std::int32_t small_ = 0;
  std::int32_t big_ = 0;
};

}  // namespace

void jqsss(bool& eof, std::int32_t& tbn, char& stp, std::int32_t& enfn, FixedText<4>& enhd, std::int32_t,
           TextArrayView setelt, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSSS");
  SubsetParser(eof, tbn, stp, enfn, enhd, setelt, sc, errmes).parse();
}
