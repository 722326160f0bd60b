// The program axgen DESCRIPTION STEM: writes STEM.axs, STEM.axt and the data files a description names.
#include <iostream>
#include <string>
#include <vector>

#include "tools/axgen/axgen.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return axgen::run(args, std::cerr);
}
