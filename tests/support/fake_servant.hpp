// A stand-in servant run for the servant-protocol tests: the test program started again by the master
// (the program path points at it), acting as its script in FENMOR_FAKE_SERVANT says.
#pragma once

namespace test_support {

// The variable that holds the script: "finish", "outrange", "fatal", "crash", "hang", "ignore",
// "oldtoken", "norun", "short" (a solution a row short), or "K=WORD;K=WORD" for each calculation K.
inline constexpr const char* fake_servant_variable = "FENMOR_FAKE_SERVANT";
// An "oldtoken" servant leaves the files of an earlier start (another token) before its running
// file, then writes its results only once this file is in its work directory (the test makes it when
// the master has begun to wait), so that the master always meets the stale files first. Its name
// is that of a servant's file, which the end of the master's run removes with the others.
inline constexpr const char* master_waits_file = "servant-master-waits";
// The values the fake servant's Slave Output file holds: mstsol(i, 1, k) = fake_value(i, k), with
// fake_rows rows and one column.
inline constexpr int fake_rows = 3;
inline float fake_value(int i, int k) { return static_cast<float>(10 * k + i); }
// Sets up the arrays both sides use for the output (fake_rows solution columns, no subtotals).
void fake_servant_arrays();

// When the script variable is set and a "-servantK=DIR" word is among the arguments, runs the fake
// servant and returns its exit status; otherwise returns -1 (the test program then runs its tests).
int run_fake_servant_if_asked(int argc, char** argv);

}  // namespace test_support
