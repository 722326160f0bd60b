// Pieces shared by the model-information records of Equations and Solution files: the file form,
// the "4b" record limits, the stops with the routine's text, 1-based access to spans and the
// scratch fill string of the "4b" readers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

// The 4-byte integer arrays of the record interfaces (read and written).
using I4View = FArrayView<const std::int32_t, 1>;
using I4Out = FArrayView<std::int32_t, 1>;

namespace model_records {

inline constexpr std::string_view filpb = "    ";  // fill string of every "4b" array record

// A write or read type as its first two characters, trailing blanks removed.
inline std::string form_of(std::string_view type) {
  return std::string(trim_right(type.substr(0, std::min<std::size_t>(type.size(), 2))));
}

// The "4b" record limits of kqbnf1.
struct Limits {
  std::int32_t mmrli = 0, mmrlr = 0, mmrlch = 0;
};
inline Limits limits(ErrorText& errmes) {
  Limits l;
  kqbnf1("mmrli", l.mmrli, errmes);
  kqbnf1("mmrlr", l.mmrlr, errmes);
  kqbnf1("mmrlch", l.mmrlch, errmes);
  return l;
}

// Puts text into errmes and stops the run under routine with the error kind.
inline void stop(std::string_view routine, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}
inline void internal_stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  stop(routine, text, termination::prog_err_id, errmes);
}

// The scratch fill string that the "4b" readers return (kqbas1_variables::tfilpb).
inline std::span<char> tfilpb() { return std::span<char>(kqbas1_variables::tfilpb.data(), 4); }

// The first n values of a view as a span (n at least 0, never beyond the view).
template <typename T>
std::span<T> first_of(FArrayView<T, 1> v, std::int64_t n) {
  const std::int64_t m = std::clamp<std::int64_t>(n, 0, v.size());
  return std::span<T>(v.data(), static_cast<std::size_t>(m));
}
template <typename T>
std::span<T> all_of(FArrayView<T, 1> v) {
  return std::span<T>(v.data(), static_cast<std::size_t>(v.size()));
}

// Whether the write type is "4b"; "ha" gives false and any other type stops the run under routine
// with "E-Unexpected WriteType:" followed by the type.
bool writes_4b(std::string_view routine, std::string_view writetype, ErrorText& errmes);

// A header array header that the records put in both forms: on a unit that holds a header array
// file a string (putcv) or integer column (putiv) header, on any other unit the name record and
// the values in "4b" array records.
void put_texts(std::int32_t unit, std::string_view header, TextArrayView arr, std::int32_t n, std::int32_t chl,
               std::string_view lname, ErrorText& errmes);
void put_ints(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t n,
              std::string_view lname, ErrorText& errmes);
// Whether the header is on the file (the header index, or the name records of a "4b" file) and
// its number of values (-1 when absent).
bool has_header(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes);
// Reads a header that put_texts or put_ints wrote into arr from position 1 (capacity dimarr, named
// dimnam when too small); n returns the number of values.
void get_texts(std::int32_t unit, std::string_view header, TextArraySpan arr, std::int32_t dimarr,
               std::string_view dimnam, std::int32_t& n, ErrorText& errmes);
void get_ints(std::int32_t unit, std::string_view header, std::span<std::int32_t> arr, std::int32_t dimarr,
              std::string_view dimnam, std::int32_t& n, ErrorText& errmes);

}  // namespace model_records
