// Header positioning on sequential binary files and the write-type and blank-count records.
#include "har/header_position.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/record_stream.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

constexpr std::string_view fill4 = "    ";
constexpr std::string_view wt_longname = "How this file is written - ha or 4b";
constexpr std::string_view nb_longname = "How many blanks before each non-header record on this file";

void stop_with(std::string_view routine, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

void put_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? text[k] : ' ';
}

}  // namespace

void psfils(std::int32_t unit, std::string_view chr, std::span<char> tempch, bool& succes, ErrorText& errmes) {
  if (chr.size() != tempch.size())
    return stop_with("PSFILS", "CHAR and TMPCH not the same length", termination::prog_err_id, errmes);
  int ntimes = 1;
  std::vector<std::byte> head(tempch.size());
  for (;;) {
    const int ios = fio::read_record_into(unit, head);
    if (ios == fio::iostat_end) {
      kqrew(unit, errmes);
      if (ntimes == 1) {
        ntimes = 2;
        continue;
      }
      succes = false;
      return;
    }
    if (ios != 0) {
      kq_output::kq_to_out('t', 0, (std::string("Header is: ") + std::string(chr)).substr(0, 80));
      return records_4b::stop_read("PSFILS", unit, ios, errmes);
    }
    std::memcpy(tempch.data(), head.data(), head.size());
    if (std::string_view(tempch.data(), tempch.size()) == chr) {
      succes = true;
      return;
    }
  }
}

void posfil(std::int32_t unit, std::string_view chr, std::span<char> tempch, ErrorText& errmes) {
  kq_callinfo::Frame frame("POSFIL");
  bool found = false;
  psfils(unit, chr, tempch, found, errmes);
  if (found || is_error(errmes)) return;
  kq_output::kq_to_out('t', 0, " %% While searching unit number ", decimal_text(unit),
                       ",\\\\n  unable to find header '", trim_right(chr), "'.");
  kqtun(unit);
  stop_with("POSFIL", std::string("E-Header \"") + std::string(chr) + "\" not found",
            termination::user_err_id, errmes);
}

// ---- the write type ------------------------------------------------------------------------------

namespace {

// The records of a file from its start, on a stream unit (explicit byte counts) or a sequential one.
class RecordWalk {
 public:
  RecordWalk(std::int32_t unit, ErrorText& errmes) : unit_(unit), errmes_(errmes) {
    stream_ = fio::inquire_unit(unit).access == "STREAM";
  }
  bool stream() const { return stream_; }
  std::int64_t position() const { return ipos_; }
  // The next record's content; false at the end of the file (or after a stop, errmes set).
  bool next(std::vector<std::byte>& content) {
    if (!stream_) {
      const int ios = fio::read_record(unit_, content);
      if (ios == fio::iostat_end) return false;
      if (ios != 0) return fail(ios);
      return true;
    }
    std::byte len[4];
    int ios = fio::read_stream(unit_, ipos_, len);
    if (ios == fio::iostat_end) return false;
    if (ios != 0) return fail(ios);
    std::int32_t lead = 0, trail = 0;
    std::memcpy(&lead, len, 4);
    if (lead < 0) return mismatch();
    ios = fio::read_stream(unit_, ipos_ + lead + 4, len);
    if (ios == fio::iostat_end) return false;
    if (ios != 0) return fail(ios);
    std::memcpy(&trail, len, 4);
    if (lead != trail) return mismatch();
    content.resize(static_cast<std::size_t>(lead));
    ios = fio::read_stream(unit_, ipos_ + 4, content);
    if (ios != 0) return fail(ios);
    ipos_ += std::int64_t{lead} + 8;
    return true;
  }
 private:
  bool fail(int ios) {
    records_4b::stop_read("KQFLWT", unit_, ios, errmes_);
    return false;
  }
  // The byte counts round a record are the file's: a leading count that is negative (no record the
  // write type is looked for in is split) or differs from the trailing one is a damaged file.
  bool mismatch() {
    stop_with("KQFLWT", "Mismatch in records length", termination::user_err_id, errmes_);
    return false;
  }
  std::int32_t unit_;
  ErrorText& errmes_;
  bool stream_ = false;
  std::int64_t ipos_ = 1;
};

// The value of a version-3 "XXWT" header, read through the engine's index of the file (made for
// the purpose and dropped again when the unit had none).
void read_v3_value(std::int32_t unit, FixedText<2>& value, ErrorText& errmes) {
  const bool indexed = har_files::index && har_files::index->haskey(m_str::str_from_int(unit));
  if (!indexed) {
    kqrew(unit, errmes);
    read_header_methods::create_har_file_index(unit);
  }
  std::int32_t nsread = 0, chl = 0;
  FixedText<70> lname;
  getcvn(unit, "XXWT", TextArraySpan(value.data(), value.size(), 1), 1, 1, nsread, chl, text_out(lname), errmes);
  if (!indexed) har_files::remove_har_file_index(unit);
}

// The value that follows the name record "XXWT"; false after a stop.
bool read_value(RecordWalk& walk, std::int32_t unit, FixedText<2>& value, ErrorText& errmes) {
  std::vector<std::byte> rec;
  if (!walk.next(rec)) {
    if (!is_error(errmes)) records_4b::stop_read("KQFLWT", unit, fio::iostat_end, errmes);
    return false;
  }
  // A header array header: [fill][type ch2][storage ch4][long name ch70][ndim][dims].
  const std::string_view type = rec.size() >= 6 ? har_io::text_at(rec, 4, 2) : std::string_view();
  const bool v1_shape = walk.stream() ? rec.size() == 92 : rec.size() >= 92;
  // The "4b" layout: one character record [fill][KREC 1][TOTAL 1][NHERE 1][the value]. Its counts
  // are the file's: other counts there mean a damaged file.
  if (!v1_shape && type != "V3" && type != "V4" && rec.size() > 16 && har_io::text_at(rec, 0, 4) == fill4) {
    const file_counts::FileSource from{"KQFLWT", "\"4b\" file", unit};
    for (const auto& [name, at] : {std::pair{"KREC", 4}, std::pair{"NTOT", 8}, std::pair{"NHERE", 12}})
      if (!file_counts::FileCount::read(name, rec, at).equal_to(from, 1, errmes)) return false;
    value = har_io::text_at(rec, 16, rec.size() - 16);
    return true;
  }
  if (type == "V3" || type == "V4") {
    if (!walk.stream()) {
      stop_with("KQFLWT", "E-Version-3 XXWT header needs stream access", termination::prog_err_id, errmes);
      return false;
    }
    read_v3_value(unit, value, errmes);
    return !is_error(errmes);
  }
  // Neither layout: the record after the name is not the write type's.
  if (!v1_shape) {
    file_counts::refuse({"KQFLWT", "Header Array file", unit}, "record after the name", "XXWT",
                        std::to_string(rec.size()) + " bytes long", "it must be the value or its descriptor", errmes);
    return false;
  }
  // The string length is the file's: it sizes the value read.
  const auto length = file_counts::FilePos("XXWT", har_io::get_le<std::int32_t>(rec, 88))
                          .within({"KQFLWT", "Header Array file", unit}, 1, 1024, errmes);
  if (!length) return false;
  const std::int32_t strlen = *length;
  std::int32_t total = 0;
  FixedText<4>& tfilpb = kqbas1_variables::tfilpb;
  if (walk.stream()) {
    // The data records follow the descriptor: the unit goes to the end of its trailing count.
    std::byte trail[4];
    fio::read_stream(unit, walk.position() - 4, trail);
    xmrcbd(unit, 1, std::nullopt, TextArraySpan(value.data(), value.size(), 1), 1, strlen, total, fill4, text_out(tfilpb),
           errmes);
  } else {
    std::string buf(static_cast<std::size_t>(strlen), ' ');
    r1c1bd(unit, 1, std::nullopt, TextArraySpan(buf.data(), buf.size(), 1), 1, total, fill4, text_out(tfilpb), errmes);
    value = buf;
  }
  return !is_error(errmes);
}

void write_type(std::int32_t unit, std::span<char> thisfilewritetype, ErrorText& errmes) {
  FixedText<2> type(std::string_view(thisfilewritetype.data(), std::min<std::size_t>(2, thisfilewritetype.size())));
  kqbas1_variables::putcv_write_log_report = false;
  if (type != kqbas1_variables::kq4bwritetype) {
    putcv(unit, "XXWT", TextArrayView(type.data(), type.size(), 1), 1, 1, 1, 2, wt_longname, errmes);
  } else {
    records_4b::write_text_record("KQFLWT", unit, "XXWT", errmes);
    std::int32_t mrecl = 0;
    kqbnf1("mmrlch", mrecl, errmes);
    wr1c1b(unit, 1, TextArrayView(type.data(), type.size(), 1), 1, 1, mrecl, fill4, errmes);
  }
  kqbas1_variables::putcv_write_log_report = true;
  if (is_error(errmes)) return;
  if (type != kqbas1_variables::kqhawritetype && type != kqbas1_variables::kq4bwritetype)
    stop_with("KQFLWT", std::string("E-Unexpected WriteType:") + type.str(), termination::prog_err_id, errmes);
}

void read_type(std::int32_t unit, std::span<char> thisfilewritetype, ErrorText& errmes) {
  kqrew(unit, errmes);
  RecordWalk walk(unit, errmes);
  FixedText<2> value(kqbas1_variables::kq4bwritetype);
  std::int32_t numheadread = 0;
  std::vector<std::byte> rec;
  while (walk.next(rec)) {
    const std::string first(reinterpret_cast<const char*>(rec.data()), std::min<std::size_t>(4, rec.size()));
    if (trim_right(first).empty()) continue;
    ++numheadread;
    if (FixedText<4>(first) == "XXWT" && first.size() == 4) {
      if (!read_value(walk, unit, value, errmes)) return;
      break;
    }
    if (numheadread > 5) break;
  }
  if (is_error(errmes)) return;
  // The write type is the file's own record: another value means a damaged file.
  if (value != kqbas1_variables::kqhawritetype && value != kqbas1_variables::kq4bwritetype)
    return file_counts::refuse({"KQFLWT", "Header Array file", unit}, "write type", "XXWT", value.str(),
                               "it must be \"ha\" or \"4b\"", errmes);
  kqrew(unit, errmes);
  put_padded(thisfilewritetype, value.view());
}

}  // namespace

void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQFLWT");
  const std::string_view act = trim_right(action);
  // The routine's own problems, apart from a text the caller's buffer may hold already.
  ErrorText local;
  if (act == "wr") write_type(thisunit, thisfilewritetype, local);
  if (act == "rd") read_type(thisunit, thisfilewritetype, local);
  if (is_error(local)) errmes = local;
  if (act == "wr" || act == "rd") return;
  stop_with("KQFLWT", std::string("E-Unexpected ACTION:") + std::string(action), termination::prog_err_id, errmes);
}

void kqflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQFLNB");
  const std::string_view act = trim_right(action);
  if (act != "wr" && act != "rd")
    return stop_with("KQFLNB", std::string("E-Unexpected ACTION:") + std::string(action), termination::prog_err_id,
                     errmes);
  const bool ishafile = kqbas1_procedures::getkqishafile(thisunit);
  std::int32_t value[1] = {numberofblanks};
  FixedText<70> lname;
  if (act == "wr") {
    if (ishafile) return putiv(thisunit, "XXNB", value, 1, 1, 1, 1, nb_longname, errmes);
    // A "4b" file: the name record and one integer record.
    records_4b::write_text_record("KQFLNB", thisunit, "XXNB", errmes);
    std::int32_t mrecl = 0;
    kqbnf1("mmrli", mrecl, errmes);
    return wr1i1b(thisunit, 1, value, 1, 1, mrecl, fill4, errmes);
  }
  numberofblanks = 4;
  if (ishafile) {
    if (har_files::file_has_header(thisunit, "XXNB")) {
      getimc(thisunit, "XXNB", value, 1, 1, 1, 1, text_out(lname), errmes);
      numberofblanks = value[0];
    }
    return;
  }
  bool found = false;
  FixedText<4>& tfilpb = kqbas1_variables::tfilpb;
  psfils(thisunit, "XXNB", text_out(tfilpb), found, errmes);
  if (found) {
    std::int32_t total = 0;
    rd1i1b(thisunit, 1, value, 1, total, fill4, text_out(tfilpb), errmes);
    if (total == 1) numberofblanks = value[0];
  }
  kqrew(thisunit, errmes);
}

std::string found_write_type(std::int32_t unit, ErrorText& errmes) {
  std::array<char, 2> found{' ', ' '};
  kqflwt("rd", unit, found, errmes);
  return std::string(trim_right(std::string_view(found.data(), 2)));
}
