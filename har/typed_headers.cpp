// The typed get and put routines of string, integer and real headers, through the header array engine.
#include "har/typed_headers.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/header_meta.hpp"
#include "har/header_register.hpp"
#include "har/header_writer.hpp"
#include "har/indexing_types.hpp"
#include "har/walk.hpp"

namespace har_record_layer {

// Reads and writes string, integer and real headers by describing the caller's array to a shared
// header engine. Each public routine passes its own form of arguments to a common reader or
// writer, which tests that the block fits, builds an indexer over the array and lets the engine
// move the data. Readers take the sizes from the file before any data is moved; writers register
// the data, then its long name, and only then write. The indexer is released after each transfer.
// An optional echo reports what was read or written.
std::string size_text(std::span<const std::int32_t> sizes) {
  // Trailing sizes of 1 are dropped but at least one size is kept: 5,1,1 gives "5", 1,1 gives "1",
  // and 3,1,4 stays "3x1x4".
  std::size_t n = sizes.size();
  while (n > 1 && sizes[n - 1] == 1) --n;
  // A header without sizes holds a single value, which dim_or_1 also assumes.
  if (n == 0) return "1";
  std::string out;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) out += "x";
    out += std::to_string(sizes[k]);
  }
  return out;
}

// This is a user error, not a program error: the size comes from the file and need not match what
// the program has room for. The caller must return after it, since nothing has been read.
void stop_not_fitting(std::string_view routine, std::string_view header, std::span<const std::int32_t> sizes,
                      std::string_view where, ErrorText& errmes) {
  const std::string text =
      cat_text("E-Header '", trim_right(header), "' of size ", size_text(sizes), " does not fit ", where);
  errmes = text;
  termination::error_stop(routine, text, termination::user_err_id);
}

// The header name goes to the terminal, while errmes carries a fixed text that is the same for
// every header.
void stop_header_missing(std::string_view routine, std::string_view header, std::string_view quote, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n There is no header ", quote, trim_right(header), quote, " on the file.");
  errmes = "E-HEADER NOT FOUND";
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

// The common last step of the readers. The caller has set the data target in a and built ix, and
// both must already be tested against the header's sizes, because no test of the fit follows here.
// The indexer is used up: the caller must not use ix afterwards.
void read_into(std::int32_t unit, std::string_view header, data_container_types::data_args& a,
               indexing_types::indexer_ptr& ix) {
  a.index = ix;
  create_header_methods::register_header_data_obj(unit, header, std::nullopt, a);
  read_header_methods::read_header_data(unit, header);
  header_index_types::header_index_ptr h;
  // The registered header is looked up again after the read, to take the caller's array out of it.
  header_info_types::header_info_ptr hi = har_files::subheader_on_file(unit, header, std::nullopt, h, "read_header_data");
  if (hi) {
    // in_data describes memory that belongs to the caller and may be gone after the return, so it
    // is destroyed and replaced by an empty container.
    data_container_types::data_container_destroy(hi->in_data);
    hi->in_data = data_container_types::data_container{};
  }
  indexing_types::indexer_release(ix);
  // The copy of the handle in a goes too, so that a does not keep an indexer that has been
  // released.
  a.index.reset();
}

// The setting is asked for at each call, so a change during the run takes effect at once. Values
// other than "on" and "local" mean no echo.
bool echo_wanted() {
  FixedText<5> eha;
  ErrorText e;
  kqeha(eha, e);
  return eha == "on" || eha == "local";
}

}  // namespace har_record_layer

namespace {

using har_record_layer::echo_wanted;
using har_record_layer::read_into;
using har_record_layer::stop_not_fitting;

constexpr std::string_view kDq = "\"";
constexpr std::string_view kAp = "'";

// Headers whose names begin with XX (either case) are housekeeping headers, never echoed.
bool housekeeping(std::string_view header) {
  if (header.size() < 2) return false;
  bool same = false;
  ErrorText e;
  iccheq(header.substr(0, 2), "XX", same, e);
  return same;
}

// k counts from 0, and a size the header does not have counts as 1: a header of 7 values with one
// size has 7 rows and 1 column.
std::int32_t dim_or_1(const std::vector<std::int32_t>& dims, std::size_t k) { return k < dims.size() ? dims[k] : 1; }

// The number of values of the sizes on file, saturating; a negative size gives a number no array holds.
std::int64_t product(std::span<const std::int32_t> v) {
  const std::int64_t p = file_counts::product(v);
  // Half the largest number still fails every fit test, and leaves room for the callers to add a
  // start position without overflow.
  return p < 0 ? std::numeric_limits<std::int64_t>::max() / 2 : p;
}

// The header's long name into lname and its sizes (for strings: the sizes that count strings).
std::vector<std::int32_t> header_sizes(std::int32_t unit, std::string_view header, std::span<char> lname,
                                       std::int32_t* c_len = nullptr) {
  // If no sizes come back the result is empty, which the callers take as a single value. c_len may
  // be null and is passed just by the string reader.
  std::optional<std::vector<std::int32_t>> dims;
  kq_header_interface::get_header_info(unit, header, std::nullopt, &lname, &dims, c_len, nullptr, nullptr, nullptr);
  return dims.value_or(std::vector<std::int32_t>{});
}

template <typename T>
void set_target(data_container_types::data_args& a, T* data, std::int64_t n) {
  // The element type picks the member of a at compile time: float goes to rdat, the integer type
  // to idat. n is the size of the whole array, not of the block.
  if constexpr (std::is_same_v<T, float>) a.rdat = har_walk::flat_view(data, n);
  else a.idat = har_walk::flat_view(data, n);
}

// Every numeric reader: the matrix forms (vector false) place the header's rows and columns from
// (rowst, colst) of array(rdim, cdim); the vector forms place its values one after another from
// position rowst of array(rdim).
template <typename T>
void get_numeric(std::string_view routine, std::int32_t unit, std::string_view header, std::span<T> array,
                 std::int32_t rdim, std::int32_t cdim, std::int32_t rowst, std::int32_t colst, bool vector,
                 std::span<char> lname, ErrorText& errmes, std::int32_t* nrread = nullptr,
                 std::int32_t* ncread = nullptr) {
  kq_callinfo::Frame frame(routine);
  // The test comes before the sizes are asked for, so a missing header ends here with lname,
  // nrread and ncread untouched.
  if (!har_files::file_has_header(unit, header)) return har_record_layer::stop_header_missing(routine, header, kAp, errmes);
  const std::vector<std::int32_t> dims = header_sizes(unit, header, lname);
  const std::int32_t rows = dim_or_1(dims, 0), cols = dim_or_1(dims, 1);
  // The product is formed in 8 bytes because two valid 4-byte sizes can go beyond 4 bytes. In the
  // vector form cdim plays no part.
  const std::int64_t declared = static_cast<std::int64_t>(rdim) * (vector ? 1 : cdim);
  // This compares what the caller declares with the memory it really passed, so it is a program
  // error; the tests below compare the header with the declared sizes.
  if (declared > static_cast<std::int64_t>(array.size()) || rdim < 0 || cdim < 0) {
    errmes = "E-Array smaller than the sizes given for it";
    return termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  }
  indexing_types::indexer_ptr ix;
  if (vector) {
    const std::int64_t n = product(dims);
    // With rdim 10 and rowst 4, a header of 7 values just fits, since 3 + 7 = 10, and one of 8 is
    // refused.
    if (rowst < 1 || rowst - 1 + n > rdim)
      return stop_not_fitting(routine, header, dims,
                              cat_text("the vector of ", std::to_string(rdim), " from position ", std::to_string(rowst)),
                              errmes);
    // The indexer needs at least one size, so a header without sizes is given the shape 1.
    std::vector<std::int32_t> shape = dims.empty() ? std::vector<std::int32_t>{1} : dims;
    const std::vector<std::int32_t> ones(shape.size(), 1);
    // Shape and block are the same, so the values lie next to each other, and rowst alone says
    // where the first one goes. A 2x3 header read from position 5 fills positions 5 to 10.
    indexing_types::indexer_init(ix, shape, ones, shape, {}, rowst);
  } else {
    // A matrix has room for two sizes only. A header of 4x3x1 is accepted because the rest
    // multiplies to 1, and one of 4x3x2 is refused.
    const std::int64_t further = dims.size() > 2 ? product(std::span<const std::int32_t>(dims).subspan(2)) : 1;
    // Sums are formed in 8 bytes, so a large start cannot wrap round and pass. In a 10x5 array
    // from row 8, a header of 3 rows fits, since 7 + 3 = 10, and 4 rows do not.
    if (rowst < 1 || colst < 1 || rowst - 1 + std::int64_t{rows} > rdim || colst - 1 + std::int64_t{cols} > cdim ||
        further != 1)
      return stop_not_fitting(routine, header, dims,
                              cat_text("the ", std::to_string(rdim), "x", std::to_string(cdim), " matrix from row ",
                                       std::to_string(rowst), ", column ", std::to_string(colst)),
                              errmes);
    const std::vector<std::int32_t> shape{rdim, cdim}, start{rowst, colst}, block{rows, cols};
    // Here the shape is the whole array and the block only a part of it, so cells outside the
    // block are stepped over and keep their values.
    indexing_types::indexer_init(ix, shape, start, block);
  }
  data_container_types::data_args a;
  set_target(a, array.data(), declared);
  read_into(unit, header, a, ix);
  // Set only after the read, so a call that stopped earlier leaves both outputs alone. They are
  // the header's first two sizes, also in the vector form.
  if (nrread) *nrread = rows;
  if (ncread) *ncread = cols;
  // The name is tested first, so the echo setting is not asked for when a housekeeping header is
  // read.
  if (!housekeeping(header) && echo_wanted())
    kq_output::kq_to_out('t', 0, std::is_same_v<T, float> ? "  (Real matrix with " : "  (Integer matrix with ",
                         decimal_text(rows), " rows and ", decimal_text(cols), " columns read. Header ", kAp,
                         trim_right(header), kAp, ")");
}

// Both string readers.
void get_strings(std::string_view routine, std::int32_t unit, std::string_view header, TextArraySpan array,
                 std::int32_t dimarr, std::int32_t arrst, std::span<char> lname, ErrorText& errmes,
                 std::int32_t& nstrings, std::int32_t& clen) {
  kq_callinfo::Frame frame(routine);
  if (!har_files::file_has_header(unit, header)) return har_record_layer::stop_header_missing(routine, header, kAp, errmes);
  // Cleared first, so that the caller does not see an old length if none is reported.
  clen = 0;
  const std::vector<std::int32_t> dims = header_sizes(unit, header, lname, &clen);
  const std::int64_t n = product(dims);
  nstrings = static_cast<std::int32_t>(n);
  // array.count is the number of strings really passed and dimarr the number declared; the
  // declared one may be smaller but not larger.
  if (dimarr < 0 || dimarr > array.count) {
    errmes = "E-Array smaller than the sizes given for it";
    return termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  }
  const std::int32_t elen = static_cast<std::int32_t>(array.len);
  // Both directions must fit: the strings by number and each one by length. From string 3 in an
  // array of 5, a header of 3 strings fits, since 2 + 3 = 5.
  if (arrst < 1 || arrst - 1 + n > dimarr || clen > elen)
    return stop_not_fitting(routine, header, dims,
                            cat_text("the ", std::to_string(dimarr), " strings of length ", std::to_string(elen),
                                     " from string ", std::to_string(arrst), " (its strings have length ",
                                     std::to_string(clen), ")"),
                            errmes);
  // The strings as a character array (position in a string, the header's dimensions), from the
  // first character of string arrst: the header's strings land one after another.
  std::vector<std::int32_t> shape{elen}, block{clen};
  // Shape and block differ only in the first size. Strings of length 8 read into entries of 12
  // fill the first 8 characters of each, and the next string still starts 12 further on.
  shape.insert(shape.end(), dims.begin(), dims.end());
  block.insert(block.end(), dims.begin(), dims.end());
  // A header without sizes is one string, so a count of 1 is added to both lists to keep them
  // alike.
  if (dims.empty()) {
    shape.push_back(1);
    block.push_back(1);
  }
  const std::vector<std::int32_t> ones(shape.size(), 1);
  indexing_types::indexer_ptr ix;
  // The offset counts characters from 1. For arrst 3 and entries of 12 it is 2 * 12 + 1 = 25, the
  // first character of the third string.
  indexing_types::indexer_init(ix, shape, ones, block, {}, (arrst - 1) * elen + 1);
  data_container_types::data_args a;
  a.cdat = har_walk::flat_view(array.data, static_cast<std::int64_t>(dimarr) * elen);
  read_into(unit, header, a, ix);
}

// Every numeric writer: the nrow x ncol block of arr(rdim, cdim) from (rowst, colst), or (vector)
// nrow * ncol values from position rowst of arr(rdim).
template <typename T>
void put_numeric(std::string_view routine, std::int32_t unit, std::string_view header, std::span<const T> arr,
                 std::int32_t rdim, std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow,
                 std::int32_t ncol, bool vector, std::string_view lname, ErrorText& errmes) {
  const std::int64_t declared = static_cast<std::int64_t>(rdim) * (vector ? 1 : cdim);
  const std::int64_t n = static_cast<std::int64_t>(nrow) * ncol;
  // In the vector form nrow * ncol values must fit after rowst: a 2x3 block from position 5 ends
  // at 10, so rdim must be at least 10. In the matrix form rows and columns are tested on their
  // own.
  const bool inside = vector ? rowst >= 1 && rowst - 1 + n <= rdim
                             : rowst >= 1 && colst >= 1 && rowst - 1 + std::int64_t{nrow} <= rdim &&
                                   colst - 1 + std::int64_t{ncol} <= cdim;
  // Negative sizes are refused in any case, but the position counts only for a block with values:
  // an empty block may be written whatever rowst and colst are.
  if (nrow < 0 || ncol < 0 || rdim < 0 || cdim < 0 || declared > static_cast<std::int64_t>(arr.size()) ||
      (n > 0 && !inside)) {
    errmes = cat_text("E-Block ", std::to_string(nrow), "x", std::to_string(ncol), " of header '", trim_right(header),
                      "' lies outside the array");
    return termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  }
  indexing_types::indexer_ptr ix;
  const std::vector<std::int32_t> block{nrow, ncol};
  // The block is its own shape here, so the values are taken one after another from rowst, and the
  // header still gets the sizes nrow and ncol.
  if (vector) {
    const std::vector<std::int32_t> ones{1, 1};
    indexing_types::indexer_init(ix, block, ones, block, {}, rowst);
  } else {
    const std::vector<std::int32_t> shape{rdim, cdim}, start{rowst, colst};
    indexing_types::indexer_init(ix, shape, start, block);
  }
  data_container_types::data_args a;
  a.index = ix;
  // The engine only reads a source array; its views are not const.
  set_target(a, const_cast<T*>(arr.data()), declared);
  // The data is registered under the name "DATA", and add_header_friend below must use the same
  // name to tie the long name to it.
  create_header_methods::set_header_data_obj(unit, header, std::is_same_v<T, float> ? 'r' : 'i', "DATA", a);
  // Carried from the long name call into add_header_friend, so those two calls must stay in this
  // order and before the write.
  m_str::str subhead;
  create_header_methods::set_header_lname_via_hname(unit, header, lname, subhead);
  create_header_methods::add_header_friend(unit, header, m_str::str("DATA"), subhead);
  har_data_write::write_header_to_file(unit, header);
  // The indexer must live until the header has been written, because the engine reaches the array
  // through it.
  indexing_types::indexer_release(ix);
  if (housekeeping(header) || !echo_wanted()) return;
  if constexpr (std::is_same_v<T, float>)
    kq_output::kq_to_out('t', 0, "  Real matrix with ", decimal_text(nrow), " rows and ", decimal_text(ncol),
                         " columns written. Header ", kAp, trim_right(header), kAp);
  else
    kq_output::kq_to_out('t', 0, "  Integer matrix with ", decimal_text(nrow), " rows and ", decimal_text(ncol),
                         " columns written. Header ", kDq, trim_right(header), kDq);
}

}  // namespace

void getisc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t rowst, std::int32_t colst, std::int32_t, std::int32_t, std::span<char> lname, ErrorText& errmes) {
  // The two unnamed arguments are not used: the sizes come from the header on file.
  get_numeric("GETISC", unit, header, array, rdim, cdim, rowst, colst, false, lname, errmes);
}
void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t, std::int32_t, std::span<char> lname, ErrorText& errmes) {
  // This frame lies around the one get_numeric opens, and a stop names GETISC, the routine that
  // does the work.
  kq_callinfo::Frame frame("GETIMC");
  get_numeric("GETISC", unit, header, array, rdim, cdim, 1, 1, false, lname, errmes);
}
void getivn(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, std::span<char> lname, ErrorText& errmes) {
  // A vector is passed as one column, and the flag true makes the values run on from arrst
  // whatever sizes the header has.
  get_numeric("GETIVN", unit, header, array, dimarr, 1, arrst, 1, true, lname, errmes, &nrread, &ncread);
}
void getrsc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t rowst, std::int32_t colst, std::int32_t, std::int32_t, std::span<char> lname, ErrorText& errmes) {
  get_numeric("GETRSC", unit, header, array, rdim, cdim, rowst, colst, false, lname, errmes);
}
void getrmc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t, std::int32_t, std::span<char> lname, ErrorText& errmes) {
  kq_callinfo::Frame frame("GETRMC");
  // The same arrangement as in getimc: the block starts at row 1, column 1, and a stop names
  // GETRSC.
  get_numeric("GETRSC", unit, header, array, rdim, cdim, 1, 1, false, lname, errmes);
}
void getrvn(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t dimarr, std::int32_t arrst,
            std::int32_t& nrread, std::int32_t& ncread, std::span<char> lname, ErrorText& errmes) {
  get_numeric("GETRVN", unit, header, array, dimarr, 1, arrst, 1, true, lname, errmes, &nrread, &ncread);
}

void getcvc(std::int32_t unit, std::string_view header, TextArraySpan array, std::int32_t dimarr, std::int32_t arrst,
            std::int32_t, std::int32_t spchl, std::span<char> lname, ErrorText& errmes) {
  // The caller of this form does not get the count and length, so they are held here; getcvn hands
  // both back.
  std::int32_t n = 0, clen = 0;
  get_strings("GETCVC", unit, header, array, dimarr, arrst, lname, errmes, n, clen);
  if (!housekeeping(header) && echo_wanted())
    kq_output::kq_to_out('t', 0, "  (", decimal_text(n), " character strings, each of length ", decimal_text(spchl),
                         " read. Header ", kDq, trim_right(header), kDq, ")");
}
void getcvn(std::int32_t unit, std::string_view header, TextArraySpan array, std::int32_t dimarr, std::int32_t arrst,
            std::int32_t& nsread, std::int32_t& chl, std::span<char> lname, ErrorText& errmes) {
  // No echo in this form, unlike getcvc.
  get_strings("GETCVN", unit, header, array, dimarr, arrst, lname, errmes, nsread, chl);
}

void putis(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, ErrorText& errmes) {
  put_numeric("PUTIS", unitnr, header, arr, rdim, cdim, rowst, colst, nrow, ncol, false, lname, errmes);
}
void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, ErrorText& errmes) {
  put_numeric("PUTIM", unit, header, arr, rdim, cdim, 1, 1, nrow, ncol, false, lname, errmes);
}
void putiv(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, ErrorText& errmes) {
  // The column count of the array is 1, while nrow and ncol describe the header. The array must
  // hold nrow * ncol values from arrst.
  put_numeric("PUTIV", unitnr, header, arr, dimarr, 1, arrst, 1, nrow, ncol, true, lname, errmes);
}
void putrs(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t rdim, std::int32_t cdim,
           std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol, std::string_view lname,
           ErrorText& errmes) {
  put_numeric("PUTRS", unitnr, header, arr, rdim, cdim, rowst, colst, nrow, ncol, false, lname, errmes);
}
void putrm(std::int32_t unit, std::string_view header, std::span<const float> arr, std::int32_t rdim, std::int32_t cdim,
           std::int32_t nrow, std::int32_t ncol, std::string_view lname, ErrorText& errmes) {
  put_numeric("PUTRM", unit, header, arr, rdim, cdim, 1, 1, nrow, ncol, false, lname, errmes);
}
void putrv(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, ErrorText& errmes) {
  put_numeric("PUTRV", unitnr, header, arr, dimarr, 1, arrst, 1, nrow, ncol, true, lname, errmes);
}

void putcv(std::int32_t unitnr, std::string_view header, TextArrayView arr, std::int32_t dimarr, std::int32_t arrst,
           std::int32_t nput, std::int32_t chl, std::string_view lname, ErrorText& errmes) {
  const std::int32_t elen = static_cast<std::int32_t>(arr.len);
  // The length is tested only when there are strings, so a header of none can be written with any
  // chl.
  if (nput > 0 && (chl < 1 || chl > elen)) {
    // The caller's buffer is the stop text; a run never ends as a success after this stop.
    if (!is_error(errmes))
      errmes = cat_text("E-String length ", std::to_string(chl), " outside 1 to ", std::to_string(elen));
    return termination::error_stop("PUTCV", errmes.view(), termination::user_err_id);
  }
  // dimarr is tested against the strings really passed, then the last string against dimarr: from
  // string 4 with 3 strings the last is 6. For nput 0 arrst is not looked at.
  if (nput < 0 || dimarr < 0 || dimarr > arr.count || (nput > 0 && (arrst < 1 || arrst - 1 + std::int64_t{nput} > dimarr))) {
    errmes = cat_text("E-Strings ", std::to_string(arrst), " to ", std::to_string(arrst + nput - 1), " of header '",
                      trim_right(header), "' lie outside the array");
    return termination::error_stop("PUTCV", errmes.view(), termination::prog_err_id);
  }
  // Without strings the length was not tested above, so a negative one is raised to 0 before it
  // becomes a size.
  const std::int32_t len = nput > 0 ? chl : std::max(chl, 0);
  // The character array has the position in the string first and the string number second. dimarr
  // and arrst are raised to 1 so that an empty write still describes a valid array; nput 0 in the
  // block keeps it empty.
  const std::vector<std::int32_t> shape{elen, std::max(dimarr, 1)}, start{1, std::max(arrst, 1)}, block{len, nput};
  indexing_types::indexer_ptr ix;
  indexing_types::indexer_init(ix, shape, start, block);
  data_container_types::data_args a;
  a.index = ix;
  // The engine only reads a source array; its views are not const.
  a.cdat = har_walk::flat_view(const_cast<char*>(arr.data), static_cast<std::int64_t>(dimarr) * elen);
  // From here on the order is that of put_numeric: data, long name, friend, write, release.
  create_header_methods::set_header_data_obj(unitnr, header, 'c', "DATA", a);
  m_str::str subhead;
  create_header_methods::set_header_lname_via_hname(unitnr, header, lname, subhead);
  create_header_methods::add_header_friend(unitnr, header, m_str::str("DATA"), subhead);
  har_data_write::write_header_to_file(unitnr, header);
  indexing_types::indexer_release(ix);
  // No housekeeping test is made here as in the numeric writers; the global flag lets a caller
  // such as wrhist silence the echo.
  if (kqbas1_variables::putcv_write_log_report && echo_wanted())
    kq_output::kq_to_out('t', 0, decimal_text(nput), " character strings, each of length ", decimal_text(chl),
                         " written. Header ", kDq, trim_right(header), kDq, ".");
}

void putcsha(std::string_view thisstring, std::int32_t thisunit, std::string_view header, std::string_view longname,
             std::int32_t maxlen, ErrorText& errmes) {
  kq_callinfo::Frame frame("PUTCSHA");
  constexpr std::int32_t kPieces = 10, kLen = 1024;
  std::int64_t l = static_cast<std::int64_t>(len_trim(thisstring));
  std::int64_t npieces = 1;
  // An empty or blank string counts as one character, so that one piece is still written.
  if (l <= 1) {
    l = 1;
  } else if (maxlen >= 1) {
    // Rounded up: 25 characters in pieces of 10 give 24 / 10 + 1 = 3, and exactly 20 give 19 / 10
    // + 1 = 2.
    npieces = (l - 1) / maxlen + 1;
  }
  if (npieces > kPieces) {
    errmes = "E-LocalMaxNumStrings is too small";
    return termination::error_stop("PUTCSHA", errmes.view(), termination::prog_err_id);
  }
  // A piece longer than a table entry could not be stored whole. This is possible only when both
  // the text and maxlen are above 1024.
  if (l > kLen && maxlen > kLen) {
    errmes = "E-LocalMaxLen is too small";
    return termination::error_stop("PUTCSHA", errmes.view(), termination::prog_err_id);
  }
  std::vector<FixedText<kLen>> table(kPieces);
  // The extra blank gives the empty string the one character that l = 1 promises, so the first
  // piece can be cut.
  const std::string padded = std::string(thisstring) + std::string(1, ' ');
  // With maxlen below 1 the loop is skipped, and putcv then refuses the length.
  for (std::int64_t k = 1; k <= npieces && maxlen >= 1; ++k) {
    // Positions count from 0 and the end is not included. For 25 characters by 10, the third piece
    // runs from 20 to 25 and is 5 long.
    const std::int64_t from = (k - 1) * maxlen, to = std::min<std::int64_t>(l, k * maxlen);
    if (from < to) table[static_cast<std::size_t>(k - 1)] = padded.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  // The whole table is passed as the array, but only the first npieces entries are written, each
  // maxlen characters long.
  putcv(thisunit, header, std::span<const FixedText<kLen>>(table), kPieces, 1, static_cast<std::int32_t>(npieces), maxlen,
        longname, errmes);
}

void wrhist(std::int32_t unit, std::int32_t mmhist, TextArrayView hist, std::int32_t nhist, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRHIST");
  // History records have a fixed length of 60, the same number that is given to putcv as the
  // string length below.
  if (hist.len != 60) {
    errmes = "E-UNEXPECTED LENGTH OF HISTORY RECORDS";
    return termination::error_stop("WRHIST", errmes.view(), termination::user_err_id);
  }
  // putcv would echo this header too, so the flag is turned off around the call. It is global, so
  // the line after the call must be reached for later writes to be echoed.
  kqbas1_variables::putcv_write_log_report = false;
  // putcv tests that nhist is not beyond mmhist, so there is no test of the count here.
  putcv(unit, "XXHS", hist, mmhist, 1, nhist, 60, "HISTORY OF THIS HEADER ARRAY FILE", errmes);
  kqbas1_variables::putcv_write_log_report = true;
}
