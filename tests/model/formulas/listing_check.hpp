// The checked-in listings of the formula groups: reading (or, with FENMOR_WRITE_LISTINGS set,
// rewriting) model/formulas/listings/mNNNNN.txt, and the service calls a listing stands for on a
// given pass, to compare with the calls the runner records.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/frames/group_runner.hpp"
#include "runtime/services/pass_flags.hpp"

namespace listing_check {

// What decides which listed calls a pass makes.
struct Pass {
  bool gate;      // the preliminary or the first pass: gated steps run
  bool fstpas;    // the first-pass flag xq1mf receives
  bool postsim2;  // post-simulation pass 2: allocations run
};

// The call a listing line stands for on the pass, or "" where it makes none (a zero-divide setting,
// a gated step with the gate shut, an allocation outside post-simulation pass 2).
inline std::string call_of(const std::string& line, const Pass& p) {
  std::istringstream in(line);
  std::string n, kind, what, arg;
  in >> n >> kind >> what >> arg;
  const bool gated = line.size() >= 6 && line.compare(line.size() - 6, 6, " gated") == 0;
  if (gated && !p.gate) return "";
  if (kind == "rwd") return "xqdorwd " + n;
  if (kind == "set") return "xqst " + n;
  if (kind == "subset") return "xqniss " + n;
  if (kind == "mapping") return "xq1mf " + n + (p.fstpas ? " 1" : " 0");
  if (kind == "lhsmap") return "lhsmap " + n;
  if (kind == "projection") return "xqpmp " + arg;
  if (kind == "allocate") return p.postsim2 ? "xqal1c " + arg : "";
  if (kind == "checkmap") return "xqchmr 1 " + arg;
  if (kind == "zerodivide" || kind == "rangetest") return "";
  return "mem< " + n;
}

inline std::vector<std::string> calls_of(const std::vector<std::string>& lines, const Pass& p) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (std::string c = call_of(l, p); !c.empty()) out.push_back(c);
  return out;
}

// The recorded calls a listing covers: the statement services and the start of each routine.
inline std::vector<std::string> listed_calls(const std::vector<std::string>& recorded) {
  std::vector<std::string> out;
  for (const auto& c : recorded)
    for (const char* p : {"mem< ", "xqdorwd ", "xqst ", "xqniss ", "xqal1c ", "xqchmr ", "xq1mf ", "lhsmap ", "xqpmp "})
      if (c.rfind(p, 0) == 0) out.push_back(c);
  return out;
}

inline std::string listing_file(int group) {
  char name[32];
  std::snprintf(name, sizeof name, "m%05d.txt", group);
  return std::string(FENMOR_SOURCE_DIR) + "/model/formulas/listings/" + name;
}

// The checked-in listing of the group; with FENMOR_WRITE_LISTINGS set, lines are written there first.
inline std::vector<std::string> checked_in(int group, const std::vector<std::string>& lines) {
  if (std::getenv("FENMOR_WRITE_LISTINGS") != nullptr) {
    std::ofstream out(listing_file(group));
    for (const auto& l : lines) out << l << "\n";
  }
  std::ifstream in(listing_file(group));
  std::vector<std::string> file;
  for (std::string l; std::getline(in, l);) file.push_back(l);
  return file;
}

// Runs the group on the first pass and on post-simulation pass 2 (the fixture records the calls
// into recorded) and expects exactly the calls its listing stands for on each.
inline void expect_listing_followed(int group, const group_runner::Group& g, model_program::FormulaArgs& a,
                                    std::vector<std::string>& recorded) {
  const std::vector<std::string> lines = group_runner::listing(g);
  for (const bool ps2 : {false, true}) {
    psimmod1::postsimpass2 = ps2;
    recorded.clear();
    group_runner::run(g, a);
    EXPECT_EQ(listed_calls(recorded), calls_of(lines, Pass{.gate = true, .fstpas = a.fstpas, .postsim2 = ps2}))
        << group << (ps2 ? " on post-simulation pass 2" : " on the first pass");
  }
  psimmod1::postsimpass2 = false;
}

}  // namespace listing_check
