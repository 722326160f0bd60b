// Diagnostic listing of one block's factors on a unit.
#include "lu/ma50_listing.hpp"

#include <algorithm>
#include <vector>

#include "lu/unit_listing.hpp"

namespace ma50_listing {

namespace {

void part(std::int32_t unit, std::string_view format, std::int32_t j, std::string_view which, CF1 fact, CI1 irnf,
          std::int32_t first, std::int32_t last) {
  std::vector<fio::OutItem> items{std::string_view(" Column"), j, which};
  for (std::int32_t k = first; k <= last; ++k) {
    items.emplace_back(fact(k));
    items.emplace_back(irnf(k));
  }
  unit_listing::write(unit, format, items);
}

}  // namespace

void factors(std::int32_t unit, std::int32_t n, std::int32_t np, CF1 fact, CI1 irnf, CI1 iptrl, CI1 iptru,
             std::string_view pair_format, std::int32_t max_columns, bool whole_matrix) {
  if (unit <= 0 || n < 1) return;
  // A negative max_columns lists every column; 0 lists none but still reaches the full block
  // below, which it does not limit.
  const std::int32_t shown = max_columns < 0 ? n : std::min(n, max_columns);
  for (std::int32_t j = 1; j <= shown; ++j) {
    // Column j's U part ends at iptru(j) and its L part at iptrl(j), where the next column's U
    // follows. Column 1 starts at 3, as irnf(2) holds a count. With iptru(1) = 4 and iptrl(1) = 6,
    // U is 3..4, L is 5..6 and column 2 starts at 7.
    const std::int32_t u1 = (j > 1 ? iptrl(j - 1) : 2) + 1;
    if (u1 <= iptru(j)) part(unit, pair_format, j, " of U", fact, irnf, u1, iptru(j));
    if (iptru(j) < iptrl(j)) part(unit, pair_format, j, " of L", fact, irnf, iptru(j) + 1, iptrl(j));
  }
  const std::int32_t mf = irnf(2);
  const std::int32_t nf = n - np;
  if (mf <= 0 || nf <= 0) return;
  const std::int32_t if1 = iptrl(n) + 1;
  if (whole_matrix) {
    unit_listing::write(unit, "(A)", {" Full block"});
    unit_listing::write(unit, "(A)", {" Row indices"});
    unit_listing::write(unit, "(10I6)", unit_listing::items("", &irnf(if1), mf));
    unit_listing::write(unit, "(A)", {" Column pivoting information"});
    unit_listing::write(unit, "(10I6)", unit_listing::items("", &irnf(if1 + mf), nf));
    unit_listing::write(unit, "(A)", {" Reals by columns"});
    // Widened before multiplying, so the product cannot overflow 32 bits.
    unit_listing::write(unit, "(1P,5E12.4)", unit_listing::items("", &fact(if1), static_cast<std::int64_t>(mf) * nf));
    return;
  }
  unit_listing::write(unit, "(A)", {" Full part"});
  unit_listing::write(unit, "((6I12))", unit_listing::items("", &irnf(if1 + mf), nf));
  for (std::int32_t i = 1; i <= mf; ++i) {
    std::vector<fio::OutItem> items{irnf(if1 + i - 1)};
    // Stored by columns, printed by rows: with mf = 3, row 2 takes if1 + 1, if1 + 4 and so on.
    for (std::int32_t j = 0; j < nf; ++j) items.emplace_back(fact(if1 + i - 1 + j * mf));
    unit_listing::write(unit, "(I4,1P,6E12.4:/(4X,1P,6E12.4))", items);
  }
}

}  // namespace ma50_listing
