// Identification of the build: the compiler code kept in run control and the compiler version text.
#include "base/run/kqbuild.hpp"

#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace {

// Compiler codes (6 characters) and their 2-character run-control forms.
struct CompilerCode {
  std::string_view code;
  // Must be two characters and differ from row to row: kqscmp puts it into positions 27-28, and
  // kqccmp takes the first row whose form matches.
  std::string_view form;
};
// Read in both directions: kqscmp goes from code to form and kqccmp from form to code. "GF64" is
// stored as "G6" and comes back as "GF64" with two blanks.
constexpr CompilerCode compiler_table[] = {
    {kqbas1_variables::compilerlf90, "L9"},   {kqbas1_variables::compilerlf95, "L5"},
    {kqbas1_variables::compilerif32, "I3"},   {kqbas1_variables::compilerif64, "I6"},
    {kqbas1_variables::compilerif64it, "4I"}, {kqbas1_variables::compilerunix, "UN"},
    {kqbas1_variables::compilerunknown, "??"}, {kqbas1_variables::compilergfunix, "GU"},
    {kqbas1_variables::compilergf32, "G3"},   {kqbas1_variables::compilergf64, "G6"},
};

}  // namespace

// Fills the positions that kqccmp reads back, so they must have been set before kqccmp is called.
// On success errmes is left as it was.
void kqscmp(ErrorText& errmes) {
  const std::string_view mine = kqbas1_variables::thiscompiler;
  for (const auto& c : compiler_table) {
    if (text_equal(c.code, mine)) {
      kqrun::kqrcon.put(27, c.form);
      return;
    }
  }
  errmes = cat_text("E-Unknown compiler:", mine);
  termination::error_stop("KQSCMP", errmes.view(), termination::prog_err_id);
}

void kqccmp(std::span<char> code, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCCMP");
  if (code.size() < 6) {
    // An error that is already set is kept: the routine then returns quietly and code stays
    // unfilled.
    if (!is_error(errmes)) {
      errmes = "E-CMPILE not long enough";
      termination::error_stop("KQCCMP", errmes.view(), termination::prog_err_id);
    }
    return;
  }
  // Positions count from 1 and both ends are included, so this takes two characters.
  const std::string_view form = kqrun::kqrcon.sub(27, 28);
  for (const auto& c : compiler_table) {
    if (c.form == form) {
      assign_text(code, c.code);
      return;
    }
  }
  errmes = cat_text("E-Unknown compiler:", form);
  termination::error_stop("KQCCMP", errmes.view(), termination::prog_err_id);
}

void kqccver(std::span<char> text, ErrorText&) { assign_text(text, compiler_version); }

void relinf(std::span<char> release, ErrorText&) {
  // Asking for the release text also has this side effect on run control.
  kqruni::kqrcni[14] = release_integer;
  const std::string digits = std::to_string(release_integer);
  const std::string_view d(digits);
  // 121007 is cut into "12", "1" and "007", giving "12.1.007". The integer needs at least three
  // digits, because substr(3) throws on a shorter text.
  const std::string version = cat_text(d.substr(0, 2), ".", d.substr(2, 1), ".", d.substr(3));
  // release_date itself begins with a blank, so three blanks follow the version.
  assign_text(release, cat_text("<KESTRAL Release ", version, "  ", release_date, ">"));
}
