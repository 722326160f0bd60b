// The tiny model's update list: its levels coefficients X (coefficient 1) from the percentage change
// x (variable 1) and Y (coefficient 2) from y (variable 2), single values in the percentage form.
#pragma once

#include "model/updates/update_pass.hpp"

namespace tiny_updates {

inline update_pass::Routine levels_update(std::string_view routine, std::int32_t n, std::string_view name,
                                          std::int32_t igno) {
  update_pass::Routine r;
  r.routine = routine;
  r.csno = n;
  r.name = name;
  r.kind = 'p';
  r.statements = {update_pass::Statement{n, igno, 0}, {}, {}};
  r.form = update_pass::Form::percentage;
  r.vars = {n, 0};
  return r;
}

inline const update_pass::Routine rows[] = {levels_update("s00003", 1, "X", 3), levels_update("s00004", 2, "Y", 4)};
inline const update_pass::Group group{1, 0, rows};

inline void update_group(model_program::UpdateArgs& a) { update_pass::run_group(group, a); }
inline const model_program::UpdateGroup groups[] = {&update_group};

}  // namespace tiny_updates
