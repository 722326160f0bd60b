// Variable and component selection: a variable with its optional component numbers read from a
// statement (cmgvcl), and one choice of components applied, with every check, to a per-component
// status array (cai1v2).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "cmf/cmargs.hpp"

using FlagsIn = FArrayView<const char, 1>;  // one status character per component, read
using FlagsOut = FArrayView<char, 1>;       // one status character per component, written

// While it lives, cmgvcl and cai1v2 find the names of the variable table vnam (and of its levels
// names cvclvn, when given) through an index built here instead of searching the table: the same
// variable, the first whose name equals the text ignoring case and trailing blanks. Neither table
// may change meanwhile. Such scopes nest; the innermost serves.
class IndexedVariableNames {
 public:
  IndexedVariableNames(std::int32_t nvar, TextArrayView vnam, TextArrayView cvclvn);
  ~IndexedVariableNames();
  IndexedVariableNames(const IndexedVariableNames&) = delete;
  IndexedVariableNames& operator=(const IndexedVariableNames&) = delete;

  // The number of name among names(1..n), 0 when it is not there; nullopt when names(1..n) is not
  // a table of the innermost index.
  static std::optional<std::int32_t> find(std::string_view name, std::int32_t n, TextArrayView names);

 private:
  // Open addressing, slots_per_name slots a name: the load is the same at every count of names, so
  // that a lookup's expected probes do not grow with them.
  static constexpr std::size_t slots_per_name = 4;
  struct Slot {
    std::uint32_t tag = 0;  // low bits of the key's hash
    std::int32_t v = 0;     // the variable, 0 for an empty slot
  };
  struct Table {
    TextArrayView names;
    std::int32_t n = 0;
    std::vector<Slot> slots;
  };
  static void fill(Table& t, std::int32_t n, TextArrayView names);
  // The slot of name's key: the one holding it, else the empty slot where it goes; tag its hash's.
  static std::size_t slot_of(const Table& t, std::string_view name, std::uint32_t& tag);

  Table names_, levels_;
  IndexedVariableNames* outer_;
};

// The variable named name among vnam(1..nvar), then (with levok) among the levels names cvclvn: the
// first equal to it ignoring case and trailing blanks, 0 when none; as cmgvcl and cai1v2 find it.
std::int32_t named_variable(std::string_view name, std::int32_t nvar, TextArrayView vnam, bool levok,
                            TextArrayView cvclvn, ErrorText& errmes);

// Reads the variable name of statement cmdnum from relative position beginp into vnam, then the
// component numbers written after it (1-5,7 ...): which "a" all components (none listed), "s" the
// ncmp listed in comps(1..). nextp is the start of the word after the list. Stops the run for an
// unknown variable or a refused list.
void cmgvcl(std::int32_t cmdnum,
            std::int32_t beginp,
            std::int32_t& nextp,
            std::span<char> vnam,
            char& which,
            std::int32_t nvar,
            TextArrayView var,     // variable names
            I4View vectle,         // components per variable
            bool levok,
            TextArrayView cvclvn,  // levels names parallel to var
            std::int32_t mmcomp,
            std::string_view dname,
            I4Out comps,           // size mmcomp
            std::int32_t& ncmp,
            bool& isinc,
            std::int32_t mmcmch,
            CmChars cmch,
            std::int32_t mmcm,
            CmStarts cmst,
            CmEnds cmen,
            ErrorText& errmes);

// Gives the components of variable vname that which says ("a" all, "s" the number listed in
// comps(skcomp+1 ..)) the status newval in subset, after checking each (in range; with chkbig,
// holding bigval in bigset). ssdesc names the status, bsdesc the one required. nadd components got
// it newly, notnew had it. A refusal changes nothing: with REC on doneok is false, otherwise the run
// stops. With knowcmdpos the refusal points at position cmdpos of statement cmdnum.
void cai1v2(std::int32_t nvar,
            I4View ncomp,           // components per variable
            TextArrayView vnam,     // variable names
            I4View colbf,           // components of the variables before each
            std::string_view bsdesc,
            std::string_view ssdesc,
            std::int32_t dbset,
            std::int32_t skbset,
            FlagsIn bigset,         // size dbset
            std::int32_t dsset,
            std::int32_t sksset,
            FlagsOut subset,        // size dsset
            std::string_view vname,
            char which,
            std::string_view newval,
            std::string_view tmpval,
            std::int32_t& vnum,
            std::int32_t mmcomp,
            std::int32_t skcomp,
            std::int32_t number,
            I4View comps,
            bool chkbig,
            std::string_view bigval,
            I4View bgcomp,          // per variable: components holding bigval
            I4Out sscomp,           // per variable: components chosen
            std::int32_t llinew,
            std::int32_t& nadd,
            std::int32_t& notnew,
            bool levok,
            TextArrayView cvclvn,
            I4View vcnind,
            std::int32_t dvcstn,
            I4View vcstn,
            bool knowseteltinfo,
            std::int32_t mmnst,
            TextArrayView stelst,
            I4View ssz,
            I4View elad,
            std::int32_t mmel,
            TextArrayView stel,
            bool knowcmdpos,
            std::int32_t cmdnum,
            std::int32_t cmdpos,
            bool& doneok,
            ErrorText& errmes);
