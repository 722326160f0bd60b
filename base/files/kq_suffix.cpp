// The file-suffix table (46 code words, each suffix 4 characters beginning ".") and suffix replacement.
#include "base/files/kq_suffix.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"

namespace {

// Code word -> suffix, in the order in which they are tried.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kSuffixes{{
    {"sln", ".sl4"}, {"eq", ".eq4"},   {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"}, {"lhs", ".lh4"},
    {"sbt", ".sbt"}, {"stp", ".st4"},  {"smd", ".d4t"}, {"pivrpt_print", ".pi5"},         {"for", ".for"},
    {"cdc", ".jqc"}, {"cds", ".jq7"},  {"csw", ".jq8"}, {"cmw", ".jqm"}, {"axs", ".axs"}, {"axt", ".axt"},
    {"vqs", ".vqs"}, {"vqt", ".vqt"},  {"exs", ".exs"}, {"log", ".log"}, {"mrv", ".mrv"}, {"inf", ".inf"},
    {"rec", ".jqr"}, {"inr", ".jq0"},  {"tbl", ".jqt"}, {"elt", ".jqe"}, {"cve", ".jq5"}, {"cnw", ".jq3"},
    {"bcv", ".bcv"}, {"cwk", ".cwk"},  {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"},  {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"}, {"ud5", ".ud5"},
    {"ud6", ".ud6"}, {"ud7", ".ud7"},  {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
}};

}  // namespace

// Tries the table from its first entry and takes the first word that matches, so "lu" gives
// ".lu4". lsuf is set before the search and holds 4 even on the path that ends in the error stop.
void kqsuf(std::string_view code, std::span<char> suffix, std::int32_t& lsuf, ErrorText& errmes) {
  lsuf = 4;
  for (const auto& [word, suf] : kSuffixes) {
    if (text_equal(code, word)) {
      assign_text(suffix, suf);
      return;
    }
  }
  errmes = "E-Unknown codeword: " + std::string(code);
  termination::error_stop("KQSUF ", errmes.view(), termination::user_err_id);
}

// Measures name and suffix without trailing blanks, compares the tail of the name and joins the
// rest to the new suffix: "run1.lu4" with ".lu4" and ".eq4" has lengths 8 and 4, a stem of 4 and
// the result "run1.eq4".
void kqchsf(std::string_view origfilename, std::string_view origfilesuffix, std::string_view newfilesuffix,
            std::span<char> newfilename, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCHSF");
  // A blank suffix counts as one character, so it cannot match a name that ends in a nonblank and
  // the run stops.
  const auto lsuf = static_cast<std::int64_t>(std::max<std::size_t>(len_trim(origfilesuffix), 1));
  const auto lname = static_cast<std::int64_t>(std::max<std::size_t>(len_trim(origfilename), 1));
  // Signed, since a name shorter than the suffix gives a negative stem (1 - 4 = -3). The test for
  // that must come before substr, which throws when its start lies past the end.
  const std::int64_t stem = lname - lsuf;
  const std::string_view suffix = origfilesuffix.substr(0, std::min<std::size_t>(lsuf, origfilesuffix.size()));
  if (stem < 0 || origfilename.substr(static_cast<std::size_t>(stem), static_cast<std::size_t>(lsuf)) != suffix) {
    errmes = "E-OrigFileName does not end with OrigFileSuffix";
    termination::error_stop("KQCHSF", errmes.view(), termination::user_err_id);
    return;
  }
  // The joined text is a string of its own before anything is stored, so newfilename may be the
  // same storage as origfilename.
  assign_text(newfilename,
              std::string(origfilename.substr(0, static_cast<std::size_t>(stem))) + std::string(newfilesuffix));
}
