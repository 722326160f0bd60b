// The reader of the installed manual index KQMANUAL.HTM: its topic block, between the lines that
// hold "BeginHelpIDs" and "EndHelpIDs", copied into the installed table.
#include "manual/kqmanref.hpp"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_output.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/m_str.hpp"

namespace kqmanref {
namespace {

// Block layout, columns 1-based:
//   count line  1-4 N (i4), 7-14 date YYYYMMDD (i8), 17-18, 21-22, 25-26 the declared field widths (i2)
//   row line    1-20 topic id, 21-32 section number, 33-102 title; at least 33 characters without
//               trailing blanks; what follows column 102 is ignored
constexpr std::size_t strt1col = 1, end1col = 20, strt2col = 21, end2col = 32, strt3col = 33, end3col = 102;

// Lines of the file, each cut or blank-padded to 200 characters. A line ends at a line feed, a
// carriage return, or both; the record layer splits at line feeds and drops a carriage return
// before one, so a carriage return inside a record ends a line here.
class LineReader {
 public:
  explicit LineReader(std::int32_t unit) : unit_(unit) {}
  // 0 a line, fio::iostat_end at the end of the file, another status on an error.
  int next(std::string& line) {
    if (pending_.empty()) {
      std::string record;
      const int status = fio::read_line(unit_, record);
      if (status != 0) return status;
      std::size_t start = 0;
      for (std::size_t k = 0; k <= record.size(); ++k) {
        if (k == record.size() || record[k] == '\r') {
          pending_.push_back(record.substr(start, k - start));
          start = k + 1;
          if (k + 1 == record.size()) break;  // a carriage return that ends the record ends one line
        }
      }
    }
    line = pending_.front();
    pending_.pop_front();
    line.resize(maxlinelenkqhtmmanfile, ' ');
    return 0;
  }

 private:
  std::int32_t unit_;
  std::deque<std::string> pending_;
};

// One integer field of formatted input: blanks ignored, all blank reads 0, one leading sign.
bool read_int_field(std::string_view f, std::int64_t& value) {
  value = 0;
  bool negative = false, digits = false, sign_seen = false;
  for (const char c : f) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !sign_seen && !digits) {
      sign_seen = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  return true;
}

bool read_count_line(std::string_view line) {
  struct FieldAt {
    std::size_t from, width;
    std::int32_t* into;
  };
  const FieldAt fields[] = {{1, 4, &htm_nmanref},
                            {7, 8, &htm_manref_creation_date},
                            {17, 2, &htm_manref_id_fwidth},
                            {21, 2, &htm_manref_sectionno_fwidth},
                            {25, 2, &htm_manref_text_fwidth}};
  for (const FieldAt& f : fields) {
    std::int64_t v = 0;
    if (!read_int_field(line.substr(f.from - 1, f.width), v)) return false;
    *f.into = static_cast<std::int32_t>(v);
  }
  return true;
}

bool holds(std::string_view line, std::string_view marker) { return line.find(marker) != std::string_view::npos; }

// A date that kqmrcdps can print: eight digits with a month from 01 to 12.
bool printable_date(std::int32_t date) {
  const std::int32_t month = date / 100 % 100;
  return date >= 10000000 && date <= 99999999 && month >= 1 && month <= 12;
}

void write_corrupt_file_message() {
  kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char(
                                     "\\\\n %%WARNING. Corrupt KQMANUAL.HTM file. An error occurred reading"));
  const std::string_view name =
      fullnamekqhtmmanfile.view().substr(0, static_cast<std::size_t>(std::max(lenfullnamekqhtm, 1)));
  kq_output::kq_to_out_1(
      't', 0,
      m_str::str_from_line_char(cat_text("    ", name, ".  To fix this please re-install the manual using the ",
                                         manual_installer_name, " install\\\\n",
                                         "  program. You can download the KESTRAL manual from\\\\n", "    ",
                                         manual_download_address, ".\\\\n")));
}

// The package directory: KQDIR, read once per run; blank when it is unset.
std::string package_directory(ErrorText& errmes) {
  if (!kqbas1_variables::envvaluekqdirknown) {
    FixedText<512> env;
    std::int32_t lenv = 0;
    getkqdir(std::span<char>(env.data(), env.size()), lenv, errmes);
  }
  return std::string(kqbas1_variables::envvaluekqdirasstring.trimmed());
}

// The second place looked at: the folder of the running program (there is no fixed drive folder
// on Linux); empty when the program's path is not known.
std::string program_directory() {
  const std::optional<std::string> program = platform::program_path();
  if (!program) return "";
  return std::filesystem::path(*program).parent_path().string();
}

}  // namespace

void kqreadhtmmanrefs(bool& readok, ErrorText& errmes) {
  readok = false;
  std::int32_t unit = 0;
  kquni2("new", unit, "MREFUN", errmes);
  bool opened = false;
  for (int trycount = 1; trycount <= 2 && !opened; ++trycount) {
    const std::string directory = trycount == 1 ? package_directory(errmes) : program_directory();
    // A location that is not known, or blank, is none; so is one whose name with the index's is no
    // full name (too long: forming it would end the run).
    if (directory.empty() || !full_path_name_or_nothing(directory, kqhtmmanfile)) continue;
    kqflfn(directory, kqhtmmanfile, std::span<char>(fullnamekqhtmmanfile.data(), fullnamekqhtmmanfile.size()), errmes);
    bool knowresult = false, exists = false;
    kqjobs::kqfileexists(fullnamekqhtmmanfile.trimmed(), knowresult, exists, errmes);
    if (!(knowresult && exists)) continue;
    std::int32_t acrecl = 0;
    bool openok = false;
    opseq(unit, fullnamekqhtmmanfile.trimmed(), "old", "formatted", 0, acrecl, openok, errmes);
    opened = openok;
  }
  if (!opened) {
    kqunit("end", unit, errmes);
    return;
  }
  lenfullnamekqhtm = static_cast<std::int32_t>(std::max<std::size_t>(fullnamekqhtmmanfile.len_trim(), 1));

  LineReader reader(unit);
  std::string line;
  // The index only adds to the built-in table, so whatever is wrong with it (a read error, the end of
  // the file where a line must stand, a count line that does not read, a date that cannot be printed)
  // makes it a corrupt index: the warning, and the references from the built-in table. Ending the run
  // there would end a run that goes on without the index, at its first reference.
  bool corrupt = false;
  for (;;) {  // the start marker
    if (reader.next(line) != 0) {
      corrupt = true;
      break;
    }
    if (holds(line, "BeginHelpIDs")) break;
  }
  if (!corrupt) {
    corrupt = reader.next(line) != 0 || !read_count_line(line) || htm_nmanref > mmnmanref ||
              !printable_date(htm_manref_creation_date);
  }
  for (std::int32_t i = 1; !corrupt && i <= htm_nmanref; ++i) {
    if (reader.next(line) != 0) {
      corrupt = true;
    } else if (len_trim(line) < minrefreadlen) {
      corrupt = true;
    } else {
      assign_text(htm_manref_id.row_span(i), std::string_view(line).substr(strt1col - 1, end1col - strt1col + 1));
      assign_text(htm_manref_sectionno.row_span(i), std::string_view(line).substr(strt2col - 1, end2col - strt2col + 1));
      assign_text(htm_manref_text.row_span(i), std::string_view(line).substr(strt3col - 1, end3col - strt3col + 1));
    }
  }
  if (!corrupt) corrupt = reader.next(line) != 0 || !holds(line, "EndHelpIDs");
  if (corrupt) write_corrupt_file_message();
  readok = !corrupt;
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

}  // namespace kqmanref
