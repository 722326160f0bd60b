// The coverage report: the compiled routines' places from the model's own tables, their entries
// from the run's Equations file, the generic records from the auxiliary statement file, the read
// coefficients from the data files.
#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "tools/fencov/fencov.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/fensyn/values.hpp"

namespace fencov {

namespace {

using fensyn::Error;

// Only blanks at the end go: a leading blank stays, and a string of blanks becomes empty.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The header of a coefficient's first READ in fensyn's data files: C and its number, in base 36 from
// coefficient 1000 on.
std::string first_read_header(std::int32_t c) {
  // Coefficient 7 gives "C007" and 999 gives "C999"; at 1000 the three digits run out. The result
  // is used as the exact key into the data files' headers, so the padding matters.
  if (c >= 1000) return fensyn::base36_header('C', c);
  char b[16];
  std::snprintf(b, sizeof b, "C%03d", c);
  return b;
}

// Pads to five digits, so that 42 gives "s00042".
std::string routine_name(std::int32_t n) {
  char b[16];
  std::snprintf(b, sizeof b, "s%05d", n);
  return b;
}

}  // namespace

// Builds the places from the compiled tables, checks them against the Equations file, counts the
// rows they reach, then looks up the coefficients they read, and last derives the unreached list
// from those counts. A file that does not fit throws an Error, so no partial report is returned.
Report coverage(const std::string& eqfile, const std::string& aux, const std::string& data_dir) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eqfile);
  const fensyn::SystemPattern& p = f.pattern;
  // Without values a stored zero could not be told from a nonzero entry, and the count of rows
  // taken rests on that difference.
  if (f.values.size() != p.rowind.size()) throw Error("E-\"" + eqfile + "\" holds no values of its entries");
  // The Equations file must be of the run's model and database: the auxiliary table lists the sets whose
  // size the data cannot change, and one of another scale would be counted against the wrong data.
  const std::vector<axgen::Header> axt = fensyn::read_har(aux + ".axt");
  if (const std::string d = fensyn::model_mismatch(f, axt); !d.empty())
    throw Error("E-The Equations file \"" + eqfile + "\" is not of the run in \"" + data_dir + "\" (its model, " + aux +
                ".axt, differs): " + d);
  Report r;

  // The rows of each equation and the equation of each row; the first column of each variable.
  std::vector<std::int64_t> first_row(f.equations.size() + 1, 0), first_col(f.variables.size() + 1, 0);
  for (std::size_t e = 0; e < f.equations.size(); ++e) {
    // Running totals: equations of 3, 0 and 2 rows give 0, 3, 3, 5. Equation e, counted from 0,
    // owns rows first_row[e] up to but not including first_row[e + 1], so an equation without rows
    // has an empty range.
    first_row[e + 1] = first_row[e] + f.equation_rows[e];
    r.equations.push_back({trimmed(f.equations[e]), f.equation_rows[e]});
  }
  for (std::size_t v = 0; v < f.variables.size(); ++v) first_col[v + 1] = first_col[v] + f.components[v];
  // The loop that fills eq_of_row writes through these ranges into a vector of p.rows elements, so
  // a larger sum would write past its end.
  if (first_row.back() != p.rows) throw Error("E-\"" + eqfile + "\" has equation sizes that do not add up to its rows");

  // The compiled routines by equation and variable, in the groups' order.
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> at;
  for (const equation_group::Equation* e : fensyn::built_equations())
    for (const submatrix_frame::Submatrix* s : e->places) {
      if (!s) continue;
      const auto key = std::make_pair(s->eqno, s->vcno);
      // The map holds an index and not a pointer, because r.places grows in this loop and may move
      // its elements.
      if (!at.count(key)) {
        at[key] = r.places.size();
        Place pl;
        pl.equation = std::string(s->equation);
        pl.eqno = s->eqno;
        pl.vcno = s->vcno;
        r.places.push_back(pl);
      }
      Place& pl = r.places[at[key]];
      pl.routines.push_back(s->number);
      // A routine without a body whose constant is 0 gives its entry only when zeros are kept.
      if (pl.routines.size() == 1) pl.constant_zero = true;
      // A running "and" over the place's routines: one routine with a body or a nonzero constant
      // makes it false for good.
      pl.constant_zero = pl.constant_zero && s->body == nullptr && s->constant == 0.0F;
      for (std::int32_t c : s->coefs)
        if (c > 0 && std::find(pl.coefs.begin(), pl.coefs.end(), c) == pl.coefs.end()) pl.coefs.push_back(c);
    }
  std::set<std::pair<std::int32_t, std::int32_t>> generic;  // (equation, variable) of each generic record
  for (const fensyn::GenericRecord& g : fensyn::read_generic_records(aux + ".axs")) generic.insert({g.equation, g.variable});
  // The set has merged repeated records, so this counts distinct (equation, variable) pairs.
  r.generic_records = static_cast<std::int64_t>(generic.size());
  for (Place& pl : r.places) {
    // The numbers come from the compiled tables and index the file's vectors as number - 1, here
    // and in the row count below, so they must be in range first.
    if (pl.eqno < 1 || pl.eqno > static_cast<std::int32_t>(f.equations.size()) || pl.vcno < 1 ||
        pl.vcno > static_cast<std::int32_t>(f.variables.size()))
      throw Error("E-\"" + eqfile + "\" lacks equation " + std::to_string(pl.eqno) + " or variable " +
                  std::to_string(pl.vcno) + " of routine " + routine_name(pl.routines.front()));
    // Equal numbers are not enough: if the name differs, another equation's rows would be counted
    // for this routine. Only the file's name is trimmed, so the compiled one must carry no
    // trailing blanks.
    if (trimmed(f.equations[static_cast<std::size_t>(pl.eqno - 1)]) != pl.equation)
      throw Error("E-Equation " + std::to_string(pl.eqno) + " of \"" + eqfile + "\" is not " + pl.equation);
    pl.variable = trimmed(f.variables[static_cast<std::size_t>(pl.vcno - 1)]);
    pl.rows = f.equation_rows[static_cast<std::size_t>(pl.eqno - 1)];
    pl.with_generic = generic.count({pl.eqno, pl.vcno}) > 0;
  }

  // The rows of each place's equation that hold a nonzero entry in its variable's columns.
  std::vector<std::int32_t> eq_of_row(static_cast<std::size_t>(p.rows), 0);
  for (std::size_t e = 0; e < f.equations.size(); ++e)
    for (std::int64_t k = first_row[e]; k < first_row[e + 1]; ++k) eq_of_row[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(e) + 1;
  for (Place& pl : r.places) {
    // One flag per row of the equation, so that a row with nonzero entries in several of the
    // variable's columns counts once.
    std::vector<char> takes(static_cast<std::size_t>(pl.rows), 0);
    const std::int64_t r0 = first_row[static_cast<std::size_t>(pl.eqno - 1)];
    for (std::int64_t c = first_col[static_cast<std::size_t>(pl.vcno - 1)]; c < first_col[static_cast<std::size_t>(pl.vcno)]; ++c)
      for (std::int32_t e = p.colptr[static_cast<std::size_t>(c)]; e < p.colptr[static_cast<std::size_t>(c + 1)]; ++e) {
        // The pattern's column pointers, entry positions and row numbers count from 1, hence the -
        // 1 at each use. A column whose pointers are 1 and 4 holds entries 1 to 3, found at
        // rowind[0] to rowind[2].
        const std::int32_t row = p.rowind[static_cast<std::size_t>(e - 1)];
        if (row < 1 || row > p.rows) throw Error("E-\"" + eqfile + "\" has a row number outside its rows");
        // A variable's columns also hold entries of other equations, so the row's owner is tested
        // first; that also keeps the flag's index in range. With r0 = 3, row 5 sets flag 1, the
        // equation's second row.
        if (eq_of_row[static_cast<std::size_t>(row - 1)] == pl.eqno && f.values[static_cast<std::size_t>(e - 1)] != 0.0F)
          takes[static_cast<std::size_t>(row - 1 - r0)] = 1;
      }
    pl.taking = std::count(takes.begin(), takes.end(), 1);
  }

  // The read elasticities, shares and switches that the routines read, from the data files.
  std::vector<std::string> names;
  for (const axgen::Header& h : axt)
    if (trimmed(h.name) == "CSNM") names = h.strings;
  std::map<std::string, axgen::Header> data;
  // emplace leaves an existing key alone, so a header that both files hold is taken from base.har.
  for (const char* file : {"base.har", "switch.har"})
    for (axgen::Header& h : fensyn::read_har(data_dir + "/" + file)) data.emplace(h.name, std::move(h));
  std::map<std::int32_t, std::size_t> coef_at;
  for (const Place& pl : r.places)
    for (std::int32_t c : pl.coefs) {
      fensyn::Measure m;
      try {
        m = fensyn::measure_of(c);
      } catch (const Error&) {
        continue;  // computed by the formulas, not read
      }
      if (m != fensyn::Measure::elasticity && m != fensyn::Measure::share && m != fensyn::Measure::indicator) continue;
      // A coefficient gets its record at the first place that reads it; later places only add
      // their routines to it.
      if (!coef_at.count(c)) {
        Coefficient k;
        k.number = c;
        // Also the error raised when the .axt file has no CSNM header, since names is then empty.
        if (c > static_cast<std::int32_t>(names.size()))
          throw Error("E-\"" + aux + ".axt\" names no coefficient " + std::to_string(c));
        k.name = trimmed(names[static_cast<std::size_t>(c - 1)]);
        k.measure = std::string(fensyn::measure_name(m));
        const auto h = data.find(first_read_header(c));
        if (h == data.end())
          throw Error("E-The data files of \"" + data_dir + "\" do not hold " + k.name + " (header " +
                      first_read_header(c) + ")");
        k.elements = static_cast<std::int64_t>(h->second.reals.size() + h->second.ints.size());
        k.nonzero = std::count_if(h->second.reals.begin(), h->second.reals.end(), [](float v) { return v != 0.0F; }) +
                    std::count_if(h->second.ints.begin(), h->second.ints.end(), [](std::int32_t v) { return v != 0; });
        // The index must be taken before the push_back, while the size still equals the new
        // element's position.
        coef_at[c] = r.coefficients.size();
        r.coefficients.push_back(k);
      }
      Coefficient& k = r.coefficients[coef_at[c]];
      // The coefficients are kept per place, not per routine, so each routine of the place is
      // entered here.
      for (std::int32_t s : pl.routines)
        if (std::find(k.routines.begin(), k.routines.end(), s) == k.routines.end()) k.routines.push_back(s);
    }

  // What is never reached; an equation without rows with the sets of its that are empty.
  std::vector<std::int32_t> set_sizes;
  // If there is no SSZ header the sizes stay empty, and an equation without rows is then listed
  // without its sets.
  for (const axgen::Header& h : fensyn::read_har(eqfile))
    if (trimmed(h.name) == "SSZ") set_sizes = h.ints;
  // Each name is preceded by a blank, so the result can follow "empty:" directly; an empty result
  // means that no empty set was found.
  const auto empty_sets = [&](std::int32_t eqno) {
    std::string text;
    for (std::int32_t set : f.equation_sets[static_cast<std::size_t>(eqno - 1)])
      if (set >= 1 && static_cast<std::size_t>(set) <= set_sizes.size() && set_sizes[static_cast<std::size_t>(set - 1)] == 0 &&
          static_cast<std::size_t>(set) <= f.set_names.size())
        text += " " + trimmed(f.set_names[static_cast<std::size_t>(set - 1)]);
    return text;
  };
  std::set<std::string> listed;
  for (const Place& pl : r.places) {
    if (pl.rows == 0) {
      // Several places can share one equation; the insert succeeds only for the first, so the
      // equation is listed once.
      if (listed.insert(pl.equation).second) {
        const std::string sets = empty_sets(pl.eqno);
        r.unreached.push_back("equation " + pl.equation);
        r.details.push_back(sets.empty() ? "" : "empty:" + sets);
      }
    } else if (pl.taking == 0 && !pl.constant_zero) {
      std::string key = "routine";
      for (std::int32_t s : pl.routines) key += " " + routine_name(s);
      // unreached and details run in parallel: each entry here needs exactly one in details, even
      // an empty one, because print() reads both by the same index.
      r.unreached.push_back(key + " " + pl.equation + " " + pl.variable);
      std::string reads;
      for (std::int32_t c : pl.coefs)
        if (c >= 1 && c <= static_cast<std::int32_t>(names.size())) reads += " " + trimmed(names[static_cast<std::size_t>(c - 1)]);
      r.details.push_back(reads.empty() ? "" : "reads" + reads);
    }
  }
  // A coefficient with no elements at all also has a nonzero count of 0 and is listed.
  for (const Coefficient& k : r.coefficients)
    if (k.nonzero == 0) r.unreached.push_back("coefficient " + k.name), r.details.push_back("");
  return r;
}

void print(const Report& r, std::ostream& out) {
  out << "generic records " << r.generic_records << "\n";
  out << "equations (rows):\n";
  for (const auto& [name, rows] : r.equations) out << "  " << name << " " << rows << "\n";
  out << "compiled routines (equation variable: rows that take a nonzero entry, rows that do not):\n";
  for (const Place& pl : r.places) {
    out << " ";
    for (std::int32_t s : pl.routines) out << " " << routine_name(s);
    out << " " << pl.equation << " " << pl.variable << ": " << pl.taking << " take, " << pl.not_taking() << " do not";
    if (pl.with_generic) out << " (a generic record on the same variable)";
    if (pl.constant_zero) out << " (the constant 0, kept only with kzc)";
    out << "\n";
  }
  out << "read elasticities, shares and switches the routines read (nonzero of elements):\n";
  for (const Coefficient& k : r.coefficients)
    out << "  " << k.name << " (" << k.measure << ") " << k.nonzero << " of " << k.elements << "\n";
  out << "unreached:\n";
  for (std::size_t k = 0; k < r.unreached.size(); ++k)
    out << "  " << r.unreached[k] << (r.details[k].empty() ? "" : " (" + r.details[k] + ")") << "\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string eqfile, dir;
  // A second directory, an unknown option or a final --equations without its value reaches the
  // last branch, which clears dir and ends the loop, so that the usage line follows.
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--equations" && k + 1 < args.size()) eqfile = args[++k];
    else if (dir.empty() && args[k].rfind("--", 0) != 0) dir = args[k];
    else dir.clear(), k = args.size();
  }
  if (dir.empty()) {
    err << "E-Usage: fencov [--equations EQFILE] RUNDIR\n";
    return 1;
  }
  // Set after the loop, so that --equations may stand before or after RUNDIR.
  if (eqfile.empty()) eqfile = dir + "/syn.eq4";
  // coverage() finishes before print() starts, so an Error from it leaves its message on err and
  // none of the report on out.
  return fensyn::run_reporting("fencov", out, err, [&] {
    try {
      print(coverage(eqfile, dir + "/fenmor", dir), out);
      return 0;
    } catch (const std::exception& e) {
      err << e.what() << "\n";
      return 1;
    }
  });
}

}  // namespace fencov
