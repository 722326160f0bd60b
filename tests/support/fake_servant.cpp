// The fake servant: the protocol's servant side (running file, Slave Output file, master-stop and
// finished files, the stop test) driven by a script instead of a simulation.
#include "tests/support/fake_servant.hpp"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/core/run_end.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "lu/solve_records.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

namespace {
void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The servant's file names, formed as the main program forms them.
void servant_names(int k, const std::string& dir) {
  mslave::isslave = true;
  mslave::thisslavekmstsl = k;
  mslave::thisslaveworkdir = dir;
  mslave::slaveworkdir[static_cast<std::size_t>(k)] = dir;
  termination_types::activate_error_handling("IsSlave");
  ErrorText e;
  auto full = [&](FixedText<512>& into, std::string_view shortname) {
    kqflfn(dir, shortname, text_out(into), e);
  };
  full(mslave::thisslaverunningfile, "servant-running.ms0");
  full(mslave::thisslavefinishedfile, "servant-finished.ms0");
  full(mslave::thisslaveoutputfile, "servant-output");
  full(mslave::thisslave_slavestopfile, "servant-stop");
  full(mslave::thisslave_masterstopfile, "master-stop");
  full(mslave::thisslavelogfile, "servant-log.ms0");
}

// The output file and the updated-data extrapolation file of a servant that finished; its solution
// has the rows given (fewer than fake_rows: a damaged output file).
void write_results(int k, int rows = fake_rows) {
  fake_servant_arrays();
  for (int i = 1; i <= fake_rows; ++i) vqinc5::mstsol(i, 1, k) = fake_value(i, k);
  vqinc5::tbcol = rows;
  xqbas1::maxresidrat1wholesim = 0.5f * static_cast<float>(k);
  ErrorText e;
  xqwslo(0, e);
  FixedText<512> ucx;
  mslave_methods::getservantucxfilename(k, 1, text_out(ucx), e);
  kq_signal_files::write_complete(ucx.trimmed(), {"updated data of calculation " + std::to_string(k)}, false);
}

// Ends the run as a servant run ends (the finished file is written by the end of the run).
int end_run(std::string_view text) {
  try {
    termination::kqstop(text);
  } catch (const RunEnd& end) {
    return end.status;
  }
  return 0;
}

std::string word_for(const std::string& script, int k) {
  if (script.find('=') == std::string::npos) return script;
  const std::string key = std::to_string(k) + "=";
  const std::size_t at = script.find(key);
  if (at == std::string::npos) return "finish";
  const std::size_t end = script.find(';', at);
  return script.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

int act(const std::string& word, int k) {
  ErrorText e;
  if (word == "norun") return 5;
  if (word == "oldtoken") {  // files of an earlier start
    kq_signal_files::write_complete(mslave::thisslave_masterstopfile.trimmed(), {"outrange", "0123456789abcdef"}, false);
    kq_signal_files::write_complete(mslave::thisslavefinishedfile.trimmed(), {"Finished", "0123456789abcdef"}, false);
  }
  mslave_methods::writeslaverunningfile(e);
  kq_signal_files::write_complete(mslave::thisslavelogfile.trimmed(),
                                  {"servant log line 1 of calculation " + std::to_string(k), "servant log line 2"}, false);
  if (word == "finish") {
    write_results(k);
    return end_run("");
  }
  if (word == "short") {
    write_results(k, fake_rows - 1);
    return end_run("");
  }
  if (word == "oldtoken") {
    // This start's results once the master waits (for at most a minute, as "hang" runs).
    const std::string go = std::string(mslave::thisslaveworkdir.trimmed()) + "/" + master_waits_file;
    for (int i = 0; i < 3000 && !platform::file_exists(go); ++i) pause_ms(20);
    write_results(k);
    return end_run("");
  }
  if (word == "outrange") {
    xqcmsf("outrange", e);
    return end_run("");
  }
  if (word == "fatal") {
    try {
      e = "E-Fake servant failure";
      termination::error_stop("FAKESERVANT", e.view(), termination::user_err_id);
    } catch (const RunEnd& end) {
      return end.status;
    }
    return 0;
  }
  if (word == "crash") {
    pause_ms(100);
    ::kill(::getpid(), SIGKILL);
  }
  if (word == "hang") {
    for (int i = 0; i < 3000; ++i) {
      bool muststop = false;
      xqslst(muststop, e);
      if (muststop) return end_run("");
      pause_ms(20);
    }
    return 7;
  }
  if (word == "ignore") {
    for (int i = 0; i < 3000; ++i) pause_ms(20);
    return 7;
  }
  return 9;
}
}  // namespace

void fake_servant_arrays() {
  using namespace vqinc5;
  mbncol = tbcol = fake_rows;
  mmsbt = 0;
  nsubto = 0;
  dmstsl = 3;
  mstsol.allocate(fake_rows, 1, 3);  // value-initialised
}

int run_fake_servant_if_asked(int argc, char** argv) {
  const auto script = platform::get_env(fake_servant_variable);
  if (!script) return -1;
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    if (w.rfind("-servant", 0) != 0 || w.size() < 10 || w[9] != '=') continue;
    const int k = w[8] - '0';
    fresh_run_state();
    servant_names(k, w.substr(10));
    return act(word_for(*script, k), k);
  }
  return -1;
}

}  // namespace test_support
