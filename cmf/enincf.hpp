// The closure statements of the Command file (enincf): "exogenous", "endogenous", "rest" and
// "swap" in their file order, with plain, argument and value-file items; and the check that a
// closure taken whole from a file comes with no closure statements (cmusck).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"

// Applies every untaken closure statement of the Command file (module kqcm), in file order, to the
// flags subset(sksset+colbf(v)+k) ("x", "n", "u" unspecified) and the counts cl.exog/cl.endog,
// marking each taken, then checks that every component is specified and builds both lists of cl.
// With hvclos the flags are first made from cl's exogenous list (a closure read from a file being
// modified): "rest" statements are then left alone and naming a component with the kind it has is
// allowed. comps and comp2 (capacity mmcomp, reported as dname) are work lists; skcomp must be 0.
// Every problem stops the run; while the closure-only check lets the stop return, the rest of the
// statement at fault is dropped, the first E- text stays in errmes, and the lists are built from
// the components specified.
void enincf(const ClosureModel& m, std::int32_t ncol, I4View colbf, std::int32_t dsset, std::int32_t sksset,
            FlagsOut subset, std::int32_t mmcomp, std::string_view dname, std::int32_t skcomp, I4Out comps,
            I4Out comp2, ClosureLists& cl, std::int32_t llinew, bool hvclos, ErrorText& errmes);

// found true, after its three-line report, when the Command file also holds an untaken
// "exogenous", "endogenous" or "swap" statement beside the statement inkey that takes a whole
// closure from a file. errmes is not set.
void cmusck(bool& found, std::string_view inkey, ErrorText& errmes);
