// Simulation storage: the allocator kinds (fresh, re-creating, plain, release), capacities,
// shapes, subtotal slots, initial values and reports of the variable lists and solution arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/sim_alloc.hpp"
#include "tables/simulation_work.hpp"
#include "tables/table_alloc.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

// Runs the simulation allocators on fresh tables and checks what they leave behind: sizes,
// capacities, initial values, or the report they stop with. The arrays and capacities are globals
// shared by all tests, so the case loops call fresh_tables before each case. For stops, outcome
// runs a call and reduces its captured report to a short word, and caller then picks the routine
// name out of that same capture, so it has to be asked after outcome and before the next one.
class SimArrays : public tables_test::TablesTest {
 protected:
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  // What a call did: "ok", or the report it stopped with.
  std::string outcome(const std::function<void(ErrorText&)>& f) {
    // Earlier reports are dropped so that the searches below see this call's output only.
    cap.terminal.clear();
    ErrorText e;
    // A status of -1 means that the call returned without stopping.
    if (status_of([&] { f(e); }) == -1) return "ok";
    const std::string t = terminal();
    if (t.find("Trying to allocate something already allocated.") != std::string::npos) return "allocated";
    if (t.find("Trying to deallocate something not allocated.") != std::string::npos) return "not allocated";
    if (t.find("E-Unexpected ACTION") != std::string::npos) return "action";
    if (t.find("E-Unexpected SumType") != std::string::npos) return "sumtype";
    // An unrecognised report is returned whole, so a failed comparison prints what was really
    // said.
    return t;
  }
  // The caller named in the last report.
  std::string caller() const {
    const std::string t = terminal();
    const std::string tag = "(ERROR RETURN FROM ROUTINE:";
    const auto at = t.find(tag);
    // Cuts out the text between the tag and the next closing bracket. Trailing blanks stay, which
    // is why the expected name "ALLSH " has one.
    return at == std::string::npos ? "" : t.substr(at + tag.size(), t.find(')', at) - at - tag.size());
  }
};

// One allocator scenario: before prepares the state, call is the step under test, and both go
// through outcome.
struct KindCase {
  const char* what;
  std::function<void(ErrorText&)> before;  // run first, must succeed
  std::function<void(ErrorText&)> call;
  std::string outcome;
  std::string caller;  // "" when not checked
};

TEST_F(SimArrays, AllocatorKinds) {
  using namespace vqinc5;
  auto none = [](ErrorText&) {};
  // In the "group broken" cases one array is freed by hand, so a release that expects the whole
  // group stops at the absent one. When memory runs out the report is the same as for an array
  // already allocated, so that case also expects "allocated".
  const KindCase cases[] = {
      {"fresh twice stops", [](ErrorText& e) { allsh(3, e); }, [](ErrorText& e) { allsh(3, e); }, "allocated", "ALLSH "},
      {"fresh group twice", [](ErrorText& e) { allmnc(3, e); }, [](ErrorText& e) { allmnc(4, e); }, "allocated", "ALLMNC"},
      {"fresh list twice", [](ErrorText& e) { vqinc1::allcvc(3, e); }, [](ErrorText& e) { vqinc1::allcvc(3, e); },
       "allocated", "ALLCVC"},
      {"fresh occurrence twice", [](ErrorText& e) { vqinc1::alloccinfo(0, 0, e); },
       [](ErrorText& e) { vqinc1::alloccinfo(2, 2, e); }, "allocated", "AllOccInfo"},
      {"fresh results twice", [](ErrorText& e) { simres0::allsmr(1, e); }, [](ErrorText& e) { simres0::allsmr(1, e); },
       "allocated", "ALLSMR"},
      {"re-creating frees first", [](ErrorText& e) { all_sim1(4, e); }, [](ErrorText& e) { all_sim1(6, e); }, "ok", ""},
      {"re-creating levels", [](ErrorText& e) { alllva(2, true, e); }, [](ErrorText& e) { alllva(5, false, e); }, "ok", ""},
      {"re-creating, group broken", [](ErrorText& e) { all_scal(2, e); cscal.deallocate(); },
       [](ErrorText& e) { all_scal(3, e); }, "not allocated", ""},
      {"srw frees without a check", none, [](ErrorText& e) { allsrw(2, e); allsrw(3, e); }, "ok", ""},
      {"release when absent", none, [](ErrorText& e) { dall_mstsol(); dall_sol1(e); dallbnc(e); dallmv(e); }, "ok", ""},
      {"release, group broken", [](ErrorText& e) { allmv(2, e); mvsint.deallocate(); },
       [](ErrorText& e) { dallmv(e); }, "not allocated", ""},
      {"plain d when absent", none, [](ErrorText& e) { vqinc3::allel("d", 4, e); }, "not allocated", ""},
      {"plain unexpected action", none, [](ErrorText& e) { vqcomp::xqalcp("x", 2, e); }, "action", "XQALCP"},
      {"plain d re-creates", [](ErrorText& e) { vqinc8::allcow("p", 2, e); },
       [](ErrorText& e) { vqinc8::allcow("d", 5, e); }, "ok", ""},
      {"plain p twice", [](ErrorText& e) { vqinc8::allcow("p", 2, e); }, [](ErrorText& e) { vqinc8::allcow("p", 5, e); },
       "allocated", "ALLCOW"},
      {"stacks released when absent", none, [](ErrorText& e) { vqinc1b::deallril(e); }, "not allocated", ""},
      {"rows of a group never allocated", none, [](ErrorText& e) { vqinc5b::allmco1(3, e); vqinc5b::allmco1(4, e); }, "ok", ""},
      {"summary kind", none, [](ErrorText& e) { kqaccsum::xqacsall("x", 3, e); }, "sumtype", "XQACSALL"},
      {"memory runs out", [](ErrorText&) { table_alloc::fail_nth_allocation(1); },
       [](ErrorText& e) { all_mstsol(2, e); }, "allocated", "ALL_MSTSOL"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    // Fatal, because the result of the call means nothing if its preparation stopped. For the
    // memory case this step only arms the failure, which must still be pending when the call runs.
    ASSERT_EQ(outcome(c.before), "ok");
    EXPECT_EQ(outcome(c.call), c.outcome);
    if (!c.caller.empty()) {
      EXPECT_EQ(caller(), c.caller);
    }
  }
}

TEST_F(SimArrays, CapacitiesShapesAndInitialValues) {
  using namespace vqinc5;
  ErrorText e;
  // The allocators below are handed only the first extent, so these two globals are set
  // beforehand; the further extents checked are 3.
  mmsbt = 2;
  dmstsl = 3;
  allmnc(4, e);
  EXPECT_EQ(mmncol, 4);
  // One entry more than the 4 columns of capacity.
  EXPECT_EQ(colptr.size(), 5);
  EXPECT_EQ(shenv.size(1), 4);
  EXPECT_EQ(shenv.size(2), 3);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(lhsmap(k), 0);
    EXPECT_EQ(cpfsol(k), 0.0F);
    EXPECT_TRUE(cpxnap(k).blank());
    EXPECT_TRUE(cpshap(k).blank());
  }
  all_lstsol(1, e);
  ASSERT_EQ(lstsol.size(1), 1);
  ASSERT_EQ(lstsol.size(2), 3);
  // This array starts from a marker value, unlike mstsol below, which starts from zero.
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(lstsol(1, s), lstsol_unset);
  all_mstsol(1, e);
  EXPECT_EQ(dim1_mstsol, 1);
  EXPECT_EQ(mstsol.size(2), 3);
  EXPECT_EQ(mstsol.size(3), 3);
  for (int s = 1; s <= 3; ++s)
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(mstsol(1, s, m), 0.0F);
  // The release has to reset the recorded capacity as well as free the array, or the two would
  // disagree.
  dall_mstsol();
  EXPECT_EQ(dim1_mstsol, 0);
  EXPECT_FALSE(mstsol.allocated());

  // A size of 0 still allocates. The sizes checked here and for 3 fit 10n + 7 for ikeep1 (7, then
  // 37) and 9n for iww (0, then 27).
  all_sim1(0, e);
  EXPECT_EQ(dkeep1, 7);
  EXPECT_EQ(ikeep1.size(), 7);
  EXPECT_EQ(iww.size(), 0);
  EXPECT_TRUE(rhs.allocated());
  all_sim1(3, e);
  EXPECT_EQ(iww.size(), 27);
  EXPECT_EQ(ikeep1.size(), 37);

  allmv(2, e);
  EXPECT_EQ(mvmaxp(2), 0.0F);
  EXPECT_EQ(mvsint(2), 0);
  EXPECT_TRUE(mvxtpc(2).blank());
  alllva(3, true, e);
  // Spoils an entry so that the second call, with the same size, has to show that it makes the
  // array afresh and does not reuse it.
  prelev(1) = 9.0F;
  alllva(3, true, e);
  EXPECT_EQ(prelev(1), 0.0F);
  EXPECT_EQ(mmlval, 3);

  // An array of size 0 is allocated and empty, which differs from one that is absent.
  allbnc(0, e);
  EXPECT_TRUE(endsol.allocated());
  EXPECT_EQ(endsol.size(), 0);
  // With no entries in use the later resize drops the capacity from 5 to 1, not to 0.
  tdatnfga = 0;
  alldatnfga(5, e);
  xqardatnfga(e);
  EXPECT_EQ(dimdatnfga, 1);
  EXPECT_FALSE(is_error(e));
}

TEST_F(SimArrays, ElementNamesAndTheIndexValueStack) {
  using namespace vqinc3;
  ErrorText e;
  // A request for 0 names is raised to a capacity of 1.
  allel("p", 0, e);
  EXPECT_EQ(mmel, 1);
  EXPECT_TRUE(stel(1).blank());
  EXPECT_TRUE(longstel(1).blank());
  stel(1) = "usa";
  // Action "d" re-creates without copying, so the name stored above is gone.
  allel("d", 5, e);
  EXPECT_EQ(stel.size(), 5);
  EXPECT_TRUE(stel(1).blank());

  struct Case {
    const char* what;
    std::int32_t desval, minval;
    bool first_fails;
    std::int32_t capacity, kept;
  };
  // The stack asks for desval entries and, if that allocation fails, for minval. The number kept
  // is the smaller of the old size 8 and the new capacity: 8 of 20, 8 of 10, 5 of 5.
  const Case cases[] = {
      {"grows keeping all", 20, 10, false, 20, 8},
      {"falls back to MINVAL", 20, 10, true, 10, 8},
      {"MINVAL below the old size: copy bounded", 20, 5, true, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    xqaiinsvsk("p", 8, 8, e);
    // Distinct values, 101 to 108, so a shifted or partial copy is noticed.
    for (int k = 1; k <= 8; ++k) iins_values_stack(k) = 100 + k;
    // Armed after the first allocation, so that the failure hits the attempt for desval inside the
    // next call.
    if (c.first_fails) table_alloc::fail_nth_allocation(1);
    xqaiinsvsk("d", c.desval, c.minval, e);
    EXPECT_EQ(dim_iins_values_stack, c.capacity);
    ASSERT_EQ(iins_values_stack.size(), c.capacity);
    for (int k = 1; k <= c.kept; ++k) EXPECT_EQ(iins_values_stack(k), 100 + k);
  }
  fresh_tables();
  EXPECT_EQ(outcome([](ErrorText& x) { xqaiinsvsk("d", 4, 4, x); }), "not allocated");
}

TEST_F(SimArrays, StringStoreKeepsOrRecreatesAndMarksCoefficients) {
  using namespace jqxqcom1;
  struct Case {
    const char* action;
    std::int64_t n;
    bool kept;    // the store of 10 was kept
    bool marked;  // the string coefficient of the simulation part is marked allocated
  };
  // "?" keeps a store of 10 when 10 are asked for and replaces it for 11; "d" replaces it even for
  // a smaller size. Coefficients are marked when a store is replaced, not when it is kept or first
  // made with "p".
  const Case cases[] = {{"?", 10, true, false}, {"?", 11, false, true}, {"d", 4, false, true}, {"p", 4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + std::to_string(c.n));
    fresh_tables();
    ErrorText e;
    allcs(3, e);
    numcs = 3;
    // Of the three coefficients only this one is both string-valued and of the simulation part.
    // The other two each miss one condition and must stay unmarked.
    cstp(1) = "s";
    cspostsim(1) = "n";
    cstp(2) = "s";
    cspostsim(2) = "y";
    cstp(3) = "r";
    cspostsim(3) = "n";
    if (text_equal(c.action, "p")) {
      vqinc4::allchcsmem("p", c.n, e);
    } else {
      vqinc4::allchcsmem("p", 10, e);
      // The x tells a kept store from a new one of the same capacity.
      vqinc4::chcsmem(1) = 'x';
      vqinc4::allchcsmem(c.action, c.n, e);
    }
    EXPECT_EQ(vqinc4::dimchcsmem, c.kept ? 10 : c.n);
    EXPECT_EQ(vqinc4::chcsmem.size(), c.kept ? 10 : c.n);
    if (c.kept) {
      EXPECT_EQ(vqinc4::chcsmem(1), 'x');
    }
    EXPECT_EQ(csisallocated(1), c.marked);
    EXPECT_FALSE(csisallocated(2));
    EXPECT_FALSE(csisallocated(3));
  }
}

TEST_F(SimArrays, EvaluatorStacksFollowTheFirstDimension) {
  using namespace vqinc1b;
  ErrorText e;
  allril(3, 4, 5, e);
  EXPECT_EQ(rs.size(1), 50);
  EXPECT_EQ(rs.size(2), 3);
  EXPECT_EQ(lg.size(2), 5);
  EXPECT_EQ(icompare.size(2), 2);
  // Changing the first dimension does not resize stacks that exist; they have to be released and
  // allocated again.
  dmmtog = 7;
  deallril(e);
  // Passes back the depths recorded by the first allril, which must therefore survive deallril;
  // the 4 checked below is one of them.
  allril(mmvqrs, mmvqis, mmvqlg, e);
  EXPECT_EQ(is.size(1), 7);
  EXPECT_EQ(is.size(2), 4);
  kqaccsum::xqacsall("v", 4, e);
  EXPECT_EQ(kqaccsum::varaccsumstrings.size(), 4);
  EXPECT_EQ(kqaccsum::numvarsumstrings, 0);
  EXPECT_FALSE(is_error(e));
}

// Each element of a new array holds the initial value given: one that a new array already holds
// (zeros, blanks) is not written again, any other is, a negative zero among them.
TEST_F(SimArrays, NewArraysHoldTheirInitialValue) {
  FArray<FixedText<2>, 1> text;
  // Besides all-blank texts the list has one with only its first and one with only its second
  // character blank, so a blank test that looks at a single character would be caught.
  for (const char* init : {"", "  ", "ab", " b", "a"}) {
    // From the second round on the array is already allocated, so make also has to replace an
    // existing one.
    sim_alloc::vec(text, FixedText<2>(init)).make(3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(text(k).view(), FixedText<2>(init).view()) << '"' << init << '"';
  }
  FArray<float, 2> reals;
  for (const float init : {0.0F, -0.0F, 1.5F}) {
    sim_alloc::rows(reals, 2, init).make(2);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(reals(k, 2), init);
      // Negative zero compares equal to zero, so the line above cannot tell them apart; the sign
      // bit can.
      EXPECT_EQ(std::signbit(reals(k, 2)), std::signbit(init));
    }
  }
  FArray<std::int32_t, 1> ints;
  for (const std::int32_t init : {0, -1}) {
    sim_alloc::vec(ints, init).make(4);
    // Looks at the last element, which a fill that stopped early would miss.
    EXPECT_EQ(ints(4), init);
  }
}

}  // namespace
