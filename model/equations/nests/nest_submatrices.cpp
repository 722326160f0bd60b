// The rows of the 320 nest submatrix routines and the 60 nest equations, built once from the role
// table and the nest numbering.
#include "model/equations/nests/nest_submatrices.hpp"

#include <array>
#include <cstddef>

namespace nest_equations {
namespace {

using submatrix_frame::Submatrix;

constexpr int kEquations = kNests * 3;
// E_qfaX has the most roles, seven (3 to 9); E_pfaX has three and E_qoX six. Tables fills the
// places unchecked, so a role added to E_qfaX needs a larger value here.
constexpr std::size_t kMaxPlaces = 7;

// Equations lie nest by nest in the order pfa, qfa, qo: qo of nest 3 is 3 * 3 + 2 = 11. The names,
// places and equations arrays share this index.
constexpr std::size_t eq_index(int n, Eq e) { return static_cast<std::size_t>(3 * n + static_cast<int>(e)); }

// "E_pfaA" .. "E_qoT", in static storage.
struct Name {
  std::array<char, 8> text{};
  std::size_t length = 0;
};
constexpr std::array<Name, kEquations> make_names() {
  std::array<Name, kEquations> names{};
  constexpr std::string_view stems[] = {"E_pfa", "E_qfa", "E_qo"};
  for (int n = 0; n < kNests; ++n) {
    for (int e = 0; e < 3; ++e) {
      Name& x = names[static_cast<std::size_t>(3 * n + e)];
      for (const char c : stems[e]) x.text[x.length++] = c;
      x.text[x.length++] = nest_letter(n);
    }
  }
  return names;
}
constexpr std::array<Name, kEquations> names = make_names();

// A time role has no row body; its column comes from the constant make_routine sets.
submatrix_frame::Body body_of(Body b) {
  switch (b) {
    case Body::time: return nullptr;
    case Body::pfa_shares: return &pfa_shares;
    case Body::qfa_output: return &qfa_output;
    case Body::qfa_price: return &qfa_price;
    case Body::qfa_quantity: return &qfa_quantity;
    case Body::qfa_tech: return &qfa_tech;
    case Body::qo_output: return &qo_output;
    case Body::qo_input: return &qo_input;
  }
  return nullptr;
}

// Nest and role fix every field. For n = 0, r = 7 the result is routine 3159 of E_qfaA, equation
// 224, statement 2679, on pfa (83), with coefficient 11 and merged set. The bodies recover nest
// and role from the routine number, so it must agree with the rest.
Submatrix make_routine(int n, int r) {
  const Role& role = roles[static_cast<std::size_t>(r)];
  Submatrix s;
  s.number = routine_number(n, r);
  s.equation = equation_name(n, role.eq);
  s.eqno = equation_number(n, role.eq);
  s.igno = statement_number(n, role.eq);
  s.variable = role.variable;
  s.vcno = role.vcno;
  const submatrix_frame::Index sectors{"j", sectors_set(n), sectors_subset(n)};
  const submatrix_frame::Index regions{"r", kSetRowRegions, kSubsetRowRegions};
  // Variables over (set 35, set 5, set 1) take the equation's three mapped positions; those over
  // (set 5, set 1) the sector and region.
  const bool over_inputs = role.vcno == kVarPfa || role.vcno == kVarQfa || role.vcno == kVarAfa;
  switch (role.eq) {
    case Eq::pfa:
    case Eq::qfa:
      s.neq = 3;
      s.indices[0] = role.eq == Eq::pfa ? submatrix_frame::Index{"c", kSetSubpr, kSubsetSubpr}
                                        : submatrix_frame::Index{"i", kSetInputs, 0};
      s.indices[1] = sectors;
      s.indices[2] = regions;
      // The numbers are positions among the row indices. pfa, qfa and afa take all three; po, qo
      // and ao have no input dimension and skip the first, taking sector and region. time gets
      // none.
      if (role.vcno != kVarTime) s.var_args = over_inputs ? std::array<std::int8_t, 4>{1, 2, 3, 0} : std::array<std::int8_t, 4>{2, 3, 0, 0};
      break;
    case Eq::qo:
      s.neq = 2;
      s.indices[0] = sectors;
      s.indices[1] = regions;
      // pfa and afa get no positions here, since a row (j, r) names no input; qo_input works out a
      // column for each top-level input itself.
      if (!over_inputs) s.var_args = {1, 2, 0, 0};
      break;
  }
  switch (role.coefs) {
    case Coefs::none: break;
    case Coefs::level_shares:
      // Level 15 goes in the first slot and level 1 in the fifteenth, since pfa_shares reads level
      // k as coefficient 16 - k. For nest 0 the numbers run 318, 320 .. 346.
      for (int k = kLevels; k >= 1; --k) s.coefs[static_cast<std::size_t>(kLevels - k)] = share_coef(n, k);
      break;
    case Coefs::el_prod: s.coefs[0] = kCoefElProd; break;
    case Coefs::makes: s.coefs[0] = kCoefMakes; break;
    case Coefs::makes_top_shares:
      // The order matters: make_sum reads MAKES as coefficient 1 and qo_input the top shares as
      // coefficient 2.
      s.coefs[0] = kCoefMakes;
      s.coefs[1] = share_coef(n, 0);
      break;
  }
  s.body = body_of(role.body);
  s.constant = -0.0F;  // the time columns: an explicit zero on time, kept only with kzc
  s.merged = role.merged;
  return s;
}

// Built once in place: the equations point at the routines and the names.
struct Tables {
  std::array<Submatrix, static_cast<std::size_t>(kNests * kRoles)> routines;
  std::array<std::array<const Submatrix*, kMaxPlaces>, kEquations> places{};
  std::array<equation_group::Equation, kEquations> equations;

  // The equations hold spans into places, which holds pointers into routines, all within this
  // object. A copied or moved Tables would still point into the old one, so it is filled where it
  // stays. Roles of one equation are consecutive, which lets a simple range collect them.
  Tables() {
    for (int n = 0; n < kNests; ++n) {
      for (int r = 0; r < kRoles; ++r) routines[static_cast<std::size_t>(kRoles * n + r)] = make_routine(n, r);
      for (const Eq e : {Eq::pfa, Eq::qfa, Eq::qo}) {
        auto& p = places[eq_index(n, e)];
        std::size_t count = 0;
        for (int r = first_role(e); r < end_role(e); ++r) p[count++] = &routines[static_cast<std::size_t>(kRoles * n + r)];
        equations[eq_index(n, e)] = {equation_name(n, e), equation_number(n, e),
                                     std::span<const Submatrix* const>(p.data(), count)};
      }
    }
  }
};

const Tables& tables() {
  // Built on the first call and kept until the program ends, so the references and spans handed
  // out below stay valid while it runs.
  static const Tables t;
  return t;
}

}  // namespace

std::string_view equation_name(int n, Eq e) {
  // Reads the constant names and not tables(), because the Tables constructor calls this function
  // while the static is still being initialised.
  const Name& x = names[eq_index(n, e)];
  return {x.text.data(), x.length};
}

const Submatrix& routine(int n, int r) { return tables().routines[static_cast<std::size_t>(kRoles * n + r)]; }

const equation_group::Equation& equation(int n, Eq e) { return tables().equations[eq_index(n, e)]; }

std::span<const equation_group::Equation> equations(int n, Eq first, Eq last) {
  // Both ends belong to nest n and last must not precede first, or the length is wrong. For nest 2
  // from qo to qo the span starts at index 8 and holds one equation.
  return std::span<const equation_group::Equation>(tables().equations).subspan(
      eq_index(n, first), static_cast<std::size_t>(static_cast<int>(last) - static_cast<int>(first) + 1));
}

}  // namespace nest_equations
