// Program start-up and the identification of the build.
#include "env/kqstrt.hpp"

#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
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
#include "env/kqfile_dialogue.hpp"
#include "env/env_text.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "env/kqcbop.hpp"
#include "base/run/kqclock.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqmachine.hpp"
#include "env/kqpcml.hpp"
#include "base/run/kqrun.hpp"


// Brings a program from its first call to a ready state and writes the lines that identify it.
// kqstrt runs the steps in a fixed order: reset the run-control records, fill in date, times and
// program name, open the temporary LOG, split the command line, apply the options, then write the
// release, compiler, thread and revision lines. The steps share kqrun, kqruni and
// kqbas1_variables, so a step that reads them must follow the one that fills them.
void kqsprn(std::string_view name, ErrorText&) {
  FixedText<8> n(name);
  for (std::size_t i = 1; i <= 8; ++i) n(i) = static_cast<char>(m_str::upper_map(static_cast<unsigned char>(n(i))));
  kqrun::kqrcon.put(31, n.view());
}

// After the reset and before kqsprn, these positions hold eight question marks.
void kqprn(std::span<char> name) { env_text::assign(name, kqrun::kqrcon.sub(31, 38)); }

void echprv(std::string_view description, ErrorText& errmes) {
  kq_callinfo::Frame frame("ECHPRV");
  FixedText<70> release;
  relinf(std::span<char>(release.data(), release.size()), errmes);
  const FixedText<70> desc(description);
  kq_output::kq_to_out('t', 0, "\\\\n", desc.trimmed());
  kq_output::kq_to_out_1('t', 0, "  This program accesses some of the routines in the KESTRAL software release");
  kq_output::kq_to_out('t', 0, release.trimmed(), "\\\\n");
}

std::int32_t kqthreadnum() { return 0; }

void kq_echo_omp_info(ErrorText&) {
  kq_callinfo::Frame frame("kq_echo_omp_info");
  kq_output::kq_to_out_1('t', 0, " BLAS library: OpenBlas");
  int max_threads = 1;
#ifdef _OPENMP
#pragma omp parallel
  {
    // Each thread writes the shared value, so the write is atomic, and the barrier makes sure all
    // writes are finished before thread 0 reads it for the single output line.
    const int m = omp_get_max_threads();
#pragma omp atomic write
    max_threads = m;
#pragma omp barrier
    if (omp_get_thread_num() == 0)
      kq_output::kq_to_out('t', 0, " OPENMP number of threads: ", std::to_string(max_threads));
  }
#else
  // Without OpenMP the count keeps its starting value of 1.
  kq_output::kq_to_out('t', 0, " OPENMP number of threads: ", std::to_string(max_threads));
#endif
}

void kq_echo_svn_rev() {
  kq_output::kq_to_out('t', 0, " Kestral source corresponds to revision ", std::to_string(source_revision), ".");
}

void kqstrt(std::string_view description, std::string_view notice, std::int32_t notice_flag, std::int32_t menu_flag,
            std::string_view prname, std::int32_t prveri, ErrorText& errmes) {
  using namespace kqbas1_variables;
  // LOG lines reach their file through the file layer's line write (the writer kq_output keeps
  // by default; put back here in case another was installed).
  kq_output::set_unit_line_writer(nullptr);

  // 1. Every flag undetermined, every integer -1.
  errmes.clear();
  // Must come before the setters below, such as kqsprn and kqsstp, whose values it would
  // overwrite.
  kqrun_reset();
  // 2-4.
  nd_random_number::seed_random();
  kqspvi(prveri);
  kqsapn(" ");
  {
    char ch = ' ';
    std::int32_t a = 0, b = 0, c = 0;
    kqstil('b', 'n', ch, a, b, c, errmes);
  }
  // 5. The day number and year of the start date, when the date text converts.
  {
    FixedText<11> date;
    kqdate(std::span<char>(date.data(), date.size()), errmes);
    // Accepts digits only, so an empty or blank-padded text fails; "24" builds up as 2, then 2 *
    // 10 + 4.
    auto number = [](std::string_view s, std::int32_t& v) {
      if (s.empty()) return false;
      v = 0;
      for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
      }
      return true;
    };
    std::int32_t day = 0, month = 0, year = 0;
    bool month_ok = false;
    kqcmn(date.sub(4, 6), month, month_ok, errmes);
    // The date text holds the day in characters 1-2, the month in 4-6 and the year in 8-11. If one
    // part does not convert, integers 49 and 50 are not set here.
    if (number(date.sub(1, 2), day) && month_ok && number(date.sub(8, 11), year)) {
      kqruni::kqrcni[49] = kqdno(month, day, year);
      kqruni::kqrcni[50] = year;
    }
  }
  // 6-11.
  kqielaps(runstartyear, runstartdayno, runstartsecondsno, errmes);
  kqsprn(prname, errmes);
  kqsstp(false);
  termination::kqwrn("st", 0);
  {
    std::int32_t unused = 0;
    kqunit("begin", unused, errmes);
  }
  kqstrt_defaults(errmes);
  // 16-17. Temporary LOG, then the command line.
  kqtlog(description, errmes);
  // Follows kqtlog because "-los" expects the LOG state "b" that opening the temporary LOG sets
  // up.
  kqpcml(prname, errmes);
  // 18. Basic options.
  const bool log_or_sti_key = sticml || logcml || loncml;
  if (menu_flag != 0 || log_or_sti_key) {
    const bool further = pgnuminfiles > 0 || pgnumoutfiles > 0 || pgnumotherwordscommandline > 0;
    // True when the options come from the command line alone: menu_flag 0 with "-log" gives true,
    // menu_flag 1 without other words gives false, and menu_flag 1 with an "-in=" word gives true
    // again.
    const bool jstcml = menu_flag == 0 || further;
    kqcbop(description, true, jstcml, errmes);
  }
  // 19. Release lines and the notice.
  echprv(description, errmes);
  if (notice_flag != 0) kq_output::kq_to_out('t', 0, " (Program years ", trim_right(notice), ")");
  // 20-22.
  kqpncd(errmes);
  {
    FixedText<6> code;
    kqccmp(std::span<char>(code.data(), code.size()), errmes);
    FixedText<50> version;
    kqccver(std::span<char>(version.data(), version.size()), errmes);
    const std::string joined = env_text::cat(code.view(), version.view());
    kq_output::kq_to_out('t', 0, " This program was made with compiler = ", trim_right(joined));
  }
  kq_echo_omp_info(errmes);
  kq_echo_svn_rev();
  kqeopsys(errmes);
  // 23.
  arithmeticproblemfatal = true;
  // Counting starts afresh here, so problems counted during the steps above are dropped.
  numberarithmeticproblemsfound = 0;
}
