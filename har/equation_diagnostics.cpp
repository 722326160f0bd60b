// The check of the equations matrix for rows and columns without entries or with only zero
// entries, and the names of equation rows and left-hand-side columns.
#include "har/equation_diagnostics.hpp"

#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_fields.hpp"
#include "base/text/kq_textnum.hpp"

namespace {

using model_records::internal_stop;

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

// Puts lead and the digits of n into chr. A negative digit count is taken as 0, and lchar is
// capped at the size of chr so that it never counts characters that did not fit.
void number_text(std::string_view lead, std::int32_t n, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  std::array<char, 12> digits{};
  std::int32_t l = 0;
  kqpitc(n, digits, l, errmes);
  const std::string text = cat_text(lead, std::string_view(digits.data(), static_cast<std::size_t>(std::max(l, 0))));
  assign_text(chr, text);
  lchar = static_cast<std::int32_t>(std::min(text.size(), chr.size()));
}

// A list of numbers printed in ranges on lines of 78 characters.
class NumberList {
 public:
  explicit NumberList(ErrorText& errmes) : errmes_(errmes) {}
  // The range being built lives in the members between calls, so numbers of one list must all go
  // through the same object.
  void add(std::int32_t n) { kqlstc(0, 78, text_out(line_), true, n, islast_, last_, rngst_, curend_, errmes_); }
  // The call without a number ends the list. It belongs after the last add and before any text
  // that is to follow the list.
  void close() { kqlstc(0, 78, text_out(line_), false, 0, islast_, last_, rngst_, curend_, errmes_); }

 private:
  // Held by reference, so the list must not outlive the caller's errmes.
  ErrorText& errmes_;
  FixedText<200> line_;
  bool islast_ = false;
  std::int32_t last_ = 0, rngst_ = 0, curend_ = 0;
};

void manual_references(std::string_view oldref, ErrorText& errmes) {
  base_hooks::manreftt("kqd3.15.1", oldref, errmes);
  base_hooks::manreftt("kqd3.15.2", oldref, errmes);
}

}  // namespace

// Walks the blocks with two running totals: l, the rows before block b, and k, the entries of
// eqstn before it. With blocks of 3 and 4 rows, row 5 fails 5 <= 3, l becomes 3, then 5 <= 7 holds
// and the row is element 2 of block 2.
void kqeqn0(std::int32_t eqnum, bool stav, std::int32_t mmnst, std::int32_t, I4View ssz, TextArrayView stelst,
            I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel, bool eqav, std::int32_t mmneq,
            std::int32_t numeq, TextArrayView eqnam, I4View eqnind, TextArrayView eqstat, bool useqst,
            std::int32_t deqstn, I4View eqstn, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQEQN0");
  if (!(stav && stelav && eqav)) return number_text("number ", eqnum, chr, lchar, errmes);
  std::int32_t l = 0, k = 0;
  for (std::int32_t b = 1; b <= numeq; ++b) {
    const std::int32_t n = eqnind(b);
    // The status table is looked at only when useqst is set. A block that is not counted takes up
    // no rows.
    const bool counted = !useqst || eqstat(b)[0] == 'c';
    if (counted) {
      // The row count is the product of the sizes of the block's sets, formed in 8 bytes. A block
      // without sets has 1 row; one with an empty set has 0 and can never match, since eqnum is
      // already greater than l.
      std::int64_t size = 1;
      for (std::int32_t q = 1; q <= n; ++q) size *= ssz(eqstn(k + q));
      if (eqnum <= l + size) {
        kqcta2(b, static_cast<std::int32_t>(eqnum - l), mmneq, numeq, eqnam, eqnind, deqstn, eqstn, mmnst, stelst,
               ssz, elad, mmel, stel, ",", true, chr, lchar, errmes);
        return;
      }
      l += static_cast<std::int32_t>(size);
    }
    // Advances for skipped blocks too, because their sets still occupy places in eqstn; otherwise
    // later blocks would be given the wrong sets.
    k += n;
  }
  // Reached when eqnum lies beyond the rows of all counted blocks.
  internal_stop("KQEQN0", "E-EQBLNO problem no 1", errmes);
}

// Finds the variable whose endogenous components include the column, then turns the position m
// among them into a component number. With endcmp 3, 0, 2 and ncomp 3, 4, 5, column 4 passes the
// first two variables and is m = 1 of the third, so the component is endlst(1).
void eqdvlh(std::int32_t colno, std::int32_t mmnvar, std::int32_t nvar, TextArrayView vnam, I4View ncomp,
            I4View endcmp, std::int32_t, I4View endlst, bool vcarav, I4View vcnind, std::int32_t dvcstn,
            I4View vcstn, bool stav, std::int32_t mmnst, std::int32_t, I4View ssz, TextArrayView stelst,
            I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel, std::span<char> chr,
            std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("EQDVLH");
  std::int32_t o = 0, listoff = 0, var = 0, m = 0;
  for (std::int32_t j = 1; j <= nvar; ++j) {
    // The lower test makes a column number below 1 match nothing, so it ends in the stop after the
    // loop. A variable without endogenous components has an empty interval and is passed over.
    if (o < colno && colno <= o + endcmp(j)) {
      var = j;
      m = colno - o;
      break;
    }
    o += endcmp(j);
    // endlst has entries only for partly endogenous variables. Counting a fully endogenous or
    // fully exogenous one here would shift the lookup for every later variable.
    if (0 < endcmp(j) && endcmp(j) < ncomp(j)) listoff += endcmp(j);
  }
  if (var == 0) return internal_stop("EQDVLH", "E-variable number not found", errmes);
  // When all components are endogenous the m-th of them is component m itself, and endlst has
  // nothing for this variable.
  const std::int32_t comp = endcmp(var) == ncomp(var) ? m : endlst(listoff + m);
  if (vcarav && stav && stelav) {
    kqcta2(var, comp, mmnvar, nvar, vnam, vcnind, dvcstn, vcstn, mmnst, stelst, ssz, elad, mmel, stel, ",", true, chr,
           lchar, errmes);
    return;
  }
  const std::string_view trimmed = trim_right(vnam(var));
  // A blank name is shown as one blank between the quotes.
  const std::string_view name = trimmed.empty() ? std::string_view(" ") : trimmed;
  std::array<char, 12> digits{};
  std::int32_t l = 0;
  kqpitc(comp, digits, l, errmes);
  const std::string text = cat_text("Variable \"", name, "\", component number ",
                                    std::string_view(digits.data(), static_cast<std::size_t>(std::max(l, 0))));
  assign_text(chr, text);
  lchar = std::max<std::int32_t>(static_cast<std::int32_t>(std::min(trim_right(text).size(), chr.size())), 1);
}

// Counts entries and nonzero entries for each row and column, then reports from the counts in four
// passes: rows without entries, rows without nonzeros, and the same for columns. The four flags
// are reset only after type has been accepted, so an unexpected type leaves them as the caller had
// them.
void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, std::int32_t, std::int32_t,
            std::int32_t eqnz, std::span<const float> eqcoef, std::span<const std::int32_t> eqrow,
            EntryColumns eqcol, std::int32_t mmnvar, std::int32_t nvar, TextArrayView vnam,
            I4View ncomp, I4View endcmp, std::int32_t mmlist, I4View endlst, bool vcarav, std::int32_t mmnvr2,
            I4View vcnind, std::int32_t dvcstn, I4View vcstn, bool stav, std::int32_t mmnst, std::int32_t numst,
            I4View ssz, TextArrayView stelst, I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel,
            bool eqav, std::int32_t mmneq, std::int32_t numeq, TextArrayView eqnam, I4View eqnind,
            TextArrayView eqstat, bool useqst, std::int32_t deqstn, I4View eqstn, std::int32_t dmrwpt,
            std::span<std::int32_t>, std::int32_t dmclpt, std::span<std::int32_t>, bool& rowne, bool& rowaez,
            bool& colne, bool& colaez, ErrorText& errmes) {
  kq_callinfo::Frame frame("EQRCZ2");
  const std::string_view t = trim_right(type);
  if (t != "eqs" && t != "lhs") return internal_stop("EQRCZ2", "E-Unexpected type", errmes);
  const bool eqs = t == "eqs";
  rowne = rowaez = colne = colaez = false;
  if (vcarav && mmnvar != mmnvr2) return internal_stop("EQRCZ2", "E-MMNVR2 problem", errmes);
  // At least totrow + 2 is demanded, so 10 rows need 12; the column test below follows the same
  // rule.
  if (dmrwpt <= totrow + 1) return model_records::stop("EQRCZ2", "DMRWPT too small", termination::user_err_id, errmes);
  if (dmclpt <= totcol + 1) return model_records::stop("EQRCZ2", "DMCLPT too small", termination::user_err_id, errmes);

  // Slot 0 stays unused so that the 1-based numbers index directly. The lower bound of 1 keeps the
  // vectors valid for a matrix without rows or columns.
  std::vector<std::int32_t> rowent(static_cast<std::size_t>(std::max(totrow, 1)) + 1, 0), rownz = rowent;
  std::vector<std::int32_t> colent(static_cast<std::size_t>(std::max(totcol, 1)) + 1, 0), colnz = colent;
  const auto nonzero = [&](std::size_t k) { return eqcoef[k] == 0.0f ? 0 : 1; };  // a NaN counts as nonzero
  const bool by_starts = !eqcol.starts.empty();
  for (std::int32_t k = 0; k < eqnz; ++k) {
    // A negative row number becomes a huge unsigned value, so the range test below rejects it
    // together with the too large ones. Such entries are left out of the row counts.
    const auto r = static_cast<std::size_t>(eqrow[static_cast<std::size_t>(k)]);
    if (r >= 1 && r < rowent.size()) {
      ++rowent[r];
      rownz[r] += nonzero(static_cast<std::size_t>(k));
    }
    // When the matrix is stored by columns of_entry is empty and must not be indexed; those
    // columns are counted after the loop.
    if (by_starts) continue;
    const auto c = static_cast<std::size_t>(eqcol.of_entry[static_cast<std::size_t>(k)]);
    if (c >= 1 && c < colent.size()) {
      ++colent[c];
      colnz[c] += nonzero(static_cast<std::size_t>(k));
    }
  }
  if (by_starts) {
    // Subtracting the first start lets starts count from 0 or from 1. Starts 1, 3, 3, 6 give
    // column 1 the entries 0 and 1, column 2 none, and column 3 the entries 2 to 4.
    const std::int32_t base = eqcol.starts[0];
    for (std::int32_t c = 1; c <= totcol; ++c) {
      const auto from = static_cast<std::size_t>(eqcol.starts[static_cast<std::size_t>(c - 1)] - base);
      const auto to = static_cast<std::size_t>(eqcol.starts[static_cast<std::size_t>(c)] - base);
      colent[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(to - from);
      std::int32_t nz = 0;
      for (std::size_t k = from; k < to; ++k) nz += nonzero(k);
      colnz[static_cast<std::size_t>(c)] = nz;
    }
  }
  // Without all three tables kqeqn0 could only return row numbers, one a line, so the rows then go
  // into a compact list of ranges.
  const bool names = eqav && stav && stelav;
  const auto row_line = [&](std::int32_t r) {
    std::array<char, 512> buf{};
    std::int32_t l = 0;
    kqeqn0(r, stav, mmnst, numst, ssz, stelst, elad, stelav, mmel, stel, eqav, mmneq, numeq, eqnam, eqnind, eqstat,
           useqst, deqstn, eqstn, buf, l, errmes);
    // The clamp keeps the view inside buf whatever length comes back.
    kq_output::kq_to_out('t', 0, "   ", trim_right(std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 512)))));
  };
  // Needs no test of the tables, since eqdvlh falls back by itself to the variable's name and
  // component number.
  const auto col_line = [&](std::int32_t c) {
    std::array<char, 512> buf{};
    std::int32_t l = 0;
    eqdvlh(c, mmnvar, nvar, vnam, ncomp, endcmp, mmlist, endlst, vcarav, vcnind, dvcstn, vcstn, stav, mmnst, numst,
           ssz, stelst, elad, stelav, mmel, stel, buf, l, errmes);
    kq_output::kq_to_out('t', 0, "   ", trim_right(std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 512)))));
  };
  const std::string_view matrix_line =
      eqs ? "   using this Equations file since any LHS Matrix will be" : "   using this closure since the LHS Matrix is";
  const auto rows_map_texts = [&] {
    say("\\\\n  Look at a map of the equations (use the program ROWMAP");
    say("   to produce such a map) to see which equations in");
    say("   your MORVA Input file these numbers correspond to.");
    if (!eqs) {
      say("   (Equation numbers in that map are the same as");
      say("    equation or row numbers in the LHS Matrix.)");
    }
  };

  // Rows: first those without entries, then those without a nonzero entry (the first again).
  for (const bool zero_only : {false, true}) {
    // A row holding two entries of 0.0 has rowent 2 and rownz 0, so it appears in the second pass
    // alone; a row without entries has 0 in both.
    const std::vector<std::int32_t>& count = zero_only ? rownz : rowent;
    // The caller's flag also records that the heading has been printed, which is why it must be
    // false on entry to the pass.
    bool& flag = zero_only ? rowaez : rowne;
    NumberList list(errmes);
    for (std::int32_t r = 1; r <= totrow; ++r) {
      if (count[static_cast<std::size_t>(r)] != 0) continue;
      // The heading waits for the first row found, so a matrix without such rows prints nothing.
      if (!flag) {
        say("\\\\n %% SERIOUS PROBLEM.");
        if (!zero_only) {
          say(eqs ? "  Each of the following equations has no coefficients shown:"
                  : "  The endogenous part of each of the following equations has \\\\n   no coefficients shown:");
        } else {
          say(eqs ? "  In each of the following equations, the"
                  : "  In the endogenous part of each of the following equations, the");
          say("   only coefficients shown are zero.");
        }
        flag = true;
      }
      if (names)
        row_line(r);
      else
        list.add(r);
    }
    if (!flag) continue;
    // Ends the list before the closing text, so that its last range is not left behind.
    if (!names) list.close();
    say("  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION");
    say(matrix_line);
    // The second pass also lists rows without entries, hence "may be": stored zeros alone make the
    // matrix numerically singular, missing entries make it structurally so.
    say(zero_only ? "   numerically singular and may be structurally singular." : "   structurally singular.");
    manual_references("[see sections 15.1 and 15.2 of KQD-3]", errmes);
    // The hint explains how to look up numbers, so it is left out when names were printed.
    if (!names) rows_map_texts();
  }

  // Columns: listed by number for the whole system, by name for the left-hand side.
  for (const bool zero_only : {false, true}) {
    const std::vector<std::int32_t>& count = zero_only ? colnz : colent;
    bool& flag = zero_only ? colaez : colne;
    NumberList list(errmes);
    for (std::int32_t c = 1; c <= totcol; ++c) {
      if (count[static_cast<std::size_t>(c)] != 0) continue;
      if (!flag) {
        // For the whole system an empty column is no error, as its component can be made
        // exogenous; in the left-hand side it makes the matrix singular.
        say(eqs ? "\\\\n FOR INFORMATION ONLY" : "\\\\n %% SERIOUS PROBLEM.");
        if (!zero_only)
          say(eqs ? "  Each of the following columns has no coefficients shown."
                  : "  Each of the following columns in the LHS Matrix has no \\\\n   coefficients shown.");
        else
          say(eqs ? "  In each of the following columns,\\\\n   the only coefficients shown are zero."
                  : "  In each of the following columns on the LHS,\\\\n   the only coefficients shown are zero.");
        flag = true;
      }
      // eqdvlh counts endogenous components only, so it cannot name a column of the whole system;
      // those are listed by number.
      if (eqs)
        list.add(c);
      else
        col_line(c);
    }
    if (!flag) continue;
    if (eqs) {
      // Only the "eqs" case has filled the list, so only this branch closes it.
      list.close();
      say("  In a simulation, the corresponding components of the\\\\n   relevant variables must be made EXOGENOUS.");
      say("\\\\n  Look at a map of the variables (use the program ROWMAP\\\\n   to produce such a map) to see which "
          "components of\\\\n   which variables these numbers correspond to.");
    } else if (!zero_only) {
      say("  This means the LHS Matrix is structurally singular.");
      manual_references("[See sections 15.1 and 15.2 of KQD-3]", errmes);
    } else {
      say("  This means the LHS Matrix is numerically singular, and may be structurally singular.");
      manual_references("[see sections 15.1 and 15.2 of KQD-3]", errmes);
    }
  }
}
