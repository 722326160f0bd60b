// Test helpers: a fixture that reads back the records a call writes on a unit, and vectors seen as 1-based arrays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/core/farray.hpp"
#include "base/fio/fio.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace unit_capture {

template <typename T>
FArrayView<T, 1> v(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}
template <typename T>
FArrayView<const T, 1> cv(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

// A fresh run state with a capturing console, and the unit kUnit connected to a scratch file while a call runs.
class UnitCapture : public test_support::RunCapture {
 protected:
  // The records the call wrote on kUnit, one string per line.
  std::vector<std::string> on_unit(const std::function<void()>& call) {
    const std::string name = dir.file("unit.txt");
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::replace;
    EXPECT_EQ(fio::open(kUnit, spec), 0);
    call();
    fio::close(kUnit);
    std::vector<std::string> lines;
    std::string line;
    for (char ch : file_bytes(name)) {
      if (ch == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += ch;
      }
    }
    return lines;
  }
  static constexpr std::int32_t kUnit = 41;
  ScratchDir dir;
};

}  // namespace unit_capture
