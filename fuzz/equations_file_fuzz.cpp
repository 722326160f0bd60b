// Fuzz target: an Equations file of any bytes, its sizes read first and then, into arrays of the
// reading program's room, its variables and the left-hand side. The first byte chooses the form
// (bit 0: a sequential "4b" file; else a header array file).
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/equations_file.hpp"
#include "har/har_files.hpp"

namespace {

// The room of the reading program: variable names, equations, entries and columns.
constexpr std::int32_t mmvnme = 64, mmtote = 1024, llicn = 4096, mmtcol = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::fresh_state();
  const bool four_b = (bytes[0] & 1) != 0;
  ErrorText e;
  try {
    const std::int32_t u = fuzz_support::open_input("in.eq4", bytes + 1, size - 1, four_b ? "unformatted" : "header");
    if (u != 0) {
      std::int32_t nvar = 0, nvarstn = 0, maxncp = 0, numeq = 0, neqstn = 0, nequat = 0, eqnz = 0, numcol = 0,
                   numst = 0, numstel = 0, numss = 0, nssmp = 0;
      bool stav = false, stelav = false, vcalav = false, eqalav = false, ssinav = false;
      rdneq(u, false, " ", nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, stav, numst, numstel, stelav,
            vcalav, eqalav, ssinav, numss, nssmp, e);
      FixedText<8> model;
      FixedText<60> modid;
      std::int32_t versio = 0, totnz = 0, totnum = 0;
      std::vector<FixedText<15>> names(mmvnme);
      std::vector<std::int32_t> ncomp(mmvnme), irn(llicn), colptr(mmtcol + 1);
      std::vector<float> a(llicn);
      rdeq4(u, mmvnme, "MMVNME", mmtote, "MMTOTE", llicn, "LLICN", llicn, "LLIRN", mmtcol, "MMTCOL", 1, 1,
            text_out(model), versio, text_out(modid), nvar, std::span<FixedText<15>>(names),
            I4Out(ncomp.data(), {FBounds{1, mmvnme}}), nequat, totnz, a, irn, totnum, colptr, e);
    }
  } catch (const RunEnd&) {
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
