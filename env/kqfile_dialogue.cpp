// The question after a failed open and the report-file line of a unit's file.
#include "env/kqfile_dialogue.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "env/kqanswers.hpp"
#include "base/run/kqrun.hpp"

void kqdfnm(bool& tryag, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDFNM");
  bool isrec = false;
  kqrec(isrec, errmes);
  if (!isrec) {
    termination::error_stop("KQDFNM", errmes.view(), termination::inp_non_recov_err_id);
    return;
  }
  kq_output::kq_to_out_1('t', 0, "\\\\n Do you wish to enter a different file name?    [Y/n]");
  char answer = ' ';
  ansck(answer, " yn", errmes);
  tryag = answer != 'n';
  if (!tryag) kq_output::kq_to_out_1('t', 0, "  (Not attempting again to open the file.)");
}

void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQFNRP");
  bool stopping = false;
  kqistp(stopping);
  const bool error_path = is_error(errmes);
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  bool quiet = error_path;
  if (!error_path && is_error(errmes)) {
    if (!stopping) {
      peret("KQFNRP");
      return;
    }
    quiet = true;
  }
  if (!isrpt) return;
  const fio::UnitInquiry q = fio::inquire_unit(flunit);
  if (q.iostat == 0) {
    const FixedText<512> name(q.name);
    std::string line = cat_text(fldesc, " = ", name.view());
    if (line.size() > 612) line.resize(612);
    kq_output::kq_to_out('f', rptun, line);
    return;
  }
  if (quiet) return;
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out('t', 0, "   ** INQUIRE ERROR on unit number ", kq_units_detail::i6(flunit), ".");
  kq_output::kq_to_out('t', 0, "      (IOSTAT value is ", kq_units_detail::i6(q.iostat), ".)");
  errmes = "E-INQUIRE ERROR";
  peretm("KQFNRP", errmes.view());
}
