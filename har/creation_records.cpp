// Creation, time-and-date and version records of files, their report, and the copy of single headers.
#include "har/creation_records.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/header_position.hpp"
#include "har/record_stream.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

using Text70 = FixedText<70>;
// Goes with both "XXCR" and "XXCD"; the compiler header "XXCP" has its own long name below.
constexpr std::string_view creation_longname = "CREATION INFORMATION";
constexpr std::string_view compiler_longname = "Compiler used to make the program which created this file";

// A word that matches nothing becomes other instead of failing here, so each caller has to refuse
// it: wrcref and rcrepw both do so before they touch the unit.
enum class Kind { header, formatted, unformatted, print, other };

// The kind word, letter case ignored, its length exact.
Kind kind_of(std::string_view ftype) {
  // The sizes are compared first, so std::equal cannot run past the end of ftype. Nothing is
  // trimmed: "Header" matches, but "header " with a trailing blank ends as other. The casts are
  // needed because std::tolower is undefined for negative char values.
  auto is = [&](std::string_view word) {
    return ftype.size() == word.size() &&
           std::equal(word.begin(), word.end(), ftype.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (is("header")) return Kind::header;
  if (is("formatted")) return Kind::formatted;
  if (is("unformatted")) return Kind::unformatted;
  if (is("print")) return Kind::print;
  return Kind::other;
}

// Stores the text in errmes before calling error_stop, so the caller's buffer already holds the
// message. Being void, it lets the routines below stop and leave in one return statement.
void stop_with(std::string_view routine, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

// A character header of strings written without the echo line of putcv.
void put_quiet(std::int32_t unit, std::string_view header, TextArrayView strings, std::int32_t chl,
               std::string_view lname, ErrorText& errmes) {
  // This flag is global state that putcv reads, so it is switched off just around the one call. It
  // is set to true afterwards, whatever it was on entry.
  kqbas1_variables::putcv_write_log_report = false;
  const auto n = static_cast<std::int32_t>(strings.count);
  putcv(unit, header, strings, n, 1, n, chl, lname, errmes);
  kqbas1_variables::putcv_write_log_report = true;
}

}  // namespace

// Collects all the texts first and writes afterwards, so an error from relinf or kqtdc returns
// before anything has been written to the unit.
void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRCREF");
  const Kind kind = kind_of(ftype);
  if (kind == Kind::other) return stop_with("WRCREF", "E-UNEXPECTED FILE TYPE", termination::prog_err_id, errmes);
  // The order matters: the header branch writes the first two as one array and the third
  // separately, and read_creation_headers takes them back in that order.
  Text70 texts[3];  // program, release, date
  texts[0] = prognv;
  relinf(text_out(texts[1]), errmes);
  kqtdc(text_out(texts[2]), errmes);
  if (is_error(errmes)) return;
  const Text70& program = texts[0];
  const Text70& release = texts[1];
  const Text70& date = texts[2];
  switch (kind) {
    case Kind::header: {
      put_quiet(unit, "XXCR", std::span<const Text70>(texts, 2), 70, creation_longname, errmes);
      put_quiet(unit, "XXCD", std::span<const Text70>(&texts[2], 1), 70, creation_longname, errmes);
      FixedText<6> code;
      kqccmp(text_out(code), errmes);
      put_quiet(unit, "XXCP", std::span<const FixedText<6>>(&code, 1), 6, compiler_longname, errmes);
      return;
    }
    case Kind::formatted:
      // The date is not written here. read_formatted expects exactly this sequence, the tag line,
      // then program, then release. A failed write ends the loop, leaving the lines before it in
      // the file.
      for (std::string_view line : {std::string_view("CREI"), program.view(), release.view()}) {
        const int ios = fio::write_line(unit, line);
        if (ios != 0) return records_4b::stop_write("WRCREF", unit, ios, errmes);
      }
      return;
    case Kind::unformatted: {
      // The tag gets a record of its own because read_unformatted identifies the file by the first
      // four bytes of its first record.
      records_4b::write_text_record("WRCREF", unit, "CREI", errmes);
      if (is_error(errmes)) return;
      // The length is 4 + 3 * 70 = 214 bytes, with program at offset 4, release at 74 and date at
      // 144. read_unformatted uses the same offsets and the same total, so the two must change
      // together.
      records_4b::write_text_record("WRCREF", unit, "    " + program.str() + release.str() + date.str(), errmes);
      return;
    }
    case Kind::print:
      kq_output::kq_to_out('f', unit, "\\\\n ! This file was created ", date.trimmed(), " by the program\\\\n !  ",
                           program.trimmed(), "\\\\n ",
                           "! which accesses some of the routines in the KESTRAL software release\\\\n !  ",
                           release.trimmed(), "\\\\n");
      return;
    case Kind::other:
      return;
  }
}

namespace {

// What rcrepw found.
struct Creation {
  // The date stays as constructed when the source has none, as with formatted files and the
  // 144-byte record.
  Text70 program, release, date;
  bool header = false;  // read from headers of a header array file (the compiler line may follow)
};

void print_creation(std::int32_t inun, const Creation& c, std::int32_t outun, ErrorText& errmes) {
  kq_output::kq_to_out('u', outun, "\\\\n !  This file was created ", c.date.trimmed(), " by the program\\\\n !    ",
                       c.program.trimmed(), "\\\\n ",
                       "!  which accesses some of the routines in the KESTRAL software release\\\\n !    ",
                       c.release.trimmed());
  // The flag is tested first, so the index is asked about "XXCP" only for a file whose creation
  // data came through that index. Data found by read_creation_records_v1 leaves the flag false and
  // skips the compiler line.
  if (c.header && har_files::file_has_header(inun, "XXCP")) {
    FixedText<6> code;
    FixedText<70> lname;
    getcvc(inun, "XXCP", std::span<FixedText<6>>(&code, 1), 1, 1, 1, 6, text_out(lname), errmes);
    kq_output::kq_to_out('u', outun, " !  [The program which created this file was compiled with ", code.trimmed(),
                         ".]\\\\n");
  } else {
    kq_output::kq_to_out('u', outun, " ");
  }
}

void no_creation(std::int32_t inun, bool write, std::int32_t outun, ErrorText& errmes) {
  kqrew(inun, errmes);
  if (write) kq_output::kq_to_out('u', outun, "\\\\n !  (There is no CREATION information on this file.)\\\\n");
}

// Used once the "CREI" tag has been seen but what follows cannot be read. A file without the tag
// is not an error and does not come here.
void read_error_report(std::string_view ftype, int ios, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n **ERROR reading Creation Information from this file.");
  kq_output::kq_to_out('t', 0, "    (FILE TYPE IS '", trim_right(ftype), "'.)");
  kq_output::kq_to_out('t', 0, " (IOSTAT value is ", decimal_text(ios), ".)");
  stop_with("RCREPW", "E--ERROR READING CREATION INFORMATION", termination::user_err_id, errmes);
}

// "XXCR" and "XXCD" of a header array file, through its index; false when it has no "XXCR".
bool read_creation_headers(std::int32_t inun, Creation& c, ErrorText& errmes) {
  // "XXCR" decides alone: a file holding just "XXCD" counts as having no creation information.
  if (!har_files::file_has_header(inun, "XXCR")) return false;
  FixedText<70> lname;
  Text70 two[2];
  getcvc(inun, "XXCR", std::span<Text70>(two, 2), 2, 1, 2, 70, text_out(lname), errmes);
  c.program = two[0];
  c.release = two[1];
  if (har_files::file_has_header(inun, "XXCD"))
    getcvc(inun, "XXCD", std::span<Text70>(&c.date, 1), 1, 1, 1, 70, text_out(lname), errmes);
  // Set, and true returned, even if getcvc reported an error; rcrepw looks at the error text
  // before it uses c.
  c.header = true;
  return true;
}

// A header array file opened as a file of sequential records (it has no index): the version-1
// character headers "XXCR" and "XXCD" read record by record; false when they are not there so.
bool read_creation_records_v1(std::int32_t inun, Creation& c, ErrorText& errmes) {
  // Works in file order: psfils positions at the header, the next record is checked as its
  // descriptor, and r1c1bd then reads the strings that follow. Nothing may read from the unit
  // between these steps.
  auto strings = [&](std::string_view name, std::span<Text70> out) {
    bool found = false;
    psfils(inun, name, text_out(kqbas1_variables::tfilpb), found, errmes);
    if (!found || is_error(errmes)) return false;
    std::vector<std::byte> desc;
    // The size test comes first because the integer at offset 88 needs 88 + 4 = 92 bytes. The
    // stored string length must be 70 to match the Text70 elements.
    if (fio::read_record(inun, desc) != 0 || desc.size() < 92 || har_io::text_at(desc, 4, 2) != "1C" ||
        har_io::get_le<std::int32_t>(desc, 88) != 70)
      return false;
    std::int32_t total = 0;
    r1c1bd(inun, static_cast<std::int32_t>(out.size()), name, std::span<Text70>(out), 1, total, "    ",
           text_out(kqbas1_variables::tfilpb), errmes);
    return !is_error(errmes);
  };
  Text70 two[2];
  if (!strings("XXCR", two)) return false;
  c.program = two[0];
  c.release = two[1];
  // The result is dropped on purpose: a missing date still gives a usable report, and just a
  // reported error makes the function return false.
  strings("XXCD", std::span<Text70>(&c.date, 1));
  return !is_error(errmes);
}

// The records of an "unformatted" file; nullopt when it has none. A header array file opened as a
// binary file is read as a header file: only when the report is wanted.
std::optional<Creation> read_unformatted(std::int32_t inun, std::string_view ftype, bool write, ErrorText& errmes) {
  Creation c;
  std::byte first[4];
  int ios = fio::read_record_into(inun, first);
  const std::string_view tag(reinterpret_cast<const char*>(first), 4);
  // The status is tested before the tag, since the bytes are unset after a failed read. An empty
  // file therefore counts as having no creation records.
  if (ios != 0 || (tag != "CREI" && tag != "XXCR")) return std::nullopt;
  if (tag == "XXCR") {
    // The first record has been consumed by the tag test, so the file goes back to its start
    // before either header reader searches it.
    kqrew(inun, errmes);
    if (!write) return std::nullopt;
    // The index pointer may be null, so it is tested before the lookup. Units are keyed by their
    // number as text.
    const bool indexed = har_files::index && har_files::index->haskey(m_str::str_from_int(inun));
    const bool got = indexed ? read_creation_headers(inun, c, errmes) : read_creation_records_v1(inun, c, errmes);
    if (!got) return std::nullopt;
    return c;
  }
  std::vector<std::byte> rec;
  ios = fio::read_record(inun, rec);
  // End of file directly after the tag means the data record is absent, which is reported as an
  // error. Other failures go on to the attempt at the older layout.
  if (ios == fio::iostat_end) {
    read_error_report(ftype, ios, errmes);
    return std::nullopt;
  }
  // A mismatch in the four leading blanks goes to errmes and the fields are still filled; rcrepw
  // drops the result when it finds the error. The caller must have checked the length for the
  // offsets used: 214 bytes with the date, 144 without.
  auto take = [&](bool with_date) {
    tsteqc(har_io::text_at(rec, 0, 4), "    ", "E 3 210", errmes);
    c.program = har_io::text_at(rec, 4, 70);
    c.release = har_io::text_at(rec, 74, 70);
    if (with_date) c.date = har_io::text_at(rec, 144, 70);
  };
  if (ios == 0 && rec.size() >= 214) {
    take(true);
    return c;
  }
  // The older layout without the date.
  kqrew(inun, errmes);
  // After the rewind the tag record has to be read again to reach the data record. This overwrites
  // first, which tag still points into, so tag must not be used from here on.
  ios = fio::read_record_into(inun, first);
  if (ios != 0) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(first), 4) != "CREI") {
    stop_with("RCREPW", "E-Expected CREI", termination::prog_err_id, errmes);
    return std::nullopt;
  }
  ios = fio::read_record(inun, rec);
  // A short record can be read without an error status, so its length is turned into one. A
  // 144-byte record (4 + 2 * 70) passes, while one of 100 bytes is reported.
  if (ios == 0 && rec.size() < 144) ios = fio::iostat_short_record;
  if (ios != 0) {
    read_error_report(ftype, ios, errmes);
    return std::nullopt;
  }
  take(false);
  return c;
}

// The lines of a "formatted" file; nullopt when it has none.
std::optional<Creation> read_formatted(std::int32_t inun, std::string_view ftype, ErrorText& errmes) {
  Creation c;
  FixedText<4> tag;
  // A failed read or another first line means no creation information; once the tag is there, a
  // missing line is an error.
  if (fio::read_line(inun, text_out(tag)) != 0 || tag != "CREI") return std::nullopt;
  for (Text70* t : {&c.program, &c.release}) {
    const int ios = fio::read_line(inun, text_out(*t));
    if (ios != 0) {
      read_error_report(ftype, ios, errmes);
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace

// Picks the reader by file kind, then separates three outcomes: an error, nothing found, and data
// to print. Print files can be written by wrcref but are refused here.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, ErrorText& errmes) {
  const Kind kind = kind_of(ftype);
  if (kind == Kind::print)
    return stop_with("RCREPW", "E-Print file creation read error", termination::prog_err_id, errmes);
  if (kind == Kind::other)
    return stop_with("RCREPW", std::string("E-UNEXPECTED FILE TYPE ") + std::string(ftype), termination::user_err_id,
                     errmes);
  // The routine's own problems, apart from a text the caller's buffer may hold already.
  ErrorText local;
  kqrew(inun, local);
  std::optional<Creation> found;
  if (kind == Kind::header) {
    Creation c;
    // Without write nothing is looked up, and no_creation then merely rewinds.
    if (write && read_creation_headers(inun, c, local)) found = c;
  } else if (kind == Kind::unformatted) {
    found = read_unformatted(inun, ftype, write, local);
  } else {
    found = read_formatted(inun, ftype, local);
  }
  // The readers return nullopt both for a failure and for a file without records, so the error
  // text has to be examined before found.
  if (is_error(local)) {
    errmes = local;
    return;
  }
  if (!found) return no_creation(inun, write, outun, local);
  if (write) print_creation(inun, *found, outun, local);
  kqrew(inun, local);
}

void wrtmdt(std::int32_t outun, std::string_view filtyp, std::string_view tmdate, std::string_view header,
            std::string_view lname, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRTMDT");
  if (tmdate.size() != 40) return stop_with("WRTMDT", "E-Unexpected TMDATE length", termination::prog_err_id, errmes);
  // Trailing blanks are dropped but letter case counts, unlike in kind_of: "Formatted" ends at the
  // stop below.
  const std::string_view type = trim_right(filtyp);
  if (type == "unformatted") {
    const FixedText<40> stamp(tmdate);
    // Header names starting with XX in either case, such as "xxab", are written without the log
    // line. The size test protects the two index accesses.
    const bool housekeeping = header.size() >= 2 && std::toupper(static_cast<unsigned char>(header[0])) == 'X' &&
                              std::toupper(static_cast<unsigned char>(header[1])) == 'X';
    if (housekeeping) kqbas1_variables::putcv_write_log_report = false;
    putcv(outun, header, std::span<const FixedText<40>>(&stamp, 1), 1, 1, 1, 40, lname, errmes);
    kqbas1_variables::putcv_write_log_report = true;
    return;
  }
  if (type == "formatted") {
    // The stamp must directly follow its header line, because rdtmdt takes the line after the
    // match.
    for (std::string_view line : {header, tmdate}) {
      const int ios = fio::write_line(outun, line);
      if (ios != 0) return records_4b::stop_write("WRTMDT", outun, ios, errmes);
    }
    return;
  }
  stop_with("WRTMDT", "E-Unexpected FILTYP", termination::prog_err_id, errmes);
}

void rdtmdt(std::int32_t rdunit, std::string_view filtyp, std::string_view header, bool& found,
            std::span<char> tmdate, std::span<char> lname, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDTMDT");
  // The placeholders are set before any check, so every exit without a stamp leaves them in place.
  // The formatted branch has no long name to read, so lname stays "?" there even when the stamp is
  // found.
  assign_text(tmdate, "??");
  assign_text(lname, "?");
  if (tmdate.size() != 40) return stop_with("RDTMDT", "E-Unexpected TMDATE length", termination::prog_err_id, errmes);
  const std::string_view type = trim_right(filtyp);
  if (type == "unformatted") {
    found = har_files::file_has_header(rdunit, trim_right(header));
    if (!found) return;
    FixedText<40> stamp;
    getcvc(rdunit, header, std::span<FixedText<40>>(&stamp, 1), 1, 1, 1, 40, lname, errmes);
    assign_text(tmdate, stamp.view());
    return;
  }
  if (type != "formatted") return stop_with("RDTMDT", "E-Unexpected FILTYP", termination::prog_err_id, errmes);
  kqrew(rdunit, errmes);
  // The header, counted with its trailing blanks, must be shorter than the 80-character line
  // buffer: 79 is accepted, 80 stops.
  if (header.size() >= 80) return stop_with("RDTMDT", "E-TEMPLN too short", termination::prog_err_id, errmes);
  found = false;
  FixedText<80> line;
  for (;;) {
    const int ios = fio::read_line(rdunit, text_out(line));
    // Reaching the end is the normal answer for a file without this stamp, so no error is raised.
    if (ios == fio::iostat_end) return;
    if (ios != 0) return records_4b::stop_read("RDTMDT", rdunit, ios, errmes);
    // The whole trimmed line must equal the header, not just begin with it, and the first such
    // line wins.
    if (line.trimmed() == trim_right(header)) break;
  }
  // Records that the header line was there, and stays true if reading the stamp line after it
  // fails.
  found = true;
  const int ios = fio::read_line(rdunit, tmdate);
  if (ios != 0) records_4b::stop_read("RDTMDT", rdunit, ios, errmes);
}

void kqwpri(std::int32_t thisunit, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQWPRI");
  std::int32_t values[2] = {0, kqruni::kqrcni[14]};
  // Has to run before putiv, which would otherwise write the initial 0 as the program version.
  kqpvi(values[0]);
  putiv(thisunit, "XXPR", values, 2, 1, 2, 1, "Program and KESTRAL Release version integers", errmes);
}

// The error text parameter is unnamed and unused, so the caller's buffer is left as it was.
void kqtrhd(std::string_view header, std::int32_t inun, std::int32_t outun, ErrorText&) {
  kq_callinfo::Frame frame("KQTRHD");
  read_header_methods::transfer_header(header, inun, outun);
}
