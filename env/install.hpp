// Sets the hooks of the folders beneath through which they call the run environment.
#pragma once

namespace env {
void install();
}  // namespace env
