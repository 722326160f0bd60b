// Element names in statements and lists of sets and elements.
#include "runtime/extra/quantifier_sets.hpp"

#include <array>
#include <string>

#include "base/core/run_end.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_names.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace {

// Turns set and element names in extra statements into numbers in the jqxqcom1 tables. jqscen
// resolves one element name: in a set with fixed elements it scans the stored names, and for a
// run-time set it finds or makes a one-element set and links it as a subset, which
// extra_subset_test can then follow on later calls. jqsgsea reads a whole parenthesised list with
// a small state machine over jqsnt2 tokens and looks set names up without changing the tables.
// Both report bad input through the shared reader errors and return, whereas stop ends the run for
// states the tables should not hold.
[[noreturn]] void stop(std::string_view rname, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), termination::prog_err_id);
  throw RunEnd{4};
}

bool same_name(std::string_view a, std::string_view b) {
  bool answer = false;
  ErrorText e;
  icceq2(a, b, answer, e);
  return answer;
}

// Element positions count from 1 across all sets, whether the names are on the unit or in memory.
// In memory, a position outside 1 to setelt.count leaves the result as constructed instead of
// reading beyond the store.
FixedText<12> element_at(std::int32_t pos, TextArrayView setelt, ErrorText& errmes) {
  FixedText<12> e;
  if (jqunits::eltun != 0)
    jqgtrc(jqunits::eltun, pos, text_out(e), errmes);
  else if (pos >= 1 && pos <= setelt.count)
    e = setelt(pos);
  return e;
}

// Set S has fixed elements, size 1, and its element is NAME.
bool one_element_set_of(std::int32_t s, std::string_view name, TextArrayView setelt, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (stelst(s) != "f" || stszub(s) != 1) return false;
  return same_name(element_at(stadd(s), setelt, errmes).view(), name);
}

// The name of a new one-element set: "S@" and the element, or the first free variant with the
// decimal digits of k in place of its last characters.
std::string one_element_set_name(std::string_view element, std::int32_t s, ErrorText& errmes) {
  using namespace jqxqcom1;
  // "S@" takes two of the 12 characters, so at most ten characters of the element survive and long
  // elements can share a base name.
  const std::string base = std::string(FixedText<12>(cat_text("S@", element)).trimmed());
  auto taken = [&](std::string_view name) {
    // Only sets below s are compared: the caller has already counted s in numst but has not named
    // it yet.
    for (std::int32_t t = 1; t < s; ++t)
      if (same_name(stnam(t).trimmed(), name)) return true;
    return false;
  };
  if (!taken(base)) return base;
  for (std::int32_t k = 1; k <= 99999; ++k) {
    const std::string digits = std::to_string(k);
    // The digits overwrite the tail so the name never outgrows 12 characters, and "S@" is kept.
    // With base "S@abcdefghij", k = 1 gives "S@abcdefghi1" and k = 10 gives "S@abcdefgh10"; the
    // short base "S@a" gives "S@1".
    const std::size_t keep = base.size() > digits.size() + 2 ? base.size() - digits.size() : 2;
    const std::string name = base.substr(0, keep) + digits;
    if (!taken(name)) return name;
  }
  kq_output::kq_to_out('t', 0, " Too many elements of run-time sets used in MORVA Input file");
  stop("JQSCEN", "E - Element set names exhausted", errmes);
}

}  // namespace

bool extra_subset_test(std::int32_t small, std::int32_t big, bool ignorepostsimss, std::string_view dname,
                       ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr std::int32_t room = 200;
  std::array<std::int32_t, room> stack{};
  bool answer = false;
  std::int32_t level = 0;
  const FArray<std::int32_t, 1>& lt = ssltsn;
  const FArray<std::int32_t, 1>& bg = ssbgsn;
  // The work array is viewed with bounds 1 to 200 to match room, and the search starts at level 0
  // with nothing stacked.
  jqsmis(small, big, ignorepostsimss, mmnss, numss, lt.view(), bg.view(), answer, level, room, dname, 0,
         FArrayView<std::int32_t, 1>(stack.data(), {FBounds{1, room}}), errmes);
  return answer;
}

void jqscen(std::string_view eltnam, std::int32_t exsetn, std::int32_t& eltno, std::int32_t& elstno,
            std::string_view currentpostsim, std::int32_t sttok, std::int32_t mmstel, TextArrayView setelt,
            std::int32_t& tpstel, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("JQSCEN");
  eltno = 0;
  elstno = 0;
  // At least one character is asked for, so a name of blanks still reaches kqchname as a blank.
  const std::string_view name = eltnam.substr(0, std::max<std::size_t>(len_trim(eltnam), 1));
  bool isok = true;
  FixedText<255> why;
  kqchname("Set element", name, true, isok, text_out(why), errmes);
  if (!isok) {
    syntax_error(sttok, cat_text(" ", why.trimmed()), sc, errmes);
    return;
  }
  const std::string_view setname = stnam(exsetn).trimmed();
  const char status = stelst(exsetn)(1);
  if (status == 'f') {
    for (std::int32_t k = 1; k <= stszub(exsetn); ++k) {
      // stadd is the position of the set's first element, hence the - 1: with stadd = 41, element
      // 3 is read from position 43.
      if (same_name(element_at(stadd(exsetn) + k - 1, setelt, errmes).view(), name)) {
        eltno = k;
        elstno = exsetn;
        return;
      }
    }
    semantic_error(sttok, cat_text(" Expected an element of the set '", setname, "'."), sc, errmes);
    return;
  }
  if (status == 'i') {
    semantic_error(sttok, " Intertemporal elements of intertemporal sets are not\\\\n  allowed as arguments.", sc,
                   errmes);
    base_hooks::manreftt("kqd2.4.2.4", "[See Section 4.2.4 of KQD-2.]", errmes);
    return;
  }
  if (status == 'u') {
    semantic_error(sttok, cat_text(" No elements of the set '", setname, "' have been declared."), sc, errmes);
    return;
  }
  if (std::string_view("=EFRpr").find(status) == std::string_view::npos) {
    kq_output::kq_to_out('t', 0, "EXSETN=", std::to_string(exsetn), ", stnam(exsetn)=\"", stnam(exsetn).view(),
                         "\"");
    kq_output::kq_to_out('t', 0, "\\\\n %% STELST(EXSETN)=", stelst(exsetn).view());
    stop("JQSCEN", "E-Unexpected STELST", errmes);
  }
  // Outside a post-simulation part, sets flagged "y" must not be picked up, and the same flag
  // makes the subset test skip post-simulation relations. A one-element set made under "y" is
  // therefore passed over by a later statement under "n".
  const bool outside = currentpostsim == "n";
  auto usable = [&](std::int32_t s) { return !(outside && stpostsim(s) == "y"); };
  // A one-element set already declared a subset of the run-time set.
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (!usable(s) || !one_element_set_of(s, name, setelt, errmes)) continue;
    if (extra_subset_test(s, exsetn, outside, "MSSDEC declared locally in JQSCEN", errmes)) {
      eltno = 1;
      elstno = s;
      return;
    }
  }
  // No linked set was found, but the element may already have its own set through another run-time
  // set. That set is reused and only the new relation is added below.
  std::int32_t s = 0;
  for (std::int32_t t = 1; t <= numst && s == 0; ++t)
    if (usable(t) && one_element_set_of(t, name, setelt, errmes)) s = t;
  if (s == 0) {
    // Room is checked in each table before any counter moves. mmstel limits only the in-memory
    // store, so it is not tested when the names go to the unit.
    incpar(numst + 1, mmnst, "MMNST", errmes);
    incpar(numig + 1, mmnig, "MMNIG", errmes);
    if (jqunits::eltun == 0) incpar(tpstel + 1, mmstel, "MMSTEL", errmes);
    const FixedText<12> element = name;
    if (jqunits::eltun != 0) {
      jqptrc(jqunits::eltun, tpstel + 1, cat_text(element.view(), FixedText<40>().view()), errmes);
    } else {
      // The caller's element store, written in place.
      char* at = const_cast<char*>(setelt.data) + static_cast<std::size_t>(tpstel) * setelt.len;
      const std::string padded = cat_text(element.view(), std::string(setelt.len, ' ')).substr(0, setelt.len);
      std::copy(padded.begin(), padded.end(), at);
    }
    // The counters move only after the element is stored. From here tpstel is the new element's
    // own position, which stadd records below.
    ++tpstel;
    ++numst;
    ++numig;
    s = numst;
    stnam(s) = one_element_set_name(element.trimmed(), s, errmes);
    stelst(s) = "f";
    stszub(s) = 1;
    sttp(s) = sttp(exsetn);
    stadd(s) = tpstel;
    stelfn(s) = 0;
    stelhd(s) = "";
    stiscn(s) = -1;
    stiecn(s) = -1;
    stisin(s) = 0;
    stiein(s) = 0;
    stistm(s) = "";
    stpostsim(s) = currentpostsim;
    stszcn(s) = 0;
    stszst(s) = "f";
    stlb(s) = cat_text("Set with one element ", element.trimmed(), ", a subset of ", stnam(exsetn).view());
    igtp(numig) = "st";
    igtbn(numig) = s;
  }
  // Reached for a new and for a reused set alike. numig is checked again because a new set has
  // already taken one entry, and the set's "st" entry thus precedes the "ss" entry of its
  // relation.
  incpar(numss + 1, mmnss, "MMNSS", errmes);
  incpar(numig + 1, mmnig, "MMNIG", errmes);
  ++numss;
  ++numig;
  ssltsn(numss) = s;
  ssbgsn(numss) = exsetn;
  sstp(numss) = "e";
  ssenfn(numss) = 0;
  ssenhd(numss) = "";
  sspostsim(numss) = currentpostsim;
  igtp(numig) = "ss";
  igtbn(numig) = numss;
  // The set holds a single element, so its number within elstno is 1, whatever place the element
  // has in exsetn.
  eltno = 1;
  elstno = s;
}

void jqsgsea(bool allowelements, std::int32_t& sttok, SetElementList& list, bool& syer, bool& eof,
             const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("JQSGSEA");
  syer = false;
  eof = false;
  list.numargfound = 0;
  // Every slot is cleared first, so results of an earlier list cannot show through beyond
  // numargfound.
  for (std::int32_t k = 1; k <= list.dimarrays; ++k) {
    list.argsetnumbers(k) = -100;
    list.argelementnames(k) = "";
  }
  constexpr std::string_view open_msg = " Expecting \"(\" as start of list of sets and elements.";
  constexpr std::string_view entry_msg = " Expecting set or element name.";
  constexpr std::string_view next_msg = " Expecting \",\" or \")\".";
  // '=' waits for "(", '>' for an entry and '?' for "," or ")". Since ")" is accepted only in '?',
  // both "()" and a list ending in ",)" are refused.
  char state = '=';
  Token tk;
  auto refuse = [&](std::string_view message) {
    syer = true;
    syntax_error(tk.sttok, message, sc, errmes);
  };
  // Room for one more entry, else the semantic error of a full list.
  auto room = [&]() {
    if (list.numargfound < list.dimarrays) return true;
    semantic_error(tk.sttok, cat_text("At most ", std::to_string(list.dimarrays), " arguments are allowed here."),
                   sc, errmes);
    return false;
  };
  while (true) {
    jqsnt2(true, tk, sc, errmes);
    sttok = tk.sttok;
    if (tk.type == 'e') return;
    if (tk.type == 'f') {
      eof = true;
      refuse(state == '=' ? open_msg : state == '>' ? entry_msg : next_msg);
      return;
    }
    if (state == '=') {
      if (!tk.is_op("(")) return refuse(open_msg);
      state = '>';
    } else if (state == '>') {
      if (tk.type == 'n') {
        // Without semantic checks a set name is accepted for its syntax only: nothing is looked up
        // or stored, so numargfound does not count it. An unknown name is not stored either, but
        // reading goes on to the next separator.
        if (jqpflags::semchk) {
          bool found = false;
          std::int32_t pos = 0;
          gicfd(tk.text(), mmnst, stnam, 1, numst, found, pos, errmes);
          if (!found) {
            semantic_error(tk.sttok, "Unknown set name.", sc, errmes);
          } else {
            if (!room()) return;
            ++list.numargfound;
            list.argsetnumbers(list.numargfound) = pos;
          }
        }
      } else if (tk.type == 'q' && allowelements) {
        if (!room()) return;
        ++list.numargfound;
        // Set number 0 marks an element. If IND is set 3, the list (IND, "food") gives set numbers
        // 3 and 0, names blank and food, and numargfound = 2.
        list.argsetnumbers(list.numargfound) = 0;
        list.argelementnames(list.numargfound) = tk.text();
      } else {
        return refuse(entry_msg);
      }
      state = '?';
    } else {
      if (tk.is_op(")")) return;
      if (!tk.is_op(",")) return refuse(next_msg);
      state = '>';
    }
  }
}
