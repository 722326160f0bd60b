// Services of the run files and the statement services that the passes of the main program call but
// that are not built yet: the statements to run in a pass (xqrftd), the closing of the data files
// (xqcdf, xqcdfe) and of the new files (xqcmf). Each does the least a run of a small model needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "runtime/runfiles/new_files.hpp"

// Units and switch of the coefficient files that the opening of the new files sets (the file names:
// runtime/runfiles/new_files.hpp), and the temporary SUIFIL that the opening of the data files keeps
// for the passes.
namespace xqrun1 {
inline bool wrslc = false;  // an SLC file is written
inline std::int32_t udcun = 0, avcun = 0;
inline FixedText<512> suifil;
}  // namespace xqrun1

// The do flags jqxqcom1::doig of every statement for the pass: in the preliminary pass and in
// post-simulation pass 2 the set, subset and mapping statements; in post-simulation pass 3 the
// post-simulation statements; in every other pass every statement of the simulation part; writes
// only with dowr, displays only with dods.
void xqrftd(bool doall,
            std::int32_t axtun,
            std::int32_t kstep,
            std::int32_t kmstsl,
            std::int32_t ksint,
            bool dowr,
            bool dods,
            bool doas,
            bool wtalls,
            bool dsalls,
            bool pgdsim,
            bool doeq,
            bool pgdms,
            bool usoebc,
            bool allupd1,  // all updated coefficients are wanted (SLC, CVL, final levels)
            bool allupd2,  // the extra pass of the UDC file
            ErrorText& errmes);

// Closes the data files open for reading and writing at the end of a phase ("c" a formula pass, "u" an
// update pass, "e" an extrapolation), keeping them; any other phase stops with "E-Unexpected PHASE".
void xqcdf(std::string_view phase,
           std::int32_t rdun,
           std::int32_t& lfnord,
           std::int32_t wrun,
           std::int32_t& lfnowr,
           std::int32_t rdfsno,
           std::int32_t wrfsno,
           bool extif,
           bool ucshm,
           bool autacc,
           bool accok,
           std::int32_t ksint,
           std::int32_t nsint,
           ErrorText& errmes);
// At the end of the run: closes what xqcdf left open (there are no temporary copies to remove).
void xqcdfe(std::int32_t rdun,
            std::int32_t& lfnord,
            std::int32_t wrun,
            std::int32_t& lfnowr,
            std::int32_t rdfsno,
            std::int32_t wrfsno,
            bool extif,
            bool isextp,
            ErrorText& errmes);
// At the end of the run: the new Equations, Solution, SLC, XAC, Display and LU files (none are made
// by a run of the stand-ins, so nothing is reported).
void xqcmf(bool lowmem,
           bool pgdoeq,
           bool skpsmd,
           bool usoebc,
           bool pgdsim,
           bool pgdms,
           bool pgdoud,
           bool pgdods,
           bool abtsim,
           bool iscmdf,
           std::string_view eqfil,
           std::string_view dspfil,
           std::string_view slnfil,
           std::string_view method,
           bool scpvoc,
           bool svef,
           std::int32_t rdtun,
           bool rdtop,
           bool levres,
           std::int32_t nsubto,
           std::int32_t nsint,
           std::int32_t nmstsl,
           std::span<const std::int32_t> mstsl,
           std::int32_t numcp,
           bool autacc,
           ErrorText& errmes);

namespace pass_standins {
// Calls the stand-ins recorded, in order ("xqrftd", "xqcdf c", "xqrwcv r b", ...).
inline std::string calls;
void reset_for_tests();
}  // namespace pass_standins
