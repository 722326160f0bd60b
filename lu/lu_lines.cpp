// Fixed-width integers and the default real form for the messages of the older sparse LU family.
#include "lu/lu_lines.hpp"

#include "base/text/m_str.hpp"

namespace lu_lines {

std::string iw(std::int64_t value, int w) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
}

std::string i0(std::int64_t value) { return std::to_string(value); }

std::string re(float value) { return std::string(m_str::str_from_re(value).view()); }

}  // namespace lu_lines
