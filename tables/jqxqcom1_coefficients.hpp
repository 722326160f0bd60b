// Module jqxqcom1: the coefficient table, with its copying, program-side and translator-side allocators.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

// Growable value vectors of one coefficient, used when the module serves the interpreting
// program; this program creates them empty and never fills them.
struct tpsinglevec {
  std::vector<float> vec;
};
struct tpdoublevec {
  std::vector<double> vec;
};
struct tpintvec {
  std::vector<std::int32_t> vec;
};
struct tpcharvec {
  std::vector<char> vec;
};

inline std::int32_t mmncs = 0;  // capacity
inline std::int32_t numcs = 0;  // count

// Shared columns (jqxqalcs), mmncs slots. A slot without kept contents holds the values of a
// newly added coefficient (given after each column).
inline FArray<FixedText<12>, 1> csnam;      // name ("CSNM"); blank
inline FArray<FixedText<80>, 1> cslb;       // label ("CSLB"); blank
inline FArray<FixedText<1>, 1> cstp;        // "r" real, "i" integer, "s" string ("CSTP"); blank
inline FArray<std::int32_t, 1> csnind;      // number of arguments 0..7 ("CNIN"); 0
inline FArray<std::int32_t, 1> csstnp;      // start of the argument sets in csstn; 0
inline FArray<std::int32_t, 1> cschlen;     // string length ("CSCL"); 0
inline FArray<FixedText<1>, 1> cspostsim;   // "n"/"y" post-simulation ("CSPI"); "n"
inline FArray<FixedText<1>, 1> csiufm;      // updated values carried into current ("CSIU"); "n"
inline FArray<std::int32_t, 1> csmpdm;      // mapping: domain set ("CSMD"); 0
inline FArray<std::int32_t, 1> csmpcd;      // mapping: codomain set ("CSMC"); 0
inline FArray<FixedText<2>, 1> csmptp;      // mapping: kind ("CSMT"); "? "
inline FArray<FixedText<1>, 1> csas;        // flag of the extra-statement readers ("CSAS"); "n"
inline FArray<FixedText<1>, 1> csvpqtype;   // value/price/quantity letter ("CSVT"); "u"
inline FArray<std::int32_t, 1> csvrp;       // position in the range list, 0 none ("CSRP"); 0
inline FArray<std::int32_t, 1> csdif;       // variable whose levels this holds, 0 none ("CSDI"); 0
inline FArray<bool, 1> csow;                // left out of the update work files ("CSOW"); false

// Program-side columns (allcs), mmncs slots unless said otherwise.
inline FArray<std::int32_t, 2> csdim;         // mmncs x 7: size of each argument
inline FArray<std::int64_t, 2> csmult;        // mmncs x 7: multiplier of each argument position
inline FArray<std::int64_t, 1> cssize;        // number of values; -1
inline FArray<bool, 1> csisallocated;         // current-value storage allocated; false
inline FArray<bool, 1> csucisallocated;       // updated-value storage allocated; false
inline FArray<std::int32_t, 1> cschwkst;      // offset of the strings in the string store; 0
inline FArray<std::int64_t, 1> dwkpos;        // position in the Data Work file
inline FArray<FixedText<1>, 1> cssmch;        // flag from header "CSSM"
inline FArray<FixedText<1>, 1> csnud;         // "y": stored on the update work files ("CSNU")
inline FArray<FixedText<1>, 1> cscalc;        // flag read back from a Solution Coefficients file
inline FArray<FixedText<1>, 1> csrangecheckedthisstep;  // range test marker of the current step
inline FArray<std::int32_t, 1> ucwkst;        // mmncs+1 slots; not used by this program
inline FArray<tpsinglevec, 1> vqsinglevectargetarr;
inline FArray<tpdoublevec, 1> vqdoublevectargetarr;
inline FArray<tpintvec, 1> vqintvectargetarr;
inline FArray<tpcharvec, 1> vqcharvectargetarr;
inline FArray<tpsinglevec, 1> vqucsinglevectargetarr;
inline FArray<tpdoublevec, 1> vqucdoublevectargetarr;

// Position of each coefficient (mmncs slots), allocated by the main program of a generated model.
inline FArray<std::int32_t, 1> cspos;

// The argument sets of all coefficients, those of coefficient C from csstnp(C) on (ncsstn in
// use; its allocation belongs to the argument-set services).
inline FArray<std::int32_t, 1> csstn;
inline std::int32_t ncsstn = 0;

// Coefficient memory in bytes (the object-size services): allocated simulation-part and
// post-simulation coefficients at the last count, their largest values in the run, the updated
// coefficients' total of the memory plan; the largest updated-coefficient and variable totals.
inline std::int64_t totprecsmemnow = 0, totpostcsmemnow = 0;
inline std::int64_t maxprecsmem = 0, maxpostcsmem = 0;
inline std::int64_t totucmem = 0;
inline std::int64_t maxucmem = 0, maxvcmem = 0;

// Translator-only columns (jqalcs); new slots 0, 0, false.
inline FArray<std::int32_t, 1> cslsbn;
inline FArray<std::int32_t, 1> cslmdn;
inline FArray<bool, 1> cssm;

// Copying allocator of the shared columns: "p" allocates at DESVAL; "d" re-allocates at DESVAL
// keeping the old slots (a DESVAL below the capacity is refused); "dnc" without keeping them;
// csow is false in every slot without kept contents. No early return, no retry. When the
// program-side columns are allocated they follow the new capacity ("d" keeping their contents).
void jqxqalcs(std::string_view action, std::int32_t desval, ErrorText& errmes);
// jqxqalcs("p", N1), then the program-side columns at mmncs with their initial values.
void allcs(std::int32_t n1, ErrorText& errmes);
// Translator side: jqxqalcs, then the translator-only columns the same way; csow false everywhere.
void jqalcs(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);

// Frees the table and sets capacity and count to 0 (tests only).
void reset_coefficient_table_for_tests();

}  // namespace jqxqcom1
