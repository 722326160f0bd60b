// The run's set-up of solution method and files (xqondf): the settings of method, steps,
// subintervals, automatic accuracy, Newton's method and range tests from the Command file and the
// command line, and the opening of every new output and work file (new_files.cpp, work_files.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// What the main program takes from the command line for xqondf; each value counts only when its
// flag is set.
struct OndfCommandLine {
  bool numsubintsetcommandline = false;
  std::int32_t numsubintcommandline = 0;
  bool solutionmethodsetcommandline = false;
  FixedText<6> solutionmethodcommandline;
  bool automaticaccuracysetcommandline = false;
  bool autaccpercentsetcommandline = false;
  float autaccpercentcommandline = 0.0F;
  bool autaccfiguressetcommandline = false;
  std::int32_t autaccfigurescommandline = 0;
  bool autacccriterionsetcommandline = false;
  FixedText<10> autacccriterioncommandline;
  bool stepssetcommandline = false;
  FixedText<40> stepscommandline;
  bool multistepcalcssetcommandline = false;
  FixedText<6> multistepcalcscommandline;
  bool udcsetcommandline = false;
};

// A servant's facts (from the servant control): its role, calculation number and file names.
struct OndfServant {
  bool isslave = false;
  std::int32_t thisslavekmstsl = 0;
  FixedText<512> thisslaveoutputfile, thisslaveslcinfofile, thisslavepwkfile, thisslaveiwkfile, thisslavepnsfile,
      thisslaveensfile, thisslavesbtfile;
};

// The arguments of xqondf. Inputs are set by the caller; the settings and file results are left
// here (the caller copies those that higher folders keep into their records). Records of the run
// files and of lower folders (xqun1, xqlg1, xqslc1, e2wk, xqmemwf, xqbas1, xqrun1, vqinc1, vqinc5)
// are set directly.
struct OndfArgs {
  // Inputs.
  bool pgdoeq = false;   // in-out: the program has equations (cleared when none are built)
  bool pgdods = false;   // the program has displays
  bool pgdsim = false;   // this run simulates
  bool pgdms = false;    // the program can do multi-step simulations
  bool pgdocp = false;   // the model has complementarities
  FixedText<70> prognv;  // program name and version for the creation records
  std::int32_t dsppw = 0;
  std::int32_t mmrdr = 0;  // out: values per record of the data work file
  bool ndewk = false;      // an equations work file is needed
  bool wrsvi = false;      // an SVI file is to be written
  std::int32_t nsubto = 0;
  OndfCommandLine cl;
  OndfServant servant;
  // Shared switches read here (their owners set them before the call).
  bool nwtopt = false, nwtyes = false;           // the NWT option or "NWT = yes"
  bool rnwterrinit = false, rnwterrend = false;  // Newton errors reported at the start / the end
  bool cpskac = false;                           // complementarity do_acc_run = no

  // Settings (xqondf stores their defaults first).
  FixedText<6> method;
  std::int32_t dmstsl = 3;
  std::int32_t nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{};
  bool extrap = false;
  std::int32_t nsint = 1;
  bool autacc = false;
  std::int32_t accfig = 4;
  float accpc = 80.0F;
  char acctst = 'd';
  float minsil = 1.0E-6F;
  char minsfl = 's';
  char udrtst = 'b';
  char inrtst = 'y';
  bool scaleq = false;
  bool usenwt = false;
  // Newton records (in-out; defaults from the main program).
  bool nwtask = false, nwmeth = false;
  char nwtucd = 'c';
  std::int32_t nwtcad = 2, nwtext = 4;

  // File results.
  bool svef = false, usoebc = false;
  FixedText<40> model;
  std::int32_t vers = 1;
  FixedText<60> modid;
  std::int32_t leqsf = 1, ldspf = 1, lslnf = 1, lbcvf = 1;
  bool doslc = false, wrudc = false, wravc = false, wrcvl = false, slcasc = true;
  std::int32_t udcun = 0, avcun = 0, rdtun = 0, cstsun = 0, dumpcuvallstepsunit = 0;
  bool rdtop = false, cstsop = false;
  bool delnewslc = false;  // the new SLC file is deleted at the end ("slc file = no")
  bool doaal = false;      // the automatic-accuracy log is written
  FixedText<512> aalfil;
};

// Takes the settings and opens the new files; every refusal stops the run (routine "XQONDF").
void xqondf(std::string_view caller, OndfArgs& a, ErrorText& errmes);

namespace xqondf_parts {
// Phases of xqondf, in their own files.
void settings(OndfArgs& a, bool iscmdf, ErrorText& errmes);  // phases 4 (settings part), 5 and 6
void check_complementarity(const OndfArgs& a);                // phase 11
void stop(std::string_view code, std::int32_t kind = 15500);  // error_stop with routine "XQONDF"
}  // namespace xqondf_parts
