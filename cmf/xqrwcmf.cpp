// Loading the Command file into the line store: parameter substitution, line-length checks and the
// new Command file of -newcmf=.
#include "cmf/xqrwcmf.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/hooks.hpp"
#include "cmf/kqcm.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"

namespace xqbas1 {
void reset_cmf_settings_for_tests() {
  for (auto& p : cmfparam) p.clear();
  lencmfparam.fill(0);
  cmfparamset.fill(false);
  newcmfsetcommandline = false;
  newcmfnamecommandline.clear();
  newcmffilewritten = false;
  origcmfname.clear();
  cmfreadstamp.reset();
}
}  // namespace xqbas1

bool command_file_as_read(std::int32_t unit) {
  const std::optional<fio::FileStamp>& read = xqbas1::cmfreadstamp;
  fio::FileStamp now;
  if (!read || !fio::file_stamp(unit, now)) return true;
  return now.same_data(*read);
}

namespace {

using kqcm::Line;
constexpr std::int32_t longest_new_name = 509;  // room left for ".cmf" in 512 characters

// The length of the part of line(1..len) before its comment; copy receives that part.
std::int32_t strip_comment(const Line& line, std::int32_t len, Line& copy, ErrorText& errmes) {
  copy = line;
  std::int32_t nc = 0;
  kqisex(std::span<char>(copy.data(), static_cast<std::size_t>(std::max(len, 0))), nc, errmes);
  return nc;
}

// Whether a whole line, however long, holds statement text past its first `kept` characters: a
// character other than a blank from there on, up to its comment (a "!" not doubled; "!!" stands for
// one "!" of the statement, lost too when the store keeps only its first half). One pass, however
// many doubled "!" the line holds.
bool statement_past(const std::string& whole, std::size_t kept) {
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] == '!') {
      if (i + 1 == whole.size() || whole[i + 1] != '!') return false;
      if (i + 1 >= kept) return true;
      ++i;
    } else if (i >= kept && whole[i] != ' ') {
      return true;
    }
  }
  return false;
}

void stop(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQRWCMF", errmes.view(), kind);
}

// The first two lines of the too-long reports.
void too_long_lines(const Line& noncomment) {
  kq_output::kq_to_out('t', 0, "\\\\n %% This line of the new Command file is too long.\\\\n  At most ",
                       decimal_text(kqcm::mwidok),
                       " characters are allowed in each line.\\\\n The line in question begins with:");
  kq_output::kq_to_out('t', 0, "  ", trim_right(noncomment.sub(1, static_cast<std::size_t>(kqcm::mwidok))));
}

std::string quoted(std::string_view s) { return cat_text("\"", trim_right(s), "\""); }

bool ends_in_cmf(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".cmf";
}

// True when both names lead to one existing file (however each is written).
bool same_existing_file(std::string_view a, std::string_view b) {
  std::error_code ec;
  const std::filesystem::path pa{std::string(trim_right(a))};
  const std::filesystem::path pb{std::string(trim_right(b))};
  if (!std::filesystem::exists(pb, ec) || ec) return false;
  const bool same = std::filesystem::equivalent(pa, pb, ec);
  return same && !ec;
}

}  // namespace

void xqrwcmf(std::string_view thiscmfname, std::span<char> newcmfname, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRWCMF");
  using namespace xqbas1;
  newcmffilewritten = false;
  assign_text(newcmfname, "");
  std::int32_t unit = 0;
  kquni2("new", unit, "cmfile", errmes);
  bool openok = false;
  // No result of the run (its LOG, an updated data file) may replace the Command file; a LOG the run
  // already writes under its name would be read in its place.
  if (!fio::protect_input(trim_right(thiscmfname))) {
    log_also_to_terminal(errmes);
    kq_output::kq_to_out('t', 0, "\\\\n %% The Command file \\\\b'", trim_right(thiscmfname),
                         "'\\\\b has the name of a file this run writes.");
    return stop("E-Command file is a file the run writes", termination::user_err_id, errmes);
  }
  // Claimed as an input, as the data files are: the run reads it again at its end, to copy it into
  // the Solution file, so another run may not replace it meanwhile (nor this run read it while
  // another run writes it).
  claim_input_file(trim_right(thiscmfname));
  opflpn(unit, trim_right(thiscmfname), "old", "formatted", openok, errmes);
  if (!openok) return stop("E-Could not open original Command file", termination::user_err_id, errmes);
  // Taken at the opening, so that an edit made while the lines are read counts as a change too.
  cmfreadstamp.reset();
  if (fio::FileStamp opened; fio::file_stamp(unit, opened)) cmfreadstamp = opened;

  // Count the lines, then read them again into the store.
  Line line;
  std::int32_t count = 0;
  for (;;) {
    const int ios = fio::read_line(unit, text_out(line));
    if (ios == fio::iostat_end) break;
    if (ios != 0) {
      termination::error_stop("XQRWCMF", errmes.view(), termination::read_err_id, ios, unit);
      return;
    }
    ++count;
  }
  kqrew(unit, errmes);
  kqcm::kqalcmfl(count, errmes);
  kqcm::numcmflines = 0;

  bool foundparamorigfile = false;
  bool foundparamnoncommentpart = false;
  std::string whole;
  for (;;) {
    const int ios = fio::read_line(unit, whole);
    if (ios == fio::iostat_end) break;
    if (ios != 0) {
      termination::error_stop("XQRWCMF", errmes.view(), termination::read_err_id, ios, unit);
      return;
    }
    line = whole;
    std::int32_t len = std::max<std::int32_t>(static_cast<std::int32_t>(line.len_trim()), 1);
    Line noncomment;
    std::int32_t nc = strip_comment(line, len, noncomment, errmes);
    // A line wider than the store keeps only its first 512 characters: whatever statement text lies
    // beyond them would be lost without a word, so such a line counts as too long unless all that
    // is cut off belongs to its comment.
    if (nc <= kqcm::mwidok && statement_past(whole, static_cast<std::size_t>(kqcm::rdwid))) nc = kqcm::mwidok + 1;
    if (nc > kqcm::mwidok) {
      too_long_lines(noncomment);
      base_hooks::manreftt("kqd3.2.7", "[See Section 2.7 of KQD-3.]", errmes);
      return stop("E-Line too long", termination::user_err_id, errmes);
    }
    // Each reference is replaced once; the search goes on after the value put in, so a value that
    // holds a reference is never expanded again.
    std::int32_t from = 1;
    for (;;) {
      const std::string_view text = line.sub(1, static_cast<std::size_t>(std::max(len, 0)));
      const std::size_t at = text.find("<p", static_cast<std::size_t>(from - 1));
      if (at == std::string_view::npos) break;
      const auto q = static_cast<std::int32_t>(at) + 1;
      if (q + 3 > len || !std::isdigit(static_cast<unsigned char>(line(q + 2))) || line(q + 3) != '>') break;
      foundparamorigfile = true;
      if (q < nc) foundparamnoncommentpart = true;
      const int d = line(q + 2) - '0';
      const std::int32_t l = cmfparamset[d] ? std::clamp<std::int32_t>(lencmfparam[d], 0, kqcm::rdwid) : 0;
      const std::string value(cmfparam[d].sub(1, static_cast<std::size_t>(l)));
      line = cat_text(line.sub(1, static_cast<std::size_t>(q - 1)), value,
                      line.sub(static_cast<std::size_t>(q + 4), kqcm::rdwid));
      len = l == 0 ? len - 4 : std::min(len - 4 + l, kqcm::rdwid);
      from = q + l;
      nc = strip_comment(line, len, noncomment, errmes);
    }
    nc = strip_comment(line, len, noncomment, errmes);
    if (nc > kqcm::mwidok) {
      too_long_lines(noncomment);
      kq_output::kq_to_out('t', 0,
                           "\\\\n [This new Command file was produced by inserting command-line parameter values    "
                           "into the original Command file\\\\b ",
                           quoted(thiscmfname), ".]");
      kq_output::kq_to_out('t', 0,
                           " \\\\n It is your responsibilty to modify the original \\\\n  Command file so that this does "
                           "not happen.\\\\n Remember that each statement (ending with",
                           "\";\"", ") can \\\\n  be split over several lines of the file.");
      base_hooks::manreftt("cmfparm", "", errmes);
      return stop("E-New Line too long after command-line parameter substitution", termination::user_err_id, errmes);
    }
    ++kqcm::numcmflines;
    if (kqcm::numcmflines > kqcm::dimcmflines) return stop("E-DimCMFLines too small", termination::prog_err_id, errmes);
    kqcm::cmflines(kqcm::numcmflines) = line.sub(1, static_cast<std::size_t>(std::max(len, 0)));
  }

  auto parameter_reports = [&] {
    if (!foundparamorigfile) return;
    kq_output::kq_to_out('t', 0, "\\\\n [Have translated parameters <px> occurring in the original Command file \\\\b",
                         quoted(thiscmfname), ".]\\\\n");
    if (!foundparamnoncommentpart)
      kq_output::kq_to_out('t', 0, " [No such parameters were found in non-comment parts of the file.]");
  };

  if (!newcmfsetcommandline) {
    clseq(unit, "keep", errmes);
    parameter_reports();
    kqunit("end", unit, errmes);
    return;
  }

  const std::string_view asked = newcmfnamecommandline.trimmed();
  const auto m = static_cast<std::int32_t>(asked.size());
  FixedText<512> name;
  if (m <= 1)
    name = cat_text(newcmfnamecommandline.sub(1, 1), ".cmf");
  else if (m <= 3)
    name = cat_text(asked, ".cmf");
  else if (ends_in_cmf(asked))
    name = asked;
  else if (m < longest_new_name)
    name = cat_text(asked, ".cmf");
  else {
    kq_output::kq_to_out('t', 0, "\\\\n %% Command-line -newcmf=filename too long, cannot add ", "\".cmf\"",
                         " file extension.");
    base_hooks::manreftt("newcmf", "", errmes);
    return stop("E-newcmf=filename too long", termination::user_err_id, errmes);
  }
  // Writing the new file over the Command file itself would destroy the user's original.
  if (same_existing_file(thiscmfname, name.view())) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Command-line -newcmf= names the Command file itself \\\\b",
                         quoted(name.view()),
                         ".\\\\n   Please give another name: the original Command file is never overwritten.");
    return stop("E-newcmf= names the Command file itself", termination::user_err_id, errmes);
  }
  assign_text(newcmfname, name.view());
  // Written under a temporary name until the run settles its results, as its other results are: a
  // name that leads to a data file (a link to it) leaves that file whole, and the run stops when it
  // comes to read it, rather than read the Command file's lines in its place.
  stage_own_result_file(name.trimmed(), "");
  std::int32_t newunit = 0;
  kquni2("new", newunit, "newcmf", errmes);
  opflpn(newunit, name.trimmed(), "new", "formatted", openok, errmes);
  if (!openok) return stop("E-Could not open new Command file", termination::user_err_id, errmes);
  for (std::int32_t k = 1; k <= kqcm::numcmflines; ++k) {
    const std::string_view text = kqcm::cmflines(k).trimmed();
    const int ios = fio::write_line(newunit, text.empty() ? std::string_view(" ") : text);
    if (ios != 0) {
      termination::error_stop("XQRWCMF", errmes.view(), termination::write_err_id, ios, newunit);
      return;
    }
  }
  clseq(newunit, "keep", errmes);
  clseq(unit, "keep", errmes);
  newcmffilewritten = true;
  cmfreadstamp.reset();
  parameter_reports();
  kq_output::kq_to_out('t', 0, "New Command file (contains translated parameters passed in) is: \\\\b   ",
                       name.trimmed());
  kq_output::kq_to_out('t', 0, " [Will now proceed as if this were the original CMF file.]");
  if (!foundparamorigfile)
    kq_output::kq_to_out('t', 0, " %\\0INFORMATION. Did not find any parameters <px> in\\\\n  the original Command file \\\\b",
                         quoted(thiscmfname), ".");
  kqunit("end", newunit, errmes);
  kqunit("end", unit, errmes);
}
