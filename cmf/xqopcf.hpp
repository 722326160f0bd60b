// The option statements of the Command file turned into run settings (xqopcf): the LOG named in the
// Command file; run, display and report statements; reading checks, duplicate headers and
// complementarities; solver, LU and memory statements; arithmetic, header-array writing, servants,
// homogeneity checks and threads.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "cmf/cmaccess.hpp"

// The settings xqopcf reads and writes, in its argument order. "in/out": the caller's value is the
// default that stands when the statement is absent; "out": always written.
struct CommandFileOptions {
  std::int32_t reqf = 0;        // in/out: figures of accuracy required ("RQF")
  bool kzc1 = false;            // in/out: keep zero coefficients on step 1 ("IZ1")
  bool kzc2 = false;            // in/out: keep zero coefficients on steps 2, 3 and later ("KZ2")
  bool rcpu = true;             // in/out: report CPU times ("CPU")
  bool rupiv = true;            // in/out: reuse pivots ("NRP")
  bool itref = true;            // in/out: iterative refinement of solutions ("NIR")
  std::int32_t dsppw = 132;     // in/out: display file width
  std::int32_t dsppl = 58;      // in/out: display file page length
  std::int32_t dspdec = 6;      // in/out: decimals in display files
  bool dsalls = false;          // out: displays at all steps (copy of wtalls)
  bool wtalls = false;          // in/out: displays and terminal writes at all steps ("DWS")
  FixedText<3> wtmo = "row";    // in/out: terminal write order, "row" or "col" ("TWC")
  bool wrnens = true;           // in/out: warn how well equations are solved ("NWE")
  bool dspanp = true;           // in/out: new display page for each coefficient ("DPN")
  bool dspoim = false;          // in/out: suppress "Identical" row messages ("DOI")
  bool d1drow = true;           // in/out: one-dimensional arrays displayed as rows ("D1C")
  bool neltx = false;           // in/out: no element labels on text files ("NEL")
  bool scshm = false;           // not used
  bool svef = false;            // not used
  bool tneq = false;            // in/out: no equations ("NEQ")
  bool tnds = false;            // in/out: no displays ("NDS")
  bool tnwr = false;            // in/out: no writes ("NWR")
  bool tnud = false;            // in/out: no final updates ("NUD")
  bool tnsm = false;            // in/out: no simulation ("simulation")
  char ceaa = 'n';              // in/out: echo all activity, "y" or "n" ("EAA")
  bool use48 = true;            // in/out: MA48 rather than MA28 ("M28")
  bool tlogop = false;          // in/out: a temporary LOG is open; cleared once a LOG statement took effect
  bool tnas = false;            // in/out: no assertions ("NAS", "assertions")
  bool usenwt = false;          // out, set only to true: Newton's method ("NWT")
  bool nwtyes = false;          // in/out: the answer of "NWT"
  bool nwtask = false;          // out, set only to true ("NWT")
  char tssl = 'n';              // in/out: "a", "l" or "n" ("SSL")
  char tsup = 'n';              // in/out: "a", "l" or "n" ("SUP")
  bool suvfi = false;           // in/out: save updated formula(initial) data ("SUI")
  bool sh0xok = false;          // in/out: shocks to a variable with no exogenous component accepted
  bool dolev = true;            // in/out: levels results on the Solution file
  bool wrcli = false;           // out: closure information file asked for
  FixedText<512> clifil;        // out: its name
  bool wrsvi = false;           // out: SVI file asked for
  FixedText<512> svifil;        // out: its name
  bool wrcdi = false;           // out: condensation information file asked for
  FixedText<512> cdifil;        // out: its name
  bool wrsmz = false;           // out: submatrix nonzeros information file asked for
  FixedText<512> smzfil;        // out: its name
  bool randst = true;           // in/out: randomize at the start ("randomize")
  bool sermrv = true;           // in/out: set elements read checked with MORVA style syntax (false: flexible)
  bool cpalsc = true;           // in/out: complementarity approximate run
  bool cprpsc = true;           // in/out: report complementarity state changes
  std::int32_t cpstar = -1;     // in/out: Euler steps of the approximate run
  bool cprsar = true;           // in/out: redo steps when states change in the approximate run
  float cpslmf = 0.005f;        // in/out: redo_step_min_fraction
  bool cpsbef = true;           // in/out: state/bound errors fatal
  bool cpskac = false;          // in/out: skip the accurate run
  bool autshk = true;           // in/out: apply automatic shocks ("auto_shocks")
  bool stsgse = false;          // in/out: solve modified equations when structurally singular
  bool offer_csshm = true;      // in: coefficient memory sharing may be offered
  char cpapproxassubtotset = ' ';  // out: approximate solution as a subtotal, "f", "l", "n" or blank
  bool cpsubtotonapprox = false;   // out: subtotals calculated on the approximate run
  bool ludecomposetranspose = false;  // in/out ("LU decompose transpose")
  bool nopostsimprocessing = false;   // in/out ("postsim")
  bool ismastersetcommandline = false;       // in: the command line made this run a master
  std::int32_t numberslavessetcommandline = 0;  // in: servants given on the command line
  FixedText<3> keepaddingrupivcmffile = "no";   // in/out: "no" or "yes"
  FixedText<5> modifypivotinfocmffile = "no";   // in/out: "no", "yes" or "above"
};

// Takes every option statement of the Command-file store (marking each one taken) into s, with a
// confirmation line for each; prognv is the program's name and version line for a new LOG's
// heading. caller is "xq" (this program) or "vq" (the interpreting program). Bad statements stop
// the run.
void xqopcf(std::string_view caller, CommandFileOptions& s, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
            CmStarts cmst, CmEnds cmen, std::int32_t ncm, std::string_view prognv, ErrorText& errmes);
// The same on the store of kqcm.
void xqopcf(std::string_view caller, CommandFileOptions& s, std::string_view prognv, ErrorText& errmes);
