// Subtotal and component-selection statements.
#include "cmf/cmchss.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "cmf/choose_components.hpp"
#include "cmf/complists.hpp"
#include "cmf/cmcomps.hpp"

namespace {

constexpr std::int32_t mmarg = 7;  // arguments of a variable

// Leaves the message in errmes as well as passing it to error_stop. It returns void, so callers
// write "return stop_with(...)" and leave cmchss at that point without depending on whether
// error_stop comes back.
void stop_with(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("CMCHSS", errmes.view(), kind);
}

}  // namespace

// Chooses components out of the old selection (oldcom, oldlis) and delivers them as counts per
// variable in newcom and a list in newlis. Without a matching statement the choice comes straight
// from deflt; otherwise it is collected item by item as flags in sset, and the list is made from
// the flags at the end. newcom and sset describe the same choice and must change together.
void cmchss(std::string_view olddes, std::string_view newdes, char deflt, std::int32_t nvar, TextArrayView var,
            I4View vectle, std::int32_t mmlist, std::string_view name1, I4View oldcom, std::int32_t noldls,
            I4View oldlis, I4View defcom, std::int32_t ndefls, I4View deflis, I4Out newcom, std::int32_t& nnewls,
            I4Out newlis, std::int32_t& totalc, std::int32_t llinew, std::int32_t dbset, FlagsOut bset,
            std::int32_t dsset, FlagsOut sset, std::int32_t mmcomp, std::string_view dname, I4Out comps, bool stvaav,
            std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, I4View vcnind, std::int32_t dvcstn,
            I4View vcstn, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen,
            std::int32_t ncm, std::span<char> sbtdes, bool ssinav, I4View ssz, TextArrayView stelst,
            TextArrayView sttp, I4View elad, std::int32_t mmel, TextArrayView stel, std::int32_t mmnss,
            std::int32_t numss, I4View ssltsn, I4View ssbgsn, I4View ssios, I4View ssmpst, std::int32_t dssmp,
            std::int32_t nssmp, I4View ssmp, bool levok, TextArrayView cvclvn, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMCHSS");
  std::int32_t total = 0;
  inttot(nvar, nvar, vectle, total, errmes);
  const std::string_view keyword = trim_right(newdes);
  const bool is_subtotal = keyword == "subtotal";
  // Used only as wording in messages and in the choosing calls. The end word differs because a
  // subtotal list is closed by "=", with its description still to come, while other lists run to
  // the ";".
  const std::string_view chosen_as = is_subtotal ? std::string_view("summed over") : keyword;
  const std::string_view end_word = is_subtotal ? "=" : ";";
  // A read-only view of the same storage as bset. It is made before the flags are filled in, yet
  // shows them once ssltc has run; newcom_in follows newcom in the same way.
  const FlagsIn bigset(bset.data(), bset.layout());
  const I4View newcom_in(newcom.data(), newcom.layout());

  // Totals the counts, not the list: newcom of 3, 0, 5 gives totalc 8. Both normal ways out of
  // cmchss pass through here, so newcom must be final before the call.
  auto finish = [&] {
    totalc = 0;
    for (std::int32_t i = 1; i <= nvar; ++i) totalc += newcom(i);
    kq_output::kq_to_out('t', 0, "\\\\n  Total number (of components) chosen to\\\\n   be ", chosen_as, " is ",
                         decimal_text(totalc), ".\\\\n");
  };

  // The statements beginning with newdes, found once and taken in file order.
  KeywordStatements statements(newdes, cmch, cmst, cmen, ncm, errmes);
  std::int32_t number = statements.next();
  if (number == 0) {
    // Reached only when no statement begins with newdes: "a" takes over the old selection, "n"
    // chooses nothing, "d" takes defcom and deflis, and "?" makes the statement compulsory.
    switch (deflt) {
      case 'a':
        eqptr(nvar, oldcom, mmlist, noldls, oldlis, newcom, nnewls, newlis, errmes);
        break;
      case 'n':
        zroptr(nvar, newcom, nnewls, errmes);
        break;
      case 'd':
        eqptr(nvar, defcom, mmlist, ndefls, deflis, newcom, nnewls, newlis, errmes);
        break;
      case '?':
        kq_output::kq_to_out('t', 0, "\\\\n The ", keyword, " variables have not been specified.");
        return stop_with("E-set not specified", termination::user_err_id, errmes);
      default:
        return stop_with("E-Unexpected DEFLT", termination::prog_err_id, errmes);
    }
    // The default branches have already set newcom and the new list directly, so the flag arrays
    // are left untouched and the conversion at the end is bypassed.
    return finish();
  }

  // Turns the old selection into one flag per component. bset then marks what may be chosen from,
  // and is what "%all" copies.
  ssltc('y', 'n', oldcom, oldlis, vectle, total, nvar, mmlist, dbset, 1, bset, errmes);
  incpar(total, dsset, "DSSET", errmes);
  // The flags start empty just as newcom is zeroed below, so the two agree before the first item
  // is added.
  for (std::int32_t k = 1; k <= total; ++k) sset(k) = 'n';
  std::vector<std::int32_t> offsets(static_cast<std::size_t>(std::max(nvar, 1)), 0);
  for (std::int32_t i = 1; i <= nvar; ++i) {
    newcom(i) = 0;
    // Running sum of the sizes of the earlier variables: vectle of 3, 1, 4 gives offsets 0, 3, 4,
    // so component 2 of the third variable is flag 6.
    if (i > 1) offsets[static_cast<std::size_t>(i - 1)] = offsets[static_cast<std::size_t>(i - 2)] + vectle(i - 1);
  }
  const I4View colbf(offsets.data(), {FBounds{1, static_cast<std::int64_t>(offsets.size())}});
  std::int32_t skip = 0;
  // One more word to skip for each blank inside the keyword, so that reading starts after the
  // whole keyword. A keyword of two words gives skip 1.
  for (const char c : keyword)
    if (c == ' ') ++skip;

  const IndexedVariableNames names(nvar, var, levok ? cvclvn : TextArrayView());
  ChoiceOrder order;  // the statements keep no order
  std::vector<std::int32_t> argv(mmarg, 0);
  std::vector<FixedText<12>> argev(mmarg);
  const I4Out arg(argv.data(), {FBounds{1, mmarg}});
  const ArgElements arge(argev.data(), {FBounds{1, mmarg}});

  // sset and newcom are not reset between statements, so the choices of several statements add up.
  while (number != 0) {
    // The sign of cmst is not part of the position, so it is dropped before doing arithmetic with
    // it.
    const std::int32_t start = std::abs(cmst(number));
    FixedText<256> word;
    std::int32_t nextp = 0;
    // Called for nextp alone, which moves past the keyword; the word it returns is overwritten by
    // the next read.
    cmgnwc(text_out(word), number, 1, nextp, skip, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    for (;;) {
      // Kept because reading the word moves nextp on, while cmgas and cmgvcl must parse the same
      // item again from its beginning.
      const std::int32_t item_from = nextp;
      cmgnwc(text_out(word), number, item_from, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      const std::string_view w = word.trimmed();
      if (w == end_word) break;
      // Relative position of the item's first character.
      const std::int32_t item_pos = nextp - static_cast<std::int32_t>(w.size());
      // Marks the offending item in the statement before stopping. Both positions count from 1,
      // hence the -1: a statement starting at 101 with its item at relative position 11 is marked
      // at 111.
      auto refuse = [&](std::string_view text, std::string_view stop_text) {
        cmsep("sm", mmcm, number, cmst, cmen, mmcmch, start + item_pos - 1, cmch, errmes);
        kq_output::kq_to_out('t', 0, text);
        stop_with(stop_text, termination::user_err_id, errmes);
      };
      // Seven characters are "%" plus the longest command, "scalar". A longer word such as
      // "%scalars" is not treated as a command and goes on to the tests below.
      if (w.front() == '%' && w.size() <= 7) {
        auto is = [&](std::string_view command) {
          bool same = false;
          icceq2(w.substr(1), command, same, errmes);
          return same;
        };
        // "%all" and "%none" replace what has been chosen so far rather than adding to it, so
        // order matters: "x %none y" leaves only y.
        if (is("all")) {
          for (std::int32_t k = 1; k <= total; ++k) sset(k) = bset(k);
          for (std::int32_t i = 1; i <= nvar; ++i) newcom(i) = oldcom(i);
        } else if (is("none")) {
          for (std::int32_t k = 1; k <= total; ++k) sset(k) = 'n';
          for (std::int32_t i = 1; i <= nvar; ++i) newcom(i) = 0;
        } else if (is("macro") || is("scalar")) {
          std::int32_t nfound = 0;
          // Selects by argument sets with an argument count of 0, which is how variables without
          // arguments are picked. The set specification below uses the same call with the count it
          // has parsed.
          chsvs(olddes, chosen_as, nvar, var, vectle, colbf, mmnst, stnam, oldcom, newcom, llinew, dbset, 0, bigset,
                dsset, 0, sset, vcnind, dvcstn, vcstn, mmarg, 0, I4View(arg.data(), arg.layout()), nfound, order, true, "y", errmes);
          if (nfound == 0) return stop_with("E-No macros chosen", termination::user_err_id, errmes);
        } else {
          return refuse(cat_text("\\\\n Unknown % command '", w, "',."), "E-Unknown % command");
        }
        continue;
      }
      // An item opening with "(" has no variable name: it picks variables by their argument sets,
      // so the argument tables must be available.
      if (w.front() == '(') {
        if (!stvaav)
          return refuse(cat_text("Cannot process '", w, "'.\\\\n ",
                                 "Set name and/or variable argument info is not available."),
                        "E-Set or variable info not available");
        std::int32_t narg = 0;
        cmgas(number, item_from, nextp, mmnst, numst, stnam, false, mmarg, narg, arg, arge, mmcmch, cmch, mmcm, cmst,
              cmen, errmes);
        std::int32_t nfound = 0;
        chsvs(olddes, chosen_as, nvar, var, vectle, colbf, mmnst, stnam, oldcom, newcom, llinew, dbset, 0, bigset,
              dsset, 0, sset, vcnind, dvcstn, vcstn, mmarg, narg, I4View(arg.data(), arg.layout()), nfound, order, true,
              "y", errmes);
        constexpr std::string_view none_chosen = "E-None chosen from set spec" "ification";
        if (nfound == 0) return stop_with(none_chosen, termination::user_err_id, errmes);
        continue;
      }
      std::int32_t ncmp = 0;
      char which = 'a';
      FixedText<256> vname;
      bool via_arguments = w.find('(') != std::string_view::npos;
      if (via_arguments) {
        // A named variable with arguments needs more than the bare "(" form, since clcmpa also
        // works from the subset tables; hence the extra test of ssinav.
        if (!stvaav || !ssinav)
          return refuse(cat_text("Cannot process '", w, "'.\\\\n ",
                                 "Set,subset and/or variable argument info is not available."),
                        "E-Set or variable info not available");
        vname = w.substr(0, w.find('('));
        std::int32_t narg = 0;
        cmgas(number, item_from, nextp, mmnst, numst, stnam, true, mmarg, narg, arg, arge, mmcmch, cmch, mmcm, cmst,
              cmen, errmes);
        bool argok = false;
        bool isinc = false;
        clcmpa(vname.view(), mmarg, narg, I4View(arg.data(), arg.layout()), arge, mmnst, numst, stnam, ssz, stelst,
               sttp, elad, nvar, var, vcnind, dvcstn, vcstn, mmel, stel, mmnss, numss, ssltsn, ssbgsn, ssios, ssmpst,
               dssmp, nssmp, ssmp, mmcomp, dname, 0, comps, ncmp, levok, cvclvn, argok, isinc, errmes);
        if (!argok) return stop_with("E-CLCMPA error", termination::user_err_id, errmes);
        // clcmpa has put the ncmp selected components in comps, so the choice is passed on as a
        // list. In the other branch cmgvcl sets which itself.
        which = 's';
      } else {
        bool isinc = false;
        cmgvcl(number, item_from, nextp, text_out(vname), which, nvar, var, vectle, levok, cvclvn, mmcomp, dname,
               comps, ncmp, isinc, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      }
      std::int32_t vnum = 0;
      std::int32_t nadd = 0;
      std::int32_t notnew = 0;
      bool doneok = false;
      // Both forms of named item meet here, where the components are checked against the old
      // selection and entered in sset and newcom together.
      cai1v2(nvar, vectle, var, colbf, olddes, chosen_as, dbset, 0, bigset, dsset, 0, sset, vname.view(), which, "y",
             "?", vnum, mmcomp, 0, ncmp, I4View(comps.data(), comps.layout()), true, "y", oldcom, newcom, llinew, nadd,
             notnew, levok, cvclvn, vcnind, dvcstn, vcstn, stvaav, mmnst, stelst, ssz, elad, mmel, stel, true, number,
             item_pos - 1, doneok, errmes);
      if (!doneok) return stop_with("E-CHAI1V error", termination::user_err_id, errmes);
      // A component named again is an error, not silently merged, so notnew must be 0 for the item
      // to be accepted.
      if (notnew > 0)
        return refuse(cat_text("\\\\n Some components of '", trim_right(var(vnum)),
                               "' have been specified more than once."),
                      via_arguments ? "E-NOTNEW > 0 after CLCMPA called." : "E-NOTNEW > 0 after CHAI1V called.");
    }
    if (is_subtotal) {
      // The description: the rest of the statement before its closing ";".
      std::int32_t from = start + nextp - 1;  // absolute position after "="
      // cmen is the position of the statement's last character, itself included. Each trimming
      // loop tests from against to first, so a blank description ends with to below from and gives
      // an empty text.
      std::int32_t to = cmen(number);
      while (from <= to && cmch(from) == ' ') ++from;
      while (to >= from && cmch(to) == ' ') --to;
      // Only one ";" is removed, and blanks are trimmed again afterwards because they may stand
      // before it: "total effect ; " becomes "total effect".
      if (to >= from && cmch(to) == ';') --to;
      while (to >= from && cmch(to) == ' ') --to;
      // Points into the statement text itself without copying, so cmch must stay unchanged until
      // assign_text has run.
      const std::string_view d = to >= from ? std::string_view(&cmch(from), static_cast<std::size_t>(to - from + 1))
                                            : std::string_view();
      // The limit is the length of the caller's buffer; a description of exactly that length still
      // fits.
      if (d.size() > sbtdes.size()) {
        cmsep("sm", mmcm, number, cmst, cmen, mmcmch, from, cmch, errmes);
        kq_output::kq_to_out('t', 0, "\\\\n Subtotal description is too long.\\\\n  (Subtotal descriptions cannot exceed ",
                             decimal_text(static_cast<std::int64_t>(sbtdes.size())), " characters.)");
        return stop_with("E-Subtotal too long", termination::user_err_id, errmes);
      }
      assign_text(sbtdes, d);
      kq_output::kq_to_out('t', 0, " (Subtotal description is\\\\b '", d, "'.)");
      // Leaves the statement loop, so one call handles a single subtotal statement. The list and
      // the total are still produced below.
      break;
    }
    number = statements.next();
  }
  // Converts the collected flags to newlis and nnewls. newcom is passed as input here, so its
  // counts must already match the flags.
  ssctl('y', dsset, 1, FlagsIn(sset.data(), sset.layout()), nvar, vectle, nvar, 0, newcom_in, mmlist, name1, 0, newlis,
        nnewls, errmes);
  finish();
}
