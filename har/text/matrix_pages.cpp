// The paged matrix printer: checks and layout of a section, column pages, rows with the identical-row
// reduction, totals, page control with headers, footers, page feeds and the pause, labels and values.
#include "har/text/matrix_pages.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_fields.hpp"
#include "har/text/display_lines.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;

// Width of the row label in front of the values. The literal parts of the column-header formats
// add up to the same 17 characters (2X, 'COLUMN', 9X is 2 + 6 + 9), so a change here must be made
// there too.
constexpr std::int32_t label_width = 17;
constexpr std::int32_t max_columns = 100;   // columns of one page ("MMNC")
// Limit on an assembled value line, tested in wr2d1r before a field is added. With the
// 17-character label and fields of 11 plus a blank, fifteen fit; the sixteenth would start at 197,
// and 197 + 11 reaches the limit.
constexpr std::size_t max_line = 200;

// Ends with the user error code, where fatal is kept for internal inconsistencies. Callers return
// straight after it, so nothing is printed for a rejected section.
void user_stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

std::string digits(std::int64_t v) { return std::to_string(v); }

// The records of a format with its items, trailing blanks removed.
std::vector<std::string> formatted(std::string_view format, std::span<const fio::OutItem> items, ErrorText& errmes) {
  std::vector<std::string> records;
  std::string iomsg;
  const int ios = fio::write_formatted(format, items, records, &iomsg);
  if (ios != 0) {
    errmes = "E-INTERNAL WRITE ERROR";
    termination::error_stop("WR2DMT", errmes.view(), termination::int_write_err_id, ios);
  }
  for (auto& r : records) r = std::string(trim_right(r));
  return records;
}

// Names are used for a whole set (element number 0) whose status text starts with 'k'. The order
// of the tests matters: stn > 0 guards the lookup, and the empty test guards the first character.
bool names_known(bool usesei, std::int32_t stn, std::int32_t eln, TextArrayView stelst) {
  return usesei && stn > 0 && eln == 0 && !stelst(stn).empty() && stelst(stn)[0] == 'k';
}

// The five parameters of header and footer lines: page, row, (unused), first and last column.
void write_templates(std::int32_t unit, std::int32_t dparl, TextArrayView lines, std::int32_t from, std::int32_t to,
                     std::int32_t pgenum, std::int32_t row, std::int32_t firstc, std::int32_t lastc,
                     std::int32_t pgewid, ErrorText& errmes) {
  // The values sit next to each other as 12-character entries because wrparl receives them as one
  // text array. The unused third one stays blank, so its trimmed length is 0.
  std::array<FixedText<12>, 5> pars{FixedText<12>(digits(pgenum)), FixedText<12>(digits(row)), FixedText<12>(),
                                     FixedText<12>(digits(firstc)), FixedText<12>(digits(lastc))};
  std::array<std::int32_t, 5> lenpar{};
  for (std::size_t k = 0; k < 5; ++k) lenpar[k] = static_cast<std::int32_t>(pars[k].len_trim());
  wrparl(unit, dparl, lines, from, to, TextArrayView(pars[0].data(), 12, 5), 5, lenpar, pgewid, errmes);
}

}  // namespace

// Reads a whole reply line and hands back its first character; the rest of the line is dropped.
void kqpaus(char& ans, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPAUS");
  FixedText<80> line;
  kqincs(std::span<char>(line.data(), 80), errmes);
  ans = line(1);
}

// Builds the 17-character row label. With names, 7 gives the number right-aligned in the first
// four characters, a blank and twelve characters of name. Without names the number is
// right-aligned in characters 6 to 10.
void wr2drs(std::span<char> rowst, std::int32_t rowint, std::int32_t stn1, std::int32_t eln1, bool usesei,
            std::int32_t, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t,
            TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("WR2DRS");
  if (rowint <= 0) return fatal("WR2DRS", "E-ROWINT problem", errmes);
  std::string label(label_width, ' ');
  const std::string number = digits(rowint);
  if (names_known(usesei, stn1, eln1, stelst)) {
    // elad gives the place of the set's first element in stel, hence the - 1: with elad 11, row
    // number 3 reads element 13.
    const std::string_view name = stel(static_cast<std::int64_t>(elad(stn1)) + rowint - 1).substr(0, 12);
    if (rowint < 1000) {
      label.replace(4 - number.size(), number.size(), number);
      label.replace(5, 12, FixedText<12>(name).view());
    } else {
      // From 1000 on the number no longer fits the fixed layout, so the name gets what is left: "
      // 1234 " takes six characters and leaves eleven.
      const std::string lead = " " + number + " ";
      std::string room(label_width - lead.size(), ' ');
      kqptcs('l', name, room, errmes);
      label = lead + room;
    }
  } else {
    // A number of more than five digits is shown as five asterisks, so the label keeps its width
    // and the columns stay aligned.
    const std::string field = number.size() > 5 ? std::string(5, '*') : std::string(5 - number.size(), ' ') + number;
    label.replace(5, 5, field);
  }
  assign_text(rowst, label);
}

// Appends the values to the row label, each in valwid characters plus one blank, and writes the
// line. Of the three value spans the one matching dtype is read, so the others may be empty.
void wr2d1r(char dtype, std::int32_t lout, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
            std::int32_t, std::span<const float> rval, std::span<const std::int32_t> ival,
            std::span<const double> dval, std::int32_t nval, ErrorText& errmes) {
  kq_callinfo::Frame frame("WR2D1R");
  // With width 39 and no decimals the loop below reaches 1e38, the largest power of ten a float
  // can hold; a wider field would overflow it.
  if (valwid > 39) return fatal("WR2D1R", "E-VALWID problem", errmes);
  if (dtype != 'r' && dtype != 'd' && dtype != 'i')
    return fatal("WR2D1R", std::string("E-Unexpected DTYPE: ") + dtype, errmes);
  // Fixed form where it fits its field, generalised form for large, small and zero values.
  float fmax = 1.0f;
  // Derives the limits of the fixed form. For width 9 and 3 decimals fmax is 99999, fmin -9999.9
  // (the sign takes one digit) and small about 0.0003, below which three decimals would show
  // hardly any significant digits.
  for (std::int32_t k = 1; k <= valwid - ndec - 1; ++k) fmax *= 10.0f;
  fmax -= 1.0f;
  const float fmin = -0.1f * fmax;
  const float small = 30.0f / fmax;
  const std::string wd = digits(valwid) + "." + digits(ndec) + ")";
  // Generalised editing has no form with 0 significant digits: with no decimals it shows one.
  const std::string gwd = digits(valwid) + "." + digits(std::max(ndec, 1)) + ")";
  std::string line(rowst);
  for (std::int32_t k = 1; k <= nval; ++k) {
    if (line.size() + static_cast<std::size_t>(valwid) >= max_line) return fatal("WR2D1R", "E-TMPLIN too short", errmes);
    std::string field(static_cast<std::size_t>(valwid), ' ');
    int ios = 0;
    bool zero = false;
    if (dtype == 'i') {
      const fio::OutItem item = ival[static_cast<std::size_t>(k - 1)];
      ios = fio::write_internal("(I" + digits(valwid) + ")", std::span(&item, 1), field);
    } else {
      const double v = dtype == 'r' ? static_cast<double>(rval[static_cast<std::size_t>(k - 1)])
                                    : dval[static_cast<std::size_t>(k - 1)];
      zero = v == 0.0;
      const bool general = v >= fmax || v <= fmin || std::fabs(v) <= small;
      // The item keeps the type of the array, so a real value is edited as a real although the
      // range test above works in double.
      const fio::OutItem item = dtype == 'r' ? fio::OutItem(rval[static_cast<std::size_t>(k - 1)]) : fio::OutItem(v);
      ios = fio::write_internal(general ? "(G" + gwd : "(F" + wd, std::span(&item, 1), field);
    }
    if (ios != 0) {
      errmes = "E-INTERNAL WRITE ERROR";
      termination::error_stop("WR2D1R", errmes.view(), termination::int_write_err_id, ios);
      return;
    }
    // An exact zero gets a star to tell it from a small value that was rounded. With decimals the
    // star replaces the last 0, so 0.00 becomes 0.0*; without decimals it goes into the blank
    // after the number.
    if (zero) {
      const std::size_t last = len_trim(field);
      if (ndec >= 1) {
        if (last == 0 || field[last - 1] != '0') return fatal("WR2D1R", "E-Expect 0", errmes);
        field[last - 1] = '*';
      } else {
        if (last >= field.size() || field[last] != ' ') return fatal("WR2D1R", "E-Expect blank", errmes);
        field[last] = '*';
      }
    }
    // The blank after the field is why the layout in wr2dmt counts valwid + 1 characters for a
    // column.
    line += field;
    line += ' ';
  }
  kq_output::kq_to_out_1('u', lout, trim_right(line));
}

// Called before a row is printed, and once more to finish a page. It decides whether the row needs
// a new page, writes the footer and header if so, and repeats the section headings on a new page
// or at the first row. newpge 0 lets it decide, 1 forces a page, 2 writes just the footer.
void chknpg(std::int32_t luout, std::int32_t row, std::int32_t s1, std::int32_t e1, std::int32_t& chkpft,
            std::int32_t pgelen, std::int32_t pgewid, std::int32_t minlin, std::int32_t& pgenum,
            std::string_view ffch, std::int32_t mphead, std::int32_t nphead, TextArrayView phead,
            std::int32_t mmhead, std::int32_t nmhead, TextArrayView mhead, std::int32_t mpfoot, std::int32_t& npfoot,
            TextArrayView pfoot, std::int32_t conten, std::int32_t lastcl, std::int32_t rowoff, std::int32_t coloff,
            std::int32_t firstc, std::int32_t lastc, std::int32_t ncleft, std::string_view fclnt,
            std::string_view fclt, std::int32_t sloop, std::int32_t& newpge, std::int32_t& curlin, bool& intflg,
            char& intres, bool& lfpfm, std::int32_t nemhst, std::string_view chhead, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHKNPG");
  // The first nemhst matrix-header lines are shown while lfpfm is set. It is cleared once header
  // lines have been printed, so later headings leave those lines out.
  const std::int32_t skip = lfpfm ? 0 : nemhst;
  const bool has_names = len_trim(chhead) > 0;
  intres = 'c';
  auto templates = [&](std::int32_t dparl, TextArrayView lines, std::int32_t n) {
    // Captured by reference, so the page number is the one current at the call: a footer written
    // before the increment carries the old page, a header after it the new one.
    write_templates(luout, dparl, lines, 1, n, pgenum, row + rowoff, coloff + firstc, coloff + lastc, pgewid, errmes);
  };
  auto footer = [&] {
    // chkpft is 0 until a page has been started, which keeps a footer from appearing before the
    // first page.
    if (chkpft != 1 || npfoot <= 0) return;
    if (luout != 0) {
      // Blank lines push the footer to a fixed place on the page: with pgelen 50 and curlin 45
      // there are 7. If the page has run past its length, one is left as separator.
      const std::int32_t blank_lines = (pgelen - curlin >= 0 ? pgelen - curlin + 1 : 0) + 1;
      for (std::int32_t k = 1; k <= blank_lines; ++k) kq_output::kq_to_out_1('f', luout, " ");
    } else {
      kq_output::kq_to_out_1('t', 0, " ");
    }
    templates(mpfoot, pfoot, npfoot);
  };

  if (newpge == 2) {
    footer();
    // Marks the page as full; wr2dmt passes this line count back through pgefmt(5).
    curlin = pgelen;
    return;
  }
  bool new_page = newpge == 1;
  if (newpge == 0) {
    if (row == s1) {
      // A section starts here only if its headings leave more than minlin lines. With pgelen 50,
      // minlin 3, two header lines and no names, curlin 43 stays (46 < 47) and 44 moves to a new
      // page.
      new_page = !(nmhead - skip + curlin + 1 + (has_names ? 1 : 0) < pgelen - minlin);
    } else {
      const std::int32_t after = e1 - row, left = pgelen - curlin;
      // Breaks a little early when too few rows would be left for the next page. With pgelen 50,
      // minlin 3 and curlin 48, two lines are left: 4 further rows would strand 2, so the page
      // breaks now; with 10 further rows it goes on to the end.
      new_page = after >= left && curlin >= pgelen - minlin && (after - left < minlin || curlin >= pgelen);
    }
  }
  if (new_page) {
    // Must come before the page number is raised, as the footer still belongs to the old page.
    footer();
    ++pgenum;
    if (luout != 0) {
      kq_output::kq_to_out_1('u', luout, ffch);
    } else if (intflg) {
      char ans = ' ';
      kqpaus(ans, errmes);
      // F ends the display before the new page's header is written. N goes on without further
      // pauses or footers, and any other reply simply continues. The caller has to test intres for
      // 'f' after the call.
      if (ans == 'F' || ans == 'f') {
        intres = 'f';
        return;
      }
      if (ans == 'N' || ans == 'n') {
        intres = 'n';
        intflg = false;
        npfoot = 0;
      }
    } else {
      kq_output::kq_to_out_1('t', 0, " ");
    }
    chkpft = 1;
    templates(mphead, phead, nphead);
    curlin = nphead;
  }
  // Inside a section that stays on its page there is nothing to repeat, so the headings below are
  // skipped.
  if (!new_page && row != s1) return;

  // The start of a section: matrix header, column header and column names.
  if (nmhead > skip) {
    kq_output::kq_to_out_1('u', luout, " ");
    write_templates(luout, mmhead, mhead, skip + 1, nmhead, pgenum, row + rowoff, coloff + firstc, coloff + lastc,
                    pgewid, errmes);
    // Counts the header lines just written and the blank line before them.
    curlin += nmhead - skip + 1;
    lfpfm = false;
  }
  kq_output::kq_to_out_1('u', luout, " ");
  ++curlin;
  std::string_view format;
  bool numbered = true;
  // Picks the heading: plain columns, a page holding only row totals (no column numbers), or the
  // last columns followed by the totals column. Combinations that wr2dmt's layout does not produce
  // are treated as internal errors.
  if (lastcl == 0 && conten != 3 && sloop == 0) {
    format = fclnt;
  } else if (sloop == 1) {
    format = fclt;
    numbered = false;
  } else if (lastcl == 1 && ncleft >= 1 && (conten == 1 || conten == 5)) {
    format = fclt;
  } else if (lastcl == 1 && ncleft >= 1 && conten == 3) {
    return fatal("CHKNPG", "E-Invalid format mix with last column", errmes);
  } else {
    return fatal("CHKNPG", "E-Invalid format mix", errmes);
  }
  std::vector<fio::OutItem> numbers;
  if (numbered)
    for (std::int32_t c = firstc; c <= lastc; ++c) numbers.emplace_back(coloff + c);
  const std::vector<std::string> records = formatted(format, numbers, errmes);
  std::string header;
  for (std::size_t k = 0; k < records.size(); ++k) header += (k > 0 ? "\\\\n" : "") + records[k];
  kq_output::kq_to_out_1('u', luout, header);
  // The two records of the column header, which go out as one text.
  curlin += 2;
  if (has_names) {
    kq_output::kq_to_out_1('u', luout, trim_right(chhead));
    ++curlin;
  }
}

namespace {

// One section: its values, totals and the state of the page being filled.
class Section {
 public:
  Section(char t, FArrayView<const float, 2> rv, FArrayView<const std::int32_t, 2> iv, FArrayView<const double, 2> dv,
          std::int32_t first_row, std::int32_t last_row, std::int32_t first_col, std::int32_t last_col)
      : dtype(t), r(rv), i(iv), d(dv), s1(first_row), e1(last_row), s2(first_col), e2(last_col) {}
  char dtype;
  FArrayView<const float, 2> r;
  FArrayView<const std::int32_t, 2> i;
  FArrayView<const double, 2> d;
  // First and last row and column, both included, as positions in the full array. The totals are
  // indexed from 0, so s1 or s2 is subtracted on access.
  std::int32_t s1, e1, s2, e2;

  double value(std::int32_t row, std::int32_t col) const {
    if (dtype == 'r') return static_cast<double>(r(row, col));
    if (dtype == 'd') return d(row, col);
    return static_cast<double>(i(row, col));
  }

  // Row and column totals and the matrix total, each in the precision its type asks.
  void totals() {
    // Vectors for all three types are sized whatever the dtype, so row_line and total_line can
    // push a total to each without testing; the unused ones hold zeros.
    rowtot_r.assign(static_cast<std::size_t>(e1 - s1 + 1), 0.0f);
    rowtot_d.assign(rowtot_r.size(), 0.0);
    rowtot_i.assign(rowtot_r.size(), 0);
    coltot.assign(static_cast<std::size_t>(e2 - s2 + 1), 0.0);
    coltot_i.assign(coltot.size(), 0);
    for (std::int32_t row = s1; row <= e1; ++row) {
      const auto k = static_cast<std::size_t>(row - s1);
      // Summed in 64 bits, so an intermediate sum may pass the 32-bit range as long as the final
      // row total fits.
      std::int64_t isum = 0;
      for (std::int32_t col = s2; col <= e2; ++col) {
        const auto c = static_cast<std::size_t>(col - s2);
        if (dtype == 'r') {
          rowtot_r[k] += r(row, col);
          // Column totals of real arrays are gathered in double and rounded to float only for
          // printing, while row totals are summed in float.
          coltot[c] += static_cast<double>(r(row, col));
        } else if (dtype == 'd') {
          rowtot_d[k] += d(row, col);
          coltot[c] += d(row, col);
        } else {
          isum += i(row, col);
          coltot_i[c] += i(row, col);
        }
      }
      rowtot_i[k] = static_cast<std::int32_t>(isum);
    }
    mattot = 0.0;
    mattot_i = 0;
    for (std::size_t c = 0; c < coltot.size(); ++c) {
      // Built from the column totals, so the matrix total agrees with them without a second pass
      // over the values.
      mattot += coltot[c];
      mattot_i += coltot_i[c];
    }
  }

  // The values of a printed line: columns firstc..lastc of the row, then its total when asked.
  struct Line {
    std::vector<float> r;
    std::vector<double> d;
    std::vector<std::int32_t> i;
    // Decides whether rows count as identical. The comparison is exact, so a row with a NaN never
    // equals its neighbour and is printed.
    bool operator==(const Line&) const = default;
  };
  // An empty column range with with_total set, such as 1 to 0, gives the total alone; the page of
  // row totals relies on this.
  Line row_line(std::int32_t row, std::int32_t firstc, std::int32_t lastc, bool with_total) const {
    Line l;
    const auto k = static_cast<std::size_t>(row - s1);
    for (std::int32_t col = firstc; col <= lastc; ++col) push(l, row, col);
    if (with_total) {
      l.r.push_back(rowtot_r[k]);
      l.d.push_back(rowtot_d[k]);
      l.i.push_back(rowtot_i[k]);
    }
    return l;
  }
  Line total_line(std::int32_t firstc, std::int32_t lastc, bool with_matrix_total) const {
    Line l;
    for (std::int32_t col = firstc; col <= lastc; ++col) {
      const auto c = static_cast<std::size_t>(col - s2);
      l.r.push_back(static_cast<float>(coltot[c]));
      l.d.push_back(coltot[c]);
      l.i.push_back(static_cast<std::int32_t>(coltot_i[c]));
    }
    if (with_matrix_total) {
      l.r.push_back(static_cast<float>(mattot));
      l.d.push_back(mattot);
      l.i.push_back(static_cast<std::int32_t>(mattot_i));
    }
    return l;
  }

 private:
  void push(Line& l, std::int32_t row, std::int32_t col) const {
    if (dtype == 'r') l.r.push_back(r(row, col));
    else if (dtype == 'd') l.d.push_back(d(row, col));
    else l.i.push_back(i(row, col));
  }

  std::vector<float> rowtot_r;
  std::vector<double> rowtot_d, coltot;
  std::vector<std::int32_t> rowtot_i;
  std::vector<std::int64_t> coltot_i;
  double mattot = 0.0;
  std::int64_t mattot_i = 0;
};

}  // namespace

void wr2dmt(char dtype, FArrayView<const float, 2> rarray, FArrayView<const std::int32_t, 2> iarray, std::int32_t d1,
            std::int32_t d2, std::int32_t id1, std::int32_t id2, std::int32_t doubledim1, std::int32_t doubledim2,
            FArrayView<const double, 2> doublearray, std::int32_t n1, std::int32_t n2, std::int32_t s1,
            std::int32_t s2, std::span<std::int32_t> outfmt, std::span<std::int32_t> pgefmt,
            std::span<std::int32_t> cntfmt, std::span<std::int32_t> valfmt, std::int32_t mphead, std::int32_t mpfoot,
            std::int32_t mmhead, std::int32_t& nphead, std::int32_t& npfoot, std::int32_t& nmhead, TextArrayView phead,
            TextArrayView pfoot, TextArrayView mhead, std::int32_t lout, FixedText<70>& result, bool& intflg,
            char& intres, bool fpfm, std::int32_t nemhst, bool usesei, std::int32_t stn1, std::int32_t stn2,
            std::int32_t eln1, std::int32_t eln2, std::int32_t mmnst, TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("WR2DMT");
  // 1. The section must lie inside the array in use.
  if (dtype != 'r' && dtype != 'i' && dtype != 'd')
    return fatal("WR2DMT", std::string("E-Unexpected DTYPE: ") + dtype, errmes);
  // All three arrays' dimensions are checked, whichever is in use, so a caller must pass at least
  // 1 for the unused ones too.
  if (d1 < 1 || d2 < 1 || id1 < 1 || id2 < 1 || doubledim1 < 1 || doubledim2 < 1)
    return user_stop("WR2DMT", "E - Array dimensions non positive", errmes);
  if (n1 < 0 || n2 < 0) return user_stop("WR2DMT", "E - Sub array dimensions non positive", errmes);
  if (s1 < 1 || s2 < 1) return user_stop("WR2DMT", "E - Start positions non positive", errmes);
  // Last positions, inclusive: start 3 with 4 rows ends at 6. A count of 0 gives an end just
  // before the start, which passes the bounds checks and is handled as an empty array.
  const std::int32_t e1 = n1 + s1 - 1, e2 = n2 + s2 - 1;
  if (dtype == 'r' && (e1 > d1 || e2 > d2))
    return user_stop("WR2DMT", "E - End positions outside real array bounds", errmes);
  if (dtype == 'i' && (e1 > id1 || e2 > id2))
    return user_stop("WR2DMT", "E - End positions outside integer array bounds", errmes);
  if (dtype == 'd' && (e1 > doubledim1 || e2 > doubledim2)) {
    kq_output::kq_to_out('t', 0, "E1=", digits(e1), ", E2=", digits(e2));
    kq_output::kq_to_out('t', 0, "DoubleDim1,2 =", digits(doubledim1), " ", digits(doubledim2));
    return user_stop("WR2DMT", "E - End positions outside double prec array bounds", errmes);
  }
  // 2. Nothing to show.
  if (n1 == 0 || n2 == 0) {
    // Returns before the option arrays are touched, so page number and line count stay as the
    // caller passed them.
    kq_output::kq_to_out_1('u', lout, "\\\\n\\\\n This array has a zero dimension and hence contains no data.\\\\n");
    return;
  }
  // 3. The option arrays, normalised in place.
  outfmt[0] = 1;
  if (pgefmt[0] <= 14) pgefmt[0] = 15;
  if (pgefmt[1] < 40) pgefmt[1] = 40;
  if (pgefmt[2] < 0) pgefmt[2] = 0;
  if (pgefmt[3] < 0 || pgefmt[3] > 3) pgefmt[3] = 0;
  // The line already reached on the page. The page length was raised to at least 15 above, so the
  // clamp has a valid upper bound.
  pgefmt[4] = std::clamp(pgefmt[4], 0, pgefmt[0]);
  if (pgefmt[5] < 2) pgefmt[5] = 2;
  // Kept to be put back at the end, because the adjustment for a single row or column applies to
  // this section alone.
  const std::int32_t entry_conten = cntfmt[0];
  std::int32_t conten = cntfmt[0] < 1 || cntfmt[0] > 5 ? 1 : cntfmt[0];
  // Drops totals that would repeat a single value. One row loses its column totals (1 becomes 5, 4
  // becomes 2) and one column its row totals (1 becomes 4, 5 becomes 2); a 1 by 1 section goes
  // from 1 to 5 to 2.
  if (n1 == 1) conten = conten == 1 ? 5 : conten == 4 ? 2 : conten;
  if (n2 == 1) conten = conten == 1 ? 4 : conten == 5 ? 2 : conten;
  cntfmt[0] = conten;
  if (cntfmt[1] < 1) cntfmt[1] = 1;
  if (cntfmt[2] < 1) cntfmt[2] = 1;
  cntfmt[3] = 1;
  if (valfmt[0] <= 2) valfmt[0] = 3;
  if (valfmt[1] < 0) valfmt[1] = 0;
  if (valfmt[2] < 1 || valfmt[2] > 2) valfmt[2] = 1;
  if (valfmt[3] < 0) valfmt[3] = 2;
  if (valfmt[4] > 1) valfmt[4] = 1;

  const std::int32_t pgewid = pgefmt[1], minlin = pgefmt[5], pgeact = pgefmt[3];
  std::int32_t pgenum = pgefmt[2];
  std::int32_t chkpft = pgeact % 2 == 1 ? 0 : 1;
  // An odd page action starts a new page, so counting begins at 0; otherwise the section continues
  // below what is already on the page.
  std::int32_t curlin = pgeact % 2 == 1 ? 0 : pgefmt[4];
  const std::int32_t ndec = valfmt[1], threshold = valfmt[3];
  // Turns positions into the numbers shown: with first row 5 and cntfmt(2) 1 the offset is -4, and
  // row 5 is labelled 1.
  const std::int32_t rowoff = cntfmt[1] - s1, coloff = cntfmt[2] - s2;

  // 4. Lines of the table body.
  const std::int32_t pgelen = pgefmt[0] - npfoot - nphead - 2;
  if (pgelen < minlin + nmhead) {
    result = "E-Page length too small";
    return user_stop("WR2DMT", "E-Page length too small", errmes);
  }

  // 5. Layout and the column-header formats.
  std::int32_t ff = 12;
  kqbnf1("ff", ff, errmes);
  const std::string ffch(1, static_cast<char>(ff));
  // Eleven characters hold the longest 32-bit integer, -2147483648. Reals get at least ndec + 6,
  // so 3 decimals need 9.
  const std::int32_t valwid = dtype == 'i' ? 11 : std::max({valfmt[0], 6, ndec + 6});
  const std::int32_t lsp = (valwid - 3) / 2, rsp = std::max(valwid - 3 - lsp, 0);
  const bool row_totals = conten == 1 || conten == 3 || conten == 5;
  // Columns that fit beside the label: width 80 and fields of 11 give 63 / 12 = 5. With row totals
  // one more than n2 is allowed, to leave room for the totals column.
  std::int32_t maxnc = std::min((pgewid - label_width) / (valwid + 1), row_totals ? n2 + 1 : n2);
  incpar(maxnc, max_columns, "MMNC", errmes);
  // Must stay at least 1: it is a divisor just below and the step of the page loop, which would
  // not advance with 0.
  maxnc = std::max(maxnc, 1);
  // Columns on the last page when it also carries the totals. For n2 = 10 and maxnc 4 the pages
  // hold 4, 4 and 2 columns, and the totals follow the 2. With n2 = 8 the remainder is 0 and the
  // totals get a page of their own.
  const std::int32_t ncleft = conten == 1 || conten == 5 ? n2 % maxnc : 0;
  // The closing parenthesis ends the repeat group opened where this piece is used. For valwid 11
  // it is 4X,I4,4X, which makes 12 characters and so matches a value and its blank.
  const std::string field = digits(lsp) + "X,I4," + digits(rsp) + "X)";
  const std::string fclnt = "(2X,'COLUMN',9X," + digits(maxnc) + "(" + field + ",/,2X,'ROW')";
  const std::string fclt =
      ncleft >= 1 ? "(2X,'COLUMN',9X," + digits(ncleft) + "(" + field + "," + digits(lsp) + "X,'ROW',/,2X,'ROW',12X," +
                        digits(ncleft) + "(" + digits(valwid) + "X,1X)," + digits(lsp) + "X,'TOTALS')"
                  : "(17X," + digits(lsp) + "X,'ROW',/,2X,'ROW',12X," + digits(lsp) + "X,'TOTALS')";

  Section sec(dtype, rarray, iarray, doublearray, s1, e1, s2, e2);
  // Must run before a line with totals is built, since row_line and total_line read the stored
  // sums.
  sec.totals();
  const bool row_names = names_known(usesei, stn1, eln1, stelst);
  const bool col_names = names_known(usesei, stn2, eln2, stelst);

  // 6. The column pages.
  struct Page {
    std::int32_t firstc, lastc, lastcl, sloop;
  };
  std::vector<Page> pages;
  if (conten == 3) {
    pages.push_back({s2, e2, 0, 1});
  } else {
    for (std::int32_t first = s2; first <= e2; first += maxnc) {
      const std::int32_t last = std::min(first + maxnc - 1, e2);
      pages.push_back({first, last, last == e2 && (conten == 1 || conten == 5) && ncleft >= 1 ? 1 : 0, 0});
    }
    // No free column was left beside the last values, so the row totals follow as a separate page.
    if ((conten == 1 || conten == 5) && ncleft == 0) pages.push_back({s2, e2, 0, 1});
  }

  // A local copy that chknpg clears, so the effect lasts across the column pages of this section.
  bool lfpfm = fpfm;
  std::int32_t newpge = pgeact % 2 == 1 ? 1 : 0;
  // Used on the normal way out as well. It stores the page number and line count so that a
  // following section can continue on the same page.
  auto finish_early = [&] {
    pgefmt[2] = pgenum;
    pgefmt[4] = curlin;
    cntfmt[0] = entry_conten;
  };
  for (const Page& page : pages) {
    // a. The column names.
    std::string chhead;
    if (col_names && page.sloop == 0) {
      // Padded to the label width so that the column names start above their values.
      chhead = FixedText<label_width>(row_names ? " No. Name" : " No.").str();
      for (std::int32_t col = page.firstc; col <= page.lastc; ++col) {
        std::string name(static_cast<std::size_t>(valwid), ' ');
        kqptcs('c', stel(static_cast<std::int64_t>(elad(stn2)) + col + coloff - 1).substr(0, 12), name, errmes);
        chhead += name + " ";
      }
      chhead = std::string(trim_right(chhead));
    }
    const bool with_total = page.lastcl == 1 || page.sloop == 1;
    auto line_of = [&](std::int32_t row) {
      return page.sloop == 1 ? sec.row_line(row, 1, 0, true) : sec.row_line(row, page.firstc, page.lastc, with_total);
    };
    auto check_page = [&](std::int32_t row) {
      const std::int32_t before = pgenum;
      chknpg(lout, row, s1, e1, chkpft, pgelen, pgewid, minlin, pgenum, ffch, mphead, nphead, phead, mmhead, nmhead,
             mhead, mpfoot, npfoot, pfoot, conten, page.lastcl, rowoff, coloff, page.firstc, page.lastc, ncleft, fclnt,
             fclt, page.sloop, newpge, curlin, intflg, intres, lfpfm, nemhst, chhead, errmes);
      // A forced new page holds for one check; after that chknpg decides from the line count.
      newpge = 0;
      return pgenum != before;
    };
    auto print = [&](std::string_view label, const Section::Line& l) {
      const auto n = static_cast<std::int32_t>(dtype == 'r' ? l.r.size() : dtype == 'd' ? l.d.size() : l.i.size());
      wr2d1r(dtype, lout, ndec, valwid, FixedText<label_width>(label).view(), n, l.r, l.i, l.d, n, errmes);
      ++curlin;
    };
    // The caller must have run check_page first, since printing adds to curlin without testing for
    // space.
    auto print_row = [&](std::int32_t row) {
      FixedText<label_width> label;
      wr2drs(std::span<char>(label.data(), label_width), row + rowoff, stn1, eln1, usesei, mmnst, stelst, elad, mmel,
             stel, errmes);
      print(label.view(), line_of(row));
    };
    // b. The rows, runs of identical rows held back and settled.
    std::int32_t held = 0, last_printed = 0;
    // Settles the held rows and returns false when the user chose to finish. With threshold 2,
    // three rows equal to row 2 become one note, while a single one is printed in full.
    auto settle = [&]() -> bool {
      if (held == 0) return true;
      if (held >= threshold) {
        kq_output::kq_to_out_5('u', lout, "                      NEXT ", digits(held), " ROWS ARE IDENTICAL WITH ROW ",
                               digits(last_printed + rowoff), ".");
        ++curlin;
        last_printed += held;
      } else {
        for (std::int32_t k = 1; k <= held; ++k) {
          // Written out in full, the held rows need lines not counted when they were held, so the
          // page is checked again for each.
          check_page(last_printed + 1);
          if (intres == 'f') return false;
          print_row(++last_printed);
        }
      }
      held = 0;
      return true;
    };
    for (std::int32_t row = s1; row <= e1; ++row) {
      const bool new_page = check_page(row);
      if (intres == 'f') return finish_early();
      // The first row, and a row that opens a page, are never held back. The comparison covers
      // this page's columns only, so runs can differ between column pages.
      if (row != s1 && !new_page && threshold >= 1 && line_of(row) == line_of(row - 1)) {
        ++held;
        // No later row would settle a run that reaches the end of the section.
        if (row == e1 && !settle()) return finish_early();
        continue;
      }
      // The held rows come before this one, so they have to be written first.
      if (!settle()) return finish_early();
      print_row(row);
      last_printed = row;
    }
    // c. The totals.
    if ((conten == 1 || conten == 4) && page.sloop == 0) {
      kq_output::kq_to_out_1('u', lout, " ");
      kq_output::kq_to_out_1('u', lout, "   COLUMN");
      // The matrix total joins the column totals on the page that also shows the row totals.
      print("   TOTALS", sec.total_line(page.firstc, page.lastc, page.lastcl == 1));
      curlin += 2;
    } else if ((conten == 1 || conten == 3) && page.sloop == 1) {
      kq_output::kq_to_out_1('u', lout, " ");
      kq_output::kq_to_out_1('u', lout, "   MATRIX");
      // Here the row totals stand alone, so the empty range 1 to 0 leaves just the matrix total.
      print("   TOTAL", sec.total_line(1, 0, true));
      curlin += 2;
    }
  }
  // 7. The page finished when asked.
  if (pgeact == 2 || pgeact == 3) {
    // Asks chknpg for the footer alone; no headings or rows follow.
    newpge = 2;
    chknpg(lout, e1, s1, e1, chkpft, pgelen, pgewid, minlin, pgenum, ffch, mphead, nphead, phead, mmhead, nmhead, mhead,
           mpfoot, npfoot, pfoot, conten, 0, rowoff, coloff, s2, e2, ncleft, fclnt, fclt, 0, newpge, curlin, intflg,
           intres, lfpfm, nemhst, "", errmes);
  }
  finish_early();
}
