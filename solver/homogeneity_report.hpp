// The homogeneity report files: their names, the set information of a header (kqreinf), the short
// names of equations and variables, and the writer of the equation-check file.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_meta.hpp"

// Fills the first dimoutputarrays slots for an object with acdim arguments whose sets are
// setnoarray(setstartpos .. setstartpos + acdim - 1); the remaining slots are size 1 and blank.
void kqreinf(std::int32_t acdim, std::int32_t setstartpos, std::int32_t dimsetnoarray,
             FArrayView<const std::int32_t, 1> setnoarray, std::int32_t dimsetarrays,
             FArrayView<const std::int32_t, 1> setsizearray, TextArrayView setnamearray,
             TextArrayView setelementstatusarray, FArrayView<const std::int32_t, 1> setelementaddressarray,
             std::int32_t dimoutputarrays, std::span<std::int64_t> hadimsizes, std::span<FixedText<12>> hasetnames,
             std::span<std::int32_t> hasetnumbers, std::span<char> haelementstatus,
             std::span<std::int32_t> haelementaddress, std::span<std::int32_t> haelementnumbers, ErrorText& errmes);

namespace homogeneity_report {

// The metric of a row or component whose sums or result are not a number: above any metric a number
// gives, so that it fails the check and ranks first. The LOG's table shows it as NaN.
inline constexpr float nan_metric = std::numeric_limits<float>::max();

// A value as a report file holds it: a NaN as nan_metric and an infinity as the largest float of its
// sign, so that every header stays readable by a READ (which refuses both); any other value as it is.
float report_value(float v);

// Stem of the report files: the Solution-file name without its "sln" suffix (always for the
// simulation check, and for the equation check in a run that simulates), else the Command-file name
// without its suffix. The whole name: the stem, "-n" or "-r", "homo-check.har" or "homo-sim.har".
std::string report_file_name(bool simulation_check, char homotype, ErrorText& errmes);

// A new unit with the report file opened on it ("E-Could not open output HA file" otherwise).
std::int32_t open_report_file(const std::string& fname, std::string_view routine, ErrorText& errmes);

// Lists the variables in the system (status "b" or "c") whose VPQ type is "u", framed by a heading
// and empty lines; nothing when there is none.
void list_unspecified_variables();

// One line of a summary table: the name part of text (up to its first "("), the metric, the count of
// nonzero metrics out of size, and the element part.
std::string summary_line(std::string_view text, float metric, std::int32_t nbad, std::int32_t size);

}  // namespace homogeneity_report

namespace homotest {

// The name itself up to 12 characters (trailing blanks ignored), else its first 6, ".." and its last 4.
std::string shorteneqname(std::string_view name);

// The set-and-element record of an equation header from its 15 slots, coefficient name and element list.
void convoldbitstohaseteltinfo(std::string_view csname, std::int32_t numdims, std::span<const FixedText<12>> setnames,
                               std::span<const char> elementstatus, std::span<const std::int32_t> elementnumbers,
                               std::span<const std::int32_t> elementaddress, std::span<const std::string> stel,
                               kqbas1_procedures::tphasetandeltinfo& info, ErrorText& errmes);

// The per-row results of the equation check that the report file needs.
struct EquationCheckRows {
  FArrayView<const double, 1> eqrowsum;
  FArrayView<const float, 1> eqrowsumabsterms;
  FArrayView<const bool, 1> eqrownotdone;
  FArrayView<const float, 2> eqsummary;          // condensed equations x 5
  std::span<const std::string> eqsummarystel;    // n + 5 names
  std::int32_t n = 0;                            // condensed equations
};

// Writes the equation-check report file and closes it.
void write_equation_report(char homotype, std::string_view prognv, const EquationCheckRows& rows, ErrorText& errmes);

}  // namespace homotest

namespace homocheck {

// As homotest::shorteneqname.
std::string shortenvarname(std::string_view name);

}  // namespace homocheck
