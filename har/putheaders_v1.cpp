// Module putheaders_v1: writers and readers of the data records of "1C", "2I" and "2R" headers.
#include "har/putheaders_v1.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/output/termination.hpp"
#include "har/block_failure.hpp"
#include "har/data_blocks_v1_real.hpp"
#include "har/gathered_records.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace putheaders_v1 {

namespace {

using har_blocks::block_abandoned;
using har_blocks::require;
using har_blocks::V1Record;
namespace msg = read_write_error_handler;

// Moves matrices and strings between indexed arrays in memory and length-checked records in a byte
// stream. Writers plan the records first, then let a walk over the indexer fill them, and compare
// what was walked with the plan at the end. Readers go the other way: the walk asks for values,
// and a new record is read when the current one is used up. A record carries the number of records
// left, itself included, so the last one holds 1 and both sides use that to detect a block that is
// too short or too long. The indexer is restarted around the walks because its position is shared
// with the caller.
constexpr std::int64_t matrix_limit = 3996;  // values in one matrix record
constexpr std::int64_t string_room = 29996;  // characters of strings in one string record

// The count checks of the writers: the walk disagrees with the counts on file (an internal fault).
// They end the run through the error end, which settles the open files (a new file left
// incomplete is not kept under its name).
void bad_count(std::string_view caller, std::string_view text) {
  termination::error_stop(caller, text, termination::prog_err_id);
}

// Cuts the matrix into slices of at most matrix_limit values, one per record, and fills them in
// walk order. Runs of the walk and records need not line up: a run may span several records, and a
// record may collect several runs. max_rec_len becomes the length of the longest data record and
// stays 0 for an empty matrix.
template <typename T>
void write_matrix(har_io::ByteStream& s, header_info_types::header_info& h, const FArrayView<T, 1>& a,
                  std::int64_t& max_rec_len, std::string_view caller, std::string_view bad) {
  max_rec_len = 0;
  const std::vector<std::int32_t> od = h.onfile_dim.value_or(std::vector<std::int32_t>{});
  // A missing dimension counts as 1, so a header without dimensions is written as a 1 by 1 matrix.
  const std::int32_t rows = od.size() >= 1 ? od[0] : 1, cols = od.size() >= 2 ? od[1] : 1;
  V1Record rec;
  // An empty matrix still gets one record, with the sizes but no values, so that the header has a
  // data block.
  if (!od.empty() && (rows == 0 || cols == 0)) {
    rec.start();
    for (std::int32_t v : {1, rows, cols, 1, rows, 1, cols}) rec.put(v);
    rec.write(s, caller, 1);
    return;
  }
  const std::int64_t total = static_cast<std::int64_t>(rows) * cols;
  FArray<std::int32_t, 2> st_end;
  FArray<std::int32_t, 1> nwrites;
  std::int32_t nrec = 0;
  const std::int64_t ext[2] = {rows, cols};
  har_data_write_methods::compute_appropriate_slice(2, ext, std::min(std::max<std::int64_t>(total, 1), matrix_limit),
                                                    st_end, nwrites, nrec);
  indexing_types::indexer& ix = *h.in_data.index;
  indexing_types::indexer_restart(ix);
  // The sizes on file promise values, but the walk has none to give.
  if (ix.at_end) {
    bad_count(caller, "BAD 1I");
    return;
  }
  std::int32_t left = nrec, w = 1;
  std::int64_t written = 0, in_rec = 0, extra = 0;  // values in the open record; values past the last
  const std::int64_t st = har_walk::stride(a);
  // Long runs go out from the array itself; other walks through a record buffer.
  const bool gathered = st == 1 && ix.nmemcontdim > 0 && ix.nmemcontel >= har_blocks::gather_run;
  har_blocks::GatheredRecords out(s, caller);
  // A record: 4 blanks, the records left, the sizes, the slice's ends (7 integers), the values.
  auto head = [&](std::byte* h) {
    std::memcpy(h, "    ", 4);
    // Seven 4-byte integers after the 4 blanks make the 32 bytes that are added to the record
    // lengths below.
    const std::int32_t fields[7] = {left, rows, cols, st_end(1, w), st_end(2, w), st_end(3, w), st_end(4, w)};
    std::memcpy(h + 4, fields, sizeof fields);
  };
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    const T* v = &har_walk::at(a, p);
    std::int64_t j = 0;
    while (j < run) {
      // All planned records are full. The surplus is only counted, and the walk goes on, so that
      // the check at the end can report it.
      if (w > nrec) {
        extra += run - j;
        return true;
      }
      const std::int64_t n = nwrites(w);
      if (in_rec == 0) {
        if (gathered) {
          // The length is fixed before the values arrive: 3996 values of 4 bytes give 32 + 15984 =
          // 16016 bytes.
          head(out.begin(static_cast<std::int32_t>(32 + sizeof(T) * static_cast<std::size_t>(n)), 32));
        } else {
          rec.start();
          for (std::int32_t x : {left, rows, cols, st_end(1, w), st_end(2, w), st_end(3, w), st_end(4, w)}) rec.put(x);
        }
      }
      // Stops at whichever ends first, the run or the record; the loop then goes on with the rest
      // of the run in the next record.
      const std::int64_t take = std::min<std::int64_t>(run - j, n - in_rec);
      if (take <= 0) {  // a record planned without values
        extra += run - j;
        return true;
      }
      if (gathered)
        out.values(v + j, static_cast<std::size_t>(take) * sizeof(T));
      else
        rec.put_values(v + j * st, st, take);
      in_rec += take;
      j += take;
      if (in_rec == n) {
        if (gathered) {
          out.end();
          max_rec_len = std::max<std::int64_t>(max_rec_len, 32 + static_cast<std::int64_t>(sizeof(T)) * n);
        } else {
          max_rec_len = std::max<std::int64_t>(max_rec_len, rec.write(s, caller, 2));
        }
        written += in_rec;
        in_rec = 0;
        // Counted down only after the record is complete, since its head was built with the old
        // value; w moves to the next slice at the same time.
        --left;
        ++w;
      }
    }
    return true;
  });
  out.finish();
  indexing_types::indexer_restart(ix);
  // For a 2 by 3 matrix in one record, a walk of 5 values leaves in_rec at 5 and a walk of 7
  // leaves extra at 1; both give the caller's own text. Whole records that were never begun show
  // up in left and written instead.
  if (in_rec > 0 || extra > 0)
    bad_count(caller, bad);
  else if (left != 0 || written != total)
    bad_count(caller, "BAD 1I");
}

// Writes ntot strings of len characters as string records; next(out) fills the next string.
template <typename Next>
void write_strings(har_io::ByteStream& s, std::int32_t len, std::int64_t ntot, std::string_view caller, Next&& walk) {
  V1Record rec;
  // The empty case is one record saying 1 record left, 0 strings in total and 0 here; the string
  // readers expect it.
  if (ntot == 0) {
    rec.start().put<std::int32_t>(1).put<std::int32_t>(0).put<std::int32_t>(0).write(s, caller, 1);
    return;
  }
  if (len < 1 || len > string_room) {
    bad_count(caller, "BAD 1C");  // no record could hold one string
    return;
  }
  // Strings are not split across records. With len 12 and 6000 strings, 29996 / 12 gives 2499 per
  // record, and 5999 / 2499 + 1 gives 3 records, of 2499, 2499 and 1002 strings.
  const std::int64_t per = std::min<std::int64_t>(ntot, string_room / len);
  std::int64_t left = (ntot - 1) / per + 1, written = 0;
  std::string buf;
  std::int64_t inbuf = 0;
  auto flush = [&] {
    // The counts come from the buffer's state, so they must be put before inbuf is cleared and
    // left is lowered.
    rec.start().put(static_cast<std::int32_t>(left)).put(static_cast<std::int32_t>(ntot)).put(static_cast<std::int32_t>(inbuf));
    rec.text(buf).write(s, caller, 2);
    written += inbuf;
    --left;
    buf.clear();
    inbuf = 0;
  };
  walk([&](std::string_view one) {
    // Each string takes exactly len characters: a longer one is cut, a shorter one filled with
    // blanks. Readers find strings by position and rely on this.
    buf.append(one.substr(0, static_cast<std::size_t>(len)));
    if (one.size() < static_cast<std::size_t>(len)) buf.append(static_cast<std::size_t>(len) - one.size(), ' ');
    if (++inbuf == per) flush();
  });
  // The last record is usually not full and would otherwise stay in the buffer.
  if (inbuf > 0) flush();
  if (left != 0 || written != ntot) bad_count(caller, "BAD 1C");
}

// F: the file's value type; M: the memory type (a 4-byte real is widened exactly into a double).
template <typename F, typename M>
void read_matrix(har_io::ByteStream& s, const FArrayView<M, 1>& a, indexing_types::indexer& ix, std::string_view rname,
                 std::string_view end_name) {
  // Without elements to fill, no record is read from the stream at all, unlike the string readers,
  // which read one.
  if (ix.walk_size() == 0) return;
  har_io::RecordIn rec;
  std::int64_t count = 0, done = 0;
  std::int32_t left = 0;
  bool have = false;
  try {
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      for (std::int64_t j = 0; j < run; ++j) {
        // Both start at 0, so the first value already triggers a read; later reads happen only
        // when another value is wanted.
        if (done == count) {
          // Another record may follow only if the previous one did not call itself the last (left
          // of 1).
          require(rname, 1, !have || left > 1, msg::msg_short_block);
          har_blocks::read_checked_record(s, rec, rname, 2, 4, 32);
          left = har_io::get_le<std::int32_t>(rec.content, 4);
          // Extents come from the slice's ends, both included: rows 1 to 2 and columns 1 to 3 give
          // 2 and 3. The subtraction is done in 64 bits so that extreme values on file cannot
          // overflow.
          const std::int64_t nr = std::int64_t{har_io::get_le<std::int32_t>(rec.content, 20)} - har_io::get_le<std::int32_t>(rec.content, 16) + 1;
          const std::int64_t nc = std::int64_t{har_io::get_le<std::int32_t>(rec.content, 28)} - har_io::get_le<std::int32_t>(rec.content, 24) + 1;
          // Unless one is 0, each extent is at most the values the record holds, so their product
          // cannot overflow.
          const std::int64_t room = (std::int64_t{rec.lead} - 32) / 4;
          const bool sized = nr == 0 || nc == 0 || (nr <= room && nc <= room);
          // The 2 by 3 slice must have a length of exactly 32 + 4 * 6 = 56 bytes; this also keeps
          // the copying below within the record.
          require(rname, 3, nr >= 0 && nc >= 0 && sized && rec.lead == 32 + 4 * nr * nc, msg::msg_count);
          if (nr * nc == 0) return false;  // a record of no values ends the reading
          count = nr * nc;
          done = 0;
          have = true;
        }
        F v;
        // Copied as bytes because the value's place in the record need not be aligned for its
        // type.
        std::memcpy(&v, rec.content.data() + 32 + 4 * done, 4);
        har_walk::at(a, p + j) = static_cast<M>(v);
        ++done;
      }
      return true;
    });
    // The walk is satisfied, so the record in hand has to be the block's last.
    if (left != 1) read_write_error_handler::block_end_stop(end_name, "Nrec /= 0 at end of write");
  } catch (const block_abandoned&) {
  }
  // Reached after a complete block and after an abandoned one, so the caller gets the indexer at
  // its start in both cases.
  indexing_types::indexer_restart(ix);
}

// The strings of string records, handed out one at a time; records are read as they are needed.
class StringFeed {
 public:
  // The stream and max_rec_len are kept by reference and must outlive the feed; the routine name
  // is copied.
  StringFeed(har_io::ByteStream& s, std::int32_t len, std::int64_t nstrings, std::string_view rname, std::int64_t& max_rec_len)
      : s_(s), len_(len), nstrings_(nstrings), rname_(rname), max_rec_len_(max_rec_len) {}
  // Reads one record (the empty case).
  void read_one() { read_record(); }
  std::string_view next() {
    // True before the first record as well, since both counts start at 0.
    if (used_ == nhere_) {
      require(rname_, 1, !have_ || left_ > 1, msg::msg_short_block);
      read_record();
      // An empty record is acceptable through read_one, but not while a string is still wanted.
      require(rname_, 3, nhere_ > 0, msg::msg_short_block);
    }
    // Strings start after 16 bytes of head: with length 12, the third string (used_ is 2) begins
    // at 16 + 24 = 40. Callers copy the text before they call again, because the next call may
    // replace the record.
    const std::size_t at = 16 + static_cast<std::size_t>(used_++) * static_cast<std::size_t>(len_);
    return har_io::text_at(rec_.content, at, static_cast<std::size_t>(len_));
  }
  // The end checks: every string of the last record used, and that record the block's last.
  void finish() {
    if (used_ != nhere_) read_write_error_handler::block_end_stop("read_1C_v1", "Not fully processed");
    if (left_ != 1) read_write_error_handler::block_end_stop("read_1C_v1", "IREC > 1, not all data read");
  }

 private:
  // Loads the next record and checks its counts before any string is handed out. The product is
  // formed in 64 bits: 5 strings of length 12 need a record length of 76. max_rec_len is only
  // raised here, never reset, so the caller sets its starting value.
  void read_record() {
    har_blocks::read_checked_record(s_, rec_, rname_, 2, 4, 16);
    left_ = har_io::get_le<std::int32_t>(rec_.content, 4);
    nhere_ = har_io::get_le<std::int32_t>(rec_.content, 12);
    // The record's strings must fit the destination's room and the record's length.
    require(rname_, 4, nhere_ >= 0 && nhere_ <= std::max<std::int64_t>(nstrings_, 0) && rec_.lead == 16 + nhere_ * len_,
            msg::msg_count);
    max_rec_len_ = std::max<std::int64_t>(max_rec_len_, rec_.lead);
    used_ = 0;
    have_ = true;
  }
  har_io::ByteStream& s_;
  std::int32_t len_;
  std::int64_t nstrings_;
  std::string rname_;
  std::int64_t& max_rec_len_;
  har_io::RecordIn rec_;
  std::int64_t nhere_ = 0, used_ = 0;
  std::int32_t left_ = 0;
  bool have_ = false;
};

}  // namespace

void write_header_2r(har_io::ByteStream& s, header_info_types::header_info& h, std::int64_t& max_rec_len) {
  write_matrix(s, h, h.in_data.r_dat, max_rec_len, "write_header_2R", "BAD 2R Count");
}
void write_header_2i(har_io::ByteStream& s, header_info_types::header_info& h, std::int64_t& max_rec_len) {
  write_matrix(s, h, h.in_data.i_dat, max_rec_len, "write_header_2I", "BAD 2I Count");
}

void write_header_1c(har_io::ByteStream& s, header_info_types::header_info& h) {
  indexing_types::indexer& ix = *h.in_data.index;
  const std::int32_t len = ix.ndim >= 1 ? static_cast<std::int32_t>(ix.level(1).dim_size) : 1;
  // The second dimension is the number of strings; an array of one dimension is a single string.
  const std::int64_t ntot = ix.ndim >= 2 ? ix.level(2).dim_size : 1;
  const FArrayView<char, 1>& c = h.in_data.c_dat;
  // One buffer serves all strings, which works because write_strings appends a copy before the
  // walk moves on.
  std::string one(static_cast<std::size_t>(std::max(len, 0)), ' ');
  write_strings(s, len, ntot, "write_header_1C", [&](auto&& put) {
    indexing_types::indexer_restart(ix);
    har_walk::strings(ix, [&](std::int64_t p) {
      for (std::int32_t j = 0; j < len; ++j) one[static_cast<std::size_t>(j)] = har_walk::at(c, p + j);
      put(std::string_view(one));
      return true;
    });
    indexing_types::indexer_restart(ix);
  });
}

void write_header_1c_s(har_io::ByteStream& s, header_info_types::header_info& h, std::int32_t len_out) {
  indexing_types::indexer& ix = *h.in_data.index;
  const FArrayView<m_str::str, 1>& sv = h.in_data.str_dat;
  // The elements may differ in length; len_out is the common length on file, and write_strings
  // cuts or fills them to it.
  write_strings(s, len_out, ix.walk_size(), "write_header_1C_S", [&](auto&& put) {
    indexing_types::indexer_restart(ix);
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      for (std::int64_t j = 0; j < run; ++j) put(har_walk::at(sv, p + j).view());
      return true;
    });
    indexing_types::indexer_restart(ix);
  });
}

void read_header_2r(har_io::ByteStream& s, const FArrayView<float, 1>& a, indexing_types::indexer& ix, std::int64_t) {
  read_matrix<float>(s, a, ix, "read_Header_2R", "read_Header_2R");
}
void read_header_2r_d(har_io::ByteStream& s, const FArrayView<double, 1>& a, indexing_types::indexer& ix, std::int64_t) {
  // The file type is named explicitly and the memory type follows from the array, so 4-byte reals
  // are read into doubles.
  read_matrix<float>(s, a, ix, "read_header_2R_d", "read_Header_2R_d");
}
void read_header_2i(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& a, indexing_types::indexer& ix, std::int64_t) {
  read_matrix<std::int32_t>(s, a, ix, "read_Header_2I", "read_Header_2I");
}

void read_header_1c(har_io::ByteStream& s, const FArrayView<char, 1>& cvec, indexing_types::indexer& ix,
                    std::int64_t& max_rec_len) {
  const std::int32_t len = ix.ndim >= 1 ? static_cast<std::int32_t>(ix.level(1).dim_size) : 1;
  std::int64_t nstrings = 1;
  // All dimensions after the first count strings: sizes 12, 5 and 4 make 20 strings of length 12.
  // The product limits how many strings a record may claim.
  for (std::int32_t k = 2; k <= ix.ndim; ++k) nstrings *= ix.level(k).dim_size;
  StringFeed feed(s, len, nstrings, "read_header_1C", max_rec_len);
  try {
    // The writer leaves one record even for no strings, so it is read here to move the stream past
    // it.
    if (ix.walk_size() == 0) {
      feed.read_one();
      return;
    }
    har_walk::strings(ix, [&](std::int64_t p) {
      const std::string_view one = feed.next();
      // The feed's strings have exactly len characters, blanks included, so the whole destination
      // is overwritten.
      for (std::int32_t j = 0; j < len; ++j) har_walk::at(cvec, p + j) = one[static_cast<std::size_t>(j)];
      return true;
    });
    feed.finish();
  } catch (const block_abandoned&) {
  }
  indexing_types::indexer_restart(ix);
}

void read_header_1c_s(har_io::ByteStream& s, const FArrayView<m_str::str, 1>& svec, indexing_types::indexer& ix,
                      std::int32_t ch_len, std::int64_t& max_rec_len) {
  StringFeed feed(s, ch_len, ix.walk_size(), "read_header_1C_S", max_rec_len);
  try {
    if (ix.walk_size() == 0) {
      feed.read_one();
      return;
    }
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      // Trailing blanks are dropped, which removes the filling added on writing; blanks that ended
      // the original string are lost too.
      for (std::int64_t j = 0; j < run; ++j) har_walk::at(svec, p + j) = m_str::str(trim_right(feed.next()));
      return true;
    });
    feed.finish();
  } catch (const block_abandoned&) {
  }
  indexing_types::indexer_restart(ix);
}

}  // namespace putheaders_v1
