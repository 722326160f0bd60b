// The compiled routines of the equation tables and the listing of a group.
#include "model/equations/equation_tables.hpp"

#include <cstdio>

#include "base/output/termination.hpp"

namespace equation_tables {
namespace {

// Completes a compiled routine from its equation and place row, and prints the places of a group
// as text. routine() starts from the plain copy that routine_of makes and lays the row's maps,
// summation index, nesting and merge flag over it. first_place supplies the starting number from
// which listing counts up, one per place.
void append_number(std::string& l, std::string_view before, long n) {
  l += before;
  l += std::to_string(n);
}

}  // namespace

void out_of_order() {
  termination::final_error_stop("EQTABLE", "E-Equation table out of order", termination::prog_err_id);
}

submatrix_frame::Submatrix routine(const Eq& e, const Row& w) {
  submatrix_frame::Submatrix s = routine_of(e, w);
  // -1 keeps the equation's map, 0 removes it and a higher number replaces it: {-1, -1, 0, -1}
  // turns a third index over set 20 with map 38 into one over set 20 without a map.
  for (std::size_t k = 0; k < static_cast<std::size_t>(e.neq); ++k)
    if (w.maps[k] >= 0) s.indices[k].subset = w.maps[k];
  if (w.sum.set != 0) {
    s.nsum = 1;
    s.indices[static_cast<std::size_t>(e.neq)] = w.sum;
  }
  s.nest = w.nest;
  s.merged = w.merged;
  return s;
}

std::optional<std::int32_t> first_place(const equation_group::Group& g, std::span<const Place> all) {
  for (const Place& p : all)
    if (p.eqno == g.equations.front().number) return p.number;
  // The caller decides what a missing group means: Tables::listing returns no lines, while the
  // listing over a span of places counts from 0.
  return std::nullopt;
}

std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first, Marks marks) {
  std::vector<std::string> out;
  std::int32_t number = first;
  for (const equation_group::Equation& e : g.equations) {
    for (const submatrix_frame::Submatrix* s : e.places) {
      // For the constant 1 in place 2964 of E_afaB the finished line reads: 2964 s02964 E_afaB afa
      // 85 rows k:35 j:5 i:20@38 constant 1 at 1 2 3.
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
        l += k == s->neq ? " sum " : " ";
        l += x.name;
        append_number(l, ":", x.set);
        if (x.subset != 0) append_number(l, "@", x.subset);
      }
      if (marks.nest && s->nest[0] != 0) {
        l += " nest";
        for (const std::int8_t n : s->nest)
          if (n != 0) append_number(l, " ", n);
      }
      for (const std::int32_t c : s->coefs)
        if (c != 0) append_number(l, " c", c);
      if (marks.merged && s->merged) l += " merged";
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

}  // namespace equation_tables
