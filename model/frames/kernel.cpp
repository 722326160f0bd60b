// The cold paths of the kernel.
#include "model/frames/kernel.hpp"

#include <cstdio>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace kernel {

// Ends with the program's error id, unlike the element stops below, which end with the user's.
void storage_stop(std::string_view what) {
  ErrorText e;
  e = cat_text("E-Position outside ", what);
  termination::final_error_stop("FORMULA", e.view(), termination::prog_err_id);
}

std::string element_value(std::int32_t csno, std::int64_t i, std::int64_t v) {
  char name[16];
  std::snprintf(name, sizeof name, "c%05d", static_cast<int>(csno));
  return cat_text(name, "(", std::to_string(i), ") = ", std::to_string(v));
}

void subset_element_stop(std::int32_t subset, std::int64_t j, const Asker& asker) {
  // The element test fails only for a subset with a recorded small set, so a caller that comes
  // from it has a subset inside this table.
  const std::int32_t small = jqxqcom1::ssltsn(subset);
  // small_size counts a small set past the size table as empty, so such a subset arrives here and
  // stops as a storage fault.
  if (small < 1 || small > jqxqcom1::ssz.size()) storage_stop("the set sizes");
  // The set's name where the names are read (tables made for one routine may hold the sizes alone).
  const std::string name = small <= jqxqcom1::stnam.size() ? std::string(jqxqcom1::stnam(small).trimmed()) : "";
  const std::string where = cat_text(asker.who, " asks for element ", std::to_string(j), " of subset ", std::to_string(subset),
                                     ", whose small set ", std::to_string(small), " ('", name, "', header 'SSLS') has ",
                                     std::to_string(size(small)), " elements.");
  // No value words means that j came from running over a set, so the report points to the
  // auxiliary tables; otherwise it names the data value.
  if (asker.value.empty())
    kq_output::kq_to_out('t', 0, " The auxiliary table file does not match the program: ", where);
  else
    kq_output::kq_to_out('t', 0, " An element number read from the data lies outside its set: ", asker.value, ", where ",
                         where);
  ErrorText e;
  e = cat_text("E-Element ", std::to_string(j), " outside subset ", std::to_string(subset));
  termination::final_error_stop(asker.routine, e.view(), termination::user_err_id);
}

void set_element_stop(std::int32_t set, std::int64_t j, const Asker& asker) {
  // A number without a name entry is reported with an empty name.
  const std::string name = set >= 1 && set <= jqxqcom1::stnam.size() ? std::string(jqxqcom1::stnam(set).trimmed()) : "";
  kq_output::kq_to_out('t', 0, " An element number read from the data lies outside its set: ", asker.value, ", where ",
                       asker.who, " asks for element ", std::to_string(j), " of set ", std::to_string(set), " ('", name,
                       "'), which has ", std::to_string(size(set)), " elements.");
  ErrorText e;
  e = cat_text("E-Element ", std::to_string(j), " outside set ", std::to_string(set));
  termination::final_error_stop(asker.routine, e.view(), termination::user_err_id);
}

void check_element_numbers(const std::int32_t* values, std::int64_t n, std::int32_t csno, std::int32_t subset,
                           const Asker& asker) {
  for (std::int64_t x = 1; x <= n; ++x) {
    // Positions count from 1, as the report prints them: a 9 in the third place is shown as
    // element 3 of the coefficient. Where the subset has no recorded small set, no value is
    // refused.
    const std::int32_t v = values[x - 1];
    if (in_small_set(subset, v)) continue;
    const std::string value = element_value(csno, x, v);
    subset_element_stop(subset, v, {asker.routine, asker.who, value});
  }
}

char do_flag(std::int32_t igno) {
  // The table is 1-based, so 0 is refused as well as a number past its end.
  if (igno < 1 || igno > jqxqcom1::doig.size()) storage_stop("the statement table");
  return jqxqcom1::doig(igno)(1);
}

}  // namespace kernel
