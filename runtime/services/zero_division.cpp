// The echo of a formula's zero-division defaults and the function ID01.
#include "runtime/services/zero_division.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"

// Reports how many divisions by zero took a default value, and supplies a function that turns zero
// into one. Counts of zero or less print nothing.
void jqedz(std::int32_t nzdz, float zdzval, std::int32_t nndz, float ndzval, std::string_view igtype, ErrorText&) {
  kq_callinfo::Frame frame("JQEDZ");
  // This is an exact comparison, so "fm" with trailing blanks would get the warning wording.
  const bool formula = igtype == "fm";
  if (nzdz > 0) {
    kq_output::kq_to_out('t', 0,
                         formula ? " (Number of ZERO DIVIDED BY ZERO operations was "
                                 : "%%WARNING. Number of ZERO DIVIDED BY ZERO operations was ",
                         m_str::str_from_int(nzdz), formula ? ".)" : ".", "\\\\n   ( Default value used was ",
                         m_str::str_from_re(zdzval), ". )");
  }
  if (nndz > 0) {
    // Only the formula wording shows ndzval; the warning carries a fixed replacement value in its
    // text.
    if (formula)
      kq_output::kq_to_out('t', 0, "  < Number of NONZERO DIVIDED BY ZERO operations was ", m_str::str_from_int(nndz),
                           ". >   < Default value used was ", m_str::str_from_re(ndzval), ". >");
    else
      kq_output::kq_to_out('t', 0, "%%WARNING. Number of NONZERO DIVIDED BY ZERO operations was ",
                           m_str::str_from_int(nndz), ". \\\\n   < Zero value replaced by 0.00001 >");
  }
}

// Negative zero compares equal to 0.0 and so gives 1, while NaN compares unequal and passes
// through.
double id01(double x) { return x == 0.0 ? 1.0 : x; }
float id01s(float x) { return x == 0.0F ? 1.0F : x; }
