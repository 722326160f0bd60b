// Machine facts by key and the memory measure on an allocator with a set limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqmachine.hpp"
#include "tests/support/fresh_state.hpp"

namespace {

// Checks machine facts looked up by key, with accepted and refused keys, and the memory measure
// run against a fake allocator. Each test starts from fresh run state with a capturing console
// installed, so the text printed before a RunEnd can still be searched in cap.out after the catch.
// TearDown takes out both the console and the trial allocator, since they are installed by pointer
// and cap dies with the fixture.
class KqMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
  }
  void TearDown() override {
    console::install(nullptr);
    kqmachine::set_trial_allocator_for_tests(nullptr, nullptr);
  }
  console::CapturingConsole cap;
  ErrorText e;
};

TEST_F(KqMachine, IntegerFacts) {
  const std::pair<const char*, int> facts[] = {{"page width", 132}, {"mxrecl", 32000}, {"max read length", 512},
                                               {"ctrlz", 26},        {"dirsep", 47},    {"case-sensitive file names", 1}};
  for (const auto& [key, value] : facts) {
    std::int32_t v = 0;
    kqbnf1(key, v, e);
    EXPECT_EQ(v, value) << key;
  }
  std::int32_t v = 0;
  try {
    // Keys are matched with their case: this one differs from the accepted "page width" only in
    // its capital P, and it ends the run with status 4.
    kqbnf1("Page width", v, e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 4);
  }
  EXPECT_NE(cap.out.find("(E-Unexpected key)"), std::string::npos);
}

TEST_F(KqMachine, TextFacts) {
  FixedText<20> t;
  std::int32_t len = 0;
  kqbnfc("min int", std::span<char>(t.data(), 20), len, e);
  EXPECT_EQ(t, "-2147483647");
  EXPECT_EQ(len, 11);
  try {
    kqbnfc("maxint", std::span<char>(t.data(), 20), len, e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_NE(cap.out.find(" Unexpected KEY 'maxint'."), std::string::npos);
}

// A fake allocator that grants blocks while the bytes held stay within a limit.
std::size_t limit_bytes = 0;
std::size_t held_bytes = 0;
void* limited_alloc(std::size_t bytes) {
  // A request that lands exactly on the limit is still granted, and a refusal leaves held_bytes as
  // it was, so the caller can try a smaller block next.
  if (held_bytes + bytes > limit_bytes) return nullptr;
  held_bytes += bytes;
  // The real block only has room for the requested size, which limited_free reads back to lower
  // held_bytes. A trial of 800 Mb therefore costs a few bytes, but the block must not be written
  // to as if it had the size asked for.
  auto* p = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t)));
  *p = bytes;
  return p;
}
void limited_free(void* p) {
  held_bytes -= *static_cast<std::size_t*>(p);
  std::free(p);
}

TEST_F(KqMachine, MemoryMeasureNarrowsBelowTheLimit) {
  kqmachine::set_trial_allocator_for_tests(&limited_alloc, &limited_free);
  for (double mb : {800.0, 0.3}) {
    limit_bytes = static_cast<std::size_t>(mb * 1048576);
    held_bytes = 0;
    float rm = 0;
    kqhmem("at the start", rm, e);
    EXPECT_LE(rm, mb);
    // The measure may stop up to 10 Mb short of the limit: for 800 a result from 790 to 800
    // passes.
    EXPECT_GE(rm, mb - 10.0);
    // Zero here means that the trial blocks granted during the measure were all handed back.
    EXPECT_EQ(held_bytes, 0u);
  }
  EXPECT_NE(cap.out.find(" Mb of allocatable memory available"), std::string::npos);
  EXPECT_NE(cap.out.find("  at the start.)"), std::string::npos);
}

}  // namespace
