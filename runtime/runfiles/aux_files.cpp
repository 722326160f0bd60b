// Finding, opening and checking the auxiliary statement and table files at start-up.
#include "runtime/runfiles/aux_files.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_fields.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/xqcmrt.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "lu/run_units.hpp"
#include "runtime/hooks.hpp"
#include "tables/axs_splitting.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_file_records.hpp"

namespace {

constexpr std::string_view label = "Auxiliary";

// Leaves the text in errmes and hands the same text to error_stop. Callers write it as a return
// statement, so their own flow ends at that point; the kind is a user error unless they name
// another.
void stop(std::string_view routine, ErrorText& errmes, std::string_view text,
          std::int32_t kind = termination::user_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for a negative char, which
  // accented letters in a path can give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string suffix_of(std::string_view code, ErrorText& errmes) {
  FixedText<16> suf;
  std::int32_t lsuf = 0;
  kqsuf(code, text_out(suf), lsuf, errmes);
  // A negative length is taken as 0; converted directly to an unsigned size it would become huge
  // and the whole padded field would be returned.
  return std::string(suf.view().substr(0, static_cast<std::size_t>(std::max(lsuf, 0))));
}

// Opens one auxiliary file twice: first as a plain sequential file (which tells whether it is there),
// then, after closing it and the step between (the LOOP copies of the statement file), through the
// general opener.
void open_aux(std::string_view kind, std::string_view stem, std::string_view suffix, std::int32_t unit, bool& op,
              std::string_view ftype, void (*between)(std::int32_t, const std::string&), ErrorText& errmes) {
  static constexpr std::string_view routine = "XQOAXF";
  // The stem comes from a fixed-length text, so its trailing blanks must go before the suffix is
  // joined: "abc" followed by blanks and ".xyz" gives "abc.xyz".
  const std::string full = cat_text(trim_right(stem), suffix);
  // A result of the run under its name (a LOG named on the command line as the table file) would be
  // read in its place, and the auxiliary file then taken for a damaged one.
  if (!fio::protect_input(full)) {
    kq_output::kq_to_out('t', 0, "\\\\n %% The ", label, " ", kind, " file \\\\b'", full,
                         "'\\\\b has the name of a file this run writes.");
    return stop(routine, errmes, cat_text("E-", label, " ", kind, " file is a file the run writes"));
  }
  std::int32_t acrecl = 0;
  bool ok = false;
  opseq(unit, full, "old", "unformatted", 0, acrecl, ok, errmes);
  if (!ok) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Unable to open ", label, " ", kind, " file: ", full);
    kq_output::kq_to_out('t', 0, "\\\\n Inputs have been taken from the Command file: ",
                         kqbas1_variables::cmdfil.trimmed());
    return stop(routine, errmes, cat_text("E-Unable to open ", label, " ", kind, " file"));
  }
  // The flag op follows the unit: true after this first open, false after the close, and true
  // again only once opsfl has succeeded. A stop in between therefore leaves the caller a flag that
  // matches the unit.
  op = true;
  // The close gets its own error text, so that only its own message is judged. A text starting
  // with "E" stops the run; other texts are passed over.
  ErrorText ce;
  clseq(unit, "keep", ce);
  if (!ce.view().empty() && ce.view().front() == 'E') return stop(routine, errmes, ce.view());
  op = false;
  // This step runs while the unit is closed, and before the second open, so that open sees
  // whatever the step has done to the file.
  if (between != nullptr) between(unit, full);
  FixedText<512> used;
  std::int32_t lused = 0;
  opsfl(unit, true, trim_right(stem), "old", ftype, true, suffix, false, "", 0, acrecl, text_out(used), lused, false,
        ok, errmes);
  if (!ok) {
    kq_output::kq_to_out('t', 0, "\\\\n Unable to open ", label, " ", kind, " file.");
    return stop(routine, errmes, cat_text("E-Unable to open ", label, " ", kind, " file"));
  }
  op = true;
}

void split_statement_file(std::int32_t unit, const std::string& full) { axs_splitting::split_axs_loops(unit, full); }
// Undoes the kqseci(false) at the start of xqoaxf. As the step of the table file it runs after the
// statement file is fully open, so of the two files only the table file's second open happens with
// the setting back on. Its error text is local and is dropped.
void echo_input_again(std::int32_t, const std::string&) {
  ErrorText e;
  kqseci(true, e);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
void xqoaxf(std::string_view caller, FixedText<512>& axsfil, FixedText<512>& axtfil, std::int32_t& axsun,
            std::int32_t& axtun, bool& axsop, bool& axtop, bool iscmdf, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQOAXF");
  (void)caller;
  kquni2("new", axsun, "AXSUN ", errmes);
  kquni2("new", axtun, "AXTUN ", errmes);
  const std::string sufs = suffix_of("axs", errmes);
  const std::string suft = suffix_of("axt", errmes);
  kqseci(false, errmes);

  // The names come from the first source that applies: the master's names for a servant, then the
  // program's own path, then the Command-file statement. When none gives a name, axsfil and axtfil
  // keep what the caller passed in, which is how the default name arrives.
  if (mslave::isslave) {
    axsfil = mslave::thisslavexsfile;
    axtfil = mslave::thisslavextfile;
  } else if (kqbas1_variables::programfullpathnameknown) {
    const std::string_view path = kqbas1_variables::programfullpathname.trimmed();
    // A path of four characters or fewer is not used, and both names then stay as passed in. The
    // length test also keeps the substr for the ending within the path.
    if (path.size() > 4) {
      std::string_view stem = path;
      // The ending is compared in lower case, so "run/m.exe" and "run/M.EXE" both lose it, giving
      // "run/m" and "run/M". A path without that ending is used whole.
      if (lower(path.substr(path.size() - 4)) == ".exe") stem = path.substr(0, path.size() - 4);
      axsfil = stem;
      axtfil = stem;
      // A path that fits a file name's 512 characters but not with the suffix of the files beside
      // it: said as a path too long, not left to the opener, whose stop is an internal error's.
      if (stem.size() + std::max(sufs.size(), suft.size()) > static_cast<std::size_t>(kqbas1_variables::llfnam)) {
        // The longer of the two suffixes decides, so either both names fit or the run stops. With
        // the limit of 512 and a suffix of four characters, a stem of 508 passes and one of 509
        // stops.
        kq_output::kq_to_out('t', 0, "\\\\n %% The path of this program leaves no room for the suffix of its auxiliary files",
                             " within the 512 characters a file name may have:", "\\\\n   ", path,
                             "\\\\n Its auxiliary files cannot be opened beside it: run it from a folder of a shorter path.");
        return stop("XQOAXF", errmes, "E-Path of the running program too long for its auxiliary files");
      }
    }
    // The program's own path wins; a statement still in the Command file is named as not used.
    if (iscmdf) {
      bool found = false;
      FixedText<512> name;
      std::int32_t ival = 0;
      float rval = 0.0f;
      // Only the presence of the statement matters in this branch; the name it gives is read into
      // a local and not used.
      cmpsc("auxiliary files =", 'c', 4, found, text_out(name), ival, rval, errmes);
      if (found)
        kq_output::kq_to_out('t', 0, " [The Command-file statement \"Auxiliary files =\" is not used: the ",
                             "auxiliary files are looked for under \\\\b", axsfil.trimmed(), ".]");
    }
  } else {
    bool found = false;
    if (iscmdf) {
      FixedText<512> name;
      std::int32_t ival = 0;
      float rval = 0.0f;
      cmpsc("auxiliary files =", 'c', 4, found, text_out(name), ival, rval, errmes);
      if (found) {
        // The name goes through xqecmf before it is copied, because that call receives it as
        // writable text. Both files then share the one stem and differ only in suffix.
        xqecmf(text_out(name), errmes);
        axsfil = name;
        axtfil = name;
      }
    }
    // A program whose path does not fit a file name's 512 characters has no known path: its
    // auxiliary files, beside it, would be looked for under the default name instead and said to
    // be missing. The path is said to be too long.
    const std::optional<std::string> program = platform::program_path();
    // The test applies only when the Command file gave no name, since a name given there makes the
    // program's path irrelevant. A path that the platform cannot tell also passes, and the default
    // names are tried.
    if (!found && program && program->size() > static_cast<std::size_t>(kqbas1_variables::llfnam)) {
      kq_output::kq_to_out('t', 0, "\\\\n %% The path of this program is longer than the 512 characters a file name may have:",
                           "\\\\n   ", *program,
                           "\\\\n Its auxiliary files cannot be found beside it: run it from a folder of a shorter path.");
      return stop("XQOAXF", errmes, "E-Path of the running program longer than 512 characters");
    }
  }

  kq_output::kq_to_out('t', 0, "\\\\n ", label, " Statement File\\\\n ---------------------");
  // The statement file goes first, with the LOOP splitting as its middle step; the table file
  // follows with the step that turns the echo back on. Swapping the two would open the statement
  // file with the echo already restored.
  open_aux("Statement", axsfil.view(), sufs, axsun, axsop, "unformatted", &split_statement_file, errmes);
  kq_output::kq_to_out('t', 0, "\\\\n ", label, " Table File\\\\n -----------------");
  open_aux("Table", axtfil.view(), suft, axtun, axtop, "header", &echo_input_again, errmes);

  FixedText<40> datext;
  {
    // The inner block ends the life of this object straight after the read, before the message
    // below is written.
    axt_read::EchoOff quiet;
    // The date read here serves only the message; xqcaxd reads DTXT again when it compares the
    // dates of the program and both files.
    axt_read::text1(axtun, "DTXT", datext, errmes);
  }
  kq_output::kq_to_out('t', 0, label, " Table File was created by MORVA ", datext.trimmed());
  (void)kqbas1_procedures::getkqishafile(axtun);
}

// ---------------------------------------------------------------------------------------------
void abtpnv(std::string_view caller, std::string_view prognv, std::span<char> abbreviatedprognv, ErrorText&) {
  (void)caller;
  static constexpr std::string_view phrase = "(a MORVA-generated program)";
  const std::size_t at = prognv.find(phrase);
  if (at == std::string_view::npos) {
    assign_text(abbreviatedprognv, prognv);
    return;
  }
  // The character before the phrase, normally a blank, goes with it. "ABC (a MORVA-generated
  // program) v2" has the phrase at 4, is cut at 3 and gives "ABC v2". A phrase at position 0 has
  // nothing before it to drop.
  const std::size_t cut = at > 0 ? at - 1 : 0;
  assign_text(abbreviatedprognv, cat_text(prognv.substr(0, cut), prognv.substr(at + phrase.size())));
}

void ssmnth(std::string_view longmonth, bool& foundmonth, std::span<char> shortmonth, ErrorText&) {
  static constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Only the first three letters count, in either case, so "MARCH" gives "Mar". A shorter text
  // such as "Ju" matches no month and comes back as it is with foundmonth false; an empty text
  // does the same.
  const std::string_view first = longmonth.substr(0, std::min<std::size_t>(3, longmonth.size()));
  foundmonth = false;
  for (std::string_view m : months) {
    if (lower(first) == lower(m)) {
      assign_text(shortmonth, m);
      foundmonth = true;
      return;
    }
  }
  assign_text(shortmonth, first);
}

namespace {

// A name cut to width w with ".." keeping its suffix.
std::string shortened(std::string_view name, std::int32_t w, ErrorText& errmes) {
  // The width must be positive, as it becomes an unsigned size. The calls in informative_line pass
  // 2 or more: they test the width first or derive it from a name of at most 60 characters.
  std::string out(static_cast<std::size_t>(w), ' ');
  kqptcs2('l', name, std::span<char>(out.data(), out.size()), 'd', errmes);
  return std::string(trim_right(out));
}

// Builds "a [m]" or "a [m,s]" in at most 70 characters, the length of the text that xqipnv fills.
// The brackets and the blank take 3 characters and the comma one more, which gives the limits of
// 67 and 66 for the names themselves. What does not fit is shortened from the right-hand name
// first; a program name over 60 characters then stands alone.
std::string informative_line(std::string_view a, std::string_view m, std::string_view s, ErrorText& errmes) {
  const auto l = static_cast<std::int32_t>(std::max<std::size_t>(1, a.size()));
  const auto t = static_cast<std::int32_t>(std::max<std::size_t>(1, m.size()));
  const auto u = static_cast<std::int32_t>(s.size());
  const std::string alone(a);
  auto one = [&](std::string_view mm) { return cat_text(a, " [", mm, "]"); };
  auto two = [&](std::string_view mm, std::string_view ss) { return cat_text(a, " [", mm, ",", ss, "]"); };
  if (u == 0) {
    if (l + t <= 67) return one(m);
    if (l > 60) return alone;
    // With a of 20 and m of 60 characters the sum of 80 is over 67, so m is cut to 47: 20 + 47 + 3
    // makes exactly 70.
    const std::int32_t w = 67 - l;
    return w <= 1 ? alone : one(shortened(m, w, errmes));
  }
  if (l + t + u <= 66) return two(m, s);
  if (l > 60) return alone;
  // The 9 is the four characters of punctuation plus the five of "<sti>", so inside this branch
  // the placeholder is sure to fit.
  if (l + t + 9 <= 70) {
    // With a of 20 and m of 30, s may have 16 characters. With m of 40 only 6 are left, too few
    // for a useful name, so "<sti>" is written and the line has 69.
    const std::int32_t w = 66 - l - t;
    return w > 9 ? two(m, shortened(s, w, errmes)) : two(m, "<sti>");
  }
  // Here m must be cut as well, and s is always the placeholder: 70 less the 9 fixed characters
  // leaves 61 for a and m. With a of 20, m gets 41. With a of 60 a single character would be left,
  // so a stands alone.
  const std::int32_t w = 61 - l;
  return w <= 1 ? alone : two(shortened(m, w, errmes), "<sti>");
}

}  // namespace

void xqipnv(std::string_view caller, std::string_view prognv, std::int32_t axtun, FixedText<70>& informativeprognv,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQIPNV");
  if (caller != "xq" && caller != "vq") return stop("XQIPNV", errmes, cat_text("E-Unexpected CALLER: ", caller));
  axt_read::EchoOff quiet;
  FixedText<70> abbreviated;
  abtpnv(caller, prognv, text_out(abbreviated), errmes);
  // The header is looked for before it is read, so a file without it stops with a message that
  // names the header.
  if (!har_files::file_has_header(axtun, "TSFN")) return stop("XQIPNV", errmes, "Did not find TSFN on file");
  std::array<FixedText<256>, 2> tsfn;
  axt_read::texts(axtun, "TSFN", TextArraySpan(std::span<FixedText<256>>(tsfn)), errmes);
  // The order in TSFN is fixed: the MORVA file name first, the STI file name second. The names are
  // stored here in full; the shortened forms made below go only into the informative name.
  xqbas1::mrvfilename = tsfn[0];
  xqbas1::morvastifilename = tsfn[1];
  const std::string mrv(tsfn[0].trimmed()), sti(tsfn[1].trimmed());
  kq_output::kq_to_out('t', 0, "[MORVA file used here is \\\\b", "\"", mrv, "\"", ".]");
  if (sti.empty())
    kq_output::kq_to_out('t', 0, "[No MORVA STI file used when MORVA was run.]");
  else
    kq_output::kq_to_out('t', 0, "[MORVA STI file used here is \\\\b", "\"", sti, "\"", ".]");
  FixedText<512> m, s;
  if (!mrv.empty()) kqshfn(mrv, text_out(m), errmes);
  // Without an STI name s stays blank, and its length of 0 is what makes informative_line choose
  // the form with one name.
  if (!sti.empty()) kqshfn(sti, text_out(s), errmes);
  informativeprognv = informative_line(abbreviated.trimmed(), m.trimmed(), s.trimmed(), errmes);
}

// ---------------------------------------------------------------------------------------------
namespace {

// The fields of one statement-file record after its 4-character tag.
class AxsRecord {
 public:
  // Making an object reads one whole record and so moves the file forward by one; the fields are
  // then taken from the copy in memory. The number of objects made, and their order, must
  // therefore match the records on the file.
  AxsRecord(std::int32_t unit, ErrorText& errmes) : unit_(unit) {
    std::string msg;
    const int st = fio::read_record(unit, bytes_, &msg);
    // The end of the file and a failed read stop with different error kinds, so the report can
    // tell a file that ends too early from one that cannot be read.
    if (st == fio::iostat_end) {
      errmes = "E-End of file reading AXS file";
      termination::error_stop("XQRAXS", errmes.view(), termination::end_in_read_err_id, st, unit);
    } else if (st != 0) {
      errmes = "E-Read error on AXS file";
      termination::error_stop("XQRAXS", errmes.view(), termination::read_err_id, st, unit);
    }
    // The fields start after the tag of four characters. In a record shorter than that, the first
    // take finds too few bytes and stops, so no length test is needed here.
    at_ = 4;
  }
  // The four bytes are taken in the machine's own byte order, without conversion. The value starts
  // at 0, so it is defined even when take copies nothing.
  std::int32_t i4(ErrorText& errmes) {
    std::int32_t v = 0;
    take(&v, 4, errmes);
    return v;
  }
  // A logical as the compiler of the translator writes it: 1 true, 0 false; anything else is a
  // damaged file.
  bool l4(std::string_view name, ErrorText& errmes) {
    const std::int32_t v = i4(errmes);
    if (v != 0 && v != 1)
      file_counts::refuse({"XQRAXS", "Auxiliary Statement file", unit_}, "logical", name, std::to_string(v),
                          "a logical is 1 or 0", errmes);
    return v == 1;
  }
  // The size of the receiving text is also the width of the field on the file. Changing the length
  // of such a member in AxsCounts changes how many bytes are read here.
  template <std::size_t N>
  void text(FixedText<N>& to, ErrorText& errmes) {
    std::array<char, N> buf{};
    take(buf.data(), N, errmes);
    to = std::string_view(buf.data(), N);
  }

 private:
  void take(void* to, std::size_t n, ErrorText& errmes) {
    // The length is checked before the copy, and the position moves only after it, so a short
    // record is never read past its end. Copying by memcpy lets a field start at an odd offset.
    if (at_ + n > bytes_.size()) {
      errmes = "E-Read error on AXS file";
      termination::error_stop("XQRAXS", errmes.view(), termination::read_err_id, fio::iostat_short_record, unit_);
      return;
    }
    std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
  }
  std::int32_t unit_;
  std::vector<std::byte> bytes_;
  std::size_t at_ = 4;
};

// A count of the statement file is a size: from 0 up to what leaves room for the spare entries
// that the tables are allocated with beyond it.
void check_size(std::string_view name, std::int32_t v, std::int32_t spare, ErrorText& errmes) {
  // Subtracting the spare from the largest 32-bit integer ensures that count plus spare cannot
  // overflow. For NUMIG, with 3050 spares, the largest count accepted is 2147480597.
  const std::int32_t most = std::numeric_limits<std::int32_t>::max() - spare;
  if (v >= 0 && v <= most) return;
  kq_output::kq_to_out('t', 0, "\\\\n %% The count ", name, " on the Auxiliary Statement file is ", std::to_string(v),
                       ":\\\\n  a size must be from 0 to ", std::to_string(most), ".");
  return stop("XQRAXS", errmes, cat_text("E-Bad count ", name, " on AXS file"));
}

}  // namespace

// Reads the counts in the order in which the file holds them: the version record first, then the
// blocks at BENF, VQEN and BPNF, with the records that follow each tag taken in sequence. The
// counts are checked only after all are read, and the second copies at the end are made only from
// counts that passed.
void xqraxs(std::int32_t axsun, std::int32_t rqvno, AxsCounts& c, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRAXS");
  bool found = false;
  std::array<char, 4> tag{};  // the name record's first four characters
  psfils(axsun, "XSVN", tag, found, errmes);
  // This text is both flag and message: "none" when there is no version record, the number found
  // when it differs from rqvno, and empty when the two agree. Only the empty text lets the reading
  // go on.
  std::string vfound = "none";
  if (found) {
    // The number follows the tag in the tag record itself.
    fio::backspace(axsun);
    AxsRecord r(axsun, errmes);
    const std::int32_t vnofl = r.i4(errmes);
    if (vnofl == rqvno)
      vfound.clear();
    else
      vfound = std::to_string(vnofl);
  }
  if (!vfound.empty()) {
    kq_output::kq_to_out('t', 0, " [RQVNO=", std::to_string(rqvno), " but version number on AXS/VQS file is ", vfound,
                         ".]");
    kq_output::kq_to_out('t', 0,
                         "\\\\n %% This AXS/VQS file must have been written by a different version of MORVA.\\\\n   It is "
                         "not compatible with the program you are running.");
    kq_output::kq_to_out('t', 0, "\\\\n You need to rerun the current version of MORVA first.");
    return stop("XQRAXS", errmes, "E-Incompatible Auxiliary files");
  }

  posfil(axsun, "BENF", tag, errmes);
  // Finding the tag has already consumed its record, and the numbers wanted are in that same
  // record, so the file steps back for AxsRecord to read it again. The same pair of steps is
  // needed at VQEN and BPNF.
  fio::backspace(axsun);
  {
    AxsRecord r(axsun, errmes);
    c.numcvc = r.i4(errmes);
    c.xcvcsn = r.i4(errmes);
    c.numbvc = r.i4(errmes);
    c.xbvcsn = r.i4(errmes);
  }
  {
    AxsRecord r(axsun, errmes);
    c.numig = r.i4(errmes);
    c.tcsrig = r.i4(errmes);
    c.tcsmvc = r.i4(errmes);
  }
  // Each of these temporaries reads a record of its own and takes one number from it. The two
  // statements cannot be merged or swapped without shifting the values.
  c.numin = AxsRecord(axsun, errmes).i4(errmes);
  c.numfm = AxsRecord(axsun, errmes).i4(errmes);
  {
    AxsRecord r(axsun, errmes);
    c.topeqoccinfo = r.i4(errmes);
    c.topvcoccinfo = r.i4(errmes);
  }
  posfil(axsun, "VQEN", tag, errmes);
  fio::backspace(axsun);
  {
    AxsRecord r(axsun, errmes);
    // The order of this list is the order of the numbers in the record. An exchange of two entries
    // would give wrong sizes without an error, as each number would still be readable.
    for (std::int32_t* v : {&c.mxvqrs, &c.mxvqis, &c.mxvqlg, &c.mxvqop, &c.mxvqin, &c.mxvqrc, &c.mxvqic, &c.mxvqns,
                            &c.mxvqstr})
      *v = r.i4(errmes);
  }
  posfil(axsun, "BPNF", tag, errmes);
  fio::backspace(axsun);
  {
    AxsRecord r(axsun, errmes);
    const std::pair<std::string_view, bool*> flags[] = {
        {"PGDODS", &c.pgdods}, {"PGDOEQ", &c.pgdoeq}, {"PGDOUD", &c.pgdoud}, {"SKPSMD", &c.skpsmd},
        {"PGDSIM", &c.pgdsim}, {"PGDOST", &c.pgdost}, {"LOWMEM", &c.lowmem}, {"PGDOWR", &c.pgdowr},
        {"NDEWK", &c.ndewk},   {"EXTUF", &c.extuf},   {"EXTIF", &c.extif},   {"ANYINU", &c.anyinu},
        {"UCSHM", &c.ucshm},   {"PCSHM", &c.pcshm},   {"OLDTX", &c.oldtx},   {"PGDOAS", &c.pgdoas},
        {"ALLEXS", &c.allexs}};
    // The name goes along only for the message: a field that is neither 0 nor 1 is reported under
    // it. The order of the table above, not the names, decides which field each flag receives.
    for (const auto& [name, f] : flags) *f = r.l4(name, errmes);
  }
  {
    AxsRecord r(axsun, errmes);
    for (std::int32_t* v : {&c.numcs, &c.numvc, &c.numeq, &c.numfl, &c.numst, &c.numss, &c.numrd, &c.numwr,
                            &c.numds, &c.nvcstn, &c.neqstn, &c.ncsstn, &c.numas, &c.numtr, &c.numcp})
      *v = r.i4(errmes);
    // A count of 0 can only clear pgdocp; a positive count leaves it at the value it had on entry.
    if (c.numcp == 0) c.pgdocp = false;
  }
  {
    AxsRecord r(axsun, errmes);
    for (std::int32_t* v : {&c.neqpg, &c.ndspg, &c.nwrpg, &c.tnumce, &c.neqstp}) *v = r.i4(errmes);
  }
  // The file name and the date each have a record of their own, so each needs a separate object.
  AxsRecord(axsun, errmes).text(c.inffil, errmes);
  AxsRecord(axsun, errmes).text(c.datexs, errmes);

  // Every number of the block sizes a table: none may be negative or leave no room for the spares.
  const std::pair<std::string_view, std::int32_t*> sizes[] = {
      {"NUMCVC", &c.numcvc}, {"XCVCSN", &c.xcvcsn}, {"NUMBVC", &c.numbvc}, {"XBVCSN", &c.xbvcsn},
      {"NUMIG", &c.numig}, {"TCSRIG", &c.tcsrig}, {"TCSMVC", &c.tcsmvc}, {"NUMIN", &c.numin},
      {"NUMFM", &c.numfm}, {"TOPEQOCCINFO", &c.topeqoccinfo}, {"TOPVCOCCINFO", &c.topvcoccinfo},
      {"MXVQRS", &c.mxvqrs}, {"MXVQIS", &c.mxvqis}, {"MXVQLG", &c.mxvqlg}, {"MXVQOP", &c.mxvqop},
      {"MXVQIN", &c.mxvqin}, {"MXVQRC", &c.mxvqrc}, {"MXVQIC", &c.mxvqic}, {"MXVQNS", &c.mxvqns},
      {"MXVQSTR", &c.mxvqstr}, {"NUMCS", &c.numcs}, {"NUMVC", &c.numvc}, {"NUMEQ", &c.numeq},
      {"NUMFL", &c.numfl}, {"NUMST", &c.numst}, {"NUMSS", &c.numss}, {"NUMRD", &c.numrd},
      {"NUMWR", &c.numwr}, {"NUMDS", &c.numds}, {"NVCSTN", &c.nvcstn}, {"NEQSTN", &c.neqstn},
      {"NCSSTN", &c.ncsstn}, {"NUMAS", &c.numas}, {"NUMTR", &c.numtr}, {"NUMCP", &c.numcp},
      {"NEQPG", &c.neqpg}, {"NDSPG", &c.ndspg}, {"NWRPG", &c.nwrpg}, {"TNUMCE", &c.tnumce},
      {"NEQSTP", &c.neqstp}};
  // The first pass looks at each count alone. The spares are found by the name in the table above,
  // so renaming an entry there without changing it here would silently give it a spare of 0.
  for (const auto& [name, v] : sizes) {
    std::int32_t spare = 0;
    if (name == "NUMIG") spare = 3050;
    else if (name == "NUMSS") spare = 3000;
    else if (name == "TCSRIG") spare = 100;
    else if (name == "NUMST") spare = 50;
    else if (name == "NUMFL") spare = 4;  // three spare entries and the extra-data entry
    check_size(name, *v, spare, errmes);
  }
  // The counts that size the model tables: each table entry is filled from the auxiliary files, so
  // no count can pass the bytes they hold together. The interpreter's sizes (strings, stacks,
  // operators, indexes, constants) count the parts of statements those files hold.
  const std::int64_t held = std::min(file_counts::most, file_counts::unit_bytes(axsun)) +
                            std::min(file_counts::most, file_counts::unit_bytes(xqun1::axtun));
  // The second pass compares counts with the bytes of both files, so the table file's unit in
  // xqun1::axtun must be set before this routine is called. The names skipped here have had only
  // the range check of the first pass.
  for (const auto& [name, v] : sizes) {
    if (name == "MXVQNS" || name == "TNUMCE" || name == "NEQPG" || name == "NDSPG" || name == "NWRPG" ||
        name == "NEQSTP" || name == "NUMAS")
      continue;
    if (!file_counts::fits("XQRAXS", "Auxiliary Statement file", axsun, name, *v, held, errmes)) return;
  }

  // From here the counts and switches are kept a second time as they came from the file, so a
  // later change to the working ones leaves these figures intact. naspg is not on the file
  // separately and takes the value of numas.
  c.numdso = c.numds;
  c.numwro = c.numwr;
  c.numtro = c.numtr;
  c.numaso = c.numas;
  c.numigo = c.numig;
  c.numflo = c.numfl;
  c.dodso = c.pgdods;
  c.dowro = c.pgdowr;
  c.doaso = c.pgdoas;
  c.naspg = c.numas;
}

// ---------------------------------------------------------------------------------------------
void xqcaxd(std::string_view caller, std::string_view datexs, FixedText<40>& datext, std::int32_t axtun,
            std::string_view datepg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCAXD");
  (void)caller;
  // Dates are compared without their trailing blanks, since the texts that hold them may have
  // different lengths.
  const std::string_view pg = trim_right(datepg), xs = trim_right(datexs);
  kq_output::kq_to_out('t', 0, "[This XQ-program was created by MORVA ", pg, ".]");
  axt_read::text1(axtun, "DTXT", datext, errmes);
  // The two files are compared with each other first. Once they agree, the test of the program
  // against the statement file covers the table file too, and the second message can give one date
  // for both.
  if (xs != datext.trimmed()) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Auxiliary files were created at different times.\\\\n AXS file was created ", xs,
                         " while\\\\n AXT was created ", datext.trimmed(), ".");
    return stop("XQCAXD", errmes, "E-AX date problem");
  }
  if (pg != xs) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n %% Program and Auxiliary files were created at different times.\\\\n Program was created ",
                         pg, " while\\\\n AXS,AXT files were created ", xs, ".");
    return stop("XQCAXD", errmes, "E-PG date problem");
  }
  FixedText<1> ch90cd;
  {
    axt_read::EchoOff quiet;
    axt_read::text1(axtun, "90CD", ch90cd, errmes);
  }
  // Only "y" lets the run go on. "n" gets an explanation of its own, and any other character stops
  // as an unexpected code.
  if (ch90cd == std::string_view("y")) return;
  if (ch90cd == std::string_view("n")) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n %% This MORVA-generated program was written for the old form of the libraries",
                         " (\"90CD\" is \"n\")\\\\n  but has been linked to the current KESTRAL libraries.");
    return stop("XQCAXD", errmes, "E-Old-form program with current libraries");
  }
  return stop("XQCAXD", errmes, "E-Unexpected CH90CD");
}

void xqcgrn(std::int32_t axtun, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCGRN");
  FixedText<80> release;
  relinf(text_out(release), errmes);
  const std::int32_t library = kqruni::kqrcni[14];
  std::array<std::int32_t, 2> xxpr{};
  // The header gives two integers, and the second is the one compared with the library's number.
  // This test comes before the compiler test, so a program that fails both is reported as a
  // release mismatch.
  axt_read::ints(axtun, "XXPR", std::span<std::int32_t>(xxpr), errmes);
  if (xxpr[1] != library) {
    kq_output::kq_to_out('t', 0,
                         "\\\\n %% The MORVA which wrote this MORVA-generated program (the FOR file)\\\\n  was from a "
                         "different KESTRAL release than");
    kq_output::kq_to_out('t', 0,
                         "   the KESTRAL libraries used to make this executable\\\\n    version (.EXE file) of the "
                         "XQ-program.");
    kq_output::kq_to_out('t', 0, "  [Morva Release number=", std::to_string(xxpr[1]),
                         ", XQ-program Library Release number=", std::to_string(library), ".]");
    kq_output::kq_to_out('t', 0,
                         "\\\\n Please run MORVA and then Compile and Link (LXQ) again,\\\\n  ensuring that you use the "
                         "same release of KESTRAL for each of these steps.\\\\n");
    return stop("XQCGRN", errmes, "E-MORVA and libraries from different KESTRAL releases");
  }
  FixedText<6> xxcp, own;
  axt_read::text1(axtun, "XXCP", xxcp, errmes);
  kqccmp(text_out(own), errmes);
  // Both codes are texts of six characters, so they are compared whole with their padding; the
  // blanks are trimmed only for the message.
  if (xxcp.view() != own.view()) {
    kq_output::kq_to_out('t', 0, "\\\\n %% The MORVA which wrote this program's source (the FOR file) was built with ",
                         "compiler code \"", xxcp.trimmed(), "\",\\\\n  but this program was built with compiler code \"",
                         own.trimmed(), "\".");
    kq_output::kq_to_out('t', 0,
                         "\\\\n Please run MORVA and then Compile and Link (LXQ) again,\\\\n  ensuring that you use the "
                         "same compiler for each of these steps.\\\\n");
    return stop("XQCGRN", errmes, "E-MORVA and EXE built with different compilers");
  }
}
