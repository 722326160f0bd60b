// Names of left-hand-side columns and the empty-row and empty-column check of the left-hand side,
// the record layer's routines given the model tables.
#include "model/store/lib_rows.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "har/equation_diagnostics.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"

namespace model_store {

namespace {

I4View in(const FArray<std::int32_t, 1>& a) { return a.view(); }

}  // namespace

void eqdvlh(std::int32_t p, std::span<char> text, std::int32_t& ltext, ErrorText& errmes) {
  using namespace jqxqcom1;
  // As for equation rows, the name is formed in a buffer that holds any column's name (the variable
  // name, the parentheses and per argument a quoted element name of at most 40 characters and a
  // comma) and then cut to TEXT.
  std::int64_t args = 0;
  for (std::int64_t v = 1; v <= std::min<std::int64_t>(vqinc1::numcvc, vqinc1::cvcnin.size()); ++v)
    args = std::max<std::int64_t>(args, vqinc1::cvcnin(v));
  std::string name(static_cast<std::size_t>(22 + 43 * args), ' ');
  std::int32_t full = 0;
  ::eqdvlh(p, vqinc1::mmncvc, vqinc1::numcvc, vqinc1::cvcnam, in(vqinc1::cvcncp), in(vqinc1::endcmp), vqinc5::mmlist,
           in(vqinc5::endlst), true, in(vqinc1::cvcnin), vqinc1::dcvcsn, in(vqinc1::cvcstn), true, mmnst, numst,
           in(ssz), stelst, in(stadd), true, vqinc3::mmel, vqinc3::stel, name, full, errmes);
  const auto kept = std::clamp<std::int64_t>(full, 0, static_cast<std::int64_t>(name.size()));
  assign_text(text, std::string_view(name).substr(0, static_cast<std::size_t>(kept)));
  ltext = full;
}

void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, FArrayView<const float, 1> a,
            FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> colptr,
            FArrayView<std::int32_t, 1>, bool& rowne, bool& rowaez, bool& colne, bool& colaez, ErrorText& errmes) {
  using namespace jqxqcom1;
  // The values and rows as they stand; the columns from their starts where these ascend in one
  // piece of memory, else each entry's column from one pass over them (a later column's range
  // taking an entry over).
  const std::int32_t first = totcol >= 1 ? colptr(1) : 1;
  const std::int32_t eqnz = totcol >= 1 ? std::max(colptr(totcol + 1) - first, 0) : 0;
  bool ascending = colptr.contiguous();
  for (std::int32_t j = 1; j <= totcol && ascending; ++j) ascending = colptr(j) <= colptr(j + 1);
  std::vector<std::int32_t> per_entry;
  if (!ascending) {
    per_entry.assign(static_cast<std::size_t>(eqnz), 0);
    for (std::int32_t j = 1; j <= totcol; ++j)
      for (std::int32_t e = std::max(colptr(j), first); e < std::min(colptr(j + 1), first + eqnz); ++e)
        per_entry[static_cast<std::size_t>(e - first)] = j;
  }
  const EntryColumns eqcol =
      ascending && totcol >= 1
          ? EntryColumns::by_starts(std::span<const std::int32_t>(&colptr(1), static_cast<std::size_t>(totcol) + 1))
          : EntryColumns(per_entry);
  const auto n = static_cast<std::size_t>(eqnz);
  const std::span<const float> eqcoef = eqnz > 0 ? std::span<const float>(&a(first), n) : std::span<const float>();
  const std::span<const std::int32_t> eqrow =
      eqnz > 0 ? std::span<const std::int32_t>(&irn(first), n) : std::span<const std::int32_t>();
  // The row and column start arrays are not used by the check: capacities that pass its size tests.
  ::eqrcz2(totrow, totcol, type, eqnz, eqnz, eqnz, eqcoef, eqrow, eqcol, vqinc1::mmncvc, vqinc1::numcvc,
           vqinc1::cvcnam, in(vqinc1::cvcncp), in(vqinc1::endcmp), vqinc5::mmlist, in(vqinc5::endlst), true,
           vqinc1::mmncvc, in(vqinc1::cvcnin), vqinc1::dcvcsn, in(vqinc1::cvcstn), true, mmnst, numst, in(ssz),
           stelst, in(stadd), true, vqinc3::mmel, vqinc3::stel, true, mmneq, numeq, eqnam, in(eqnind), eqstat, true,
           deqstn, in(eqstn), totrow + 2, {}, totcol + 2, {}, rowne, rowaez, colne, colaez, errmes);
}

}  // namespace model_store
