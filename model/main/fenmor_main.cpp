// The fenmor program: starts the run and returns the status with which it ended.
#include "base/console.hpp"
#include "base/run_end.hpp"

int main() {
  int status = 0;
  try {
    console::current().terminal_line(" FENMOR");
    throw RunEnd{0};
  } catch (const RunEnd& end) {
    status = end.status;
  }
  console::current().flush();
  return status;
}
