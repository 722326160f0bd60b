// Shapes and initial values of the set, subset, coefficient and variable tables after their
// program-side allocators, and the translator-side allocators.
#include <gtest/gtest.h>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class Jqxqcom1 : public tables_test::TablesTest {};

TEST_F(Jqxqcom1, SmallestTablesHaveOneSlotAndTheirExtraEntries) {
  ErrorText e;
  allss("p", 0, e);
  EXPECT_EQ(mmnss, 1);
  ASSERT_EQ(ssios.size(), 1);
  ASSERT_EQ(ssmpst.size(), 2);
  EXPECT_EQ(ssios(1), -9653);
  EXPECT_EQ(ssmpst(1), -9653);
  EXPECT_EQ(ssmpst(2), -9653);

  allcs(0, e);
  EXPECT_EQ(mmncs, 0);
  EXPECT_EQ(csnam.size(), 0);
  EXPECT_TRUE(csnam.allocated());
  EXPECT_EQ(cssize.size(), 0);
  EXPECT_EQ(ucwkst.size(), 1);

  allvc(1, e);
  EXPECT_EQ(vcwkst.size(), 2);
  EXPECT_EQ(vcdim.size(1), 1);
  EXPECT_EQ(vcdim.size(2), 7);
  EXPECT_EQ(vcmult.size(), 7);
}

TEST_F(Jqxqcom1, CoefficientProgramColumnsStartAtTheirInitialValues) {
  ErrorText e;
  allcs(3, e);
  ASSERT_EQ(csmult.size(1), 3);
  ASSERT_EQ(csmult.size(2), 7);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(cssize(k), -1);
    EXPECT_FALSE(csisallocated(k));
    EXPECT_FALSE(csucisallocated(k));
    EXPECT_EQ(cschwkst(k), 0);
    EXPECT_FALSE(csow(k));
    EXPECT_TRUE(vqsinglevectargetarr(k).vec.empty());
    EXPECT_TRUE(vqcharvectargetarr(k).vec.empty());
    EXPECT_TRUE(vqucdoublevectargetarr(k).vec.empty());
  }
}

TEST_F(Jqxqcom1, SecondProgramSideAllocationIsAFailedAllocation) {
  struct Case {
    const char* what;
    void (*call)(ErrorText&);
    const char* caller;
  };
  const Case cases[] = {
      {"allcs", [](ErrorText& e) { allcs(4, e); }, "(ERROR RETURN FROM ROUTINE:JQXQALCS)"},
      {"allvc", [](ErrorText& e) { allvc(4, e); }, "(ERROR RETURN FROM ROUTINE:JQXQALVC)"},
      {"allst", [](ErrorText& e) { allst("p", 4, e); }, "(ERROR RETURN FROM ROUTINE:JQALST)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    ErrorText e;
    allcs(4, e);
    allvc(4, e);
    allst("p", 4, e);
    cap.out.clear();
    EXPECT_EQ(status_of([&] { c.call(e); }), 1);
    EXPECT_NE(cap.out.find(c.caller), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(IOSTAT value is 5014.)"), std::string::npos) << cap.out;
  }
}

TEST_F(Jqxqcom1, TranslatorSideAllocatorsHandleTheirOwnColumns) {
  ErrorText e;
  jqalcs("p", 5, 1, e);
  ASSERT_EQ(cslsbn.size(), 5);
  csnam(2) = "KEEP";
  cslsbn(2) = 7;
  jqalcs("d", 9, 1, e);
  EXPECT_EQ(mmncs, 9);
  EXPECT_EQ(csnam(2), "KEEP");
  EXPECT_EQ(cslsbn(2), 7);
  EXPECT_EQ(cslmdn(9), 0);
  EXPECT_FALSE(cssm(9));

  jqalvc("p", 3, e);
  vcnam(1) = "DROPPED";
  jqalvc("d", 6, e);
  EXPECT_EQ(mmnvc, 6);
  EXPECT_TRUE(vcnam(1).blank());
  EXPECT_EQ(vcbsor.size(), 6);
  EXPECT_EQ(vcbseq.size(), 6);
}

}  // namespace
