// Builders of whole header array files for the tests: version-1 and version-3 headers, byte by byte.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/har/har_test_bytes.hpp"

namespace har_test {

// Builds complete header array files in memory for the reader tests, as plain byte vectors. Small
// functions fill a Rec with fields, framed() turns it into a record with its lengths, and cat
// joins records into headers and headers into files. Version-1 headers start from v1_head and add
// their data records; version-3 headers start from v3_head, add v3_sub parts and close with
// v3_end. Text fields get their fixed width from pad, which fills with blanks and also cuts longer
// text. Counts and contents are not compared with one another, so a test can build a damaged file
// from the same pieces.
inline std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
inline std::vector<std::byte> name_rec(const std::string& name) { return Rec().text(pad(name, 4)).framed(); }
// Returned unframed so that a test can append to it before framing. Without additions the content
// is 84 bytes plus 4 for each dimension, so a matrix with two dimensions gives 92.
inline Rec v1_second_rec(const std::string& type, const std::string& storage, const std::string& lname,
                         const std::vector<std::int32_t>& dims) {
  Rec r;
  r.text("    ").text(type).text(storage).text(pad(lname, 70)).i4(static_cast<std::int32_t>(dims.size()));
  for (auto d : dims) r.i4(d);
  return r;
}
// The name record takes 12 bytes (4 of text between two 4-byte lengths), so the content of the
// second record begins at offset 16 of the header.
inline std::vector<std::byte> v1_head(const std::string& name, const std::string& type, const std::string& storage,
                                      const std::string& lname, const std::vector<std::int32_t>& dims) {
  return cat({name_rec(name), v1_second_rec(type, storage, lname, dims).framed()});
}
// One "1C" string record holding every string.
inline std::vector<std::byte> strings_block(const std::vector<std::string>& s, std::size_t len) {
  Rec r;
  r.text("    ").i4(1).i4(static_cast<std::int32_t>(s.size())).i4(static_cast<std::int32_t>(s.size()));
  for (const auto& x : s) r.text(pad(x, len));
  return r.framed();
}
// The dimensions are the number of strings and then their length, the reverse of the order in
// v3_strings.
inline std::vector<std::byte> v1_strings(const std::string& name, const std::string& lname,
                                         const std::vector<std::string>& s, std::int32_t len) {
  return cat({v1_head(name, "1C", "FULL", lname, {static_cast<std::int32_t>(s.size()), len}), strings_block(s, len)});
}
// T decides how the values are written and the type text is what the header claims, so the two
// must agree; v1_matrix_i and v1_matrix_r fix the pairs.
template <typename T>
inline std::vector<std::byte> v1_matrix(const std::string& name, const std::string& type, const std::string& lname,
                                        std::int32_t rows, std::int32_t cols, const std::vector<T>& v) {
  Rec r;
  // After the count 1 come the full sizes, then the row range 1 to rows and the column range 1 to
  // cols: one record covers the whole matrix.
  r.text("    ").i4(1).i4(rows).i4(cols).i4(1).i4(rows).i4(1).i4(cols);
  for (T x : v) r.put(x);
  return cat({v1_head(name, type, "FULL", lname, {rows, cols}), r.framed()});
}
inline std::vector<std::byte> v1_matrix_i(const std::string& name, const std::string& lname, std::int32_t rows,
                                          std::int32_t cols, const std::vector<std::int32_t>& v) {
  return v1_matrix(name, "2I", lname, rows, cols, v);
}
inline std::vector<std::byte> v1_matrix_r(const std::string& name, const std::string& lname, std::int32_t rows,
                                          std::int32_t cols, const std::vector<float>& v) {
  return v1_matrix(name, "2R", lname, rows, cols, v);
}
// Fills missing dimensions with 1, which leaves the number of elements unchanged: {2, 3} becomes
// {2, 3, 1, 1, 1, 1, 1}. A list longer than seven would be cut.
inline std::vector<std::int32_t> seven(std::vector<std::int32_t> d) {
  d.resize(7, 1);
  return d;
}
// Full version-1 real data in one write.
inline std::vector<std::byte> re_full_data(const std::vector<std::int32_t>& dims, const std::vector<float>& v) {
  const auto d7 = seven(dims);
  Rec e, s, x;
  // The three records begin with 3, 2 and 1, counting down to the last. This one gives the seven
  // extents.
  e.text("    ").i4(3).i4(7);
  for (auto d : d7) e.i4(d);
  // A first and last position for each dimension; {2, 3} gives 1 2, 1 3 and then five pairs 1 1,
  // the whole array.
  s.text("    ").i4(2);
  for (auto d : d7) s.i4(1).i4(d);
  x.text("    ").i4(1);
  for (float f : v) x.f4(f);
  return cat({e.framed(), s.framed(), x.framed()});
}
// The set-and-element record; args (set name, status); elements of "e" arguments in order.
inline Rec setel_rec(std::int32_t nunique, bool know_dim, const std::string& coef,
                     const std::vector<std::pair<std::string, char>>& args, const std::vector<std::int32_t>& elementnums,
                     const std::vector<std::string>& elnames) {
  Rec r;
  // nunique is written as given, not counted from args, so a test can make the two disagree.
  r.text("    ").i4(nunique).i4(know_dim ? 1 : 0).i4(static_cast<std::int32_t>(args.size())).text(pad(coef, 12));
  r.i4(args.empty() ? 0 : 1);
  for (const auto& a : args) r.text(pad(a.first, 12));
  // The status letters take one byte each with no filling, so the integers after them need not be
  // aligned: with two arguments they start at byte 58 of the content.
  for (const auto& a : args) r.text(std::string(1, a.second));
  // One number for each argument, 0 where the caller gave none; the reader needs the full count
  // even if no argument is an element.
  for (std::size_t i = 0; i < args.size(); ++i) r.i4(i < elementnums.size() ? elementnums[i] : 0);
  r.i4(static_cast<std::int32_t>(elnames.size()));
  for (const auto& e : elnames) r.text(pad(e, 12));
  return r;
}
inline std::vector<std::byte> v1_re_full(const std::string& name, const std::string& lname, const std::string& coef,
                                         const std::vector<std::pair<std::string, char>>& args,
                                         const std::vector<std::vector<std::string>>& known_sets,
                                         const std::vector<std::int32_t>& dims, const std::vector<float>& v) {
  std::vector<std::byte> out = cat({v1_head(name, "RE", "FULL", lname, seven(dims)),
                                    setel_rec(static_cast<std::int32_t>(known_sets.size()), true, coef, args, {}, {}).framed()});
  // One string record for each known set, between the set-and-element record and the data. Their
  // number is also the nunique written above, so known_sets must hold one list for each different
  // set of status 'k'.
  for (const auto& s : known_sets) out = cat({out, strings_block(s, 12)});
  return cat({out, re_full_data(dims, v)});
}
// Each entry is a position, counted from 1 through the whole array, and its value. Positions not
// listed read back as 0: entries {2, 9} and {4, -1} in four elements give 0, 9, 0, -1.
inline std::vector<std::byte> v1_rl_sparse(const std::string& name, const std::string& lname,
                                           const std::vector<std::int32_t>& dims,
                                           const std::vector<std::pair<std::int32_t, float>>& entries) {
  const auto n = static_cast<std::int32_t>(entries.size());
  Rec h, d;
  h.text("    ").i4(n).i4(4).i4(4).text(std::string(80, ' '));
  d.text("    ").i4(1).i4(n).i4(n);
  // The positions come first and the values after them, not in pairs.
  for (const auto& e : entries) d.i4(e.first);
  for (const auto& e : entries) d.f4(e.second);
  return cat({v1_head(name, "RL", "SPSE", lname, seven(dims)), h.framed(), d.framed()});
}

// Version 3: the second record, sub-headers (key, meta, friends, block) and the end key.
inline std::vector<std::byte> v3_head(const std::string& file_name) {
  Rec r;
  // The fields lie as in a version-1 second record with no dimensions: "V4" stands where the type
  // is and "Ver4" where the storage is.
  r.text("    V4Ver4").text(pad("This record only distinguishes V1 and V3 headers", 70)).i4(0);
  return cat({name_rec(file_name), r.framed()});
}
// Writes key, meta and friends records and then block, which must already be framed; an empty
// block leaves a sub-header without data. The friends are keys of other sub-headers of the same
// header.
inline std::vector<std::byte> v3_sub(const std::string& key, char ftype, const std::string& role,
                                     const std::vector<std::int32_t>& ints, const std::vector<std::string>& friends,
                                     const std::vector<std::byte>& block, const std::string& storage = "FULL") {
  Rec k, m, f;
  k.text("    ").text(pad(key, 4));
  m.text("        ").text(std::string(1, ftype)).text("t").text(storage).text(pad(role, 10)).i4(static_cast<std::int32_t>(ints.size()));
  for (auto i : ints) m.i4(i);
  f.text("        ").i4(static_cast<std::int32_t>(friends.size()));
  for (const auto& x : friends) f.text(pad(x, 4));
  return cat({k.framed(), m.framed(), f.framed(), block});
}
// Has the shape of a key record, four blanks and a four-character key, so the reader meets it
// where the next key would stand.
inline std::vector<std::byte> v3_end() { return Rec().text("    END ").framed(); }
// Strings are stored at their own length with the length in front, unlike the blank-filled strings
// of version 1.
inline std::vector<std::byte> c_block(const std::vector<std::string>& s) {
  Rec r;
  r.head(1, static_cast<std::int64_t>(s.size()), 1);
  for (const auto& x : s) r.i4(static_cast<std::int32_t>(x.size())).text(x);
  return r.framed();
}
inline std::vector<std::byte> r_block(const std::vector<float>& v) {
  Rec r;
  r.head(1, static_cast<std::int64_t>(v.size()), 1);
  for (float x : v) r.f4(x);
  return r.framed();
}
// A version-3 real header whose full name travels in "HNAM" (file name "X" and three bytes 128).
inline std::vector<std::byte> v3_real(const std::string& name, const std::string& lname,
                                      const std::vector<std::int32_t>& dims, const std::vector<float>& v) {
  const std::string fname = name.size() <= 4 ? name : std::string("X\x80\x80\x80");
  std::vector<std::byte> out = v3_head(fname);
  if (name.size() > 4) out = cat({out, v3_sub("HNAM", 'c', "HeaderName", {static_cast<std::int32_t>(name.size()), 1}, {}, c_block({name}))});
  // The key "0001" must match the friend named by "DATA"; that link is how the long name is found
  // from the data.
  return cat({out, v3_sub("0001", 'c', "LongName", {static_cast<std::int32_t>(lname.size()), 1}, {}, c_block({lname})),
              v3_sub("DATA", 'r', "DATA", dims, {"0001"}, r_block(v)), v3_end()});
}
// The dimensions are string length first, then count. clen is the declared length, which the
// strings may fall short of.
inline std::vector<std::byte> v3_strings(const std::string& name, const std::vector<std::string>& s, std::int32_t clen) {
  return cat({v3_head(name), v3_sub("DATA", 'c', "DATA", {clen, static_cast<std::int32_t>(s.size())}, {}, c_block(s)),
              v3_end()});
}

}  // namespace har_test

namespace har_test {
// A file of one version-3 header holding only a "DATA" sub-header of the given type.
inline std::vector<std::byte> v3_sub_file(const std::string& name, char ftype, const std::vector<std::int32_t>& dims,
                                          const std::vector<std::byte>& block) {
  return cat({v3_head(name), v3_sub("DATA", ftype, "DATA", dims, {}, block), v3_end()});
}
}  // namespace har_test
