// Zeroed memory for the allocatable arrays of a trivial type.
#pragma once

#include <cstddef>

namespace platform {

// A zeroed block and how it is given back: `mapped` is the length of its own mapping, 0 when it
// came from calloc.
struct ZeroedBlock {
  void* p = nullptr;
  std::size_t mapped = 0;
};

// Room for `count` elements of `size` bytes, all zero; p is null when there is none. Once the heap
// is on large pages (heap_on_large_pages), a block of 2 MB or more is mapped on its own at a large
// page's start: the system's fresh pages are zero already, so nothing is written and a page the
// array never uses is never touched. From the heap calloc would have to clear it all, since the
// heap's reserved room does not count as fresh to it. Smaller blocks, and every block when the heap
// is as the allocator keeps it, come from calloc.
ZeroedBlock zeroed_block(std::size_t count, std::size_t size) noexcept;
// Gives back a block of zeroed_block (p may be null).
void release_zeroed_block(void* p, std::size_t mapped) noexcept;

}  // namespace platform
