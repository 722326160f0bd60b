// The tables of a stretch of equation groups and their listings.
#include "model/equations/stretch_tables.hpp"

#include <cstdio>

namespace stretch_tables {

// Compiled slots take the routines in order, so the n-th compiled slot gets the n-th routine; one
// slot too many makes at() throw. The places hold pointers into routines_, so that vector must not
// grow or be reassigned after this loop.
Tables::Tables(std::vector<submatrix_frame::Submatrix> routines, std::span<const Slot> slots,
               std::span<const Cut> equations, std::int32_t first_group, std::int32_t ngroups)
    : routines_(std::move(routines)), first_group_(first_group) {
  // An equation's position is its number less the first one, so numbers must run without gaps:
  // with a first number of 812, equation 815 sits at index 3. The 0 avoids calling front() on an
  // empty span.
  const std::int32_t first_eq = equations.empty() ? 0 : equations.front().eqno;
  by_equation_.resize(equations.size());
  std::size_t next = 0;
  for (const Slot& w : slots) {
    const submatrix_frame::Submatrix* s = w.compiled ? &routines_.at(next++) : nullptr;
    places_.push_back({w.number, w.eqno, s});
    by_equation_.at(static_cast<std::size_t>(w.eqno - first_eq)).push_back(s);
  }
  by_group_.resize(static_cast<std::size_t>(ngroups));
  for (const Cut& e : equations)
    by_group_.at(static_cast<std::size_t>(e.group - first_group))
        .push_back({e.name, e.eqno, by_equation_.at(static_cast<std::size_t>(e.eqno - first_eq))});
  // Runs last, once by_group_ holds every equation, so each group is built from its full list.
  for (std::int32_t g = 0; g < ngroups; ++g) groups_.push_back({first_group + g, by_group_[static_cast<std::size_t>(g)]});
}

submatrix_frame::Submatrix routine_of(std::int32_t number, std::string_view equation, std::int32_t eqno,
                                      std::int32_t igno, std::string_view variable, std::int32_t vcno,
                                      std::span<const arith::Index> indices) {
  submatrix_frame::Submatrix s;
  s.number = number;
  s.equation = equation;
  s.eqno = eqno;
  s.igno = igno;
  s.variable = variable;
  s.vcno = vcno;
  s.neq = static_cast<std::int32_t>(indices.size());
  for (std::size_t k = 0; k < indices.size(); ++k) s.indices[k] = indices[k];
  return s;
}

// Only the first number is looked up; the rest are counted up from it, generic places included, so
// a group's places must be numbered consecutively. The group needs at least one equation.
std::vector<std::string> listing(std::span<const Place> places, const equation_group::Group& g) {
  std::vector<std::string> out;
  std::int32_t number = 0;
  for (const Place& p : places) {
    if (p.eqno == g.equations.front().number) {
      number = p.number;
      break;
    }
  }
  for (const equation_group::Equation& e : g.equations) {
    for (const submatrix_frame::Submatrix* s : e.places) {
      std::string l = std::to_string(number++) + " ";
      if (!s) {
        out.push_back(l + "generic " + std::string(e.name));
        continue;
      }
      // Room for the s, up to six digits and the terminator: 2254 gives s02254.
      char name[8];
      std::snprintf(name, sizeof name, "s%05d", static_cast<int>(s->number));
      l.append(name).append(" ").append(e.name).append(" ").append(s->variable).append(" ");
      l += std::to_string(s->vcno);
      l += " rows";
      // Row indices come first, then the summation ones; with neq 2 and nsum 1, "sum" precedes the
      // third.
      for (std::int32_t k = 0; k < s->neq + s->nsum; ++k) {
        const arith::Index& x = s->indices[static_cast<std::size_t>(k)];
        l.append(k == s->neq ? " sum " : " ").append(x.name).append(":").append(std::to_string(x.set));
        if (x.subset != 0) l.append("@").append(std::to_string(x.subset));
      }
      for (const std::int32_t c : s->coefs)
        if (c != 0) l.append(" c").append(std::to_string(c));
      if (s->merged) l += " merged";
      if (!s->body) {
        char x[32];
        std::snprintf(x, sizeof x, " constant %g at", static_cast<double>(s->constant));
        l += x;
        // to_string widens the int8_t to int, so a 2 prints as the digit, not as a character. Zero
        // entries are skipped.
        for (const std::int8_t a : s->var_args)
          if (a != 0) l.append(" ").append(std::to_string(a));
      }
      out.push_back(l);
    }
  }
  return out;
}

}  // namespace stretch_tables
