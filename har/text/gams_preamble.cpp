// The GAMS preamble: comment lines stating the "!" convention and the dollar-control lines enabling it.
#include "har/text/gams_preamble.hpp"

#include <array>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"

void txtbgf(std::string_view action, std::int32_t outun, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXTBGF");
  if (action != "top") {
    errmes = "E-Unexpected ACTION";
    termination::error_stop("TXTBGF", errmes.view(), termination::prog_err_id);
    return;
  }
  static constexpr std::array<std::string_view, 9> lines{
      "*",
      "* In what follows, any part of a line beginning with !",
      "* is treated as a comment.",
      "* [This is the KESTRAL comment style.]",
      "*",
      " ",
      "$offeolcom",
      "$eolcom !",
      " ",
  };
  for (const std::string_view line : lines) {
    const int ios = fio::write_line(outun, line);
    if (ios != 0) {
      errmes = "E-Error writing the GAMS preamble";
      termination::error_stop("TXTBGF", errmes.view(), termination::write_err_id, ios, outun);
      return;
    }
  }
}
