// wqusp: the pivot threshold U from the old LU file, the Command file or the terminal.
#include "lu/wqusp.hpp"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/kqcm.hpp"
#include "env/kqanswers.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "lu/lu_file.hpp"
#include "lu/lu_lines.hpp"

// Settles the pivot threshold u and prints the value to be used. An old LU file comes first;
// without one, the value is taken from the Command file statement or, in a run without a Command
// file, from the terminal. Values read from any of these meet in one range check that moves them
// into 0.01 to 1, while a failed read of a "4b" file returns before it. The shorter overload
// supplies the Command file data held in kqcm.
void wqusp(bool useolu, std::int32_t luunit, float& u, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
           CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQUSP");
  using lu_lines::re;
  using lu_lines::say;
  bool check = true;
  if (useolu) {
    if (lu_file::write_type(luunit, errmes) == "4b") {
      std::array<char, 4> tf{};
      posfil(luunit, "UVAL", tf, errmes);
      std::vector<std::byte> rec;
      int ios = fio::read_record(luunit, rec);
      // The value occupies bytes 4 to 7 of the record, so anything shorter than 8 bytes is treated
      // as a read error before the copy.
      if (ios == 0 && rec.size() < 8) ios = fio::iostat_short_record;
      if (ios != 0) {
        errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
        return records_4b::stop_read("WQUSP", luunit, ios, errmes);
      }
      std::memcpy(&u, rec.data() + 4, 4);
    } else {
      std::array<float, 1> v{};
      FixedText<70> lname;
      getrmc(luunit, "UVAL", v, 1, 1, 1, 1, text_out(lname), errmes);
      u = v[0];
    }
    say("\\\\n Value of U from old LU file is ", re(u));
  } else {
    bool iscmdf = false;
    kqcmdf(iscmdf, errmes);
    if (iscmdf) {
      bool found = false;
      FixedText<1> cval;
      std::int32_t ival = 0;
      float rval = 0.0f;
      cmpsc("classic parameter =", 'r', 4, found, text_out(cval), ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm,
            errmes);
      if (found) {
        u = rval;
      } else {
        u = 0.1f;
        // A missing statement is no error, and the default already lies in the range.
        check = false;
      }
    } else {
      say("\\\\n  Type in the value of the classic parameter for the sparse matrix routines.");
      say("  (It must be between zero and one.)");
      kqinrl(u, errmes);
    }
  }
  // A value of 0.001 becomes 0.01 and 3 becomes 1, each with a warning.
  if (check && (u < 0.01f || u > 1.0f)) {
    u = u < 0.01f ? 0.01f : 1.0f;
    say(" %%WARNING:  value of U must be between 0.01 and one.");
    termination::kqwrn("in", 1);
    errmes = "W-U must be between 0.01 and one";
  }
  say("\\\\n (Value of classic parameter U to be used is  ", re(u), ".)");
}

void wqusp(bool useolu, std::int32_t luunit, float& u, ErrorText& errmes) {
  wqusp(useolu, luunit, u, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
        std::as_const(kqcm::cmen).view(), kqcm::ncm, errmes);
}
