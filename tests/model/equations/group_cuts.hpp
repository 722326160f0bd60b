// A check shared by the numbering tests: a group's equations run from first to last, and its places
// hold the stated numbers of compiled routines and generic blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "model/frames/equation_group.hpp"

namespace eq_test {

struct Cut {
  const equation_group::Group& g;
  std::int32_t number, first, last, compiled, generic;
};

inline void check_cuts(std::initializer_list<Cut> cuts) {
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(c.g.number, c.number);
    ASSERT_EQ(c.g.equations.size(), static_cast<std::size_t>(c.last - c.first + 1));
    std::int32_t compiled = 0, generic = 0, eq = c.first;
    for (const auto& e : c.g.equations) {
      EXPECT_EQ(e.number, eq++);
      for (const auto* s : e.places) ++(s ? compiled : generic);
    }
    EXPECT_EQ(compiled, c.compiled);
    EXPECT_EQ(generic, c.generic);
  }
}

}  // namespace eq_test
