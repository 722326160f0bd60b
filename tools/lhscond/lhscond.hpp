// The condition of a saved left-hand side: the matrix read from a Matrix Market file or from a run's
// Equations file under a Command file's closure, its rows and columns scaled to a largest entry of 1,
// factorised in double precision by a sparse LU of its own, and the 1-norm of its inverse estimated
// from solves with the matrix and its transpose (Hager's method as Higham refined it).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
struct EquationsFile;
struct GenericRecord;
}

namespace lhscond {

// A fault in the input or in its matrix (fensyn's, whose reader of the Equations file this uses); the
// text is the "E-..." line the program prints.
using Error = fensyn::Error;

// A fixed-length name of the Equations file without its trailing blanks.
inline std::string name_trimmed(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// A square sparse matrix by columns (0-based): column j's entries are row[start[j] .. start[j+1]-1]
// with their values. Positions are distinct; an entry may be 0.
struct Matrix {
  std::int32_t n = 0;
  std::vector<std::int64_t> start;  // n + 1 entries
  std::vector<std::int32_t> row;
  std::vector<double> value;
  // Entries at a position an earlier entry holds, added into it, and the first such position.
  std::int64_t repeated = 0;
  std::int32_t repeated_row = -1, repeated_col = -1;
  std::int64_t entries() const { return start.empty() ? 0 : start.back(); }
};

// One entry (0-based); `from_entries` sums repeated positions.
struct Entry {
  std::int32_t row, col;
  double value;
};
Matrix from_entries(std::int32_t rows, std::int32_t cols, std::vector<Entry> entries);

// The left-hand side of a Matrix Market file (coordinate real general) or of an Equations file (its
// endogenous columns under the closure of `cmf`, in the file's order).
Matrix read_matrix_market(const std::string& path);
Matrix read_equations_file(const std::string& eqfile, const std::string& cmf);

// The names of a matrix's rows and columns (0-based), "row N" and "column N" (1-based) where none
// are known; an Equations file gives the equations' and variables' with their elements
// ("E_qo1(a2,r3)", "qo(a2,r3)").
struct Labels {
  std::vector<std::string> rows, columns;
  std::string row(std::int32_t i) const;
  std::string column(std::int32_t j) const;
};
Labels equations_file_labels(const std::string& eqfile, const std::string& cmf);

// The 1-norm: the largest sum of magnitudes of a column.
double norm1(const Matrix& a);

// Rows scaled to a largest magnitude of 1, then columns: a = diag(row_scale) a diag(col_scale).
// An empty row or column (or one of zeros only) is refused, naming it (1-based). Every row's largest
// stays 1 too (within a rounding): the columns' pass scales no column down, and one that holds a
// row's 1 keeps its scale.
struct Scaling {
  std::vector<double> row_scale, col_scale;
  // The equilibration's sweeps, and the largest distance from 1 of a row's or column's largest
  // magnitude after them (0 for the single pass of rows, then columns).
  std::int32_t sweeps = 0;
  double off = 0;
};
Scaling scale_to_unit(Matrix& a);

// Rows and columns scaled until every row's and every column's largest magnitude is 1 (max-norm
// equilibration): each sweep divides row i by the square root of its largest magnitude and column j
// by the square root of its own, both from the matrix before the sweep, until each largest lies
// within `tolerance` of 1 or `most_sweeps` have run. After the first sweep every entry is at most 1
// and the logarithm of each row's and column's largest at least halves in a sweep; the pattern is
// kept, and a matrix whose rows and columns already have a largest of 1 is left as it is. Refuses
// what scale_to_unit refuses.
constexpr double kEquilibrateTolerance = 1e-8;
constexpr std::int32_t kEquilibrateSweeps = 200;
Scaling equilibrate(Matrix& a, double tolerance = kEquilibrateTolerance, std::int32_t most_sweeps = kEquilibrateSweeps);

// The two scalings the tool offers, and the words its report names them by ("rows and columns scaled",
// "rows and columns equilibrated").
enum class Scale { one_pass, equilibrated };
Scaling scale(Matrix& a, Scale how);
std::string scaling_words(Scale how);

// LU factors of a square matrix in double precision: Markowitz pivot choice over a few of the
// sparsest rows and columns, threshold partial pivoting on the column (|pivot| at least `threshold`
// of its column's largest), and a dense remainder once the active part fills in.
class SparseLU {
 public:
  // Throws Error ("E-...") where the matrix is singular: a step finds no nonzero to pivot on.
  explicit SparseLU(const Matrix& a, double threshold = 0.1);
  // x := A^-1 x, and x := A^-T x.
  void solve(std::vector<double>& x) const;
  void solve_transposed(std::vector<double>& x) const;
  std::int64_t factor_entries() const;  // entries of L and U, the pivots included
  double smallest_pivot() const;        // the least magnitude of a pivot

 private:
  struct Step {
    std::int32_t row, col;
    double pivot;
    std::vector<std::pair<std::int32_t, double>> lower;  // rows eliminated by this pivot, multipliers
    std::vector<std::pair<std::int32_t, double>> upper;  // the pivot row's later columns, values
  };
  std::int32_t n_;
  std::vector<Step> steps_;
};

// Solves with A and A^T, each improved by iterative refinement against the matrix itself.
class Solver {
 public:
  explicit Solver(const Matrix& a, double threshold = 0.1);
  void solve(std::vector<double>& x) const;
  void solve_transposed(std::vector<double>& x) const;
  const SparseLU& lu() const { return lu_; }

 private:
  void refine(std::vector<double>& x, const std::vector<double>& b, bool transposed) const;
  const Matrix& a_;
  SparseLU lu_;
};

// An estimate from below of ||A^-1||_1 for a matrix of order n given by its solves: solve(x) makes
// x A^-1 x, solve_transposed(x) makes x A^-T x. `block` 1 is Hager's method in Higham's form (one
// test vector, then the alternating one; usually within a factor of 3); `block` t > 1 also runs
// Higham and Tisseur's block form with t test columns at once, and gives the larger of the two
// (more often exact). With `column`, also the column of A^-1 of the largest 1-norm the search met
// (0-based; -1 at order 1): the row whose unit right-hand side the estimate rests on.
using Solve = std::function<void(std::vector<double>&)>;
// The test columns of the block form unless asked otherwise, in every step: on the synthetic database
// at scale 1 with one numeraire blocks of 16 to 40 stop at 0.71 of the largest column (a first step of
// 32 followed by blocks of 2 too, at the gas-tax column E_d_EI(r1,c2,gov,r2)), 48 find it within 7
// percent.
constexpr std::int32_t kDefaultBlock = 48;
double inverse_norm1_estimate(std::int32_t n, const Solve& solve, const Solve& solve_transposed,
                              std::int32_t* column = nullptr, std::int32_t block = kDefaultBlock);
// ||A^-1||_1 itself, one solve for every column (with `column`, the largest column's, 0-based; with
// `sizes`, every column's 1-norm).
double inverse_norm1_exact(std::int32_t n, const Solve& solve, std::int32_t* column = nullptr,
                           std::vector<double>* sizes = nullptr);

// A singular value of a matrix with its left (rows) and right (columns) vectors, each of length 1.
struct SingularPair {
  double value = 0;
  std::vector<double> left, right;
};
// The `count` smallest singular values of `a` (smallest first), by `iterations` steps of subspace
// iteration with the inverse of A^T A that `s`, factors of `a`, gives.
std::vector<SingularPair> smallest_singular_pairs(const Matrix& a, const Solver& s, std::int32_t count,
                                                  std::int32_t iterations = 60);
// Each pair's value, then the `most` largest components of its columns' and rows' vectors by label.
void print_singular_pairs(const std::vector<SingularPair>& pairs, const Labels& labels, std::size_t most,
                          std::ostream& out, Scale how = Scale::one_pass);

// The solution for a unit right-hand side on row `row` of the scaled matrix `a` (factors `s`): the
// row's label and the solution's 1-norm, its `most` largest components by label, then its 1-norm
// summed by variable (the label before its elements), the largest first.
// `heading` names the column ("largest column of the inverse found", "column of the inverse").
void print_inverse_column(const Matrix& a, const Solver& s, std::int32_t row, const Labels& labels, std::size_t most,
                          std::ostream& out, Scale how = Scale::one_pass,
                          const std::string& heading = "largest column of the inverse found");

// The column of the scaled matrix `a` of the largest 1-norm (the figure the report's "1-norm (rows and
// columns scaled)" is): its label, 1-norm and entries, then its magnitudes summed by equation (the
// row's label before its elements) with the rows of each, the `most` largest first.
void print_matrix_column(const Matrix& a, const Labels& labels, std::size_t most, std::ostream& out,
                         Scale how = Scale::one_pass);

// One line per row whose label starts with `start`: its label and its entries, each by its
// column's label ("E_qc(c3,r1): qc(c3,r1) 1 v235(c3,r1) 1.4"), as given (not scaled).
void print_rows(const Matrix& a, const Labels& labels, const std::string& start, std::ostream& out);

// The scaled inverse's columns whose 1-norm lies above `line` over the scaled matrix's 1-norm (those that
// alone put the condition above `line`: the matrix's 1-norm a factor no change of the inverse lowers),
// gathered by equation (the row's label before its elements), the largest first, each with its count,
// its largest column and where it lies; `norms` the columns' 1-norms by row, from every column solved.
void print_columns_over(const std::vector<double>& norms, double matrix_norm, double line, const Labels& labels,
                        std::ostream& out, Scale how = Scale::one_pass);
// A what-if on the data that weights a block: in every row of `equation` that holds one entry of the
// variable `from` and one of `to` (by the labels' names before their elements), `share` (0 to 1) of
// from's entry is moved onto to's, so that the row's sum of the two stays. Rows holding neither or one
// are left; a row holding several entries of either is refused, and so is an equation none of whose
// rows holds both. Returns the rows changed.
std::int32_t shift_weight(Matrix& a, const Labels& labels, const std::string& equation, const std::string& from,
                          const std::string& to, double share);
// The left-hand sides a run's LOG (or terminal output) holds as debug switch 170 prints them, in their
// order (a multi-step run prints one each step): their entries by column, each value as printed.
// Throws Error where a printed matrix is cut short or does not fit its counts.
std::vector<Matrix> read_printed_lhs(const std::string& log);

// Two left-hand sides of one closure compared entry by entry: each entry's difference over the
// largest magnitude of its row in either (an entry one of them lacks counts as 0 there), and those
// above the tolerance gathered by block (the row's equation and the column's variable), the block
// of the largest difference first.
struct Difference {
  std::pair<std::int64_t, std::int64_t> entries;          // of each
  std::int64_t common = 0;                               // positions both hold
  std::pair<std::int64_t, std::int64_t> alone;           // positions only one holds
  std::int64_t differing = 0;                            // entries above the tolerance
  struct Block {
    std::string equation, variable;
    std::int64_t entries = 0;
    double largest = 0;                                  // the largest difference, scaled as compared
    std::string row, column;                             // where it lies
    std::pair<double, double> values;                    // its values (NaN: the matrix lacks it)
  };
  std::vector<Block> blocks;
};
// With Scale::equilibrated each difference is taken in the equilibrated scaling of the two matrices'
// larger magnitudes, entry by entry (r_i c_j |a_ij - b_ij|, every row's and column's largest 1 there),
// the one the solve's error grows with, in place of over its row's largest alone.
Difference compare(const Matrix& a, const Matrix& b, const Labels& labels, double tolerance,
                   Scale how = Scale::one_pass);

// The coefficients that the statement program sets on the first pass only (every formula that
// writes one is gated to the first and the preliminary pass: in a later step it holds its update
// or its first value, where a run started from the updated data works it out again), those that
// ungated formulas work out from them, and the coefficients each compiled block reads.
struct FirstPass {
  std::map<std::int32_t, std::int32_t> origin;          // coefficient: the first-pass one it comes from
  std::map<std::int32_t, std::string> names;
  std::map<std::pair<std::string, std::string>, std::vector<std::int32_t>> reads;  // (equation, variable)
  // (equation, variable): the coefficients the generic records there take their entries from.
  std::map<std::pair<std::string, std::string>, std::vector<std::int32_t>> generic;
  std::string name(std::int32_t c) const;               // "EI (1060)"
  // The coefficients of the block's routines and of its generic records that come from the first pass.
  std::vector<std::int32_t> built_from(const std::string& equation, const std::string& variable) const;
};
FirstPass first_pass_coefficients(const std::string& tables);
// The generic records' coefficients (an auxiliary statement file's, fensyn::read_generic_records())
// into first.generic, by the names the run's Equations file gives their equations and variables.
void add_generic_records(FirstPass& first, const std::vector<fensyn::GenericRecord>& records,
                         const fensyn::EquationsFile& equations);

// The comparison, each block followed, with `first`, by the coefficients its routines read that come
// from the first pass, and the count of the blocks that differ without one.
void print_difference(const Difference& d, double tolerance, std::ostream& out, const FirstPass* first = nullptr,
                      Scale how = Scale::one_pass);

// Lower bounds on the condition that hold for the matrix itself: for any x, ||A^-1||_1 >= ||x||_1 /
// ||A x||_1 and the smallest singular value is at most ||A x||_2 / ||x||_2. A direction in which the
// equations are homogeneous (every price and value moved by 1) leaves in A x only the rows of the
// held prices (the numeraire's) and the rows that do not move with it, so that the bound grows with
// the count of the columns it moves.

// Every column of a system, held ones too, as given (0-based, by columns), and the Equations file's.
struct Columns {
  std::int32_t rows = 0;
  std::vector<std::int64_t> start;  // columns + 1 entries
  std::vector<std::int32_t> row;
  std::vector<double> value;
  std::int32_t count() const { return start.empty() ? 0 : static_cast<std::int32_t>(start.size()) - 1; }
};
Columns system_columns(const fensyn::EquationsFile& f);

// The left-hand side of a closure (exogenous per system column) scaled as the report scales it, with
// the system column of each of its columns.
struct ScaledClosure {
  Matrix a;
  Scaling scaling;
  std::vector<std::int32_t> column;
};
ScaledClosure scaled_closure(const Columns& c, const std::vector<bool>& exogenous, Scale how = Scale::one_pass);
// The direction that moves each endogenous column `moved` marks (per system column) by 1 as given,
// in the scaled matrix's terms (1 / the column's scale).
std::vector<double> scaled_direction(const ScaledClosure& s, const std::vector<bool>& moved);

// One direction x's figures on a matrix a: ||a||_1 ||x||_1 / ||a x||_1 bounds the 1-norm condition
// from below, ||a x||_2 / ||x||_2 the smallest singular value from above (infinite where a x is 0).
struct DirectionBound {
  std::int64_t columns = 0;  // the entries of x not 0
  double matrix_norm1 = 0, x_norm1 = 0, residual_norm1 = 0, bound1 = 0;
  double x_norm2 = 0, residual_norm2 = 0, sigma_above = 0;
  std::vector<double> residual;  // a x
};
DirectionBound direction_bound(const Matrix& a, const std::vector<double>& x);
// x (over a's columns) improved where the columns `free` marks move: each in turn to the weighted
// median of the moves that balance its rows (the least 1-norm of a x along it), kept where the bound's
// ratio ||x||_1 / ||a x||_1 grows; at most `sweeps` passes. Any x bounds the condition.
void balance_direction(const Matrix& a, std::vector<double>& x, const std::vector<bool>& free, std::int32_t sweeps);
// ||a||_2 from below: the largest ||a v|| / ||v|| of `steps` power steps with a^T a.
double norm2_below(const Matrix& a, std::int32_t steps);

// For each candidate endogenous column k (`candidate`, per system column): the 1-norm bound of the
// direction x (per system column, as given: the nominal one moves every price and value by 1) on the
// closure that holds k in place of the held column `numeraire` (0-based), each matrix scaled as the
// report scales it; the weakest first. A candidate that leaves a row empty is left out (that closure
// is singular).
struct NumeraireBound {
  std::int32_t column = -1;
  double matrix_norm1 = 0, x_norm1 = 0, residual_norm1 = 0, bound1 = 0;
};
std::vector<NumeraireBound> numeraire_bounds(const Columns& c, const std::vector<bool>& exogenous,
                                             const std::vector<double>& x, std::int32_t numeraire,
                                             const std::vector<bool>& candidate);

// lhscond --bound: for an Equations file under a Command file's closure, with the variables' types
// from the auxiliary table `axt` (VCVT; change variables, VCTP c, stay at 0), the bounds of the nominal
// direction (prices and values), the real one (quantities and values) and each region's nominal one
// (the columns whose first argument over regions, MREG's elements, is the region), each with its residual by equation;
// then the five weakest nominal bounds with a price held in place of the role's numeraire (under the
// single pass of rows, then columns only: each closure there is scaled anew from the rows and columns
// the exchange touches, which an equilibration's sweeps spread over the whole matrix).
void print_homogeneity_bounds(const std::string& eqfile, const std::string& cmf, const std::string& axt, std::ostream& out,
                              Scale how = Scale::one_pass);

// The figures the program prints.
struct Report {
  std::int32_t rows = 0;
  std::int64_t entries = 0;
  double scaled_norm = 0, scaled_inverse_norm = 0, scaled_condition = 0;
  double condition = 0;  // of the matrix as given, unscaled
  std::int64_t factor_entries = 0;
  double smallest_pivot = 0;
  std::int32_t worst_row = -1;  // the scaled estimate's column of the inverse (inverse_norm1_estimate)
  // With every column solved (`exact`; else 0 and -1): the same figures without estimate.
  double exact_scaled_inverse_norm = 0, exact_scaled_condition = 0, exact_condition = 0;
  std::int32_t exact_worst_row = -1;
  std::vector<double> exact_column_norms;  // every column's 1-norm of the scaled inverse, by its row
  std::int32_t sweeps = 0;  // the equilibration's, and its largest distance from 1 (Scaling)
  double scaling_off = 0;
};
// `block`: the estimate's test columns at once (inverse_norm1_estimate); `exact`: also the figures
// from every column of the inverse (two solves a row); `how`: the scaling the scaled figures rest on.
Report condition_report(Matrix a, std::int32_t block = kDefaultBlock, bool exact = false, Scale how = Scale::one_pass);

// lhscond [--equilibrate] [--block T] [--exact] [--vectors K] [--worst K] [--rows LABEL] FILE.mtx | ... [--bound]
// EQFILE CMF: prints the rows asked for (--rows, the rows whose labels start so), then the report (its estimate with T test
// columns at once, kDefaultBlock unless --block says), (--exact) the scaled inverse's 1-norm from every column,
// (--bound) the homogeneity directions' lower bounds (print_homogeneity_bounds()), (--vectors) the K smallest singular
// values of the scaled matrix with where their vectors lie, and (--worst) the scaled matrix's column of
// the largest 1-norm by equation, then the row the estimate of the inverse's 1-norm rests on with the K
// largest components of its solution; with --equilibrate every scaled figure rests on equilibrate()'s
// scaling in place of scale_to_unit()'s. lhscond [--equilibrate] --compare LOG1 N1 LOG2 N2 [EQFILE CMF]
// compares the N1-th left-hand side LOG1 prints with the N2-th of LOG2 (labelled by the Equations
// file under the Command file's closure). 0, or 1 after an "E-..." line.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Where a real homogeneity simulation's miss comes from. `ideal` gives each variable's result under a
// real change (1 for a quantity or value, 0 for a price or shifter; a change variable its level / 100;
// a variable not named 0). The rows that the ideal leaves unbalanced (r = A x*) make the miss of the
// endogenous columns, -A^-1 r, which is the simulation's result less the ideal. Per equation block
// with a row off by more than `tolerance`: its largest residual, the largest miss of its rows alone
// (signed, with the column's label) and their miss at the column where the total miss is largest (its
// share there); then the `most` columns of the largest total miss.
//
// With `records` (the (equation, variable) pairs that generic records fill, by name) the rows off are
// told apart by where their residual lies: a row whose entries on those pairs all weigh a column the
// ideal leaves at 0 is off by the compiled entries alone, the equation's own form, which no record can
// balance; so is a row whose one term is its one entry on an endogenous column, which it holds at 0
// where the real change moves it (the percentage change of a level the data leave at 0), in an
// equation with compiled entries (one whose every entry is a record's is the records' wholly). `own` counts
// both per block. The miss of those rows together, -A^-1 r_own, is what the
// equations' own form makes of the real change: `aside` lists the tested columns it moves by more than
// the tolerance, in column order, each with that miss.
struct BlockMiss {
  std::string block;
  double residual = 0, miss = 0;
  std::string at;
  double share = 0;
  std::int32_t off = 0, own = 0;  // its rows off, and those off by the compiled entries alone
};
struct RealMiss {
  std::vector<BlockMiss> blocks;                        // in the file's order of the equations
  std::vector<std::pair<std::string, double>> largest;  // by magnitude, largest first
  std::vector<std::pair<std::string, double>> aside;    // the own rows' miss (with `records`)
};
// A key of `ideal` may also be one component's label ("d_lfor(r2)"), which then takes precedence over
// its variable's. `untested` names the variables whose real change is not known (a change variable
// without a level, which the program's own check leaves out): they stay at 0 in x* and no miss is
// named at their columns.
RealMiss real_miss(const fensyn::EquationsFile& f, const std::vector<bool>& exogenous,
                   const std::map<std::string, double>& ideal, std::size_t most = 8, double tolerance = 1e-5,
                   const std::set<std::string>& untested = {},
                   const std::set<std::pair<std::string, std::string>>* records = nullptr);
// The (equation, variable) pairs of the generic records of an auxiliary statement file, by the names
// the Equations file gives them.
std::set<std::pair<std::string, std::string>> record_pairs(const std::vector<fensyn::GenericRecord>& records,
                                                           const fensyn::EquationsFile& f);

// The ideal real change of the change variables `names` of f, each component by its label: its
// pre-simulation level / 100 from the Solution file sl4 (headers VARS, LVOK, PLEV, LEVB), the change
// the program's own check expects of a change variable whose type the change moves. Throws Error when
// the file holds no levels of one of them.
std::map<std::string, double> solution_levels(const fensyn::EquationsFile& f, const std::set<std::string>& names,
                                              const std::string& sl4);

}  // namespace lhscond
