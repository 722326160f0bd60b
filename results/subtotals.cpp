// Subtotal statements and the SBT file.
#include "results/subtotals.hpp"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmchss.hpp"
#include "cmf/complists.hpp"
#include "cmf/kqcm.hpp"
#include "har/records_4b.hpp"
#include "results/condensed_views.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {

using condensed_views::ro;
using condensed_views::whole;

// Counts the subtotal statements of the Command file and turns each into five records on the SBT
// file. For one statement, wquist lets the chooser fill a component list, cuts that list down to
// the shocked components through two flag vectors, writes the result and then looks for the next
// statement. The lists live in shared module tables, so a statement overwrites the one before it.
// The sign of a statement's start in cmst tells whether it is taken (negative) or still available.
// Errors detected here end the run with a RunEnd exception.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

// The start of statement i must not be negative when this is called: xqcsbt skips taken
// statements, and wquist turns the sign back before asking.
std::string first_word(std::int32_t i, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst,
                       CmEnds cmen, ErrorText& errmes) {
  FixedText<512> w;
  std::int32_t nextp = 0;
  cmgnwc(text_out(w), i, 1, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  return w.trim_str();
}

bool is_subtotal(std::string_view word) {
  bool eq = false;
  ErrorText e;
  icceq2(word, "subtotal", eq, e);
  return eq;
}

// The record of the tag of four blanks followed by the bytes of payload.
void write_tagged(std::int32_t unit, const void* payload, std::size_t n, ErrorText& errmes) {
  // A 4-byte number thus makes a record of 8 bytes and the 77-character description one of 81.
  std::vector<std::byte> rec(4 + n);
  std::memset(rec.data(), ' ', 4);
  std::memcpy(rec.data() + 4, payload, n);
  std::string msg;
  if (const int ios = fio::write_record(unit, rec, &msg); ios != 0) {
    errmes = "E-Write error on the SBT file";
    termination::error_stop("WQUIST", errmes.view(), termination::write_err_id, ios, unit);
    throw RunEnd{1};
  }
}

}  // namespace

void write_sbt_subtotal(std::int32_t unit, std::int32_t number, std::string_view description, std::int32_t listlen,
                        FArrayView<const std::int32_t, 1> counts, FArrayView<const std::int32_t, 1> list,
                        std::int32_t mmrlr, ErrorText& errmes) {
  write_tagged(unit, &number, 4, errmes);
  FixedText<77> d;
  // Passing through a 77-character text gives the record its fixed length, whatever the length of
  // the caller's description.
  d = description;
  write_tagged(unit, d.data(), 77, errmes);
  write_tagged(unit, &listlen, 4, errmes);
  const std::int32_t nvar = vqinc1::numcvc;
  // The view's size is passed as the extent of the array and 1 to nvar as the range to write. The
  // list below is treated alike with 1 to listlen, so its view may have spare room at the end.
  wr1i1b(unit, static_cast<std::int32_t>(counts.size()), std::span<const std::int32_t>(counts.data(), counts.size()),
         1, nvar, mmrlr, "    ", errmes);
  wr1i1b(unit, static_cast<std::int32_t>(list.size()), std::span<const std::int32_t>(list.data(), list.size()), 1,
         listlen, mmrlr, "    ", errmes);
}

void xqcsbt(bool iscmdf, bool pgdsim, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst,
            CmEnds cmen, std::int32_t ncm, std::int32_t& nsubto, std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCSBT");
  // Set before the test, so the count is 0 rather than left over when either flag is off.
  nsubto = 0;
  if (iscmdf && pgdsim) {
    for (std::int32_t i = 1; i <= ncm; ++i) {
      if (cmst(i) < 0) continue;
      if (is_subtotal(first_word(i, mmcmch, cmch, mmcm, cmst, cmen, errmes))) ++nsubto;
    }
  }
  // The size is tested first because debg(81) exists only when the switch array reaches that far.
  if (mmdebg >= 81 && debg(81) != 0) say(cat_text(" NSUBTO=", decimal_text(nsubto)));
}

void wquist(std::string_view caller, bool iscmdf, bool& sbtope, std::int32_t sbtuni, std::string_view basfil,
            std::string_view basftp, std::int32_t& nsubto, bool ssinav, std::span<char> sbtdes,
            char cpapproxassubtot, bool reexamineall, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQUIST");
  using namespace vqinc1;
  std::vector<std::int32_t> comps(static_cast<std::size_t>(std::max(vqinc5::mmcomp, 1)), 0);
  if (caller != "xq") stop("WQUIST", "E-Unexpected CALLER", errmes);
  std::int32_t tcol = 0;
  // Total number of components over the condensed variables: the length of the flag vectors below.
  // Counts of 3 and 2 give 5.
  for (std::int32_t v = 1; v <= numcvc; ++v) tcol += cvcncp(v);
  std::int32_t mmrlr = 0;
  kqbnf1("mmrlr", mmrlr, errmes);
  const CmChars cmch = std::as_const(kqcm::cmch).view();
  const CmStarts cmst = kqcm::cmst.view();
  const CmEnds cmen = std::as_const(kqcm::cmen).view();
  if (reexamineall) {
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i) {
      if (cmst(i) >= 0) continue;
      // A taken statement is made readable for the word test, and the mark is put back unless the
      // word is "subtotal". A start of -120 becomes 120 and stays so for a subtotal statement, but
      // returns to -120 for another one.
      cmst(i) = -cmst(i);
      if (!is_subtotal(first_word(i, kqcm::mmcmch, cmch, kqcm::mmcm, cmst, cmen, errmes))) cmst(i) = -cmst(i);
    }
  }
  // The next subtotal statement, left available for the statement reader.
  auto another = [&] {
    if (!iscmdf) return false;
    std::int32_t number = 0;
    cmgnck("subtotal", number, errmes);
    if (number == 0) return false;
    // Clears a taken mark if there is one, so that cmchss can still read this statement in the
    // loop below.
    kqcm::cmst(number) = std::abs(kqcm::cmst(number));
    return true;
  };
  bool stans = another();
  const bool approx = cpapproxassubtot == 'f' || cpapproxassubtot == 'l';
  // Without a statement and with a blank letter no file is opened, and sbtope and nsubto keep the
  // caller's values.
  if (!stans && cpapproxassubtot == ' ') return;

  FixedText<8> slnsuf, sbtsuf;
  std::int32_t lsln = 0, lsbt = 0;
  kqsuf(basftp, text_out(slnsuf), lsln, errmes);
  kqsuf("sbt", text_out(sbtsuf), lsbt, errmes);
  const std::int32_t nl = nlfnam(basfil, static_cast<std::int32_t>(basfil.size()));
  // The old suffix is cut off by its length before the new one is added: a name of 10 characters
  // with a suffix of 4 keeps its first 6. The lower limit of 0 covers a name shorter than the
  // suffix.
  const std::string name = cat_text(basfil.substr(0, static_cast<std::size_t>(std::max(nl - lsln, 0))),
                                    sbtsuf.view().substr(0, static_cast<std::size_t>(lsbt)));
  bool openok = false;
  opflpn(sbtuni, name, "new", "unformatted", openok, errmes);
  sbtope = openok;
  if (!openok)
    stop("WQUIST", cat_text("E--could not open ", sbtsuf.view().substr(0, static_cast<std::size_t>(lsbt)), " file."),
         errmes, termination::user_err_id);

  auto approximate_run = [&] {
    ++nsubto;
    assign_text(sbtdes, "Cumulative solution from approximate run");
    // This subtotal takes the complete list of shocks as it stands, so it needs neither a
    // statement nor the cut to shocked components.
    write_sbt_subtotal(sbtuni, nsubto, std::string_view(sbtdes.data(), sbtdes.size()), vqinc5::tshlst, ro(shcomp),
                   ro(vqinc5::shlst), mmrlr, errmes);
    say(cat_text("\\\\n SUBTOTAL NUMBER ", decimal_text(nsubto),
                 " will be the cumulative\\\\n    solution from the approximate run.\\\\n"));
  };
  // Running before the loop gives this subtotal the first number; the statements then count on
  // from it.
  if (approx && cpapproxassubtot == 'f') approximate_run();

  const std::size_t ncolflags = static_cast<std::size_t>(std::max(tcol, 1));
  std::vector<char> bigset(ncolflags, ' '), subset(ncolflags, ' ');
  // One setup serves the whole loop and is released after the last statement.
  vqinc6::setupssi4(errmes);
  const ClosureModel m = condensed_views::closure_model(ssinav);
  while (stans) {
    ++nsubto;
    say(cat_text("\\\\n SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER ", decimal_text(nsubto), " \\\\n"));
    std::int32_t totalc = 0;
    // Chooses among the exogenous components: the exogenous counts and list go in, and the choice
    // comes back in sbcomp, sblist, tsubli and totalc, with the description in sbtdes.
    cmchss("exogenous", "subtotal", '?', numcvc, TextArrayView(cvcnam), ro(cvcncp), vqinc5::mmlist, "MMLIST",
           ro(excmp), vqinc5::texlst, ro(vqinc5::exlst), ro(excmp), vqinc5::texlst, ro(vqinc5::exlst), sbcomp.view(),
           vqinc5::tsubli, vqinc5::sblist.view(), totalc, 78, static_cast<std::int32_t>(ncolflags), whole(bigset),
           static_cast<std::int32_t>(ncolflags), whole(subset), vqinc5::mmcomp, "MMCOMP", whole(comps), ssinav,
           m.mmnst, m.numst, m.stnam, m.vcnind, m.dvcstn, m.vcstn, kqcm::mmcmch, cmch, kqcm::mmcm, cmst, cmen,
           kqcm::ncm, sbtdes, ssinav, m.ssz, m.stelst, m.sttp, m.elad, m.mmel, m.stel, m.mmnss, m.numss, m.ssltsn,
           m.ssbgsn, m.ssios, m.ssmpst, m.dssmp, m.nssmp, m.ssmp, true, m.cvclvn, errmes);
    if (totalc == 0) {
      say(" No exogenous components chosen to be summed over.");
      stop("WQUIST", "E-Nothing summed over", errmes, termination::user_err_id);
    }
    // Only the shocked components count.
    FlagsOut big = whole(bigset), sub = whole(subset);
    // Both lists become "y"/"n" flags with one position per component, which makes them
    // comparable: big marks the shocked components, sub the chosen ones.
    ssltc('y', 'n', ro(shcomp), ro(vqinc5::shlst), ro(cvcncp), tcol, numcvc, vqinc5::mmlist, tcol, 1, big, errmes);
    ssltc('y', 'n', ro(sbcomp), ro(vqinc5::sblist), ro(cvcncp), tcol, numcvc, vqinc5::mmlist, tcol, 1, sub, errmes);
    std::int32_t kpos = 0;
    for (std::int32_t v = 1; v <= numcvc; ++v) {
      for (std::int32_t j = 1; j <= cvcncp(v); ++j) {
        // Positions run through the components variable after variable. With 3 and 2 components,
        // the first component of variable 2 is position 4.
        ++kpos;
        // A component that was chosen but has no shock is dropped. Its variable's count goes down
        // with the flag, because ssctl takes both to rebuild the list.
        if (sub(kpos) == 'y' && big(kpos) == 'n') {
          sub(kpos) = 'n';
          --sbcomp(v);
        }
      }
    }
    if (kpos != tcol) stop("WQUIST", "E-KPOS,NCOL problem", errmes);
    // Turns the remaining flags back into the component list and sets its new length in tsubli,
    // which the record below needs.
    ssctl('y', tcol, 1, read_only(sub), numcvc, ro(cvcncp), numcvc, 0, ro(sbcomp), vqinc5::mmlist, "MMLIST", 0,
          vqinc5::sblist.view(), vqinc5::tsubli, errmes);
    write_sbt_subtotal(sbtuni, nsubto, std::string_view(sbtdes.data(), sbtdes.size()), vqinc5::tsubli, ro(sbcomp),
                   ro(vqinc5::sblist), mmrlr, errmes);
    stans = another();
  }
  vqinc6::deallssi4(errmes);
  if (approx && cpapproxassubtot == 'l') approximate_run();
}
