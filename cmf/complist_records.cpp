// Component-list pairs on file: writing them and reading them back with every check of the list.
#include "cmf/complist_records.hpp"

#include <array>
#include <span>
#include <string>

#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_position.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "har/har_files.hpp"
#include "har/typed_headers.hpp"

namespace {

// Stores a component list as two records, the counts per variable and then the listed numbers, and
// reads the pair back. Both directions first choose the record form from the access of the unit
// and the type text. wrptr checks its sizes before it writes anything, while rptrd fills the
// caller's arrays first and judges them afterwards, so a refused list has already replaced their
// contents. The checks in rptrd build on each other: the counts must be in range before they are
// used to find a variable's part of the list.
bool stream_unit(std::int32_t unit) { return har_files::unit_access(unit) == "STREAM"; }

// The text goes into errmes before the stop, so it is still there for the caller if error_stop
// returns. Callers leave at once with "return fatal(...)".
void fatal(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

// The header of the component numbers: the fourth character of header becomes "L".
std::string list_header(std::string_view header) {
  // A short header is filled to three characters first, so that the "L" lands fourth: "CMPN" gives
  // "CMPL" and "AB" gives "AB L".
  std::string l(header.substr(0, std::min<std::size_t>(header.size(), 3)));
  l.resize(3, ' ');
  return l + 'L';
}

// A negative n gives an empty span; converted to size_t directly it would become a huge length.
// The span runs over consecutive memory from v.data(), so the view's elements must lie one after
// another.
std::span<const std::int32_t> span_of(I4View v, std::int32_t n) {
  return std::span<const std::int32_t>(v.data(), static_cast<std::size_t>(std::max(n, 0)));
}
std::span<std::int32_t> span_of(I4Out v, std::int32_t n) {
  return std::span<std::int32_t>(v.data(), static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

void wrptr(std::int32_t unit, std::string_view header, std::string_view writetype, std::string_view complname,
           std::int32_t nvar, std::int32_t mmcomp, I4View numcom, std::int32_t totlis, std::int32_t mmlist,
           I4View list, ErrorText& errmes) {
  const std::string_view type = trim_right(writetype);
  const bool stream = stream_unit(unit);
  if (stream && type != "ha" && type != "4b") {
    fatal("WRPTR", cat_text("E-Unexpected WriteType:", writetype), errmes);
    return;
  }
  // The type is checked on stream units alone; elsewhere this form is taken whatever writetype
  // says.
  const bool four_b = type == "4b" || !stream;
  if (mmlist < totlis) return fatal("WRPTR", "MMLIST is less than TOTLIS", errmes);
  if (nvar < 1) return fatal("WRPTR", "NVAR is less than 1", errmes);
  if (mmcomp < nvar) return fatal("WRPTR", "MMCOMP is less than NVAR", errmes);
  if (four_b) {
    std::int32_t mrecl = 0;
    kqbnf1("mmrli", mrecl, errmes);
    // The order header, counts, list is what rptrd depends on: it positions by the header and then
    // reads the two arrays one after the other.
    records_4b::write_text_record("WRPTR", unit, header.substr(0, std::min<std::size_t>(header.size(), 4)), errmes);
    wr1i1b(unit, nvar, span_of(numcom, nvar), 1, nvar, mrecl, "    ", errmes);
    // With totlis 0 the length is raised to 1 while the range 1 to 0 stays empty, so the span
    // still covers list(1).
    wr1i1b(unit, std::max(totlis, 1), span_of(list, std::max(totlis, 1)), 1, totlis, mrecl, "    ", errmes);
    return;
  }
  putiv(unit, header, span_of(numcom, nvar), nvar, 1, nvar, 1, complname, errmes);
  const std::string lheader = list_header(header);
  // A header that already has "L" as its fourth character, such as "CMPL", would give the counts
  // and the list the same header.
  if (lheader == std::string(header.substr(0, std::min<std::size_t>(header.size(), 4))))
    return fatal("WRPTR", "E-Headers must not agree", errmes);
  std::string lname = cat_text("LIST for ", complname);
  // rptrd receives this name in a text of 70 characters; "LIST for " takes nine of them, which
  // leaves 61 for complname.
  if (lname.size() > 70) lname.resize(70);
  putiv(unit, lheader, span_of(list, totlis), std::max(totlis, 0), 1, totlis, 1, lname, errmes);
}

void rptrd(std::int32_t unit, std::string_view header, bool knowreadtype, std::string_view readtype,
           std::int32_t nvar, I4View vectle, I4Out numcom, std::int32_t& totlis, std::int32_t mmlist,
           std::string_view name2, I4Out list, ErrorText& errmes) {
  kq_callinfo::Frame frame("RPTRD");
  if (nvar < 1) return fatal("RPTRD", "NVAR is less than 1", errmes);
  const bool stream = stream_unit(unit);
  std::array<char, 4> tempch{};
  // The plain reads below continue from the position of the unit, so it must stand at the header
  // first; getimc and getivn are given their header instead.
  if (!stream) posfil(unit, header, tempch, errmes);
  const std::string type = knowreadtype ? std::string(trim_right(readtype)) : found_write_type(unit, errmes);
  if (type == "4b" || !stream) {
    std::int32_t nvar1 = 0;
    rd1i1b(unit, nvar, span_of(numcom, nvar), 1, nvar1, "    ", std::span<char>(kqbas1_variables::tfilpb.data(), 4), errmes);
    if (nvar1 != nvar) return fatal("RPTRD", "NVAR1 is not NVAR", errmes);
    r1i1bd(unit, mmlist, name2, span_of(list, mmlist), 1, totlis, "    ", std::span<char>(kqbas1_variables::tfilpb.data(), 4), errmes);
    // tfilpb is shared storage that both reads fill; it is examined once, after the second read,
    // and must then be blank.
    if (!trim_right(kqbas1_variables::tfilpb.view()).empty()) return fatal("RPTRD", "E-FILPB/TFILPB problem", errmes);
  } else if (type == "ha") {
    FixedText<70> lname;
    for (std::int32_t i = 1; i <= nvar; ++i) numcom(i) = 0;  // a short header leaves no stale counts
    getimc(unit, header, span_of(numcom, nvar), nvar, 1, nvar, 1, text_out(lname), errmes);
    std::int32_t ncread = 0;
    getivn(unit, list_header(header), span_of(list, mmlist), mmlist, 1, totlis, ncread, text_out(lname), errmes);
    if (ncread != 1) return fatal("RPTRD", "E-Expect NCREAD=1", errmes);
  } else {
    return fatal("RPTRD", cat_text("E-Unexpected ReadType:", std::string_view(type).substr(0, 2)), errmes);
  }
  // This has to precede the loops below, which index list up to totlis.
  if (mmlist < totlis) return fatal("RPTRD", "MMLIST is less than TOTLIS", errmes);
  // The counts and the components are the file's: one that does not fit the variables is reported
  // with the file before the stop.
  const file_counts::FileSource from{"RPTRD", "Header Array file", unit};
  const std::string lheader = list_header(header);
  const auto components = [&](std::int32_t i) {
    return cat_text("variable ", std::to_string(i), " has ", std::to_string(vectle(i)), " components");
  };
  for (std::int32_t i = 1; i <= nvar; ++i) {
    if (numcom(i) < 0)
      return file_counts::refuse_with(from, "count", header, std::to_string(numcom(i)), "a count cannot be negative",
                                      " NUMCOM(I) < 0", errmes);
    // A count equal to vectle(i) is valid and means the whole variable.
    if (vectle(i) < numcom(i))
      return file_counts::refuse_with(from, "count", header, std::to_string(numcom(i)), components(i),
                                      "  VECTLE(I) < NUMCOM(I)", errmes);
  }
  // n counts the list entries used by earlier variables, so variable i owns list(n+1) to
  // list(n+m). With counts 2, 3, 1 and component counts 4, 3, 2, variable 1 owns entries 1 and 2,
  // variable 2 is whole and owns none, variable 3 owns entry 3, and totlis must be 3.
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    const std::int32_t m = numcom(i);
    if (m <= 0 || m >= vectle(i)) continue;
    // The counts place the variables' parts of the list: none may reach past it.
    if (!file_counts::FileCount(lheader, std::int64_t{n} + m).at_most(from, totlis, errmes)) return;
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t e = list(n + j);
      if (e < 1 || e > vectle(i))
        return file_counts::refuse_with(from, "component", lheader, std::to_string(e), components(i),
                                        e < 1 ? " N3 < 1" : " N1 < N3", errmes);
    }
    for (std::int32_t j = 1; j < m; ++j) {
      const std::int32_t e = list(n + j), f = list(n + j + 1);
      // Equal neighbours count as out of order too: 2, 5, 5 warns at j = 2. The loop then goes on,
      // giving one warning per such pair.
      if (e < f) continue;
      kq_output::kq_to_out('t', 0, "\\\\n %%WARNING IN RPTRD");
      kq_output::kq_to_out('t', 0, " Components in list for variable number  ",
                           std::to_string(i), " are not in strictly increasing order.", " When J= ",
                           std::to_string(j), " N3= ", std::to_string(e), " and N4= ", std::to_string(f), "\\\\n");
      termination::kqwrn("in", 1);
      errmes = "W-Components not in increasing order";
    }
    n += m;
  }
  // The loop has already refused counts reaching past the list, so a difference here means entries
  // left over that belong to no variable, such as totlis 4 with only 3 placed.
  if (n != totlis)
    return file_counts::refuse_with(from, "count of components", lheader, std::to_string(totlis),
                                    cat_text("the counts of ", header, " place ", std::to_string(n)),
                                    " TOTLIS /= NLISTU", errmes);
}
