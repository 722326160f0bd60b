// Closing, keeping and deleting the run files: at phase ends (xqcdf), near the end of the run
// (xqcdfe), at the very end (xqcmf), and the Display-file name check (xqntds). The file table is
// jqxqcom1's; the data units and their open entries and versions are xqrun1's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// phase "c" (reads and formulas done), "u" (after an update), "e" (end of an extrapolated
// subinterval): closes the data files open for reading and writing, then deletes the intermediate
// files an update has used up, or under automatic accuracy cuts the final part off the updated
// files of a rejected last subinterval.
void xqcdf(std::string_view phase, bool extif, bool ucshm, bool autacc, bool accok, std::int32_t ksint,
           std::int32_t nsint, ErrorText& errmes);

// Deletes the temporary converted copies of data files; when errmes holds a fatal message also
// closes the data files, keeps the updated and version-3 files that may be incomplete and deletes
// the other intermediate files. errmes comes back as it came, unless deleting a copy failed in a
// run that is not already ending.
void xqcdfe(bool extif, ErrorText& errmes);

// The flags of the end of the run that xqcmf reads.
struct RunEndFiles {
  bool usoebc = false, pgdsim = false, pgdoud = false, abtsim = false, iscmdf = false;
  std::int32_t rdtun = 0;
  bool rdtop = false;
  FixedText<6> method;
  bool dolev = false;
  std::int32_t nsubto = 0, nsint = 1, nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{1, 0, 0};
  std::int32_t numcp = 0;
  bool autacc = false;
};
// Closes every run file of the run-file records and the memory work files, keeping or deleting
// each by its keep flag and the outcome, reports the kept result files, removes the servants' work
// directories and echoes the Command file's name.
void xqcmf(RunEndFiles& f, ErrorText& errmes);
// At a fatal error: the Solution, XAC, SLC and new Equations files that the run has marked to keep
// (their contents are written) and the failure-values file once it holds a header count as
// complete, so that the fatal end keeps them as xqcmf would.
void mark_completed_run_files();

// Refuses a Display file (open when dspop) named like any data, updated or intermediate file.
void xqntds(bool dspop, std::string_view dspfil, std::int32_t ldspf, ErrorText& errmes);
