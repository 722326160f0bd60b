// The cold paths of the kernel.
#include "model/frames/kernel.hpp"

#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace kernel {

void storage_stop(std::string_view what) {
  ErrorText e;
  e = cat_text("E-Position outside ", what);
  termination::final_error_stop("FORMULA", e.view(), termination::prog_err_id);
}

void subset_element_stop(std::int32_t subset, std::int64_t j) {
  const std::int32_t small = jqxqcom1::ssltsn(subset);
  if (small < 1 || small > jqxqcom1::ssz.size()) storage_stop("the set sizes");
  kq_output::kq_to_out('t', 0, " The auxiliary table file does not match the program: a formula asks for element ",
                       std::to_string(j), " of subset ", std::to_string(subset), ", whose small set ", std::to_string(small),
                       " ('", jqxqcom1::stnam(small).trimmed(), "', header 'SSLS') has ", std::to_string(size(small)),
                       " elements.");
  ErrorText e;
  e = cat_text("E-Element ", std::to_string(j), " outside subset ", std::to_string(subset));
  termination::final_error_stop("FORMULA", e.view(), termination::user_err_id);
}

char do_flag(std::int32_t igno) {
  if (igno < 1 || igno > jqxqcom1::doig.size()) storage_stop("the statement table");
  return jqxqcom1::doig(igno)(1);
}

}  // namespace kernel
