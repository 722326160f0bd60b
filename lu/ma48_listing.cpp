// Diagnostic listings of the MA48 factorize and solve on the unit MP.
#include "lu/ma48_listing.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "lu/lu_work.hpp"
#include "lu/ma50_listing.hpp"
#include "lu/unit_listing.hpp"

namespace ma48_listing {

namespace {

// Turns the arrays of an analyse or factorize into lists of output items and writes them through
// unit_listing::write under Fortran formats. The walk over the blocks takes its structure from
// KEEP, through ma48_offsets: by_blocks serves the matrix listings, factorized_blocks hands the
// factors to ma50_listing, and values and indices print flat lists. factorize_entry and
// factorize_exit read the print level from ICNTL(3) and chain these pieces; the others get it from
// the caller. No function here suppresses its output at a low print level, so callers decide
// whether to list at all.
constexpr const char* kPairs = "(A,I5,(T13,3(1PE12.4,I5)))";
constexpr const char* kFactorPairs = "(A,I5,A,(T18,3(1PE12.4,I5)))";

void line(std::int32_t mp, std::string_view text) { unit_listing::write(mp, "(A)", {text}); }

// Levels up to 3 shorten a list to ten values: at level 3 a count of 25 becomes 10 and a count of
// 7 stays 7, while level 4 keeps 25.
std::int32_t cut(std::int32_t level, std::int32_t count) { return level <= 3 ? std::min(count, 10) : count; }

// One column's entries at positions first..last: row indices alone (a empty) or (value, row) pairs.
void column(std::int32_t mp, std::int32_t k, CF1 a, CI1 irn, std::int32_t first, std::int32_t last) {
  std::vector<fio::OutItem> items{std::string_view(" Column"), k};
  for (std::int32_t p = first; p <= last; ++p) {
    if (a.associated()) items.emplace_back(a(p));
    items.emplace_back(irn(p));
  }
  // When the items outlast the format, Fortran reverts to its last inner group, so continuation
  // lines start again at column 13 with three pairs or ten indices.
  unit_listing::write(mp, a.associated() ? kPairs : "(A,I5,(T13,10I6))", items);
}

// The diagonal-block parts block by block, then the off-diagonal parts of the columns that have any. At print
// level 3 only the first column of up to ten blocks.
void by_blocks(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CF1 a, CI1 irn, CI1 keep) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t nb = keep(o.kblock + 3);
  if (level == 3) line(mp, " Only first column of up to 10 blocks printed");
  line(mp, " Diagonal blocks");
  // kk counts the columns before the current block, so with orders 3 and 2 the second block covers
  // columns 4 and 5. It has to advance for blocks that are not printed too.
  std::int32_t kk = 0;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t nc = keep(o.kblock + 3 * jb - 2);
    if (level > 3 || jb <= 10) {
      unit_listing::write(mp, "(A,I6)", {" Block", jb});
      for (std::int32_t k = kk + 1; k <= kk + (level > 3 ? nc : std::min(nc, 1)); ++k)
        column(mp, k, a, irn, keep(o.iptrd + k), keep(o.iptrd + k + 1) - 1);
    }
    kk += nc;
  }
  if (keep(o.iptro + n + 1) <= keep(o.iptro + 1)) return;
  line(mp, " Off-diagonal entries");
  kk = 0;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t nc = keep(o.kblock + 3 * jb - 2);
    if (level > 3 || jb <= 10) {
      for (std::int32_t k = kk + 1; k <= kk + nc; ++k) {
        if (keep(o.iptro + k) < keep(o.iptro + k + 1))
          column(mp, k, a, irn, keep(o.iptro + k), keep(o.iptro + k + 1) - 1);
        // The break comes whether or not the first column had entries, so at level 3 a block whose
        // first column has no off-diagonal part lists nothing here, even if its later columns have
        // some.
        if (level <= 3) break;
      }
    }
    kk += nc;
  }
}

}  // namespace

void values(std::int32_t mp, std::int32_t level, const char* format, const float* first, std::int32_t count) {
  unit_listing::write(mp, format, unit_listing::items("", first, cut(level, count)));
}

void indices(std::int32_t mp, std::int32_t level, const char* format, const std::int32_t* first, std::int32_t count) {
  unit_listing::write(mp, format, unit_listing::items("", first, cut(level, count)));
}

void keep_contents(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CI1 keep, bool factors,
                   bool lblock) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t nb = keep(o.kblock + 3);
  line(mp, " Contents of KEEP array");
  indices(mp, level, "(' Positions of original rows in the permuted matrix'                / (10I6))", &keep(1), m);
  indices(mp, level, "(' Positions of columns of permuted matrix ','in or','ig','inal matrix '/ (10I6))",
          &keep(m + 1), n);
  line(mp, " Pointer information from KEEP");
  indices(mp, level, "(' IPTRD ='/ (8X,10I6))", &keep(o.iptrd + 1), n + 1);
  indices(mp, level, "(' IPTRO ='/ (8X,10I6))", &keep(o.iptro + 1), n + 1);
  if (factors) {
    indices(mp, level, "(' IPTRL ='/ (8X,10I6))", &keep(o.iptrl + 1), n);
    indices(mp, level, "(' IPTRU ='/ (8X,10I6))", &keep(o.iptru + 1), n);
  }
  line(mp, " Block structure information from KEEP");
  // NBLOCK, MBLOCK and KBLOCK are interleaved in KEEP with stride 3, so they are gathered into
  // vectors for the contiguous list that indices takes. LBLOCK lies contiguous and is passed in
  // place.
  std::vector<std::int32_t> nblock, mblock, kblock;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    nblock.push_back(keep(o.kblock + 3 * jb - 2));
    mblock.push_back(keep(o.kblock + 3 * jb - 1));
    // The slot that would hold the first block's start holds NB instead; that start is 1 by
    // definition.
    kblock.push_back(jb == 1 ? 1 : keep(o.kblock + 3 * jb));
  }
  indices(mp, level, "(' NBLOCK (order blocks) ='/ (8X,10I6))", nblock.data(), nb);
  indices(mp, level, "(' MBLOCK (triangular flag and number packed rows) ='                / (8X,10I6))",
          mblock.data(), nb);
  if (factors) {
    indices(mp, level, "(' KBLOCK (position of beginning of block) ='/                (8X,10I6))", kblock.data(),
            nb);
    // Nested under factors: lblock has no effect on a call that leaves the factor pointers out.
    if (lblock) {
      indices(mp, level, "(' LBLOCK (number of changed columns) ='/ (8X,10I6))", &keep(o.kblock + 3 * nb + 1), nb);
    }
  }
}

void permuted_matrix(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CF1 a, CI1 irn, CI1 keep) {
  line(mp, " Permuted matrix by blocks");
  by_blocks(mp, level, m, n, a, irn, keep);
}

void analysed_pattern(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CI1 irn, CI1 keep) {
  line(mp, " Permuted matrix by blocks (IRN)");
  by_blocks(mp, level, m, n, CF1(), irn, keep);
}

void factorized_blocks(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CF1 a, CI1 irn,
                       CI1 keep) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t nb = keep(o.kblock + 3);
  const std::int32_t kb0 = keep(o.kblock);
  line(mp, " Factorized matrix by blocks");
  std::int32_t kk = 0;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t nc = keep(o.kblock + 3 * jb - 2);
    const std::int32_t np = keep(o.kblock + 3 * jb - 1);
    // A negative count marks a triangular block, which has no factors to list.
    if (np >= 0 && (level > 3 || jb <= 10)) {
      unit_listing::write(mp, "(A,I6)", {" Block", jb});
      // Block starts are counted from KEEP(KBLOCK): with KEEP(KBLOCK) = 41 and a block start of 11
      // the factors begin at 40 + 11 = 51, and a store of 100 leaves a view of 50 positions.
      const std::int32_t start = kb0 - 1 + (jb == 1 ? 1 : keep(o.kblock + 3 * jb));
      const std::int32_t len = static_cast<std::int32_t>(a.size()) - start + 1;
      const CF1 fact = lu_work::tail(a, start, len);
      const CI1 irnf = lu_work::tail(irn, start, len);
      // IPTRL and IPTRU are indexed by permuted column over the whole matrix; the views shift them
      // so that the block's first column is 1.
      const CI1 iptrl = lu_work::tail(keep, o.iptrl + kk + 1, nc);
      const CI1 iptru = lu_work::tail(keep, o.iptru + kk + 1, nc);
      ma50_listing::factors(mp, nc, np, fact, irnf, iptrl, iptru, kFactorPairs, level > 3 ? -1 : 1, true);
    }
    kk += nc;
  }
}

void factorize_entry(std::int32_t mp, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job,
                     std::int32_t la, CF1 a, CI1 irn, CI1 jcn, CI1 keep, CF1 cntl, CI1 icntl) {
  const std::int32_t level = icntl(3);
  unit_listing::write(mp, "(/A/3(A,I8),A,I2,A,I8/A,1P,3E12.4/A,3I8/A,I8/A,I8)",
                      {" Entering MA48B with", " M =", m, "     N =", n, "     NE =", ne, "     JOB =", job,
                       "     LA =", la, " CNTL (2:4) =", cntl(2), cntl(3), cntl(4), " ICNTL(1:3) =", icntl(1),
                       icntl(2), icntl(3), " ICNTL(5)   =", icntl(5), " ICNTL(8)   =", icntl(8)});
  values(mp, level, "(' A ='/ (4X,1P,5E12.4))", &a(1), ne);
  line(mp, " Indices for permuted matrix by blocks");
  // A still holds the caller's order here, so its values cannot be paired with the permuted IRN;
  // the empty view lists the pattern alone.
  by_blocks(mp, level, m, n, CF1(), irn, keep);
  indices(mp, level, "(' JCN (MAP) ='/ (6X,10I6))", &jcn(1), ne);
  keep_contents(mp, level, m, n, keep, job > 1, icntl(8) != 0);
}

void factorize_exit(std::int32_t mp, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, CF1 a,
                    CI1 irn, CI1 keep, CI1 icntl, CI1 info, float rinfo) {
  (void)ne;
  (void)la;
  const std::int32_t level = icntl(3);
  unit_listing::write(mp, "(/A/A,I6/A,3I6/A,F12.1)",
                      {" Leaving MA48B with", " INFO(1)   = ", info(1), " INFO(4:6) = ", info(4), info(5), info(6),
                       " RINFO     =", rinfo});
  // By now A holds the permuted entries, so each row index can be printed beside its value.
  permuted_matrix(mp, level, m, n, a, irn, keep);
  factorized_blocks(mp, level, m, n, a, irn, keep);
  keep_contents(mp, level, m, n, keep, true, false);
}

}  // namespace ma48_listing
