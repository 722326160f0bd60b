// Factorize of a matrix in block upper triangular form: triangular blocks tested, the others by the block factorize.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma48_listing.hpp"
#include "lu/ma48b_core.hpp"
#include "lu/ma48_record.hpp"
#include "lu/unit_listing.hpp"

namespace {

// Computes new factors for a matrix whose block form is already recorded in keep. place_values
// moves the new values to their permuted positions and must run before factorize_blocks, which
// takes the blocks in order. A triangular block only has its diagonal tested; the others go to the
// virtual factorize_block, which FixedFactorize carries out with ma50b in what is left of A and
// IRN. The factors are stacked from position kblock on, with newne counting the positions used.
// When room runs out the pass continues, so that INFO(4) can report the length needed.
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Limits the upper end alone: 3,000,000,000 becomes 2,147,483,647, while a negative value passes
// through, so factorize_block raises its length to 0 first.
std::int32_t clamp_length(std::int64_t v) { return static_cast<std::int32_t>(std::min(v, kMaxInt)); }

void length_message(std::int32_t lp, std::int32_t la, std::int32_t need) {
  unit_listing::write(lp, "(' Error return from MA48B/BD because LA is',I10/' and mu','st be at least',I10)",
                      {la, need});
}

void incompatible_message(std::int32_t lp) {
  unit_listing::write(lp, "(A)", {" Error return from MA48B/BD with JOB=2 because "});
  unit_listing::write(lp, "(A)", {" the matrix is incompatible with expectations"});
}

}  // namespace

// Leaves a, irn and la to the derived class, which has to set them before place_values is called.
Ma48bCore::Ma48bCore(std::int32_t m_, std::int32_t n_, std::int32_t ne_, std::int32_t job_, CI1 jcn_, I1 keep_,
                     CF1 cntl_, CI1 icntl_, F1 w_, I1 iw_, I1 info_, float& rinfo_)
    : m(m_), n(n_), ne(ne_), job(job_), jcn(jcn_), keep(keep_), cntl(cntl_), icntl(icntl_), w(w_), iw(iw_),
      info(info_), rinfo(rinfo_) {}

void Ma48bCore::place_values() {
  info(1) = 0;
  const std::int32_t mp = icntl(2);
  listing_ = mp > 0 && icntl(3) > 2;
  if (listing_) ma48_listing::factorize_entry(mp, m, n, ne, job, la, lu_const(a), lu_const(irn), jcn, lu_const(keep), cntl, icntl);
  // Starting value of the length needed; factorize_blocks raises it block by block.
  info4_ = ne;
  info(5) = 0;
  info(6) = 0;
  flops_ = 0.0;

  // The new values to the positions of the permuted matrix.
  const lu_work::Line<float> av = a;
  const lu_work::Line<const std::int32_t> jc = jcn;
  // The sign of jcn(1) chooses the method. When it is positive, each value is simply stored at its
  // position. The values are first copied to ne+1..2*ne, since a target may hold a value not yet
  // moved: with jcn = 2, 3, 1 the values 5, 6, 7 become 7, 5, 6.
  if (jc(1) > 0) {
    for (std::int32_t k = 1; k <= ne; ++k) av(ne + k) = av(k);
    for (std::int32_t k = 1; k <= ne; ++k) av(jc(k)) = av(ne + k);
  } else {
    // Here several entries may share a position, so the targets are cleared and the values summed.
    // With jcn = -2, 1, 2 the values 5, 6, 7 give 6, 12, 0.
    for (std::int32_t k = 1; k <= ne; ++k) {
      av(ne + k) = av(k);
      av(k) = 0.0F;
    }
    // The first value is placed apart from the loop because its position carries the minus sign.
    av(-jc(1)) = av(ne + 1);
    for (std::int32_t k = 2; k <= ne; ++k) av(jc(k)) += av(ne + k);
  }
}

bool Ma48bCore::factorize_blocks() {
  // IQB(1) = 0: the block routines apply no column order of their own.
  std::vector<std::int32_t> iqb = ma48_iqb(n, iqb_owner);
  const Ma48Offsets o = ma48_offsets(m, n);
  // Has to be read before the loop: the same place is also block 1's slot for the start of its
  // factors, which the loop overwrites. The count is put back after the loop.
  const std::int32_t nb = keep(o.kblock + 3);
  std::vector<float> cntl5{cntl(1), cntl(2), cntl(3), cntl(4)};
  std::vector<std::int32_t> icntl5{icntl(1), icntl(2), 0, icntl(4), icntl(5), 0, 0};
  std::vector<std::int32_t> info5(7, 0);
  float rinfo5 = 0.0F;
  // A negative tolerance counts as 0, so a pivot of exactly zero still fails the test.
  const float tol = std::max(cntl(4), 0.0F);

  xqma48b1.totnzludiag = 0;
  xqma48b1.maxnzludiag = 0;
  xqma48b1.maxnzludiagblocknumber = -1;
  const CI1 iqb_view(iqb.data(), {FBounds{1, static_cast<std::int64_t>(iqb.size())}});
  const std::int32_t kblock = keep(o.kblock);  // first position of the factors
  std::int32_t kk = 0;
  // Kept in 64 bits, as the sum of the blocks' lengths may exceed the 32-bit range.
  std::int64_t newne = 0;
  const lu_work::Line<std::int32_t> kp = keep;  // the loops over a block's columns
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    // Block jb has three places in keep behind kblock: its column count at 3*jb-2, its pivot count
    // or a negative mark for triangular at 3*jb-1, and the start of its factors at 3*jb.
    const std::int32_t nc = keep(o.kblock + 3 * jb - 2);
    // Stays 0 for a triangular block and for one whose factors found no room.
    keep(o.kblock + 3 * jb) = 0;
    if (keep(o.kblock + 3 * jb - 1) < 0) {
      // Triangular block: its diagonal entries are its pivots. (The bounds and offsets in locals and the arrays
      // through plain pointers: the loops then keep them in registers.)
      const std::int32_t first = kk + 1, last = kk + nc;
      std::fill_n(kp.base() + o.iptrl + first, nc, 0);
      std::fill_n(kp.base() + o.iptru + first, nc, 0);
      const float* const av = lu_work::Line<const float>(lu_const(a)).base();
      const std::int32_t* const diagonal = kp.base() + o.iptrd;  // diagonal[k]: where column k's diagonal entry is
      bool singular = false;
      // Written as "not greater" so that a NaN on the diagonal also counts as singular. The loop
      // stops at the first such pivot.
      for (std::int32_t k = first; k <= last && !singular; ++k) singular = !(std::fabs(av[diagonal[k]]) > tol);
      if (!singular) {
        info(5) += nc;
        // The increment at the end of the loop is skipped by continue, so the column offset moves
        // on here.
        kk += nc;
        continue;
      }
      // With JOB = 2 the block may not change its kind, so a failed pivot ends the factorize.
      if (job == 2) {
        info(1) = -7;
        if (icntl(3) > 0) incompatible_message(icntl(1));
        return false;
      }
      // The change lasts in keep, so later calls also take this block as ordinary. It must come
      // before b.np is read from the same place below.
      keep(o.kblock + 3 * jb - 1) = nc;  // an ordinary block from now on
    }
    // Ordinary block: renumbered locally and handed to the block factorize.
    Block b;
    b.jb = jb;
    b.nc = nc;
    b.kk = kk;
    // A single block may be rectangular; with several blocks each is taken as square.
    b.nr = nb == 1 ? m : nc;
    // The column starts are read before they are renumbered below; afterwards j1 could no longer
    // be found in keep.
    b.j1 = keep(o.iptrd + kk + 1);
    b.nzb = keep(o.iptrd + kk + nc + 1) - b.j1;
    if (icntl(8) != 0) icntl5[5] = keep(o.kblock + 3 * nb + jb);
    const std::int32_t j1 = b.j1, j2 = b.j1 + b.nzb - 1, shift = kk;
    {
      std::int32_t* const rows = lu_work::Line<std::int32_t>(irn).base();
      std::int32_t* const diagonal = kp.base() + o.iptrd;
      std::int32_t* const work = lu_work::Line<std::int32_t>(iw).base() + shift;
      // Rows and column starts become local to the block. With kk = 10, j1 = 41 and starts 41, 44,
      // 46, rows 11 to 13 become 1 to 3 and the starts become 1, 4, 6.
      for (std::int32_t k = j1; k <= j2; ++k) rows[k] -= shift;
      if (nc >= 1) diagonal[shift + 1] = 1;
      for (std::int32_t k = shift + 2; k <= shift + nc; ++k) diagonal[k] -= j1 - 1;
      // The block's row order starts as the identity, in the part of iw that belongs to its rows.
      for (std::int32_t i = 1, nr = b.nr; i <= nr; ++i) work[i] = i;
    }
    b.np = keep(o.kblock + 3 * jb - 1);
    b.newne = newne;
    b.cntl5 = CF1(cntl5.data(), {FBounds{1, 4}});
    b.icntl5 = CI1(icntl5.data(), {FBounds{1, 7}});
    b.iqb = iqb_view;
    const Outcome out = factorize_block(b, I1(info5.data(), {FBounds{1, 7}}), rinfo5);
    refresh();
    // Puts the global numbering back: starts 1, 4, 6 become 41, 44, 46 again. Each way out of the
    // loop after the renumbering must run it first, or keep and irn would stay in local numbers.
    const auto undo_renumbering = [&, nc] {
      std::int32_t* const rows = lu_work::Line<std::int32_t>(irn).base();  // A and IRN may have moved
      std::int32_t* const diagonal = kp.base() + o.iptrd;
      for (std::int32_t k = shift + 1; k <= shift + nc; ++k) diagonal[k] += j1 - 1;
      for (std::int32_t k = j1; k <= j2; ++k) rows[k] += shift;
    };
    if (out.refused) {
      undo_renumbering();
      return false;
    }
    // Statistics from the block's factor header.
    const std::int64_t numnzluhere = static_cast<std::int64_t>(keep(o.iptrl + kk + b.nr)) + out.mf * out.mf - 2;
    xqma48b1.totnzludiag = clamp_length(xqma48b1.totnzludiag + numnzluhere);
    // A strict comparison, so of several equally large blocks the first is kept.
    const bool largest = numnzluhere > xqma48b1.maxnzludiag;
    if (largest) {
      xqma48b1.maxnzludiag = clamp_length(numnzluhere);
      xqma48b1.maxnzludiagblocknumber = jb;
      xqma48b1.nzbeforelargestnzlu = b.nzb;
    }
    // Called while the block is still in local numbers.
    after_block(b, numnzluhere, out.mf, largest);
    undo_renumbering();

    const std::int32_t code = info5[0];
    if (code == -6) {
      info(1) = -6;
      if (icntl(3) > 0) {
        unit_listing::write(icntl(1), "(A)", {" Error return from MA48B/BD with JOB greater than 1"});
        unit_listing::write(icntl(1), "(A)", {" and entries dropped during previous factorization"});
      }
      return false;
    }
    if (code < -7) {
      info(1) = -7;
      if (icntl(3) > 0) incompatible_message(icntl(1));
      return false;
    }
    // Once one block lacks room, this branch takes the later blocks too. newne goes back to 0,
    // giving them the whole factor area to work in, and their needs are added: 1000 so far plus
    // 300 and 200 gives 1500.
    if (code == -3 || info(1) == -3) {
      info(1) = -3;
      newne = 0;
      info4_ += info5[3];
    } else if (code < 0) {
      // Any other error of the block factorize means the analyse's layout is broken.
      termination::error_stop("MA48B",
                              "E-Broken factor layout: block " + std::to_string(jb) + " gave code " +
                                  std::to_string(code),
                              termination::prog_err_id);
      return false;
    } else {
      // The length needed is the space in front of the block plus the block's own need. With
      // kblock = 101, newne = 250 and info5(4) = 400 that is 750. The maximum is kept because an
      // earlier block may have needed more while it was worked on.
      info4_ = std::max<std::int64_t>(info4_, kblock - 1 + newne + info5[3]);
      // Counted from kblock and starting at 1, so newne = 250 gives 251.
      keep(o.kblock + 3 * jb) = clamp_length(newne + 1);
      const std::int64_t dc = nc - b.np;
      const std::int64_t dr = b.nr - b.np;
      // Besides the sparse part, room is kept for the dr by dc rest left after np pivots. With 3
      // rows and 3 columns left that is max(9, 6) = 9; with one of each it is max(1, 2) = 2.
      newne += keep(o.iptrl + kk + nc) + std::max(dc * dr, dc + dr);
      // A block's code 1 becomes 2 for the whole matrix and outlasts later blocks that end well,
      // though a later shortage of room replaces it.
      if (code == 1) info(1) = 2;
    }
    flops_ += rinfo5;
    info(5) += info5[4];
    info(6) += info5[5];
    kk += nc;
  }
  after_blocks();
  // place_values itself works in 2*ne positions, so a smaller length is not reported.
  info4_ = std::max<std::int64_t>(info4_, 2 * static_cast<std::int64_t>(ne));
  info(4) = clamp_length(info4_);
  keep(o.kblock + 3) = nb;
  rinfo = static_cast<float>(flops_);
  if (info(1) == -3) {
    if (icntl(3) > 0) length_message(icntl(1), la, info(4));
  } else if (listing_) {
    ma48_listing::factorize_exit(icntl(2), m, n, ne, la, lu_const(a), lu_const(irn), lu_const(keep), icntl,
                                 lu_const(info), rinfo);
  }
  // True means the pass reached its end, not that factors exist: a shortage of room also arrives
  // here, with INFO(1) = -3.
  return true;
}

namespace {

// The fixed-space form: each block in what is left of A and IRN, in counting mode when that is too short.
class FixedFactorize final : public Ma48bCore {
 public:
  FixedFactorize(std::int32_t m_, std::int32_t n_, std::int32_t ne_, std::int32_t job_, std::int32_t la_, F1 a_,
                 I1 irn_, CI1 jcn_, I1 keep_, CF1 cntl_, CI1 icntl_, F1 w_, I1 iw_, I1 info_, float& rinfo_)
      : Ma48bCore(m_, n_, ne_, job_, jcn_, keep_, cntl_, icntl_, w_, iw_, info_, rinfo_) {
    a = a_;
    irn = irn_;
    la = la_;
  }

 protected:
  Outcome factorize_block(const Block& b, I1 info5, float& rinfo5) override {
    const Ma48Offsets o = ma48_offsets(m, n);
    const std::int32_t kblock = keep(o.kblock);
    const std::int64_t start = kblock + b.newne;
    // What is left behind the factors stored so far. With la = 1000, kblock = 101 and newne = 250
    // it is 650, positions 351 to 1000.
    const std::int64_t lfact = static_cast<std::int64_t>(la) - (kblock - 1) - b.newne;
    std::int32_t lf = clamp_length(std::max<std::int64_t>(lfact, 0));
    F1 fact = lu_work::tail(a, start, lf);
    I1 irnf = lu_work::tail(irn, start, lf);
    // When what is left is below the least length the block factorize accepts, it runs in counting mode in
    // private arrays of that length, so that the length it needs is learned rather than only its least.
    const std::int64_t least = std::max<std::int64_t>(b.nr, static_cast<std::int64_t>(b.nzb) + 2);
    std::vector<float> private_fact;
    std::vector<std::int32_t> private_irnf;
    // With JOB = 2 the block is tried in the room there is, however short.
    const bool counting_only = lfact < least && job != 2;
    if (counting_only) {
      private_fact = lu_work::work_vector<float>(least);
      private_irnf = lu_work::work_vector<std::int32_t>(least);
      lf = clamp_length(least);
      fact = lu_work::view(private_fact);
      irnf = lu_work::view(private_irnf);
    }
    ma50b(b.nr, b.nc, b.nzb, job, lu_work::tail(lu_const(a), b.j1, b.nzb), lu_work::tail(lu_const(irn), b.j1, b.nzb),
          lu_work::tail(lu_const(keep), o.iptrd + b.kk + 1, b.nc), b.cntl5, b.icntl5, lu_work::tail(iw, b.kk + 1, b.nr),
          b.iqb, b.np, lf, fact, irnf, lu_work::tail(keep, o.iptrl + b.kk + 1, b.nc),
          lu_work::tail(keep, o.iptru + b.kk + 1, b.nc), lu_work::tail(w, 1, m), lu_work::tail(iw, m + 1, m + 2 * n),
          info5, rinfo5);
    // A run that succeeded in the private arrays is still reported as short of room, since those
    // arrays vanish on return.
    if (counting_only && info5(1) >= 0) info5(1) = -3;  // the factors are not where they belong
    Outcome out;
    // The second element of the factor header is read only when the factor arrays have one.
    out.mf = lf >= 2 ? irnf(2) : 0;
    return out;
  }
};

}  // namespace

void ma48b(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, F1 a, I1 irn, CI1 jcn,
           I1 keep, CF1 cntl, CI1 icntl, F1 w, I1 iw, I1 info, float& rinfo) {
  const std::int32_t lp = icntl(3) > 0 ? icntl(1) : 0;
  if (m < 1 || n < 1) {
    info(1) = -1;
    unit_listing::write(lp, "(' Error return from MA48B/BD because M =',I10,' and N =',          I10)", {m, n});
    return;
  }
  if (ne < 1) {
    info(1) = -2;
    unit_listing::write(lp, "(' Error return from MA48B/BD because NE =',I10)", {ne});
    return;
  }
  // Compared in 64 bits, since 2*NE may not fit in 32. The copy in place_values relies on this
  // check.
  if (la < 2 * static_cast<std::int64_t>(ne)) {
    info(4) = clamp_length(2 * static_cast<std::int64_t>(ne));
    info(1) = -3;
    length_message(lp, la, info(4));
    return;
  }
  if (job < 1 || job > 3) {
    info(1) = -6;
    unit_listing::write(lp, "(' Error return from MA48B/BD because ','JOB = ',I10)", {job});
    return;
  }
  FixedFactorize f(m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  f.place_values();
  // The result is not needed here, as INFO(1) already tells the caller how the pass ended.
  f.factorize_blocks();
}
