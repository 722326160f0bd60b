// The fenmor program: starts the run and returns the status with which it ended.
#include "base/console.hpp"
#include "base/error_text.hpp"
#include "base/kq_output.hpp"
#include "base/run_end.hpp"
#include "env/kqrun.hpp"

int main() {
  int status = 0;
  try {
    kqrun_reset();
    ErrorText errmes;
    kqslog(false, 0, "", errmes);
    kq_output::kq_to_out_1('t', 0, "FENMOR");
    throw RunEnd{0};
  } catch (const RunEnd& end) {
    status = end.status;
  }
  console::current().flush();
  return status;
}
