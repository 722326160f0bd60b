// Array listings and the plain array writers.
#include "base/output/kq_listings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_fields.hpp"

namespace {

// Callers return right after this call, so nothing more is listed if error_stop comes back.
void fail(std::string_view text, ErrorText& errmes, std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("KQOARDIE", errmes.view(), kind);
}

// One line by the output action.
void write_line(char act, std::int32_t unit, std::string_view line) {
  // Trailing blanks of the 256-character work lines are dropped here. Any action other than 't',
  // 'f' or 'u' writes nothing; 'b' does not arrive, as kqoardie splits it into 't' and 'f'.
  const std::string_view l = trim_right(line);
  switch (act) {
    case 't':
      kq_output::kq_to_out_1('t', 0, l);
      break;
    case 'f':
      kq_output::kq_to_out_1('f', unit, l);
      break;
    case 'u':
      kq_output::kq_to_out_1('u', unit, l);
      break;
    default:
      break;
  }
}

// Text that passes the end is cut and a start outside the line is ignored, so the length never
// changes. At column 250 of 256, a 12-character text keeps its first 7 characters.
void put_at(std::string& line, std::size_t col, std::string_view text) {  // col 1-based; the line stays 256 long
  if (col < 1 || col > line.size()) return;
  const std::size_t n = std::min(text.size(), line.size() - (col - 1));
  line.replace(col - 1, n, text.substr(0, n));
}

// A blank name still yields one blank, so the result is never empty.
std::string_view trimmed1(std::string_view s) {
  const std::string_view t = trim_right(s);
  return t.empty() ? std::string_view(" ") : t;
}

constexpr std::size_t line_length = 256;
enum class Kind { single, dbl, integer };

}  // namespace

// Common writer behind the numeric listings. It picks the one array in use, checks the range, then
// builds for each group of up to five values a values line and, if wanted, a label line above it.
void kqoardie(char act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              bool addlab, bool usesei, bool begmat, char chrow, std::string_view chcol, std::int32_t setnor,
              std::int32_t elnor, std::int32_t setnoc, std::int32_t, TextArrayView stelst,
              FArrayView<const std::int64_t, 1> elad, std::int64_t, TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQOARDIE");
  if (static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) + static_cast<int>(useintarray) != 1) {
    fail("E-Problem with logicals", errmes);
    return;
  }
  // From here on only the array named by kind is read, so the other two spans may be placeholders.
  const Kind kind = usesinglearray ? Kind::single : usedoublearray ? Kind::dbl : Kind::integer;
  std::int64_t ncol = 5;
  bool rownames = false, colnames = false;
  std::int64_t elskr = 0, elskc = 0;
  // The order of the tests matters: a set number below 1 must not index stelst. Names are used
  // only for a set whose status begins with 'k'; otherwise element numbers are shown.
  auto known = [&](std::int32_t s) { return usesei && s >= 1 && !stelst(s).empty() && stelst(s)[0] == 'k'; };
  if (addlab) {
    if (setnor < 0 || setnoc < 0) {
      fail("E-Bad SETNO", errmes);
      return;
    }
    ncol = 4;
    rownames = known(setnor);
    // The offset is one less than the set's first position, so element e is stel(elskr + e). With
    // elad 11 the offset is 10, and element 3 is entry 13.
    if (rownames) elskr = elad(setnor) - 1;
    colnames = known(setnoc);
    if (colnames) elskc = elad(setnoc) - 1;
  }
  // An empty listing writes nothing and is no error, but bad flags or set numbers have already
  // been reported by then.
  if (number < 1) return;
  // The listed positions may run downwards (a negative jump): both ends must lie in the array.
  const std::int64_t fin = start + (number - 1) * jump;
  const std::int64_t dim = kind == Kind::single ? dimsinglearray : kind == Kind::dbl ? dimdoublearray : dimintarray;
  const std::int64_t held = static_cast<std::int64_t>(kind == Kind::single ? singlearray.size()
                                                      : kind == Kind::dbl  ? doublearray.size()
                                                                           : intarray.size());
  // The positions run evenly between the ends, so checking both ends covers all of them. Start 10,
  // number 4 and jump -3 finish at 1, which fits an array of 10. The limit is the smaller of the
  // stated dimension and the length of the span.
  if (std::min(start, fin) < 1 || std::max(start, fin) > std::min(dim, held)) {
    kq_output::kq_to_out_1('t', 0, cat_text("START=", std::to_string(start), ", FINISH=", std::to_string(fin)));
    const std::string_view which = kind == Kind::single ? "SingleArray" : kind == Kind::dbl ? "DoubleArray" : "IntArray";
    kq_output::kq_to_out_1('t', 0, cat_text("Dim", which, "=", std::to_string(dim)));
    fail(cat_text("E-Bounds problem, ", which, " case"), errmes);
    return;
  }
  // Rounds up: 11 values at 5 to a line give 10 / 5 + 1 = 3 lines, the last holding one value.
  const std::int64_t groups = (number - 1) / ncol + 1;
  std::int64_t pos = start;
  std::int64_t done = 0;
  for (std::int64_t g = 1; g <= groups; ++g) {
    const std::int64_t nhere = std::min(ncol, number - done);
    // Column labels.
    std::string labels;
    // Values that fit on a single line get column labels only when begmat is set. A setnoc of 0
    // suppresses them altogether, though a row label may still follow.
    const bool with_labels = addlab && setnoc >= 1 && (number > ncol || begmat);
    if (with_labels) {
      labels.assign(line_length, ' ');
      const bool marker = !trim_right(chcol).empty();
      if (!colnames) {
        std::string head = marker ? cat_text("! %", trim_right(chcol), "=") : std::string("! ");
        put_at(labels, 1, head);
        // Fields as "(... 1x,a12,3x,a12,2x,2(2x,a12,2x),1x,a12)".
        std::size_t col = head.size() + 2;
        // Gap before each field, indexed by j - 1. With the head "! " the fields start in columns
        // 4, 19, 35 and 51. Labelled lines hold at most four values, so the last gap is not
        // reached.
        const std::size_t gaps[] = {0, 3, 4, 4, 3};
        for (std::int64_t j = 1; j <= nhere; ++j) {
          if (j > 1) col += 12 + gaps[j - 1];
          std::array<char, 12> field{};
          ErrorText e;
          // elskc is 0 on the first line here and grows by ncol, so the second line is numbered
          // from 5.
          const std::string digits = std::to_string(elskc + j);
          kqptcs2('c', digits, field, 'r', e);
          put_at(labels, col, std::string_view(field.data(), 12));
        }
      } else {
        std::string text = marker ? cat_text("! %", trim_right(chcol), "=") : std::string("!   ");
        // This is a least width: a longer name is kept whole and pushes the later ones to the
        // right.
        const std::size_t minw = kind == Kind::integer ? 11 : 15;
        for (std::int64_t j = 1; j <= nhere; ++j) {
          const std::string_view nm = trimmed1(stel(elskc + j));
          std::string cell(nm);
          cell.resize(std::max(nm.size(), minw), ' ');
          text += cell + " ";
        }
        put_at(labels, 1, text);
      }
    }
    // Values.
    std::string values(line_length, ' ');
    // Last column taken by the values; the row label is placed relative to it.
    std::size_t end_of_values = 0;
    if (kind == Kind::integer) {
      // Integers take only the width they need. The values 7 and -12 give "  7  -12", so
      // end_of_values is 8 and a row label would start in column 10.
      std::string text = "  ";
      for (std::int64_t k = 0; k < nhere; ++k) {
        if (k > 0) text += "  ";
        text += std::to_string(intarray[static_cast<std::size_t>(pos + k * jump - 1)]);
      }
      put_at(values, 1, text);
      end_of_values = text.size();
    } else {
      std::vector<fio::OutItem> items;
      for (std::int64_t k = 0; k < nhere; ++k) {
        // Positions count from 1, the spans from 0.
        const std::size_t at = static_cast<std::size_t>(pos + k * jump - 1);
        if (kind == Kind::single)
          items.emplace_back(singlearray[at]);
        else
          items.emplace_back(doublearray[at]);
      }
      std::string iomsg;
      // Each format holds one value plus four repeats, matching the largest group of five. A
      // change of width here must also be made in the 16 and 21 used for end_of_values.
      const std::string_view format =
          kind == Kind::single ? "(1PG15.8E2,4(1X,1PG15.8E2))" : "(1PG20.11E3,4(1X,1PG20.11E3))";
      // The text goes straight into the buffer of values, which must therefore already have its
      // full length.
      const int status = fio::write_internal(format, items, std::span<char>(values.data(), values.size()), &iomsg);
      if (status != 0) {
        errmes = "E-Error writing values to a line";
        termination::error_stop("KQOARDIE", errmes.view(), termination::int_write_err_id, status);
        return;
      }
      // Each value takes its width and one separating blank, less the blank that the first lacks.
      // Four single values end in column 16 * 4 - 1 = 63, so the row label starts in column 64.
      end_of_values = static_cast<std::size_t>((kind == Kind::single ? 16 : 21) * nhere - 1);
    }
    // Row label on the first line.
    if (g == 1 && addlab && setnor >= 1) {
      const std::size_t p = end_of_values + (kind == Kind::integer ? 2 : 1);
      put_at(values, p, cat_text("! %", std::string_view(&chrow, 1), "="));
      // The marker "! %", chrow and "=" fills five columns, hence p + 5. The temporary string
      // behind the number lives until put_at has returned.
      put_at(values, p + 5, rownames ? trimmed1(stel(elskr + elnor)) : std::string_view(std::to_string(elnor)));
    }
    auto emit = [&](char how, std::int32_t u) {
      if (with_labels) {
        // One blank line sets the listing off from what precedes it; later groups repeat the
        // labels without it.
        if (g == 1) write_line(how, u, " ");
        write_line(how, u, labels);
      }
      write_line(how, u, values);
    };
    // The same finished lines go to the terminal first and then to the unit.
    if (act == 'b') {
      emit('t', 0);
      emit('f', unit);
    } else {
      emit(act, unit);
    }
    done += nhere;
    // Moves by a full line even after a short last group, when pos is no longer read. With jump -3
    // and five to a line, a start of 40 continues at 25.
    pos += ncol * jump;
    // Keeps names and numbers of the next label line in step with its values.
    if (addlab) elskc += ncol;
  }
}

namespace {
// kqoardie takes 64-bit offsets, so the 32-bit table is copied. The result has at least one entry,
// and entries that elad does not cover stay 0.
std::vector<std::int64_t> widen(FArrayView<const std::int32_t, 1> elad, std::int32_t mmnst) {
  std::vector<std::int64_t> v(static_cast<std::size_t>(std::max(mmnst, 1)), 0);
  for (std::int32_t s = 1; s <= mmnst && s <= elad.size(); ++s) v[static_cast<std::size_t>(s - 1)] = elad(s);
  return v;
}
// The view owns nothing: the vector must outlive it, which is why the callers keep e8 as a local
// until kqoardie has returned.
FArrayView<const std::int64_t, 1> view_of(const std::vector<std::int64_t>& v) {
  return FArrayView<const std::int64_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
// Stand for the array kinds a call does not use; their flags are false, so kqoardie never reads
// them.
const float dummy_real[1] = {0.0f};
const double dummy_double[1] = {0.0};
const std::int32_t dummy_int[1] = {0};
}  // namespace

void kqoare(char act, std::int32_t unit, std::int32_t dim, std::span<const float> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat, char chrow,
            std::string_view chcol, std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
            TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQOARE");
  const auto e8 = widen(elad, mmnst);
  kqoardie(act, unit, true, dim, array, false, 1, dummy_double, false, 1, dummy_int, start, number, jump, addlab,
           usesei, begmat, chrow, chcol, setnor, elnor, setnoc, mmnst, stelst, view_of(e8), mmel, stel, errmes);
}

void kqoaie(char act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat, char chrow,
            std::string_view chcol, std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
            TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQOAIE");
  const auto e8 = widen(elad, mmnst);
  kqoardie(act, unit, false, 1, dummy_real, false, 1, dummy_double, true, dim, array, start, number, jump, addlab,
           usesei, begmat, chrow, chcol, setnor, elnor, setnoc, mmnst, stelst, view_of(e8), mmel, stel, errmes);
}

void kqtoac(char act, std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t start,
            std::int32_t number, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTOAC");
  tstlei(0, number, "E 1 110", errmes);
  if (is_error(errmes)) return;
  tstlei(1, start, "E 1 120", errmes);
  if (is_error(errmes)) return;
  // An empty range just past the end has its last position inside: dim 8, start 9 and number 0
  // give 8, and the loop below then makes no pass.
  tstlei(start + number - 1, dim, "E 1 130", errmes);
  if (is_error(errmes)) return;
  // One record for each element, reached only after all three checks.
  for (std::int32_t k = start; k <= start + number - 1; ++k) kq_output::kq_to_out_1(act, unit, array(k));
}

namespace {
// The one-entry set table of the listings without labels.
const char blank_status[1] = {' '};
const char blank_name[1] = {' '};
const std::int64_t no_elad[1] = {0};
const std::int32_t no_elad4[1] = {0};
// Wraps a single blank as a table of one entry of length one. A blank status is not 'k', so no
// name would be looked up through it.
TextArrayView one_blank(const char* c) { return TextArrayView(c, 1, 1); }
FArrayView<const std::int32_t, 1> no_elad4_view() { return FArrayView<const std::int32_t, 1>(no_elad4, {FBounds{1, 1}}); }
}  // namespace

// With addlab false the set numbers and tables are mere fillers, and the values come five to a
// line without labels.
void kqtoai(char act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTOAI");
  kqoaie(act, unit, dim, array, start, number, jump, false, false, false, ' ', " ", 0, 0, 0, 1,
         one_blank(blank_status), no_elad4_view(), 1, one_blank(blank_name), errmes);
}

void kqtoar(char act, std::int32_t unit, std::int32_t dim, std::span<const float> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTOAR");
  kqoare(act, unit, dim, array, start, number, jump, false, false, false, ' ', " ", 0, 0, 0, 1,
         one_blank(blank_status), no_elad4_view(), 1, one_blank(blank_name), errmes);
}

// Goes directly to kqoardie, since its indices are already 64-bit and no table has to be widened.
// The caller must set exactly one of the three flags.
void kqtoardi(char act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTOARDI");
  kqoardie(act, unit, usesinglearray, dimsinglearray, singlearray, usedoublearray, dimdoublearray, doublearray,
           useintarray, dimintarray, intarray, start, number, jump, false, false, false, ' ', " ", 0, 0, 0, 1,
           one_blank(blank_status), FArrayView<const std::int64_t, 1>(no_elad, {FBounds{1, 1}}), 1,
           one_blank(blank_name), errmes);
}
