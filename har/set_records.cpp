// Set, element and subset records in the header array and "4b" forms, with post-simulation sets
// and subsets left out and the ordinary ones renumbered where asked.
#include "har/set_records.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files/kq_units.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/model_records_common.hpp"
#include "har/records_4b.hpp"

namespace {

using model_records::filpb;
using model_records::internal_stop;

// The flags of the sets (or subsets) when post-simulation ones are left out: ordno(i) 0 for a
// left-out entry, else its number among the kept ones; leave_out false when nothing is left out.
struct Kept {
  bool leave_out = false;
  // Number of kept entries, which is also the length of the arrays written for them.
  std::int32_t numord = 0;
  std::vector<std::int32_t> ordno;  // index i - 1
  // Takes a position counted from 1. While leave_out is false ordno is not looked at and may be
  // empty, which kept_sets relies on.
  std::int32_t of(std::int32_t i) const { return leave_out ? ordno[static_cast<std::size_t>(i - 1)] : i; }
};

// Numbers the entries flagged "n" in order and gives those flagged "y" 0: flags n, y, n give ordno
// 1, 0, 2 and numord 2. Any other letter stops under the caller's routine name, with what naming
// the flag array in the message.
Kept scan_flags(std::string_view routine, std::int32_t n, TextArrayView flags, std::string_view what,
                ErrorText& errmes) {
  Kept k;
  // Entries start as 0, so one flagged "y" needs no assignment below to count as left out.
  k.ordno.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  bool anypost = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    const char f = flags(i)[0];
    if (f == 'n') {
      k.ordno[static_cast<std::size_t>(i - 1)] = ++k.numord;
    } else if (f == 'y') {
      anypost = true;
    } else {
      internal_stop(routine, cat_text("E-Unexpected ", what, " value:", flags(i)), errmes);
      return k;
    }
  }
  k.leave_out = anypost;
  if (!anypost) {
    k.numord = n;
    for (std::int32_t i = 1; i <= n; ++i) k.ordno[static_cast<std::size_t>(i - 1)] = i;
  }
  return k;
}

// The sets kept on the records: all of them unless the caller knows the post-simulation sets and
// asks for them to be left out.
Kept kept_sets(std::string_view routine, bool know, bool ignore, std::int32_t numst, std::int32_t dimstpostsim,
               TextArrayView stpostsim, ErrorText& errmes) {
  // Both switches are needed before any flag is read. Otherwise ordno stays empty, and of(i)
  // returns i because leave_out is false.
  if (!(know && ignore)) {
    Kept k;
    k.numord = numst;
    return k;
  }
  // scan_flags reads numst flags, so the capacity of the flag array is compared first.
  if (numst > dimstpostsim) {
    internal_stop(routine, "E-DimSTPostsim error", errmes);
    return {};
  }
  return scan_flags(routine, numst, stpostsim, "STPostsim", errmes);
}

// The kept entries of a text array, each cut or blank-padded to len, one after another.
std::string kept_texts(const Kept& k, std::int32_t n, TextArrayView from, std::size_t len) {
  std::string out;
  for (std::int32_t i = 1; i <= n; ++i) {
    // Number 0 marks a left-out entry. Such entries add nothing, so the result is exactly len
    // characters for each kept one.
    if (k.of(i) == 0) continue;
    // The cut uses the smaller of the two lengths: 20-character elements are cut to a len of 12,
    // while 8-character ones get four blanks from the resize.
    std::string t(from(i).substr(0, std::min(len, from.len)));
    t.resize(len, ' ');
    out += t;
  }
  return out;
}
// Keeps the same entries in the same order as kept_texts, so position j in each result belongs to
// the same kept set.
std::vector<std::int32_t> kept_ints(const Kept& k, std::int32_t n, std::span<const std::int32_t> from) {
  std::vector<std::int32_t> out;
  for (std::int32_t i = 1; i <= n; ++i)
    if (k.of(i) != 0) out.push_back(from[static_cast<std::size_t>(i - 1)]);
  return out;
}

// Never empty, so that a writer always has an array of at least one element.
std::span<const std::int32_t> room(const std::vector<std::int32_t>& v) {
  // Static, because the returned span has to stay valid after the call. For a filled vector the
  // span points into v, which must therefore outlive it.
  static const std::int32_t none[1] = {0};
  return v.empty() ? std::span<const std::int32_t>(none) : std::span<const std::int32_t>(v);
}
// Returns a view and not a copy, so buf must stay alive and unchanged while it is in use.
TextArrayView texts(const std::string& buf, std::size_t len) {
  // Stands in for one element when buf is empty. Its 128 blanks cover the longest element used
  // here, the 80-character label; callers still pass a count of 0, so the blanks are not counted
  // as data.
  static const std::string blanks(128, ' ');
  if (buf.empty()) return TextArrayView(blanks.data(), len, 1);
  return TextArrayView(buf.data(), len, static_cast<std::int64_t>(buf.size() / len));
}

// In the "4b" form the header goes out as a record of its own followed by the array records, and
// chl and lname are not used. In the header array form putcv takes both, and mmrlch is not used.
void write_texts(std::int32_t unit, bool four_b, std::string_view header, TextArrayView arr, std::int32_t n,
                 std::int32_t chl, std::string_view lname, std::int32_t mmrlch, ErrorText& errmes) {
  if (four_b) {
    records_4b::write_text_record("PUTCV", unit, header, errmes);
    wr1c1b(unit, static_cast<std::int32_t>(arr.count), arr, 1, n, mmrlch, filpb, errmes);
  } else {
    putcv(unit, header, arr, static_cast<std::int32_t>(arr.count), 1, n, chl, lname, errmes);
  }
}
// In the "4b" form a column of integers is its name record and one integer array.
void write_ints(std::int32_t unit, bool four_b, std::string_view header, std::span<const std::int32_t> arr,
                std::int32_t n, std::string_view lname, std::int32_t mmrli, ErrorText& errmes) {
  if (four_b) {
    records_4b::write_text_record("PUTIV", unit, header, errmes);
    wr1i1b(unit, static_cast<std::int32_t>(arr.size()), arr, 1, n, mmrli, filpb, errmes);
  } else {
    putiv(unit, header, arr, static_cast<std::int32_t>(arr.size()), 1, n, 1, lname, errmes);
  }
}

// The name of the per-set element record of set number i: "E" and three digits.
std::string element_record_name(std::string_view routine, std::int32_t i, ErrorText& errmes) {
  // Set 7 becomes "E007" and set 999 "E999". Number 1000 would need a fifth character, so it stops
  // here.
  if (i > 999) {
    kq_output::kq_to_out('t', 0, "Unable to write header Eddd for set ", std::to_string(i));
    internal_stop(routine, "E - too many sets", errmes);
    return {};
  }
  char name[16];
  std::snprintf(name, sizeof name, "E%03d", static_cast<int>(i));
  return name;
}

// Positions count from 1 and are not checked against the span, so the caller must know that i lies
// within it.
std::int32_t at(std::span<const std::int32_t> a, std::int32_t i) { return a[static_cast<std::size_t>(i - 1)]; }
// The size upper bound of set i; 0 for a set beyond the table.
std::int32_t bound_of(std::span<const std::int32_t> stszub, std::int32_t i) {
  return i >= 1 && static_cast<std::size_t>(i) <= stszub.size() ? stszub[static_cast<std::size_t>(i - 1)] : 0;
}

}  // namespace

// Writes names, sizes and labels, each filtered through the same Kept, so entry j of all three
// describes the same set. rdsts asks for the records in this order.
void wrsts(std::int32_t lunit, std::string_view writetype, std::int32_t, std::int32_t numst, TextArrayView stnam,
           std::span<const std::int32_t> stsz, TextArrayView stlb, bool knowpostsimsets, bool ignorepostsimsets,
           std::int32_t dimstpostsim, TextArrayView stpostsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRSTS");
  const bool four_b = model_records::writes_4b("WRSTS", writetype, errmes);
  const model_records::Limits lim = model_records::limits(errmes);
  const Kept k = kept_sets("WRSTS", knowpostsimsets, ignorepostsimsets, numst, dimstpostsim, stpostsim, errmes);
  const std::string names = kept_texts(k, numst, stnam, 12), labels = kept_texts(k, numst, stlb, 80);
  const std::vector<std::int32_t> sizes = kept_ints(k, numst, stsz);
  // A negative numst also ends here: no sizes are collected, while numord keeps the negative
  // value.
  if (static_cast<std::int32_t>(sizes.size()) != k.numord) return internal_stop("WRSTS", "E-NumOrdSets problem", errmes);
  const std::int32_t n = k.numord;
  write_texts(lunit, four_b, "STNM", texts(names, 12), n, 12, "STNAM(NUMST) - names of the sets", lim.mmrlch, errmes);
  // The size record has a different name in each form, and rdsts looks for "STSZ" or "SSZ "
  // accordingly.
  write_ints(lunit, four_b, four_b ? "STSZ" : "SSZ ", room(sizes), n, "SSZ(NUMST) - sizes of the sets", lim.mmrli,
             errmes);
  write_texts(lunit, four_b, "STLB", texts(labels, 80), n, 80, "STLB(NUMST) - labelling information for the sets",
              lim.mmrlch, errmes);
}

// Writes the status of each kept set, then in the "4b" form one record of names per known set,
// then the whole element list and, if asked, the addresses in it. When sets are left out the list
// is packed and the addresses are worked out anew, because the caller's would point into the
// unpacked list.
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t, std::int32_t numst,
            std::span<const std::int32_t> stsz, TextArrayView stelst, std::int32_t mmel, TextArrayView stel,
            bool knowpostsimsets, bool ignorepostsimsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
            bool writeelad, std::span<const std::int32_t> elad, std::span<const std::int32_t> stszub,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("WRSTEL");
  const bool four_b = model_records::writes_4b("WRSTEL", writetype, errmes);
  const model_records::Limits lim = model_records::limits(errmes);
  const Kept k = kept_sets("WRSTEL", knowpostsimsets, ignorepostsimsets, numst, dimstpostsim, stpostsim, errmes);
  const std::string status = kept_texts(k, numst, stelst, 1);
  if (static_cast<std::int32_t>(status.size()) != k.numord)
    return internal_stop("WRSTEL", "E-NumOrdSets problem", errmes);
  write_texts(lunit, four_b, "ELST", texts(status, 1), k.numord, 1,
              "STELST(NUMST) - whether sets have known elements (k means known)", lim.mmrlch, errmes);

  // Room for known sets with a negative size counts only when post-simulation sets are known and
  // kept and the addresses are written as well, since a reader could not otherwise tell where the
  // gaps lie.
  const bool reserve = writeelad && knowpostsimsets && !ignorepostsimsets;
  // numelttowrite becomes the length of STEL; p is the next free position, used for sets that have
  // no address of their own.
  std::int32_t numelttowrite = 0, p = 1;
  for (std::int32_t i = 1; i <= numst; ++i) {
    const bool known = stelst(i)[0] == 'k';
    const std::int32_t size = at(stsz, i);
    if (known && size >= 0 && k.of(i) != 0) numelttowrite += size;
    // Such a set adds its upper bound instead of its size: sizes 3 and -1 with a bound of 5 for
    // the second give 8 positions. This has to come before the next line, which skips negative
    // sizes.
    if (reserve && known && size < 0 && at(elad, i) > 0) numelttowrite += bound_of(stszub, i);
    // Sets of size 0 are not skipped. rdste2 looks for a record for every known set whose size is
    // not negative, and gives up if one is missing.
    if (!four_b || !known || size < 0 || k.of(i) == 0) continue;
    // The per-set record carries the set's number on the file and its elements from its address,
    // so that a reader finds them whatever room the element list reserves between sets.
    const std::string name = element_record_name("WRSTEL", k.of(i), errmes);
    // Without an address the sets are taken to follow each other: sizes 3 and 2 start at 1 and 4.
    // elad is read here whatever writeelad says, so it needs an entry for each of these sets.
    const std::int32_t from = at(elad, i) > 0 ? at(elad, i) : p;
    records_4b::write_text_record("WRSTEL", lunit, name, errmes);
    // The capacity is given as at least 1 even when the element list is empty.
    wr1c1b(lunit, std::max<std::int32_t>(static_cast<std::int32_t>(stel.count), 1), stel, from, size, lim.mmrlch,
           filpb, errmes);
    p += size;
  }
  // Addresses and counts below divide the text length by 12, so elements of another length would
  // give wrong positions.
  if (mmel > 0 && stel.len != 12) return internal_stop("WRSTEL", "E-Unexpected size of STEL(1)", errmes);

  // With nothing left out the caller's list and addresses already agree, so both go out as they
  // are, gaps included.
  if (!k.leave_out) {
    model_records::put_texts(lunit, "STEL", stel, numelttowrite, 12, "STEL array", errmes);
    if (writeelad) {
      const std::vector<std::int32_t> all(elad.begin(), elad.begin() + std::max(numst, 0));
      model_records::put_ints(lunit, "ELAD", room(all), numst, "ELAD array", errmes);
    }
    return;
  }
  // The compact list: the elements of the kept known-element sets, one set after the other, and
  // their addresses in it; a kept set whose elements are not known has address 0.
  std::string compact;
  // Gets one entry per kept set, whether its elements are known or not, so that it stays in step
  // with the other set records.
  std::vector<std::int32_t> newelad;
  for (std::int32_t i = 1; i <= numst; ++i) {
    if (k.of(i) == 0) continue;
    if (stelst(i)[0] != 'k') {
      newelad.push_back(0);
      continue;
    }
    const std::int32_t size = at(stsz, i);
    // Packing needs an exact number of elements, so a kept known set may not have a negative size
    // here, although the unpacked list allows one.
    if (size < 0) return internal_stop("WRSTEL", "E-STSZ should not be negative here", errmes);
    // The whole range must lie in stel before it is copied: address 8 with size 4 needs at least
    // 11 elements. An empty set copies nothing, so its address is not checked.
    if (size > 0 && (at(elad, i) < 1 || at(elad, i) + size - 1 > stel.count))
      return internal_stop("WRSTEL", "E-NumEltToWrite2 problem", errmes);
    // Taken before the set's elements are added: 36 characters already packed are three elements,
    // so this set starts at 4. An empty set gets the address at which the next one will start.
    newelad.push_back(static_cast<std::int32_t>(compact.size() / 12) + 1);
    for (std::int32_t j = 0; j < size; ++j) compact += stel(at(elad, i) + j);
  }
  // The packed list must have the length counted in the first loop. Reserved room cannot be in
  // that count, since reserve requires that post-simulation sets are not ignored.
  if (static_cast<std::int32_t>(compact.size() / 12) != numelttowrite)
    return internal_stop("WRSTEL", "E-NumEltToWrite2 problem", errmes);
  model_records::put_texts(lunit, "STEL", texts(compact, 12), numelttowrite, 12, "STEL array", errmes);
  if (!writeelad) return;
  if (static_cast<std::int32_t>(newelad.size()) != k.numord)
    return internal_stop("WRSTEL", "E-NumOrdSets3 problem", errmes);
  // The length is the number of kept sets and not numst, matching ELST and the records of wrsts.
  model_records::put_ints(lunit, "ELAD", room(newelad), k.numord, "ELAD array", errmes);
}

// Writes the set types and then, for each kept subset, its small set, big set, offset and start in
// the mapping list, followed by that list. Leaving out a set changes the numbers of the sets after
// it, and leaving out a subset moves the mappings after it, so both kinds of reference are rebuilt
// when either happens.
void wrssmp(std::int32_t lunit, std::string_view writetype, std::int32_t, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst, std::int32_t,
            std::int32_t numst, TextArrayView sttp, std::span<const std::int32_t> ssz, std::int32_t,
            std::int32_t nssmp, std::span<const std::int32_t> ssmp, bool knowpostsimsetssubsets,
            bool ignorepostsimsetssubsets, std::int32_t dimstpostsim, TextArrayView stpostsim, std::int32_t,
            TextArrayView sspostsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRSSMP");
  const bool four_b = model_records::writes_4b("WRSSMP", writetype, errmes);
  const model_records::Limits lim = model_records::limits(errmes);
  // The same two switches govern sets and subsets; unless both are on, sspostsim is never read.
  const bool asked = knowpostsimsetssubsets && ignorepostsimsetssubsets;
  const Kept sets = kept_sets("WRSSMP", knowpostsimsetssubsets, ignorepostsimsetssubsets, numst, dimstpostsim,
                              stpostsim, errmes);
  Kept subsets;
  subsets.numord = numss;
  if (asked) subsets = scan_flags("WRSSMP", numss, sspostsim, "SSPostsim", errmes);

  const std::string types = kept_texts(sets, numst, sttp, 1);
  write_texts(lunit, four_b, "STTP", texts(types, 1), sets.numord, 1,
              "STTP(NUMST) - set types (n=nonintertemporal, i=intertemporal)", lim.mmrlch, errmes);

  // A left-out set is enough by itself: even if every subset stays, the set numbers stored with
  // them have changed.
  const bool renumber = sets.leave_out || subsets.leave_out;
  std::vector<std::int32_t> small, big, offsets, starts, map;
  // Everything is copied as given, so the starts still fit the mapping list. The four subset
  // arrays must hold at least numss entries and ssmp at least nssmp.
  if (!renumber) {
    small.assign(ssltsn.begin(), ssltsn.begin() + numss);
    big.assign(ssbgsn.begin(), ssbgsn.begin() + numss);
    offsets.assign(ssios.begin(), ssios.begin() + numss);
    starts.assign(ssmpst.begin(), ssmpst.begin() + numss);
    map.assign(ssmp.begin(), ssmp.begin() + std::max(nssmp, 0));
  } else {
    std::int32_t j = 0;
    for (std::int32_t s = 1; s <= numss; ++s) {
      if (subsets.of(s) == 0) continue;
      ++j;
      // With sets flagged n, y, n a subset of set 3 in terms of set 1 is written as small 1 and
      // big 2. A left-out set would give 0, so a kept subset has to refer to kept sets.
      small.push_back(sets.of(at(ssltsn, s)));
      big.push_back(sets.of(at(ssbgsn, s)));
      offsets.push_back(at(ssios, s));
      // Taken before this subset's values are added: with four values already in map it starts at
      // 5.
      starts.push_back(static_cast<std::int32_t>(map.size()) + 1);
      // ssz is still indexed by the caller's set numbers, so the size is looked up with the old
      // number and not the one just stored in small.
      const std::int32_t n = at(ssz, at(ssltsn, s));
      // One value is copied for each element of the small set, from the subset's old start. The
      // values themselves are not renumbered.
      for (std::int32_t e = 0; e < n; ++e) map.push_back(at(ssmp, at(ssmpst, s) + e));
    }
    if (j != subsets.numord) return internal_stop("WRSSMP", "E-NumOrdSubsets2 problem", errmes);
  }
  // Both counts may be 0. The writers below then get a capacity of 1 and the one-element array
  // from room, but a count of 0.
  const std::int32_t nsub = static_cast<std::int32_t>(small.size()), nmap = static_cast<std::int32_t>(map.size());
  if (four_b) {
    records_4b::write_text_record("WRSSMP", lunit, "SSI1", errmes);
    // In the "4b" form the four arrays share the one name record "SSI1", so their order is the
    // only thing that tells them apart.
    for (const auto* v : {&small, &big, &offsets, &starts})
      wr1i1b(lunit, std::max(nsub, 1), room(*v), 1, nsub, lim.mmrli, filpb, errmes);
    records_4b::write_text_record("WRSSMP", lunit, "SSMP", errmes);
    wr1i1b(lunit, std::max(nmap, 1), room(map), 1, nmap, lim.mmrli, filpb, errmes);
    return;
  }
  putiv(lunit, "SSLS", room(small), std::max(nsub, 1), 1, nsub, 1, "SSLTSN(NUMSS) - Subsets. Small set numbers", errmes);
  putiv(lunit, "SSBS", room(big), std::max(nsub, 1), 1, nsub, 1, "SSBGSN(NUMSS) - Subsets. Big set numbers", errmes);
  putiv(lunit, "SSIO", room(offsets), std::max(nsub, 1), 1, nsub, 1,
        "SSIOS(NUMSS) - Subsets. Offsets when sets are intertemporal", errmes);
  putiv(lunit, "SSMS", room(starts), std::max(nsub, 1), 1, nsub, 1,
        "SSMPST(NUMSS) - Start position in SSMP of subset mappings", errmes);
  putiv(lunit, "SSMP", room(map), std::max(nmap, 1), 1, nmap, 1,
        "SSMP(NSSMP) - Values of subset mappings - starts at header SSMS", errmes);
}

// Turns the 8-byte offsets, starts and mappings into 4-byte ones and leaves the rest to wrssmp, so
// both entry points write the same records.
void wrssmpi8(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
              std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
              std::span<const std::int64_t> ssios, std::span<const std::int64_t> ssmpst, std::int32_t mmnst,
              std::int32_t numst, TextArrayView sttp, std::span<const std::int32_t> ssz, std::int64_t,
              std::int64_t nssmp, std::span<const std::int64_t> ssmp, bool knowpostsimsetssubsets,
              bool ignorepostsimsetssubsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
              std::int32_t dimsspostsim, TextArrayView sspostsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRSSMPI8");
  // The result has at least one element, even for a count of 0, and each value passes through
  // kqi8toi4 with errmes.
  const auto narrow = [&](std::span<const std::int64_t> from, std::int64_t n) {
    std::vector<std::int32_t> to(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0);
    for (std::int64_t i = 0; i < n; ++i) kqi8toi4(from[static_cast<std::size_t>(i)], to[static_cast<std::size_t>(i)], errmes);
    return to;
  };
  const std::vector<std::int32_t> map = narrow(ssmp, nssmp), offsets = narrow(ssios, numss),
                                  starts = narrow(ssmpst, numss);
  std::int32_t nmap = 0;
  kqi8toi4(nssmp, nmap, errmes);
  // The capacity is the vector's size and the count is nmap, so an empty mapping list goes on as
  // capacity 1 and count 0.
  wrssmp(lunit, writetype, mmnss, numss, ssltsn, ssbgsn, offsets, starts, mmnst, numst, sttp, ssz,
         static_cast<std::int32_t>(map.size()), nmap, map, knowpostsimsetssubsets, ignorepostsimsetssubsets,
         dimstpostsim, stpostsim, dimsspostsim, sspostsim, errmes);
}

namespace {

// The form of the file: the caller's, or the one its write-type record gives.
std::string read_form(std::int32_t unit, bool knowreadtype, std::string_view readtype, ErrorText& errmes) {
  // The file is examined only if the caller does not already know its form.
  return knowreadtype ? model_records::form_of(readtype) : found_write_type(unit, errmes);
}

}  // namespace

// The count comes from the names record, and the later "4b" records must agree with it. avail
// turns true only after all three arrays are in; if a "4b" record is not found the routine returns
// with it false, and arrays read before that have already been overwritten.
void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, TextArraySpan stnam, std::span<std::int32_t> stsz,
           TextArraySpan stlb, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDSTS");
  const std::string form = read_form(lunit, knowreadtype, readtype, errmes);
  avail = false;
  if (form == "4b") {
    std::array<char, 4> tempch{};
    bool found = false;
    psfils(lunit, "STNM", tempch, found, errmes);
    if (!found) return;
    r1c1bd(lunit, mmnst, dname, stnam, 1, numst, filpb, model_records::tfilpb(), errmes);
    std::int32_t n1 = 0;
    psfils(lunit, "STSZ", tempch, found, errmes);
    if (!found) return;
    r1i1bd(lunit, mmnst, dname, stsz, 1, n1, filpb, model_records::tfilpb(), errmes);
    if (n1 != numst) return internal_stop("RDSTS", "N1 /= NUMST", errmes);
    psfils(lunit, "STLB", tempch, found, errmes);
    if (!found) return;
    r1c1bd(lunit, mmnst, dname, stlb, 1, n1, filpb, model_records::tfilpb(), errmes);
    if (n1 != numst) return internal_stop("RDSTS", "N1 /= NUMST", errmes);
    avail = true;
    return;
  }
  FixedText<70> lname;
  std::int32_t chl = 0;
  getcvn(lunit, "STNM", stnam, mmnst, 1, numst, chl, text_out(lname), errmes);
  // The length reported for the names must be the 12 characters that wrsts writes; the labels are
  // checked against 80 in the same way.
  if (chl != 12) return internal_stop("RDSTS", "E-NCRead/LLST problem", errmes);
  // The dimension is at least 1, so a file with no sets does not ask for an array of size 0.
  getimc(lunit, "SSZ ", stsz, std::max(numst, 1), 1, numst, 1, text_out(lname), errmes);
  getcvn(lunit, "STLB", stlb, mmnst, 1, numst, chl, text_out(lname), errmes);
  if (chl != 80) return internal_stop("RDSTS", "E-NCRead/LLABEL problem", errmes);
  avail = true;
}

// Works in three steps: the status letters, then an address for each set from ELAD or from the
// sizes, then the names from STEL or from the per-set records. The sizes in stsz must already be
// filled, as by rdsts. Every early return leaves avail false, though the output arrays may be
// partly filled by then.
void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, TextArraySpan stelst, std::int32_t mmel,
            std::string_view dname2, TextArraySpan stel, std::int32_t& sizestel, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDSTE2");
  const std::string form = read_form(lunit, knowreadtype, readtype, errmes);
  const bool four_b = form == "4b";
  avail = false;
  eladfound = false;
  sizestel = 0;
  std::array<char, 4> tempch{};
  bool found = false;
  // The set records are the file's: counts and element addresses that do not fit them mean a damaged
  // file.
  const file_counts::FileSource from{"RDSTE2", "BCV file", lunit};
  if (four_b) {
    psfils(lunit, "ELST", tempch, found, errmes);
    if (!found) return;
    std::int32_t n1 = 0;
    r1c1bd(lunit, mmnst, dname, stelst, 1, n1, filpb, model_records::tfilpb(), errmes);
    // In the "4b" form numst is an input at this point: the file's number of status letters is
    // compared with it.
    if (!file_counts::FileCount("ELST", n1).equal_to(from, numst, errmes)) return;
  } else {
    FixedText<70> lname;
    std::int32_t chl = 0;
    getcvn(lunit, "ELST", stelst, mmnst, 1, numst, chl, text_out(lname), errmes);
    if (chl != 1) return internal_stop("RDSTE2", "E-NCRead problem", errmes);
  }
  const auto size_of = [&](std::int32_t i) { return stsz[static_cast<std::size_t>(i - 1)]; };
  const auto known = [&](std::int32_t i) { return stelst(i)[0] == 'k'; };
  std::int32_t ndata = 0;
  eladfound = model_records::has_header(lunit, "ELAD", ndata, errmes);
  if (eladfound) {
    if (!file_counts::FileCount("ELAD", ndata).equal_to(from, numst, errmes)) return;
    std::int32_t n = 0;
    model_records::get_ints(lunit, "ELAD", elad, mmnst, dname, n, errmes);
  } else {
    // Without ELAD the known sets are taken to follow each other: sizes 3, 4, 2 with status k, u,
    // k give addresses 1, 0, 4, as the unknown set takes no room.
    std::int32_t g = 1;
    for (std::int32_t i = 1; i <= numst; ++i) {
      // Limiting the size to what is left above g keeps the addition below from overflowing.
      if (!file_counts::FileCount("STSZ", size_of(i)).at_most(from, file_counts::int_most - g, errmes)) return;
      const char st = stelst(i)[0];
      if (st == 'k') {
        elad[static_cast<std::size_t>(i - 1)] = g;
        g += size_of(i);
      } else if (st == 'u') {
        elad[static_cast<std::size_t>(i - 1)] = 0;
      } else {
        return internal_stop("RDSTE2", cat_text("E-Unexpected STELST:", std::string_view(&st, 1)), errmes);
      }
    }
  }
  std::int32_t neltfound = 0;
  // In the header array form this branch is always taken, since that form has no per-set records
  // to fall back on. In the "4b" form it needs a STEL record.
  if (model_records::has_header(lunit, "STEL", neltfound, errmes) || !four_b) {
    if (!four_b) hahmd1(lunit, "STEL", neltfound, errmes);
    // The names are the file's: no more of them than it can hold.
    if (!file_counts::FileCount("STEL", neltfound).held(from, 12, errmes)) return;
    sizestel = neltfound;
    // Summed in 8 bytes, because sizes read from a file could exceed a 4-byte total.
    std::int64_t neltexpect = 0;
    for (std::int32_t i = 1; i <= numst; ++i)
      if (known(i) && size_of(i) >= 0) neltexpect += size_of(i);
    // Only too few names are an error. More are accepted, as wrstel can reserve room for sets with
    // a negative size: 8 names found against 3 expected is a valid list.
    if (neltfound < neltexpect) {
      kq_output::kq_to_out('t', 0, "NEltExpect=", std::to_string(neltexpect), ", NEltFound=", std::to_string(neltfound));
      (void)file_counts::FileCount("STSZ", neltexpect).at_most(from, neltfound, errmes);
      return;
    }
    // The list is read whole, gaps included, so the room must cover the number found and not just
    // the number expected.
    if (mmel < neltfound) {
      kq_output::kq_to_out('t', 0, "MMEL=", std::to_string(mmel), ", NEltFound=", std::to_string(neltfound));
      return internal_stop("RDSTE2", "E-MMEL not large enough", errmes);
    }
    std::int32_t n = 0;
    model_records::get_texts(lunit, "STEL", stel, mmel, dname2, n, errmes);
    // Only addresses that came from the file are checked, as those worked out above follow from
    // the sizes.
    if (eladfound) {
      for (std::int32_t i = 1; i <= numst; ++i) {
        // A known set's elements lie within STEL from its address.
        const std::int32_t a = elad[static_cast<std::size_t>(i - 1)];
        // Sets that are unknown or have no elements are passed over before their address matters,
        // since it may be 0.
        if (!known(i) || size_of(i) <= 0) continue;
        // The sum is formed in 8 bytes so that a huge address cannot wrap round and seem to fit.
        // With 10 names and a set of size 4 the highest valid address is 7.
        if (a < 1 || std::int64_t{a} + size_of(i) - 1 > neltfound) {
          kq_output::kq_to_out('t', 0, "Set number ", std::to_string(i));
          if (!file_counts::FilePos("ELAD", a).within(from, 1, std::int64_t{neltfound} - size_of(i) + 1, errmes))
            return;
        }
      }
    }
  } else {
    // Without an element list each known set is read from its own record. The record number is the
    // set's position on the file, which is the kept number wrstel used for the name.
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (size_of(i) < 0 || !known(i)) continue;
      const std::string name = element_record_name("RDSTE2", i, errmes);
      psfils(lunit, name, tempch, found, errmes);
      if (!found) return;
      // The upper limit is never below 1. With mmel 5 and a set of 8 names address 1 passes here,
      // and the lack of room is then put to incpar under dname2 instead of counting as a damaged
      // file.
      const auto a = file_counts::FilePos("ELAD", elad[static_cast<std::size_t>(i - 1)])
                         .within(from, 1, std::max<std::int64_t>(std::int64_t{mmel} - size_of(i) + 1, 1), errmes);
      if (!a) return;
      // The last position is worked out in a wider type and capped, so the cast to 4 bytes cannot
      // overflow.
      incpar(static_cast<std::int32_t>(std::min(file_counts::last_of(*a, size_of(i)), file_counts::int_most)), mmel,
             dname2, errmes);
      std::int32_t n1 = 0;
      r1c1bd(lunit, mmel, dname2, stel, *a, n1, filpb, model_records::tfilpb(), errmes);
      if (!file_counts::FileCount(name, n1).equal_to(from, size_of(i), errmes)) return;
      // Adds up the names read, so any gaps between the sets' addresses are not included.
      sizestel += n1;
    }
  }
  avail = true;
}

// Finds how many element names the file describes without reading them. The length of STEL is used
// if there is one; otherwise the sizes of the known sets are added up. Only that second way
// overwrites stelst.
void kqhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, TextArraySpan stelst, std::int32_t& sizestel,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQHMEL");
  std::int32_t ndata = 0;
  bool found = false;
  if (model_records::form_of(thisreadtype) == "4b") {
    found = model_records::has_header(rduni, "STEL", ndata, errmes);
  } else {
    found = har_files::file_has_header(rduni, "STEL");
    if (found) hahmd1(rduni, "STEL", ndata, errmes);
  }
  if (found) {
    stelav = true;
    // This is the full length of the list, so reserved room counts too and the value can exceed
    // the sum of the set sizes.
    sizestel = ndata;
    return;
  }
  // No element list: the element status and the sizes tell how many names the file describes.
  found = model_records::has_header(rduni, "ELST", ndata, errmes);
  // From here stelav means that status letters exist, so it can be true for a file with no STEL.
  // Without them the routine returns false and a size of 0.
  stelav = found;
  sizestel = 0;
  if (!found) return;
  std::int32_t n = 0;
  model_records::get_texts(rduni, "ELST", stelst, mmnst, "MMNST", n, errmes);
  // The letters are paired with ssz by position, so their number must equal numst before the loop
  // reads both.
  if (n != numst) return internal_stop("KQHMEL", "E-NUMST problem", errmes);
  // Unknown sets and negative sizes add nothing: sizes 3, -1, 2 with status k, k, u give 3.
  for (std::int32_t i = 1; i <= numst; ++i)
    if (stelst(i)[0] == 'k' && ssz[static_cast<std::size_t>(i - 1)] >= 0) sizestel += ssz[static_cast<std::size_t>(i - 1)];
}
