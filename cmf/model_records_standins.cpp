// Stand-ins for the model-information records in the header array and "4b" forms.
#include "cmf/model_records_standins.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"

namespace {

// Trailing blanks are dropped first, so a blank-padded "4b" matches as well.
bool is_4b(std::string_view type) { return trim_right(type) == "4b"; }

// The form of the file on unit: the caller's or the one found on the file.
std::string read_form(std::int32_t unit, bool knowreadtype, std::string_view readtype, ErrorText& errmes) {
  // A known form saves the query on the file; the result is trimmed in both cases.
  return knowreadtype ? std::string(trim_right(readtype)) : found_write_type(unit, errmes);
}

// Fills the whole target: "AB" into four characters gives "AB" and two blanks, and a longer text
// is cut without a report.
void put_text(std::span<char> to, std::string_view from) {
  for (std::size_t k = 0; k < to.size(); ++k) to[k] = k < from.size() ? from[k] : ' ';
}

// The "4b" identity record: four blanks, the name (8), the version, the identifier (60).
constexpr std::size_t kModlBytes = 4 + 8 + 4 + 60;

}  // namespace

std::string found_write_type(std::int32_t unit, ErrorText& errmes) {
  // Starts as blanks, so the result is an empty string if kqflwt leaves the two characters
  // untouched.
  std::array<char, 2> found{' ', ' '};
  kqflwt("rd", unit, found, errmes);
  return std::string(trim_right(std::string_view(found.data(), 2)));
}

// Stores the same three items in either form: one binary record of 76 bytes after the tag MODL, or
// a character array of three 60-character texts. rmodel reads both back, so a change of layout
// must be made in the two together.
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes) {
  if (is_4b(writetype)) {
    records_4b::write_text_record("WMODEL", thisunit, "MODL", errmes);
    std::array<char, kModlBytes> rec{};
    rec.fill(' ');
    put_text(std::span<char>(rec.data() + 4, 8), model);
    // Bytes 0-3 stay blank, 4-11 hold the name, 12-15 the version as a raw integer in the
    // machine's byte order, and 16-75 the identifier.
    std::memcpy(rec.data() + 12, &modelversion, 4);
    put_text(std::span<char>(rec.data() + 16, 60), modelidentifier);
    const int ios = fio::write_record(thisunit, std::as_bytes(std::span<const char>(rec)));
    if (ios != 0) records_4b::stop_write("WMODEL", thisunit, ios, errmes);
    return;
  }
  std::array<FixedText<60>, 3> modl;
  modl[0] = model;
  std::array<char, 60> digits{};
  std::int32_t length = 0;
  // The header array holds text only, so the version is turned into digits here and parsed back in
  // rmodel.
  kqpitc(modelversion, digits, length, errmes);
  modl[1] = std::string_view(digits.data(), static_cast<std::size_t>(length));
  modl[2] = modelidentifier;
  putcv(thisunit, "MODL", TextArrayView(std::span<const FixedText<60>>(modl)), 3, 1, 3, 60,
        "Model name, version number and model identifier", errmes);
}

// Finds the form first unless the caller knows it, then fills model and modeli to their full
// length, cut or padded with blanks.
void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes) {
  if (is_4b(read_form(unit, knowreadtype, readtype, errmes))) {
    std::array<char, 4> tempch{};
    // Must come before the read, which takes the record at the file's current position.
    posfil(unit, "MODL", tempch, errmes);
    std::array<std::byte, kModlBytes> rec{};
    const int ios = fio::read_record_into(unit, rec);
    if (ios != 0) return records_4b::stop_read("RMODEL", unit, ios, errmes);
    const char* c = reinterpret_cast<const char*>(rec.data());
    put_text(model, std::string_view(c + 4, 8));
    std::memcpy(&versio, c + 12, 4);
    put_text(modeli, std::string_view(c + 16, 60));
    return;
  }
  std::array<FixedText<60>, 3> modl;
  FixedText<70> lname;
  getcvc(unit, "MODL", std::span<FixedText<60>>(modl), 3, 1, 3, 60, text_out(lname), errmes);
  put_text(model, modl[0].view());
  put_text(modeli, modl[2].view());
  bool isint = false;
  // The middle text must be a whole number, such as "12"; anything else ends the run as a user
  // error instead of leaving a doubtful version.
  kqctai(trim_right(modl[1].view()), isint, versio, errmes);
  if (!isint) {
    errmes = "E-Problem getting model version number";
    termination::error_stop("RMODEL", errmes.view(), termination::user_err_id);
  }
}

void tmodel(std::int32_t, std::string_view model, std::int32_t versio, std::string_view modeli, ErrorText&) {
  kq_output::kq_to_out('t', 0, "\\\\n THE UNDERLYING MODEL IS '", trim_right(model), "'.\\\\n  VERSION NUMBER IS ",
                       std::to_string(versio), "\\\\n   IDENTIFIER IS \\\\b'", trim_right(modeli), "'");
}

// Names and counts go out as a pair in the same variable order, because rdvars matches them by
// position alone.
void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes) {
  const std::span<const std::int32_t> counts(vectle.data(), static_cast<std::size_t>(nvar));
  if (is_4b(writetype)) {
    std::int32_t mmrlch = 0, mmrli = 0;
    kqbnf1("mmrlch", mmrlch, errmes);
    kqbnf1("mmrli", mmrli, errmes);
    records_4b::write_text_record("WRVARS", unit, "VARS", errmes);
    wr1c1b(unit, nvar, var, 1, nvar, mmrlch, "    ", errmes);
    wr1i1b(unit, nvar, counts, 1, nvar, mmrli, "    ", errmes);
    return;
  }
  // The qualifier only changes the long name of the header; the "4b" form does not record
  // whichvar.
  const std::string_view qualifier = whichvar == 'c' ? "(condensed only)" : whichvar == 'b' ? "(condensed+backsolved)" : "";
  // The width of 15 is what rdvars insists on when it reads the names back.
  putcv(unit, "VARS", var, nvar, 1, nvar, 15, cat_text("Names of the variables ", qualifier), errmes);
  putiv(unit, "VNCP", counts, nvar, 1, nvar, 1, "Number of components of variables at header VARS", errmes);
}

// Reads the names first, as they set nvar, then as many counts, and last derives mmaxle from them.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes) {
  // A negative mmvnme would become a huge size in the cast, so it is taken as 0.
  const std::span<std::int32_t> counts(vectle.data(), static_cast<std::size_t>(std::max(mmvnme, 0)));
  if (is_4b(read_form(unit, knowreadtype, readtype, errmes))) {
    std::array<char, 4> tempch{};
    posfil(unit, "VARS", tempch, errmes);
    const std::span<char> tfilpb(kqbas1_variables::tfilpb.data(), 4);
    r1c1bd(unit, mmvnme, name1, var, 1, nvar, "    ", tfilpb, errmes);
    std::int32_t ncount = 0;
    rd1i1b(unit, mmvnme, counts, 1, ncount, "    ", tfilpb, errmes);
    // The "4b" counts come with their own number, which is compared here with the number of names.
    tsteqi(ncount, nvar, "E 2 110", errmes);
  } else {
    bool found = false;
    std::int32_t ndata = 0;
    rhmdv2(unit, "ha", "VARS", true, found, ndata, errmes);
    // The size from the header is checked against the capacity mmvnme before getcvn fills var.
    incpar(ndata, mmvnme, name1, errmes);
    FixedText<70> lname;
    std::int32_t chl = 0;
    getcvn(unit, "VARS", var, mmvnme, 1, nvar, chl, text_out(lname), errmes);
    if (chl != 15) {
      errmes = "E-NCRead/LLVC problem";
      termination::error_stop("RDVARS", errmes.view(), termination::user_err_id);
      return;
    }
    // Clears the entries in use, so none keeps an earlier value if the read does not set it.
    for (std::int32_t i = 1; i <= nvar; ++i) vectle(i) = 0;
    getimc(unit, "VNCP", counts.first(static_cast<std::size_t>(nvar)), nvar, 1, nvar, 1, text_out(lname), errmes);
  }
  // Counts of 3, 12 and 5 give 12; with no variables the result is 0.
  mmaxle = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) mmaxle = std::max(mmaxle, vectle(i));
}
