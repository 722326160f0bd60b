// The process entry of a model program: runs the model behind the model interface with the
// command line and returns the process's exit status.
#pragma once

#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/xqcop.hpp"
#include "model/iface/model_program.hpp"

int program_main(int argc, char** argv, const model_program::Model& model);

// Takes the option statements of the stored Command file over the settings of the options menu (m) and of the
// start-up, and puts the results into the run-wide records; prognv heads a LOG the Command file names.
void command_file_options(MenuSettings& m, std::string_view prognv, ErrorText& errmes);
