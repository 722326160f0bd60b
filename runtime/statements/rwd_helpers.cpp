// The stop, the number texts, the line writer and the table views of the READ, WRITE and DISPLAY
// services.
#include "runtime/statements/rwd_helpers.hpp"

#include <array>

#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace rwd_helpers {

// Turns single values into fixed-width text, sends finished lines to a unit or to the terminal,
// and hands out the set and element tables as views. The float and double forms both go through
// number_text, which formats one item into a blank-filled field. Both stop and number_text put
// their text in errmes before calling error_stop, because error_stop is given errmes.view() as its
// message.
void stop(std::string_view rname, std::string_view text, std::int32_t error_type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(rname, errmes.view(), error_type);
}

namespace {

std::string number_text(const fio::OutItem& item, std::string_view format, std::size_t width,
                        std::string_view rname, ErrorText& errmes) {
  std::string field(width, ' ');
  const std::array<fio::OutItem, 1> items{item};
  // The field's length is all the room the internal write gets, so width has to match the format:
  // 15 for "(1PG15.8E2)", 20 for "(1PG20.11E2)".
  const int status = fio::write_internal(format, items, std::span<char>(field.data(), field.size()));
  if (status != 0) {
    errmes = "E-INTERNAL WRITE ERROR";
    termination::error_stop(rname, errmes.view(), termination::int_write_err_id, status);
    termination::error_stop(rname, errmes.view(), termination::user_err_id);
  }
  return field;
}

}  // namespace

std::string single_text(float value, std::string_view format, std::size_t width, std::string_view rname,
                        ErrorText& errmes) {
  return number_text(fio::OutItem{value}, format, width, rname, errmes);
}

std::string double_text(double value, std::string_view format, std::size_t width, std::string_view rname,
                        ErrorText& errmes) {
  return number_text(fio::OutItem{value}, format, width, rname, errmes);
}

// Unit 0 is handled before the file writer, so callers pass their output unit unchanged for file
// and terminal alike.
void put_line(std::int32_t unit, std::string_view line, std::string_view rname, ErrorText& errmes) {
  if (unit == 0) {
    kq_output::kq_to_out('t', 0, line);
    return;
  }
  const int status = fio::write_line(unit, line);
  if (status == 0) return;
  kqwerr(unit, status, errmes);
  termination::error_stop(rname, errmes.view(), termination::write_err_id, status, unit);
  termination::error_stop(rname, errmes.view(), termination::user_err_id);
}

TextArrayView set_names() { return TextArrayView(jqxqcom1::stnam); }
TextArrayView set_status() { return TextArrayView(jqxqcom1::stelst); }
TextArrayView element_names() { return TextArrayView(vqinc3::stel); }
TextArrayView long_element_names() { return TextArrayView(vqinc3::longstel); }

// A number outside 1..stnam.size() gives an empty name instead of an out-of-range read, so
// messages can be built from it.
std::string set_name(std::int32_t s) {
  if (s < 1 || s > jqxqcom1::stnam.size()) return std::string();
  return jqxqcom1::stnam(s).trim_str();
}

}  // namespace rwd_helpers
