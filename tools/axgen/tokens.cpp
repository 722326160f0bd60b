// The statement token headers: each formula, submatrix and update written as the token records the
// program's decoders read (4-character records: a record letter and up to three characters).
//
// What a description knows of a statement is what it names, not its arithmetic, so each statement
// gets a fixed form over the objects it names:
//   formula     (ALL ...) C(args) := U1(args) + U2(args) ...   (0 when it names nothing on the right)
//   set formula (ALL, j, BIG) Data dependent set(j) := U1 + ...
//   assertion   (ALL over the first coefficient's sets) Assertion(args) := U1 + ...
//   submatrix   (ALL over the equation's sets) [-]K * v(args) + ... for each block of v, SUM over
//               the block's extra indices
//   update      (ALL ...) C := C * v1 * ... * R1 ... (percentage change), R1 * ... * v1 ... (change),
//               0 (zero change)
// An argument runs over an index of its set that the statement binds (an ALL index or an enclosing
// LOOP's index, each once per object); one with no such index is summed over (SUM) a new index.
#include "tools/axgen/tokens.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace axgen {

namespace {

// Token records packed one after another.
class Records {
 public:
  // An integer token: its decimal text in one record (up to 3 characters) or two (4 to 6).
  void integer(char letter, std::int64_t v) {
    const std::string d = std::to_string(v);
    if (d.size() > 6) throw DescriptionError("E-The number " + d + " does not fit a token record");
    if (d.size() <= 3) return put(std::string(1, letter) + d);
    put(std::string(1, letter) + d.substr(0, 2) + "*");
    put(d.substr(2));
  }
  // An operator: one record, "X" for one of 4 or more characters (its first three stored).
  void op(const std::string& o) { put(std::string(1, o.size() > 3 ? 'X' : 'O') + o.substr(0, 3)); }
  // A real constant: its text three characters a record, NULs after a text of 1 or 2.
  void constant(const std::string& text) {
    std::string first = "R" + text.substr(0, 3);
    first.resize(4, '\0');
    put(first);
    for (std::size_t k = 3; k < text.size(); k += 3) put("*" + text.substr(k, 3));
  }
  void index(std::int32_t n, std::int32_t offset) {
    integer(offset == 0 ? 'I' : 'J', n);
    if (offset != 0) integer('o', offset);
  }
  void mapping(std::int32_t cs, std::int32_t offset) {
    integer(offset == 0 ? 'm' : 'n', cs);
    if (offset != 0) integer('o', offset);
  }
  void element(std::int32_t k, std::int32_t set) {
    integer('E', k);
    integer('S', set);
  }
  // A quantifier or sum over index n of set s.
  void over(const std::string& o, std::int32_t n, std::int32_t s) {
    op(o);
    index(n, 0);
    integer('S', s);
  }
  std::vector<std::string> take() { return std::move(recs_); }

 private:
  void put(std::string r) {
    r.resize(4, ' ');
    recs_.push_back(std::move(r));
  }
  std::vector<std::string> recs_;
};

struct Bound {
  std::int32_t index, set;  // index number (in the index-name table), set number
};

// One argument as written: an index (with offset and mappings) or an element of a set.
struct Arg {
  std::int32_t index = 0, offset = 0;
  std::int32_t element = 0, element_set = 0;  // element k of its set instead of an index
  std::vector<std::pair<std::int32_t, std::int32_t>> maps;  // mapping coefficient and offset, outermost first
};

class TokenBuilder {
 public:
  TokenBuilder(const Model& m, std::vector<std::string>& names) : m_(m), names_(names) {}
  std::vector<Header> run(const std::vector<std::string>& skip);

 private:
  const Model& m_;
  std::vector<std::string>& names_;
  // The current statement: its records, the indices it binds, the names it uses.
  Records r_;
  std::vector<Bound> bound_;
  std::vector<std::string> used_;
  std::vector<Bound> loops_;  // the enclosing LOOPs' indices, outermost first

  std::int32_t set_no(const std::string& n) const { return number_of(m_.sets, n); }
  std::int32_t coef_no(const std::string& n) const { return number_of(m_.coefs, n); }
  std::int32_t var_no(const std::string& n) const { return number_of(m_.vars, n); }
  const CoefDecl& coef(const std::string& n) const { return m_.coefs[static_cast<std::size_t>(coef_no(n) - 1)]; }
  const VarDecl& var(const std::string& n) const { return m_.vars[static_cast<std::size_t>(var_no(n) - 1)]; }

  std::int32_t name_no(const std::string& n) {
    const auto it = std::find(names_.begin(), names_.end(), n);
    if (it != names_.end()) return static_cast<std::int32_t>(it - names_.begin()) + 1;
    names_.push_back(n);
    return static_cast<std::int32_t>(names_.size());
  }
  // A new index over set s, named after the set, unlike every name of the statement.
  std::int32_t fresh(std::int32_t s) {
    std::string base;
    for (char c : m_.sets[static_cast<std::size_t>(s - 1)].name)
      base.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    base = base.substr(0, 12);
    std::string n = base;
    for (int k = 2; std::find(used_.begin(), used_.end(), n) != used_.end(); ++k) {
      const std::string d = std::to_string(k);
      n = base.substr(0, 12 - d.size()) + d;
    }
    used_.push_back(n);
    return name_no(n);
  }
  void begin() {
    r_ = Records();
    bound_.clear();
    used_.clear();
    for (const Bound& b : loops_) {
      bound_.push_back(b);
      used_.push_back(names_[static_cast<std::size_t>(b.index - 1)]);
    }
  }
  // ALL over set s: a new index, bound from here on.
  std::int32_t all(std::int32_t s) {
    const std::int32_t n = fresh(s);
    r_.over("ALL", n, s);
    bound_.push_back({n, s});
    return n;
  }
  void all_named(const std::string& name, std::int32_t s) {
    used_.push_back(name);
    const std::int32_t n = name_no(name);
    r_.over("ALL", n, s);
    bound_.push_back({n, s});
  }
  void args(const std::vector<Arg>& a) {
    for (const Arg& x : a) {
      for (const auto& [cs, off] : x.maps) r_.mapping(cs, off);
      if (x.element > 0) r_.element(x.element, x.element_set);
      else r_.index(x.index, x.offset);
    }
  }
  // Arguments over the given sets: each runs over a bound index of its set (each once), else a
  // new index the object is summed over (the sums opened here, their number returned).
  std::vector<Arg> bind(const std::vector<std::string>& sets, std::int32_t& sums) {
    std::vector<Arg> out;
    std::vector<bool> taken(bound_.size(), false);
    sums = 0;
    for (const std::string& sn : sets) {
      const std::int32_t s = set_no(sn);
      Arg a;
      a.index = take(bound_, taken, s);
      if (a.index == 0) {
        a.index = fresh(s);
        r_.over("RSUM", a.index, s);
        ++sums;
      }
      out.push_back(a);
    }
    return out;
  }
  // The last index of set s in from that is not taken yet (taking it); 0 when there is none.
  static std::int32_t take(const std::vector<Bound>& from, std::vector<bool>& taken, std::int32_t s) {
    for (std::size_t k = from.size(); k-- > 0;)
      if (!taken[k] && from[k].set == s) {
        taken[k] = true;
        return from[k].index;
      }
    return 0;
  }
  // A coefficient ('C') or variable ('V') on the right, its arguments bound.
  void object(char letter, std::int32_t number, const std::vector<std::string>& sets) {
    std::int32_t sums = 0;
    const std::vector<Arg> a = bind(sets, sums);
    r_.integer(letter, number);
    args(a);
    for (std::int32_t k = 0; k < sums; ++k) r_.op("ESUM");
  }
  void coefficient(const std::string& c) { object('C', coef_no(c), coef(c).args); }
  void variable(const std::string& v) { object('V', var_no(v), var(v).args); }
  // Terms joined by an operator; 0 for none.
  void joined(const std::vector<std::string>& coefs, const std::string& op) {
    if (coefs.empty()) return r_.constant("0");
    for (std::size_t k = 0; k < coefs.size(); ++k) {
      if (k > 0) r_.op(op);
      coefficient(coefs[k]);
    }
  }
  void end(std::size_t quantifiers, const std::string& closer) {
    for (std::size_t k = 0; k < quantifiers; ++k) r_.op("EALL");
    r_.op(closer);
  }
  Header header(const std::string& name) {
    Header h;
    h.name = name;
    h.type = 'c';
    h.len = 4;
    h.strings = r_.take();
    h.rows = static_cast<std::int32_t>(h.strings.size());
    h.longname = "Tokens";
    return h;
  }
  std::size_t quantifiers() const { return bound_.size() - loops_.size(); }

  Header formula(const Statement& s, std::int32_t number);
  Header submatrix(const EquationDecl& e, std::int32_t eqno, const std::string& v);
  Header update(const UpdateDecl& u, std::int32_t number);
  std::vector<Arg> lhs_arguments(const Statement& s);
};

// The left-hand side's arguments of a coefficient formula: from its mapping record when it has one
// (its ALL indices written first), else each over an enclosing LOOP's index of its set or an ALL.
std::vector<Arg> TokenBuilder::lhs_arguments(const Statement& s) {
  const CoefDecl& c = coef(s.object);
  std::vector<Arg> out;
  if (!s.lhsmap.empty()) {
    for (const auto& [name, set] : s.lhsmap.all) all_named(name, set_no(set));
    for (std::size_t j = 0; j < s.lhsmap.args.size(); ++j) {
      const LhsArg& l = s.lhsmap.args[j];
      Arg a;
      for (std::size_t k = 0; k < l.maps.size(); ++k)
        a.maps.emplace_back(coef_no(l.maps[k]), k < l.map_offsets.size() ? l.map_offsets[k] : 0);
      std::int32_t element = 0;
      if (l.kind == 'e') {
        const SetDecl& d = m_.sets[static_cast<std::size_t>(set_no(l.set) - 1)];
        const auto it = std::find(d.elements.begin(), d.elements.end(), l.index);
        if (it != d.elements.end()) element = static_cast<std::int32_t>(it - d.elements.begin()) + 1;
      }
      if (element > 0) {
        a.element = element;
        a.element_set = set_no(l.set);
      } else {
        a.index = name_no(l.index);
        a.offset = l.offset;
      }
      out.push_back(a);
    }
    return out;
  }
  std::vector<bool> taken(loops_.size(), false);
  for (const std::string& sn : c.args) {
    const std::int32_t st = set_no(sn);
    Arg a;
    a.index = take(loops_, taken, st);
    if (a.index == 0) a.index = all(st);
    out.push_back(a);
  }
  return out;
}

Header TokenBuilder::formula(const Statement& s, std::int32_t number) {
  begin();
  r_.op("BFM");
  if (s.formula == 'c') {
    const std::vector<Arg> a = lhs_arguments(s);
    r_.integer('C', coef_no(s.object));
    args(a);
  } else {
    // A set formula picks members of its big set; an assertion runs over its first coefficient's sets.
    std::vector<std::int32_t> sets;
    if (s.formula == 's') sets.push_back(set_no(m_.sets[static_cast<std::size_t>(set_no(s.object) - 1)].condition));
    else if (!s.uses.empty())
      for (const std::string& a : coef(s.uses.front()).args) sets.push_back(set_no(a));
    std::vector<Arg> a;
    for (std::int32_t st : sets) a.push_back(Arg{all(st), 0, 0, 0, {}});
    r_.integer('C', -static_cast<std::int64_t>(a.size()));
    args(a);
  }
  r_.op(":=");
  joined(s.uses, "R+");
  end(quantifiers(), "EFM");
  return header("FM" + std::to_string(number));
}

// Every block of variable v in equation e, one term each.
Header TokenBuilder::submatrix(const EquationDecl& e, std::int32_t eqno, const std::string& v) {
  begin();
  r_.op("BEQ");
  std::vector<std::int32_t> eq_index;
  for (const std::string& a : e.args) eq_index.push_back(all(set_no(a)));
  bool first = true;
  for (const Term& t : e.terms) {
    if (t.var != v) continue;
    if (!first) r_.op("V+");
    first = false;
    std::vector<std::int32_t> index = eq_index;
    for (const std::string& x : t.extra_sets) {
      const std::int32_t st = set_no(x), n = fresh(st);
      r_.over("VSUM", n, st);
      index.push_back(n);
    }
    // An argument at position p runs over the block's index p; at -k it is fixed at element k.
    auto placed = [&](const std::vector<std::string>& sets, const std::vector<std::int32_t>& pos) {
      std::vector<Arg> out;
      for (std::size_t j = 0; j < sets.size(); ++j) {
        const std::int32_t p = pos.empty() ? static_cast<std::int32_t>(j + 1) : pos[j];
        Arg a;
        if (p > 0) a.index = index[static_cast<std::size_t>(p - 1)];
        else a = Arg{0, 0, -p, set_no(sets[j]), {}};
        out.push_back(a);
      }
      return out;
    };
    const bool valued = t.is_coef || !t.constant.empty();
    if (valued) {
      if (t.sign == '-') r_.op("RN");
      if (t.is_coef) {
        r_.integer('C', coef_no(t.coef));
        args(placed(coef(t.coef).args, t.coef_pos));
      } else {
        r_.constant(t.constant);
      }
      r_.op("SM");
    }
    r_.integer('V', var_no(v));
    args(placed(var(v).args, t.var_pos));
    for (std::size_t k = 0; k < t.extra_sets.size(); ++k) r_.op("ESUM");
  }
  end(quantifiers(), "EEQ");
  return header("SME" + std::to_string(eqno) + "V" + std::to_string(var_no(v)));
}

Header TokenBuilder::update(const UpdateDecl& u, std::int32_t number) {
  begin();
  r_.op("BUD");
  Statement lhs;
  lhs.object = u.coef;
  const std::vector<Arg> a = lhs_arguments(lhs);
  r_.integer('C', coef_no(u.coef));
  args(a);
  r_.op(":=");
  bool any = false;
  auto times = [&] {
    if (any) r_.op("*");
    any = true;
  };
  if (u.kind == 'p') {
    times();
    coefficient(u.coef);
  }
  for (const std::string& c : u.reads) {
    times();
    coefficient(c);
  }
  for (const std::string& v : u.vars) {
    times();
    variable(v);
  }
  if (!any) r_.constant("0");
  end(quantifiers(), "EUD");
  return header("UD" + std::to_string(number));
}

std::vector<Header> TokenBuilder::run(const std::vector<std::string>& skip) {
  std::vector<Header> out;
  auto add = [&](Header h) {
    if (std::find(skip.begin(), skip.end(), h.name) == skip.end()) out.push_back(std::move(h));
  };
  std::int32_t formulas = 0;
  std::size_t updates = 0;
  for (const Statement& s : m_.program) {
    if (s.kind == "lp") {
      if (s.loop_end == 'b') loops_.push_back({name_no(s.index), set_no(s.over)});
      else if (!loops_.empty()) loops_.pop_back();
    } else if (s.kind == "fm") {
      add(formula(s, ++formulas));
    } else if (s.kind == "ud" && updates < m_.updates.size()) {
      const UpdateDecl& u = m_.updates[updates++];
      add(update(u, static_cast<std::int32_t>(updates)));
    }
  }
  loops_.clear();
  // Updates that no statement of the program places (a model built in code) have no LOOP.
  for (; updates < m_.updates.size(); ++updates) add(update(m_.updates[updates], static_cast<std::int32_t>(updates + 1)));
  std::int32_t eqno = 0;
  for (const EquationDecl& e : m_.equations) {
    ++eqno;
    std::vector<std::string> done;
    for (const Term& t : e.terms)
      if (std::find(done.begin(), done.end(), t.var) == done.end()) {
        done.push_back(t.var);
        add(submatrix(e, eqno, t.var));
      }
  }
  return out;
}

}  // namespace

std::vector<Header> token_headers(const Model& m, std::vector<std::string>& index_names,
                                  const std::vector<std::string>& skip) {
  return TokenBuilder(m, index_names).run(skip);
}

}  // namespace axgen
