// Damages a header array file the program wrote in one place: one extent of one header changed,
// the rest of the file as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace test_support {

// Sets extent k (from 0) of header name of a version-1 header array file to value; false (with a
// test failure) when the header or the extent is not there.
inline bool set_header_extent(const std::string& file, std::string_view name, std::size_t k, std::int32_t value) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The name record: length 4, the name, length 4; then the second record, whose content is four
  // blanks, the type, the storage, the long name (70), the number of extents and the extents.
  std::string rec(4, '\0');
  const std::int32_t four = 4;
  std::memcpy(rec.data(), &four, 4);
  const std::string marker = rec + std::string(name) + rec;
  const std::size_t at = bytes.find(marker);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no header " << name << " in " << file;
    return false;
  }
  const std::size_t content = at + marker.size() + 4;
  const std::size_t ndim_at = content + 4 + 2 + 4 + 70;
  std::int32_t ndim = 0;
  if (ndim_at + 4 > bytes.size()) return false;
  std::memcpy(&ndim, bytes.data() + ndim_at, 4);
  if (k >= static_cast<std::size_t>(ndim) || ndim_at + 8 + 4 * k > bytes.size()) {
    ADD_FAILURE() << "header " << name << " has " << ndim << " extents";
    return false;
  }
  std::memcpy(bytes.data() + ndim_at + 4 + 4 * k, &value, 4);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

// Sets value k (from 0) of the integer header name ("2I", full storage, its values in one record) of a
// version-1 header array file to value; false (with a test failure) when it is not there.
inline bool set_header_int(const std::string& file, std::string_view name, std::size_t k, std::int32_t value) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string rec(4, '\0');
  const std::int32_t four = 4;
  std::memcpy(rec.data(), &four, 4);
  const std::size_t at = bytes.find(rec + std::string(name) + rec);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no header " << name << " in " << file;
    return false;
  }
  // The second record, then the data record: four blanks, seven integers of the slice, the values.
  std::int32_t second = 0, data = 0;
  const std::size_t second_at = at + 12;
  if (second_at + 4 > bytes.size()) return false;
  std::memcpy(&second, bytes.data() + second_at, 4);
  const std::size_t data_at = second_at + 8 + static_cast<std::size_t>(second);
  if (bytes.compare(second_at + 8, 2, "2I") != 0 || data_at + 4 > bytes.size()) {
    ADD_FAILURE() << "header " << name << " is not an integer header";
    return false;
  }
  std::memcpy(&data, bytes.data() + data_at, 4);
  const std::size_t value_at = data_at + 4 + 32 + 4 * k;
  if (32 + 4 * k + 4 > static_cast<std::size_t>(data)) {
    ADD_FAILURE() << "header " << name << " has fewer than " << k + 1 << " values in its record";
    return false;
  }
  std::memcpy(bytes.data() + value_at, &value, 4);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

}  // namespace test_support
