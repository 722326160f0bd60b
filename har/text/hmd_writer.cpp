// The how-much-data step: file shape, the statement read and checked, or the layout comments and the
// statement written; and the submatrix comment line with the coefficient expression.
#include "har/text/hmd_writer.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_fields.hpp"
#include "har/text/text_common.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/text/hmd_sizes.hpp"

namespace {

using text_common::fatal;
using text_common::name_of;

// Prepares the transfer of an array to or from a text data file. An array's sizes are first turned
// into file sizes plus a map back to the array's dimensions. On a read from a file the statement
// found there replaces those sizes and is compared with the array; on a write the comments and the
// statement are put out from them. Results go back through reference arguments, with doneok
// telling the caller whether values may follow. The submatrix comment is a separate, later step
// that relies on the same map to know which arguments are rows and columns.
constexpr std::int32_t max_dims = 15;
constexpr std::size_t comment_width = 78;  // "+" characters fill comment lines up to this column

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// "3x4x2" of the first acdim sizes.
std::string sizes_text(std::int32_t acdim, std::span<const std::int32_t> sizes, ErrorText& errmes) {
  std::array<char, 256> buf;
  buf.fill(' ');
  std::int32_t lchar = 0;
  kqcxsz3(acdim, max_dims, sizes, buf, lchar, errmes);
  return std::string(buf.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(lchar, 0, 256)));
}

// Fills a comment line with blanks then "+" characters up to the comment width.
std::string filled(std::string line, std::size_t blanks) {
  // A line of 60 characters with one blank gets 17 plus signs to reach 78. A line already that
  // long gets none, and the trim then takes the added blanks off again.
  line.append(blanks, ' ');
  if (line.size() < comment_width) line.append(comment_width - line.size(), '+');
  return std::string(trim_right(line));
}

void file_shape(std::span<const std::int32_t> orsz, bool fixdim, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
                std::span<std::int32_t> rqmap) {
  // Sizes 3,1,4 stay in place here: the file has 3 dimensions and the map is the identity. rqdim
  // is the last position whose size is not 1, or 1 when there is none.
  if (fixdim) {
    rqdim = 1;
    for (std::int32_t k = 1; k <= max_dims; ++k) {
      rqsz[at(k)] = orsz[at(k)];
      rqmap[at(k)] = k;
      if (orsz[at(k)] != 1) rqdim = k;
    }
    return;
  }
  // Sizes of 1 are squeezed out: 3,1,4 becomes file sizes 3,4 with rqdim 2 and rqmap 1,3,0 and so
  // on. A size of 0 is kept, since the loop skips only sizes equal to 1.
  std::fill(rqsz.begin(), rqsz.begin() + max_dims, 1);
  std::fill(rqmap.begin(), rqmap.begin() + max_dims, 0);
  rqdim = 0;
  for (std::int32_t k = 1; k <= max_dims; ++k) {
    if (orsz[at(k)] == 1) continue;
    ++rqdim;
    rqsz[at(rqdim)] = orsz[at(k)];
    rqmap[at(rqdim)] = k;
  }
  // An array with only sizes of 1 is still one dimension of size 1 on the file, but its rqmap
  // entries remain 0.
  rqdim = std::max(rqdim, 1);
}

// The layout comment naming how the values lie, for numeric arrays of two or more dimensions.
void layout_comment(std::int32_t actun, std::string_view dftopt, bool solnfl, bool usesei, char rqdtp) {
  const std::string n = std::to_string(usesei && rqdtp == 'r' ? 4 : 5);
  std::string line;
  if (dftopt == "col") {
    line = solnfl ? " ! Solutions in rows, each column is a different component (max of " + n + "/line),"
                  : " ! (Entries are written one \"column\" at a time - maximum of " + n + " per line.)";
  } else if (dftopt == "row") {
    line = solnfl ? " ! Solutions in columns (max of " + n + "/line) - each row is a different component"
                  : " ! (Entries are written one \"row\" at a time - maximum of " + n + " per line.)";
  } else if (dftopt == "sso" && solnfl) {
    line = " ! Solutions in columns - each row is a different component";
  }
  // Spreadsheet order without solutions, and "sse", leave the line empty, so nothing is written
  // for them.
  if (!line.empty()) kq_output::kq_to_out('u', actun, "\\\\n", line);
}

}  // namespace

void txphmd2(char acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, FixedText<3>& dftopt,
             std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd,
             bool& iswr, bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
             std::span<std::int32_t> rqmap, std::int32_t& lengthstringsonfile, bool usesei, bool& perfm,
             bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXPHMD2");
  doneok = true;
  if (acttp == 'r') {
    isrd = true;
    iswr = false;
    lengthstringsonfile = 0;
  } else if (acttp == 'w') {
    isrd = false;
    iswr = true;
  } else {
    return fatal("TXPHMD2", "E-Unexpected ACTTP", errmes);
  }
  isterm = actun == 0;
  if (rqdtp != 'r' && rqdtp != 'i' && rqdtp != 'c') return fatal("TXPHMD2", "E-Unexpected RQDTP", errmes);
  // Only a read from a file can do without known sizes, because there the statement supplies them.
  if (!knowsz && (iswr || isterm)) return fatal("TXPHMD2", "E-Unexpected KNOWSZ", errmes);
  if (knowsz) file_shape(orsz, fixdim, rqsz, rqdim, rqmap);

  // A read from the terminal has no statement to parse: the user is told the expected size, and
  // the function returns further down with doneok true and rqsz as worked out from orsz.
  if (isrd && isterm) {
    kq_output::kq_to_out('t', 0, "\\\\n Expecting input of an array of size ", sizes_text(rqdim, rqsz, errmes));
  } else if (iswr && wras) {
    kq_output::kq_to_out('u', actun, "\\\\n ! Showing this as an array of size ", sizes_text(rqdim, rqsz, errmes));
  }

  if (isrd && !isterm) {
    // The reader takes the type by reference, so a copy is passed. With knowtp true the type is
    // checked against the file rather than changed.
    char dattp = rqdtp;
    bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
    FixedText<4> header;
    FixedText<70> lname;
    FixedText<12> csname, set_name;
    std::array<std::int32_t, max_dims> arg{};
    FixedText<max_dims> arge;
    // rqsz and rqdim are overwritten with what the file says. rqmap is not passed, so it still
    // describes the shape derived from orsz.
    txhmdf(actun, rqsz, rqdim, true, dattp, dftopt, imeof, isok, lengthstringsonfile, hdfnd,
           std::span<char>(header.data(), 4), lnfnd, std::span<char>(lname.data(), 70), false, cffnd, 1, 1,
           TextArrayView(set_name.data(), 12, 1), std::span<char>(csname.data(), 12), arg,
           std::span<char>(arge.data(), max_dims), errmes);
    // The reader does not count an early end of file as an error, so the message has to come from
    // here. When isok is false the reader has already reported the problem.
    if (imeof) {
      kq_output::kq_to_out_1('t', 0, "\\\\n There is no \"how much data\" information on the file.");
      doneok = false;
      return;
    }
    if (!isok) {
      doneok = false;
      return;
    }
    perfm = false;
    if (knowsz) {
      bool szok = false;
      // The comparison uses the array's own sizes, not the squeezed ones. An array of 3,1,4
      // accepts a file announcing 3 4, with perfm false. When the sizes are not known, perfm also
      // stays false.
      kqchmd(orsz, rqdim, rqsz, szok, perfm, errmes);
      if (!szok) {
        doneok = false;
        return;
      }
    }
  }
  if (!iswr) return;

  if ((rqdtp == 'r' || rqdtp == 'i') && rqdim >= 2) layout_comment(actun, dftopt.view(), solnfl, usesei, rqdtp);

  const bool sse = dftopt == "sse";
  if (sse && usesei) return;
  if ((dftopt == "sso" || sse) && rqdim > 2 && !solnfl) {
    // File sizes 3,4,2,5 give 2 times 5, so 10 matrices, each of size 3x4. The product is kept in
    // 8 bytes because it can exceed any single size.
    std::int64_t matrices = 1;
    for (std::int32_t k = 3; k <= rqdim; ++k) matrices *= rqsz[at(k)];
    std::array<char, 64> buf;
    buf.fill(' ');
    std::int32_t lchar = 0;
    kqcxsz(2, {rqsz[0], rqsz[1], 1, 1, 1, 1, 1}, buf, lchar, errmes);
    kq_output::kq_to_out('u', actun, "\\\\n! (The next array is shown as ", std::to_string(matrices),
                         " matrices - each of size ",
                         std::string_view(buf.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(lchar, 0, 64))),
                         ".)");
  }
  // The "sse" order gets no statement at all, only the matrix count above, and with usesei not
  // even that.
  if (sse) return;

  std::string line = " ";
  const bool sso = dftopt == "sso";
  // In spreadsheet order the first character of datsep follows each size, the last one included: 3
  // and 4 with a comma give " 3,4, real spreadsheet;". The reader passes over commas.
  for (std::int32_t k = 1; k <= rqdim; ++k) {
    line += std::to_string(rqsz[at(k)]);
    line += sso && !datsep.empty() ? datsep[0] : ' ';
  }
  line += ' ';
  if (rqdtp == 'r') line += "real ";
  else if (rqdtp == 'i') line += "integer ";
  else line += "strings length " + std::to_string(lengthstringsonfile) + " ";
  if (dftopt == "row" || dftopt == "col") {
    // A one-dimensional array has no row or column order to state, so size 3 gives " 3  real ;".
    if (rqdim >= 2) line += dftopt == "row" ? "row_order" : "col_order";
  } else if (sso) {
    line += "spreadsheet";
  } else {
    return fatal("TXPHMD2", "E-Unexpected DFTOPT", errmes);
  }
  line.resize(std::min<std::size_t>(line.size(), 256));
  if (wrhdln) {
    // The statement is split before the long name, which is legal because it may span lines while
    // a quoted text must close on its own line. The ";" then ends the second line.
    line += " header \"" + name_of(wrhead) + "\" longname";
    kq_output::kq_to_out('u', actun, "\\\\n", line);
    line = " \"" + name_of(wrlnm) + "\" ;";
    kq_output::kq_to_out('u', actun, line);
  } else {
    line += ";";
    kq_output::kq_to_out('u', actun, "\\\\n", line);
  }
  if (rqdtp != 'c') kq_output::kq_to_out_1('u', actun, "");
}

void txphmd(char acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, FixedText<3>& dftopt,
            std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd, bool& iswr,
            bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim, std::span<std::int32_t> rqmap,
            bool usesei, bool& perfm, bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("TXPHMD");
  // A string length found on the file is dropped with this local, which is why this form suits
  // numeric arrays.
  std::int32_t lengthstrings = 0;
  txphmd2(acttp, actun, rqdtp, knowsz, fixdim, dftopt, datsep, solnfl, wras, orsz, isrd, iswr, isterm, rqsz, rqdim,
          rqmap, lengthstrings, usesei, perfm, doneok, wrhdln, wrhead, wrlnm, errmes);
}

void txsmhd(bool dowrite, std::int32_t actun, std::int32_t csdim, bool usesei, std::string_view csname,
            std::string_view sep, std::span<const std::int32_t> stn, std::span<std::int32_t> meln,
            std::span<const std::int32_t> rqmap, std::span<const std::int32_t> rqsz, std::int32_t mmnst,
            TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel,
            TextArrayView stel, std::span<char> csexp, std::int32_t& lcsexp, ErrorText& errmes) {
  // rqmap holds argument numbers from 1, which index meln and stn directly because their slot 0 is
  // spare. A missing second file dimension maps to 0, so the marks for it land in slot 0, which
  // subspan(1) keeps out of the element string.
  const auto row_arg = static_cast<std::size_t>(rqmap[0]);
  const auto col_arg = static_cast<std::size_t>(rqmap[1]);
  // The element string of the arguments 1..csdim (meln and stn count from 0).
  auto element_string = [&]() {
    std::array<char, 512> buf;
    buf.fill(' ');
    std::int32_t l = 0;
    kqses3(csdim, sep, max_dims, stn.subspan(1), std::span<const std::int32_t>(meln).subspan(1), mmnst, stnm, stelst,
           elad, mmel, stel, buf, l, errmes);
    return std::string(buf.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(l, 0, 512)));
  };
  if (dowrite) {
    // The caller's meln is altered: -1 marks the row and column arguments for the comment line,
    // and with usesei they are set to 0 afterwards for the coefficient expression. The other
    // entries must already hold the elements of this submatrix.
    meln[row_arg] = -1;
    meln[col_arg] = -1;
    if (usesei) {
      const std::string first = "! The matrix " + name_of(csname) + element_string();
      // A dimension beyond the array's own (a one-argument array's columns) has no set: no name.
      auto set_name = [&](std::int32_t s) { return s >= 1 && s <= stnm.count ? name_of(stnm(s)) : std::string(); };
      const std::string sets = " with %1 in " + set_name(stn[row_arg]) + " and %2 in " + set_name(stn[col_arg]) + ".";
      std::string line = first + " " + sets;
      // The limit of 72 leaves room for one blank and at least 5 plus signs. A longer text is
      // split, and only its second line is filled.
      if (line.size() > 72) {
        kq_output::kq_to_out_1('u', actun, first);
        line = "!  " + sets;
      }
      kq_output::kq_to_out_1('u', actun, filled(line, 1));
    } else {
      std::array<std::int32_t, max_dims> ones;
      ones.fill(1);
      std::array<char, 256> buf;
      buf.fill(' ');
      std::int32_t l = 0;
      kqcpsz2(csdim, max_dims, std::span<const std::int32_t>(meln).subspan(1), ones, buf, l, errmes);
      const std::string line = "! The " + std::string(buf.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(l, 0, 256))) +
                               " submatrix with %1=1-" + std::to_string(rqsz[0]) + ", %2=1-" +
                               std::to_string(rqsz[1]) + ".";
      if (line.size() > 70) return fatal("TXSMHD", "E-Line too long", errmes);
      kq_output::kq_to_out_1('u', actun, filled(line, 2));
    }
  }
  // Without labels there is no coefficient expression, so csexp and lcsexp are left as they came.
  if (!usesei) return;
  meln[row_arg] = 0;
  meln[col_arg] = 0;
  const std::string expression = name_of(csname) + element_string();
  // The length is tested before the copy, so an expression that does not fit stops the run instead
  // of being cut short.
  if (expression.size() > csexp.size()) return fatal("TXSMHD", "E-CSEXP too short", errmes);
  assign_text(csexp, expression);
  lcsexp = static_cast<std::int32_t>(expression.size());
}
