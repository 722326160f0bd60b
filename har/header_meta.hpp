// Header meta data (har_meta_type) and the basic-information records tphabasicinfo and tphasetandeltinfo.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/m_str.hpp"

namespace kqbas1_procedures {

// A header's basic description (at most 15 dimensions). Per-dimension entries: [d - 1] is dimension d.
struct tphabasicinfo {
  FixedText<40> header;
  FixedText<2> datatype;   // version 1: the type on file; version 3: the type letter + "e" (sets known) or "l"
  FixedText<4> stmeth;     // FULL or SPSE
  std::int32_t numdims = 0;
  std::array<std::int64_t, 15> sizearrayi8{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::int64_t totalarraysizei8 = 1;
  FixedText<1024> longname;
  std::int32_t stringlength = 0;
  std::int32_t haversioninteger = 0;
  bool knownumsetandelt = false;
  std::int32_t maxlenseteltname = 0;
  std::int64_t numseteltherei8 = 0;
};

// Set and element information of a header (at most 15 arguments). [i - 1] is argument i.
struct tphasetandeltinfo {
  bool coeffdimknown = false;
  std::int32_t coeffdim = -1;
  FixedText<40> csname;
  bool setinfoknown = false;
  std::array<FixedText<40>, 15> setnames{};
  std::array<char, 15> argstatus{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<std::int64_t, 15> argelad{};
  std::int32_t numsetargwitheltshere = -1;
  std::array<std::int64_t, 15> argelno{};
  std::int32_t numargwhichareelements = -1;
  std::array<FixedText<40>, 15> argeltnames{};
  std::optional<std::vector<char>> stel;  // element names back to back, each lenstringsinstel long
  std::int64_t totalsizestel = 0;
  std::int64_t numstringsinstel = -1;
  std::int32_t lenstringsinstel = -1;
  FixedText<128> coeffplusargsasstring;
};

// Every member to its initial value; stel itself is kept (totalsizestel = its size).
void inithasetandeltinfo(tphasetandeltinfo& info, ErrorText& errmes);
// The coefficient with its arguments, "ABC(REG,\"food\":COMM)", cut at the length of out.
void workoutcoeffplusargsasstring(const tphasetandeltinfo& info, std::span<char> out, ErrorText& errmes);
// True when the element text or a size no longer fits a 4-byte integer.
bool haeltsizebiggerthani4(const tphasetandeltinfo& info, ErrorText& errmes);
bool hasizebiggerthani4(const tphabasicinfo& info, ErrorText& errmes);

}  // namespace kqbas1_procedures

namespace kq_header_interface {

// The compiled description of one sub-header of a header.
struct har_meta_type {
  std::int32_t headerversion = 0;
  m_str::str headername;
  m_str::str longname;
  m_str::str symname;
  char data_type = ' ';
  FixedText<2> dtype;
  FixedText<4> storage;
  std::optional<std::vector<std::int64_t>> dims;
  std::int32_t max_str_len_data = 0;
  std::optional<std::vector<m_str::str>> setnames;  // allocated only with a set-and-element structure
  std::vector<m_str::str> stel;                     // the list "Stel"
  std::optional<std::vector<char>> argstatus;
  std::optional<std::vector<std::int32_t>> argpos;
  std::optional<std::vector<std::int32_t>> startinstel;
  std::int32_t maxsetlen = 0;
  std::int32_t maxellen = 0;
};

// Fills a fresh meta from the header's sub-header in the unit's index.
void compile_har_meta_data(std::int32_t unitnr, const m_str::str& header, const m_str::str& subheader, har_meta_type& meta);
void destroy_meta(har_meta_type& meta);
void meta_to_basic(const har_meta_type& meta, kqbas1_procedures::tphabasicinfo& basicinfo);
// basicinfo and setelinfo (each optional) from the compiled description (subheader default "DATA").
void translate_header_info(std::int32_t unitnr,
                           const m_str::str& header,
                           std::optional<m_str::str> subheader,
                           kqbas1_procedures::tphabasicinfo* basicinfo,
                           kqbas1_procedures::tphasetandeltinfo* setelinfo);
// Short query; every output optional (null = not asked).
void get_header_info(std::int32_t unitnr,
                     std::string_view header,
                     std::optional<std::string_view> subheader,
                     std::span<char>* lname,
                     std::optional<std::vector<std::int32_t>>* dims,
                     std::int32_t* c_len,
                     char* data_type,
                     FixedText<2>* dtype,
                     std::int32_t* version);

}  // namespace kq_header_interface

namespace set_methods {

// The name of element index of model set setno for messages: its name when the set's names are
// known, else index in decimal.
m_str::str element_name_from_index(std::int32_t index, std::int32_t setno);

}  // namespace set_methods
