// The old LU file of the LU targets: the input's head (form, order, entry count), the file opened, and
// its factors read as a run reads them, into arrays of the program's room.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "fuzz/fuzz_support.hpp"
#include "lu/lu_file.hpp"

namespace lu_input {

inline constexpr std::int32_t room = 4096;  // factor entries the arrays hold

template <typename T>
FArrayView<T, 1> view(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

// What the read leaves: the order n, the kind of factors and the arrays.
struct Factors {
  std::int32_t n = 1;
  bool use48 = false, scaleq = false;
  std::vector<std::int32_t> idisp, icn, irn, keep;
  std::vector<float> a, rscal, cscal;
};

// The first byte chooses the form (bit 0: a header array file; else a sequential "4b" file) and the
// action (bit 1: the pivots only); the second the number of endogenous variables (1 to 64); the third
// and fourth the left-hand side's entry count; the rest is the file. False when the file cannot be
// opened (errmes tells whether the read stopped short).
inline bool read(const std::uint8_t* bytes, std::size_t size, Factors& f, ErrorText& e) {
  const bool ha = (bytes[0] & 1) != 0;
  const bool pivots = (bytes[0] & 2) != 0;
  f.n = 1 + bytes[1] % 64;
  const std::int32_t lhsnz = bytes[2] | (bytes[3] << 8);
  const std::int32_t u = fuzz_support::open_input("in.lu4", bytes + 4, size - 4, ha ? "header" : "unformatted");
  if (u == 0) return false;
  std::int32_t lunz = 0;
  wqrnlu(u, f.use48, lunz, e);
  f.idisp.assign(2, 0);
  f.icn.assign(room, 0);
  f.irn.assign(room, 0);
  f.keep.assign(static_cast<std::size_t>(10 * f.n + 7), 0);
  f.a.assign(room, 0.0f);
  f.rscal.assign(static_cast<std::size_t>(f.n), 0.0f);
  f.cscal.assign(static_cast<std::size_t>(f.n), 0.0f);
  wqrlu(u, pivots ? "pivot" : "all", f.n, view(f.idisp), room, "LLICN", view(f.a), view(f.icn),
        static_cast<std::int32_t>(f.keep.size()), "DKEEP1", view(f.keep), f.use48, room, "MMNZ48", view(f.irn),
        f.scaleq, f.n, "MMTEND", view(f.rscal), view(f.cscal), room / 2, lhsnz, e);
  return true;
}

}  // namespace lu_input
