// Clock, date and elapsed time: the texts and numbers made from the calendar clock and CPU time.
#include "base/run/kqclock.hpp"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/numbers/run_random.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/files/kq_opener.hpp"
#include "base/platform/kq_os.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination_services.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace {

// Shared by kqmnth (number to name) and kqcmn (name to number). kqielaps sends the month through
// both, so the spelling and the capitals must stay the same for the two.
constexpr std::string_view month_names[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before the first of each month in a common year.
constexpr std::int32_t days_before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// While this is empty, read_clock falls back on the platform's clock. It affects the date, the
// time and kqwalltime, but not the CPU time.
std::function<platform::DateTime()> clock_source;

platform::DateTime read_clock() { return clock_source ? clock_source() : platform::now(); }

// Digits of a text that the routines here formed themselves.
std::int32_t digits_value(std::string_view s) {
  // Characters other than digits are skipped, so "05" and " 5" both give 5 and a text without
  // digits gives 0. There is no overflow check; the callers here pass at most four digits.
  std::int32_t v = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

// The error-return rule of kqdate, kqtdc, kqielaps, kqrelaps2 and kqrelaps: true when a called
// routine left a new error and the program is not stopping (then the error-return line is printed).
struct ErrorReturn {
  // Records whether an error was there on entry, so the object has to be built before the first
  // call that may set errmes.
  bool had_error;
  bool stopping = false;
  explicit ErrorReturn(const ErrorText& e) : had_error(is_error(e)) { kqistp(stopping); }
  // An error that was set on entry does not count as new, so the caller carries on. With a clean
  // entry, a later error and no stop under way, this prints the error-return line and tells the
  // caller to return.
  bool leave(std::string_view routine, const ErrorText& e) const {
    if (had_error || !is_error(e) || stopping) return false;
    peret(routine);
    return true;
  }
};

// 2000 is a leap year and 1900 is not. kqwalltime uses this full rule, while kqdno and kqielaps
// take every fourth year; the two agree from 1901 to 2099.
bool is_leap_gregorian(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

namespace kqclock {
// The replacement stays in force until this is called again; passing an empty function brings back
// the platform's clock.
void set_clock_for_tests(std::function<platform::DateTime()> clock) { clock_source = std::move(clock); }
}  // namespace kqclock

void kqmnth(std::string_view mm, std::span<char> mmm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQMNTH");
  // Two characters are compared as text, so "03" gives "MAR" while "3" or " 3" matches nothing.
  const std::string_view m = mm.substr(0, std::min<std::size_t>(2, mm.size()));
  for (int k = 0; k < 12; ++k) {
    char code[3];
    std::snprintf(code, sizeof code, "%02d", k + 1);
    if (m == std::string_view(code, 2)) {
      assign_text(mmm, month_names[k]);
      return;
    }
  }
  // The question marks are set before errmes is looked at, so mmm is filled even when an earlier
  // error suppresses the new message.
  assign_text(mmm, "???");
  if (!is_error(errmes)) {
    errmes = "E-Unexpected MM";
    termination::error_stop("KQMNTH", errmes.view(), termination::prog_err_id);
  }
}

void kqdate(std::span<char> curdat, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDATE");
  const ErrorReturn er(errmes);
  // Placeholder that the caller keeps if the month step fails. The backslashes split the question
  // marks because two of them before a minus sign form a trigraph in older C++ standards.
  assign_text(curdat, "?\?-?\?\?-?\?\?\?");
  const platform::DateTime t = read_clock();
  char date8[16];
  // The remainders keep the text at exactly eight digits, year, month, day, so the month can be
  // taken at offset 4 and the day at offset 6.
  std::snprintf(date8, sizeof date8, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
  FixedText<3> mmm;
  kqmnth(std::string_view(date8 + 4, 2), std::span<char>(mmm.data(), 3), errmes);
  if (er.leave("KQDATE", errmes)) return;
  std::string text = cat_text(std::string_view(date8 + 6, 2), "-", mmm.view(), "-", std::string_view(date8, 4));
  if (text[0] == ' ') text[0] = '0';
  if (text[7] == ' ') text[7] = '0';
  // Indices 3 to 5 are the month letters, between the two hyphens.
  for (std::size_t i = 3; i <= 5; ++i) text[i] = static_cast<char>(m_str::upper_map(static_cast<unsigned char>(text[i])));
  assign_text(curdat, text);
}

void kqtime(std::span<char> curtim, ErrorText&) {
  kq_callinfo::Frame frame("KQTIME");
  assign_text(curtim, "?\?:?\?:?\?");
  const platform::DateTime t = read_clock();
  char text[16];
  // Two digits for each field keep the text at eight characters; kqielaps relies on this when it
  // cuts out hours, minutes and seconds by position.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  assign_text(curtim, text);
}

void kqtdc(std::span<char> tmdate, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTDC");
  const ErrorReturn er(errmes);
  FixedText<11> date;
  FixedText<8> time;
  kqdate(std::span<char>(date.data(), 11), errmes);
  if (er.leave("KQTDC", errmes)) return;
  kqtime(std::span<char>(time.data(), 8), errmes);
  if (er.leave("KQTDC", errmes)) return;
  // The length is tested only after date and time have been formed, and tmdate is not written when
  // it is too short.
  if (tmdate.size() < 40) {
    if (tmdate.size() <= 25 && !er.stopping) {
      errmes = "E-TMDATE too short";
      termination::error_stop("KQTDC", errmes.view(), termination::prog_err_id);
    }
    errmes = "E-LEN(TMDATE) problem";
    termination::error_stop("KQTDC", errmes.view(), termination::prog_err_id);
    return;
  }
  assign_text(tmdate, cat_text("at ", time.view(), " on ", date.view()));
}

void kqcmn(std::string_view mmm, std::int32_t& month, bool& isok, ErrorText&) {
  kq_callinfo::Frame frame("KQCMN");
  isok = false;
  for (int k = 0; k < 12; ++k) {
    // Only the first three characters count, so "MARCH" gives 3 just as "MAR" does, while "Mar" or
    // "MA" is not found.
    if (mmm.substr(0, std::min<std::size_t>(3, mmm.size())) == month_names[k]) {
      month = k + 1;
      isok = true;
      return;
    }
  }
}

std::int32_t kqdno(std::int32_t mm, std::int32_t dd, std::int32_t yy) {
  // A month outside 1 to 12 adds no days instead of indexing outside the table.
  std::int32_t n = dd + ((mm >= 1 && mm <= 12) ? days_before[mm - 1] : 0);
  // The leap day counts from March on: 5 March 2020 gives 59 + 5 + 1 = 65.
  if (mm >= 3 && yy % 4 == 0) ++n;
  return n;
}

void kqielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQIELAPS");
  const ErrorReturn er(errmes);
  // The three results stay at -1 on every early return, and they are replaced together at the end,
  // so a caller does not see a half-filled triple.
  thisyearno = thisdayno = thissecondsno = -1;
  FixedText<11> date;
  FixedText<8> time;
  kqdate(std::span<char>(date.data(), 11), errmes);
  if (er.leave("KQIELAPS", errmes)) return;
  kqtime(std::span<char>(time.data(), 8), errmes);
  if (er.leave("KQIELAPS", errmes)) return;
  // The numbers are read back from the fixed layout of kqdate and kqtime: day in positions 1-2,
  // month name in 4-6, year in 8-11. A change to those texts must be carried through here.
  const std::int32_t year = digits_value(date.sub(8, 11));
  const std::int32_t day = digits_value(date.sub(1, 2));
  std::int32_t month = 0;
  bool isok = false;
  kqcmn(date.sub(4, 6), month, isok, errmes);
  if (!isok) {
    errmes = cat_text("E-Unexpected Month: ", date.sub(4, 6));
    termination::error_stop("KQIELAPS", errmes.view(), termination::prog_err_id);
    return;
  }
  // isok guarantees a month from 1 to 12, so the index is in range.
  std::int32_t before = days_before[month - 1];
  if (month >= 3 && year % 4 == 0) ++before;
  thisyearno = year;
  thisdayno = before + day;
  // 14:03:59 gives 50400 + 180 + 59 = 50639.
  thissecondsno = 3600 * digits_value(time.sub(1, 2)) + 60 * digits_value(time.sub(4, 5)) +
                  digits_value(time.sub(7, 8));
}

std::string elapsed_message(std::int32_t total) {
  // Also catches negative totals, which arise when the start triple is later than the current
  // time.
  if (total < 1) return "less than one second.";
  // 93784 splits into 1 day, 2 hours, 3 minutes and 4 seconds; each remainder is passed on to the
  // next smaller unit.
  const std::int32_t days = total / 86400;
  std::int32_t rest = total % 86400;
  const std::int32_t hours = rest / 3600;
  rest %= 3600;
  const std::int32_t minutes = rest / 60;
  const std::int32_t seconds = rest % 60;
  std::string msg;
  // Each unit only when its count is positive: the count right-justified, one blank, the word.
  auto add = [&msg](std::int32_t count, int width, const char* word) {
    if (count <= 0) return;
    // A 32-bit total holds at most 24855 days, so the longest piece fits easily.
    char piece[32];
    std::snprintf(piece, sizeof piece, "%*d %s", width, count, word);
    msg.append(piece);
  };
  add(days, 4, "days, ");
  add(hours, 2, "hours, ");
  add(minutes, 2, "minutes, ");
  add(seconds, 2, "seconds.");
  return msg;
}

void kqrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               std::span<char> elapsedmessage, std::int32_t& lenelapsedmessage, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRELAPS2");
  const ErrorReturn er(errmes);
  assign_text(elapsedmessage, "");
  // An early return thus hands back a blank message of length 1, not of length 0.
  lenelapsedmessage = 1;
  std::int32_t y = 0, d = 0, s = 0;
  kqielaps(y, d, s, errmes);
  if (er.leave("KQRELAPS2", errmes)) return;
  // 4-byte arithmetic as the run clock keeps it; a year counts as 365 days.
  const std::int64_t wide =
      (static_cast<std::int64_t>(y - startyearno) * 365 + d - startdayno) * 86400 + s - startsecondsno;
  // From day 365 at second 86390 to day 1 of the next year at second 10, the sum is (365 + 1 -
  // 365) * 86400 + 10 - 86390 = 20. The conversion keeps the low 32 bits.
  const std::int32_t total = static_cast<std::int32_t>(wide);
  if (trim_right(line1) == " Total elapsed time is:" && trim_right(line2).empty() && trim_right(line3).empty() &&
      trim_right(line4).empty()) {
    // Reached only for this exact first line with the other three blank; the bare number of
    // seconds then goes to the unit that kqrpt supplies, if there is one.
    bool isrpt = false;
    std::int32_t rptun = 0;
    kqrpt(isrpt, rptun, errmes);
    if (isrpt) kq_output::kq_to_out('f', rptun, "TotalElapsedSeconds = ", std::to_string(total));
  }
  const std::string msg = elapsed_message(total);
  assign_text(elapsedmessage, msg);
  // When the caller's buffer is shorter than the message, the length returned is that of the part
  // that fitted.
  lenelapsedmessage = static_cast<std::int32_t>(std::min(msg.size(), elapsedmessage.size()));

  const std::string_view lines[4] = {line1, line2, line3, line4};
  int last = 0;
  for (int k = 3; k >= 1; --k) {
    if (!trim_right(lines[k]).empty()) {
      last = k;
      break;
    }
  }
  for (int k = 0; k < last; ++k) {
    const std::string_view t = trim_right(lines[k]);
    kq_output::kq_to_out_1('t', 0, t.empty() ? std::string_view(" ") : t);
  }
  std::string_view lastline = trim_right(lines[last]);
  if (lastline.empty()) lastline = " ";
  // With the blank between them, the joined line is at most 79 characters; anything longer puts
  // the message on its own indented line.
  if (lastline.size() + msg.size() <= 78)
    kq_output::kq_to_out('t', 0, lastline, " ", msg);
  else {
    kq_output::kq_to_out_1('t', 0, lastline);
    kq_output::kq_to_out('t', 0, "  ", msg);
  }
}

void kqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRELAPS");
  const ErrorReturn er(errmes);
  // The longest message elapsed_message can build has 45 characters, so 80 do not cut it.
  FixedText<80> message;
  std::int32_t len = 0;
  kqrelaps2(line1, line2, line3, line4, startyearno, startdayno, startsecondsno, std::span<char>(message.data(), 80),
            len, errmes);
  if (er.leave("KQRELAPS", errmes)) return;
}

void kqcpu(float& x, ErrorText&) {
  x = static_cast<float>(platform::cpu_time());
  kqbas1_variables::pgknowscputimes = true;
}

void kqcpud(double& x, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCPUD");
  float f = 0.0f;
  kqcpu(f, errmes);
  // The value has already been rounded to float in kqcpu; widening it adds no precision.
  x = static_cast<double>(f);
}

double kqwalltime() {
  constexpr double month_seconds_common[12] = {2678400, 2419200, 2678400, 2592000, 2678400, 2592000,
                                               2678400, 2678400, 2592000, 2678400, 2592000, 2678400};
  const platform::DateTime t = read_clock();
  double secs = 0.0;
  // Whole years before the current one, counted from 2000; an earlier year adds nothing, and the
  // upper bound limits the loop if the clock gives an absurd year.
  for (int y = 2000; y < t.year && y <= 2100; ++y) secs += is_leap_gregorian(y) ? 31622400.0 : 31536000.0;
  const bool leap = is_leap_gregorian(t.year);
  // Whole months before the current one; 2505600 is 29 days of 86400 seconds.
  for (int m = 1; m < t.month && m <= 12; ++m) secs += (m == 2 && leap) ? 2505600.0 : month_seconds_common[m - 1];
  // Days count from 1, so the first of a month adds nothing. Dividing by 1000.0 keeps the
  // milliseconds as a fraction.
  secs += (t.day - 1) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
  return secs;
}

void kqsrnd(std::int32_t, bool randst, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSRND");
  const int n = run_random::seed_size;
  // When randst is false the generator is left as it is and its present seed is merely recorded
  // below.
  if (randst) {
    std::vector<std::int32_t> seed;
    try {
      seed.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
      errmes = "E-Failed to allocate PutSeed";
      termination::error_stop("KQSRND", errmes.view(), termination::alloc_err_id, 5014);
      return;
    }
    auto low = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xffffffffLL)); };
    // The shift is done on an unsigned value so that zero bits move in from the left. A value of 2
    // * 2^32 + 1 splits into low 1 and high 2.
    auto high = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)); };
    if (n == 1) {
      seed[0] = low(nd_random_number::next_random_i8());
    } else {
      // Each 8-byte random number fills two seed words. With n = 5, two numbers fill words 0 to 3
      // and the low half of a third fills word 4.
      for (int k = 0; k < n / 2; ++k) {
        const std::int64_t v = nd_random_number::next_random_i8();
        seed[static_cast<std::size_t>(2 * k)] = low(v);
        seed[static_cast<std::size_t>(2 * k + 1)] = high(v);
      }
      if (n % 2 == 1) seed[static_cast<std::size_t>(n - 1)] = low(nd_random_number::next_random_i8());
    }
    // Has to come before get_seed at the end, so that the values kept are those of the new seed.
    run_random::put_seed(seed);
  }
  try {
    // Allocated on the first call only; later calls overwrite the values in the same array.
    if (jqxqcom1::origseedvalues.empty()) jqxqcom1::origseedvalues.assign(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    termination::error_stop("KQSRND", errmes.view(), termination::alloc_err_id, 5014);
    return;
  }
  run_random::get_seed(jqxqcom1::origseedvalues);
}
