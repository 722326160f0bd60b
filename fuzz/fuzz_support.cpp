// The shared part of the fuzz targets: the reset of the run state they use, the quiet console, files.
#include "fuzz/fuzz_support.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_names.hpp"
#include "env/install.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "env/kqstrt.hpp"
#include "har/har_files.hpp"
#include "har/install.hpp"
#include "har/read_write_error_handler.hpp"
#include "tests/support/process_folder.hpp"

namespace fuzz_support {

namespace {

// Output is dropped (a fuzz run writes millions of reports); standard input is always at its end.
class QuietConsole final : public console::Console {
 public:
  void terminal_line(std::string_view) override {}
  void stdout_write(std::string_view) override {}
  void stderr_write(std::string_view) override {}
  bool stdin_line(std::string&) override { return false; }
};

QuietConsole quiet;

// The scratch directory of this process (on a memory file system where there is one: the targets
// write a file for every input), removed with all it holds when the process ends. The run's
// temporary files (converted copies of binary files) go there too. A name of its own (mkdtemp), never
// one made of the process id: a folder of that name left by a killed run whose id the system gave
// again, or by a run in another PID namespace sharing the folder, would be taken over and removed.
const std::filesystem::path& scratch_dir() {
  // Never destroyed: code run at exit may still use the name.
  static const std::filesystem::path* const dir = [] {
    std::error_code ec;
    const std::filesystem::path top =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    return new std::filesystem::path(test_support::process_folder(top, "fenmor_fuzz_"));
  }();
  return *dir;
}

}  // namespace

void quiet_console() {
  // Sleeps the run asks for (waits before a retry, pauses at errors) return at once.
  static const platform::InstantSleep* const sleeps = new platform::InstantSleep();
  (void)sleeps;
  // FENMOR_FUZZ_SHOW set: the reports reach the terminal, to see what a kept input does.
  static const bool show = std::getenv("FENMOR_FUZZ_SHOW") != nullptr;
  console::install(show ? nullptr : &quiet);
}

void fresh_state() {
  quiet_console();
  // The temporary files of the last input's run (converted copies of binary files, "kq..." names)
  // go, as the run's end would remove them: the run's names repeat from input to input.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_dir(), ec))
    if (entry.path().filename().string().starts_with("kq")) std::filesystem::remove(entry.path(), ec);
  fio::testing::reset();
  har_files::reset_for_tests();
  kqrun_reset();
  kq_callinfo::reset_for_tests();
  termination::reset_for_tests();
  termination_types::reset_for_tests();
  nd_random_number::reset_for_tests();
  neighbours_reset_for_tests();
  kqbas1_variables::reset_for_tests();
  kq_os::reset_for_tests();
  kq_convert::reset_for_tests();
  kq_opener::reset_for_tests();
  read_write_error_handler::reset_for_tests();
  kq_names::reset_for_tests();
  machine_facts::reset_for_tests();
  kqlog_file::reset_for_tests();
  kqcbop_state::reset_for_tests();
  base_hooks::reset_for_tests();
  env::install();
  har::install();
  kqbas1_variables::envvaluetempasstring = scratch_dir().string();
  kqbas1_variables::envvaluetempknown = true;
  ErrorText e;
  kqstrt_defaults(e);
  kqssil(false, e);
  kqsstp(false);
  kqsefo(false);
}

std::string scratch_file(std::string_view leaf) { return (scratch_dir() / std::string(leaf)).string(); }

void write_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  // A new file each time: rewriting a truncated one makes some file systems write it out at close.
  std::remove(name.c_str());
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::int32_t open_input(std::string_view leaf, const std::uint8_t* data, std::size_t size, std::string_view form) {
  const std::string name = scratch_file(leaf);
  write_file(name, data, size);
  ErrorText e;
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), e);
  kqunit("new", u, e);
  bool ok = false;
  opflpn(u, name, "old", form, ok, e);
  return ok ? u : 0;
}

}  // namespace fuzz_support
