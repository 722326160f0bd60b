// A naive evaluator of one sector's nest tree at one activity and region: each nest's inputs, its value
// (the sum of its inputs' VFP in double, stored in single) and its inputs' cost shares. Nests are
// numbered as the blocks number them (1 the first used subproduct, 0 the top nest) and worked out from
// the highest down, so that a subproduct entering a lower nest brings the value just computed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nest_naive {

struct Tree {
  // The nest each input of set 35 enters (by 1-based position, index 0 unused): 0 the top nest, k > 0
  // nest k, -1 none.
  std::vector<int> nest_of;
  // The input (position in set 35) whose VFP nest k makes, for k = 1 ... (index 0 unused).
  std::vector<std::int64_t> own_input;
};

struct Nest {
  std::vector<std::int64_t> inputs;  // positions in set 35, ascending
  float value = 0.0F;
  std::vector<float> shares;         // of the inputs, in their order
};

// Nests 0 (the top) to the number of subproducts; vfp(i) the VFP of plain input i.
inline std::vector<Nest> evaluate(const Tree& t, const std::function<float(std::int64_t)>& vfp) {
  const int nests = static_cast<int>(t.own_input.size()) - 1;
  std::vector<Nest> out(static_cast<std::size_t>(nests + 1));
  std::vector<float> input_value(t.nest_of.size(), 0.0F);
  for (std::size_t i = 1; i < t.nest_of.size(); ++i) input_value[i] = vfp(static_cast<std::int64_t>(i));
  for (int k = nests; k >= 0; --k) {
    Nest& n = out[static_cast<std::size_t>(k)];
    double sum = 0.0;
    for (std::size_t i = 1; i < t.nest_of.size(); ++i) {
      if (t.nest_of[i] != k) continue;
      n.inputs.push_back(static_cast<std::int64_t>(i));
      sum += static_cast<double>(input_value[i]);
    }
    n.value = static_cast<float>(sum);
    for (std::int64_t i : n.inputs) n.shares.push_back(input_value[static_cast<std::size_t>(i)] / n.value);
    if (k > 0) input_value[static_cast<std::size_t>(t.own_input[static_cast<std::size_t>(k)])] = n.value;
  }
  return out;
}

}  // namespace nest_naive
