// The model's data files by logical name (xqoadf): names from the Command file, opening or creating
// each used file once, the report-file lines, and the naming rule of actual file names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "runtime/runfiles/new_files.hpp"  // niouf::nioufl, the files listed in the report file

// The run's settings that name and open the data files and their updated and intermediate
// versions (the file table itself is jqxqcom1's, the units and open entries xqrun1's).
struct DataFileSettings {
  bool pgdoud = false;  // the model has UPDATE statements
  bool pgdowr = false;  // the model has WRITE statements
  bool pgdsim = false;  // the model is simulated
  bool doud = false;    // this run updates the data
  bool usoebc = false;  // the run starts from existing Equations and BCV files
  bool extif = false;   // data come from outside the logical files: the extra-data entry is needed
  bool extuf = false;   // an updated version of the data read from the terminal can be written
  bool ucshm = false;   // intermediate slots 3 and 4 are used
  bool anyinu = false;  // the model has updated FORMULA(INITIAL)s
  bool autacc = false;  // automatic accuracy
  std::int32_t nsint = 1;
  std::int32_t nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{1, 0, 0};  // step counts of calculations 1 to 3
  FixedText<6> method;
  FixedText<70> prognv;  // the program line of the creation records
  // In and out: the updated FORMULA(INITIAL) file is to be written, whether the user asked for it,
  // and its name.
  bool suvfi = false;
  bool suvfiaskedbyuser = false;
  FixedText<512> suifil;
};

// Names, checks and opens (or creates) every data file the run uses, then names the updated and
// intermediate update files; no original data file is open when it returns.
void xqoadf(DataFileSettings& s, ErrorText& errmes);

namespace run_file_names {
// True when two actual file names are the same file: exactly (trailing blanks ignored) when
// case_sensitive, ignoring letter case otherwise, or written differently but reaching one file
// (a relative and an absolute path, a symbolic or hard link).
bool same_file_name(std::string_view a, std::string_view b, bool case_sensitive);
// The installation fact "case-sensitive file names"; a test may set override_case_rule to 0 or 1
// to reach either rule (-1: the fact).
inline std::int32_t override_case_rule = -1;
bool case_sensitive_names(ErrorText& errmes);

// What the opening of the data files leaves for the naming of their update files.
struct NamingState {
  bool iscmdf = false, isrec = false, isrpt = false;
  std::int32_t rptun = 0;
  bool case_sensitive = true;
  bool cmrtok = false;  // a Command-file root could be formed
  FixedText<512> cmroot;
  std::int32_t lcmroot = 0;
  std::array<FixedText<4>, 7> udsuf;  // the suffixes of "ud3" to "ud9"
  std::int32_t lsuf = 4;
  std::vector<FixedText<512>> afnorig1;  // original names, by entry (index 0 unused)
  std::vector<FixedText<512>> given;     // every used entry's name as given, before any copy replaced it
};
// Stages a new or updated data file the Command file names, a companion of the Solution file. One
// named as a work file the run makes only as it computes (run-1-1.uc5, the CND work file) stops the
// run now, before it computes: made later, the work file would replace the result or be read as it.
void stage_data_result(std::string_view name);
// The report-file pair of lines of one file; name is the line's name, or blank to take it from unit.
void report_file_lines(const NamingState& st, bool header_array, std::string_view use, std::string_view lname,
                       std::string_view name, std::int32_t unit, ErrorText& errmes);

// The second half of xqoadf: the updated and intermediate names (in updated_files.cpp).
void name_update_files(DataFileSettings& s, NamingState& st, ErrorText& errmes);

void reset_for_tests();
}  // namespace run_file_names
