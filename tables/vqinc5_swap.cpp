// Module vqinc5: the work-file pairs of the simulation arrays.
#include "tables/vqinc5_swap.hpp"

#include <algorithm>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "tables/sim_alloc.hpp"
#include "tables/vqinc5.hpp"
#include "har/records_4b.hpp"
#include "tables/work_records.hpp"
#include "tables/xqmemwf.hpp"

namespace vqinc5 {

namespace {

// Parks large arrays in work files so that their memory can shrink, and later restores them from
// there. The put and get overloads pick the record writer or reader by element type and clip the
// capacity to the array's real size. A writing routine rewinds its unit and stores the arrays one
// after another; the restoring routine allocates storage before it reads them back in the same
// order. Records carry no names, so matching call order is the only link between stored values and
// their array. Options and units come from xqmemwf, while counts and dimensions are module
// variables shared by both halves.
std::int32_t record_length(std::string_view key) {
  std::int32_t v = 0;
  ErrorText e;
  kqbnf1(key, v, e);
  return v;
}

// The capacity passed, never beyond the array itself.
template <typename T>
std::int32_t capacity_of(const FArray<T, 1>& a, std::int32_t cap) {
  // The minimum is taken in 8 bytes, so a large size cannot wrap: cap 100 with size 40 gives 40.
  return static_cast<std::int32_t>(std::min<std::int64_t>(cap, a.size()));
}

template <typename T>
std::span<T> whole(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}

// Writers and readers of one stored array by element type.
void put(std::int32_t unit, FArray<float, 1>& a, std::int32_t cap, std::int32_t n, ErrorText& e) {
  // The record length is looked up at each write; the readers need none, since every record
  // carries its own count.
  wr1r1(unit, capacity_of(a, cap), whole(a), 1, n, record_length("mmrlr"), e);
}
void put(std::int32_t unit, FArray<std::int32_t, 1>& a, std::int32_t cap, std::int32_t n, ErrorText& e) {
  wr1i1(unit, capacity_of(a, cap), whole(a), 1, n, record_length("mmrli"), e);
}
template <std::size_t N>
void put(std::int32_t unit, FArray<FixedText<N>, 1>& a, std::int32_t cap, std::int32_t n, ErrorText& e) {
  const std::span<FixedText<N>> s = whole(a);
  // "mmrlch" counts characters, not elements: a length of 2003 with N = 8 gives (2003 - 3) / 8 =
  // 250 elements a record.
  work_records::wr1c1<N>(unit, capacity_of(a, cap), std::span<const FixedText<N>>(s), 1, n, record_length("mmrlch"), e);
}
// n is an output here: it receives the stored count, and a count above the clipped capacity stops
// the run.
void get(std::int32_t unit, FArray<float, 1>& a, std::int32_t cap, std::int32_t& n, ErrorText& e) {
  work_records::rd1r1(unit, capacity_of(a, cap), whole(a), 1, n, e);
}
void get(std::int32_t unit, FArray<std::int32_t, 1>& a, std::int32_t cap, std::int32_t& n, ErrorText& e) {
  work_records::rd1i1(unit, capacity_of(a, cap), whole(a), 1, n, e);
}
template <std::size_t N>
void get(std::int32_t unit, FArray<FixedText<N>, 1>& a, std::int32_t cap, std::int32_t& n, ErrorText& e) {
  work_records::rd1c1<N>(unit, capacity_of(a, cap), whole(a), 1, n, e);
}

// For these two methods the one-step file also holds the lstsol columns, so writer and reader must
// be given the same method.
bool two_step_method(std::string_view method) { return text_equal(method, "gragg") || text_equal(method, "midpt"); }
std::int32_t subtotal_slots() { return mmsbt + 1; }

// Column (., s, m) of mstsol and column (., s) of lstsol.
std::span<float> mstsol_column(std::int32_t s, std::int32_t m) {
  // Taking the address of element (1, s, m) needs at least one row, so without rows the column is
  // an empty span.
  if (dim1_mstsol <= 0 || !mstsol.allocated()) return {};
  // Relies on the first index running fastest in memory, which makes a column contiguous.
  return std::span<float>(&mstsol(1, s, m), static_cast<std::size_t>(mstsol.size(1)));
}
std::span<float> lstsol_column(std::int32_t s) {
  if (!lstsol.allocated() || lstsol.size(1) <= 0) return {};
  return std::span<float>(&lstsol(1, s), static_cast<std::size_t>(lstsol.size(1)));
}
std::int32_t column_capacity(std::span<float> col) {
  // With mbncol 500 and a column shrunk to one row this gives 1, so the record checks work against
  // the storage that exists.
  return static_cast<std::int32_t>(std::min<std::int64_t>(mbncol, static_cast<std::int64_t>(col.size())));
}

// Every value of mstsol, one column after another, through the array writer.
void print_mstsol(ErrorText& errmes) {
  for (std::int32_t s = 1; s <= subtotal_slots(); ++s)
    for (std::int32_t m = 1; m <= dmstsl; ++m) {
      const std::span<float> col = mstsol_column(s, m);
      const auto dim = static_cast<std::int32_t>(col.size());
      // The upper bound is held to dim, so a column shorter than tbcol is not printed past its
      // end.
      kqtoar('t', 0, dim, col, 1, std::min(tbcol, dim), 1, errmes);
    }
}

void internal_stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// The six moving-value arrays in record order.
template <typename Op>
void for_each_moving_value(Op op) {
  // Writer and reader both walk this list, so a changed order changes both sides together, but a
  // file written before the change no longer fits.
  op(mvmaxp);
  op(mvmaxc);
  op(mvmeap);
  op(mvmeac);
  op(mvsint);
  op(mvxtpc);
}

void write_mv(ErrorText& errmes) {
  kqrew(xqmemwf::mvwkun, errmes);
  for_each_moving_value([&](auto& a) { put(xqmemwf::mvwkun, a, dimmv, tnummv, errmes); });
}

void read_mv(ErrorText& errmes) {
  kqrew(xqmemwf::mvwkun, errmes);
  // tnummv is the output count of each read and ends as the stored one; the arrays must already
  // have room for it.
  for_each_moving_value([&](auto& a) { get(xqmemwf::mvwkun, a, dimmv, tnummv, errmes); });
}

void read_fga(ErrorText& errmes) {
  kqrew(xqmemwf::fgawkun, errmes);
  get(xqmemwf::fgawkun, vnfga, dvnfga, tvnfga, errmes);
}

// The simulation arrays released after their records (env, bgset1, sbset1 and the three shock
// vectors are released without being written), and the levels arrays.
sim_alloc::Group column_group() {
  using sim_alloc::vec;
  // This order is not the record order. An array added here is released and re-created, but its
  // values survive only with a put and a get of its own.
  return {vec(env),    vec(bgset1), vec(sbset1), vec(xshock), vec(xshoc2),
          vec(xshoc3), vec(lhsmap), vec(cpxnap), vec(cpshap), vec(cpfsol)};
}
// Writer and reader loop over this same table, so its order is the order of the level records.
FArray<float, 1>* const levels[] = {&prelev, &pstlev, &prelvi, &pstlvi};

}  // namespace

void xqwdmstsol(std::int32_t ntowrite, std::int32_t debg123, ErrorText& errmes) {
  // Comes before the option test, so it prints with the option off too, and before the shrinking,
  // while the values are still in memory.
  if (debg123 != 0) print_mstsol(errmes);
  if (!xqmemwf::usemstsolwk) return;
  const std::int32_t u = xqmemwf::mstsolwkun;
  kqrew(u, errmes);
  for (std::int32_t s = 1; s <= subtotal_slots(); ++s)
    for (std::int32_t m = 1; m <= dmstsl; ++m) {
      const std::span<float> col = mstsol_column(s, m);
      wr1r1(u, column_capacity(col), col, 1, ntowrite, record_length("mmrlr"), errmes);
    }
  // Storage is given up only after the last column is written; the one-entry array keeps mstsol
  // allocated.
  dall_mstsol();
  all_mstsol(1, errmes);
}

void xqarmstsol(bool doread, std::int32_t& ntoread, std::int32_t debg123, ErrorText& errmes) {
  if (xqmemwf::usemstsolwk) {
    // Drops the small array left by xqwdmstsol before the full size is allocated.
    dall_mstsol();
    all_mstsol(mbncol, errmes);
    if (doread) {
      const std::int32_t u = xqmemwf::mstsolwkun;
      kqrew(u, errmes);
      for (std::int32_t s = 1; s <= subtotal_slots(); ++s)
        for (std::int32_t m = 1; m <= dmstsl; ++m) {
          const std::span<float> col = mstsol_column(s, m);
          // Each column overwrites ntoread, so the last one's count remains. mmsbt and dmstsl must
          // be as they were at the write, or columns and records no longer pair up.
          work_records::rd1r1(u, column_capacity(col), col, 1, ntoread, errmes);
        }
    }
  }
  if (debg123 != 0) print_mstsol(errmes);
}

void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dimworkarray,
                    std::span<float> workarray, ErrorText& errmes) {
  constexpr std::string_view caller = "ReadPartMSTSOL";
  if (dimworkarray < tbcol) internal_stop(caller, "E-DimWorkArray is too small", errmes);
  // A slot beyond the arrays' own subtotal dimension is out of range as well.
  if (thissubto > nsubto + 1 || thismstsl < 1 || thismstsl > dmstsl || thissubto < 1 || thissubto > subtotal_slots())
    internal_stop(caller, "E-ThisSubto or ThisMSTSL out of expected range", errmes);
  const auto dim = static_cast<std::int32_t>(std::min<std::int64_t>(dimworkarray, static_cast<std::int64_t>(workarray.size())));
  if (xqmemwf::usemstsolwk) {
    const std::int32_t u = xqmemwf::mstsolwkun;
    kqrew(u, errmes);
    // Position of the wanted column in the file: with dmstsl = 3, slot 2 and calculation 2 give 1
    // * 3 + 2 = 5.
    const std::int64_t columns = std::int64_t{thissubto - 1} * dmstsl + thismstsl;
    // The file is sequential, so earlier columns must be read to get past them; each overwrites
    // the one before in workarray and the wanted one stays.
    for (std::int64_t k = 1; k <= columns; ++k) work_records::rd1r1(u, dim, workarray, 1, tbcol, errmes);
    return;
  }
  const std::span<float> col = mstsol_column(thissubto, thismstsl);
  // The shortest of the three lengths counts; an empty column gives 0, and workarray beyond n is
  // left as it was.
  const std::int64_t n = std::min<std::int64_t>({tbcol, dim, static_cast<std::int64_t>(col.size())});
  std::copy_n(col.begin(), std::max<std::int64_t>(n, 0), workarray.begin());
}

void xqwdsol1(std::int32_t ntowrite, std::string_view method, ErrorText& errmes) {
  const std::int32_t u = xqmemwf::sol1wkun;
  const bool two = two_step_method(method);
  kqrew(u, errmes);
  put(u, fulsol, mbncol, ntowrite, errmes);
  put(u, cpmsol, mbncol, ntowrite, errmes);
  if (two)
    for (std::int32_t s = 1; s <= subtotal_slots(); ++s) {
      const std::span<float> col = lstsol_column(s);
      wr1r1(u, column_capacity(col), col, 1, ntowrite, record_length("mmrlr"), errmes);
    }
  // Must follow the writes above, which still need fulsol and cpmsol.
  dall_sol1(errmes);
  if (two) {
    dall_lstsol();
    all_lstsol(1, errmes);
  }
}

void xqarsol1(bool doread, std::int32_t& ntoread, std::string_view method, ErrorText& errmes) {
  if (!xqmemwf::usesol1wk) return;
  const bool two = two_step_method(method);
  dall_sol1(errmes);
  all_sol1(mbncol, errmes);
  if (two) {
    dall_lstsol();
    all_lstsol(mbncol, errmes);
  }
  // Without doread the caller gets newly allocated arrays, and ntoread is left untouched.
  if (!doread) return;
  const std::int32_t u = xqmemwf::sol1wkun;
  kqrew(u, errmes);
  get(u, fulsol, mbncol, ntoread, errmes);
  get(u, cpmsol, mbncol, ntoread, errmes);
  if (two)
    for (std::int32_t s = 1; s <= subtotal_slots(); ++s) {
      const std::span<float> col = lstsol_column(s);
      work_records::rd1r1(u, column_capacity(col), col, 1, ntoread, errmes);
    }
}

void xqwdmv(ErrorText& errmes) {
  if (xqmemwf::usemvwk) write_mv(errmes);
  // With the option off nothing was stored, so the values are gone after this call.
  dallmv(errmes);
}

void xqarmv(bool doread, ErrorText& errmes) {
  dallmv(errmes);
  // tnummv must still hold the count here, since it sizes the arrays the records are read into;
  // with none, one entry is allocated.
  allmv(std::max(tnummv, 1), errmes);
  if (doread && xqmemwf::usemvwk) read_mv(errmes);
}

void xqwmvk(ErrorText& errmes) {
  // The arrays keep their storage, so xqrmvk can bring this snapshot back without an allocation.
  if (xqmemwf::usemvwk) write_mv(errmes);
}

void xqrmvk(ErrorText& errmes) {
  if (xqmemwf::usemvwk) read_mv(errmes);
}

void xqwfga(ErrorText& errmes) {
  if (!xqmemwf::usefgawk) return;
  kqrew(xqmemwf::fgawkun, errmes);
  put(xqmemwf::fgawkun, vnfga, dvnfga, tvnfga, errmes);
}

void xqarfga(bool doread, ErrorText& errmes) {
  dalfga();
  allfga(std::max(tvnfga, 1), errmes);
  if (doread && xqmemwf::usefgawk) read_fga(errmes);
}

void xqrfga(ErrorText& errmes) {
  if (xqmemwf::usefgawk) read_fga(errmes);
}

void xqwdsimwk(std::int32_t totcol, bool dowrite, ErrorText& errmes) {
  constexpr std::string_view caller = "XQWDSIMWK";
  if (!xqmemwf::usesimwk) return;
  const std::int32_t u = xqmemwf::simwkun;
  if (dowrite) {
    kqrew(u, errmes);
    // xqarsimwk skips the level records by the same condition, so tlval must not change between
    // the two calls.
    if (tlval > 0)
      for (FArray<float, 1>* a : levels) put(u, *a, mmlval, tlval, errmes);
  }
  // Runs whether or not dowrite is set; the levels have to be on file before this call.
  alllva(1, false, errmes);
  if (dowrite) {
    // No rewind from here on: these records follow the level records directly.
    put(u, endsol, mbncol, tbcol, errmes);
    put(u, pndsol, mbncol, tbcol, errmes);
  }
  sim_alloc::Group backsolve{sim_alloc::vec(endsol), sim_alloc::vec(pndsol)};
  sim_alloc::release_or_report(caller, backsolve, errmes);
  if (dowrite) {
    put(u, lhsmap, mmncol, totcol, errmes);
    put(u, cpfsol, mmncol, totcol, errmes);
    put(u, cpxnap, mmncol, totcol, errmes);
    put(u, cpshap, mmncol, totcol, errmes);
  }
  sim_alloc::Group columns = column_group();
  sim_alloc::release_or_report(caller, columns, errmes);
}

void xqarsimwk(std::int32_t totcol, ErrorText& errmes) {
  constexpr std::string_view caller = "XQARSIMWK";
  if (!xqmemwf::usesimwk) return;
  const std::int32_t u = xqmemwf::simwkun;
  kqrew(u, errmes);
  alllva(std::max(tlval, 1), false, errmes);
  if (tlval >= 1)
    for (FArray<float, 1>* a : levels) {
      std::int32_t nhere = 0;
      get(u, *a, mmlval, nhere, errmes);
      // The count is read into a local because tlval is the expected value; reading into tlval
      // itself would make this test pass every time.
      if (nhere != tlval) internal_stop(caller, "E-NHERE,TLVAL problem", errmes);
    }
  sim_alloc::Group backsolve{sim_alloc::vec(endsol), sim_alloc::vec(pndsol)};
  sim_alloc::fresh(caller, backsolve, mbncol, errmes);
  std::int32_t first = 0;
  std::int32_t second = 0;
  get(u, endsol, mbncol, first, errmes);
  get(u, pndsol, mbncol, second, errmes);
  // With tbcol 12, stored counts of 12 and 11 stop the run.
  if (first != tbcol || second != first) internal_stop(caller, "E-NHERE,TBCOL problem", errmes);
  sim_alloc::Group columns = column_group();
  // env, bgset1, sbset1 and the shock vectors are allocated again too, but have no records to
  // restore their former values.
  sim_alloc::fresh(caller, columns, mmncol, errmes);
  std::int32_t nhere = 0;
  auto check = [&] {
    // nhere is captured by reference, so each call tests the count of the read just before it.
    if (nhere != totcol) internal_stop(caller, "E-NHERE,TOTCOL problem", errmes);
  };
  get(u, lhsmap, mmncol, nhere, errmes);
  check();
  get(u, cpfsol, mmncol, nhere, errmes);
  check();
  get(u, cpxnap, mmncol, nhere, errmes);
  check();
  get(u, cpshap, mmncol, nhere, errmes);
  check();
}

}  // namespace vqinc5
