// The process entry of a model program: runs the model behind the model interface with the
// command line and returns the process's exit status.
#pragma once

#include "model/main/model_program.hpp"

int program_main(int argc, char** argv, const model_program::Model& model);
