// Helpers of the text data file tests: a fresh run with a captured terminal, files on units, stops.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace text_test {

inline constexpr int read_unit = 41;
inline constexpr int write_unit = 42;

class TextFileTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    kq_output::set_unit_line_writer(nullptr);  // lines for units go to the files
    ErrorText e;
    kqsrec(true, e);
  }
  void TearDown() override {
    fio::testing::reset();
    RunCapture::TearDown();
  }
  // A file of these bytes, open for formatted sequential reading on read_unit.
  void open_read(const std::string& bytes) {
    fio::close(read_unit);
    const std::string name = dir.file("in" + std::to_string(++files_) + ".txt");
    make_file(name, bytes);
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::old;
    spec.action = fio::Action::read;
    ASSERT_EQ(fio::open(read_unit, spec), 0);
  }
  // A new file open for writing on write_unit; written() closes it and returns its bytes.
  void open_write() {
    out_name_ = dir.file("out" + std::to_string(++files_) + ".txt");
    fio::OpenSpec spec;
    spec.file = out_name_;
    spec.status = fio::Status::replace;
    ASSERT_EQ(fio::open(write_unit, spec), 0);
  }
  std::string written() {
    fio::close(write_unit);
    return file_bytes(out_name_);
  }
  // The lines of what was written (closed first).
  std::vector<std::string> written_lines() {
    const std::string bytes = written();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find('\n', start);
      lines.push_back(bytes.substr(start, end - start));
      start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
  }
  // Each line in brackets, for failure messages.
  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "[" + l + "]\n";
    return s;
  }
  // Reopens what was written for reading on read_unit.
  void reread() { open_read(written()); }
  std::string terminal_text() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }

  ScratchDir dir;

 private:
  int files_ = 0;
  std::string out_name_;
};

}  // namespace text_test
