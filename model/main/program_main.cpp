// The process entry of a model program: the run of one model behind the model interface, from the
// command line to the status the process ends with.
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/process.hpp"
#include "base/core/run_end.hpp"
#include "model/main/program_main.hpp"
#include "model/main/model_program.hpp"
#include "model/main/xqprog.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "cmf/cmf_startup.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "har/install.hpp"
#include "tables/install.hpp"
#include "manual/install.hpp"

namespace {

// Stand-in for the program's own options menu until it lands: the screen with the basic options,
// whose selections are read from the terminal or the Stored-input file. A Command file named on the
// command line is chosen without a prompt (its reading is not built yet).
BasicOptionState program_options(std::string_view prognv, ErrorText& errmes) {
  using namespace kqbas1_variables;
  BasicOptionState st;
  char issti = 'n';
  std::int32_t stiun = 0;
  kqsti(issti, stiun, errmes);
  st.tsti = issti;
  if (logcml || loncml) {
    st.tlog = true;
    st.tlogop = false;
  }
  st.tlogop = st.tlogop && kqlog_file::temporary_log_in_use();
  static constexpr std::string_view title = "MORVA-GENERATED PROGRAM";
  if (cmfcml) {
    kqdbop(title, "top", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
    kqdbop(title, "bot", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
    st.tbat = true;
    kqsrec(false, errmes);
  } else {
    kqcbop_menu(title, prognv, st, errmes);
  }
  kqsbop2(st.tbat, st.tbpr, false, errmes);
  return st;
}

// The run up to the point the program is built to: start-up, the command line, the options and the
// Command file, read and checked. What follows is not built yet, so the run stops there with an error.
[[noreturn]] void run(const model_program::Model& model) {
  // Each folder sets the hooks through which the folders beneath call it, lowest first.
  env::install();
  har::install();
  tables::install();
  manual::install();
  model_program::current = &model;
  xqprog::startup();
  xqprog::command_line_words();
  ErrorText& errmes = kqmain1::errmes;
  BasicOptionState options = program_options(model.banner, errmes);
  // The temporary LOG is settled as after the Command file's LOG statements.
  xqprog::mv.tlogop = xqprog::mv.tlogop && options.tlogop && kqlog_file::temporary_log_in_use();
  kqtlg(xqprog::mv.tlogop, options.kptlog, errmes);
  cmf_startup::read_command_file(errmes);
  kq_output::kq_to_out_1('t', 0,
                         "\\\\n %% The auxiliary files and the simulation that follow the Command file are not built "
                         "yet in this program: the run stops here.");
  termination::kqstop("E-Run after the Command file not built yet");
}

}  // namespace

int program_main(int argc, char** argv, const model_program::Model& model) {
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) words.emplace_back(argv[k]);
  process::set_arguments(std::move(words));
  int status = 0;
  try {
    run(model);
  } catch (const RunEnd& end) {
    status = end.status;
  }
  fio::flush_all();
  console::current().flush();
  return status;
}
