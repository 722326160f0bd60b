// The master's side of the servant protocol: starting servants, reading their stop files, waiting
// for them (with the end probe of their processes), telling them to stop and collecting their results.
#include "solver/servants/master_side.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_filenames.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/platform/processes.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "solver/servants/mslave.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"

namespace {
using kq_callinfo::Frame;

// Hands all pieces of a message to one kq_to_out call, with the same 't' and 0 for every message
// of the master's side.
template <class... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}
std::string digits(std::int32_t k) { return std::to_string(k); }
// Uses an ErrorText of its own, so a failure of the clock routine never overwrites the caller's
// errmes. The trimmed text is copied into the returned string because the buffer dies with the
// call.
std::string time_stamp() {
  FixedText<40> stamp;
  ErrorText e;
  kqtdc(std::span<char>(stamp.data(), stamp.size()), e);
  return std::string(stamp.trimmed());
}
// Sets errmes before error_stop, so the caller finds the text there if error_stop comes back. The
// routines below write "return stop(...)" so that none of their later steps run in that case.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, text, type);
}
constexpr std::string_view runtime_remark = "    [This may be caused by a run-time error in the program.]";

// How a servant process ended, for the line after the abnormal-end message.
std::string ending_of(std::int32_t exitcode) {
  // A negative code carries a signal number: -9 is reported as signal 9. Zero is reported as exit
  // status 0, since a servant can end normally and still have left no protocol file.
  if (exitcode < 0) return " (The servant process was ended by signal " + digits(-exitcode) + ".)";
  return " (The servant process ended with exit status " + digits(exitcode) + ".)";
}
}  // namespace

// Needs the names set by masterslavefilenames and a thiskmstsl from 1 to 3. It leaves
// doingkmstslbyslave alone, yet xqmsse and xqmwsf pass over a calculation whose flag is false, so
// the flag must be set outside this routine for the servant to be watched.
void xqstsl(std::int32_t thiskmstsl, std::int32_t visibility, bool automaticaccuracysetcommandline,
            bool ludectransposesetcommandline, ErrorText& errmes) {
  Frame frame("XQSTSL");
  (void)visibility;
  const auto k = static_cast<std::size_t>(thiskmstsl);
  // 1. The servant is this program, started by its full path with an argument vector (no shell).
  if (!kqbas1_variables::programfullpathnameknown)
    return stop("XQSTSL", "E-Expect to know full path name under Windows", termination::prog_err_id, errmes);
  const std::string program(kqbas1_variables::programfullpathname.trimmed());
  // 2-3. The servant's words.
  std::vector<std::string> words{"-servant" + digits(thiskmstsl) + "=" + std::string(mslave::slaveworkdir[k].trimmed())};
  // Each option is a separate element of the argument vector, so blanks in a name need no quoting.
  // Calculation 2 with work directory run-ms2 gets the first word "-servant2=run-ms2".
  if (automaticaccuracysetcommandline) words.emplace_back("-aa");
  if (ludectransposesetcommandline) words.emplace_back("-tr");
  // 4. Debug output.
  if (xqdebg::debg[205] != 0)
    say(" [Before starting servant to do multi-step calculation ", digits(thiskmstsl), " ,\\\\n   master started waiting ",
        time_stamp(), ".]");
  if (xqdebg::debg[240] != 0) say(time_stamp(), " -- starting servant [XQSTSL]");
  // The joined line is for display only; the launch below receives the separate words.
  if (xqdebg::debg[202] != 0) {
    std::string line = program;
    for (const auto& w : words) line += " " + w;
    say(line);
  }
  // 5-6. Pause, then launch with a fresh token; the servant's terminal output goes to a file of its directory.
  kqjobs::kqsleep(mslave_methods::launch_pause_ms);
  // The token must be new before the launch, which passes it to the servant. A running, finished
  // or stop file left in the directory by an earlier start then carries a different token and is
  // ignored.
  mslave::slavetoken[k] = platform::random_token();
  std::int32_t thread = 0, process = 0;
  std::string why;
  // Noted before a signal can end this run: its handler stops the servant too.
  const std::int32_t result =
      kqjobs::kqlaunchjob(program, words, mslave::slaveconsolefile[k].trimmed(), mslave::slavetoken[k].trimmed(), thread,
                          process, &why, [&](long pid) { kq_run_lock::note_work_process(thiskmstsl, pid); });
  if (result != 0) {
    say(" %% Did not launch servant to do multi-step calculation ", digits(thiskmstsl), ".");
    if (!why.empty()) say("    (", why, ")");
    return stop("XQSTSL", "E-Unable to launch servant job", termination::user_err_id, errmes);
  }
  // The handles are stored before the wait begins, because stopslavejob finds a process only
  // through them. If the wait below ends in an error stop, stopallslavejobs can still reach this
  // servant.
  mslave_methods::slavethreadhandle[k] = thread;
  mslave_methods::slaveprocesshandle[k] = process;
  say(" [Servant to do multi-step calculation ", digits(thiskmstsl), " started ", time_stamp(), ".]");
  // 7. Wait for the running file; a process that has ended without one will never write it.
  std::int32_t numretries = 0;
  // Each round sleeps one second and then tests. With running_file_tests at 101, the 101st failed
  // round gives up; a process that has ended gives up in its first round without the file.
  for (;;) {
    kqjobs::kqsleep(1000);
    bool running = false;
    mslave_methods::isslavejobrunning(thiskmstsl, running, errmes);
    if (running) break;
    std::int32_t code = 0;
    const bool ended = kqjobs::kqisjobdone(thread, process, 300, code, errmes) == 1;
    // The servant may have written its running file and ended between the first test and the job
    // probe, as a very short calculation can. This second look keeps such a start from being
    // reported as failed.
    if (ended) mslave_methods::isslavejobrunning(thiskmstsl, running, errmes);
    if (running) break;
    ++numretries;
    if (ended || numretries >= mslave_methods::running_file_tests) {
      say("\\\\n %% Sorry. It seems that the servant to do multi-step calculation ", digits(thiskmstsl),
          "\\\\n    did not start running.");
      say(runtime_remark);
      // The exit code is filled in only for a process that has ended, so a plain timeout prints no
      // ending line.
      if (ended) say(ending_of(code));
      say(" [Its terminal output is in ", mslave::slaveconsolefile[k].trimmed(), ".]");
      return stop("XQSTSL", "E-Servant did not start running", termination::user_err_id, errmes);
    }
  }
  // 8. Debug output.
  if (xqdebg::debg[205] != 0)
    say(" [After starting servant to do multi-step calculation ", digits(thiskmstsl), " ,\\\\n   master stopped waiting ",
        time_stamp(), ". (NumReTries=", digits(numretries), ".)]");
}

// Works in two phases: the loop reads the stop files of all started servants, and only then is the
// outcome decided, so a fatal error in one servant outweighs "outrange" in another. The caller
// must pass mastermuststop false, because it is only ever set to true here and the closing checks
// depend on it.
void xqmsse(std::int32_t, bool autac0, bool& mastermuststop, FixedText<8>& stopreason, FixedText<4>& masterjumpsto,
            bool& contsi, bool& rtsiok, ErrorText& errmes) {
  Frame frame("XQMSSE");
  if (!mslave::ismaster) return stop("XQMSSE", "E-Non-master should not call this routine", termination::prog_err_id, errmes);
  bool onefatal = false;
  for (std::int32_t k = 1; k <= 3; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    if (!mslave::doingkmstslbyslave[kk]) continue;
    const std::string_view name = mslave::masterstopfile[kk].trimmed();
    if (!platform::file_exists(name)) continue;
    std::vector<std::string> lines;
    if (!kq_signal_files::read_lines(name, lines, 2))
      return stop("XQMSSE", "E-Unable to open Master Stop file", termination::prog_err_id, errmes);
    // A file of an earlier start (another token) is not this servant's.
    if (lines.empty() || kq_signal_files::token_of(lines) != mslave::slavetoken[kk].trimmed()) continue;
    mastermuststop = true;
    const std::string line = lines[0].substr(0, std::min<std::size_t>(70, lines[0].size()));
    if (line == "outrange") {
      say("\\\\n %% Servant running KMSTSL=", digits(k), " has encountered \\\\n     Coefficient out of range, so must stop.");
      // A fatal reason already found is kept: if servant 1 failed and servant 3 went out of range,
      // the result stays "fatal". The word "outrange" has 8 characters and exactly fills
      // stopreason.
      if (!onefatal) stopreason = line;
    } else if (!line.empty() && line[0] == 'E') {
      say("\\\\n %% Servant running KMSTSL=", digits(k), " has had fatal error\\\\n    so must stop.\\\\n");
      say("    ", line);
      stopreason = "fatal";
      onefatal = true;
    } else {
      return stop("XQMSSE", "E-Unexpected word in stop file: " + line, termination::prog_err_id, errmes);
    }
    // The log is merged once, here, and the flag is then cleared. That keeps servant k out of the
    // stop requests just below and tells xqmwsf that it has been dealt with.
    xqaslf(k, errmes);
    mslave::doingkmstslbyslave[kk] = false;
    // The others keep their flags after being told to stop, so xqmwsf still waits for them. When
    // servants 1 and 3 both stop in one pass, servant 2 is told twice, which only writes its stop
    // file again.
    for (std::int32_t k2 = 1; k2 <= 3; ++k2) {
      if (!mslave::doingkmstslbyslave[static_cast<std::size_t>(k2)]) continue;
      say("Master telling servant ", digits(k2), " to stop ASAP");
      xqcssf(k2, errmes);
    }
  }
  if (onefatal)
    return stop("XQMSSE", "E-Stopping because a servant has stopped with fatal error", termination::user_err_id, errmes);
  if (mastermuststop) {
    if (stopreason.trimmed() != "outrange")
      return stop("XQMSSE", "E-Unexpected StopReason:" + std::string(stopreason.trimmed()), termination::prog_err_id,
                  errmes);
    // An out-of-range stop is answered by redoing the subinterval, which is expected only under
    // automatic accuracy. The false contsi and rtsiok together with the jump label carry that
    // request to the caller.
    if (!autac0) return stop("XQMSSE", "E-Expect AUTAC0 true here", termination::prog_err_id, errmes);
    contsi = false;
    rtsiok = false;
    masterjumpsto = "8260";
  }
}

// Polls the servants one after another, but every poll looks at the stop files of all of them, so
// a failure in servant 3 is noticed while servant 1 is still being waited for. Within a poll the
// order matters: stop files, finished file, process probe, running file.
void xqmwsf(std::int32_t nmstsl, bool autac0, bool repmastservelapsed, bool& mastermuststop, FixedText<8>& stopreason,
            FixedText<4>& masterjumpsto, bool& contsi, bool& rtsiok, ErrorText& errmes) {
  Frame frame("XQMWSF");
  // One look at the master-stop files; a stop found is passed on to the caller.
  auto look_for_stops = [&]() {
    // Fresh locals go to xqmsse each time, and the caller's values change only when a stop is
    // found. A later look that finds nothing therefore cannot erase a stop recorded earlier in the
    // wait.
    bool muststop = false;
    FixedText<8> reason;
    FixedText<4> jump;
    xqmsse(nmstsl, autac0, muststop, reason, jump, contsi, rtsiok, errmes);
    if (muststop) {
      mastermuststop = true;
      stopreason = reason;
      masterjumpsto = jump;
    }
  };
  for (std::int32_t k = 1; k <= nmstsl && k <= 3; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    if (!mslave::doingkmstslbyslave[kk]) continue;
    // first is true until one full poll has passed, which separates "already finished" from a real
    // wait. y, d and s hold the start time that kqielaps records and kqrelaps later reads.
    bool first = true;
    std::int32_t missing = 0;
    std::int32_t y = 0, d = 0, s = 0;
    for (;;) {
      look_for_stops();
      if (!mslave::doingkmstslbyslave[kk]) {
        // It stopped with a reason and ends its run: wait for its process (killed when it does not end).
        mslave_methods::stopslavejob(k, errmes);
        break;
      }
      bool finished = false;
      mslave_methods::kqisslavejobfinished(k, finished, errmes);
      if (finished) {
        // The master-stop file is written before the finished file: look once more.
        look_for_stops();
        // If that look found a stop, xqmsse has already merged the log and cleared the flag, so
        // leaving here avoids merging the log twice.
        if (!mslave::doingkmstslbyslave[kk]) break;
        mslave::doingkmstslbyslave[kk] = false;
        if (first) {
          say(" [Servant doing multi-step calculation ", digits(k), " has already finished.]");
        } else {
          say(" [Waiting finished ", time_stamp(), " ]");
          if (repmastservelapsed) kqrelaps(" Elapsed time for this wait is:", "", "", "", y, d, s, errmes);
        }
        xqaslf(k, errmes);
        break;
      }
      if (first) {
        say(" [Waiting for multi-step calculation ", digits(k), " to finish.]");
        say(" [Started waiting ", time_stamp(), " ]");
        if (repmastservelapsed) kqielaps(y, d, s, errmes);
      }
      if (mslave::masteruseskqisjobdone) {
        std::int32_t code = 0;
        if (kqjobs::kqisjobdone(mslave_methods::slavethreadhandle[kk], mslave_methods::slaveprocesshandle[kk], 300,
                                code, errmes) == 1) {
          // Its last files were written before it ended: one more look decides.
          mslave_methods::kqisslavejobfinished(k, finished, errmes);
          // Going back to the top takes the normal finishing path, including the extra look at the
          // stop files, instead of repeating it here.
          if (finished) continue;
          say("\\\\n %% Sorry, it seems that the servant running multi-step calculation ", digits(k),
              "\\\\n   has terminated abnormally.");
          say(runtime_remark);
          say(ending_of(code));
          say(" [Its terminal output is in ", mslave::slaveconsolefile[kk].trimmed(), ".]");
          mslave::doingkmstslbyslave[kk] = false;
          return stop("XQMWSF", "E-Servant job has terminated abnormally", termination::prog_err_id, errmes);
        }
      }
      bool running = false;
      mslave_methods::isslavejobrunning(k, running, errmes);
      // Misses are added up over the whole wait for this servant. With missing_running_polls at
      // 10, the eleventh poll without a matching running file ends the run.
      if (!running && ++missing > mslave_methods::missing_running_polls) {
        say("\\\\n %% Sorry, it seems that the servant to run KMSTSL=", digits(k), " did not\\\\n    actually run.");
        say(runtime_remark);
        return stop("XQMWSF", "E-Servant job did not actually run", termination::prog_err_id, errmes);
      }
      first = false;
      kqjobs::kqsleep(100);
    }
  }
}

void xqcssf(std::int32_t thiskmstsl, ErrorText& errmes) {
  Frame frame("XQCSSF");
  const auto k = static_cast<std::size_t>(thiskmstsl);
  // The token goes into the file beside the word, tying the request to the current start. The
  // false argument lets a request be written again over an earlier one, and only write_failed
  // counts as an error.
  const auto r = kq_signal_files::write_complete(mslave::slavestopfile[k].trimmed(),
                                                  kq_signal_files::with_token("slave-stop", mslave::slavetoken[k].trimmed()), false);
  if (r == kq_signal_files::WriteResult::write_failed) {
    errmes = "E-Could not write servant-stop file";
    termination::error_stop("XQCSSF", errmes.view(), termination::user_err_id);
  }
}

// Checks the token and then the item counts before any value is read, so a file from another start
// or with too few values leaves the master's arrays as they were.
void xqrslo(std::int32_t thiskmstsl, std::int32_t ksint, std::int32_t, ErrorText& errmes) {
  Frame frame("XQRSLO");
  const auto k = static_cast<std::size_t>(thiskmstsl);
  std::int32_t unit = 0;
  kquni2("new", unit, "SLOUTU", errmes);
  bool ok = false;
  opflpn(unit, mslave::slaveoutputfile[k].trimmed(), "old", "header", ok, errmes);
  if (!ok) return stop("XQRSLO", "E-Unable to open Slave Output file", termination::user_err_id, errmes);
  FixedText<80> lname;
  // The token tells that the file comes from this start of the servant.
  std::array<FixedText<32>, 1> token;
  std::int32_t ns = 0, chl = 0;
  getcvn(unit, "TOKN", std::span<FixedText<32>>(token), 1, 1, ns, chl, text_out(lname), errmes);
  if (token[0].trimmed() != mslave::slavetoken[k].trimmed())
    return stop("XQRSLO", "E-Slave Output file is not from this servant", termination::user_err_id, errmes);
  using namespace vqinc5;
  // The servant writes every value the master reads: a header of fewer would leave results of an
  // earlier calculation in their place.
  const file_counts::FileSource output{"XQRSLO", "Slave Output file", unit};
  // The product is formed in 64 bits so that large dimensions cannot overflow. With tbcol 500 and
  // nsubto 2, MSTS must hold exactly 500 * 3 = 1500 values.
  for (const auto& [header, n] : {std::pair<std::string_view, std::int64_t>{"MSTS", std::int64_t{tbcol} * (nsubto + 1)},
                                  {"MXRR", 3}}) {
    std::int32_t items = 0;
    hahmd1(unit, header, items, errmes);
    if (!file_counts::FileCount(header, items).equal_to(output, n, errmes)) return;
  }
  // The block has the allocated extents, mbncol by mmsbt + 1, while getrmc also gets the extents
  // in use, tbcol by nsubto + 1. The span covers the results of this one calculation, so those of
  // the others stay untouched.
  const std::size_t block = static_cast<std::size_t>(mbncol) * static_cast<std::size_t>(mmsbt + 1);
  std::span<float> mine(&mstsol(1, 1, thiskmstsl), block);
  getrmc(unit, "MSTS", mine, mbncol, mmsbt + 1, tbcol, nsubto + 1, text_out(lname), errmes);
  std::array<float, 3> mxrr{};
  getrmc(unit, "MXRR", mxrr, 3, 1, 3, 1, text_out(lname), errmes);
  // Taking the maximum keeps a larger ratio already recorded for the whole simulation; a servant
  // with a smaller one changes nothing.
  xqbas1::maxresidrat1wholesim = std::max(xqbas1::maxresidrat1wholesim, mxrr[0]);
  xqbas1::maxresidrat2wholesim = std::max(xqbas1::maxresidrat2wholesim, mxrr[1]);
  xqbas1::maxresidrat3wholesim = std::max(xqbas1::maxresidrat3wholesim, mxrr[2]);
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
  // The servant's updated-data extrapolation file under the master's own name; a failed copy stops.
  FixedText<512> from, to;
  // For calculation 2 of subinterval 3 the source is servant-cmf-3-2.uc6 in that servant's work
  // directory.
  mslave_methods::getservantucxfilename(thiskmstsl, ksint, text_out(from), errmes);
  xqbas1::getucxfilename(thiskmstsl, ksint, text_out(to), errmes);
  kqcpfl_or_stop(from.trimmed(), to.trimmed(), "XQRSLO", errmes);
}

void xqaslf(std::int32_t n, ErrorText& errmes) {
  Frame frame("XQASLF");
  if (!mslave::ismaster) return stop("XQASLF", "E-Non-master should not call this routine", termination::prog_err_id, errmes);
  char logch = 'n';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  // Without a master log there is nothing to append to, so the marker lines are skipped too.
  // Otherwise the servant's log goes straight into unit logun between the two markers.
  if (logch == 'n') return;
  say("Appending servant log from KMSTSL=", digits(n), " to master log file");
  say("\\\\n &&& SERVANT LOG && Begin servant log file for multi-step calculation number ", digits(n), ".\\\\n");
  kqaptf(logun, mslave::slavelogfile[static_cast<std::size_t>(n)].trimmed(), errmes);
  say("\\\\n &&& SERVANT LOG && End of servant log file for multi-step calculation number ", digits(n), ".\\\\n");
}
