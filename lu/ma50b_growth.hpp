// The hand-back mode of the block factorize: the state that ma50bg passes to the shared factorize engine.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "lu/ma50_record.hpp"

// Present only for ma50bg: where the engine saves its loop state and reports its faults.
struct Ma50bGrowth {
  std::int32_t mmdebg = 0;
  CI1 debg;          // mmdebg debug switches
  I1 hold_int;       // 34
  F1 hold_real;      // 5
  ErrorText* errmes = nullptr;
  bool stopped = false;  // a fault's stop returned: the engine has returned at once

  bool on(std::int32_t k) const { return k >= 1 && k <= mmdebg && debg(k) != 0; }
  // Writes text into the error buffer and stops the run under the routine name "MA50BG"; sets stopped.
  void fault(std::string_view text, std::int32_t error_type);
  // The product MF x NF tested at position pos ('1', '2' or '3'); false after a stop (the engine returns).
  bool product_ok(std::int32_t mf, std::int32_t nf, std::int32_t m, char pos);
  // The line "\\n %% IF2=..., MF=... so LFACT=... " followed by tail.
  void too_small(std::int64_t if2, std::int32_t mf, std::int32_t lfact, std::string_view tail);
  // The reports and stop of a needed length beyond the largest 4-byte integer.
  void length_overflow(std::int32_t lfact, std::int64_t add);
};

// The block factorize of ma50b (growth null) and ma50bg (growth given: hand-back instead of counting mode).
void ma50b_engine(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CF1 aa, CI1 irna, CI1 iptra,
                  CF1 cntl, CI1 icntl, I1 ip, CI1 iq, std::int32_t np, std::int32_t lfact, F1 fact, I1 irnf,
                  I1 iptrl, I1 iptru, F1 w, I1 iw, I1 info, float& rinfo, Ma50bGrowth* growth);
