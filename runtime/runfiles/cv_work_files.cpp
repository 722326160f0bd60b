// Writing and reading the coefficient-value work files.
#include "runtime/runfiles/cv_work_files.hpp"

#include <array>
#include <cstdio>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/machine_facts.hpp"
#include "base/run/shared_state.hpp"
#include "har/new_file_close.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/value_reader.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/xqbas1.hpp"

namespace {
// A misused call is the program's error (status 4); a file the system will not make (a full disk,
// a folder the user may not write) is the user's (status 1).
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQRWCV", errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}
// For header array files whose failure to open is the user's error: the run ends with status 1 and
// the text given in failure.
void open_har(std::int32_t unit, std::string_view name, std::string_view status, std::string_view failure,
              ErrorText& errmes) {
  bool ok = false;
  opflpn(unit, trim_right(name), status, "header", ok, errmes);
  if (!ok) stop(failure, errmes, termination::user_err_id);
}
}  // namespace

// Checks the combination of action and kind, gets the file open and placed at its start, passes
// each selected coefficient to the value writer or reader, and then closes, deletes or repositions
// the file according to its kind. The header echo is switched off meanwhile and put back at the
// end.
void xqrwcv(std::string_view act, std::string_view cfhtp, std::int32_t cfhun, std::string_view cfhfil,
            std::int32_t ksint, std::int32_t kmstsl, bool& uwkop, bool usecsnud, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQRWCV");
  const FixedText<1> a = act, k = cfhtp;
  if (k != "u" && k != "U" && k != "b") stop(cat_text("E-Unexpected CFHTP: ", k.view()), errmes);
  // Kind "b" at subinterval 1 means an SLC file, which this routine only reads.
  if (k == "b" && a == "w" && ksint == 1) stop("E-Should not be called here", errmes);
  if (k == "U" && a != "w") stop(cat_text("E-Expect ACT=\"w\" when CFHTP=\"U\" but ACT=", a.view()), errmes);
  if (a != "w" && a != "r") stop("E-Unexpected ACT", errmes);
  const bool writing = a == "w";
  // Kind "U" replaces this by a unit of its own, obtained and released here; the other kinds work
  // on the caller's cfhun.
  std::int32_t unit = cfhun;
  if (k == "U") {
    unit = 0;
    kquni2("new", unit, "UC567 ", errmes);
    FixedText<512> ucname;
    xqbas1::getucxfilename(kmstsl, ksint, text_out(ucname), errmes);
    bool ok = false;
    opflpn(unit, ucname.trimmed(), "new", "header", ok, errmes);
    if (!ok) stop(cat_text("E-Error opening UC567 file: ", ucname.trimmed()), errmes, termination::user_err_id);
    kq_run_lock::note(ucname.trimmed());  // read and removed by the extrapolation: a killed run leaves it to the next
  }
  const bool slc = k == "b" && ksint == 1;
  // Both SLC cases are reads. The unit number alone tells this run's own SLC file from one of an
  // earlier run.
  const bool current_slc = slc && cfhun == xqslc1::slcun;
  if (k == "u") kq_output::kq_to_out('t', 0, writing ? "\\\\n (Writing the Update Work file.)" : "\\\\n (Reading the Update Work file.)");
  if (k == "U") kq_output::kq_to_out('t', 0, "\\\\n (Writing the UC5/6/7 file.)");
  if (k == "b" && !slc)
    kq_output::kq_to_out('t', 0, writing ? "\\\\n (Writing the Interval Work file.)" : "\\\\n (Reading the Interval Work file.)");
  if (current_slc) {
    // The current SLC file is closed and reopened as "old" to be read; the step after the loop
    // opens it again in its writing state.
    clnwhf(cfhun, "keep", errmes);
    open_har(cfhun, cfhfil, "old", "E-Unable to re-open current SLC file", errmes);
    kq_output::kq_to_out('t', 0, "\\\\n (Reading pre-sim values from the current SLC file.)");
  } else if (slc) {
    kq_output::kq_to_out('t', 0, "\\\\n (Reading pre-sim values from the old SLC file.)");
  }
  // Put back by the last statement, so a caller that had the echo on finds it on again.
  FixedText<5> saved_eha;
  kqeha(saved_eha, errmes);
  kqseha("off", errmes);
  if (k == "u" && writing) {
    // The setting is saved, switched off for this one open and restored before ok is tested, so a
    // failed open does not leave it changed.
    bool efo = true;
    kqefo(efo, errmes);
    kqsefo(false, errmes);
    bool ok = false;
    opflpn(cfhun, trim_right(cfhfil), "new", "header", ok, errmes);
    kqsefo(efo, errmes);
    if (!ok) stop("E-Unable to open UW file", errmes, termination::user_err_id);
    // Made by the run for itself, read back and deleted after the solve: a run that fails or is killed
    // meanwhile removes it too (a servant's work files are its master's).
    if (!mslave::isslave) termination_types::register_work_file(trim_right(cfhfil));
    // Tells the caller that the Update Work file exists and is open; the read that uses it up sets
    // this to false again.
    uwkop = true;
  } else if (k == "u" || (k == "b" && !writing)) {
    kqrew(cfhun, errmes);
  } else if (k == "b") {
    // Each write of the Interval Work file replaces the previous one: what is open on the unit is
    // deleted before a new file of the name is made.
    clseq(cfhun, "delete", errmes);
    open_har(cfhun, cfhfil, "new", "E-Unable to open UW file", errmes);
  }
  if (slc) {
    // Must come before the loop, which skips the coefficients marked "n" in cscalc.
    axt_read::texts(cfhun, "CSCL", TextArraySpan(std::span<FixedText<1>>(cscalc.data(), static_cast<std::size_t>(numcs))),
                    errmes);
    // Only an old SLC file supplies these two read-statement tables; for the current one the run's
    // own entries stay.
    if (!current_slc) {
      axt_read::texts(cfhun, "RDTX", TextArraySpan(std::span<FixedText<1>>(rdtxor.data(), static_cast<std::size_t>(numrd))),
                      errmes);
      axt_read::texts(cfhun, "RDLN", TextArraySpan(std::span<FixedText<70>>(rdlnm.data(), static_cast<std::size_t>(numrd))),
                      errmes);
    }
  }
  const std::string_view kind = k == "U" ? "uc" : "cs";
  // Values are found by header name, so a write and its later read must select alike: both pass
  // through these tests with the same kind and usecsnud.
  for (std::int32_t c = 1; c <= numcs; ++c) {
    if (slc && cscalc(c) == "n") continue;
    if (k == "U" && csiufm(c) != "y") continue;
    if (csow(c) || cspostsim(c) == "y") continue;
    // With usecsnud, a coefficient whose csnud is not "y" but whose csmpdm is 2 is still handled
    // for kind "b" and skipped for "u".
    if (usecsnud && !(csnud(c) == "y" || (k == "b" && csmpdm(c) > 0))) continue;
    char buf[16];
    // Four digits are a minimum: 12345 gives a five-character name. The buffer holds any 4-byte
    // integer.
    std::snprintf(buf, sizeof buf, "%04d", c);
    if (writing) {
      xqwcuvv(kind, c, "har", unit, buf, csnam(c).view(), true, true, errmes);
    } else {
      // At most seven sets are passed and unused places stay 0. With csstnp(c) = 15 and csnind(c)
      // = 2, entries 15 and 16 of csstn go to sets[0] and sets[1].
      std::array<std::int32_t, 7> sets{}, elts{};
      for (std::int32_t i = 1; i <= std::min(csnind(c), 7); ++i)
        sets[static_cast<std::size_t>(i - 1)] = csstn(csstnp(c) + i - 1);
      FixedText<3> txoo;
      // The reader takes a two-character action: the statement kind "csh" reaches it as "cs".
      xqrdpcu(cfhun, 'h', buf, "cs", c, sets, elts, false, "nnnn", true, txoo, errmes);
    }
  }
  if (k == "u" && !writing) {
    // The Update Work file is read once and then deleted, unless debug switch 124 keeps it.
    clseq(cfhun, machine_facts::debg(124) ? "keep" : "delete", errmes);
    uwkop = false;
  }
  if (current_slc) {
    clseq(cfhun, "keep", errmes);
    bool ok = false;
    // Reading moved the position in the current SLC file, so it is opened again with "WRO" and
    // taken to its end, ready for further headers after the existing ones.
    opflpn(cfhun, trim_right(cfhfil), "WRO", "header", ok, errmes);
    if (!ok) stop("E-Unable to open current SLC file for repositioning", errmes, termination::user_err_id);
    bool endok = false;
    endseq(cfhun, "header", endok, errmes);
    if (!endok) stop("E-Could not go to end of SLC file", errmes);
  }
  if (k == "U") {
    clnwhf(unit, "keep", errmes);
    kqunit("end", unit, errmes);
  }
  kqseha(saved_eha.trimmed(), errmes);
}
