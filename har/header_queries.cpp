// Data-type codes and their predicates, header descriptions and sizes on both file forms, the header list.
#include "har/header_queries.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/record_stream.hpp"
#include "har/records_4b.hpp"
#include "har/rprwhsv3.hpp"

namespace {

bool one_of(std::string_view dtype, std::initializer_list<std::string_view> codes) {
  const std::string_view code = trim_right(dtype);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void stop_with(std::string_view routine, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

}  // namespace

bool datatpischar(std::string_view d) { return one_of(d, {"1C", "cl", "ce"}); }
bool datatpisint(std::string_view d) { return one_of(d, {"2I", "il", "ie"}); }
bool datatpisdouble(std::string_view d) { return one_of(d, {"DL", "DE", "dl", "de"}); }
bool datatpisrealsingle(std::string_view d) { return one_of(d, {"RL", "RE", "rl", "re", "2R"}); }
bool datatpisreal(std::string_view d) { return datatpisrealsingle(d) || datatpisdouble(d); }
bool datatphasseteltinfo(std::string_view d) { return one_of(d, {"RE", "DE", "re", "de", "ie", "ce"}); }
bool datatpis7dim(std::string_view d) { return one_of(d, {"RL", "RE", "DL", "DE"}); }
bool datatpis2dim(std::string_view d) { return one_of(d, {"2I", "2R"}); }
bool datatpisv3(std::string_view d) { return one_of(d, {"rl", "re", "dl", "de", "cl", "ce", "il", "ie"}); }

void descdatatype(std::string_view dtype, std::span<char> descstring, std::int32_t& lendescstring) {
  std::string_view text;
  if (datatpisrealsingle(dtype))
    text = "real (single)";
  else if (datatpisdouble(dtype))
    text = "real (double)";
  else if (datatpisint(dtype))
    text = "integer";
  else if (datatpischar(dtype))
    text = "string-valued";
  else
    return;
  assign_text(descstring, text);
  lendescstring = static_cast<std::int32_t>(text.size());
}

void hahmdv3(std::int32_t thisunit, std::string_view header, bool, bool, bool knowtp, std::string_view exdatatp1,
             char& founddatatp1, std::int32_t& numdim, std::span<std::int64_t> dimsz, std::int64_t& totalhere,
             kqbas1_procedures::tphabasicinfo& thishabasicinfo, std::int32_t& lenstrings, ErrorText& errmes) {
  kq_callinfo::Frame frame("HAHMDV3");
  kq_header_interface::har_meta_type meta;
  kq_header_interface::compile_har_meta_data(thisunit, m_str::str(trim_right(header)), m_str::str("DATA"), meta);
  kq_header_interface::meta_to_basic(meta, thishabasicinfo);
  founddatatp1 = meta.data_type;
  lenstrings = meta.max_str_len_data;
  const std::vector<std::int64_t> dims = meta.dims ? *meta.dims : std::vector<std::int64_t>();
  numdim = static_cast<std::int32_t>(dims.size());
  std::fill(dimsz.begin(), dimsz.end(), 1);
  for (std::size_t d = 0; d < dims.size() && d < dimsz.size(); ++d) dimsz[d] = dims[d];
  // The sizes are the file's: their product saturates.
  totalhere = file_counts::product(std::span<const std::int64_t>(dims));
  kq_header_interface::destroy_meta(meta);
  if (!knowtp) return;
  bool dtok = false;
  kqcdt2(false, exdatatp1, std::string_view(&founddatatp1, 1), dtok, errmes);
  if (!dtok) stop_with("HAHMDV3", "E-Unexpected data type", termination::user_err_id, errmes);
}

void hahmd7(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            std::string_view exdatatp1, char& founddatatp1, std::int32_t& numdim, std::span<std::int32_t> dimsz,
            std::int32_t& totalhere, ErrorText& errmes) {
  kq_callinfo::Frame frame("HAHMD7");
  std::int64_t sizes[15];
  std::int64_t total = 0;
  kqbas1_procedures::tphabasicinfo info;
  std::int32_t lenstrings = 0;
  hahmdv3(thisunit, header, findheaderfirst, backspaceatend, knowtp, exdatatp1, founddatatp1, numdim, sizes, total,
          info, lenstrings, errmes);
  for (std::size_t d = 0; d < dimsz.size() && d < 15; ++d) dimsz[d] = static_cast<std::int32_t>(sizes[d]);
  // A total past the 4-byte range is given as the largest 4-byte count, which no room or file can hold.
  totalhere = static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  if (founddatatp1 == 'd') founddatatp1 = 'r';
}

namespace {
std::int32_t header_total(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  char found = ' ';
  std::int32_t numdim = 0, total = 0;
  std::int32_t sizes[15];
  hahmd7(unit, header, true, false, false, " ", found, numdim, sizes, total, errmes);
  return total;
}
}  // namespace

void hahmd1(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("HAHMD1");
  ndata = header_total(unit, header, errmes);
}

void hahmd0(std::int32_t thisunit, std::string_view thisheader, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("HAHMD0");
  ndata = header_total(thisunit, thisheader, errmes);
}

std::int32_t values_or_none(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  if (!har_files::file_has_header(unit, header)) return 0;
  return header_total(unit, header, errmes);
}

void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            TextArraySpan head, std::int32_t& nhead, ErrorText& errmes) {
  kq_callinfo::Frame frame("LSTHD2");
  if (!counto && head.len < 40)
    return stop_with("LSTHD2", "E-Strings in HEAD() array may be too short", termination::prog_err_id, errmes);
  nhead = 0;
  auto store = [&](std::string_view name) {
    ++nhead;
    if (counto) return true;
    incpar(nhead, static_cast<std::int32_t>(std::min<std::int64_t>(mmhead, head.count)), dname, errmes);
    if (is_error(errmes)) return false;
    assign_text(head(nhead), name);
    return true;
  };
  if (ishafile) {
    FArray<m_str::str, 1> names;
    har_files::get_headers_on_file(unit, names);
    // The capacity is checked once against the number of headers on the file.
    if (!counto) {
      incpar(static_cast<std::int32_t>(names.size()),
             static_cast<std::int32_t>(std::min<std::int64_t>(mmhead, head.count)), dname, errmes);
      if (is_error(errmes)) return;
    }
    for (std::int64_t k = 1; k <= names.size(); ++k)
      if (!store(names(k).view())) return;
  } else {
    // "4b" records: a record that begins with four characters other than blanks names a header.
    kqrew(unit, errmes);
    std::vector<std::byte> rec;
    for (;;) {
      const int ios = fio::read_record(unit, rec);
      if (ios == fio::iostat_end) break;
      if (ios != 0) return records_4b::stop_read("LSTHD2", unit, ios, errmes);
      const std::string_view first(reinterpret_cast<const char*>(rec.data()), std::min<std::size_t>(4, rec.size()));
      if (!trim_right(first).empty() && !store(first)) return;
    }
  }
  kqrew(unit, errmes);
}

void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("RHMD1V2");
  const bool stream = fio::inquire_unit(unit).access == "STREAM";
  const std::size_t lfill = isblnk ? 4 : 0;
  std::vector<std::byte> head(lfill + 8);
  const std::int64_t start = stream ? fio::stream_position(unit) : 0;
  std::int32_t lead = 0;
  int ios = 0;
  if (stream) {
    std::byte len[4];
    ios = fio::read_stream(unit, 0, len);
    std::memcpy(&lead, len, 4);
    if (ios == 0) ios = fio::read_stream(unit, 0, head);
  } else {
    ios = fio::read_record_into(unit, head);
  }
  if (ios != 0) return records_4b::stop_read("RHMD1V2", unit, ios, errmes);
  if (isblnk) std::memcpy(kqbas1_variables::tfilpb.data(), head.data(), 4);
  const std::int32_t nrec = har_io::get_le<std::int32_t>(head, lfill);
  ndata = har_io::get_le<std::int32_t>(head, lfill + 4);
  if (noskip) {
    if (!stream) {
      fio::backspace(unit);
    } else if (start > 4) {
      std::byte before[4];
      fio::read_stream(unit, start - 4, before);
    } else {
      fio::rewind(unit);
    }
    return;
  }
  if (stream) {
    std::byte trail[4];
    ios = fio::read_stream(unit, start + lead + 4, trail);
    if (ios != 0) return records_4b::stop_read("RHMD1V2", unit, ios, errmes);
  }
  if (nrec <= 1) return;
  if (!isblnk)
    return stop_with("RHMD1V2", "Deprecated feature HAR without blank", termination::user_err_id, errmes);
  skarb(unit, 1, "    ", text_out(kqbas1_variables::tfilpb), errmes);
}

void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("RHMD1");
  rhmd1v2(unit, isblnk, false, ndata, errmes);
}

void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("RHMDV2");
  const std::string_view style = trim_right(readstyle);
  if (style == kqbas1_variables::kqhawritetype) {
    found = har_files::file_has_header(thisunit, trim_right(header));
    if (found) hahmd0(thisunit, header, ndata, errmes);
  } else if (style == kqbas1_variables::kq4bwritetype) {
    psfils(thisunit, header, text_out(kqbas1_variables::tfilpb), found, errmes);
    if (is_error(errmes)) return;
    if (found) rhmd1(thisunit, true, ndata, errmes);
  } else {
    return stop_with("RHMDV2", std::string("E-Unexpected ReadStyle:") + std::string(readstyle),
                     termination::prog_err_id, errmes);
  }
  if (found) return;
  ndata = -1;
  if (!headermustexist) return;
  kq_output::kq_to_out('t', 0, "Header ", "\"", trim_right(header), "\"", " not found.");
  // Every file asked about here is read from the disk: a header it lacks is a damaged file, the user's error.
  stop_with("RHMDV2", "E-Header not found", termination::user_err_id, errmes);
}

void rhmd1h(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("RHMD1H");
  FixedText<2> writetype;
  kqflwt("rd", unit, text_out(writetype), errmes);
  if (is_error(errmes)) return;
  bool found = false;
  rhmdv2(unit, writetype, header, true, found, ndata, errmes);
}
