// Stand-in for the READ/WRITE/DISPLAY driver of the extra statements.
#include "runtime/extra/extra_standins.hpp"

#include "base/output/kq_output.hpp"

namespace {
// Turns every statement handed to xqpe3t into a semantic error that quotes its name, and clears
// jqsdec::kqok and jqpflags::semok; exsuse and errmes stay as they were.
void refuse(std::string_view what) {
  kq_output::kq_to_out('b', jqunits::infun, "\\n %% Semantic problem. \"", what,
                       "\" statements cannot be checked by this program yet.");
  jqsdec::kqok = false;
  jqpflags::semok = false;
}
}  // namespace

void xqpe3t(std::string_view, std::string_view igtype, std::int32_t, std::int32_t, TextArrayView, bool&,
            const StatementContext&, ErrorText&) {
  // Any type other than "wr" is reported as xdisplay.
  refuse(igtype == "wr" ? "xwrite" : "xdisplay");
}

void extra_standins::reset_for_tests() {}
