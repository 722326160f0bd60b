// ma50a: pivot sequence of one block in the caller's fixed arrays; a file that stays short after compression fails.
#include <cstdint>

#include "lu/ma50_record.hpp"
#include "lu/ma50a_engine.hpp"

namespace {

// Compresses the file that ran short, once; still short is the error -3 with the position needed.
class FixedSpace final : public Ma50aEngine {
 public:
  using Ma50aEngine::Ma50aEngine;

 protected:
  bool shortage(Kind kind, std::int64_t) override {
    ++x.info(2);
    compress(kind);
    if (kind == Kind::column) {
      if (try_column_room()) return true;
      fail_length(static_cast<std::int64_t>(dispc) + x.lenc(j) + ifill - 1);
    } else {
      if (try_row_room()) return true;
      fail_length(static_cast<std::int64_t>(dispr) + x.lenr(i));
    }
    return false;
  }
};

}  // namespace

void ma50a(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, F1 a, I1 irn, I1 jcn, I1 iq, CF1 cntl,
           CI1 icntl, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw, I1 ifirst, I1 lenc,
           I1 lastc, I1 nextc, I1 info, float& rinfo) {
  Ma50aArrays arrays{m,     n,      ne,    la,    a,    irn,    jcn,   iq,    cntl,  icntl, ip,
                     jfirst, lenr, lastr, nextr, iw, ifirst, lenc, lastc, nextc, info, &rinfo};
  FixedSpace engine(arrays);
  engine.start(np);
}
