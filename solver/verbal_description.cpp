// The verbal description of a simulation and its automatic lines.
#include "solver/verbal_description.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"

namespace verbal_description {
// The counts are cleared together with the array, so no capacity is left standing for lines that
// have gone.
void reset_for_tests() {
  desc = FArray<FixedText<79>, 1>();
  numdes = mmdesc = 0;
}
}  // namespace verbal_description

namespace {

// Puts the text in errmes, makes the report, then throws RunEnd{1}. The throw means control never
// comes back to the caller even if error_stop returns, so the code after a failed check needs no
// return of its own.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::user_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{1};
}

// Replaces whatever lines were held with n fresh ones. It leaves numdes alone, so each caller must
// set that itself before the automatic lines are appended.
void allocate_lines(std::string_view routine, std::int32_t n, ErrorText& errmes) {
  try {
    verbal_description::desc = FArray<FixedText<79>, 1>(n);
  } catch (const std::bad_alloc&) {
    stop(routine, "E-Allocation failure", errmes, termination::alloc_err_id);
  }
  // Set only after the allocation has succeeded, so the capacity never exceeds the array that is
  // really there.
  verbal_description::mmdesc = n;
  for (std::int32_t i = 1; i <= n; ++i) verbal_description::desc(i) = "";
}

// numdes is passed by reference: vbdsce advances it for each line it adds, while the capacity goes
// by value.
void automatic_lines(std::string_view method, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl,
                     std::int32_t nsint, bool autacc, ErrorText& errmes) {
  vbdsce(verbal_description::mmdesc, verbal_description::numdes, verbal_description::desc.view(), method, nmstsl,
         mstsl, nsint, autacc, errmes);
}

}  // namespace

// ndesc is both input and output: new lines go after it. Running out of room is not an error; the
// lines that do not fit are left out.
void vbdsce(std::int32_t mmdesc, std::int32_t& ndesc, FArrayView<FixedText<79>, 1> desc, std::string_view method,
            std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint, bool autacc,
            ErrorText& errmes) {
  auto store = [&](std::string_view line) { desc(++ndesc) = line.substr(0, std::min<std::size_t>(line.size(), 100)); };
  if (ndesc < mmdesc) {
    std::string_view m = trim_right(method);
    // A method that trims to fewer than two characters is replaced by its first character
    // untrimmed, so an all-blank method shows as one blank.
    if (m.size() < 2) m = method.substr(0, std::min<std::size_t>(method.size(), 1));
    std::string line = cat_text("[Solution method is ", m, ".");
    bool johansen = false;
    icceq2(method, "johansen", johansen, errmes);
    // For this method the line closes at once: step counts, accuracy and subintervals are not
    // reported.
    if (johansen) {
      line += "]";
    } else {
      // With steps 2, 4, 6 and three subintervals the line ends "Steps = 2,4,6. 3 subintervals.]";
      // with one subinterval and no automatic accuracy it ends "Steps = 2,4,6.]".
      line += " Steps = ";
      for (std::int32_t k = 1; k <= nmstsl; ++k) {
        if (k > 1) line += ",";
        line += decimal_text(mstsl(k));
      }
      if (autacc)
        line += ". Automatic accuracy.]";
      else if (nsint <= 1)
        line += ".]";
      else
        line += cat_text(". ", decimal_text(nsint), " subintervals.]");
    }
    store(line);
    const char homo = xqbas1::autohomosimtodo;
    if ((homo == 'r' || homo == 'n') && ndesc < mmdesc)
      store(homo == 'r' ? "[Automated real homogeneity simulation.]" : "[Automated nominal homogeneity simulation.]");
  }
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  if (!iscmdf) return;
  const std::string_view name = kqbas1_variables::cmdfil.trimmed();
  const std::string text = cat_text("[CMF file: ", name.empty() ? std::string_view(" ") : name);
  // The extra line guarantees a place for the closing bracket. A text of 78 characters gives 78 /
  // 79 + 1 = 1 line, filled to 79 by the bracket; a text of 79 gives 2 lines, the second holding
  // only the bracket.
  const std::int32_t nlines = static_cast<std::int32_t>(text.size()) / 79 + 1;
  // The name is written whole or not at all: nothing has been stored yet when this returns.
  if (ndesc + nlines > mmdesc) return;
  for (std::int32_t j = 0; j < nlines; ++j) {
    const std::size_t from = static_cast<std::size_t>(j) * 79;
    desc(++ndesc) = from < text.size() ? std::string_view(text).substr(from, 79) : std::string_view();
  }
  const std::string last = cat_text(desc(ndesc).trimmed(), "]");
  desc(ndesc) = std::string_view(last).substr(0, std::min<std::size_t>(last.size(), 79));
}

void wqvdcf(std::string_view method, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint,
            bool autacc, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQVDCF");
  std::int32_t number = 0;
  cmgnck("verbal", number, errmes);
  if (number == 0) {
    kq_output::kq_to_out('t', 0, "\\\\n Verbal description missing.");
    stop("WQVDCF", "E-no verbal description", errmes);
  }
  // The stored start may be negative; only its size is the position of the first character.
  const std::int32_t from = std::abs(kqcm::cmst(number)), to = kqcm::cmen(number);
  std::string st;
  for (std::int32_t k = from; k <= to; ++k) st += kqcm::cmch(k);
  // The leading words "verbal description", then "=".
  std::size_t at = 0;
  // A word also ends at "=", so "verbal description=" with no blank before the sign is accepted.
  for (int w = 0; w < 2; ++w) {
    while (at < st.size() && st[at] == ' ') ++at;
    while (at < st.size() && st[at] != ' ' && st[at] != '=') ++at;
  }
  while (at < st.size() && st[at] == ' ') ++at;
  // The length test comes first, so st[at] is not read past the end.
  if (at >= st.size() || st[at] != '=') stop("WQVDCF", "E-expected =", errmes);
  if (st.empty() || st.back() != ';') stop("WQVDCF", "E-expected ;", errmes);
  // Takes what lies strictly between "=" and the final ";". For "verbal description = A;" at is 19
  // and the size 23, giving the 2 characters " A"; the leading blank is kept.
  const std::string body = st.substr(at + 1, st.size() - 1 - (at + 1));
  FixedText<1> npch;
  std::int32_t l = 0;
  kqbnfc("npch", text_out(npch), l, errmes);
  const char brk = npch.view()[0];
  // One line more than there are break characters: two breaks give 3 lines and, with the 3 spare
  // ones for the automatic lines, a capacity of 6.
  std::int32_t lines = 1;
  for (const char c : body) lines += c == brk ? 1 : 0;
  allocate_lines("WQVDCF", lines + 3, errmes);
  std::int32_t curnum = 0;
  std::size_t start = 0;
  // Splits at each break character. Consecutive breaks give an empty line, and a break at the very
  // end gives an empty last one, which agrees with the count made above.
  for (;;) {
    const std::size_t end = body.find(brk, start);
    const std::string_view piece = std::string_view(body).substr(start, end == std::string::npos ? std::string::npos
                                                                                                  : end - start);
    if (++curnum > verbal_description::mmdesc) stop("WQVDCF", "E-CURNUM,MMDES error", errmes, termination::prog_err_id);
    // Characters beyond the 79th of a piece are dropped, not carried to the next line.
    verbal_description::desc(curnum) = piece.substr(0, std::min<std::size_t>(piece.size(), 79));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Must be set before automatic_lines, which appends after this line.
  verbal_description::numdes = curnum;
  // Searches again with number still at the statement already used; a nonzero result means a
  // second description.
  cmgnck("verbal", number, errmes);
  if (number != 0) {
    kq_output::kq_to_out('t', 0, "\\\\n Found at least two lots of verbal description.\\\\n  This is not allowed.");
    stop("WQVDCF", "E-Repeated verbal description", errmes);
  }
  automatic_lines(method, nmstsl, mstsl, nsint, autacc, errmes);
  kq_output::kq_to_out('t', 0, "\\\\n VERBAL DESCRIPTION IS AS FOLLOWS:\\\\n");
  kqtoac('t', 0, verbal_description::mmdesc, TextArrayView(verbal_description::desc), 1, verbal_description::numdes,
         errmes);
}

void vbdsc(std::string_view method, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t nsint,
           bool autacc, ErrorText& errmes) {
  kq_callinfo::Frame frame("VBDSC");
  kq_output::kq_to_out('t', 0, "\\\\n VERBAL DESCRIPTION");
  bool fullp = true;
  kqfprt(fullp, errmes);
  if (fullp) {
    kq_output::kq_to_out('t', 0, " Type in the description, one line at a time, and\\\\n     press RETURN after each line.");
    kq_output::kq_to_out('t', 0, "  Each line can have at most ", decimal_text(79), " characters.");
    kq_output::kq_to_out('t', 0, " After the last line is typed, press RETURN and then type");
    kq_output::kq_to_out('t', 0, "**end               (followed by RETURN)");
    kq_output::kq_to_out('t', 0, " at the beginning of the next line.");
  } else {
    kq_output::kq_to_out('t', 0, " (Type '**end' to end it.)");
  }
  kq_output::kq_to_out('t', 0, " ");
  // The number of lines is not known until the end marker is read, so they are collected here
  // before the array is allocated.
  std::vector<FixedText<79>> typed;
  for (;;) {
    FixedText<79> line;
    kqincs(text_out(line), errmes);
    bool end = false;
    icceq2(line.view(), "**end", end, errmes);
    // Leaves before the push, so the end marker is not part of the description.
    if (end) break;
    typed.push_back(line);
  }
  // One spare line, which the method line takes; the homogeneity and Command file lines then find
  // no room.
  allocate_lines("VBDSC", static_cast<std::int32_t>(typed.size()) + 1, errmes);
  for (std::size_t k = 0; k < typed.size(); ++k) verbal_description::desc(static_cast<std::int64_t>(k + 1)) = typed[k];
  verbal_description::numdes = static_cast<std::int32_t>(typed.size());
  if (verbal_description::mmdesc != verbal_description::numdes + 1)
    stop("VBDSC", "E-NUMDES error", errmes, termination::prog_err_id);
  automatic_lines(method, nmstsl, mstsl, nsint, autacc, errmes);
}
