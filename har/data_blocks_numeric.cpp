// Version-3 numeric data blocks: one writer and one reader template, instantiated per pair of types.
#include "har/data_blocks_numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/output/termination.hpp"
#include "har/block_failure.hpp"
#include "har/gathered_records.hpp"
#include "base/run/machine_facts.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace har_blocks {

// Moves blocks of numbers between arrays in memory and length-framed records on a stream,
// converting the element type on the way. The entry points at the end fix a pair of types and go
// through write_member or read_member to one block writer or reader, which takes the full or the
// sparse form. Both follow the indexer's walk, and a processed block leaves it restarted. A writer
// plans its record count first, because a record head states how many records are left, itself
// included. Integers read from reals are rounded by nint, which settles NaN and out-of-range input
// before calling lround.
std::int32_t nint(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(std::lround(v));
}

namespace {

using read_write_error_handler::check_write;

// Value of memory type M as file type F (writers), of file type F as memory type M (readers).
template <typename F, typename M>
inline F to_file(M v) {
  return static_cast<F>(v);
}
template <typename M, typename F>
inline M to_memory(F v) {
  // Going through float can change the result for a double: 0.49999999 becomes 0.5f and then 1,
  // and 16777217.0 becomes 16777216. Other pairs use a plain cast.
  if constexpr (std::is_same_v<M, std::int32_t> && std::is_floating_point_v<F>)
    return nint(static_cast<float>(v));  // the nearest 4-byte real first
  else
    return static_cast<M>(v);
}

// Appends count converted values from src (stride s) to dst.
template <typename F, typename M>
inline void pack(std::byte* dst, const M* src, std::int64_t s, std::int64_t count) {
  // A bulk copy is possible only when the types match and the elements are adjacent. With a
  // stride, the elements between the wanted ones must not be copied.
  if constexpr (std::is_same_v<F, M>) {
    if (s == 1) {
      std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof(F));
      return;
    }
  }
  for (std::int64_t j = 0; j < count; ++j) {
    const F v = to_file<F>(src[j * s]);
    // Copied bytewise because dst need not be aligned for F: in a record buffer the values start
    // at byte 36, which is no multiple of 8.
    std::memcpy(dst + j * static_cast<std::int64_t>(sizeof(F)), &v, sizeof(F));
  }
}
template <typename M, typename F>
inline void unpack(M* dst, std::int64_t s, const std::byte* src, std::int64_t count) {
  if constexpr (std::is_same_v<F, M>) {
    if (s == 1) {
      std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof(F));
      return;
    }
  }
  for (std::int64_t j = 0; j < count; ++j) {
    // The value passes through a local for the same alignment reason as in pack; only the array
    // side steps by the stride.
    F v;
    std::memcpy(&v, src + j * static_cast<std::int64_t>(sizeof(F)), sizeof(F));
    dst[j * s] = to_memory<M>(v);
  }
}

struct Names {
  std::string write_full, write_sparse, read_full, read_sparse, member;
};
// For 'i' and 'r' this gives write_header_i_r_full, write_header_i_r_sparse, read_header_i_r_full,
// read_header_i_r_sparse and read_Headeri_r. The last one labels the end-of-block stops of the
// readers.
Names names_for(char x, char y) {
  const std::string p = std::string(1, x) + "_" + std::string(1, y);
  return {"write_header_" + p + "_full", "write_header_" + p + "_sparse", "read_header_" + p + "_full",
          "read_header_" + p + "_sparse", "read_Header" + p};
}

// A full block whose values need no conversion and lie in long runs: every record is its head
// (the data head), the values straight from the array, and its trailing length.
template <typename F>
void write_full_gathered(ByteStream& s, const FArrayView<F, 1>& array, indexer& index, std::int64_t n_all,
                         std::int64_t p_max, const Names& nm) {
  constexpr std::int64_t w = sizeof(F);
  // Rounds up without a separate remainder case: 10 values at 4 per record give 9 / 4 + 1 = 3
  // records, holding 4, 4 and 2 values.
  std::int64_t nrec = std::max<std::int64_t>(n_all - 1, 0) / p_max + 1;
  GatheredRecords out(s, nm.write_full);
  std::int64_t written = 0, left = 0;  // values of the open record still to come
  har_walk::runs(index, [&](std::int64_t off, std::int64_t run) {
    const F* v = &har_walk::at(array, off);
    std::int64_t j = 0;
    while (j < run) {
      // A record is opened only when a value is waiting for it. Its length and count must be known
      // at this point, since the head goes out before the values, so c is the smaller of a full
      // record and what remains.
      if (left == 0) {
        const std::int64_t c = std::min(p_max, n_all - written);
        put_data_head(out.begin(static_cast<std::int32_t>(data_head_bytes + w * c), data_head_bytes), nrec, c, written + 1);
        left = c;
        nrec -= 1;
        written += c;
      }
      // Runs and records end independently, so a piece stops at whichever comes first. With runs
      // of 3 and records of 4, the second run is split into 1 and 2.
      const std::int64_t take = std::min(run - j, left);
      out.values(v + j, static_cast<std::size_t>(take * w));
      j += take;
      left -= take;
      if (left == 0) out.end();
    }
    return true;
  });
  out.finish();
  // Since written grows when a record is opened and not when it is filled, left must be tested
  // too: it shows a walk that ended inside a record.
  if (written != n_all || left != 0)
    termination::error_stop(nm.write_full, "Total output /= WriteSize", termination::prog_err_id);
  else if (nrec != 0)
    termination::error_stop(nm.write_full, "Nrec /= 0 at end of write", termination::prog_err_id);
}

template <typename M, typename F>
void write_block(ByteStream& s, const FArrayView<M, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse,
                 std::string_view key, const Names& nm) {
  constexpr std::int64_t w = sizeof(F);
  // The limit is used as a number of values, whatever the width w; the key passed in follows the
  // file type.
  const std::int64_t mlim = machine_facts::kqbnf1(key);
  const std::int64_t st = har_walk::stride(array);
  std::vector<std::byte> out;
  if (issparse) {
    // Half the limit is used here because an entry brings a position as well as a value. The lower
    // bound of 1 keeps the divisor below from being zero when there are no entries.
    const std::int64_t p_max = std::max<std::int64_t>(1, std::min<std::int64_t>(nnon_zero, mlim / 2 - 4));
    // With no entries the division gives -1 / 1 + 1 = 0, and the outer max raises it to the single
    // empty record that is still written.
    std::int64_t nrec = std::max<std::int64_t>(1, (nnon_zero - 1) / p_max + 1);
    std::vector<std::int64_t> outpos(static_cast<std::size_t>(p_max));
    std::vector<std::byte> outvec(static_cast<std::size_t>(p_max * w));
    std::int64_t p = 0, c = 0, written = 0;
    int line = 0;
    // Builds one whole record in out: length, head, positions, values, length. The head takes nrec
    // and written before they change, so the last record says 1 left and the first ordinal counts
    // entries, not walk positions.
    auto flush = [&] {
      out.resize(static_cast<std::size_t>(4 + data_head_bytes + (8 + w) * c + 4));
      const std::int32_t len = static_cast<std::int32_t>(data_head_bytes + (8 + w) * c);
      std::memcpy(out.data(), &len, 4);
      put_data_head(out.data() + 4, nrec, c, written + 1);
      // Byte 36 is the 4-byte length plus the 32-byte head. With 3 entries of 4 bytes, the
      // positions fill 36 to 59, the values 60 to 71, and the closing length starts at 72.
      std::memcpy(out.data() + 36, outpos.data(), static_cast<std::size_t>(8 * c));
      std::memcpy(out.data() + 36 + 8 * c, outvec.data(), static_cast<std::size_t>(w * c));
      std::memcpy(out.data() + 36 + (8 + w) * c, &len, 4);
      check_write(nm.write_sparse, ++line, s.write(out));
      nrec -= 1;
      written += c;
      c = 0;
    };
    har_walk::runs(index, [&](std::int64_t off, std::int64_t run) {
      const M* v = &har_walk::at(array, off);
      for (std::int64_t j = 0; j < run; ++j) {
        // Counted for zeros too, so a stored position is the 1-based place in the walk.
        ++p;
        const M x = v[j * st];
        // Tested on the memory value, before conversion. NaN counts as an entry, negative zero
        // does not, and a double too small for float is still stored, as zero. The caller's
        // nnon_zero has to be counted by the same rule or the totals below disagree.
        if (x != M{}) {
          outpos[static_cast<std::size_t>(c)] = p;
          const F y = to_file<F>(x);
          std::memcpy(outvec.data() + c * w, &y, sizeof(F));
          ++c;
          if (c == p_max) flush();
        }
      }
      return true;
    });
    // The full records have already gone out inside the walk; this writes the short last one, or
    // the one record of no entries that stands for an all-zero block.
    if (nnon_zero == 0 || c > 0) flush();
    if (written != nnon_zero)
      termination::error_stop(nm.write_sparse, "Total output /= WriteSize", termination::prog_err_id);
    else if (nrec != 0)
      termination::error_stop(nm.write_sparse, "Nrec /= 0 at end of write", termination::prog_err_id);
  } else {
    const std::int64_t n_all = index.walk_size();
    const std::int64_t p_max = std::max<std::int64_t>(1, std::min<std::int64_t>(n_all, mlim - 4));
    if constexpr (std::is_same_v<F, M>) {
      // The gathered path takes values straight from the array, so it needs equal types, stride 1
      // and at least one value. It also asks for contiguous runs of gather_run elements or more;
      // other blocks are packed through the buffer below.
      if (st == 1 && n_all > 0 && index.nmemcontdim > 0 && index.nmemcontel >= gather_run) {
        write_full_gathered<F>(s, array, index, n_all, p_max, nm);
        // This path leaves early and so has to do the restart that the other paths reach at the
        // end.
        indexing_types::indexer_restart(index);
        return;
      }
    }
    std::int64_t nrec = std::max<std::int64_t>(n_all - 1, 0) / p_max + 1;
    // Sized once for the largest record. A shorter last record reuses the buffer and writes only
    // its first 40 + w * c bytes, the 40 being the head and both lengths.
    out.resize(static_cast<std::size_t>(4 + data_head_bytes + w * p_max + 4));
    std::int64_t c = 0, written = 0;
    int line = 0;
    auto flush = [&] {
      const std::int32_t len = static_cast<std::int32_t>(data_head_bytes + w * c);
      std::memcpy(out.data(), &len, 4);
      put_data_head(out.data() + 4, nrec, c, written + 1);
      std::memcpy(out.data() + 36 + w * c, &len, 4);
      check_write(nm.write_full, ++line, s.write(std::span<const std::byte>(out.data(), static_cast<std::size_t>(40 + w * c))));
      nrec -= 1;
      written += c;
      c = 0;
    };
    har_walk::runs(index, [&](std::int64_t off, std::int64_t run) {
      const M* v = &har_walk::at(array, off);
      std::int64_t j = 0;
      while (j < run) {
        const std::int64_t take = std::min(run - j, p_max - c);
        // The offset into the buffer grows with c, so a record can be filled from several runs
        // before it is flushed.
        pack<F>(out.data() + 36 + c * w, v + j * st, st, take);
        c += take;
        j += take;
        if (c == p_max) flush();
      }
      return true;
    });
    // An empty walk still produces one record, with a count of 0, which matches the nrec of 1
    // computed for it.
    if (n_all == 0 || c > 0) flush();
    if (written != n_all)
      termination::error_stop(nm.write_full, "Total output /= WriteSize", termination::prog_err_id);
    else if (nrec != 0)
      termination::error_stop(nm.write_full, "Nrec /= 0 at end of write", termination::prog_err_id);
  }
  indexing_types::indexer_restart(index);
}

// Full block: the values land in file order on the walk's positions. A block that ends (its last
// record, or a record of no values) before the walk is covered is reported as damaged.
template <typename F, typename M>
void read_full(ByteStream& s, const FArrayView<M, 1>& array, indexer& index, const Names& nm) {
  constexpr std::int64_t w = sizeof(F);
  const std::string& rname = nm.read_full;
  const std::int64_t st = har_walk::stride(array);
  har_io::RecordIn rec;
  std::int64_t ntodo = 0, ndone = 0, nrec = 0;
  // Marks that a record has been read; until then nrec says nothing about the block and must not
  // be tested.
  bool have = false;
  har_walk::runs(index, [&](std::int64_t off, std::int64_t run) {
    M* dst = &har_walk::at(array, off);
    std::int64_t j = 0;
    while (j < run) {
      if (ndone == ntodo) {
        // Another record is needed although values are still missing, so the record just used up
        // must have announced a successor (nrec above 1).
        require(rname, 1, !have || nrec > 1, read_write_error_handler::msg_short_block);
        read_data_record(s, rec, rname, 2);
        nrec = records_left(rec);
        ntodo = record_count(rec);
        // Ties the count to the record's length before the count is used to address values in the
        // content.
        require(rname, 3, length_fits(rec.lead, ntodo, w), read_write_error_handler::msg_count);
        // A record of no values would bring the walk no further, so it is refused here.
        require(rname, 4, ntodo > 0, read_write_error_handler::msg_short_block);
        ndone = 0;
        have = true;
      }
      const std::int64_t take = std::min(run - j, ntodo - ndone);
      // The content begins at the head, without the leading length, so the values start at
      // data_head_bytes here and not at 36 as in the writer's buffer.
      unpack<M, F>(dst + j * st, st, rec.content.data() + data_head_bytes + ndone * w, take);
      j += take;
      ndone += take;
    }
    return true;
  });
  // Reached with the walk covered: the last record read must have been the block's last one, or
  // unread records would remain before whatever follows.
  if (nrec != 1) read_write_error_handler::block_end_stop(nm.member, "Nrec /= 0 at end of write");
}

// Sparse block: every covered position gets its entry's value or zero. Positions must increase and
// lie within the walk; every entry and every record of the block must be used.
template <typename F, typename M>
void read_sparse(ByteStream& s, const FArrayView<M, 1>& array, indexer& index, const Names& nm) {
  constexpr std::int64_t w = sizeof(F);
  const std::string& rname = nm.read_sparse;
  const std::int64_t st = har_walk::stride(array);
  const std::int64_t total = index.walk_size();
  har_io::RecordIn rec;
  std::vector<std::int64_t> inpos(1, 0);  // slot 0 holds 0: a record without entries matches nothing
  std::int64_t ntodo = 0, ipos = 0, nrec = 0, ordinal = 0, last = 0;
  bool do_read = true;
  har_walk::runs(index, [&](std::int64_t off, std::int64_t run) {
    M* dst = &har_walk::at(array, off);
    for (std::int64_t j = 0; j < run; ++j) {
      ++ordinal;
      // Reading waits until a further position needs it, so no record is fetched after the walk
      // has ended.
      if (do_read) {
        read_data_record(s, rec, rname, 1);
        nrec = records_left(rec);
        ntodo = record_count(rec);
        require(rname, 2, length_fits(rec.lead, ntodo, 8 + w), read_write_error_handler::msg_count);
        inpos.resize(static_cast<std::size_t>(ntodo + 1));
        std::memcpy(inpos.data() + 1, rec.content.data() + data_head_bytes, static_cast<std::size_t>(8 * ntodo));
        for (std::int64_t i = 1; i <= ntodo; ++i) {
          const std::int64_t q = inpos[static_cast<std::size_t>(i)];
          // The value in last carries over from record to record, so the order holds across the
          // whole block. The walk only moves forward: an entry behind it could not be stored any
          // more, and one beyond total would never be reached.
          require(rname, 3, q > last && q >= ordinal && q <= total, read_write_error_handler::msg_positions);
          last = q;
        }
        // ipos is the 1-based entry awaited next; 0 means none is awaited and the remaining
        // positions become zero.
        ipos = ntodo >= 1 ? 1 : 0;
        do_read = false;
      }
      if (ipos > 0 && ordinal == inpos[static_cast<std::size_t>(ipos)]) {
        F v;
        // The values follow all the positions. With 4-byte values, 3 entries and ipos 2, the value
        // lies at 32 + 24 + 4 = 60.
        std::memcpy(&v, rec.content.data() + data_head_bytes + 8 * ntodo + (ipos - 1) * w, sizeof(F));
        dst[j * st] = to_memory<M>(v);
        // After a record's last entry, ipos is cleared only if that was the block's last record.
        // If more were announced it stays set, so a walk that ends right there is caught by the
        // check below.
        if (ipos < ntodo)
          ++ipos;
        else if (nrec > 1)
          do_read = true;
        else
          ipos = 0;
      } else {
        dst[j * st] = M{};
      }
    }
    return true;
  });
  if (ipos != 0)
    read_write_error_handler::block_end_stop(nm.member, "Not all data_used");
  else if (nrec != 1)
    read_write_error_handler::block_end_stop(nm.member, "Nrec /= 0 at end of write");
}

template <typename F, typename M>
void read_block(ByteStream& s, const FArrayView<M, 1>& array, indexer& index, bool issparse, const Names& nm) {
  // Nothing has to be filled, so it returns before any record is read and the stream keeps its
  // place.
  if (index.ndim >= 1 && index.walk_size() == 0) return;
  // A check that gives up by throwing block_abandoned ends this block only. Positions already
  // filled keep their new values, and the walk is still restarted below.
  try {
    if (issparse)
      read_sparse<F, M>(s, array, index, nm);
    else
      read_full<F, M>(s, array, index, nm);
  } catch (const block_abandoned&) {
  }
  indexing_types::indexer_restart(index);
}

template <typename M, typename F>
void write_member(char x, char y, ByteStream& s, const FArrayView<M, 1>& a, indexer& ix, std::int64_t nz, bool sp,
                  std::string_view key) {
  // Built once per pair of types, from the letters of the first call. This holds because the entry
  // points below use one pair of letters for each pair of types.
  static const Names nm = names_for(x, y);
  write_block<M, F>(s, a, ix, nz, sp, key, nm);
}
// The file type comes first here, the reverse of write_member, so callers name only F and M is
// deduced from the array.
template <typename F, typename M>
void read_member(char x, char y, ByteStream& s, const FArrayView<M, 1>& a, indexer& ix, bool sp) {
  static const Names nm = names_for(x, y);
  read_block<F, M>(s, a, ix, sp, nm);
}

}  // namespace
}  // namespace har_blocks

using har_blocks::read_member;
using har_blocks::write_member;
using i4 = std::int32_t;

namespace har_data_write_i_i {
void write_header_i_i(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<i4, i4>('i', 'i', s, a, ix, nz, sp, "mmrli"); }
void read_header_i_i(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, bool sp) { read_member<i4>('i', 'i', s, a, ix, sp); }
}  // namespace har_data_write_i_i
namespace har_data_write_i_r {
// In writers the letters mean memory then file, in readers file then memory. What write_header_i_r
// stores are floats, so it is read back by the r_ readers, while read_header_i_r expects integers
// on file. Integers beyond 24 bits may be rounded: 16777217 is stored as 16777216.
void write_header_i_r(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<i4, float>('i', 'r', s, a, ix, nz, sp, "mmrlr"); }
void read_header_i_r(ByteStream& s, const FArrayView<float, 1>& a, indexer& ix, bool sp) { read_member<i4>('i', 'r', s, a, ix, sp); }
}  // namespace har_data_write_i_r
namespace har_data_write_i_d {
// Every 4-byte integer fits a double exactly, so this pair loses nothing.
void write_header_i_d(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<i4, double>('i', 'd', s, a, ix, nz, sp, "mmrlr"); }
void read_header_i_d(ByteStream& s, const FArrayView<double, 1>& a, indexer& ix, bool sp) { read_member<i4>('i', 'd', s, a, ix, sp); }
}  // namespace har_data_write_i_d
namespace har_data_write_r_r {
void write_header_r_r(ByteStream& s, const FArrayView<float, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<float, float>('r', 'r', s, a, ix, nz, sp, "mmrlr"); }
void read_header_r_r(ByteStream& s, const FArrayView<float, 1>& a, indexer& ix, bool sp) { read_member<float>('r', 'r', s, a, ix, sp); }
}  // namespace har_data_write_r_r
namespace har_data_write_r_d {
void write_header_r_d(ByteStream& s, const FArrayView<float, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<float, double>('r', 'd', s, a, ix, nz, sp, "mmrlr"); }
void read_header_r_d(ByteStream& s, const FArrayView<double, 1>& a, indexer& ix, bool sp) { read_member<float>('r', 'd', s, a, ix, sp); }
}  // namespace har_data_write_r_d
namespace har_data_write_r_i {
// Rounds through nint: 2.5 gives 3 and -2.5 gives -3.
void read_header_r_i(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, bool sp) { read_member<float>('r', 'i', s, a, ix, sp); }
}  // namespace har_data_write_r_i
namespace har_data_write_d_r {
void write_header_d_r(ByteStream& s, const FArrayView<double, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<double, float>('d', 'r', s, a, ix, nz, sp, "mmrlr"); }
void read_header_d_r(ByteStream& s, const FArrayView<float, 1>& a, indexer& ix, bool sp) { read_member<double>('d', 'r', s, a, ix, sp); }
}  // namespace har_data_write_d_r
namespace har_data_write_d_d {
void write_header_d_d(ByteStream& s, const FArrayView<double, 1>& a, indexer& ix, std::int64_t nz, bool sp) { write_member<double, double>('d', 'd', s, a, ix, nz, sp, "mmrlr"); }
void read_header_d_d(ByteStream& s, const FArrayView<double, 1>& a, indexer& ix, bool sp) { read_member<double>('d', 'd', s, a, ix, sp); }
}  // namespace har_data_write_d_d
namespace har_data_write_d_i {
// Rounds twice, first to float and then to the integer, as to_memory does for doubles.
void read_header_d_i(ByteStream& s, const FArrayView<i4, 1>& a, indexer& ix, bool sp) { read_member<double>('d', 'i', s, a, ix, sp); }
}  // namespace har_data_write_d_i
