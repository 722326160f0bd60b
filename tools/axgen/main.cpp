// The program axgen DESCRIPTION STEM: writes STEM.axs, STEM.axt and the data files a description names.
#include <iostream>
#include <string>
#include <vector>

#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/axgen/axgen.hpp"

int main(int argc, char** argv) {
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references.
  env::install();
  har::install();
  manual::install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return axgen::run(args, std::cerr);
}
