// The Command file in memory (module kqcm: its lines, then its checked statements) and the three
// borrowed work arrays (modules kqcwk, kqiwk, kqrwk).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace kqcm {

inline constexpr std::int32_t rdwid = 512;   // width of a Command-file line
inline constexpr std::int32_t mwidok = 500;  // longest line accepted (up to a comment)
using Line = FixedText<rdwid>;

// The lines of the Command file, line 1 first, as prepared for the statement reader.
inline FArray<Line, 1> cmflines;
inline std::int32_t dimcmflines = 0;  // capacity of cmflines
inline std::int32_t numcmflines = 0;  // lines in use

// The statements: statement i is cmch(|cmst(i)|) .. cmch(cmen(i)); cmst(i) < 0 once it is taken.
inline FArray<char, 1> cmch;           // capacity mmcmch
inline FArray<std::int32_t, 1> cmst;   // capacity mmcm
inline FArray<std::int32_t, 1> cmen;   // capacity mmcm
inline std::int32_t ncm = 0;           // statements stored
inline std::int32_t mmcm = 0;          // capacity of cmst and cmen
inline std::int32_t mmcmch = 0;        // capacity of cmch

// "p": first allocation with n1 statements and n2 characters; "d": free and allocate afresh with
// the new sizes, dropping the contents. Any other action is an internal error.
void kqalcm(std::string_view action, std::int32_t n1, std::int32_t n2, ErrorText& errmes);
// Drops the lines (if any) and allocates nlines blank lines; numcmflines is the caller's.
void kqalcmfl(std::int32_t nlines, ErrorText& errmes);

// Frees everything and zeroes the counts (tests only).
void reset_for_tests();

}  // namespace kqcm

// Borrowed scratch arrays: a routine allocates one, uses it and releases it before it returns.
namespace kqcwk {
inline FArray<FixedText<1024>, 1> cwork;
inline std::int32_t dcwork = 0;  // size asked at the last allocation
void kqacw(std::int32_t n1, ErrorText& errmes);
void kqdcw(ErrorText& errmes);  // stops when cwork is not allocated
}  // namespace kqcwk

namespace kqiwk {
inline FArray<std::int32_t, 1> iwork;
inline std::int32_t diwork = 0;
void kqaiw(std::int32_t n1, ErrorText& errmes);
void kqdiw(ErrorText& errmes);  // stops when iwork is not allocated
}  // namespace kqiwk

namespace kqrwk {
inline FArray<float, 1> rwork;
inline std::int64_t drwork = 0;
void kqarw(std::int32_t n1, ErrorText& errmes);
void kqarwi8(std::int64_t n1, ErrorText& errmes);
void kqdrw(ErrorText& errmes);  // quiet when rwork is not allocated
}  // namespace kqrwk

// Releases the three work arrays and zeroes their sizes (tests only).
void work_arrays_reset_for_tests();
