// Fixture of the record-layer file tests: units on files in a scratch directory, opened for sequential,
// stream or direct access or as header array files, the records of a file, and catching stops.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/units_fixture.hpp"

namespace har_test {

inline std::string bytes_text(const std::vector<std::byte>& b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}
inline std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// One record of the 4-byte framing.
inline std::string framed(const std::string& content) {
  const auto n = static_cast<std::int32_t>(content.size());
  return le32(n) + content + le32(n);
}
// An array record: fill, KREC, TOTAL, NHERE, then the value bytes.
inline std::string array_rec(std::int32_t krec, std::int32_t total, std::int32_t nhere, const std::string& values,
                             const std::string& fill = "    ") {
  return framed(fill + le32(krec) + le32(total) + le32(nhere) + values);
}
inline std::string ints(std::initializer_list<std::int32_t> v) {
  std::string s;
  for (std::int32_t x : v) s += le32(x);
  return s;
}

class RecordFiles : public UnitsTest {
 protected:
  // A failed test shows what the run wrote.
  void TearDown() override {
    if (HasFailure()) std::cerr << "terminal:\n" << terminal();
    UnitsTest::TearDown();
  }
  std::int32_t open_unit(const std::string& name, fio::Status st, fio::Access access, std::int32_t recl = 0,
                         fio::Form form = fio::Form::unformatted) {
    const std::int32_t u = new_unit();
    fio::OpenSpec s;
    s.file = name;
    s.status = st;
    s.access = access;
    s.form = form;
    s.recl = recl;
    EXPECT_EQ(fio::open(u, s), 0) << name;
    return u;
  }
  std::int32_t new_seq(const std::string& name) { return open_unit(name, fio::Status::replace, fio::Access::sequential); }
  std::int32_t old_seq(const std::string& name) { return open_unit(name, fio::Status::old, fio::Access::sequential); }
  std::int32_t old_stream(const std::string& name) { return open_unit(name, fio::Status::old, fio::Access::stream); }
  // A file made of the bytes, opened for sequential reading.
  std::int32_t seq_file(const std::string& name, const std::string& bytes) {
    make_file(name, bytes);
    return old_seq(name);
  }
  // Header array files through the opener.
  std::int32_t har_file(const std::string& name, const char* status) {
    const std::int32_t u = new_unit();
    bool ok = false;
    ErrorText e;
    opflpn(u, name, status, "header", ok, e);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  // The contents of the records of a file (4-byte framing).
  static std::vector<std::string> contents(const std::string& name) {
    std::vector<std::string> out;
    const std::string b = file_bytes(name);
    std::vector<std::byte> bytes(b.size());
    if (!b.empty()) std::memcpy(bytes.data(), b.data(), b.size());  // an empty file has no buffer
    for (const Framed& f : records(bytes)) out.push_back(bytes_text(f.content));
    return out;
  }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  bool said(const std::string& text) const { return terminal().find(text) != std::string::npos; }
  // Runs f, expects the run to end with the status and the text among the terminal lines; the run
  // state is fresh again afterwards.
  template <typename F>
  void expect_stop(F&& f, int status, const std::string& text, const std::string& what = "") {
    cap.terminal.clear();
    const int got = stops(f);
    EXPECT_EQ(got, status) << what << "\n" << terminal();
    EXPECT_TRUE(said(text)) << what << ": wanted " << text << "\n" << terminal();
    termination::reset_for_tests();
    kqbas1_variables::kqinternalerroroccurred = false;
  }
};

}  // namespace har_test
