// The "4b" binary record form: one-dimensional integer, real and character arrays as runs of records
// (wr1i1b ... rd1i1b, the work records wr1i1 and wr1r1), skipping whole arrays (skarb) and reading
// character arrays from a header array file opened for stream access (xmrcbd).
#pragma once

// Layout of one array record ("4b" form), every field little-endian:
//   [FILPB ch4 = 4 blanks][KREC i4][TOTAL i4][NHERE i4][NHERE values]
// KREC counts the records of the array still to come including this one (the first record carries
// the number of records, the last 1); TOTAL is the array's number of values in every record; values
// are 4-byte integers, IEEE single reals or strings of the caller's element length (not stored).
// Work records are the same without FILPB. A record holds at most MAXWRT values:
//   "4b" integer and real records  MRECL - 4        work integer and real records  MRECL - 3
//   "4b" character records         (MRECL - 4) / LEN
// An empty array is one record with KREC 1, TOTAL 0, NHERE 0. On sequential units the I/O layer
// frames each record; on stream units (xmrcbd, skarb) the two 4-byte counts are read explicitly.
// None of these routines rewinds or pushes the call-information stack.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

// ---- writers: TOTAL values of arr from position arrst --------------------------------------------
void wr1i1b(std::int32_t unit,
            std::int32_t dimarr,  // capacity of arr
            std::span<const std::int32_t> arr,
            std::int32_t arrst,
            std::int32_t total,
            std::int32_t mrecl,  // record limit in 4-byte words ("mmrli" of kqbnf1)
            std::string_view filpb,
            ErrorText& errmes);
void wr1r1b(std::int32_t unit,
            std::int32_t dimarr,
            std::span<const float> arr,
            std::int32_t arrst,
            std::int32_t total,
            std::int32_t mrecl,  // "mmrlr"
            std::string_view filpb,
            ErrorText& errmes);
void wr1c1b(std::int32_t unit,
            std::int32_t dimarr,
            TextArrayView arr,
            std::int32_t arrst,
            std::int32_t total,
            std::int32_t mrecl,  // characters per record ("mmrlch")
            std::string_view filpb,
            ErrorText& errmes);
// Work records (no fill string).
void wr1i1(std::int32_t unit,
           std::int32_t dimarr,
           std::span<const std::int32_t> arr,
           std::int32_t arrst,
           std::int32_t total,
           std::int32_t mrecl,
           ErrorText& errmes);
void wr1r1(std::int32_t unit,
           std::int32_t dimarr,
           std::span<const float> arr,
           std::int32_t arrst,
           std::int32_t total,
           std::int32_t mrecl,
           ErrorText& errmes);

// ---- readers: one array into arr from position arrst; total returns its number of values --------
// A reader whose capacity is too small stops at the first record through incpar naming dimnam
// (rd1i1b: assertion "E 3 240"); values beyond dimarr are never stored. The fill string read goes
// to tfilpb (the same length as filpb). A character reader given no dimnam reads into room that the
// file's own layout fixes (a write type, creation lines): more values there is a damaged file.
void r1i1bd(std::int32_t unit,
            std::int32_t dimarr,
            std::string_view dimnam,
            std::span<std::int32_t> arr,
            std::int32_t arrst,
            std::int32_t& total,
            std::string_view filpb,
            std::span<char> tfilpb,
            ErrorText& errmes);
void r1r1bd(std::int32_t unit,
            std::int32_t dimarr,
            std::string_view dimnam,
            std::span<float> arr,
            std::int32_t arrst,
            std::int32_t& total,
            std::string_view filpb,
            std::span<char> tfilpb,
            ErrorText& errmes);
void r1c1bd(std::int32_t unit,
            std::int32_t dimarr,
            std::optional<std::string_view> dimnam,
            TextArraySpan arr,  // element length as written
            std::int32_t arrst,
            std::int32_t& total,
            std::string_view filpb,
            std::span<char> tfilpb,
            ErrorText& errmes);
void rd1i1b(std::int32_t unit,
            std::int32_t dimarr,
            std::span<std::int32_t> arr,
            std::int32_t arrst,
            std::int32_t& total,
            std::string_view filpb,
            std::span<char> tfilpb,
            ErrorText& errmes);

// Skips nskip whole arrays from the current position of a sequential or stream unit.
void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, std::span<char> tfilpb, ErrorText& errmes);

// Reads one character array of array records from a stream unit (a header array file), lentoread
// characters into each element (the rest of each element is left as it was).
void xmrcbd(std::int32_t unit,
            std::int32_t dimarr,
            std::optional<std::string_view> dimnam,
            TextArraySpan arr,
            std::int32_t arrst,
            std::int32_t lentoread,
            std::int32_t& total,
            std::string_view filpb,
            std::span<char> tfilpb,
            ErrorText& errmes);

namespace records_4b {

// The end of a failed transfer: an end of file during a read, a read error or a write error on the
// unit, under the routine's name, with the caller's text.
void stop_read(std::string_view routine, std::int32_t unit, int ios, ErrorText& errmes);
void stop_write(std::string_view routine, std::int32_t unit, int ios, ErrorText& errmes);
// Writes one sequential record holding the text (a header's name record).
void write_text_record(std::string_view routine, std::int32_t unit, std::string_view text, ErrorText& errmes);

}  // namespace records_4b
