// Module jqxqcom1: positions in value arrays and in the variable work storage, the 8-byte copy
// of the set element addresses, the post-simulation test of a set and the submatrix lookup.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace jqxqcom1 {

// 8-byte copy of stadd (mmnst entries, 0 above numst); exists only between setupeladi8 and
// dealleladi8.
inline FArray<std::int64_t, 1> eladi8;

// One submatrix: its variable and equation.
struct tpsubmatinfo {
  std::int32_t vcno = 0;
  std::int32_t eqno = 0;
};
inline FArray<tpsubmatinfo, 1> sminfo;  // 1..numsm
inline std::int32_t numsm = 0;

// The 1-based position of a component in the value array of a coefficient (variable), the
// first argument varying fastest: argarray(1) + sum over j = 2..nind of (argarray(j) - 1) x
// csmult(no, j) in 8-byte arithmetic; 1 without arguments. Entries beyond nind are not read.
void csarrpos(std::int32_t thiscsno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              ErrorText& errmes);
void vcarrpos(std::int32_t thisvcno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              ErrorText& errmes);

// Start of each variable of the condensed model (status "b", "c" or "B") in the variable work
// storage, the variables one after another; 0 for the others; vcwkst(numvc+1) is one past the
// end. A total that a 4-byte position cannot hold stops the run with an "E-" naming it.
void setupvcwkst(ErrorText& errmes);

// (Re)creates eladi8 from stadd; dealleladi8 frees it when it exists.
void setupeladi8(ErrorText& errmes);
void dealleladi8(ErrorText& errmes);

// True when set SETNO belongs to the post-simulation part ("y"), false for "n"; any other
// flag stops the run.
bool stispostsim(std::int32_t setno, ErrorText& errmes);

// The number of the first submatrix of equation EQNO and variable VCNO; stops when there is none.
void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, ErrorText& errmes);

// Frees eladi8 and sminfo, numsm 0 (tests only).
void reset_position_tables_for_tests();

}  // namespace jqxqcom1
