// The allocator forms of the model tables: actions, capacities, kept slots, new-slot values, the
// reports, and growth under the allocation failure hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/output/kq_files_end.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/table_alloc.hpp"
#include "tables/tables_reset.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

enum class Table { sets, subsets, coefficients, variables };

constexpr int start_capacity = 10;

// Allocates a table (shared and program-side columns) at 10 slots and marks slots 1..10.
void allocate_and_mark(Table t) {
  ErrorText e;
  switch (t) {
    case Table::sets:
      allst("p", start_capacity, e);
      break;
    case Table::subsets:
      allss("p", start_capacity, e);
      break;
    case Table::coefficients:
      allcs(start_capacity, e);
      break;
    case Table::variables:
      allvc(start_capacity, e);
      break;
  }
  for (int k = 1; k <= start_capacity; ++k) {
    const std::string name = cat_text("N", std::to_string(k));
    switch (t) {
      case Table::sets:
        stnam(k) = name;
        stnamedby(k) = "s";
        stist(k) = 100 + k;
        stelstorig(k) = "k";
        ssz(k) = k;
        break;
      case Table::subsets:
        ssltsn(k) = 100 + k;
        ssios(k) = 200 + k;
        break;
      case Table::coefficients:
        csnam(k) = name;
        csow(k) = true;
        cssize(k) = k;
        break;
      case Table::variables:
        vcnam(k) = name;
        break;
    }
  }
}

std::int32_t capacity_of(Table t) {
  switch (t) {
    case Table::sets: return mmnst;
    case Table::subsets: return mmnss;
    case Table::coefficients: return mmncs;
    case Table::variables: return mmnvc;
  }
  return -1;
}

// The number of leading slots that still hold their marks.
int kept_slots(Table t) {
  const int cap = capacity_of(t);
  int k = 0;
  while (k < cap && k < start_capacity) {
    const int s = k + 1;
    const std::string name = cat_text("N", std::to_string(s));
    bool ok = false;
    switch (t) {
      case Table::sets: ok = stnam.allocated() && stnam(s) == name && stnamedby(s) == "s"; break;
      case Table::subsets: ok = ssltsn.allocated() && ssltsn(s) == 100 + s; break;
      case Table::coefficients: ok = csnam.allocated() && csnam(s) == name && csow(s); break;
      case Table::variables: ok = vcnam.allocated() && vcnam(s) == name; break;
    }
    if (!ok) break;
    ++k;
  }
  return k;
}

// True when slots from..capacity hold the values of a newly added object.
bool fresh_from(Table t, int from) {
  for (int s = from; s <= capacity_of(t); ++s) {
    bool ok = false;
    switch (t) {
      case Table::sets:
        ok = stnam(s).blank() && stlb(s).blank() && sttp(s).blank() && stszst(s) == "u" && stelst(s) == "u" &&
             stnamedby(s) == "u" && stpostsim(s) == "n" && stszcn(s) == 0 && stadd(s) == 0;
        break;
      case Table::subsets: ok = ssltsn(s) == 0 && ssenhd(s).blank() && ssenfn(s) == 0; break;
      case Table::coefficients:
        ok = csnam(s).blank() && !csow(s) && csmptp(s).view() == "? " && cspostsim(s) == "n" && csvpqtype(s) == "u";
        break;
      case Table::variables: ok = vcnam(s).blank() && vctp(s) == "p" && vcstat(s) == "c"; break;
    }
    if (!ok) return false;
  }
  return true;
}

// What the run printed about a fatal error: the routine named, the error type, the status.
struct Report {
  std::string caller;  // "" when the call returned
  int type = 0;
  int status = 0;
};

Report report_in(const std::string& out) {
  Report r;
  const std::string tag = "(ERROR RETURN FROM ROUTINE:";
  const auto at = out.find(tag);
  if (at == std::string::npos) return r;
  r.caller = out.substr(at + tag.size(), out.find(')', at) - at - tag.size());
  if (out.find("Trying to allocate something already allocated.") != std::string::npos)
    r.type = 24200;
  else if (out.find("Trying to deallocate something not allocated.") != std::string::npos)
    r.type = 24300;
  else if (out.find("internal program error") != std::string::npos)
    r.type = 15300;
  const std::string io = "(IOSTAT value is ";
  const auto st = out.find(io);
  if (st != std::string::npos) r.status = std::stoi(out.substr(st + io.size()));
  return r;
}

struct AllocCase {
  const char* what;
  Table table;
  bool allocated;  // allocated at 10 slots before the call
  std::function<void(ErrorText&)> call;
  int capacity_after;
  int kept;  // leading slots that keep their contents; the rest hold new-slot values
  Report report;
};

class TableAlloc : public tables_test::TablesTest {};

TEST_F(TableAlloc, ActionsCapacitiesKeptSlotsAndReports) {
  const Report none{};
  const Report internal_st{"JQALST", 15300, 0};
  const Report released{"KQDERR", 24300, 1};  // the release report stops the run under its own name
  const AllocCase cases[] = {
      // growing allocator, retry before the report
      {"jqalst p, new", Table::sets, false, [](ErrorText& e) { jqalst("p", 5, 5, e); }, 5, 0, none},
      {"jqalst p, allocated", Table::sets, true, [](ErrorText& e) { jqalst("p", 20, 20, e); }, 20, 10,
       {"JQALST", 24200, 5014}},
      {"jqalst d, larger", Table::sets, true, [](ErrorText& e) { jqalst("d", 21, 21, e); }, 21, 10, none},
      {"jqalst d, not larger", Table::sets, true, [](ErrorText& e) { jqalst("d", 10, 10, e); }, 10, 10, none},
      {"jqalst dnc, larger", Table::sets, true, [](ErrorText& e) { jqalst("dnc", 21, 21, e); }, 21, 0, none},
      {"jqalst d, never allocated", Table::sets, false, [](ErrorText& e) { jqalst("d", 5, 5, e); }, 0, 0,
       released},
      {"jqalst x, not larger", Table::sets, true, [](ErrorText& e) { jqalst("x", 8, 8, e); }, 10, 10, none},
      {"jqalst x, larger", Table::sets, true, [](ErrorText& e) { jqalst("x", 21, 21, e); }, 10, 10, internal_st},
      // growing allocator, report before the retry
      {"jqalss p, new", Table::subsets, false, [](ErrorText& e) { jqalss("p", 4, 4, e); }, 4, 0, none},
      {"jqalss d, larger", Table::subsets, true, [](ErrorText& e) { jqalss("d", 21, 11, e); }, 21, 10, none},
      {"jqalss d, not larger", Table::subsets, true, [](ErrorText& e) { jqalss("d", 3, 3, e); }, 10, 10, none},
      {"jqalss x, larger", Table::subsets, true, [](ErrorText& e) { jqalss("x", 11, 11, e); }, 10, 10,
       {"JQALSS", 15300, 0}},
      // copying allocator: no early return
      {"jqxqalcs d, larger", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("d", 21, e); }, 21, 10, none},
      {"jqxqalcs d, same", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("d", 10, e); }, 10, 10, none},
      {"jqxqalcs d, smaller is refused", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("d", 8, e); }, 10,
       10, {"JQXQALCS", 15300, 0}},
      {"jqxqalcs dnc, smaller", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("dnc", 8, e); }, 8, 0, none},
      {"jqxqalcs p, allocated", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("p", 12, e); }, 12, 10,
       {"JQXQALCS", 24200, 5014}},
      {"jqxqalcs x, not larger", Table::coefficients, true, [](ErrorText& e) { jqxqalcs("x", 5, e); }, 10, 10,
       {"JQXQALCS", 15300, 0}},
      // plain allocator: "d" frees first, any other letter only allocates
      {"jqxqalvc d", Table::variables, true, [](ErrorText& e) { jqxqalvc("d", 21, e); }, 21, 0, none},
      {"jqxqalvc x, new", Table::variables, false, [](ErrorText& e) { jqxqalvc("x", 5, e); }, 5, 0, none},
      {"jqxqalvc p, allocated", Table::variables, true, [](ErrorText& e) { jqxqalvc("p", 5, e); }, 5, 5,
       {"JQXQALVC", 24200, 5014}},
      {"jqxqalvc d, never allocated", Table::variables, false, [](ErrorText& e) { jqxqalvc("d", 5, e); }, 0, 0,
       released},
      // program-side allocators: which routine names the unexpected action
      {"allst p 0", Table::sets, false, [](ErrorText& e) { allst("p", 0, e); }, 1, 0, none},
      {"allst d, larger", Table::sets, true, [](ErrorText& e) { allst("d", 21, e); }, 21, 10, none},
      {"allst x, larger", Table::sets, true, [](ErrorText& e) { allst("x", 21, e); }, 10, 10, internal_st},
      {"allst x, not larger", Table::sets, true, [](ErrorText& e) { allst("x", 5, e); }, 10, 10,
       {"ALLST ", 15300, 0}},
      {"allst dnc, larger", Table::sets, true, [](ErrorText& e) { allst("dnc", 21, e); }, 21, 0,
       {"ALLST ", 15300, 0}},
      {"allss p, allocated", Table::subsets, true, [](ErrorText& e) { allss("p", 4, e); }, 4, 4,
       {"JQALSS", 24200, 5014}},
      {"allss x, not larger", Table::subsets, true, [](ErrorText& e) { allss("x", 4, e); }, 10, 10,
       {"ALLSS ", 15300, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    if (c.allocated) allocate_and_mark(c.table);
    cap.out.clear();
    ErrorText e;
    const int status = status_of([&] { c.call(e); });
    // A failed allocation ends the run as an error (1), the others as internal errors (4).
    EXPECT_EQ(status, c.report.caller.empty() ? -1 : c.report.type == 24200 ? 1 : 4);
    const Report got = report_in(cap.out);
    EXPECT_EQ(got.caller, c.report.caller) << cap.out;
    EXPECT_EQ(got.type, c.report.type) << cap.out;
    EXPECT_EQ(got.status, c.report.status) << cap.out;
    EXPECT_EQ(capacity_of(c.table), c.capacity_after);
    EXPECT_EQ(kept_slots(c.table), c.kept);
    if (c.report.caller.empty()) {
      EXPECT_TRUE(fresh_from(c.table, c.kept + 1));
    }
  }
}

// Program-side columns follow the capacity: their length and what they hold after each call.
TEST_F(TableAlloc, ProgramSideColumnsFollowTheCapacity) {
  ErrorText e;
  allocate_and_mark(Table::sets);
  jqalst("d", 21, 11, e);  // as the intersection-set service grows the table
  ASSERT_EQ(ssz.size(), 21);
  ASSERT_EQ(stist.size(), 21);
  ASSERT_EQ(stelstorig.size(), 21);
  EXPECT_EQ(ssz(10), 10);
  EXPECT_EQ(ssz(11), -1);
  EXPECT_EQ(stist(10), 110);
  EXPECT_EQ(stist(21), 0);
  EXPECT_EQ(stelstorig(10), "k");
  EXPECT_EQ(stelstorig(11), "u");

  allst("d", 5, e);  // no growth: ssz starts again, the rest is kept
  ASSERT_EQ(ssz.size(), 21);
  for (int k = 1; k <= 21; ++k) EXPECT_EQ(ssz(k), -1);
  EXPECT_EQ(stist(3), 103);
  EXPECT_EQ(stelstorig(3), "k");

  allocate_and_mark(Table::subsets);
  ASSERT_EQ(ssmpst.size(), 11);
  EXPECT_EQ(ssmpst(11), no_subset_map);
  jqalss("d", 21, 11, e);
  ASSERT_EQ(ssios.size(), 21);
  ASSERT_EQ(ssmpst.size(), 22);
  EXPECT_EQ(ssios(10), 210);
  EXPECT_EQ(ssios(11), no_subset_map);
  EXPECT_EQ(ssmpst(22), no_subset_map);
  allss("d", 3, e);  // the subset columns are re-created
  for (int k = 1; k <= 21; ++k) EXPECT_EQ(ssios(k), no_subset_map);
  EXPECT_EQ(ssmpst(22), no_subset_map);

  allocate_and_mark(Table::coefficients);
  jqxqalcs("d", 15, e);
  ASSERT_EQ(cssize.size(), 15);
  ASSERT_EQ(csdim.size(1), 15);
  ASSERT_EQ(ucwkst.size(), 16);
  EXPECT_EQ(cssize(10), 10);
  EXPECT_EQ(cssize(11), -1);
  EXPECT_TRUE(vqsinglevectargetarr(15).vec.empty());
}

// A growth whose DESVAL cannot be had falls back to MINVAL, keeping every old slot.
TEST_F(TableAlloc, GrowthFallsBackToMinvalWhenDesvalFails) {
  ErrorText e;
  allocate_and_mark(Table::sets);
  table_alloc::fail_nth_allocation(1);
  jqalst("d", 2 * mmnst + 1, mmnst + 1, e);
  EXPECT_EQ(mmnst, 11);
  EXPECT_EQ(kept_slots(Table::sets), 10);
  EXPECT_TRUE(fresh_from(Table::sets, 11));
  ASSERT_EQ(ssz.size(), 11);
  EXPECT_EQ(stist(10), 110);
  EXPECT_EQ(ssz(11), -1);

  // The subset table reports the failure first; the retry happens only when the report returns.
  allocate_and_mark(Table::subsets);
  table_alloc::fail_nth_allocation(1);
  cap.out.clear();
  EXPECT_EQ(status_of([&] { jqalss("d", 21, 11, e); }), 1);
  EXPECT_EQ(report_in(cap.out).caller, "JQALSS");
  EXPECT_EQ(mmnss, 21);

  tables_reset_for_tests();
  allocate_and_mark(Table::subsets);
  termination_types::activate_error_handling("xqvqen1clos");
  table_alloc::fail_nth_allocation(1);
  jqalss("d", 21, 11, e);
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(mmnss, 11);
  EXPECT_EQ(kept_slots(Table::subsets), 10);
  ASSERT_EQ(ssios.size(), 11);
  EXPECT_EQ(ssios(10), 210);
  EXPECT_EQ(ssmpst(12), no_subset_map);
}

// Counting down through every allocation of a growth: each outcome is the grown table or a
// failed-allocation report naming the allocator, never a crash or a write past a column.
TEST_F(TableAlloc, EveryFailingAllocationOfAGrowthEndsCleanly) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    fresh_tables();
    allocate_and_mark(Table::subsets);
    table_alloc::fail_nth_allocation(n);
    cap.out.clear();
    ErrorText e;
    const int status = status_of([&] { allss("d", 30, e); });
    if (status == -1) {
      EXPECT_GT(n, 3);  // the shared columns, the program-side growth and their re-creation
      EXPECT_EQ(mmnss, 30);
      EXPECT_EQ(kept_slots(Table::subsets), 10);
      ASSERT_EQ(ssmpst.size(), 31);
      EXPECT_EQ(ssmpst(31), no_subset_map);
      break;
    }
    EXPECT_EQ(status, 1);
    const Report r = report_in(cap.out);
    EXPECT_EQ(r.type, 24200) << cap.out;
    EXPECT_TRUE(r.caller == "JQALSS" || r.caller == "ALLSS ") << r.caller;
    ASSERT_LT(n, 10);
  }
}

}  // namespace
