// Stand-ins for services that registration and writing need before their owning modules land.
#include <algorithm>
#include <map>
#include <string>

#include "base/kq_callinfo.hpp"
#include "base/run_end.hpp"
#include "base/termination.hpp"
#include "har/har_unit_stream.hpp"
#include "har/header_register_index.hpp"
#include "har/header_writer_v1_data.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace har3_standins {

namespace {
using termination::error_stop;
using termination::prog_err_id;

// Stand-in until the file index of the engine lands: unit number -> header dictionary.
std::map<std::int32_t, std::shared_ptr<dict_str_header_index>>& index_table() {
  static std::map<std::int32_t, std::shared_ptr<dict_str_header_index>> t;
  return t;
}
struct attached {
  std::shared_ptr<har_io::ByteStream> stream;
  std::string file_name;
};
// Stand-in until the engine's unit streams land: unit number -> stream.
std::map<std::int32_t, attached>& stream_table() {
  static std::map<std::int32_t, attached> t;
  return t;
}
}  // namespace

void ensure_har_file_index(std::int32_t unitnr) {
  index_table()[unitnr] = std::make_shared<dict_str_header_index>(20, "HINDEX", true);
}

void remove_har_file_index(std::int32_t unitnr) { index_table().erase(unitnr); }

void get_header_index(std::int32_t unitnr, std::string_view header, header_index_types::header_index_ptr& hindex,
                      bool should_generate) {
  hindex.reset();
  auto it = index_table().find(unitnr);
  if (it == index_table().end()) {
    error_stop("get_header_index", "Unit not in Index", prog_err_id);
    return;
  }
  dict_str_header_index& dict = *it->second;
  const m_str::str key(trim_right(header));
  if ((hindex = dict.get(key))) return;
  if (!should_generate) {
    error_stop("get_header_index", std::string("Header ") + std::string(key.view()) + " not on file",
               termination::user_err_id);
    return;
  }
  header_index_types::header_index_init(hindex);
  if (key.view().size() <= 4) {
    hindex->header_name = key;
  } else {
    // "X" and three bytes 128 + the number of headers before this one, in pairs of decimal digits.
    const std::int32_t n = dict.size();
    std::string g = "X";
    for (std::int32_t part : {(n / 10000) % 100, (n / 100) % 100, n % 100}) g.push_back(static_cast<char>(128 + part));
    hindex->header_name = m_str::str(g);
  }
  dict.set(key, hindex);
}

std::vector<m_str::str> headers_on_file(std::int32_t unitnr) {
  auto it = index_table().find(unitnr);
  return it == index_table().end() ? std::vector<m_str::str>{} : it->second->keys();
}

void attach_stream(std::int32_t unitnr, std::shared_ptr<har_io::ByteStream> stream, std::string_view file_name) {
  stream_table()[unitnr] = attached{std::move(stream), std::string(file_name)};
}

std::shared_ptr<har_io::ByteStream> unit_stream(std::int32_t unitnr) {
  auto it = stream_table().find(unitnr);
  if (it != stream_table().end() && it->second.stream) return it->second.stream;
  return std::make_shared<har_io::UnitStream>(unitnr);
}

void set_error_context(std::int32_t unitnr, std::string_view header) {
  auto it = stream_table().find(unitnr);
  if (it != stream_table().end()) read_write_error_handler::set_error_text(it->second.file_name, header);
  else read_write_error_handler::set_error_info(unitnr, header);
}

void reset_for_tests() {
  index_table().clear();
  stream_table().clear();
  sets = model_sets{};
}

// ---- version-1 data writers (stand-in until the owning module lands) ----

namespace {

void put_v1(har_io::ByteStream& s, std::vector<std::byte>& rec, std::string_view caller, std::int64_t* max_rec_len = nullptr) {
  const std::int32_t len = har_io::finish_record(rec);
  if (max_rec_len) *max_rec_len = std::max<std::int64_t>(*max_rec_len, len);
  read_write_error_handler::check_write(caller, 1, har_io::write_record(s, rec));
}

// The count checks of the version-1 writers end the process with their text.
[[noreturn]] void bad_count(std::string_view text) {
  stop_run(text, 4);
  throw RunEnd{4};
}

}  // namespace

slice_plan compute_appropriate_slice(std::int32_t acdim, const std::vector<std::int64_t>& extents, std::int64_t maxwrt) {
  slice_plan p;
  const std::int32_t n = std::max(acdim, 1);
  std::vector<std::int64_t> ext(static_cast<std::size_t>(n));
  for (std::int32_t d = 0; d < n; ++d) ext[static_cast<std::size_t>(d)] = acdim <= 0 ? (d == 0 ? extents[0] : 1) : extents[static_cast<std::size_t>(d)];
  std::vector<std::int64_t> cum(static_cast<std::size_t>(n)), inc(static_cast<std::size_t>(n));
  for (std::int32_t d = 0; d < n; ++d) {
    inc[static_cast<std::size_t>(d)] = d == 0 ? 1 : cum[static_cast<std::size_t>(d - 1)];
    cum[static_cast<std::size_t>(d)] = inc[static_cast<std::size_t>(d)] * ext[static_cast<std::size_t>(d)];
  }
  std::int32_t k = n - 1;
  for (std::int32_t d = 0; d < n; ++d)
    if (cum[static_cast<std::size_t>(d)] >= maxwrt) {
      k = d;
      break;
    }
  const std::int64_t q = std::max<std::int64_t>(1, maxwrt / inc[static_cast<std::size_t>(k)]);
  const std::int64_t ek = ext[static_cast<std::size_t>(k)];
  const std::int64_t ncyc = (ek + q - 1) / q;
  std::int64_t r = 1;
  for (std::int32_t d = k + 1; d < n; ++d) r *= ext[static_cast<std::size_t>(d)];
  if (r <= 0) r = 1;
  p.nrec = static_cast<std::int32_t>(ncyc * r);
  std::int64_t first = 0;
  for (std::int64_t rep = 0; rep < r; ++rep)
    for (std::int64_t c = 0; c < ncyc; ++c) {
      const std::int64_t cnt = (c + 1 < ncyc ? q : ek - (ncyc - 1) * q) * inc[static_cast<std::size_t>(k)];
      p.nwrites.push_back(static_cast<std::int32_t>(cnt));
      std::array<std::int32_t, 14> se{};
      se.fill(1);
      const std::int64_t last = first + cnt - 1;
      if (acdim > 0)
        for (std::int32_t d = 0; d < acdim && d < 7; ++d) {
          const std::size_t u = static_cast<std::size_t>(d);
          se[2 * u] = static_cast<std::int32_t>((first % cum[u]) / inc[u] + 1);
          se[2 * u + 1] = static_cast<std::int32_t>((last % cum[u]) / inc[u] + 1);
        }
      p.st_end.push_back(se);
      first = last + 1;
    }
  return p;
}

namespace {

// Writes the strings of a walk as "1C" records of per strings each; get(pos, out) fills one string.
template <typename Get>
void write_1c_records(har_io::ByteStream& s, indexing_types::indexer& ix, std::int32_t len, std::int32_t ntot,
                      bool char_walk, std::string_view caller, Get&& get) {
  std::vector<std::byte> rec;
  if (ntot == 0) {
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    for (std::int32_t v : {1, 0, 0}) har_io::put_le<std::int32_t>(rec, v);
    put_v1(s, rec, caller);
    return;
  }
  const std::int32_t per = std::min(ntot, 29996 / std::max(len, 1));
  std::int32_t left = (ntot - 1) / per + 1;
  std::int32_t written = 0;
  std::string buf;
  std::int32_t inbuf = 0;
  auto flush = [&] {
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    for (std::int32_t v : {left, ntot, inbuf}) har_io::put_le<std::int32_t>(rec, v);
    har_io::put_text(rec, buf);
    put_v1(s, rec, caller);
    written += inbuf;
    --left;
    buf.clear();
    inbuf = 0;
  };
  indexing_types::indexer_restart(ix);
  auto one = [&](std::int64_t pos) {
    std::string one_str(static_cast<std::size_t>(len), ' ');
    get(pos, one_str);
    buf += one_str;
    if (++inbuf == per) flush();
    return true;
  };
  if (char_walk) {
    har_walk::strings(ix, one);
  } else {
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      for (std::int64_t j = 0; j < run; ++j) one(p + j);
      return true;
    });
  }
  if (inbuf > 0) flush();
  indexing_types::indexer_restart(ix);
  if (left != 0 || written != ntot) bad_count("BAD 1C");
}

template <typename T>
void write_2x(har_io::ByteStream& s, header_info_types::header_info& h, const FArrayView<T, 1>& a,
              std::int64_t& max_rec_len, std::string_view caller, std::string_view bad) {
  max_rec_len = 0;
  const std::vector<std::int32_t> od = h.onfile_dim.value_or(std::vector<std::int32_t>{});
  const std::int32_t rows = od.size() >= 1 ? od[0] : 1, cols = od.size() >= 2 ? od[1] : 1;
  std::vector<std::byte> rec;
  if (!od.empty() && (rows == 0 || cols == 0)) {
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    for (std::int32_t v : {1, rows, cols, 1, rows, 1, cols}) har_io::put_le<std::int32_t>(rec, v);
    put_v1(s, rec, caller);
    return;
  }
  const std::int64_t total = static_cast<std::int64_t>(rows) * cols;
  const slice_plan plan = compute_appropriate_slice(2, {rows, cols}, std::min<std::int64_t>(std::max<std::int64_t>(total, 1), 3996));
  indexing_types::indexer& ix = *h.in_data.index;
  indexing_types::indexer_restart(ix);
  if (ix.at_end) bad_count("BAD 1I");
  std::int32_t left = plan.nrec, w = 0;
  std::int64_t written = 0;
  std::vector<T> buf;
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) {
      buf.push_back(har_walk::at(a, p + j));
      if (w < plan.nrec && static_cast<std::int32_t>(buf.size()) == plan.nwrites[static_cast<std::size_t>(w)]) {
        const auto& se = plan.st_end[static_cast<std::size_t>(w)];
        har_io::begin_record(rec);
        har_io::put_text(rec, "    ");
        for (std::int32_t v : {left, rows, cols, se[0], se[1], se[2], se[3]}) har_io::put_le<std::int32_t>(rec, v);
        for (T v : buf) har_io::put_le<T>(rec, v);
        put_v1(s, rec, caller, &max_rec_len);
        written += static_cast<std::int64_t>(buf.size());
        buf.clear();
        --left;
        ++w;
      }
    }
    return true;
  });
  indexing_types::indexer_restart(ix);
  if (!buf.empty()) bad_count(bad);
  if (left != 0 || written != total) bad_count("BAD 1I");
}

// Version-1 real data of any memory type: full (cutting plan) or sparse (ordinal, value pairs).
template <typename T>
void write_real_v1(har_io::ByteStream& s, const FArrayView<T, 1>& a, indexing_types::indexer& ix, std::int64_t nnon_zero,
                   bool issparse, std::string_view name) {
  const std::string base(name), full = base + "_full", sparse = base + "_sparse";
  std::vector<std::byte> rec;
  auto head = [&](std::int32_t left) {
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    har_io::put_le<std::int32_t>(rec, left);
  };
  indexing_types::indexer_restart(ix);
  if (issparse) {
    const std::int64_t e = std::max<std::int64_t>(1, std::min<std::int64_t>(nnon_zero, 8000 / 2 - 4));
    const std::int64_t m = std::max<std::int64_t>(1, (nnon_zero - 1) / e + 1);
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    for (std::int32_t v : {static_cast<std::int32_t>(nnon_zero), 4, 4}) har_io::put_le<std::int32_t>(rec, v);
    har_io::put_text(rec, std::string(80, ' '));
    put_v1(s, rec, sparse);
    std::int32_t left = static_cast<std::int32_t>(m);
    std::vector<std::int32_t> pos;
    std::vector<float> val;
    auto flush = [&] {
      head(left);
      for (std::int32_t v : {static_cast<std::int32_t>(nnon_zero), static_cast<std::int32_t>(pos.size())})
        har_io::put_le<std::int32_t>(rec, v);
      for (std::int32_t p : pos) har_io::put_le<std::int32_t>(rec, p);
      for (float v : val) har_io::put_le<float>(rec, v);
      put_v1(s, rec, sparse);
      --left;
      pos.clear();
      val.clear();
    };
    std::int64_t ordinal = 0, found = 0;
    har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
      for (std::int64_t j = 0; j < run; ++j) {
        ++ordinal;
        const T v = har_walk::at(a, p + j);
        if (v == T(0)) continue;
        pos.push_back(static_cast<std::int32_t>(ordinal));
        val.push_back(static_cast<float>(v));
        ++found;
        if (static_cast<std::int64_t>(pos.size()) == e) flush();
      }
      return true;
    });
    if (!pos.empty() || left > 0) flush();
    indexing_types::indexer_restart(ix);
    if (found != nnon_zero || left != 0) termination::error_stop(sparse, "Count of nonzeros does not match", prog_err_id);
    return;
  }
  std::vector<std::int64_t> ext(7, 1);
  for (std::int32_t d = 1; d <= ix.ndim && d <= 7; ++d) ext[static_cast<std::size_t>(d - 1)] = ix.level(d).dim_size;
  std::int64_t size = 1;
  for (std::int64_t x : ext) size *= x;
  auto extents = [&](std::int32_t left) {
    head(left);
    har_io::put_le<std::int32_t>(rec, 7);
    for (std::int64_t x : ext) har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(x));
    put_v1(s, rec, base);
  };
  if (size == 0) {
    extents(3);
    head(2);
    for (std::int64_t x : ext) {
      har_io::put_le<std::int32_t>(rec, 1);
      har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(x));
    }
    put_v1(s, rec, base);
    head(1);
    put_v1(s, rec, base);
    return;
  }
  const slice_plan plan = compute_appropriate_slice(ix.ndim, ext, std::max<std::int64_t>(1, std::min<std::int64_t>(size, 8000 - 4)));
  extents(2 * plan.nrec + 1);
  std::int32_t left = 2 * plan.nrec, w = 0;
  std::int64_t written = 0;
  std::vector<float> buf;
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run; ++j) {
      buf.push_back(static_cast<float>(har_walk::at(a, p + j)));
      if (w < plan.nrec && static_cast<std::int32_t>(buf.size()) == plan.nwrites[static_cast<std::size_t>(w)]) {
        head(left);
        for (std::int32_t v : plan.st_end[static_cast<std::size_t>(w)]) har_io::put_le<std::int32_t>(rec, v);
        put_v1(s, rec, full);
        head(left - 1);
        for (float v : buf) har_io::put_le<float>(rec, v);
        put_v1(s, rec, full);
        written += static_cast<std::int64_t>(buf.size());
        buf.clear();
        left -= 2;
        ++w;
      }
    }
    return true;
  });
  indexing_types::indexer_restart(ix);
  if (written != size || left != 0) termination::error_stop(full, "Count of values does not match", prog_err_id);
}

}  // namespace

void write_header_1c(har_io::ByteStream& s, header_info_types::header_info& h) {
  indexing_types::indexer& ix = *h.in_data.index;
  const std::int32_t len = ix.ndim >= 1 ? static_cast<std::int32_t>(ix.level(1).dim_size) : 1;
  const std::int32_t ntot = ix.ndim >= 2 ? static_cast<std::int32_t>(ix.level(2).dim_size) : 1;
  const FArrayView<char, 1>& c = h.in_data.c_dat;
  write_1c_records(s, ix, len, ntot, true, "write_header_1C", [&](std::int64_t p, std::string& out) {
    for (std::int32_t j = 0; j < len; ++j) out[static_cast<std::size_t>(j)] = har_walk::at(c, p + j);
  });
}

void write_header_1c_s(har_io::ByteStream& s, header_info_types::header_info& h, std::int32_t len_out) {
  indexing_types::indexer& ix = *h.in_data.index;
  const std::int32_t ntot = static_cast<std::int32_t>(ix.walk_size());
  const FArrayView<m_str::str, 1>& sv = h.in_data.str_dat;
  write_1c_records(s, ix, len_out, ntot, false, "write_header_1C_S", [&](std::int64_t p, std::string& out) {
    const std::string_view v = har_walk::at(sv, p).view();
    std::copy_n(v.begin(), std::min<std::size_t>(v.size(), out.size()), out.begin());
  });
}

void write_header_2r(har_io::ByteStream& s, header_info_types::header_info& h, std::int64_t& max_rec_len) {
  write_2x(s, h, h.in_data.r_dat, max_rec_len, "write_header_2R", "BAD 2R Count");
}
void write_header_2i(har_io::ByteStream& s, header_info_types::header_info& h, std::int64_t& max_rec_len) {
  write_2x(s, h, h.in_data.i_dat, max_rec_len, "write_header_2I", "BAD 2I Count");
}
void write_header_i_r_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  write_real_v1(s, a, ix, nnon_zero, issparse, "write_header_i_r_v1");
}
void write_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  write_real_v1(s, a, ix, nnon_zero, issparse, "write_header_r_r_v1");
}
void write_header_d_r_v1(har_io::ByteStream& s, const FArrayView<double, 1>& a, indexing_types::indexer& ix,
                         std::int64_t nnon_zero, bool issparse) {
  write_real_v1(s, a, ix, nnon_zero, issparse, "write_header_d_r_v1");
}

}  // namespace har3_standins
