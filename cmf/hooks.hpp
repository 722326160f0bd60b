// Hooks through which the Command-file readers reach services of higher folders: coefficient
// values for shocks and for the levels of shocked variables. Each default is what the run does
// while the owner has nothing to do; the owning folder sets the hook in its install(). Callers in
// cmf/ call cmf_hooks::name.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/core/error_text.hpp"

namespace cmf_hooks {

// The current values of coefficient csno over a statement's arguments, without gaps, the first
// argument fastest: argument k runs over set argset[k] (the coefficient's set or a subset of it)
// when argelt[k] is 0, and is the element at position argelt[k] of the coefficient's set
// otherwise. The default has no values to give and stops the run.
using xqwcvva_fn = void (*)(std::int32_t csno, std::span<const std::int32_t> argset,
                            std::span<const std::int32_t> argelt, std::vector<float>& values, ErrorText& errmes);
void default_xqwcvva(std::int32_t csno, std::span<const std::int32_t> argset, std::span<const std::int32_t> argelt,
                     std::vector<float>& values, ErrorText& errmes);
inline xqwcvva_fn xqwcvva = &default_xqwcvva;

// The pre-simulation values of all components of coefficient csno into values(1 ..), without
// gaps. The default has no values to give and stops the run.
using xqccuvv_fn = void (*)(std::int32_t csno, std::span<float> values, ErrorText& errmes);
void default_xqccuvv(std::int32_t csno, std::span<float> values, ErrorText& errmes);
inline xqccuvv_fn xqccuvv = &default_xqccuvv;

void reset_for_tests();

}  // namespace cmf_hooks
