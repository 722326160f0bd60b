// The steps of the whole-matrix analyse shared by its fixed-space and growable forms: entry scan, block
// triangularization, sort, the blocks' bookkeeping and the final layout.
#pragma once

#include <array>
#include <cstdint>

#include "lu/ma48_record.hpp"

// One call of the analyse. The arrays a, irn, jcn (length la) are members so that the growable form can point
// them at the enlarged store between blocks.
class Ma48aCore {
 public:
  Ma48aCore(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, I1 keep, CF1 cntl, CI1 icntl, I1 iw,
            I1 info, float& rinfo)
      : m(m), n(n), ne(ne), job(job), keep(keep), cntl(cntl), icntl(icntl), iw(iw), info(info), rinfo(rinfo) {}
  virtual ~Ma48aCore() = default;

  // Checks the permutations given with JOB = 2 (false: INFO(1) = -5 with its message).
  bool check_permutations();
  // The whole analyse after the argument checks. False when it ended with an error (INFO(1) < 0).
  bool run(std::string_view icntl68_label);
  // The statistics of the analyse.
  xqma48a1_common stats1;
  xqma48a2_common stats2;

  std::int32_t lp = 0, mp = 0;

 protected:
  // An entry out of range: k its position, i and j its indices. The fixed-space form only counts it.
  virtual void out_of_range(std::int32_t, std::int32_t, std::int32_t) {}
  // A duplicate found while the pattern is copied for the block triangularization.
  virtual void duplicate_in_copy(std::int32_t, std::int32_t, std::int32_t) {}
  // Analyses one non-triangular block: a, irn, jcn from position ne+s on (block values and local row indices at
  // ne+s.., jcn work from ne+1), arguments as ma50a takes them.
  virtual void analyse_block(std::int32_t jb, std::int32_t s, std::int32_t nr, std::int32_t nc, std::int32_t nzb,
                             CF1 cntl5, CI1 icntl5, I1 iq, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr,
                             I1 nextr, I1 iw5, I1 ifirst, I1 lenc, I1 lastc, I1 nextc, I1 info5, float& rinfo5) = 0;

 public:
  const std::int32_t m, n, ne, job;
  std::int32_t la = 0;
  F1 a;
  I1 irn, jcn;

 protected:
  I1 keep;
  CF1 cntl;
  CI1 icntl;
  I1 iw;
  I1 info;
  float& rinfo;

 private:
  void entry_scan();
  bool block_triangularize(bool& copied);  // false: structurally singular, an error
  void mark_changed_columns(std::int32_t nb);
  void sort(std::int32_t nb, bool dups_counted);
  void blocks(std::int32_t nb);
  void final_layout(std::int32_t nb);
  void deficiency_lists();
  void entry_listing(std::string_view icntl68_label);
  void exit_listing(std::int32_t nb);
  void warn_duplicate(std::int32_t k, std::int32_t i, std::int32_t j);

  std::array<float, 4> cntl5_{};
  std::array<std::int32_t, 7> icntl5_{};
  std::int32_t nontriangular_ = 0;  // non-triangular blocks analysed so far
};
