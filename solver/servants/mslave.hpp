// Servant state (module mslave) and the servant file routines both sides use (module mslave_methods):
// the work directory and file names, the file tests, the running file, the clearing and deleting of
// work directories, the scratch-directory name (xqfindscrdir) and the protocol's timing constants.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/run/shared_state.hpp"
#include "cmf/option_records.hpp"
#include "runtime/runfiles/run_file_records.hpp"

// isslave, thisslavefinishedfile, thisslavetoken: base/run/shared_state.hpp; ismaster, numberslaves,
// maxnumberslaves, thisslavelogfile: cmf/option_records.hpp; thisslavexsfile, thisslavextfile,
// thisslavekmstsl, dokmstslbyslave (calculation k goes to a servant in this run):
// runtime/runfiles/run_file_records.hpp.
namespace mslave {
using Name = FixedText<512>;
using PerServant = std::array<Name, 4>;  // indexed 1 to 3 by the multi-step calculation

inline std::array<bool, 4> doingkmstslbyslave{};  // its servant is started and not yet collected
inline std::array<std::int32_t, 4> slavekmstsl{};
inline PerServant slaveworkdir;
inline PerServant slavesetinfofile, slavejobinfofile, slaveslcinfofile, slavecmffile, slavexsfile, slavextfile,
    slaveswkfile, slavepwkfile, slavesbtfile, slaveiwkfile, slaveensfile, slavepnsfile, slaveoutputfile,
    slavelogfile, slaverunningfile, slavefinishedfile, slavestopfile, masterstopfile, slaveconsolefile;
// The token given to the current start of each servant; files carrying another token are not its own.
inline std::array<FixedText<32>, 4> slavetoken;
inline Name slaveswkshortname, slavepwkshortname, slavesbtshortname, slavebcvshortname, slaveiwkshortname,
    slaveensshortname, slavepnsshortname;
inline Name slavexqmnzworkshortname{"kqxxx.w5k"};

inline Name thisslaveworkdir, thisslaverunningfile, thisslavesetinfofile, thisslaveslcinfofile, thisslavetopsolfile,
    thisslaveoutputfile, thisslavejobinfofile, thisslavecmffile, thisslaveswkfile, thisslavepwkfile,
    thisslavesbtfile, thisslavebcvfile, thisslaveiwkfile, thisslaveensfile, thisslavepnsfile,
    thisslave_slavestopfile, thisslave_masterstopfile;
inline std::int32_t thisslaveksint = 0, thisslaveksinta = 0;
inline Name mastercmffile;
// The master also asks the job service whether a servant process has ended.
inline bool masteruseskqisjobdone = true;
}  // namespace mslave

namespace mslave_methods {
inline std::array<std::int32_t, 4> slaveprocesshandle{}, slavethreadhandle{};

// Timing of the protocol, in polls of one second (tests lower them).
inline std::int32_t launch_pause_ms = 2000;  // pause before a launch
inline std::int32_t running_file_tests = 101;  // tests of the running file after a launch
inline std::int32_t missing_running_polls = 10;  // polls without a running file before giving up
inline std::int32_t stop_wait_polls = 30;  // polls a servant told to stop is given before it is killed

// Short names of the work files a servant receives: "servant-output" and each kind's suffix.
void slaveshortnames(ErrorText& errmes);
// The short names, the work directory of calculations 1 to 3 (from the Solution-file name) and every
// per-servant name.
void masterslavefilenames(std::string_view caller, std::string_view solutionfilename, ErrorText& errmes);
// Full name of a servant's updated-data extrapolation file (KMSTSL 1 to 4).
void getservantucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::span<char> filename, ErrorText& errmes);
// The running file of the servant's current start exists (its token matches).
void isslavejobrunning(std::int32_t thiskmstsl, bool& jobisrunning, ErrorText& errmes);
// The finished file of the servant's current start exists (its token matches).
void kqisslavejobfinished(std::int32_t thiskmstsl, bool& jobisfinished, ErrorText& errmes);
// Servant: creates its running file ("Running" and its token); an existing one is refused.
void writeslaverunningfile(ErrorText& errmes);
// Master: stops a live servant of calculation k and then deletes the files of its work directory.
void masterclearslaveworkfiles(std::int32_t thiskmstsl, ErrorText& errmes);
// Master: deletes the servant's work directory with its files (only a directory this run made).
void masterdeleteslaveworkfiles(std::int32_t thiskmstsl, ErrorText& errmes);
// Master: a started servant process of calculation k that has not ended is told to stop, given
// stop_wait_polls polls, then killed and reaped.
void stopslavejob(std::int32_t thiskmstsl, ErrorText& errmes);
// Master: stopslavejob for every calculation (the end of the run, errors included).
void stopallslavejobs();

// Reads a protocol file (first line and token); true only when it exists and carries TOKEN.
bool read_servant_file(std::string_view name, std::string_view token, std::string& line);
}  // namespace mslave_methods

// Sets xqbas1::progscratchdir from the Command-file name.
void xqfindscrdir(ErrorText& errmes);

// Every servant record above back to its first value, and the launched jobs killed (tests only).
void servants_reset_for_tests();
