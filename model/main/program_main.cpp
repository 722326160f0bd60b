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
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "cmf/cmf_startup.hpp"
#include "cmf/xqcop.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "har/install.hpp"
#include "tables/install.hpp"
#include "manual/install.hpp"

namespace {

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
  // The options menu; the Command file it opened is read again by name below.
  MenuSettings options;
  options.tlogop = xqprog::mv.tlogop;
  xqcop(xqprog::mv.caller.view(), options, model.program_line, errmes);
  if (options.iscmdf && options.cmdfun != 0) {
    clseq(options.cmdfun, "keep", errmes);
    kqunit("end", options.cmdfun, errmes);
  }
  xqprog::mv.kptlog = options.kptlog;
  // The temporary LOG is settled as after the Command file's LOG statements.
  xqprog::mv.tlogop = options.tlogop && kqlog_file::temporary_log_in_use();
  kqtlg(xqprog::mv.tlogop, xqprog::mv.kptlog, errmes);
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
