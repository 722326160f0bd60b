// Array sections of rank up to 7: fill and copy with the 21 assertions, vector copies, positions and
// the single-element read.
#include "base/numbers/kq_sections.hpp"

#include <string>
#include <type_traits>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"

using kq_callinfo::Frame;

namespace {

// The 21 assertions on a section, row by row ("E 1 1k0", "E 1 2k0", "E 1 3k0"), before anything is
// touched. False when the run was not ended but errmes holds an error.
bool check_section(std::string_view routine, const Dims7& d, const Dims7& s, const Dims7& n, ErrorText& errmes) {
  // The rows run one after another across all seven dimensions, so a bad start anywhere is
  // reported before a bad length, and both before an end past the declared size. The second row's
  // test for the fourth dimension, for example, carries the code "E 1 240".
  for (int row = 1; row <= 3; ++row) {
    for (int k = 0; k < 7; ++k) {
      const std::string code = "E 1 " + std::to_string(row) + std::to_string(k + 1) + "0";
      if (row == 1) tstlei(1, s[k], code, errmes);
      if (row == 2) tstlei(1, n[k], code, errmes);
      // The last position used is start + length - 1: start 3 with length 4 ends at 6, which fails
      // for a declared size of 5 ("E 1 310" in the first dimension). It is tested last because it
      // means little until start and length are known to be at least 1.
      if (row == 3) tstlei(static_cast<std::int32_t>(static_cast<std::int64_t>(s[k]) + n[k] - 1), d[k], code, errmes);
      // Testing after each assertion keeps the first failure's text in errmes. The stop may
      // return, so false tells the caller to leave its arrays untouched.
      if (is_error(errmes)) {
        termination::error_stop(routine, errmes.view(), termination::user_err_id);
        return false;
      }
    }
  }
  return true;
}

// Calls f(position) for every element of the section, first dimension innermost.
template <typename F>
void for_section(const Dims7& d, const Dims7& s, const Dims7& n, F&& f) {
  // mult[k] is the distance in flat storage between neighbours along dimension k + 1, the product
  // of all earlier sizes. Sizes 4, 3, 2 give 1, 4, 12. The products are 64-bit because seven
  // 4-byte sizes can multiply past 4 bytes.
  std::array<std::int64_t, 7> mult{};
  std::int64_t m = 1;
  for (int k = 0; k < 7; ++k) {
    mult[k] = m;
    m *= d[k];
  }
  for (std::int64_t i7 = s[6]; i7 < s[6] + n[6]; ++i7)
    for (std::int64_t i6 = s[5]; i6 < s[5] + n[5]; ++i6)
      for (std::int64_t i5 = s[4]; i5 < s[4] + n[4]; ++i5)
        for (std::int64_t i4 = s[3]; i4 < s[3] + n[3]; ++i4)
          for (std::int64_t i3 = s[2]; i3 < s[2] + n[2]; ++i3)
            for (std::int64_t i2 = s[1]; i2 < s[1] + n[1]; ++i2) {
              // The position of the row's element with first index 1. With sizes 4 and 3, element
              // (2,3) has base 1 + 2*4 = 9 and so position 10.
              const std::int64_t base = 1 + (i2 - 1) * mult[1] + (i3 - 1) * mult[2] + (i4 - 1) * mult[3] +
                                        (i5 - 1) * mult[4] + (i6 - 1) * mult[5] + (i7 - 1) * mult[6];
              // Neighbours in the first dimension are adjacent in storage, so the innermost loop
              // only adds to base.
              for (std::int64_t i1 = s[0]; i1 < s[0] + n[0]; ++i1) f(base + (i1 - 1));
            }
}

// Starts of 1 in every dimension; paired with the declared sizes as lengths they make the section
// the whole array.
Dims7 whole(const Dims7&) { return Dims7{1, 1, 1, 1, 1, 1, 1}; }

}  // namespace

void kqcvar(const Dims7& d, FArrayView<float, 1> arr, float value, const Dims7& s, const Dims7& n, ErrorText& errmes) {
  Frame frame("KQCVAR");
  // Nothing is written unless all 21 assertions hold; the elements outside the section keep their
  // values.
  if (!check_section("KQCVAR", d, s, n, errmes)) return;
  for_section(d, s, n, [&](std::int64_t p) { arr(p) = value; });
}

void kqcvardbl(const Dims7& d, FArrayView<double, 1> arr, float value, const Dims7& s, const Dims7& n,
               ErrorText& errmes) {
  Frame frame("KQCVARDBL");
  if (!check_section("KQCVARDBL", d, s, n, errmes)) return;
  // The fill value is widened from 4 bytes once, so it keeps single precision: 0.1 is stored as
  // about 0.100000001, not as the nearest 8-byte value to 0.1.
  const double v = value;
  for_section(d, s, n, [&](std::int64_t p) { arr(p) = v; });
}

void kqeqar(const Dims7& d, FArrayView<const float, 1> arr1, FArrayView<float, 1> arr2, const Dims7& s, const Dims7& n,
            ErrorText& errmes) {
  Frame frame("KQEQAR");
  if (!check_section("KQEQAR", d, s, n, errmes)) return;
  // One set of sizes and one section serve both arrays, so each element lands at the position it
  // came from.
  for_section(d, s, n, [&](std::int64_t p) { arr2(p) = arr1(p); });
}

void kqeqardbl(const Dims7& d, FArrayView<const double, 1> arr1, FArrayView<double, 1> arr2, const Dims7& s,
               const Dims7& n, ErrorText& errmes) {
  Frame frame("KQEQARDBL");
  if (!check_section("KQEQARDBL", d, s, n, errmes)) return;
  for_section(d, s, n, [&](std::int64_t p) { arr2(p) = arr1(p); });
}

void kqeqr7(const Dims7& d, FArrayView<const float, 1> arr1, FArrayView<float, 1> arr2, ErrorText& errmes) {
  Frame frame("KQEQR7");
  // Each end is 1 + dk - 1 = dk, so the third row of assertions holds by construction. A size of
  // zero or less still fails, as a length, in the second row. A failure is reported under KQEQAR.
  kqeqar(d, arr1, arr2, whole(d), d, errmes);
}

namespace {
template <typename From, typename To>
void copy_vector(std::int64_t totalsize, FArrayView<const From, 1> from, FArrayView<To, 1> to) {
  // The cast covers all four pairings: float to double is exact, double to float rounds to 4-byte
  // precision. The lengths of the views are not compared with totalsize, so the caller must supply
  // at least that many elements in both.
  for (std::int64_t k = 1; k <= totalsize; ++k) to(k) = static_cast<To>(from(k));
}
}  // namespace

void kqcrtr(std::int64_t totalsize, FArrayView<const float, 1> from, FArrayView<float, 1> to, ErrorText&) {
  Frame frame("KQCRTR");
  copy_vector(totalsize, from, to);
}
void kqcrtd(std::int64_t totalsize, FArrayView<const float, 1> from, FArrayView<double, 1> to, ErrorText&) {
  Frame frame("KQCRTD");
  copy_vector(totalsize, from, to);
}
void kqcdtr(std::int64_t totalsize, FArrayView<const double, 1> from, FArrayView<float, 1> to, ErrorText&) {
  Frame frame("KQCDTR");
  copy_vector(totalsize, from, to);
}
void kqcdtd(std::int64_t totalsize, FArrayView<const double, 1> from, FArrayView<double, 1> to, ErrorText&) {
  Frame frame("KQCDTD");
  copy_vector(totalsize, from, to);
}

namespace {
// Linear position in wrapping arithmetic of the integer type T (as the text computes it).
template <typename T>
T array_position(std::int32_t acdim, FArrayView<const T, 1> argarray, FArrayView<const T, 1> dimarray) {
  using U = std::make_unsigned_t<T>;
  // Returning before the first read lets a caller with no dimensions pass empty arrays.
  if (acdim <= 0) return 1;
  // Unsigned arithmetic makes overflow wrap instead of being undefined. Sizes 4, 3 and arguments
  // 2, 3 give p = 1, then m = 4 and p = 1 + 4*2 = 9, so the result is 10.
  U p = static_cast<U>(argarray(1)) - 1u;
  U m = 1;
  for (std::int32_t k = 2; k <= acdim; ++k) {
    // The multiplier takes the size of the dimension before k, so the last dimension's size is
    // never read and does not affect the position.
    m *= static_cast<U>(dimarray(k - 1));
    p += m * (static_cast<U>(argarray(k)) - 1u);
  }
  return static_cast<T>(p + 1u);
}
}  // namespace

void kqarrposi8(std::int32_t acdim, std::int32_t, FArrayView<const std::int64_t, 1> argarray,
                FArrayView<const std::int64_t, 1> dimarray, std::int64_t& arrposition, ErrorText&) {
  arrposition = array_position(acdim, argarray, dimarray);
}

void kqarrposi4(std::int32_t acdim, std::int32_t, FArrayView<const std::int32_t, 1> argarray,
                FArrayView<const std::int32_t, 1> dimarray, std::int32_t& arrposition, ErrorText&) {
  arrposition = array_position(acdim, argarray, dimarray);
}

void get1vria(bool usesinglearray, std::int32_t sizesinglearray, FArrayView<const float, 1> singlearray,
              bool usedoublearray, std::int32_t sizedoublearray, FArrayView<const double, 1> doublearray,
              bool useintarray, std::int32_t sizeintarray, FArrayView<const std::int32_t, 1> intarray,
              std::int32_t sizearrays, FArrayView<const std::int32_t, 1> dimarray,
              FArrayView<const std::int32_t, 1> argposarray, float& singlevalue, double& doublevalue,
              std::int32_t& intvalue, ErrorText& errmes) {
  Frame frame("GET1VRIA");
  // Must precede the copy below, since dims8 has room for 15 sizes.
  if (sizearrays > 15) {
    errmes = "E-SizeArrays problem";
    termination::error_stop("GET1VRIA", errmes.view(), termination::prog_err_id);
    return;
  }
  std::int32_t pos = 0;
  kqarrposi4(sizearrays, sizearrays, argposarray, dimarray, pos, errmes);
  std::array<std::int64_t, 15> dims8{};
  // Dimensions past sizearrays get size 1, and dimarray is read only up to sizearrays.
  for (std::int32_t k = 1; k <= 15; ++k) dims8[static_cast<std::size_t>(k - 1)] = k <= sizearrays ? dimarray(k) : 1;
  get1vriap(usesinglearray, sizesinglearray, singlearray, usedoublearray, sizedoublearray, doublearray, useintarray,
            sizeintarray, intarray, sizearrays, FArrayView<const std::int64_t, 1>(dims8.data(), {FBounds{1, 15}}), pos,
            singlevalue, doublevalue, intvalue, errmes);
}

void get1vriap(bool usesinglearray, std::int64_t sizesinglearray, FArrayView<const float, 1> singlearray,
               bool usedoublearray, std::int64_t sizedoublearray, FArrayView<const double, 1> doublearray,
               bool useintarray, std::int64_t sizeintarray, FArrayView<const std::int32_t, 1> intarray,
               std::int32_t, FArrayView<const std::int64_t, 1>, std::int64_t arrposition, float& singlevalue,
               double& doublevalue, std::int32_t& intvalue, ErrorText& errmes) {
  Frame frame("GET1VRIAP");
  // Cleared before any test, so the two values not asked for, and all three after a failure, are
  // 0.
  singlevalue = 0;
  doublevalue = 0;
  intvalue = 0;
  // Zero flags leave nothing to read and two or more leave the choice open; the count is printed
  // before the stop.
  const int nhere = int{usesinglearray} + int{usedoublearray} + int{useintarray};
  if (nhere != 1) {
    kq_output::kq_to_out('t', 0, "NHERE=", decimal_text(nhere));
    errmes = "E-Problem with logicals";
    termination::error_stop("GET1VRIAP", errmes.view(), termination::prog_err_id);
    return;
  }
  // With exactly one flag true, the last branch can only mean the integer array.
  const std::int64_t size = usesinglearray ? sizesinglearray : usedoublearray ? sizedoublearray : sizeintarray;
  // The position computation makes no range test, so this guards the read. A size of 0 refuses
  // every position.
  if (arrposition < 1 || arrposition > size) {
    errmes = "E-ArrPosition error";
    termination::error_stop("GET1VRIAP", errmes.view(), termination::prog_err_id);
    return;
  }
  if (usesinglearray)
    singlevalue = singlearray(arrposition);
  else if (usedoublearray)
    doublevalue = doublearray(arrposition);
  else
    intvalue = intarray(arrposition);
}
