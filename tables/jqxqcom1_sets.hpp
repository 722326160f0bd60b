// Module jqxqcom1: the set table and the subset table, with their allocators.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

// Capacities (allocated length of every column) and counts; 0 before the first allocation.
inline std::int32_t mmnst = 0;
inline std::int32_t numst = 0;
inline std::int32_t mmnss = 0;
inline std::int32_t numss = 0;

// Set table, shared columns (jqalst), mmnst slots. A slot without kept contents holds a blank
// name, label, type, header and stem, 0 in the integer columns, "u" in stszst, stelst and
// stnamedby and "n" in stpostsim (the values of a newly added set).
inline FArray<FixedText<12>, 1> stnam;   // set name ("STNM")
inline FArray<FixedText<80>, 1> stlb;    // label ("STLB")
inline FArray<FixedText<1>, 1> sttp;     // "n" ordinary, "i" intertemporal ("STTP")
inline FArray<FixedText<1>, 1> stszst;   // size status "f", "c", "e", "u" ("STZS")
inline FArray<std::int32_t, 1> stszcn;   // integer coefficient giving the size, 0 none ("STZC")
inline FArray<std::int32_t, 1> stszub;   // upper bound of the size ("SZUB")
inline FArray<std::int32_t, 1> stadd;    // address of the first element name ("ELAD")
inline FArray<FixedText<1>, 1> stelst;   // element status "k", "u" (and "r", "i", "R", "f") ("ELST")
inline FArray<std::int32_t, 1> stelfn;   // file of the elements, 0 none ("STEF")
inline FArray<FixedText<4>, 1> stelhd;   // header of the elements ("STEH")
inline FArray<std::int32_t, 1> stisin;   // intertemporal: integer part of the first index ("STSI")
inline FArray<std::int32_t, 1> stiscn;   // intertemporal: coefficient added to stisin ("STIS")
inline FArray<std::int32_t, 1> stiein;   // intertemporal: integer part of the last index ("STEI")
inline FArray<std::int32_t, 1> stiecn;   // intertemporal: coefficient added to stiein ("STIE")
inline FArray<FixedText<6>, 1> stistm;   // intertemporal: stem of the element names ("STTM")
inline FArray<FixedText<1>, 1> stpostsim;  // "n" simulation part, "y" post-simulation ("STPS")
inline FArray<FixedText<1>, 1> stnamedby;  // "u" named by the user, "s" by the system

// Set table, program-side columns (allst), mmnst slots.
inline FArray<std::int32_t, 1> ssz;        // current size, -1 until worked out
inline FArray<std::int32_t, 1> stist;      // intertemporal: index of the first element (0 otherwise)
inline FArray<FixedText<1>, 1> stelstorig;  // stelst as read from the auxiliary table file ("u" when new)

// Subset table, shared columns (jqalss), mmnss slots; new slots blank or 0.
inline FArray<std::int32_t, 1> ssltsn;     // small set ("SSLS")
inline FArray<std::int32_t, 1> ssbgsn;     // big set ("SSBS")
inline FArray<FixedText<1>, 1> sstp;       // kind of relation "s", "e", "n", "f" ("SSTP")
inline FArray<std::int32_t, 1> ssenfn;     // file of the small set's elements, 0 none ("SSEF")
inline FArray<FixedText<4>, 1> ssenhd;     // header on that file ("SSEH")
inline FArray<FixedText<1>, 1> sspostsim;  // "n" simulation part, "y" post-simulation ("SSPS")

// Subset table, program-side columns (allss).
inline constexpr std::int64_t no_subset_map = -9653;  // initial value of ssmpst and ssios
inline FArray<std::int64_t, 1> ssmpst;  // mmnss+1 slots: start of the relation's map, <= 0 none yet
inline FArray<std::int64_t, 1> ssios;   // mmnss slots: intertemporal offset of the small set

// Growing allocators of the shared columns: ACTION "p" allocates at DESVAL; "d" grows to DESVAL
// (MINVAL when DESVAL cannot be had) keeping the contents; "dnc" grows without keeping them. Any
// action but "p" with DESVAL not above the capacity returns at once. When the program-side
// columns are allocated, "d" grows them too, keeping their contents, and "dnc" re-creates them.
// jqalst retries at MINVAL before reporting a failure; jqalss reports first.
void jqalst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqalss(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);

// Program-side allocators, ACTION "p" or "d", capacity max(N1, 1) through jqalst / jqalss.
// allst: ssz is set to -1 in every slot; under "d" stist and stelstorig keep their contents.
// allss: ssios and ssmpst (all mmnss+1 slots) are set to -9653.
void allst(std::string_view action, std::int32_t n1, ErrorText& errmes);
void allss(std::string_view action, std::int32_t n1, ErrorText& errmes);

// Frees both tables and sets capacities and counts to 0 (tests only).
void reset_set_tables_for_tests();

}  // namespace jqxqcom1
