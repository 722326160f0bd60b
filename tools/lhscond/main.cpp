// The program lhscond [--vectors K] [--rows LABEL] FILE.mtx | ... EQFILE CMF: the condition estimate of a saved
// left-hand side, and where it comes from.
#include <iostream>
#include <string>
#include <vector>

#include "base/platform/platform.hpp"
#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/lhscond/lhscond.hpp"

int main(int argc, char** argv) {
  // A closed standard output's descriptor is never one of the files the tool opens.
  platform::keep_standard_streams();
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references (the Equations file is a header array file).
  env::install();
  har::install();
  manual::install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lhscond::run(args, std::cout, std::cerr);
}
