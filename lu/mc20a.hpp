// mc20a: stable counting sort of a list of sparse entries into column order.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// Sorts the entries (A(K), INUM(K)) of column JNUM(K)+JDISP into column order, keeping the list order
// within each column; JPTR(J) becomes the position of the first entry of column J. Every column number
// must lie in 1..NC: one outside stops the run with an internal error before anything changes.
void mc20a(std::int32_t nc,                  // in: number of columns
           std::int32_t maxa,                // in: number of entries
           FArrayView<float, 1> a,           // in/out, size MAXA: values, on return in column order
           FArrayView<std::int32_t, 1> inum, // in/out, size MAXA: row indices, on return matching A
           FArrayView<std::int32_t, 1> jptr, // out, size NC: start of each column in A and INUM
           FArrayView<std::int32_t, 1> jnum, // in, size MAXA: column of each entry less JDISP; only read
           std::int32_t jdisp);              // in: offset added to every JNUM(K)
