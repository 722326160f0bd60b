// Module jqvqim: the statement reader's function stacks and the growable arrays of interpreted
// code, with their allocators (the reader-stack form of module jqstack).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqvqim {

// Function stack: the name of each open function call.
inline std::int32_t mmfsk = 0, tpfsk = 0;
inline FArray<FixedText<12>, 1> fnsk;
inline FArray<std::int32_t, 1> fnnask;
// Second function stack: per open call its name and, for "MAX" and "MIN", the arguments read so
// far and the kind of the result so far.
inline std::int32_t mmfskjqrwof = 0, tpfskjqrwof = 0;
inline FArray<FixedText<12>, 1> fnskjqrwof;
inline FArray<std::int32_t, 1> fnnaskjqrwof;
inline FArray<FixedText<1>, 1> fnvtskjqrwof;
// Translator-only groups.
inline std::int32_t mmfxsk = 0, tpfxsk = 0;
inline FArray<FixedText<1>, 1> fnvtsk;
inline FArray<std::int32_t, 1> fnrssk, fnlnsk;
inline std::int32_t mmvqsk = 0, tpvqsk = 0;
inline FArray<FixedText<1>, 1> vqvtsk;
inline FArray<std::int32_t, 1> vqrssk, vqlnsk;
inline std::int32_t mmvqic = 0, vqnic = 0;
inline FArray<FixedText<20>, 1> vqic;
inline std::int32_t mmvqrc = 0, vqnrc = 0;
inline FArray<FixedText<20>, 1> vqrc;
inline std::int32_t mmvqin = 0, vqnint = 0;
inline FArray<std::int32_t, 1> vqint;
inline std::int32_t mmvqop = 0, vqnop = 0;
inline FArray<FixedText<2>, 1> vqop;

// Never set by this program; the rewriter reads doingcode.
inline bool doingcode = false, doingcheck = false, doingcondense = false;

// Allocators: "p" first allocation at DESVAL, "d" enlargement keeping the entries (MINVAL when
// DESVAL cannot be had), anything else "E-Unexpected ACTION" (see jqstack).
void jqafskjqrwof(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqafxk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqafsk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqagsk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqagic(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqagrc(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqagin(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqagop(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);

// Frees every group; capacities, tops and counts 0 (tests only).
void reset_for_tests();

}  // namespace jqvqim
