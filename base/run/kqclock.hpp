// Clock, date and elapsed time: date and time texts, the stamp, month names and day numbers,
// the run clock triple, the elapsed-time line, CPU time and wall-clock seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/platform/platform.hpp"

// curdat: 11 characters "05-MAR-2019".
void kqdate(std::span<char> curdat, ErrorText& errmes);
// curtim: 8 characters "14:03:59".
void kqtime(std::span<char> curtim, ErrorText& errmes);
// tmdate (at least 40 characters): "at " time " on " date, blank-padded.
void kqtdc(std::span<char> tmdate, ErrorText& errmes);
// mm "01".."12" gives "JAN".."DEC" in mmm (3 characters).
void kqmnth(std::string_view mm, std::span<char> mmm, ErrorText& errmes);
// "JAN".."DEC" (exactly) gives 1..12 and isok true; otherwise isok false and month unchanged.
void kqcmn(std::string_view mmm, std::int32_t& month, bool& isok, ErrorText& errmes);
// Day number within the year; every fourth year is a leap year here.
std::int32_t kqdno(std::int32_t mm, std::int32_t dd, std::int32_t yy);
// The current (year, day of year, seconds of day).
void kqielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno, ErrorText& errmes);
// Prints line1..line4 and the time elapsed since the start triple.
void kqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, ErrorText& errmes);
// As kqrelaps, and returns the elapsed-time message and its length.
void kqrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               std::span<char> elapsedmessage, std::int32_t& lenelapsedmessage, ErrorText& errmes);
// The elapsed-time message for a number of seconds (the text kqrelaps2 builds).
std::string elapsed_message(std::int32_t total);
// CPU seconds used so far (also marks pgknowscputimes).
void kqcpu(float& x, ErrorText& errmes);
void kqcpud(double& x, ErrorText& errmes);
// Seconds since 1 January 2000 00:00 local time, milliseconds as fractions.
double kqwalltime();
// Seeds the run-time random-number generator from the program's own generator when randst is
// true, and keeps the generator's seed in jqxqcom1::origseedvalues (axtun is not used).
void kqsrnd(std::int32_t axtun, bool randst, ErrorText& errmes);

namespace kqclock {
// For tests: the source of the calendar date and time (empty: the platform's clock).
void set_clock_for_tests(std::function<platform::DateTime()> clock);
}  // namespace kqclock
