// Damages a header array file the program wrote in one place: one extent or one integer value of one
// header changed, the rest of the file as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace test_support {

// Reads the version-1 header array file, finds header name and lets edit change its bytes from the
// start of its second record's length (the name record before it: length 4, the name, length 4);
// writes the file back when edit returns true. False (with a test failure) when the header is not
// there.
inline bool patch_header(const std::string& file, std::string_view name,
                         const std::function<bool(std::string& bytes, std::size_t second)>& edit) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string rec(4, '\0');
  const std::int32_t four = 4;
  std::memcpy(rec.data(), &four, 4);
  const std::string marker = rec + std::string(name) + rec;
  const std::size_t at = bytes.find(marker);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no header " << name << " in " << file;
    return false;
  }
  if (!edit(bytes, at + marker.size())) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

// Sets extent k (from 0) of header name of a version-1 header array file to value; false (with a
// test failure) when the header or the extent is not there.
inline bool set_header_extent(const std::string& file, std::string_view name, std::size_t k, std::int32_t value) {
  return patch_header(file, name, [&](std::string& bytes, std::size_t second) {
    // The second record's content: four blanks, the type, the storage, the long name (70), the
    // number of extents and the extents.
    const std::size_t ndim_at = second + 4 + 4 + 2 + 4 + 70;
    std::int32_t ndim = 0;
    if (ndim_at + 4 > bytes.size()) return false;
    std::memcpy(&ndim, bytes.data() + ndim_at, 4);
    if (k >= static_cast<std::size_t>(ndim) || ndim_at + 8 + 4 * k > bytes.size()) {
      ADD_FAILURE() << "header " << name << " has " << ndim << " extents";
      return false;
    }
    std::memcpy(bytes.data() + ndim_at + 4 + 4 * k, &value, 4);
    return true;
  });
}

// Sets value k (from 0) of the integer header name ("2I", full storage, its values in one record) of a
// version-1 header array file to value; false (with a test failure) when it is not there.
inline bool set_header_int(const std::string& file, std::string_view name, std::size_t k, std::int32_t value) {
  return patch_header(file, name, [&](std::string& bytes, std::size_t second) {
    // The data record after the second: four blanks, seven integers of the slice, the values.
    std::int32_t second_length = 0, data = 0;
    if (second + 4 > bytes.size()) return false;
    std::memcpy(&second_length, bytes.data() + second, 4);
    const std::size_t data_at = second + 8 + static_cast<std::size_t>(second_length);
    if (bytes.compare(second + 8, 2, "2I") != 0 || data_at + 4 > bytes.size()) {
      ADD_FAILURE() << "header " << name << " is not an integer header";
      return false;
    }
    std::memcpy(&data, bytes.data() + data_at, 4);
    if (32 + 4 * k + 4 > static_cast<std::size_t>(data)) {
      ADD_FAILURE() << "header " << name << " has fewer than " << k + 1 << " values in its record";
      return false;
    }
    std::memcpy(bytes.data() + data_at + 4 + 32 + 4 * k, &value, 4);
    return true;
  });
}

// Sets word w (from 0, 4 bytes each) of the content of record r (1: the record after the name) of
// header name of a version-1 header array file to value: the field the count sweep names "name r.w".
// False (with a test failure) when the header or the word is not there.
inline bool set_record_word(const std::string& file, std::string_view name, std::size_t r, std::size_t w,
                            std::int32_t value) {
  return patch_header(file, name, [&](std::string& bytes, std::size_t at) {
    for (std::size_t k = 1;; ++k) {
      std::int32_t length = 0;
      if (at + 4 > bytes.size()) break;
      std::memcpy(&length, bytes.data() + at, 4);
      if (length < 0 || length == 4) break;  // the next header's name record
      if (k == r) {
        if (4 * w + 4 > static_cast<std::size_t>(length)) break;
        std::memcpy(bytes.data() + at + 4 + 4 * w, &value, 4);
        return true;
      }
      at += 8 + static_cast<std::size_t>(length);
    }
    ADD_FAILURE() << "header " << name << " has no word " << w << " in its record " << r;
    return false;
  });
}

}  // namespace test_support
