// Stand-in for the Newton settings that the options reader takes from the Command file, until that
// reader keeps them itself.
#pragma once

#include <cstdint>

namespace newtl {
inline bool nwtask = false, nwtopt = false, nwtyes = false, nwmeth = false;  // nwtask: ask at the terminal
}  // namespace newtl
namespace newtc {
inline char nwtucd = 'c';  // "newton shock =": "u" usual shocks, "c" with a correction
}  // namespace newtc
namespace newti {
inline std::int32_t nwtcad = 2, nwtext = 4;  // corrections per Euler step; extra ones at the end
}  // namespace newti
