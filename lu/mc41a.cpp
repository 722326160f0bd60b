// mc41a: estimate of the 1-norm of a matrix known only by its products, by reverse communication.
#include <cmath>
#include <cstdint>

#include "lu/blas.hpp"
#include "lu/ma48_record.hpp"

namespace {

// The stage of the estimate under way: one for the whole program, so estimates must not interleave.
struct Mc41aStage {
  std::int32_t jump = 1;  // the stage to resume, 1 to 5
  std::int32_t iter = 0;
  std::int32_t j = 0;     // index of the current largest entry
  std::int32_t jlast = 0;
};
Mc41aStage stage;
constexpr std::int32_t kItmax = 5;

float sign_of(float v) { return std::signbit(v) ? -1.0F : 1.0F; }

// X becomes its sign vector (by the sign bit: -0 gives -1), kept as integers in IW.
void sign_vector(std::int32_t n, F1 x, I1 iw) {
  for (std::int32_t i = 1; i <= n; ++i) {
    x(i) = sign_of(x(i));
    iw(i) = static_cast<std::int32_t>(x(i));
  }
}

std::int32_t largest(std::int32_t n, F1 x) {
  constexpr int one = 1;
  return isamax_(&n, &x(1), &one);
}

// The unit vector of the current largest entry, asking for its product.
void unit_vector(std::int32_t n, std::int32_t& kase, F1 x) {
  for (std::int32_t i = 1; i <= n; ++i) x(i) = 0.0F;
  x(stage.j) = 1.0F;
  kase = 1;
  stage.jump = 3;
}

// The final stage: the alternating test vector, asking for its product.
void final_stage(std::int32_t n, std::int32_t& kase, F1 x, float& est, F1 w) {
  float sum = 0.0F;
  for (std::int32_t i = 1; i <= n; ++i) sum += std::fabs(w(i));
  est = sum;
  float altsgn = 1.0F;
  for (std::int32_t i = 1; i <= n; ++i) {
    x(i) = altsgn * (1.0F + static_cast<float>(i - 1) / static_cast<float>(n - 1));
    altsgn = -altsgn;
  }
  kase = 1;
  stage.jump = 5;
}

}  // namespace

void mc41a_reset_for_tests() { stage = Mc41aStage{}; }

void mc41a(std::int32_t n, std::int32_t& kase, F1 x, float& est, F1 w, I1 iw) {
  if (n < 1) {
    kase = -1;
    return;
  }
  if (kase == 0) {
    for (std::int32_t i = 1; i <= n; ++i) x(i) = 1.0F / static_cast<float>(n);
    kase = 1;
    stage.jump = 1;
    return;
  }
  switch (stage.jump) {
    case 1:
      if (n == 1) {
        w(1) = x(1);
        est = std::fabs(w(1));
        kase = 0;
        return;
      }
      sign_vector(n, x, iw);
      kase = 2;
      stage.jump = 2;
      return;
    case 2:
      stage.j = largest(n, x);
      stage.iter = 2;
      unit_vector(n, kase, x);
      return;
    case 3: {
      for (std::int32_t i = 1; i <= n; ++i) w(i) = x(i);
      bool repeats = true;
      for (std::int32_t i = 1; i <= n; ++i) {
        if (static_cast<std::int32_t>(sign_of(x(i))) != iw(i)) {
          repeats = false;
          break;
        }
      }
      if (repeats) {
        final_stage(n, kase, x, est, w);
        return;
      }
      sign_vector(n, x, iw);
      kase = 2;
      stage.jump = 4;
      return;
    }
    case 4:
      stage.jlast = stage.j;
      stage.j = largest(n, x);
      if (std::fabs(x(stage.jlast)) != std::fabs(x(stage.j)) && stage.iter < kItmax) {
        ++stage.iter;
        unit_vector(n, kase, x);
        return;
      }
      final_stage(n, kase, x, est, w);
      return;
    default: {
      float sum = 0.0F;
      for (std::int32_t i = 1; i <= n; ++i) sum += std::fabs(x(i));
      const float temp = 2.0F * sum / static_cast<float>(3 * n);
      if (temp > est) {
        for (std::int32_t i = 1; i <= n; ++i) w(i) = x(i);
        est = temp;
      }
      kase = 0;
      return;
    }
  }
}
