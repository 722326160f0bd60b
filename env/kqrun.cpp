// Run-control records and the accessors of the LOG, silent and stopping flags.
#include "env/kqrun.hpp"

#include "base/kq_callinfo.hpp"
#include "base/termination.hpp"

// Keeps the run's state in single characters and integers at fixed positions, written by setters
// and read back by matching getters. The reset marks everything unset, and kqlog, kqsil and kqefo
// treat "?" as a program error, so their setters must run first; kqistp just reads it as not
// stopping.
void kqrun_reset() {
  for (std::size_t i = 1; i <= 128; ++i) kqrun::kqrcon(i) = '?';
  for (auto& v : kqruni::kqrcni) v = -1;
}

void kqslog(bool islog, std::int32_t logun, std::string_view outch, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSLOG");
  if (!islog) {
    kqrun::kqrcon(19) = 'n';
    return;
  }
  // The unit is stored before outch is checked; with islog false the old unit stays in place.
  kqruni::kqrcni[3] = logun;
  const char c = outch.empty() ? ' ' : outch[0];
  if (outch.empty()) {
    kqrun::kqrcon(19) = ' ';
  } else if ((c == 'l' || c == 'b') && trim_right(outch).size() == 1) {
    kqrun::kqrcon(19) = c;
  } else {
    termination::error_stop("KQSLOG", "E-Unexpected OUTCH", termination::prog_err_id);
    (void)errmes;
  }
}

void kqlog(char& logch, std::int32_t& logun, ErrorText& errmes) {
  const char c = kqrun::kqrcon(19);
  if (c == 'b' || c == 'l') {
    logch = c;
    logun = kqruni::kqrcni[3];
    return;
  }
  if (c == 'n') {
    logch = 'n';
    return;
  }
  // The flag becomes "n" before the stop, so a later call finds a valid state. An error already in
  // errmes suppresses the stop.
  kqrun::kqrcon(19) = 'n';
  logch = 'n';
  if (!is_error(errmes)) termination::error_stop("KQLOG", "E-Unexpected LOG info in KQRCON(19:19)", termination::prog_err_id);
}

void kqssil(bool issil, ErrorText&) {
  kq_callinfo::Frame frame("KQSSIL");
  kqrun::kqrcon(8) = issil ? 's' : 'n';
}

void kqsil(bool& issil, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSIL");
  const char c = kqrun::kqrcon(8);
  if (c == 's' || c == 'n') {
    issil = c == 's';
    return;
  }
  kqrun::kqrcon(8) = 'n';
  issil = false;
  if (!is_error(errmes))
    termination::error_stop("KQSIL", "E-Unexpected Report info in KQRCON(8:8)", termination::prog_err_id);
}

void kqsstp(bool isstop) {
  kq_callinfo::Frame frame("KQSSTP");
  kqrun::kqrcon(21) = isstop ? 'y' : 'n';
}

void kqistp(bool& isstop) {
  kq_callinfo::Frame frame("KQISTP");
  isstop = kqrun::kqrcon(21) == 'y';
}

void kqsefo(bool efo) {
  kq_callinfo::Frame frame("KQSEFO");
  kqrun::kqrcon(15) = efo ? 'y' : 'n';
}

void kqefo(bool& efo, ErrorText&) {
  kq_callinfo::Frame frame("KQEFO");
  const char c = kqrun::kqrcon(15);
  efo = c == 'y';
  // Unlike kqsil, this neither repairs the flag nor looks at errmes before stopping.
  if (c != 'y' && c != 'n')
    termination::error_stop("KQEFO", "E-UNEXPECTED VALUE OF KQRCON(15:15)", termination::prog_err_id);
}

void kqswer(bool iswerr) {
  kq_callinfo::Frame frame("KQSWER");
  kqrun::kqrcon(25) = iswerr ? 'y' : 'n';
}
