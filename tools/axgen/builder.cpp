// Derives from a model every count and table of the auxiliary files, so that they agree with one another.
#include <algorithm>
#include <cstdlib>

#include "tools/axgen/axgen.hpp"
#include "tools/axgen/tokens.hpp"

namespace axgen {

namespace {

std::string yn(bool b) { return b ? "y" : "n"; }

// The subset a subset statement makes: its number, held as text.
std::int32_t subset_no(const Statement& s) {
  char* end = nullptr;
  const long v = std::strtol(s.object.c_str(), &end, 10);
  return s.object.empty() || *end != '\0' || v < 1 || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
}

class Builder {
 public:
  explicit Builder(const Model& m) : m_(m) {}
  Files run();

 private:
  const Model& m_;
  Files f_;

  std::int32_t set_no(const std::string& n) const { return number_of(m_.sets, n); }
  std::int32_t coef_no(const std::string& n) const { return number_of(m_.coefs, n); }
  std::int32_t file_no(const std::string& n) const { return number_of(m_.files, n); }
  std::int32_t var_no(const std::string& n) const { return number_of(m_.vars, n); }
  const VarDecl& var(const std::string& n) const { return m_.vars[static_cast<std::size_t>(var_no(n) - 1)]; }
  // Number of variable v (1-based) among the variables of status st.
  std::int32_t status_no(std::int32_t v, char st) const {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= v; ++i)
      if (m_.vars[static_cast<std::size_t>(i - 1)].status == st) ++k;
    return k;
  }
  static bool is_product(const SetDecl& s) { return s.expr.size() == 3 && s.expr[1] == "x"; }
  // The subset of a condition set in its big set: the one a set formula writes the membership of.
  std::int32_t condition_subset(const SetDecl& s) const {
    for (std::size_t k = 0; k < m_.subsets.size(); ++k)
      if (m_.subsets[k].small == s.name && m_.subsets[k].big == s.condition) return static_cast<std::int32_t>(k + 1);
    return 0;
  }
  bool is_condition_subset(const SubsetDecl& d) const {
    const std::int32_t a = set_no(d.small);
    return a > 0 && m_.sets[static_cast<std::size_t>(a - 1)].condition == d.big;
  }
  static bool is_coef_formula(const Statement& s) { return s.kind == "fm" && s.formula == 'c'; }
  // The sets of a block's indices: the equation's, then the block's extra ones.
  static std::vector<std::string> block_sets(const EquationDecl& e, const Term& t) {
    std::vector<std::string> out = e.args;
    out.insert(out.end(), t.extra_sets.begin(), t.extra_sets.end());
    return out;
  }
  // The index of each of n arguments: as given, or 1, 2, ... in order.
  static std::vector<std::int32_t> positions(const std::vector<std::int32_t>& given, std::size_t n) {
    if (!given.empty()) return given;
    std::vector<std::int32_t> out;
    for (std::size_t j = 0; j < n; ++j) out.push_back(static_cast<std::int32_t>(j + 1));
    return out;
  }
  std::int32_t index_no(const std::string& n) const {
    return static_cast<std::int32_t>(std::find(index_names_.begin(), index_names_.end(), n) - index_names_.begin()) + 1;
  }
  // A - B where B has neither listed elements nor a way to get names at run time.
  bool is_unknown_complement(const SetDecl& s) const {
    if (s.expr.size() != 3 || s.expr[1] != "-") return false;
    const std::int32_t a = set_no(s.expr[0]), b = set_no(s.expr[2]);
    if (a < 1 || b < 1) return false;
    auto unknown = [](const SetDecl& d) { return !d.listed && d.read_file.empty() && d.expr.empty(); };
    return unknown(m_.sets[static_cast<std::size_t>(b - 1)]) && !unknown(m_.sets[static_cast<std::size_t>(a - 1)]);
  }

  void ints(const std::string& name, std::vector<std::int32_t> v, const std::string& lname, std::int32_t cols = 1) {
    Header h;
    h.name = name;
    h.type = 'i';
    h.cols = cols;
    h.rows = cols == 0 ? 0 : static_cast<std::int32_t>(v.size()) / cols;
    h.ints = std::move(v);
    h.longname = lname;
    f_.axt.push_back(std::move(h));
  }
  void strings(const std::string& name, std::int32_t len, std::vector<std::string> v, const std::string& lname) {
    Header h;
    h.name = name;
    h.type = 'c';
    h.len = len;
    h.rows = static_cast<std::int32_t>(v.size());
    h.strings = std::move(v);
    h.longname = lname;
    f_.axt.push_back(std::move(h));
  }
  // A column over a table: f(entry) for each entry.
  template <typename T, typename F>
  std::vector<std::int32_t> icol(const std::vector<T>& v, F f) {
    std::vector<std::int32_t> out;
    for (const T& x : v) out.push_back(f(x));
    return out;
  }
  template <typename T, typename F>
  std::vector<std::string> ccol(const std::vector<T>& v, F f) {
    std::vector<std::string> out;
    for (const T& x : v) out.push_back(f(x));
    return out;
  }
  // The 7 argument positions of a statement, statement after statement (numrd x 7, column-major).
  std::vector<std::int32_t> args7(const std::vector<const Statement*>& st) {
    const std::size_t n = st.size();
    std::vector<std::int32_t> out(n * 7, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const CoefDecl& c = m_.coefs[static_cast<std::size_t>(coef_no(st[i]->object) - 1)];
      for (std::size_t k = 0; k < c.args.size() && k < 7; ++k) out[k * n + i] = set_no(c.args[k]);
    }
    return out;
  }
  std::vector<const Statement*> of_kind(const std::string& kind) const {
    std::vector<const Statement*> out;
    for (const Statement& s : m_.program)
      if (s.kind == kind) out.push_back(&s);
    return out;
  }

  void collect_index_names();
  void check_block(const EquationDecl& e, const Term& t) const;
  void check_subset_index(const std::string& at, const std::string& small, const std::string& big) const;
  void check_lhsmap(const Statement& s) const;
  std::vector<std::int32_t> lhsmap_record(const Statement& s) const;
  void statement_tables();
  void formula_tables();
  void loop_tables();
  void coefficient_tables();
  void set_tables();
  void subset_tables();
  void file_tables();
  void statement_kinds();
  void variable_tables();
  void equation_tables();
  void update_tables();
  void submatrix_records();
  void main_program_headers();
  void axs_records();
  void apply_edits();
  void validate() const;

  std::vector<std::string> index_names_;
  std::vector<Header> token_headers_;
  std::int32_t tcsrig_ = 0;
  std::int64_t tcsmvc_ = 0;  // entries of the coefficient-to-variable list
};

// The index-name table: the LOOP indices and the names of the left-hand-side mapping records, in
// program order, each once.
void Builder::collect_index_names() {
  auto add = [&](const std::string& n) {
    if (std::find(index_names_.begin(), index_names_.end(), n) == index_names_.end()) index_names_.push_back(n);
  };
  for (const Statement& s : m_.program) {
    if (s.kind == "lp") add(s.index);
    for (const auto& [name, set] : s.lhsmap.all) add(name);
    for (const LhsArg& a : s.lhsmap.args) add(a.index);
  }
}

// The left-hand-side mapping record of a formula: its ALL indices (index number, set), the
// coefficient, and per argument its mappings (coefficient, offset), the code of its index (an ALL
// index's number, 1000 + a LOOP index's number, minus an element's entry), its offset and its set.
std::vector<std::int32_t> Builder::lhsmap_record(const Statement& s) const {
  const LhsMap& l = s.lhsmap;
  if (l.empty()) return {};
  std::vector<std::int32_t> r{static_cast<std::int32_t>(l.all.size())};
  for (const auto& [name, set] : l.all) {
    r.push_back(index_no(name));
    r.push_back(set_no(set));
  }
  r.push_back(coef_no(s.object));
  for (const LhsArg& a : l.args) {
    r.push_back(static_cast<std::int32_t>(a.maps.size()));
    for (std::size_t k = 0; k < a.maps.size(); ++k) {
      r.push_back(coef_no(a.maps[k]));
      r.push_back(k < a.map_offsets.size() ? a.map_offsets[k] : 0);
    }
    const std::int32_t in = index_no(a.index);
    r.push_back(a.kind == 'a' ? in : a.kind == 'l' ? 1000 + in : -in);
    r.push_back(a.offset);
    std::string set = a.set;
    for (const auto& [name, all_set] : l.all)
      if (a.kind == 'a' && name == a.index) set = all_set;
    r.push_back(set_no(set));
  }
  return r;
}

// Statement kinds: number of each statement within its own table; coefficients per statement.
void Builder::statement_tables() {
  std::map<std::string, std::int32_t> seen;
  std::vector<std::string> igtp, igps;
  std::vector<std::int32_t> igln, igcn, ncsr, csri, igtn;
  std::int32_t loops = 0;
  for (const Statement& s : m_.program) {
    igtp.push_back(s.kind);
    igln.push_back(s.mrv_line > 0 ? s.mrv_line : s.line);
    igcn.push_back(1);
    igps.push_back(yn(s.postsim));
    const std::int32_t k = ++seen[s.kind];
    std::int32_t tbn = k;
    if (s.kind == "st") tbn = set_no(s.object);
    else if (s.kind == "ss") tbn = subset_no(s);
    else if (s.kind == "lp") tbn = ++loops;
    else if (s.kind == "eq") tbn = number_of(m_.equations, s.object);
    igtn.push_back(tbn);
    std::vector<std::int32_t> cs;
    if (s.kind == "st") {  // the coefficient that gives the set's size
      const SetDecl& d = m_.sets[static_cast<std::size_t>(set_no(s.object) - 1)];
      if (!d.size_coef.empty()) cs.push_back(coef_no(d.size_coef));
    }
    // A set formula's list begins with -1, an assertion's with -100: neither has a left-hand coefficient.
    if (s.kind == "fm" && s.formula != 'c') {
      cs.push_back(s.formula == 's' ? -1 : -100);
      for (const std::string& u : s.uses)
        if (std::find(cs.begin() + 1, cs.end(), coef_no(u)) == cs.end()) cs.push_back(coef_no(u));
    } else if (s.kind == "rd" || s.kind == "fm" || s.kind == "wr" || s.kind == "ds" || s.kind == "ud") {
      cs.push_back(coef_no(s.object));
      for (const std::string& u : s.uses)
        if (std::find(cs.begin(), cs.end(), coef_no(u)) == cs.end()) cs.push_back(coef_no(u));
    }
    ncsr.push_back(static_cast<std::int32_t>(cs.size()));
    csri.insert(csri.end(), cs.begin(), cs.end());
  }
  tcsrig_ = static_cast<std::int32_t>(csri.size());
  strings("IGTP", 2, igtp, "igtp");
  ints("IGLN", igln, "iglno");
  ints("IGCN", igcn, "igcno");
  ints("NCSR", ncsr, "ncsrig");
  ints("CSRI", csri, "csrig");
  strings("IGPS", 1, igps, "igpostsim");
  ints("IGTN", igtn, "igtbn");
}

void Builder::formula_tables() {
  const std::vector<const Statement*> fm = of_kind("fm");
  strings("FMHR", 1, ccol(fm, [](const Statement*) { return std::string("n"); }), "fmhasras");
  std::vector<std::int32_t> fslm, fmlm;
  for (const Statement* s : fm) {
    const std::vector<std::int32_t> r = lhsmap_record(*s);
    fslm.push_back(static_cast<std::int32_t>(r.size()));
    fmlm.insert(fmlm.end(), r.begin(), r.end());
  }
  ints("FSLM", fslm, "fmsizelhsmapinfo");
  ints("FMLM", fmlm, "fmlhsmapinfo");
  strings("FMIN", 1, ccol(fm, [](const Statement* s) { return yn(s->initial); }), "fminit");
  ints("FMLC", icol(fm, [&](const Statement* s) { return is_coef_formula(*s) ? coef_no(s->object) : 0; }), "fmlscn");
  strings("FMTP", 1, ccol(fm, [](const Statement*) { return std::string("u"); }), "fmtp");
  strings("FMRA", 1, ccol(fm, [](const Statement*) { return std::string("n"); }), "fmhasrandom");
}

// The LOOP table: one record per begin and end, with its partner, level and index name.
void Builder::loop_tables() {
  std::vector<std::int32_t> lpig, lpin, lpsn, lpmi, lplv;
  std::vector<std::string> lpbe, lpnm;
  std::vector<std::size_t> open;  // positions in the LOOP table
  for (std::size_t ig = 0; ig < m_.program.size(); ++ig) {
    const Statement& s = m_.program[ig];
    if (s.kind != "lp") continue;
    const std::int32_t in = index_no(s.index);
    lpig.push_back(static_cast<std::int32_t>(ig + 1));
    lpin.push_back(in);
    lpsn.push_back(set_no(s.over));
    lpbe.push_back(std::string(1, s.loop_end));
    lpnm.push_back(s.object);
    lpmi.push_back(0);
    if (s.loop_end == 'b') {
      open.push_back(lpig.size() - 1);
      lplv.push_back(static_cast<std::int32_t>(open.size()));
    } else {
      const std::size_t b = open.back();
      open.pop_back();
      lplv.push_back(lplv[b]);
      lpmi[b] = lpig.back();
      lpmi.back() = lpig[b];
    }
  }
  ints("NMLP", {static_cast<std::int32_t>(lpig.size())}, "numloopig");
  ints("LPIG", lpig, "igno");
  ints("LPIN", lpin, "indexnumber");
  ints("LPSN", lpsn, "setnumber");
  ints("LPMI", lpmi, "matchingigno");
  strings("LPBE", 1, lpbe, "beginendtype");
  strings("LPNM", 32, lpnm, "loopname");
  ints("LPLV", lplv, "looplevel");
  strings("INNM", 12, index_names_, "innam");
  const std::vector<const Statement*> fm = of_kind("fm");
  strings("FMIU", 1, ccol(fm, [](const Statement* s) { return yn(!s->file.empty()); }), "fminitwrudv");
  ints("FMIF", icol(fm, [&](const Statement* s) { return s->file.empty() ? 0 : file_no(s->file); }), "fminitwrudvfileno");
  strings("FMIH", 4, ccol(fm, [](const Statement* s) { return s->header; }), "fminitwrudvheader");
  strings("FMIL", 70, ccol(fm, [](const Statement* s) { return s->longname; }), "fminitwrudvlongname");
}

void Builder::coefficient_tables() {
  const std::vector<CoefDecl>& cs = m_.coefs;
  // A coefficient that some statement reads or computes has all its values assigned.
  auto assigned = [&](const CoefDecl& c) {
    for (const Statement& s : m_.program)
      if ((s.kind == "rd" || is_coef_formula(s)) && s.object == c.name) return true;
    return false;
  };
  auto updated = [&](const CoefDecl& c) {
    for (const UpdateDecl& u : m_.updates)
      if (u.coef == c.name) return true;
    return false;
  };
  auto update_reads = [&](const CoefDecl& c) {
    for (const UpdateDecl& u : m_.updates)
      if (std::find(u.reads.begin(), u.reads.end(), c.name) != u.reads.end()) return true;
    return false;
  };
  std::vector<std::int32_t> cstn;
  for (const CoefDecl& c : cs)
    for (const std::string& a : c.args) cstn.push_back(set_no(a));
  f_.counts["ncsstn"] = static_cast<std::int64_t>(cstn.size());
  if (!cs.empty()) {
    strings("CSNM", 12, ccol(cs, [](const CoefDecl& c) { return c.name; }), "csnam");
    ints("CNIN", icol(cs, [](const CoefDecl& c) { return static_cast<std::int32_t>(c.args.size()); }), "csnind");
    ints("CSTN", cstn, "csstn");
    strings("CSOW", 1, ccol(cs, [](const CoefDecl&) { return std::string("n"); }), "csow");
    // Every coefficient of the simulation part is held in memory during the simulation; only those
    // are written to the updated data files.
    strings("CSSM", 1, ccol(cs, [&](const CoefDecl& c) { return yn(!c.postsim); }), "cssmch");
    strings("CSTP", 1, ccol(cs, [](const CoefDecl& c) { return std::string(1, c.type); }), "cstp");
    strings("CSAS", 1, ccol(cs, [&](const CoefDecl& c) { return assigned(c) ? std::string("a") : std::string("n"); }), "csas");
    strings("CSVT", 1, ccol(cs, [](const CoefDecl& c) { return std::string(1, c.vpq); }), "csvpqtype");
    ints("CSCL", icol(cs, [](const CoefDecl& c) { return c.type == 's' ? 12 : 0; }), "cschlen");
    // An update needs the values of the coefficient it changes and of those its change reads.
    strings("CSNU", 1, ccol(cs, [&](const CoefDecl& c) { return yn(updated(c) || update_reads(c)); }), "csnud");
    ints("CSMD", icol(cs, [&](const CoefDecl& c) { return c.domain.empty() ? 0 : set_no(c.domain); }), "csmpdm");
    ints("CSMC", icol(cs, [&](const CoefDecl& c) { return c.codomain.empty() ? 0 : set_no(c.codomain); }), "csmpcd");
    // A coefficient that an UPDATE statement changes is updated: its updated values are copied back.
    strings("CSIU", 1, ccol(cs, [&](const CoefDecl& c) { return yn(updated(c)); }), "csiufm");
    // The variable whose levels values the coefficient holds.
    ints("CSDI", icol(cs, [&](const CoefDecl& c) {
           for (std::size_t v = 0; v < m_.vars.size(); ++v)
             if (m_.vars[v].levels == c.name) return static_cast<std::int32_t>(v + 1);
           return 0;
         }), "csdif");
    strings("CSLB", 80, ccol(cs, [](const CoefDecl& c) { return c.label; }), "cslb");
  }
  // The range list: each coefficient's restrictions one after another, a character an entry; its
  // position, negative when it has two restrictions.
  std::vector<std::string> csrt;
  std::vector<std::int32_t> csrp;
  for (const CoefDecl& c : cs) {
    csrp.push_back(c.range.empty() ? 0 : static_cast<std::int32_t>(csrt.size() + 1) * (c.range.size() == 2 ? -1 : 1));
    for (const std::string& r : c.range)
      for (char ch : r) csrt.push_back(std::string(1, ch));
  }
  if (!cs.empty()) ints("CSRP", csrp, "csvrp");
  ints("TPCR", {static_cast<std::int32_t>(csrt.size())}, "tpcsvr");
  if (!cs.empty()) {
    strings("CSRT", 1, csrt, "csvrst");
    // Every coefficient of a description is the user's own.
    ints("NUCS", {static_cast<std::int32_t>(cs.size())}, "numucs");
    strings("CSPI", 1, ccol(cs, [](const CoefDecl& c) { return yn(c.postsim); }), "cspostsim");
    strings("CSMT", 2, ccol(cs, [](const CoefDecl& c) { return std::string(c.onto ? "o " : "? "); }), "csmptp");
  }
  strings("CSRC", 1, ccol(cs, [](const CoefDecl&) { return std::string("y"); }), "cscalc");
}

// Sets: sources, kinds and the element layout. Sets whose elements are listed lie one after the
// other in set order, each at the position after the sets before it; the others have no place.
void Builder::set_tables() {
  const std::vector<SetDecl>& st = m_.sets;
  std::vector<std::int32_t> szub, elad, stis, stie, stsi, stei;
  std::vector<std::string> elst, szst, stel, lstl;
  std::int32_t skip = 0;
  for (const SetDecl& s : st) {
    std::int32_t ub = s.size;
    std::int32_t kind = 0, opa = 0, opb = 0;
    std::string source = "u", sizesrc = "f";
    if (s.listed) {
      source = "f";
    } else if (!s.condition.empty()) {
      // Picked from its big set by a set formula, through the subset that holds the membership.
      kind = -200;
      source = "F";
      sizesrc = "e";
      opa = set_no(s.condition);
      opb = condition_subset(s);
      if (!s.size_given) ub = st[static_cast<std::size_t>(opa - 1)].size;
    } else if (!s.size_coef.empty()) {
      sizesrc = "c";
    } else if (!s.read_file.empty()) {
      source = "r";
      sizesrc = "e";
    } else if (!s.expr.empty()) {
      sizesrc = "e";
      if (is_product(s)) {
        kind = -140;
        source = "p";
        opa = set_no(s.expr[0]);
        opb = set_no(s.expr[2]);
        if (!s.size_given) ub = st[static_cast<std::size_t>(opa - 1)].size * st[static_cast<std::size_t>(opb - 1)].size;
      } else if (is_unknown_complement(s)) {
        // A set minus a set whose elements are unknown: sizes only, no names.
        kind = -100;
        source = "u";
        if (!s.size_given) ub = st[static_cast<std::size_t>(set_no(s.expr[0]) - 1)].size;
      } else if (s.expr.size() == 1) {  // equality with another set
        kind = -130;
        source = "=";
        opa = set_no(s.expr[0]);
        if (!s.size_given) ub = st[static_cast<std::size_t>(opa - 1)].size;
      } else {
        kind = -150;
        source = "E";
        if (!s.size_given) {
          ub = 0;
          for (const std::string& t : s.expr) {
            if (set_no(t) > 0) ub += st[static_cast<std::size_t>(set_no(t) - 1)].size;
            else if (t.front() == '[') ub += 1;
          }
        }
      }
    }
    szub.push_back(ub);
    elst.push_back(source);
    szst.push_back(sizesrc);
    stis.push_back(kind);
    stie.push_back(kind);
    stsi.push_back(opa);
    stei.push_back(opb);
    if (source == "f") {
      elad.push_back(skip + 1);
      skip += ub;
      for (const std::string& e : s.elements) {
        stel.push_back(e);
        lstl.push_back(e);
      }
    } else {
      elad.push_back(0);
    }
  }
  if (!st.empty()) {
    strings("STNM", 12, ccol(st, [](const SetDecl& s) { return s.name; }), "stnam");
    ints("SZUB", szub, "stszub");
    ints("ELAD", elad, "stadd");
    strings("STLB", 80, ccol(st, [](const SetDecl& s) { return s.label; }), "stlb");
    strings("STEH", 4, ccol(st, [](const SetDecl& s) { return s.read_header; }), "stelhd");
    ints("STEF", icol(st, [&](const SetDecl& s) { return s.read_file.empty() ? 0 : file_no(s.read_file); }), "stelfn");
    strings("ELST", 1, elst, "stelst");
    strings("STTP", 1, ccol(st, [](const SetDecl&) { return std::string("n"); }), "sttp");
    ints("STIS", stis, "stiscn");
    ints("STIE", stie, "stiecn");
    ints("STSI", stsi, "stisin");
    ints("STEI", stei, "stiein");
    strings("STTM", 6, ccol(st, [](const SetDecl&) { return std::string(); }), "stistm");
    ints("STZC", icol(st, [&](const SetDecl& s) { return s.size_coef.empty() ? 0 : coef_no(s.size_coef); }), "stszcn");
    strings("STZS", 1, szst, "stszst");
    strings("STPS", 1, ccol(st, [](const SetDecl& s) { return yn(s.postsim); }), "stpostsim");
  }
  // Set expressions: operands by number, operators by code, single elements by -(20 + k).
  std::vector<std::int32_t> ntse, sxpa, nssg;
  std::vector<std::string> ssga;
  for (const SetDecl& s : st) {
    const bool expression = s.expr.size() > 1 && !is_product(s);
    std::int32_t terms = 0, singles = 0;
    if (expression) {
      for (const std::string& t : s.expr) {
        std::int32_t code = 0;
        if (t == "(") code = -1;
        else if (t == ")") code = -2;
        else if (t == "u") code = -3;
        else if (t == "i") code = -4;
        else if (t == "+") code = -5;
        else if (t == "-") code = -6;
        else if (t == "\\") code = -7;
        else if (t.front() == '[') {
          ++singles;
          code = -(20 + singles);
          ssga.push_back(t.substr(1, t.size() - 2));
        } else {
          code = set_no(t);
        }
        sxpa.push_back(code);
        ++terms;
      }
    }
    ntse.push_back(terms);
    nssg.push_back(singles);
  }
  ints("NTSE", ntse, "NTermsSetExp");
  ints("SXPA", sxpa, "SetExpArray");
  ints("NSSG", nssg, "NumSetSingleton");
  strings("SSGA", 12, ssga, "SetSingletonArray");
  // The names of the listed elements, read back through the temporary element file.
  strings("STEL", 12, stel, "stel");
  strings("LSTL", 40, lstl, "longstel");
}

void Builder::subset_tables() {
  const std::vector<SubsetDecl>& ss = m_.subsets;
  ints("SSLS", icol(ss, [&](const SubsetDecl& s) { return set_no(s.small); }), "ssltsn");
  ints("SSBS", icol(ss, [&](const SubsetDecl& s) { return set_no(s.big); }), "ssbgsn");
  ints("SSEF", icol(ss, [&](const SubsetDecl& s) { return s.read_file.empty() ? 0 : file_no(s.read_file); }), "ssenfn");
  strings("SSEH", 4, ccol(ss, [](const SubsetDecl& s) { return s.read_header; }), "ssenhd");
  strings("SSPS", 1, ccol(ss, [](const SubsetDecl& s) { return yn(s.postsim); }), "sspostsim");
  // "f": a condition set in its big set, whose map the set formula and the set statement make.
  strings("SSTP", 1, ccol(ss, [&](const SubsetDecl& s) {
            return std::string(is_condition_subset(s) ? "f" : s.read_file.empty() ? "e" : "n");
          }), "sstp");
}

void Builder::file_tables() {
  const std::vector<FileDecl>& fl = m_.files;
  if (!fl.empty()) {
    strings("FLSM", 1, ccol(fl, [](const FileDecl&) { return std::string("y"); }), "flsm");
    strings("FLTP", 3, ccol(fl, [](const FileDecl& f) { return f.kind; }), "fltyp");
    strings("FLST", 1, ccol(fl, [](const FileDecl& f) { return std::string(f.actual.empty() ? "c" : "a"); }), "flstat");
    strings("FLFM", 1, ccol(fl, [](const FileDecl& f) { return std::string(1, f.form); }), "flfm");
    strings("FLLN", 20, ccol(fl, [](const FileDecl& f) { return f.name; }), "fllnam");
    strings("FLAN", 40, ccol(fl, [](const FileDecl& f) { return f.actual; }), "flanam");
    strings("FLTO", 3, ccol(fl, [](const FileDecl&) { return std::string(); }), "fltoo");
    strings("FLSP", 1, ccol(fl, [](const FileDecl&) { return std::string(); }), "flspsp");
  }
  // One entry more than the files: the extra-data entry.
  std::vector<std::string> flus = ccol(fl, [](const FileDecl& f) { return yn(f.updated); });
  flus.push_back("n");
  strings("FLUS", 1, flus, "fludst");
}

void Builder::statement_kinds() {
  const std::vector<const Statement*> rd = of_kind("rd"), tr = of_kind("tr"), wr = of_kind("wr"), ds = of_kind("ds");
  auto file_form = [&](const std::string& file) { return std::string(1, m_.files[static_cast<std::size_t>(file_no(file) - 1)].form); };
  if (!rd.empty()) {
    ints("RDFN", icol(rd, [&](const Statement* s) { return file_no(s->file); }), "rdfln");
    ints("RDAG", args7(rd), "rdarg", 7);
    ints("RDEI", std::vector<std::int32_t>(rd.size() * 7, 0), "rdseteltisin", 7);
    // Every read of a description acts in the preliminary and ordinary passes.
    strings("RDIN", 1, ccol(rd, [](const Statement*) { return std::string("y"); }), "rdinit");
    strings("RDHD", 4, ccol(rd, [](const Statement* s) { return s->header; }), "rdhd");
    strings("RDTP", 1, ccol(rd, [&](const Statement* s) { return file_form(s->file); }), "rdtp");
    strings("RDLN", 70, ccol(rd, [](const Statement* s) { return s->longname; }), "rdlnm");
    strings("RDIH", 1, ccol(rd, [](const Statement*) { return std::string("n"); }), "rdifheaderexists");
  }
  if (!tr.empty()) {
    ints("TRF1", icol(tr, [&](const Statement* s) { return file_no(s->file); }), "trfln1");
    ints("TRF2", icol(tr, [&](const Statement* s) { return file_no(s->file2); }), "trfln2");
    strings("TRHD", 4, ccol(tr, [](const Statement* s) { return s->header; }), "trhd");
    strings("TRIH", 1, ccol(tr, [](const Statement*) { return std::string("n"); }), "trifheaderexists");
  }
  if (!wr.empty()) {
    // The write tables of all writes one after another: their total is the count of "WRCV".
    std::vector<std::int32_t> cv;
    for (const Statement* s : wr)
      for (const std::string& c : s->table) cv.push_back(coef_no(c));
    ints("WRFN", icol(wr, [&](const Statement* s) { return file_no(s->file); }), "wrfln");
    strings("WRHD", 4, ccol(wr, [](const Statement* s) { return s->header; }), "wrhd");
    strings("WRVL", 1, ccol(wr, [](const Statement*) { return std::string("c"); }), "wrvltp");
    strings("WRLN", 70, ccol(wr, [](const Statement* s) { return s->longname; }), "wrln");
    strings("WRLB", 80, ccol(wr, [](const Statement* s) { return s->label; }), "wrlb");
    ints("WRAG", args7(wr), "wrarg", 7);
    ints("WREI", std::vector<std::int32_t>(wr.size() * 7, 0), "wrseteltisin", 7);
    ints("WRCN", icol(wr, [&](const Statement* s) { return coef_no(s->object); }), "wrcsn");
    strings("WRTB", 1, ccol(wr, [](const Statement* s) { return s->table.empty() && s->table_type.empty() ? std::string("n") : s->table_type; }),
            "wrtabletype");
    ints("WRTN", icol(wr, [](const Statement* s) { return static_cast<std::int32_t>(s->table.size()); }), "numcvwritetable");
    ints("WRCV", cv, "cvwritetable");
    strings("WRVR", 1, ccol(wr, [](const Statement*) { return std::string("n"); }), "wrvar");
    strings("WRTP", 1, ccol(wr, [&](const Statement* s) { return file_form(s->file); }), "wrtp");
    // Blank for a write of values; the value form of the mapping ("i") for a write of a set mapping.
    strings("WRMT", 1, ccol(wr, [&](const Statement* s) {
              return m_.coefs[static_cast<std::size_t>(coef_no(s->object) - 1)].domain.empty() ? std::string(" ")
                                                                                             : std::string("i");
            }), "wrmaptp");
  }
  if (!ds.empty()) {
    strings("DSLB", 80, ccol(ds, [](const Statement* s) { return s->label; }), "dslb");
    ints("DSAG", args7(ds), "dsarg", 7);
    ints("DSEI", std::vector<std::int32_t>(ds.size() * 7, 0), "dsseteltisin", 7);
    ints("DSCN", icol(ds, [&](const Statement* s) { return coef_no(s->object); }), "dscsn");
  }
  // No complementarities: 11 integers each (an 11 x numcp matrix) and one name each.
  ints("CPIN", {}, "cpint", 0);
  f_.axt.back().rows = 11;
  strings("CPCH", 63, {}, "cpchar");
}

// Variables: names, kinds, arguments, status and levels links; the kinds of the condensed
// variables, and of the condensed and backsolved ones, in their own order.
void Builder::variable_tables() {
  const std::vector<VarDecl>& vs = m_.vars;
  std::vector<std::int32_t> vstn;
  std::int64_t ncvc = 0, nbvc = 0, xcvc = 0, xbvc = 0;
  std::vector<std::string> cvtp, bvtp;
  for (const VarDecl& v : vs) {
    for (const std::string& a : v.args) vstn.push_back(set_no(a));
    const auto nind = static_cast<std::int64_t>(v.args.size());
    // The second list holds the condensed and the backsolved variables together.
    if (v.status == 'c') {
      ++ncvc;
      xcvc += nind;
      cvtp.push_back(std::string(1, v.kind));
    }
    ++nbvc;
    xbvc += nind;
    bvtp.push_back(std::string(1, v.kind));
  }
  std::map<std::string, std::int64_t>& c = f_.counts;
  c["numvc"] = static_cast<std::int64_t>(vs.size());
  c["nvcstn"] = static_cast<std::int64_t>(vstn.size());
  c["numcvc"] = ncvc;
  c["xcvcsn"] = xcvc;
  c["numbvc"] = nbvc;
  c["xbvcsn"] = xbvc;
  if (vs.empty()) return;
  strings("VCNM", 15, ccol(vs, [](const VarDecl& v) { return v.name; }), "vcnam");
  strings("VCST", 1, ccol(vs, [](const VarDecl& v) { return std::string(1, v.status); }), "vcstat");
  ints("VNIN", icol(vs, [](const VarDecl& v) { return static_cast<std::int32_t>(v.args.size()); }), "vcnind");
  ints("VSTN", vstn, "vcstn");
  // Every variable and equation is in the program: their sizes are worked out from their sets.
  strings("VCPG", 1, ccol(vs, [](const VarDecl&) { return std::string("y"); }), "vcpgch");
  strings("VCLB", 80, ccol(vs, [](const VarDecl& v) { return v.label; }), "vclb");
  // The coefficient-to-variable list: per variable, in variable order, each coefficient that a block
  // of that variable takes its entries from or that its compiled routine reads (once), so that the
  // coefficient is worked out whenever the variable's submatrices are built.
  std::vector<std::int32_t> ncsv, csmv;
  for (const VarDecl& v : vs) {
    std::vector<std::int32_t> own;
    const auto take = [&](const std::string& coef) {
      if (std::find(own.begin(), own.end(), coef_no(coef)) == own.end()) own.push_back(coef_no(coef));
    };
    for (const EquationDecl& e : m_.equations)
      for (const Term& t : e.terms) {
        if (t.var != v.name) continue;
        if (t.is_coef) take(t.coef);
        for (const std::string& c : t.reads) take(c);
      }
    ncsv.push_back(static_cast<std::int32_t>(own.size()));
    csmv.insert(csmv.end(), own.begin(), own.end());
  }
  tcsmvc_ = static_cast<std::int64_t>(csmv.size());
  ints("NCSV", ncsv, "ncsmvc");
  ints("CSMV", csmv, "csmvc");
  // The level of each variable: its levels coefficient, or -1 with a constant level as text.
  ints("VCLV", icol(vs, [&](const VarDecl& v) { return !v.level_value.empty() ? -1 : v.levels.empty() ? 0 : coef_no(v.levels); }),
       "vclev");
  strings("VCLC", 16, ccol(vs, [](const VarDecl& v) { return v.level_value.empty() ? v.levels : v.level_value; }), "vclevc");
  strings("VCVT", 1, ccol(vs, [](const VarDecl& v) { return std::string(1, v.vpq); }), "vcvpqtype");
  ints("VCBE", icol(vs, [](const VarDecl&) { return 0; }), "vcbseq");
  strings("VCTP", 1, ccol(vs, [](const VarDecl& v) { return std::string(1, v.kind); }), "vctp");
  strings("VCHO", 1, ccol(vs, [](const VarDecl&) { return std::string("n"); }), "vchasios");
  strings("CVTP", 1, cvtp, "cvctp");
  strings("BVTP", 1, bvtp, "bvctp");
}

// Equations: names, indices and the occurrence information: per equation, one triple for each
// variable it holds (the variable, the number of its blocks, the offset of its arguments'
// information), and per argument the equation index it runs over and that index's set.
void Builder::equation_tables() {
  const std::vector<EquationDecl>& es = m_.equations;
  std::vector<std::int32_t> estn, ensb, eoin, voin, vosi;
  for (const EquationDecl& e : es) {
    for (const std::string& a : e.args) estn.push_back(set_no(a));
    std::vector<std::string> order;
    for (const Term& t : e.terms)
      if (std::find(order.begin(), order.end(), t.var) == order.end()) order.push_back(t.var);
    ensb.push_back(static_cast<std::int32_t>(order.size()));
    // The arguments of a variable's first block: the index each runs over (0 for a fixed element)
    // and its set.
    for (const std::string& v : order) {
      const auto nocc = std::count_if(e.terms.begin(), e.terms.end(), [&](const Term& t) { return t.var == v; });
      const Term& first = *std::find_if(e.terms.begin(), e.terms.end(), [&](const Term& t) { return t.var == v; });
      const std::vector<std::string> sets = block_sets(e, first);
      const std::vector<std::int32_t> pos = positions(first.var_pos, var(v).args.size());
      eoin.push_back(var_no(v));
      eoin.push_back(static_cast<std::int32_t>(nocc));
      eoin.push_back(static_cast<std::int32_t>(voin.size()));
      for (std::size_t a = 0; a < pos.size(); ++a) {
        voin.push_back(std::max(pos[a], 0));
        vosi.push_back(set_no(pos[a] > 0 ? sets[static_cast<std::size_t>(pos[a] - 1)] : var(v).args[a]));
      }
    }
  }
  std::map<std::string, std::int64_t>& c = f_.counts;
  c["numeq"] = static_cast<std::int64_t>(es.size());
  c["neqstn"] = static_cast<std::int64_t>(estn.size());
  c["neqpg"] = static_cast<std::int64_t>(es.size());
  c["topeqoccinfo"] = static_cast<std::int64_t>(eoin.size());
  c["topvcoccinfo"] = static_cast<std::int64_t>(voin.size());
  if (es.empty()) return;
  strings("EQNM", 20, ccol(es, [](const EquationDecl& e) { return e.name; }), "eqnam");
  strings("EQLB", 80, ccol(es, [](const EquationDecl& e) { return e.label; }), "eqlb");
  strings("EQST", 1, ccol(es, [](const EquationDecl&) { return std::string("c"); }), "eqstat");
  ints("ENIN", icol(es, [](const EquationDecl& e) { return static_cast<std::int32_t>(e.args.size()); }), "eqnind");
  ints("ESTN", estn, "eqstn");
  strings("EQPG", 1, ccol(es, [](const EquationDecl&) { return std::string("y"); }), "eqpgch");
  ints("ENSB", ensb, "eqnsubmat");
  ints("EOIN", eoin, "eqoccinfo");
  ints("VOIN", voin, "vcoccinfo");
  ints("VOSI", vosi, "vcoccsinfo");
}

// Updates: kind, coefficient and the list of the variables each uses (minus their numbers).
void Builder::update_tables() {
  const std::vector<UpdateDecl>& us = m_.updates;
  if (us.empty()) return;
  std::vector<std::int32_t> udcp, udcv;
  for (const UpdateDecl& u : us) {
    udcp.push_back(static_cast<std::int32_t>(udcv.size()) + 1);
    for (const std::string& c : u.reads) udcv.push_back(coef_no(c));
    for (const std::string& v : u.vars) udcv.push_back(-var_no(v));
  }
  strings("UDTP", 1, ccol(us, [](const UpdateDecl& u) { return std::string(1, u.kind); }), "udtp");
  ints("UDLC", icol(us, [&](const UpdateDecl& u) { return coef_no(u.coef); }), "udlscn");
  ints("UDNC", icol(us, [](const UpdateDecl& u) { return static_cast<std::int32_t>(u.reads.size() + u.vars.size()); }), "udncvi");
  ints("UDCP", udcp, "udcvip");
  ints("UDCV", udcv, "udcvi");
}

// The submatrix descriptions after "BEQS", in equation and term order: the kind record, the
// numbers record, the description record and, for a coefficient block, its index record; a
// compiled block has none.
void Builder::submatrix_records() {
  auto text = [](std::string t) { return Field{'c', std::move(t), 0, 0.0}; };
  auto num = [](std::int64_t v) { return Field{'i', "", v, 0.0}; };
  std::int32_t eqno = 0;
  for (const EquationDecl& e : m_.equations) {
    ++eqno;
    for (const Term& t : e.terms) {
      if (t.compiled) continue;
      const std::int32_t vcno = var_no(t.var);
      const std::int32_t csno = t.is_coef ? coef_no(t.coef) : 0;
      const std::string type = t.is_coef ? "cf" : "rc";
      f_.beqs.push_back({text("    sf")});
      f_.beqs.push_back({text("    "), num(eqno), num(vcno), text(type), num(csno)});
      std::string value = t.constant;
      value.resize(20, ' ');
      // The block reader runs the ALL indices with the first outermost and counts a row for each
      // equation position, so the equation's indices go in last first: its rows then come in the
      // order of the equation's components (first index fastest). Positions follow the reversal.
      std::vector<std::string> sets = block_sets(e, t);
      const auto neq = static_cast<std::int32_t>(e.args.size());
      std::reverse(sets.begin(), sets.begin() + neq);
      auto all_position = [neq](std::int32_t p) { return p >= 1 && p <= neq ? neq + 1 - p : p; };
      Record d{text("    "), text(std::string(1, t.sign)), text(type), num(static_cast<std::int64_t>(t.constant.size())),
               text(value), num(eqno), num(static_cast<std::int64_t>(e.args.size())),
               num(static_cast<std::int64_t>(t.extra_sets.size())), num(static_cast<std::int64_t>(sets.size()))};
      for (const std::string& a : sets) d.push_back(num(set_no(a)));
      d.push_back(num(vcno));
      for (std::int32_t p : positions(t.var_pos, var(t.var).args.size())) d.push_back(num(all_position(p)));
      d.push_back(num(csno));
      d.push_back(num(eqno));
      d.push_back(num(status_no(vcno, 'c')));
      f_.beqs.push_back(d);
      if (t.is_coef) {
        Record ix{text("    ")};
        const CoefDecl& c = m_.coefs[static_cast<std::size_t>(csno - 1)];
        for (std::int32_t p : positions(t.coef_pos, c.args.size())) ix.push_back(num(all_position(p)));
        f_.beqs.push_back(ix);
      }
    }
  }
}

// The identification headers and the headers the main program reads itself.
void Builder::main_program_headers() {
  strings("DTXT", 40, {m_.axt_date}, "Creation time");
  strings("90CD", 1, {m_.codeform}, "Current form of the libraries");
  ints("XXPR", {0, m_.release}, "Release");
  strings("XXCP", 6, {m_.compiler}, "Compiler");
  strings("TSFN", 256, {m_.mrv_file, m_.sti_file}, "Translator input files");
  ints("COPR", {m_.copr}, "Coefficient precision");
  std::vector<std::int32_t> pgcn(13, 0);
  pgcn[10] = static_cast<std::int32_t>(m_.updates.size());  // the number of updates
  ints("PGCN", pgcn, "Program counts");
  const std::vector<const Statement*> mf = of_kind("mf");
  ints("NOMF", {static_cast<std::int32_t>(mf.size())}, "nummf");
  if (!mf.empty()) {
    ints("MFDM", icol(mf, [&](const Statement* s) { return set_no(s->from); }), "mfdomain");
    ints("MFCD", icol(mf, [&](const Statement* s) { return set_no(s->to); }), "mfcodomain");
    strings("MFGT", 1, ccol(mf, [](const Statement*) { return std::string("t"); }), "mfneededforxqorvq");
  }
  strings("CITS", 1, {"n"}, "haveconvertediinstosums");
  strings("SVFM", 1, {"n"}, "Interpreter stacks");
  std::int32_t mxdp = 0;
  for (const CoefDecl& c : m_.coefs) mxdp = std::max(mxdp, static_cast<std::int32_t>(c.args.size()));
  ints("MXDP", {mxdp}, "maxdimptrxqprog");
}

// The counts and flags of the statement file, from the tables.
void Builder::axs_records() {
  auto count = [&](const std::string& kind) { return static_cast<std::int64_t>(of_kind(kind).size()); };
  std::map<std::string, std::int64_t>& c = f_.counts;
  c["vnofl"] = m_.version;
  c["tcsmvc"] = tcsmvc_;
  for (const char* n : {"mxvqrs", "mxvqis", "mxvqlg", "mxvqop", "mxvqin", "mxvqrc", "mxvqic", "mxvqns",
                        "mxvqstr", "numcp", "tnumce", "neqstp"})
    c[n] = 0;
  c["numas"] = 0;
  for (const Statement* s : of_kind("fm"))
    if (s->formula == 'a') ++c["numas"];
  c["numig"] = static_cast<std::int64_t>(m_.program.size());
  c["tcsrig"] = tcsrig_;
  c["numin"] = static_cast<std::int64_t>(index_names_.size());
  c["numfm"] = count("fm");
  c["numcs"] = static_cast<std::int64_t>(m_.coefs.size());
  c["numfl"] = static_cast<std::int64_t>(m_.files.size());
  c["numst"] = static_cast<std::int64_t>(m_.sets.size());
  c["numss"] = static_cast<std::int64_t>(m_.subsets.size());
  c["numrd"] = count("rd");
  c["numwr"] = count("wr");
  c["numds"] = count("ds");
  c["numtr"] = count("tr");
  c["ndspg"] = count("ds");
  c["nwrpg"] = count("wr");
  std::map<std::string, bool>& fl = f_.flags;
  for (const char* n : {"pgdost", "lowmem", "ndewk", "extuf", "extif", "anyinu", "ucshm", "oldtx", "allexs"})
    fl[n] = false;
  fl["pgdoas"] = c["numas"] > 0;
  // A model with equations builds and simulates them; one with updates updates its data.
  fl["pgdoeq"] = fl["pgdsim"] = !m_.equations.empty();
  fl["pgdoud"] = !m_.updates.empty();
  fl["pgdods"] = c["numds"] > 0;
  fl["skpsmd"] = true;
  fl["pcshm"] = true;
  bool writes = c["numwr"] > 0;
  for (const Statement* s : of_kind("fm")) writes = writes || !s->file.empty();
  fl["pgdowr"] = writes;
  f_.info_file = m_.info_file;
  f_.axs_date = m_.axs_date;
  submatrix_records();
  for (const RawRecord& r : m_.raw_axs) {
    if (r.block == "BEQS") f_.beqs.push_back(r.fields);
    else if (r.block == "BBSL") f_.bbsl.push_back(r.fields);
    else if (r.block == "BUPD") f_.bupd.push_back(r.fields);
  }
  // BCBC: each LOOP statement's marker at its place, raw records where the description put them.
  auto raw_after = [&](std::size_t k) {
    for (const RawRecord& r : m_.raw_axs)
      if (r.block == "BCBC" && r.after == k) f_.bcbc.push_back(r.fields);
  };
  raw_after(0);
  for (std::size_t ig = 0; ig < m_.program.size(); ++ig) {
    const Statement& s = m_.program[ig];
    if (s.kind == "lp") {
      Record marker;
      marker.push_back({'c', "    lp", 0, 0.0});
      marker.push_back({'i', "", static_cast<std::int64_t>(ig + 1), 0.0});
      marker.push_back({'c', std::string(1, s.loop_end), 0, 0.0});
      f_.bcbc.push_back(marker);
    }
    raw_after(ig + 1);
  }
}

void Builder::apply_edits() {
  for (const Edit& e : m_.edits) {
    const std::string at = "E-Line " + std::to_string(e.line) + ": ";
    if (e.kind == Edit::Kind::count) {
      if (!f_.counts.count(e.name)) throw DescriptionError(at + "unknown count \"" + e.name + "\"");
      f_.counts[e.name] = e.ival;
      continue;
    }
    if (e.kind == Edit::Kind::flag) {
      if (!f_.flags.count(e.name)) throw DescriptionError(at + "unknown flag \"" + e.name + "\"");
      f_.flags[e.name] = e.ival != 0;
      continue;
    }
    if (e.kind == Edit::Kind::omit) {
      if (!f_.omit(e.name)) throw DescriptionError(at + "no header \"" + e.name + "\" to omit");
      continue;
    }
    Header* h = f_.header(e.name);
    if (!h) throw DescriptionError(at + "no header \"" + e.name + "\"");
    const bool numbers = h->type != 'c';
    const std::size_t n = h->type == 'i' ? h->ints.size() : h->type == 'r' ? h->reals.size() : h->strings.size();
    if (e.pos < 1 || static_cast<std::size_t>(e.pos) > n)
      throw DescriptionError(at + "header \"" + e.name + "\" has no entry " + std::to_string(e.pos));
    if (numbers != (e.kind == Edit::Kind::value))
      throw DescriptionError(at + "header \"" + e.name + "\" holds " + (numbers ? "numbers" : "strings"));
    const std::size_t k = static_cast<std::size_t>(e.pos - 1);
    if (h->type == 'i') h->ints[k] = static_cast<std::int32_t>(e.ival);
    else if (h->type == 'r') h->reals[k] = static_cast<float>(e.ival);
    else h->strings[k] = e.text;
  }
}

// A block's arguments: each argument of the variable and of the coefficient runs over an index of the
// block whose set is its own (or, for the variable's subset_args, a subset of it), or is fixed at an
// element of its set; at most 4 extra indices.
void Builder::check_block(const EquationDecl& e, const Term& t) const {
  const std::string at = "E-Line " + std::to_string(t.line) + ": ";
  if (t.extra_sets.size() > 4) throw DescriptionError(at + "a block has at most 4 indices beyond its equation's");
  const std::vector<std::string> sets = block_sets(e, t);
  auto check = [&](const std::string& what, const std::vector<std::string>& args, const std::vector<std::int32_t>& given,
                   const std::vector<std::int32_t>& subset_args) {
    if (!given.empty() && given.size() != args.size())
      throw DescriptionError(at + what + " has " + std::to_string(args.size()) + " arguments, the block places " +
                             std::to_string(given.size()));
    const std::vector<std::int32_t> pos = positions(given, args.size());
    for (std::size_t j = 0; j < pos.size(); ++j) {
      const std::string arg = "argument " + std::to_string(j + 1) + " of " + what;
      const std::int32_t p = pos[j];
      if (p == 0 || p > static_cast<std::int32_t>(sets.size()))
        throw DescriptionError(at + arg + " runs over index " + std::to_string(p) + ", but the block in equation \"" + e.name +
                               "\" has " + std::to_string(sets.size()) + (sets.size() == 1 ? " index" : " indices"));
      if (p < 0) {
        const SetDecl& d = m_.sets[static_cast<std::size_t>(set_no(args[j]) - 1)];
        if ((d.listed || d.size_given) && -p > d.size)
          throw DescriptionError(at + arg + " is fixed at element " + std::to_string(-p) + " of set \"" + d.name + "\" of size " +
                                 std::to_string(d.size));
      } else if (const std::string& over = sets[static_cast<std::size_t>(p - 1)]; over != args[j]) {
        if (std::find(subset_args.begin(), subset_args.end(), static_cast<std::int32_t>(j + 1)) == subset_args.end())
          throw DescriptionError(at + arg + " is over set \"" + args[j] + "\", but index " + std::to_string(p) +
                                 " of the block in equation \"" + e.name + "\" is over set \"" + over + "\"");
        check_subset_index(at + arg, over, args[j]);
      }
    }
  };
  check("variable \"" + t.var + "\"", var(t.var).args, t.var_pos, t.subset_args);
  if (t.is_coef) check("coefficient \"" + t.coef + "\"", m_.coefs[static_cast<std::size_t>(coef_no(t.coef) - 1)].args, t.coef_pos, {});
  else if (!t.coef_pos.empty()) throw DescriptionError(at + "a block of a constant has no coefficient to place");
}

// An argument over set `big` that runs over an index of set `small`: small is a declared subset of
// big, or both list their elements and small's are big's first ones in order (the generic builder
// takes positions as they stand).
void Builder::check_subset_index(const std::string& at, const std::string& small, const std::string& big) const {
  const SetDecl& s = m_.sets[static_cast<std::size_t>(set_no(small) - 1)];
  const SetDecl& b = m_.sets[static_cast<std::size_t>(set_no(big) - 1)];
  if (s.listed && b.listed) {
    for (std::size_t k = 0; k < s.elements.size(); ++k)
      if (k >= b.elements.size() || s.elements[k] != b.elements[k])
        throw DescriptionError(at + " is over set \"" + big + "\", but its index runs over set \"" + small + "\", whose element " +
                               std::to_string(k + 1) + " \"" + s.elements[k] + "\" is not element " + std::to_string(k + 1) +
                               " of \"" + big + "\"");
    return;
  }
  const bool declared = std::any_of(m_.subsets.begin(), m_.subsets.end(),
                                    [&](const SubsetDecl& d) { return d.small == small && d.big == big; });
  if (!declared)
    throw DescriptionError(at + " is over set \"" + big + "\", but its index runs over set \"" + small +
                           "\", which is not a subset of it");
}

// A left-hand-side mapping record belongs to a coefficient formula, gives each argument of its
// coefficient, applies set mappings only, and names an ALL index only among the formula's.
void Builder::check_lhsmap(const Statement& s) const {
  const std::string at = "E-Line " + std::to_string(s.lhsmap.line > 0 ? s.lhsmap.line : s.line) + ": ";
  if (!is_coef_formula(s)) throw DescriptionError(at + "only a coefficient formula has a left-hand-side mapping record");
  const CoefDecl& c = m_.coefs[static_cast<std::size_t>(coef_no(s.object) - 1)];
  if (s.lhsmap.args.size() != c.args.size())
    throw DescriptionError(at + "coefficient \"" + c.name + "\" has " + std::to_string(c.args.size()) +
                           " arguments, its left-hand-side mapping record " + std::to_string(s.lhsmap.args.size()));
  auto need_set = [&](const std::string& n) {
    if (set_no(n) == 0) throw DescriptionError(at + "unknown set \"" + n + "\"");
  };
  for (const auto& [name, set] : s.lhsmap.all) need_set(set);
  for (const LhsArg& a : s.lhsmap.args) {
    if (a.index.empty() || a.index.size() > 12) throw DescriptionError(at + "an index name has 1 to 12 characters");
    if (a.kind == 'a') {
      const bool found = std::any_of(s.lhsmap.all.begin(), s.lhsmap.all.end(), [&](const auto& x) { return x.first == a.index; });
      if (!found) throw DescriptionError(at + "\"" + a.index + "\" is not an ALL index of the formula");
    } else if (a.kind == 'l' || a.kind == 'e') {
      need_set(a.set);
    } else {
      throw DescriptionError(at + "an argument starts from an ALL index, a LOOP index or an element");
    }
    for (const std::string& mp : a.maps) {
      const std::int32_t k = coef_no(mp);
      if (k == 0 || m_.coefs[static_cast<std::size_t>(k - 1)].domain.empty())
        throw DescriptionError(at + "\"" + mp + "\" is not a set mapping");
    }
  }
}

// A model built in code gets the checks the reader makes: every name it uses is declared, every
// LOOP is closed.
void Builder::validate() const {
  auto need = [](bool ok, int line, const std::string& what, const std::string& name) {
    if (!ok) throw DescriptionError("E-Line " + std::to_string(line) + ": unknown " + what + " \"" + name + "\"");
  };
  auto set = [&](int line, const std::string& n) { need(set_no(n) > 0, line, "set", n); };
  auto coef = [&](int line, const std::string& n) { need(coef_no(n) > 0, line, "coefficient", n); };
  auto file = [&](int line, const std::string& n) { need(file_no(n) > 0, line, "file", n); };
  for (const SetDecl& d : m_.sets) {
    if (!d.read_file.empty()) file(d.line, d.read_file);
    if (!d.condition.empty()) {
      set(d.line, d.condition);
      if (condition_subset(d) == 0)
        throw DescriptionError("E-Line " + std::to_string(d.line) + ": set \"" + d.name + "\" has no subset of \"" +
                               d.condition + "\" for its set formula");
    }
    if (!d.size_coef.empty()) coef(d.line, d.size_coef);
    for (const std::string& t : d.expr)
      if (!is_set_operator(t) && !(is_product(d) && t == "x") && !(t.size() > 2 && t.front() == '[' && t.back() == ']'))
        set(d.line, t);
  }
  for (const SubsetDecl& d : m_.subsets) {
    set(d.line, d.small);
    set(d.line, d.big);
    if (!d.read_file.empty()) file(d.line, d.read_file);
  }
  for (const CoefDecl& c : m_.coefs) {
    for (const std::string& a : c.args) set(c.line, a);
    if (!c.domain.empty() || !c.codomain.empty()) {
      set(c.line, c.domain);
      set(c.line, c.codomain);
    }
  }
  for (const VarDecl& v : m_.vars) {
    for (const std::string& a : v.args) set(v.line, a);
    if (!v.levels.empty()) coef(v.line, v.levels);
    if (!v.level_value.empty()) {
      char* end = nullptr;
      std::strtod(v.level_value.c_str(), &end);
      const std::string at = "E-Line " + std::to_string(v.line) + ": variable \"" + v.name + "\" ";
      if (!v.levels.empty()) throw DescriptionError(at + "has a levels coefficient and a constant level");
      if (*end != '\0' || v.level_value.size() > 16)
        throw DescriptionError(at + "has the level \"" + v.level_value + "\", not a number of at most 16 characters");
    }
  }
  for (const EquationDecl& e : m_.equations) {
    for (const std::string& a : e.args) set(e.line, a);
    for (const Term& t : e.terms) {
      need(var_no(t.var) > 0, t.line, "variable", t.var);
      if (t.is_coef) coef(t.line, t.coef);
      for (const std::string& a : t.extra_sets) set(t.line, a);
      check_block(e, t);
    }
  }
  for (const UpdateDecl& u : m_.updates) {
    coef(u.line, u.coef);
    for (const std::string& c : u.reads) coef(u.line, c);
    for (const std::string& v : u.vars) need(var_no(v) > 0, u.line, "variable", v);
    if (u.vars.empty() && u.kind != 'c')
      throw DescriptionError("E-Line " + std::to_string(u.line) + ": only a change update can have no variable (a zero change)");
  }
  for (const CoefDecl& c : m_.coefs)
    if (std::string("vpqnu").find(c.vpq) == std::string::npos)
      throw DescriptionError("E-Line " + std::to_string(c.line) + ": coefficient \"" + c.name + "\" has value-price-quantity type \"" +
                             std::string(1, c.vpq) + "\" (v, p, q, n or u)");
  for (const VarDecl& v : m_.vars)
    if (std::string("vpqnu").find(v.vpq) == std::string::npos)
      throw DescriptionError("E-Line " + std::to_string(v.line) + ": variable \"" + v.name + "\" has value-price-quantity type \"" +
                             std::string(1, v.vpq) + "\" (v, p, q, n or u)");
  std::int32_t depth = 0;
  for (const Statement& s : m_.program) {
    const int l = s.line;
    if (s.kind == "st") set(l, s.object);
    if (s.kind == "ss") need(subset_no(s) >= 1 && static_cast<std::size_t>(subset_no(s)) <= m_.subsets.size(), l, "subset", s.object);
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds" || (s.kind == "fm" && s.formula == 'c')) coef(l, s.object);
    if (s.kind == "fm" && s.formula == 's') {
      set(l, s.object);
      if (m_.sets[static_cast<std::size_t>(set_no(s.object) - 1)].condition.empty())
        throw DescriptionError("E-Line " + std::to_string(l) + ": set \"" + s.object + "\" is not picked by a set formula");
    }
    if (s.kind == "eq") need(number_of(m_.equations, s.object) > 0, l, "equation", s.object);
    if (!s.lhsmap.empty()) check_lhsmap(s);
    for (const std::string& c : s.uses) coef(l, c);
    for (const std::string& c : s.table) coef(l, c);
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "tr" || (s.kind == "fm" && !s.file.empty())) file(l, s.file);
    if (s.kind == "tr") file(l, s.file2);
    if (s.kind == "mf") {
      set(l, s.from);
      set(l, s.to);
    }
    if (s.kind == "lp") {
      set(l, s.over);
      depth += s.loop_end == 'b' ? 1 : -1;
      if (depth < 0) throw DescriptionError("E-Line " + std::to_string(l) + ": endloop without a LOOP");
    }
  }
  if (depth != 0) throw DescriptionError("E-A LOOP has no endloop");
  // The numbering check: a statement given its number must have it.
  for (std::size_t ig = 0; ig < m_.program.size(); ++ig) {
    const Statement& s = m_.program[ig];
    if (s.at != 0 && static_cast<std::size_t>(s.at) != ig + 1)
      throw DescriptionError("E-Line " + std::to_string(s.line) + ": the statement is number " + std::to_string(ig + 1) +
                             ", not " + std::to_string(s.at));
  }
}

Files Builder::run() {
  validate();
  collect_index_names();
  // The token headers add the index names they need after those of the LOOPs and mapping records.
  std::vector<std::string> own;
  for (const Header& h : m_.extra_axt) own.push_back(h.name);
  token_headers_ = token_headers(m_, index_names_, own);
  main_program_headers();
  statement_tables();
  formula_tables();
  loop_tables();
  coefficient_tables();
  set_tables();
  subset_tables();
  file_tables();
  statement_kinds();
  variable_tables();
  equation_tables();
  update_tables();
  for (Header& h : token_headers_) f_.axt.push_back(std::move(h));
  axs_records();
  for (const Header& h : m_.extra_axt) f_.axt.push_back(h);
  f_.data_files = m_.data_files;
  apply_edits();
  return f_;
}

}  // namespace

bool is_set_operator(std::string_view t) {
  return t == "(" || t == ")" || t == "u" || t == "i" || t == "+" || t == "-" || t == "\\";
}

Header* Files::header(std::string_view name) {
  for (Header& h : axt)
    if (h.name == name) return &h;
  return nullptr;
}
const Header* Files::header(std::string_view name) const {
  for (const Header& h : axt)
    if (h.name == name) return &h;
  return nullptr;
}
bool Files::omit(std::string_view name) {
  const auto it = std::find_if(axt.begin(), axt.end(), [&](const Header& h) { return h.name == name; });
  if (it == axt.end()) return false;
  axt.erase(it);
  return true;
}

Files build(const Model& model) { return Builder(model).run(); }

}  // namespace axgen
