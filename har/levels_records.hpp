// The levels results (wrlsl4) and the accuracy summaries ACSV and ACSD (kqwiacs) on the Solution
// file, in both forms where the records have them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/model_records_common.hpp"

// Reads the retained endogenous components of the simulation (the pair CMND of the CND work file)
// into cndcmp (one count per variable) and cndlst (capacity max(tcnlst, 1)), ncndlst their number.
using ReadRetainedComponents = std::function<void(I4Out cndcmp, std::int32_t& ncndlst, I4Out cndlst, ErrorText&)>;

// whichtowrite "A" all, "v" which variables have levels (and the pointers), "L" the results ("4b"
// only), "b" the pre-simulation and "a" the post-simulation levels. For "A" on a "4b" file the
// retained components are read through read_retained and written as the STLV section.
void wrlsl4(std::int32_t slnun, std::string_view writetype, std::string_view whichtowrite, std::int32_t numbvc,
            TextArrayView vclvc1, std::int32_t mbncol, std::int32_t tbcol, std::span<const float> endsol,
            std::int32_t mmlval, std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp,
            const ReadRetainedComponents& read_retained, ErrorText& errmes);

// The lines of the accuracy summaries of the variables and of the updated data, their numbers in
// use and their types ("1" one solution, "o" overall; blank when none).
struct AccuracySummaries {
  TextArrayView var_lines;
  std::int32_t* num_var = nullptr;
  char* var_type = nullptr;
  TextArrayView data_lines;
  std::int32_t* num_data = nullptr;
  char* data_type = nullptr;
};
// action "i" resets the summaries, "w" writes ACSV and ACSD on writeun, "rw" copies them from readun
// to writeun. Echo is off while it runs.
void kqwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, const AccuracySummaries& sums,
             ErrorText& errmes);
