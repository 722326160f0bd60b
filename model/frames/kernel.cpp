// The cold paths of the kernel.
#include "model/frames/kernel.hpp"

#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace kernel {

void storage_stop(std::string_view what) {
  ErrorText e;
  e = cat_text("E-Position outside ", what);
  termination::final_error_stop("FORMULA", e.view(), termination::prog_err_id);
}

char do_flag(std::int32_t igno) {
  if (igno < 1 || igno > jqxqcom1::doig.size()) storage_stop("the statement table");
  return jqxqcom1::doig(igno)(1);
}

}  // namespace kernel
