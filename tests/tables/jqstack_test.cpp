// The reader-stack allocators of the statement reader, the function stacks and the code-writer
// tables: one table of every allocator through the same cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tables/jqcddec.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqvqim.hpp"
#include "tables/table_alloc.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using Alloc = void (*)(std::string_view, std::int32_t, const std::int32_t&, ErrorText&);

// One allocator, its capacity and top, and one array of its group seen through an integer.
struct Group {
  const char* name;
  Alloc alloc;
  std::int32_t& capacity;
  std::int32_t& top;
  std::function<void(std::int64_t, int)> put;
  std::function<int(std::int64_t)> get;
  std::function<std::int64_t()> size;
};

template <typename T>
Group group(const char* name, Alloc alloc, std::int32_t& capacity, std::int32_t& top, FArray<T, 1>& a) {
  Group g{name, alloc, capacity, top, {}, {}, [&a] { return a.size(); }};
  if constexpr (std::is_integral_v<T>) {
    g.put = [&a](std::int64_t k, int v) { a(k) = v; };
    g.get = [&a](std::int64_t k) { return static_cast<int>(a(k)); };
  } else {
    g.put = [&a](std::int64_t k, int v) { a(k) = std::to_string(v % 10); };
    g.get = [&a](std::int64_t k) { return a(k)(1) - '0'; };
  }
  return g;
}

std::vector<Group> all_groups() {
  using namespace jqstack;
  using namespace jqvqim;
  using namespace jqcddec;
  return {
      group("JQAXVK", jqaxvk, mxvesk, tpxves, xvesk),
      group("JQAOEK", jqaoek, mmoesk, tpoesk, oesk),
      group("JQAVNK", jqavnk, mmvnsk, tpvnsk, vnsk),
      group("JQAVEK", jqavek, mmvesk, tpvesk, vesk),
      group("JQALBK", jqalbk, mmlbsk, tplbsk, xlbsklgno),
      group("JQAINK", jqaink, mminsk, tpinsk, stisk),
      group("JQANCK", jqanck, mmncsk, tpncsk, ncsk),
      group("JQAMOK", jqamok, mmmosk, tpmosk, mosk),
      group("JQAOPK", jqaopk, mmopsk, tpopsk, oelsk),
      group("JQAVTK", jqavtk, mmvtsk, tpvtsk, eisk),
      group("JQAFSKJQRWOF", jqafskjqrwof, mmfskjqrwof, tpfskjqrwof, fnvtskjqrwof),
      group("JQAFXK", jqafxk, mmfxsk, tpfxsk, fnlnsk),
      group("JQAFSK", jqafsk, mmfsk, tpfsk, fnsk),
      group("JQAGSK", jqagsk, mmvqsk, tpvqsk, vqvtsk),
      group("JQAGIC", jqagic, mmvqic, vqnic, vqic),
      group("JQAGRC", jqagrc, mmvqrc, vqnrc, vqrc),
      group("JQAGIN", jqagin, mmvqin, vqnint, vqint),
      group("JQAGOP", jqagop, mmvqop, vqnop, vqop),
      group("JQACDL", jqacdl, mmcdln, ncdln, codeln),
      group("JQACEK", jqacek, mmcesk, tpcesk, cesk),
      group("JQACLK", jqaclk, mmclsk, tpclsk, cdecsk),
      group("JQANIT", jqanit, mmniit, niit, iitvst),
      group("JQAITV", jqaitv, mmiitv, tpiitv, iitval),
  };
}

class ReaderStacks : public tables_test::TablesTest {
 protected:
  int run(const Group& g, std::string_view action, std::int32_t desval, std::int32_t minval) {
    ErrorText e;
    cap.out.clear();
    return status_of([&] { g.alloc(action, desval, minval, e); });
  }
};

TEST_F(ReaderStacks, EveryAllocatorGrowsKeepingItsEntries) {
  for (const auto& g : all_groups()) {
    SCOPED_TRACE(g.name);
    fresh_tables();
    EXPECT_EQ(g.capacity, 0);  // nothing allocates them before they are asked for
    EXPECT_EQ(g.size(), 0);
    g.top = 3;

    EXPECT_EQ(run(g, "d", 10, 10), 4);  // "d" before any "p"
    EXPECT_NE(cap.out.find("(E-Trying to deallocate something not allocated)"), std::string::npos) << cap.out;
    fresh_tables();
    g.top = 3;

    EXPECT_EQ(run(g, "p", 10, 10), -1);
    EXPECT_EQ(g.capacity, 10);
    ASSERT_EQ(g.size(), 10);
    for (int k = 1; k <= 10; ++k) g.put(k, k);
    EXPECT_EQ(run(g, "p", 10, 10), 1);  // "p" twice
    EXPECT_NE(cap.out.find("Trying to allocate something already allocated"), std::string::npos) << cap.out;

    EXPECT_EQ(run(g, "d  ", 20, 15), -1);  // trailing blanks ignored
    EXPECT_EQ(g.capacity, 20);
    ASSERT_EQ(g.size(), 20);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(g.get(k), g.get(10) == 0 ? k % 10 : k);

    table_alloc::fail_nth_allocation(1);  // DESVAL cannot be had: MINVAL
    EXPECT_EQ(run(g, "d", 1000, 30), -1);
    EXPECT_EQ(g.capacity, 30);
    ASSERT_EQ(g.size(), 30);
    EXPECT_EQ(g.get(7), 7);

    for (const char* bad : {"dnc", "D", "", "p d"}) {
      EXPECT_EQ(run(g, bad, 40, 40), 4) << bad;
      EXPECT_TRUE(error_says(g.name, "E-Unexpected ACTION")) << bad << cap.out;
      EXPECT_EQ(g.capacity, 30);
    }
    EXPECT_EQ(run(g, "d", 12, 12), 4);  // below the capacity: the entries cannot be kept
    EXPECT_TRUE(error_says(g.name, "E-New table capacity below the old one")) << cap.out;
    EXPECT_EQ(g.top, 3);
  }
}

TEST_F(ReaderStacks, EmptyFirstAllocationGrowsNormally) {
  ErrorText e;
  jqstack::jqaopk("p", 0, 0, e);
  EXPECT_EQ(jqstack::mmopsk, 0);
  EXPECT_TRUE(jqstack::opsk.allocated());
  EXPECT_EQ(jqstack::opsk.size(), 0);
  jqstack::jqaopk("d", 4, 4, e);
  EXPECT_EQ(jqstack::rcopsk.size(), 4);
  EXPECT_EQ(jqstack::opbrsk.size(), 4);
}

TEST_F(ReaderStacks, RewriterGrowthFigures) {
  ErrorText e;
  using namespace jqvqim;
  jqafskjqrwof("p", 100, 100, e);
  fnskjqrwof(100) = "MAX";
  jqafskjqrwof("d", 3 * mmfskjqrwof + 3, 3 * mmfskjqrwof + 3, e);
  EXPECT_EQ(mmfskjqrwof, 303);
  EXPECT_EQ(fnvtskjqrwof.size(), 303);
  EXPECT_EQ(fnskjqrwof(100), FixedText<12>("MAX"));

  jqafsk("p", 10000, 10000, e);
  tpfsk = 10000;
  fnsk(10000) = "SQRT";
  jqafsk("d", 2 * tpfsk + 2, tpfsk + 1, e);
  EXPECT_EQ(mmfsk, 20002);
  EXPECT_EQ(fnsk(10000), FixedText<12>("SQRT"));
  EXPECT_EQ(tpfsk, 10000);
}

TEST_F(ReaderStacks, ModeStackPassedAsItsOwnMinimumRetriesAtTheWantedSize) {
  ErrorText e;
  using namespace jqstack;
  jqamok("p", 50, 0, e);
  tpmosk = 50;
  mosk(50) = "s";
  table_alloc::fail_nth_allocation(1);
  jqamok("d", tpmosk + 1, mmmosk, e);
  EXPECT_EQ(mmmosk, 51);
  EXPECT_EQ(mosk(50), FixedText<1>("s"));
}

}  // namespace
