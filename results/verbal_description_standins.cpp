// Stand-in for the verbal description: keeps the lines held, or makes one blank line.
#include "results/verbal_description_standins.hpp"

namespace {
void keep_or_blank() {
  using namespace verbal_description;
  if (numdes > 0 && desc.size() >= numdes) return;
  mmdesc = 1;
  desc.allocate(1);
  desc(1).clear();
  numdes = 1;
}
}  // namespace

void wqvdcf(ErrorText& /*errmes*/) { keep_or_blank(); }
void vbdsc(ErrorText& /*errmes*/) { keep_or_blank(); }

void verbal_description_standins_reset_for_tests() {
  verbal_description::desc = FArray<FixedText<79>, 1>();
  verbal_description::numdes = verbal_description::mmdesc = 0;
}
