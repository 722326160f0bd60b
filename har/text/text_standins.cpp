// Stand-in for the record layer's data-type check: the exact comparison and its message.
#include "har/text/text_standins.hpp"

#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace {
// The word of a type letter in the mismatch message; empty for an unknown letter.
std::string_view type_word(std::string_view tp) {
  if (tp == "r") return "real";
  if (tp == "d") return "double precision";
  if (tp == "i") return "integer";
  if (tp == "c") return "character";
  return {};
}
}  // namespace

void kqcdt(std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCDT");
  dtok = false;
  if (extp != "r" && extp != "i" && extp != "c") {
    errmes = std::string("E-Unexpected EXTP: ") + std::string(extp);
    termination::error_stop("KQCDT", errmes.view(), termination::prog_err_id);
    return;
  }
  if (text_equal(extp, newtp)) {
    dtok = true;
    return;
  }
  if (type_word(newtp).empty()) {
    errmes = std::string("E-Unexpected NEWTP: ") + std::string(newtp);
    termination::error_stop("KQCDT", errmes.view(), termination::prog_err_id);
    return;
  }
  kq_output::kq_to_out('t', 0, " \\\\nExpected ", type_word(extp), " data but found ", type_word(newtp),
                       " data on the file.");
}
