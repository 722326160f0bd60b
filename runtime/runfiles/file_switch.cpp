// Switching a read or write unit to another logical file.
#include "runtime/runfiles/file_switch.hpp"

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/new_file_close.hpp"

namespace {
// Moves one unit from the logical file it holds to another: the old file is closed and marked "k",
// then the new one is opened and marked with the requested type. lfnop carries the state between
// calls, and 0 means that nothing is connected and nothing has to be closed. Wrong arguments end
// the run through stop, while a file that does not open or cannot be positioned comes back in
// errmes for the caller to handle.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQCOFL", errmes.view(), termination::prog_err_id);
  throw RunEnd{4};
}
}  // namespace

void xqcofl(std::string_view newfil, std::int32_t unit, std::int32_t& lfnop, std::string_view lffop,
            std::string_view type, std::string_view newfm, std::int32_t newfno, std::int32_t fsno, std::int32_t,
            FArrayView<FixedText<1>, 2> afs, std::int32_t recl, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCOFL");
  if (type != "r" && type != "w") stop(cat_text("E-Unexpected type: ", type), errmes);
  if (newfm != "h" && newfm != "t") stop(cat_text("E-Unexpected form: ", newfm), errmes);
  const bool reading = type == "r";
  if (lfnop != 0) {
    if (!reading && trim_right(lffop) == "h")
      clnwhf(unit, "keep", errmes);
    else
      clseq(unit, "keep", errmes);
    // lfnop still names the old file here, so its state has to be set before lfnop is cleared.
    afs(lfnop, fsno) = "k";
    lfnop = 0;
  }
  const std::string_view status = reading ? "OLD" : "WRO";
  bool openok = false;
  if (newfm == "h") {
    opflpn(unit, trim_right(newfil), status, "HEADER", openok, errmes);
  } else {
    if (recl != 0) stop("E-Expect RECL=0", errmes);
    std::int32_t acrecl = 0;
    opsfpn(unit, trim_right(newfil), status, "formatted", recl, acrecl, openok, errmes);
    if (openok && acrecl != recl) stop("E-ACREC differs from RECL", errmes);
  }
  if (!openok) {
    errmes = "E-New file not opened";
    return;
  }
  lfnop = newfno;
  afs(newfno, fsno) = type;
  if (!reading) {
    bool endok = false;
    // xqtrhd reopens a file it has just written, so new output has to start after what is already
    // there.
    endseq(unit, newfm == "h" ? "header" : "formatted", endok, errmes);
    if (!endok) errmes = "E-Could not go to end of file";
  }
}
