// The condensation information file: equation and variable status by size, and the closure analysis
// (direct and loose name matching of condensed variables to condensed equations).
#include "results/condensation_report.hpp"

#include <algorithm>
#include <variant>

#include "base/containers/kq_sort.hpp"
#include "base/core/farray.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/simulation_work.hpp"

namespace condensation_report {

namespace {

// Gives exactly n characters, by cutting or by adding blanks: with n = 5, "abc" becomes "abc  "
// and "abcdef" becomes "abcde". The table columns depend on this fixed length.
std::string fit(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}

// Puts blanks in front up to width w. A longer text is returned whole, so a large number pushes
// the column out instead of losing digits.
std::string right(std::string_view s, std::size_t w) {
  return s.size() >= w ? std::string(s) : std::string(w - s.size(), ' ') + std::string(s);
}

// A message counts as an error when it begins with "E"; an empty text or one with another first
// letter does not. The helpers below do not clear errmes, so an error already in it on entry makes
// them report failure too.
bool failed(const ErrorText& errmes) { return !errmes.view().empty() && errmes.view()[0] == 'E'; }

}  // namespace

// Trailing blanks are dropped before the line is written. The result comes from errmes: false when
// it holds an error text.
bool canwrite(std::string_view string, std::int32_t unit, ErrorText& errmes) {
  kq_output::kq_to_out('f', unit, trim_right(string));
  return !failed(errmes);
}

bool blankline(std::int32_t unit, ErrorText& errmes) { return canwrite(" ", unit, errmes); }

// The text is brought to the given length before the change to upper case, so two names treated
// with the same length can be compared directly, blanks included.
bool mkupper(std::string_view instr, std::string& outstr, std::size_t length, ErrorText& errmes) {
  outstr = fit(instr, length);
  jqtrcs(outstr, "UPPER", errmes);
  return !failed(errmes);
}

bool mkfmt(std::string_view instr, RowLayout& outstr, std::int32_t w, ErrorText& errmes) {
  outstr.clear();
  if (w <= 0) {
    errmes = "E--MkFmt negative width ERROR";
    return false;
  }
  for (const char c : instr) {
    if (c == 'A') {
      outstr.push_back({'A', 0});
    } else if (c == 'I') {
      outstr.push_back({'I', w});
    } else {
      errmes = cat_text("E--MkFmt ERROR ", instr);
      return false;
    }
  }
  return true;
}

// Takes the prefix off an equation name so that it can be compared with a variable name: "E_pcap"
// gives "pcap" and "E_$pcap" also gives "pcap". The length tests make sure something is left, so
// "E_" alone is returned unchanged. The prefix is matched in capitals, before the caller changes
// the name to upper case.
std::string trunceq(std::string_view eqnam) {
  const std::string_view t = trim_right(eqnam);
  if (t.size() >= 4 && t.substr(0, 3) == "E_$") return std::string(t.substr(3));
  if (t.size() >= 3 && t.substr(0, 2) == "E_") return std::string(t.substr(2));
  return std::string(t);
}

}  // namespace condensation_report

namespace {

using namespace condensation_report;
using Item = std::variant<std::string, std::int32_t>;

// A row in a layout: one leading blank, then the items; fewer items than the layout stop early.
std::string row(const RowLayout& layout, const std::vector<Item>& items) {
  std::string r = " ";
  for (std::size_t k = 0; k < layout.size() && k < items.size(); ++k) {
    // The kind in the layout must agree with the type held by the item, since std::get throws on
    // the wrong one. A number wider than its column is written in full.
    if (layout[k].kind == 'I') {
      const std::string n = decimal_text(std::get<std::int32_t>(items[k]));
      r += std::string(n.size() < static_cast<std::size_t>(layout[k].width)
                           ? static_cast<std::size_t>(layout[k].width) - n.size()
                           : 0,
                       ' ') +
           n;
    } else {
      r += std::get<std::string>(items[k]);
    }
  }
  return r;
}

// Positions 1..n in decreasing order of key.
std::vector<std::int32_t> decreasing(const std::vector<float>& key) {
  const auto n = static_cast<std::int32_t>(key.size());
  std::vector<std::int32_t> order(key.size());
  // Returns before the sort, so that kqqsort and the two arrays are not used with a size of zero.
  if (n == 0) return order;
  FArray<float, 1> list(n);
  FArray<std::int32_t, 1> pos(n);
  for (std::int32_t i = 1; i <= n; ++i) list(i) = key[static_cast<std::size_t>(i - 1)];
  kqqsort(n, true, list.view(), pos.view());
  for (std::int32_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i - 1)] = pos(i);
  return order;
}

// As decreasing, with the sort the other way round. Both return positions in key, counted from 1.
// These are variable or equation numbers only if key has one entry for each of them; a caller with
// a shorter key must translate them.
std::vector<std::int32_t> increasing(const std::vector<float>& key) {
  const auto n = static_cast<std::int32_t>(key.size());
  std::vector<std::int32_t> order(key.size());
  if (n == 0) return order;
  FArray<float, 1> list(n);
  FArray<std::int32_t, 1> pos(n);
  for (std::int32_t i = 1; i <= n; ++i) list(i) = key[static_cast<std::size_t>(i - 1)];
  kqqsort(n, false, list.view(), pos.view());
  for (std::int32_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i - 1)] = pos(i);
  return order;
}

// Stops the run with text (a plain fatal error).
void fatal(std::string_view text, ErrorText& errmes) {
  // The message is stored in errmes before the stop and reported under the name XQCNSI, so this
  // helper is meant for that routine.
  errmes = text;
  termination::error_stop("XQCNSI", errmes.view(), termination::user_err_id);
}

}  // namespace

// Writes two status tables and then pairs the variables of the condensed system with its
// equations, first by equal names and then loosely. What is left over decides the last part: if
// all equations found a variable and the sizes agree, the unmatched variables are printed as
// closure statements, otherwise as a plain list with a warning. The two unnamed arguments are not
// used.
void xqcnsi(std::string_view cdifil, std::int32_t, std::int32_t numvc, TextArrayView vcnam, I4View ncp,
            TextArrayView vcstat, std::int32_t, std::int32_t numeq, TextArrayView eqnam, I4View neq,
            TextArrayView eqstat, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCNSI");
  // The status is the first letter of the entry, and a blank for an empty entry. A blank is not a
  // known status, so it ends in the fatal error of the first two sections.
  const auto status = [](TextArrayView t, std::int32_t i) { return t(i).empty() ? ' ' : t(i)[0]; };
  std::int32_t unit = 0;
  kquni2("new", unit, "CDIUN ", errmes);
  kqunit("w150", unit, errmes);
  bool ok = false;
  // A result of the run like the others: an earlier file of the name stays whole until the run ends.
  stage_own_result_file(cdifil, {});
  // The staging call above has to come before this open, since it prepares where a result of this
  // name is written.
  opflpn(unit, trim_right(cdifil), "new", "formatted", ok, errmes);
  if (!ok) return fatal("E-Unable to open Condensation Info file", errmes);
  bool good = true;
  // After a failed write, good stays false and later lines are skipped. The calls therefore need
  // no test of their own; the flag is looked at where a section ends.
  auto put = [&](std::string_view line) {
    if (good && !canwrite(line, unit, errmes)) good = false;
  };
  auto blank = [&] {
    if (good && !blankline(unit, errmes)) good = false;
  };
  auto bail = [&] { peret("XQCNSI"); };

  // Section 1: equations.
  put(cat_text(std::string(52, '='), "\\\\nFinal status of Equations (in decreasing size order)\\\\n",
               std::string(52, '=')));
  put("      Equation name   |   Size     | Status of equation\\\\n----------------------|------------|--------------------");
  {
    // The key has one entry per equation in number order, so the positions returned by the sort
    // are the equation numbers.
    std::vector<float> key;
    for (std::int32_t e = 1; e <= numeq; ++e) key.push_back(static_cast<float>(neq(e)));
    const std::vector<std::int32_t> order = decreasing(key);
    std::int64_t total = 0;
    // The sorted list is gone through twice: first for the equations in the condensed system,
    // which are added up, and then for the rest, whose sizes stand in brackets and are left out of
    // the total. Each group is in decreasing size.
    for (const std::int32_t e : order)
      if (status(eqstat, e) == 'c') {
        put(fit(cat_text(" ", fit(eqnam(e), 20), " | ", right(decimal_text(neq(e)), 10), " |", "In condensed system"),
                79));
        total += neq(e);
      }
    for (const std::int32_t e : order) {
      const char s = status(eqstat, e);
      if (s == 'c') continue;
      // Apart from "c", the statuses "e" and "b" are accepted; another letter means the tables are
      // wrong and stops the run.
      if (s != 'e' && s != 'b') return fatal(cat_text("E-Invalid equation status value: ", std::string(1, s)), errmes);
      put(fit(cat_text(" ", fit(eqnam(e), 20), " |[", right(decimal_text(neq(e)), 10), "]|",
                       s == 'e' ? "ELIMINATED from system" : "Used for BACKSOLVING"),
              79));
    }
    const std::string line = cat_text("\\\\n Number of equations in condensed system is ", decimal_text(total));
    kq_output::kq_to_out('b', unit, line);
  }
  if (!good) return bail();

  // Section 2: variables.
  std::vector<std::int32_t> varsize(static_cast<std::size_t>(numvc) + 1, 0);
  // The sizes are worked out once and kept, as they are needed again in the matching. Entry 0 is
  // unused so that variable numbers serve directly as index.
  for (std::int32_t v = 1; v <= numvc; ++v) xqcvsiz("vc", v, varsize[static_cast<std::size_t>(v)], errmes);
  const auto vsize = [&](std::int32_t v) { return varsize[static_cast<std::size_t>(v)]; };
  put(cat_text(std::string(46, '='), "\\\\nStatus of Variables (in decreasing size order)\\\\n", std::string(46, '=')));
  put("    Variable     |  Size      | Status of variable\\\\n-----------------|------------|--------------------");
  {
    std::vector<float> key;
    // ncp sets the order of the table; the sizes printed and added up are those from xqcvsiz.
    for (std::int32_t v = 1; v <= numvc; ++v) key.push_back(static_cast<float>(ncp(v)));
    const std::vector<std::int32_t> order = decreasing(key);
    std::int64_t total = 0, extra = 0;
    for (const std::int32_t v : order)
      if (status(vcstat, v) == 'c') {
        put(cat_text(" ", fit(vcnam(v), 15), " | ", right(decimal_text(vsize(v)), 10), " | ", "In condensed system"));
        total += vsize(v);
      }
    for (const std::int32_t v : order) {
      const char s = status(vcstat, v);
      if (s == 'c') continue;
      // Case matters here: "B" is reported as substituted, together with "s", while "b" means
      // backsolved. An unknown letter leaves the pointer null, which stops the run on the next
      // line.
      const char* text = s == 's' || s == 'B' ? "SUBSTITUTED out" : s == 'b' ? "BACKSOLVED for" : s == 'o' ? "OMITTED" : nullptr;
      if (text == nullptr) return fatal(cat_text("E-Invalid variable status value: ", std::string(1, s)), errmes);
      // Backsolved variables are counted apart from the condensed system's total, and the line for
      // them appears if their sizes add up to more than zero.
      if (s == 'b') extra += vsize(v);
      put(cat_text(" ", fit(vcnam(v), 15), " |[", right(decimal_text(vsize(v)), 10), "]| ", text));
    }
    kq_output::kq_to_out('b', unit, cat_text("\\\\n\\\\n Number of variables in condensed system is ", decimal_text(total)));
    if (extra > 0)
      kq_output::kq_to_out('b', unit,
                           cat_text(" Number of extra variables from backsolving is ", decimal_text(extra), "\\\\n "));
  }
  if (!good) return bail();

  // Section 3: closure analysis.
  std::vector<std::int32_t> equmatch(static_cast<std::size_t>(numeq) + 1, -1), varmatch(static_cast<std::size_t>(numvc) + 1, -1);
  std::vector<std::string> enamu(static_cast<std::size_t>(numeq) + 1), levname(static_cast<std::size_t>(numvc) + 1, "?");
  std::size_t longest = 0;
  std::int32_t biggest = 100;
  for (std::int32_t e = 1; e <= numeq; ++e) {
    // Names of all equations count for the column width, as this stands before the status test,
    // while sizes count for the condensed ones alone.
    longest = std::max(longest, trim_right(eqnam(e)).size());
    if (status(eqstat, e) != 'c') continue;
    equmatch[static_cast<std::size_t>(e)] = 0;
    biggest = std::max(biggest, neq(e));
  }
  // The prefix must come off before the change to upper case, because trunceq looks for a capital
  // "E_". The length of 50 is the same as in upper_of, which makes the later comparison valid.
  for (std::int32_t e = 1; e <= numeq; ++e)
    if (!mkupper(trunceq(eqnam(e)), enamu[static_cast<std::size_t>(e)], 50, errmes)) return bail();
  for (std::int32_t v = 1; v <= numvc; ++v) {
    longest = std::max(longest, trim_right(vcnam(v)).size());
    if (status(vcstat, v) != 'c') continue;
    biggest = std::max(biggest, vsize(v));
    // Variables whose names begin with "$del_Comp" keep -1, so they are neither matched nor listed
    // as unmatched.
    if (vcnam(v).substr(0, std::min<std::size_t>(9, vcnam(v).size())) != "$del_Comp")
      varmatch[static_cast<std::size_t>(v)] = 0;
    // Looks for the first coefficient that csdif links to this variable and keeps its name for the
    // second matching pass. Without one, the name stays "?" and the second pass leaves the
    // variable out.
    for (std::int32_t k = 1; k <= jqxqcom1::numcs; ++k)
      if (jqxqcom1::csdif(k) == v) {
        levname[static_cast<std::size_t>(v)] = std::string(jqxqcom1::csnam(k).view());
        break;
      }
  }
  // The name column is at least 15 wide and otherwise one wider than the longest name, which keeps
  // a gap. The size column is at least 5: a largest size of 100 gives max(5, 3 + 1) = 5, and
  // 250000 gives 7.
  const std::size_t w = std::max<std::size_t>(15, longest + 1);
  const auto sw = static_cast<std::int32_t>(std::max<std::size_t>(5, decimal_text(biggest).size() + 1));
  const std::string sizehead = right("Size", static_cast<std::size_t>(sw)), dashhead = right("----", static_cast<std::size_t>(sw));
  // r1 is a variable with its equation, r2 a further equation under the same variable with blank
  // text in place of the size, and r3 a line of the unmatched variables. The items given to row
  // must follow these patterns.
  RowLayout r1, r2, r3;
  if (!mkfmt("AIAAI", r1, sw, errmes) || !mkfmt("AAAAI", r2, sw, errmes) || !mkfmt("AAIA", r3, sw, errmes))
    return bail();
  // Complementarity exclusions.
  for (std::int32_t c = 1; c <= vqcomp::numcp; ++c) {
    for (const std::int32_t at : {4, 7, 9, 11}) {
      // An entry outside 1 to numvc, such as 0, names no variable and is passed over, which also
      // keeps the index in range.
      const std::int32_t v = vqcomp::cpint(at, c);
      if (v >= 1 && v <= numvc) varmatch[static_cast<std::size_t>(v)] = -1;
    }
    const std::string name(trim_right(vqcomp::cpchar(c).view().substr(3, 20)));
    for (std::int32_t e = 1; e <= numeq; ++e) {
      const std::string_view en = trim_right(eqnam(e));
      // A quick test that passes over names not containing the complementarity's name. The exact
      // test follows: for the name "quota" the equations "E_quota@L", "E_quota@U" and "E_quota@E"
      // are left out.
      if (en.find(name) == std::string_view::npos) continue;
      for (const char* tail : {"@L", "@U", "@E"})
        if (en == cat_text("E_", name, tail)) equmatch[static_cast<std::size_t>(e)] = -1;
    }
  }
  const auto esz = [&](std::int32_t e) { return neq(e); };
  // Pass 1 compares by the variable's own name, and pass 2 by the name of the coefficient linked
  // to it.
  const auto upper_of = [&](std::int32_t v, int pass, std::string& t) {
    return mkupper(pass == 1 ? std::string(vcnam(v)) : levname[static_cast<std::size_t>(v)], t, 50, errmes);
  };
  // Counts the size differences of the direct and the loose matching together, so the figure
  // printed after the loose part includes those already reported.
  std::int32_t ndiff = 0;
  blank();
  put(cat_text(std::string(54, '='), "\\\\nMatching Variables to Equations (for closure analysis)\\\\n",
               std::string(54, '=')));
  blank();
  put("Only variables and equations in the condensed system are");
  put("compared -- not those substituted, backsolved or omitted.");
  if (vqcomp::numcp > 0) {
    put("Some variables and equations generated automatically as");
    put("part of complementarities are also not listed below.");
  }
  blank();
  const std::string h1 = cat_text(" ", fit("Linear Variable", w), sizehead, "  ", fit("Equation", w), sizehead);
  const std::string h2 = cat_text(" ", fit("Equation", w), sizehead);
  const std::string h3 = cat_text(" ", fit(std::string(15, '-'), w), dashhead, "  ", fit(std::string(8, '-'), w), dashhead);
  // Direct matching.
  put("======== Direct or 1-to-1 Equation to Variable Matching");
  blank();
  put(h1);
  put(h3);
  // The pass is the outer loop so that all variables are tried by their own names before a linked
  // coefficient name is used. Otherwise a coefficient name could take an equation that belongs by
  // name to a later variable.
  for (int pass = 1; pass <= 2; ++pass)
    for (std::int32_t v = 1; v <= numvc; ++v) {
      if (varmatch[static_cast<std::size_t>(v)] != 0) continue;
      if (pass == 2 && levname[static_cast<std::size_t>(v)] == "?") continue;
      std::string t;
      if (!upper_of(v, pass, t)) return bail();
      for (std::int32_t e = 1; e <= numeq; ++e) {
        if (equmatch[static_cast<std::size_t>(e)] != 0 || enamu[static_cast<std::size_t>(e)] != t) continue;
        // The pair is fixed even if the sizes differ. The difference is marked on the line and
        // counted, and that count later prevents the list from being offered as a closure.
        equmatch[static_cast<std::size_t>(e)] = v;
        varmatch[static_cast<std::size_t>(v)] = e;
        const bool differ = esz(e) != vsize(v);
        if (differ) ++ndiff;
        put(cat_text(row(r1, {fit(vcnam(v), w), vsize(v), std::string("  "), fit(eqnam(e), w), esz(e)}),
                     differ ? " DIFFERENT!" : ""));
        break;
      }
    }
  blank();
  put(cat_text(" So far, found ", decimal_text(ndiff), " size differences."));
  blank();
  // Loose matching.
  put(" ======== Loosely Matching one or more Equations to one Variable");
  blank();
  put(h1);
  put(h3);
  {
    std::vector<float> key;
    // Here the key is the length of the name, so longer names are tried first. For "E_pcapA",
    // compared as "PCAPA", both pcap (one letter more) and pca (two letters more) would fit; pcap
    // comes first and gets it.
    for (std::int32_t v = 1; v <= numvc; ++v) key.push_back(static_cast<float>(trim_right(vcnam(v)).size()));
    const std::vector<std::int32_t> order = decreasing(key);
    for (int pass = 1; pass <= 2; ++pass)
      for (const std::int32_t v : order) {
        if (varmatch[static_cast<std::size_t>(v)] != 0) continue;
        if (pass == 2 && levname[static_cast<std::size_t>(v)] == "?") continue;
        std::string t;
        if (!upper_of(v, pass, t)) return bail();
        const std::string_view tt = trim_right(t);
        std::int32_t matched = 0, sum = 0;
        for (std::int32_t e = 1; e <= numeq; ++e) {
          if (equmatch[static_cast<std::size_t>(e)] != 0) continue;
          const std::string_view en = trim_right(enamu[static_cast<std::size_t>(e)]);
          // An equation fits when its name is the variable's name plus one or two characters:
          // "XFACA" and "XFAC12" both fit xfac. The length tests keep the subtraction from
          // wrapping and leave at least one character to compare.
          const bool one = en.size() > 1 && en.substr(0, en.size() - 1) == tt;
          const bool two = !one && en.size() > 2 && en.substr(0, en.size() - 2) == tt;
          if (!one && !two) continue;
          // Several equations may point to the same variable. varmatch then holds the last of
          // them, which is enough, as later code asks only whether it is still 0.
          equmatch[static_cast<std::size_t>(e)] = v;
          varmatch[static_cast<std::size_t>(v)] = e;
          ++matched;
          sum += esz(e);
          if (matched == 1)
            put(row(r1, {fit(vcnam(v), w), vsize(v), std::string("  "), fit(eqnam(e), w), esz(e)}));
          else
            put(row(r2, {fit("", w), std::string(static_cast<std::size_t>(sw), ' '), std::string("  "),
                         fit(eqnam(e), w), esz(e)}));
        }
        if (matched == 0) continue;
        // The sizes of all equations found are compared with the variable: equations of 6 and 4
        // match a variable of size 10. The line with the totals is written when there is more than
        // one equation or when the sizes differ.
        const bool differ = sum != vsize(v);
        if (differ) ++ndiff;
        if (matched > 1 || differ) {
          put(cat_text(row(r1, {fit("Var size:", w), vsize(v), std::string("  "), fit("Equ total size:", w), sum}),
                       differ ? " DIFFERENT!" : ""));
          blank();
        }
      }
  }
  blank();
  put(cat_text(" Found ", decimal_text(ndiff), " size differences."));
  blank();
  // Unmatched equations.
  put(" ======== Unmatched Equations");
  blank();
  std::int32_t nun = 0;
  for (std::int32_t e = 1; e <= numeq; ++e) {
    // What is still 0 is an equation of the condensed system that neither matching could place;
    // the excluded ones have -1. The heading is written with the first of them, so an empty list
    // has none.
    if (equmatch[static_cast<std::size_t>(e)] != 0) continue;
    if (nun++ == 0) {
      put(h2);
      // The dashes for the variable columns have the same widths as this shorter heading, so
      // cutting them to its length lines them up.
      put(h3.substr(0, std::min(h3.size(), h2.size())));
    }
    put(cat_text(" ", fit(eqnam(e), w), right(decimal_text(esz(e)), static_cast<std::size_t>(sw))));
  }
  blank();
  put(cat_text(" Found ", decimal_text(nun), " unmatched equations."));
  blank();
  // Unmatched variables.
  put("======== Unmatched Variables: maybe exogenous");
  blank();
  // The list is offered as a closure when no equation is left over and no sizes differ; a single
  // difference in either matching is enough to rule it out.
  const bool closure = nun == 0 && ndiff == 0;
  if (closure) {
    put("ALL equations were matched by name and size to variables.");
    put("Hence, the list below of unmatched variables may serve as");
    put("a valid closure of the model. It is formatted so that you");
    put("can paste it straight into your CMF file.");
    blank();
    put("  Exogenous    ! Automatic closure generated at runtime");
    put(cat_text(fit("! Variable", w), " ", sizehead, "      Description"));
  } else {
    if (nun > 0) put(cat_text(" ", decimal_text(nun), " equations were NOT matched to variables."));
    if (ndiff > 0) put(cat_text(" ", decimal_text(ndiff), " equations did NOT have matching size."));
    put("Hence, the list below of unmatched variables will NOT be");
    put("a valid closure of the model.");
  }
  {
    // left and key grow together: a position in key is also the place of the variable number in
    // left. The sorted positions must go through left below.
    std::vector<std::int32_t> left;
    std::vector<float> key;
    for (std::int32_t v = 1; v <= numvc; ++v) {
      if (varmatch[static_cast<std::size_t>(v)] != 0) continue;
      std::string u;
      if (!mkupper(vcnam(v), u, 4, errmes)) return bail();
      const auto c = [&](std::size_t i) { return static_cast<float>(static_cast<unsigned char>(u[i])); };
      left.push_back(v);
      // Packs four upper-case characters into one number, so that sorting by number sorts by the
      // start of the name. For "PCAP" (codes 80, 67, 65, 80) it is (80 * 128 + 67) * 128 + 65 + 80
      // / 128 = 1319361.625. Names alike in their first four characters get the same key, so their
      // order is left to the sort.
      key.push_back((c(0) * 128.0F + c(1)) * 128.0F + c(2) + c(3) / 128.0F);
    }
    for (const std::int32_t k : increasing(key)) {
      const std::int32_t v = left[static_cast<std::size_t>(k - 1)];
      const std::string_view label = jqxqcom1::vclb(v).view();
      // Blanks in front of the label are dropped. A label of blanks alone gives npos, which must
      // not reach substr, so an empty description is used instead.
      const std::size_t first = label.find_first_not_of(' ');
      const std::string desc = fit(first == std::string_view::npos ? std::string_view() : label.substr(first), 80);
      // The size and the description stand after "!", which makes them a comment when the list is
      // pasted into a CMF file.
      put(row(r3, {fit(vcnam(v), w - 1), std::string("! "), vsize(v), cat_text(" ", desc)}));
    }
  }
  // Ends the exogenous statement begun above the list and makes the remaining variables
  // endogenous. Without these lines the pasted text would not be a complete closure.
  if (closure) {
    put(" ;");
    put("Rest endogenous; ! end of automatic closure");
  }
  // Last look at the flag, for the lines of the matching section; after a failed write the file is
  // not reported as a finished result.
  if (!good) return bail();
  kqiefn(0, unit, "Condensation Information file is", errmes);
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}
