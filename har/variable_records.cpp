// Variable records in the header array and "4b" forms, and the text section of the variables
// that are neither condensed nor backsolved.
#include "har/variable_records.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqrun.hpp"
#include "har/model_records_common.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

using model_records::filpb;
using model_records::internal_stop;

// The text that completes the long names of VCNA, VCAR and VCLB.
bool whichvar_text(std::string_view routine, char whichvar, std::string_view& text, ErrorText& errmes) {
  // '?' also succeeds and leaves the long name without a suffix. On any other character text stays
  // as it was, so a caller must leave when the result is false.
  switch (whichvar) {
    case 'c': text = " (condensed only)"; return true;
    case 'b': text = " (condensed+backsolved)"; return true;
    case '?': text = ""; return true;
    default:
      internal_stop(routine, cat_text("E-Unexpected WhichVar:", std::string_view(&whichvar, 1)), errmes);
      return false;
  }
}

// n right-aligned in w characters, asterisks when it does not fit.
std::string right(std::int64_t n, std::size_t w) {
  // right(42, 5) gives three blanks and "42", while right(123456, 5) gives "*****", so a value
  // that is too wide never shifts the columns after it.
  std::string s = std::to_string(n);
  if (s.size() > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

// Shared by wrvcst and wrvctp: writes the first n elements of flags as one-character values. lname
// matters only in the header array form, because the 4b branch has no place for a long name.
void write_flags(std::int32_t unit, bool four_b, std::string_view header, std::int32_t n, TextArrayView flags,
                 std::string_view lname, ErrorText& errmes) {
  if (four_b) {
    // The header name goes out in a text record of its own first, since wr1c1b is not given it.
    records_4b::write_text_record("PUTCV", unit, header, errmes);
    wr1c1b(unit, static_cast<std::int32_t>(flags.count), flags, 1, n, model_records::limits(errmes).mmrlch, filpb,
           errmes);
    return;
  }
  putcv(unit, header, flags, static_cast<std::int32_t>(flags.count), 1, n, 1, lname, errmes);
}

}  // namespace

void wrvcal(std::int32_t lunit, std::string_view writetype, char whichvar, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            TextArrayView vclb, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRVCAL");
  const bool four_b = model_records::writes_4b("WRVCAL", writetype, errmes);
  std::string_view which;
  // Only the header array form has long names to complete, so whichvar is not checked when writing
  // 4b.
  if (!four_b && !whichvar_text("WRVCAL", whichvar, which, errmes)) return;
  std::int32_t nvcstn = 0;
  // The length of the argument list is the sum of the counts: counts 2, 0, 1 give 3 entries, the
  // first two for variable 1 and the third for variable 3. VCAR can therefore be split up only
  // with the help of VCNA.
  for (std::int32_t i = 0; i < numvc; ++i) nvcstn += vcnind[static_cast<std::size_t>(i)];
  // Checked before the first record, so that a capacity that is too small leaves none of the three
  // headers written.
  if (dvcstn < nvcstn) return model_records::stop("WRVCAL", "DVCSTN < NVCSTN", termination::user_err_id, errmes);
  // Stands in for an empty argument list, so that the writers get a real array of dimension 1. The
  // number of values to write remains nvcstn.
  static const std::int32_t none[1] = {0};
  const std::span<const std::int32_t> sets = vcstn.empty() ? std::span<const std::int32_t>(none) : vcstn;
  const std::int32_t dimsets = static_cast<std::int32_t>(sets.size());
  if (four_b) {
    const model_records::Limits lim = model_records::limits(errmes);
    records_4b::write_text_record("WRVCAL", lunit, "VCNA", errmes);
    wr1i1b(lunit, static_cast<std::int32_t>(vcnind.size()), vcnind, 1, numvc, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WRVCAL", lunit, "VCAR", errmes);
    wr1i1b(lunit, dimsets, sets, 1, nvcstn, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WRVCAL", lunit, "VCLB", errmes);
    wr1c1b(lunit, static_cast<std::int32_t>(vclb.count), vclb, 1, numvc, lim.mmrlch, filpb, errmes);
    return;
  }
  putiv(lunit, "VCNA", vcnind, static_cast<std::int32_t>(vcnind.size()), 1, numvc, 1,
        cat_text("VCNIND - number of arguments for variables", which), errmes);
  putiv(lunit, "VCAR", sets, dimsets, 1, nvcstn, 1, cat_text("VCSTN - arguments for variables", which), errmes);
  putcv(lunit, "VCLB", vclb, static_cast<std::int32_t>(vclb.count), 1, numvc, 80,
        cat_text("VCLB - labelling information for variables", which), errmes);
}

void wrvcst(std::int32_t wrunit, std::string_view writetype, std::int32_t numbvc, TextArrayView vcstat,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("WRVCST");
  const bool four_b = model_records::writes_4b("WRVCST", writetype, errmes);
  write_flags(wrunit, four_b, "VCST", numbvc, vcstat,
              "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]", errmes);
}

void wrvctp(std::int32_t wrunit, std::string_view writetype, char whichvar, std::int32_t numbvc, TextArrayView bvctp,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("WRVCTP");
  const bool four_b = model_records::writes_4b("WRVCTP", writetype, errmes);
  if (four_b) return write_flags(wrunit, true, "VCTP", numbvc, bvctp, "", errmes);
  // The echo setting is saved here and must be put back on every way out below, or later headers
  // would be handled with "off".
  FixedText<5> eha;
  kqeha(eha, errmes);
  kqseha("off", errmes);
  std::string_view lname;
  switch (whichvar) {
    case 'c': lname = "CVCTP(NUMCVC) p=%-change, c=change [condensed var only]"; break;
    case 'b': lname = "BVCTP(NUMBVC) p=%-change, c=change [condensed+backsolved var only]"; break;
    case '?': lname = "VCTP(NUMVC) p=%-change, c=change"; break;
    default:
      // This exit bypasses the restore at the end of the routine, so it does its own before
      // reporting.
      kqseha(eha.trimmed(), errmes);
      return internal_stop("WRVCTP", cat_text("E-Unexpected WhichVar:", std::string_view(&whichvar, 1)), errmes);
  }
  write_flags(wrunit, false, "VCTP", numbvc, bvctp, lname, errmes);
  kqseha(eha.trimmed(), errmes);
}

void vncsvi(std::string_view action, std::int32_t sviun, std::int32_t, std::int32_t numvc, TextArrayView vcnam,
            std::span<const std::int32_t> vcnind, TextArrayView vclb, std::span<const std::int32_t> vcncp,
            TextArrayView vcstat, std::int32_t, std::span<const std::int32_t> vcstn, ErrorText& errmes) {
  kq_callinfo::Frame frame("VNCSVI");
  const std::string_view act = trim_right(action);
  if (act != "min" && act != "svi") return internal_stop("VNCSVI", "E-Unexpected ACTION", errmes);
  // The test is case-sensitive: 'b' and 'c' are left out, but 'B' is listed and printed as 's'
  // further down.
  const auto listed = [&](std::int32_t i) {
    const char st = vcstat(i)[0];
    return st != 'b' && st != 'c';
  };
  // The count stands ahead of the entries, so it takes a pass of its own. Both passes use the same
  // test, which keeps the count equal to the number of entries.
  std::int32_t nvarnc = 0;
  for (std::int32_t i = 1; i <= numvc; ++i) nvarnc += listed(i) ? 1 : 0;
  for (const std::string& line : {std::string("#NCVARIABLES"), right(nvarnc, 5)}) {
    const int ios = fio::write_line(sviun, line);
    if (ios != 0) return termination::error_stop("VNCSVI", errmes.view(), termination::write_err_id, ios, sviun);
  }
  const std::size_t l = vcnam.len;
  // Number of entries in vcstn that belong to the variables before i, that is, the 0-based start
  // of the arguments of variable i.
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= numvc; ++i) {
    const std::int32_t nind = vcnind[static_cast<std::size_t>(i - 1)];
    if (listed(i)) {
      // Columns depend on the name length l. With l = 12 the number is in 1-5, the name in 7-18,
      // the component count in 20-29, the argument count in 31-35, the status in 37 and the label
      // from 38.
      std::string a(200, ' ');
      const auto place = [&](std::size_t col, std::string_view text) {  // col 1-based
        for (std::size_t c = 0; c < text.size() && col - 1 + c < a.size(); ++c) a[col - 1 + c] = text[c];
      };
      place(1, right(i, 5));
      place(7, vcnam(i));
      // vcncp is read only for "svi"; "min" never touches it.
      place(l + 8, right(act == "svi" ? vcncp[static_cast<std::size_t>(i - 1)] : -1, 10));
      place(l + 19, right(nind, 5));
      const char st = vcstat(i)[0];
      place(l + 25, std::string(1, st == 'B' ? 's' : st));
      // Starting at column l + 26, a label of 175 - l characters ends exactly at column 200, the
      // end of the line buffer.
      const std::string_view label = vclb(i).substr(0, std::min<std::size_t>(vclb.len, 175 - l));
      place(l + 26, label);
      a.resize(l + 25 + std::max<std::size_t>(trim_right(label).size(), 1));
      kq_output::kq_to_out('u', sviun, trim_right(a));
      if (nind > 0) {
        // The argument line takes at most 7 numbers of 5 characters. The variable's first line is
        // already written when this stops.
        if (nind > 7) return termination::error_stop("VNCSVI", errmes.view(), termination::int_write_err_id);
        std::string b;
        for (std::int32_t j = 1; j <= nind; ++j) b += right(vcstn[static_cast<std::size_t>(k + j - 1)], 5);
        kq_output::kq_to_out('u', sviun, trim_right(b));
      }
    }
    // Skipped variables must advance k too: with counts 2, 3, 1 and variable 2 left out, variable
    // 3 still reads from vcstn[5].
    k += nind;
  }
}
