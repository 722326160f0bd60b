// The growable stores of the set machinery: the subset map (xqincpi8), the element names and the
// index-value stack (xqincp).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Makes the store named DNAME hold at least MINSIZ entries, growing it to the larger of MINSIZ and
// 3*CURVAL/2 and keeping its entries (new ones 0 or blank). CURVAL must be the store's capacity
// field. xqincpi8 serves "DSSMP" (vqinc6::ssmp); xqincp serves "MMEL" (vqinc3::stel and
// longstel) and "Dim_IINS_Values_Stack" (vqinc3::iins_values_stack). Names are compared with case
// and without trailing blanks; an unknown name or a capacity out of step stops the run.
void xqincpi8(std::int64_t minsiz, std::int64_t curval, std::string_view dname, ErrorText& errmes);
void xqincp(std::int32_t minsiz, std::int32_t curval, std::string_view dname, ErrorText& errmes);

// Room for N element names in the element store (xqincp with "MMEL" and the current capacity).
void make_element_room(std::int64_t n, ErrorText& errmes);

// A set whose names are about to be copied must have a size of 0 or more and, when it has
// elements, a place (stadd of 1 or more); otherwise the line "Set 'NAME' has size N and first
// element position P." and a program error "E-Names of a set without size or place" under RNAME.
void check_names_source(std::string_view rname, std::int32_t setno, ErrorText& errmes);
