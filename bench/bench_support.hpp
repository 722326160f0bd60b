// What the in-process benchmarks share: a console that drops every line, the run state of a fresh
// start (run control at its start-up defaults, the unit table), a folder of its own for the files
// they write and 1-based views of vectors.
#pragma once

#include <cstdint>
#include <filesystem>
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
#include "tests/support/process_folder.hpp"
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

// The full name of a file a benchmark writes, in a folder of this process's own (mkdtemp, removed at
// exit): a fixed name in the shared temporary folder would be another run's at the same time, or a
// file or link planted there.
inline std::string scratch_file(std::string_view leaf) {
  static const std::string folder = test_support::process_folder(std::filesystem::temp_directory_path(), "fenmor_bench_");
  return folder + "/" + std::string(leaf);
}

using vector_views::cview;
using vector_views::view;

}  // namespace bench_support
