// Moves of record runs in the rewriter's value-element array and operator-element stack, shared by
// the reducers.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

namespace rewriter_runs {

// Enlarges vesk (contents kept) to twice NEED when NEED exceeds its capacity; false after a stop.
bool vesk_room(std::int32_t need, ErrorText& errmes);
// The same for oesk.
bool oesk_room(std::int32_t need, ErrorText& errmes);
// Moves vesk(first..last) up by SHIFT positions, the last record first.
void move_up(std::int32_t first, std::int32_t last, std::int32_t shift);
// Copies the top N records of oesk to vesk from position TO.
void copy_operator_records(std::int32_t n, std::int32_t to);
// Packs the one-record operator token TEXT at vesk(POS); false after a stop.
bool pack_operator(std::int32_t pos, std::string_view text, ErrorText& errmes);
// The value type and the complexity class of value entry K.
char top_type(std::int32_t k);
char top_class(std::int32_t k);

}  // namespace rewriter_runs
