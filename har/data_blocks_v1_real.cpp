// Version-1 real data: the cutting plan, one writer and one reader template over the memory type.
#include "har/data_blocks_v1_real.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "base/output/termination.hpp"
#include "har/block_failure.hpp"
#include "base/run/machine_facts.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace har_data_write_methods {

// Stores arrays as 4-byte reals in version-1 blocks and loads them back into real, double or
// integer arrays. The full form is an extents record followed by pairs of records, the bounds of a
// box of elements and then its values; compute_appropriate_slice plans these boxes before anything
// is written. The sparse form is a heading record followed by records of positions and values.
// Entry points pass a pair of letters to write_member or read_member, which choose the form.
// Records carry a countdown, so the planned number of records must match what the walk produces.
void compute_appropriate_slice(std::int32_t acdim, std::span<const std::int64_t> numtousearray, std::int64_t maxwrt,
                               FArray<std::int32_t, 2>& st_end_pos, FArray<std::int32_t, 1>& nwrites, std::int32_t& nrec) {
  const std::size_t n = static_cast<std::size_t>(std::max(acdim, 1));
  std::vector<std::int64_t> ext(n, 1), cum(n), inc(n);
  // Without dimensions the data is treated as one dimension whose extent is the first number
  // given.
  for (std::size_t d = 0; d < n; ++d) ext[d] = acdim <= 0 ? (d == 0 ? numtousearray[0] : 1) : numtousearray[d];
  for (std::size_t d = 0; d < n; ++d) {
    // inc is the distance between neighbours along a dimension, cum the size of the block up to
    // and including it. Extents 3, 5, 2 give inc 1, 3, 15 and cum 3, 15, 30.
    inc[d] = d == 0 ? 1 : cum[d - 1];
    cum[d] = inc[d] * ext[d];
  }
  // k: the first dimension whose leading block reaches maxwrt; q whole runs of it per write.
  std::size_t k = n - 1;
  // Only dimension k is cut: those below are taken whole and those above one index at a time. That
  // makes each write a box that a start and an end per dimension can describe. If no block reaches
  // maxwrt, k stays the last dimension.
  for (std::size_t d = 0; d < n; ++d)
    if (cum[d] >= maxwrt) {
      k = d;
      break;
    }
  // For extents 3, 5, 2 and maxwrt 7, k is the second dimension: q = 7 / 3 = 2 columns per write,
  // ncyc = 3 writes to cover the 5 columns, r = 2 repeats, so nrec = 6 with counts 6, 6, 3, 6, 6,
  // 3.
  const std::int64_t q = std::max<std::int64_t>(1, maxwrt / inc[k]);
  const std::int64_t ncyc = (ext[k] + q - 1) / q;
  std::int64_t r = 1;
  for (std::size_t d = k + 1; d < n; ++d) r *= ext[d];
  // A cut in the last dimension is made once, and an extent of zero above k must not bring the
  // number of repeats down to nothing.
  if (k + 1 >= n || r <= 0) r = 1;
  nrec = static_cast<std::int32_t>(ncyc * r);
  // At least one slot is allocated even when there are no writes.
  nwrites.allocate(std::max(nrec, 1));
  st_end_pos.allocate(14, nrec);
  std::int64_t first = 0;
  for (std::int32_t w = 1; w <= nrec; ++w) {
    const std::int64_t c = (w - 1) % ncyc;
    // The last write of a cycle takes what is left of dimension k, 5 - 2 * 2 = 1 column in the
    // example. A cycle never runs on into the next index above k, which would break the box.
    const std::int64_t count = (c + 1 < ncyc ? q : ext[k] - (ncyc - 1) * q) * inc[k];
    nwrites(w) = static_cast<std::int32_t>(count);
    const std::int64_t last = first + count - 1;
    // Bounds are always given for seven dimensions; those past acdim stay at 1 to 1.
    for (std::int32_t d = 1; d <= 7; ++d) {
      std::int32_t start = 1, end = 1;
      if (acdim >= 1 && d <= acdim) {
        const std::size_t u = static_cast<std::size_t>(d - 1);
        // Turns a 0-based offset into a 1-based subscript. In the example the second write covers
        // offsets 6 to 11: 1 to 3 in the first dimension, 3 to 4 in the second and 1 to 1 in the
        // third.
        start = static_cast<std::int32_t>((first % cum[u]) / inc[u] + 1);
        end = static_cast<std::int32_t>((last % cum[u]) / inc[u] + 1);
      }
      st_end_pos(2 * d - 1, w) = start;
      st_end_pos(2 * d, w) = end;
    }
    first = last + 1;
  }
}

}  // namespace har_data_write_methods

namespace har_blocks {

// Unlike nint, which clamps, this gives the smallest 4-byte integer for NaN and for values beyond
// either end. The test comes first because such values cannot be cast to the integer type
// meaningfully.
std::int32_t nint_v1(float v) {
  if (std::isnan(v) || v >= 2147483648.0f || v < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::lround(v));
}

namespace {

namespace msg = read_write_error_handler;

// Names shown by the checks of one member of the family.
struct V1Names {
  // base labels the opening records of a full block and its end check on reading; full and sparse
  // label the work of the two forms.
  std::string base, full, sparse;
};
V1Names writer_names(std::string_view pair) {
  const std::string b = "write_header_" + std::string(pair) + "_v1";
  return {b, b + "_full", b + "_sparse"};
}
// The version suffix comes last here but before the form in writer_names: r_r gives
// read_header_r_r_full_v1 against write_header_r_r_v1_full.
V1Names reader_names(std::string_view pair) {
  const std::string p(pair);
  return {"read_Header_" + p + "_v1", "read_header_" + p + "_full_v1", "read_header_" + p + "_sparse_v1"};
}

template <typename M>
inline M from_file(float v) {
  if constexpr (std::is_same_v<M, std::int32_t>)
    return nint_v1(v);
  else
    return static_cast<M>(v);
}

// The end checks of a writer: the values written, then the records-left countdown.
void end_checks(std::string_view caller, std::int64_t written, std::int64_t expected, std::int64_t left) {
  if (written != expected)
    termination::error_stop(caller, "Total output /= WriteSize", termination::prog_err_id);
  else if (left != 0)
    termination::error_stop(caller, "Nrec /= 0 at end of write", termination::prog_err_id);
}

template <typename M>
void write_full(har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix, const V1Names& nm) {
  const std::int64_t mmreclr = machine_facts::kqbnf1("mmrlr");
  // Unused dimensions count as 1, which leaves the product unchanged and lets the extents record
  // always name seven dimensions.
  std::vector<std::int64_t> ext(7, 1);
  for (std::int32_t d = 1; d <= std::min(ix.ndim, 7); ++d) ext[static_cast<std::size_t>(d - 1)] = ix.level(d).dim_size;
  std::int64_t writesize = 1;
  for (std::int64_t e : ext) writesize *= e;
  V1Record rec;
  // With seven extents the record's length is 12 + 28 = 40, the relation the reader checks as 12 +
  // 4 * ndim.
  auto extents = [&](std::int32_t left) {
    rec.start().put<std::int32_t>(left).put<std::int32_t>(7);
    for (std::int64_t e : ext) rec.put(static_cast<std::int32_t>(e));
    rec.write(s, nm.base, 1);
  };
  // An empty block is still three records, counted down 3, 2, 1: the extents, bounds from 1 to
  // each extent, and a value record that holds no values.
  if (writesize == 0) {
    extents(3);
    rec.start().put<std::int32_t>(2);
    for (std::int64_t e : ext) rec.put<std::int32_t>(1).put(static_cast<std::int32_t>(e));
    rec.write(s, nm.base, 2);
    rec.start().put<std::int32_t>(1).write(s, nm.base, 3);
    return;
  }
  const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min(writesize, mmreclr - 4));
  FArray<std::int32_t, 2> st_end;
  FArray<std::int32_t, 1> nwrites;
  std::int32_t nrec = 0;
  har_data_write_methods::compute_appropriate_slice(ix.ndim, ext, maxwrt, st_end, nwrites, nrec);
  // The extents record and two records per slice are counted. Three slices give 7 for the extents,
  // then 6 and 5, 4 and 3, 2 and 1.
  extents(2 * nrec + 1);
  std::int32_t left = 2 * nrec, w = 1;
  std::int64_t written = 0;
  std::vector<float> buf;
  // The first slice is never smaller than a later one, so this capacity suits all the planned
  // records.
  buf.reserve(static_cast<std::size_t>(nwrites(1)));
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    // The run in pieces that end where the run or the value record being filled ends.
    for (std::int64_t j = 0; j < run;) {
      const std::int64_t have = static_cast<std::int64_t>(buf.size());
      // nwrites(w) may be read only while w is inside the plan; after the last slice the index
      // would be out of range.
      const std::int64_t room = w <= nrec ? nwrites(w) - have : 0;
      const std::int64_t take = room >= 1 ? std::min(run - j, room) : run - j;
      buf.resize(static_cast<std::size_t>(have + take));
      float* to = buf.data() + have;
      // Elements are fetched by their offset through at, not by stepping a raw pointer, so nothing
      // here assumes that they are adjacent.
      for (std::int64_t k = 0; k < take; ++k) to[k] = static_cast<float>(har_walk::at(a, p + j + k));
      j += take;
      // A slice is complete, so its two records go out together. The bounds come first because the
      // reader works out from them how many values to expect.
      if (w <= nrec && static_cast<std::int64_t>(buf.size()) == nwrites(w)) {
        rec.start().put<std::int32_t>(left);
        for (std::int32_t r = 1; r <= 14; ++r) rec.put<std::int32_t>(st_end(r, w));
        rec.write(s, nm.full, 4);
        rec.start().put<std::int32_t>(left - 1);
        rec.put_values(buf.data(), 1, static_cast<std::int64_t>(buf.size()));
        rec.write(s, nm.full, 5);
        written += static_cast<std::int64_t>(buf.size());
        // Both records of the pair are now counted off; after the last pair left is 0, as
        // end_checks requires.
        left -= 2;
        buf.clear();
        ++w;
      }
    }
    return true;
  });
  indexing_types::indexer_restart(ix);
  end_checks(nm.full, written, writesize, left);
}

template <typename M>
void write_sparse(har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix, std::int64_t nnon_zero,
                  const V1Names& nm) {
  const std::int64_t mmreclr = machine_facts::kqbnf1("mmrlr");
  // Positions and values take 4 bytes each, so an entry costs two places of the limit. The minimum
  // of 1 protects the division below when nnon_zero is 0.
  const std::int64_t e = std::max<std::int64_t>(1, std::min(nnon_zero, mmreclr / 2 - 4));
  const std::int64_t m = std::max<std::int64_t>(1, (nnon_zero - 1) / e + 1);
  V1Record rec;
  // Together with the blank comment this makes a record of length 96, the only length read_sparse
  // accepts for it.
  rec.start().put(static_cast<std::int32_t>(nnon_zero)).put<std::int32_t>(4).put<std::int32_t>(4);
  for (int k = 0; k < 20; ++k) rec.put<std::int32_t>(0x20202020);  // the 80-character comment, blank
  rec.write(s, nm.sparse, 1);
  std::int64_t left = m, written = 0, ordinal = 0;
  std::vector<std::int32_t> pos;
  std::vector<float> val;
  auto flush = [&] {
    // The total number of entries is repeated in each record; the reader uses it to decide whether
    // another record follows.
    rec.start().put(static_cast<std::int32_t>(left)).put(static_cast<std::int32_t>(nnon_zero));
    rec.put(static_cast<std::int32_t>(pos.size()));
    rec.put_values(pos.data(), 1, static_cast<std::int64_t>(pos.size()));
    rec.put_values(val.data(), 1, static_cast<std::int64_t>(val.size()));
    rec.write(s, nm.sparse, 2);
    written += static_cast<std::int64_t>(pos.size());
    --left;
    pos.clear();
    val.clear();
  };
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) {
      // Zeros are counted as well, since a stored position is the element's 1-based place in the
      // walk.
      ++ordinal;
      const M v = har_walk::at(a, p + j);
      if (v == M(0)) continue;  // NaN is an entry, negative zero is not
      pos.push_back(static_cast<std::int32_t>(ordinal));
      // Narrowed only after the zero test, so a double too small for float stays an entry with the
      // value 0. The count in nnon_zero has to follow the same rule.
      val.push_back(static_cast<float>(v));
      if (static_cast<std::int64_t>(pos.size()) == e) flush();
    }
    return true;
  });
  // Writes the short last record. A block without entries still gets one data record, which is
  // what m = 1 has announced.
  if (!pos.empty() || nnon_zero == 0) flush();
  indexing_types::indexer_restart(ix);
  end_checks(nm.sparse, written, nnon_zero, left);
}

template <typename M>
void write_member(std::string_view pair, har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix,
                  std::int64_t nnon_zero, bool issparse) {
  const V1Names nm = writer_names(pair);
  if (issparse)
    write_sparse(s, a, ix, nnon_zero, nm);
  else
    write_full(s, a, ix, nm);
}

// Full form: the values of each value record land in element order; a value record of no values
// ends the reading. The counts of each record must agree with its length, and a block whose last
// record has been read before the walk is covered is reported as damaged.
template <typename M>
void read_full(har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix, const V1Names& nm) {
  using har_blocks::require;
  const std::string& rname = nm.full;
  har_io::RecordIn rec, vals;
  read_checked_record(s, rec, rname, 1, 4, 12);
  std::int32_t left = har_io::get_le<std::int32_t>(rec.content, 4);
  const std::int32_t ndim = har_io::get_le<std::int32_t>(rec.content, 8);
  // At most seven extents fit the fixed bounds record, and the length must agree with the number
  // of extents before they are read.
  require(rname, 2, ndim >= 0 && ndim <= 7 && rec.lead == 12 + 4 * ndim, msg::msg_count);
  // The extents are sizes: none negative, and their product (a block empty only when one of them
  // is 0) never wraps.
  std::int64_t size = 1;
  for (std::int32_t d = 0; d < ndim; ++d) {
    const std::int64_t e = har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(12 + 4 * d));
    // The division tests for overflow before the multiplication can happen; an extent of 0 is let
    // through first so that it never becomes the divisor.
    require(rname, 2, e >= 0 && (e == 0 || size <= std::numeric_limits<std::int64_t>::max() / e), msg::msg_count);
    size *= e;
  }
  // An empty block for an array of elements (the reader is called only for one) would leave them all
  // unread: the extents disagree with the header's.
  require(rname, 2, ndim == 0 || size > 0, msg::msg_short_block);
  std::int64_t ntodo = 0, ndone = 0;
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) {
      // True at the first element as well, since both counters start at 0, so the first pair of
      // records is read from here too.
      if (ndone == ntodo) {
        // The countdown stands at 1 after the block's last record, while elements are still
        // waiting for values.
        require(rname, 3, left > 1, msg::msg_short_block);
        read_checked_record(s, rec, rname, 4, 4, 64);
        require(rname, 5, rec.lead == 64, msg::msg_count);
        left = har_io::get_le<std::int32_t>(rec.content, 4);
        // Starts at 1, so a block without dimensions holds a single value.
        std::int64_t c = 1;
        for (std::int32_t d = 0; d < ndim; ++d) {
          const std::int64_t st = har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(8 + 8 * d));
          const std::int64_t en = har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(12 + 8 * d));
          require(rname, 6, en - st + 1 >= 0, msg::msg_count);
          // Clamped at each step so the product cannot overflow: a factor is at most 2^32 and c at
          // most 2^31 - 1, which together stay below 2^63.
          c = std::min<std::int64_t>(c * (en - st + 1), std::numeric_limits<std::int32_t>::max());
        }
        read_checked_record(s, vals, rname, 7, 4, 8);
        left = har_io::get_le<std::int32_t>(vals.content, 4);
        require(rname, 8, vals.lead == 8 + 4 * c, msg::msg_count);
        // Returning false ends the walk; the elements not yet reached keep what they held.
        if (c == 0) return false;
        ntodo = c;
        ndone = 0;
      }
      float v;
      std::memcpy(&v, vals.content.data() + 8 + 4 * ndone, 4);
      har_walk::at(a, p + j) = from_file<M>(v);
      ++ndone;
    }
    return true;
  });
  // Here left comes from the last value record, which must be the final one of the block.
  if (left != 1) read_write_error_handler::block_end_stop(nm.base, "Nrec /= 0 at end of write");
}

// Sparse form: every element of the walk gets its entry's value or zero. Positions must increase
// and lie within the walk, and every count must agree with its record's length.
template <typename M>
void read_sparse(har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix, const V1Names& nm) {
  using har_blocks::require;
  const std::string& rname = nm.sparse;
  const std::int64_t total = ix.walk_size();
  har_io::RecordIn rec;
  read_checked_record(s, rec, rname, 1, 4, 96);
  require(rname, 2, rec.lead == 96, msg::msg_count);
  std::int64_t n = har_io::get_le<std::int32_t>(rec.content, 4);
  std::int64_t ordinal = 0, c = 0, ipos = 0, stored = 0, last = 0;
  bool do_read = true, more = true;
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) {
      ++ordinal;
      if (do_read) {
        read_checked_record(s, rec, rname, 3, 4, 16);
        // Replaces the total taken from the heading record; the decision to read on uses the
        // latest record's figure.
        n = har_io::get_le<std::int32_t>(rec.content, 8);
        c = har_io::get_le<std::int32_t>(rec.content, 12);
        require(rname, 4, c >= 0 && rec.lead == 16 + 8 * c, msg::msg_count);
        for (std::int64_t i = 0; i < c; ++i) {
          const std::int64_t q = har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(16 + 4 * i));
          // All the positions of a record are checked before one is used. Because last survives
          // from record to record, a record that starts at or before the previous record's final
          // entry is refused as well.
          require(rname, 5, q > last && q >= ordinal && q <= total, msg::msg_positions);
          last = q;
        }
        ipos = 0;
        do_read = false;
        // After a record without entries nothing more is read, and the rest of the walk is set to
        // zero.
        more = c > 0;
      }
      M& dst = har_walk::at(a, p + j);
      // Positions start at byte 16 and the values follow them. With c = 3 and ipos = 1, the
      // position is at 20 and the value at 16 + 12 + 4 = 32.
      if (more && ordinal == har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(16 + 4 * ipos))) {
        float v;
        std::memcpy(&v, rec.content.data() + 16 + 4 * c + 4 * ipos, 4);
        dst = from_file<M>(v);
        ++stored;
        if (++ipos == c) {
          more = false;
          // The next record is fetched only when the walk moves on. With 5 entries in records of 3
          // and 2, stored is 3 after the first record, so another is read; at 5 reading stops and
          // zeros follow.
          do_read = stored < n;
        }
      } else {
        dst = M(0);
      }
    }
    return true;
  });
}

template <typename M>
void read_member(std::string_view pair, har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix,
                 bool issparse) {
  // Nothing is read for an empty walk, so read_full may treat a block of size 0 as a mismatch.
  if (ix.walk_size() == 0) return;
  const V1Names nm = reader_names(pair);
  // A block given up through block_abandoned keeps the elements stored so far, and the walk is
  // restarted as after a complete read.
  try {
    if (issparse)
      read_sparse(s, a, ix, nm);
    else
      read_full(s, a, ix, nm);
  } catch (const block_abandoned&) {
  }
  indexing_types::indexer_restart(ix);
}

}  // namespace
}  // namespace har_blocks

namespace har_data_write_r_r {
void write_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  har_blocks::write_member("r_r", s, a, ix, nnon_zero, issparse);
}
void read_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& a, indexing_types::indexer& ix, bool issparse) {
  har_blocks::read_member("r_r", s, a, ix, issparse);
}
}  // namespace har_data_write_r_r
namespace har_data_write_i_r {
// Integers are stored as 4-byte reals, so magnitudes above 16777216 may be rounded. For writers
// the first letter is the memory type.
void write_header_i_r_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  har_blocks::write_member("i_r", s, a, ix, nnon_zero, issparse);
}
}  // namespace har_data_write_i_r
namespace har_data_write_d_r {
void write_header_d_r_v1(har_io::ByteStream& s, const FArrayView<double, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  har_blocks::write_member("d_r", s, a, ix, nnon_zero, issparse);
}
}  // namespace har_data_write_d_r
namespace har_data_write_r_d {
// For readers the first letter is the file type, here widened from real to double without loss.
void read_header_r_d_v1(har_io::ByteStream& s, const FArrayView<double, 1>& a, indexing_types::indexer& ix, bool issparse) {
  har_blocks::read_member("r_d", s, a, ix, issparse);
}
}  // namespace har_data_write_r_d
namespace har_data_write_r_i {
// The stored reals become integers through nint_v1, so halves round away from zero: 2.5 gives 3.
void read_header_r_i_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& a, indexing_types::indexer& ix,
                        bool issparse) {
  har_blocks::read_member("r_i", s, a, ix, issparse);
}
}  // namespace har_data_write_r_i
