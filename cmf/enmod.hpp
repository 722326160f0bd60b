// The interactive closure modification dialogue (enmod) with its help (enhlp), and its swap and
// report commands: enswp, enchv, enwxn, endec.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/cmvcsel.hpp"
#include "cmf/enini.hpp"

// Swaps the two variables named in line after startp: the all-exogenous one becomes all endogenous
// and the other all exogenous; anything else is reported and changes nothing.
void enswp(std::string_view line, std::int32_t startp, std::int32_t nvar, I4View ncomp, I4View colbf,
           TextArrayView vname, std::int32_t mmncol, FlagsOut env, I4Out exog, I4Out endog, ErrorText& errmes);
// Sets every flag of one variable (ncomp flags after colbf) to comp ("x" or "n") with its counts.
void enchv(char comp, bool report, std::string_view vname, std::int32_t ncomp, std::int32_t colbf,
           std::int32_t mmncol, FlagsOut env, std::int32_t& exog, std::int32_t& endog, ErrorText& errmes);
// Reports the comp ("x" exogenous, "n" endogenous) components of the variables named in line after
// startp, or of every variable when none is named.
void enwxn(char comp, std::string_view line, std::int32_t startp, std::int32_t nvar, TextArrayView vname,
           std::int32_t mmncol, FlagsIn env, I4View exog, I4View endog, I4View ncomp, I4View colbf, I4Out cmplst,
           std::int32_t mmcomp, ErrorText& errmes);
// The report of one variable for enwxn; type is the state word.
void endec(char comp, std::string_view type, std::string_view vname, std::int32_t mmncol, FlagsIn env,
           std::int32_t exog, std::int32_t endog, std::int32_t ncomp, std::int32_t colbf, I4Out cmplst,
           ErrorText& errmes);

// The modification dialogue over the closure cl of m (ncol components, nequat equations) held in the
// flags env while it runs; enok true on a finish with a valid closure (the lists rebuilt), false on
// abort. "save" writes an Environment file on f.unit1, its name in enfil.
void enmod(const ClosureModel& m, std::int32_t nequat, std::int32_t ncol, const ClosureFileNames& f,
           std::span<char> enfil, I4View colbf, bool& enok, ClosureLists& cl, std::int32_t mmncol, FlagsOut env,
           I4Out cmplst, std::int32_t mmcomp, std::string_view mmnam2, std::int32_t llinew, std::int32_t mmrli,
           std::int32_t mmrlch, ErrorText& errmes);

// The dialogue's help: the command list, or the entries of the commands named in line after startp.
void enhlp(std::string_view line, std::int32_t startp, std::int32_t mmcomm, TextArrayView legcom, ErrorText& errmes);
