// The immediate stop with a text.
#include "base/core/run_end.hpp"

#include <string>

#include "base/core/console.hpp"

void stop_run(std::string_view text, int status) {
  std::string line = "STOP ";
  line.append(text);
  line.push_back('\n');
  console::current().stderr_write(line);
  console::current().flush();
  // An exception rather than exit(), so the callers' destructors run on the way to the catcher.
  throw RunEnd{status};
}
