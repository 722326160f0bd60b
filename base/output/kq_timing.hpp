// Module kq_callinfo: the timing summary ("TIMING INFORMATION") and the call-graph file of a traced run.
#pragma once

#include <string>
#include <vector>

namespace kq_callinfo {

// Unit and name of the call-graph file.
inline constexpr int callgraph_unit = 2354;
inline constexpr const char* callgraph_name = "test.callgraph";

// Prints the table of the routines that took the largest share of the recorded CPU time and writes
// the call-graph file; does nothing when nothing was recorded.
void print_time_summary();
// The lines of the call-graph file for what was recorded (empty when nothing was).
std::vector<std::string> callgraph_lines();

}  // namespace kq_callinfo
