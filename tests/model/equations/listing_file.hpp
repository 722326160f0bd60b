// A group's checked-in listing under model/equations/listings/: read back, and rewritten first
// from the lines given when FENMOR_WRITE_LISTINGS is set.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace eq_test {

inline std::vector<std::string> checked_in(int group, const std::vector<std::string>& lines) {
  char name[32];
  std::snprintf(name, sizeof name, "m%05d.txt", group);
  const std::string file = std::string(FENMOR_SOURCE_DIR) + "/model/equations/listings/" + name;
  if (std::getenv("FENMOR_WRITE_LISTINGS") != nullptr) {
    std::ofstream out(file);
    for (const auto& l : lines) out << l << "\n";
  }
  std::ifstream in(file);
  std::vector<std::string> read;
  for (std::string l; std::getline(in, l);) read.push_back(l);
  return read;
}

}  // namespace eq_test
