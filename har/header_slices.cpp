// Header slices: finding the slice element from the header's set labels, then reading and copying the slice.
#include "har/header_slices.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "har/header_meta.hpp"
#include "har/indexing_types.hpp"
#include "har/typed_headers.hpp"
#include "har/walk.hpp"

// Finds one named element among the header's set labels, then copies the part of the data that
// belongs to it into the caller's array. The header's description is compiled first and drives the
// search, the size check and the shape. Only when the slice fits is the whole header read, in
// single precision, and the slice picked out by an indexer fixed at the element found. The
// description must be released on every way out.
void gtrslc(std::int32_t unit, std::string_view header, std::string_view element, std::int32_t& slicedim,
            bool knowslicedim, std::span<float> array, std::int32_t dimarr, std::string_view /*dname*/,
            std::int32_t arrst, std::span<std::int32_t> nels, std::int32_t maxdim, std::span<char> lname,
            bool /*report*/, bool& sliceok, bool& okbutnotroomtoread, std::span<char> mes, ErrorText& errmes) {
  sliceok = false;
  okbutnotroomtoread = false;
  assign_text(mes, "");
  const std::string_view name = trim_right(header);
  kq_header_interface::har_meta_type meta;
  kq_header_interface::compile_har_meta_data(unit, m_str::str(name), m_str::str("DATA"), meta);
  // Filled before the checks, so the caller gets the long name even when the slice is refused.
  assign_text(lname, meta.longname.view());
  // Sets the message and releases the description, so a return after compiling goes through here
  // or releases it itself.
  auto done = [&](std::string_view text) {
    assign_text(mes, text);
    kq_header_interface::destroy_meta(meta);
  };
  if ((meta.data_type != 'r' && meta.data_type != 'd') || !meta.setnames)
    return done(" Header must be numeric and contain full set and element labelling");
  std::vector<std::int32_t> dims;
  if (meta.dims)
    for (std::int64_t v : *meta.dims) dims.push_back(static_cast<std::int32_t>(v));
  const std::int32_t n = static_cast<std::int32_t>(dims.size());
  const std::vector<m_str::str>& sets = *meta.setnames;
  const std::vector<char>& status = *meta.argstatus;
  const std::vector<std::int32_t>& start = *meta.startinstel;
  // A dimension given outside the header's dimensions holds no element.
  const std::int32_t from = knowslicedim ? slicedim : 1, to = knowslicedim ? slicedim : n;
  const std::string_view wanted = trim_right(element);
  std::int32_t found_d = 0, found_l = 0;
  // Clamping to 1..n turns a given dimension of 0 or n + 1 into an empty loop, which ends as not
  // found.
  for (std::int32_t d = std::max(from, 1); d <= std::min(to, n); ++d) {
    const std::size_t u = static_cast<std::size_t>(d - 1);
    if (u >= sets.size() || u >= status.size()) break;
    if (status[u] == 'u')
      return done(cat_text(" All sets must have known elements but set ", sets[u].view(), " does not"));
    for (std::int32_t l = 1; l <= dims[u]; ++l) {
      // Names of all sets lie in one table. With start 5, element 3 is name 7, at index 6.
      const std::int64_t at = static_cast<std::int64_t>(start[u]) + l - 1;
      if (at < 1 || at > static_cast<std::int64_t>(meta.stel.size())) break;
      bool same = false;
      ErrorText e;
      icceq2(meta.stel[static_cast<std::size_t>(at - 1)].view(), wanted, same, e);
      if (!same) continue;
      // The search goes on after a match precisely to notice a second one, even in another
      // dimension.
      if (found_d != 0) return done(" Found two slice elements in header.");
      found_d = d;
      found_l = l;
      slicedim = d;
    }
  }
  if (found_d == 0) return done(cat_text(" Slice element not found in header \"", header, "\"."));

  std::vector<std::int32_t> shape = dims;
  shape[static_cast<std::size_t>(found_d - 1)] = 1;
  // The sizes are the file's: their products saturate.
  const std::int64_t slice = file_counts::product(std::span<const std::int32_t>(shape)),
                     total = file_counts::product(std::span<const std::int32_t>(dims));
  if (dimarr > static_cast<std::int64_t>(array.size())) {
    kq_header_interface::destroy_meta(meta);
    errmes = "E-DIMARR larger than the array";
    return termination::error_stop("GTRSLC", errmes.view(), termination::prog_err_id);
  }
  // Checked before any reading. A slice of 6 values from place 5 ends at 10, so dimarr must be at
  // least 10.
  if (arrst < 1 || dimarr < arrst + slice - 1) {
    okbutnotroomtoread = true;
    return done("");
  }
  // The whole header in single precision, then the slice out of it.
  std::vector<float> work(static_cast<std::size_t>(total));
  {
    const std::vector<std::int32_t> ones(dims.size(), 1);
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, dims, ones, dims);
    data_container_types::data_args a;
    a.rdat = har_walk::flat_view(work.data(), total);
    har_record_layer::read_into(unit, name, a, ix);
  }
  // For dims 3 x 4 x 2 and element 3 of dimension 2, the indexer starts at (1, 3, 1) with shape 3
  // x 1 x 2 and covers places 7 to 9 and 19 to 21.
  std::vector<std::int32_t> at(dims.size(), 1);
  at[static_cast<std::size_t>(found_d - 1)] = found_l;
  indexing_types::indexer_ptr ix;
  indexing_types::indexer_init(ix, dims, at, shape);
  // Both next and p count from 1, hence the - 1 in each subscript.
  std::int64_t next = arrst;
  har_walk::runs(*ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) array[static_cast<std::size_t>(next++ - 1)] = work[static_cast<std::size_t>(p - 1 + j)];
    return true;
  });
  indexing_types::indexer_release(ix);
  sliceok = true;
  // Bounded by the span as well as by maxdim, and a negative maxdim gives 0.
  const std::size_t m = std::min<std::size_t>(nels.size(), static_cast<std::size_t>(std::max(maxdim, 0)));
  std::fill(nels.begin(), nels.begin() + static_cast<std::ptrdiff_t>(m), 1);
  for (std::size_t k = 0; k < shape.size() && k < m; ++k) nels[k] = shape[k];
  done("");
}
