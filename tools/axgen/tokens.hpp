// The statement token headers of the table file: the token records of every formula ("FM" and its
// number), every submatrix ("SME" equation "V" variable) and every update ("UD" and its number),
// which the arithmetic-error report looks up and prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/axgen/axgen.hpp"

namespace axgen {

// The number (1-based) of the declared object of that name; 0 when there is none.
template <typename T>
std::int32_t number_of(const std::vector<T>& v, const std::string& name) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].name == name) return static_cast<std::int32_t>(i + 1);
  return 0;
}

// The token headers of the model: formulas and updates in program order, then the submatrices. Index names the
// records need beyond those in index_names are appended to it (the numbers of those already
// there stay). Headers named in skip are not made (the model gives them itself).
std::vector<Header> token_headers(const Model& m, std::vector<std::string>& index_names,
                                  const std::vector<std::string>& skip);

}  // namespace axgen
