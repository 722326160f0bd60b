// Module kqmanref: manual references in messages, the manual-reference state with its topic lookup,
// and the reader of the installed manual index KQMANUAL.HTM.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kqmanref {

inline constexpr std::int32_t mmnmanref = 2000;  // rows of each table
inline constexpr std::size_t manref_id_length = 20;
inline constexpr std::size_t manref_sectionno_length = 12;
inline constexpr std::size_t manref_text_length = 70;
inline constexpr std::size_t mm_mr_cd_pstring = 17;
inline constexpr std::size_t mmlenpstring = 17;

// Reference lines.
inline constexpr std::int32_t defaultmaxll = 79;
inline constexpr std::int32_t defaultminll = 48;
inline constexpr std::int32_t maxll = 79;
inline constexpr std::size_t llen1 = 99;
inline constexpr std::size_t llen2 = 80;
inline constexpr std::int32_t mmextramess = 10;
inline constexpr std::size_t lentidm = 30;
inline constexpr std::int32_t nspaces = 21;

// The installed manual index.
inline constexpr std::size_t maxlinelenkqhtmmanfile = 200;
inline constexpr std::string_view kqhtmmanfile = "kqmanual.htm";
inline constexpr std::size_t minrefreadlen = 33;

// Settings named in the note lines and in the corrupt-file warning.
inline constexpr std::string_view manual_download_address = "https://www.kestral-software.org/manual/versions";
inline constexpr std::string_view manual_installer_name = "kqmansetup";

// A column of mmnmanref fixed-width fields, every character NUL until a filler writes it.
template <std::size_t W>
struct Column {
  std::array<char, static_cast<std::size_t>(mmnmanref) * W> data{};
  std::span<char> all() { return data; }
  // Row i (1-based), the whole field.
  std::string_view row(std::int32_t i) const {
    return std::string_view(data.data() + static_cast<std::size_t>(i - 1) * W, W);
  }
  std::span<char> row_span(std::int32_t i) { return std::span<char>(data.data() + static_cast<std::size_t>(i - 1) * W, W); }
};

// ---- state ----
inline bool use_kqmanref = true;
inline bool kqmanref_writetopicid = true;
inline bool kqrefinitialised = false;
inline std::int32_t nmanref = 0;
inline std::int32_t manref_creation_date = 0;
inline Column<manref_id_length> manref_id;
inline Column<manref_sectionno_length> manref_sectionno;
inline Column<manref_text_length> manref_text;
inline FixedText<mm_mr_cd_pstring> mr_cd_pstring;
inline std::int32_t len_mr_cd_pstring = 0;
inline bool havehtmmanrefs = false;
inline FixedText<mm_mr_cd_pstring> htm_mr_cd_pstring;
inline std::int32_t len_htm_mr_cd_pstring = 0;
// The installed table.
inline FixedText<512> fullnamekqhtmmanfile;
inline std::int32_t lenfullnamekqhtm = 0;
inline std::int32_t htm_nmanref = 0;
inline std::int32_t htm_manref_creation_date = 0;
inline std::int32_t htm_manref_id_fwidth = 0;
inline std::int32_t htm_manref_sectionno_fwidth = 0;
inline std::int32_t htm_manref_text_fwidth = 0;
inline Column<manref_id_length> htm_manref_id;
inline Column<manref_sectionno_length> htm_manref_sectionno;
inline Column<manref_text_length> htm_manref_text;

// ---- references in messages ----
// Prints the reference for a topic id (one or two lines) and the note lines of the lookup.
void manreftt(std::string_view manrefid, std::string_view oldmess, ErrorText& errmes);
// The reference as two lines with the caller's line length (0 for 79) and margins.
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll, std::int32_t lhmargin1,
               std::span<char> manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2,
               std::span<char> manrefmess2, std::int32_t& lenmanrefmess2, ErrorText& errmes);
// Lays a reference out in one or two lines.
void kqfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext, bool writetopicid,
                std::int32_t reqmaxll, std::int32_t lhmargin1, std::span<char> manrefmess1,
                std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, std::span<char> manrefmess2,
                std::int32_t& lenmanrefmess2, bool& writetwolines, ErrorText& errmes);

// ---- state, initialisation and lookup ----
void kqimanrefs(ErrorText& errmes);
// extramess: mmextramess note lines of equal width, one after the other.
void kqwhichmanref(std::string_view manrefid, std::span<char> secno, std::span<char> longtext, bool& haveextramess,
                   std::int32_t mmextramess, std::span<char> extramess, ErrorText& errmes);
void kqfindmanrefid(std::string_view id, std::int32_t& idaddress, ErrorText& errmes);
void kqfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress, ErrorText& errmes);
void kqmrcdps(std::int32_t dateint, std::span<char> pstring, std::int32_t& lenpstring, ErrorText& errmes);
// Whether the id stands in the built-in table (no message when it does not).
bool known_topic(std::string_view id);

// ---- the installed manual index ----
void kqreadhtmmanrefs(bool& readok, ErrorText& errmes);

// Puts the module state back to its start (tests only).
void reset_for_tests();

}  // namespace kqmanref
