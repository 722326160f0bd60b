// The program store_gen: checks a store table and writes the generated store from it.
#include <iostream>
#include <string>
#include <vector>

#include "tools/store_gen/store_gen.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return store_gen::run(args, std::cerr);
}
