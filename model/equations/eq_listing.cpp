// The expanded listing of an equation group.
#include "model/equations/eq_listing.hpp"

#include <cstdio>
#include <string_view>

namespace eq_listing {
namespace {

void append_number(std::string& l, std::string_view before, long n) {
  l += before;
  l += std::to_string(n);
}

}  // namespace

// Numbers run on across equations and count generic places too: with first = 3784, 29 places end
// at 3812.
std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first) {
  std::vector<std::string> out;
  std::int32_t number = first;
  for (const equation_group::Equation& e : g.equations) {
    for (const submatrix_frame::Submatrix* s : e.places) {
      std::string l = std::to_string(number++) + " ";
      // A null place stands for a generic block, which has no descriptor to read, so its line ends
      // with the equation name.
      if (!s) {
        out.push_back(l + "generic " + std::string(e.name));
        continue;
      }
      // Room for the letter, up to six digits and the terminator: 3784 becomes s03784.
      char name[8];
      std::snprintf(name, sizeof name, "s%05d", static_cast<int>(s->number));
      for (const std::string_view w : {std::string_view(name), e.name, s->variable}) {
        l += w;
        l += ' ';
      }
      l += std::to_string(s->vcno);
      l += " rows";
      // Row indices come first in the array and summation indices follow, so " sum " is written
      // once, before the first of the latter.
      for (std::int32_t k = 0; k < s->neq + s->nsum; ++k) {
        const arith::Index& x = s->indices[static_cast<std::size_t>(k)];
        l += k == s->neq ? " sum " : " ";
        l += x.name;
        append_number(l, ":", x.set);
        if (x.subset != 0) append_number(l, "@", x.subset);
      }
      // A zero first entry means the default loop order, which is left out of the line.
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

}  // namespace eq_listing
