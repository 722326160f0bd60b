// Sets the hooks of the folders beneath through which they call the header array engine.
#pragma once

namespace har {
void install();
}  // namespace har
