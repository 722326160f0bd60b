// UnitsTest: a fresh run state, a captured console, instant sleeps and a recorded end-of-run file list.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/platform/platform.hpp"
#include "tests/support/scratch_dir.hpp"

class UnitsTest : public ::testing::Test {
 public:
  struct Registered {
    std::string desc, action, name;
  };
  static std::map<std::int32_t, Registered> registered;  // the end-of-run file list

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs f and returns the exit status of the RunEnd it throws (-1 when it returns).
  int stops(const std::function<void()>& f);
  // Everything written to standard output so far.
  const std::string& out() const { return cap.out; }
  // A unit of the table, handed out.
  std::int32_t new_unit();

  console::CapturingConsole cap;
  ScratchDir dir;
  ErrorText errmes;
  std::string previous_dir;
  platform::InstantSleep* sleeps = nullptr;
};
