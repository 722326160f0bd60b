// The value writer: whole arrays or parts of coefficients and variables to headers, text, the
// terminal, the Display file or caller arrays.
#include "runtime/services/value_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/array_writers.hpp"
#include "har/header_meta.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/coefficient_text.hpp"
#include "runtime/services/display_file.hpp"
#include "runtime/services/headings.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/set_element_info.hpp"
#include "runtime/services/value_reader.hpp"
#include "tables/argument_sets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"

namespace {

// Entries shared by the chains of all arguments together. The same number is passed to jqsmis and
// to the writers as the arrays' size, so the arrays and this constant must change together.
constexpr std::int32_t chain_capacity = 60;

// Errors count as program errors unless the caller passes user_err_id, as is done for things a
// user can cause, such as a wrong WriteTo value.
void stop(std::string_view caller, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}

template <typename T>
std::span<T> flat(FArrayView<T, 1> v) {
  // A view with no storage becomes an empty span; its size is not consulted when the pointer is
  // null.
  return std::span<T>(v.data(), v.data() == nullptr ? 0 : static_cast<std::size_t>(v.size()));
}
template <typename T>
std::span<const T> whole(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}

// The forms of output that differ in which writer is called. header and copy share putv3haess, and
// copy is the one that fills the caller's arrays.
enum class Destination { header, text, display, copy };

}  // namespace

// Works in two passes. The first finds each argument's chain and stores its map numbers end to end
// in ssdecn, with signed lengths in nssmap; the second turns them into the entries of ssmpsk.
// nssmap needs at least 15 entries and ssdecn at least 60.
void parse_subsets(std::int32_t nind, std::span<std::int32_t> nssmap, std::span<std::int64_t> ssmpsk,
                   std::span<std::int32_t> ssdecn, bool ignorepostsimss, std::int32_t localnumsstouse,
                   std::span<const std::int32_t> localargeltno, std::span<const std::int32_t> localargsetno,
                   std::span<const std::int32_t> fullargsetno, ErrorText& errmes) {
  using namespace jqxqcom1;
  // All 15 entries are cleared, not just nind, because the writers receive the whole array and
  // unused arguments must show no chain.
  std::fill(nssmap.begin(), nssmap.begin() + 15, 0);
  std::int32_t running = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
    // A fixed element is given by its position in the full set, so it needs no mapping and its
    // length stays 0.
    if (localargeltno[i] != 0) continue;
    std::int32_t length = 0;
    // An argument over its own full set needs no map either, so jqsmis is called only for a
    // different set.
    if (localargsetno[i] != fullargsetno[i]) {
      bool answer = false;
      std::int32_t level = 0;
      // running is the number of entries taken by earlier arguments, which makes this chain start
      // straight after theirs.
      jqsmis(localargsetno[i], fullargsetno[i], ignorepostsimss, mmnss, localnumsstouse, std::as_const(ssltsn).view(),
             std::as_const(ssbgsn).view(), answer, level, chain_capacity, "DSSDECN local to parse_subsets", running,
             FArrayView<std::int32_t, 1>(ssdecn.data(), {FBounds{1, chain_capacity}}), errmes);
      if (is_error(errmes)) return;
      if (!answer) {
        kq_output::kq_to_out('t', 0, "LocalArgSetNo(i)=", decimal_text(localargsetno[i]), ", FullArgSetNo(i)=",
                             decimal_text(fullargsetno[i]));
        return stop("parse_subsets", "E-Not a subset", errmes);
      }
      length = level;
    }
    // Positive for sttp "n", negative for other sets. Lengths 2 and 1, the second not of type "n",
    // are stored as 2 and -1, and running ends at 3.
    nssmap[i] = sttp(localargsetno[i]) == "n" ? length : -length;
    running += length;
  }
  // Restarting at 0 retraces the same layout, which works because both passes step by the absolute
  // chain length in argument order.
  running = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
    const std::int32_t n = nssmap[i];
    for (std::int32_t k = running; k < running + std::abs(n); ++k) {
      const auto sk = static_cast<std::size_t>(k);
      // A positive chain gets the map's start less one, ready to have a 1-based element number
      // added; a negative chain keeps the map number.
      ssmpsk[sk] = n > 0 ? ssmpst(ssdecn[sk]) - 1 : ssdecn[sk];
    }
    running += std::abs(n);
  }
}

// Turns writeto into a destination, checks the object, obtains views of its storage, and works out
// for each argument the full size, start, count and subset chain. One of three writers then gets
// all of this. The checks come first because later steps index the tables with csvcno, argsetno
// and argeltno unchecked.
void xqwcvva(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             std::int32_t thiswrun, std::string_view headin, std::string_view speclname, bool writetextarrayheading,
             std::string_view txoo, std::string_view datsep, bool writereal, std::int64_t dimoutarray,
             std::span<float> outarray, std::int64_t outarraystartpos, bool copytooutarraydbl,
             std::int64_t dimoutarraydbl, std::span<double> outarraydbl, std::int64_t outarraydblstartpos,
             bool copytooutintarray, std::int64_t dimoutintarray, std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos, bool usearginfo, std::span<const std::int32_t> argsetno,
             std::span<const std::int32_t> argeltno, bool ignorepostsimss, std::int32_t numsstouse,
             ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr std::string_view me = "XQWCVVA";
  // 1. Targets.
  const FixedText<10> localwriteto = writeto;
  const bool gaps = localwriteto == "arr-gaps", nogaps = localwriteto == "arr-nogaps";
  // The double and integer output arrays are filled only by the two arr- forms, so asking for them
  // with any other destination is refused.
  if ((copytooutarraydbl || copytooutintarray) && !gaps && !nogaps)
    return stop(me, cat_text("E-Unexpected LocalWriteTo for copying to DBL: ", localwriteto.view()), errmes);
  const bool cs = text_equal(csvctp, "cs");
  Destination dest = Destination::copy;
  FixedText<6> copystyle;
  FixedText<40> header;
  // The caller's order holds except for a string coefficient sent to the display, which is forced
  // to "row" below.
  FixedText<3> order = txoo;
  std::int32_t unit = thiswrun;
  bool withsei = false;
  if (gaps) {
    copystyle = "gaps";
  } else if (nogaps) {
    copystyle = "nogaps";
    // With no gaps the result is shaped by the selected sets, so the caller has to name them, even
    // when they are the full ones.
    if (!usearginfo) return stop(me, "E-Expect UseArgInfo true in arr-nogaps case", errmes);
  } else if (localwriteto == "dsp") {
    dest = Destination::display;
    // xqdspss takes no character data, so a string coefficient is written as text on the same unit
    // instead. The range test belongs here because cstp is indexed before the general check of
    // csvcno further down.
    if (cs && csvcno >= 1 && csvcno <= numcs && cstp(csvcno) == "s") {
      dest = Destination::text;
      order = "row";
    }
  } else if (localwriteto == "han" || localwriteto == "har") {
    dest = Destination::header;
    header = headin;
    // "han" and "har" both write a header, but only "har" asks for set and element information
    // with it.
    withsei = localwriteto == "har";
  } else if (localwriteto == "ter") {
    dest = Destination::text;
    // The terminal is unit 0, whatever unit the caller passed.
    unit = 0;
  } else if (localwriteto == "txt") {
    dest = Destination::text;
  } else {
    return stop(me, cat_text("E-Invalid WriteTo value:", writeto), errmes, termination::user_err_id);
  }
  // 2. Object.
  if (!cs && !text_equal(csvctp, "vc")) return stop(me, "E - bad csvctp (cs/vc)", errmes);
  if (cs) {
    if (csvcno < 1 || csvcno > numcs) return stop(me, "E - csno out of range", errmes);
    // An updated copy can be written only for a real coefficient that has a formula and is not a
    // postsim one.
    if (writeupdatedvalues) {
      if (cspostsim(csvcno) != "n") return stop(me, "E-Write for updated postsim /= n", errmes);
      if (csiufm(csvcno) != "y") return stop(me, "E-Write for updated without formula", errmes);
      if (cstp(csvcno) != "r") return stop(me, "E-Write for updated not real", errmes);
    }
  } else {
    if (writeupdatedvalues) return stop(me, "E-Impossible write for variable and update", errmes);
    if (csvcno < 1 || csvcno > numvc) return stop(me, "E - vcno out of range", errmes);
    // Only variables with status c, b or B have values of their own to write. Others are treated
    // as a user error, with the name shown on the terminal first.
    const char st = vcstat(csvcno)(1);
    if (st != 'c' && st != 'b' && st != 'B') {
      kq_output::kq_to_out('t', 0, " Variable ", vcnam(csvcno).trimmed(), " number ", decimal_text(csvcno),
                           " has been subbed out or omitted\\\\n    so cannot write its values.");
      return stop(me, "E-Cannot write subbed out variable", errmes, termination::user_err_id);
    }
  }
  const std::string_view kind = cs ? "cs" : "vc";
  // 3. Value kind.
  const char type = cs ? cstp(csvcno)(1) : 'r';
  // At most one of these is true, and both are false for every destination but copy. The integer
  // request wins over the real ones.
  const bool copy_to_int = dest == Destination::copy && copytooutintarray;
  const bool copy_to_real = dest == Destination::copy && !copytooutintarray;
  // An integer coefficient goes into a real array only when writereal allows it, and a string
  // coefficient never does.
  if (cs && copy_to_real && type != 'r' && !(type == 'i' && writereal))
    return stop(me, "E-Cannot copy to out array in integer case here", errmes);
  // Coefficients and variables have separate precision switches, so the choice depends on the
  // object as well as on the type.
  const bool doubles = cs ? xqbas1::usedoublec : xqbas1::usedoublev;
  const bool fromsingle = type == 'r' && !doubles, fromdouble = type == 'r' && doubles;
  const bool fromint = type == 'i', fromchar = type == 's';
  const std::int32_t chlen = cs && fromchar ? cschlen(csvcno) : 0;
  // 4. Storage.
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  if (!cs) {
    runtime_hooks::xqvtp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  } else if (writeupdatedvalues && !psimmod1::postsimpass2 && !psimmod1::postsimpass3) {
    if (type != 'r') return stop(me, "E-Expect CSTP real here", errmes);
    xqutp4(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  } else {
    tables_hooks::xqctp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  }
  if (is_error(errmes)) return;
  std::int32_t rank = 1;
  xqptrdim(kind, csvcno, rank, errmes);
  if (is_error(errmes)) return;
  const std::string_view name = cs ? csnam(csvcno).trimmed() : vcnam(csvcno).trimmed();
  // 5. Long name.
  FixedText<1024> lname;
  // A blank speclname means a default long name, "%none%" leaves it blank, and anything else is
  // used as given.
  if (trim_right(speclname).empty()) {
    if (cs) {
      lname = csnam(csvcno).view();
    } else {
      lname = cat_text(name, " #", vclb(csvcno).view());
      // Closes the label after its last non-blank character, so name p with label Price gives "p
      // #Price#". The position is capped at 1024, where the closing mark replaces the last
      // character of a full name.
      lname.put(std::min<std::size_t>(lname.len_trim() + 1, 1024), "#");
    }
  } else if (!text_equal(speclname, "%none%")) {
    lname = speclname;
  }
  // 6. Set and element information on header writes.
  xqrun1::neltx = xqdebg::debg[233] != 0;
  withsei = withsei && !xqrun1::neltx;
  // 7. Argument selection.
  std::int32_t nind = 0;
  // full holds the sets the object is declared over, aset those being written, and aelt the fixed
  // elements, 0 meaning that the argument ranges over its set.
  std::array<std::int32_t, 15> full{}, aset{}, aelt{};
  vqinc5::getfullargsetno(kind, csvcno, nind, full, errmes);
  if (is_error(errmes)) return;
  // Limits the subset maps that jqsmis may use: all of them for a whole object, or the caller's
  // number when argument information is given.
  std::int32_t nsstouse = numss;
  if (usearginfo) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
      aset[i] = argsetno[i];
      aelt[i] = argeltno[i];
      // Even a fixed element needs a valid set, because its label is taken from that set.
      if (aelt[i] != 0 && (aset[i] < 1 || aelt[i] < 0))
        return stop(me, "E-Invalid input ArgSet/EltNo information", errmes);
      if (aelt[i] == 0 && aset[i] < 1) return stop(me, "E-Invalid input ArgSetNo information", errmes);
      // A set beyond the table, or an element beyond the argument's own set or beyond the set it is
      // labelled from, would be read outside the arrays.
      if (aset[i] > numst || aelt[i] > std::max(ssz(full[i]), 0) || aelt[i] > std::max(ssz(aset[i]), 0))
        return stop(me, "E-Invalid input ArgSet/EltNo information", errmes);
    }
    nsstouse = numsstouse;
  } else {
    // aelt stays all zero, so each argument ranges over its full set and no chains are built.
    aset = full;
  }
  // 8. Subset chains.
  std::array<std::int32_t, 15> nssmap{};
  std::array<std::int32_t, chain_capacity> ssdecn{};
  std::array<std::int64_t, chain_capacity> ssmpsk{};
  parse_subsets(nind, nssmap, ssmpsk, ssdecn, ignorepostsimss, nsstouse, aelt, aset, full, errmes);
  if (is_error(errmes)) return;
  // 9. Geometry.
  std::array<std::int64_t, 15> dfull{}, start{}, amount{}, outdims{};
  std::array<std::int32_t, 15> wrsetno{}, wreln{};
  std::array<std::int64_t, 15> wreln8{};
  dfull.fill(1);
  start.fill(1);
  amount.fill(1);
  outdims.fill(1);
  std::int64_t total = 1;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nind); ++i) {
    // Storage sizes are at least 1 even for an empty set, while amount below may be 0. An empty
    // set thus describes one stored place and no values to write.
    dfull[i] = std::max(ssz(full[i]), 1);
    if (aelt[i] != 0) {
      // With full sizes 3 and 5 and argument 2 fixed at 4, dfull is {3,5}, start {1,4} and amount
      // {3,1}, while total is 15.
      start[i] = aelt[i];
      amount[i] = 1;
    } else {
      amount[i] = std::max(ssz(aset[i]), 0);
    }
    wrsetno[i] = aset[i];
    // The same element number is kept in two widths because xqhwct2 takes the 32-bit array and the
    // value writers the 64-bit one.
    wreln[i] = wreln8[i] = aelt[i];
    // With gaps the output has the object's full shape, so values of a part keep the places they
    // have in the whole. Otherwise outdims stays at 1 throughout.
    if (gaps) outdims[i] = dfull[i];
    total *= dfull[i];
  }
  // On the heap: the record is large.
  const auto record = std::make_unique<kqbas1_procedures::tphasetandeltinfo>();
  kqbas1_procedures::tphasetandeltinfo& info = *record;
  xqhasecv(kind, csvcno, usearginfo, aset, aelt, info, errmes);
  if (is_error(errmes)) return;
  // The writers want a declared size for each kind of value; those not in use get 1. Character
  // data is counted in characters, so 10 values of length 12 give 120.
  const std::int64_t sizesingle = fromsingle ? total : 1, sizedouble = fromdouble ? total : 1;
  const std::int64_t sizeint = fromint ? total : 1, sizechar = fromchar ? total * chlen : 1;
  // 10. The write.
  vqinc3::mmeli8 = vqinc3::mmel;
  // setupeladi8 prepares eladi8, which the text and display writers receive, so it must run before
  // them; dealleladi8 releases it at the end.
  setupeladi8(errmes);
  if (is_error(errmes)) return;
  FArrayView<float, 1> rv;
  FArrayView<double, 1> dv;
  FArrayView<std::int32_t, 1> iv;
  // The writers see the values as one flat run in column order. dfull, start and amount are what
  // give it back its shape.
  array_utils::flatten_ptr_array(cvrp, cvdp, cvip, rv, dv, iv, rank);
  const std::span<char> chars = flat(cvcp.pcvalues1);
  const std::span<const std::int64_t> ssmp = whole(vqinc6::ssmp);
  const std::int64_t mmnss8 = mmnss;
  if (dest == Destination::header || dest == Destination::copy) {
    if (rank > 9) {
      kq_output::kq_to_out('t', 0, "NIND=", decimal_text(nind));
      return stop(me, "E-This NIND (V3) not implemented yet", errmes);
    }
    const bool copy_single = copy_to_real && !copytooutarraydbl;
    const bool copy_double = copy_to_real && copytooutarraydbl;
    // One call serves two purposes. With all three copy flags false it writes a header on unit;
    // with one true it fills that caller array from its start position. An object without
    // arguments is passed as one dimension of size 1. This writer takes ssdecn, while the other
    // two take the prepared ssmpsk.
    putheaders::putv3haess(unit, header.view(), copy_single, dimoutarray, outarray, outarraystartpos, copy_double,
                           dimoutarraydbl, outarraydbl, outarraydblstartpos, copy_to_int, dimoutintarray,
                           outintarray, outintarraystartpos, copystyle.view(), outdims, std::max(nind, 1), dfull,
                           fromsingle, sizesingle, flat(rv), fromdouble, sizedouble, flat(dv), fromint, sizeint,
                           flat(iv), fromchar, sizechar, chlen, 1, chlen, fromsingle, false, start, amount, nssmap,
                           chain_capacity, ssdecn, vqinc6::dssmp, ssmp, mmnss8, whole(ssmpst), whole(ssios), withsei,
                           info, lname.view(), vqinc1::echo1, errmes, chars);
  } else if (dest == Destination::text) {
    std::int32_t recl = 0;
    kqbnf1("mxrecl", recl, errmes);
    if (writetextarrayheading) {
      // The heading separates elements with a colon only for the orders "sso" and "sse" combined
      // with a comma as data separator; otherwise it uses a comma.
      const bool colon = (order == "sso" || order == "sse") && datsep == ",";
      xqhwct2(unit, name, type, nind, amount, colon ? ":" : ",", "", wrsetno, wreln, mmnst, stnam, stelst,
              std::as_const(stadd).view(), vqinc3::mmel, vqinc3::stel, errmes);
      if (is_error(errmes)) return;
    }
    if (rank > 9) return stop(me, "E-Not implemented for NIND>10 [text write]", errmes);
    bool doneok = false;
    rwrictxss('w', unit, true, false, nind, dfull, start, fromsingle, sizesingle, flat(rv), fromdouble, sizedouble,
              flat(dv), fromint, sizeint, flat(iv), fromchar, sizechar, chlen, 1, chlen, amount, order, datsep, false,
              recl, nssmap, chain_capacity, ssmpsk, vqinc6::dssmp, ssmp, mmnss, whole(ssios), xqrun1::neltx, true,
              name, wrsetno, wreln8, mmnst, stnam, stelst, std::as_const(eladi8).view(), 12, vqinc3::mmeli8,
              vqinc3::stel, true, doneok, false, " ", " ", errmes, chars);
    // A failed text write is reported as a user error, unlike the size limits above, which count
    // as program errors.
    if (!doneok) return stop(me, "E-Stop because of RWRICTXSS error", errmes, termination::user_err_id);
  } else {
    if (rank > 9) return stop(me, "E-Not implemented for PointerDim>9", errmes);
    const FixedText<80> label;
    // Only real and integer views are passed, which is why string coefficients were turned into
    // text output at the start.
    xqdspss("xq", unit, name, nind, dfull, start, fromsingle, sizesingle, flat(rv), fromdouble, sizedouble, flat(dv),
            fromint, sizeint, flat(iv), amount, full, wrsetno, wreln8, mmnst, stnam, stelst,
            std::as_const(eladi8).view(), vqinc3::mmeli8, vqinc3::stel, 1,
            TextArrayView(label.data(), label.size(), 1), xqdspl::dspanp, xqdspl::dspoim, xqdspl::d1drow,
            xqdspi::dspcpn, xqdspi::dspcln, xqdspi::dsppw, xqdspi::dsppl, xqdspi::dspdec, nssmap, chain_capacity,
            ssmpsk, vqinc6::dssmp, ssmp, mmnss, whole(ssios), errmes);
  }
  if (is_error(errmes)) return;
  // 11. Release.
  dealleladi8(errmes);
  info.stel.reset();
}

// Writes a whole object with no argument selection. The arr- forms are refused because only
// one-element dummies are passed as output arrays.
void xqwcuvv(std::string_view csvctp, std::int32_t csvcno, std::string_view writeto, std::int32_t wrun,
             std::string_view headin, std::string_view speclname, bool writetextarrayheading, bool writereal,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCUVV");
  const FixedText<10> to = writeto;
  if (!(to == "dsp" || to == "han" || to == "har" || to == "ter" || to == "txt"))
    return stop("XQWCUVV", cat_text("E-Invalid WriteTo value for XQWCUVV: ", writeto), errmes);
  // "uc" is not known to xqwcvva; it is translated into "cs" with the updated flag set.
  const bool updated = text_equal(csvctp, "uc");
  if (!updated && !text_equal(csvctp, "cs") && !text_equal(csvctp, "vc"))
    return stop("XQWCUVV", cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  const std::array<std::int32_t, 15> none{};
  xqwcvva(updated ? "cs" : csvctp, csvcno, updated, writeto, wrun, headin, speclname, writetextarrayheading, "row",
          ",", writereal, 1, r, 1, false, 1, d, 1, false, 1, i, 1, false, none, none, false, jqxqcom1::numss, errmes);
}

// Copies a whole object into caller arrays by way of the argument-selection route, which the
// "arr-nogaps" form insists on. The caller keeps ownership of the arrays and states their sizes
// and 1-based start positions.
void xqccuvv(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             bool writereal, std::int64_t dimoutarray, std::span<float> outarray, std::int64_t outarraystartpos,
             bool copytooutarraydbl, std::int64_t dimoutarraydbl, std::span<double> outarraydbl,
             std::int64_t outarraydblstartpos, bool copytooutintarray, std::int64_t dimoutintarray,
             std::span<std::int32_t> outintarray, std::int64_t outintarraystartpos, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCCUVV");
  const FixedText<10> to = writeto;
  if (!(to == "arr-gaps" || to == "arr-nogaps"))
    return stop("XQCCUVV", cat_text("E-Unexpected WriteTo: ", writeto), errmes);
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  const std::array<std::int32_t, 15> none{};
  vqinc5::getfullargsetno(csvctp, csvcno, nind, sets, errmes);
  if (is_error(errmes)) return;
  // The object's own full sets are passed with no fixed elements, so parse_subsets finds each set
  // equal to the full one and builds no chain. That is why 0 subset maps are enough here.
  xqwcvva(csvctp, csvcno, writeupdatedvalues, writeto, 0, "", "", false, "", "", writereal, dimoutarray, outarray,
          outarraystartpos, copytooutarraydbl, dimoutarraydbl, outarraydbl, outarraydblstartpos, copytooutintarray,
          dimoutintarray, outintarray, outintarraystartpos, true, sets, none, false, 0, errmes);
}

void coefficient_part_values(std::int32_t csno, std::span<const std::int32_t> argset,
                             std::span<const std::int32_t> argelt, std::vector<float>& values, ErrorText& errmes) {
  std::array<std::int32_t, 15> sets{}, elts{};
  std::int64_t n = 1;
  for (std::size_t k = 0; k < std::min<std::size_t>(argset.size(), 15); ++k) {
    sets[k] = argset[k];
    // argelt may be shorter than argset; arguments beyond its end count as not fixed.
    elts[k] = k < argelt.size() ? argelt[k] : 0;
    // Only free arguments multiply the count: sizes 3 and 5 with the second fixed give n = 3. An
    // invalid set number makes n 0 instead of indexing ssz, and is left for xqwcvva to refuse.
    if (elts[k] == 0) n *= sets[k] >= 1 && sets[k] <= jqxqcom1::numst ? std::max(jqxqcom1::ssz(sets[k]), 0) : 0;
  }
  // At least one place is allocated, so the copy has a real target even for an empty part.
  values.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0.0F);
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  xqwcvva("cs", csno, false, "arr-nogaps", 0, "", "", false, "", ",", true, static_cast<std::int64_t>(values.size()),
          values, 1, false, 1, d, 1, false, 1, i, 1, true, sets, elts, false, jqxqcom1::numss, errmes);
  // Cuts the spare place away again, so an empty part comes back as an empty vector.
  values.resize(static_cast<std::size_t>(n));
}

// The caller sizes the span, and that size is passed on as the array's dimension. Integer
// coefficients are accepted too, because writereal is true.
void coefficient_all_values(std::int32_t csno, std::span<float> values, ErrorText& errmes) {
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  xqccuvv("cs", csno, false, "arr-nogaps", true, static_cast<std::int64_t>(values.size()), values, 1, false, 1, d, 1,
          false, 1, i, 1, errmes);
}

// Copies the whole coefficient, current or updated, into a single-precision array and looks for
// the first value that is not finite. It has to be called before the write it guards, since it
// stops the run instead of mending the value.
void refuse_nonfinite_result(std::string_view caller, std::int32_t csno, bool updated, std::string_view file,
                             std::string_view message, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (cstp(csno) != "r") return;  // integer and text values are finite by kind
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno("cs", csno, nind, sets, errmes);
  if (is_error(errmes)) return;
  std::array<std::int64_t, 15> dims{};
  std::int64_t n = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    // An empty set gives 0 here, not 1, so that n becomes 0 and the check ends before anything is
    // copied.
    dims[static_cast<std::size_t>(k)] = std::max<std::int64_t>(ssz(sets[static_cast<std::size_t>(k)]), 0);
    n *= dims[static_cast<std::size_t>(k)];
  }
  if (n == 0) return;
  std::vector<float> v(static_cast<std::size_t>(n));
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  xqccuvv("cs", csno, updated, "arr-nogaps", true, n, v, 1, false, 1, d, 1, false, 1, i, 1, errmes);
  if (is_error(errmes)) return;
  const auto bad = std::find_if(v.begin(), v.end(), [](float x) { return !std::isfinite(x); });
  if (bad == v.end()) return;
  // The copy has no gaps and covers the full sets, so the distance from its start is the 0-based
  // flat position that coefficient_element_names expects.
  kq_output::kq_to_out('t', 0, "\\\\n The value of '", csnam(csno).trimmed(), "' at (",
                       coefficient_element_names(csno, nind, dims, bad - v.begin()), ") to be written to ", file,
                       " is ", nonfinite_word(static_cast<double>(*bad)), ".");
  errmes = message;
  termination::error_stop(caller, errmes.view(), termination::user_err_id);
}
