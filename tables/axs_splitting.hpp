// Module axs_splitting: per-LOOP copies of the auxiliary statement file, and the unit from which
// the statement readers read the records after each LOOP record.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/kq_lists.hpp"

namespace axs_splitting {

// Entry 1: the auxiliary statement file's unit; entry k+1: the unit of the copy of the k-th LOOP
// body, LOOPs in the order of their begin records in the file.
inline kq_list_int::list_int unit_list;

// Copies each LOOP body of the file AXSFILE (not open on entry; closed and kept on return) into a
// temporary file of its own in TEMP ("taxs"): the LOOP's begin record, its records outside nested
// LOOPs, the begin record of each LOOP nested directly in it, its end record. Each copy is
// registered for deletion as soon as it is made; afterwards it is open on its unit as an
// existing sequential unformatted file, marked a temporary copy ("AXS split"). A damaged record
// count stops with "Bad Read in axs file".
void split_axs_loops(std::int32_t axsun, std::string_view axsfile);
// Sets switch_axsun of LOOP records 1..NUMLOOP: a begin record gets its LOOP's copy, an end
// record the enclosing LOOP's copy or the file itself. Unbalanced records stop with "Stack not done".
void assign_loop_axs_files(std::int32_t numloop);

// Empties unit_list (tests only).
void reset_for_tests();

}  // namespace axs_splitting
