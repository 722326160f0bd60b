// Entry of submatrix nonzeros: xqanz2 (rows of compiled submatrices), xqcsm2 (blocks described on
// the auxiliary statement file), xqnztl, jqdfor and jqvccl.
#include "lu/nz_entry.hpp"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "har/record_stream.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/simulation_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

using lu_lines::say;
constexpr std::int32_t max_int = std::numeric_limits<std::int32_t>::max();

// Leaves the text in errmes before reporting it. Callers return straight after this call and do
// not count on it to end the run.
void stop(std::string_view caller, ErrorText& errmes, std::string_view text, std::int32_t type) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}

// The store as one routine fills it: entries 1..capacity in the arrays, the rest with the second
// equations work file's records (or only counted).
struct Store {
  std::string_view caller;
  std::int32_t capacity;
  float* coef;  // entry k at [k - 1]
  std::int32_t* row;
  std::int32_t* col;
  // Entries so far, including those past capacity, so it may exceed capacity; up to there it is
  // also the 0-based index of the next free slot.
  std::int32_t count;
  bool report_count;  // a write error reports the count first

  // Places one entry; false when the run is stopping.
  bool put(float v, std::int32_t r, std::int32_t c, std::string_view desc, ErrorText& errmes) {
    // With capacity 3 and count 2 the entry goes to slot 2 and count becomes 3; the next one
    // leaves the arrays alone and takes the path past capacity.
    if (count < capacity) {
      coef[count] = v;
      row[count] = r;
      col[count] = c;
      ++count;
      return true;
    }
    return put_past_capacity(v, r, c, desc, errmes);
  }
  [[gnu::noinline]] bool put_past_capacity(float v, std::int32_t r, std::int32_t c, std::string_view desc,
                                           ErrorText& errmes) {
    // Tested before the increment, since raising the largest 32-bit integer would overflow.
    if (count == max_int) {
      xqnztl(desc, errmes);
      return false;
    }
    ++count;
    // Without the second work file the entry's value is dropped but stays counted, so the final
    // count still tells how much room the matrix needs.
    if (!e2wk::use2un) return true;
    return overflow_entries::put(e2wk::e2kun, v, r, c, caller, report_count ? &count : nullptr, errmes);
  }
  // Writes a shocked entry to the separate right-hand side file. It leaves count alone, so one
  // entry may be both in the store and in this file, and strhnz rises only once the record is
  // written.
  bool to_rhs_file(std::int32_t ewkun, float v, std::int32_t r, std::int32_t c, std::int32_t& strhnz,
                   ErrorText& errmes) {
    if (!overflow_entries::write_record(ewkun, v, r, c, caller, report_count ? &count : nullptr, errmes))
      return false;
    ++strhnz;
    return true;
  }
};

bool shocked(std::int32_t c, std::int32_t k) { return vqinc5::shenv(c, k) == FixedText<1>("s"); }

// Adds value times the shocks of column c to the right-hand sides of row r.
void add_shocked(FArrayView<float, 2> cumcol, std::int32_t r, std::int32_t c, float v, bool l2, bool l3) {
  using namespace vqinc5;
  // The first column is added to without a test, so the caller must already know that c is shocked
  // in slot 1. The further columns test their own slot: with xshock(c) = 2 and v = 3, 6 goes to
  // column 1 and to those columns 1 + j whose slot 1 + j is marked "s".
  cumcol(r, 1) += xshock(c) * v;
  if (l2) mstsol(r, 1, 2) += xshoc2(c) * v;
  if (l3) mstsol(r, 1, 3) += xshoc3(c) * v;
  for (std::int32_t j = 1; j <= nsubto; ++j) {
    if (!shocked(c, 1 + j)) continue;
    cumcol(r, 1 + j) += xshock(c) * v;
    if (l2) mstsol(r, 1 + j, 2) += xshoc2(c) * v;
    if (l3) mstsol(r, 1 + j, 3) += xshoc3(c) * v;
  }
}

}  // namespace

// Takes raw pointers and copies of the flags once, so the row loop does not go back to the shared
// modules. The object must therefore not be kept across a reallocation of those arrays or a change
// of the flags. status_ is null when shenv is empty. The second and third solutions are fed in
// step 1 alone.
RowEntry::RowEntry(std::int32_t mmnz, FArrayView<float, 1> eqcoef, FArrayView<std::int32_t, 1> eqrow,
                   FArrayView<std::int32_t, 1> eqcol, FArrayView<float, 2> cumcol, std::int32_t kstep,
                   std::int32_t ewkun, bool strhs)
    : mmnz_(mmnz),
      coef_(eqcoef.data()),
      row_(eqrow.data()),
      col_(eqcol.data()),
      cumcol_(cumcol),
      status_(vqinc5::shenv.size() > 0 ? vqinc5::shenv.data()->data() : nullptr),
      lhsmap_(vqinc5::lhsmap.data()),
      ewkun_(ewkun),
      strhs_(strhs),
      kzc_(vqinc1::kzc),
      fmrhsc_(vqinc1::fmrhsc),
      l2_(vqinc5::nmstsl > 1 && kstep == 1),
      l3_(l2_ && vqinc5::nmstsl > 2) {}

// Enters one finished row and empties it by setting nz to 0. Row and column numbers in the buffer
// are relative to the submatrix; nrowbf and ncolbf shift them to the whole matrix, so with ncolbf
// = 40 an icn of 3 is column 43.
void RowEntry::any_row(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn,
                       std::int32_t nrowbf, std::int32_t ncolbf, std::int32_t& totnz, std::int32_t& smnz,
                       std::int32_t& rhsnz, std::int32_t& strhnz, bool calcnewterrsubmatrix, ErrorText& errmes) const {
  const std::int32_t r = nrowbf + row;
  // Taken when the row has exactly one entry, and before the zero test below, so a zero value is
  // recorded too.
  if (calcnewterrsubmatrix && nz == 1) vqinc5::newterr(r) = ent[0];
  // Starting the count at totnz makes this row follow the entries already stored.
  Store s{"XQANZ2", mmnz_, coef_, row_, col_, totnz, true};
  std::int32_t rhscount = 0;
  // Column c's status in the first slot of shenv.
  auto status = [&](std::int32_t c) { return status_[c - 1]; };
  for (std::int32_t i = 0; i < nz; ++i) {
    const float v = ent[i];
    if (v == 0.0f && !kzc_) continue;
    const std::int32_t c = ncolbf + icn[i];
    bool going = true;
    // Without fmrhsc_ the kept entries go to the store under their full column number. With it, an
    // 'n' column is stored under its number from lhsmap, a nonzero 's' entry is multiplied into
    // the right-hand sides, and anything else is left out.
    if (!fmrhsc_) {
      going = s.put(v, r, c, "eq", errmes);
      if (going && strhs_ && v != 0.0f && status(c) == 's') going = s.to_rhs_file(ewkun_, v, r, c, strhnz, errmes);
    } else if (status(c) == 'n') {
      going = s.put(v, r, lhsmap_[c - 1], "lhs", errmes);
    } else if (status(c) == 's' && v != 0.0f) {
      ++rhscount;
      add_shocked(cumcol_, r, c, v, l2_, l3_);
      if (strhs_) going = s.to_rhs_file(ewkun_, v, r, c, strhnz, errmes);
    }
    if (!going) break;  // the counts stay as far as they got
  }
  // The difference must be taken before totnz is overwritten on the next line.
  smnz += s.count - totnz;
  totnz = s.count;
  if (fmrhsc_) rhsnz += rhscount;
  nz = 0;
}

void xqanz2(std::int32_t, std::int32_t& nz, std::int32_t row, FArrayView<const float, 1> ent,
            FArrayView<const std::int32_t, 1> icn, std::int32_t mmnz, FArrayView<float, 1> eqcoef,
            FArrayView<std::int32_t, 1> eqrow, FArrayView<std::int32_t, 1> eqcol, std::int32_t nrowbf,
            std::int32_t ncolbf, std::int32_t& totnz, std::int32_t& smnz, std::int32_t, FArrayView<float, 2> cumcol,
            std::int32_t kstep, std::int32_t& rhsnz, std::int32_t ewkun, bool strhs, std::int32_t& strhnz,
            bool calcnewterrsubmatrix, ErrorText& errmes) {
  // The helper object lives for this one call, so it sees the shared arrays and flags as they
  // stand now. The unnamed parameters are ignored.
  RowEntry(mmnz, eqcoef, eqrow, eqcol, cumcol, kstep, ewkun, strhs)
      .row(nz, row, ent.data(), icn.data(), nrowbf, ncolbf, totnz, smnz, rhsnz, strhnz, calcnewterrsubmatrix, errmes);
}

// Reports that the entry count has reached the largest integer and stops the run. The limit is
// fetched as text and converted back, so the message shows the figure that the inquiry gives.
// descstring must be "eq" or "lhs", the two words that Store's callers pass; another one ends as a
// program error.
void xqnztl(std::string_view descstring, ErrorText& errmes) {
  constexpr std::string_view me = "XQNZTL";
  kq_callinfo::Frame frame(me);
  FixedText<20> text;
  std::int32_t len = 0;
  kqbnfc("max int", std::span<char>(text.data(), 20), len, errmes);
  // A length outside 1 to 20 gives an empty text instead of a view past the buffer.
  const std::string_view maxtext(text.data(), static_cast<std::size_t>(len > 0 && len <= 20 ? len : 0));
  bool isint = false;
  std::int32_t maxinteger = 0;
  kqctip(maxtext, isint, maxinteger, errmes);
  if (!isint) return stop(me, errmes, "E-Expect integer from max int call", termination::prog_err_id);
  std::string_view place;
  if (descstring == "eq")
    place = "in the Equations Matrix";
  else if (descstring == "lhs")
    place = "on the LHS";
  else
    return stop(me, errmes, std::string("E-Unexpected DescString: ") + std::string(descstring),
                termination::prog_err_id);
  say("\\\\n %% It seems that there are more than ", std::to_string(maxinteger),
      std::string(" nonzeros ") + std::string(place) + ".\\\\n   At present KESTRAL does not allow this.");
  base_hooks::manreftt("kqd9.4.1.1", "See section 4.1.1 of KQD-9.", errmes);
  stop(me, errmes, "E-MMNZ too large", termination::user_err_id);
}

// Turns up to ten 1-based argument positions into one 1-based position, the first argument running
// fastest. No arguments means a single element, hence 1. An n outside 0 to 10 is reported and also
// returns 1.
std::int32_t jqdfor(std::int32_t n, const std::array<std::int32_t, 10>& i, const std::array<std::int32_t, 10>& m,
                    ErrorText& errmes) {
  kq_callinfo::Frame frame("JQDFOR");
  if (n == 0) return 1;
  if (n < 0 || n > 10) {
    say("\\\\n Not implemented for N = ", std::to_string(n), ".");
    stop("JQDFOR", errmes, "E-NOT YET IMPLEMENTED", termination::prog_err_id);
    return 1;
  }
  // i1 + m1 x ((i2 - 1) + m2 x ((i3 - 1) + ...)), innermost term first.
  std::int64_t pos = 0;
  // For i = (2, 3) and m = (4, 5), the loop gives pos = 2 + 5 x 0 = 2 and the last step 2 + 4 x 2
  // = 10. The last extent is multiplied by 0, so it has no effect. The products are formed in 64
  // bits.
  for (std::int32_t k = n; k >= 2; --k) pos = (i[k - 1] - 1) + static_cast<std::int64_t>(m[k - 1]) * pos;
  pos = i[0] + static_cast<std::int64_t>(m[0]) * pos;
  return static_cast<std::int32_t>(pos);
}

void jqvccl(std::int32_t, std::int32_t nind, const std::array<std::int32_t, 10>& i,
            const std::array<std::int32_t, 10>& m, std::int32_t& colnum, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQVCCL");
  colnum = jqdfor(nind, i, m, errmes);
}

namespace {

// Fields of one auxiliary statement record, read in order; a record too short leaves ok false.
struct Fields {
  // Held by reference, so the vector must outlive the reader, and reading another record into it
  // calls for a new Fields that starts at 0 again.
  const std::vector<std::byte>& rec;
  std::size_t at = 0;
  bool ok = true;

  std::int32_t i4() {
    // A failed read returns a filler value and does not move on. ok never goes back to true, so a
    // caller can read a group of fields and test once, provided it does so before using them.
    if (at + 4 > rec.size()) {
      ok = false;
      return 0;
    }
    const auto v = har_io::get_le<std::int32_t>(rec, at);
    at += 4;
    return v;
  }
  std::string text(std::size_t n) {
    if (at + n > rec.size()) {
      ok = false;
      return std::string(n, ' ');
    }
    std::string s(reinterpret_cast<const char*>(rec.data()) + at, n);
    at += n;
    return s;
  }
};

// Reads the next record of axsun; false after an end of file or read error (reported and stopped).
bool read_axs(std::int32_t axsun, std::vector<std::byte>& rec, ErrorText& errmes) {
  // A negative status is the end of the file and a positive one a read error; they are reported
  // under different error kinds.
  const int ios = fio::read_record(axsun, rec);
  if (ios == 0) return true;
  errmes = "E-Read error";
  termination::error_stop("XQCSM2", errmes.view(),
                          ios < 0 ? termination::end_in_read_err_id : termination::read_err_id, ios, axsun);
  return false;
}
// Reports a record that ended before its fields did. The callers here discard the result and
// return.
bool short_record(std::int32_t axsun, ErrorText& errmes) {
  errmes = "E-Read error";
  termination::error_stop("XQCSM2", errmes.view(), termination::read_err_id, fio::iostat_short_record, axsun);
  return false;
}

// A bad number read from the auxiliary statement file: the field and the value.
void bad_field(std::string_view field, std::int64_t value, ErrorText& errmes) {
  stop("XQCSM2", errmes, std::string("E-") + std::string(field) + " out of range on AXS file: " + std::to_string(value),
       termination::user_err_id);
}

}  // namespace

// Reads one block's description, checks it against the tables, then runs through the block's
// elements and places their values. The checks come before the first store, so a refused
// description leaves the equations matrix as it was. The values come from a coefficient array
// (type "cf") or from one constant (type "rc").
void xqcsm2(bool doeq, std::int32_t axsun, std::int32_t kstep, std::string_view needsm, bool echo1, std::int32_t rbf,
            std::int32_t cbf, std::int32_t ewkun, const std::array<std::int64_t, 15>& dimarray, bool usesingle,
            std::int64_t sizesinglearray, FArrayView<const float, 1> singlearr, bool usedouble,
            std::int64_t sizedoublearray, FArrayView<const double, 1> doublearr, bool useint,
            std::int64_t sizeintarray, FArrayView<const std::int32_t, 1> intarr, bool kzc, bool ndewk, bool svef,
            bool strhs, std::int32_t& strhnz, bool calcnewterr, std::int32_t delnewtvcno, ErrorText& errmes) {
  constexpr std::string_view me = "XQCSM2";
  kq_callinfo::Frame frame(me);
  namespace jq = jqxqcom1;
  // 1.
  if (strhs && ndewk) return stop(me, errmes, "E-STRHS/NDEWK problem", termination::prog_err_id);
  float cpu0 = 0.0f;
  const bool timing = echo1 && xqdebg::debg[64] != 0;
  if (timing) kqcpu(cpu0, errmes);
  // 2. The description record.
  std::vector<std::byte> rec;
  if (!read_axs(axsun, rec, errmes)) return;
  // The fields have no separators, so the order of these reads is the record's layout; a field
  // that is not needed must still be read to reach the next one.
  Fields f{rec};
  kqbas1_variables::tfilpb = f.text(4);
  const std::string sign = f.text(1);
  const std::string type = f.text(2);
  const std::int32_t lchar = f.i4();
  const std::string char2 = f.text(20);
  f.i4();  // releqn
  const std::int32_t neqall = f.i4(), nxvall = f.i4(), nall = f.i4();
  if (!f.ok) return void(short_record(axsun, errmes));
  // The description is the file's: counts, kinds and constants that do not fit are a damaged file.
  const file_counts::FileSource from{me, "Auxiliary Statement file", axsun};
  // The sum is formed in 64 bits, so large damaged counts cannot wrap round to a match. Together
  // with the next test this keeps the index loops inside the nine slots of allsn, of which slot 0
  // is unused.
  if (nall < 0 || neqall < 0 || nxvall < 0 || nall != std::int64_t{neqall} + nxvall)
    return file_counts::refuse_with(from, "count", "NALL", std::to_string(nall),
                                    cat_text("it must be NEQALL ", std::to_string(neqall), " + NXVALL ",
                                             std::to_string(nxvall)),
                                    "E-NALL problem", errmes);
  if (nall > 8 || neqall > 4 || nxvall > 4)
    return file_counts::refuse_with(from, "count", "NALL", std::to_string(nall),
                                    "at most 4 indexes of the equation and 4 of the variable can be there",
                                    "E-MMALL too small", errmes);
  auto bad_sign = [&] {
    file_counts::refuse_with(from, "sign", "SIGN", file_counts::shown(sign), "it must be \"+\" or \"-\"",
                             "E-Unexpected SIGN", errmes);
  };
  std::array<std::int32_t, 9> allsn{};
  for (std::int32_t k = 1; k <= nall; ++k) allsn[k] = f.i4();
  const std::int32_t vnum = f.i4();
  if (!f.ok) return void(short_record(axsun, errmes));
  // The number is checked against both the declared count and the array's real size before it is
  // used as an index.
  if (vnum < 1 || vnum > jq::numvc || vnum > jq::vcnind.size()) return bad_field("VNUM", vnum, errmes);
  const std::int32_t nv = jq::vcnind(vnum);
  if (nv < 0 || nv > 10) return bad_field("VNUM", vnum, errmes);
  std::array<std::int32_t, 11> vipos{};
  for (std::int32_t j = 1; j <= nv; ++j) vipos[j] = f.i4();
  const std::int32_t csno2 = f.i4(), ceqno = f.i4(), cvcno = f.i4();
  if (!f.ok) return void(short_record(axsun, errmes));
  // 3. The second record of a coefficient block.
  const bool is_cf = type == "cf";
  std::int32_t nc = 0;
  std::array<std::int32_t, 16> cipos{};
  if (is_cf) {
    if (csno2 < 1 || csno2 > jq::numcs || csno2 > jq::csnind.size()) return bad_field("CSNO2", csno2, errmes);
    nc = jq::csnind(csno2);
    if (nc < 0 || nc > 15) return bad_field("CSNO2", csno2, errmes);
    // Read before the test of doeq and needsm, so a skipped block still leaves the file just after
    // its last record.
    if (!read_axs(axsun, rec, errmes)) return;
    Fields g{rec};
    kqbas1_variables::tfilpb = g.text(4);
    for (std::int32_t j = 1; j <= nc; ++j) cipos[j] = g.i4();
    if (!g.ok) return void(short_record(axsun, errmes));
  } else if (type != "rc") {
    return file_counts::refuse_with(from, "value kind", "TYPE", file_counts::shown(type),
                                    "it must be \"cf\" or \"rc\"", "E-Unexpected TYPE: " + file_counts::shown(type),
                                    errmes);
  }
  // 5.
  if (!doeq || needsm == "n") return;
  // Every number of the records that serves as an index is checked before the store is touched.
  for (std::int32_t k = 1; k <= nall; ++k)
    if (allsn[k] < 1 || allsn[k] > jq::numst || allsn[k] > jq::ssz.size()) return bad_field("ALLSN", allsn[k], errmes);
  // The description's variable is its block's: another variable's argument sets would place the
  // entries in columns of the block's neighbours.
  if (vnum > jq::colbf.size() || jq::colbf(vnum) != cbf) {
    say(" The Auxiliary Statement file's description of a block whose columns start after ", std::to_string(cbf),
        " names variable ", std::to_string(vnum), ", whose columns start after ",
        vnum > jq::colbf.size() ? std::string("none") : std::to_string(jq::colbf(vnum)), ".");
    return bad_field("VNUM", vnum, errmes);
  }
  // ALL index k runs at loop position k (an equation index) or 4 + k - neqall (an index that only
  // the variable has); its extent is the size of its set.
  auto loop_position = [&](std::int32_t k) { return k <= neqall ? k : 4 + k - neqall; };
  // A negative set size counts as 0, which makes the loops over that index run no times. It may be
  // called only once the ALLSN check above has passed.
  auto index_extent = [&](std::int32_t k) { return std::max(jq::ssz(allsn[k]), 0); };
  // The description's rows are its equation's: ALL indexes of the equation over sets of other sizes
  // would place its entries in the rows of the equations after it, or leave rows of its own empty, and
  // two of them over sets of other sizes in the other order would place them in the wrong rows of its
  // own. The last index runs fastest, as the equation's first argument does in its rows: index k runs
  // as far as the equation's argument neqall + 1 - k.
  std::int64_t rows = 1;
  // With no equation index the product stays 1: a single row.
  for (std::int32_t k = 1; k <= neqall; ++k) rows *= index_extent(k);
  const auto runs_as_its_arguments = [&](std::int32_t e) {
    if (e > jq::eqnind.size() || e > jq::eqstnp.size() || jq::eqnind(e) != neqall) return false;
    for (std::int32_t k = 1; k <= neqall; ++k) {
      // With two indexes and eqstnp(e) = 7, index 1 is compared with the set at 8 and index 2 with
      // the set at 7, which is the reversed order.
      const std::int64_t at = std::int64_t{jq::eqstnp(e)} + neqall - k;
      if (at < 1 || at > jq::eqstn.size() || jq::eqstn(at) < 1 || jq::eqstn(at) > jq::ssz.size() ||
          std::max(jq::ssz(jq::eqstn(at)), 0) != index_extent(k))
        return false;
    }
    return true;
  };
  bool own_rows = false;
  // A matching equation must have status "c", start at the block's row offset, have the same
  // number of rows and pass the argument test. The array sizes bound the loop besides numeq, so no
  // lookup runs past its table.
  for (std::int32_t e = 1; e <= jq::numeq && e <= jq::rowbf.size() && e <= jq::neq.size() && e <= jq::eqstat.size();
       ++e)
    if (jq::eqstat(e) == std::string_view("c") && jq::rowbf(e) == rbf && jq::neq(e) == rows &&
        runs_as_its_arguments(e))
      own_rows = true;
  if (!own_rows) {
    std::string sets;
    for (std::int32_t k = 1; k <= neqall; ++k) sets += (k > 1 ? " " : "") + std::to_string(allsn[k]);
    say(" The Auxiliary Statement file's description of a block whose rows start after ", std::to_string(rbf),
        " has ", std::to_string(rows), " rows by the sets ", sets,
        " of its equation's ALL indexes, which no equation there has in that order.");
    return stop(me, errmes, "E-ALLSN out of range on AXS file: " + sets, termination::user_err_id);
  }
  std::array<std::int32_t, 11> vs{};
  vs.fill(1);
  for (std::int32_t j = 1; j <= nv; ++j) {
    const std::int64_t at = static_cast<std::int64_t>(jq::vcstnp(vnum)) + j - 1;
    if (at < 1 || at > jq::vcstn.size() || jq::vcstn(at) < 1 || jq::vcstn(at) > jq::ssz.size())
      return bad_field("VNUM", vnum, errmes);
    vs[j] = std::max(jq::ssz(jq::vcstn(at)), 0);
    const std::int32_t p = vipos[j];
    // A positive p names an ALL index, whose extent must fit the argument's set; a negative one
    // fixes the argument at element -p. With a set of 5, -3 is element 3 and -6 is refused, as is
    // 0. The negation is done in 64 bits because the smallest 32-bit integer has no 32-bit
    // opposite.
    const bool good = p > 0 ? p <= nall && index_extent(p) <= vs[j] : p < 0 && -static_cast<std::int64_t>(p) <= vs[j];
    if (!good) return bad_field("VIPOS", p, errmes);
  }
  // The description's coefficient has as many arguments as the block's: an argument of the block's
  // coefficient past them would stay at its first element.
  for (std::int32_t j = nc + 1; j <= 15; ++j)
    if (is_cf && dimarray[j - 1] != 1) {
      say(" The Auxiliary Statement file's description of a block names coefficient ", std::to_string(csno2), " of ",
          std::to_string(nc), " arguments, but the block's coefficient has ", std::to_string(dimarray[j - 1]),
          " elements in argument ", std::to_string(j), ".");
      return bad_field("CSNO2", csno2, errmes);
    }
  for (std::int32_t j = 1; j <= nc; ++j) {
    // Same coding as VIPOS, measured against the coefficient's own dimensions.
    const std::int32_t p = cipos[j];
    const bool good = p > 0 ? p <= nall && index_extent(p) <= dimarray[j - 1] : p < 0 && -static_cast<std::int64_t>(p) <= dimarray[j - 1];
    if (!good) return bad_field("CIPOS", p, errmes);
  }
  // Checked here although ceqrinfo is not written until the end, so a bad number is refused before
  // an entry is stored.
  if (ceqno < 1 || ceqno > jq::ceqrinfo.size(1) || !jq::ceqrinfo.allocated()) return bad_field("CEQNO", ceqno, errmes);
  if (cvcno < 1 || cvcno > jq::ceqrinfo.size(2)) return bad_field("CVCNO", cvcno, errmes);
  // 8. The value of a real constant.
  float rcvalue = 0.0f;
  if (!is_cf) {
    if (lchar < 1 || lchar > 20) return bad_field("LCHAR", lchar, errmes);
    bool isok = false;
    kqchtr(std::string_view(char2).substr(0, static_cast<std::size_t>(lchar)), isok, rcvalue, errmes);
    if (!isok)
      return file_counts::refuse_with(from, "constant", "CHAR2",
                                      file_counts::shown(std::string_view(char2).substr(0, static_cast<std::size_t>(lchar))),
                                      "it must be a real number", "E-Conversion to real failed", errmes);
    // A constant takes its sign once, here; a coefficient takes it per entry in the loop below.
    if (sign == "-")
      rcvalue = -rcvalue;
    else if (sign != "+")
      return bad_sign();
  }
  // 6.
  const bool l2 = !svef && vqinc5::nmstsl > 1 && kstep == 1;
  const bool l3 = l2 && vqinc5::nmstsl > 2;
  std::int32_t rhscount = 0;
  if (echo1) say("    Submatrix for variable '", jq::vcnam(vnum).trimmed(), "'");
  // 7. Loop extents, fixed arguments.
  std::array<std::int32_t, 9> ls{};
  // Positions without an index keep extent 1 and run once. With one equation index and two further
  // ones, positions 1, 5 and 6 get the set sizes and the other five stay at 1.
  ls.fill(1);
  for (std::int32_t k = 1; k <= neqall; ++k) ls[k] = index_extent(k);
  for (std::int32_t k = 1; k <= nxvall; ++k) ls[4 + k] = index_extent(neqall + k);
  std::array<std::int32_t, 10> v{};
  // Fixed arguments are set once here; those that follow an ALL index are filled in again for each
  // entry.
  v.fill(1);
  for (std::int32_t j = 1; j <= nv; ++j)
    if (vipos[j] < 0) v[j - 1] = -vipos[j];
  std::array<std::int64_t, 15> c{};
  c.fill(1);
  for (std::int32_t j = 1; j <= nc; ++j)
    if (cipos[j] < 0) c[j - 1] = -cipos[j];
  std::array<std::int32_t, 10> vsz{};
  // vs is used from slot 1, while jqvccl expects the first extent in slot 0.
  for (std::int32_t j = 0; j < 10; ++j) vsz[j] = vs[j + 1];
  const FArrayView<const std::int64_t, 1> dimview(dimarray.data(), {FBounds{1, 15}});
  const FArrayView<const std::int64_t, 1> cview(c.data(), {FBounds{1, 15}});
  // 9. The entries.
  Store s{me, xqmnz::minmmnz, xqmnz::eqcoef.data(), xqmnz::eqrow.data(), xqmnz::eqcol.data(), xqmnz::eqnz, false};
  const std::int32_t before = xqmnz::eqnz;
  const FArrayView<float, 2> cumcol = vqinc5::cumcol.view();
  // Row within the block; it is raised before use, so the first row is 1.
  std::int32_t relrow = 0;
  std::array<std::int32_t, 9> i{};
  bool stopping = false;
  // One entry at the loop indices i; false when the run is stopping.
  auto one = [&]() -> bool {
    float value = rcvalue;
    if (is_cf) {
      for (std::int32_t j = 1; j <= nc; ++j)
        if (cipos[j] > 0) c[j - 1] = i[loop_position(cipos[j])];
      std::int64_t pos = 1;
      kqarrposi8(nc, 15, cview, dimview, pos, errmes);
      // The size follows the same precedence as the choice of value below: double, then single,
      // then integer. With none of the three flags set the value is 0.
      const std::int64_t size = usedouble ? sizedoublearray : usesingle ? sizesinglearray : useint ? sizeintarray : 0;
      if ((usedouble || usesingle || useint) && (pos < 1 || pos > size)) {
        bad_field("CIPOS", pos, errmes);
        return false;
      }
      value = usedouble ? static_cast<float>(doublearr(pos))
              : usesingle ? singlearr(pos)
              : useint    ? static_cast<float>(intarr(pos))
                          : 0.0f;
      if (sign == "-")
        value = -value;
      else if (sign != "+") {
        bad_sign();
        return false;
      }
    }
    // Leaves before the column is worked out, so a skipped zero does not reach newterr either.
    if (value == 0.0f && !kzc) return true;
    for (std::int32_t j = 1; j <= nv; ++j)
      if (vipos[j] > 0) v[j - 1] = i[loop_position(vipos[j])];
    std::int32_t col = 1;
    if (nv >= 1 && nv <= 4) {
      std::int64_t inner = 0;
      // The same folding as in jqdfor, done in place for up to four arguments. For v = (2, 1, 3)
      // and extents (4, 5, 6), inner is 2, then 0 + 5 x 2 = 10, and col is 2 + 4 x 10 = 42. A
      // variable without arguments keeps column 1.
      for (std::int32_t k = nv; k >= 2; --k) inner = (v[k - 1] - 1) + static_cast<std::int64_t>(vs[k]) * inner;
      col = static_cast<std::int32_t>(v[0] + static_cast<std::int64_t>(vs[1]) * inner);
    } else if (nv >= 5) {
      jqvccl(vnum, nv, v, vsz, col, errmes);
    }
    const std::int32_t xrow = rbf + relrow, xcol = cbf + col;
    if (calcnewterr && vnum == delnewtvcno) vqinc5::newterr(xrow) = value;
    if (ndewk) {
      stop(me, errmes, "E-Expect NDEWK false", termination::prog_err_id);
      return false;
    }
    // With svef the entry is stored under its full column, shocked or not. Otherwise an "n" column
    // is stored under its lhsmap number and a nonzero shocked one goes to the right-hand sides.
    if (svef) {
      if (!s.put(value, xrow, xcol, "eq", errmes)) return false;
      if (strhs && value != 0.0f && shocked(xcol, 1)) return s.to_rhs_file(ewkun, value, xrow, xcol, strhnz, errmes);
    } else if (vqinc5::shenv(xcol, 1) == FixedText<1>("n")) {
      return s.put(value, xrow, vqinc5::lhsmap(xcol), "lhs", errmes);
    } else if (shocked(xcol, 1) && value != 0.0f) {
      ++rhscount;
      add_shocked(cumcol, xrow, xcol, value, l2, l3);
      if (strhs && vqinc5::xshock(xcol) != 0.0f) return s.to_rhs_file(ewkun, value, xrow, xcol, strhnz, errmes);
    }
    return true;
  };
  // The outer four loops walk the rows and the inner four the extra indexes of the variable.
  // stopping is tested at each level, so one failed entry ends all eight loops.
  for (i[1] = 1; i[1] <= ls[1] && !stopping; ++i[1])
    for (i[2] = 1; i[2] <= ls[2] && !stopping; ++i[2])
      for (i[3] = 1; i[3] <= ls[3] && !stopping; ++i[3])
        for (i[4] = 1; i[4] <= ls[4] && !stopping; ++i[4]) {
          // Counted outside the inner loops, so a row advances even if no entry of it is stored.
          ++relrow;
          for (i[5] = 1; i[5] <= ls[5] && !stopping; ++i[5])
            for (i[6] = 1; i[6] <= ls[6] && !stopping; ++i[6])
              for (i[7] = 1; i[7] <= ls[7] && !stopping; ++i[7])
                for (i[8] = 1; i[8] <= ls[8] && !stopping; ++i[8]) stopping = !one();
        }
  // Written back before the stopping test, so the shared count also covers the entries placed
  // before a failure.
  xqmnz::eqnz = s.count;
  if (stopping) return;
  // 10. Counts.
  const std::int32_t smnz = xqmnz::eqnz - before;
  // With svef the shocked entries are already among the stored ones; otherwise they went to the
  // right-hand sides and are added here to give the block's full count.
  jq::ceqrinfo(ceqno, cvcno) = static_cast<float>(svef ? smnz : smnz + rhscount);
  if (echo1) {
    if (svef)
      lu_hooks::jqecnz(smnz, errmes);
    else
      lu_hooks::xqenz2(smnz, rhscount, errmes);
    if (timing) {
      float cpu1 = 0.0f;
      kqcpu(cpu1, errmes);
      say(" [CPU time is ", std::string(m_str::str_from_re(cpu1 - cpu0, "F12.2").view()), " seconds.]");
    }
  }
}
