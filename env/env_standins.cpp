// Stand-ins for routines of other modules that the run environment needs before they land on main.
// Every routine here is a stand-in until the owning module lands; the real one replaces it.
#include "env/env_standins.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/kq_output.hpp"
#include "base/platform.hpp"
#include "env/env_text.hpp"
#include "env/kqrun.hpp"

// Stand-in until the owning module lands (file names and paths).
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes) {
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (!isrpt) return;
  const fio::UnitInquiry q = fio::inquire_unit(flunit);
  if (!q.opened) return;
  std::string line = env_text::cat(fldesc, " = ", q.name);
  if (line.size() > 612) line.resize(612);
  kq_output::kq_to_out('f', rptun, line);
}
