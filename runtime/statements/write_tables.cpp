// xqwrtbl: the TABLE write. Each entry (column) is read at its own positions: a ranged argument
// through the subset relation from the statement's set to the entry's own argument set, a fixed
// element at its position in the entry's set.
#include "runtime/statements/write_tables.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "runtime/services/value_access.hpp"
#include "runtime/statements/rwd_helpers.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

namespace jq = jqxqcom1;
// Writes one comma-separated table whose columns are coefficients or variables and whose rows run
// over the sets the statement names. The work is split in two: first each column's arguments are
// resolved into mapping chains, offsets or fixed positions, then the row loops only apply these to
// the loop indices. The columns share the loops but not the positions, since each may be declared
// over different, larger sets. Header and rows are built as strings by column number and leave
// through put_line. Every check that fails ends the call through fail.
constexpr std::string_view me = "XQWRTBL";
constexpr std::int32_t max_args = 15;
// Bounds the chain steps of all entries and arguments of one call together, while max_chain bounds
// a single chain.
constexpr std::int32_t max_chain_total = 1000;
constexpr std::int32_t max_chain = 30;
// A header longer than this is cut, but a row that would pass it stops the run, so no value is
// lost silently.
constexpr std::size_t line_room = 4096;
constexpr std::size_t value_room = 64;
// Turns the 1-based argument numbers used throughout into array indices; k must be at least 1,
// because 0 would wrap to a huge index.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Used as "return fail(...)" in xqwrtbl, so the check and the way out of the routine are one
// statement.
void fail(std::string_view text, ErrorText& errmes) { rwd_helpers::stop(me, text, termination::prog_err_id, errmes); }

// One column of the table: a coefficient (entry > 0) or minus a variable.
struct Entry {
  std::int32_t number = 0;   // coefficient or variable number
  bool variable = false;
  // Variables keep 'r' and coefficients take the first character of their cstp; only 's' changes
  // how the value is fetched later.
  char valuetype = 'r';
  std::int32_t nind = 0;
  std::array<std::int32_t, max_args> sets{};    // own argument sets
  std::array<std::int32_t, max_args> nssmap{};  // chain length; negative for an intertemporal chain
  std::array<std::int32_t, max_args> mapsk{};   // start of the chain in the call's chain list
  std::array<std::int64_t, max_args> offset{};  // intertemporal offset
  std::array<std::int32_t, max_args> eltpos{};  // a fixed element's position in its own set
  std::string name;
};

// The sign of the code selects the table: 7 is coefficient 7, -12 is variable 12. The argument
// sets are those the item was declared with, not those of the write statement, and at most
// max_args of them are copied.
Entry entry_of(std::int32_t code) {
  Entry e;
  e.variable = code < 1;
  e.number = e.variable ? -code : code;
  if (e.variable) {
    e.valuetype = 'r';
    e.nind = jq::vcnind(e.number);
    for (std::int32_t k = 1; k <= e.nind && k <= max_args; ++k) e.sets[at(k)] = jq::vcstn(jq::vcstnp(e.number) + k - 1);
    e.name = jq::vcnam(e.number).trim_str();
  } else {
    e.valuetype = jq::cstp(e.number)(1);
    e.nind = jq::csnind(e.number);
    for (std::int32_t k = 1; k <= e.nind && k <= max_args; ++k) e.sets[at(k)] = jq::csstn(jq::csstnp(e.number) + k - 1);
    e.name = jq::csnam(e.number).trim_str();
  }
  return e;
}

// Places text from column col (1-based) of the line, cut at the line's end.
void place(std::string& line, std::size_t col, std::string_view text) {
  // With col 4095 and the text "abc" only "ab" fits. A gap between the old end of the line and col
  // is filled with blanks.
  if (col > line_room) return;
  const std::size_t n = std::min(text.size(), line_room - col + 1);
  if (line.size() < col - 1 + n) line.resize(col - 1 + n, ' ');
  line.replace(col - 1, n, text.substr(0, n));
}

}  // namespace

// All entries are resolved before the first header line goes out, so an unknown element or a set
// that is not a subset stops the run without leaving a partial table.
void xqwrtbl(std::int32_t igno, std::int32_t thiswriteno, std::int32_t wrun, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWRTBL");
  const std::int32_t w = thiswriteno;
  // 1. The kind of first column.
  const char tabletype = jq::wrtabletype(w)(1);
  if (tabletype != 'S' && tabletype != 'L' && tabletype != 'N')
    return fail(cat_text("E-Unexpected wrTableType: ", std::string(1, tabletype)), errmes);
  const bool firstcolumn = tabletype != 'N';

  // 2. The entries of this write follow those of the table writes before it.
  std::int32_t first = 1;
  // The entries of all table writes lie in one list, so the start is found by adding up the
  // earlier counts: after table writes of 2 and 3 columns this one starts at 6. Writes of type "n"
  // add nothing; the capital 'N' accepted above is a table without a label column and does count.
  for (std::int32_t v = 1; v < w; ++v)
    if (!(jq::wrtabletype(v) == "n")) first += jq::numcvwritetable(v);
  const std::int32_t count = jq::numcvwritetable(w);
  std::vector<Entry> entries;
  for (std::int32_t t = 0; t < count; ++t) entries.push_back(entry_of(jq::cvwritetable(first + t)));
  if (entries.empty()) return fail("E-Table write without entries", errmes);
  const std::int32_t nind = entries.front().nind;
  // One set of loop indices drives every column, so all entries need the same number of arguments.
  for (const Entry& e : entries)
    if (e.nind != nind)
      return fail(cat_text("E-Table entry ", e.name, " has ", decimal_text(e.nind), " arguments, not ",
                           decimal_text(nind)),
                  errmes);

  // 3.
  std::array<std::int32_t, 7> argsetno{}, argeltno{};
  vqinc5::getrwdseteltargno("wr", entries.front().variable ? "vc" : "cs", w, argsetno, argeltno, errmes);
  // An argument ranges over a set only when the statement names the set itself; a fixed element
  // and the index of an enclosing LOOP both stand at the element that argeltno gives.
  auto ranged = [&](std::int32_t k) { return jq::wrarg(w, k) > 0 && jq::wrseteltisin(w, k) == 0; };

  // 4.-6. The chains and fixed positions of every entry.
  std::vector<std::int32_t> allssmaps;  // relation numbers, chain after chain
  std::vector<std::int64_t> ssmpsk;     // per chain step the map start minus 1
  const bool ignorepostsim = jq::igpostsim(igno) == "n";
  for (Entry& e : entries) {
    for (std::int32_t k = 1; k <= nind && k <= 7; ++k) {
      // The start is a 0-based index into allssmaps and ssmpsk, which grow in step; a push to one
      // without the other would break the row loop's lookups.
      e.mapsk[at(k)] = static_cast<std::int32_t>(allssmaps.size());
      e.eltpos[at(k)] = 0;
      const std::int32_t own = e.sets[at(k)];
      if (ranged(k)) {
        const std::int32_t small = jq::wrarg(w, k);
        FArray<std::int32_t, 1> chain(max_chain);
        bool answer = false;
        std::int32_t level = 0;
        jqsmis(small, own, ignorepostsim, jq::mmnss, jq::numss, std::as_const(jq::ssltsn).view(),
               std::as_const(jq::ssbgsn).view(), answer, level, max_chain, "MaxLevel", 0, chain.view(), errmes);
        if (!answer) {
          kq_output::kq_to_out('t', 0, "Set \"", rwd_helpers::set_name(small), "\" is not a subset of set \"",
                               rwd_helpers::set_name(own), "\".");
          return fail(cat_text("E-Not a subset: ", rwd_helpers::set_name(small), " of ", rwd_helpers::set_name(own)),
                      errmes);
        }
        if (static_cast<std::int32_t>(allssmaps.size()) + level > max_chain_total)
          return fail("E-TotNumSSMap is too small", errmes);
        // Between two sets that both have a type other than "n" the position is a plain shift, so
        // the chain's offsets are summed here and the maps are not read. Offsets 1 and 3 give
        // nssmap -2 and offset 4, and loop index 5 then reads position 9.
        const bool intertemporal = !(jq::sttp(small) == "n") && !(jq::sttp(own) == "n");
        e.nssmap[at(k)] = intertemporal ? -level : level;
        e.offset[at(k)] = 0;
        for (std::int32_t j = 1; j <= level; ++j) {
          const std::int32_t r = chain(j);
          allssmaps.push_back(r);
          // Storing the start minus 1 lets a 1-based position be added directly: a map starting at
          // 41 gives 40, and position 3 reads ssmp(43).
          ssmpsk.push_back(jq::ssmpst(r) - 1);
          if (intertemporal) e.offset[at(k)] += jq::ssios(r);
        }
      } else {
        const std::int32_t s = argsetno[at(k)];
        // The statement gives the element's place in its own set, which need not be its place in
        // the entry's set, so the element is looked up again by name.
        const FixedText<12> element = vqinc3::stel(jq::stadd(s) + argeltno[at(k)] - 1);
        bool found = false;
        std::int32_t pos = 0;
        gicfd(element.view(), static_cast<std::int32_t>(vqinc3::stel.size()), rwd_helpers::element_names(),
              jq::stadd(own), jq::ssz(own), found, pos, errmes);
        if (!found)
          return fail(cat_text("E-Element ", element.trimmed(), " not found in ", rwd_helpers::set_name(own)), errmes);
        // The search answers with an index into the whole element table; for a set starting at 21,
        // an element found at 24 has position 4.
        e.eltpos[at(k)] = pos - jq::stadd(own) + 1;
        e.nssmap[at(k)] = 0;
      }
    }
  }

  // 8. Loop sizes and the row count.
  std::array<std::int32_t, max_args> loopsize{};
  // Arguments that do not exist or are fixed keep size 1, so the two row loops also serve tables
  // with one argument or none. A ranged set of size 0 leaves the header without rows.
  loopsize.fill(1);
  for (std::int32_t k = 1; k <= nind && k <= 7; ++k) loopsize[at(k)] = ranged(k) ? jq::ssz(jq::wrarg(w, k)) : 1;
  std::int32_t rows = 1;
  intprod(std::min(nind, max_args), FArrayView<const std::int32_t, 1>(loopsize.data(), {FBounds{1, max_args}}), rows,
          errmes);

  // Header.
  auto put = [&](std::string_view line) { rwd_helpers::put_line(wrun, cat_text(" ", line), me, errmes); };
  for (int i = 0; i < 3; ++i) put("  ");
  put(cat_text("  ! Table with ", decimal_text(count), " columns of values"));
  std::string rowset = " ";
  if (nind > 0) {
    FixedText<1024> text;
    std::int32_t length = 0;
    kqses3(std::min(nind, 7), ":", std::min(nind, 7), argsetno, argeltno, jq::mmnst, rwd_helpers::set_names(), rwd_helpers::set_status(),
           std::as_const(jq::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(),
           std::span<char>(text.data(), 1024), length, errmes);
    rowset = std::string(text.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 1024))));
    // A single argument loses its parentheses, "(COM)" becoming "COM"; with two arguments they
    // stay.
    if (nind == 1 && rowset.size() >= 2 && rowset.front() == '(' && rowset.back() == ')')
      rowset = rowset.substr(1, rowset.size() - 2);
  }
  put(cat_text("  ! Table has ", decimal_text(rows), " rows which range over ", rowset));
  put("  ");
  std::string line(4, ' ');
  std::size_t e_pos = 5;
  if (firstcolumn) {
    place(line, 5, cat_text(rowset, "  ,"));
    // This is the column of the label's comma: a rowset of 3 characters fills 5 to 7, two blanks
    // follow, and the comma stands at 10.
    e_pos = rowset.size() + 7;
  }
  for (const Entry& e : entries) {
    const std::size_t col = e_pos + 2;
    place(line, col, cat_text(e.name, ","));
    e_pos = col + e.name.size() + 1;
  }
  line.resize(std::min(e_pos, line_room), ' ');
  put(line);
  if (nind > 2) return fail("E-Not implemented", errmes);

  // Rows, the first argument fastest.
  for (std::int32_t i2 = 1; i2 <= loopsize[1]; ++i2) {
    for (std::int32_t i1 = 1; i1 <= loopsize[0]; ++i1) {
      const std::array<std::int32_t, 2> loop{i1, i2};
      std::vector<std::array<std::int32_t, max_args>> argpos(entries.size());
      for (std::size_t t = 0; t < entries.size(); ++t) {
        const Entry& e = entries[t];
        // Positions beyond the table's arguments stay 1.
        argpos[t].fill(1);
        for (std::int32_t k = 1; k <= std::min(nind, 2); ++k) {
          std::int32_t& p = argpos[t][at(k)];
          if (!ranged(k)) {
            p = e.eltpos[at(k)];
            if (k == 1) kq_output::kq_to_out('t', 0, "ArgPos(1,TableNo)=", decimal_text(p));
            continue;
          }
          std::int64_t pos = loop[at(k)];
          const std::int32_t n = e.nssmap[at(k)];
          if (n > 0) {
            // Each step maps the position into the next larger set, so the result of one lookup is
            // the index of the next and the order of the chain matters. When n is 0 neither branch
            // runs and the loop index is itself the position.
            for (std::int32_t j = 1; j <= n; ++j) pos = vqinc6::ssmp(ssmpsk[static_cast<std::size_t>(e.mapsk[at(k)] + j - 1)] + pos);
          } else if (n < 0) {
            pos = loop[at(k)] + e.offset[at(k)];
          }
          p = static_cast<std::int32_t>(pos);
        }
      }
      // The row label.
      std::string row(4, ' ');
      e_pos = 5;
      if (firstcolumn) {
        const bool longnames = tabletype == 'L';
        std::string label(1024, ' ');
        std::int32_t length = 0;
        // The label is taken from the first entry's positions in its own sets; the other columns
        // may hold different numbers for the same elements.
        kqatc3i4(nind, argpos.front(), true, entries.front().sets, jq::mmnst, rwd_helpers::set_status(),
                 std::as_const(jq::stadd).view(), vqinc3::mmel, longnames ? 40 : 12,
                 longnames ? rwd_helpers::long_element_names() : rwd_helpers::element_names(), ":", false, false,
                 TextArrayView(), std::span<char>(label.data(), label.size()), length, errmes);
        label.resize(static_cast<std::size_t>(std::clamp(length, 0, 1024)));
        place(row, 5, label);
        // A label of 4 characters fills columns 5 to 8 and its comma stands at 10, which is where
        // e_pos now points.
        e_pos = label.size() + 6;
        place(row, e_pos, ",");
      }
      // The values.
      for (std::size_t t = 0; t < entries.size(); ++t) {
        const Entry& e = entries[t];
        std::string text;
        if (e.valuetype == 's') {
          std::string value(1024, ' ');
          std::int32_t endpos = 0;
          psimmod2::get1vchcs(e.number, argpos[t], 1024, 1, std::span<char>(value.data(), value.size()), endpos,
                              errmes);
          text = value.substr(0, static_cast<std::size_t>(std::clamp(endpos, 0, 1024)));
        } else {
          bool isreal = false, isdouble = false;
          float r = 0.0F;
          double d = 0.0;
          std::int32_t i = 0;
          // The call reports the kind through the two flags; when neither is set the value is the
          // integer i.
          xqget1vri(e.number, e.variable ? "vc" : "cs", argpos[t], isreal, isdouble, r, d, i,
                    errmes);
          if (isreal)
            text = rwd_helpers::single_text(r, "(1PG15.8E2)", 15, me, errmes);
          else if (isdouble)
            text = rwd_helpers::double_text(d, "(1PG15.8E2)", 15, me, errmes);
          else
            text = decimal_text(i);
        }
        // Only trailing blanks go, after the cut to value_room, so a character value longer than
        // 64 is shortened. An empty text becomes one blank and the column keeps its place.
        text = std::string(trim_right(std::string_view(text).substr(0, value_room)));
        if (text.empty()) text = " ";
        if (e_pos + 2 + text.size() > line_room - 1) return fail("E-MaxLenLine is too small", errmes);
        place(row, e_pos + 3, cat_text(text, ","));
        // Leaves e_pos on the comma just placed: from 10, a text of 3 characters fills 13 to 15
        // and its comma is at 16.
        e_pos += 2 + text.size() + 1;
      }
      row.resize(e_pos, ' ');
      put(row);
    }
  }
}
