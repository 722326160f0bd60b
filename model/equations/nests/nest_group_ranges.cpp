// The nest equation groups m00220 to m00229 as cut tables over their equation ranges.
#include "model/equations/nests/nest_group_ranges.hpp"

#include <array>
#include <cstddef>

#include "model/equations/nests/nest_submatrices.hpp"

namespace nest_equation_groups {
namespace {

constexpr std::size_t kGroups = ranges.size();

constexpr std::array<CutRows, kGroups> make_rows() {
  std::array<CutRows, kGroups> rows{};
  // Group 220 (231 to 235) becomes three rows: qo of nest 2, pfa to qo of nest 3, and pfa of nest
  // 4.
  for (std::size_t g = 0; g < kGroups; ++g) rows[g] = cut_range(ranges[g].first, ranges[g].last);
  return rows;
}
constexpr std::array<CutRows, kGroups> rows = make_rows();

// Each span views the static rows above and stops at count. Group 225 fills two of its three
// slots; the spare one is a zeroed Cut, which would read as E_pfa of nest 0.
std::array<GroupCuts, kGroups> make_groups() {
  std::array<GroupCuts, kGroups> groups{};
  for (std::size_t g = 0; g < kGroups; ++g)
    groups[g] = {ranges[g].group, std::span<const Cut>(rows[g].rows.data(), rows[g].count)};
  return groups;
}
const std::array<GroupCuts, kGroups> groups = make_groups();

}  // namespace

const GroupCuts& range_cuts(std::int32_t group) {
  // A group below 220 turns into a huge index in the cast, so at() throws for it just as it does
  // above 229.
  return groups.at(static_cast<std::size_t>(group - kFirstRangeGroup));
}

std::span<const equation_group::Equation> head_230() {
  return nest_equations::equations(kHead230.nest, kHead230.first, kHead230.last);
}

}  // namespace nest_equation_groups
