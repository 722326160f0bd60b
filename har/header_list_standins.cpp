// Stand-in for the header list of a file: header array files from their index, "4b" files record by record.
#include "har/header_list_standins.hpp"

#include <algorithm>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_files.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "har/har_files.hpp"

namespace header_list_standins {

void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            TextArraySpan head, std::int32_t& nhead, ErrorText& errmes) {
  kq_callinfo::Frame frame("LSTHD2");
  if (!counto && head.len < 40) {
    errmes = "E-Strings in HEAD() array may be too short";
    return termination::error_stop("LSTHD2", errmes.view(), termination::prog_err_id);
  }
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
    for (const m_str::str& name : har_files::headers_on_file(unit))
      if (!store(name.view())) return;
  } else {
    // "4b" records: a record that begins with four characters other than blanks names a header.
    kqrew(unit, errmes);
    std::vector<std::byte> rec;
    while (fio::read_record(unit, rec) == 0) {
      if (rec.size() < 4) continue;
      const std::string_view first(reinterpret_cast<const char*>(rec.data()), 4);
      if (first != "    " && !store(first)) return;
    }
  }
  kqrew(unit, errmes);
}

}  // namespace header_list_standins
