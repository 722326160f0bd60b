// The tables of the equation groups, built once, and the listing of a group.
#include "model/equations/eq_tables.hpp"

#include <algorithm>
#include <cstdio>

namespace eq_tables {
namespace {

// Builds the routines, places and groups of a table whose equations may stand in any order, and
// prints a group as one text line per place. The constructor copies the ready-made routines first,
// then points places and by_equation at them, and fills by_group from by_equation. The member
// listing finds the group's starting number in places and hands over to the free listing, which
// counts on from there.
void append_number(std::string& l, std::string_view before, long n) {
  l += before;
  l += std::to_string(n);
}

}  // namespace

std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first) {
  std::vector<std::string> out;
  std::int32_t number = first;
  for (const equation_group::Equation& e : g.equations) {
    for (const submatrix_frame::Submatrix* s : e.places) {
      // The count goes up for generic places too, so the printed numbers match the table as long
      // as a group's places are numbered without gap.
      std::string l = std::to_string(number++) + " ";
      if (!s) {
        out.push_back(l + "generic " + std::string(e.name));
        continue;
      }
      char name[8];
      std::snprintf(name, sizeof name, "s%05d", static_cast<int>(s->number));
      for (const std::string_view w : {std::string_view(name), e.name, s->variable}) {
        l += w;
        l += ' ';
      }
      l += std::to_string(s->vcno);
      l += " rows";
      for (std::int32_t k = 0; k < s->neq + s->nsum; ++k) {
        const arith::Index& x = s->indices[static_cast<std::size_t>(k)];
        // Slots below neq are row indices; the one at neq is the summation index, reached only
        // when nsum is above 0.
        l += k == s->neq ? " sum " : " ";
        l += x.name;
        append_number(l, ":", x.set);
        if (x.subset != 0) append_number(l, "@", x.subset);
      }
      if (s->nest[0] != 0) {
        l += " nest";
        for (const std::int8_t n : s->nest)
          if (n != 0) append_number(l, " ", n);
      }
      for (const std::int32_t c : s->coefs)
        if (c != 0) append_number(l, " c", c);
      if (!s->body) {
        char x[32];
        std::snprintf(x, sizeof x, " constant %g", static_cast<double>(s->constant));
        l += x;
        l += " at";
        for (const std::int8_t a : s->var_args)
          if (a != 0) append_number(l, " ", a);
      }
      out.push_back(l);
    }
  }
  return out;
}

Tables::Tables(std::span<const EquationRow> equations, std::span<const PlaceRow> rows, std::int32_t first_group,
               std::size_t ngroups) {
  std::int32_t first = 0, last = 0;
  // 0 stands for no equation seen yet, so equation numbers must be above 0. Numbers 160, 157 and
  // 162 give first 157, last 162 and six slots in by_equation, one for each number in between as
  // well.
  for (const EquationRow& e : equations) {
    first = first == 0 ? e.eqno : std::min(first, e.eqno);
    last = std::max(last, e.eqno);
  }
  // Reserved in full, since growth would move the routines and leave the pointers in places and
  // by_equation dangling.
  routines.reserve(rows.size());
  for (const PlaceRow& w : rows)
    if (w.routine) routines.push_back(*w.routine);
  by_equation.resize(static_cast<std::size_t>(last - first + 1));
  std::size_t next = 0;
  for (const PlaceRow& w : rows) {
    const submatrix_frame::Submatrix* s = w.routine ? &routines[next++] : nullptr;
    places.push_back({w.number, w.eqno, s});
    by_equation[static_cast<std::size_t>(w.eqno - first)].push_back(s);
  }
  by_group.resize(ngroups);
  for (const EquationRow& e : equations)
    by_group[static_cast<std::size_t>(e.group - first_group)].push_back(
        {e.name, e.eqno, by_equation[static_cast<std::size_t>(e.eqno - first)]});
  for (std::size_t g = 0; g < ngroups; ++g) groups.push_back({static_cast<std::int32_t>(first_group) + static_cast<std::int32_t>(g), by_group[g]});
}

std::vector<std::string> Tables::listing(const equation_group::Group& g) const {
  for (const Place& p : places)
    if (p.eqno == g.equations.front().number) return eq_tables::listing(g, p.number);
  return {};
}

}  // namespace eq_tables
