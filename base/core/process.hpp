// The process's command-line words, handed over by main() before the run starts.
#pragma once

#include <string>
#include <vector>

namespace process {

// Words after the program name, as the process received them.
void set_arguments(std::vector<std::string> words);
const std::vector<std::string>& arguments();

}  // namespace process
