// Least stand-ins of the run-file services a simulation step calls.
#include "model/main/step_standins.hpp"

#include "base/core/fixed_text.hpp"

// Only wrfsno is used. The file names, flrls, flntru and errmes stay as the caller had them, so
// the caller sees no error. Calls for versions 1 and 2 leave "xqocuf 1;xqocuf 2;".
void xqocuf(std::int32_t, std::int32_t, FArray<FixedText<512>, 2>&, const FArray<bool, 1>&,
            const FArray<FixedText<3>, 1>&, const FArray<FixedText<1>, 1>&, FArray<std::int32_t, 1>&,
            const FArray<FixedText<1>, 1>&, FArray<std::int32_t, 1>&, std::int32_t, std::int32_t wrfsno,
            std::string_view, bool, bool, bool, std::int32_t, std::int32_t, const FArray<std::int32_t, 1>&,
            std::string_view, bool, ErrorText&) {
  step_standins::calls += cat_text("xqocuf ", std::to_string(wrfsno), ";");
}

// calls only grows otherwise, so one test would see another's entries.
void step_standins::reset_for_tests() { calls.clear(); }
