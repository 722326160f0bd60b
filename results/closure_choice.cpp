// The closure and shock statement keywords, the condensed variable names and the choice of
// economic environment.
#include "results/closure_choice.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/enini.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"
#include "lu/wqusp.hpp"
#include "solver/organiser_records.hpp"
#include "results/condensed_views.hpp"
#include "solver/closure_save.hpp"
#include "solver/complementarity/closure_vars.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Answers two questions for a run: what the statement store holds in the way of closure and shock
// statements, and how the economic environment gets set up. The keyword search marks statements as
// taken in shared store arrays, so everything it takes has to be released again. The set-up works
// mostly on the jqxqcom1, vqinc1, vqinc5 and vqinc6 module tables: it fills in the condensed
// argument sets and levels names, checks the complementarity statements, and only then builds the
// closure, saves it and settles the pivot threshold. Internal errors here end in RunEnd, while
// callee errors come back as errmes texts beginning "E-".
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{4};
}

// The statement store as xqclos reads it: statements found are taken and remembered, so that
// each can be made available again.
struct Store {
  std::int32_t mmcmch, mmcm, ncm;
  CmChars cmch;
  CmStarts cmst;
  CmEnds cmen;
  ErrorText& errmes;

  // Takes the first available statement of the keyword and gives its number; callers treat a
  // result above 0 as found and must release it if others are to see it.
  std::int32_t next(std::string_view keyword) {
    std::int32_t number = 0;
    cmgnck(keyword, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    return number;
  }
  // Every untaken statement of keyword in turn, found in one pass over the store (a walk by next()
  // would look again at every statement before the one it takes).
  KeywordStatements each(std::string_view keyword) { return KeywordStatements(keyword, cmch, cmst, cmen, ncm, errmes); }
  // The sign of cmst is the taken mark, so restoring the absolute value frees the statement
  // without losing its start. Releasing one that is already free changes nothing.
  void release(std::int32_t i) { cmst(i) = std::abs(cmst(i)); }
  // Word `skip` after relative position from of statement i, with the position after it.
  std::string word(std::int32_t i, std::int32_t from, std::int32_t skip, std::int32_t& nextp) {
    FixedText<512> w;
    cmgnwc(text_out(w), i, from, nextp, skip, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    return w.trim_str();
  }
  // Uses the absolute start because the statement may be marked as taken. Positions are 1-based
  // and the end is included: start 11 and end 15 give 5 characters from offset 10.
  std::string_view text(std::int32_t i) const {
    const std::int32_t from = std::abs(cmst(i));
    return std::string_view(cmch.data() + (from - 1), static_cast<std::size_t>(cmen(i) - from + 1));
  }
};

bool same_word(std::string_view a, std::string_view b) {
  bool eq = false;
  // Comparing through a local ErrorText keeps the caller's errmes as it was.
  ErrorText e;
  icceq2(a, b, eq, e);
  return eq;
}

// A shock statement's value part begins with "coefficient", or with "select", one word and
// "coefficient": its values come from the model's formulas.
bool needs_coefficient(Store& s, std::int32_t i) {
  std::int32_t p = 1;
  // Walks word by word to the "=" that opens the value part. A ";" first means there is no value
  // part, and ends the walk before it can run past the statement.
  for (;;) {
    std::int32_t nextp = 0;
    const std::string w = s.word(i, p, 0, nextp);
    if (w == ";") return false;
    p = nextp;
    if (w == "=") break;
  }
  std::int32_t nextp = 0;
  const std::string first = s.word(i, p, 0, nextp);
  if (same_word(first, "coefficient")) return true;
  if (!same_word(first, "select") || first == ";") return false;
  // With "shock x = select from coefficient y ;", first is "select", middle is "from" and third is
  // "coefficient", so the result is true.
  std::int32_t q = nextp;
  const std::string middle = s.word(i, q, 0, nextp);
  if (middle == ";") return false;
  // The start position is passed by value, so nextp can serve both as the start and as the place
  // for the new position.
  const std::string third = s.word(i, nextp, 0, nextp);
  return same_word(third, "coefficient");
}

}  // namespace

void xqclos(bool& doclos, bool& doshck, bool& isfnlv, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
            CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes) {
  Store s{mmcmch, mmcm, ncm, cmch, cmst, cmen, errmes};
  isfnlv = false;
  doclos = doshck = false;
  constexpr std::array<std::string_view, 7> closure = {"exogenous", "endogenous", "modify", "rest",
                                                       "swap",      "use",        "take"};
  constexpr std::array<std::string_view, 8> levels = {"final_level",   "tfinal_level",   "change",
                                                      "achange",       "tchange",        "percent_change",
                                                      "apercent_change", "tpercent_change"};
  constexpr std::array<std::string_view, 3> shocks = {"shock", "ashock", "tshock"};
  bool found = false;
  // Only presence matters, so the first keyword found settles it and its statement is released at
  // once.
  for (const std::string_view k : closure) {
    if (const std::int32_t i = s.next(k); i > 0) {
      s.release(i);
      found = true;
      break;
    }
  }
  // Without a closure statement the shock statements are not looked at, and all three flags stay
  // false unless the test at the end sets them.
  if (found) {
    doclos = true;
    bool level_form = false;
    for (const std::string_view k : levels) {
      if (const std::int32_t i = s.next(k); i > 0) {
        s.release(i);
        level_form = true;
        break;
      }
    }
    if (level_form) {
      // A levels keyword counts as a shock and also needs formula values, so both flags are
      // settled without reading the shock statements.
      isfnlv = doshck = true;
    } else {
      // "rate%" in a "shock" statement.
      std::vector<std::int32_t> taken;
      KeywordStatements shock_statements = s.each("shock");
      for (std::int32_t i = shock_statements.next(); i > 0; i = shock_statements.next()) {
        taken.push_back(i);
        const std::string_view t = s.text(i);
        // Starts at 4 because "rate" needs four characters before the "%". In "x = rate% 5" the
        // "%" is at index 8, and the characters at 4 to 7 are compared.
        for (std::size_t k = 4; k < t.size(); ++k) {
          if (t[k] != '%' || k < 4) continue;
          bool eq = false;
          iccheq(t.substr(k - 4, 4), "rate", eq, errmes);
          if (eq) {
            isfnlv = true;
            break;
          }
        }
        if (isfnlv) break;
      }
      // Must come before the search below: next() passes over taken statements, so a "shock"
      // statement still marked here would be missed and doshck could stay false.
      for (const std::int32_t i : taken) s.release(i);
      std::int32_t first = 0;
      for (const std::string_view k : shocks) {
        if ((first = s.next(k)) > 0) break;
      }
      if (first > 0) {
        s.release(first);
        doshck = true;
        // Once "rate%" has set isfnlv, looking for a coefficient could not change the answer.
        if (!isfnlv) {
          // Each statement looked at is taken, and so made available again below: the walk stops
          // at the first that needs a coefficient, before it takes the next.
          std::vector<std::int32_t> seen;
          for (const std::string_view k : shocks) {
            KeywordStatements of_kind = s.each(k);
            while (!isfnlv) {
              const std::int32_t i = of_kind.next();
              if (i == 0) break;
              seen.push_back(i);
              isfnlv = needs_coefficient(s, i);
            }
            if (isfnlv) break;
          }
          for (const std::int32_t i : seen) s.release(i);
        }
      }
    }
  }
  // A non-blank autohomosimtodo sets all three flags whatever the statements say, even when there
  // is no closure statement.
  if (xqbas1::autohomosimtodo != ' ') doclos = doshck = isfnlv = true;
}

void xqclos(bool& doclos, bool& doshck, bool& isfnlv, ErrorText& errmes) {
  xqclos(doclos, doshck, isfnlv, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, errmes);
}

void xqcvc(std::string_view action, std::int32_t numvc, TextArrayView vcnam, FArrayView<const std::int32_t, 1> ncp,
           TextArrayView vcstat, std::int32_t numcvc, FArrayView<FixedText<15>, 1> cvcnam,
           FArrayView<std::int32_t, 1> cvcncp, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCVC");
  if (action != "b" && action != "c") stop("XQCVC", "E-Unexpected ACTION", errmes);
  std::int32_t k = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    // An empty status is read as a blank, so its first character is not taken from an empty text;
    // such a variable matches neither action.
    const char st = vcstat(v).empty() ? ' ' : vcstat(v)[0];
    if (st != 'c' && !(action == "b" && st == 'b')) continue;
    ++k;
    // k goes on counting when the output arrays are full, so nothing is written past them and the
    // check after the loop still compares the full number with numcvc.
    if (k <= cvcnam.size()) {
      cvcnam(k) = vcnam(v);
      cvcncp(k) = ncp(v);
    }
  }
  tsteqi(k, numcvc, "E 1 100", errmes);
}

using condensed_views::flags_of;
using condensed_views::ro;

// abtsim is only ever set to true here, never cleared, so the caller must give it a starting
// value. Every return on an "E-" text leaves the later steps undone, and the caller has to test
// errmes.
void xqen(std::string_view caller, bool usoebc, std::string_view prognv, std::int32_t mmi, std::int32_t,
          std::int32_t mmc, std::int32_t envun, bool ludecomposetranspose, float& uma28, bool& luop, bool& savelu,
          std::int32_t& saveun, bool& abtsim, bool ssinav, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQEN");
  if (caller != "xq") stop("XQEN", cat_text("E-Unexpected CALLER: ", caller), errmes);
  FixedText<8> slnsuf, envsuf, lusuf;
  std::int32_t lsuf = 0;
  kqsuf("sln", text_out(slnsuf), lsuf, errmes);
  kqsuf("env", text_out(envsuf), lsuf, errmes);
  kqsuf("lu", text_out(lusuf), lsuf, errmes);

  using namespace jqxqcom1;
  // Argument sets of the condensed variables.
  std::int32_t ncvc = 0, nsn = 0, nbvc = 0;
  // start advances by the argument count of every variable, skipped ones included, because vcstn
  // holds them all end to end. With counts 2, 1, 2 and status "c" on the first and third, start
  // runs 1, 3, 4 and cvcstn receives entries 1, 2, 4 and 5.
  for (std::int32_t v = 1, start = 1; v <= numvc; start += vcnind(v), ++v) {
    if (vcstat(v) != "c") continue;
    ++ncvc;
    if (ncvc <= vqinc1::mmncvc) vqinc1::cvcnin(ncvc) = vcnind(v);
    for (std::int32_t j = 0; j < vcnind(v); ++j) {
      if (++nsn > vqinc1::dcvcsn) stop("XQEN", "E-DCVCSN error", errmes);
      vqinc1::cvcstn(nsn) = vcstn(start + j);
    }
  }
  vqinc1::ncvcsn = nsn;
  // Levels names: the first coefficient holding the variable's levels.
  ncvc = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const bool c = vcstat(v) == "c";
    if (!c && vcstat(v) != "b") continue;
    bool found = false;
    std::int32_t pos = 0;
    // csdif is searched for the variable's number; when no coefficient holds its levels, the name
    // stays blank but still fills its place, keeping the name lists in step with the variables.
    if (numcs > 0) iarfd(v, numcs, ro(csdif), 1, numcs, found, pos, errmes);
    FixedText<12> name;
    if (found) name = csnam(pos);
    ++nbvc;
    if (nbvc <= vqinc1::mmnbvc) vqinc1::bvclvn(nbvc) = name;
    // ncvc grows only for status "c", as the && stops before the increment otherwise. Statuses c,
    // b, c fill bvclvn 1 to 3 but cvclvn 1 and 2.
    if (c && ++ncvc <= vqinc1::mmncvc) vqinc1::cvclvn(ncvc) = name;
  }
  if (ncvc != vqinc1::numcvc) stop("XQEN", "E - NUMCVC incorrect", errmes);
  if (nbvc != vqinc1::numbvc) stop("XQEN", "E - NUMBVC incorrect", errmes);

  kq_output::kq_to_out('t', 0, "\\\\n CHOICE OF ECONOMIC ENVIRONMENT");
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  const std::int32_t numcvc = vqinc1::numcvc;
  // At least one element, so the work vectors have storage to view even when mmncol is 0.
  const std::int32_t ncolcap = std::max(vqinc5::mmncol, 1);
  std::vector<char> bigset(static_cast<std::size_t>(ncolcap), ' '), subset(static_cast<std::size_t>(ncolcap), ' ');
  auto fl = [](std::vector<char>& v) { return FlagsOut(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); };
  xqcpbc(numvc, TextArrayView(vcnam), TextArrayView(vcstat), numcvc, TextArrayView(vqinc1::cvcnam),
         ro(vqinc1::cvcncp), vqinc1::excmp.view(), vqinc1::endcmp.view(), vqinc5::mmncol, 0, fl(subset), iscmdf,
         errmes);
  if (errmes.view().starts_with("E-")) return;

  const std::size_t ncmp = static_cast<std::size_t>(std::max(vqinc5::mmcomp, 1));
  std::vector<std::int32_t> cmplst(ncmp, 0), cmlst2(ncmp, 0);
  auto iv = [](std::vector<std::int32_t>& v) {
    return I4Out(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  vqinc6::setupssi4(errmes);
  if (errmes.view().starts_with("E-")) return;

  const ClosureModel m = condensed_views::closure_model(ssinav);

  ClosureFileNames f;
  f.modid = vqinc1::modid.view();
  f.model = vqinc1::model.view();
  f.versn = vqinc1::vers;
  f.unit1 = envun;
  f.ensuf = envsuf.trimmed();
  f.lusuf = lusuf.trimmed();
  f.slnsuf = slnsuf.trimmed();
  ClosureCapacities cap;
  cap.mmvar = numcvc;
  cap.mmcomp = vqinc5::mmcomp;
  cap.llinew = 78;
  cap.mmrli = mmi;
  cap.mmrlch = mmc;
  cap.mmncol = vqinc5::mmncol;
  ClosureLists cl;
  cl.mmlist = vqinc5::mmlist;
  cl.exog = vqinc1::excmp.view();
  cl.endog = vqinc1::endcmp.view();
  cl.exlst = vqinc5::exlst.view();
  cl.endlst = vqinc5::endlst.view();
  FixedText<8> omodel;
  FixedText<512> ofile;
  ClosureFileRead info;
  // These fields are views of storage owned elsewhere. omodel and ofile are locals that enini
  // fills through info, so they must outlive the call; ofile is read again when the environment is
  // saved.
  info.oncomp = vqinc1::oncomp.view();
  info.omodel = text_out(omodel);
  info.ovar = TextArraySpan(vqinc1::ovname);
  info.ofile = text_out(ofile);
  bool giveup = false;
  enini("xq", m, vqinc1::totrow, f, usoebc && !ludecomposetranspose, cap, true, giveup, luop, cl, info,
        flags_of(vqinc5::env), iv(cmplst), iv(cmlst2), vqinc1::colbfc.view(), fl(bigset), fl(subset), errmes);
  // The list lengths come back in cl and must be copied to vqinc5 now, because the save below
  // reads them there.
  vqinc5::texlst = cl.texlst;
  vqinc5::tndlst = cl.tndlst;
  // Released before errmes is tested, so that a failed enini does not leave the setupssi4 memory
  // allocated.
  vqinc6::deallssi4(errmes);
  if (errmes.view().starts_with("E-")) return;
  // Giving up is not an error: errmes carries no "E-" text, and abtsim alone tells the caller to
  // stop, with nothing saved.
  if (giveup) {
    abtsim = true;
    return;
  }
  kquni2("new", saveun, "SAVEUN", errmes);
  wqesvgp(luop, vqinc1::pgdsim, saveun, ludecomposetranspose, prognv, vqinc1::model.view(), vqinc1::vers,
          vqinc1::modid.view(), numcvc, TextArrayView(vqinc1::cvcnam), ro(vqinc1::cvcncp), ro(vqinc1::excmp),
          ro(vqinc1::endcmp), vqinc5::mmlist, vqinc5::texlst, ro(vqinc5::exlst), vqinc5::tndlst,
          ro(vqinc5::endlst), savelu, ofile.view(), info.modenv, errmes);
  // The environment has been saved by now. With usoebc but without pgdsim no simulation follows,
  // so the pivot threshold is not settled.
  if (!vqinc1::pgdsim && usoebc) {
    abtsim = true;
  } else {
    wqusp(luop, envun, uma28, errmes);
  }
}
