// The closure set-up driver (enini): the closure from an LU, Environment or Solution file, from the
// closure statements of the Command file applied to nothing or to a closure read from a file, or
// from the interactive menu; and the closure summary that judges it (ensum).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"
#include "har/typed_headers.hpp"

// Prints the counts of the closure exog(1..nvar) against the ncol - nequat exogenous components a
// valid closure has; enok true when they agree.
void ensum(std::int32_t ncol, std::int32_t nequat, std::int32_t nvar, I4View exog, bool& enok, ErrorText& errmes);

// The current model's identity and the closure files' suffixes.
struct ClosureFileNames {
  std::string_view modid;   // 60 characters
  std::string_view model;   // 8 characters
  std::int32_t versn = 0;
  std::int32_t unit1 = 0;   // the unit a closure file is opened on
  std::string_view ensuf, lusuf, slnsuf;
};

// What the driver tells its caller of the closure file read.
struct ClosureFileRead {
  I4Out oncomp;              // component counts on the file (mmvar)
  std::span<char> omodel;    // 8 characters
  TextArraySpan ovar;        // variable names on the file (mmvar, 15 characters)
  std::span<char> ofile;     // 512 characters: the full name of the file opened
  bool modenv = false;       // the closure came from "modify closure from environment file"
};

// Capacities with their names for messages.
struct ClosureCapacities {
  std::int32_t mmvar = 0;
  std::string_view mmnam2 = "NUMCVC";
  std::int32_t mmcomp = 0;
  std::string_view mmnam3 = "MMCOMP";
  std::int32_t llinew = 78, mmrli = 0, mmrlch = 0;
  std::int32_t mmncol = 0;  // capacity of env, bigset and subset
};

// Sets up the closure cl of the condensed model m (nequat equations) for caller "xq": in a
// Command-file run from "use lu file", "use environment file", "take closure from" or "modify
// closure from" (in that precedence) and the closure statements, without asking; otherwise through
// the menu. Returns with giveup true (the user gave up) or a valid closure; luopen true leaves the
// LU file open on f.unit1 for its decomposition. colbf(v) is filled with the components before v.
// Every refusal stops the run ("ENINI"); a Command-file closure that is not valid is diagnosed by
// argument types before the stop.
void enini(std::string_view caller, const ClosureModel& m, std::int32_t nequat, const ClosureFileNames& f,
           bool olupos, const ClosureCapacities& cap, bool initcm, bool& giveup, bool& luopen, ClosureLists& cl,
           ClosureFileRead& info, FlagsOut env, I4Out cmplst, I4Out cmlst2, I4Out colbf, FlagsOut bigset,
           FlagsOut subset, ErrorText& errmes);
