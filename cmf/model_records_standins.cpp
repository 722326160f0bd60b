// Stand-ins for the model-information records (header array form) and the "4b" record routines.
#include "cmf/model_records_standins.hpp"

#include <array>
#include <string>

#include "base/core/run_end.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "har/har_files.hpp"
#include "har/header_records.hpp"

namespace {

bool is_4b(std::string_view type) { return trim_right(type) == "4b"; }

[[noreturn]] void no_4b(std::string_view routine, ErrorText& errmes) {
  errmes = "E-\"4b\" records are not available";
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  throw RunEnd{4};  // error_stop ends the run for this error type
}

// The form of the file on unit: the caller's or the one found on the file.
std::string read_form(std::int32_t unit, bool knowreadtype, std::string_view readtype, ErrorText& errmes) {
  return knowreadtype ? std::string(trim_right(readtype)) : found_write_type(unit, errmes);
}

void put_text(std::span<char> to, std::string_view from) {
  for (std::size_t k = 0; k < to.size(); ++k) to[k] = k < from.size() ? from[k] : ' ';
}

}  // namespace

std::string found_write_type(std::int32_t unit, ErrorText& errmes) {
  std::array<char, 2> found{' ', ' '};
  base_hooks::kqflwt("rd", unit, found, errmes);
  return std::string(trim_right(std::string_view(found.data(), 2)));
}

void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes) {
  if (is_4b(writetype)) no_4b("WMODEL", errmes);
  std::array<FixedText<60>, 3> modl;
  modl[0] = model;
  std::array<char, 60> digits{};
  std::int32_t length = 0;
  kqpitc(modelversion, digits, length, errmes);
  modl[1] = std::string_view(digits.data(), static_cast<std::size_t>(length));
  modl[2] = modelidentifier;
  putcv(thisunit, "MODL", TextArrayView(std::span<const FixedText<60>>(modl)), 3, 1, 3, 60,
        "Model name, version number and model identifier", errmes);
}

void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes) {
  if (is_4b(read_form(unit, knowreadtype, readtype, errmes))) no_4b("RMODEL", errmes);
  std::array<FixedText<60>, 3> modl;
  FixedText<70> lname;
  getcvc(unit, "MODL", std::span<FixedText<60>>(modl), 3, 1, 3, 60, text_out(lname), errmes);
  put_text(model, modl[0].view());
  put_text(modeli, modl[2].view());
  bool isint = false;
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

void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes) {
  if (is_4b(writetype)) no_4b("WRVARS", errmes);
  const std::string_view qualifier = whichvar == 'c' ? "(condensed only)" : whichvar == 'b' ? "(condensed+backsolved)" : "";
  putcv(unit, "VARS", var, nvar, 1, nvar, 15, cat_text("Names of the variables ", qualifier), errmes);
  putiv(unit, "VNCP", std::span<const std::int32_t>(vectle.data(), static_cast<std::size_t>(nvar)), nvar, 1, nvar, 1,
        "Number of components of variables at header VARS", errmes);
}

void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes) {
  if (is_4b(read_form(unit, knowreadtype, readtype, errmes))) no_4b("RDVARS", errmes);
  bool found = false;
  std::int32_t ndata = 0;
  rhmdv2(unit, "ha", "VARS", true, found, ndata, errmes);
  incpar(ndata, mmvnme, name1, errmes);
  FixedText<70> lname;
  std::int32_t chl = 0;
  getcvn(unit, "VARS", var, mmvnme, 1, nvar, chl, text_out(lname), errmes);
  if (chl != 15) {
    errmes = "E-NCRead/LLVC problem";
    termination::error_stop("RDVARS", errmes.view(), termination::user_err_id);
    return;
  }
  for (std::int32_t i = 1; i <= nvar; ++i) vectle(i) = 0;
  getimc(unit, "VNCP", std::span<std::int32_t>(vectle.data(), static_cast<std::size_t>(nvar)), nvar, 1, nvar, 1,
         text_out(lname), errmes);
  mmaxle = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) mmaxle = std::max(mmaxle, vectle(i));
}

void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, ErrorText& errmes) {
  kq_callinfo::Frame frame("RHMDV2");
  if (is_4b(readstyle)) no_4b("RHMDV2", errmes);
  ndata = 0;
  found = har_files::file_has_header(thisunit, header);
  if (!found) {
    if (!headermustexist) return;
    kq_output::kq_to_out('t', 0, "There is no header '", header, "' on the file.");
    errmes = "E-HEADER NOT FOUND";
    termination::error_stop("RHMDV2", errmes.view(), termination::user_err_id);
    return;
  }
  header_index_types::header_index_ptr hindex;
  const header_info_types::header_info_ptr h = har_files::subheader_on_file(thisunit, header, std::nullopt, hindex, "RHMDV2");
  std::int64_t total = 1;
  for (const std::int32_t d : h->onfile_dim.value_or(std::vector<std::int32_t>{})) total *= d;
  ndata = static_cast<std::int32_t>(std::min<std::int64_t>(total, 2147483647));
}

void wr1i1b(std::int32_t, std::int32_t, I4View, std::int32_t, std::int32_t, std::int32_t, std::string_view,
            ErrorText& errmes) {
  no_4b("WR1I1B", errmes);
}
void rd1i1b(std::int32_t, std::int32_t, I4Out, std::int32_t, std::int32_t&, std::string_view, std::span<char>,
            ErrorText& errmes) {
  no_4b("RD1I1B", errmes);
}
void r1i1bd(std::int32_t, std::int32_t, std::string_view, I4Out, std::int32_t, std::int32_t&, std::string_view,
            std::span<char>, ErrorText& errmes) {
  no_4b("R1I1BD", errmes);
}
void posfil(std::int32_t, std::string_view, std::span<char>, ErrorText& errmes) { no_4b("POSFIL", errmes); }
void write_tag_record(std::int32_t, std::string_view, ErrorText& errmes) { no_4b("WRPTR", errmes); }
