// The shock statements: statement order, component choice, value sources, levels conversion,
// additional and target shocks, the automatic shocks and the shock lists.
#include "cmf/cmchsh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/fio/fio.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/complists.hpp"
#include "cmf/cmcomps.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/hooks.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"
#include "har/header_queries.hpp"
#include "cmf/xqcmrt.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_slices.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/text/real_arrays.hpp"
#include "har/text/hmd_sizes.hpp"
#include "env/kqstrt.hpp"
#include "har/har_files.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

// Length of the argument arrays handed to cmgas and clcmpa, for the variable's argument list and
// the coefficient's alike. The arrays arg and arge must both be sized by it, since the callees are
// told this one limit for the two.
constexpr std::int32_t mmarg = 15;

// The kind decides how a statement meets shocks already held: shock and levels statements may only
// shock components not yet shocked, additional ones are compounded with a held shock, and target
// ones replace it. statement() turns the kind into the letter 'y', 'a' or 't' that goes into
// flags_.
enum class Kind { shock, levels, additional, target };

// One keyword's behaviour. The pointer to the row also serves as an index: run() subtracts
// kind_rows from it to find the heading flag and to tell the groups apart.
struct KindRow {
  const char* keyword;
  Kind kind;
  char levtype;  // ' ' none, 'l' final level, 'c' change, 'p' percentage change
  const char* heading;
};

// Row order is processing order: run() takes the statements of the first row, then those of the
// next. Plain shocks are therefore held before additional ones build on them, and additional ones
// come before targets. Positions are used directly as well: rows 1 to 3 are the levels group, 4 to
// 6 the additional one, and next_generated() picks rows 0 and 3. Moving or adding a row means
// changing those numbers and the size of heading_done_.
const KindRow kind_rows[] = {
    {"shock", Kind::shock, ' ', ""},
    {"final_level", Kind::levels, 'l', "\\\\n FINAL_LEVEL STATEMENTS\\\\n ----------------------\\\\n"},
    {"change", Kind::levels, 'c', "\\\\n CHANGE STATEMENTS\\\\n -----------------\\\\n"},
    {"percent_change", Kind::levels, 'p', "\\\\n PERCENT_CHANGE STATEMENTS\\\\n -------------------------\\\\n"},
    {"ashock", Kind::additional, ' ', "\\\\n ADDITIONAL SHOCKS (ashocks)\\\\n ---------------------------\\\\n"},
    {"achange", Kind::additional, 'c',
     "\\\\n ADDITIONAL CHANGE STATEMENTS (AChange)\\\\n --------------------------------------\\\\n"},
    {"apercent_change", Kind::additional, 'p',
     "\\\\n ADDITIONAL PERCENT_CHANGE STATEMENTS (APercent_Change)\\\\n "
     "------------------------------------------------------\\\\n"},
    {"tshock", Kind::target, ' ', "\\\\n TARGET SHOCKS (tshocks)\\\\n -----------------------\\\\n"},
    {"tfinal_level", Kind::target, 'l',
     "\\\\n TARGET FINAL_LEVEL STATEMENTS (TFinal_Level)\\\\n --------------------------------------------\\\\n"},
    {"tchange", Kind::target, 'c',
     "\\\\n TARGET CHANGE STATEMENTS (TChange)\\\\n ----------------------------------\\\\n"},
    {"tpercent_change", Kind::target, 'p',
     "\\\\n TARGET PERCENT_CHANGE STATEMENTS (TPercent_Change)\\\\n "
     "--------------------------------------------------\\\\n"},
};

// The value is narrowed to single precision before it is written, so messages about doubles show
// no more than a float holds.
std::string num_text(double v) { return std::string(m_str::str_from_re(static_cast<float>(v)).view()); }

template <typename T>
FArrayView<T, 1> view_of(std::vector<T>& v) {
  // The bounds run from 1 to the size, so an empty vector gives 1 to 0, an empty range. The view
  // points into the vector's storage and must not be kept across anything that can reallocate it.
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> cview_of(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// One call of the shock reader.
class ShockReader {
 public:
  // The reader keeps references and views of the arguments, so it must not outlive the call that
  // supplied them. Only 'r' and 'n' switch the automated homogeneity run on; the letter itself is
  // kept in homo_kind_ because it later selects which variables get a statement.
  ShockReader(std::string_view caller, const CondensedVariables& cv, char autohomo, const ShockModelData& md,
              I4View exocom, std::int32_t texlis, I4View exolis, ShockLists& sl, std::int32_t shkun,
              std::int32_t mmcomp, bool ssinav, bool autshk, bool levok, ErrorText& errmes)
      : caller_(caller), cv_(cv), autohomo_(autohomo == 'r' || autohomo == 'n'), homo_kind_(autohomo), md_(md),
        exocom_(exocom), texlis_(texlis), exolis_(exolis), sl_(sl), shkun_(shkun), mmcomp_(mmcomp), ssinav_(ssinav),
        autshk_(autshk), levok_(levok), errmes_(errmes) {}

  // Drives the whole call: first_statement() sets up the per-component arrays, statement() handles
  // one statement from component choice to placed values, and finish() turns flags_ and held_ into
  // the caller's lists. With no statement at all, zero_shock() takes over.
  void run();

 private:
  // ---- the statement store ----
  static CmChars chars() { return std::as_const(kqcm::cmch).view(); }
  // The views are made afresh at each use rather than stored, because next_generated() calls
  // kqalcm on the statement store between statements and a stored view could point at the old
  // arrays.
  static CmStarts starts() { return kqcm::cmst.view(); }
  static CmEnds ends() { return std::as_const(kqcm::cmen).view(); }
  // The word at or after relative position from; nextp after it; returns the relative position of
  // its first character.
  std::int32_t word_at(std::int32_t from, FixedText<512>& word, std::int32_t& nextp) {
    cmgnwc(text_out(word), num_, from, nextp, 0, errmes_);
    // cmgnwc leaves nextp just behind the word, so taking off the word's length gives its first
    // character: a seven-letter word ending at 18 leaves nextp at 19, and 12 is returned. Callers
    // hand that position to point() when they report an error.
    return nextp - static_cast<std::int32_t>(word.len_trim());
  }
  // The start of a statement already taken is stored negative, as next_generated() does with its
  // own, so the sign is dropped before the relative position is added. Relative position 1 is the
  // statement's first character, hence the minus 1.
  void point(std::int32_t relpos) { cmsep("sm", num_, std::abs(kqcm::cmst(num_)) + relpos - 1, errmes_); }
  void stop(std::string_view text, std::int32_t kind = termination::user_err_id) {
    errmes_ = text;
    termination::error_stop("CMCHSH", errmes_.view(), kind);
  }
  static void say(std::string_view a) { kq_output::kq_to_out('t', 0, a); }
  bool har_files_has(const std::string& header) const { return har_files::file_has_header(shkun_, header); }

  void first_statement();
  void statement(const KindRow& row, bool generated);
  bool next_generated(const KindRow*& row);
  void zero_shock();
  void finish();

  // Value part (after "=" and "select from"); returns the values in statement order (NEXP of them).
  std::vector<float> read_values(std::int32_t from);
  std::vector<float> coefficient_values(std::int32_t wordpos, std::string_view word, std::int32_t& nextp);
  std::vector<float> file_values(std::int32_t from, std::int32_t& nextp);
  std::string other_elements(const std::string& header);
  void order_check(std::int32_t wordpos);
  // Counts the shocks already held, the chosen components of this statement and the values about
  // to be read against the one limit mmshk. With 40 held, 5 chosen and 5 to read, 50 places are
  // needed. The sum is formed in 64 bits so that a huge count from a file cannot wrap and seem to
  // fit.
  bool fits(std::int64_t count) const {
    return static_cast<std::int64_t>(held_.size()) + ncsh_ + count <= sl_.mmshk;
  }
  void room(std::int64_t count) {
    if (fits(count)) return;
    const std::int64_t total = static_cast<std::int64_t>(held_.size()) + ncsh_ + count;
    kq_output::kq_to_out('t', 0, "\\\\n (Need room in SHOCK array for at least ", decimal_text(total), " numbers.)");
    // incpar takes a 32-bit number, so a larger total is cut to the largest one it can be given;
    // the message above has already shown the true figure.
    incpar(static_cast<std::int32_t>(std::min<std::int64_t>(total, 2147483647)), sl_.mmshk, "MMSHK", errmes_);
  }

  // Levels conversion and combination.
  std::vector<double> levels_of_variable();
  void convert_and_place(const KindRow& row, std::vector<std::pair<std::int32_t, float>>& values);
  void echo_values(const std::vector<std::pair<std::int32_t, float>>& values);

  // ---- inputs ----
  std::string_view caller_;
  const CondensedVariables& cv_;
  bool autohomo_;
  char homo_kind_;
  const ShockModelData& md_;
  I4View exocom_;
  std::int32_t texlis_;
  I4View exolis_;
  ShockLists& sl_;
  std::int32_t shkun_;
  std::int32_t mmcomp_;
  bool ssinav_, autshk_, levok_;
  ErrorText& errmes_;

  // ---- call state ----
  FixedText<8> prname_;
  bool rovek_ = false;
  bool initialised_ = false;
  bool any_ = false;
  std::int32_t total_ = 0;
  // Both have one entry per component over all variables, indexed by position minus 1. exo_ holds
  // 'y' for exogenous components. flags_ holds 'n' for an unshocked component, 'y' for a shocked
  // one, and 'a' or 't' once an additional or target statement has dealt with it.
  std::vector<char> flags_, exo_;
  // Number of components before each variable. With 3, 2 and 4 components the entries are 0, 3 and
  // 5, so component 2 of the third variable has position 7 and sits at flags_[6].
  std::vector<std::int32_t> firstpos_;
  // The map's ascending key order is relied on: finish() writes the shocks in that order, to go
  // with the component lists made from flags_ in the same order.
  std::map<std::int32_t, float> held_;  // position over all components -> shock value
  // One entry per row of kind_rows, so a heading is shown once, before the first statement of its
  // keyword.
  std::array<bool, 11> heading_done_{};
  bool har_open_ = false;
  std::string har_name_;
  // generation of the automated homogeneity statements
  bool generating_ = false;
  // Last variable looked at by next_generated(). It lives across calls, so each call carries on
  // with the variable after the one that got the previous statement.
  std::int32_t gen_v_ = 0;
  std::int32_t saved_ncm_ = 0, saved_mmcm_ = 0, saved_mmcmch_ = 0;
  std::vector<std::int32_t> saved_cmst_, saved_cmen_;
  std::vector<char> saved_cmch_;

  // ---- statement state ----
  std::int32_t num_ = 0;
  const KindRow* row_ = nullptr;
  std::int32_t v_ = 0;
  std::string vname_;        // as the table writes it
  char which_ = 'a';
  bool byargs_ = false;
  bool isinc_ = true;
  bool selectfrom_ = false;
  bool rate_ = false;
  // ncsh_ is the number of components to be shocked, nexp_ the number of values the statement must
  // supply. They differ only with "select from", where values for the whole variable are given and
  // the chosen ones are picked out.
  std::int32_t ncsh_ = 0;
  std::int32_t nexp_ = 0;
  std::vector<std::int32_t> chosen_;  // chosen component numbers in statement order
  std::vector<std::int32_t> stmt_argsets_;  // sets of the statement's argument list (0 an element)
};

// Works through the statements row by row until none is left, then the generated ones if a
// homogeneity run was asked for. The order of calls matters: first_statement() must come before
// any statement(), as that reads firstpos_, flags_ and exo_, and finish() must come after the last
// one.
void ShockReader::run() {
  if (autohomo_) say("\\\\n Shocks are for your automated homogeneity simulation.");
  if (caller_ != "xq" && caller_ != "vq" && caller_ != "wq")
    return stop(cat_text("E-Unexpected CALLER: ", caller_), termination::prog_err_id);
  kqprn(text_out(prname_));
  rovek_ = prname_.trimmed() == "ROVEK";

  // The statements of each kind, found once: all of the first kind in file order, then the next.
  std::vector<std::string_view> keywords;
  for (const KindRow& r : kind_rows) keywords.emplace_back(r.keyword);
  std::vector<KeywordStatements> kinds = KeywordStatements::each_of(keywords, errmes_);
  // This object is not mentioned again, but it has to stay alive for the loop: named_variable()
  // looks names up through the index while it exists. The levels names are left empty when levok_
  // is false.
  const IndexedVariableNames names(cv_.numcvc, cv_.cvcnam, levok_ ? cv_.cvclvn : TextArrayView());
  for (;;) {
    const KindRow* row = nullptr;
    std::int32_t found = 0;
    if (!generating_) {
      for (std::size_t j = 0; j < kinds.size() && found == 0; ++j) {
        found = kinds[j].next();
        if (found != 0) row = &kind_rows[j];
      }
    }
    bool generated = false;
    if (found == 0) {
      // Reached only when no statement in the store is left untaken. When next_generated() returns
      // false it has also put the statement store back, so the loop can end here.
      if (!autohomo_ || !next_generated(row)) break;
      generated = true;
      found = 1;
    }
    num_ = found;
    const std::size_t k = static_cast<std::size_t>(row - kind_rows);
    // With ROVEK only row 0, plain "shock" statements, is accepted. The later rows need levels
    // values or the combining of shocks, and the message is chosen from the row's group.
    if (rovek_ && k >= 1) {
      return stop(k <= 3 ? "E-no final_level/change/percent_change with ROVEK"
                         : (k <= 6 ? "E-no ashock with rovek" : "E-no tshock with rovek"),
                  termination::prog_err_id);
    }
    if (!heading_done_[k]) {
      heading_done_[k] = true;
      if (*row->heading != '\0') say(row->heading);
    }
    // The set-up waits for a real statement. If there is none, the arrays stay empty, the
    // automatic complementarity shock is not made, and zero_shock() decides alone what happens.
    if (!initialised_) first_statement();
    statement(*row, generated);
    any_ = true;
    // A statement found in the Command file ends a homogeneity run, since its shocks would mix
    // with the generated ones. Generated statements pass because they carry the flag set above.
    if (autohomo_ && !generated) {
      say("\\\\n %% Because you are carrying out an automated homogeneity simulation,\\\\n   normal shock statements "
          "(or ashock or final_level etc) are not allowed.");
      say("  Please comment out (or delete) such statements from your Command file.");
      return stop("E-Normal shocks not allowed with auto homo sim");
    }
  }
  if (!any_) return zero_shock();
  finish();
}

void ShockReader::first_statement() {
  initialised_ = true;
  // total_ is the sum of all component counts. The arrays below get at least one entry even when
  // it is 0, so that views of them have something to point at.
  inttot(cv_.numcvc, cv_.numcvc, cv_.cvcncp, total_, errmes_);
  flags_.assign(static_cast<std::size_t>(std::max(total_, 1)), 'n');
  exo_.assign(flags_.size(), 'n');
  firstpos_.assign(static_cast<std::size_t>(std::max(cv_.numcvc, 1)), 0);
  for (std::int32_t v = 1; v <= cv_.numcvc; ++v) {
    sl_.shkcmp(v) = 0;
    // Running sum: each offset is the previous offset plus the previous variable's component
    // count.
    if (v > 1) firstpos_[static_cast<std::size_t>(v - 1)] = firstpos_[static_cast<std::size_t>(v - 2)] + cv_.cvcncp(v - 1);
  }
  // Expands the compact exogenous list, a count per variable plus component numbers, into one 'y'
  // or 'n' per component in exo_. Later steps can then test a component directly instead of
  // searching the list.
  ssltc('y', 'n', exocom_, exolis_, cv_.cvcncp, total_, cv_.numcvc, std::max(texlis_, 1),
        static_cast<std::int32_t>(exo_.size()), 1, view_of(exo_), errmes_);
  // The complementarity variable's automatic shock.
  if (rovek_ || !autshk_) return;
  for (std::int32_t v = 1; v <= cv_.numcvc; ++v) {
    if (!same_text(cv_.cvcnam(v), "$del_Comp", errmes_)) continue;
    const std::int32_t pos = firstpos_[static_cast<std::size_t>(v - 1)] + 1;
    // The flag, the count in shkcmp and the held value have to be set together. statement()
    // compares the flags with shkcmp before it touches a variable, and finish() expects one held
    // value for each flag.
    flags_[static_cast<std::size_t>(pos - 1)] = 'y';
    sl_.shkcmp(v) = 1;
    held_[pos] = 1.0f;
    kq_output::kq_to_out('t', 0, " (Complementarity variable ", trim_right(cv_.cvcnam(v)),
                         " automatically shocked by 1.)");
    return;
  }
}

// Makes a statement as text and puts it in the statement store as statement 1, so that statement()
// reads it just as it would one from the Command file. Returns false once the variables run out,
// with the original store restored.
bool ShockReader::next_generated(const KindRow*& row) {
  if (!generating_) {
    generating_ = true;
    // Sizes, starts, ends and characters are copied before the first generated statement
    // overwrites them. The starts are copied with their signs, so statements marked as taken are
    // still so after the restore.
    saved_ncm_ = kqcm::ncm;
    saved_mmcm_ = kqcm::mmcm;
    saved_mmcmch_ = kqcm::mmcmch;
    for (std::int32_t i = 1; i <= kqcm::mmcm; ++i) {
      saved_cmst_.push_back(kqcm::cmst(i));
      saved_cmen_.push_back(kqcm::cmen(i));
    }
    for (std::int32_t i = 1; i <= kqcm::mmcmch; ++i) saved_cmch_.push_back(kqcm::cmch(i));
  }
  for (++gen_v_; gen_v_ <= cv_.numcvc; ++gen_v_) {
    const char vpq = cv_.cvcvpqtype(gen_v_).front();
    // Variables of type 'v' are shocked in both runs; 'r' adds those of type 'q' and 'n' those of
    // type 'p'. A variable with no exogenous component is passed over, as a shock statement for it
    // would stop the run.
    const bool wanted = vpq == 'v' || (homo_kind_ == 'r' ? vpq == 'q' : vpq == 'p');
    if (!wanted || exocom_(gen_v_) == 0) continue;
    const char tp = cv_.cvctp(gen_v_).front();
    if (tp != 'p' && tp != 'c') stop("E-Only change and percent-change allowed here", termination::prog_err_id);
    // Either form asks for a 1 per cent rise. A percentage-change variable takes it as a plain
    // shock; a change variable goes through "percent_change", so that the amount comes from its
    // level: at a level of 250 the shock becomes 1.0 * 250 / 100 = 2.5.
    const std::string text = FixedText<512>(cat_text(tp == 'p' ? "shock " : "percent_change ",
                                                     trim_right(cv_.cvcnam(gen_v_)), " = uniform 1.0 ;"))
                                 .trim_str();
    const auto len = static_cast<std::int32_t>(text.size());
    // The store must have room for at least one statement and for the whole text, even when the
    // Command file's own store was smaller.
    kqcm::kqalcm("d", std::max(kqcm::mmcm, 1), std::max(kqcm::mmcmch, len), errmes_);
    kqcm::ncm = 1;
    kqcm::cmst(1) = 1;
    kqcm::cmen(1) = len;
    kqcsca(text, kqcm::mmcmch, "MMCMCH", kqcm::cmch.view(), 0, errmes_);
    // Row 0 is "shock" and row 3 "percent_change"; the row must agree with the keyword written
    // into the text, because statement() takes the kind from the row and does not look at the
    // keyword.
    row = &kind_rows[tp == 'p' ? 0 : 3];
    kq_output::kq_to_out('t', 0, "\\\\n Next auto homo sim shock statement is\\\\b  ", "\"", text, "\"");
    kqcm::cmst(1) = -1;  // taken
    return true;
  }
  // Every variable looked at: the store as it was.
  kqcm::kqalcm("d", saved_mmcm_, saved_mmcmch_, errmes_);
  kqcm::ncm = saved_ncm_;
  for (std::int32_t i = 1; i <= saved_mmcm_; ++i) {
    kqcm::cmst(i) = saved_cmst_[static_cast<std::size_t>(i - 1)];
    kqcm::cmen(i) = saved_cmen_[static_cast<std::size_t>(i - 1)];
  }
  for (std::int32_t i = 1; i <= saved_mmcmch_; ++i) kqcm::cmch(i) = saved_cmch_[static_cast<std::size_t>(i - 1)];
  saved_cmst_.clear();
  saved_cmen_.clear();
  saved_cmch_.clear();
  return false;
}

// Handles one statement in fixed steps: find the variable and its components, mark them in flags_,
// read the values, pair each value with a component, then convert and place them. The statement
// fields are reset first because the reading methods depend on them and would otherwise see the
// previous statement's choices.
void ShockReader::statement(const KindRow& row, bool) {
  row_ = &row;
  selectfrom_ = false;
  rate_ = false;
  byargs_ = false;
  isinc_ = true;
  stmt_argsets_.clear();
  FixedText<512> word;
  std::int32_t nextp = 0;
  cmgnwc(text_out(word), num_, 1, nextp, 0, errmes_);  // the keyword
  const std::int32_t var_from = nextp;
  const std::int32_t var_pos = word_at(var_from, word, nextp);
  std::vector<std::int32_t> comps(static_cast<std::size_t>(std::max(mmcomp_, 1)), 0);
  std::int32_t ncmp = 0;
  FixedText<512> name;
  using namespace jqxqcom1;
  // An opening parenthesis means set or element arguments, which need the set tables; without one,
  // cmgvcl reads a name with optional component numbers. Both branches leave the component numbers
  // in comps, their count in ncmp, and in isinc_ whether they increase.
  if (word.view().find('(') != std::string_view::npos) {
    if (!ssinav_) {
      point(var_pos);
      say(cat_text("Cannot process '", word.trimmed(), "'.\\\\n Set,subset and/or variable argument info is not available."));
      return stop("E-Set or variable info not available");
    }
    name = word.view().substr(0, word.view().find('('));
    std::vector<std::int32_t> arg(mmarg, 0);
    std::vector<FixedText<12>> arge(mmarg);
    std::int32_t narg = 0;
    cmgas(num_, var_from, nextp, mmnst, numst, TextArrayView(stnam), true, mmarg, narg, view_of(arg), view_of(arge),
          kqcm::mmcmch, chars(), kqcm::mmcm, starts(), ends(), errmes_);
    bool argok = false;
    clcmpa(name.view(), mmarg, narg, cview_of(arg), view_of(arge), mmnst, numst, TextArrayView(stnam), std::as_const(ssz).view(),
           TextArrayView(stelst), TextArrayView(sttp), std::as_const(stadd).view(), cv_.numcvc, cv_.cvcnam, cv_.cvcnin, cv_.dcvstn,
           cv_.cvcstn, md_.mmel, md_.stel, mmnss, numss, std::as_const(ssltsn).view(), std::as_const(ssbgsn).view(), md_.ssios, md_.ssmpst,
           md_.dssmp, md_.nssmp, md_.ssmp, mmcomp_, "MMCOMP", 0, view_of(comps), ncmp, levok_, cv_.cvclvn, argok,
           isinc_, errmes_);
    if (!argok) return stop("E-CLCMPA error", termination::prog_err_id);
    which_ = 's';
    byargs_ = true;
    // Set numbers are kept and elements become 0, so that coefficient_values() can compare the
    // statement's own sets with those of a coefficient.
    for (std::int32_t k = 1; k <= narg; ++k) stmt_argsets_.push_back(arg[static_cast<std::size_t>(k - 1)] > 0 ? arg[static_cast<std::size_t>(k - 1)] : 0);
  } else {
    cmgvcl(num_, var_from, nextp, text_out(name), which_, cv_.numcvc, cv_.cvcnam, cv_.cvcncp, levok_, cv_.cvclvn,
           mmcomp_, "MMCOMP", view_of(comps), ncmp, isinc_, kqcm::mmcmch, chars(), kqcm::mmcm, starts(), ends(),
           errmes_);
  }
  // The variable by name, then by its levels name (through the names' index while run() holds it).
  v_ = named_variable(trim_right(name.view()), cv_.numcvc, cv_.cvcnam, levok_, cv_.cvclvn, errmes_);
  if (v_ == 0) return stop("E-VNUM,VNUM2 problem", termination::prog_err_id);
  vname_ = std::string(trim_right(cv_.cvcnam(v_)));
  const std::int32_t first = firstpos_[static_cast<std::size_t>(v_ - 1)];
  const std::int32_t ncomp = cv_.cvcncp(v_);
  std::int32_t flagged = 0;
  for (std::int32_t c = 1; c <= ncomp; ++c)
    if (flags_[static_cast<std::size_t>(first + c - 1)] != 'n') ++flagged;
  // The number of flagged components must equal the count kept in shkcmp before this statement
  // changes either. A difference means that the two records of the same shocks have drifted apart.
  if (flagged != sl_.shkcmp(v_)) return stop("E-NumShocked problem", termination::prog_err_id);

  const char newval = row.kind == Kind::additional ? 'a' : (row.kind == Kind::target ? 't' : 'y');
  std::int32_t vnum = 0, nadd = 0, notnew = 0;
  bool doneok = false;
  // Marks the chosen components in flags_, updates shkcmp and counts in notnew those that may not
  // be given again. The letters 'A' and 'T', which convert_and_place() looks for on components
  // that already hold a shock, are not written anywhere else here and come from this call.
  cai1v2(cv_.numcvc, cv_.cvcncp, cv_.cvcnam, cview_of(firstpos_), "exogenous", "shocked", total_, 0, cview_of(exo_),
         total_, 0, view_of(flags_), name.view(), which_, std::string_view(&newval, 1), "?", vnum, mmcomp_, 0, ncmp,
         cview_of(comps), true, "y", exocom_, sl_.shkcmp, 78, nadd, notnew, levok_, cv_.cvclvn, cv_.cvcnin,
         cv_.dcvstn, cv_.cvcstn, ssinav_, mmnst, TextArrayView(stelst), std::as_const(ssz).view(), std::as_const(stadd).view(), md_.mmel, md_.stel,
         true, num_, var_pos - 1, doneok, errmes_);
  if (!doneok) return stop("E-CHAI1V error", termination::prog_err_id);
  if (vnum != v_) return stop("E-VNUM,VNUM2 problem", termination::prog_err_id);
  if (notnew > 0) {
    point(var_pos);
    const std::string quoted = cat_text("\"", vname_, "\"");
    if (row.kind == Kind::additional) {
      say(cat_text("\\\\n Some components of ", quoted,
                   " have been specified more than once in Additional-type shock [ashock etc] statements."));
      return stop("E-Some components specified more than once in ASHOCK statements.");
    }
    if (row.kind == Kind::target) {
      say(cat_text("\\\\n Some components of ", quoted,
                   " have been specified more than once  in Target [tshock etc]/Additional [ashock etc] shock "
                   "statements."));
      say("  [Cannot give two Target-types to the same component of a variable.]  [Cannot give Target-type to "
          "component already given Additional-type.]");
      return stop("E-Some components specified more than once in TSHOCK and or ASHOCK statements.");
    }
    say(cat_text("\\\\n Some components of ", quoted, " have been specified more than once."));
    return stop("E-Some components specified more than once in SHOCK statements.");
  }
  // The chosen components in statement order.
  chosen_.clear();
  // Naming the whole variable means its exogenous components only: with five components of which 2
  // and 4 are endogenous, the choice is 1, 3 and 5. A partial choice is taken as cai1v2 accepted
  // it, in the order of the statement.
  if (which_ == 'a') {
    for (std::int32_t c = 1; c <= ncomp; ++c)
      if (exo_[static_cast<std::size_t>(first + c - 1)] == 'y') chosen_.push_back(c);
  } else {
    chosen_.assign(comps.begin(), comps.begin() + ncmp);
  }
  ncsh_ = static_cast<std::int32_t>(chosen_.size());

  // "=" and "select from".
  cmexwd("=", nextp, nextp, 0, num_, errmes_);
  std::int32_t after = 0;
  // Looks ahead into after and leaves nextp alone. If the word is not "select", read_values()
  // starts from nextp and reads this same word as the start of the values.
  word_at(nextp, word, after);
  if (same_text(word.view(), "select", errmes_)) {
    cmexwd("from", after, nextp, 0, num_, errmes_);
    selectfrom_ = true;
  }
  // For a variable of 10 components with 3 and 7 chosen, a plain statement needs 2 values, while
  // "select from" needs 10, of which the third and seventh are used.
  nexp_ = selectfrom_ ? ncomp : ncsh_;
  // No exogenous component is an error in a plain statement but only a note with "select from". In
  // that case the values are still read and checked, and none is placed.
  if (ncsh_ == 0) {
    if (!selectfrom_) {
      kq_output::kq_to_out('t', 0, "\\\\n No components of '", vname_, "' are exogenous.");
      say(" Hence none can be chosen to be shocked.");
      return stop("E-Invalid shock statement");
    }
    kq_output::kq_to_out('t', 0, "%% For information only. No components of variable '", vname_, "'");
    say("  are exogenous, so none will be shocked.");
  }
  // The room is checked before any value is read, so the later readers can treat a count above the
  // free room as a wrong count.
  room(nexp_);
  std::vector<float> values = read_values(nextp);
  // Pair values with components; select-from picks the chosen components by number.
  std::vector<std::pair<std::int32_t, float>> pairs;
  // With "select from" the component number is the index into the values, so the order of the
  // choice does not matter. Otherwise the first value belongs to the first component named, and so
  // on.
  for (std::size_t i = 0; i < chosen_.size(); ++i) {
    const std::int32_t c = chosen_[i];
    if (selectfrom_) {
      if (c < 1 || c > static_cast<std::int32_t>(values.size())) return stop("E-EXOLIS problem", termination::prog_err_id);
      pairs.emplace_back(c, values[static_cast<std::size_t>(c - 1)]);
    } else {
      pairs.emplace_back(c, values[i]);
    }
  }
  // Sorting comes after pairing, so each value moves with its component: (4, 10) and (2, 20)
  // become (2, 20) and (4, 10). Before pairing it would hand values to the wrong components.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  convert_and_place(row, pairs);
}

// Stops when separate values are given for components that are not in increasing order. Set or
// element arguments with "select from" are exempt, because there the values are picked by
// component number. Uniform and coefficient values return from read_values() before this check is
// reached.
void ShockReader::order_check(std::int32_t wordpos) {
  if (which_ != 's' || isinc_) return;
  if (byargs_ && selectfrom_) return;
  point(wordpos);
  say("\\\\n %% When specifying non-uniform shocks of only some components,\\\\n   the component numbers must be given "
      "in INCREASING order.");
  kq_output::kq_to_out('t', 0, "   The components of '", vname_, "' are not in increasing order.");
  base_hooks::manreftt("kqd3.5.5.3", " [See section 5.5.3 of KQD-3.]", errmes_);
  stop("E-Component numbers not in increasing order");
}

// Looks at the first word to choose the source: "uniform" or "rate%", "coefficient", "file", or
// else a list of numbers. The result holds nexp_ values, and each form must end with ";". rate_ is
// set here and later makes convert_and_place() fetch levels even though the row is a plain
// "shock".
std::vector<float> ShockReader::read_values(std::int32_t from) {
  FixedText<512> word;
  std::int32_t nextp = 0;
  const std::int32_t wpos = word_at(from, word, nextp);
  const std::string_view w = word.trimmed();
  std::vector<float> values;
  if (same_text(w, "uniform", errmes_) || same_text(w, "rate%", errmes_)) {
    rate_ = same_text(w, "rate%", errmes_);
    if (selectfrom_) {
      point(wpos);
      kq_output::kq_to_out('t', 0, "\\\\n %% The word \"", w, "\" is not allowed after \"select from\".");
      stop("E-Uniform value not allowed with select from");
      return values;
    }
    // The test is on the row's keyword because rate% brings its own conversion, which would clash
    // with that of the levels, additional and target rows.
    if (rate_ && row_->keyword != std::string_view("shock")) {
      say("\\\\n %% The word \"rate%\" is only allowed in statements\\\\n  beginning \"shock\", not in "
          "ashock,final_level etc statements.");
      stop("E-Rate% only allowed in shock statements");
      return values;
    }
    FixedText<512> number;
    const std::int32_t npos = word_at(nextp, number, nextp);
    bool isok = false;
    float x = 0.0f;
    kqchtr_whole(number.trimmed(), isok, x, errmes_);
    if (!isok) {
      point(npos);
      kq_output::kq_to_out('t', 0, "\\\\n %% Expected a real number but found \"", number.trimmed(), "\".");
      stop("E-problem converting string to real in shock command [1]");
      return values;
    }
    // "select from" was refused above, so ncsh_ equals nexp_ here and the one number is simply
    // repeated for each chosen component.
    values.assign(static_cast<std::size_t>(ncsh_), x);
    cmexwd(";", nextp, nextp, 0, num_, errmes_);
    return values;
  }
  if (same_text(w, "coefficient", errmes_)) {
    if (xqdebg::debg[222] != 0) {
      stop("E-Do not allow HaveKeyWordCoefficient to be true", termination::prog_err_id);
      return values;
    }
    FixedText<512> cword;
    const std::int32_t cpos = word_at(nextp, cword, nextp);
    values = coefficient_values(cpos, cword.trimmed(), nextp);
    cmexwd(";", nextp, nextp, 0, num_, errmes_);
    return values;
  }
  if (selectfrom_ || which_ == 's') order_check(wpos);
  if (same_text(w, "file", errmes_)) {
    values = file_values(nextp, nextp);
    cmexwd(";", nextp, nextp, 0, num_, errmes_);
    return values;
  }
  // A list of numbers up to ";".
  std::int32_t pos = wpos;
  std::int32_t after = nextp;
  FixedText<512> item = word;
  for (;;) {
    const std::string_view t = item.trimmed();
    if (t == ";") break;
    bool isok = false;
    std::int64_t n = 0;
    float x = 0.0f;
    FixedText<256> mes;
    std::int32_t errpos = 0;
    // One word can stand for several equal values: n is how many and x is the value.
    kqctmr(t, isok, n, x, text_out(mes), errpos, errmes_);
    if (isok && kq_read_drops_text(t)) {  // "1,5" would be read as 1
      mes = cat_text("Expecting a single precision real number but found \"", t, "\".");
      isok = false;
    }
    if (!isok) {
      kq_output::kq_to_out('t', 0, "\\\\n Shock value input \"", t, "\" not as expected. [Error message is:\\\\n    ",
                           mes.trimmed(), "]");
      stop("E-problem converting string to real(s) in shock command [2]");
      return values;
    }
    // Tested before the insert, in 64 bits, so a large repeat count is refused without growing the
    // vector. With 4 values expected, 3 read and n equal to 2, the total of 5 stops the run.
    if (static_cast<std::int64_t>(values.size()) + n > nexp_) {
      point(pos);
      kq_output::kq_to_out('t', 0, "\\\\n Expected to find ", decimal_text(nexp_), " shock values for '", vname_,
                           "', but found at least ", decimal_text(static_cast<std::int64_t>(values.size()) + n), ".");
      stop("E-Too many shock values");
      return values;
    }
    values.insert(values.end(), static_cast<std::size_t>(n), x);
    pos = word_at(after, item, after);
  }
  // A single value for several components gets an extra hint, since "uniform" was probably wanted;
  // a lone number is not spread over the components by itself.
  if (static_cast<std::int32_t>(values.size()) < nexp_) {
    point(wpos);
    kq_output::kq_to_out('t', 0, "\\\\n Expected to find ", decimal_text(nexp_), " shock values for '", vname_,
                         "', but found only ", decimal_text(static_cast<std::int64_t>(values.size())), ".");
    if (values.size() == 1) {
      kq_output::kq_to_out('t', 0, "  If you want the specified ", decimal_text(nexp_), " components of \"", vname_,
                           "\" to have the\\\\n  same shock, use the word \"uniform\" as in\\\\n   \"shock x = uniform 5 ;\" .");
      base_hooks::manreftt("kqd3.5.5.4b", "[See sections 5.5 and 5.5.1 of KQD-3.]", errmes_);
    }
    stop("E-Too few shock values");
  }
  return values;
}

// Takes the values from a model coefficient whose sets must match the variable's. The arguments
// are settled first, as a set or one element each, then sets of size 1 are dropped on both sides,
// the names compared in order, and the values fetched by xqwcvva.
std::vector<float> ShockReader::coefficient_values(std::int32_t wordpos, std::string_view word, std::int32_t& nextp) {
  using namespace jqxqcom1;
  std::vector<float> values;
  if (rovek_) {
    point(wordpos);
    say("    Sorry, shocks from Coefficient not allowed with ROVEK.");
    stop("E-Shock from coeff not allowed with ROVEK");
    return values;
  }
  // Plain component numbers give no sets to compare with the coefficient's, so only the whole
  // variable or an argument list is accepted.
  if (which_ == 's' && !byargs_) {
    point(wordpos);
    say("    Sorry, compoment numbers after the variable are not\\\\n      allowed when taking shocks from a coefficient.");
    stop("E-Var comp numbers not allowed with shock from coeff");
    return values;
  }
  // Without a parenthesis find() gives npos, and the minimum then keeps the whole word as the
  // name.
  const std::string cname(word.substr(0, std::min(word.find('('), word.size())));
  bool found = false;
  std::int32_t cs = 0;
  gicfd(cname, numcs, TextArrayView(csnam), 1, numcs, found, cs, errmes_);
  if (!found) {
    kq_output::kq_to_out('t', 0, "    Sorry, \"", cname, "\" is not a Coefficient.");
    stop("E-Not a coeff");
    return values;
  }
  if (cspostsim(cs) == "y") {
    say("    Sorry, post-simulation Coefficients cannot be used here.");
    stop("E-Postsim coefficients not allowed");
    return values;
  }
  if (cs > md_.numucs) {
    say("    Sorry, system-initiated Coefficients cannot be used here.");
    stop("E-System-initiated coefficients not allowed");
    return values;
  }
  const std::string_view csn = trim_right(csnam(cs));
  const std::int32_t cnind = csnind(cs);
  // The sets of all coefficients lie in one list; csstnp gives where this coefficient's start, and
  // k counts from 1.
  auto cset = [&](std::int32_t k) { return csstn(csstnp(cs) + k - 1); };
  std::vector<std::int32_t> argset(static_cast<std::size_t>(cnind), 0);  // set of each argument, 0 an element
  std::vector<std::int32_t> argelt(static_cast<std::size_t>(cnind), 0);  // element position in C's set
  if (word.find('(') != std::string_view::npos) {
    if (!ssinav_) {
      kq_output::kq_to_out('t', 0, "Cannot process '", word, "'.\\\\n Set,subset and/or variable argument info is not available.");
      stop("E-Set or variable info for coefficient not available");
      return values;
    }
    std::vector<std::int32_t> arg(mmarg, 0);
    std::vector<FixedText<12>> arge(mmarg);
    std::int32_t narg = 0;
    // Reading starts one character before the coefficient's word, so that cmgas sees the name and
    // its parenthesis again from the beginning. It also moves nextp on, and the caller looks for
    // ";" from there.
    cmgas(num_, wordpos - 1, nextp, mmnst, numst, TextArrayView(stnam), true, mmarg, narg, view_of(arg), view_of(arge),
          kqcm::mmcmch, chars(), kqcm::mmcm, starts(), ends(), errmes_);
    if (narg != cnind) {
      kq_output::kq_to_out('t', 0, "   Coefficient \"", csn, "\" should have ", decimal_text(cnind),
                           " arguments,\\\\n    but it has ", decimal_text(narg), " arguments in the above statement.");
      stop("E-Wrong number of arguments for coeff");
      return values;
    }
    for (std::int32_t k = 1; k <= narg; ++k) {
      const std::int32_t s = cset(k);
      const std::int32_t a = arg[static_cast<std::size_t>(k - 1)];
      if (a > 0) {
        bool answer = false;
        std::int32_t level = 0;
        std::vector<std::int32_t> dec(200, 0);
        jqsmis(a, s, false, mmnss, numss, std::as_const(ssltsn).view(), std::as_const(ssbgsn).view(), answer, level,
               200, "DSSDECN", 0, view_of(dec), errmes_);
        if (!answer || level > 1) {  // relations are not followed through chains
          kq_output::kq_to_out('t', 0, "  Sorry, argument number ", decimal_text(k), ", \"", trim_right(stnam(a)),
                               "\", of \"", csn, "\" is not a subset\\\\n    of the expected set \"",
                               trim_right(stnam(s)), "\".");
          stop("E-Not a subset");
          return values;
        }
        // For each argument exactly one of the two arrays is filled: argset with a set number, or
        // argelt with the element's place counted from 1 in the coefficient's own set. The other
        // stays 0, which is how the two cases are told apart.
        argset[static_cast<std::size_t>(k - 1)] = a;
      } else {
        const std::string_view e = arge[static_cast<std::size_t>(k - 1)].trimmed();
        std::int32_t place = 0;
        for (std::int32_t i = 1; i <= ssz(s) && place == 0; ++i)
          if (same_text(e, md_.stel(stadd(s) + i - 1), errmes_)) place = i;
        if (place == 0) {
          kq_output::kq_to_out('t', 0, "  Sorry, element \"", e, "\" is not in the expected set \"",
                               trim_right(stnam(s)), "\".");
          stop("E-Element not in expected set");
          return values;
        }
        argelt[static_cast<std::size_t>(k - 1)] = place;
      }
    }
  } else {
    // Without an argument list the coefficient is taken over its full declared sets.
    for (std::int32_t k = 1; k <= cnind; ++k) argset[static_cast<std::size_t>(k - 1)] = cset(k);
  }
  // The remaining sets on both sides, elements and sets of size 1 dropped.
  std::vector<std::int32_t> csets, vsets;
  // An element or a set of size 1 does not add to the number of values, so a coefficient over sets
  // of 10 and 1 elements can serve a variable over the first set alone.
  for (const std::int32_t s : argset)
    if (s > 0 && ssz(s) != 1) csets.push_back(s);
  std::vector<std::int32_t> vargs;
  // The statement's own arguments matter when the values are for just those components. For the
  // whole variable, and for "select from", the declared sets count instead; they sit in one list
  // over all variables, so the argument counts of the earlier variables are summed to find the
  // start.
  if (byargs_ && !selectfrom_) {
    vargs = stmt_argsets_;
  } else {
    std::int32_t before = 0;
    for (std::int32_t u = 1; u < v_; ++u) before += cv_.cvcnin(u);
    for (std::int32_t k = 1; k <= cv_.cvcnin(v_); ++k) vargs.push_back(cv_.cvcstn(before + k));
  }
  for (const std::int32_t s : vargs)
    if (s > 0 && ssz(s) != 1) vsets.push_back(s);
  const std::string_view hint = "     [Remember that, in the \"select from\" case it is the sets\\\\n      over which the "
                                "whole variable ranges which matter.]";
  if (csets.size() != vsets.size()) {
    kq_output::kq_to_out('t', 0, "    Sorry, the number of arguments in coeff \"", csn, "\" is not as\\\\n     expected. Expect ",
                         decimal_text(static_cast<std::int64_t>(vsets.size())),
                         " arguments (after ignoring \\\\n     elements and sets of size 1).");
    stop("E-Var and coeff args do not match");
    return values;
  }
  for (std::size_t k = 0; k < csets.size(); ++k) {
    // The sets must have the same name, not just the same size, so that the values are known to
    // run over the same elements in the same order.
    if (same_text(stnam(csets[k]), stnam(vsets[k]), errmes_)) continue;
    kq_output::kq_to_out('t', 0, "    Sorry, argument number ", decimal_text(static_cast<std::int64_t>(k + 1)), " \"",
                         trim_right(stnam(csets[k])), "\" in coeff \"", csn,
                         "\"\\\\n     (after ignoring elements and sets of size 1)\\\\n ");
    say("    is not identical to (ie, has a different name from)");
    kq_output::kq_to_out('t', 0, "     the corresponding argument \"", trim_right(stnam(vsets[k])), "\" of the variable \"",
                         vname_, "\"");
    if (selectfrom_) say(hint);
    stop("E-Var and coeff args do not match");
    return values;
  }
  cmf_hooks::xqwcvva(cs, argset, argelt, values, errmes_);
  const auto count = static_cast<std::int64_t>(values.size());
  // Values of the chosen components only, checked against the room before they are placed.
  room(count);
  if (count == nexp_) return values;
  const std::int32_t ncomp = cv_.cvcncp(v_);
  // The coefficient covers the whole variable but some components are endogenous: of 5 values,
  // with 1, 3 and 5 exogenous, the first, third and fifth are kept. The statement has to name the
  // whole variable, as then component numbers and value positions agree.
  if (!selectfrom_ && which_ == 'a' && count == ncomp) {
    std::vector<float> picked;
    for (const std::int32_t c : chosen_) picked.push_back(values[static_cast<std::size_t>(c - 1)]);
    return picked;
  }
  point(wordpos);
  kq_output::kq_to_out('t', 0, "\\\\n Coefficient \"", csn, "\" gives ", decimal_text(count), " values but ",
                       decimal_text(nexp_), " components of '", vname_, "' are to be shocked.");
  stop("E-Coefficient values do not match the shocked components");
  return {};
}

// Why a header of the shock file, whose sets carry element names, is plainly for other components
// than the variable's: a dimension of more than one element (those of one left out on both sides, as
// the shape check leaves them) whose names are not the elements of the variable's set there, in
// order; empty when nothing shows it (no names on the file or in the model, other shapes).
std::string ShockReader::other_elements(const std::string& header) {
  kqbas1_procedures::tphabasicinfo basic;
  kqbas1_procedures::tphasetandeltinfo info;
  kq_header_interface::translate_header_info(shkun_, m_str::str(header), std::nullopt, &basic, &info);
  // No names on the file proves nothing either way, so the answer is empty and the header is
  // accepted.
  if (!info.setinfoknown || !info.stel || info.lenstringsinstel <= 0) return {};
  struct Dim {
    std::int64_t size = 0;
    std::int64_t first = 0;  // its first element name among the file's, 0 when it has none
    std::string set;
  };
  std::vector<Dim> file;
  for (std::int32_t i = 0; i < info.coeffdim && i < 15; ++i) {
    const std::int64_t n = basic.sizearrayi8[static_cast<std::size_t>(i)];
    if (n > 1)
      file.push_back({n, info.argstatus[static_cast<std::size_t>(i)] == 'k' ? info.argelad[static_cast<std::size_t>(i)] : 0,
                      std::string(info.setnames[static_cast<std::size_t>(i)].trimmed())});
  }
  std::vector<std::int32_t> sets;
  std::int32_t before = 0;
  for (std::int32_t u = 1; u < v_; ++u) before += cv_.cvcnin(u);
  for (std::int32_t k = 1; k <= cv_.cvcnin(v_); ++k)
    if (const std::int32_t set = cv_.cvcstn(before + k); jqxqcom1::ssz(set) > 1) sets.push_back(set);
  // With different numbers of dimensions above size 1 there is no pairing to compare by, and
  // nothing is claimed.
  if (sets.size() != file.size()) return {};
  const auto len = static_cast<std::size_t>(info.lenstringsinstel);
  for (std::size_t d = 0; d < file.size(); ++d) {
    const std::int32_t set = sets[d];
    // A dimension is skipped rather than refused when either side lacks element names or the sizes
    // differ; the other dimensions can still show a mismatch.
    if (file[d].first < 1 || file[d].size != jqxqcom1::ssz(set) || jqxqcom1::stelst(set).view() != "k") continue;
    for (std::int32_t i = 1; i <= jqxqcom1::ssz(set); ++i) {
      // Names are stored one after another, len characters each. With the first name at 11 and len
      // 12, element 1 starts at (11 + 1 - 2) * 12 = 120, just behind ten names.
      const std::size_t at = static_cast<std::size_t>(file[d].first + i - 2) * len;
      if (at + len > info.stel->size()) return {};
      const std::string_view on_file = trim_right(std::string_view(info.stel->data() + at, len));
      const std::string_view model = trim_right(md_.stel(jqxqcom1::stadd(set) + i - 1));
      if (same_text(on_file, model, errmes_)) continue;
      return cat_text("its set \"", file[d].set, "\" has \"", on_file, "\" as element ", decimal_text(i), ", where set \"",
                      trim_right(jqxqcom1::stnam(set).view()), "\" of \"", vname_, "\" has \"", model, "\"");
    }
  }
  return {};
}

// Reads the file name and the optional header and slice, opens the file on unit shkun_, and finds
// the count before reading the values. Count, shape, element names and finiteness are then checked
// in that order, and nexp_ values are returned in file order.
std::vector<float> ShockReader::file_values(std::int32_t from, std::int32_t& nextp) {
  std::vector<float> values;
  FixedText<512> fname;
  word_at(from, fname, nextp);
  FixedText<512> word;
  std::int32_t after = 0;
  const std::int32_t wpos = word_at(nextp, word, after);
  std::string header;
  std::string slice;
  const std::string_view w = word.trimmed();
  bool has_header = same_text(w, "header", errmes_);
  FixedText<512> hword;
  std::int32_t hpos = 0;
  if (has_header) {
    hpos = word_at(after, hword, after);
  } else if (w.size() > 6 && same_text(w.substr(0, 6), "header", errmes_)) {
    // Here the quoted name follows "header" without a blank, so the word is split after its sixth
    // letter and the error position moved by the same six.
    has_header = true;
    hword = w.substr(6);
    hpos = wpos + 6;
  }
  if (has_header) {
    const std::string_view h = hword.trimmed();
    // The length includes both quotes, so header names of 1 to 4 characters pass; the slice test
    // below in the same way allows 1 to 12.
    if (h.size() < 3 || h.size() > 6 || h.front() != '"' || h.back() != '"') {
      point(hpos);
      kq_output::kq_to_out('t', 0, " Incorrect syntax for header name [", h, "]");
      stop("E - Syntax error reading CMF shock statement");
      return values;
    }
    header = std::string(h.substr(1, h.size() - 2));
    // nextp moves only once a part has been accepted. The look-ahead for "slice" uses safter, so
    // if that word is absent the caller still finds ";" from here.
    nextp = after;
    FixedText<512> sword;
    std::int32_t safter = 0;
    word_at(nextp, sword, safter);
    if (same_text(sword.trimmed(), "slice", errmes_)) {
      FixedText<512> eword;
      const std::int32_t epos = word_at(safter, eword, safter);
      const std::string_view e = eword.trimmed();
      if (e.size() < 3 || e.size() > 14 || e.front() != '"' || e.back() != '"') {
        point(epos);
        kq_output::kq_to_out('t', 0, " Incorrect syntax for slice element name [", e, "]");
        stop("E - Syntax error reading CMF shock statement");
        return values;
      }
      slice = std::string(e.substr(1, e.size() - 2));
      nextp = safter;
    }
  }
  // Open the file.
  bool eci = false;
  // The eci setting is saved, switched off while the file is named and opened, and put back once
  // it is open.
  kqeci(eci, errmes_);
  kqseci(false, errmes_);
  kqomq(text_out(fname), errmes_);
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes_);
  FixedText<512> root;
  bool rootok = false;
  std::int32_t lroot = 0;
  if (iscmdf) xqcmrt(rootok, text_out(root), lroot, errmes_);
  kqreps("cmf", iscmdf && rootok, root.trimmed(), text_out(fname), errmes_);
  // Taken only after kqomq and kqreps have worked on the name, so the checks, the opening and the
  // messages all use the final form.
  const std::string file(fname.trimmed());
  const std::string quoted_file = cat_text("\"", file, "\"");
  // A shock file of the name of a result the run writes (an updated data file) would be read as that result.
  if (!fio::protect_input(file)) {
    log_also_to_terminal(errmes_);
    kq_output::kq_to_out('t', 0, "\\\\n %% The shock file \\\\b'", file, "'\\\\b has the name of a file this run writes.");
    stop("E-Shock file is a file the run writes");
    return values;
  }
  claim_input_file(file);
  bool openok = true;
  if (has_header) {
    // A header file stays open between statements so that several can read from it; it is closed
    // only when another file is needed. Text files share the same unit, so an open header file has
    // to be closed before one can be opened, and a text file is closed again as soon as it is
    // read.
    if (har_open_ && !same_text(har_name_, file, errmes_)) {
      clseq(shkun_, "keep", errmes_);
      har_open_ = false;
    }
    if (!har_open_) {
      opflpn(shkun_, file, "old", "header", openok, errmes_);
      har_open_ = openok;
      har_name_ = file;
    } else {
      // Still open from the statement before: its index was read then.
      check_input_unchanged(shkun_, file, errmes_);
    }
  } else {
    if (har_open_) {
      clseq(shkun_, "keep", errmes_);
      har_open_ = false;
    }
    opflpn(shkun_, file, "old", "formatted", openok, errmes_);
  }
  if (!openok) {
    stop("E-Shock file not opened");
    return values;
  }
  // Several statements may name the file: each reads it as the first one did, or the run stops.
  note_input_file(file, shkun_, "shock file");
  kqseci(eci, errmes_);

  // Only values for the whole variable can be compared with the shape of its sets; a partial
  // choice has just a count.
  const bool whole = selectfrom_ || (which_ == 'a' && ncsh_ == cv_.cvcncp(v_));
  std::array<std::int32_t, 15> rqsz{};
  // Dimensions that are not used count as size 1: a variable over sets of 10 and 3 elements gives
  // 10, 3, 1, 1 and so on.
  rqsz.fill(1);
  {
    std::int32_t before = 0;
    for (std::int32_t u = 1; u < v_; ++u) before += cv_.cvcnin(u);
    for (std::int32_t k = 1; k <= cv_.cvcnin(v_) && k <= 15; ++k)
      rqsz[static_cast<std::size_t>(k - 1)] = jqxqcom1::ssz(cv_.cvcstn(before + k));
  }
  std::int32_t fldim = 0;
  std::array<std::int32_t, 15> flsz{};
  flsz.fill(1);
  std::int64_t count = 0;
  // The same sum as in fits(), turned round: with mmshk at 1000, 200 shocks held and 50 components
  // chosen, 750 values may be read.
  const std::int64_t free = sl_.mmshk - static_cast<std::int64_t>(held_.size()) - ncsh_;
  if (has_header) {
    if (!har_files_has(header)) {
      kq_output::kq_to_out('t', 0, " Header \"", header, "\" not found on shock file \\\\n ", quoted_file);
      stop("E - Header not found on shock file");
      return values;
    }
    if (!slice.empty()) {
      // Read into the free part of the shock array's room.
      values.assign(static_cast<std::size_t>(std::max<std::int64_t>(free, 1)), 0.0f);
      std::int32_t slicedim = 0;
      bool sliceok = false;
      bool noroom = false;
      FixedText<256> mes;
      FixedText<70> lname;
      gtrslc(shkun_, header, slice, slicedim, false, values, static_cast<std::int32_t>(values.size()), "MMSHK", 1,
             flsz, 15, text_out(lname), false, sliceok, noroom, text_out(mes), errmes_);
      // A lack of room is not reported here. The values are dropped below, but the count still
      // comes from the sizes, so the message further down can say how many values the slice has.
      if (!sliceok && !noroom) {
        point(wpos);
        say(mes.trimmed());
        stop("E - error reading slice of header array");
        return {};
      }
      fldim = 15;
      count = file_counts::product(flsz);
      values.resize(sliceok ? static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, free)) : 0);
    } else {
      char found = ' ';
      std::int32_t totalhere = 0;
      hahmd7(shkun_, header, true, false, true, "r", found, fldim, flsz, totalhere, errmes_);
      count = totalhere;
      // A header with too many values is not read at all. Since room(nexp_) was called earlier,
      // such a count differs from nexp_ and ends in the mismatch message below.
      if (count <= free) {
        values.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 1)), 0.0f);
        FixedText<70> lname;
        grdvc(shkun_, header, true, static_cast<std::int64_t>(values.size()), values, 1, false, 0, {}, 1, flsz, false,
              text_out(lname), errmes_);
        values.resize(static_cast<std::size_t>(count));
      }
    }
  } else {
    char dattp = 'r';
    txhmd2(shkun_, true, dattp, fldim, flsz, errmes_);
    // The sizes are the file's: their product saturates, and a count past the room is not read.
    count = file_counts::product(std::span<const std::int32_t>(flsz.data(), static_cast<std::size_t>(std::clamp(fldim, 0, 15))));
    if (count >= 0 && count <= free) {
      // txhmd2 has already read past the size line, and the vector reader starts from the top of
      // the file, so the file is rewound first.
      kqrew(shkun_, errmes_);
      values.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 1)), 0.0f);
      bool doneok = false;
      rwr7tx_read_vector(shkun_, values, "MMSHK", doneok, errmes_);
      values.resize(static_cast<std::size_t>(count));
      if (!doneok) {
        stop("E-Error reading shocks (text file case)");
        return {};
      }
    }
    clseq(shkun_, "keep", errmes_);
  }
  // Shape, then count: for the whole variable the shape's message comes first.
  auto shape_ok = [&] {
    if (!whole) return true;
    bool szok = true;
    bool perfm = true;
    kqchmd2(rqsz, fldim, flsz, slice.empty() ? "data" : "slice", szok, perfm, errmes_);
    if (szok) return true;
    say(" [See section 5.8 of KQD-3.]\\\\n");
    base_hooks::manreftt("kqd3.5.8", " [See section 5.8 of KQD-3.]", errmes_);
    return false;
  };
  if (count != nexp_) {
    // Called for its message alone; the run stops for the wrong count whatever it returns.
    shape_ok();
    point(wpos);
    if (!slice.empty()) {
      kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(nexp_), " values in slice \"", slice,
                           "\" at header \"", header, "\"");
      kq_output::kq_to_out('t', 0, "    on file ", quoted_file, " but found ", decimal_text(count), ".");
    } else if (has_header) {
      kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(nexp_), " values at header \"", header,
                           "\" on file ", quoted_file, " but found ", decimal_text(count), ".");
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n Expected ", decimal_text(nexp_), " values on shock file ", quoted_file,
                           " but found ", decimal_text(count), ".");
    }
    stop("E-Error reading shocks");
    return {};
  }
  // Equal counts can hide a different layout: 10 by 3 and 3 by 10 both hold 30 values, yet each
  // would give the shocks to different components.
  if (!shape_ok()) {
    stop("E-Error reading shocks");
    return {};
  }
  // A header over other elements holds the shocks of other components (another variable's, say).
  if (has_header && slice.empty() && whole) {
    if (const std::string why = other_elements(header); !why.empty()) {
      point(wpos);
      kq_output::kq_to_out('t', 0, "\\\\n The header \"", header, "\" on file ", quoted_file, " is not for the components of \"",
                           vname_, "\": ", why, ".");
      stop("E-Shock file header is over other elements");
      return {};
    }
  }
  if (!fits(count)) {
    stop("E-MMSHK/NTEMP/NEXTRA problem 1", termination::prog_err_id);
    return {};
  }
  // A NaN or an infinity would pass into the right-hand side and end the run at an arithmetic
  // problem that names neither the file nor the value.
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (std::isfinite(values[k])) continue;
    point(wpos);
    const std::string where = has_header ? cat_text(" at header \"", header, "\"") : std::string();
    kq_output::kq_to_out('t', 0, "\\\\n Value ", decimal_text(static_cast<std::int64_t>(k) + 1), where, " on file ",
                         quoted_file, " is not a finite number.");
    stop("E-Shock file holds a value that is not a finite number");
    return {};
  }
  return values;
}

// Returns one pre-simulation level for each component of v_, endogenous ones included, so callers
// index by component number minus 1. The source is a levels coefficient or a constant from the
// declaration; if there is neither, the statement is refused.
std::vector<double> ShockReader::levels_of_variable() {
  using namespace jqxqcom1;
  const std::int32_t ncomp = cv_.cvcncp(v_);
  std::int32_t fv = 0;
  // The levels link is stored by the variable's number before condensation, so the name has to be
  // looked up again in that table; v_ cannot be used there.
  for (std::int32_t u = 1; u <= numvc && fv == 0; ++u)
    if (same_text(vcnam(u), vname_, errmes_)) fv = u;
  if (fv == 0) {
    stop("E-Error finding non-condensed number", termination::prog_err_id);
    return {};
  }
  const std::int32_t lev = vclev(fv);
  const std::string_view lvname = trim_right(cv_.cvclvn(v_));
  std::vector<double> levels;
  if (lev > 0) {
    if (cscalc(lev) != "y") {
      stop(cat_text("E-Values of coeff ", trim_right(csnam(lev)), " not calculated"), termination::prog_err_id);
      return {};
    }
    // rwork is shared work space: it is sized for this variable, filled by xqccuvv, copied out and
    // released at once, so the result does not depend on what uses it next.
    kqrwk::kqarwi8(ncomp, errmes_);
    cmf_hooks::xqccuvv(lev, std::span<float>(kqrwk::rwork.data(), static_cast<std::size_t>(kqrwk::rwork.size())),
                       errmes_);
    for (std::int32_t k = 1; k <= ncomp; ++k) levels.push_back(kqrwk::rwork(k));
    kqrwk::kqdrw(errmes_);
    return levels;
  }
  // Here the level is a single number written as text, the same for each component. A levels name
  // on the variable would contradict that, so it is treated as an internal error.
  if (lev == -1) {
    if (!lvname.empty()) {
      stop("E-VCLEV/CVCLVN problem", termination::prog_err_id);
      return {};
    }
    bool isok = false;
    float x = 0.0f;
    kqchtr(vclevc(fv).trimmed(), isok, x, errmes_);
    if (!isok) {
      stop("E-VCLEVC conversion error", termination::prog_err_id);
      return {};
    }
    levels.assign(static_cast<std::size_t>(ncomp), x);
    return levels;
  }
  if (lvname.empty()) {
    kq_output::kq_to_out('t', 0, "\\\\n %% No levels values have been specified for variable \"", vname_,
                         "\".\\\\n  This linear variable is not associated with a\\\\n    levels variable, and there is no "
                         "ORIG_LEVEL\\\\n ",
                         "    qualifier in its declaration.");
  } else {
    kq_output::kq_to_out('t', 0, "\\\\n %% The values of the coefficient \"", lvname,
                         "\" giving the levels   values assocated with linear variable \"", vname_,
                         "\" are not available.");
  }
  // rate_ is tested first because its row is plain "shock", which has no level type and would
  // otherwise be reported as "percent_change".
  const char* kindword = rate_ ? "rate%"
                               : (row_->levtype == 'l' ? "final_level" : (row_->levtype == 'c' ? "change" : "percent_change"));
  kq_output::kq_to_out('t', 0, "  Hence the corresponding \"", kindword, "\" statement is not allowed.");
  stop("E-Values of coeff not available");
  return {};
}

void ShockReader::echo_values(const std::vector<std::pair<std::int32_t, float>>& values) {
  const std::size_t n = values.size();
  // The short form is used only for three or more values that are exactly equal; one or two are
  // listed in full.
  bool equal = n > 2;
  for (std::size_t i = 1; i < n && equal; ++i) equal = values[i].second == values[0].second;
  if (equal) {
    kq_output::kq_to_out('t', 0, "  All ", decimal_text(static_cast<std::int64_t>(n)), " are equal to ",
                         num_text(values[0].second));
    return;
  }
  if (n > 200 && xqdebg::debg[168] == 0) {
    say("  [Values not echoed - more than 200 of them]");
    return;
  }
  // Two components go on a line. With 5 values the loop writes two lines and the odd fifth is
  // written after it.
  for (std::size_t i = 0; i + 1 < n; i += 2)
    kq_output::kq_to_out('t', 0, " Component ", decimal_text(values[i].first), ", value ", num_text(values[i].second),
                         " ;  component ", decimal_text(values[i + 1].first), ", value ", num_text(values[i + 1].second));
  if (n % 2 == 1)
    kq_output::kq_to_out('t', 0, " Component ", decimal_text(values[n - 1].first), ",  value ",
                         num_text(values[n - 1].second));
}

// Expects pairs sorted by component, with flags_ already marked by cai1v2. Each value is converted
// to the variable's own units, then combined with, put over or added to held_. The pairs are
// changed in place, so the second echo shows what is really held.
void ShockReader::convert_and_place(const KindRow& row, std::vector<std::pair<std::int32_t, float>>& values) {
  if (values.empty()) return;
  const bool convert = row.levtype != ' ' || rate_;
  if (convert) {
    if (row.kind == Kind::levels) {
      say(row.levtype == 'l' ? "Final Level values:" : (row.levtype == 'c' ? "Change values:" : "Percent_change values:"));
    } else if (rate_) {
      say("Rate% values:");
    }
  }
  echo_values(values);
  const char tp = cv_.cvctp(v_).front();
  const std::int32_t first = firstpos_[static_cast<std::size_t>(v_ - 1)];
  std::vector<double> levels;
  if (convert) levels = levels_of_variable();
  // Null when the component has no shock yet. The pointer goes into the map itself, so writing
  // through it changes the held shock.
  auto held_of = [&](std::int32_t c) -> float* {
    auto it = held_.find(first + c);
    return it == held_.end() ? nullptr : &it->second;
  };
  // The shock in the variable's units of a value v at level lvl.
  auto converted = [&](std::int32_t c, double v, double lvl) -> double {
    if (!convert) return v;
    if (tp != 'c' && tp != 'p') {
      stop(cat_text("E-Unexpected CVCTP: ", trim_right(cv_.cvctp(v_))), termination::prog_err_id);
      return 0;
    }
    if (rate_) {
      if (tp == 'c') {
        kq_output::kq_to_out('t', 0, "\\\\n %% Change variables such as \"", vname_,
                             "\" are not allowed in\\\\n    Rate% shock statements.");
        stop("E-Change variables not allowed with Rate%");
        return 0;
      }
      if (lvl <= 0.0) {
        kq_output::kq_to_out('t', 0, "\\\\n %% A pre-simulation value in this Rate% shock is zero or negative.\\\\n  This "
                             "is not allowed. [Pre-sim value is ", num_text(lvl), ".]");
        stop("E-Pre-sim value must be positive for Rate%");
        return 0;
      }
      // The level is a power, 1 plus the rate over 100, and v is a percentage change in the rate.
      // Level 1.2 means a rate of 20; with v = 10 it becomes 22, the new power is 1.22, and the
      // shock is 100 * (1.22 - 1.2) / 1.2, about 1.67.
      const double r0 = 100.0 * (lvl - 1.0);
      const double r1 = r0 * (1.0 + v / 100.0);
      // At -100 or below the new power would be zero or negative. With level 1.2 and v = -600 the
      // rate becomes 20 * (1 - 6) = -100, which is refused.
      if (r1 <= -100.0) {
        kq_output::kq_to_out('t', 0, "\\\\n %% A post-simulation rate in this Rate% shock is negative\\\\n  and larger "
                             "than 100. This is not allowed.\\\\n  [Pre-sim power is ", num_text(lvl),
                             ", Post-sim ad valorem rate would be ", num_text(r1), ".]");
        stop("E-Post-sim rate out of range in Rate% case");
        return 0;
      }
      const double p1 = 1.0 + r1 / 100.0;
      return 100.0 * (p1 - lvl) / lvl;
    }
    // A change variable needs an absolute amount. From a level of 200, a final level of 210 gives
    // 10, a change of 10 stays 10, and a percentage change of 5 gives 5 * 200 / 100 = 10.
    if (tp == 'c') {
      if (row.levtype == 'l') return v - lvl;
      if (row.levtype == 'c') return v;
      return v * lvl / 100.0;
    }
    if (row.levtype == 'p') return v;
    // A level of zero cannot be moved by any percentage and would also be a divisor below. Only a
    // request that leaves it at zero passes, as a shock of 0.
    if (lvl == 0.0) {
      if (v == 0.0) return 0.0;
      FixedText<256> text;
      std::int32_t ltext = 0;
      kqcta2(v_, c, cv_.numcvc, cv_.numcvc, cv_.cvcnam, cv_.cvcnin, cv_.dcvstn, cv_.cvcstn, jqxqcom1::mmnst,
             TextArrayView(jqxqcom1::stelst), std::as_const(jqxqcom1::ssz).view(), std::as_const(jqxqcom1::stadd).view(), md_.mmel, md_.stel, ",",
             true, text_out(text), ltext, errmes_);
      const std::string_view lvname = trim_right(cv_.cvclvn(v_));
      kq_output::kq_to_out('t', 0, "\\\\n %% Coefficient \"", lvname, "\" corresponding to linear variable \"", vname_,
                           "\".\\\\n  Original levels value of ", text.trimmed(), " is zero.");
      if (row.levtype == 'l') {
        kq_output::kq_to_out('t', 0, "  Cannot move to levels value ", num_text(v), " via a percentage-change shock.");
        stop("E-LEVEL not possible via %-change shock");
      } else {
        kq_output::kq_to_out('t', 0, "  Cannot change value by ", num_text(v), " via a percentage-change shock.");
        stop("E-CHANGE not possible via %-change shock");
      }
      return 0;
    }
    // A final level of 12 from 10 gives 100 * 2 / 10 = 20 per cent, and so does a change of 2 in
    // the line below.
    if (row.levtype == 'l') return 100.0 * (v - lvl) / lvl;
    return 100.0 * v / lvl;
  };

  std::int32_t echoed = 0;
  bool echo_stopped = false;
  for (auto& [c, value] : values) {
    const double lvl = convert ? levels[static_cast<std::size_t>(c - 1)] : 0.0;
    char& flag = flags_[static_cast<std::size_t>(first + c - 1)];
    float* held = held_of(c);
    if (row.kind == Kind::additional && flag == 'A' && held != nullptr) {
      const double s = *held;
      double level_used = lvl;
      // The addition applies to the level reached after the held shock s, not to the original one.
      // With level 200 and s = 10 per cent, an "achange" of 11 is measured against 220 and gives 5
      // per cent.
      if (row.levtype == 'c' && tp == 'p') level_used = lvl * (1.0 + s / 100.0);
      if (row.levtype == 'p' && tp == 'c') level_used = lvl + s;
      const double a = converted(c, value, level_used);
      double result = 0.0;
      if (tp == 'p') {
        // Percentage changes are compounded: 10 and then 5 give 100 * (1.1 * 1.05 - 1) = 15.5,
        // which takes 200 to 231, the same as 200 + 20 + 11. Changes are simply added.
        result = 100.0 * ((1.0 + s / 100.0) * (1.0 + a / 100.0) - 1.0);
      } else if (tp == 'c') {
        result = s + a;
      } else {
        kq_output::kq_to_out('t', 0, "\\\\n %% ashock only allowed for change and percentage-change variables.\\\\n  "
                             "Hence not allowed for variable '", vname_, "'.");
        return stop("E-Invalid ashock statement");
      }
      *held = static_cast<float>(result);
      value = *held;
      if (++echoed <= 10) {
        kq_output::kq_to_out('t', 0, "(Accumulated shock for component number ", decimal_text(c), " of\\\\n  variable \"",
                             vname_, "\" is ", num_text(result), ".)");
      } else if (!echo_stopped) {
        echo_stopped = true;
        say("[Will No longer echo accumulated shock values for this shock statement.  Have already echoed 10 values.]");
      }
      // The lower-case letter records that the addition has been made; finish() later turns it
      // into 'y', which it could not do with the capital left in place.
      flag = 'a';
      continue;
    }
    // New and target shocks are measured from the original level, without regard to a held shock.
    // For a target on level 200 holding 10 per cent, a "tfinal_level" of 210 gives 5, and that
    // replaces the 10.
    value = static_cast<float>(converted(c, value, lvl));
    if (row.kind == Kind::target && flag == 'T' && held != nullptr) {
      *held = value;
      if (++echoed <= 10) {
        kq_output::kq_to_out('t', 0, "(Target shock of ", num_text(value), " for component number ", decimal_text(c),
                             " of\\\\n  variable \"", vname_, "\" overrides other shock to this.)");
      } else if (!echo_stopped) {
        echo_stopped = true;
        say("[Will no longer echo target shock values for this shock statement.  Have already echoed 10 values.]");
      }
      flag = 't';
      continue;
    }
    // A held shock at this point means the flags took the component for a new one while held_ has
    // a value for it, so the run stops instead of overwriting the value.
    if (held != nullptr) return stop("E-Problem inserting shocks", termination::prog_err_id);
    // Also reached by additional and target statements for components without an earlier shock;
    // they then act like a plain shock.
    held_[first + c] = value;
    if (row.kind == Kind::additional) flag = 'a';
    if (row.kind == Kind::target) flag = 't';
  }
  if (convert) {
    say(tp == 'c' ? "Shock values (changes):" : "Shock values (percent changes):");
    echo_values(values);
  }
}

// No statement was found. An analysis of the closure still needs a shock to run, so it gets a
// single one of zero; in other cases the missing shock is an error.
void ShockReader::zero_shock() {
  sl_.tshock = 0;
  const bool analysis = xqclospluszeros::solnisclosurepluszeros || xqanalpolclosure::analysepolclosure;
  if ((caller_ == "xq" || caller_ == "vq") && analysis) {
    std::int32_t v = 0;
    for (std::int32_t u = 1; u <= cv_.numcvc; ++u) {
      sl_.shkcmp(u) = 0;
      if (v == 0 && exocom_(u) > 0) v = u;
    }
    if (v == 0) return stop("E-Did not find exogenous component", termination::prog_err_id);
    sl_.shkcmp(v) = 1;
    // When all components of v are exogenous the first is used. Otherwise the first entry of
    // exolis_ is taken as belonging to v, because no earlier variable has an exogenous component.
    const std::int32_t comp = exocom_(v) == cv_.cvcncp(v) ? 1 : exolis_(1);
    sl_.tshlis = 0;
    // A variable with one component needs no entry in the component list; its count of 1 in shkcmp
    // says enough.
    if (cv_.cvcncp(v) > 1) {
      sl_.shockl(1) = comp;
      sl_.tshlis = 1;
    }
    sl_.shock(1) = 0.0f;
    sl_.tshock = 1;
    say(" [No shock statements so put in one shock of zero.]");
    return;
  }
  say("\\\\n %% There are no \"shock\" statements in the Command file.\\\\n At least one shock must be specified.");
  stop("E-No shock statements");
}

// Turns the state of the call into the caller's lists. The 'a' and 't' marks mattered only while
// statements were being read, and ssctl collects components marked 'y', so they are made plain
// first.
void ShockReader::finish() {
  for (char& f : flags_)
    if (f == 'a' || f == 't') f = 'y';
  ssctl('y', total_, 1, cview_of(flags_), cv_.numcvc, cv_.cvcncp, cv_.numcvc, 0,
        I4View(sl_.shkcmp.data(), sl_.shkcmp.layout()), sl_.mmlist, sl_.mmlist_name, 0, sl_.shockl, sl_.tshlis,
        errmes_);
  // The size is checked against the array's limit before the loop below starts writing into it.
  incpar(static_cast<std::int32_t>(held_.size()), sl_.mmshk, sl_.mmshk_name, errmes_);
  sl_.tshock = 0;
  // Goes up by position, so the k-th value belongs to the k-th flagged component: held values 5, 1
  // and 3 at positions 2, 4 and 7 become shocks 1, 2 and 3.
  for (const auto& [pos, value] : held_) sl_.shock(++sl_.tshock) = value;
  say(" ");
  // The last header file was left open for a possible next statement, and nothing later in this
  // call would close it.
  if (har_open_) clseq(shkun_, "keep", errmes_);
  har_open_ = false;
}

}  // namespace

void cmchsh(std::string_view caller, const CondensedVariables& cv, char autohomosimtodo, const ShockModelData& md,
            I4View exocom, std::int32_t texlis, I4View exolis, ShockLists& sl, std::int32_t shkun, std::int32_t mmcomp,
            bool ssinav, bool autshk, bool levok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMCHSH");
  // A new reader for each call, so flags, held shocks and the open-file record start empty. The
  // statement store in kqcm is shared, however, and keeps which statements have been taken.
  ShockReader reader(caller, cv, autohomosimtodo, md, exocom, texlis, exolis, sl, shkun, mmcomp, ssinav, autshk,
                     levok, errmes);
  reader.run();
}
