// The fenmor program: starts the run, takes the command line and ends the run with its status.
#include <string>
#include <vector>

#include "base/console.hpp"
#include "base/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/kq_callinfo.hpp"
#include "base/kq_output.hpp"
#include "base/process.hpp"
#include "base/run_end.hpp"
#include "base/termination.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqlog_file.hpp"
#include "env/kqstrt.hpp"

namespace {

constexpr std::string_view banner = "<FENMOR.for 07-AUG-2023 (a MORVA-generated program)>";
constexpr std::string_view yeartext = "2021-2023";

// The run up to the point the program is built to: start-up and the command line. The Command
// file comes next, and its part of the run is not built yet, so the run stops there with an error.
[[noreturn]] void run() {
  kq_callinfo::init_callinfo(0.05f, false, 55);
  static constexpr std::string_view main_label = "XQ_PROGRAM";
  kq_callinfo::callinfo_push(main_label);
  kqbas1_variables::pgmaxotherwordscommandline = 15;
  ErrorText errmes;
  kqstrt(banner, yeartext, 1, 0, "XQPROG", 41000, errmes);
  if (kqbas1_variables::pgmaxotherwordscommandline > 15) {
    errmes = "E-LocalDimOtherWords too small";
    termination::error_stop("XQPROG", errmes.view(), termination::prog_err_id);
  }
  // The temporary LOG is settled as after the Command file's LOG statements.
  bool tlogop = kqlog_file::temporary_log_in_use();
  kqtlg(tlogop, false, errmes);
  kq_output::kq_to_out_1('t', 0,
                         "\\\\n %% Reading the Command file and the simulation that follows are not built yet in "
                         "this program: the run stops here.");
  termination::kqstop("E-Command file processing not built yet");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) words.emplace_back(argv[k]);
  process::set_arguments(std::move(words));
  int status = 0;
  try {
    run();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  fio::flush_all();
  console::current().flush();
  return status;
}
