// Stand-in for the record layer's equation-name service: the row's number only.
#include "model/store/row_name_standins.hpp"

#include <string>

void kqeqn0(std::int32_t eqnum, bool, std::int32_t, std::int32_t, const FArray<std::int32_t, 1>&,
            const FArray<FixedText<1>, 1>&, const FArray<std::int32_t, 1>&, bool, std::int32_t,
            const FArray<FixedText<12>, 1>&, bool, std::int32_t, std::int32_t, const FArray<FixedText<20>, 1>&,
            const FArray<std::int32_t, 1>&, const FArray<FixedText<1>, 1>&, bool, std::int32_t,
            const FArray<std::int32_t, 1>&, std::span<char> chr, std::int32_t& lchar, ErrorText&) {
  const std::string text = "number " + std::to_string(eqnum);
  assign_text(chr, text);
  // The length comes from text, not from what fitted into chr: for eqnum 1205 it is 11 ("number
  // 1205") even when chr holds 8 characters, so a caller must bound it by chr.size() before
  // reading chr.
  lchar = static_cast<std::int32_t>(text.size());
}
