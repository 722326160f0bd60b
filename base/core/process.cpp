// The process's command-line words.
#include "base/core/process.hpp"

namespace process {

namespace {
std::vector<std::string>& words_store() {
  // Built on first use, so static initialization order does not matter.
  static std::vector<std::string> words;
  return words;
}
}  // namespace

// Replaces the whole list, also behind references already handed out.
void set_arguments(std::vector<std::string> words) { words_store() = std::move(words); }
const std::vector<std::string>& arguments() { return words_store(); }

}  // namespace process
