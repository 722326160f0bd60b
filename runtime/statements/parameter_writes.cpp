// xqwrig: a GAMS PARAMETER or SCALAR block of a real or integer array, with the declarations of the
// argument sets that the file does not hold yet.
#include "runtime/statements/parameter_writes.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/rprwhsv3.hpp"
#include "runtime/sets/set_writers.hpp"
#include "runtime/statements/rwd_helpers.hpp"

namespace {

constexpr std::string_view me = "XQWRIG";
constexpr std::size_t line_room = 200;
constexpr std::size_t name_room = 10;
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Reports the stop under this routine's name. Callers write "return fail", so nothing more is
// written should the stop hand control back.
void fail(std::string_view text, ErrorText& errmes) { rwd_helpers::stop(me, text, termination::prog_err_id, errmes); }

}  // namespace

// Checks its input, writes the missing sets, then the declaration, the values and the closing
// line. The sets must come first because the data lines refer to their elements. setdn is updated
// on the way, so the caller has to pass the same letters again for the next array of the same
// file.
void xqwrig(std::int32_t actun, std::string_view dattp, std::int32_t csdim, const std::array<std::int64_t, 7>& d,
            std::span<const float> arr, const std::array<std::int64_t, 7>& id, std::span<const std::int32_t> iarr,
            std::string_view csname, const std::array<std::int32_t, 7>& stn, std::int32_t mmnst, TextArrayView stnm,
            FArrayView<const std::int32_t, 1> ssz, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel, TextArrayView stel, bool report, bool wrsets, std::int32_t mmnst2,
            std::span<FixedText<1>> setdn, bool gmshsa, std::string_view gmdesc, ErrorText& errmes) {
  // 1.
  const bool real = text_equal(dattp, "r");
  if (!real && !text_equal(dattp, "i")) return fail("E-Unexpected DATTP", errmes);
  // Set numbers index both setdn and the set tables, so the two lengths have to agree.
  if (wrsets && mmnst2 != mmnst) return fail("E-MMNST2 problem", errmes);
  const std::int32_t nargs = std::clamp(csdim, 0, 7);

  // 2. The argument sets the file does not hold yet.
  if (wrsets) {
    for (std::int32_t k = 1; k <= nargs; ++k) {
      const std::int32_t s = stn[at(k)];
      if (s < 1 || s > mmnst2) return fail("E-SETNO problem", errmes);
      FixedText<1>& done = setdn[at(s)];
      // The letter changes as soon as the set is written, so an array with the same set as two
      // arguments declares it once: the second pass finds "w".
      if (done == "n") {
        xqwseg(actun, s, mmnst, stnm, ssz, stelst, elad, mmel, stel, errmes);
        done = "w";
      } else if (!(done == "w")) {
        return fail("E-SETDN problem", errmes);
      }
    }
  }

  // 3. The declaration line.
  FixedText<line_room> line;
  const std::string_view name = trim_right(csname).substr(0, name_room);
  std::size_t end = 0;
  if (nargs > 0) {
    line.put(1, "PARAMETER");
    line.put(11, name);
    // The name starts in column 11, so a name of 4 characters ends the text at 14. Cutting there
    // drops the blank rest of the fixed line.
    end = 10 + name.size();
  } else {
    line.put(1, "SCALAR");
    line.put(8, name);
    end = 7 + name.size();
  }
  std::string text(line.view().substr(0, end));
  std::string sets;
  // Runs even when the set names are not shown, because it also checks that each argument set has
  // known element names, which the data lines quote.
  for (std::int32_t k = 1; k <= nargs; ++k) {
    const std::int32_t s = stn[at(k)];
    if (s < 1) return fail("E-SETNO problem", errmes);
    if (!(trim_right(stelst(s)) == "k"))
      return fail("E-The elements of one of the sets have not been specified", errmes);
    if (k > 1) sets += ",";
    sets += trim_right(stnm(s));
  }
  if (gmshsa && nargs > 0) text += "(" + sets + ")";
  const std::string_view desc = trim_right(gmdesc);
  text += " ";
  text += desc.empty() ? std::string_view(" ") : desc;
  text += " /";
  line = text;
  kq_output::kq_to_out('u', actun, "\\\\n", line.trimmed(), "\\\\n");

  // 4. The data lines: the last argument outermost, every position up to the set sizes.
  std::array<std::int64_t, 7> size{}, mult{};
  size.fill(1);
  std::int64_t total = 1, m = 1;
  for (std::int32_t k = 1; k <= 7; ++k) {
    if (k <= nargs) size[at(k)] = ssz(stn[at(k)]);
    total *= size[at(k)];
    mult[at(k)] = m;
    // Strides come from the array's extents and loop limits from the set sizes, so an array may be
    // larger than its sets. With extents 10 and 5, element 2,2 is at place 1 + 1 + 10 = 12. The
    // floor of 1 keeps a zero extent from wiping out later strides.
    m *= std::max<std::int64_t>(real ? d[at(k)] : id[at(k)], 1);
  }
  std::array<std::int64_t, 7> idx{};
  idx.fill(1);
  bool written = false;
  for (std::int64_t n = 1; n <= total; ++n) {
    std::int64_t place = 1;
    for (std::int32_t k = 1; k <= 7; ++k) place += (idx[at(k)] - 1) * mult[at(k)];
    const float value = real ? arr[static_cast<std::size_t>(place - 1)]
                             : static_cast<float>(iarr[static_cast<std::size_t>(place - 1)]);
    // Zeros are skipped, but if nothing has been written by the last position, that one goes out
    // even as zero. A 3 by 2 array of zeros thus gives one line, for position 6, and the block is
    // not left empty.
    if (value != 0.0F || (!written && n == total)) {
      std::string data;
      for (std::int32_t k = 1; k <= nargs; ++k) {
        const std::int32_t s = stn[at(k)];
        if (k > 1) data += ".";
        // elad(s) is the place of the set's first element, so with elad(s) 21 the third element is
        // stel(23).
        data += cat_text("\"", trim_right(stel(elad(s) + idx[at(k)] - 1)), "\"");
      }
      if (nargs > 0) data += " ";
      data += rwd_helpers::single_text(value, "( E20.12)", 20, me, errmes);
      kq_output::kq_to_out('u', actun, trim_right(data));
      written = true;
    }
    // Moves to the next position, first argument fastest. Unused arguments have size 1 and simply
    // carry over.
    for (std::int32_t k = 1; k <= 7; ++k) {
      if (++idx[at(k)] <= size[at(k)]) break;
      idx[at(k)] = 1;
    }
  }
  // 5.
  kq_output::kq_to_out('u', actun, "\\\\n", "/;");
  // 6.
  if (report) {
    std::array<std::int32_t, 7> sizes{};
    // Reports the set sizes that were looped over, not the extents of the array.
    for (std::int32_t k = 1; k <= 7; ++k) sizes[at(k)] = static_cast<std::int32_t>(size[at(k)]);
    rprwhs("w", "r", nargs, sizes, false, " ", 78, errmes);
  }
}
