// ScratchDir: a fresh temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The directory, and the full name of a file in it.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The bytes of a whole file ("" when it cannot be read), and a file made of the bytes given.
std::string file_bytes(const std::string& name);
void make_file(const std::string& name, const std::string& bytes);
