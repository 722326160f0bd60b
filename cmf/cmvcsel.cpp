// Variable and component selection for closure, shock and subtotal statements.
#include "cmf/cmvcsel.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_fields.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmcomps.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"

namespace {

// The text goes into errmes first because error_stop is handed a view of errmes, not text itself.
// Callers that must not go on return straight after it, so their control flow does not rely on
// error_stop ending the run.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

// Head of the chain of live indexes, linked through outer_. Lookups consult this one index only;
// the outer ones become reachable again as inner ones are destroyed.
IndexedVariableNames* innermost = nullptr;

// The text as icceq2 compares it: without trailing blanks (a blank text as one blank), letters in
// lower case; its length and hash.
char key_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// "abc  " gives 3, "   " gives 1 and an empty text gives 0, so a blank name and an empty name are
// different keys.
std::size_t key_length(std::string_view s) {
  const std::size_t n = len_trim(s);
  return n == 0 && !s.empty() ? 1 : n;
}
// Letters pass through key_char here exactly as in same_key. The two must fold alike, otherwise
// names that compare equal would start probing at different slots and be missed.
std::uint64_t key_hash(std::string_view key) {
  std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a, then a final mix for the high bits
  for (const char c : key) h = (h ^ static_cast<unsigned char>(key_char(c))) * 0x100000001b3u;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  return h;
}
// Expects both texts already cut to key_length; trailing blanks left on one side would make the
// sizes differ and the names unequal.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (key_char(a[i]) != key_char(b[i])) return false;
  return true;
}
// The slot where the probes for hash h begin among n slots.
std::size_t first_slot(std::uint64_t h, std::size_t n) {
  // Scales h from the 64-bit range down to 0..n-1 without a division: with n = 8, h = 2^63 gives
  // slot 4. The high bits of h decide the slot, which is why key_hash mixes into them.
  return static_cast<std::size_t>((static_cast<unsigned __int128>(h) * n) >> 64);
}

// The first of names(1..n) equal to name (case and trailing blanks ignored), 0 when none.
std::int32_t find_name(std::string_view name, std::int32_t n, TextArrayView names, ErrorText& errmes) {
  // An indexed answer is final even when it is 0, meaning the list is indexed and has no such
  // name. Only an empty optional, for a list that is not indexed, leads to the linear search
  // below.
  if (const std::optional<std::int32_t> v = IndexedVariableNames::find(name, n, names)) return *v;
  for (std::int32_t v = 1; v <= n; ++v) {
    bool same = false;
    icceq2(name, names(v), same, errmes);
    if (same) return v;
  }
  return 0;
}

// Lets an empty status text count as a blank, since front() must not be called on an empty view.
char first_or_blank(std::string_view s) { return s.empty() ? ' ' : s.front(); }

}  // namespace

// Builds the tables over views of the caller's lists, so the names must stay alive and unchanged
// while the index exists. The levels table is left unfilled when there is no such list. The index
// is put at the head of the chain only once both tables are ready.
IndexedVariableNames::IndexedVariableNames(std::int32_t nvar, TextArrayView vnam, TextArrayView cvclvn)
    : outer_(innermost) {
  fill(names_, nvar, vnam);
  if (cvclvn.data != nullptr) fill(levels_, nvar, cvclvn);
  innermost = this;
}

// Puts the previous index back, which is right only when indexes are destroyed in the reverse
// order of their construction, as nested local objects are.
IndexedVariableNames::~IndexedVariableNames() { innermost = outer_; }

void IndexedVariableNames::fill(Table& t, std::int32_t n, TextArrayView names) {
  t.names = names;
  // A negative n becomes 0 and an n beyond the list is cut to its count. With a cut n, find no
  // longer matches the caller's n and the search falls back to the linear one.
  t.n = std::max<std::int32_t>(0, std::min<std::int64_t>(n, names.count));
  t.slots.assign(slots_per_name * static_cast<std::size_t>(t.n), Slot{});
  for (std::int32_t v = 1; v <= t.n; ++v) {
    std::uint32_t tag = 0;
    Slot& s = t.slots[slot_of(t, names(v), tag)];
    if (s.v == 0) s = Slot{tag, v};  // the first of equal names stays
  }
}

// Returns the slot that holds name or, if it is absent, the free slot where it belongs, so fill
// and find share one probe. The table needs at least one free slot, or a search for an absent name
// would never end. The tag, the low 32 bits of the hash, spares most text comparisons; equal tags
// are still confirmed by same_key.
std::size_t IndexedVariableNames::slot_of(const Table& t, std::string_view name, std::uint32_t& tag) {
  const std::string_view key = name.substr(0, key_length(name));
  const std::uint64_t h = key_hash(key);
  tag = static_cast<std::uint32_t>(h);
  for (std::size_t i = first_slot(h, t.slots.size());; i = i + 1 == t.slots.size() ? 0 : i + 1) {
    const Slot& s = t.slots[i];
    if (s.v == 0 || (s.tag == tag && same_key(t.names(s.v).substr(0, key_length(t.names(s.v))), key))) return i;
  }
}

std::optional<std::int32_t> IndexedVariableNames::find(std::string_view name, std::int32_t n, TextArrayView names) {
  if (innermost == nullptr) return std::nullopt;
  for (const Table* t : {&innermost->names_, &innermost->levels_}) {
    // A table is recognised by the address, text length and size of its list, not by its contents.
    // The same names stored elsewhere, or a different n, count as not indexed.
    if (t->names.data == nullptr || t->names.data != names.data || t->names.len != names.len || t->n != n) continue;
    // Must come before the probe, because slot_of reads a slot at once and an empty table has
    // none.
    if (t->slots.empty()) return 0;
    std::uint32_t tag = 0;
    return t->slots[slot_of(*t, name, tag)].v;
  }
  return std::nullopt;
}

// The index returned is valid for both lists, which run in parallel over nvar. A match in vnam
// wins over one in cvclvn, and cvclvn is searched only when levok is true.
std::int32_t named_variable(std::string_view name, std::int32_t nvar, TextArrayView vnam, bool levok,
                            TextArrayView cvclvn, ErrorText& errmes) {
  const std::int32_t v = find_name(name, nvar, vnam, errmes);
  return v == 0 && levok ? find_name(name, nvar, cvclvn, errmes) : v;
}

// Reads a variable name at beginp and then the component words that follow it. which ends as 'a'
// when no component word follows, with ncmp 0, and as 's' when comps holds a list of ncmp numbers.
// On success nextp is left at the first word that is not part of the selection, so the caller can
// go on from there.
void cmgvcl(std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, std::span<char> vnam, char& which,
            std::int32_t nvar, TextArrayView var, I4View vectle, bool levok, TextArrayView cvclvn,
            std::int32_t mmcomp, std::string_view dname, I4Out comps, std::int32_t& ncmp, bool& isinc,
            std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMGVCL");
  which = 'a';
  ncmp = 0;
  cmgnwc(vnam, cmdnum, beginp, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  const std::string_view name = trim_right(std::string_view(vnam.data(), vnam.size()));
  const std::int32_t v = named_variable(name, nvar, var, levok, cvclvn, errmes);
  if (v == 0) {
    // The absolute value is taken because entries of cmst can be negative; the position is counted
    // from the statement's start.
    cmsep("sm", mmcm, cmdnum, cmst, cmen, mmcmch, std::abs(cmst(cmdnum)) + beginp, cmch, errmes);
    kq_output::kq_to_out('t', 0, " ", "'", name,
                         levok ? "' is not one of the variables (linear or levels)." : "' is not one of the variables.");
    stop_with("CMGVCL", "E-Unknown variable", termination::user_err_id, errmes);
    return;
  }
  // A word that reads as a number but is no component number (a sign, an exponent, more digits
  // than an integer holds) is refused where it stands: it is not the next item.
  const auto refuse_number = [&](std::int32_t word_start, std::string_view token) {
    // The size test comes first, so a token of one character such as "-" can be asked about its
    // second. "3e0" and "-3" read as numbers here, while "-" and "x3" do not.
    const auto digit_at = [&](std::size_t k) { return token.size() > k && token[k] >= '0' && token[k] <= '9'; };
    const bool signed_digit = !token.empty() && (token[0] == '-' || token[0] == '+') && digit_at(1);
    if (!digit_at(0) && !signed_digit) return false;
    cmsep("sm", mmcm, cmdnum, cmst, cmen, mmcmch, std::abs(cmst(cmdnum)) + word_start, cmch, errmes);
    kq_output::kq_to_out('t', 0, " Component numbers of '", name, "' are whole numbers from 1 to ",
                         decimal_text(vectle(v)), ", not '", token, "'.");
    stop_with("CMGVCL", "E- can not find components.", termination::user_err_id, errmes);
    return true;
  };
  bool first = true;
  for (;;) {
    // Saved before cmgnwc moves nextp, both to point at the word in a message and to give the word
    // back when it belongs to what follows.
    const std::int32_t word_start = nextp;
    FixedText<256> word;
    cmgnwc(text_out(word), cmdnum, nextp, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    // True only until the first component word is accepted. A first word such as "xac" is given
    // back and the whole variable is chosen; "-3" is refused instead of being taken for the next
    // item.
    if (which == 'a') {
      bool digit = false;
      kqisdg(word(1), digit, errmes);
      if (!digit) {
        if (refuse_number(word_start, word.trimmed())) return;
        nextp = word_start;
        return;
      }
      which = 's';
    }
    // A number inside the word's ranges and lists ("1-99999999999", "2,3e0") is named as well.
    for (std::string_view rest = word.trimmed(); !rest.empty();) {
      std::size_t end = 0;  // the next "-", "," or ";" (a search of the three a character costs a call each)
      while (end < rest.size() && rest[end] != '-' && rest[end] != ',' && rest[end] != ';') ++end;
      bool isint = false;
      std::int32_t value = 0;
      // For "2,3e0" the pieces are "2", which converts, and "3e0", which does not and is refused.
      // An empty piece between two separators is passed over, and its handling is left to clcmp2.
      if (end > 0) kqctip(rest.substr(0, end), isint, value, errmes);
      if (end > 0 && !isint && refuse_number(word_start, rest.substr(0, end))) return;
      // The last piece has no separator after it, so end + 1 would pass the end of the text; the
      // minimum keeps remove_prefix within bounds.
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    bool ok = false;
    bool fndend = false;
    std::int32_t endpos = 0;
    // The first word is passed with "s" and later ones with "c", while comps and ncmp carry the
    // list from word to word.
    clcmp2(first ? "s" : "c", word.view(), true, name, vectle(v), mmcomp, dname, comps, 0, 0, ncmp, ok, isinc,
           fndend, endpos, true, false, false, errmes);
    first = false;
    if (!ok) {
      stop_with("CMGVCL", "E- can not find components.", termination::user_err_id, errmes);
      return;
    }
    if (fndend) {
      const std::string_view w = word.trimmed();
      // endpos counts from 1. A value below 1 means nothing is left over in the word, so the
      // number test is skipped.
      const std::size_t at = endpos >= 1 ? static_cast<std::size_t>(endpos - 1) : w.size();
      if (at < w.size() && refuse_number(word_start, w.substr(at))) return;
      nextp = word_start;
      return;
    }
  }
}

// Works in two phases. The request is checked in full before a status is touched, so refused input
// leaves subset and sscomp as they were. Then each chosen component gets a temporary mark, which
// the listing turns into its final status. doneok becomes true only at the very end.
void cai1v2(std::int32_t nvar, I4View ncomp, TextArrayView vnam, I4View colbf, std::string_view bsdesc,
            std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset, FlagsIn bigset, std::int32_t dsset,
            std::int32_t sksset, FlagsOut subset, std::string_view vname, char which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t, std::int32_t skcomp, std::int32_t number,
            I4View comps, bool chkbig, std::string_view bigval, I4View bgcomp, I4Out sscomp, std::int32_t llinew,
            std::int32_t& nadd, std::int32_t& notnew, bool levok, TextArrayView cvclvn, I4View vcnind,
            std::int32_t dvcstn, I4View vcstn, bool knowseteltinfo, std::int32_t mmnst, TextArrayView stelst,
            I4View ssz, I4View elad, std::int32_t mmel, TextArrayView stel, bool knowcmdpos, std::int32_t cmdnum,
            std::int32_t cmdpos, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CAI1V2");
  if (which != 'a' && which != 's') return stop_with("CAI1V2", "E-Unexpected WHICH", termination::prog_err_id, errmes);
  // The listing below is built in an 80-character line, so a longer line length cannot be
  // honoured.
  if (llinew > 80) return stop_with("CAI1V2", "E-LINE not long enough", termination::prog_err_id, errmes);
  if (len_trim(ssdesc) > 80) return stop_with("CAI1V2", "E-SSDSC2 not long enough", termination::prog_err_id, errmes);
  doneok = false;
  notnew = 0;
  nadd = 0;
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);

  const char nv = first_or_blank(newval);
  const char tv = first_or_blank(tmpval);
  const char bv = first_or_blank(bigval);
  const char kind = nv == 'a' ? 'A' : 'T';
  const std::string_view desc = trim_right(ssdesc);
  // In this mode the old status of each component matters and two temporary marks are used, tv and
  // '+'. Otherwise every chosen component simply passes from tv to nv.
  const bool atmode = desc == "shocked" && tv == '?' && (nv == 'a' || nv == 't');
  const std::string ssdsc2 = atmode ? cat_text("\"", nv == 'a' ? "ashocked" : "tshocked", "\"") : std::string(desc);
  const std::string_view bdesc = trim_right(bsdesc);

  const std::string_view uname = trim_right(vname);
  const std::int32_t v = named_variable(uname, nvar, vnam, levok, cvclvn, errmes);
  // Messages use the spelling in vnam, even when the user typed other letter case or a name found
  // in cvclvn.
  const std::string_view nm = v > 0 ? trim_right(vnam(v)) : uname;
  auto no_change = [&] { kq_output::kq_to_out('t', 0, " (No change made to components of '", nm, "'.)"); };
  auto bad_input = [&] { termination::error_stop("CAI1V2", errmes.view(), termination::inp_non_recov_err_id); };
  if (v == 0) {
    kq_output::kq_to_out('t', 0, " ", "'", uname, "' is not one of the variables.");
    return bad_input();
  }
  // Set only once the name is known; an unknown name leaves the caller's vnum unchanged.
  vnum = v;
  const std::int32_t nc = ncomp(v);
  // Every component of v must lie inside both status arrays.
  if (chkbig) incpar(skbset + colbf(v) + nc, dbset, "DBSET", errmes);
  incpar(sksset + colbf(v) + nc, dsset, "DSSET", errmes);
  auto point = [&] {
    // Shows the place in the statement only when input comes from a Command file and the caller
    // knows the position.
    if (iscmdf && knowcmdpos) cmsep("sm", cmdnum, std::abs(kqcm::cmst(cmdnum)) + cmdpos, errmes);
  };
  auto big_ok = [&](std::int32_t c) { return !chkbig || bigset(skbset + colbf(v) + c) == bv; };

  if (chkbig && bgcomp(v) == 0) {
    // Choosing all components when none qualify is accepted in these cases. The run then goes on
    // with count 0 and ends in the "Zero components" message.
    const bool nothing_allowed = desc == "summed over" || (desc == "shocked" && sh0x.sh0xok);
    if ((which == 's' && number >= 1) || (which == 'a' && nc > 0 && !nothing_allowed)) {
      point();
      kq_output::kq_to_out('t', 0, "\\\\n No components of '", nm, "' are ", bdesc, ".");
      kq_output::kq_to_out('t', 0, " Hence none can be chosen to be ", desc, ".");
      no_change();
      return bad_input();
    }
  }
  if (which == 's') {
    if (number > nc) {
      point();
      kq_output::kq_to_out('t', 0, "\\\\n The number of components nominated (", decimal_text(number),
                           ") is out of range.");
      kq_output::kq_to_out('t', 0, " Variable '", nm, "' only has ", decimal_text(nc), " components.");
      no_change();
      return bad_input();
    }
    for (std::int32_t i = 1; i <= number; ++i) {
      const std::int32_t c = comps(skcomp + i);
      // The range test must precede big_ok, which uses c as an index into bigset.
      if (c < 1 || c > nc) {
        point();
        kq_output::kq_to_out('t', 0, "\\\\n Component number ", decimal_text(c), " chosen is out of range.");
        no_change();
        return bad_input();
      }
      // An explicitly named component that does not qualify is an error, whereas choosing all
      // components passes over such ones silently in the marking loop.
      if (big_ok(c)) continue;
      point();
      if (knowseteltinfo) {
        FixedText<512> text;
        std::int32_t ltext = 0;
        kqcta2(v, c, nvar, nvar, vnam, vcnind, dvcstn, vcstn, mmnst, stelst, ssz, elad, mmel, stel, ",", true,
               text_out(text), ltext, errmes);
        kq_output::kq_to_out('t', 0, "\\\\n ", text.trimmed(), " [this is component number ", decimal_text(c),
                             "] is not\\\\b ", bdesc);
      } else {
        kq_output::kq_to_out('t', 0, "\\\\n Component number ", decimal_text(c), " of variable '", nm,
                             "' is not\\\\b ", bdesc);
      }
      kq_output::kq_to_out('t', 0, "  and so it cannot be chosen to be ", desc, ".");
      no_change();
      return bad_input();
    }
  }

  // Mark the chosen components, kept in increasing order for the listing.
  std::int32_t count = 0;
  std::int32_t newly = 0;
  const std::int32_t candidates = which == 'a' ? nc : number;
  std::vector<std::int32_t> marked;
  marked.reserve(static_cast<std::size_t>(std::max(candidates, 0)));
  const FlagsOut flags = subset;  // a local view: the flags' writes leave its bounds in registers
  // Component c of the variable sits at base + c: with sksset 0 and colbf(v) 10, component 3 is
  // element 13.
  const std::int32_t base = sksset + colbf(v);
  for (std::int32_t i = 1; i <= candidates; ++i) {
    const std::int32_t c = which == 'a' ? i : comps(skcomp + i);
    if (!big_ok(c)) continue;
    marked.push_back(c);
    char& flag = flags(base + c);
    // Copied before the mark overwrites it, since the counts and the choice of mark depend on the
    // old status.
    const char old = flag;
    if (old == nv) ++notnew;
    if (atmode) {
      // Asking for 't' where 'a' already stands counts as not new, as if the status were already
      // the one wanted.
      if (nv == 't' && old == 'a') {
        ++notnew;
        flag = '+';
      } else if (old == 'n') {
        ++newly;
        flag = tv;
      } else if (old == 'a' || old == 't' || old == 'y') {
        flag = '+';
      } else {
        // A component listed twice also ends here in this mode: at the second visit its status is
        // already tv or '+', neither of which is an accepted old status.
        return stop_with("CAI1V2", "E-Unexpected SUBSET case 0", termination::prog_err_id, errmes);
      }
    } else {
      flag = tv;
    }
    ++count;
  }
  // In atmode only former 'n' components raise the total. With nv 'a' and old statuses 'n' and
  // 't', count is 2 and notnew 0, so nadd becomes 2, but sscomp grows by 1 because the 't' one had
  // a status before.
  sscomp(v) += atmode ? newly : count - notnew;
  if (which == 'a' && chkbig && count != bgcomp(v))
    return stop_with("CAI1V2", "E-BGCOMP,BIGSET,BIGVAL problem", termination::prog_err_id, errmes);

  // The final status of a marked component.
  auto settle = [&](char& flag) {
    if (!atmode) {
      flag = nv;
    } else if (flag == tv) {
      flag = 'N';
    } else if (flag == '+') {
      flag = kind;
    } else {
      stop_with("CAI1V2", "E-Unexpected SUBSET case 1", termination::prog_err_id, errmes);
    }
  };
  // A variable with no components also comes here when all are chosen, since 0 equals 0; the
  // message is written and the loop does nothing.
  if (count == nc) {
    kq_output::kq_to_out('t', 0, " (All components of '", nm, "' chosen to be\\\\b ", ssdsc2, ".)");
    for (std::int32_t k = 1; k <= nc; ++k) settle(flags(base + k));
  } else {
    FixedText<80> line;
    bool islast = false;
    std::int32_t last = 0;
    std::int32_t rngst = 0;
    std::int32_t curend = 0;
    std::int32_t listed = 0;
    if (!std::is_sorted(marked.begin(), marked.end())) std::sort(marked.begin(), marked.end());
    // unique removes only neighbouring repeats, so it depends on the sort above.
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    for (const std::int32_t k : marked) {
      char& flag = flags(base + k);
      if (!(flag == tv || (atmode && flag == '+'))) continue;
      if (listed == 0)
        kq_output::kq_to_out('t', 0, " (The following components of '", nm, "' have been chosen to be\\\\b ", ssdsc2,
                             " :");
      ++listed;
      // line, last, rngst and curend carry the unfinished listing from call to call, so they are
      // declared outside the loop. The call with false after the loop closes the listing.
      kqlstc(0, llinew, text_out(line), true, k, islast, last, rngst, curend, errmes);
      settle(flag);
    }
    tsteqi(listed, count, "E 1 320", errmes);
    if (count > 0) {
      kqlstc(0, llinew, text_out(line), false, 0, islast, last, rngst, curend, errmes);
    } else {
      kq_output::kq_to_out('t', 0, " (Zero components of '", nm, "' have been chosen to be\\\\b ", ssdsc2, ".)");
    }
  }
  if (notnew > 0)
    kq_output::kq_to_out('t', 0, "\\\\n (", decimal_text(notnew), " of these components were already ", ssdsc2, ".)");
  nadd = count - notnew;
  doneok = true;
}
