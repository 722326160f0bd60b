// The program fensyn: the synthetic FENMOR database and its Command file, or the closure checked or
// repaired over a run's Equations file (the usage line in generator.cpp).
#include <iostream>
#include <string>
#include <vector>

#include "base/platform/platform.hpp"
#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/fensyn/fensyn.hpp"

int main(int argc, char** argv) {
  // A closed standard output's descriptor is never one of the files fensyn writes.
  platform::keep_standard_streams();
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references.
  env::install();
  har::install();
  manual::install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return fensyn::run(args, std::cout, std::cerr);
}
