// Array sections of rank up to 7 held as flat column-major storage: fill, copy, vector copies with
// 4/8-byte real conversion, linear positions and the single-element read from the array in use.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Declared sizes d1..d7, section starts s1..s7 and lengths n1..n7 (each 1 <= sk, 1 <= nk, ek <= dk;
// assertion codes "E 1 1k0", "E 1 2k0", "E 1 3k0" for dimension k).
using Dims7 = std::array<std::int32_t, 7>;

// arr: flat storage of d1 x ... x d7 elements, element (i1..i7) at 1 + (i1-1) + d1*((i2-1) + ...).
void kqcvar(const Dims7& d, FArrayView<float, 1> arr, float value, const Dims7& s, const Dims7& n, ErrorText& errmes);
void kqcvardbl(const Dims7& d, FArrayView<double, 1> arr, float value, const Dims7& s, const Dims7& n,
               ErrorText& errmes);
void kqeqar(const Dims7& d,
            FArrayView<const float, 1> arr1,
            FArrayView<float, 1> arr2,
            const Dims7& s,
            const Dims7& n,
            ErrorText& errmes);
void kqeqardbl(const Dims7& d,
               FArrayView<const double, 1> arr1,
               FArrayView<double, 1> arr2,
               const Dims7& s,
               const Dims7& n,
               ErrorText& errmes);
// The whole of arr1 into arr2.
void kqeqr7(const Dims7& d, FArrayView<const float, 1> arr1, FArrayView<float, 1> arr2, ErrorText& errmes);

// Elements 1..totalsize copied (nothing when totalsize <= 0).
void kqcrtr(std::int64_t totalsize, FArrayView<const float, 1> from, FArrayView<float, 1> to, ErrorText& errmes);
void kqcrtd(std::int64_t totalsize, FArrayView<const float, 1> from, FArrayView<double, 1> to, ErrorText& errmes);
void kqcdtr(std::int64_t totalsize, FArrayView<const double, 1> from, FArrayView<float, 1> to, ErrorText& errmes);
void kqcdtd(std::int64_t totalsize, FArrayView<const double, 1> from, FArrayView<double, 1> to, ErrorText& errmes);

// Linear position of argument positions argarray(1..acdim) in an array of sizes dimarray (1 when
// acdim <= 0); no range test.
void kqarrposi8(std::int32_t acdim,
                std::int32_t sizearrays,
                FArrayView<const std::int64_t, 1> argarray,
                FArrayView<const std::int64_t, 1> dimarray,
                std::int64_t& arrposition,
                ErrorText& errmes);
void kqarrposi4(std::int32_t acdim,
                std::int32_t sizearrays,
                FArrayView<const std::int32_t, 1> argarray,
                FArrayView<const std::int32_t, 1> dimarray,
                std::int32_t& arrposition,
                ErrorText& errmes);

// One element read from whichever of the three arrays is in use (exactly one use flag true).
void get1vria(bool usesinglearray,
              std::int32_t sizesinglearray,
              FArrayView<const float, 1> singlearray,
              bool usedoublearray,
              std::int32_t sizedoublearray,
              FArrayView<const double, 1> doublearray,
              bool useintarray,
              std::int32_t sizeintarray,
              FArrayView<const std::int32_t, 1> intarray,
              std::int32_t sizearrays,                     // dimensions, at most 15
              FArrayView<const std::int32_t, 1> dimarray,  // declared sizes
              FArrayView<const std::int32_t, 1> argposarray,
              float& singlevalue,
              double& doublevalue,
              std::int32_t& intvalue,
              ErrorText& errmes);
void get1vriap(bool usesinglearray,
               std::int64_t sizesinglearray,
               FArrayView<const float, 1> singlearray,
               bool usedoublearray,
               std::int64_t sizedoublearray,
               FArrayView<const double, 1> doublearray,
               bool useintarray,
               std::int64_t sizeintarray,
               FArrayView<const std::int32_t, 1> intarray,
               std::int32_t sizearrays,
               FArrayView<const std::int64_t, 1> dimarray,
               std::int64_t arrposition,
               float& singlevalue,
               double& doublevalue,
               std::int32_t& intvalue,
               ErrorText& errmes);
