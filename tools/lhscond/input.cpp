// The left-hand side read from a saved file, and the program's report.
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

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

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    Matrix a;
    if (args.size() == 1 && is_matrix_market(args[0])) {
      a = read_matrix_market(args[0]);
    } else if (args.size() == 2) {
      a = read_equations_file(args[0], args[1]);
    } else if (args.size() == 1) {
      throw Error("E-\"" + args[0] + "\" is not a Matrix Market file (an Equations file needs its Command file too)");
    } else {
      throw Error("E-Usage: lhscond FILE.mtx | lhscond EQFILE CMF");
    }
    const Report r = condition_report(std::move(a));
    out << "rows " << r.rows << "\n";
    out << "entries " << r.entries << "\n";
    out << "1-norm (rows and columns scaled) " << figure(r.scaled_norm) << "\n";
    out << "1-norm of the inverse, estimate " << figure(r.scaled_inverse_norm) << "\n";
    out << "condition estimate (1-norm, rows and columns scaled) " << figure(r.scaled_condition) << "\n";
    out << "condition estimate (1-norm, as given) " << figure(r.condition) << "\n";
    out << "LU entries " << r.factor_entries << ", smallest pivot " << figure(r.smallest_pivot) << "\n";
    return 0;
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "E-Not enough memory for the factors of the left-hand side\n";
    return 1;
  }
}

}  // namespace lhscond
