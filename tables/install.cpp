// The model tables' hooks in the header array engine: the sets and element names of the model.
#include "tables/install.hpp"

#include <algorithm>

#include "har/hooks.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace tables {

namespace {

// The element statuses and first places of sets 1..numst and every element name, as they are now.
const har_hooks::model_sets& sets_of_model() {
  static har_hooks::model_sets ms;
  using namespace jqxqcom1;
  const std::int64_t n = std::min<std::int64_t>({numst, stelst.size(), stadd.size()});
  ms.stelst.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), ' ');
  ms.stadd.assign(ms.stelst.size(), 0);
  for (std::int64_t s = 1; s <= n; ++s) {
    ms.stelst[static_cast<std::size_t>(s - 1)] = stelst(s)(1);
    ms.stadd[static_cast<std::size_t>(s - 1)] = stadd(s);
  }
  const std::int64_t e = vqinc3::stel.size();
  ms.stel.assign(vqinc3::stel.data(), vqinc3::stel.data() + e);
  return ms;
}

}  // namespace

void install() { har_hooks::sets_of_model = &sets_of_model; }

}  // namespace tables
