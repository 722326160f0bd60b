// Pieces shared by the model-information records: write-type checks and the headers that stand as
// header array headers on header array files and as name and array records on "4b" files.
#include "har/model_records_common.hpp"

#include <array>
#include <string>

#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"

namespace model_records {

// Only the first two characters decide, so a longer type that begins with "4b" counts as "4b". The
// false after the stop matters only if the stop returns, and errmes then holds the text.
bool writes_4b(std::string_view routine, std::string_view writetype, ErrorText& errmes) {
  const std::string form = form_of(writetype);
  if (form == "4b") return true;
  if (form == "ha") return false;
  internal_stop(routine, cat_text("E-Unexpected WriteType:", writetype), errmes);
  return false;
}

// The form follows from what the unit holds, not from a write type as in writes_4b. On a "4b" file
// chl and lname are not recorded.
void put_texts(std::int32_t unit, std::string_view header, TextArrayView arr, std::int32_t n, std::int32_t chl,
               std::string_view lname, ErrorText& errmes) {
  if (kqbas1_procedures::getkqishafile(unit)) {
    putcv(unit, header, arr, std::max<std::int32_t>(static_cast<std::int32_t>(arr.count), n), 1, n, chl, lname,
          errmes);
    return;
  }
  // The name record has to precede the values, because get_texts positions the file by header name
  // and then reads the array records.
  records_4b::write_text_record("PUTCV", unit, header, errmes);
  wr1c1b(unit, static_cast<std::int32_t>(arr.count), arr, 1, n, limits(errmes).mmrlch, filpb, errmes);
}

void put_ints(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t n,
              std::string_view lname, ErrorText& errmes) {
  if (kqbas1_procedures::getkqishafile(unit)) {
    putiv(unit, header, arr, static_cast<std::int32_t>(arr.size()), 1, n, 1, lname, errmes);
    return;
  }
  records_4b::write_text_record("PUTIV", unit, header, errmes);
  wr1i1b(unit, static_cast<std::int32_t>(arr.size()), arr, 1, n, limits(errmes).mmrli, filpb, errmes);
}

// The unit's own flag selects the search form, so callers need not know which kind of file they
// read.
bool has_header(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes) {
  bool found = false;
  rhmdv2(unit, kqbas1_procedures::getkqishafile(unit) ? "ha" : "4b", header, false, found, ndata, errmes);
  return found;
}

void get_texts(std::int32_t unit, std::string_view header, TextArraySpan arr, std::int32_t dimarr,
               std::string_view dimnam, std::int32_t& n, ErrorText& errmes) {
  if (kqbas1_procedures::getkqishafile(unit)) {
    std::int32_t ndata = 0;
    hahmd1(unit, header, ndata, errmes);
    // The size on file is checked against dimarr before anything is read into arr; in the "4b"
    // branch the reader receives dimarr and dimnam itself.
    incpar(ndata, dimarr, dimnam, errmes);
    FixedText<70> lname;
    std::int32_t chl = 0;
    getcvn(unit, header, arr, dimarr, 1, n, chl, text_out(lname), errmes);
    return;
  }
  std::array<char, 4> tempch{};
  posfil(unit, header, tempch, errmes);
  r1c1bd(unit, dimarr, dimnam, arr, 1, n, filpb, tfilpb(), errmes);
}

void get_ints(std::int32_t unit, std::string_view header, std::span<std::int32_t> arr, std::int32_t dimarr,
              std::string_view dimnam, std::int32_t& n, ErrorText& errmes) {
  if (kqbas1_procedures::getkqishafile(unit)) {
    std::int32_t ndata = 0;
    hahmd1(unit, header, ndata, errmes);
    incpar(ndata, dimarr, dimnam, errmes);
    FixedText<70> lname;
    std::int32_t nc = 0;
    getivn(unit, header, arr, dimarr, 1, n, nc, text_out(lname), errmes);
    // getivn returns two counts, and callers expect the number of values: 5 by 3 gives 15, while a
    // single column leaves n unchanged.
    n *= nc;
    return;
  }
  std::array<char, 4> tempch{};
  // posfil must run first, since r1i1bd takes the records from the current position of the file.
  posfil(unit, header, tempch, errmes);
  r1i1bd(unit, dimarr, dimnam, arr, 1, n, filpb, tfilpb(), errmes);
}

}  // namespace model_records
