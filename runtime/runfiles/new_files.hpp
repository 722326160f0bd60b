// The result files of xqondf: units and suffixes, the Command-file root, the Equations, Solution,
// SLC, UDC, AVC and CVL files with their header records, the records copied from the auxiliary
// table file, the extrapolation-accuracy file and the display file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

struct OndfArgs;

// Names of the run's new files (512 characters each), kept for the passes and the closing routines.
namespace xqbas1 {
inline FixedText<512> eqsfil, dspfil, bcvfil, ewkfil, uwfil, swkfil, pwkfil, dwkfil, iwkfil, pnsfil, ensfil;
inline bool assertfailopen = false;
}  // namespace xqbas1
namespace xqrun1 {
inline FixedText<512> slcfil, cvlfil, udcfil, avcfil, dumpcuvallstepsfile;
inline bool wrslc = false;  // an SLC file is written
inline std::int32_t udcun = 0, avcun = 0;  // units of the UDC and AVC files
inline FixedText<512> suifil;              // the updated FORMULA(INITIAL) file, for the passes
}  // namespace xqrun1
// Files opened by xqondf and the data-file opener, counted for the file report.
namespace niouf {
inline std::int32_t nioufl = 0;
}  // namespace niouf

// What the phases of xqondf share: suffixes, the Command-file root, the stem of the work files.
struct NewFiles {
  std::string eq, sln, xac, ewk, uwk, swk, pwk, dwk, iwk;  // from the file-suffix table
  bool cmrtok = false;                                      // the Command-file root is known
  std::string cmroot;
  std::string stem;  // the Solution-file name without its suffix
  std::int32_t axtun = 0;
  // The identity of the equations this run's SLC values belong to (header "EQID"): made afresh
  // for a new Equations file; in a run from an existing one, that of the SLC file it reads (the
  // Equations file's when that SLC file carries none and was not named); blank when none is known.
  FixedText<16> eqid;
};

namespace new_files {
void units_and_suffixes(NewFiles& f, ErrorText& errmes);
void command_file_root(NewFiles& f, ErrorText& errmes);
void name_defaults(OndfArgs& a, ErrorText& errmes);
void equations_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);
void solution_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);
void coefficient_files(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);
void copied_records(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);
void extrapolation_accuracy_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);
void display_file(OndfArgs& a, NewFiles& f, bool iscmdf, ErrorText& errmes);

// A name given by a statement: "<cmf>" replaced by the root and the suffix (when not empty) removed.
std::string statement_name(std::string_view word, const NewFiles& f, std::string_view suffix, ErrorText& errmes);
// The assertion-failure file of a run whose work files are named after base (the RDT file's name
// without its suffix): base + "-assert-arith-fail", "-ms" + the calculation number in a servant (k),
// and ".har", base cut so that the name fits 512 characters.
std::string assertion_file_name(std::string base, std::int32_t k);
// The name without trailing blanks.
std::string trimmed(const FixedText<512>& name);
// A unit from the unit table under its 6-character description.
void new_unit(std::int32_t& unit, std::string_view desc, ErrorText& errmes);
// Opens name on unit; false when it failed (the opener has explained why).
bool try_open(std::int32_t unit, const std::string& name, std::string_view status, std::string_view ftype,
              ErrorText& errmes);
// Opens name on unit or stops with code (a user error, or a program error when prog and the system did
// not refuse the file).
void open_or_stop(std::int32_t unit, const std::string& name, std::string_view status, std::string_view ftype,
                  std::string_view code, ErrorText& errmes, bool prog = false);
}  // namespace new_files

// Every record above back to its first value (tests only).
void new_files_reset_for_tests();
