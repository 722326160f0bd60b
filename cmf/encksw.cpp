// Swap statements: the checks of one swap, then the exchange of kinds.
#include "cmf/encksw.hpp"

#include <cstdlib>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"

namespace {

// Carries out one swap in two phases: encksw looks up both variables and tests group sizes,
// component numbers and current flags, and only then calls enchvc once per side. The flags, 'x'
// for exogenous and 'n' for endogenous, lie in one shared array that the checks read and enchvc
// writes. Refusals over the statement itself go through Swap, which marks the place, prints the
// reason and puts a text in errmes before the stop. The stop may return, so encksw leaves at once
// after a refusal, and no flag or count has been touched by then.
std::string_view kind_word(char flag) { return flag == 'x' ? "exogenous" : "endogenous"; }

// Keeps references to the caller's model and error text, so an object must not outlive the encksw
// call that made it.
class Swap {
 public:
  Swap(const ClosureModel& m, I4View colbf, FlagsOut subset, std::int32_t sksset, std::int32_t cmdnum,
       std::int32_t cmdpos, ErrorText& errmes)
      : m_(m), colbf_(colbf), subset_(subset), sksset_(sksset), cmdnum_(cmdnum), cmdpos_(cmdpos), errmes_(errmes) {}

  // The variable named name (table name, then levels name), 0 after the refusal.
  std::int32_t find(std::string_view name) {
    // A result of 0 or less counts as not found. The 0 handed back after the refusal tells encksw
    // to leave, since the stop may have returned.
    const std::int32_t pos = named_variable(trim_right(name), m_.nvar, m_.vcnam, m_.levok, m_.cvclvn, errmes_);
    if (pos > 0) return pos;
    point();
    say("\\\\n There is no variable called '", trim_right(name), "'.");
    fail();
    return 0;
  }
  // The stored start of a statement can be negative (enincf makes it so before it processes one),
  // hence abs. Starts of 200 and -200 with cmdpos 35 both point at 235.
  void point() { cmsep("sm", cmdnum_, std::abs(kqcm::cmst(cmdnum_)) + cmdpos_, errmes_); }
  template <typename... P>
  static void say(const P&... p) {
    kq_output::kq_to_out('t', 0, p...);
  }
  void fail() {
    // The text is set before the stop because the stop shows it, and because a caller whose stop
    // returned recognises the failure by a text that is not blank.
    errmes_ = "E-Swap failed";
    termination::error_stop("ENCKSW", errmes_.view(), termination::user_err_id);
  }
  // With sksset 1000 and colbf(v) 40, component 3 is read at 1043. Nothing here tests k, so it
  // must already lie in 1..ncomp(v), or the flag of another variable is read.
  char flag(std::int32_t v, std::int32_t k) const { return subset_(sksset_ + colbf_(v) + k); }
  // The component as the reports show it: its label and number, or its number alone.
  std::string label(std::int32_t v, std::int32_t k) {
    FixedText<512> text;
    std::int32_t ltext = 0;
    kqcta2(v, k, m_.nvar, m_.nvar, m_.vcnam, m_.vcnind, m_.dvcstn, m_.vcstn, m_.mmnst, m_.stelst, m_.ssz, m_.elad,
           m_.mmel, m_.stel, ",", true, text_out(text), ltext, errmes_);
    return std::string(text.trimmed());
  }
  void not_specified(std::int32_t v, std::int32_t k, std::string_view side) {
    point();
    // The label is built from set and element tables, which can be used only when ssinav is true;
    // the other branch makes do with the component number and the variable name.
    if (m_.ssinav)
      say("\\\\n ", label(v, k), " [this is component number ", decimal_text(k), "] on the ", side, " of the swap\\\\n ",
          " statement has not been specified as exogenous or endogenous.");
    else
      say("\\\\n Component number ", decimal_text(k), " of ", trim_right(m_.vcnam(v)), " on the ", side,
          " of the swap\\\\n ", " statement has not been specified as exogenous or endogenous.");
    say("  [Remember that the order of exog/endog/swap statements is important.]");
    base_hooks::manreftt("kqd3.5.2.4", "[See section 5.2.4 of KQD-3]", errmes_);
    fail();
  }
  // k1 is the first component of the list and k2 the first one that differs from it. kind_word
  // calls anything but 'x' endogenous, so both flags must have been found to be 'x' or 'n' before
  // this is called.
  void mixed(std::int32_t v, std::int32_t k1, std::int32_t k2) {
    point();
    if (m_.ssinav)
      say("\\\\n ", label(v, k1), " [this is component number ", decimal_text(k1), "] and\\\\n  ", label(v, k2),
          " [this is component number ", decimal_text(k2), "] on the ", "LHS",
          " side of the swap\\\\n  statement are of different exogenous/endogenous types.");
    else
      say("\\\\n Component numbers ", decimal_text(k1), " and ", decimal_text(k2), " of ", trim_right(m_.vcnam(v)),
          "\\\\n  on the ", "LHS", " side of the swap statement are\\\\n  of different exogenous/endogenous types.");
    say("   [First is ", kind_word(flag(v, k1)), " while the second is ", kind_word(flag(v, k2)), ".]");
    fail();
  }
  void same_kind(std::int32_t v, std::int32_t k, char t1) {
    point();
    if (m_.ssinav)
      say("\\\\n ", label(v, k), " [this is component number ", decimal_text(k),
          "] on the RHS side of the\\\\n  swap statement is of the SAME exogenous/endogenous type as all\\\\n  "
          "components on the LHS of the swap statement, namely ",
          kind_word(t1), ".");
    else
      say("\\\\n Component number ", decimal_text(k), " of ", trim_right(m_.vcnam(v)), " on the RHS side of the\\\\n ",
          " swap statement is of the SAME exogenous/endogenous type as all\\\\n ",
          " components on the LHS of the swap statement, namely ", kind_word(t1), ".");
    say("  [Those on RHS should be of opposite type from those on LHS.]");
    fail();
  }

 private:
  const ClosureModel& m_;
  I4View colbf_;
  FlagsOut subset_;
  std::int32_t sksset_, cmdnum_, cmdpos_;
  ErrorText& errmes_;
};

}  // namespace

void encksw(std::int32_t mmcomp, std::string_view vname1, std::int32_t skcmp1, I4View comm1, std::int32_t ncmp1,
            std::string_view vname2, std::int32_t skcmp2, I4View comm2, std::int32_t ncmp2, I4View colbf,
            const ClosureModel& m, I4Out endog, I4Out exog, std::int32_t dsset, std::int32_t sksset, FlagsOut subset,
            std::int32_t cmdnum, std::int32_t cmdpos, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENCKSW");
  // Refusals point into a statement of the Command file, so a call without such a file is treated
  // as an error of the program, not of the user.
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  if (!iscmdf) {
    errmes = "E-Expect Command file";
    termination::error_stop("ENCKSW", errmes.view(), termination::prog_err_id);
    return;
  }
  Swap s(m, colbf, subset, sksset, cmdnum, cmdpos, errmes);
  const std::int32_t l = s.find(vname1);
  if (l == 0) return;
  const std::int32_t r = s.find(vname2);
  if (r == 0) return;
  const std::string_view n1 = trim_right(vname1), n2 = trim_right(vname2);
  auto heading = [&] {
    Swap::say("\\\\n Swap of components of variables '", n1, "' and '", n2, "' failed because:");
  };
  // Too many components on a side.
  struct Side {
    // Both sides are put in the same form so that one loop and one pair of lambdas serve left and
    // right alike.
    std::string_view name;
    std::int32_t v, ncmp, skip;
    I4View comm;
  };
  const Side sides[2] = {{n1, l, ncmp1, skcmp1, comm1}, {n2, r, ncmp2, skcmp2, comm2}};
  for (const Side& sd : sides) {
    // A count of -1, meaning all components, passes here because it cannot exceed the size of a
    // variable; it is replaced by the real size further down.
    if (sd.ncmp <= m.ncomp(sd.v)) continue;
    s.point();
    heading();
    Swap::say(" The number of swap components (", decimal_text(sd.ncmp), ") of '", sd.name, "' is greater than");
    Swap::say(" the total number of components of '", sd.name, "', (", decimal_text(m.ncomp(sd.v)), ").");
    return s.fail();
  }
  // Sizes are compared after -1 is resolved, so a whole variable of 12 components can be swapped
  // with a list of 12 numbers from a larger one.
  const std::int32_t nl = ncmp1 == -1 ? m.ncomp(l) : ncmp1;
  const std::int32_t nr = ncmp2 == -1 ? m.ncomp(r) : ncmp2;
  if (nl != nr) {
    s.point();
    Swap::say("\\\\n Number of components to be swapped between '", n1, "'\\\\n  and '", n2, "' not compatible.");
    Swap::say(" This is because the number of swap components (", decimal_text(nl), ") of  on the left hand side");
    Swap::say(" is not equal to the number (", decimal_text(nr), ") on the right hand side.");
    return s.fail();
  }
  // With two empty groups there is no first component whose kind could be read, so the checks and
  // exchange are skipped and only the closing message appears.
  if (nr > 0) {
    // The component numbers of a side, in list order.
    auto comp = [](const Side& sd, std::int32_t i) { return sd.ncmp == -1 ? i : sd.comm(sd.skip + i); };
    // Must run before the flags of a side are read, because a number outside 1..ncomp would index
    // into the flags of another variable. With -1 the numbers are generated from 1 to ncomp and
    // need no test.
    auto in_range = [&](const Side& sd) {
      if (sd.ncmp == -1) return true;
      for (std::int32_t i = 1; i <= sd.ncmp; ++i) {
        const std::int32_t k = sd.comm(sd.skip + i);
        if (k >= 1 && k <= m.ncomp(sd.v)) continue;
        s.point();
        heading();
        Swap::say(" Component ", decimal_text(k), " is not in range of valid components for ", sd.name, ".");
        s.fail();
        return false;
      }
      return true;
    };
    if (!in_range(sides[0])) return;
    const std::int32_t first = comp(sides[0], 1);
    const char t1 = s.flag(l, first);
    for (std::int32_t i = 1; i <= nl; ++i) {
      const std::int32_t k = comp(sides[0], i);
      const char f = s.flag(l, k);
      // The test for a missing kind comes first, so mixed only sees real kinds. At i = 1 the flag
      // equals t1 by construction, so a mixture is reported from the second component on.
      if (f != 'x' && f != 'n') return s.not_specified(l, k, "LHS");
      if (f != t1) return s.mixed(l, first, k);
    }
    if (t1 != 'x' && t1 != 'n') {
      errmes = "E-TP1 problem";
      termination::error_stop("ENCKSW", errmes.view(), termination::prog_err_id);
      return;
    }
    const char t2 = t1 == 'x' ? 'n' : 'x';
    if (!in_range(sides[1])) return;
    for (std::int32_t i = 1; i <= nr; ++i) {
      const std::int32_t k = comp(sides[1], i);
      const char f = s.flag(r, k);
      if (f != 'x' && f != 'n') return s.not_specified(r, k, "RHS");
      if (f == t1) return s.same_kind(r, k, t1);
    }
    // The left side takes the opposite kind and the right side the former left kind. If 3
    // exogenous components stand on the left, exog(l) falls by 3 and exog(r) rises by 3, so the
    // total number of exogenous components stays the same.
    enchvc(t2, mmcomp, skcmp1, comm1, ncmp1, m.ncomp(l), sksset + colbf(l), dsset, subset, exog(l), endog(l), errmes);
    enchvc(t1, mmcomp, skcmp2, comm2, ncmp2, m.ncomp(r), sksset + colbf(r), dsset, subset, exog(r), endog(r), errmes);
  }
  // The names come from the model and not from the statement, so a variable given by its levels
  // name is reported under its table name.
  Swap::say(" (Swapped ", decimal_text(nl), " component(s) of '", trim_right(m.vcnam(l)), "' and '",
            trim_right(m.vcnam(r)), "'.)");
}

// Old flags are not looked at: each listed component moves one unit between the counts. The counts
// therefore stay true only if the listed components are distinct and of the other kind beforehand,
// as encksw requires of the kinds.
void enchvc(char type, std::int32_t, std::int32_t skcmp, I4View comp, std::int32_t ncmp, std::int32_t ncomp,
            std::int32_t colbf, std::int32_t, FlagsOut env, std::int32_t& exog, std::int32_t& endog, ErrorText&) {
  kq_callinfo::Frame frame("ENCHVC");
  const std::int32_t n = ncmp == -1 ? ncomp : ncmp;
  for (std::int32_t i = 1; i <= n; ++i) {
    env(colbf + (ncmp == -1 ? i : comp(skcmp + i))) = type;
    if (type == 'n') {
      --exog;
      ++endog;
    } else {
      ++exog;
      --endog;
    }
  }
}
