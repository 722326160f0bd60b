// xqcse: the expected and the file's argument lists, two passes of the same checks (fatal ones
// first, then the first warning), and the report of a mismatch.
#include "runtime/services/check_on_read.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/any_version_headers.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace {

constexpr std::int32_t max_dims = 15;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

bool same_name(std::string_view a, std::string_view b) {
  bool answer = false;
  ErrorText e;
  iccheq(a, b, answer, e);
  return answer;
}

// One argument on the expected side (the model and the READ).
struct Expected {
  std::int32_t set = 0;
  std::int32_t elt = 0;  // 0: the argument ranges over the set
};

// One argument on the file side.
struct OnFile {
  std::int32_t arg = 0;   // its number among the header's arguments
  std::string set;        // its set's name
  bool names = false;     // element names of the argument are on file
  std::int32_t elt = 0;   // 0: a set; otherwise the argument is that element
  std::int32_t elad = 0;  // position of its first element name
  std::int64_t count = 0; // element names of the argument on file
};

// A mismatch that ends a pass: its word, the detail line and the severity of its check.
struct Finding {
  bool found = false;
  std::string word;
  std::string detail;
  char setting = 'n';
};

class Checker {
 public:
  Checker(std::string_view chstel, std::string_view header, std::int32_t csno, std::vector<Expected> expected,
          std::vector<OnFile> file, std::string_view file_csname, std::vector<FixedText<40>> file_names,
          bool stknow, bool set_warning)
      : header_(trim_right(header)),
        csno_(csno),
        expected_(std::move(expected)),
        file_(std::move(file)),
        file_csname_(trim_right(file_csname)),
        file_names_(std::move(file_names)),
        stknow_(stknow),
        set_warning_(set_warning) {
    auto flag = [&](std::size_t i) { return i < chstel.size() ? chstel[i] : 'n'; };
    chsets_ = flag(0);
    chelts_ = flag(1);
    chcoef_ = flag(2);
    exact_ = flag(3) == 'y';
    chnind_ = exact_ ? chsets_ : 'n';
  }

  // The first mismatch that the pass acts on, or none.
  Finding pass(std::int32_t p);

 private:
  // Whether pass p acts on a mismatch of this setting.
  bool acts(std::int32_t p, char setting) const { return p == 1 ? setting == 'f' : setting != 'n'; }
  std::string file_name(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(file_names_.size())) return "";
    return std::string(file_names_[at(position)].trimmed());
  }
  std::string model_element(std::int32_t set, std::int64_t e) const {
    return std::string(vqinc3::stel(jqxqcom1::stadd(set) + e - 1).trimmed());
  }
  bool model_names(std::int32_t set) const { return jqxqcom1::stelst(set) == "k"; }
  Finding element_names_of_sets(std::int32_t p) const;

  std::string header_;
  std::int32_t csno_;
  std::vector<Expected> expected_;
  std::vector<OnFile> file_;
  std::string file_csname_;
  std::vector<FixedText<40>> file_names_;
  bool stknow_;  // set names on file: the argument checks run only then
  bool set_warning_;
  char chsets_ = 'n', chelts_ = 'n', chcoef_ = 'n', chnind_ = 'n';
  bool exact_ = false;
};

Finding Checker::pass(std::int32_t p) {
  auto hit = [&](char setting, std::string word, std::string detail) {
    return acts(p, setting) ? Finding{true, std::move(word), std::move(detail), setting} : Finding{};
  };
  using jqxqcom1::stnam;
  // The combined severity of the checks that need either set or element checks.
  const char either = chsets_ == 'f' || chelts_ == 'f' ? 'f' : chsets_ != 'n' || chelts_ != 'n' ? 'w' : 'n';
  const std::size_t nfile = file_.size();
  // A differing argument count is a mismatch found even when this pass does not act on it: the
  // arguments are then not compared one by one.
  const bool count_differs = stknow_ && chnind_ != 'n' && expected_.size() != nfile;
  if (count_differs) {
    Finding f = hit(chnind_, "Number of arguments",
                    cat_text("\\\\n%% Number of arguments on file is ", decimal_text(static_cast<std::int64_t>(nfile)),
                             ", expected ", decimal_text(static_cast<std::int64_t>(expected_.size())), "."));
    if (f.found) return f;
  }
  if (stknow_ && !count_differs && (chsets_ != 'n' || chelts_ != 'n')) {
    if (p == 2 && set_warning_) return Finding{true, "Set", "", 'w'};
    for (std::size_t w = 1; w <= expected_.size(); ++w) {
      if (w > nfile) break;  // no counterpart on file: only the argument count can tell
      const Expected& x = expected_[at(static_cast<std::int64_t>(w))];
      const OnFile& y = file_[at(static_cast<std::int64_t>(w))];
      const std::string ws = decimal_text(static_cast<std::int64_t>(w));
      const std::string xset(stnam(x.set).trimmed());
      const bool sets_agree = same_name(xset, y.set);
      if (!sets_agree && chsets_ != 'n') {
        Finding f = hit(chsets_, "Set",
                        cat_text("\\\\n%% Set at argument ", ws, " on file is '", y.set, "' but expected '", xset, "'."));
        if (f.found) return f;
      }
      if (exact_ && x.elt > 0 && y.elt == 0 && acts(p, either) && model_names(x.set)) {
        Finding f = hit(either, "Set/Element",
                        cat_text("\\\\n%% Found set '", y.set, "' at argument ", ws, " on file but\\\\n  expected element '",
                                 model_element(x.set, x.elt), "'."));
        if (f.found) return f;
      }
      if (x.elt > 0 && y.elt > 0 && sets_agree && model_names(x.set) && y.names && chelts_ != 'n') {
        const std::string fe = file_name(y.elad), xe = model_element(x.set, x.elt);
        if (!same_name(fe, xe)) {
          Finding f = hit(chelts_, "Element",
                          cat_text("\\\\n%% Element at argument ", ws, " on file is '", fe, "' but\\\\n  expected '", xe, "'."));
          if (f.found) return f;
        }
      }
      if (exact_ && x.elt == 0 && y.elt > 0 && acts(p, either) && y.names) {
        Finding f = hit(either, "Set/Element",
                        cat_text("\\\\n%% Found element '", file_name(y.elad), "' at argument ", ws,
                                 " on file but\\\\n  expected set '", xset, "'."));
        if (f.found) return f;
      }
    }
    if (chelts_ != 'n') {
      Finding f = element_names_of_sets(p);
      if (f.found) return f;
    }
  }
  if (chcoef_ != 'n') {
    const std::string name(jqxqcom1::csnam(csno_).trimmed());
    if (!same_name(name, file_csname_)) {
      Finding f = hit(chcoef_, "Coefficient",
                      cat_text("\\\\n%% Coefficient name on file is '", file_csname_, "' but expected '", name, "'."));
      if (f.found) return f;
    }
  }
  return Finding{};
}

// Element e of a whole set is compared only while the file holds an e-th name for that argument;
// a shorter list on file is itself an element mismatch.
Finding Checker::element_names_of_sets(std::int32_t p) const {
  using jqxqcom1::stnam;
  for (std::size_t w = 1; w <= expected_.size() && w <= file_.size(); ++w) {
    const Expected& x = expected_[at(static_cast<std::int64_t>(w))];
    const OnFile& y = file_[at(static_cast<std::int64_t>(w))];
    const std::string xset(stnam(x.set).trimmed());
    if (x.elt != 0 || y.elt != 0 || !y.names || !model_names(x.set) || !same_name(xset, y.set)) continue;
    const std::string ws = decimal_text(static_cast<std::int64_t>(w));
    const std::string set_line = cat_text("\\\\n(Set is '", xset, "'.)");
    for (std::int64_t e = 1; e <= jqxqcom1::ssz(x.set); ++e) {
      const std::string xe = model_element(x.set, e);
      if (e > y.count) {
        if (!acts(p, chelts_)) break;
        return Finding{true, "Element",
                       cat_text("\\\\n%% Element number ", decimal_text(e), " in set at argument ", ws,
                                " on file\\\\n  is missing but expected '", xe, "'.", set_line),
                       chelts_};
      }
      const std::string fe = file_name(y.elad + e - 1);
      if (same_name(fe, xe) || !acts(p, chelts_)) continue;
      return Finding{true, "Element",
                     cat_text("\\\\n%% Element number ", decimal_text(e), " in set at argument ", ws,
                              " on file\\\\n  is '", fe, "' but expected '", xe, "'.", set_line),
                     chelts_};
    }
  }
  return Finding{};
}

void manual_reference(ErrorText& errmes) { base_hooks::manreftt("kqd3.4.4", "[See section 4.4 of KQD-3.]", errmes); }

}  // namespace

void xqcse(std::string_view chstel, std::string_view header, std::int32_t csno, std::span<const std::int32_t> rdargsetno,
           std::span<const std::int32_t> rdargeltno, std::span<const std::int64_t> /*rssz*/,
           const kqbas1_procedures::tphasetandeltinfo& readhasetandeltinfo,
           const kqbas1_procedures::tphabasicinfo& thishabasicinfo, bool& ok, ErrorText& errmes) {
  using namespace jqxqcom1;
  ok = true;
  const bool exact = chstel.size() >= 4 && chstel[3] == 'y';
  const char chsets = chstel.empty() ? 'n' : chstel[0];

  // The file's information as plain lists; the element names as many as it holds.
  bool acdmkn = false, stknow = false;
  std::int32_t acdim = 0;
  FixedText<40> csname;
  std::array<FixedText<40>, max_dims> rdstnm{}, rdelst{}, argelt{};
  std::array<std::int32_t, max_dims> stno{}, elno{}, rdelad{};
  const std::int64_t held = std::max<std::int64_t>(readhasetandeltinfo.numstringsinstel, 0);
  std::vector<FixedText<40>> file_names;
  try {
    file_names.resize(static_cast<std::size_t>(held));
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation of the element names failed";
    termination::error_stop("XQCSE", errmes.view(), termination::alloc_err_id, 5014);
    return;
  }
  const old_setel_form old{acdmkn, acdim, std::span<char>(csname.data(), 40), stknow,
                           std::span<FixedText<40>>(rdstnm), stno, std::span<FixedText<40>>(rdelst), elno, rdelad};
  convhaseteltinfotooldbits(thishabasicinfo, readhasetandeltinfo, max_dims, old, true, static_cast<std::int32_t>(held),
                            "element names", std::span<FixedText<40>>(file_names), std::span<FixedText<40>>(argelt),
                            errmes);
  // Without the argument count nothing is compared; without set names only the coefficient name.
  if (!acdmkn) return;

  // The expected list and the file list, shortened to the arguments that vary unless exact.
  std::vector<Expected> expected;
  for (std::int32_t k = 1; k <= csnind(csno) && k <= 7; ++k) {
    const Expected x{rdargsetno[at(k)], rdargeltno[at(k)]};
    if (exact || (x.elt == 0 && ssz(x.set) > 1)) expected.push_back(x);
  }
  std::vector<OnFile> file;
  bool set_warning = false;
  std::string unknown_set;
  for (std::int32_t i = 1; stknow && i <= std::min(acdim, max_dims); ++i) {
    OnFile y;
    y.arg = i;
    y.set = std::string(rdstnm[at(stno[at(i)])].trimmed());
    const char status = rdelst[at(stno[at(i)])].view()[0];
    y.elt = elno[at(i)];
    y.elad = rdelad[at(i)];
    y.names = (status == 'k' || status == 'e') && y.elad >= 1;
    // The names the file holds for this argument: its size in the header, never past the list.
    const std::int64_t size = thishabasicinfo.sizearrayi8[at(i)];
    y.count = y.names ? std::clamp<std::int64_t>(held - y.elad + 1, 0, y.elt > 0 ? 1 : size) : 0;
    if (!exact) {
      if (y.elt != 0) continue;
      bool found = false;
      std::int32_t pos = 0;
      gicfd(y.set, mmnst, TextArrayView(stnam), 1, numst, found, pos, errmes);
      if (!found && chsets == 'f' && unknown_set.empty()) unknown_set = y.set;
      if (!found && chsets == 'w') set_warning = true;
      // Retained when the header has more than one position in this argument.
      if (size <= 1) continue;
    }
    file.push_back(y);
  }

  Checker checker(chstel, header, csno, std::move(expected), std::move(file), csname.view(), std::move(file_names),
                  stknow, set_warning);
  const std::string hd(trim_right(header));
  auto fatal = [&](std::string_view word) {
    ok = false;
    kq_output::kq_to_out('t', 0, "(", word, " information mismatch reading from header '", hd, "')");
    kq_output::kq_to_out('t', 0, " You can turn off check-on-read.");
    manual_reference(errmes);
    errmes = "E:Check-on-read fatal error";
    termination::error_stop("XQCSE", errmes.view(), termination::user_err_id);
  };
  if (!unknown_set.empty()) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Unexpected set \"", unknown_set,
                         "\" on the file.\\\\n   Unexpected since this set is not in the MRV file.");
    return fatal("Set");
  }
  const Finding first = checker.pass(1);
  if (first.found) {
    kq_output::kq_to_out('t', 0, first.detail);
    return fatal(first.word);
  }
  const Finding second = checker.pass(2);
  if (!second.found) return;
  ok = false;
  kq_output::kq_to_out('t', 0, "(%%WARNING.  ", second.word, " info mismatch reading from header '", hd, "')");
  manual_reference(errmes);
  errmes = "W-Check-on-read warning";
  termination::kqwrn("in", 1);
}
