// The coverage of FENMOR's compiled equation routines on a run of the synthetic database: per
// equation its rows, per compiled routine (grouped by equation and variable) how many of the rows
// take a nonzero entry from it and how many do not, per read elasticity, share or switch that a
// routine reads how much of it is nonzero, and the list of what is never reached.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace fencov {

// The compiled routines of one equation on one variable (several where the equation has more than
// one there), and the rows of the equation that hold a nonzero entry in the variable's columns.
struct Place {
  std::string equation, variable;
  std::int32_t eqno = 0, vcno = 0;
  std::vector<std::int32_t> routines;   // sNNNNN numbers
  std::vector<std::int32_t> coefs;      // the coefficients the routines read
  std::int64_t rows = 0, taking = 0;    // the equation's rows, those with a nonzero entry
  bool with_generic = false;            // a generic record lies on the same variable too
  bool constant_zero = false;           // every routine is the constant 0 (an entry only with kzc)
  std::int64_t not_taking() const { return rows - taking; }
};

// A read coefficient that a compiled routine reads and whose measure is an elasticity, a share or
// an indicator (switch): its elements and how many are nonzero.
struct Coefficient {
  std::int32_t number = 0;
  std::string name, measure;
  std::int64_t elements = 0, nonzero = 0;
  std::vector<std::int32_t> routines;
};

struct Report {
  std::vector<std::pair<std::string, std::int64_t>> equations;  // name, rows (the file's order)
  std::vector<Place> places;
  std::vector<Coefficient> coefficients;
  // What is never reached, one key a line: "equation NAME" (no rows), "routine sNNNNN NAME VARIABLE"
  // (the equation has rows, none takes a nonzero entry from the routine; a routine that is the
  // constant 0 is left out), "coefficient NAME" (zero at every element).
  std::vector<std::string> unreached;
  // Per line of unreached: "empty: SET ..." for an equation (its empty sets), "reads: COEF ..." for a
  // routine (the coefficients it reads), else empty.
  std::vector<std::string> details;
  std::int64_t generic_records = 0;     // the (equation, variable) pairs of the generic records
};

// The report of a run: its Equations file (the first step's whole system, every column with its
// values), the auxiliary files the run read (AUX.axs: the generic records; AUX.axt: the
// coefficients' names) and the data files of the run's directory.
Report coverage(const std::string& eqfile, const std::string& aux, const std::string& data_dir);

// The report as text: the equations, the places, the coefficients, then "unreached:" and its list.
void print(const Report& r, std::ostream& out);

// fencov [--equations EQFILE] RUNDIR: the report of the run in RUNDIR (EQFILE by default
// RUNDIR/syn.eq4, the auxiliary files RUNDIR/fenmor.axs and .axt, the data RUNDIR/base.har and
// RUNDIR/switch.har); 0, or 1 after an "E-..." line.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fencov
