// Moves of record runs in the rewriter's value-element array and operator-element stack.
#include "runtime/tokens/rewriter_runs.hpp"

#include "runtime/tokens/token_records.hpp"
#include "tables/jqstack.hpp"

namespace rewriter_runs {

// Does the record shuffling for the reducers. A growing step needs vesk_room first, because the
// moves and copies do not check the capacity, and they leave the stack tops and lengths to the
// caller.
bool vesk_room(std::int32_t need, ErrorText& errmes) {
  if (need <= jqstack::mmvesk) return true;
  jqstack::jqavek("d", 2 * need, need, errmes);
  return !is_error(errmes);
}

bool oesk_room(std::int32_t need, ErrorText& errmes) {
  if (need <= jqstack::mmoesk) return true;
  jqstack::jqaoek("d", 2 * need, need, errmes);
  return !is_error(errmes);
}

// Going downwards keeps an overlapping move intact: records 2 to 4 shifted by 1 are copied in the
// order 4, 3, 2.
void move_up(std::int32_t first, std::int32_t last, std::int32_t shift) {
  if (shift == 0) return;
  for (std::int32_t i = last; i >= first; --i) jqstack::vesk(i + shift) = jqstack::vesk(i);
}

void copy_operator_records(std::int32_t n, std::int32_t to) {
  // With tpoesk 7 and n 2 this reads records 6 and 7, in that order.
  for (std::int32_t k = 0; k < n; ++k) jqstack::vesk(to + k) = jqstack::oesk(jqstack::tpoesk - n + 1 + k);
}

bool pack_operator(std::int32_t pos, std::string_view text, ErrorText& errmes) {
  std::int32_t nrec = 0;
  jqttk(0, jqstack::mmvesk, "MMVESK", jqstack::vesk, pos, "op", 0, text, nrec, errmes);
  return !is_error(errmes);
}

char top_type(std::int32_t k) { return jqstack::vtsk(k)(1); }
char top_class(std::int32_t k) { return jqstack::ecsk(k)(1); }

}  // namespace rewriter_runs
