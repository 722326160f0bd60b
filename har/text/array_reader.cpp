// The value readers of text data files: rdricvtx (four kinds, ten dimensions), kqinca (strings one per
// line) and r7rvtx (single precision, seven dimensions), sharing one walk over rows and columns.
#include "har/text/array_reader.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/core/farray.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqinc2.hpp"
#include "base/text/kq_fields.hpp"
#include "base/text/kq_words.hpp"
#include "env/kqanswers.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;

// The size, start and index arrays hold this many entries and are padded with 1, although the
// walks over columns and rows take at most ten dimensions.
constexpr std::int32_t max_dims = 15;
// Longest string, in characters, that read_values accepts; a longer request ends in a fatal
// message before anything is read.
constexpr std::int32_t maxstringlength = 4096;

// Turns a 1-based position into a 0-based index. There is no range check, so k must be at least 1:
// 0 would wrap round to a huge index.
std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// What the two readers do differently.
struct ReaderStyle {
  std::string_view routine;  // "RDRICVTX" or "R7RVTX"
  bool seven;                // r7rvtx: seven sizes, 4-byte list reader, its own messages
};

// The vector being filled: value p of the read (1-based, file order) goes to position origin + p.
struct Target {
  char kind = 's';  // "s" single, "d" double, "i" integer, "c" strings
  std::span<float> s;
  std::span<double> d;
  std::span<std::int32_t> i;
  std::span<char> c;
  // For strings this counts whole slots and not characters, so the room check in read_values works
  // the same way for all four kinds.
  std::int64_t dim = 0;     // positions the target has (strings: slots)
  std::int64_t origin = 0;  // positions before the first one filled
  // Strings only: characters per slot, the 1-based character in the slot where the text starts,
  // and the characters read for each string.
  std::int32_t slot = 0, charstpos = 1, strlen = 0;

  // One list-reader call: number values at first, first + jump, ...
  void list(std::int32_t unit, std::int64_t first, std::int64_t number, std::int64_t jump, bool seven, bool& doneok,
            ErrorText& errmes) const {
    // The list readers take a 1-based start in the whole vector: with origin 10, value 2 of the
    // read starts at position 12.
    const std::int64_t st = origin + first;
    switch (kind) {
      case 's':
        if (seven) {
          // The narrowing to 4 bytes holds because r7rvtx takes dim from a 4-byte argument and
          // read_values has checked that the read fits in it.
          kqinra(unit, "kq", static_cast<std::int32_t>(dim), view(s), static_cast<std::int32_t>(st),
                 static_cast<std::int32_t>(number), static_cast<std::int32_t>(jump), doneok, errmes);
        } else {
          kqinrda(unit, "kq", true, dim, view(s), false, 0, {}, st, number, jump, doneok, errmes);
        }
        return;
      case 'd':
        kqinrda(unit, "kq", false, 0, {}, true, dim, view(d), st, number, jump, doneok, errmes);
        return;
      case 'i':
        kqini3(unit, "kq", dim, view(i), st, number, jump, doneok, errmes);
        return;
      default:
        kqinca(unit, "kq", dim, st, number, jump, slot, charstpos, strlen, doneok, errmes, c);
    }
  }
  // One free-format (list-directed) read of number values; the read status.
  int free_read(std::int32_t unit, std::int64_t first, std::int64_t number, std::int64_t jump) const {
    // Collects one pointer per value so that a single list-directed read fills scattered
    // positions. For row 2 of a 2 x 3 matrix, first 2 and jump 2 give positions 2, 4 and 6.
    // Strings have no branch here, since read_values refuses "sso" for them.
    std::vector<fio::InItem> items;
    items.reserve(static_cast<std::size_t>(std::max<std::int64_t>(number, 0)));
    for (std::int64_t k = 0; k < number; ++k) {
      const std::size_t p = at(origin + first + k * jump);
      if (kind == 's') items.emplace_back(&s[p]);
      if (kind == 'd') items.emplace_back(&d[p]);
      if (kind == 'i') items.emplace_back(&i[p]);
    }
    return items.empty() ? 0 : fio::read_list(unit, items);
  }

 private:
  template <typename T>
  static FArrayView<T, 1> view(std::span<T> v) {
    // Gives the list readers an array with lower bound 1 over the same memory, so values land
    // directly in the caller's vector.
    return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
};

// The free-format read's messages; true when the values were read.
bool free_read_ok(int iostat) {
  if (iostat == 0) return true;
  if (iostat == fio::iostat_end) {
    kq_output::kq_to_out_1('t', 0, "\\\\n  End of file reached unexpectedly while reading data from a text file.");
  } else {
    kq_output::kq_to_out_1('t', 0, "\\\\n  There was an error reading data from a text file.");
  }
  return false;
}

// " Please input the (1-3, 2) entries." for the section of starts and sizes given.
void prompt(const ReaderStyle& rs, std::int32_t rddim, const std::array<std::int32_t, max_dims>& starts,
            const std::array<std::int32_t, max_dims>& sizes, ErrorText& errmes) {
  std::array<char, 128> buf;
  buf.fill(' ');
  std::int32_t l = 0;
  // A scalar (rddim 0) is still described as having one dimension.
  const std::int32_t acdim = std::max(rddim, 1);
  if (rs.seven) {
    std::array<std::int32_t, 7> s7{}, n7{};
    std::copy_n(starts.begin(), 7, s7.begin());
    std::copy_n(sizes.begin(), 7, n7.begin());
    kqcpsz(std::min(acdim, 7), s7, n7, buf, l, errmes);
  } else {
    kqcpsz2(acdim, max_dims, starts, sizes, buf, l, errmes);
  }
  // The length is clamped to the buffer before it is used, and the finished line is cut to 128
  // characters.
  const std::string text = " Please input the " + std::string(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 128))) +
                           " entries.";
  kq_output::kq_to_out('t', 0, "\\\\n", trim_right(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 128))));
}

// Indices of the dimensions from..to of the running number k (0-based, the lowest dimension fastest).
void split_index(std::int64_t k, std::int32_t from, std::int32_t to, std::span<const std::int32_t> rdsz,
                 std::array<std::int32_t, max_dims>& index) {
  // Works like reading digits of a mixed-radix number. With sizes 4 and 3 in dimensions 2 and 3, k
  // = 5 gives 5 % 4 + 1 = 2, then 1 % 3 + 1 = 2. Entries outside from..to are left alone, so the
  // caller must fill them first.
  for (std::int32_t dim = from; dim <= to; ++dim) {
    // A size below 1 counts as 1, which avoids a remainder by zero.
    const std::int64_t n = std::max(rdsz[at(dim)], 1);
    index[at(dim)] = static_cast<std::int32_t>(k % n) + 1;
    k /= n;
  }
}

// The target cannot hold what the file has: the report, nothing read.
void too_small_report(const ReaderStyle& rs, std::int64_t room, bool fits, std::int64_t ntot, bool strings) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The target in subroutine '", rs.routine,
                       "' is not large enough to complete this read.");
  // When the product of the sizes does not fit, ntot is no usable count and the text says so
  // instead of printing it.
  kq_output::kq_to_out('t', 0, " It has room for ", decimal_text(room), strings ? " strings" : " values",
                       " but the file holds ", fits ? decimal_text(ntot) : std::string("more than 2^63"), ".");
  kq_output::kq_to_out_1('t', 0, "    [Is the amount of data on the file as expected?]");
}

// Checks sizes, string limits and room first, then picks a path: one call for a vector on a file,
// otherwise a walk by columns ("col") or by rows ("row", "sso"). Only the first three characters
// of dftopt choose the order. rdsz must have at least 15 entries, or 7 for r7rvtx, which both
// callers ensure by padding with 1.
void read_values(const ReaderStyle& rs, std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz,
                 std::int32_t rddim, const Target& t, bool& doneok, ErrorText& errmes) {
  doneok = false;
  const std::int32_t ndims = rs.seven ? 7 : max_dims;  // sizes the reader looks at
  if (rddim >= 1) {
    for (std::int32_t k = 1; k <= std::min(rddim, ndims); ++k) {
      if (rdsz[at(k)] == 0) {
        // A zero size means there is nothing to read, which counts as success, even before the
        // format option is looked at.
        doneok = true;
        return;
      }
    }
  }
  const std::string_view order = dftopt.substr(0, std::min<std::size_t>(3, dftopt.size()));
  if (t.kind == 'c') {
    if (t.strlen > maxstringlength) return fatal(rs.routine, "E-MaxStringLength is too small", errmes);
    if (order == "sso") return fatal(rs.routine, "E-When reading strings, DFTOPT cannot be \"sso\"", errmes);
  }
  // Every value must have its place before any is read.
  std::int64_t ntot = 0;
  const bool fits = text_common::checked_product(rdsz.subspan(0, static_cast<std::size_t>(ndims)), ntot);
  // Room is counted after the origin: 100 positions with origin 10 leave 90.
  const std::int64_t room = std::max<std::int64_t>(t.dim - t.origin, 0);
  if (!fits || ntot > room) {
    too_small_report(rs, room, fits, ntot, t.kind == 'c');
    return;
  }
  auto sz = [&](std::int32_t k) -> std::int64_t { return rdsz[at(k)]; };

  // A vector on a file needs no walk, since rows and columns give the same order. From unit 0 it
  // goes through the walks below, which prompt.
  if (actun != 0 && rddim == 1) {
    std::int64_t further = 1;
    // With one dimension declared, the remaining sizes must multiply to 1; otherwise the sizes and
    // rddim contradict each other.
    text_common::checked_product(rdsz.subspan(1, static_cast<std::size_t>(ndims - 1)), further);
    if (further != 1) {
      if (rs.seven) return fatal(rs.routine, "E-Unexpected RDSZ(2..7)", errmes);
      kq_output::kq_to_out('t', 0, "RDSZ(2)=", decimal_text(sz(2)));
      return fatal(rs.routine, "E-Unexpected RDSZ(2..)", errmes);
    }
    if (order != "sso") {
      t.list(actun, 1, sz(1), 1, rs.seven, doneok, errmes);
      return;
    }
    doneok = free_read_ok(t.free_read(actun, 1, sz(1), 1));
    return;
  }

  std::array<std::int32_t, max_dims> starts, sizes;
  if (order == "col") {
    if (!rs.seven && rddim > 10) return fatal(rs.routine, "E-Not implemented for RDDIM>10 [1]", errmes);
    // Number of columns over dimensions 2 and up. For sizes 3 x 2 x 2 there are 4; the last one (c
    // = 3) starts at value 1 + 3 * 3 = 10 and is prompted as column 2 of matrix 2.
    std::int64_t ncols = 1;
    text_common::checked_product(rdsz.subspan(1, static_cast<std::size_t>(std::min(ndims, 10) - 1)), ncols);
    for (std::int64_t c = 0; c < ncols; ++c) {
      if (actun == 0) {
        starts.fill(1);
        sizes.fill(1);
        sizes[0] = static_cast<std::int32_t>(sz(1));
        split_index(c, 2, std::min(ndims, 10), rdsz, starts);
        prompt(rs, rddim, starts, sizes, errmes);
      }
      t.list(actun, 1 + c * sz(1), sz(1), 1, rs.seven, doneok, errmes);
      // A failed column ends the walk on a file, with doneok as the list reader left it; input
      // from unit 0 goes on to the next column.
      if (!doneok && actun != 0) return;
    }
  } else if (order == "row" || order == "sso") {
    if (!rs.seven && rddim > 10) return fatal(rs.routine, "E-Not implemented for RDDIM>10 [2]", errmes);
    // Number of matrices formed by dimensions 3 and up; each is read row by row.
    std::int64_t nmat = 1;
    text_common::checked_product(rdsz.subspan(2, static_cast<std::size_t>(std::min(ndims, 10) - 2)), nmat);
    const std::int64_t per_matrix = sz(1) * sz(2);
    for (std::int64_t m = 0; m < nmat; ++m) {
      for (std::int64_t i = 1; i <= sz(1); ++i) {
        // Storage is column by column, so a row's neighbours lie sz(1) apart. For sizes 2 x 3 x 2,
        // row 2 of the second matrix starts at 1 * 6 + 2 = 8 and fills 8, 10 and 12.
        const std::int64_t first = m * per_matrix + i;
        if (actun == 0) {
          starts.fill(1);
          sizes.fill(1);
          starts[0] = static_cast<std::int32_t>(i);
          sizes[1] = static_cast<std::int32_t>(sz(2));
          split_index(m, 3, std::min(ndims, 10), rdsz, starts);
          prompt(rs, rddim, starts, sizes, errmes);
        }
        if (order == "row") {
          t.list(actun, first, sz(2), sz(1), rs.seven, doneok, errmes);
          if (!doneok && actun != 0) return;
        } else if (!free_read_ok(t.free_read(actun, first, sz(2), sz(1)))) {
          doneok = false;
          return;
        }
      }
    }
  } else if (rs.seven) {
    return fatal(rs.routine, "E- Bad value of data format option DFTOPT on file", errmes);
  } else {
    return fatal(rs.routine, cat_text("E-Bad value of data format option DFTOPT on file: ", dftopt), errmes);
  }
  doneok = true;
}

}  // namespace

// Picks the target from the flags in the order single, double, integer; if none is set the read
// goes to the character array, whatever readintochararray says. The values start at the first
// position of the target.
void rdricvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
              bool readintosinglearray, std::int64_t sizesinglearray, std::span<float> singlearray,
              bool readintodoublearray, std::int64_t sizedoublearray, std::span<double> doublearray,
              bool readintointarray, std::int64_t sizeintarray, std::span<std::int32_t> intarray,
              [[maybe_unused]] bool readintochararray, std::int64_t sizechararray, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, bool& doneok, ErrorText& errmes,
              std::span<char> chararray) {
  kq_callinfo::Frame frame("RDRICVTX");
  // A declared size never counts for more than the span really holds, nor for less than zero.
  auto held = [](std::int64_t declared, std::size_t have) {
    return std::clamp<std::int64_t>(declared, 0, static_cast<std::int64_t>(have));
  };
  Target t;
  if (readintosinglearray) {
    t.kind = 's';
    t.s = singlearray;
    t.dim = held(sizesinglearray, singlearray.size());
  } else if (readintodoublearray) {
    t.kind = 'd';
    t.d = doublearray;
    t.dim = held(sizedoublearray, doublearray.size());
  } else if (readintointarray) {
    t.kind = 'i';
    t.i = intarray;
    t.dim = held(sizeintarray, intarray.size());
  } else {
    t.kind = 'c';
    t.c = chararray;
    t.slot = lenstringsinmemory;
    t.charstpos = charstpos;
    t.strlen = lenstringstoread;
    // Characters become whole slots: 100 characters with slots of 12 give 8. A slot length of zero
    // or less gives no room and avoids the division.
    t.dim = lenstringsinmemory > 0 ? held(sizechararray, chararray.size()) / lenstringsinmemory : 0;
  }
  std::array<std::int32_t, max_dims> sizes;
  // Sizes the caller does not give become 1, so products and index splitting over all dimensions
  // still work.
  sizes.fill(1);
  std::copy_n(rdsz.begin(), std::min<std::size_t>(rdsz.size(), max_dims), sizes.begin());
  read_values(ReaderStyle{"RDRICVTX", false}, actun, dftopt, sizes, rddim, t, doneok, errmes);
}

// Reads number strings into slots st, st + jump, ... of stringarray, each through a buffer of its
// own length, and sets doneok only once all are stored.
void kqinca(std::int32_t readun, std::string_view style, std::int64_t maxnumstrings, std::int64_t st,
            std::int64_t number, std::int64_t jump, std::int32_t lenstringsinmemory, std::int32_t charstpos,
            std::int32_t lenstringstoread, bool& doneok, ErrorText& errmes, std::span<char> stringarray) {
  kq_callinfo::Frame frame("KQINCA");
  if (style.substr(0, std::min<std::size_t>(2, style.size())) != "kq")
    return fatal("KQINCA", cat_text("E-Unexpected STYLE: ", style), errmes);
  doneok = false;
  // The text must lie inside its slot: start 5 with length 8 just fits a slot of 12, as 5 + 8 - 1
  // = 12.
  if (charstpos < 1 || charstpos + lenstringstoread - 1 > lenstringsinmemory)
    return fatal("KQINCA", "E-Bad string length integers", errmes);
  // The slots that the character vector really holds bound the ones the caller declares.
  const std::int64_t slots =
      std::min(maxnumstrings, static_cast<std::int64_t>(stringarray.size()) / std::max(lenstringsinmemory, 1));
  // Checks the last slot before reading: st 2, number 3 and jump 2 need slot 6. With number zero
  // or less nothing is read and the call succeeds.
  if (number > 0 && (st < 1 || st + (number - 1) * jump > slots))
    return fatal("KQINCA", "E-Not room to read strings", errmes);
  std::string field(static_cast<std::size_t>(std::max(lenstringstoread, 0)), ' ');
  for (std::int64_t k = 1; k <= number; ++k) {
    bool ok = false;
    kqinc2(readun, std::span<char>(field.data(), field.size()), ok, errmes);
    // Strings stored before the failure stay in the array, and doneok remains false.
    if (!ok) return;
    const std::int64_t slot = st + (k - 1) * jump;
    // Only the field's characters are overwritten; the rest of the slot keeps its content. Slot 3
    // of length 12 with start 5 begins at offset 2 * 12 + 4 = 28.
    std::copy(field.begin(), field.end(),
              stringarray.begin() + (slot - 1) * lenstringsinmemory + (charstpos - 1));
  }
  doneok = true;
}

// Fills work from position workst on, using the same walk as rdricvtx but with the 4-byte list
// reader and only the first seven sizes.
void r7rvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
            std::span<float> work, std::int32_t dwork, std::int32_t workst, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("R7RVTX");
  Target t;
  t.kind = 's';
  t.s = work;
  t.dim = std::clamp<std::int64_t>(dwork, 0, static_cast<std::int64_t>(work.size()));
  // Start position 11 gives origin 10, so the first value read lands in position 11.
  t.origin = std::int64_t{workst} - 1;
  std::array<std::int32_t, max_dims> sizes;
  sizes.fill(1);
  std::copy_n(rdsz.begin(), std::min<std::size_t>(rdsz.size(), 7), sizes.begin());
  read_values(ReaderStyle{"R7RVTX", true}, actun, dftopt, sizes, rddim, t, doneok, errmes);
}
