// Stand-ins until the owning modules land (file layer, utilities, run environment): each does the
// least that keeps the end of the run and the fatal-error path working. Weak, so the real ones win.
#include <algorithm>
#include <cmath>

#include "base/kq_files_end.hpp"
#include "base/kq_output.hpp"
#include "base/termination_services.hpp"
#include "env/kqrun.hpp"

#define STANDIN __attribute__((weak))

namespace {
void blank(std::span<char> t) { std::fill(t.begin(), t.end(), ' '); }
}  // namespace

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
