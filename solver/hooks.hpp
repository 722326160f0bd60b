// Every call of the simulation folder into a higher folder goes through one of these hooks: a
// function pointer whose default (solver/hooks.cpp) is what the run does while the owner has nothing
// to do; the owner sets it in its install(). Callers in solver/ call solver_hooks::name.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace solver_hooks {

// ---- step drivers and checks that the step organiser hands over to ----
// The classic step driver (MA48 or MA28, "KestralLU = no ;"), with the argument list of the own-LU driver.
// Default: the classic path is not built, so the run stops with an internal error naming it.
using xqsim_fn = void (*)(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1,
                          std::string_view ssl, std::string_view sbtdes, bool ludecomposetranspose,
                          std::string_view newtan, std::int32_t kstepa, std::int32_t npassa, std::int32_t& newtcn,
                          std::int32_t ksinta, bool autacc, double sidone, double silen, bool rhonew,
                          std::int32_t strhnz, std::int32_t lhsnz1, float& prevas,
                          std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile,
                          bool likeserv1, bool likeserv2, ErrorText& errmes);
void default_xqsim(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view ssl,
                   std::string_view sbtdes, bool ludecomposetranspose, std::string_view newtan, std::int32_t kstepa,
                   std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc, double sidone,
                   double silen, bool rhonew, std::int32_t strhnz, std::int32_t lhsnz1, float& prevas,
                   std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
                   bool likeserv2, ErrorText& errmes);
inline xqsim_fn xqsim = &default_xqsim;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace solver_hooks
