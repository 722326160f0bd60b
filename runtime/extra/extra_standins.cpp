// Stand-ins for the SET parser and the READ/WRITE/DISPLAY driver of the extra statements.
#include "runtime/extra/extra_standins.hpp"

#include "base/output/kq_output.hpp"

namespace {
void refuse(std::string_view what) {
  kq_output::kq_to_out('b', jqunits::infun, "\\n %% Semantic problem. \"", what,
                       "\" statements cannot be checked by this program yet.");
  jqsdec::kqok = false;
  jqpflags::semok = false;
}
}  // namespace

void jqsst(bool& eof, bool, std::int32_t, std::string_view, std::int64_t, TextArrayView, std::int32_t&,
           FixedText<1>&, std::int32_t&, FixedText<4>&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
           std::int32_t&, FixedText<6>&, FixedText<1>&, std::int32_t&, FixedText<4>&, std::int32_t&, char&,
           FixedText<1>&, const StatementContext&, bool, ErrorText&) {
  eof = false;
  refuse("xset");
}

void extra_standins::reset_for_tests() {}
