// The factorize of a matrix in block upper triangular form, shared by ma48b (fixed arrays) and ma48bg (the store).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lu/ma48_record.hpp"

// The steps after the argument checks: the values placed by the map, the block loop (triangular blocks tested,
// the others by a block factorize that the derived form supplies) and the ending. A, IRN and LA are the
// derived form's arrays, refreshed after every block (the store may have grown).
class Ma48bCore {
 public:
  Ma48bCore(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CI1 jcn, I1 keep, CF1 cntl, CI1 icntl,
            F1 w, I1 iw, I1 info, float& rinfo);
  virtual ~Ma48bCore() = default;

  // Entry listing and the new values moved to their positions in the permuted matrix.
  void place_values();
  // The block loop and the ending. False when the loop left early (INFO(1) -6 or -7, or a refusal of the
  // derived form); KEEP(KBLOCK+3) then no longer holds NB.
  bool factorize_blocks();

  // One ordinary block as the block factorize receives it.
  struct Block {
    std::int32_t jb = 0, nr = 0, nc = 0, nzb = 0, j1 = 0, np = 0, kk = 0;
    std::int64_t newne = 0;  // factor entries of the earlier blocks
    CF1 cntl5;
    CI1 icntl5, iqb;
  };
  // What the block factorize did.
  struct Outcome {
    bool refused = false;      // the derived form gives up (INFO(1) already set): the loop ends at once
    std::int64_t mf = 0;       // IRNF(2) of the factors (rows of the dense remainder)
  };

 protected:
  // Factorizes block b into info5/rinfo5 (7 codes, as the block factorize gives them).
  virtual Outcome factorize_block(const Block& b, I1 info5, float& rinfo5) = 0;
  // The block's statistics are in; numnzluhere its factor count, largest whether it is the new largest.
  virtual void after_block(const Block&, std::int64_t /*numnzluhere*/, std::int64_t /*mf*/, bool /*largest*/) {}
  // Every block is factorized; called before the ending (INFO(4), NB, the closing listing).
  virtual void after_blocks() {}
  // Re-reads A, IRN and LA.
  virtual void refresh() {}

  std::int32_t m, n, ne, job;
  CI1 jcn;
  I1 keep;
  CF1 cntl;
  CI1 icntl;
  F1 w;
  I1 iw;
  I1 info;
  float& rinfo;
  F1 a;
  I1 irn;
  std::int32_t la = 0;
  std::string_view iqb_owner = "MA48B";  // named when IQB cannot be had

 private:
  std::int64_t info4_ = 0;
  double flops_ = 0.0;
  bool listing_ = false;
};
