// Reading the set information of a BCV file.
#include "runtime/runfiles/bcv_tables.hpp"

#include <algorithm>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/header_queries.hpp"
#include "har/set_records.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace {
// Puts the text in errmes, hands it to error_stop and then throws RunEnd: status 4 for a program
// error, 1 for another type. The throw means control never comes back, so callers need no return
// after it.
[[noreturn]] void stop(std::string_view rname, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}
// The count starts at 0, so a header for which hahmd1 sets nothing counts as empty.
std::int32_t items(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  std::int32_t n = 0;
  hahmd1(unit, header, n, errmes);
  return n;
}
// Reads n integers of header into a 4-byte work copy.
std::vector<std::int32_t> ints(std::int32_t unit, std::string_view header, std::int32_t n, ErrorText& errmes) {
  // A zero or negative n gives an empty vector and no read, so callers may pass a header's count
  // straight on; their loops from 1 to n then do nothing.
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) axt_read::ints(unit, header, std::span<std::int32_t>(v), errmes);
  return v;
}
// The echo is set from the caller's flag, not from a saved setting, unlike axt_read::EchoOff.
void echo_by(bool echo1, ErrorText& errmes) { kqseha(echo1 ? "on" : "off", errmes); }
[[noreturn]] void refuse_not_current(std::string_view rname, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n %% This BCV file cannot be used. It must have been\\\\n  written by a different "
                               "release of KESTRAL.");
  kq_output::kq_to_out('t', 0, " Rerun this program and create new Equations/BCV files.\\\\n");
  stop(rname, "E-Not current BCV file", termination::user_err_id, errmes);
}
}  // namespace

// Takes the three counts from the header lengths, checks that they fit the file, and then compares
// sets and subsets with the model. A count that fits_file turns down ends the routine before that
// comparison.
void xqntb1(std::int32_t bcvun, std::int32_t numst, std::int32_t numss, std::int32_t& numstf,
            std::int32_t& numssf, std::int32_t& nssmpf, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNTB1");
  // A file that is no header array file (an empty one, say) has no headers to count.
  if (!har_files::indexed(bcvun)) refuse_not_current("XQNTB1", errmes);
  numstf = items(bcvun, "SSZ ", errmes);
  numssf = items(bcvun, "SSIO", errmes);
  nssmpf = items(bcvun, "SSMP", errmes);
  // The counts size the set and subset tables: none past the 4-byte integers the file holds.
  for (const auto& [count, n] : {std::pair<std::string_view, std::int32_t>{"SSZ", numstf}, {"SSIO", numssf},
                                 {"SSMP", nssmpf}})
    if (n > 0 && !file_counts::fits_file("XQNTB1", "BCV file", bcvun, count, n, 4, errmes)) return;
  // More sets or subsets than the model has are accepted; too few of either kind stops the run.
  // With numst 10 and numss 5, a file of 12 sets and 4 subsets fails on the subsets alone, so just
  // the second message below is printed.
  if (numstf >= numst && numssf >= numss) return;
  kq_output::kq_to_out('t', 0, "\\\\n The BCV file you are reading is not compatible the model Auxiliary files.");
  if (numstf < numst)
    kq_output::kq_to_out('t', 0, " The BCV file has ", std::to_string(numstf), " sets but the model has ", std::to_string(numst), ".");
  if (numssf < numss)
    kq_output::kq_to_out('t', 0, " The BCV file has ", std::to_string(numssf), " subsets but the model has ", std::to_string(numss), ".");
  kq_output::kq_to_out('t', 0, "\\\\n Rerun this, creating the Equations and BCV files from scratch.\\\\n");
  stop("XQNTB1", "E-Incompatible BCV file", termination::user_err_id, errmes);
}

// Fills the shared set and subset tables in an order that later steps rely on: the version and
// counts first, then sizes and bounds, the subset map checked against them, the subset starts, and
// last the element status, from which neltf is summed. A failed length or range check returns
// early, so the tables after that point are not filled.
void xqrtb1(std::int32_t bcvun, std::int32_t numstf, std::span<std::int32_t> tempszub, bool echo1,
            std::int32_t& neltf, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQRTB1");
  kqseha("off", errmes);
  // The tests run left to right: VRNO is read only from an indexed file that has that header. A
  // value other than 6 is refused like a missing header.
  if (!har_files::indexed(bcvun) || !har_files::file_has_header(bcvun, "VRNO") ||
      axt_read::int1(bcvun, "VRNO", errmes) != 6)
    refuse_not_current("XQRTB1", errmes);
  // Both counts must be equal here, whereas xqntb1 lets the file have more than the model. The
  // later reads of SSZ and SSIO rely on this, as their lengths are not checked again.
  if (items(bcvun, "SSZ ", errmes) != numstf || items(bcvun, "SSIO", errmes) != numss)
    stop("XQRTB1", "E-NMSTF/NUMSSF problem", termination::prog_err_id, errmes);
  // Each per-set and per-subset header holds one value a set or subset: a header of another length
  // would leave entries of the tables unread.
  const file_counts::FileSource from{"XQRTB1", "BCV file", bcvun};
  // Checks the headers in the order listed and gives false at the first whose length is not n; the
  // caller then returns before reading any of that group.
  const auto one_each = [&](std::initializer_list<std::string_view> headers, std::int32_t n) {
    for (const std::string_view h : headers)
      if (!file_counts::FileCount(h, items(bcvun, h, errmes)).equal_to(from, n, errmes)) return false;
    return true;
  };
  if (numstf > 0) {
    if (!one_each({"SZUB", "SIST", "STNM", "STTP"}, numstf)) return;
    // tempszub must have room for at least numstf entries, as subspan does not check this itself.
    axt_read::ints(bcvun, "SZUB", tempszub.subspan(0, static_cast<std::size_t>(numstf)), errmes);
    axt_read::ints(bcvun, "SSZ ", std::span<std::int32_t>(ssz.data(), static_cast<std::size_t>(numstf)), errmes);
    axt_read::ints(bcvun, "SIST", std::span<std::int32_t>(stist.data(), static_cast<std::size_t>(numstf)), errmes);
    axt_read::texts(bcvun, "STNM", TextArraySpan(std::span<FixedText<12>>(stnam.data(), static_cast<std::size_t>(numstf))),
                    errmes);
    axt_read::texts(bcvun, "STTP", TextArraySpan(std::span<FixedText<1>>(sttp.data(), static_cast<std::size_t>(numstf))),
                    errmes);
    // A set's size lies within the bound the file keeps for it; only a post-simulation set of the
    // model may still be of unknown size (-1) on a file written before the post-simulation passes.
    for (std::int32_t s = 1; s <= numstf; ++s) {
      // The test s <= numst comes first, so stpostsim is not asked about sets that only the file
      // has. A size of -1 with bound 20 passes for a post-simulation set and is refused for
      // another; a size of 25 with that bound is refused for both.
      const std::int64_t least = s <= numst && stpostsim(s) == "y" ? -1 : 0;
      // Sets are numbered from 1 but the span is indexed from 0, so the bound of set 3 is
      // tempszub[2].
      const std::int32_t size = ssz(s), bound = tempszub[static_cast<std::size_t>(s - 1)];
      if (size >= least && size <= bound) continue;
      kq_output::kq_to_out('t', 0, " Set number ", std::to_string(s));
      file_counts::refuse(from, "size", "SSZ", std::to_string(size),
                          size < least ? "a set size cannot be negative"
                                       : "the file bounds the set's size by SZUB " + std::to_string(bound),
                          errmes);
      return;
    }
  }
  // The subset map: its 4-byte copy is sized by the file's own count, which must fit the map.
  const std::int32_t nssmpf = items(bcvun, "SSMP", errmes);
  // Tested before the map is read, since the copy into ssmp below writes nssmpf entries.
  if (nssmpf > vqinc6::dssmp) {
    kq_output::kq_to_out('t', 0, " The BCV file's subset map has ", std::to_string(nssmpf), " entries but room is kept for ",
                         std::to_string(vqinc6::dssmp), ".");
    stop("XQRTB1", "E-DSSMP problem", termination::prog_err_id, errmes);
  }
  // The map goes into a local copy first, so the shared ssmp receives nothing until each entry has
  // passed the range check.
  const auto map = ints(bcvun, "SSMP", nssmpf, errmes);
  // An entry is an element's position in a set (0 where the map keeps room): never negative nor past
  // the largest bound the file keeps for a set.
  std::int32_t most = 0;
  // Starting from 0, a size of -1 cannot lower the limit. Sizes 5 and -1 with bounds 8 and 20 give
  // most = 20, so a map entry of 20 passes and 21 is refused.
  for (std::int32_t s = 1; s <= numstf; ++s) most = std::max({most, ssz(s), tempszub[static_cast<std::size_t>(s - 1)]});
  for (std::int32_t i = 1; i <= nssmpf; ++i) {
    const std::int32_t at = map[static_cast<std::size_t>(i - 1)];
    if (at >= 0 && at <= most) continue;
    kq_output::kq_to_out('t', 0, " Subset map entry ", std::to_string(i));
    file_counts::refuse(from, "entry", "SSMP", std::to_string(at),
                        at < 0 ? "a position in a set cannot be negative"
                               : "no set on the file has more than " + std::to_string(most) + " elements",
                        errmes);
    return;
  }
  // Set before the SSMS step, which uses nssmp to work out the end of the map.
  vqinc6::nssmp = nssmpf;
  for (std::int32_t i = 1; i <= nssmpf; ++i) vqinc6::ssmp(i) = map[static_cast<std::size_t>(i - 1)];
  const auto io = ints(bcvun, "SSIO", numss, errmes);
  for (std::int32_t i = 1; i <= numss; ++i) ssios(i) = io[static_cast<std::size_t>(i - 1)];
  // "SSMS" holds the numss starts, or numss + 1 with the end of the map after them.
  const auto nms = file_counts::FileCount("SSMS", items(bcvun, "SSMS", errmes)).within(from, numss, numss + 1, errmes);
  if (!nms) return;
  const std::int32_t nread = *nms;
  const auto ms = ints(bcvun, "SSMS", nread, errmes);
  for (std::int32_t i = 1; i <= nread; ++i) ssmpst(i) = ms[static_cast<std::size_t>(i - 1)];
  // With numss entries on the file the closing one is made here, one past the last map entry: for
  // nssmp = 40 it is 41. With numss + 1 entries the loop above has already stored it.
  if (nread == numss) ssmpst(numss + 1) = vqinc6::nssmp + 1;
  if (numss > 0) {
    if (!one_each({"SSLS", "SSBS"}, numss)) return;
    axt_read::ints(bcvun, "SSLS", std::span<std::int32_t>(ssltsn.data(), static_cast<std::size_t>(numss)), errmes);
    axt_read::ints(bcvun, "SSBS", std::span<std::int32_t>(ssbgsn.data(), static_cast<std::size_t>(numss)), errmes);
  }
  if (!file_counts::FileCount("ELST", items(bcvun, "ELST", errmes)).equal_to(from, numstf, errmes)) return;
  if (numstf > 0)
    axt_read::texts(bcvun, "ELST",
                    TextArraySpan(std::span<FixedText<1>>(stelst.data(), static_cast<std::size_t>(numstf))), errmes);
  if (items(bcvun, "ELST", errmes) != numstf) stop("XQRTB1", "E-N1/NUMSTF problem", termination::prog_err_id, errmes);
  // Needs both ssz and stelst filled from the file. Sizes 4, 6 and 3 with status "k" on the first
  // two give neltf = 10.
  neltf = 0;
  for (std::int32_t s = 1; s <= numstf; ++s)
    if (stelst(s) == "k") neltf += ssz(s);
  echo_by(echo1, errmes);
}

// Leaves the reading to rdste2 and turns its two ways of failing into program errors. The echo is
// off during the read and is set by echo1 after both tests have passed.
void xqrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            std::span<const std::int32_t>, std::span<std::int32_t> elad, TextArraySpan stelst, std::int32_t mmel,
            TextArraySpan stel, bool echo1, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRTB2");
  kqseha("off", errmes);
  std::int32_t n = numst, sizestel = 0;
  bool eladfound = false, avail = false;
  rdste2(bcvun, false, " ", mmnst, "MMNST", n, ssz, elad, eladfound, avail, stelst, mmel, "MMEL", stel, sizestel,
         errmes);
  // Tested before errmes, so that elements not on the file are reported with this text and not
  // with one left by the reader.
  if (!avail) stop("XQRTB2", "E-RDSTE2:Elements not on BCV file", termination::prog_err_id, errmes);
  if (errmes != "") stop("XQRTB2", errmes.view(), termination::prog_err_id, errmes);
  echo_by(echo1, errmes);
}
