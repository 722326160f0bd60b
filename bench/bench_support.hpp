// What the in-process benchmarks share: a console that drops every line, the run state of a fresh
// start (run control at its start-up defaults, the unit table) and 1-based views of vectors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "tests/support/vector_views.hpp"

namespace bench_support {

// Discards the terminal lines of the routines timed.
class Quiet final : public console::Console {
 public:
  void terminal_line(std::string_view) override {}
  void stdout_write(std::string_view) override {}
  void stderr_write(std::string_view) override {}
  bool stdin_line(std::string&) override { return false; }
};

// Run control at its start-up defaults (no LOG) and the unit table begun.
inline void fresh_run() {
  ErrorText e;
  kqrun_reset();
  env::install();
  kqstrt_defaults(e);
  std::int32_t unit = 0;
  kquni2("begin", unit, std::string_view(), e);
}

// The run state once per process, with the terminal lines dropped.
inline void quiet_start() {
  static Quiet quiet;
  static bool done = false;
  if (done) return;
  done = true;
  fresh_run();
  console::install(&quiet);
}

using vector_views::cview;
using vector_views::view;

}  // namespace bench_support
