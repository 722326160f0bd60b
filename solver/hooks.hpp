// Every call of the simulation folder into a higher folder goes through one of these hooks: a
// function pointer whose default (solver/hooks.cpp) is what the run does while the owner has nothing
// to do; the owner sets it in its install(). Callers in solver/ call solver_hooks::name.
#pragma once

namespace solver_hooks {

// (None at present: the updated values of a coefficient come through runtime_hooks::xqutp.)

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace solver_hooks
