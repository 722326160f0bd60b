// The Environment file and the closure of a Solution file.
#include "cmf/envfile.hpp"

#include <array>
#include <utility>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/complists.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"

namespace {

// Writes a closure to an Environment file and reads one back from an Environment or a Solution
// file, into the same kind of per-variable counts and packed component lists. An Environment file
// carries both the exogenous and the endogenous list, and the two are checked against each other
// after reading. From a Solution file only the exogenous list is taken, so the variables are first
// picked out by their status and the endogenous list is then built as the complement. Either way a
// closure is refused if a component is not given exactly once.
void show_identity(std::span<const char> model, std::int32_t versn, std::span<const char> modid,
                   ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, " INFORMATION FROM THE OLD FILE IS AS FOLLOWS:");
  tmodel(0, std::string_view(model.data(), model.size()), versn, std::string_view(modid.data(), modid.size()),
         errmes);
}

// Gives the long name passed to wrptr a width of exactly 70 characters: longer text is cut,
// shorter text filled with blanks.
std::string padded70(std::string_view s) {
  std::string out(s.substr(0, std::min<std::size_t>(s.size(), 70)));
  out.resize(70, ' ');
  return out;
}

// Stops under the name RDENSL whoever calls it, so it serves that routine only.
void fail(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("RDENSL", errmes.view(), termination::user_err_id);
}

// Stops the run for a closure on file that does not give each component of variable name once, as
// exogenous or as endogenous.
void refuse_unsplit(std::string_view routine, std::span<const char> name, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The closure on this file does not give each component of variable '",
                       trim_right(std::string_view(name.data(), name.size())),
                       "'\\\\n  once, as exogenous or as endogenous.");
  errmes = "E-Exogenous and endogenous lists on file disagree";
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

}  // namespace

// The records go out in the order in which rden4 reads them: model, variables, exogenous list,
// endogenous list. excmp and endcmp hold counts per variable, while texlst and tndlst are the
// total lengths of the lists, which must already match those counts.
void wren4(std::int32_t unit, std::string_view model, std::int32_t versn, std::string_view modid, std::int32_t nvar,
           TextArrayView vnam, I4View ncomp, I4View excmp, I4View endcmp, std::int32_t mmlist, std::int32_t texlst,
           I4View exlst, std::int32_t tndlst, I4View endlst, std::int32_t, std::int32_t, ErrorText& errmes) {
  kq_callinfo::Frame frame("WREN4");
  // The form comes from the program's setting and not from the caller, so unit must have been
  // opened for that same form.
  const std::string_view type = kqbas1_variables::programenvfilewritetype.view();
  wmodel(unit, type, model, versn, modid, errmes);
  wrvars(unit, type, '?', nvar, nvar, vnam, ncomp, errmes);
  wrptr(unit, "OREX", type, padded70("Exogenous components"), nvar, nvar, excmp, texlst, mmlist, exlst, errmes);
  wrptr(unit, "ORND", type, padded70("Endogenous components"), nvar, nvar, endcmp, tndlst, mmlist, endlst, errmes);
}

void rden4(std::int32_t unit, std::span<char> model, std::int32_t& versn, std::span<char> modid, std::int32_t mmnvar,
           std::string_view name1, std::int32_t& nvar, TextArraySpan vnam, I4Out ncomp, std::int32_t& maxncomp,
           I4Out excmp, I4Out endcmp, std::int32_t mmlist, std::string_view name3, std::int32_t& texlst, I4Out exlst,
           std::int32_t& tndlst, I4Out endlst, bool echmod, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDEN4");
  // The form is found from the file itself, so a file can be read whatever write type the program
  // is now set to.
  const std::string type = found_write_type(unit, errmes);
  rmodel(unit, true, type, model, versn, modid, errmes);
  if (echmod) show_identity(model, versn, modid, errmes);
  rdvars(unit, true, type, mmnvar, name1, maxncomp, nvar, vnam, ncomp, errmes);
  // The component counts just read by rdvars are needed to read both lists, so the variables must
  // come first.
  const I4View counts(ncomp.data(), ncomp.layout());
  rptrd(unit, "OREX", true, type, nvar, counts, excmp, texlst, mmlist, name3, exlst, errmes);
  rptrd(unit, "ORND", true, type, nvar, counts, endcmp, tndlst, mmlist, name3, endlst, errmes);
  // After a read error the arrays may be only partly filled, so the check of the two lists is
  // skipped and errmes goes back to the caller.
  if (is_error(errmes)) return;
  // Each component is exogenous or endogenous, never both or neither: a list that names one twice
  // (the other's count then too small) would leave the system with more columns than it counts.
  const std::int32_t v = first_unsplit_variable(nvar, counts, I4View(excmp.data(), excmp.layout()),
                                                I4View(exlst.data(), exlst.layout()),
                                                I4View(endcmp.data(), endcmp.layout()),
                                                I4View(endlst.data(), endlst.layout()));
  // 0 means that every variable is split properly; otherwise v is the one named in the message.
  if (v != 0) refuse_unsplit("RDEN4", vnam(v), errmes);
}

// Can be called twice: first with justnumcvcfile true to learn the number of condensed variables,
// then with arrays of that size to read the closure.
void rdensl(std::int32_t rdunit, bool justnumcvcfile, std::int32_t& numcvcfile, std::int32_t, std::int32_t mmcomp,
            I4Out cmplst, std::span<char> model, std::int32_t& versn, std::span<char> modid, TextArraySpan cvcnamfile,
            I4Out cvcncpfile, I4Out excmp, I4Out endcmp, std::int32_t mmlist, std::string_view name3,
            std::int32_t& texlst, I4Out exlst, std::int32_t& tndlst, I4Out endlst, bool echmod, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDENSL");
  if (found_write_type(rdunit, errmes) != "ha") return fail("E-Can only read HA Solution file", errmes);
  bool found = false;
  std::int32_t numbvcfile = 0;
  rhmdv2(rdunit, "ha", "VARS", true, found, numbvcfile, errmes);
  // The name counts size the work arrays: each name takes 15 bytes of the file.
  if (!file_counts::fits_file("RDENSL", "Solution file", rdunit, "VARS", numbvcfile, 15, errmes)) return;
  // The size is at least 1, so a file with no names still gives a valid array.
  std::vector<FixedText<15>> bnames(static_cast<std::size_t>(std::max(numbvcfile, 1)));
  FArray<std::int32_t, 1> bcounts(std::max(numbvcfile, 1));
  std::int32_t maxle = 0, nread = 0;
  rdvars(rdunit, true, "ha", numbvcfile, "numbvcFile in RDENSL", maxle, nread, std::span<FixedText<15>>(bnames),
         bcounts.view(), errmes);
  std::int32_t numvcfile = 0;
  rhmdv2(rdunit, "ha", "VCNM", true, found, numvcfile, errmes);
  std::int32_t numstatus = 0;
  rhmdv2(rdunit, "ha", "VCS0", true, found, numstatus, errmes);
  // The count comes from the file, so it is tested against the file's size before arrays are
  // allocated from it.
  if (!file_counts::fits_file("RDENSL", "Solution file", rdunit, "VCNM", numvcfile, 15, errmes)) return;
  // Every variable of VCNM has exactly one status.
  if (numstatus != numvcfile) return fail("E-VCS0 and VCNM sizes differ", errmes);
  std::vector<FixedText<15>> names(static_cast<std::size_t>(std::max(numvcfile, 1)));
  std::vector<FixedText<1>> status(static_cast<std::size_t>(std::max(numvcfile, 1)));
  FixedText<70> lname;
  getcvc(rdunit, "VCNM", std::span<FixedText<15>>(names), numvcfile, 1, numvcfile, 15, text_out(lname), errmes);
  getcvc(rdunit, "VCS0", std::span<FixedText<1>>(status), numvcfile, 1, numvcfile, 1, text_out(lname), errmes);
  numcvcfile = 0;
  // Status 'c' marks a condensed variable. This total is also the number of entries that the loop
  // below writes into the caller's arrays.
  for (std::int32_t k = 0; k < numvcfile; ++k) numcvcfile += status[static_cast<std::size_t>(k)](1) == 'c' ? 1 : 0;
  // Up to this point only local arrays have been filled, so the caller's name, count and list
  // arrays may still be unsized on such a call.
  if (justnumcvcfile) return;
  rmodel(rdunit, true, "ha", model, versn, modid, errmes);
  if (echmod) show_identity(model, versn, modid, errmes);
  // The exogenous counts on file follow the numbering of VARS, which includes backsolved
  // variables, so they are read into work arrays and renumbered below.
  FArray<std::int32_t, 1> wcount(std::max(numbvcfile, 1));
  FArray<std::int32_t, 1> wlist(std::max(mmlist, 1));
  std::int32_t wtotal = 0;
  rptrd(rdunit, "OREX", true, "ha", numbvcfile, std::as_const(bcounts).view(), wcount.view(), wtotal,
        mmlist, name3, wlist.view(), errmes);
  // Two counters run beside k: kcondplusbs is the position in VARS, kcond the position in the
  // result. For statuses c, b, c the third variable has kcondplusbs = 3 and kcond = 2, so excmp(2)
  // is taken from wcount(3). A variable with any other status moves neither counter.
  std::int32_t kcond = 0, kcondplusbs = 0;
  for (std::int32_t k = 1; k <= numvcfile; ++k) {
    const char st = status[static_cast<std::size_t>(k - 1)](1);
    if (st != 'c' && st != 'b') continue;
    // VARS holds exactly the condensed and backsolved variables.
    if (++kcondplusbs > numbvcfile) return fail("E-KCONDPLUSBS,NUMBVCFILE problem", errmes);
    if (st == 'b') {
      // A backsolved variable must have no exogenous components. That is what lets wlist be copied
      // unchanged below: dropping these variables removes no entries from it.
      if (wcount(kcondplusbs) != 0) return fail("E-Expect EXCMPFile=0", errmes);
      continue;
    }
    ++kcond;
    excmp(kcond) = wcount(kcondplusbs);
    // Names lie end to end, each cvcnamfile.len characters wide. With a width of 20, the second
    // name starts at offset 20, takes 15 characters, and its last 5 are set to blanks by the next
    // loop.
    std::copy_n(names[static_cast<std::size_t>(k - 1)].data(), std::min<std::size_t>(15, cvcnamfile.len),
                cvcnamfile.data + static_cast<std::size_t>(kcond - 1) * cvcnamfile.len);
    for (std::size_t c = 15; c < cvcnamfile.len; ++c) cvcnamfile.data[static_cast<std::size_t>(kcond - 1) * cvcnamfile.len + c] = ' ';
    cvcncpfile(kcond) = bcounts(kcondplusbs);
  }
  texlst = wtotal;
  for (std::int32_t k = 1; k <= wtotal; ++k) exlst(k) = wlist(k);
  if (kcond != numcvcfile) return fail("E-KCOND,NUMCVCFILE problem", errmes);
  // The loop has already refused more variables than VARS holds; this catches fewer, where counts
  // at the end of VARS would have been left unread.
  if (kcondplusbs != numbvcfile) return fail("E-KCONDPLUSBS,NUMBVCFILE problem", errmes);
  // Tested before opptr runs, as that call is given cmplst as work space together with mmcomp.
  for (std::int32_t k = 1; k <= numcvcfile; ++k)
    if (cvcncpfile(k) > mmcomp) return fail("E-MMCOMP too small", errmes);
  // The endogenous list is made as the complement: an exogenous component named twice has none.
  const std::int32_t twice = first_repeated_variable(numcvcfile, I4View(cvcncpfile.data(), cvcncpfile.layout()),
                                                     I4View(excmp.data(), excmp.layout()),
                                                     I4View(exlst.data(), exlst.layout()));
  // This must come before the complement is made. If a variable of 3 components listed component 1
  // twice, its count of 2 would leave room for one endogenous component, while components 2 and 3
  // are both left over.
  if (twice != 0) return refuse_unsplit("RDENSL", cvcnamfile(twice), errmes);
  opptr(numcvcfile, I4View(cvcncpfile.data(), cvcncpfile.layout()), I4View(excmp.data(), excmp.layout()), texlst,
        I4View(exlst.data(), exlst.layout()), mmlist, mmcomp, endcmp, tndlst, endlst, cmplst, errmes);
}
