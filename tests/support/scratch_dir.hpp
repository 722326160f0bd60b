// ScratchDir: a fresh temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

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
// A file made of the bytes given as a whole: written under a name of its own beside it (".<leaf>.XXXXXX",
// which no other writer shares and readers of the folder pass over), then renamed into place, so that
// two writers at once, or a reader meanwhile, never see it part written. An exception when it fails.
void replace_file(const std::string& name, const std::string& bytes);
// Each named file of the directory that exists, by name: its inode number and its bytes, so that two
// look-ups are equal only for the very same file, unchanged (not for a new file of the same bytes).
std::map<std::string, std::string> files_as_they_are(const ScratchDir& dir, const std::vector<std::string>& names);
