// The simulation's part of the description and of the Command file.
#pragma once

#include <cstdint>
#include <string>

#include "tools/axgen/axgen.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

void describe_variables(const Database& db, axgen::Model& m);
axgen::EquationDecl describe_equation(const Database& db, std::int32_t eqno);
axgen::UpdateDecl describe_update(const Database& db, std::int32_t n);
// Method, closure, shock, Solution file and verbal description, one statement a line.
std::string simulation_commands(const Database& db);

}  // namespace fensyn
