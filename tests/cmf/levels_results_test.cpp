// Tests of the levels results with the retained components of the CND work file.
#include "cmf/levels_results.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmf/complist_records.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::in;
using har_test::view;
using V = std::vector<std::int32_t>;
using F = std::vector<float>;

class LevelsResults : public har_test::ModelFiles {
 protected:
  V bvcncp{2, 3};
  F endsol{1, 2, 3, 4, 5}, prelev{10, 20}, pstlev{15, 30};
  void write(std::int32_t u) {
    wrlsl4(u, "4b", "A", 2, view(flags("yn")), 5, 5, endsol, 2, 2, prelev, pstlev, bvcncp, 1, 5, e);
  }
};

TEST_F(LevelsResults, RetainedComponentsFromTheWorkFile) {
  // Retained: the second component of each variable.
  const std::int32_t c = new_seq("cnd.wk");
  const V counts{1, 1}, list{2, 2};
  wrptr(c, "CMND", "4b", "retained", 2, 2, in(counts), 2, 2, in(list), e);
  clseq(c, "keep", e);
  xqmemwf::cndwkfil = "cnd.wk";
  const std::int32_t w = new_file("sol.4b", "4b");
  wrlsl4(w, "4b", "A", 2, view(flags("yn")), 5, 5, endsol, 2, 2, prelev, pstlev, bvcncp, 2, 5, e);
  clseq(w, "keep", e);
  const std::vector<std::string> recs = contents("sol.4b");
  // The last record holds the changes: 30 - 20 for the first variable, 1.0E10 for the second.
  const F change{10.0f, 1.0E10f};
  std::string values(8, '\0');
  std::memcpy(values.data(), change.data(), 8);
  const std::string last = har_test::array_rec(1, 2, 2, values);
  EXPECT_EQ(recs.back(), last.substr(4, last.size() - 8));
  // The work file is kept.
  EXPECT_FALSE(file_bytes("cnd.wk").empty());

  xqmemwf::cndwkfil = "missing.wk";
  const std::int32_t v = new_file("sol2.4b", "4b");
  expect_stop([&] { write(v); }, 1, "E-Unable to open CND Work file");
}

}  // namespace
