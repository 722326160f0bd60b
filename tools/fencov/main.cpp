// The program fencov [--equations EQFILE] RUNDIR: the coverage of the compiled equation routines.
#include <iostream>
#include <string>
#include <vector>

#include "base/platform/platform.hpp"
#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/fencov/fencov.hpp"

int main(int argc, char** argv) {
  // A closed standard output's descriptor is never one of the files the tool opens.
  platform::keep_standard_streams();
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references.
  env::install();
  har::install();
  manual::install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return fencov::run(args, std::cout, std::cerr);
}
