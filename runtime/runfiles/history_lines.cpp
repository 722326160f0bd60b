// The history lines of a created file (xqwhs).
#include "runtime/runfiles/history_lines.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

namespace {

// Builds the history of a created file as lines of 60 characters and writes them in one of two
// shapes. xqwhs takes the time stamp and has compose turn the file type, program, solution method
// and Command file name into lines; a "text" file then gets them as "!" comments, any other type
// as a history header through wrhist. compose writes to no file and reports trouble in errmes,
// which xqwhs turns into a stop before anything is written.
constexpr std::int32_t mmhist = 20;
constexpr std::size_t line_len = 60;

// Text without trailing blanks, but at least its first character.
std::string_view at_least_one(std::string_view s) {
  // A text of blanks gives one blank and an empty text stays empty, so substr is never asked to
  // start past the end.
  const std::string_view t = trim_right(s);
  return t.empty() ? s.substr(0, std::min<std::size_t>(1, s.size())) : t;
}

// The pieces joined, cut or blank-padded to 60 characters.
std::string line60(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (std::string_view p : pieces) s.append(p);
  s.resize(line_len, ' ');
  return s;
}

}  // namespace

namespace history_lines {

std::vector<std::string> compose(std::string_view ftype, std::string_view prognv, std::int32_t nmstsl,
                                 std::span<const std::int32_t> mstsl, std::string_view method,
                                 std::string_view stamp, ErrorText& errmes) {
  std::vector<std::string> lines;
  const std::string_view type = trim_right(ftype);
  std::string_view desc;
  bool method_line = true;
  if (type == "header" || type == "text") {
    desc = "updated data";
  } else if (type == "eq4") {
    desc = "Equations";
    method_line = false;
  } else if (type == "slc") {
    desc = "SLC";
    method_line = false;
  } else if (type == "sl4") {
    desc = "Solution";
  } else {
    errmes = std::string("E-Unexpected FTYPE: ") + std::string(ftype);
    return lines;
  }
  lines.push_back(line60({"This ", desc, " file was created"}));
  lines.push_back(line60({" ", at_least_one(stamp), " by the program"}));
  lines.push_back(line60({"  ", at_least_one(prognv), "."}));
  if (method_line) {
    // A single solution with one step is named Johansen's method whatever method holds, so method
    // is not checked in that case.
    if (nmstsl == 1 && !mstsl.empty() && mstsl[0] == 1) {
      lines.push_back(line60({"Simulation used Johansen's method."}));
    } else {
      // Only the first five characters count, so a blank-padded "euler " still matches.
      const std::string_view m = method.substr(0, std::min<std::size_t>(5, method.size()));
      std::string_view phrase;
      if (m == "euler")
        phrase = "Euler's method.";
      else if (m == "midpt")
        phrase = "the midpoint method.";
      else if (m == "gragg")
        phrase = "Gragg's method.";
      else {
        errmes = "E-Unexpected METHOD";
        return lines;
      }
      // Step counts 2, 4, 6 with "gragg" give "A 2,4,6-step simulation using Gragg's method."
      std::string l = "A ";
      for (std::int32_t k = 1; k <= nmstsl && k <= static_cast<std::int32_t>(mstsl.size()); ++k) {
        if (k > 1) l += ",";
        l += std::to_string(mstsl[static_cast<std::size_t>(k - 1)]);
      }
      lines.push_back(line60({l, "-step simulation using ", phrase}));
    }
  }
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  if (is_error(errmes)) return lines;
  if (iscmdf) {
    const std::string_view name = at_least_one(kqbas1_variables::cmdfil.view());
    // The words before the name and the two quotes take 19 characters, so 41 is the longest name
    // that still fits in a line of 60.
    if (name.size() <= 41) {
      lines.push_back(line60({"Command file was \"", name, "\""}));
    } else {
      lines.push_back(line60({"Command file was:"}));
      // A longer name is cut into pieces of 60: one of 130 characters takes three lines, of 60, 60
      // and 10.
      for (std::size_t from = 0; from < name.size(); from += line_len) {
        // The number of the line about to be added is checked against mmhist, the size of the
        // array that xqwhs hands to wrhist.
        incpar(static_cast<std::int32_t>(lines.size()) + 1, mmhist, "MMHIST in XQWHS", errmes);
        if (is_error(errmes)) return lines;
        lines.push_back(line60({name.substr(from, line_len)}));
      }
    }
  }
  return lines;
}

}  // namespace history_lines

void xqwhs(std::int32_t lunit, std::string_view ftype, std::string_view prognv, std::int32_t /*dmstsl*/,
           std::int32_t nmstsl, std::span<const std::int32_t> mstsl, std::string_view method, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWHS");
  FixedText<40> stamp;
  kqtdc(std::span<char>(stamp.data(), 40), errmes);
  const std::vector<std::string> lines =
      history_lines::compose(ftype, prognv, nmstsl, mstsl, method, stamp.view(), errmes);
  if (is_error(errmes)) termination::error_stop("XQWHS", errmes.view(), termination::prog_err_id);
  if (trim_right(ftype) == "text") {
    kq_output::kq_to_out('f', lunit, " ");
    // The leading "!" marks each line as a comment, so the history is not taken for data.
    for (const std::string& l : lines) kq_output::kq_to_out('f', lunit, " ! ", trim_right(l));
    kq_output::kq_to_out('f', lunit, " ");
    return;
  }
  // The array always has mmhist elements; the line count passed to wrhist tells how many are in
  // use.
  std::vector<FixedText<60>> hist(static_cast<std::size_t>(mmhist));
  for (std::size_t k = 0; k < lines.size() && k < hist.size(); ++k) hist[k] = lines[k];
  wrhist(lunit, mmhist, TextArrayView(std::span<const FixedText<60>>(hist)), static_cast<std::int32_t>(lines.size()),
         errmes);
  if (is_error(errmes)) termination::error_stop("XQWHS", errmes.view(), termination::prog_err_id);
}
