// kqdt4b: the lines of a text carried between text, direct-access, "4b" and header array files.
#include "har/text_lines.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/hooks.hpp"
#include "har/record_stream.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

// Copies a text, line by line, between four kinds of file, with one entry routine that checks the
// action and hands over to one of four workers. Writing from a text or direct-access file takes
// two passes, because the line count and the longest line are stored ahead of the lines. Reading
// goes the other way: the counts come first, are tested against the limits here, and then drive
// the loop. Failures travel in errmes, which the workers test after the steps that can set it.
// Lines pass through a blank-filled buffer of 512 characters.
constexpr std::string_view routine = "KQDT4B";
constexpr std::size_t mmline = 512;
constexpr std::string_view fill4 = "    ";
using WorkLine = FixedText<1024>;

void internal_stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Used only when a header array file is written; the "4b" form stores no long name.
std::string_view long_name(std::string_view header) {
  if (header == "JQFL") return "Lines of the MORVA Input file";
  if (header == "CMDF") return "Lines of the Command file";
  if (header == "STFL") return "Lines of the STI file used to run MORVA";
  return "[Written by KQDT4B]";
}

// A line without trailing blanks, at least one character.
std::string_view written_line(std::string_view line) {
  const std::string_view t = trim_right(line);
  return t.empty() ? line.substr(0, 1) : t;
}

// The source of a "t" or "d" text, line by line into a 512-character buffer.
struct LineSource {
  bool text;  // "t", else "d"
  std::int32_t unit;
  std::int32_t lldaf;
  // Reads line i into buf; false at the end of a text file (eof_is_error: stops there instead).
  bool read(std::int32_t i, std::string& buf, bool eof_is_error, ErrorText& errmes) {
    // Blanking the whole buffer first keeps text of the previous line out of this one, so that the
    // length measured in write_text belongs to this line alone.
    buf.assign(mmline, ' ');
    if (!text) {
      // The span is lldaf characters of a 512-character buffer. kqdt4b refuses a larger lldaf for
      // the direct-access actions before any line is read.
      har_hooks::jqgtrc(unit, i, std::span<char>(buf.data(), static_cast<std::size_t>(lldaf)), errmes);
      return !is_error(errmes);
    }
    const int ios = fio::read_line(unit, std::span<char>(buf.data(), buf.size()));
    // In the first pass the end of the file is how the line count is found. In the second pass it
    // means fewer lines than were counted, and falls through to the read stop.
    if (ios == fio::iostat_end && !eof_is_error) return false;
    if (ios != 0) {
      records_4b::stop_read(routine, unit, ios, errmes);
      return false;
    }
    return true;
  }
};

// Where the lines go: a text file or a direct-access file.
void put_line(bool text, std::int32_t unit, std::int32_t i, std::int32_t lldaf, std::string_view line,
              ErrorText& errmes) {
  // A direct-access record gets its trailing blanks up to lldaf, while a text file gets the
  // trimmed line.
  if (!text) return har_hooks::jqptrc(unit, i, line.substr(0, static_cast<std::size_t>(lldaf)), errmes);
  const int ios = fio::write_line(unit, written_line(line));
  if (ios != 0) records_4b::stop_write(routine, unit, ios, errmes);
}

void write_record(std::int32_t unit, const std::vector<std::byte>& rec, ErrorText& errmes) {
  const int ios = fio::write_record(unit, rec);
  if (ios != 0) records_4b::stop_write(routine, unit, ios, errmes);
}

// Twelve bytes: the fill at 0, totlin at 4 and maxl at 8. read_counts takes the two numbers from
// these same offsets.
std::vector<std::byte> count_record(std::int32_t totlin, std::int32_t maxl) {
  std::vector<std::byte> rec;
  har_io::put_text(rec, fill4);
  har_io::put_le<std::int32_t>(rec, totlin);
  har_io::put_le<std::int32_t>(rec, maxl);
  return rec;
}

// Every line record of a text has the same size, 4 + maxl bytes. With maxl 5, "ab" is stored as
// the fill, "ab" and three blanks, 9 bytes in all; read_4b_line refuses anything shorter.
std::vector<std::byte> line_record(std::string_view line, std::int32_t maxl) {
  std::vector<std::byte> rec;
  har_io::put_text(rec, fill4);
  std::string l(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(maxl))));
  l.resize(static_cast<std::size_t>(maxl), ' ');
  har_io::put_text(rec, l);
  return rec;
}

// After the name record of a "4b" text: TOTLIN and MAXL, checked against the record and the line limit.
bool read_counts(std::int32_t unit, std::int32_t& totlin, std::int32_t& maxl, ErrorText& errmes) {
  std::vector<std::byte> rec;
  int ios = fio::read_record(unit, rec);
  // A record that was read but is too short is treated like a failed read, before the numbers at
  // offsets 4 and 8 are touched.
  if (ios == 0 && rec.size() < 12) ios = fio::iostat_short_record;
  if (ios != 0) {
    records_4b::stop_read(routine, unit, ios, errmes);
    return false;
  }
  totlin = har_io::get_le<std::int32_t>(rec, 4);
  // The value is passed on as found. Each caller must compare it with mmline before the first call
  // of read_4b_line.
  maxl = har_io::get_le<std::int32_t>(rec, 8);
  return true;
}

// One line record of a "4b" text into buf (MAXL characters after the fill, which is not compared).
bool read_4b_line(std::int32_t unit, std::int32_t maxl, std::string& buf, ErrorText& errmes) {
  std::vector<std::byte> rec;
  int ios = fio::read_record(unit, rec);
  const std::size_t want = 4 + static_cast<std::size_t>(std::max(maxl, 0));
  if (ios == 0 && rec.size() < want) ios = fio::iostat_short_record;
  if (ios != 0) {
    records_4b::stop_read(routine, unit, ios, errmes);
    return false;
  }
  buf.assign(mmline, ' ');
  // The copy stays inside buf because maxl is at most 512 by now, and inside rec because of the
  // size test above.
  std::memcpy(buf.data(), rec.data() + 4, want - 4);
  return true;
}

// "t" or "d" to "4b" or "ha".
void write_text(const std::string& action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
                std::string_view header, std::int32_t& totlin, ErrorText& errmes) {
  LineSource src{action[0] == 't', drtun, lldaf};
  const bool to4b = action.substr(3) == "4b";
  // The text file is read from its beginning wherever the caller left it.
  if (src.text) {
    kqrew(drtun, errmes);
    if (is_error(errmes)) return;
  }
  // Starting at 1 gives a text of blank lines the length 1, since putcv does not accept strings of
  // length 0.
  std::int32_t maxl = 1;
  std::string buf;
  // Pass 1: the number of lines (text files) and the longest line.
  std::int32_t n = 0;
  // A text file is read until it ends, marked by -1. For a direct-access file the caller's totlin
  // says how many records to read, and a negative one counts as 0.
  const std::int32_t wanted = src.text ? -1 : std::max(totlin, 0);
  while (wanted < 0 || n < wanted) {
    if (!src.read(n + 1, buf, false, errmes)) break;
    ++n;
    maxl = std::max(maxl, static_cast<std::int32_t>(len_trim(buf)));
  }
  // The loop above breaks both at the normal end of the text and on a failed read; errmes tells
  // the two apart.
  if (is_error(errmes)) return;
  if (src.text) {
    totlin = n;
    kqrew(drtun, errmes);
  }
  const std::int32_t lines = n;
  std::vector<WorkLine> work;
  // The count record goes ahead of the lines, so both numbers must be final here. The lines "agr",
  // a blank one and "svc12" give 3 lines and maxl 5.
  if (to4b) {
    records_4b::write_text_record(routine, unfun, header, errmes);
    if (is_error(errmes)) return;
    write_record(unfun, count_record(lines, maxl), errmes);
  } else {
    // One entry is kept even for a text without lines, so putcv gets an array of size 1 and a
    // count of 0.
    work.resize(static_cast<std::size_t>(std::max(lines, 1)));
  }
  if (is_error(errmes)) return;
  // Pass 2: the lines themselves.
  for (std::int32_t i = 1; i <= lines; ++i) {
    if (!src.read(i, buf, true, errmes)) return;
    if (to4b) {
      write_record(unfun, line_record(buf, maxl), errmes);
      if (is_error(errmes)) return;
    } else {
      work[static_cast<std::size_t>(i - 1)] = std::string_view(buf).substr(0, static_cast<std::size_t>(maxl));
    }
  }
  // The second pass leaves the text file at its end, so it is rewound again for whoever reads it
  // next.
  if (src.text) kqrew(drtun, errmes);
  if (!to4b)
    putcv(unfun, header, std::span<const WorkLine>(work), static_cast<std::int32_t>(work.size()), 1, lines, maxl,
          long_name(header), errmes);
}

// "4b" to "t" or "d".
void read_4b_text(bool totext, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf, std::string_view header,
                  bool& headfd, std::int32_t& totlin, ErrorText& errmes) {
  psfils(unfun, header, text_out(kqbas1_variables::tfilpb), headfd, errmes);
  // A header that is not there is no error here: headfd tells the caller, and totlin keeps its old
  // value.
  if (!headfd || is_error(errmes)) return;
  std::int32_t maxl = 0;
  if (!read_counts(unfun, totlin, maxl, errmes)) return;
  // A direct-access record narrower than the longest line would lose text, so the copy stops
  // before the first line is put.
  if (!totext && lldaf < maxl) return internal_stop("E-LLDAF,MAXL problem", errmes);
  if (maxl > static_cast<std::int32_t>(mmline)) return internal_stop("E-MMLINE is too small", errmes);
  std::string buf;
  for (std::int32_t i = 1; i <= totlin; ++i) {
    if (!read_4b_line(unfun, maxl, buf, errmes)) return;
    put_line(totext, drtun, i, lldaf, buf, errmes);
    if (is_error(errmes)) return;
  }
}

// "ha" to "t" or "d".
void read_ha_text(bool totext, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf, std::string_view header,
                  bool& headfd, std::int32_t& totlin, ErrorText& errmes) {
  headfd = har_files::file_has_header(unfun, header);
  if (!headfd) return;
  // The line count is needed before the strings are read, because it sizes the array that getcvn
  // fills.
  hahmd1(unfun, header, totlin, errmes);
  if (is_error(errmes)) return;
  // The line count sizes the work lines: no more lines than the file has bytes.
  if (!file_counts::fits_file(routine, "Header Array file", unfun, header, totlin, 1, errmes)) return;
  std::vector<WorkLine> work(static_cast<std::size_t>(std::max(totlin, 1)));
  std::int32_t nsread = 0, chlread = 0;
  FixedText<70> lname;
  getcvn(unfun, header, std::span<WorkLine>(work), static_cast<std::int32_t>(work.size()), 1, nsread, chlread,
         text_out(lname), errmes);
  if (is_error(errmes)) return;
  // The count comes from two separate calls, and the loop below relies on the two being the same.
  if (nsread != totlin) return internal_stop("E-NSRead problem", errmes);
  if (!totext && lldaf < chlread) return internal_stop("E-ChLRead is too large", errmes);
  for (std::int32_t i = 1; i <= totlin; ++i) {
    const std::string_view line = work[static_cast<std::size_t>(i - 1)].view().substr(0, mmline);
    put_line(totext, drtun, i, lldaf, line, errmes);
    if (is_error(errmes)) return;
  }
}

// "4b" to "4b".
void copy_4b_text(std::int32_t drtun, std::int32_t unfun, std::string_view header, bool& headfd,
                  std::int32_t& totlin, ErrorText& errmes) {
  // Only the source is rewound. The target is left where it stands, so the text is added at that
  // point.
  kqrew(drtun, errmes);
  psfils(drtun, header, text_out(kqbas1_variables::tfilpb), headfd, errmes);
  if (!headfd || is_error(errmes)) return;
  std::int32_t maxl = 0;
  // The counts are read and tested before the name record goes out, so a refused source leaves
  // nothing in the target.
  if (!read_counts(drtun, totlin, maxl, errmes)) return;
  if (maxl > static_cast<std::int32_t>(mmline)) return internal_stop("E-MMLINE is too small", errmes);
  records_4b::write_text_record(routine, unfun, header, errmes);
  if (is_error(errmes)) return;
  write_record(unfun, count_record(totlin, maxl), errmes);
  std::string buf;
  for (std::int32_t i = 1; i <= totlin && !is_error(errmes); ++i) {
    if (!read_4b_line(drtun, maxl, buf, errmes)) return;
    // The line is stored again with the source's maxl, which matches the count record already
    // written.
    write_record(unfun, line_record(buf, maxl), errmes);
  }
}

}  // namespace

void kqdt4b(std::string_view action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
            std::string_view header, bool& headfd, std::int32_t& totlin, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDT4B");
  const std::string act(trim_right(action));
  static constexpr std::string_view actions[] = {"tto4b", "ttoha", "dto4b", "dtoha", "4btot",
                                                 "4btod", "hatot", "hatod", "4bto4b"};
  // An accepted action is never empty, and its first and last characters are enough to tell the
  // cases below apart.
  if (std::find(std::begin(actions), std::end(actions), act) == std::end(actions))
    return internal_stop(std::string("E-Unexpected ACTION: ") + std::string(action), errmes);
  const bool has_d = act.front() == 'd' || act.back() == 'd';
  if (has_d && lldaf > static_cast<std::int32_t>(mmline)) return internal_stop("E-MMLINE is too small", errmes);
  if (header.size() != 4) return internal_stop("E-HEADER problem", errmes);
  if (act == "4bto4b") return copy_4b_text(drtun, unfun, header, headfd, totlin, errmes);
  if (act.starts_with("4b")) return read_4b_text(act.back() == 't', drtun, unfun, lldaf, header, headfd, totlin, errmes);
  if (act.starts_with("ha")) return read_ha_text(act.back() == 't', drtun, unfun, lldaf, header, headfd, totlin, errmes);
  // What is left are the four actions that start from a text or direct-access file. They do not
  // set headfd.
  write_text(act, drtun, unfun, lldaf, header, totlin, errmes);
}
