// Sets the hooks of the folders beneath through which they read the model tables.
#pragma once

namespace tables {
void install();
}  // namespace tables
