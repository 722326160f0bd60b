// Choosing components from typed input: the words of an "a" or "s" command (chasl), whole variables by
// their argument sets (chsvs), one variable (chai1v), and the component numbers of one variable asked
// for (chgcn) and read over several lines (rdcmp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/cmvcsel.hpp"

// The set, variable-argument and subset tables the choosers pass to the argument parsers.
struct ChoiceTables {
  bool stvaav = false;  // set and variable-argument information is available
  std::int32_t mmnst = 0, numst = 0;
  TextArrayView stnam;
  std::int32_t dvcnin = 0;
  I4View vcnind;
  std::int32_t dvcstn = 0;
  I4View vcstn;
  bool ssinav = false;  // subset information is available
  I4View ssz;
  TextArrayView stelst, sttp;
  I4View elad;
  std::int32_t mmel = 0;
  TextArrayView stel;
  std::int32_t mmnss = 0, numss = 0;
  I4View ssltsn, ssbgsn, ssios, ssmpst;
  std::int32_t dssmp = 0, nssmp = 0;
  I4View ssmp;
};
// The tables of the model m, all information available as m.ssinav says.
ChoiceTables choice_tables(const ClosureModel& m);

// The order in which variables received a choice: with remord, vord(1..nvch) (capacity dvord).
struct ChoiceOrder {
  bool remord = false;
  std::int32_t dvord = 0;
  I4Out vord;
  std::int32_t nvch = 0;
};
// Appends variable v to the order unless it is there ("E-DVORD is too small" when full).
void record_order(ChoiceOrder& ord, std::int32_t v, std::string_view caller, ErrorText& errmes);

// Applies the words of line from startp on as "a" (all) or "s" (some) choices (which): variable
// names, names with an argument list, and (for "a") argument-set patterns such as (REG,COM).
void chasl(std::string_view line, std::int32_t startp, std::int32_t nvar, I4View ncomp, TextArrayView vnam,
           I4View colbf, std::string_view bsdesc, std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset,
           FlagsIn bigset, std::int32_t dsset, std::int32_t sksset, FlagsOut subset, char which,
           std::string_view newval, std::string_view tmpval, std::int32_t mmcomp, std::string_view dname,
           std::int32_t skcomp, I4Out comps, bool chkbig, std::string_view bigval, I4View bgcomp, I4Out sscomp,
           std::int32_t llinew, const ChoiceTables& t, std::int32_t mmarg, I4Out arg, ChoiceOrder& ord,
           ErrorText& errmes);

// Chooses in sset (as newval; with chkbig only components flagged "y" in bset) every variable with
// oldcom > 0 whose argument sets are exactly arg(1..narg), or every variable without arguments when
// narg is 0; nfound is the number of variables chosen.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t mmnst, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t dvcstn, I4View vcstn, std::int32_t mmarg, std::int32_t narg,
           I4View arg, std::int32_t& nfound, ChoiceOrder& ord, bool chkbig, std::string_view newval,
           ErrorText& errmes);

// Chooses for variable vname all candidate components (which "a") or the number listed in
// comps(skcomp+1 ..) (which "s"); vnum its number, nadd newly chosen, notnew chosen before.
void chai1v(std::int32_t nvar, I4View ncomp, TextArrayView vnam, I4View colbf, std::string_view bsdesc,
            std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset, FlagsIn bigset, std::int32_t dsset,
            std::int32_t sksset, FlagsOut subset, std::string_view vname, char which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t mmcomp, std::int32_t skcomp,
            std::int32_t number, I4View comps, bool chkbig, std::string_view bigval, I4View bgcomp, I4Out sscomp,
            std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool& doneok, ErrorText& errmes);

// Asks how many (1 to ncomp0) and which components of vname are to be desc; they go to
// comps(skcomp+1 ..), their number to ncmp.
void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, std::int32_t mmcomp,
           std::string_view dname, std::int32_t skcomp, I4Out comps, std::int32_t llinew, std::int32_t& ncmp,
           bool& doneok, ErrorText& errmes);

// Reads ntot component numbers into comp(skip+1 ..) over as many lines as needed; reply "ok" or "no".
void rdcmp(std::int32_t dcomp, std::string_view dname, I4Out comp, std::int32_t ntot, std::int32_t skip,
           std::int32_t llinew, std::span<char> reply, ErrorText& errmes);
