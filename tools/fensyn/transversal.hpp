// The structural check of a closure: a maximum transversal of the first step's matrix restricted to
// the endogenous columns, over the pattern the Equations file holds, naming the rows and columns
// it leaves unmatched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/fensyn/closure.hpp"

namespace fensyn {

// The condensed system's matrix pattern by columns (1-based): column j's rows are
// rowind[colptr[j-1]-1 .. colptr[j]-2].
struct SystemPattern {
  std::int32_t rows = 0;
  std::vector<std::int32_t> colptr;    // columns + 1 entries, colptr[0] = 1
  std::vector<std::int32_t> rowind;
  std::int32_t columns() const { return colptr.empty() ? 0 : static_cast<std::int32_t>(colptr.size()) - 1; }
};

struct Matching {
  std::int32_t rows = 0, endogenous = 0, rank = 0;
  std::vector<std::int32_t> column_of_row;      // the system column matched to each row, 0 for none
  std::vector<std::int32_t> unmatched_rows;     // rows no endogenous column is matched to
  std::vector<std::int32_t> unmatched_columns;  // endogenous columns (system numbering) left over
  bool complete() const { return rank == rows && rank == endogenous; }
};

// A maximum transversal (lu's mc21a) of the pattern's endogenous columns (exogenous[j-1] marks
// column j); the smaller side is padded with empty rows or columns so that it is square.
Matching match_closure(const SystemPattern& p, const std::vector<bool>& exogenous);

// The closure made structurally square: the given closure's maximum transversal, augmented through
// exogenous columns (lower `preference` first) wherever a row is left; the columns matched are
// endogenous, every other column exogenous. A row that no column at all reaches stays unmatched.
std::vector<bool> repair_closure(const SystemPattern& p, const std::vector<bool>& exogenous,
                                 const std::vector<std::int32_t>& preference);

// The first step's pattern as the blocks foresee it before a run (closure_match.cpp): `all` holds
// every entry a block's loops reach (a compiled block's weight may still be 0 there), `likely` the
// generic records' and the compiled blocks' at the rows' own elements, `sure` only the generic
// records' constant entries and their read coefficients' nonzero ones. Rows by
// equation, first index fastest; columns by variable, likewise. nullopt where a set's elements are
// not known before the run.
struct ForeseenPattern {
  SystemPattern all, partly, likely, sure, own;  // own: the likely entries of the variables their equations explain
  std::vector<std::int32_t> first_row, first_column;  // by equation and by variable (1-based)
  std::vector<char> unforeseen;  // by variable: a block whose entries `all` may leave out
};
std::optional<ForeseenPattern> foreseen_pattern(const Simulation& s, const Database& db);

// A closure (start: exogenous per column) made structurally nonsingular over a foreseen pattern: its
// rows matched to its endogenous columns, each row left taking an exogenous column by an augmenting
// path, tier[j-1] ranking column j (0: never endogenous, then 1, 2, ...; lower first, each tier's
// sure entries before its other ones); the columns no row takes are exogenous.
std::vector<bool> matched_closure(const ForeseenPattern& f, const std::vector<int>& tier, const std::vector<bool>& start);

// The widest column and row the surplus pass looks at.
inline constexpr std::int32_t kWidest = 32;

// The foreseen pattern's widest layer (`all`) as the surplus pass reads it under a closure, without
// the layer itself (which grows some four times a scale): the rows of the columns of at most kWidest
// entries, and each row's count of the endogenous columns of more.
struct NarrowLayer {
  std::int32_t rows = 0;
  std::vector<std::int32_t> first_column;  // by variable (1-based)
  std::vector<char> exogenous;             // per column: the closure's, or of a variable the layer may leave entries out of
  std::vector<std::uint8_t> entries;       // per column: its rows, kWidest + 1 for more
  std::vector<std::size_t> start;          // column j's rows (0-based j, at most kWidest): rowind[start[j] .. start[j+1]-1]
  std::vector<std::uint32_t> rowind;       // 1-based
  std::vector<std::uint8_t> wide;          // per row: its endogenous columns of more than kWidest entries, at most kWidest + 1
};
// From a foreseen pattern, or built from the blocks as foreseen_pattern() builds its widest layer
// (nullopt where it is).
NarrowLayer narrow_layer(const ForeseenPattern& f, const std::vector<Exogenous>& closure);
std::optional<NarrowLayer> narrow_layer(const Simulation& s, const Database& db, const std::vector<Exogenous>& closure);

// The components of a closure's endogenous columns that are surplus on their rows over the pattern's
// widest layer: a column and the other endogenous ones with no entry outside its rows outnumber
// those rows; of each such group the densest go (closure.cpp). By variable, 1-based.
std::vector<Exogenous> surplus_columns(const NarrowLayer& layer);
inline std::vector<Exogenous> surplus_columns(const ForeseenPattern& f, const std::vector<Exogenous>& closure) {
  return surplus_columns(narrow_layer(f, closure));
}

// The closure made numerically nonsingular over the matrix's values (entries in the pattern's
// order): the columns taken greedily, the closure's endogenous ones first and then the exogenous
// ones by `preference` (lower first), each kept where it is independent of those kept before (on
// the rows scaled to a largest entry of 1, an entry left above `tolerance` times the column's
// largest); where rows are left, the columns given up are tried again at tolerances ten times
// smaller down to `least`. Every other column is exogenous.
struct PriceDependency {
  std::int32_t column = 0;                              // 1-based
  std::vector<std::pair<std::int32_t, double>> weights;  // kept columns (1-based), largest first
};
struct NumericClosure {
  std::vector<bool> exogenous;               // per system column
  std::int32_t rank = 0;
  double tolerance = 0.0;                    // the tolerance of the last pass
  std::vector<std::int32_t> dependent;       // endogenous columns given up as dependent (1-based)
  std::vector<std::int32_t> unspanned_rows;  // rows no kept column pivots on: dependent rows
  // For the first unspanned rows (at most kMostDependencies): the rows (1-based) and weights whose
  // sum is 0 in every column, weight 1 on the unspanned row; weights below 1e-6 of the largest left out.
  std::vector<std::vector<std::pair<std::int32_t, double>>> dependencies;
  // Where the kept columns span every row: their condition estimate (1-norm, rows and columns
  // scaled; infinite where the factors meet a zero pivot) and the row (1-based) of the inverse's
  // largest column. The elimination's test alone passes bases that are singular within rounding
  // (growth of its multipliers hides the dependency); above kMostCondition the closure is singular.
  double condition = 0.0;
  std::int32_t worst_row = 0;
  // With the kinds: the prices and values exchanged for other columns, the condition before the
  // exchanges, and the prices left exogenous with the kept columns (1-based) and weights of their
  // combination: one that rests on prices and values alone is a price level the records leave free.
  std::int32_t prices_taken = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> exchanges;  // the price kept, the column given up (1-based)
  double condition_before = 0.0;
  std::vector<PriceDependency> prices_left;
  // The price held as the numeraire in place of the role's (1-based; 0: the role's own).
  std::int32_t numeraire = 0;
  bool nearly_singular() const;
};
inline constexpr std::size_t kMostDependencies = 20;
// Single-precision entries leave an exact dependency at some 1e-8 of them: a scaled condition above
// this is one (the closures the repair keeps reach 2e10 at scale 5).
inline constexpr double kMostCondition = 1e12;
inline bool NumericClosure::nearly_singular() const { return condition > kMostCondition; }
// An exogenous column of preference kNeverFreed is never offered (the numeraire). The endogenous
// columns `late` marks (empty: none) are offered after the other endogenous ones; those `after` marks
// after the others of their rank and size. With `kind` (empty,
// or each column's value-price-quantity type 'v', 'p', 'q' or 'n'), each price or value the closure
// leaves exogenous (given up, or exogenous without a role: preference 0) is exchanged for a kept
// column of another kind where one takes its dependency (take_up_prices(), numeric_closure.cpp); the
// kind kNumeraireKind marks the role's numeraire, which may then give its place to a held price (and
// where the closure leaves it free, the held price of most entries is the numeraire).
inline constexpr std::int32_t kNeverFreed = -1;
inline constexpr char kNumeraireKind = 'N';
inline constexpr double kSwapShare = 0.1;
NumericClosure numeric_closure(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& exogenous,
                               const std::vector<std::int32_t>& preference, double tolerance = 1e-3, double least = 1e-5,
                               const std::vector<char>& kind = {}, const std::vector<bool>& late = {},
                               const std::vector<bool>& early = {}, const std::vector<bool>& after = {});

// What an Equations file says about the system: variables with their component counts and
// argument sets, equation blocks with their sizes and sets, the sets' names and elements, the pattern.
struct EquationsFile {
  std::vector<std::string> variables;
  std::vector<std::int32_t> components;
  std::vector<std::vector<std::int32_t>> variable_sets;
  std::vector<std::string> equations;
  std::vector<std::int32_t> equation_rows;
  std::vector<std::vector<std::int32_t>> equation_sets;
  std::vector<std::string> set_names;
  std::vector<std::vector<std::string>> set_elements;  // empty where the file knows none
  std::vector<std::int32_t> set_sizes;                 // the run's sizes ("SSZ "), where the file gives them
  SystemPattern pattern;
  std::vector<float> values;  // the entries of the first step, in the pattern's order
};
EquationsFile read_equations_file(const std::string& path);

// A generic record of an auxiliary statement file: its equation's and its variable's numbers and the
// coefficient its entries come from (0: a constant).
struct GenericRecord {
  std::int32_t equation = 0, variable = 0, coef = 0;
};
// The generic records of an auxiliary statement file, in record order; stops with an "E-" text where
// the file does not open or ends inside a record.
std::vector<GenericRecord> read_generic_records(const std::string& axs);

// The label of row r ("E_qo1(a2,r3)") and of column c ("qo(a2,r3)") from the blocks' sets.
std::string row_label(const EquationsFile& f, std::int32_t r);
std::string column_label(const EquationsFile& f, std::int32_t c);

// The role closure of the variables on the file (held: some entry in its columns; explained: an
// equation block of its name), as component flags of the system's columns.
std::vector<bool> closure_columns(const EquationsFile& f, const std::vector<ClosureChoice>& exo);
std::vector<ClosureVariable> file_variables(const EquationsFile& f);

// The trade flows the numerical repair may offer after the other endogenous columns: of qxs(c,s,d),
// for each commodity and destination the source before the destination (the first region's, the
// last), so that where a dependency among a market's sources leaves one to hold, it is that one:
// one held export for each region, where the column order holds every destination's from the last.
std::vector<bool> late_flows(const EquationsFile& f);
// The outputs the given closure frees where it holds the others (qo of one activity in each region
// whose nests take the B form, closure.cpp): offered before the other endogenous columns.
std::vector<bool> kept_outputs(const EquationsFile& f, const std::vector<bool>& given);
// The domestic prices of the commodities whose purchases emit (pds(c,r) where the rows of the
// domestic purchases' emissions, E_xghgdA, run over c): offered after the other columns of their
// rank and size.
std::vector<bool> fuel_prices(const EquationsFile& f);

// The report of the check: the counts, then one line per unmatched row and column (at most
// `most` of each); empty lines list when the closure matches every row.
std::vector<std::string> transversal_report(const EquationsFile& f, const Matching& m, std::size_t most = 50);

// The under-determined part of a closure's maximum transversal: the endogenous columns an
// alternating path from an unmatched column reaches (column, its row, the column matched to that
// row, ...), the unmatched ones first, and the rows on the way. Each such column is one that some
// maximum transversal leaves out: the part holds more columns than rows.
struct UnderDetermined {
  std::vector<std::int32_t> columns, rows;  // 1-based, in the order reached
};
UnderDetermined under_determined(const SystemPattern& p, const Matching& m);

// Where a closure's transversal falls short, by block (Dulmage-Mendelsohn's coarse parts): the
// over-determined part, the rows that an alternating path from an unmatched row reaches with the
// endogenous columns they hold (a row more than columns for each unmatched row), and the
// under-determined part, the columns reached so from an unmatched column with their rows; two
// lines each ("over-determined: R rows on C endogenous columns; rows: E_x 3, ...", "  columns:
// ...", the blocks with most first, then by name), none for a part that is empty.
std::vector<std::string> determined_parts(const EquationsFile& f, const std::vector<bool>& exogenous, const Matching& m);

// One line per dependent row of a numeric closure: its label and the rows it depends on with their
// weights (at most `most` of them named).
std::vector<std::string> dependency_report(const EquationsFile& f, const NumericClosure& n, std::size_t most = 12);

// The prices and values a numeric closure exchanged, and one line per price it left exogenous with
// the kept columns of its combination and their weights (at most `most`, the largest first).
std::vector<std::string> price_report(const EquationsFile& f, const NumericClosure& n, std::size_t most = 8);

// What a repair changed, by variable: the columns it made exogenous and those it made endogenous,
// one line each with the counts per variable ("made exogenous: 3 columns: pds 2, ps 1").
std::vector<std::string> change_report(const EquationsFile& f, const std::vector<bool>& given, const std::vector<bool>& repaired);

// The columns of price and value variables (types 'p' and 'v' by variable, as variable_types gives
// them) a closure holds exogenous, the numeraires aside, by variable: "prices and values held besides
// the numeraire: 9 columns: pds 8, peb 1" (a shock of the numeraire alone moves none of them). The
// numeraire is column `numeraire` (1-based), or with 0 the first numeraire by role held.
std::string held_levels(const EquationsFile& f, const std::vector<bool>& exogenous, const std::vector<char>& types,
                        std::int32_t numeraire = 0);

// The same changes by kind. A column made exogenous has no entry (no nonzero value), is surplus on
// its rows (it and the columns with no entry outside its rows, endogenous in either closure,
// outnumber those rows: some of them go whatever the values), or is dependent otherwise (on the
// values, or through rows further afield); a column made endogenous is counted under its
// variable's role ("no role": a column the count fixed to square). One line per kind ("made
// exogenous, no entry: 2 columns: a 2"); the three kinds of the columns made exogenous always, the
// roles only where some column was freed.
std::vector<std::string> change_kinds(const EquationsFile& f, const std::vector<bool>& given, const std::vector<bool>& repaired);

// The closure that a Command file written by fensyn states: its "exogenous NAME ;" and
// "exogenous NAME LIST ;" statements (LIST: component numbers and ranges M-N, separated by commas),
// as component flags of the file's columns. Other statements are passed over.
std::vector<bool> command_file_closure(const EquationsFile& f, const std::string& cmf);

// The value-price-quantity type of each of the file's variables from the auxiliary table's VCNM
// and VCVT ('n' for a name the table lacks); empty where there is no such table.
std::vector<char> variable_types(const std::filesystem::path& axt, const EquationsFile& f);

// fensyn --check-closure EQFILE [CMF]: reads the Equations file of a run on the synthetic database,
// takes the closure of the Command file (without one, the closure by roles of the file's
// variables) and prints the report; 0 when every row and column is matched, 1 otherwise or after
// an "E-" line.
int check_closure(const std::string& eqfile, const std::string& cmf, std::ostream& out, std::ostream& err);

// fensyn --repair-closure EQFILE CMF: the closure of the Command file repaired over the Equations
// file's pattern (columns preferred by role: no role, slacks, preferences, technology, taxes,
// endowments, then population and the shocked variables; the numeraire last of all, and never by the
// numerical pass), written back into the
// Command file in place of its "exogenous" statements, and the report of the repaired closure; 1
// also where rows depend on the others (numerically), which no closure mends.
// With one_numeraire (--one-numeraire) the prices and values it would leave exogenous are exchanged
// for other columns wherever one takes their dependency (numeric_closure()'s kinds, read from the
// fenmor.axt beside the Command file), so that a shock of the numeraire alone is nominal.
// Each entry of hold (--hold NAME or NAME:LIST, LIST the components as an exogenous statement lists
// them, "7,16-17") is exogenous whatever the closure and the passes (freed as the numeraire is):
// the closure a modeller chooses, repaired around it.
int repair_command_file(const std::string& eqfile, const std::string& cmf, std::ostream& out, std::ostream& err,
                        bool one_numeraire = false, const std::vector<std::string>& hold = {});
// Why the Equations file cannot be of the model in the auxiliary table axt (fenmor.axt's headers): a
// set whose elements the table lists with other elements or another size there, or a variable or
// equation the table lacks or gives other sets; empty where nothing differs.
std::string model_mismatch(const EquationsFile& f, const std::vector<axgen::Header>& axt);

// The columns that hold names, flagged (held_columns(f, {"v272", "qxs:7,31"})); a name the file lacks or a
// component outside the variable is an "E-" fault. A column named twice (by two options, or twice in one)
// is held once.
std::vector<bool> held_columns(const EquationsFile& f, const std::vector<std::string>& hold);

}  // namespace fensyn
