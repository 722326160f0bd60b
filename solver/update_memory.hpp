// The memory plan of a simulation (xqapr3): totals of the stored coefficients and results, the start
// of every stored variable in the variable work storage and of every updated coefficient in the Data
// Work file; the Data Work file records of one coefficient (xqcsmr).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// The plan's totals; the positions go to jqxqcom1::vcwkst and jqxqcom1::dwkpos.
struct UpdateMemoryPlan {
  std::int64_t tprcm = 0;   // real coefficients held in memory (reported only)
  std::int64_t tpicm = 0;   // integer coefficients held in memory (reported only)
  std::int64_t tpucm = 0;   // updated coefficients
  std::int64_t xsmres = 0;  // components of the variables of status "c", "b" and "B"
  std::int64_t tmem = 0;    // the four totals together (reported only)
  std::int64_t xrcow = 0;   // size of the largest updated coefficient
  std::int32_t xbncol = 0;  // components of the variables of status "c" and "b"
  std::int32_t xmcndr = 0;  // xmnrow plus the components of the variables of status "b"
};

// caller "xq"; dosim false leaves every total 0 and the positions as they were; ucshm must be false
// when a coefficient is updated; runtcs on asks for the layout (didpre must then be on). The running
// position of the variable work storage is summed in 8 bytes: past 2147483647 the plan stops with
// "E-Variable work storage beyond 2147483647 values". Fatal problems stop under "XQAPR3".
void xqapr3(std::string_view caller,
            bool dosim,
            bool ucshm,
            bool didpre,
            bool runtcs,
            std::int32_t xmnrow,  // rows of the condensed equation system
            UpdateMemoryPlan& plan,
            ErrorText& errmes);

// Data Work file records of coefficient csno: (size - 1) div (mmrdr - 20) + 2, mmrdr the record
// limit of double values ("mmrdr", 200: 180 values a record).
std::int64_t xqcsmr(std::int32_t csno, ErrorText& errmes);
