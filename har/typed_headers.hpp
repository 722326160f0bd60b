// The typed get and put routines of string, integer and real headers (getisc ... putcv), putcsha and wrhist.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_records.hpp"
#include "har/indexing_types.hpp"

// Non-owning view of `count` texts of `len` characters each, stored one after another, that a
// routine fills (the writable counterpart of TextArrayView); elements are counted from 1.
struct TextArraySpan {
  char* data = nullptr;
  std::size_t len = 0;
  std::int64_t count = 0;

  TextArraySpan() = default;
  TextArraySpan(char* d, std::size_t l, std::int64_t n) : data(d), len(l), count(n) {}
  template <std::size_t N>
  TextArraySpan(std::span<FixedText<N>> a)  // NOLINT: implicit, the usual way arrays are passed
      : data(a.empty() ? nullptr : a.front().data()), len(N), count(static_cast<std::int64_t>(a.size())) {
    static_assert(sizeof(FixedText<N>) == N, "FixedText must hold exactly its characters");
  }
  template <std::size_t N>
  TextArraySpan(FArray<FixedText<N>, 1>& a)  // NOLINT
      : TextArraySpan(std::span<FixedText<N>>(a.data(), static_cast<std::size_t>(a.size()))) {}

  // Element i (1-based), all its characters.
  std::span<char> operator()(std::int64_t i) const {
    return std::span<char>(data + static_cast<std::size_t>(i - 1) * len, len);
  }
  operator TextArrayView() const { return TextArrayView(data, len, count); }  // NOLINT
};

// Readers. Each finds the header in the index of the header array file open on the unit, returns its
// long name in lname (blank-padded or cut) and reads its values into the caller's array at the
// place given; elements outside the header's block are left as they were. A missing header stops
// with "E-HEADER NOT FOUND"; a header that does not fit the caller's array from the start
// position stops with an "E-" text naming the header and both sizes. Echo line unless EHA is "off"
// or the header name begins with XX.

// An integer header into the sub-matrix of array(rdim, cdim) from row rowst, column colst.
void getisc(std::int32_t unit,
            std::string_view header,
            std::span<std::int32_t> array,  // at least rdim * cdim
            std::int32_t rdim,
            std::int32_t cdim,
            std::int32_t rowst,
            std::int32_t colst,
            std::int32_t specnr,  // taken, not used: the header's sizes decide
            std::int32_t specnc,  // taken, not used
            std::span<char> lname,
            ErrorText& errmes);
// getisc from (1, 1).
void getimc(std::int32_t unit,
            std::string_view header,
            std::span<std::int32_t> array,
            std::int32_t rdim,
            std::int32_t cdim,
            std::int32_t specnr,
            std::int32_t specnc,
            std::span<char> lname,
            ErrorText& errmes);
// An integer header into array(dimarr) from position arrst, its values one after another; returns
// the header's first and second sizes (1 for a size it does not have).
void getivn(std::int32_t unit,
            std::string_view header,
            std::span<std::int32_t> array,  // at least dimarr
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t& nrread,
            std::int32_t& ncread,
            std::span<char> lname,
            ErrorText& errmes);
// The same for 4-byte reals.
void getrsc(std::int32_t unit,
            std::string_view header,
            std::span<float> array,
            std::int32_t rdim,
            std::int32_t cdim,
            std::int32_t rowst,
            std::int32_t colst,
            std::int32_t specnr,
            std::int32_t specnc,
            std::span<char> lname,
            ErrorText& errmes);
void getrmc(std::int32_t unit,
            std::string_view header,
            std::span<float> array,
            std::int32_t rdim,
            std::int32_t cdim,
            std::int32_t specnr,
            std::int32_t specnc,
            std::span<char> lname,
            ErrorText& errmes);
void getrvn(std::int32_t unit,
            std::string_view header,
            std::span<float> array,
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t& nrread,
            std::int32_t& ncread,
            std::span<char> lname,
            ErrorText& errmes);
// A string header into the strings array(arrst), array(arrst + 1), ... (their first characters,
// as many as the header's string length).
void getcvc(std::int32_t unit,
            std::string_view header,
            TextArraySpan array,  // at least dimarr strings
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t specns,  // taken, not used
            std::int32_t spchl,   // shown in the echo line only
            std::span<char> lname,
            ErrorText& errmes);
// getcvc without an echo line; returns the number of strings and their length.
void getcvn(std::int32_t unit,
            std::string_view header,
            TextArraySpan array,
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t& nsread,
            std::int32_t& chl,
            std::span<char> lname,
            ErrorText& errmes);

// Writers. Each registers the caller's array (no copy) as the header's data with its long name
// and has the engine write it; a block outside the caller's array stops with an "E-" text.

// The nrow x ncol sub-matrix of arr(rdim, cdim) from row rowst, column colst.
void putis(std::int32_t unitnr,
           std::string_view header,
           std::span<const std::int32_t> arr,  // at least rdim * cdim
           std::int32_t rdim,
           std::int32_t cdim,
           std::int32_t rowst,
           std::int32_t colst,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
void putim(std::int32_t unit,
           std::string_view header,
           std::span<const std::int32_t> arr,
           std::int32_t rdim,
           std::int32_t cdim,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
// nrow * ncol values of arr(dimarr) from position arrst, one after another, as an nrow x ncol header.
void putiv(std::int32_t unitnr,
           std::string_view header,
           std::span<const std::int32_t> arr,
           std::int32_t dimarr,
           std::int32_t arrst,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
void putrs(std::int32_t unitnr,
           std::string_view header,
           std::span<const float> arr,
           std::int32_t rdim,
           std::int32_t cdim,
           std::int32_t rowst,
           std::int32_t colst,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
void putrm(std::int32_t unit,
           std::string_view header,
           std::span<const float> arr,
           std::int32_t rdim,
           std::int32_t cdim,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
void putrv(std::int32_t unitnr,
           std::string_view header,
           std::span<const float> arr,
           std::int32_t dimarr,
           std::int32_t arrst,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
// nput strings of length chl (the first chl characters of arr(arrst), arr(arrst + 1), ...).
// Echoes only while kqbas1_variables::putcv_write_log_report is true (no housekeeping test).
void putcv(std::int32_t unitnr,
           std::string_view header,
           TextArrayView arr,  // at least dimarr strings
           std::int32_t dimarr,
           std::int32_t arrst,
           std::int32_t nput,
           std::int32_t chl,
           std::string_view lname,
           ErrorText& errmes);
// One long text as a string header of at most 10 pieces of maxlen characters.
void putcsha(std::string_view thisstring,
             std::int32_t thisunit,
             std::string_view header,
             std::string_view longname,
             std::int32_t maxlen,
             ErrorText& errmes);
// The history lines hist(1..nhist) (60 characters each) as header "XXHS", without an echo line.
void wrhist(std::int32_t unit, std::int32_t mmhist, TextArrayView hist, std::int32_t nhist, ErrorText& errmes);

namespace har_record_layer {

// The sizes joined by "x" without trailing sizes of 1 ("1" for none), as the messages show them.
std::string size_text(std::span<const std::int32_t> sizes);
// Stops (kind 15500) with "E-Header 'name' of size <sizes> does not fit " and where.
void stop_not_fitting(std::string_view routine,
                      std::string_view header,
                      std::span<const std::int32_t> sizes,
                      std::string_view where,
                      ErrorText& errmes);
// The missing-header report of the readers: a new line, then pre + name + post; then the stop
// "E-HEADER NOT FOUND" under routine.
void stop_header_missing(std::string_view routine,
                         std::string_view header,
                         std::string_view quote,
                         ErrorText& errmes);
// Registers the caller's array (a) with the iterator ix as the target of the header's "DATA",
// reads the values, then drops the array from the index again (the index keeps no view of memory
// it does not own) and releases the iterator.
void read_into(std::int32_t unit, std::string_view header, data_container_types::data_args& a,
               indexing_types::indexer_ptr& ix);
// EHA is "on" or "local".
bool echo_wanted();

}  // namespace har_record_layer
