// Sets the hooks of the folders beneath through which they call the run-time services.
#pragma once

namespace runtime {
void install();
}  // namespace runtime
