// The equations-matrix store and the column statuses that compiled submatrices run on in a test:
// every column "n" and mapped to itself, no shocks, the work arrays of one row, and every switch off.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "cmf/option_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace test_support {

inline void submatrix_store(std::int32_t columns, std::int32_t rows, std::int32_t entries, std::int32_t row_room) {
  ErrorText e;
  vqinc5::shenv.allocate(columns, 1);
  for (std::int32_t c = 1; c <= columns; ++c) vqinc5::shenv(c, 1) = "n";
  vqinc5::lhsmap.allocate(columns);
  for (std::int32_t c = 1; c <= columns; ++c) vqinc5::lhsmap(c) = c;
  vqinc5::xshock.allocate(columns);
  vqinc5::mmnrow = rows;
  vqinc5::cumcol.allocate(rows, 1);
  xqmnz::allmnz2("p", entries, entries, entries, e);
  xqmnz::eqnz = 0;
  e2wk::use2un = false;
  vqinc5b::allmco1(row_room, e);
  vqinc1::kzc = vqinc1::fmrhsc = vqinc1::echo1 = false;
  xqrun1::rcpueachact = false;
}

}  // namespace test_support
