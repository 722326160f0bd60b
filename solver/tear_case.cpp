// The tear-case ordering: column and row permutations into singly bordered block-diagonal form, the
// block report, the form check, and the LHS and SBBD files.
#include "solver/tear_case.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/complist_records.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/mc20a.hpp"
#include "lu/xqmnz.hpp"
#include "solver/tear_case_builtin.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"

namespace {

constexpr std::string_view me = "XQTearCVE";
namespace jq = jqxqcom1;

// Errors of type prog_err_id end the run with code 4, the other types with 1. The throw after
// error_stop makes sure that control does not come back to the caller, which [[noreturn]] promises
// and the steps below rely on.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(me, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

void say(const std::string& line) { kq_output::kq_to_out('t', 0, line); }
std::string num(std::int64_t n) { return std::to_string(n); }
// Trailing blanks of the fixed-width name are cut, so that a padded name prints as "p1cap" without
// a gap before the closing quote.
std::string quoted(std::string_view name) {
  std::string out(1, '"');
  out.append(trim_right(name));
  out.push_back('"');
  return out;
}

// Stops with the text a failed service left in errmes.
void stop_on_error(ErrorText& errmes, std::int32_t type) {
  // Only a text beginning with "E" ends the run; a blank text or a "W-" warning passes through and
  // stays in errmes.
  if (!errmes.blank() && errmes(1) == 'E') stop(errmes.view(), errmes, type);
}

template <typename T>
std::span<const T> all(const FArray<T, 1>& a) {
  // The span covers the array's full extent, not just the entries in use; the writers get the
  // number in use as a separate argument.
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}

// Position (from 1) of element name e among the elements of set l, letter case ignored; 0 when absent.
std::int32_t element_position(std::int32_t l, std::string_view e, ErrorText& errmes) {
  bool found = false;
  std::int32_t pos = 0;
  // gicfd searches only the stretch of stel that belongs to set l, and returns a position in stel
  // as a whole. The return line makes it relative to the set: with stadd(l) = 41 and a hit at 43,
  // the answer is 3.
  gicfd(trim_right(e), vqinc3::mmel, vqinc3::stel, jq::stadd(l), jq::ssz(l), found, pos, errmes);
  stop_on_error(errmes, termination::user_err_id);
  return found ? pos - jq::stadd(l) + 1 : 0;
}

// Whether set l is the tear set or one of its subsets, relations followed to any depth and
// post-simulation subsets left out.
bool in_tear_set(std::int32_t l, std::int32_t tearsetno, ErrorText& errmes) {
  // Work space of 60 entries for jqsmis, which gets the same 60 as its limit. The upper bounds of
  // the two views below are at least 1, so they stay valid when the model has no subset relations.
  std::vector<std::int32_t> ssdecn(60, 0);
  const FArrayView<std::int32_t, 1> work(ssdecn.data(), {FBounds{1, 60}});
  const FArrayView<const std::int32_t, 1> small(jq::ssltsn.data(), {FBounds{1, std::max(jq::mmnss, 1)}});
  const FArrayView<const std::int32_t, 1> big(jq::ssbgsn.data(), {FBounds{1, std::max(jq::mmnss, 1)}});
  bool answer = false;
  std::int32_t level = 0;
  jqsmis(l, tearsetno, true, jq::mmnss, jq::numss, small, big, answer, level, 60, kqbas1_variables::mssdec_name, 0,
         work, errmes);
  stop_on_error(errmes, termination::prog_err_id);
  return answer;
}

// The last argument set of variable v (0 without arguments).
std::int32_t last_variable_set(std::int32_t v) {
  // The argument sets of v lie side by side in vcstn from vcstnp(v) on. With vcstnp(v) = 7 and
  // three arguments they are entries 7 to 9, and entry 9 is the last set.
  const std::int32_t n = jq::vcnind(v);
  return n > 0 ? jq::vcstn(jq::vcstnp(v) + n - 1) : 0;
}
// The counterpart of last_variable_set for equation blocks, with the same layout in eqstn; 0 again
// means no arguments.
std::int32_t last_equation_set(std::int32_t q) {
  const std::int32_t n = jq::eqnind(q);
  return n > 0 ? jq::eqstn(jq::eqstnp(q) + n - 1) : 0;
}

void report_sets(std::int32_t l, std::int32_t tearsetno) {
  say("LastSetNo=" + num(l) + " " + quoted(jq::stnam(l).view()) + ", TearSetNo=" + num(tearsetno) + " " +
      quoted(jq::stnam(tearsetno).view()));
}

// One SBBD record of the values in free format.
class SbbdWriter {
 public:
  SbbdWriter(std::int32_t unit, ErrorText& errmes) : unit_(unit), errmes_(errmes) {}
  // A write error ends the run here, so callers need no check after each record.
  void line(std::string_view text) {
    std::string msg;
    const int ios = fio::write_line(unit_, text, &msg);
    if (ios != 0) {
      errmes_ = "E-Error writing the SBBD file";
      termination::error_stop(me, errmes_.view(), termination::write_err_id, ios, unit_);
      throw RunEnd{1};
    }
  }
  // Separates the sections of the file with a line holding one blank.
  void blank() { line(" "); }
  template <typename T>
  void values(std::span<const T> v) {
    std::vector<fio::OutItem> items(v.begin(), v.end());
    record(items);
  }
  // The free format may break a long list into several lines, each written in turn. An empty list
  // still produces one empty line, which keeps the sequence of sections intact when a count is
  // zero.
  void record(std::span<const fio::OutItem> items) {
    const std::vector<std::string> recs = fio::write_list_directed(items);
    if (recs.empty()) line("");
    for (const std::string& r : recs) line(r);
  }

 private:
  std::int32_t unit_;
  ErrorText& errmes_;
};

// The name of an output file: the Solution file's name without its suffix, then ext.
std::string output_name(std::string_view ext, ErrorText& errmes) {
  // The stem is a copy, so slnfil keeps its suffix. kqsuf supplies the suffix and its length, and
  // kqomsf then removes it from the copy.
  FixedText<512> stem(xqbas1::slnfil);
  FixedText<12> suffix;
  std::int32_t lsuf = 0;
  kqsuf("sln", text_out(suffix), lsuf, errmes);
  kqomsf(text_out(stem), suffix.view().substr(0, static_cast<std::size_t>(std::max(lsuf, 0))), errmes);
  // At least one character of the stem is kept even when it is blank, and the result is cut to 512
  // characters, the width used for file names here.
  std::string name(stem.view().substr(0, std::max<std::size_t>(stem.len_trim(), 1)));
  name += ext;
  if (name.size() > 512) name.resize(512);
  return name;
}

// A new unit with the description and the named file opened on it as a new file of type ftype.
std::int32_t open_new(std::string_view desc, const std::string& name, std::string_view ftype,
                      std::string_view failure, ErrorText& errmes) {
  std::int32_t unit = 0;
  kquni2("new", unit, desc, errmes);
  bool ok = false;
  // A failed open ends the run as a program error with the caller's failure text, so a returned
  // unit has its file open.
  opflpn(unit, name, "new", ftype, ok, errmes);
  if (!ok) stop(failure, errmes);
  return unit;
}

}  // namespace

// Works in three stages. Steps 1 to 8 assign each condensed variable and equation to the tear set
// or to none; steps 9 to 16 turn that into the two permutations and test the result; steps 17 to
// 23 write the files. The order matters: the file steps index with cvcperm and ceqperm, which are
// complete only after the total checks of steps 11 to 13.
void xqtearcve(ErrorText& errmes) {
  kq_callinfo::Frame frame(me);
  using namespace vqinc1;
  const std::int32_t numvc = jq::numvc;

  // 1. The tear case.
  FixedText<512> tearcase;
  bool found = false;
  std::int32_t ival = 0;
  float rval = 0.0F;
  cmpsc("tear-case =", 'c', 3, found, text_out(tearcase), ival, rval, errmes);
  if (!found) stop("E-Expect \"tear-case = <TearCase> ;\" in Command file", errmes, termination::user_err_id);

  // 2. The permutations (0: no position yet) and the working copy of the model's flags.
  const std::int32_t n = std::max(totrow, 1);
  FArray<std::int32_t, 1> cvcperm(n), ceqperm(n), cvcinverseperm(n), ceqinverseperm(n), rowptr(n + 1);
  FArray<float, 1> permutedrhs(n);
  // Zero has to mean "not placed yet", since positions start at 1; the duplicate checks in steps
  // 9, 10 and 13 depend on it.
  for (auto* p : {&cvcperm, &ceqperm, &cvcinverseperm, &ceqinverseperm}) p->fill(0);
  FArray<FixedText<1>, 1> localvchasios(std::max(numvc, 1));
  // The case's marks go into this copy, which leaves vchasios of the model unchanged.
  for (std::int32_t v = 1; v <= numvc; ++v) localvchasios(v) = jq::vchasios(v);

  // 3. The case.
  FixedText<12> tearsetname;
  bool marks_late = false;
  if (!tear_cases::select_case(tearcase.view(), tearsetname, localvchasios, marks_late, errmes))
    stop("E-Unexpected Tear-Case: " + tearcase.str(), errmes, termination::user_err_id);

  // 4. The tear set, whose elements are the diagonal blocks.
  std::int32_t tearsetno = 0;
  gicfd(tearsetname.trimmed(), jq::numst, jq::stnam, 1, jq::numst, found, tearsetno, errmes);
  stop_on_error(errmes, termination::user_err_id);
  if (!found) stop("E-TearSetNo not found", errmes);
  const std::int32_t s = jq::ssz(tearsetno);
  // A negative size counts as no blocks in the loops and array sizes; the report and the SBBD file
  // still give s itself.
  const std::int32_t blocks = std::max(s, 0);

  // 5.
  if (marks_late) tear_cases::mark_with_tear_set(tearsetno, localvchasios, errmes);

  // 6.
  FArray<std::int32_t, 1> numcolteargroup(std::max(blocks, 1)), numeqteargroup(std::max(blocks, 1));
  FArray<std::int32_t, 1> colpointer(blocks + 1), eqpointer(blocks + 1);
  numcolteargroup.fill(0);
  numeqteargroup.fill(0);
  // Block e takes the new columns colpointer(e) to colpointer(e + 1) - 1, and rows likewise with
  // eqpointer. Blocks of 3 and 2 columns give the pointers 1, 4, 6.
  colpointer(1) = eqpointer(1) = 1;

  // 7. Variables: "I" columns go into the blocks, "i" to the border.
  FArray<FixedText<1>, 1> ivctype(std::max(numcvc, 1));
  FArray<std::int32_t, 1> cvctearsetno(std::max(numcvc, 1));
  cvctearsetno.fill(0);
  // kcvc numbers the variables with status "c" in model order. This same numbering indexes
  // ivctype, cvctearsetno and cvcncp, so every loop over condensed variables has to follow this
  // order.
  std::int32_t kcvc = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (jq::vcstat(v)(1) != 'c') continue;
    ++kcvc;
    const bool marked = localvchasios(v)(1) == 'y';
    ivctype(kcvc) = marked ? "i" : "I";
    const std::int32_t l = last_variable_set(v);
    // A variable without arguments belongs to no element of the tear set, so its columns can only
    // go to the border, marked or not.
    if (l == 0) {
      ivctype(kcvc) = "i";
      continue;
    }
    // The type chosen above stands here: a marked variable remains "i" although its last set
    // qualifies.
    if (in_tear_set(l, tearsetno, errmes)) {
      cvctearsetno(kcvc) = l;
      continue;
    }
    ivctype(kcvc) = "i";
    // An unmarked variable outside the tear set simply moves to the border, whereas a marked one
    // has to end in the tear set or a subset of it, and the run stops if it does not.
    if (marked) {
      report_sets(l, tearsetno);
      say("Variable is " + quoted(jq::vcnam(v).view()));
      stop("E-Last set argument not subset of TearSet [cvc]", errmes);
    }
  }

  // 8. Equations.
  FArray<std::int32_t, 1> ceqtearsetno(std::max(jq::numceq, 1));
  // Zero stands for an equation without a usable tear set, whether it has no arguments or its last
  // set lies outside. Step 13 puts the rows of both kinds into the last block.
  ceqtearsetno.fill(0);
  std::int32_t kceq = 0;
  for (std::int32_t q = 1; q <= jq::numeq; ++q) {
    if (jq::eqstat(q)(1) != 'c') continue;
    ++kceq;
    const std::int32_t l = last_equation_set(q);
    if (l == 0) {
      say("Prob finding tear set for eq block " + quoted(jq::eqnam(q).view()));
      continue;
    }
    if (in_tear_set(l, tearsetno, errmes)) {
      ceqtearsetno(kceq) = l;
    } else {
      report_sets(l, tearsetno);
      say("Tear set not last in Eq block is " + quoted(jq::eqnam(q).view()));
      errmes = "W-Last set argument not subset of TearSet [ceq]";
    }
  }

  // A column takes the next new position: both it and the position must be free and in range.
  std::int32_t newcolpos = 0;
  // Maps condensed column g to its LHS column through lhsmap, then records the pair in both
  // directions: cvcperm leads from old to new, cvcinverseperm from new to old. Callers pass only g
  // with lhsmap(g) above 0. The range tests come first in the condition because they guard the
  // array reads after them.
  const auto place_column = [&](std::int32_t g) {
    const std::int32_t col = vqinc5::lhsmap(g);
    ++newcolpos;
    const bool col_in = col <= totrow, pos_in = newcolpos <= totrow;
    if (!col_in || !pos_in || cvcperm(col) != 0 || cvcinverseperm(newcolpos) != 0) {
      say("lhsmap(ThisColNo)=" + num(col) + ", NewColPos=" + num(newcolpos));
      if (col_in) say("CVCPerm(lhsmap(ThisColNo))=" + num(cvcperm(col)));
      stop("CVCPerm is not a permutation", errmes);
    }
    cvcperm(col) = newcolpos;
    cvcinverseperm(newcolpos) = col;
  };

  // 9. Block columns, element by element of the tear set.
  std::int32_t offset = 0;
  // The element loop is the outer one, so that all columns of one element, from whichever
  // variable, get consecutive new positions.
  for (std::int32_t e = 1; e <= blocks; ++e) {
    const FixedText<12> ename = vqinc3::stel(jq::stadd(tearsetno) + e - 1);
    // offset counts the condensed columns of the variables before kcvc and has to start again for
    // each element, as every pass walks through all variables.
    offset = 0;
    for (kcvc = 1; kcvc <= numcvc; ++kcvc) {
      if (ivctype(kcvc)(1) == 'I') {
        const std::int32_t l = cvctearsetno(kcvc);
        // The lookup goes by name because l may be a subset with other positions. If the tear set
        // is (a, b, c) and l is (a, c), element c has e = 3 but p = 2, and for b the result is 0
        // and no column is taken.
        const std::int32_t p = element_position(l, ename.view(), errmes);
        if (p > 0) {
          // The last argument varies slowest, so each of its elements owns one unbroken run of w
          // columns. With 12 columns and a set of 3, w is 4, and p = 2 gives the columns offset +
          // 5 to offset + 8.
          const std::int32_t w = jq::ssz(l) > 0 ? cvcncp(kcvc) / jq::ssz(l) : 0;
          for (std::int32_t j = 1; j <= w; ++j) {
            const std::int32_t g = offset + (p - 1) * w + j;
            // A condensed column without an LHS column is left out; it still counts in offset,
            // which is why step 11 compares offset with totcol and newcolpos with totrow.
            if (vqinc5::lhsmap(g) <= 0) continue;
            ++numcolteargroup(e);
            place_column(g);
          }
        }
      }
      // Advances for border variables too, otherwise the columns of every later variable would be
      // misplaced.
      offset += cvcncp(kcvc);
    }
    colpointer(e + 1) = colpointer(e) + numcolteargroup(e);
  }

  // 10. Border columns, with the same check.
  offset = 0;
  for (kcvc = 1; kcvc <= numcvc; ++kcvc) {
    // Runs after all blocks are placed, so that the border takes the last positions. Its columns
    // keep the order of the condensed variables.
    if (ivctype(kcvc)(1) != 'I')
      for (std::int32_t j = 1; j <= cvcncp(kcvc); ++j)
        if (vqinc5::lhsmap(offset + j) > 0) place_column(offset + j);
    offset += cvcncp(kcvc);
  }
  // What remains after the last block: with totrow = 10 and a final pointer of 9, the border has 2
  // columns.
  const std::int32_t border = totrow - colpointer(blocks + 1) + 1;

  // 11, 12.
  say("Number of cols in RH border is " + num(border));
  // place_column has already refused duplicates and positions out of range, so reaching exactly
  // totrow positions proves that cvcperm is a full permutation. The test on offset confirms that
  // the variables' column counts add up to totcol.
  if (offset != totcol || newcolpos != totrow) {
    say("NumColSkip=" + num(offset) + ", NewColPos=" + num(newcolpos));
    say("TOTCOL=" + num(totcol) + ", TOTROW=" + num(totrow));
    stop("E-NumColSkip/newColPos problem [2]", errmes);
  }

  // 13. Block rows; the rows of an equation without a tear set join the last block.
  std::int32_t newrowpos = 0, rowoffset = 0;
  for (std::int32_t e = 1; e <= blocks; ++e) {
    const FixedText<12> ename = vqinc3::stel(jq::stadd(tearsetno) + e - 1);
    rowoffset = 0;
    kceq = 0;
    for (std::int32_t q = 1; q <= jq::numeq; ++q) {
      if (jq::eqstat(q)(1) != 'c') continue;
      ++kceq;
      const std::int32_t l = ceqtearsetno(kceq);
      // A count of 0 makes the row loop below do nothing, which is the outcome for an equation
      // whose set lacks this element.
      std::int32_t first = 1, count = 0;
      if (l > 0) {
        const std::int32_t p = element_position(l, ename.view(), errmes);
        if (p > 0) {
          // The same layout as for columns. An equation with 20 rows over a set of 5 has 4 rows
          // for each element, and p = 3 takes its rows 9 to 12.
          count = jq::ssz(l) > 0 ? jq::neq(q) / jq::ssz(l) : 0;
          first = (p - 1) * count + 1;
        }
      } else if (e == blocks) {
        // Taking these rows only at the last element places them once; first stays 1, so the whole
        // equation is included.
        count = jq::neq(q);
      }
      for (std::int32_t eqno = first; eqno < first + count; ++eqno) {
        const std::int32_t thisrowno = rowoffset + eqno;
        ++newrowpos;
        ++numeqteargroup(e);
        const bool row_in = thisrowno <= totrow, pos_in = newrowpos <= totrow;
        // As in place_column, the range tests protect the array reads that follow, and a non-zero
        // entry means that the row or the position is already taken.
        if (!row_in || !pos_in || ceqperm(thisrowno) != 0 || ceqinverseperm(newrowpos) != 0) {
          say("ThisRowNo=" + num(thisrowno) + ", NewRowPos=" + num(newrowpos));
          say("EqNo=" + num(eqno) + ", NumRowSkip=" + num(rowoffset));
          if (row_in) say("CEQPerm(ThisRowNo)=" + num(ceqperm(thisrowno)));
          stop("E-CEQPerm is not a permutation", errmes);
        }
        ceqperm(thisrowno) = newrowpos;
        ceqinverseperm(newrowpos) = thisrowno;
      }
      rowoffset += jq::neq(q);
    }
    eqpointer(e + 1) = eqpointer(e) + numeqteargroup(e);
  }
  // Completes the proof for rows as step 11 does for columns. With no blocks the loop places
  // nothing, so this stops the run whenever totrow is above 0.
  if (rowoffset != totrow || newrowpos != totrow) {
    say("NumRowSkip=" + num(rowoffset) + ", NewRowPos=" + num(newrowpos));
    say("TOTROW=" + num(totrow));
    stop("E-NumRowSkip/NewRowPos problem", errmes);
  }

  // 15. The block report.
  say("\\\\n Sizes of " + num(s) + " diagonal blocks are as follows: ===========");
  for (std::int32_t e = 1; e <= blocks; ++e) say("  " + num(numeqteargroup(e)) + " by " + num(numcolteargroup(e)));
  say(" End of diagonal block sizes ==============");
  say("LHS Matrix is of size " + num(totrow) + " by " + num(totrow) + ".");
  say("Last column number in diag blocks is " + num(colpointer(blocks + 1) - 1) + ".");
  say("NETCUT (number of cols in RH border) is " + num(border));

  // 16. The form check on copies of the entries in new numbering.
  const std::int32_t nz = xqmnz::eqnz;
  const std::int32_t nzd = std::max(nz, 1);
  FArray<std::int32_t, 1> eqrowcopy(nzd), eqcolcopy(nzd);
  FArray<float, 1> eqcoefcopy(nzd);
  bool issbbd = true;
  // Finds the first block whose end lies beyond pos, and returns blocks + 1 for the border. Empty
  // blocks are passed over: with the pointers 1, 4, 4, 6, position 4 fails for blocks 1 and 2 and
  // falls into block 3.
  const auto block_of = [&](const FArray<std::int32_t, 1>& ptr, std::int32_t pos) {
    for (std::int32_t e = 1; e <= blocks; ++e)
      if (pos < ptr(e + 1)) return e;
    return blocks + 1;
  };
  for (std::int32_t k = 1; k <= nz; ++k) {
    eqcoefcopy(k) = xqmnz::eqcoef(k);
    // The store in xqmnz keeps the old numbers; only the copies take the new ones.
    eqrowcopy(k) = ceqperm(xqmnz::eqrow(k));
    eqcolcopy(k) = cvcperm(xqmnz::eqcol(k));
    const std::int32_t rowblock = block_of(eqpointer, eqrowcopy(k));
    const std::int32_t colblock = block_of(colpointer, eqcolcopy(k));
    // An entry may lie in the border or in the diagonal block of its own row. Rows have no border
    // of their own, since eqpointer ends at totrow + 1.
    if (colblock > blocks || colblock == rowblock) continue;
    FixedText<64> rowdesc, coldesc;
    std::int32_t lrow = 0, lcol = 0;
    // The descriptions are looked up with the old row and column numbers, the ones the rest of the
    // run uses.
    lu_hooks::kqeqn1(xqmnz::eqrow(k), text_out(rowdesc), lrow, errmes);
    xqlhscoldesc(xqmnz::eqcol(k), text_out(coldesc), lcol, errmes);
    say("Entry " + std::string(rowdesc.view().substr(0, static_cast<std::size_t>(std::clamp(lrow, 0, 64)))) + " " +
        std::string(coldesc.view().substr(0, static_cast<std::size_t>(std::clamp(lcol, 0, 64)))) + " has EqBlock " +
        num(rowblock) + ", ColBlock " + num(colblock));
    say("EqRowCopy=" + num(eqrowcopy(k)) + ", EqColCopy=" + num(eqcolcopy(k)));
    // The loop goes on after a misplaced entry, so that all of them are reported before the stop
    // below.
    issbbd = false;
  }
  if (!issbbd) stop("E-Not SBBD form", errmes);

  // 17. The LHS file and the entries before the sort.
  ErrorText werr;
  const std::int32_t lhsun = open_new("LHS   ", output_name(".LHS", werr), "header", "E-Unable to open LHS file", werr);
  // These three records have to be written before mc20a, which reorders the copies in place.
  putiv(lhsun, "RWCO", all(eqrowcopy), nzd, 1, nz, 1, "EQRowCopy before MC20A", werr);
  putiv(lhsun, "CLCO", all(eqcolcopy), nzd, 1, nz, 1, "EQColCopy before MC20A", werr);
  putrv(lhsun, "CFCO", all(eqcoefcopy), nzd, 1, nz, 1, "EQCoefCopy before MC20A", werr);

  // 18. Compressed rows: the copies sorted by new row, stable, so that a row keeps the store's order.
  mc20a(totrow, nz, eqcoefcopy.view(), eqcolcopy.view(), rowptr.view(), eqrowcopy.view(), 0);
  // The closing pointer lets row i end at rowptr(i + 1) - 1 for the last row as well. Rows with 2,
  // 0 and 3 entries give 1, 3, 3, 6.
  rowptr(totrow + 1) = nz + 1;
  for (std::int32_t i = 1; i <= totrow; ++i)
    for (std::int32_t k = rowptr(i); k < rowptr(i + 1); ++k) eqrowcopy(k) = i;

  // 19. The SBBD file: sizes, row starts, columns and values row by row.
  const std::int32_t sbbdun =
      open_new("SBBD  ", output_name(".SBBD", werr), "formatted", "E-Unable to open SBBD file", werr);
  SbbdWriter sbbd(sbbdun, werr);
  const std::vector<fio::OutItem> sizes{totrow, s, nz};
  sbbd.record(sizes);
  sbbd.values(std::span<const std::int32_t>(numeqteargroup.data(), static_cast<std::size_t>(blocks)));
  sbbd.blank();
  // Has totrow + 1 numbers, the closing pointer included, so a reader can find the length of every
  // row by subtraction.
  sbbd.values(std::span<const std::int32_t>(rowptr.data(), static_cast<std::size_t>(totrow + 1)));
  sbbd.blank();
  sbbd.values(std::span<const std::int32_t>(eqcolcopy.data(), static_cast<std::size_t>(nz)));
  sbbd.blank();
  sbbd.values(std::span<const float>(eqcoefcopy.data(), static_cast<std::size_t>(nz)));

  // 20. The right-hand side, negated, in new row order, and the column permutation.
  putrm(lhsun, "RHSO", std::span<const float>(vqinc5::cumcol.data(), static_cast<std::size_t>(vqinc5::cumcol.size())),
        vqinc5::mmnrow, vqinc5::mmsbt + 1, totrow, 1, "Original RHS", werr);
  // The right-hand side moves with its rows, otherwise the written system would no longer match.
  // If ceqperm(1) = 3 and cumcol(1, 1) = 2.5, then permutedrhs(3) becomes -2.5.
  for (std::int32_t i = 1; i <= totrow; ++i) permutedrhs(ceqperm(i)) = -vqinc5::cumcol(i, 1);
  // Limits the output to the totrow entries in use, because the arrays hold one element even when
  // totrow is 0.
  const auto first_n = [&](const auto& a) {
    using T = std::remove_cvref_t<decltype(*a.data())>;
    return std::span<const T>(a.data(), static_cast<std::size_t>(totrow));
  };
  sbbd.blank();
  sbbd.values(first_n(permutedrhs));
  sbbd.blank();
  // Both directions are written: the first gives the new position of an old column, the second the
  // old column at a new position, which is what brings a solution of the permuted system back to
  // the old order.
  sbbd.values(first_n(cvcperm));
  sbbd.blank();
  sbbd.values(first_n(cvcinverseperm));
  putrv(lhsun, "RHSP", all(permutedrhs), n, 1, totrow, 1, "Permuted RHS", werr);
  putiv(lhsun, "CVCP", all(cvcperm), n, 1, totrow, 1, "CVCPerm", werr);
  putiv(lhsun, "CVIP", all(cvcinverseperm), n, 1, totrow, 1, "CVCInversePerm", werr);

  // 21. The cumulatively-retained endogenous components from the CND work file.
  FArray<std::int32_t, 1> cndcmp(std::max(numbvc, 1)), cndlst(std::max(vqinc5::mmlist, 1));
  std::int32_t cndun = 0;
  kquni2("new", cndun, "CNDWKU", werr);
  bool ok = false;
  opflpn(cndun, xqmemwf::cndwkfil.trimmed(), "old", "unformatted", ok, werr);
  if (!ok) stop("E-Unable to open CND Work file", errmes, termination::user_err_id);
  std::int32_t totlis = 0;
  const FArrayView<const std::int32_t, 1> bvc(bvcncp.data(), {FBounds{1, std::max(numbvc, 1)}});
  // cndcmp is read with one count for each of the numbvc variables of status "b" or "c"; step 22
  // reduces it to the "c" ones.
  rptrd(cndun, "CMND", true, "ha", numbvc, bvc, cndcmp.view(), totlis, vqinc5::mmlist, "MMLIST", cndlst.view(), werr);
  clseq(cndun, "keep", werr);
  kqunit("end", cndun, werr);

  // 22. The condensed variables and their retained counts.
  const std::vector<fio::OutItem> count_line{numcvc, std::string_view("      NUMCVC")};
  sbbd.record(count_line);
  for (std::int32_t v = 1; v <= numcvc; ++v) sbbd.line(cvcnam(v).view());
  std::int32_t kbvc = 0;
  kcvc = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char st = jq::vcstat(v)(1);
    if (st != 'b' && st != 'c') continue;
    ++kbvc;
    if (st != 'c') continue;
    ++kcvc;
    // Compacts in place. As kcvc is at most kbvc, no count is overwritten before it has been read.
    // The statuses c, b, c with the counts 5, 0, 2 leave 5, 2 at the front.
    cndcmp(kcvc) = cndcmp(kbvc);
  }
  // Both counters have to agree with the stored totals, or the counts just moved would belong to
  // other variables than the names written above.
  if (kcvc != numcvc || kbvc != numbvc) stop("E-KCVC/KBVC problem", errmes);
  sbbd.blank();
  sbbd.values(std::span<const std::int32_t>(cndcmp.data(), static_cast<std::size_t>(numcvc)));
  clseq(sbbdun, "keep", werr);
  std::int32_t unit = sbbdun;
  kqunit("end", unit, werr);

  // 23. The store as it is, and the sorted entries.
  const auto entries = [&](const auto& a) {
    using T = std::remove_cvref_t<decltype(*a.data())>;
    return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
  };
  // These three hold the store in its old numbering and order, so that the LHS file has the
  // entries before and after the permutation.
  putiv(lhsun, "EQRW", entries(xqmnz::eqrow), static_cast<std::int32_t>(xqmnz::eqrow.size()), 1, nz, 1, "EQRow", werr);
  putiv(lhsun, "EQCL", entries(xqmnz::eqcol), static_cast<std::int32_t>(xqmnz::eqcol.size()), 1, nz, 1, "EQCol", werr);
  putrv(lhsun, "EQCF", entries(xqmnz::eqcoef), static_cast<std::int32_t>(xqmnz::eqcoef.size()), 1, nz, 1, "EQCoef",
        werr);
  // Together with CLCP and CFCP this gives the compressed rows. Those two are the sorted
  // counterparts of CLCO and CFCO.
  putiv(lhsun, "RWPT", all(rowptr), n + 1, 1, totrow + 1, 1, "ROWPTR", werr);
  putiv(lhsun, "CLCP", all(eqcolcopy), nzd, 1, nz, 1, "EQColCopy", werr);
  putrv(lhsun, "CFCP", all(eqcoefcopy), nzd, 1, nz, 1, "EQCoefCopy", werr);
  clnwhf(lhsun, "keep", werr);
  unit = lhsun;
  kqunit("end", unit, werr);
  // 24. The working arrays go with this scope.
}
