// The built-in manual table (unit kqref1): its row count, its date and the fillers of its three columns.
#pragma once

#include <cstdint>
#include <span>

// Row count of the table (1387).
void getnhelpid(std::int32_t& nhelpid);
// Date of the manual version the table describes, YYYYMMDD (20191217).
void gethelpdate(std::int32_t& helpdate);
// Each filler writes rows 1 to 1387 of its column, whole fields of its width padded with blanks, and
// touches nothing else; the row count has no effect. A column passed must hold at least 1387 fields.
void setmanref_id(std::span<char> column, std::int32_t nrows);         // fields of 20
void setmanref_sectionno(std::span<char> column, std::int32_t nrows);  // fields of 12
void setmanref_text(std::span<char> column, std::int32_t nrows);       // fields of 70

namespace kqref1 {
// One row of the table as the program holds it.
struct Row {
  std::int32_t row;
  const char* id;
  const char* sectionno;
  const char* title;
};
// The rows the program carries, in row order; rows not listed are blank.
std::span<const Row> known_rows();
inline constexpr std::int32_t nhelpid = 1387;
inline constexpr std::int32_t helpdate = 20191217;
}  // namespace kqref1
