// Fuzz target: an Environment file, or a Solution file taken as a closure source, of any bytes. The
// first byte chooses the reader (bit 0: the Solution file's closure, its count first; else the
// Environment file's identity, variables and closure) and, for the Environment file, its form
// (bit 1: a sequential "4b" file; else a header array file).
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "cmf/envfile.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"

namespace {

// The room of the reading program: variables, components and list entries.
constexpr std::int32_t mmnvar = 64, mmcomp = 512, mmlist = 1024;

I4Out out(std::vector<std::int32_t>& v) { return I4Out(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::fresh_state();
  const std::uint8_t mode = bytes[0];
  const bool solution = (mode & 1) != 0;
  const bool four_b = !solution && (mode & 2) != 0;
  ErrorText e;
  try {
    const std::int32_t u =
        fuzz_support::open_input(solution ? "in.sl4" : "in.en4", bytes + 1, size - 1, four_b ? "unformatted" : "header");
    if (u != 0) {
      FixedText<8> model;
      FixedText<60> modid;
      std::int32_t versn = 0, nvar = 0, maxncomp = 0, texlst = 0, tndlst = 0;
      std::vector<FixedText<15>> names(mmnvar);
      std::vector<std::int32_t> ncomp(mmnvar), excmp(mmnvar), endcmp(mmnvar), exlst(mmlist), endlst(mmlist),
          work(mmcomp);
      if (solution) {
        // The count first, as the program's callers read it: the closure is read into arrays of the
        // room only when the file's condensed variables fit them.
        for (const bool justnum : {true, false}) {
          if (!justnum && (is_error(e) || nvar > mmnvar)) break;
          rdensl(u, justnum, nvar, 0, mmcomp, out(work), text_out(model), versn, text_out(modid),
                 std::span<FixedText<15>>(names), out(ncomp), out(excmp), out(endcmp), mmlist, "MMLIST", texlst,
                 out(exlst), tndlst, out(endlst), true, e);
        }
      } else {
        rden4(u, text_out(model), versn, text_out(modid), mmnvar, "MMNVAR", nvar, std::span<FixedText<15>>(names),
              out(ncomp), maxncomp, out(excmp), out(endcmp), mmlist, "MMLIST", texlst, out(exlst), tndlst, out(endlst),
              true, e);
      }
    }
  } catch (const RunEnd&) {
    // A clean stop with a report is the answer to a damaged file.
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
