// Defaults of the hooks through which the sparse LU folder calls higher folders.
#include "lu/hooks.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"

#include "lu/lu_lines.hpp"
#include "lu/xqtmem.hpp"
#include "tables/vqinc1.hpp"

namespace lu_hooks {

// Supplies the behaviour of each hook while no other function is installed: count lines, the
// memory report, names for equations and columns, and a scan of the LHS for empty rows and
// columns. The scan gets its names through the hook pointers, not from the defaults directly, so
// an installed naming function also changes its lines. The two shock hooks leave the shocks as
// they are.
void default_jqecnz(std::int32_t smnz, ErrorText&) {
  lu_lines::say("    (Number of nonzeros is ", std::to_string(smnz), ".)");
}

void default_xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText&) {
  using lu_lines::say;
  const std::string l = std::to_string(lhsnz), r = std::to_string(rhsnz);
  if (lhsnz > 0 && rhsnz > 0)
    say("    (There are ", l, " nonzeros on the LHS and ", r, " corresponding to shocks.)");
  else if (lhsnz > 0)
    say("    (Number of nonzeros is ", l, ", all on the LHS.)");
  else if (rhsnz > 0)
    say("    (Number of nonzeros is ", r, ", all corresponding to shocks.)");
  else
    say("    (Number of nonzeros is 0.)");
}

void default_xqtmem(bool autacc, std::int32_t nsint, bool pgdsim, bool svef, std::int32_t mmnz, std::int32_t mmnz1,
                    std::int32_t mmnz2, std::int32_t mmnzbig, std::int32_t mmnz1big, std::int32_t mmnz2big,
                    bool use48, std::int32_t lhsnzbig, std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg,
                    ErrorText& errmes) {
  ::xqtmem(autacc, nsint, pgdsim, svef, mmnz, mmnz1, mmnz2, mmnzbig, mmnz1big, mmnz2big, use48, lhsnzbig, mmdebg,
           debg, errmes);
}

// The empty body leaves shock unchanged, so the totals passed in come back as the step's shares.
void default_xqpshk(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    FArrayView<const std::int32_t, 1>, FArrayView<const FixedText<1>, 1>, std::int32_t, std::int32_t,
                    FArrayView<float, 1>, std::int32_t, FArrayView<const std::int32_t, 1>, std::int32_t,
                    std::string_view, FArrayView<const FixedText<15>, 1>, bool, double, double, std::int32_t,
                    FArrayView<const std::int32_t, 1>, ErrorText&) {}

void default_xqnwsh(std::string_view, std::int32_t, FArrayView<const FixedText<15>, 1>,
                    FArrayView<const std::int32_t, 1>, std::int32_t, std::int32_t, FArrayView<float, 1>, ErrorText&) {}

void default_kqeqn1(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText&) {
  const std::string text = "number " + std::to_string(i);
  assign_text(name, text);
  // The length is cut to the room in name: "number 12" has 9 characters, so a 4-character name
  // gives len 4.
  len = static_cast<std::int32_t>(std::min(text.size(), name.size()));
}

// Falls back to "column p" when p lies beyond the endogenous components of all variables looked
// at.
void default_eqdvlh(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText&) {
  // The LHS columns follow the condensed variables' endogenous components in order.
  std::string text = "column " + std::to_string(p);
  std::int32_t first = 1;
  for (std::int32_t v = 1; v <= vqinc1::numcvc && v <= vqinc1::endcmp.size(); ++v) {
    const std::int32_t n = vqinc1::endcmp(v);
    // first is the LHS column of this variable's first endogenous component. With endcmp 3, 0, 2
    // and p = 4, the first variable covers columns 1 to 3, the second covers none, and the third
    // starts at 4, so the result is its component 1.
    if (p < first + n) {
      const std::string var = vqinc1::cvcnam.allocated() ? std::string(vqinc1::cvcnam(v).trimmed()) : "?";
      text = var + "(" + std::to_string(p - first + 1) + ")";
      break;
    }
    first += n;
  }
  assign_text(name, text);
  len = static_cast<std::int32_t>(std::min(text.size(), name.size()));
}

std::string named(kqeqn1_fn namer, std::int32_t i, ErrorText& errmes) {
  char buf[160];
  std::int32_t len = 0;
  namer(i, std::span<char>(buf, sizeof buf), len, errmes);
  // The hook's len is clamped to the buffer, so a negative or too large length cannot make the
  // string read outside it.
  return std::string(buf, static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, sizeof buf)));
}

// Goes through the matrix once by columns, reporting each column as it is finished and recording
// in row what was seen of each row. Rows can be judged only after the last column, so their lines
// come second.
void default_eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view, FArrayView<const float, 1> a,
                    FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> colptr,
                    FArrayView<std::int32_t, 1>, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
                    ErrorText& errmes) {
  using lu_lines::say;
  rowne = rowaez = colne = colaez = false;
  // Per row: 0 no entries, 1 only zero entries, 2 a non-zero entry.
  std::vector<int> row(static_cast<std::size_t>(std::max(totrow, 0)) + 1, 0);
  for (std::int32_t j = 1; j <= totcol; ++j) {
    // Column j ends just before column j + 1 starts, which is why colptr needs totcol + 1 entries.
    // Equal pointers, say 5 and 5, give last = 4 < first = 5: an empty column.
    const std::int32_t first = colptr(j), last = colptr(j + 1) - 1;
    bool nonzero = false;
    for (std::int32_t e = first; e <= last; ++e) {
      const std::int32_t i = irn(e);
      const bool nz = a(e) != 0.0f;
      nonzero = nonzero || nz;
      // An entry with a row number outside 1..totrow is left out of the row table, but it has
      // already counted for its column.
      if (i < 1 || i > totrow) continue;
      int& seen = row[static_cast<std::size_t>(i)];
      // The maximum keeps the strongest finding, so a later stored zero does not hide an earlier
      // non-zero entry.
      seen = std::max(seen, nz ? 2 : 1);
    }
    if (last < first) {
      colne = true;
      say("  Column ", std::to_string(j), " (", named(lu_hooks::eqdvlh, j, errmes), ") has no entries.");
    } else if (!nonzero) {
      colaez = true;
      say("  Column ", std::to_string(j), " (", named(lu_hooks::eqdvlh, j, errmes), ") has only zero entries.");
    }
  }
  for (std::int32_t i = 1; i <= totrow; ++i) {
    const int r = row[static_cast<std::size_t>(i)];
    if (r == 0) {
      rowne = true;
      say("  Row ", std::to_string(i), " (", named(lu_hooks::kqeqn1, i, errmes), ") has no entries.");
    } else if (r == 1) {
      rowaez = true;
      say("  Row ", std::to_string(i), " (", named(lu_hooks::kqeqn1, i, errmes), ") has only zero entries.");
    }
  }
}

// The hooks are process-wide pointers, so a function installed by one test stays in force for the
// next until this is called.
void reset_for_tests() {
  jqecnz = &default_jqecnz;
  xqenz2 = &default_xqenz2;
  xqtmem = &default_xqtmem;
  kqeqn1 = &default_kqeqn1;
  eqdvlh = &default_eqdvlh;
  eqrcz2 = &default_eqrcz2;
  xqpshk = &default_xqpshk;
  xqnwsh = &default_xqnwsh;
}

}  // namespace lu_hooks
