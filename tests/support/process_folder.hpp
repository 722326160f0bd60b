// A folder of a process's own for the files it writes (a benchmark's input, a fuzz target's files):
// named by mkdtemp, so that no other process, running now or killed earlier, nor a file or link
// planted in the shared temporary folder, has its name; removed with what it holds when the process
// exits.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

namespace process_folder_detail {
// Never destroyed: the removal at exit still needs the names.
inline std::vector<std::string>* const made = new std::vector<std::string>;
inline void remove_made() {
  std::error_code ec;
  for (const std::string& f : *made) std::filesystem::remove_all(f, ec);
}
}  // namespace process_folder_detail

// A new folder under top named stem and six characters of mkdtemp's; an exception saying why when
// none can be made (a full or missing temporary folder).
inline std::string process_folder(const std::filesystem::path& top, const std::string& stem) {
  std::string name = (top / (stem + "XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot make the folder " + name + ": " + std::strerror(errno));
  if (process_folder_detail::made->empty()) std::atexit(&process_folder_detail::remove_made);
  process_folder_detail::made->push_back(name);
  return name;
}

}  // namespace test_support
