// Machine facts and limits, the operating-system and directory lines, and the memory measure.
#include "base/run/kqmachine.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/platform/platform.hpp"
#include "base/output/termination.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/files/kq_opener.hpp"
#include "base/platform/kq_os.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination_services.hpp"
#include "base/run/kqbas1_variables.hpp"

namespace {

// Both hooks are read at each trial; while they are null, kqhmem uses malloc and free.
kqmachine::TrialAllocate trial_allocate = nullptr;
kqmachine::TrialRelease trial_release = nullptr;

void* allocate_block(std::size_t bytes) { return trial_allocate ? trial_allocate(bytes) : std::malloc(bytes); }
void release_block(void* p) {
  // trial passes null entries when it stops at a failed block, and these must not reach a custom
  // release hook.
  if (!p) return;
  if (trial_release)
    trial_release(p);
  else
    std::free(p);
}

// One trial of t reals (4 bytes each): four blocks of t/4 reals, all released again.
bool trial(std::int64_t t, std::int32_t c) {
  // The division comes first, so t is rounded down to a multiple of four reals: 262144 reals of 4
  // bytes give 65536 * 4 = 262144 bytes per block, 1 MB over the four.
  std::size_t bytes = static_cast<std::size_t>(t / 4) * static_cast<std::size_t>(c);
  // Below four reals the size comes out as 0, and malloc(0) may return null even on success, so
  // one byte is asked for.
  if (bytes == 0) bytes = 1;
  // The null start values let the release loop run over all four entries even when the allocation
  // loop breaks early.
  void* blocks[4] = {};
  bool ok = true;
  for (auto& b : blocks) {
    b = allocate_block(bytes);
    if (!b) {
      ok = false;
      break;
    }
  }
  for (auto* b : blocks) release_block(b);
  return ok;
}

void os_word(std::string& word, ErrorText&) {
  FixedText<7> w;
  kqwopsys(w);
  word = std::string(w.trimmed());
}

}  // namespace

namespace kqmachine {
// Set or clear both together: with only one set, blocks from one allocator would be given back to
// the other's release.
void set_trial_allocator_for_tests(TrialAllocate allocate, TrialRelease release) {
  trial_allocate = allocate;
  trial_release = release;
}
}  // namespace kqmachine

void kqbnf1(std::string_view key, std::int32_t& value, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBNF1", 2);
  struct Fact {
    std::string_view key;
    std::int32_t value;
  };
  static constexpr Fact facts[] = {
      {"ff", 12},        {"mmrli", 8000},       {"mmrlr", 8000},         {"mmrlch", 30000},
      {"mmrdr", 200},    {"tab", 9},            {"page width", 132},     {"page length", 58},
      {"chprl", 4},      {"chpi", 4},           {"machf", 6},            {"mxrecl", 32000},
      {"max read length", 512},                 {"ctrlz", 26},
  };
  // Trailing blanks of the key do not count, but blanks inside it and letter case do.
  const std::string_view k = trim_right(key);
  for (const auto& f : facts) {
    if (k == f.key) {
      value = f.value;
      return;
    }
  }
  // These two answers depend on the running system, so they are worked out here instead of
  // standing in the table.
  if (k == "case-sensitive file names" || k == "dirsep") {
    std::string word;
    os_word(word, errmes);
    const bool windows = word == kqbas1_variables::opsyswindows;
    if (!windows && word != kqbas1_variables::opsysunix) {
      errmes = cat_text("E-Unexpected OpSystem:", word);
      termination::error_stop("KQBNF1", errmes.view(), termination::prog_err_id);
      return;
    }
    // The separator is returned as its character code, 92 for a backslash and 47 for a slash; the
    // other key gives 0 or 1.
    if (k == "dirsep")
      value = windows ? 92 : 47;
    else
      value = windows ? 0 : 1;
    return;
  }
  errmes = "E-Unexpected key";
  termination::error_stop("KQBNF1", errmes.view(), termination::prog_err_id);
}

// length is taken from the text, not from chst, so chst needs 11 characters to hold the longest
// value, "-2147483647".
void kqbnfc(std::string_view key, std::span<char> chst, std::int32_t& length, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBNFC", 4);
  const std::string_view k = trim_right(key);
  std::string_view text;
  if (k == "npch")
    text = std::string_view("\x01", 1);
  else if (k == "max real")
    text = "3.39E38";
  else if (k == "min real")
    text = "-3.39E38";
  else if (k == "max int")
    text = "2147483647";
  else if (k == "min int")
    text = "-2147483647";
  else {
    kq_output::kq_to_out('t', 0, "\\\\n Unexpected KEY '", k, "'.");
    errmes = "E-Unexpected key";
    termination::error_stop("KQBNFC", errmes.view(), termination::user_err_id);
    return;
  }
  assign_text(chst, text);
  length = static_cast<std::int32_t>(text.size());
}

void kqeopsys(ErrorText&) {
  FixedText<128> caption(platform::os_caption().value_or("Unknwon/ Error retrieving info"));
  kq_output::kq_to_out('t', 0, " Operating System is ", caption.trimmed());
}

void kqpncd(ErrorText&) {
  kq_callinfo::Frame frame("KQPNCD");
  using namespace kqbas1_variables;
  // Names and flags are cleared first, so a failed lookup leaves a blank name and false, not the
  // result of an earlier call.
  programfullpathname.clear();
  currentdirectory.clear();
  programfullpathnameknown = currentdirectoryknown = false;
  // A name that does not fit its 512 characters counts as not found.
  const auto cwd = platform::current_directory();
  if (cwd && !cwd->empty() && cwd->size() <= static_cast<std::size_t>(llfnam)) {
    currentdirectoryknown = true;
    currentdirectory = *cwd;
    kq_output::kq_to_out('t', 0, "\\\\n Current directory is: ", currentdirectory.trimmed());
  } else {
    kq_output::kq_to_out_1('t', 0, "\\\\n Cannot find current directory.");
  }
  // The program path is looked up even when the directory was not found; the two results are
  // independent.
  const auto exe = platform::program_path();
  if (exe && !exe->empty() && exe->size() <= static_cast<std::size_t>(llfnam)) {
    programfullpathnameknown = true;
    programfullpathname = *exe;
  } else {
    kq_output::kq_to_out_1('t', 0, "\\\\n Cannot find full pathname of running EXE.");
    return;
  }
  kq_output::kq_to_out('t', 0, "\\\\n Full path name of running EXE is: ", programfullpathname.trimmed());
}

void kqhmem(std::string_view text, float& rmbyte, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQHMEM");
  std::int32_t c = 4;
  kqbnf1("chprl", c, errmes);
  constexpr std::int64_t top = 2147483647;
  // The first trial is 1 MB, 262144 reals. From here s is the largest size that succeeded and f
  // the smallest that failed, with 0 for none yet.
  std::int64_t t = 1048576 / c;
  std::int64_t s = 0, f = 0;
  // Growing phase: double after each success, halve after each failure, until the first change.
  for (;;) {
    if (trial(t, c)) {
      if (f != 0) {
        s = t;
        break;
      }
      s = t;
      // Success at the cap has no failing size above it, so f is set equal to s and the narrowing
      // loop does not run.
      if (t == top) {
        f = top;
        break;
      }
      // Doubling stops short of passing top: after 1073741824 the next trial is 2147483647 itself.
      t = t > 1073741823 ? top : 2 * t;
    } else {
      if (s != 0) {
        f = t;
        break;
      }
      f = t;
      t /= 2;
      // Here s is still 0 and f is 1, so the narrowing loop is skipped and 0.0 is reported.
      if (t == 0) break;  // not even one real can be had
    }
  }
  if (s > f) {
    errmes = "E-MAXSUCC,MINFAIL problem";
    termination::error_stop("KQHMEM", errmes.view(), termination::prog_err_id);
    return;
  }
  // Narrowing phase: bisect until the gap is at most ten megabytes.
  const std::int64_t gap = 10485760 / c;
  // The invariant is that s succeeded and f failed. With s 8388608 and f 16777216, success at
  // 12582912 and then at 14680064 leaves a gap of 2097152, below the limit of 2621440.
  while (f - s > gap) {
    t = (s + f) / 2;
    if (trial(t, c))
      s = t;
    else
      f = t;
  }
  // The proven size s is reported, not the midpoint, so the figure leans low by up to ten
  // megabytes.
  rmbyte = static_cast<float>(static_cast<double>(s) * c / 1048576.0);
  char amount[32];
  std::snprintf(amount, sizeof amount, "%9.1f", static_cast<double>(rmbyte));
  const std::string_view a = std::string_view(amount);
  // The format pads to nine places, so the leading blanks are skipped before the amount goes into
  // the sentence.
  const std::size_t first = a.find_first_not_of(' ');
  kq_output::kq_to_out('t', 0, "\\\\n (Are approx ", a.substr(first == std::string_view::npos ? 0 : first),
                       " Mb of allocatable memory available\\\\n ", trim_right(text), ".)");
}
