// The nest equation groups m00218 and m00219, and the routines of every nest group (m00218 to m00229).
#include "model/equations/nests/nest_equation_groups.hpp"

#include <array>
#include <cstdio>

#include "base/output/termination.hpp"
#include "model/equations/nests/nest_group_ranges.hpp"
#include "model/equations/nests/nest_submatrices.hpp"

namespace nest_equation_groups {
namespace {

using nest_equations::Eq;

// The head row's pfa and qo are placeholders: run and listing test the nest for kHead before they
// read them. The second row is nest 0, equations 223 to 225.
constexpr std::array<Cut, 2> cuts_218{{{kHead, Eq::pfa, Eq::qo}, {0, Eq::pfa, Eq::qo}}};
// All of nest 1 (equations 226 to 228), then the first two equations of nest 2 (229 and 230). Its
// third, 231, opens group 220 in the range table, so the two tables must move together.
constexpr std::array<Cut, 2> cuts_219{{{1, Eq::pfa, Eq::qo}, {2, Eq::pfa, Eq::qfa}}};
constexpr GroupCuts group_218{218, cuts_218};
constexpr GroupCuts group_219{219, cuts_219};

}  // namespace

const GroupCuts& cuts(std::int32_t number) {
  if (number == 218) return group_218;
  if (number == 219) return group_219;
  return range_cuts(number);
}

void run(const GroupCuts& g, model_program::EquationArgs& a) {
  for (const Cut& c : g.cuts) {
    if (c.nest != kHead) {
      equation_group::run_group({g.number, nest_equations::equations(c.nest, c.first, c.last)}, a);
      continue;
    }
    // Read at run time because head_218_222 is a replaceable source. The return below keeps an
    // empty stretch from reaching the runner should error_stop come back.
    const std::span<const equation_group::Equation> head = head_218_222();
    if (head.empty()) {
      a.errmes = "E-Equations 218 to 222 not linked to m00218";
      termination::error_stop("XQPROG", a.errmes.view(), termination::prog_err_id);
      return;
    }
    equation_group::run_group({g.number, head}, a);
  }
}

std::vector<std::string> listing(const GroupCuts& g) {
  std::vector<std::string> lines;
  for (const Cut& c : g.cuts) {
    if (c.nest == kHead) {
      lines.emplace_back("- equations 218 to 222: E_labforce, E_labgap, E_qvaB, E_qintB, E_qfeB");
      continue;
    }
    for (const equation_group::Equation& e : nest_equations::equations(c.nest, c.first, c.last)) {
      for (const submatrix_frame::Submatrix* s : e.places) {
        char head[64];
        // For the first routine of nest 0 this gives "223 2644 s03152 ".
        std::snprintf(head, sizeof head, "%d %d s%05d ", static_cast<int>(s->eqno), static_cast<int>(s->igno),
                      static_cast<int>(s->number));
        std::string line = head;
        line.append(e.name).append(" ").append(s->variable).append(" ").append(std::to_string(s->vcno));
        const char* sep = " ";
        for (const std::int32_t csno : s->coefs) {
          // A zero ends the coefficients in use. The first number follows a space and later ones a
          // comma, so the pfa column of E_qoA ends in " 39,348"; a routine without coefficients
          // adds nothing.
          if (csno == 0) break;
          line.append(sep).append(std::to_string(csno));
          sep = ",";
        }
        if (s->merged) line.append(" merged");
        lines.push_back(line);
      }
    }
  }
  return lines;
}

void run(std::int32_t number, model_program::EquationArgs& a) { run(cuts(number), a); }

}  // namespace nest_equation_groups
