// Servant work directories and file names, the file tests of both sides, the running file, the
// clearing, stopping and deleting of a servant's directory, and the scratch-directory name.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "runtime/services/statement_memory.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "base/platform/platform.hpp"

namespace mslave_methods {

namespace {
using kq_callinfo::Frame;

// The names a master and its servants give their files in a work directory (kq_run_lock::work_file):
// every such name begins "servant-" (the servant's own files are named after its Command file and its
// output file), besides the master-stop file and the servant's nonzero work file and its ".e2k"
// scratch (and their temporary names).
std::vector<std::string> protocol_names() {
  // The nonzero work file has a name of its own without the "servant-" prefix, so it is listed
  // separately. With the default name the last two entries are kqxxx.w5k and kqxxx.w5k.e2k. A new
  // protocol file whose name fits no entry would be left behind by the clean-up and keep the
  // directory from being deleted.
  const std::string nonzero(mslave::slavexqmnzworkshortname.trimmed());
  return {"servant-*", "master-stop", nonzero, nonzero + ".e2k"};
}

// Cuts the buffer to the length kqsuf reports; a negative length is taken as zero and gives an
// empty suffix.
std::string suffix_of(std::string_view code, ErrorText& errmes) {
  FixedText<32> suf;
  std::int32_t lsuf = 0;
  kqsuf(code, std::span<char>(suf.data(), suf.size()), lsuf, errmes);
  return std::string(suf.view().substr(0, static_cast<std::size_t>(std::max(lsuf, 0))));
}

// DIR + separator + SHORTNAME into NAME; a result over 512 characters stops the run (never cut).
void full_name(std::string_view dir, std::string_view shortname, mslave::Name& name, ErrorText& errmes) {
  const std::string_view d = trim_right(dir), s = trim_right(shortname);
  // The 1 counts the separator. A directory of 500 characters with a short name of 11 makes 512
  // and fits; a short name of 12 makes 513 and stops the run.
  if (d.size() + 1 + s.size() > name.size()) {
    errmes = "E-Servant file name longer than 512 characters";
    termination::error_stop("MASTERSLAVEFILENAMES", errmes.view(), termination::user_err_id);
    return;
  }
  kqflfn(d, s, std::span<char>(name.data(), name.size()), errmes);
}

void set_short(mslave::Name& into, std::string_view suffix) {
  const std::string n = "servant-output" + std::string(suffix);
  if (n.size() > into.size()) {
    ErrorText e("E-Servant file name longer than 512 characters");
    termination::error_stop("SLAVESHORTNAMES", e.view(), termination::user_err_id);
  }
  into = n;
}
}  // namespace

// Must run before the per-servant names are built, since masterslavefilenames joins these short
// names to each work directory. Five suffixes come from kqsuf; the last two are fixed here.
void slaveshortnames(ErrorText& errmes) {
  Frame frame("SLAVESHORTNAMES");
  set_short(mslave::slaveswkshortname, suffix_of("swk", errmes));
  set_short(mslave::slavepwkshortname, suffix_of("pwk", errmes));
  set_short(mslave::slavesbtshortname, suffix_of("sbt", errmes));
  set_short(mslave::slavebcvshortname, suffix_of("bcv", errmes));
  set_short(mslave::slaveiwkshortname, suffix_of("iwk", errmes));
  set_short(mslave::slaveensshortname, ".en0");
  set_short(mslave::slavepnsshortname, ".pn0");
}

void masterslavefilenames(std::string_view, std::string_view solutionfilename, ErrorText& errmes) {
  Frame frame("MASTERSLAVEFILENAMES");
  // The job service keeps the servants' process ids, so its end probe is asked on this platform too;
  // debug switch 204 turns it off.
  if (xqdebg::debg[204] != 0) mslave::masteruseskqisjobdone = false;
  slaveshortnames(errmes);
  FixedText<512> shortname;
  kqshfn(trim_right(solutionfilename), std::span<char>(shortname.data(), shortname.size()), errmes);
  std::string stem(shortname.trimmed());
  const std::size_t drop = suffix_of("sln", errmes).size();
  // Removes the Solution-file suffix by length, without comparing its text. A short name no longer
  // than the suffix leaves an empty stem, and the directories are then just -ms1, -ms2 and -ms3.
  stem = stem.size() > drop ? stem.substr(0, stem.size() - drop) : std::string();
  for (int k = 1; k <= 3; ++k) {
    // A Solution file with the stem "my run" gives "my@run-ms1" for calculation 1. The blanks are
    // replaced before the name is stored, so every file name built from the directory has the same
    // form.
    std::string dir = stem + "-ms" + std::to_string(k);
    for (char& c : dir)
      if (c == ' ') c = '@';
    mslave::slaveworkdir[k] = dir;
    const std::string_view d = mslave::slaveworkdir[k].trimmed();
    // A signal that ends the run removes the servant's files there, as the run's other work files.
    if (mslave::dokmstslbyslave[k]) kq_run_lock::note_work_folder(k, d, protocol_names());
    const std::string xs = "servant-xs", xt = "servant-xt";
    struct Entry {
      mslave::Name& name;
      std::string_view shortname;
    };
    // The entries hold references to the global names and views of the short names, so xs, xt and
    // the short-name records must outlive the loop below. A new per-servant file needs a line here
    // and one in the list of servants_reset_for_tests.
    const Entry entries[] = {
        {mslave::slavesetinfofile[k], "servant-set.ms0"},
        {mslave::slavejobinfofile[k], "servant-job.ms0"},
        {mslave::slaveslcinfofile[k], "servant-slc.ms0"},
        {mslave::slavecmffile[k], "servant-cmf.cmf"},
        {mslave::slavexsfile[k], xs},
        {mslave::slavextfile[k], xt},
        {mslave::slaveswkfile[k], mslave::slaveswkshortname.trimmed()},
        {mslave::slavepwkfile[k], mslave::slavepwkshortname.trimmed()},
        {mslave::slavesbtfile[k], mslave::slavesbtshortname.trimmed()},
        {mslave::slaveiwkfile[k], mslave::slaveiwkshortname.trimmed()},
        {mslave::slaveensfile[k], mslave::slaveensshortname.trimmed()},
        {mslave::slavepnsfile[k], mslave::slavepnsshortname.trimmed()},
        {mslave::slaveoutputfile[k], "servant-output"},
        {mslave::slavelogfile[k], "servant-log.ms0"},
        {mslave::slaverunningfile[k], "servant-running.ms0"},
        {mslave::slavefinishedfile[k], "servant-finished.ms0"},
        {mslave::slavestopfile[k], "servant-stop"},
        {mslave::masterstopfile[k], "master-stop"},
        {mslave::slaveconsolefile[k], "servant-console.ms0"},
    };
    for (const Entry& e : entries) full_name(d, e.shortname, e.name, errmes);
  }
}

// The extension number is 4 plus the calculation number: calculation 2 of subinterval 3 gives
// servant-cmf-3-2.uc6. Calculation 4 has no calculation part in its name and gives
// servant-cmf-3.uc8. Other numbers stop the run, and filename is then left unset.
void getservantucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::span<char> filename, ErrorText& errmes) {
  Frame frame("GETSERVANTUCXFILENAME");
  const std::string_view cmf = "servant-cmf.cmf";
  const std::string base(cmf.substr(0, cmf.rfind('.')));
  const std::string si = std::to_string(ksint);
  std::string name;
  if (kmstsl >= 1 && kmstsl <= 3) {
    name = base + "-" + si + "-" + std::to_string(kmstsl) + ".uc" + std::to_string(4 + kmstsl);
  } else if (kmstsl == 4) {
    name = base + "-" + si + ".uc8";
  } else {
    errmes = "E-Unexpected KMSTSL";
    termination::error_stop("GETSERVANTUCXFILENAME", errmes.view(), termination::prog_err_id);
    return;
  }
  // Calculation 4 stands for the extrapolated file, which the master keeps itself; it has no servant
  // directory of its own, so the first one's is used.
  const std::int32_t dirk = kmstsl == 4 ? 1 : kmstsl;
  kqflpn(mslave::slaveworkdir[static_cast<std::size_t>(dirk)].trimmed(), name, filename, errmes);
}

// A file that does not exist, cannot be read, is empty or carries another token gives the same
// answer, false with an empty line. Callers can therefore poll it while the file is still to come,
// without raising an error.
bool read_servant_file(std::string_view name, std::string_view token, std::string& line) {
  line.clear();
  if (!platform::file_exists(name)) return false;
  std::vector<std::string> lines;
  if (!kq_signal_files::read_lines(name, lines, 2) || lines.empty()) return false;
  if (kq_signal_files::token_of(lines) != trim_right(token)) return false;
  line = lines[0];
  return true;
}

void isslavejobrunning(std::int32_t thiskmstsl, bool& jobisrunning, ErrorText&) {
  Frame frame("ISSLAVEJOBRUNNING");
  const auto k = static_cast<std::size_t>(thiskmstsl);
  std::string line;
  // Only the matching token counts; the text of the first line is not looked at.
  jobisrunning = read_servant_file(mslave::slaverunningfile[k].trimmed(), mslave::slavetoken[k].trimmed(), line);
}

void kqisslavejobfinished(std::int32_t thiskmstsl, bool& jobisfinished, ErrorText& errmes) {
  Frame frame("KQISSLAVEJOBFINISHED");
  const auto k = static_cast<std::size_t>(thiskmstsl);
  jobisfinished = false;
  // Debug switch 143 makes the end of the process count as finished, in place of the finished
  // file. A servant that ended without writing that file is then also reported as finished.
  if (xqdebg::debg[143] != 0) {
    std::int32_t code = 0;
    jobisfinished = kqjobs::kqisjobdone(slavethreadhandle[k], slaveprocesshandle[k], 300, code, errmes) == 1;
    return;
  }
  std::string line;
  jobisfinished = read_servant_file(mslave::slavefinishedfile[k].trimmed(), mslave::slavetoken[k].trimmed(), line);
}

void writeslaverunningfile(ErrorText& errmes) {
  Frame frame("WRITESLAVERUNNINGFILE");
  // The token of this start comes from the master through the environment.
  if (const auto t = platform::get_env(kqjobs::job_token_variable)) mslave::thisslavetoken = *t;
  // Linked into place, so that a running file already there (another servant's) refuses this start.
  const auto r = kq_signal_files::write_complete(mslave::thisslaverunningfile.trimmed(),
                                                  kq_signal_files::with_token("Running", mslave::thisslavetoken.trimmed()), true);
  // Only "written" is a success. Every other result ends in an error stop, with a message that
  // tells a failed write from a running file that could not be created.
  if (r == kq_signal_files::WriteResult::written) return;
  if (r == kq_signal_files::WriteResult::write_failed) {
    errmes = "E-Could not write Servant Running file";
    termination::error_stop("WriteSlaveRunningFile", errmes.view(), termination::user_err_id);
    return;
  }
  // Refused (another start's running file is there): leave that start's files alone.
  if (r == kq_signal_files::WriteResult::exists) {
    // The names are cleared before error_stop, so that whatever runs while this process is ending
    // no longer has the paths of the other start's files.
    mslave::thisslavefinishedfile.clear();
    mslave::thisslave_masterstopfile.clear();
  }
  errmes = "E-Could not open Servant Running file";
  termination::error_stop("WriteSlaveRunningFile", errmes.view(), termination::user_err_id);
}

// Asks first and kills last: the stop file lets the servant end by itself, and only one still
// alive after stop_wait_polls seconds, 30 by default, is killed. The wait blocks the master for
// that time.
void stopslavejob(std::int32_t thiskmstsl, ErrorText& errmes) {
  Frame frame("STOPSLAVEJOB");
  const auto k = static_cast<std::size_t>(thiskmstsl);
  const std::int32_t pid = slaveprocesshandle[k];
  std::int32_t code = 0;
  // A handle of zero means no servant was started for this calculation, and a process that has
  // already ended needs no stop file, so both return at once.
  if (pid <= 0 || kqjobs::kqisjobdone(slavethreadhandle[k], pid, 300, code, errmes) == 1) return;
  ErrorText e;
  // The separate ErrorText keeps the message of a stop file that could not be written out of the
  // caller's errmes. The polls and the kill follow if the call returns.
  xqcssf(thiskmstsl, e);
  for (std::int32_t poll = 1; poll <= stop_wait_polls; ++poll) {
    kqjobs::kqsleep(1000);
    if (kqjobs::kqisjobdone(slavethreadhandle[k], pid, 300, code, errmes) == 1) return;
  }
  kq_output::kq_to_out('t', 0, " [Servant doing multi-step calculation ", std::to_string(thiskmstsl),
                       " did not stop when told; it is being killed.]");
  kqjobs::kqkilljob(slavethreadhandle[k], pid);
}

void stopallslavejobs() {
  // Servants run the same program, so one that reaches this at its own end must not act on the
  // handles, which belong to the master.
  if (!mslave::ismaster) return;
  for (std::int32_t k = 1; k <= 3; ++k) {
    // Each calculation gets a new ErrorText, so a message from one stop is not carried into the
    // next.
    ErrorText e;
    stopslavejob(k, e);
  }
}

namespace {

// A file of the servant protocol in a work directory.
bool protocol_file(const std::string& name) {
  for (const std::string& b : protocol_names())
    if (kq_run_lock::work_file(name.c_str(), b.c_str())) return true;
  return false;
}

// Removes the protocol files of the work directory, whoever made it (an earlier run that was killed,
// say); gives the names of everything else in it.
std::vector<std::string> remove_protocol_files(std::string_view dir) {
  std::vector<std::string> others;
  std::error_code ec;
  const std::filesystem::path d{std::string(dir)};
  // A directory that does not exist gives an empty list, the same answer as one holding nothing
  // but protocol files.
  if (dir.empty() || !std::filesystem::is_directory(d, ec)) return others;
  for (const auto& entry : std::filesystem::directory_iterator(d, ec)) {
    const std::string name = entry.path().filename().string();
    // A subdirectory is never removed, even when its name fits a protocol pattern; it is listed
    // with the other entries and so keeps the work directory in place.
    if (protocol_file(name) && !entry.is_directory(ec))
      platform::remove_file(entry.path().string());
    else
      others.push_back(name);
  }
  // Directory iteration has no fixed order, so sorting makes the warnings come out in the same
  // order on each run.
  std::sort(others.begin(), others.end());
  return others;
}

}  // namespace

void masterclearslaveworkfiles(std::int32_t thiskmstsl, ErrorText& errmes) {
  Frame frame("MASTERCLEARSLAVEWORKFILES");
  // The servant is stopped first, because a live one could go on writing files into the directory
  // while they are being removed. The list of other files is not needed here, as the directory
  // stays.
  stopslavejob(thiskmstsl, errmes);
  remove_protocol_files(mslave::slaveworkdir[static_cast<std::size_t>(thiskmstsl)].trimmed());
}

void masterdeleteslaveworkfiles(std::int32_t thiskmstsl, ErrorText& errmes) {
  Frame frame("MASTERDELETESLAVEWORKFILES");
  const std::string_view dir = mslave::slaveworkdir[static_cast<std::size_t>(thiskmstsl)].trimmed();
  // Stops the servant, removes its files, gives up the claim and only then tries the directory,
  // which can go only when it is empty.
  stopslavejob(thiskmstsl, errmes);
  std::vector<std::string> others = remove_protocol_files(dir);
  // The folder's claim goes with the run's files, before the folder itself.
  kq_run_lock::let_go_folder(dir);
  // The list was made before the claim was given up, so it can still name the claim file. Left in,
  // that name would count as a foreign file and the directory would stay.
  std::erase(others, std::string(kq_run_lock::folder_claim_name));
  if (others.empty()) {
    // Empty now: the directory goes, also when an earlier run made it.
    std::error_code ec;
    // The second attempt is made only when kqrmdir reports failure. std::filesystem::remove does
    // not delete a directory that still has entries, and its error is ignored, so a directory that
    // cannot be removed simply remains.
    if (!kqrmdir(dir, errmes)) std::filesystem::remove(std::filesystem::path{std::string(dir)}, ec);
    return;
  }
  for (const std::string& name : others) {
    kq_output::kq_to_out('t', 0, "\\\\n %%WARNING. Leaving \"", name, "\" in servant work directory \"", dir,
                         "\":\\\\n   it is not a file of the servant runs, so the directory stays.");
    // Each file left behind counts as one warning of its own, so three foreign files add three.
    termination::kqwrn("in", 1);
  }
}

}  // namespace mslave_methods

void xqfindscrdir(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQFINDSCRDIR");
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  // Without a Command file there is no name to build on, and progscratchdir keeps its earlier
  // value.
  if (!iscmdf) return;
  const std::string_view cmf = kqbas1_variables::cmdfil.trimmed();
  const std::size_t dot = cmf.rfind('.');
  // Everything from the last dot on is dropped: model.cmf gives model-xxkqxxx. A name without a
  // dot is used whole.
  const std::string root(dot == std::string_view::npos ? cmf : cmf.substr(0, dot));
  xqbas1::progscratchdir = root + "-xxkqxxx";
}

void servants_reset_for_tests() {
  // The job service is reset first, while the handles below still hold their values.
  kqjobs::reset_for_tests();
  mslave::dokmstslbyslave = {};
  mslave::doingkmstslbyslave = {};
  mslave::slavekmstsl = {};
  for (auto* arr : {&mslave::slaveworkdir, &mslave::slavesetinfofile, &mslave::slavejobinfofile,
                    &mslave::slaveslcinfofile, &mslave::slavecmffile, &mslave::slavexsfile, &mslave::slavextfile,
                    &mslave::slaveswkfile, &mslave::slavepwkfile, &mslave::slavesbtfile, &mslave::slaveiwkfile,
                    &mslave::slaveensfile, &mslave::slavepnsfile, &mslave::slaveoutputfile, &mslave::slavelogfile,
                    &mslave::slaverunningfile, &mslave::slavefinishedfile, &mslave::slavestopfile,
                    &mslave::masterstopfile, &mslave::slaveconsolefile})
    for (auto& n : *arr) n.clear();
  for (auto& t : mslave::slavetoken) t.clear();
  for (auto* n : {&mslave::slaveswkshortname, &mslave::slavepwkshortname, &mslave::slavesbtshortname,
                  &mslave::slavebcvshortname, &mslave::slaveiwkshortname, &mslave::slaveensshortname,
                  &mslave::slavepnsshortname, &mslave::thisslaveworkdir, &mslave::thisslaverunningfile,
                  &mslave::thisslavesetinfofile, &mslave::thisslaveslcinfofile, &mslave::thisslavetopsolfile,
                  &mslave::thisslaveoutputfile, &mslave::thisslavejobinfofile, &mslave::thisslavecmffile,
                  &mslave::thisslaveswkfile, &mslave::thisslavepwkfile, &mslave::thisslavesbtfile,
                  &mslave::thisslavebcvfile, &mslave::thisslaveiwkfile, &mslave::thisslaveensfile,
                  &mslave::thisslavepnsfile, &mslave::thisslave_slavestopfile, &mslave::thisslave_masterstopfile,
                  &mslave::mastercmffile})
    n->clear();
  // This name goes back to its default instead of being cleared, because protocol_names builds two
  // of its patterns from it.
  mslave::slavexqmnzworkshortname = "kqxxx.w5k";
  mslave::thisslavekmstsl = 0;
  mslave::thisslaveksint = mslave::thisslaveksinta = 0;
  mslave::masteruseskqisjobdone = true;
  mslave_methods::slaveprocesshandle = {};
  mslave_methods::slavethreadhandle = {};
  // These four numbers repeat the initial values in mslave.hpp; a change there must be made here
  // as well, or tests run after a reset would use different timing from a fresh program.
  mslave_methods::launch_pause_ms = 2000;
  mslave_methods::running_file_tests = 101;
  mslave_methods::missing_running_polls = 10;
  mslave_methods::stop_wait_polls = 30;
}
