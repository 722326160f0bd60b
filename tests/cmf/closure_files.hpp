// Helpers of the closure tests: views of vectors, random component lists over variables of 1 to
// 12 components, and header array files written and opened again in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/termination.hpp"
#include "cmf/cmvcsel.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/units_fixture.hpp"

namespace closure_test {

using V = std::vector<std::int32_t>;

inline I4View in(const V& v) { return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }
inline I4Out into(V& v) { return I4Out(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }

// A random choice of components with its flags ('x' chosen, 'n' not): whole variables have no
// list entries.
struct RandomList {
  V ncomp, numcom, list;
  std::vector<char> flags;
  explicit RandomList(unsigned seed) {
    std::mt19937 g(seed);
    const int nvar = 1 + static_cast<int>(g() % 6);
    for (int v = 0; v < nvar; ++v) {
      const int n = 1 + static_cast<int>(g() % 12);
      ncomp.push_back(n);
      const int mode = static_cast<int>(g() % 4);  // 0 none, 1 all, else partly
      V chosen;
      for (int c = 1; c <= n; ++c) {
        const bool on = mode == 1 || (mode >= 2 && g() % 2 == 0);
        flags.push_back(on ? 'x' : 'n');
        if (on) chosen.push_back(c);
      }
      numcom.push_back(static_cast<std::int32_t>(chosen.size()));
      if (!chosen.empty() && static_cast<int>(chosen.size()) < n) list.insert(list.end(), chosen.begin(), chosen.end());
    }
  }
  std::int32_t nvar() const { return static_cast<std::int32_t>(ncomp.size()); }
  std::int32_t ncol() const { return static_cast<std::int32_t>(flags.size()); }
  std::int32_t totlis() const { return static_cast<std::int32_t>(list.size()); }
};

// Header array files in the scratch directory.
class FileTest : public UnitsTest {
 protected:
  std::int32_t open_file(const std::string& name, std::string_view status, std::string_view ftype) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, status, ftype, ok, errmes);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  std::int32_t open_har(const std::string& name, std::string_view status) { return open_file(name, status, "header"); }
  // A sequential binary file ("4b" form).
  std::int32_t open_seq(const std::string& name, std::string_view status) {
    return open_file(name, status, "unformatted");
  }
  std::int32_t reopen_seq(std::int32_t u, const std::string& name) {
    clseq(u, "keep", errmes);
    return open_seq(name, "old");
  }
  static void write_bytes(const std::string& name, const std::vector<std::byte>& b) {
    make_file(name, std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  // A new file with the write-type header "ha" first.
  std::int32_t new_har(const std::string& name) {
    const std::int32_t u = open_har(name, "new");
    const std::vector<FixedText<2>> ha{FixedText<2>("ha")};
    putcv(u, "XXWT", TextArrayView(std::span<const FixedText<2>>(ha)), 1, 1, 1, 2,
          "How this file is written - ha or 4b", errmes);
    return u;
  }
  // Closes the new file and opens it again for reading.
  std::int32_t reopen(std::int32_t u, const std::string& name) {
    clnwhf(u, "keep", errmes);
    return open_har(name, "old");
  }
  void put_ints(std::int32_t u, std::string_view header, const V& v, std::int32_t ncol = 1) {
    const std::int32_t n = static_cast<std::int32_t>(v.size());
    const V room = v.empty() ? V{0} : v;
    putiv(u, header, room, std::max(n, 1), 1, n / ncol, ncol, "test", errmes);
  }
  // The status of the run end that f causes (-1 when it returns), the run state made fresh again
  // for the next case.
  int stop_status(const std::function<void()>& f) {
    cap.terminal.clear();
    const int status = stops(f);
    TearDown();
    SetUp();
    return status;
  }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  static std::int32_t warnings() {
    if (!termination::warning_count.hash_entries) return 0;
    return kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0);
  }
};

}  // namespace closure_test
