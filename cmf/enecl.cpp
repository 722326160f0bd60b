// The closure diagnosis by argument types.
#include "cmf/enecl.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_words.hpp"

namespace {

// Judges a closure by grouping variables and equations that share the same ordered list of
// argument sets and comparing, per group, the equations with the endogenous variables. A first
// pass gives a type index to the variables and to the equations of status 'c', adding types as
// they turn up. Next come the offsets at which partly endogenous or exogenous variables start in
// the component lists. The types are then printed by rising number of arguments, each receiving a
// code, and those coded 'b' are named again in a closing summary.
constexpr std::size_t mmqueq = 30;  // sets of one argument type

template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// Order counts in sets: the lists {1,2} and {2,1} are two types, because they are compared element
// by element.
struct ArgType {
  std::vector<std::int32_t> sets;
  char code = ' ';  // "o" counts match, "?" only in total, "b" they do not
};

std::string names_of(const ClosureModel& m, const ArgType& t) {
  if (t.sets.empty()) return "SCALARS (ie MACROS)";
  std::string s;
  for (std::size_t k = 0; k < t.sets.size(); ++k) {
    if (k > 0) s += "*";
    const std::string_view n = trim_right(m.stnam(t.sets[k]));
    // A blank set name is shown as one blank so that the stars still separate the right number of
    // arguments.
    s += n.empty() ? std::string_view(" ") : n;
  }
  return s;
}

}  // namespace

void enecl(const ClosureModel& m, const ClosureLists& cl, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENECL");
  std::vector<ArgType> types;
  std::vector<std::size_t> vtype(static_cast<std::size_t>(m.nvar) + 1, 0);
  // Equations of another status keep the initial 0, which is also the index of a real type, so the
  // status has to be tested before etype is used.
  std::vector<std::size_t> etype(static_cast<std::size_t>(m.numeq) + 1, 0);
  std::size_t mxnarg = 0;
  // The type of the argument list sets(from+1 .. from+n), added when new; false when too long.
  auto type_of = [&](I4View sets, std::int32_t from, std::int32_t n, std::size_t& k) {
    if (static_cast<std::size_t>(n) > mmqueq) {
      errmes = "E-More than 30 sets in one argument type";
      termination::error_stop("ENECL", errmes.view(), termination::prog_err_id);
      return false;
    }
    std::vector<std::int32_t> s;
    for (std::int32_t i = 1; i <= n; ++i) s.push_back(sets(from + i));
    // k is the caller's slot and the loop variable at once. When no type matches it ends at
    // types.size(), which is exactly the index the new type gets from push_back.
    for (k = 0; k < types.size(); ++k)
      if (types[k].sets == s) return true;
    types.push_back(ArgType{s, ' '});
    mxnarg = std::max(mxnarg, s.size());
    return true;
  };
  for (std::int32_t v = 1, from = 0; v <= m.nvar; from += m.vcnind(v), ++v)
    if (!type_of(m.vcstn, from, m.vcnind(v), vtype[static_cast<std::size_t>(v)])) return;
  // The offset advances over equations of other statuses too, since their arguments also occupy
  // places in eqstn.
  for (std::int32_t e = 1, from = 0; e <= m.numeq; from += m.eqnind(e), ++e)
    if (m.eqstat(e).front() == 'c' && !type_of(m.eqstn, from, m.eqnind(e), etype[static_cast<std::size_t>(e)]))
      return;
  // Where the numbers of each partly endogenous (partly exogenous) variable begin in its list.
  std::vector<std::int32_t> endat(static_cast<std::size_t>(m.nvar) + 1, 0), exat = endat;
  for (std::int32_t v = 1, en = 0, ex = 0; v <= m.nvar; ++v) {
    endat[static_cast<std::size_t>(v)] = en;
    exat[static_cast<std::size_t>(v)] = ex;
    // Only partly endogenous variables have numbers in the list. If the first variable is wholly
    // endogenous, the second has 3 of 5 and the third 2 of 6, their offsets are 0, 0 and 3. The
    // exogenous list works the same way.
    if (cl.endog(v) > 0 && cl.endog(v) < m.ncomp(v)) en += cl.endog(v);
    if (cl.exog(v) > 0 && cl.exog(v) < m.ncomp(v)) ex += cl.exog(v);
  }
  // The variables of type k with at least one component of a kind, with the numbers of the partly so.
  auto block = [&](std::size_t k, std::string_view title, I4View count, I4View list, std::int32_t mmlist,
                   const std::vector<std::int32_t>& at) {
    say(title);
    for (std::int32_t v = 1; v <= m.nvar; ++v) {
      if (vtype[static_cast<std::size_t>(v)] != k || count(v) < 1) continue;
      say(trim_right(m.vcnam(v)));
      // A wholly endogenous or exogenous variable is printed by name alone; its offset must not be
      // used, because it has no entries in the list.
      if (count(v) < m.ncomp(v)) prcmp(0, mmlist, list, count(v), at[static_cast<std::size_t>(v)], 78, errmes);
    }
    say(" ;");
  };
  std::int32_t nsuspect = 0;
  for (std::size_t n = 0; n <= mxnarg; ++n)
    for (std::size_t k = 0; k < types.size(); ++k) {
      ArgType& t = types[k];
      if (t.sets.size() != n) continue;
      // The product starts at 1, so the scalar type, with no sets, has size 1 and its variables
      // count as one component each.
      std::int64_t size = 1;
      for (const std::int32_t s : t.sets) size *= m.ssz(s);
      std::int64_t tneq = 0, nendal = 0, nendsm = 0, tcndsm = 0, nexasm = 0;
      for (std::int32_t e = 1; e <= m.numeq; ++e)
        if (m.eqstat(e).front() == 'c' && etype[static_cast<std::size_t>(e)] == k) ++tneq;
      for (std::int32_t v = 1; v <= m.nvar; ++v) {
        if (vtype[static_cast<std::size_t>(v)] != k) continue;
        if (cl.endog(v) == m.ncomp(v)) ++nendal;
        if (cl.endog(v) > 0 && cl.endog(v) < m.ncomp(v)) {
          ++nendsm;
          tcndsm += cl.endog(v);
        }
        if (cl.exog(v) > 0) ++nexasm;
      }
      std::string desc = names_of(m, t);
      if (n > 0) {
        desc += "  [Size: ";
        for (std::size_t i = 0; i < n; ++i) {
          if (i > 0) desc += 'x';
          desc += decimal_text(m.ssz(t.sets[i]));
        }
        // Two sets of sizes 3 and 4 give "[Size: 3x4=12.]"; for a single set the product would
        // only repeat the size.
        if (n != 1) {
          desc += '=';
          desc += decimal_text(size);
        }
        desc += ".]";
      }
      if (desc.size() > 256) desc.resize(256);
      say("\\\\n! ", trim_right(desc));
      say("!", decimal_text(tneq), " equations");
      say("!", decimal_text(nendal), " variables with ALL components endogenous");
      if (nendsm > 0) {
        say("!", decimal_text(nendsm), " var with SOME endog components.  (Total these endog comps is ",
            decimal_text(tcndsm), ".)");
        // With partly endogenous variables only component totals can be compared. Size 12 and 3
        // equations give 36; 2 whole variables and 12 single components also give 36, code '?'.
        // With 7 single components the total is 31, code 'b'.
        const std::int64_t tcomp = size * tneq, tnend = size * nendal + tcndsm;
        t.code = tcomp == tnend ? '?' : 'b';
        say("!Total equations here is ", decimal_text(tcomp), ". Total endog comps here is ", decimal_text(tnend), ".");
      } else {
        // Without partly endogenous variables both sides have the same size per item, so comparing
        // numbers of equations and variables is enough.
        t.code = tneq == nendal ? 'o' : 'b';
      }
      if (t.code == 'b') {
        ++nsuspect;
        say(" ?? Possible closure problem here ??");
      }
      if (nendal + nendsm > 0) block(k, "Endogenous", read_only(cl.endog), read_only(cl.endlst), cl.mmlist, endat);
      if (nexasm > 0) block(k, "Exogenous", read_only(cl.exog), read_only(cl.exlst), cl.mmlist, exat);
    }
  if (nsuspect == 0) return;
  say("\\\\n There may be a problem with the following ", decimal_text(nsuspect), " argument types:");
  // Repeats the order of the main listing. Types coded '?' are left out, as nsuspect did not count
  // them either.
  for (std::size_t n = 0; n <= mxnarg; ++n)
    for (const ArgType& t : types)
      if (t.sets.size() == n && t.code == 'b') say("  ", names_of(m, t));
  say(" Of course there may be problems with other argument types.");
  base_hooks::manreftt("kqd3.5.2.6", "[See section 5.2.6 of KQD-3 for more details.]", errmes);
}
