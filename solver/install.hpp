// Sets the hooks of the folders beneath through which they call the simulation folder.
#pragma once

namespace solver {
void install();
}  // namespace solver
