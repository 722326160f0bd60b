// Element tuples, element-position strings, size strings and component labels: the one place that
// names a component of an array in messages, headers, text files and reports.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// ---- element tuples ----
// "(agr,usa)": element names where stelst(s) is "k", numbers otherwise; one argument without
// parentheses; a scalar (narg 0) "1"; sep copied whole between arguments.
void kqatc2(std::int32_t narg,
            std::int32_t darg,
            FArrayView<const std::int32_t, 1> arg,     // size darg, element numbers
            FArrayView<const std::int32_t, 1> argset,  // size darg, set numbers
            std::int32_t mmnst,
            TextArrayView stelst,                     // per set, "k": names known
            FArrayView<const std::int32_t, 1> elad,    // per set, first place in stel
            std::int32_t mmel,
            TextArrayView stel,                       // element names
            std::string_view sep,
            bool addquo,
            std::span<char> chr,   // out
            std::int32_t& lchar,  // out
            ErrorText& errmes);
// The same with 8-byte positions; stelst "e" takes the next name of argeltnamarray (useargeltnam).
void kqatc3i8(std::int32_t narg,
              std::span<const std::int64_t> argposi8,  // 15
              bool usesetandeltinfo,
              std::span<const std::int32_t> argset,    // 15
              std::int32_t mmnst,
              TextArrayView stelst,
              FArrayView<const std::int64_t, 1> eladi8,
              std::int64_t mmeli8,
              std::int32_t lenstringsinstel,
              TextArrayView stel,
              std::string_view sep,
              bool addquo,
              bool useargeltnam,
              TextArrayView argeltnamarray,
              std::span<char> chr,
              std::int32_t& lchar,
              ErrorText& errmes);
void kqatc3i4(std::int32_t narg,
              std::span<const std::int32_t> argposi4,
              bool usesetandeltinfo,
              std::span<const std::int32_t> argset,
              std::int32_t mmnst,
              TextArrayView stelst,
              FArrayView<const std::int32_t, 1> eladi4,
              std::int32_t mmeli4,
              std::int32_t lenstringsinstel,
              TextArrayView stel,
              std::string_view sep,
              bool addquo,
              bool useargeltnam,
              TextArrayView argeltnamarray,
              std::span<char> chr,
              std::int32_t& lchar,
              ErrorText& errmes);

// ---- element-position strings ----
// "(COMM,"usa",%1)": position 0 the set name, a negative one the next free marker, a positive one
// the quoted name (or its number).
void kqses2(std::int32_t actdim, std::string_view sep, const std::array<std::int32_t, 7>& stn,
            const std::array<std::int32_t, 7>& eln, std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel, std::span<char> sech,
            std::int32_t& lsech, ErrorText& errmes);
void kqses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t mmnst,
            TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel,
            TextArrayView stel, std::span<char> sech, std::int32_t& lsech, ErrorText& errmes);
void kqses3i8(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t mmnst,
              TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad, std::int64_t mmel,
              TextArrayView stel, std::span<char> sech, std::int32_t& lsech, ErrorText& errmes);

// ---- size strings: "3x4x2", "1" for no dimensions ----
// acdim 0..7; the sizes past acdim count as 1.
void kqcxsz(std::int32_t acdim, const std::array<std::int32_t, 7>& d, std::span<char> chr, std::int32_t& lchar,
            ErrorText& errmes);
// A negative acdim asks for the number of dimensions (the last size that is 0 or at least 2); it is
// returned, as 1 when there is none.
void kqcxsz2(std::int32_t& acdim, const std::array<std::int32_t, 7>& d, std::span<char> chr, std::int32_t& lchar,
             ErrorText& errmes);
void kqcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, std::span<char> chr, std::int32_t& lchar,
               ErrorText& errmes);
void kqcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);

// ---- component labels ----
// Component number (first argument fastest) to argument positions.
void kqcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t dim, FArrayView<const std::int32_t, 1> setsz,
            FArrayView<std::int32_t, 1> arg, ErrorText& errmes);
// "qo(food,usa)": the sets of variable v are vcstn(k+1..k+n), k the total of vcnind of the variables
// before v, n = vcnind(v).
void kqcta2(std::int32_t vcno,
            std::int32_t cmpno,
            std::int32_t mmnvc,
            std::int32_t numvc,
            TextArrayView vcnam,                       // variable names
            FArrayView<const std::int32_t, 1> vcnind,  // argument count per variable
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,   // argument sets, variable after variable
            std::int32_t mmnst,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> ssz,     // set sizes
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            std::string_view sep,
            bool addquo,
            std::span<char> chr,
            std::int32_t& lchar,
            ErrorText& errmes);
