// The left-hand side read from a saved file, and the program's report.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "lu/matrix_market.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

Matrix read_matrix_market(const std::string& path) {
  matrix_market::Coordinate c;
  const std::string fault = matrix_market::read(path, c);
  if (!fault.empty()) throw Error(fault);
  std::vector<Entry> entries;
  entries.reserve(c.entries.size());
  for (const matrix_market::Entry& e : c.entries) entries.push_back({e.row - 1, e.col - 1, e.value});
  return from_entries(c.rows, c.cols, std::move(entries));
}

Matrix read_equations_file(const std::string& eqfile, const std::string& cmf) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eqfile);
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, cmf);
  const fensyn::SystemPattern& p = f.pattern;
  if (f.values.size() != p.rowind.size()) throw Error("E-\"" + eqfile + "\" holds no values of its entries");
  std::vector<Entry> entries;
  std::int32_t column = 0;
  for (std::int32_t j = 1; j <= p.columns(); ++j) {
    if (exogenous[static_cast<std::size_t>(j - 1)]) continue;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      entries.push_back({p.rowind[static_cast<std::size_t>(e - 1)] - 1, column,
                         static_cast<double>(f.values[static_cast<std::size_t>(e - 1)])});
    ++column;
  }
  return from_entries(p.rows, column, std::move(entries));
}

std::string Labels::row(std::int32_t i) const {
  return static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : "row " + std::to_string(i + 1);
}

std::string Labels::column(std::int32_t j) const {
  return static_cast<std::size_t>(j) < columns.size() ? columns[static_cast<std::size_t>(j)]
                                                      : "column " + std::to_string(j + 1);
}

Labels equations_file_labels(const std::string& eqfile, const std::string& cmf) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eqfile);
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, cmf);
  Labels l;
  for (std::int32_t r = 1; r <= f.pattern.rows; ++r) l.rows.push_back(fensyn::row_label(f, r));
  for (std::int32_t j = 1; j <= f.pattern.columns(); ++j)
    if (!exogenous[static_cast<std::size_t>(j - 1)]) l.columns.push_back(fensyn::column_label(f, j));
  return l;
}

void print_rows(const Matrix& a, const Labels& labels, const std::string& start, std::ostream& out) {
  std::vector<std::vector<std::pair<std::int32_t, double>>> rows(static_cast<std::size_t>(a.n));
  std::vector<bool> wanted(static_cast<std::size_t>(a.n));
  for (std::int32_t i = 0; i < a.n; ++i) wanted[static_cast<std::size_t>(i)] = labels.row(i).rfind(start, 0) == 0;
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e)
      if (wanted[static_cast<std::size_t>(a.row[e])]) rows[static_cast<std::size_t>(a.row[e])].push_back({j, a.value[e]});
  for (std::int32_t i = 0; i < a.n; ++i) {
    if (!wanted[static_cast<std::size_t>(i)]) continue;
    out << labels.row(i) << ":";
    for (const auto& [j, v] : rows[static_cast<std::size_t>(i)]) {
      char text[32];
      std::snprintf(text, sizeof text, "%.6g", v);
      out << " " << labels.column(j) << " " << text;
    }
    out << "\n";
  }
}

namespace {

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", v);
  return text;
}

// A Matrix Market file starts with its banner; anything else is taken for an Equations file.
bool is_matrix_market(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[14] = {};
  in.read(head, sizeof head);
  return in.gcount() == sizeof head && std::string(head, sizeof head) == "%%MatrixMarket";
}

}  // namespace

namespace {

// The tolerance of --compare: within single precision of the row's largest entry.
constexpr double kCompareTolerance = 1e-6;

// lhscond [--equilibrate] --compare LOG1 N1 LOG2 N2 [EQFILE CMF] (args from --compare on).
void run_compare(const std::vector<std::string>& args, Scale how, std::ostream& out) {
  if (args.size() != 5 && args.size() != 7)
    throw Error("E-Usage: lhscond [--equilibrate] --compare LOG1 N1 LOG2 N2 [EQFILE CMF]");
  const auto pick = [](const std::string& log, const std::string& n) {
    const std::vector<Matrix> printed = read_printed_lhs(log);
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1 ||
        static_cast<std::size_t>(std::stoi(n)) > printed.size())
      throw Error("E-\"" + log + "\" prints " + std::to_string(printed.size()) + " left-hand sides, not one numbered \"" + n + "\"");
    return printed[static_cast<std::size_t>(std::stoi(n)) - 1];
  };
  const Matrix a = pick(args[1], args[2]), b = pick(args[3], args[4]);
  const Labels labels = args.size() == 7 ? equations_file_labels(args[5], args[6]) : Labels{};
  if (args.size() == 7 && (labels.rows.size() != static_cast<std::size_t>(a.n) || labels.columns.size() != static_cast<std::size_t>(a.n)))
    throw Error("E-\"" + args[5] + "\" under its closure has " + std::to_string(labels.rows.size()) + " rows and " +
                std::to_string(labels.columns.size()) + " endogenous columns, the left-hand sides " + std::to_string(a.n));
  if (args.size() == 7) {
    FirstPass first = first_pass_coefficients(LHSCOND_SOURCE_DIR);
    // The generic records' coefficients from the auxiliary statement file beside the Command file.
    add_generic_records(first,
                        fensyn::read_generic_records((std::filesystem::path(args[6]).parent_path() / "fenmor.axs").string()),
                        fensyn::read_equations_file(args[5]));
    print_difference(compare(a, b, labels, kCompareTolerance, how), kCompareTolerance, out, &first, how);
  } else {
    print_difference(compare(a, b, labels, kCompareTolerance, how), kCompareTolerance, out, nullptr, how);
  }
}

}  // namespace

namespace {

// A number that takes the whole of text; nullopt where text is empty, not a number or has more after it.
std::optional<double> whole_number(const std::string& text) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used == 0 || used != text.size()) return std::nullopt;
  return value;
}

int run_work(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  try {
    std::vector<std::string> args = given;
    // --equilibrate: every row's and column's largest entry 1, in place of the single pass of rows,
    // then columns (before --compare, whose words after it are its files and numbers).
    bool equilibrated = args.size() >= 2 && args[0] == "--equilibrate" && args[1] == "--compare";
    if (equilibrated) args.erase(args.begin());
    if (!args.empty() && args[0] == "--compare") {
      run_compare(args, equilibrated ? Scale::equilibrated : Scale::one_pass, out);
      return 0;
    }
    std::int32_t vectors = 0, worst = 0, block = kDefaultBlock;
    std::string rows_wanted;
    bool rows_asked = false, exact = false, bound = false;
    // --shift EQUATION FROM TO SHARE, in the order given: the what-ifs made on the matrix before its figures.
    struct Shift {
      std::string equation, from, to;
      double share;
    };
    std::vector<Shift> shifts;
    // --over LINE (with --exact): the columns of the inverse that alone put the condition above LINE.
    double line = 0;
    // --column ROW (with --worst K): the inverse's column at each row so named, as --worst prints its largest.
    std::vector<std::string> columns_wanted;
    const auto count = [&](const char* what) {
      if (args.size() < 2 || args[1].empty() || args[1].find_first_not_of("0123456789") != std::string::npos ||
          args[1].size() > 4 || std::stoi(args[1]) < 1)
        throw Error("E-" + args[0] + " takes the number of " + what + ", 1 to 9999");
      return std::stoi(args[1]);
    };
    while (!args.empty() && (args[0] == "--vectors" || args[0] == "--worst" || args[0] == "--rows" ||
                             args[0] == "--block" || args[0] == "--exact" || args[0] == "--bound" ||
                             args[0] == "--equilibrate" || args[0] == "--shift" || args[0] == "--over" ||
                             args[0] == "--column")) {
      if (args[0] == "--column") {
        if (args.size() < 2 || args[1].empty()) throw Error("E---column takes a row's label, such as E_pds3(c3,r4)");
        columns_wanted.push_back(args[1]);
        args.erase(args.begin(), args.begin() + 2);
        continue;
      }
      if (args[0] == "--over") {
        const std::optional<double> given_line = args.size() >= 2 ? whole_number(args[1]) : std::nullopt;
        if (!given_line || !(*given_line > 0) || !std::isfinite(*given_line))
          throw Error("E---over takes the condition's line, a number above 0");
        line = *given_line;
        args.erase(args.begin(), args.begin() + 2);
        continue;
      }
      if (args[0] == "--shift") {
        if (args.size() < 5) throw Error("E---shift takes an equation, two variables and a share (0 to 1)");
        const std::string& share = args[4];
        const std::optional<double> value = whole_number(share);
        if (!value || !(*value >= 0 && *value <= 1)) throw Error("E---shift takes a share from 0 to 1, not \"" + share + "\"");
        shifts.push_back({args[1], args[2], args[3], *value});
        args.erase(args.begin(), args.begin() + 5);
        continue;
      }
      if (args[0] == "--exact" || args[0] == "--bound" || args[0] == "--equilibrate") {
        (args[0] == "--exact" ? exact : args[0] == "--bound" ? bound : equilibrated) = true;
        args.erase(args.begin());
        continue;
      }
      if (args[0] == "--block") {
        block = count("test columns");
      } else if (args[0] == "--vectors") {
        vectors = count("singular values");
      } else if (args[0] == "--worst") {
        worst = count("components");
      } else {
        if (args.size() < 2) throw Error("E---rows takes the start of the rows' labels");
        rows_wanted = args[1];
        rows_asked = true;
      }
      args.erase(args.begin(), args.begin() + 2);
    }
    const Scale how = equilibrated ? Scale::equilibrated : Scale::one_pass;
    const std::string usage =
        "E-Usage: lhscond [--equilibrate] [--block T] [--exact [--over LINE]] [--vectors K] [--worst K] [--rows LABEL] "
        "FILE.mtx | "
        "lhscond [--equilibrate] [--block T] [--exact [--over LINE]] [--bound] [--vectors K] [--worst K] [--rows LABEL] "
        "[--shift EQUATION FROM TO SHARE ...] [--column ROW ...] EQFILE CMF | "
        "lhscond [--equilibrate] --compare LOG1 N1 LOG2 N2 [EQFILE CMF]";
    // Every column's 1-norm comes from every column solved.
    if (line > 0 && !exact) throw Error("E---over needs --exact: it counts every column of the inverse");
    if (!columns_wanted.empty() && worst == 0) throw Error("E---column needs --worst K: the components it prints");
    // An option not known (or given after the files) is not a file name.
    for (const std::string& word : args)
      if (word.starts_with("--")) throw Error(usage);
    Matrix a;
    Labels labels;
    std::error_code ec;
    if (args.size() == 1 && !std::filesystem::exists(args[0], ec)) {
      throw Error("E-Unable to open \"" + args[0] + "\"");
    } else if (args.size() == 1 && !std::filesystem::is_regular_file(args[0], ec)) {
      // A folder or a device (/dev/null) opens, but holds no matrix.
      throw Error("E-\"" + args[0] + "\" is not a regular file");
    } else if (args.size() == 1 && is_matrix_market(args[0])) {
      // The directions come from the variables' types, which a Matrix Market file lacks.
      if (bound) throw Error("E---bound needs an Equations file and its Command file, beside it the auxiliary table fenmor.axt");
      if (!shifts.empty()) throw Error("E---shift needs an Equations file and its Command file: it finds rows and columns by their names");
      a = read_matrix_market(args[0]);
    } else if (args.size() == 2) {
      a = read_equations_file(args[0], args[1]);
      if (vectors > 0 || worst > 0 || rows_asked || exact || !shifts.empty() || line > 0) labels = equations_file_labels(args[0], args[1]);
      // --bound reads its closures from the file itself: its figures would not be the shifted matrix's.
      if (bound && !shifts.empty()) throw Error("E---shift and --bound cannot be given together");
      for (const Shift& w : shifts)
        out << "shifted " << w.share << " of " << w.from << "'s entries onto " << w.to << "'s in "
            << shift_weight(a, labels, w.equation, w.from, w.to, w.share) << " rows of " << w.equation << "\n";
    } else if (args.size() == 1) {
      throw Error("E-\"" + args[0] + "\" is not a Matrix Market file (an Equations file needs its Command file too)");
    } else {
      throw Error(usage);
    }
    // The program's LU refuses an Equations file's left-hand side with repeated entries ("After call
    // to ma48a, INFO(1) = 1"); here they are added up, as a Matrix Market file's are, and named.
    if (a.repeated > 0) {
      if (args.size() == 2 && labels.rows.empty()) labels = equations_file_labels(args[0], args[1]);
      out << "repeated entries " << a.repeated << ", added up (the first at " << labels.row(a.repeated_row) << ", "
          << labels.column(a.repeated_col) << ")\n";
    }
    // A matrix of no rows has no condition: its figures (0, a smallest pivot "inf") read as a result.
    if (a.n == 0) throw Error("E-The left-hand side has no rows: there is no condition to estimate");
    if (rows_asked) print_rows(a, labels, rows_wanted, out);
    Matrix scaled_matrix = vectors > 0 || worst > 0 ? a : Matrix{};
    const Report r = condition_report(std::move(a), block, exact, how);
    const std::string scaled = scaling_words(how);
    out << "rows " << r.rows << "\n";
    out << "entries " << r.entries << "\n";
    if (how == Scale::equilibrated)
      out << "equilibrated in " << r.sweeps << (r.sweeps == 1 ? " sweep" : " sweeps")
          << ", every row's and column's largest magnitude within "
          << figure(r.scaling_off) << " of 1\n";
    out << "1-norm (" << scaled << ") " << figure(r.scaled_norm) << "\n";
    out << "1-norm of the inverse, estimate " << figure(r.scaled_inverse_norm) << "\n";
    out << "condition estimate (1-norm, " << scaled << ") " << figure(r.scaled_condition) << "\n";
    out << "condition estimate (1-norm, as given) " << figure(r.condition) << "\n";
    out << "LU entries " << r.factor_entries << ", smallest pivot " << figure(r.smallest_pivot) << "\n";
    if (exact) {
      out << "1-norm of the inverse, every column solved " << figure(r.exact_scaled_inverse_norm);
      if (r.exact_worst_row >= 0) out << " (at " << labels.row(r.exact_worst_row) << ")";
      out << "\ncondition (1-norm, " << scaled << ", every column solved) " << figure(r.exact_scaled_condition)
          << "\ncondition (1-norm, as given, every column solved) " << figure(r.exact_condition) << "\n";
      if (line > 0) print_columns_over(r.exact_column_norms, r.scaled_norm, line, labels, out, how);
    }
    // The variables' types from the auxiliary table beside the Command file, as the repair reads them.
    if (bound)
      print_homogeneity_bounds(args[0], args[1], (std::filesystem::path(args[1]).parent_path() / "fenmor.axt").string(), out,
                               how);
    if (vectors > 0 || worst > 0) {
      scale(scaled_matrix, how);
      const Solver solver(scaled_matrix);
      if (vectors > 0) print_singular_pairs(smallest_singular_pairs(scaled_matrix, solver, vectors), labels, 12, out, how);
      if (worst > 0) print_matrix_column(scaled_matrix, labels, static_cast<std::size_t>(worst), out, how);
      // With every column solved, the largest column is the one they found, not the estimate's.
      const std::int32_t row = exact && r.exact_worst_row >= 0 ? r.exact_worst_row : r.worst_row;
      if (worst > 0 && row >= 0)
        print_inverse_column(scaled_matrix, solver, row, labels, static_cast<std::size_t>(worst), out, how);
      for (const std::string& wanted : columns_wanted) {
        std::int32_t at = -1;
        for (std::int32_t i = 0; i < scaled_matrix.n && at < 0; ++i)
          if (labels.row(i) == wanted) at = i;
        if (at < 0) throw Error("E---column: no row " + wanted + " in the left-hand side");
        print_inverse_column(scaled_matrix, solver, at, labels, static_cast<std::size_t>(worst), out, how,
                             "column of the inverse");
      }
    }
    return 0;
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "E-Not enough memory for the factors of the left-hand side\n";
    return 1;
  }
}

}  // namespace

int run(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  return fensyn::run_reporting("lhscond", out, err, [&] { return run_work(given, out, err); });
}

}  // namespace lhscond
