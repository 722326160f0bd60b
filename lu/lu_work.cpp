// The run's end when the work storage of a sparse LU routine cannot be allocated.
#include "lu/lu_work.hpp"

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"

namespace lu_work {

void allocation_failed() {
  console::current().stderr_write("Operating system error: Cannot allocate memory\nAllocation would exceed memory limit\n");
  throw RunEnd{1};
}

}  // namespace lu_work
