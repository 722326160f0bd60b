// Stand-in for the size query of a real header, over the header array engine's file index.
#include "cmf/record_layer_standins.hpp"

#include <optional>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/har_files.hpp"
#include "har/header_records.hpp"

namespace {

// The sizes on file of the header's data, after checking that they are reals.
std::vector<std::int32_t> real_sizes(std::int32_t unit, std::string_view header, std::string_view caller,
                                     char& datatype, ErrorText& errmes) {
  // Looks the header up on the unit and hands its type letter back through datatype before testing
  // it, so the caller has the letter on the error path too.
  header_index_types::header_index_ptr hindex;
  const header_info_types::header_info_ptr h = har_files::subheader_on_file(unit, header, std::nullopt, hindex, caller);
  datatype = h->data_type;
  // Both real types, 'r' and 'd', pass; another type is reported on the terminal by header name
  // and then stopped as a user error.
  if (datatype != 'r' && datatype != 'd') {
    kq_output::kq_to_out('t', 0, " Header \"", header, "\" does not hold real numbers.");
    errmes = "E-Unexpected data type";
    termination::error_stop(caller, errmes.view(), termination::user_err_id);
  }
  // A header without recorded sizes gives an empty list, which hahmd7 turns into no dimensions and
  // a total of 1.
  return h->onfile_dim.value_or(std::vector<std::int32_t>{});
}

}  // namespace

void hahmd7(std::int32_t thisunit, std::string_view header, bool, bool, bool, char, char& founddatatp1,
            std::int32_t& numdim, std::array<std::int32_t, 15>& dimsz, std::int32_t& totalhere, ErrorText& errmes) {
  kq_callinfo::Frame frame("HAHMD7");
  const std::vector<std::int32_t> dims = real_sizes(thisunit, header, "HAHMD7", founddatatp1, errmes);
  // The caller is told 'r' even when the header on file is of type 'd'.
  founddatatp1 = 'r';
  // Unused dimensions hold 1, so a product over all fifteen sizes still equals the total. Sizes 3
  // and 4 give numdim 2, dimsz 3, 4, 1, 1 and so on, and totalhere 12.
  dimsz.fill(1);
  numdim = static_cast<std::int32_t>(std::min<std::size_t>(dims.size(), 15));
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < numdim; ++k) {
    dimsz[static_cast<std::size_t>(k)] = dims[static_cast<std::size_t>(k)];
    total *= dims[static_cast<std::size_t>(k)];
  }
  // The product is built in 64 bits and cut to the largest 32-bit integer, so a total just past
  // that limit is returned as 2147483647 and does not wrap to a negative number.
  totalhere = static_cast<std::int32_t>(std::min<std::int64_t>(total, 2147483647));
}

