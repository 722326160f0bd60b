// The LU file: writing U, the factors and the scale factors, finding the form and size, reading them back.
#include "lu/lu_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_words.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/lu_lines.hpp"

namespace {

using lu_lines::i0;
using lu_lines::say;

// These four characters open each value record, and the same text is handed to the array record
// routines, for reading as well as writing.
constexpr std::string_view kBlank = "    ";

// The span runs from the view's first element over its full size, so element 1 of the view is
// element 0 of the span and the elements are taken to lie next to each other in memory.
template <typename T>
std::span<T> sp(FArrayView<T, 1> v) {
  return std::span<T>(v.data(), static_cast<std::size_t>(v.size()));
}

// Callers must return after this, since error_stop may hand control back. errmes then carries the
// text up to them.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

// A record of four blanks and one 4-byte value.
template <typename T>
void write_value_record(std::string_view routine, std::int32_t unit, T value, ErrorText& errmes) {
  // The record is exactly 8 bytes, four blanks and then the bytes of the value as they lie in
  // memory. T therefore has to be a 4-byte type, as with the float and std::int32_t used here.
  std::array<std::byte, 8> rec{};
  std::memcpy(rec.data(), kBlank.data(), 4);
  std::memcpy(rec.data() + 4, &value, 4);
  const int ios = fio::write_record(unit, rec);
  if (ios != 0) {
    errmes = "E-Write error on LU file";
    records_4b::stop_write(routine, unit, ios, errmes);
  }
}

// The record is read whole, whatever its length, and the value is taken from bytes 5 to 8; the
// four leading characters are not checked. If the stop returns, the caller gets a zero and must
// look at errmes to tell it from a stored zero.
template <typename T>
T read_value_record(std::string_view routine, std::int32_t unit, ErrorText& errmes) {
  std::vector<std::byte> rec;
  int ios = fio::read_record(unit, rec);
  // A record under 8 bytes is turned into a read error, because the copy below would otherwise run
  // past its end. A longer one is accepted and its extra bytes are ignored.
  if (ios == 0 && rec.size() < 8) ios = fio::iostat_short_record;
  if (ios != 0) {
    errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
    records_4b::stop_read(routine, unit, ios, errmes);
    termination::error_stop(routine, errmes.view(), termination::user_err_id);
    return T{};
  }
  T v{};
  std::memcpy(&v, rec.data() + 4, 4);
  return v;
}

void tag(std::string_view routine, std::int32_t unit, std::string_view t, ErrorText& errmes) {
  records_4b::write_text_record(routine, unit, t, errmes);
}

// Entries 1 to n are written and dim is the declared size of the array, so n must not exceed dim.
void wr_r(std::int32_t unit, FArrayView<const float, 1> a, std::int32_t dim, std::int32_t n, std::int32_t mmrlr,
          ErrorText& errmes) {
  wr1r1b(unit, dim, sp(a), 1, n, mmrlr, kBlank, errmes);
}
void wr_i(std::int32_t unit, FArrayView<const std::int32_t, 1> a, std::int32_t dim, std::int32_t n,
          std::int32_t mmrli, ErrorText& errmes) {
  wr1i1b(unit, dim, sp(a), 1, n, mmrli, kBlank, errmes);
}

}  // namespace

namespace lu_file {

std::string write_type(std::int32_t unit, ErrorText& errmes) { return found_write_type(unit, errmes); }

// In the record form this also moves the file: when the tag is found the unit stands just after
// it, and wqrlu and wqrnlu read the next record on that basis. Another file search between the two
// would break them. In the "ha" form the arrays are later fetched by header name, so position does
// not matter.
bool holds_ma48(std::int32_t unit, std::string_view wtype, ErrorText& errmes) {
  if (wtype == "ha") return har_files::file_has_header(unit, "MA48");
  std::array<char, 4> t{};
  bool found = false;
  psfils(unit, "MA48", t, found, errmes);
  return found;
}

// The "ha" form is judged by its row factors alone, though wqrlu then reads the column factors as
// well. In the record form one tag covers both arrays, and wqrlu starts reading them from where
// this search ends.
bool holds_scale_factors(std::int32_t unit, std::string_view wtype, ErrorText& errmes) {
  if (wtype == "ha") return har_files::file_has_header(unit, "RSCL");
  std::array<char, 4> t{};
  bool found = false;
  psfils(unit, "SCAL", t, found, errmes);
  return found;
}

// Tests the structure that later steps use as indexes, and reports through errmes, so the caller
// has to test that on return. The caller must already know that keep holds 6n + 2 + 3 x blocks
// values, because the block table is read here without a test of its length.
void check_ma48_keep(std::int32_t n, std::int32_t lunz, FArrayView<const std::int32_t, 1> keep, ErrorText& errmes) {
  const auto damaged = [&](std::string_view what) {
    say("\\\\n %% The LU file is damaged: its ", what, " cannot belong to an LU decomposition.");
    stop("WQRLU", "E-Damaged LU file", termination::user_err_id, errmes);
  };
  // Each half of the two permutations once.
  for (std::int32_t half = 0; half < 2; ++half) {
    // n values that all lie in 1 to n with none repeated must form a permutation, so nothing else
    // needs testing. The range comes before the lookup in seen, which has places 0 to n only.
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t p = keep(half * n + i);
      if (p < 1 || p > n || seen[static_cast<std::size_t>(p)]) return damaged(half == 0 ? "row permutation" : "column permutation");
      seen[static_cast<std::size_t>(p)] = 1;
    }
  }
  const std::int32_t kblock = 6 * n + 2;
  // The block table has three values per block after 6n + 2, and the third place of the first
  // block holds the number of blocks. With n = 100 that is keep(605).
  const std::int32_t nb = keep(kblock + 3);
  if (nb < 1 || nb > n) return damaged("number of diagonal blocks");
  // Added up in 8 bytes, so large orders from a bad file cannot overflow and come out equal to n
  // by accident.
  std::int64_t sum = 0;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t order = keep(kblock + 3 * jb - 2);
    if (order < 1) return damaged("block orders");
    sum += order;
  }
  // Blocks have to cover all n columns exactly. The factor check steps from block to block by
  // these orders and would otherwise run past column n or leave some out.
  if (sum != n) return damaged("block orders");
  // Column starts of the diagonal-block and off-diagonal parts (IPTRD, IPTRO).
  for (const std::int32_t base : {4 * n, 5 * n + 1}) {
    // Starts may not decrease, and the first may not be below 1. A value of lunz + 1 is allowed,
    // as it marks the end of the last run: with 10 entries, 11 is the highest start. Equal
    // neighbours mean an empty column.
    std::int32_t prev = 1;
    for (std::int32_t j = 1; j <= n + 1; ++j) {
      const std::int32_t p = keep(base + j);
      if (p < prev || p > lunz + 1) return damaged("column pointers");
      prev = p;
    }
  }
}

// Relies on check_ma48_keep having passed, since the block orders are used here to index keep
// without further tests. Each position is checked before it is used to reach into irn, so the
// order of the steps matters. The file_counts checks receive errmes, and this function answers
// false at the first one that fails.
bool check_ma48_factors(std::int32_t n, std::int32_t ne, std::int32_t lunz, FArrayView<const std::int32_t, 1> keep,
                        FArrayView<const std::int32_t, 1> irn, std::int32_t unit, ErrorText& errmes) {
  using file_counts::FilePos;
  using file_counts::FilePositions;
  const file_counts::FileSource from{"WQRLU", "LU file", unit};
  const std::int64_t factors = std::int64_t{lunz} - ne;  // entries of the factors, after the matrix
  const std::int32_t iptrl = 2 * n, iptru = 3 * n, kblock = 6 * n + 2;
  const std::int32_t nb = keep(kblock + 3);
  // First column of the current block, counted over the whole matrix. It moves on before the
  // triangular case is handled, so the early continue there still leaves it right for the next
  // block.
  std::int64_t j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t nc = keep(kblock + 3 * jb - 2);
    const std::int32_t flag = keep(kblock + 3 * jb - 1);
    const std::int64_t first = j1;
    j1 += nc;
    // A negative flag marks a triangular block, and the pointers of its columns must then be zero.
    if (flag < 0) {
      // Triangular: solved from the matrix entries alone; its columns have no factors.
      for (std::int64_t j = first; j < j1; ++j)
        if (!FilePos("IPTRU", keep(iptru + j)).within(from, 0, 0, errmes) ||
            !FilePos("IPTRL", keep(iptrl + j)).within(from, 0, 0, errmes))
          return false;
      continue;
    }
    // Columns 1 .. np of the block are packed; the rest form its dense part.
    const auto np = FilePos("MBLOCK", flag).within(from, 0, nc, errmes);
    if (!np) return false;
    // The block's factors: two header entries, then the columns' U and L parts, then the dense part.
    std::int64_t kb = 1;
    // A later block keeps the start of its factors in the third place of its table row. The limit
    // of factors - 1 leaves room for the two header entries. The first block's third place holds
    // the block count instead, so its start is fixed at 1 and only the total length is tested.
    if (jb > 1) {
      const auto at = FilePos("KBLOCK", keep(kblock + 3 * jb)).within(from, 1, factors - 1, errmes);
      if (!at) return false;
      kb = *at;
    } else if (!file_counts::FileCount("MA48", lunz).within(from, std::int64_t{ne} + 2, file_counts::int_most,
                                                              errmes)) {
      return false;
    }
    // Positions in a block count from 1, and room is the last one that still lies inside irn. With
    // ne = 10, lunz = 30 and kb = 5 there are 20 factor entries, room is 16 and base is 14, so
    // position 16 is irn(30).
    const std::int64_t room = factors - kb + 1;
    const std::int64_t base = ne + kb - 1;  // irn(base + p) is position p of the block's factors
    // Needs p1 <= p2 and both within room, because it takes the address of the first element. The
    // callers skip empty parts and have bounded the end beforehand.
    const auto part = [&](std::int64_t p1, std::int64_t p2) {
      return FilePositions("IR48",
                           std::span<const std::int32_t>(&irn(base + p1), static_cast<std::size_t>(p2 - p1 + 1)));
    };
    // U part of column j: end of the column before + 1 .. IPTRU(j), the earlier pivot steps it
    // depends on (none for column 1); L part: IPTRU(j) + 1 .. IPTRL(j), rows of the block (none for
    // the dense part's columns).
    std::int64_t end = 2;
    // Starts from end = 2, past the header entries. Take nc = 3 and np = 2: column 1 with IPTRU 2
    // and IPTRL 4 has no U part and rows at 3 and 4. Column 2 with 5 and 6 has one U entry, which
    // can only be 1, and one row. Column 3 with 8 and 8 has two U entries in 1 to 2 and, being
    // dense, no L part.
    for (std::int64_t j = 1; j <= nc; ++j) {
      const auto u = FilePos("IPTRU", keep(iptru + first + j - 1)).within(from, end, j == 1 ? end : room, errmes);
      if (!u) return false;
      const auto l = FilePos("IPTRL", keep(iptrl + first + j - 1)).within(from, *u, j > *np ? *u : room, errmes);
      if (!l) return false;
      if (*u > end && !part(end + 1, *u).within(from, 1, j - 1, errmes)) return false;
      if (*l > *u && !part(*u + 1, *l).within(from, 1, nc, errmes)) return false;
      end = *l;
    }
    // The dense part: MF rows by NF columns from end + 1, its rows, then its pivot record.
    const std::int64_t nf = nc - *np;
    const std::int64_t left = room - end;
    // The dense part needs mf x nf values and also mf row numbers plus nf pivots, and both must
    // fit in left. With nc = 50, nf = 4 and left = 20 the limits are 5 and 16, so at most 5 rows.
    // With nf = 1 and left = 6 the second limit, 5, decides. Without dense columns only the rows
    // count, which also avoids dividing by zero.
    const std::int64_t mf_most = nf > 0 ? std::min<std::int64_t>({nc, left / nf, std::max<std::int64_t>(left - nf, 0)})
                                        : std::min<std::int64_t>(nc, left);
    const auto mf = file_counts::FileCount("MF", irn(base + 2)).at_most(from, mf_most, errmes);
    if (!mf) return false;
    // With no rows there is neither a row list nor a pivot record to test, so the block is
    // finished.
    if (*mf == 0) continue;
    if (!part(end + 1, end + *mf).within(from, 1, nc, errmes)) return false;
    if (nf == 0) continue;
    // Rows interchanged at the first RANK steps (in 1 .. MF), then the steps that rejected the
    // remaining columns (negated, in 1 .. NF).
    const std::int32_t* ipiv = &irn(base + end + *mf + 1);
    // The rank is not stored, so it is found by stepping back over the values at the end that are
    // not positive. For pivots 3, 2, -1 with mf = nf = 3 it comes to 2: the first two must lie in
    // 1 to 3 and the last in -3 to -1. A zero fits neither range and is refused.
    std::int64_t rank = std::min<std::int64_t>(*mf, nf);
    while (rank > 0 && ipiv[rank - 1] <= 0) --rank;
    for (std::int64_t k = 1; k <= nf; ++k) {
      const FilePos step("IPIV", ipiv[k - 1]);
      if (!(k <= rank ? step.within(from, 1, *mf, errmes) : step.within(from, -nf, -1, errmes))) return false;
    }
  }
  return true;
}

// Expects the permutations and column starts to be checked already when use48 is set, since it
// uses them to name the equation and variable of a bad matrix entry. The values come first and the
// scale factors after, and only the first bad value is reported.
bool refuse_nonfinite_values(std::int32_t unit, bool use48, std::int32_t n, std::int32_t ne, std::int32_t count,
                             FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
                             FArrayView<const std::int32_t, 1> keep, bool scaleq, FArrayView<const float, 1> rscal,
                             FArrayView<const float, 1> cscal, ErrorText& errmes) {
  // Gives back false so that a caller can report and return in one statement, even if the stop
  // itself returns.
  const auto refuse = [&](const std::string& what, float value) {
    say("\\\\n %% The LU file holds ", what, " that is ", nonfinite_name(value), ".");
    kqiefn(0, unit, " LU file is", errmes);
    stop("WQRLU", "E-Equations matrix entry is not a finite number", termination::user_err_id, errmes);
    return false;
  };
  const auto row = [&](std::int32_t i) { return lu_hooks::named(lu_hooks::kqeqn1, i, errmes); };
  const auto column = [&](std::int32_t j) { return lu_hooks::named(lu_hooks::eqdvlh, j, errmes); };
  // Only in the use48 form do the matrix's own entries stand at the front, and only they can be
  // traced to a row and column. In the other form this is 0, so each bad value is described as a
  // factor entry.
  const std::int32_t matrix = use48 ? std::min(ne, count) : 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    if (std::isfinite(a(k))) [[likely]]
      continue;
    // Factor entries are numbered from the end of the matrix: with 10 matrix entries out of 30, a
    // bad value at 14 is reported as entry 4 of 20.
    if (k > matrix)
      return refuse(cat_text("at entry ", i0(k - matrix), " of its ", i0(count - matrix), " factors a value"), a(k));
    // The entry's column: the permuted column whose diagonal-block or off-diagonal run holds it; its
    // row: the permuted row's place in the row permutation.
    std::int32_t col = 0, permuted_row = 0;
    // A column's run goes from its start up to, but not including, the next column's start, so an
    // empty run cannot match. keep(n + j) turns the permuted column into the original number that
    // the report needs.
    for (std::int32_t j = 1; j <= n && col == 0; ++j)
      for (const std::int32_t base : {4 * n, 5 * n + 1})
        if (keep(base + j) <= k && k < keep(base + j + 1)) col = keep(n + j);
    // The row permutation maps original to permuted, so the original row is found by searching for
    // the place that holds the entry's permuted row.
    for (std::int32_t i = 1; i <= n; ++i)
      if (keep(i) == irn(k)) permuted_row = i;
    // If either search finds nothing, the entry is reported by number alone, because no row or
    // column can be named.
    if (col == 0 || permuted_row == 0)
      return refuse(cat_text("at entry ", i0(k), " of the equations matrix a value"), a(k));
    return refuse(cat_text("the entry of the equations matrix in the row of ", row(permuted_row), " and the column of ",
                           column(col)),
                  a(k));
  }
  if (!scaleq) return true;
  // Row and column factors are tested together for each index, so a bad column factor 3 is
  // reported before a bad row factor 4.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!std::isfinite(rscal(i))) return refuse(cat_text("a scale factor of the row of ", row(i)), rscal(i));
    if (!std::isfinite(cscal(i))) return refuse(cat_text("a scale factor of the column of ", column(i)), cscal(i));
  }
  return true;
}

}  // namespace lu_file

// The write order is part of the format for the record form, because wqrlu reads the arrays one
// after another from the tag. The U value goes first, then the factors with their index arrays,
// and the scale factors last if there are any. A change in the order or the counts here has to be
// matched in wqrlu and wqrnlu.
void wqwlu(std::int32_t luunit, bool use48, float u, std::int32_t nendog, FArrayView<const std::int32_t, 1> idisp,
           std::int32_t dima, FArrayView<const float, 1> a, std::int32_t dimicn,
           FArrayView<const std::int32_t, 1> icn, std::int32_t dimirn, FArrayView<const std::int32_t, 1> irn,
           std::int32_t, FArrayView<const std::int32_t, 1> ikeep1, bool scaleq, std::int32_t dscal,
           FArrayView<const float, 1> rscal, FArrayView<const float, 1> cscal, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQWLU");
  constexpr std::string_view r = "WQWLU";
  const std::int32_t mmrli = machine_facts::kqbnf1("mmrli"), mmrlr = machine_facts::kqbnf1("mmrlr");
  const bool ha = trim_right(kqbas1_variables::programenvfilewritetype.view()) == "ha";
  const std::int32_t lunz = idisp(2);
  const std::int32_t dkeep = static_cast<std::int32_t>(ikeep1.size());
  const float uval[1] = {u};
  if (ha) {
    putrv(luunit, "UVAL", uval, 1, 1, 1, 1, "Value of classic U parameter", errmes);
  } else {
    tag(r, luunit, "UVAL", errmes);
    write_value_record(r, luunit, u, errmes);
  }
  if (use48) {
    // Tested before the factor arrays are written, as lunz entries are taken from both a and irn
    // and either could be the shorter.
    if (lunz > std::min(dima, dimirn)) return stop(r, "E-LUNZ,DimA,DimIRN error", termination::prog_err_id, errmes);
    const std::int32_t nb = ikeep1(6 * nendog + 5);
    // Only the used part of ikeep1 is written. With nendog = 100 and 4 blocks that is 600 + 2 + 12
    // = 614 values, and wqrlu insists on exactly this relation when it reads them back.
    const std::int32_t nkeep = 6 * nendog + 2 + 3 * nb;
    if (ha) {
      putrv(luunit, "MA48", sp(a), dima, 1, lunz, 1, "A array - entries", errmes);
      putiv(luunit, "IR48", sp(irn), dimirn, 1, lunz, 1, "IRN array - row positions", errmes);
      putiv(luunit, "IK48", sp(ikeep1), dkeep, 1, nkeep, 1, "IKEEP1 array", errmes);
    } else {
      tag(r, luunit, "MA48", errmes);
      // This count goes ahead of the arrays so that wqrnlu can learn the size by reading one
      // record after the tag.
      write_value_record(r, luunit, lunz, errmes);
      wr_r(luunit, a, dima, lunz, mmrlr, errmes);
      wr_i(luunit, irn, dimirn, lunz, mmrli, errmes);
      wr_i(luunit, ikeep1, dkeep, nkeep, mmrli, errmes);
    }
  } else {
    if (lunz > std::min(dima, dimicn)) return stop(r, "E-LUNZ,DimA,DimICN error", termination::prog_err_id, errmes);
    if (ha) {
      putiv(luunit, "MA28", sp(idisp), 2, 1, 2, 1, "IDISP(1,2)", errmes);
      putrv(luunit, "AE28", sp(a), dima, 1, lunz, 1, "A array - entries", errmes);
      putiv(luunit, "IC28", sp(icn), dimicn, 1, lunz, 1, "ICN array - column positions", errmes);
      putiv(luunit, "IK28", sp(ikeep1), dkeep, 1, 5 * nendog, 1, "IKEEP1 array", errmes);
    } else {
      tag(r, luunit, "MA28", errmes);
      // Only idisp(1) gets a record here. On reading, idisp(2) is recovered from the length of the
      // array that follows, whereas the "ha" form stores both.
      write_value_record(r, luunit, idisp(1), errmes);
      wr_r(luunit, a, dima, lunz, mmrlr, errmes);
      wr_i(luunit, icn, dimicn, lunz, mmrli, errmes);
      wr_i(luunit, ikeep1, dkeep, 5 * nendog, mmrli, errmes);
    }
  }
  if (!scaleq) return;
  if (ha) {
    putrv(luunit, "RSCL", sp(rscal), dscal, 1, nendog, 1, "RSCAL array - row scaling values", errmes);
    putrv(luunit, "CSCL", sp(cscal), dscal, 1, nendog, 1, "CSCAL array - column scaling values", errmes);
  } else {
    // A single tag stands before both arrays, so the row factors must come first: the reader tells
    // them apart by order alone.
    tag(r, luunit, "SCAL", errmes);
    wr_r(luunit, rscal, dscal, nendog, mmrlr, errmes);
    wr_r(luunit, cscal, dscal, nendog, mmrlr, errmes);
  }
}

// Everything taken from the file is compared with the model or with another count before it is
// used as an index. Action "all" restores the complete decomposition, while "pivot" reads only the
// index arrays and works only for a file without MA48 factors. On a mismatch the function returns
// early with the arrays partly filled, so the caller must look at errmes before using them.
void wqrlu(std::int32_t oldnvu, std::string_view action, std::int32_t nendog, FArrayView<std::int32_t, 1> idisp,
           std::int32_t llicn, std::string_view name1, FArrayView<float, 1> a, FArrayView<std::int32_t, 1> icn,
           std::int32_t dkeep1, std::string_view dnamkp, FArrayView<std::int32_t, 1> ikeep1, bool& use48,
           std::int32_t mmnz48, std::string_view dnam48, FArrayView<std::int32_t, 1> irn, bool& scaleq,
           std::int32_t mmtend, std::string_view name2, FArrayView<float, 1> rscal, FArrayView<float, 1> cscal,
           std::int32_t lhscst, std::int32_t lhsnz, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQRLU");
  constexpr std::string_view r = "WQRLU";
  const auto internal = [&](std::string_view text) { stop(r, text, termination::prog_err_id, errmes); };
  const bool all = action == "all";
  if (!all && action != "pivot") return internal("E-Unexpected action");
  kqrew(oldnvu, errmes);
  const std::string wt = lu_file::write_type(oldnvu, errmes);
  const bool ha = wt == "ha";
  use48 = lu_file::holds_ma48(oldnvu, wt, errmes);
  std::array<char, 4> tf{};
  FixedText<70> lname;
  std::int32_t nr = 0, nc = 0;
  // The counts of the arrays are the file's: one unlike the count it must equal (another array's,
  // the model's) is a damaged file.
  const file_counts::FileSource from{r, "LU file", oldnvu};
  // The expected count is taken in 8 bytes, so a product such as 5 x nendog is compared without
  // wrapping.
  const auto count_is = [&](std::string_view name, std::int32_t count, std::int64_t expected) {
    return file_counts::FileCount(name, count).equal_to(from, expected, errmes).has_value();
  };
  if (use48) {
    if (!all) return internal("E-cannot read pivots from MA48 LU file");
    std::int32_t lunz = 0, n = 0;
    if (ha) {
      getrvn(oldnvu, "MA48", sp(a), mmnz48, 1, lunz, nc, text_out(lname), errmes);
      getivn(oldnvu, "IR48", sp(irn), mmnz48, 1, nr, nc, text_out(lname), errmes);
      if (!count_is("IR48", nr, lunz)) return;
      getivn(oldnvu, "IK48", sp(ikeep1), dkeep1, 1, n, nc, text_out(lname), errmes);
    } else {
      // The search in holds_ma48 left the file just after the tag, so this reads the count record.
      // The three arrays follow in the order wqwlu wrote them, and the first two must have this
      // same length.
      lunz = read_value_record<std::int32_t>(r, oldnvu, errmes);
      std::int32_t n3 = 0, n2 = 0;
      r1r1bd(oldnvu, mmnz48, dnam48, sp(a), 1, n3, kBlank, tf, errmes);
      if (!count_is("MA48", n3, lunz)) return;
      r1i1bd(oldnvu, mmnz48, dnam48, sp(irn), 1, n2, kBlank, tf, errmes);
      if (!count_is("IR48", n2, lunz)) return;
      r1i1bd(oldnvu, dkeep1, dnamkp, sp(ikeep1), 1, n, kBlank, tf, errmes);
    }
    idisp(2) = lunz;
    // The entry count and the block count are the file's: compared in 8 bytes, a mismatch is a
    // damaged file.
    const std::int64_t nblock = n > 6 * nendog + 4 ? ikeep1(6 * nendog + 5) : 0;
    // The block count can be read only if at least 6 x nendog + 5 values came in, otherwise it
    // counts as 0 and the file is refused. With nendog = 100 and 4 blocks, n must be 614. A file
    // made for a different number of equations normally fails here.
    if (n <= 6 * nendog + 4 || n != 6 * static_cast<std::int64_t>(nendog) + 2 + 3 * nblock) {
      say("\\\\n %% The LU file is damaged: its number of diagonal blocks (", std::to_string(nblock),
          ") does not match its ", std::to_string(n), " pivot entries.");
      return stop(r, "E-Damaged LU file", termination::user_err_id, errmes);
    }
    // The last column start of the off-diagonal part is one past the last matrix entry, so taking
    // 1 away gives the number of LHS nonzeros at the time of writing. A value of 11 there means 10
    // nonzeros.
    if (static_cast<std::int64_t>(ikeep1(6 * nendog + 2)) - 1 != lhsnz) {
      say("\\\\n %% Cannot use this LU file since the number of LHS nonzeros when\\\\n  LU decomp was calculated is "
          "different from the \\\\n   current number of LHS nonzeros.\\\\n");
      return stop(r, "E-LHSNZ mismatch on LU file", termination::user_err_id, errmes);
    }
    // The entries of the matrix come first: their column starts index them, their row positions the
    // rows of the solve's work vectors.
    if (!file_counts::FileCount("MA48", lhsnz).at_most(from, lunz, errmes)) return;
    // The matrix entry count lhsnz is passed as the limit, not lunz, because these column starts
    // index only the matrix part. The view is cut to the n values actually read.
    lu_file::check_ma48_keep(nendog, lhsnz, FArrayView<const std::int32_t, 1>(ikeep1.data(), {FBounds{1, n}}),
                             errmes);
    // The check above returns nothing, so its outcome has to be read from errmes before the
    // permutations and block table are relied on below.
    if (is_error(errmes)) return;
    if (!file_counts::FilePositions("IR48", std::span<const std::int32_t>(irn.data(), static_cast<std::size_t>(lhsnz)))
             .within(from, 1, nendog, errmes))
      return;
    // Then the factors, as the solve reads them.
    if (!lu_file::check_ma48_factors(nendog, lhsnz, lunz,
                                     FArrayView<const std::int32_t, 1>(ikeep1.data(), {FBounds{1, n}}),
                                     FArrayView<const std::int32_t, 1>(irn.data(), {FBounds{1, lunz}}), oldnvu,
                                     errmes))
      return;
  } else if (!ha) {
    // Two passes are made over this part: the first finds idisp(1) and the entry count so that the
    // room can be settled, and the second reads the arrays.
    posfil(oldnvu, "MA28", tf, errmes);
    idisp(1) = read_value_record<std::int32_t>(r, oldnvu, errmes);
    std::int32_t n = 0;
    rhmd1(oldnvu, true, n, errmes);
    // The entry count is the file's: no more entries than it holds 4-byte values, the room asked in 8 bytes.
    if (!file_counts::fits_file(r, "LU file", oldnvu, "MA28", n, 4, errmes)) return;
    idisp(2) = n;
    // The LU arrays may use lhscst - 1 places, and the shortage is added to the present llicn.
    // With llicn 1000, lhscst 801 and 900 entries, 800 places are free and 1100 is asked for. The
    // sum is made in 8 bytes and capped at the largest 4-byte integer.
    incpar(static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{llicn} + n - lhscst + 1, 2147483647)), llicn,
           name1, errmes);
    // Finding the count moved the file on, so it is set back to the tag. The idisp(1) record has
    // to be read again to reach the arrays, and comparing it with the first reading confirms the
    // position.
    posfil(oldnvu, "MA28", tf, errmes);
    if (read_value_record<std::int32_t>(r, oldnvu, errmes) != idisp(1)) return internal("n2 /= idisp(1)");
    std::int32_t n3 = 0, n2 = 0;
    // When only pivots are wanted the value array is stepped over, not read, because the index
    // arrays stand behind it in the file. n3 then stays 0, which is why its count is compared only
    // for "all".
    if (all)
      r1r1bd(oldnvu, lhscst - 1, "?LLICN", sp(a), 1, n3, kBlank, tf, errmes);
    else
      skarb(oldnvu, 1, kBlank, tf, errmes);
    r1i1bd(oldnvu, lhscst - 1, "?LLICN", sp(icn), 1, n2, kBlank, tf, errmes);
    if (!count_is("IC28", n2, idisp(2))) return;
    if (all && !count_is("AE28", n3, n2)) return;
    r1i1bd(oldnvu, dkeep1, dnamkp, sp(ikeep1), 1, n2, kBlank, tf, errmes);
    if (!count_is("IK28", n2, 5 * std::int64_t{nendog})) return;
  } else {
    getivn(oldnvu, "MA28", sp(idisp), 2, 1, nr, nc, text_out(lname), errmes);
    if (all) getrvn(oldnvu, "AE28", sp(a), lhscst - 1, 1, nr, nc, text_out(lname), errmes);
    getivn(oldnvu, "IC28", sp(icn), lhscst - 1, 1, nr, nc, text_out(lname), errmes);
    getivn(oldnvu, "IK28", sp(ikeep1), dkeep1, 1, nr, nc, text_out(lname), errmes);
    if (!count_is("IK28", nr, 5 * std::int64_t{nendog})) return;
  }
  // A pivot read ends here, leaving scaleq and the scale arrays as the caller passed them.
  if (!all) return;
  // Done after the factors because the search moves the file, and in the record form the two scale
  // arrays are read from where it stops.
  scaleq = lu_file::holds_scale_factors(oldnvu, wt, errmes);
  if (scaleq) {
    std::int32_t n3 = 0;
    if (ha) {
      getrvn(oldnvu, "RSCL", sp(rscal), mmtend, 1, n3, nc, text_out(lname), errmes);
      if (!count_is("RSCL", n3, nendog)) return;
      getrvn(oldnvu, "CSCL", sp(cscal), mmtend, 1, n3, nc, text_out(lname), errmes);
      if (!count_is("CSCL", n3, nendog)) return;
    } else {
      r1r1bd(oldnvu, mmtend, name2, sp(rscal), 1, n3, kBlank, tf, errmes);
      if (!count_is("SCAL", n3, nendog)) return;
      r1r1bd(oldnvu, mmtend, name2, sp(cscal), 1, n3, kBlank, tf, errmes);
      if (!count_is("SCAL", n3, nendog)) return;
    }
  }
  // The number of values tested is held to the size of a, so a larger idisp(2) cannot take the
  // test past the end of the array.
  const auto values = static_cast<std::int32_t>(std::min<std::int64_t>(idisp(2), a.size()));
  const auto in = [](auto view) {
    using T = std::remove_reference_t<decltype(*view.data())>;
    return FArrayView<const T, 1>(view.data(), view.layout());
  };
  // Runs last because naming a bad entry needs the permutations, and the scale factors must have
  // been read too. The message that the decomposition was read appears only if this passes.
  if (!lu_file::refuse_nonfinite_values(oldnvu, use48, nendog, lhsnz, values, in(a), in(irn), in(ikeep1), scaleq,
                                        in(rscal), in(cscal), errmes))
    return;
  say("\\\\n  (Old LU decomposition read.)");
  if (scaleq) say("  (Equations are scaled.)");
}

// Finds the entry count without loading the factors, so a caller can size its arrays before wqrlu
// reads them. wqrlu rewinds the file itself, so the position left here does not matter to it.
void wqrnlu(std::int32_t oldnvu, bool& use48, std::int32_t& lunz, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQRNLU");
  kqrew(oldnvu, errmes);
  const std::string wt = lu_file::write_type(oldnvu, errmes);
  const bool ha = wt == "ha";
  use48 = lu_file::holds_ma48(oldnvu, wt, errmes);
  std::int32_t nr = 0;
  if (ha) {
    bool found = false;
    rhmdv2(oldnvu, "ha", use48 ? "MA48" : "AE28", true, found, nr, errmes);
  } else if (use48) {
    // The record after the tag holds LUNZ.
    nr = read_value_record<std::int32_t>("WQRNLU", oldnvu, errmes);
  } else {
    // The unsuccessful search for MA48 has moved the file, so the search for the other tag starts
    // again from the beginning. The idisp(1) record is then read and dropped to reach the array
    // whose length is wanted.
    kqrew(oldnvu, errmes);
    std::array<char, 4> tf{};
    posfil(oldnvu, "MA28", tf, errmes);
    (void)read_value_record<std::int32_t>("WQRNLU", oldnvu, errmes);
    rhmd1(oldnvu, true, nr, errmes);
  }
  // The count sizes the run's factor arrays: no more entries than the file holds values and row or
  // column positions (4 bytes each).
  const auto n = file_counts::FileCount(use48 ? "MA48" : "MA28", nr).held({"WQRNLU", "LU file", oldnvu}, 8, errmes);
  // A count that the file is too short to hold gives 0, so the refused number is not passed on as
  // a size.
  lunz = n ? *n : 0;
}
