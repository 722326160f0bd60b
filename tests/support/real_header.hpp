// Reads the values of a real header of a header array file back (tests of whole runs), at most
// `capacity` of them: empty when the file cannot be opened, a test failure when the file or the
// header cannot be read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "har/typed_headers.hpp"

namespace test_support {

inline std::vector<float> real_header_values(const std::string& file, std::string_view header,
                                             std::int32_t capacity = 10) {
  ErrorText e;
  std::int32_t unit = 0;
  kqunit("new", unit, e);
  bool ok = false;
  opflpn(unit, file, "old", "header", ok, e);
  EXPECT_TRUE(ok) << file;
  std::vector<float> v(static_cast<std::size_t>(capacity), 0.0f);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  if (ok) getrvn(unit, header, v, capacity, 1, nr, nc, std::span<char>(lname.data(), 70), e);
  EXPECT_FALSE(is_error(e)) << file << " " << header << ": " << e.trimmed();
  if (ok) clseq(unit, "keep", e);
  kqunit("end", unit, e);
  v.resize(static_cast<std::size_t>(ok ? std::max(nr * nc, 0) : 0));
  return v;
}

}  // namespace test_support
