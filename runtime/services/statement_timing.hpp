// Time of each action of the statement program: the start value (xqicpu1act), the line and record
// of one action and the report of the longest ones of a kind (xqcpu1act), and the texts of a time
// and of an action.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Sets startcpuvalue to the CPU time, or to the wall-clock time when the thread count of the
// action kind acttp ("fm", "sm", "bs", "ud") exceeds 1.
void xqicpu1act(std::string_view acttp, double& startcpuvalue, ErrorText& errmes);

// igno > 0: records and reports the action of statement igno (for "sm" and "bs" the equation's
// statement; vcno the variable) that began at startcpuvalue. igno < 0: the report of the longest
// actions of kind acttp. igno = 0: nothing after the check of the kind.
void xqcpu1act(std::string_view acttp, double startcpuvalue, std::int32_t igno, std::int32_t vcno, ErrorText& errmes);

// "zero" for 0, else the time under F14.4 from column 1 ("less than 0.0001" for 0.0000).
void xqcpu1actcpustring(float cpuseconds, FixedText<20>& cpustring, ErrorText& errmes);

// The text of an action: igno a statement number, except for "ud" (a coefficient number); varname
// the variable's name for "sm" and "bs".
void xqcpu1actstring(std::string_view acttp,
                     std::int32_t igno,
                     std::string_view varname,
                     FixedText<256>& actstring,
                     ErrorText& errmes);

// The two clocks the timing reads: process CPU seconds (kqcpud) and wall-clock seconds
// (kqwalltime). Tests put their own clocks in their place.
namespace statement_timing {
using clock_fn = double (*)();
double cpu_seconds();
double wall_seconds();
inline clock_fn cpu_clock = &cpu_seconds;
inline clock_fn wall_clock = &wall_seconds;
void reset_for_tests();
}  // namespace statement_timing
