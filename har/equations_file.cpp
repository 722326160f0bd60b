// The Equations file's own records in both forms: matrix, equation blocks, model identity and
// variables, their readers and the reader of a file's sizes.
#include "har/equations_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"
#include "har/set_records.hpp"

namespace {

using model_records::filpb;
using model_records::internal_stop;

// A known type is normalised by form_of without touching the file; otherwise found_write_type
// works the form out from the file on unit, and errmes can be set on that path.
std::string read_form(std::int32_t unit, bool knowreadtype, std::string_view readtype, ErrorText& errmes) {
  return knowreadtype ? model_records::form_of(readtype) : found_write_type(unit, errmes);
}

// Fills the whole target: text that is too long is cut, text that is too short is padded with
// blanks, and no terminating null is written. With a target of 8, "AB" becomes "AB" and six
// blanks.
void put_text(std::span<char> to, std::string_view from) {
  for (std::size_t k = 0; k < to.size(); ++k) to[k] = k < from.size() ? from[k] : ' ';
}

// The "4b" identity record: four blanks, the name, the version, the identifier.
constexpr std::size_t kModlBytes = 4 + kModelNameLength + 4 + kModelIdLength;

// One fixed "4b" record of four blanks and a 4-byte integer ("NROW").
void write_count_record(std::string_view routine, std::int32_t unit, std::int32_t value, ErrorText& errmes) {
  // The four listed characters are the blank field; the other four bytes start as zero and are
  // overwritten by the value.
  std::array<char, 8> rec{' ', ' ', ' ', ' '};
  std::memcpy(rec.data() + 4, &value, 4);
  // The value goes out as its in-memory bytes, not as digits, so read_nrow has to take it back
  // with a matching copy from offset 4.
  const int ios = fio::write_record(unit, std::as_bytes(std::span<const char>(rec)));
  if (ios != 0) records_4b::stop_write(routine, unit, ios, errmes);
}

// "NROW" of either form; check_field asks that the field before the value be four blanks.
std::int32_t read_nrow(std::string_view routine, std::int32_t unit, bool four_b, bool check_field,
                       ErrorText& errmes) {
  // An array of one, because getimc fills an array even for a single value. The zero is what comes
  // back if nothing is stored in it.
  std::int32_t value[1] = {0};
  if (four_b) {
    std::array<char, 4> tempch{};
    // The data record has no name of its own: it is found by positioning on its name record
    // "NROW", so this call must come directly before the read.
    posfil(unit, "NROW", tempch, errmes);
    std::array<std::byte, 8> rec{};
    const int ios = fio::read_record_into(unit, rec);
    if (ios != 0) {
      records_4b::stop_read(routine, unit, ios, errmes);
      return 0;
    }
    // Bytes 0 to 3 are the blank field and bytes 4 to 7 the integer. Copying the bytes avoids
    // reading an integer through a char pointer.
    std::memcpy(value, rec.data() + 4, 4);
    // A field that is not blank is reported through errmes; the value already copied is still what
    // the function returns.
    if (check_field) tsteqc(std::string_view(reinterpret_cast<const char*>(rec.data()), 4), filpb, "E 2 115", errmes);
    return value[0];
  }
  FixedText<70> lname;
  // The header is taken as a 1 by 1 integer matrix; its long name has to be received but is
  // dropped.
  getimc(unit, "NROW", value, 1, 1, 1, 1, text_out(lname), errmes);
  return value[0];
}

// Whether a header is on the file: the header index of a header array file, the name records of a
// "4b" file (the unit rewound when absent).
bool file_has(std::int32_t unit, bool four_b, std::string_view header, ErrorText& errmes) {
  if (!four_b) return har_files::file_has_header(unit, header);
  std::array<char, 4> tempch{};
  bool found = false;
  psfils(unit, header, tempch, found, errmes);
  return found;
}

// The number of values of a header (rhmdv2); -1 when absent and not required.
std::int32_t values_of(std::int32_t unit, std::string_view form, std::string_view header, bool required,
                       bool& found, ErrorText& errmes) {
  // The result -1 also comes back when the count fails the file size test, and found is then still
  // true. Callers that need to know whether the header is there must test found, and those that
  // size arrays with the count must first raise it to at least 1.
  std::int32_t n = -1;
  rhmdv2(unit, form, header, required, found, n, errmes);
  if (!found) return -1;
  // The counts size the run's tables and the left-hand side: no more values than the file has bytes.
  if (!file_counts::fits_file("RDNEQ", "Equations file", unit, header, n, 1, errmes)) return -1;
  return n;
}

// Expects a form that has already been normalised, since the comparison is exact. Anything but the
// two known forms is reported as an internal error under the caller's routine name.
void check_form(std::string_view routine, std::string_view form, ErrorText& errmes) {
  if (form != "4b" && form != "ha") internal_stop(routine, cat_text("E-Unexpected ThisReadType:", form), errmes);
}

}  // namespace

// Writes the identity in one of two layouts that rmodel must mirror. In "4b" everything sits in
// one record of 76 bytes: blanks at 0 to 3, the name at 4 to 11, the binary version at 12 to 15
// and the identifier at 16 to 75. In "ha" the version is stored as decimal text, because all three
// items share one character header.
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes) {
  kq_callinfo::Frame frame("WMODEL");
  const std::string form = model_records::form_of(writetype);
  if (form == "4b") {
    // The name record comes first; rmodel positions on it before reading the record below.
    records_4b::write_text_record("WMODEL", thisunit, "MODL", errmes);
    std::array<char, kModlBytes> rec{};
    // Blank fill supplies the leading four-blank field, which no later step writes.
    rec.fill(' ');
    put_text(std::span<char>(rec.data() + 4, kModelNameLength), model);
    // The version overwrites the four bytes between name and identifier, at offset 12. Changing
    // either length constant moves this field, and files written with the old lengths could no
    // longer be read correctly.
    std::memcpy(rec.data() + 4 + kModelNameLength, &modelversion, 4);
    put_text(std::span<char>(rec.data() + 8 + kModelNameLength, kModelIdLength), modelidentifier);
    const int ios = fio::write_record(thisunit, std::as_bytes(std::span<const char>(rec)));
    if (ios != 0) records_4b::stop_write("WMODEL", thisunit, ios, errmes);
    return;
  }
  if (form != "ha") return;
  std::array<FixedText<60>, 3> modl;
  modl[0] = model;
  std::array<char, 60> digits{};
  std::int32_t length = 0;
  // Version 12 becomes the digits "12" with length 2. The clamp below keeps the view inside the
  // 60-character buffer whatever length comes back.
  kqpitc(modelversion, digits, length, errmes);
  modl[1] = std::string_view(digits.data(), static_cast<std::size_t>(std::clamp(length, 0, 60)));
  modl[2] = modelidentifier;
  putcv(thisunit, "MODL", TextArrayView(std::span<const FixedText<60>>(modl)), 3, 1, 3, 60,
        "Model name, version number and model identifier", errmes);
}

// The outputs are filled step by step, so after an error they can be partly set: on the "4b" path
// the name is stored before the version is tested, and on the "ha" path both texts are. versio is
// assigned only after its test has passed, so a rejected version leaves the caller's value as it
// was.
void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes) {
  const std::string form = read_form(unit, knowreadtype, readtype, errmes);
  if (form == "4b") {
    std::array<char, 4> tempch{};
    posfil(unit, "MODL", tempch, errmes);
    std::array<std::byte, kModlBytes> rec{};
    const int ios = fio::read_record_into(unit, rec);
    // A failed read returns before any output is touched.
    if (ios != 0) return records_4b::stop_read("RMODEL", unit, ios, errmes);
    const char* c = reinterpret_cast<const char*>(rec.data());
    put_text(model, std::string_view(c + 4, kModelNameLength));
    std::int32_t version = 0;
    std::memcpy(&version, c + 4 + kModelNameLength, 4);
    // The version is the file's: a negative one is a damaged file, never a number to print or compare.
    if (!file_counts::FileCount("MODL version", version).at_most({"RMODEL", "file", unit}, file_counts::int_most,
                                                                 errmes))
      return;
    versio = version;
    // The same offsets as in wmodel: the identifier starts at 8 + 8 = 16, behind blanks, name and
    // version.
    put_text(modeli, std::string_view(c + 8 + kModelNameLength, kModelIdLength));
    return;
  }
  // Any other form returns without an error and with the outputs unchanged.
  if (form != "ha") return;
  std::array<FixedText<60>, 3> modl;
  FixedText<70> lname;
  getcvc(unit, "MODL", std::span<FixedText<60>>(modl), 3, 1, 3, 60, text_out(lname), errmes);
  put_text(model, modl[0].view());
  put_text(modeli, modl[2].view());
  bool isint = false;
  std::int32_t value = 0;
  // The digits are stored padded to 60 characters, so the trailing blanks are removed before the
  // text is converted. An isint of false then means that the text itself is not a number.
  kqctai(trim_right(modl[1].view()), isint, value, errmes);
  // Text that is not such a number is a damaged file, the user's error.
  if (!isint || value < 0)
    return model_records::stop("RMODEL", "E-Problem getting model version number", termination::user_err_id, errmes);
  versio = value;
}

// Name and identifier arrive blank-padded from rmodel; both are trimmed here so that the closing
// quote follows the last visible character.
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            ErrorText& errmes) {
  // Zero is the lower bound because unit 0 stands for the terminal.
  tstlei(0, unit, "E 1 110", errmes);
  kq_output::kq_to_out('u', unit, "\\\\n THE UNDERLYING MODEL IS '", trim_right(model), "'.\\\\n  VERSION NUMBER IS ",
                       std::to_string(versio), "\\\\n   IDENTIFIER IS \\\\b'", trim_right(modeli), "'");
}

// The two forms differ in how the counts are found again. In "4b" they follow the names directly,
// so names and counts must be written in this order with nothing between them; in "ha" they have a
// header of their own, "VNCP".
void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t mmnvar, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes) {
  // At least one element is taken even when nvar is 0, so vectle must have room for one.
  const std::span<const std::int32_t> counts = model_records::first_of(vectle, std::max(nvar, 1));
  if (model_records::writes_4b("WRVARS", writetype, errmes)) {
    const model_records::Limits lim = model_records::limits(errmes);
    records_4b::write_text_record("WRVARS", unit, "VARS", errmes);
    wr1c1b(unit, mmnvar, var, 1, nvar, lim.mmrlch, filpb, errmes);
    wr1i1b(unit, std::max<std::int32_t>(static_cast<std::int32_t>(counts.size()), 1), counts, 1, nvar, lim.mmrli,
           filpb, errmes);
    return;
  }
  std::string_view qualifier;
  // Only the long name depends on whichvar: 'c' gives "Names of the variables (condensed only)",
  // '?' adds no qualifier. The "4b" path has returned by now and never looks at it.
  switch (whichvar) {
    case 'c': qualifier = "(condensed only)"; break;
    case 'b': qualifier = "(condensed+backsolved)"; break;
    case '?': break;
    // Stops before either header is written, so no "VARS" is left without its "VNCP".
    default: return internal_stop("WRVARS", cat_text("E-Unexpected WhichVar:", std::string_view(&whichvar, 1)), errmes);
  }
  putcv(unit, "VARS", var, mmnvar, 1, nvar, 15, cat_text("Names of the variables ", qualifier), errmes);
  putiv(unit, "VNCP", counts, static_cast<std::int32_t>(counts.size()), 1, nvar, 1,
        "Number of components of variables at header VARS", errmes);
}

// nvar is set as soon as the names are read, but mmaxle only after every count and their total
// have passed the checks. After an error mmaxle still holds the caller's value.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes) {
  // The span covers the full capacity, since nvar is not known yet; vectle must therefore have
  // mmvnme entries, not just as many as the file has variables.
  const std::span<std::int32_t> counts = model_records::first_of(vectle, mmvnme);
  const std::string form = read_form(unit, knowreadtype, readtype, errmes);
  if (form == "4b") {
    std::array<char, 4> tempch{};
    posfil(unit, "VARS", tempch, errmes);
    r1c1bd(unit, mmvnme, name1, var, 1, nvar, filpb, model_records::tfilpb(), errmes);
    std::int32_t ncount = 0;
    // No positioning here: the read goes on from where the names ended, as wrvars wrote them.
    r1i1bd(unit, mmvnme, name1, counts, 1, ncount, filpb, model_records::tfilpb(), errmes);
    // Names and counts are separate lists on the file; a different number of each would leave
    // variables without a count.
    tsteqi(ncount, nvar, "E 2 110", errmes);
  } else if (form == "ha") {
    // The sizes on the file against the caller's arrays before anything is copied.
    std::int32_t ndata = 0;
    // The header's size is compared with mmvnme first, because getcvn below copies into the
    // caller's array.
    hahmd1(unit, "VARS", ndata, errmes);
    incpar(ndata, mmvnme, name1, errmes);
    FixedText<70> lname;
    std::int32_t chl = 0;
    getcvn(unit, "VARS", var, mmvnme, 1, nvar, chl, text_out(lname), errmes);
    // The names must have been stored 15 characters wide, the width wrvars writes.
    if (chl != 15) return internal_stop("RDVARS", "E-NCRead/LLVC problem", errmes);
    for (std::int32_t i = 1; i <= nvar; ++i) vectle(i) = 0;
    getimc(unit, "VNCP", counts.first(static_cast<std::size_t>(nvar)), nvar, 1, nvar, 1, text_out(lname), errmes);
  } else {
    return internal_stop("RDVARS", cat_text("E-Unexpected ReadType:", form), errmes);
  }
  // The component counts size and place the columns: none negative, their total an int32.
  const file_counts::FileSource from{"RDVARS", "Header Array file", unit};
  // The sum is kept in 64 bits so that it cannot wrap before it is tested: two counts of
  // 2,000,000,000 each pass alone, but their total of 4,000,000,000 does not fit an int32.
  std::int64_t total = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    if (!file_counts::FileCount("VNCP", vectle(i)).at_most(from, file_counts::int_most, errmes)) return;
    total += vectle(i);
  }
  if (!file_counts::FileCount("VNCP", total).at_most(from, file_counts::int_most, errmes)) return;
  // Starts from zero, so a file with no variables gives 0. Counts of 3, 1 and 7 give 7.
  mmaxle = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) mmaxle = std::max(mmaxle, vectle(i));
}

// Stores the matrix by columns. Take column 1 with entries in rows 1 and 3, and column 2 with one
// entry in row 2: "NONZ" has the three values, "RPOS" is 1, 3, 2 and "CPTR" is 1, 3. The pointer
// that closes the last column, 4 here, is not written; rdeq4 rebuilds it from the number of
// entries.
void wreq4(std::int32_t eqsuni, std::string_view writetype, std::string_view model, std::int32_t versio,
           std::string_view modeli, std::int32_t mmnvar, std::int32_t nvar, TextArrayView var, I4View ncp,
           std::int32_t tnumro, std::int32_t mmaxnz, std::int32_t totnz, std::span<const float> a,
           std::span<const std::int32_t> irn, std::int32_t mmtcol, std::int32_t tnumco,
           std::span<const std::int32_t> colptr, ErrorText& errmes) {
  const model_records::Limits lim = model_records::limits(errmes);
  wmodel(eqsuni, writetype, model, versio, modeli, errmes);
  // The variables are those of the condensed system, hence 'c'. rdeq4 takes the number of columns
  // from their component counts, so ncp must add up to tnumco.
  wrvars(eqsuni, writetype, 'c', mmnvar, nvar, var, ncp, errmes);
  const std::string form = model_records::form_of(writetype);
  if (form == "4b") {
    records_4b::write_text_record("WREQ4", eqsuni, "NROW", errmes);
    write_count_record("WREQ4", eqsuni, tnumro, errmes);
    // Each array gets its own name record, which rdeq4 uses to position before it reads.
    records_4b::write_text_record("WREQ4", eqsuni, "NONZ", errmes);
    wr1r1b(eqsuni, mmaxnz, a, 1, totnz, lim.mmrlr, filpb, errmes);
    // "RPOS" must have as many values as "NONZ", one row number for each entry; both rdeq4 and
    // rdneq refuse a file where they differ.
    records_4b::write_text_record("WREQ4", eqsuni, "RPOS", errmes);
    wr1i1b(eqsuni, mmaxnz, irn, 1, totnz, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WREQ4", eqsuni, "CPTR", errmes);
    wr1i1b(eqsuni, mmtcol, colptr, 1, tnumco, lim.mmrli, filpb, errmes);
    return;
  }
  const std::int32_t nrow[1] = {tnumro};
  putiv(eqsuni, "NROW", nrow, 1, 1, 1, 1, "Number of rows in the condensed system of equations", errmes);
  putrv(eqsuni, "NONZ", a, mmaxnz, 1, totnz, 1, "Nonzero entries in the condensed system of equations", errmes);
  putiv(eqsuni, "RPOS", irn, mmaxnz, 1, totnz, 1, "Row numbers for nonzero entries in the condensed system of equations",
        errmes);
  putiv(eqsuni, "CPTR", colptr, mmtcol, 1, tnumco, 1,
        "Column pointers to arrays of nonzeros and rows atheaders NONZ and RPOS", errmes);
}

// The length of eqstn is not passed in but worked out from eqnind, the number of quantifiers in
// each block. With three blocks of 2, 0 and 1 quantifiers, "EQAR" gets 3 values.
void wreqi(std::int32_t lunit, std::string_view writetype, std::int32_t numeq, TextArrayView eqnam,
           std::span<const std::int32_t> eqsz, std::span<const std::int32_t> eqnind, std::int32_t deqstn,
           std::span<const std::int32_t> eqstn, TextArrayView eqlb, ErrorText& errmes) {
  kq_callinfo::Frame frame("WREQI");
  std::int32_t neqstn = 0;
  for (std::int32_t i = 0; i < numeq; ++i) neqstn += eqnind[static_cast<std::size_t>(i)];
  // Tested before the first write, so a capacity that is too small leaves the file as it was.
  if (deqstn < neqstn) return model_records::stop("WREQI", "DEQSTN < NEQSTN", termination::user_err_id, errmes);
  const std::string form = model_records::form_of(writetype);
  // The declared dimension is at least 1, even when eqsz is empty.
  const std::int32_t dimeq = std::max<std::int32_t>(static_cast<std::int32_t>(eqsz.size()), 1);
  if (form == "4b") {
    const model_records::Limits lim = model_records::limits(errmes);
    records_4b::write_text_record("WREQI", lunit, "EQNM", errmes);
    wr1c1b(lunit, static_cast<std::int32_t>(eqnam.count), eqnam, 1, numeq, lim.mmrlch, filpb, errmes);
    records_4b::write_text_record("WREQI", lunit, "EQSZ", errmes);
    wr1i1b(lunit, dimeq, eqsz, 1, numeq, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WREQI", lunit, "EQNA", errmes);
    wr1i1b(lunit, static_cast<std::int32_t>(eqnind.size()), eqnind, 1, numeq, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WREQI", lunit, "EQAR", errmes);
    wr1i1b(lunit, deqstn, eqstn, 1, neqstn, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WREQI", lunit, "EQLB", errmes);
    wr1c1b(lunit, static_cast<std::int32_t>(eqlb.count), eqlb, 1, numeq, lim.mmrlch, filpb, errmes);
    return;
  }
  if (form != "ha") return;
  // The widths 20 and 80 given for names and labels are part of the "ha" layout.
  putcv(lunit, "EQNM", eqnam, static_cast<std::int32_t>(eqnam.count), 1, numeq, 20, "Equation block names", errmes);
  putiv(lunit, "EQSZ", eqsz, dimeq, 1, numeq, 1, "Number of equations in each block", errmes);
  putiv(lunit, "EQNA", eqnind, static_cast<std::int32_t>(eqnind.size()), 1, numeq, 1,
        "Number of all quantifiers in each equation block", errmes);
  putiv(lunit, "EQAR", eqstn, deqstn, 1, neqstn, 1, "Set numbers equation block quantifiers range over", errmes);
  putcv(lunit, "EQLB", eqlb, static_cast<std::int32_t>(eqlb.count), 1, numeq, 80, "Equation block labelling information",
        errmes);
}

// The steps depend on each other. The variables give totnum, which bounds the column pointers;
// "NROW" gives nequat, which bounds the row numbers; "NONZ" gives totnz, which "RPOS" must match
// and from which the closing pointer is made. The checks on the contents come last, and the
// pointers are shifted to the caller's start index only after them.
void rdeq4(std::int32_t eqsuni, std::int32_t mmvnme, std::string_view name1, std::int32_t mmtote, std::string_view,
           std::int32_t llicn, std::string_view name4, std::int32_t llirn, std::string_view name5,
           std::int32_t mmtcol, std::string_view name6, std::int32_t entst, std::int32_t ptrst,
           std::span<char> model, std::int32_t& versio, std::span<char> modeli, std::int32_t& nvar,
           TextArraySpan var, I4Out ncomp, std::int32_t& nequat, std::int32_t& totnz, std::span<float> a,
           std::span<std::int32_t> irn, std::int32_t& totnum, std::span<std::int32_t> colptr, ErrorText& errmes) {
  // The form is found once and handed on as known, so rmodel and rdvars need not work it out
  // again.
  const std::string form = found_write_type(eqsuni, errmes);
  const bool four_b = form == "4b";
  // Both start indices count from 1; a smaller one would put the first element before the start of
  // the array.
  tstlei(1, entst, "E 1  80", errmes);
  tstlei(1, ptrst, "E 1  90", errmes);
  rmodel(eqsuni, true, form, model, versio, modeli, errmes);
  std::int32_t maxle = 0;
  rdvars(eqsuni, true, form, mmvnme, name1, maxle, nvar, var, ncomp, errmes);
  // totnum is the sum of the component counts: variables with 2, 3 and 1 components give 6
  // columns.
  inttot(mmvnme, nvar, I4View(ncomp.data(), ncomp.layout()), totnum, errmes);
  const file_counts::FileSource from{"RDEQ4", "Equations file", eqsuni};
  // A column pointer for each component: no more components than the file holds pointers.
  if (!(four_b ? file_counts::FileCount("VNCP", totnum).held(from, 4, errmes)
               : file_counts::FileCount("VNCP", totnum).at_most(from, values_or_none(eqsuni, "CPTR", errmes), errmes)))
    return;
  // The last of the totnum pointers placed from ptrst must fall within mmtcol. The comparison is
  // in 64 bits, so a large start plus a large count cannot wrap round to a small number.
  if (std::int64_t{mmtcol} < file_counts::last_of(ptrst, totnum))
    return internal_stop("RDEQ4", "E-MMTCOL too small", errmes);
  // The rows size the run's equation tables: no more than the room kept for them.
  const auto rows = file_counts::FileCount("NROW", read_nrow("RDEQ4", eqsuni, four_b, true, errmes))
                        .at_most(from, mmtote, errmes);
  if (!rows) return;
  // Has to be known before the row numbers are checked further down.
  nequat = *rows;
  kq_output::kq_to_out('t', 0, " The model has ", std::to_string(totnum), " variables and ", std::to_string(nequat),
                       " equations.");
  std::int32_t nread = 0, ncread = 0;
  FixedText<70> lname;
  // On a header array file the number of values on the file is tested against the room from the
  // start index before anything is copied, as the "4b" readers test it record by record.
  const auto fits = [&](std::string_view header, std::int32_t start, std::int32_t dim, std::string_view dname) {
    // For "4b" this call only positions the file, and the reader that follows does the size test.
    // Each call must therefore stand directly before the read of the same header.
    if (four_b) {
      std::array<char, 4> tempch{};
      posfil(eqsuni, header, tempch, errmes);
      return;
    }
    std::int32_t ndata = 0;
    hahmd1(eqsuni, header, ndata, errmes);
    // The file's count: no more 4-byte values than it holds; then the caller's room from start.
    const auto n = file_counts::FileCount(header, ndata).held(from, 4, errmes);
    if (!n) return;
    // The end index is worked out in 64 bits and capped before the cast, so one beyond the int32
    // range stays a large number instead of turning negative and passing the test. With start 101
    // and 50 values, room for 150 is needed.
    incpar(static_cast<std::int32_t>(std::min(file_counts::last_of(start, *n), file_counts::int_most)), dim, dname,
           errmes);
  };
  fits("NONZ", entst, llicn, name4);
  if (four_b)
    r1r1bd(eqsuni, llicn, name4, a, entst, totnz, filpb, model_records::tfilpb(), errmes);
  else
  {
    getrvn(eqsuni, "NONZ", a, llicn, entst, totnz, ncread, text_out(lname), errmes);
    // The reader returns rows and columns separately; their product is the number of values, so a
    // header of 100 by 1 counts as 100.
    totnz *= ncread;
  }
  fits("RPOS", entst, llirn, name5);
  if (four_b)
    r1i1bd(eqsuni, llirn, name5, irn, entst, nread, filpb, model_records::tfilpb(), errmes);
  else
  {
    getivn(eqsuni, "RPOS", irn, llirn, entst, nread, ncread, text_out(lname), errmes);
    nread *= ncread;
  }
  // Every entry needs exactly one row number; with fewer, the loops below would use elements of
  // irn that were not read from the file.
  if (!file_counts::FileCount("RPOS", nread).equal_to(from, totnz, errmes)) return;
  fits("CPTR", ptrst, mmtcol, name6);
  if (four_b)
    r1i1bd(eqsuni, mmtcol, name6, colptr, ptrst, nread, filpb, model_records::tfilpb(), errmes);
  else
  {
    getivn(eqsuni, "CPTR", colptr, mmtcol, ptrst, nread, ncread, text_out(lname), errmes);
    nread *= ncread;
  }
  // One pointer for each column, the closing one not counted.
  if (!file_counts::FileCount("CPTR", nread).equal_to(from, totnum, errmes)) return;
  // Gives colptr indices that count from 1, like entst and ptrst.
  const auto cp = [&](std::int32_t i) -> std::int32_t& { return colptr[static_cast<std::size_t>(i - 1)]; };
  // Closes the last column, one position past its last entry: 3 entries and pointers 1, 3 become
  // 1, 3, 4. The test of the pointers compares each with the next, so the last column needs this
  // value first.
  cp(ptrst + totnum) = totnz + 1;
  for (std::int32_t i = entst; i <= entst + totnz - 1; ++i) {
    // Row numbers count from 1 to nequat, both ends included. The first bad one is printed with
    // its index in the caller's array, counted from 1, and ends the read.
    const std::int32_t r = irn[static_cast<std::size_t>(i - 1)];
    if (r >= 1 && r <= nequat) continue;
    kq_output::kq_to_out('t', 0, "\\\\n **STOP because a row is out of range.");
    kq_output::kq_to_out('t', 0, " When I = ", std::to_string(i), " IRN(I) = ", std::to_string(r));
    kq_output::kq_to_out('t', 0, " but number of equations is ", std::to_string(nequat), ".\\\\n");
    return model_records::stop("RDEQ4", "E--TYPE: 2", termination::user_err_id, errmes);
  }
  // A NaN or an infinity would reach the LU and the results as one.
  for (std::int32_t i = entst; i <= entst + totnz - 1; ++i) {
    const float v = a[static_cast<std::size_t>(i - 1)];
    if (std::isfinite(v)) continue;
    kq_output::kq_to_out('t', 0, "\\\\n **STOP because an entry is not a finite number.");
    kq_output::kq_to_out('t', 0, " When I = ", std::to_string(i), " A(I) = ",
                         std::isnan(v) ? "NaN" : v > 0 ? "+Infinity" : "-Infinity", ".\\\\n");
    return model_records::stop("RDEQ4", "E-Equations file has an entry that is not a finite number",
                               termination::user_err_id, errmes);
  }
  for (std::int32_t i = ptrst; i <= ptrst + totnum - 1; ++i) {
    // Equal neighbours are allowed and mean an empty column. As no pointer may exceed the next and
    // the last is totnz + 1, this one test also keeps all of them within the entries.
    if (1 <= cp(i) && cp(i) <= cp(i + 1)) continue;
    kq_output::kq_to_out('t', 0, " **STOP because inconsistent column pointer (COLPTR) input.");
    kq_output::kq_to_out('t', 0, " When I = ", std::to_string(i), " COLPTR(I) = ", std::to_string(cp(i)));
    kq_output::kq_to_out('t', 0, " but COLPTR(I+1) = ", std::to_string(cp(i + 1)), ".\\\\n");
    return model_records::stop("RDEQ4", "E--TYPE: 2", termination::user_err_id, errmes);
  }
  if (entst > 1)
    for (std::int32_t i = ptrst; i <= ptrst + totnum; ++i) cp(i) += entst - 1;
}

// Mixes counts from header sizes with figures that need the data: the largest component count and
// the number of set elements come from reading the records into arrays that are dropped again. The
// counts can be -1 for a header that is absent, so the flags have to be looked at first.
void rdneqsl(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, std::int32_t& nvar,
             std::int32_t& nvarstn, std::int32_t& maxncp, bool& stav, std::int32_t& numst, std::int32_t& numstel,
             bool& stelav, bool& vcalav, bool& ssinav, std::int32_t& numss, std::int32_t& nssmp, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDNEQSL");
  const std::string form = read_form(eqsun, knowreadtype, readtype, errmes);
  if (form != "4b" && form != "ha")
    return internal_stop("RDNEQSL", cat_text("E-Unexpected ThisReadType:", form), errmes);
  const bool four_b = form == "4b";
  bool found = false;
  nvar = values_of(eqsun, form, "VARS", true, found, errmes);
  {
    // At least one element, since nvar may be 0 or -1.
    const std::int32_t n = std::max(nvar, 1);
    std::vector<FixedText<15>> names(static_cast<std::size_t>(n));
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
    std::int32_t nread = 0;
    // The arrays are sized from the file's own count, so rdvars should find room for all of it;
    // what is kept of this read is maxncp.
    rdvars(eqsun, true, form, n, "MMNVC - local to this routine", maxncp, nread, std::span<FixedText<15>>(names),
           I4Out(counts.data(), {FBounds{1, n}}), errmes);
  }
  numst = values_of(eqsun, form, "STNM", true, stav, errmes);
  stelav = file_has(eqsun, four_b, "ELST", errmes);
  // Remains 0 unless both the set records and "ELST" are there.
  numstel = 0;
  if (stav && stelav) {
    const std::int32_t n = std::max(numst, 1);
    std::vector<FixedText<12>> names(static_cast<std::size_t>(n));
    std::vector<FixedText<80>> labels(static_cast<std::size_t>(n));
    std::vector<FixedText<1>> status(static_cast<std::size_t>(n));
    std::vector<std::int32_t> sizes(static_cast<std::size_t>(n), 0);
    bool avail = false;
    std::int32_t nread = 0;
    // The sizes of the sets are what is needed from this read: kqhmel takes them to give the
    // number of elements. Names, labels and status only serve the two calls.
    rdsts(eqsun, true, form, n, "MMNST - local to this routine", avail, nread, std::span<FixedText<12>>(names), sizes,
          std::span<FixedText<80>>(labels), errmes);
    kqhmel(eqsun, form, n, nread, sizes, stelav, std::span<FixedText<1>>(status), numstel, errmes);
  }
  vcalav = false;
  // Required on a header array file but optional in the "4b" form; when it is absent nvarstn is
  // -1.
  nvarstn = values_of(eqsun, form, "VCAR", !four_b, found, errmes);
  // True only when both "VCAR" and its labels "VCLB" are on the file.
  if (found && file_has(eqsun, four_b, "VCLB", errmes)) vcalav = true;
  // The subset records start under a different header in each form, and a file without them is
  // accepted in both.
  std::int32_t n = values_of(eqsun, form, four_b ? "SSI1" : "SSLS", false, ssinav, errmes);
  numss = n;
  // ssinav is set again here, so it ends up true only if "SSMP" is there as well. Without the
  // first subset header nssmp is not assigned at all and keeps the caller's value.
  if (ssinav) nssmp = values_of(eqsun, form, "SSMP", false, ssinav, errmes);
}

// Adds the sizes of the matrix and of the equation blocks to what rdneqsl finds. A caller can use
// them to allocate the arrays that rdeq4 then fills.
void rdneq(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, std::int32_t& nvar,
           std::int32_t& nvarstn, std::int32_t& maxncp, std::int32_t& numeq, std::int32_t& neqstn,
           std::int32_t& nequat, std::int32_t& eqnz, std::int32_t& numcol, bool& stav, std::int32_t& numst,
           std::int32_t& numstel, bool& stelav, bool& vcalav, bool& eqalav, bool& ssinav, std::int32_t& numss,
           std::int32_t& nssmp, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDNEQ");
  const std::string form = read_form(eqsun, knowreadtype, readtype, errmes);
  check_form("RDNEQ", form, errmes);
  const bool four_b = form == "4b";
  rdneqsl(eqsun, knowreadtype, readtype, nvar, nvarstn, maxncp, stav, numst, numstel, stelav, vcalav, ssinav, numss,
          nssmp, errmes);
  // Unlike rdeq4, this call does not ask for the field before the value to be blank.
  nequat = read_nrow("RDNEQ", eqsun, four_b, false, errmes);
  bool found = false;
  eqnz = values_of(eqsun, form, "NONZ", true, found, errmes);
  // The entries size the room for the matrix: as many as the row positions, written with them.
  if (!file_counts::FileCount("NONZ", eqnz)
           .equal_to({"RDNEQ", "Equations file", eqsun}, values_of(eqsun, form, "RPOS", true, found, errmes), errmes))
    return;
  // Reached only when "NONZ" and "RPOS" agree; otherwise numcol and the outputs about equation
  // blocks are left as the caller had them.
  numcol = values_of(eqsun, form, "CPTR", true, found, errmes);
  // Set before the optional headers are looked up, because a file without "EQNM" returns early: it
  // then gives numeq -1, neqstn 0 and eqalav false.
  eqalav = false;
  neqstn = 0;
  numeq = values_of(eqsun, form, "EQNM", !four_b, found, errmes);
  if (!found) return;
  neqstn = values_of(eqsun, form, "EQAR", !four_b, found, errmes);
  // The labels count as available only together with "EQAR"; without that header "EQLB" is not
  // even looked for.
  if (found && file_has(eqsun, four_b, "EQLB", errmes)) eqalav = true;
}
