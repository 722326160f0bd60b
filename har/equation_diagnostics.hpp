// Rows and columns of the equations matrix that cannot take part in a solution: no entries, or only
// zero entries (eqrcz2), reported with the names of equation rows (kqeqn0) and of left-hand-side
// columns (eqdvlh) where the model's tables allow, else by number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/model_records_common.hpp"

// The name of row eqnum: the equation block's name with the quoted elements of the row (blocks laid
// out in order, only those of status "c" when useqst), or "number " and the row number when the
// equation, set or element tables are not available. lchar its length.
void kqeqn0(std::int32_t eqnum, bool stav, std::int32_t mmnst, std::int32_t numst, I4View ssz, TextArrayView stelst,
            I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel, bool eqav, std::int32_t mmneq,
            std::int32_t numeq, TextArrayView eqnam, I4View eqnind, TextArrayView eqstat, bool useqst,
            std::int32_t deqstn, I4View eqstn, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);

// The name of left-hand-side column colno (the endogenous components of the variables in order:
// endcmp(j) of variable j, components listed in endlst when not all are endogenous).
void eqdvlh(std::int32_t colno, std::int32_t mmnvar, std::int32_t nvar, TextArrayView vnam, I4View ncomp,
            I4View endcmp, std::int32_t mmlist, I4View endlst, bool vcarav, I4View vcnind, std::int32_t dvcstn,
            I4View vcstn, bool stav, std::int32_t mmnst, std::int32_t numst, I4View ssz, TextArrayView stelst,
            I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel, std::span<char> chr,
            std::int32_t& lchar, ErrorText& errmes);

// The columns of eqrcz2's entries: one column per entry, or the matrix stored by columns, the
// entries of column j at [starts[j - 1] - starts[0], starts[j] - starts[0]) of the values and rows
// (totcol + 1 nondecreasing starts).
struct EntryColumns {
  EntryColumns(std::span<const std::int32_t> per_entry) : of_entry(per_entry) {}
  EntryColumns(const std::vector<std::int32_t>& per_entry) : of_entry(per_entry) {}
  static EntryColumns by_starts(std::span<const std::int32_t> starts) {
    EntryColumns c(std::span<const std::int32_t>{});
    c.starts = starts;
    return c;
  }
  std::span<const std::int32_t> of_entry;
  std::span<const std::int32_t> starts;
};

// Checks the eqnz entries (eqcoef at eqrow, eqcol) of a totrow x totcol matrix, type "eqs" (the
// whole system) or "lhs" (the endogenous part), and reports the rows and columns without entries
// or with only zero entries; the four flags say which were found. rowptr and colptr are not used.
void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, std::int32_t llicn, std::int32_t llirn,
            std::int32_t eqnz, std::span<const float> eqcoef, std::span<const std::int32_t> eqrow,
            EntryColumns eqcol, std::int32_t mmnvar, std::int32_t nvar, TextArrayView vnam,
            I4View ncomp, I4View endcmp, std::int32_t mmlist, I4View endlst, bool vcarav, std::int32_t mmnvr2,
            I4View vcnind, std::int32_t dvcstn, I4View vcstn, bool stav, std::int32_t mmnst, std::int32_t numst,
            I4View ssz, TextArrayView stelst, I4View elad, bool stelav, std::int32_t mmel, TextArrayView stel,
            bool eqav, std::int32_t mmneq, std::int32_t numeq, TextArrayView eqnam, I4View eqnind,
            TextArrayView eqstat, bool useqst, std::int32_t deqstn, I4View eqstn, std::int32_t dmrwpt,
            std::span<std::int32_t> rowptr, std::int32_t dmclpt, std::span<std::int32_t> colptr, bool& rowne,
            bool& rowaez, bool& colne, bool& colaez, ErrorText& errmes);
