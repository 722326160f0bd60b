// The model interface of the main program: a model's identity, its formula, equation and update
// groups in call order (with its LOOP statement) and its store hooks. FENMOR is one model behind it;
// tests run small models of their own through the same frame.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace model_program {

// Argument records of the group routines: references to the main program's own variables, in the
// order of the groups' argument lists, so that a group that sets rangetested, contsi, is_break or
// is_cycle sets the main program's variable. Entries no group reads stay in their places.
struct FormulaArgs {
  std::int32_t& rdun;
  std::int32_t& mmi;
  std::int32_t& mmr;
  std::int32_t& lfnord;
  std::int32_t& lfnowr;
  FixedText<1>& lffowr;
  std::int32_t& rdfsno;
  std::int32_t& wrfsno;
  FixedText<3>& wtmo;
  std::int32_t& ksint;
  std::int32_t& nsint;
  std::int32_t& ksinta;
  std::span<float> xqext1;
  std::span<float> xqext2;
  bool& ovok;
  bool& rangetested;
  std::int32_t& kmstsl;
  bool& autacc;
  double& silen;
  float& minsil;
  FixedText<1>& minsfl;
  FixedText<1>& udrtst;
  FixedText<1>& inrtst;
  bool& contsi;
  std::int32_t& axsun;
  std::int32_t& axtun;
  std::int32_t& wrun;
  std::int32_t& cwkun;
  std::int32_t& mmrdr;
  std::int32_t& dspun;
  std::int32_t& dsppw;
  std::int32_t& dsppl;
  std::int32_t& dspdec;
  bool& pgdods;
  bool& dowr;
  bool& pgdoeq;
  bool& dsalls;
  bool& wtalls;
  std::int32_t& kstepa;
  std::int32_t& npassa;
  bool& sertab;
  bool& dspanp;
  bool& dspoim;
  bool& d1drow;
  std::int32_t& dspcpn;
  std::int32_t& dspcln;
  bool& neltx;
  std::int32_t& drcow;
  std::int32_t& unused49;
  bool& doud;
  bool& calc1;
  bool& fstpas;
  bool& ctrthr;
  bool& suvfi;
  ErrorText& errmes;
};
// The LOOP body's list: the formula list with the loop variables after entry 49.
struct LoopBodyArgs {
  FormulaArgs& f;
  std::int32_t& indexvalue;
  bool& is_break;
  bool& is_cycle;
};
struct EquationArgs {
  FormulaArgs& common;  // entries 1 to 12 as in the formula list
  std::int32_t& ksubto;
  std::span<float> xqext;
  std::int32_t& ewkun;
  std::int32_t& minmmnz;
  FArray<float, 1>& eqcoef;  // the equations-matrix store, as it stands when the group runs
  FArray<std::int32_t, 1>& eqrow;
  FArray<std::int32_t, 1>& eqcol;
  std::int32_t& eqnz;
  std::int32_t& kstep;
  std::int32_t& kstepa;
  std::int32_t& mco;
  FArray<float, 1>& ent;  // the row work arrays, as they stand when the group runs
  FArray<std::int32_t, 1>& icn;
  FArray<std::int32_t, 1>& adr;
  FArray<std::int32_t, 1>& lrw;
  std::int32_t& axsun;
  std::int32_t& axtun;
  std::int32_t& wrun;
  std::int32_t& cwkun;
  std::int32_t& mmrdr;
  bool& strhs;
  std::int32_t& strhnz;
  bool& pgdoeq;
  bool& ndewk;
  bool& calcnewterr;
  bool& calc1;
  bool& fstpas;
  bool& ctrthr;
  bool& suvfi;
  ErrorText& errmes;
};
struct UpdateArgs {
  FormulaArgs& common;  // entries 1 to 12 as in the formula list
  std::span<float> xqext1;
  std::span<float> xqext2;
  bool& rtsiok;
  std::int32_t& kmstsl;
  bool& autacc;
  double& silen;
  float& minsil;
  FixedText<1>& minsfl;
  FixedText<1>& udrtst;
  FixedText<1>& inrtst;
  bool& contsi;
  std::int32_t& dwkun;
  std::int32_t& kstep;
  std::int32_t& nstep;
  std::int32_t& kstepa;
  std::int32_t& npassa;
  std::int32_t& axsun;
  std::int32_t& axtun;
  std::int32_t& wrun;
  std::int32_t& cwkun;
  std::int32_t& mmrdr;
  bool& neltx;
  bool& calc1;
  bool& fstpas;
  bool& ctrthr;
  bool& suvfi;
  ErrorText& errmes;
};

using FormulaGroup = void (*)(FormulaArgs&);
using LoopBody = void (*)(LoopBodyArgs&);
using EquationGroup = void (*)(EquationArgs&);
using UpdateGroup = void (*)(UpdateArgs&);

// A LOOP statement of the statement program: its head and end statements, the set it runs over
// and the group that is its body.
struct Loop {
  std::int32_t head_igno;
  std::int32_t end_igno;
  std::int32_t loop_set;
  LoopBody body;
};
// One entry of the formula list: a group, or a LOOP.
struct FormulaEntry {
  FormulaGroup group = nullptr;
  const Loop* loop = nullptr;
};

// The store hooks of the main program: all variable arrays, the updated-coefficient arrays.
struct StoreHooks {
  void (*ssalvc)(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes) = nullptr;
  void (*ssaluc)(std::int32_t mmnst, std::span<const std::int32_t> ssz, ErrorText& errmes) = nullptr;
  void (*ssdauc)(ErrorText& errmes) = nullptr;
  void (*ssdavc)(ErrorText& errmes) = nullptr;
};

// What a model's program was compiled for, checked against the auxiliary files when the run starts:
// the blocks (submatrices) of each equation in order, the statement numbers of its READs in order,
// and its UPDATE statements in order with their MRV lines.
struct CompiledUpdate {
  std::int32_t igno = 0;
  std::int32_t mrvline = 0;
};
struct CompiledNumbers {
  std::span<const std::int32_t> equation_blocks;
  std::span<const std::int32_t> reads;
  std::span<const CompiledUpdate> updates;
};

struct Model {
  // Identity.
  std::string_view banner;        // for kqstrt, 70 characters
  std::string_view program_line;  // the program line of the run files
  std::string_view name;          // "FENMOR"
  std::int32_t version = 0;       // 41000
  std::string_view stem;          // auxiliary file stem
  std::string_view creation_text; // date and time the translator wrote the program
  std::string_view kqdir_text;    // package directory the program was made for
  // Groups in call order.
  std::span<const FormulaEntry> formulas;       // every reads-and-formulas pass, with the LOOP
  std::span<const FormulaGroup> late_formulas;  // called later in the same pass (after the reports)
  std::span<const EquationGroup> equations;
  std::span<const UpdateGroup> updates;
  StoreHooks store;
  const CompiledNumbers* compiled = nullptr;  // none: nothing is checked
};

// The model the program runs (set once by main before the run starts).
inline const Model* current = nullptr;

}  // namespace model_program
