// Stand-ins until the owning modules land (file layer, utilities, run environment): each does the
// least that keeps the end of the run and the fatal-error path working. Weak, so the real ones win.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/kq_files_end.hpp"
#include "base/kq_output.hpp"
#include "base/termination_services.hpp"
#include "env/kqrun.hpp"

#define STANDIN __attribute__((weak))

namespace {
void blank(std::span<char> t) { std::fill(t.begin(), t.end(), ' '); }
}  // namespace

// Stand-ins until the utilities land: the error-return lines; a plain descending sort.
STANDIN void peret(std::string_view subnam) {
  kq_output::kq_to_out('t', 0, "  (ERROR RETURN FROM ROUTINE: ", trim_right(subnam), ")");
}
STANDIN void peretm(std::string_view subnam, std::string_view errmes) {
  kq_output::kq_to_out_1('t', 0, " ");
  peret(subnam);
  const std::string_view e = trim_right(errmes);
  kq_output::kq_to_out('t', 0, "  (", e.empty() ? std::string_view(" ") : e, ")");
}
STANDIN void kqqsorti8(std::int32_t n, bool rankdown, std::span<std::int64_t> list, std::span<std::int32_t> order) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  std::iota(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), 1);
  std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [&](std::int32_t a, std::int32_t b) {
    const std::int64_t x = list[static_cast<std::size_t>(a - 1)], y = list[static_cast<std::size_t>(b - 1)];
    return rankdown ? x > y : x < y;
  });
  std::vector<std::int64_t> sorted(count);
  for (std::size_t k = 0; k < count; ++k) sorted[k] = list[static_cast<std::size_t>(order[k] - 1)];
  std::copy(sorted.begin(), sorted.end(), list.begin());
}
// Stand-in until the arithmetic-problem report lands: no problem pending.
STANDIN void kqaprb(bool, bool& isprob, std::span<char> prbdsc, ErrorText&) {
  isprob = false;
  blank(prbdsc);
}

// Stand-ins until the run-control accessors land: no Stored-input file, no store-inputs file, no
// file to delete, no report file, no duplicate headers, recovery off.
STANDIN void kqsti(char& issti, std::int32_t&, ErrorText&) { issti = 'n'; }
STANDIN void kqsif(bool& sif, std::int32_t&, ErrorText&) { sif = false; }
STANDIN void kqdfro(std::string_view, bool& dfro, std::int32_t& dfroun, std::span<char> drofil, ErrorText&) {
  dfro = false;
  dfroun = -1000;
  blank(drofil);
}
STANDIN void kqrpt(bool& isrpt, std::int32_t&, ErrorText&) { isrpt = false; }
STANDIN void kqdphs(std::string_view, char&, char&, std::int32_t, ErrorText&) {}
STANDIN void kqrec(bool& isrec, ErrorText&) { isrec = kqrun::kqrcon(1) == 'r'; }
// Stand-ins until the clock lands: the first line alone; a blank stamp.
STANDIN void kqrelaps(std::string_view line1, std::string_view, std::string_view, std::string_view, std::int32_t,
                      std::int32_t, std::int32_t, ErrorText&) {
  kq_output::kq_to_out_1('t', 0, trim_right(line1));
}
STANDIN void kqtdc(std::span<char> tmdate, ErrorText&) { blank(tmdate); }

// Stand-in until the file opener with prompting lands: nothing opens.
STANDIN void opflpn(std::int32_t, std::string_view, std::string_view, std::string_view, bool& openok, ErrorText&) {
  openok = false;
}
