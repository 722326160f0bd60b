// Stand-ins for services of other folders that the header array engine needs before they land.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/fixed_text.hpp"

namespace har_standins {

// Stand-in until the installation facts (kqbnf1) of the run environment land: the record-length
// limits of data blocks, "mmrlr" and "mmrli" 8000 elements, "mmrlch" 30000 bytes.
inline std::int32_t kqbnf1(std::string_view key) {
  const std::string_view k = trim_right(key);
  if (k == "mmrlr" || k == "mmrli") return 8000;
  if (k == "mmrlch") return 30000;
  return 0;
}

}  // namespace har_standins
