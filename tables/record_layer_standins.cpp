// Stand-ins for getimc, getcvc, putim and putcv over headers kept in memory per unit.
#include "tables/record_layer_standins.hpp"

#include <algorithm>

#include "base/output/termination.hpp"
#include "har/har_files.hpp"
#include "har/typed_headers.hpp"

namespace record_layer_standins {

namespace {

// Keeps headers in memory by unit and name, so that what putim and putcv write can be read back
// with getimc and getcvc. A get routine first looks for the unit: an unlisted one is passed to the
// global routine of the same name, while a listed one is answered from memory alone, with a stop
// when the header is missing. Names pass through header_key when stored by the put routines and
// when looked up, so trailing blanks in a request do not matter. A shape that does not match stops
// under the caller's name before any output is written.
std::string header_key(std::string_view header) {
  std::string k(header);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

void stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::user_err_id);
}

}  // namespace

bool has_header(std::int32_t unit, std::string_view header) {
  const auto u = units.find(unit);
  // A listed unit answers for itself even when it lacks the header; the file index is asked only
  // about unlisted units.
  if (u != units.end()) return u->second.count(header_key(header)) > 0;
  return har_files::file_has_header(unit, header);
}

void reset_for_tests() { units.clear(); }


namespace {


// The header of the unit; null after a stop under the caller's name.
const record_layer_standins::stored_header* find_header(std::string_view caller, std::int32_t unit,
                                                        std::string_view header, ErrorText& errmes) {
  // The look-up uses find because operator[] would add an empty unit, and later reads of that unit
  // would no longer reach the file.
  const auto u = record_layer_standins::units.find(unit);
  if (u != record_layer_standins::units.end()) {
    const auto h = u->second.find(header_key(header));
    // The pointer stays valid while the entry remains, as a map does not move its elements.
    if (h != u->second.end()) return &h->second;
  }
  stop(caller, "E-Header " + header_key(header) + " not on file", errmes);
  return nullptr;
}

void other_dimensions(std::string_view caller, std::string_view header, ErrorText& errmes) {
  stop(caller, "E-Header " + header_key(header) + " has other dimensions", errmes);
}

}  // namespace

void getimc(std::int32_t unit, std::string_view header, FArrayView<std::int32_t, 2> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, FixedText<70>& lname, ErrorText& errmes) {
  // A unit with no headers kept here is a header array file: the record layer reads it.
  if (units.find(unit) == units.end()) {
    ::getimc(unit, header, std::span<std::int32_t>(array.data(), static_cast<std::size_t>(rdim) * cdim), rdim, cdim,
             specnr, specnc, text_out(lname), errmes);
    return;
  }
  const auto* found = find_header("GETIMC", unit, header, errmes);
  if (!found) return;
  const auto& h = *found;
  // The stored shape must equal the requested one, while the array may be larger than both.
  if (h.is_char || h.nrow != specnr || h.ncol != specnc || specnr > rdim || specnc > cdim) {
    other_dimensions("GETIMC", header, errmes);
    return;
  }
  // The stored integers run column by column: in a 3 x 2 matrix, element (2, 2) is at index 1 * 3
  // + 1 = 4. Elements of the array outside the requested block keep their values.
  for (std::int32_t j = 1; j <= specnc; ++j)
    for (std::int32_t i = 1; i <= specnr; ++i)
      array(i, j) = h.ints[static_cast<std::size_t>(j - 1) * specnr + static_cast<std::size_t>(i - 1)];
  lname = h.lname;
}

void getcvc(std::int32_t unit, std::string_view header, std::span<char> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, FixedText<70>& lname, ErrorText& errmes) {
  if (units.find(unit) == units.end()) {
    ::getcvc(unit, header, TextArraySpan(array.data(), static_cast<std::size_t>(spchl), dimarr), dimarr, arrst, specns,
             spchl, text_out(lname), errmes);
    return;
  }
  const auto* found = find_header("GETCVC", unit, header, errmes);
  if (!found) return;
  const auto& h = *found;
  if (!h.is_char || static_cast<std::int64_t>(h.strings.size()) != specns || h.chl != spchl || arrst < 1 ||
      std::int64_t{arrst} + specns - 1 > dimarr) {
    other_dimensions("GETCVC", header, errmes);
    return;
  }
  for (std::int32_t k = 0; k < specns; ++k) {
    // Each string has a slot of spchl characters: with arrst = 3 and spchl = 12 the first one
    // begins 24 characters in.
    char* to = array.data() + static_cast<std::size_t>(arrst - 1 + k) * spchl;
    const std::string& s = h.strings[static_cast<std::size_t>(k)];
    // Blanks go in first, because a string placed directly in units may be shorter than spchl.
    std::fill_n(to, spchl, ' ');
    std::copy_n(s.data(), std::min<std::size_t>(s.size(), static_cast<std::size_t>(spchl)), to);
  }
  lname = h.lname;
}

void putim(std::int32_t unit, std::string_view header, FArrayView<const std::int32_t, 2> arr, std::int32_t,
           std::int32_t, std::int32_t nrow, std::int32_t ncol, std::string_view lname, ErrorText&) {
  record_layer_standins::stored_header h;
  h.nrow = nrow;
  h.ncol = ncol;
  // Column order here must agree with the index formula in getimc.
  for (std::int32_t j = 1; j <= ncol; ++j)
    for (std::int32_t i = 1; i <= nrow; ++i) h.ints.push_back(arr(i, j));
  h.lname = std::string(lname);
  // A header of the same name is replaced whole. The first write to a unit also lists it, and from
  // then on its reads come from memory.
  record_layer_standins::units[unit][header_key(header)] = std::move(h);
}

void putcv(std::int32_t unitnr, std::string_view header, TextArrayView arr, std::int32_t, std::int32_t arrst,
           std::int32_t nput, std::int32_t chl, std::string_view lname, ErrorText&) {
  record_layer_standins::stored_header h;
  h.is_char = true;
  h.chl = chl;
  for (std::int32_t k = 0; k < nput; ++k) {
    std::string s(arr(arrst + k).substr(0, static_cast<std::size_t>(chl)));
    // Short texts are padded, so each stored string has the length recorded in chl.
    s.resize(static_cast<std::size_t>(chl), ' ');
    h.strings.push_back(std::move(s));
  }
  h.lname = std::string(lname);
  record_layer_standins::units[unitnr][header_key(header)] = std::move(h);
}

}  // namespace record_layer_standins
