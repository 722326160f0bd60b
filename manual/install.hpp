// Sets the hooks of the folders beneath through which they call the manual references.
#pragma once

namespace manual {
void install();
}  // namespace manual
