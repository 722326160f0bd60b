// Version-3 character data blocks: writers and readers of memory types c and s, full and sparse.
#include "har/data_blocks_char.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/output/termination.hpp"
#include "har/block_failure.hpp"
#include "base/run/machine_facts.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace {

using har_blocks::block_abandoned;
using har_blocks::data_head_bytes;
using har_blocks::require;
using read_write_error_handler::check_write;
namespace msg = read_write_error_handler;

// Character record limit of the writers of memory type c (the same value kqbnf1 gives for "mmrlch").
constexpr std::int64_t mmreclr_c = 30000;

// The records of one block being written: strings are collected, then written a record at a time.
class StringRecordWriter {
 public:
  StringRecordWriter(har_io::ByteStream& s, std::string_view caller, std::int64_t nrec, bool sparse)
      : s_(s), caller_(caller), nrec_(nrec), sparse_(sparse) {}
  void add(std::int64_t ordinal, std::string_view chars) {
    if (sparse_) pos_.push_back(ordinal);
    const std::int32_t k = static_cast<std::int32_t>(chars.size());
    har_io::put_le<std::int32_t>(body_, k);
    har_io::put_text(body_, chars);
    ++count_;
  }
  std::int64_t pending() const { return count_; }
  void flush() {
    out_.clear();
    har_io::put_le<std::int32_t>(out_, 0);
    out_.resize(4 + data_head_bytes);
    har_blocks::put_data_head(out_.data() + 4, nrec_, count_, total_ + 1);
    for (std::int64_t p : pos_) har_io::put_le<std::int64_t>(out_, p);
    out_.insert(out_.end(), body_.begin(), body_.end());
    har_io::finish_record(out_);
    check_write(caller_, ++line_, s_.write(out_));
    nrec_ -= 1;
    total_ += count_;
    count_ = 0;
    pos_.clear();
    body_.clear();
  }
  // The end checks: strings or entries written, then the records-left countdown.
  void finish(std::int64_t expected) {
    if (total_ != expected)
      termination::error_stop(caller_, "Total output /= WriteSize", termination::prog_err_id);
    else if (nrec_ != 0)
      termination::error_stop(caller_, "Nrec /= 0 at end of write", termination::prog_err_id);
  }

 private:
  har_io::ByteStream& s_;
  std::string caller_;
  std::int64_t nrec_;
  bool sparse_;
  std::int64_t count_ = 0, total_ = 0;
  int line_ = 0;
  std::vector<std::int64_t> pos_;
  std::vector<std::byte> body_, out_;
};

std::int64_t strings_in(const indexing_types::indexer& ix) {
  std::int64_t n = 1;
  for (std::int32_t k = 2; k <= ix.ndim; ++k) n *= ix.level(k).dim_size;
  return n;
}

// The stored characters of a fixed-length string: without its trailing blanks.
std::string_view stored(const FArrayView<char, 1>& a, std::int64_t p, std::int64_t slen, std::string& work) {
  const std::int64_t st = har_walk::stride(a);
  work.resize(static_cast<std::size_t>(slen));
  for (std::int64_t j = 0; j < slen; ++j) work[static_cast<std::size_t>(j)] = (&har_walk::at(a, p))[j * st];
  return trim_right(work);
}

// One record read back: its count, records left, sparse positions and the strings it holds.
struct StringRecord {
  har_io::RecordIn rec;
  std::int64_t nrec = 0, n = 0;
  std::vector<std::int64_t> inpos;          // slot 0 holds 0
  std::vector<std::string_view> strings;    // strings[i-1] is string i

  // Reads and checks a record; every count and length must fit the record exactly, and sparse
  // positions must increase past `last` and stay within `total`.
  void read(har_io::ByteStream& s, std::string_view caller, bool sparse, std::int64_t& last, std::int64_t total) {
    har_blocks::read_data_record(s, rec, caller, 1);
    nrec = har_blocks::records_left(rec);
    n = har_blocks::record_count(rec);
    const std::int64_t lead = rec.lead;
    const std::int64_t per = sparse ? 12 : 4;
    require(caller, 2, n >= 0 && n <= (lead - data_head_bytes) / per, msg::msg_count);
    std::int64_t at = data_head_bytes;
    inpos.assign(1, 0);
    if (sparse) {
      inpos.resize(static_cast<std::size_t>(n + 1));
      std::memcpy(inpos.data() + 1, rec.content.data() + at, static_cast<std::size_t>(8 * n));
      at += 8 * n;
      for (std::int64_t i = 1; i <= n; ++i) {
        const std::int64_t q = inpos[static_cast<std::size_t>(i)];
        require(caller, 3, q > last && q <= total, msg::msg_positions);
        last = q;
      }
    }
    strings.clear();
    for (std::int64_t i = 0; i < n; ++i) {
      require(caller, 4, at + 4 <= lead, msg::msg_count);
      const std::int32_t k = har_io::get_le<std::int32_t>(rec.content, static_cast<std::size_t>(at));
      at += 4;
      require(caller, 5, k >= 0 && k <= lead - at, msg::msg_count);
      strings.push_back(har_io::text_at(rec.content, static_cast<std::size_t>(at), static_cast<std::size_t>(k)));
      at += k;
    }
    require(caller, 6, at == lead, msg::msg_count);
  }
};

// Puts text into the fixed-length string at p: cut to slen, padded with blanks.
void put_fixed(const FArrayView<char, 1>& a, std::int64_t p, std::int64_t slen, std::string_view text) {
  const std::int64_t st = har_walk::stride(a);
  char* c = &har_walk::at(a, p);
  const std::int64_t k = std::min<std::int64_t>(slen, static_cast<std::int64_t>(text.size()));
  for (std::int64_t j = 0; j < slen; ++j) c[j * st] = j < k ? text[static_cast<std::size_t>(j)] : ' ';
}

// The sparse reading common to both memory types: put(position, text) for an entry, put(position,
// nullopt-like empty flag) for an element without one.
template <typename Step, typename Put>
void read_sparse_strings(har_io::ByteStream& s, std::string_view caller, std::string_view stop_name, std::int64_t total,
                         Step&& step, Put&& put) {
  StringRecord r;
  std::int64_t ordinal = 0, ipos = 0, last = 0;
  bool do_read = true;
  step([&](std::int64_t p) {
    ++ordinal;
    if (do_read) {
      r.read(s, caller, true, last, total);
      ipos = r.n >= 1 ? 1 : 0;
      do_read = false;
    }
    if (ipos > 0 && ordinal == r.inpos[static_cast<std::size_t>(ipos)]) {
      put(p, true, r.strings[static_cast<std::size_t>(ipos - 1)]);
      if (ipos < r.n)
        ++ipos;
      else if (r.nrec > 1)
        do_read = true;
      else
        ipos = 0;
    } else {
      put(p, false, std::string_view());
    }
  });
  if (ipos != 0)
    read_write_error_handler::block_end_stop(stop_name, "Not all data_used");
  else if (r.nrec != 1)
    read_write_error_handler::block_end_stop(stop_name, "Nrec /= 0 at end of write");
}

// The full reading common to both memory types: each element takes the next string; a block that
// ends before the walk does is reported as damaged.
template <typename Step, typename Put>
void read_full_strings(har_io::ByteStream& s, std::string_view caller, std::string_view stop_name, Step&& step,
                       Put&& put) {
  StringRecord r;
  std::int64_t used = 0, last = 0;
  bool have = false;
  step([&](std::int64_t p) {
    if (!have || used == r.n) {
      require(caller, 7, !have || r.nrec > 1, msg::msg_short_block);
      r.read(s, caller, false, last, 0);
      require(caller, 8, r.n > 0, msg::msg_short_block);
      have = true;
      used = 0;
    }
    put(p, r.strings[static_cast<std::size_t>(used)]);
    ++used;
  });
  if (r.nrec != 1) read_write_error_handler::block_end_stop(stop_name, "Nrec /= 0 at end of write");
}

// Walks the strings of a character walk, calling f(position of the first character).
auto string_steps(indexing_types::indexer& ix) {
  return [&ix](auto&& f) {
    har_walk::strings(ix, [&](std::int64_t p) {
      f(p);
      return true;
    });
  };
}
// Walks the elements of a str walk, calling f(position).
auto element_steps(indexing_types::indexer& ix) {
  return [&ix](auto&& f) {
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      for (std::int64_t j = 0; j < run; ++j) f(p + j);
      return true;
    });
  };
}

}  // namespace

namespace har_data_write_c_c {

void write_header_c_c(har_io::ByteStream& s, const FArrayView<char, 1>& array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse) {
  const std::int64_t slen = index.ndim >= 1 ? index.level(1).dim_size : 0;
  const std::int64_t n_all = strings_in(index);
  const std::int64_t z = issparse ? nnon_zero : n_all;
  const std::int64_t maxwrt = std::max<std::int64_t>(1, std::min<std::int64_t>(z, (mmreclr_c - 4) / (slen + (issparse ? 12 : 4))));
  const std::int64_t nrec = std::max<std::int64_t>(z - 1, 0) / maxwrt + 1;
  StringRecordWriter w(s, issparse ? "write_header_c_c_cparse" : "write_header_c_c_full", nrec, issparse);
  std::string work;
  std::int64_t ordinal = 0;
  string_steps(index)([&](std::int64_t p) {
    ++ordinal;
    const std::string_view k = stored(array, p, slen, work);
    if (issparse && k.empty()) return;
    w.add(ordinal, k);
    if (w.pending() == maxwrt) w.flush();
  });
  if (w.pending() > 0 || z == 0) w.flush();
  w.finish(z);
  indexing_types::indexer_restart(index);
}

void read_header_c_c(har_io::ByteStream& s, const FArrayView<char, 1>& array, indexing_types::indexer& index,
                     bool issparse, std::int32_t /*max_len: records are read whole, whatever their size*/) {
  const std::int64_t slen = index.ndim >= 1 ? index.level(1).dim_size : 0;
  if (index.walk_size() != 0) {
    try {
      if (issparse) {
        read_sparse_strings(s, "read_header_c_c_Sparse", "read_header_c_c_cparse", strings_in(index), string_steps(index),
                            [&](std::int64_t p, bool has, std::string_view t) { put_fixed(array, p, slen, has ? t : ""); });
      } else {
        read_full_strings(s, "read_header_c_c_full", "read_Header_c_c", string_steps(index),
                          [&](std::int64_t p, std::string_view t) { put_fixed(array, p, slen, t); });
      }
    } catch (const block_abandoned&) {
    }
  }
  indexing_types::indexer_restart(index);
}

}  // namespace har_data_write_c_c

namespace har_data_write_s_c {

void write_header_s_c(har_io::ByteStream& s, const FArrayView<m_str::str, 1>& array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse, std::int32_t max_len) {
  const std::int64_t mmreclr = machine_facts::kqbnf1("mmrlch");
  const std::int64_t n_all = index.walk_size();
  const std::int64_t z = issparse ? nnon_zero : n_all;
  const std::int64_t maxwrt =
      std::max<std::int64_t>(1, std::min<std::int64_t>(z, (mmreclr - 4) / (max_len + (issparse ? 12 : 4))));
  const std::int64_t nrec = std::max<std::int64_t>(z - 1, 0) / maxwrt + 1;
  StringRecordWriter w(s, issparse ? "write_header_s_c_sparse" : "write_header_s_c_full", nrec, issparse);
  std::int64_t ordinal = 0;
  element_steps(index)([&](std::int64_t p) {
    ++ordinal;
    const m_str::str& e = har_walk::at(array, p);
    if (issparse && m_str::ilen(e) == 0) return;
    w.add(ordinal, e.view());
    if (w.pending() == maxwrt) w.flush();
  });
  if (w.pending() > 0 || z == 0) w.flush();
  w.finish(z);
  indexing_types::indexer_restart(index);
}

void read_header_c_s(har_io::ByteStream& s, const FArrayView<m_str::str, 1>& array, indexing_types::indexer& index,
                     bool issparse, std::int32_t /*max_len: records are read whole, whatever their size*/) {
  try {
    if (index.walk_size() == 0) {
      // No elements: the block's one record is read and checked.
      StringRecord r;
      std::int64_t last = 0;
      r.read(s, issparse ? "read_header_c_s_Sparse" : "read_header_c_s_full", issparse, last, 0);
    } else if (issparse) {
      read_sparse_strings(s, "read_header_c_s_Sparse", "read_header_c_s_Sparse", index.walk_size(), element_steps(index),
                          [&](std::int64_t p, bool has, std::string_view t) {
                            m_str::char_to_str(har_walk::at(array, p), has ? t : std::string_view());
                          });
    } else {
      read_full_strings(s, "read_header_c_s_full", "read_header_c_s_full", element_steps(index),
                        [&](std::int64_t p, std::string_view t) { m_str::char_to_str(har_walk::at(array, p), t); });
    }
  } catch (const block_abandoned&) {
  }
  indexing_types::indexer_restart(index);
}

}  // namespace har_data_write_s_c
