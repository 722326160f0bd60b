// Stand-in for the equations-matrix store: growth of its arrays keeping their contents.
#include "lu/xqmnz_standins.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/output/termination.hpp"

namespace xqmnz_standins {

namespace {

// Only ever enlarges: an array already holding size entries or more is left alone, so a request
// below the current size cannot drop entries.
template <typename T>
void grow(FArray<T, 1>& x, std::int64_t size) {
  if (x.size() < size) x.resize(size);
}

}  // namespace

void xqsvramnz(std::string_view, std::string_view dowhich, bool trymore, std::int32_t newminvalue,
               bool& reallocnotdone, ErrorText& errmes) {
  reallocnotdone = false;
  if (dowhich != "3" && dowhich != "fr") {
    errmes = "E-Unexpected DOWHICH: " + std::string(dowhich);
    termination::error_stop("XQSVRAMNZ", errmes.view(), termination::prog_err_id);
    return;
  }
  if (newminvalue <= 0) {
    errmes = "E-Negative NewMinValue";
    termination::error_stop("XQSVRAMNZ", errmes.view(), termination::prog_err_id);
    return;
  }
  // Dividing by 2LL makes the sum 64-bit, so it cannot overflow before the cap at the largest
  // 32-bit count. With trymore, 5 gives 5 + 2 = 7, and 2000000000 gives 2147483647 instead of
  // 3000000000.
  const std::int64_t size = trymore ? std::min<std::int64_t>(newminvalue + newminvalue / 2LL, 2147483647LL)
                                    : newminvalue;
  grow(eqrow, size);
  grow(eqcoef, size);
  // With "fr" eqcol keeps its size and may end up shorter than the other two.
  if (dowhich == "3") grow(eqcol, size);
}

void reset_for_tests() {
  eqrow.deallocate();
  eqcoef.deallocate();
  eqcol.deallocate();
}

}  // namespace xqmnz_standins
