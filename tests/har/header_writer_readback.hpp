// Test helpers: parse the header-level records of written header array bytes and read values back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "har/data_blocks_char.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "har/record_stream.hpp"
#include "tests/har/har_test_bytes.hpp"

namespace har_readback {

// One framed record at a byte position (0-based) of the bytes.
struct Rec {
  std::size_t at = 0;                 // 0-based position of the leading length
  std::vector<std::byte> c;           // content
  // Offsets count from the start of the content, after the leading length. Blanks are kept, so
  // callers trim or compare the padded text.
  std::string text(std::size_t off, std::size_t n) const { return std::string(reinterpret_cast<const char*>(c.data()) + off, n); }
  // Copies the bytes out instead of casting the pointer, because fields need not be aligned: in a
  // set record with two arguments the element positions start at offset 58.
  template <typename T>
  T get(std::size_t off) const {
    T v;
    std::memcpy(&v, c.data() + off, sizeof(T));
    return v;
  }
};

// Steps through records framed as a 4-byte length, the content and the same length again. It keeps
// a reference to the bytes, so they must outlive the cursor.
class Cursor {
 public:
  explicit Cursor(const std::vector<std::byte>& b) : b_(b) {}
  bool at_end() const { return p_ >= b_.size(); }
  Rec next() {
    Rec r;
    r.at = p_;
    std::int32_t l = 0, l2 = 0;
    EXPECT_LE(p_ + 4, b_.size());
    std::memcpy(&l, b_.data() + p_, 4);
    EXPECT_GE(l, 0);
    EXPECT_LE(p_ + 8 + static_cast<std::size_t>(l), b_.size());
    r.c.assign(b_.begin() + static_cast<std::ptrdiff_t>(p_ + 4), b_.begin() + static_cast<std::ptrdiff_t>(p_ + 4 + static_cast<std::size_t>(l)));
    std::memcpy(&l2, b_.data() + p_ + 4 + static_cast<std::size_t>(l), 4);
    EXPECT_EQ(l, l2) << "trailing length at " << p_;
    // The two length words add 8 bytes: a record with 4 bytes of content moves the position by 12.
    p_ += 8 + static_cast<std::size_t>(l);
    return r;
  }
  // Records of a block whose records-left count (int4 at 4 for version 1, int8 at 8 for version 3)
  // runs down to 1.
  std::vector<Rec> block(bool v3) {
    std::vector<Rec> out;
    for (;;) {
      out.push_back(next());
      const std::int64_t left = v3 ? out.back().get<std::int64_t>(8) : out.back().get<std::int32_t>(4);
      // The count includes the record that carries it, so three records read 3, 2, 1. A block thus
      // has at least one record, and the end of the bytes also ends it.
      if (left <= 1 || at_end()) return out;
    }
  }
  std::size_t pos() const { return p_; }

 private:
  const std::vector<std::byte>& b_;
  std::size_t p_ = 0;
};

// One sub-header of a version-3 header. For character data the string length is held in clen and
// left out of dims. The friends are the 4-character keys of other sub-headers.
struct Sub {
  std::string key, role, storage;
  char ftype = ' ', transfer = ' ';
  std::vector<std::int32_t> dims;
  std::int32_t clen = 0;
  std::vector<std::string> friends;
  std::size_t data_at = 0;  // 0-based position of the first data record
};

// A parsed header of either layout. The version tells which group of fields is filled; the other
// group stays empty.
struct Header {
  std::string name;
  int version = 0;
  // version 1
  std::string type, storage, longname;
  std::vector<std::int32_t> dims;
  bool has_se = false;
  Rec se;
  std::vector<std::vector<Rec>> set_blocks;
  // For sparse storage the first entry is the sparse header record, and the records of values
  // follow it.
  std::vector<Rec> data;
  // version 3
  std::vector<Sub> subs;
  // The pointer leads into subs, so it holds only while the Header lives and subs is unchanged. An
  // absent key gives nullptr.
  const Sub* sub(std::string_view key) const {
    for (const Sub& s : subs)
      if (s.key == key) return &s;
    return nullptr;
  }
};

// Parses every header of the bytes from the records alone.
inline std::vector<Header> parse(const std::vector<std::byte>& bytes) {
  std::vector<Header> out;
  Cursor cur(bytes);
  while (!cur.at_end()) {
    Header h;
    const Rec name = cur.next();
    EXPECT_EQ(name.c.size(), 4u);
    h.name = name.text(0, 4);
    const Rec second = cur.next();
    EXPECT_EQ(second.text(0, 4), "    ");
    h.type = second.text(4, 2);
    // The type "V4" marks the layout that these tests call version 3. Every other type is parsed
    // as version 1.
    if (h.type == "V4") {
      h.version = 3;
      EXPECT_EQ(second.c.size(), 84u);
      for (;;) {
        const Rec key = cur.next();
        EXPECT_EQ(key.c.size(), 8u);
        if (key.text(4, 4) == "END ") break;
        Sub s;
        s.key = key.text(4, 4);
        const Rec meta = cur.next();
        EXPECT_EQ(meta.text(0, 8), "        ");
        s.ftype = meta.text(8, 1)[0];
        s.transfer = meta.text(9, 1)[0];
        s.storage = meta.text(10, 4);
        s.role = std::string(trim_right(meta.text(14, 10)));
        std::int32_t nd = meta.get<std::int32_t>(24);
        std::size_t off = 28;
        // For character data the first extent is the string length and is counted in nd. An nd of
        // 2 with extents 4 and 1 means one string of 4 characters: clen 4, dims {1}.
        if (s.ftype == 'c') {
          s.clen = meta.get<std::int32_t>(28);
          off = 32;
          nd -= 1;
        }
        for (std::int32_t d = 0; d < nd; ++d) s.dims.push_back(meta.get<std::int32_t>(off + 4 * static_cast<std::size_t>(d)));
        EXPECT_EQ(meta.c.size(), off + 4 * static_cast<std::size_t>(nd));
        const Rec fr = cur.next();
        const std::int32_t m = fr.get<std::int32_t>(8);
        for (std::int32_t j = 0; j < m; ++j) s.friends.push_back(fr.text(12 + 4 * static_cast<std::size_t>(j), 4));
        // Noted before the data is stepped over, so that the values can be read later by seeking
        // here. Type 'v' has no data records, and its successor's key follows at once.
        s.data_at = cur.pos();
        if (s.ftype != 'v') cur.block(true);
        h.subs.push_back(s);
      }
    } else {
      h.version = 1;
      h.storage = second.text(6, 4);
      h.longname = second.text(10, 70);
      const std::int32_t nd = second.get<std::int32_t>(80);
      for (std::int32_t d = 0; d < nd; ++d) h.dims.push_back(second.get<std::int32_t>(84 + 4 * static_cast<std::size_t>(d)));
      if (h.type == "RE") {
        h.has_se = true;
        h.se = cur.next();
        // Each different set has its own block of element names after this record, and they must
        // be consumed before the data can be reached.
        const std::int32_t nunique = h.se.get<std::int32_t>(4);
        for (std::int32_t k = 0; k < nunique; ++k) h.set_blocks.push_back(cur.block(false));
      }
      // This record stands outside the countdown of the data block, so it is read by itself before
      // block() starts to look at counts.
      if (h.storage == "SPSE") h.data.push_back(cur.next());  // the sparse header record
      for (const Rec& r : cur.block(false)) h.data.push_back(r);
    }
    out.push_back(h);
  }
  return out;
}

// The strings of "1C" records.
inline std::vector<std::string> strings_1c(const std::vector<Rec>& recs, std::int32_t len) {
  std::vector<std::string> out;
  for (const Rec& r : recs) {
    // Each record states how many strings it holds, and the strings follow from offset 16 without
    // separators.
    const std::int32_t k = r.get<std::int32_t>(12);
    for (std::int32_t j = 0; j < k; ++j) out.push_back(r.text(16 + static_cast<std::size_t>(j * len), static_cast<std::size_t>(len)));
  }
  return out;
}

// The values of version-1 real or matrix data, as doubles, in element order (n elements).
inline std::vector<double> values_v1(const Header& h, std::int64_t n) {
  // Starts at zero so that elements missing from sparse data read as 0. The use of at() makes a
  // write past n elements throw.
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  if (h.type == "2R" || h.type == "2I") {
    std::size_t k = 0;
    for (const Rec& r : h.data)
      for (std::size_t off = 32; off + 4 <= r.c.size(); off += 4, ++k)
        out.at(k) = h.type == "2R" ? static_cast<double>(r.get<float>(off)) : static_cast<double>(r.get<std::int32_t>(off));
    return out;
  }
  // Each sparse record holds c positions, 1-based, followed by c values. With c = 2 the positions
  // are at offsets 16 and 20 and the values at 24 and 28.
  if (h.storage == "SPSE") {
    for (std::size_t i = 1; i < h.data.size(); ++i) {
      const Rec& r = h.data[i];
      const std::int32_t c = r.get<std::int32_t>(12);
      for (std::int32_t j = 0; j < c; ++j) {
        const std::int32_t pos = r.get<std::int32_t>(16 + 4 * static_cast<std::size_t>(j));
        out.at(static_cast<std::size_t>(pos - 1)) = r.get<float>(16 + 4 * static_cast<std::size_t>(c + j));
      }
    }
    return out;
  }
  // Record 0 describes the dimensions, then slice and value records alternate. Values are
  // therefore in records 2, 4, 6 and so on, from offset 8, and k runs on across them.
  std::size_t k = 0;
  for (std::size_t i = 2; i < h.data.size(); i += 2)  // value records follow each slice record
    for (std::size_t off = 8; off + 4 <= h.data[i].c.size(); off += 4, ++k) out.at(k) = h.data[i].get<float>(off);
  return out;
}

// A version-3 numeric block read back with the engine's own block reader into memory type T.
template <typename T>
std::vector<T> values_v3(const std::vector<std::byte>& bytes, const Sub& s) {
  std::vector<std::int32_t> dims = s.dims;
  // A scalar has no extents, so the product stays 1 and one value is read.
  std::int64_t n = 1;
  for (std::int32_t d : dims) n *= d;
  std::vector<T> v(static_cast<std::size_t>(n));
  har_io::MemoryStream ms(bytes);
  // Stream positions are 1-based while data_at is 0-based.
  ms.seek(static_cast<std::int64_t>(s.data_at) + 1);
  indexing_types::indexer_ptr ix = har_test::whole(dims);
  FArrayView<T, 1> view(v.data(), {FBounds{1, n}});
  const bool sparse = s.storage == "SPSE";
  // The reader depends on both the memory type and the type in the file, so 4-byte data can be
  // read into doubles and the reverse.
  if constexpr (std::is_same_v<T, float>) {
    if (s.ftype == 'r') har_data_write_r_r::read_header_r_r(ms, view, *ix, sparse);
    else har_data_write_d_r::read_header_d_r(ms, view, *ix, sparse);
  } else if constexpr (std::is_same_v<T, double>) {
    if (s.ftype == 'd') har_data_write_d_d::read_header_d_d(ms, view, *ix, sparse);
    else har_data_write_r_d::read_header_r_d(ms, view, *ix, sparse);
  } else {
    har_data_write_i_i::read_header_i_i(ms, view, *ix, sparse);
  }
  return v;
}

// A version-3 character block read back into strings.
inline std::vector<std::string> strings_v3(const std::vector<std::byte>& bytes, const Sub& s) {
  std::vector<std::int32_t> dims = s.dims;
  std::int64_t n = 1;
  for (std::int32_t d : dims) n *= d;
  std::vector<m_str::str> v(static_cast<std::size_t>(n));
  har_io::MemoryStream ms(bytes);
  ms.seek(static_cast<std::int64_t>(s.data_at) + 1);
  indexing_types::indexer_ptr ix = har_test::whole(dims);
  FArrayView<m_str::str, 1> view(v.data(), {FBounds{1, n}});
  // The string length comes from the sub-header's clen, because dims no longer contains it.
  har_data_write_s_c::read_header_c_s(ms, view, *ix, s.storage == "SPSE", s.clen);
  std::vector<std::string> out;
  for (const m_str::str& x : v) out.emplace_back(x.view());
  return out;
}

// A memory stream attached to a unit with a fresh index: what the writer appends to.
inline std::shared_ptr<har_io::MemoryStream> memory_unit(std::int32_t unit) {
  // The caller keeps the returned pointer to look at the bytes, since the unit writes into the
  // same stream.
  auto ms = std::make_shared<har_io::MemoryStream>();
  har_files::ensure_har_file_index(unit);
  har_files::attach_stream(unit, ms, "/tmp/written.har");
  return ms;
}

}  // namespace har_readback
