// Room for the BLAS's work buffer under an address-space limit.
#include "lu/blas_room.hpp"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstddef>
#include <new>

namespace blas_room {

namespace {

// The buffer with its guard pages.
constexpr std::size_t buffer_bytes = (std::size_t{128} << 20) + (std::size_t{1} << 20);
// OpenBLAS serves a product's work of up to 2048 bytes (512 floats) from the stack.
constexpr std::int64_t stack_floats = 512;
bool taken = false;

// False without a limit; throws when the space does not hold the buffer.
bool room_checked() {
  rlimit space{};
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return false;
  void* room = ::mmap(nullptr, buffer_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) throw std::bad_alloc();
  ::munmap(room, buffer_bytes);
  return true;
}

}  // namespace

void before_product(std::int64_t floats) {
  if (!taken && floats > stack_floats && room_checked()) taken = true;
}

void before_level_3_product() {
  if (!taken) room_checked();
}

void before_solve() {
  if (!taken && room_checked()) taken = true;
}

void reset_for_tests() { taken = false; }

}  // namespace blas_room
