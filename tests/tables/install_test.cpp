// The header array engine reads the model's sets and element names from the model tables.
#include <gtest/gtest.h>

#include "har/header_meta.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

class Install : public tables_test::TablesTest {};

TEST_F(Install, ElementNamesComeFromTheTables) {
  ErrorText e;
  jqxqcom1::allst("p", 3, e);
  vqinc3::allel("p", 4, e);
  jqxqcom1::numst = 2;
  jqxqcom1::stelst(1) = "u";
  jqxqcom1::stelst(2) = "k";
  jqxqcom1::stadd(2) = 2;
  vqinc3::stel(2) = "usa";
  vqinc3::stel(3) = "row";
  EXPECT_EQ(set_methods::element_name_from_index(2, 2), "row");
  EXPECT_EQ(set_methods::element_name_from_index(7, 1), "7");
  // Set 3 is beyond the sets in use; an element beyond the names falls back to its number.
  jqxqcom1::stelst(3) = "k";
  EXPECT_EQ(set_methods::element_name_from_index(1, 3), "1");
  EXPECT_EQ(set_methods::element_name_from_index(4, 2), "4");
  // The names as they are now, not as they were at the first look.
  vqinc3::stel(3) = "eu";
  EXPECT_EQ(set_methods::element_name_from_index(2, 2), "eu");
}

}  // namespace
