// One real as left-justified decimal text under an edit form chosen at run time.
#include "runtime/services/number_text.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/fio/format.hpp"
#include "base/output/termination.hpp"

namespace {

void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQR2DNC", errmes.view(), termination::prog_err_id);
}

}  // namespace

// Builds an edit form, lets the internal write fill charstring, then shifts the result to column
// 1. Type "E" with width 12, 4 decimals and 2 exponent digits gives "(E12.4E2)"; type "F" with the
// same numbers gives "(F12.4)".
void xqr2dnc(float inreal, std::string_view formattype, std::int32_t nfieldwidth, std::int32_t ndecimal,
             std::int32_t nexponent, std::span<char> charstring, std::int32_t& lencharstring, ErrorText& errmes) {
  // 1.
  if (static_cast<std::int64_t>(charstring.size()) < nfieldwidth)
    return stop("E-char string too small for field width", errmes);
  // Exponent digits count here even for "F", which does not use them later. With width 10 and 2
  // exponent digits, 5 decimals pass (9 < 10) and 6 are refused. The sum is formed in 64 bits so
  // that large arguments cannot overflow it.
  if (std::int64_t{nexponent} + ndecimal + 2 >= nfieldwidth) return stop("E-ndecimal+nexponents too big", errmes);
  // 2.
  const std::string_view type = trim_right(formattype);
  bool takes_exponent = false;
  if (type == "E" || type == "D" || type == "G" || type == "EN" || type == "ES")
    takes_exponent = nexponent > 0;
  else if (type != "F")
    return stop("E-illegal formattype", errmes);
  // 3.
  std::string form = "(" + std::string(type) + std::to_string(nfieldwidth) + "." + std::to_string(ndecimal);
  if (takes_exponent) form += "E" + std::to_string(nexponent);
  form += ")";
  // 4.
  const fio::OutItem item = inreal;
  const int status = fio::write_internal(form, std::span<const fio::OutItem>(&item, 1), charstring);
  if (status != 0) {
    errmes = "E-Internal write error";
    termination::error_stop("XQR2DNC", errmes.view(), termination::int_write_err_id, status);
    termination::error_stop("XQR2DNC", errmes.view(), termination::user_err_id);
    return;
  }
  const std::string_view text(charstring.data(), charstring.size());
  // For an all-blank result the search finds nothing, and min turns that into the text's size, a
  // start substr accepts.
  const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
  // A copy is needed, because text is a view of charstring, which is blanked next.
  const std::string shifted(trim_right(text.substr(first)));
  std::fill(charstring.begin(), charstring.end(), ' ');
  std::copy(shifted.begin(), shifted.end(), charstring.begin());
  lencharstring = std::max<std::int32_t>(static_cast<std::int32_t>(shifted.size()), 1);
  if (lencharstring > nfieldwidth) return stop("E-charstring too long", errmes);
}
