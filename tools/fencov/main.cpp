// The program fencov [--equations EQFILE] RUNDIR: the coverage of the compiled equation routines.
#include <iostream>
#include <string>
#include <vector>

#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/fencov/fencov.hpp"

int main(int argc, char** argv) {
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references.
  env::install();
  har::install();
  manual::install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return fencov::run(args, std::cout, std::cerr);
}
