// Numbering tables of the nest blocks: rows that name a member of a block (its left-hand name, "VFP" with
// its nest for a partial formula of VFP, "assertion" for the block's assertion) and the numbers stated
// for it by role, each checked against the block template. A mismatch names the table's subject, the row
// and the role.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/formulas/nest/nest_template.hpp"

namespace nest_tables {

enum Role {
  routine,        // the routine's number
  formula,        // the formula number
  statement,      // the formula's statement
  set_statement,  // the set statement just before a set formula
  stmt_plus1,     // the first and the last of the seven subset statements after a sub-nest set formula
  stmt_plus7,
  mrv,         // the MRV line
  own_set,     // the set a set formula forms
  own_subset,  // its subset number in its superset (the slot of its membership flags)
  coef,        // the coefficient written
  value_read,  // the nest value VFPSBk_X read
  top_value,   // VFP_TOP_X read
  sectors_set,
  sectors_subset,  // SECTORS_X in set 5
  sect_set,
  sect_subset,  // SECT_X in set 32
  subp_set,
  sub_set,
  sub_subset,     // SUBk_X in SUBP_X
  sub_in_nests,   // SUBk_X in set 30
  sub_in_inputs,  // SUBk_X in set 35
  inp_set,
  inp_subset,  // INPk_X (INPTOP_X for the top nest) in set 35
  third_set,
  third_subset,  // the block's third set, in set 30
  test3_read,
  cntnsubp_read,
};

struct Claim {
  Role role;
  int value;
};
struct Row {
  char block;
  const char* name;
  int k;  // the nest of a partial formula of VFP; otherwise the name's own (0 top, -1 head)
  std::vector<Claim> claims;
};
struct Table {
  const char* subject;
  std::vector<Row> rows;
};

inline const char* role_name(Role r) {
  static const char* const names[] = {"routine",
                                      "formula",
                                      "statement",
                                      "set statement",
                                      "first subset statement",
                                      "last subset statement",
                                      "MRV line",
                                      "own set",
                                      "own subset",
                                      "coefficient written",
                                      "nest value read",
                                      "top value read",
                                      "SECTORS_X set",
                                      "SECTORS_X subset",
                                      "SECT_X set",
                                      "SECT_X subset",
                                      "SUBP_X set",
                                      "SUBk_X set",
                                      "SUBk_X in SUBP_X",
                                      "SUBk_X in set 30",
                                      "SUBk_X in set 35",
                                      "INPk_X set",
                                      "INPk_X subset",
                                      "third set",
                                      "third subset",
                                      "TEST3_X read",
                                      "CNTNSUBP_X read"};
  return names[r];
}

// The offset of the member a row names in block b; -1 when there is none.
inline int offset_of(int b, const Row& row) {
  const std::string name = row.name;
  for (int o = 0; o < nest::kMembers; ++o) {
    const nest::Member& m = nest::members[o];
    if (name == "assertion" ? m.family == nest::Family::assertion
                            : nest::lhs_name(b, o) == name && (name != "VFP" || m.k == row.k))
      return o;
  }
  return -1;
}

inline int expected(Role r, int b, int o) {
  using namespace nest;
  const int k = members[o].k;
  switch (r) {
    case routine:
    case formula:
      return formula_number(b, o);
    case statement:
      return statement_number(b, o);
    case set_statement:
      return statement_number(b, o) - 1;
    case stmt_plus1:
      return statement_number(b, o) + 1;
    case stmt_plus7:
      return statement_number(b, o) + 7;
    case mrv:
      return mrv_line(b, o);
    case own_set:
      return set_number(b, o);
    case own_subset:
      return subset_number(b, o);
    case coef:
      return coef_number(b, o);
    case value_read:
      return value_coef(b, k);
    case top_value:
      return value_coef(b, 0);
    case sectors_set:
      return nest::sectors_set(b);
    case sectors_subset:
      return nest::sectors_subset(b);
    case sect_set:
      return nest::sect_set(b);
    case sect_subset:
      return nest::sect_subset(b);
    case subp_set:
      return nest::subp_set(b);
    case sub_set:
      return nest::sub_set(b, k);
    case sub_subset:
      return nest::sub_subset(b, k);
    case sub_in_nests:
      return nest::sub_in_nests(b, k);
    case sub_in_inputs:
      return nest::sub_in_inputs(b, k);
    case inp_set:
      return nest::inp_set(b, k);
    case inp_subset:
      return nest::inp_subset(b, k);
    case third_set:
      return nest::third_set(b);
    case third_subset:
      return nest::third_subset(b);
    case test3_read:
      return test3_coef(b);
    case cntnsubp_read:
      return cntnsubp_coef(b);
  }
  return -1;
}

inline std::string row_label(const Row& row) {
  std::string s = row.name;
  if (s == "VFP") s += " over SUB" + std::to_string(row.k) + "_" + row.block;
  if (s == "assertion") s += std::string(" of block ") + row.block;
  for (const Claim& c : row.claims) {
    if (c.role == routine) s += " (routine " + std::to_string(c.value) + ")";
  }
  return s;
}

inline void check(const Table& t) {
  ASSERT_FALSE(t.rows.empty()) << t.subject;
  for (const Row& row : t.rows) {
    const int b = row.block - 'A';
    ASSERT_TRUE(b >= 0 && b < nest::kBlocks) << t.subject << ": " << row_label(row);
    const int o = offset_of(b, row);
    EXPECT_GE(o, 0) << t.subject << ": no member " << row_label(row);
    if (o < 0) continue;
    for (const Claim& c : row.claims) {
      EXPECT_EQ(c.value, expected(c.role, b, o)) << t.subject << ": " << row_label(row) << ", " << role_name(c.role);
    }
  }
}

// A closed form over the nests: the role's number of member `offset(k)` in the block is a + slope * k for
// every nest k from `first` (1, or 0 where the form also gives the top nest) to 15.
struct Form {
  Role role;
  int a, slope;
};
struct Forms {
  const char* subject;
  char block;
  int (*offset)(int k);
  int first;
  std::vector<Form> forms;
};

inline int sub_nest_member(int k) { return nest::sub_nest_offset(k); }
inline int inputs_member(int k) { return nest::inputs_offset(k); }
inline int value_member(int k) { return nest::inputs_offset(k) + 1; }
inline int vfp_member(int k) { return nest::inputs_offset(k) + 2; }
inline int share_member(int k) { return nest::inputs_offset(k) + 3; }

inline void check(const Forms& f) {
  const int b = f.block - 'A';
  for (const Form& form : f.forms) {
    for (int k = f.first; k <= nest::kNests; ++k) {
      const int o = f.offset(k);
      EXPECT_EQ(expected(form.role, b, o), form.a + form.slope * k)
          << f.subject << ": " << nest::lhs_name(b, o) << " (k=" << k << "), " << role_name(form.role);
    }
  }
}

// A rule over blocks and nests: the role's number of member `offset(k)` in block b is value(b, k) for every
// block from `first` to `last` and every nest from `kmin` to `kmax` (a head member ignores k: -1 .. -1).
struct Rule {
  Role role;
  int (*value)(int b, int k);
};
struct Rules {
  const char* subject;
  char first, last;
  int (*offset)(int k);
  int kmin, kmax;
  std::vector<Rule> rules;
};

inline void check(const Rules& r) {
  for (int b = r.first - 'A'; b <= r.last - 'A'; ++b) {
    for (int k = r.kmin; k <= r.kmax; ++k) {
      const int o = r.offset(k);
      for (const Rule& rule : r.rules) {
        EXPECT_EQ(expected(rule.role, b, o), rule.value(b, k))
            << r.subject << ": " << nest::lhs_name(b, o) << " of block " << nest::block_letter(b) << " (k=" << k
            << "), " << role_name(rule.role);
      }
    }
  }
}

}  // namespace nest_tables
