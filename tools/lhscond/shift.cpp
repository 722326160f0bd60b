// A what-if on the matrix: part of one variable's weight moved onto another's in the rows of one equation.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

namespace {

// The variable's or the equation's name: the label before its elements.
std::string name_of(const std::string& label) { return label.substr(0, label.find('(')); }

}  // namespace

std::int32_t shift_weight(Matrix& a, const Labels& labels, const std::string& equation, const std::string& from,
                          const std::string& to, double share) {
  if (!(share >= 0 && share <= 1)) throw Error("E---shift takes a share from 0 to 1");
  if (from == to) throw Error("E---shift moves weight between two variables, not from " + from + " onto itself");
  // Each row's entry of each variable (its index in a.value), -1 where it has none, -2 where several.
  std::vector<std::int64_t> at_from(static_cast<std::size_t>(a.n), -1), at_to(static_cast<std::size_t>(a.n), -1);
  std::vector<bool> wanted(static_cast<std::size_t>(a.n));
  for (std::int32_t i = 0; i < a.n; ++i) wanted[static_cast<std::size_t>(i)] = name_of(labels.row(i)) == equation;
  for (std::int32_t j = 0; j < a.n; ++j) {
    const std::string variable = name_of(labels.column(j));
    if (variable != from && variable != to) continue;
    std::vector<std::int64_t>& at = variable == from ? at_from : at_to;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
      const auto i = static_cast<std::size_t>(a.row[e]);
      if (wanted[i]) at[i] = at[i] == -1 ? e : -2;
    }
  }
  std::int32_t shifted = 0;
  for (std::int32_t i = 0; i < a.n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (at_from[k] == -1 || at_to[k] == -1) continue;
    // With several entries of a variable in the row, which one takes the weight is not for the tool to choose.
    if (at_from[k] == -2 || at_to[k] == -2)
      throw Error("E---shift moves one entry onto one in each row; " + labels.row(i) + " holds several of " +
                  (at_from[k] == -2 ? from : to));
    // The row's sum of the two entries stays: a direction moving both alike leaves the row as it was.
    const double moved = share * a.value[at_from[k]];
    a.value[at_to[k]] += moved;
    a.value[at_from[k]] -= moved;
    ++shifted;
  }
  if (shifted == 0) throw Error("E---shift found no row of " + equation + " holding both " + from + " and " + to);
  return shifted;
}

}  // namespace lhscond
