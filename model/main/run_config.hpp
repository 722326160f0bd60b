// The run's configuration: options and the Command file, the auxiliary files, the model tables'
// capacities and contents, the set-up of closure, shocks, subtotals and new files, and the
// post-simulation, master and servant decisions up to the subinterval loop head.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "cmf/xqcop.hpp"
#include "runtime/runfiles/aux_files.hpp"
#include "runtime/runfiles/data_files.hpp"
#include "runtime/runfiles/solution_settings.hpp"

namespace run_config {

// Numbers of extra statements of the Command file, by kind (xfile, xset, xsubset, xwrite,
// xdisplay, all of them, xtransfer).
struct ExtraCounts {
  std::int32_t nexfl = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nexig = 0, nextr = 0;
};

// The capacities of the model tables, in allocation order (rows 5 to 30 of the rule table).
struct Capacities {
  std::int32_t cmv = 1, ig = 1, fm = 1, in = 1, rig = 1, st = 1, ss = 1, cs = 1, css = 1, wr = 1, tr = 1, rd = 1,
               ds = 1, fl = 1, vc = 1, vcs = 1, eq = 1, eqs = 1, eqocc = 1, vcocc = 1, cvc = 1, bvc = 1, cvs = 1,
               bvs = 1, cp = 1;
};
// The capacity rules over the counts of the statement file, the extra statements and debug
// switch 165 (no reserves).
Capacities table_capacities(const AxsCounts& c, const ExtraCounts& x, bool no_reserves);

// The main program's settings of its configuration phases.
struct Settings {
  bool iscmdf = false, isrpt = false;
  std::int32_t rptun = 0;
  ExtraCounts extra;
  AxsCounts counts;                 // counts and flags of the auxiliary statement file
  FixedText<70> informativeprognv;  // from xqipnv
  FixedText<40> datext;             // the auxiliary table file's date
  bool pgdocp = false, pgdocpsim = false;
  bool pgdms = false;               // the simulation flag as read, before options switch it off
  bool doclos = false, doshck = false, doud = false, echall = false;
  char cpch2 = ' ';
  bool lsmdf = false, lstpf = false, lbcvf = false;
  bool suvfiaskedbyuser = false;
  DataFileSettings data_files;      // the data-file settings, with the FORMULA(INITIAL) file's name
  std::int32_t el2un = 0;           // unit of the temporary element file
  bool exsuse = false;              // an action was recorded on the EXS file
  float cpu_start = 0.0f;
  bool coefficients_in_range = true;
  std::int32_t numucs = 0;
  // The main program's copies of run-long settings kept for later phases.
  bool autacc_kept = false, ensop_kept = false, pnsop_kept = false;
  bool szendn = false, shdone = false;
  std::array<FixedText<2>, 2> shactp{};
  FixedText<2> lsactp;
  std::array<std::int32_t, 2> shacno{};
  std::int32_t lsacno = 0;
  bool csifludexsi_done = false, csiflud_done = false, formula_setup_done = false;
  FixedText<70> prognv;  // the program line of the creation records
  OndfArgs ondf;         // the method, step and file settings xqondf left
};
inline Settings cfg;

// The phases, in the order of the run. The menu settings are the ones xqcop filled.
void command_file_and_aux_files(MenuSettings& menu, std::string_view program_line, ErrorText& errmes);
void allocate_tables(const MenuSettings& menu, ErrorText& errmes);
void read_table_file(const MenuSettings& menu, ErrorText& errmes);
void run_setup(MenuSettings& menu, ErrorText& errmes);
void run_decisions(MenuSettings& menu, ErrorText& errmes);

// The master's choice of the multi-step calculations its servants do (calculations 1..3; true
// where a servant does it); numberslaves may drop from 2 to 1.
std::array<bool, 3> servant_calculations(std::int32_t nmstsl, std::int32_t& numberslaves, bool debug145);

// The dimension report of debug switch 81.
void dimension_report();

void reset_for_tests();

}  // namespace run_config
