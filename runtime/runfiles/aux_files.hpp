// Finding, opening and checking the auxiliary statement and table files at start-up (xqoaxf,
// xqipnv, abtpnv, ssmnth, xqraxs, xqcaxd, xqcgrn).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Chooses the names (without suffix) of both auxiliary files, opens both and leaves them open:
// a servant takes its work-directory copies; a known program path gives the path less a final
// ".exe" (any case) and the Command file is not consulted; otherwise "Auxiliary files =" of the
// Command file names them; otherwise they stay as given.
void xqoaxf(std::string_view caller,
            FixedText<512>& axsfil,
            FixedText<512>& axtfil,
            std::int32_t& axsun,
            std::int32_t& axtun,
            bool& axsop,
            bool& axtop,
            bool iscmdf,
            ErrorText& errmes);

// Reads "TSFN" (the MRV and Stored-input files of the translator), reports both and returns the
// informative program line (70 characters).
void xqipnv(std::string_view caller,
            std::string_view prognv,
            std::int32_t axtun,
            FixedText<70>& informativeprognv,
            ErrorText& errmes);
// The program line without " (a MORVA-generated program)"; unchanged when the phrase is absent.
void abtpnv(std::string_view caller, std::string_view prognv, std::span<char> abbreviatedprognv, ErrorText& errmes);
// "Jan" ... "Dec" from the first three letters of a month name (any case); found false otherwise.
void ssmnth(std::string_view longmonth, bool& foundmonth, std::span<char> shortmonth, ErrorText& errmes);

// The counts and sizes block of the auxiliary statement file, with the main program's copies.
struct AxsCounts {
  // "BENF" and the four records after it.
  std::int32_t numcvc = 0, xcvcsn = 0, numbvc = 0, xbvcsn = 0;
  std::int32_t numig = 0, tcsrig = 0, tcsmvc = 0;
  std::int32_t numin = 0;
  std::int32_t numfm = 0;
  std::int32_t topeqoccinfo = 0, topvcoccinfo = 0;
  // "VQEN".
  std::int32_t mxvqrs = 0, mxvqis = 0, mxvqlg = 0, mxvqop = 0, mxvqin = 0, mxvqrc = 0, mxvqic = 0, mxvqns = 0,
               mxvqstr = 0;
  // "BPNF": the 17 program flags.
  bool pgdods = false, pgdoeq = false, pgdoud = false, skpsmd = false, pgdsim = false, pgdost = false,
       lowmem = false, pgdowr = false, ndewk = false, extuf = false, extif = false, anyinu = false, ucshm = false,
       pcshm = false, oldtx = false, pgdoas = false, allexs = false;
  // The 15 counts, the five program counts, the Information file and the creation time.
  std::int32_t numcs = 0, numvc = 0, numeq = 0, numfl = 0, numst = 0, numss = 0, numrd = 0, numwr = 0, numds = 0,
               nvcstn = 0, neqstn = 0, ncsstn = 0, numas = 0, numtr = 0, numcp = 0;
  std::int32_t neqpg = 0, ndspg = 0, nwrpg = 0, tnumce = 0, neqstp = 0;
  FixedText<512> inffil;
  FixedText<40> datexs;
  // Copies kept before extra statements add to the counts; pgdocp false when there are no
  // complementarities.
  std::int32_t numdso = 0, numwro = 0, numaso = 0, numigo = 0, numflo = 0, numtro = 0, naspg = 0;
  bool dodso = false, dowro = false, doaso = false, pgdocp = true;
};

// Checks the version number (rqvno) of the statement file and reads its counts and sizes block.
void xqraxs(std::int32_t axsun, std::int32_t rqvno, AxsCounts& c, ErrorText& errmes);

// Compares the creation times of program (datepg), statement file (datexs) and table file, and the
// code-form flag "90CD"; returns the table file's time in datext.
void xqcaxd(std::string_view caller,
            std::string_view datexs,
            FixedText<40>& datext,
            std::int32_t axtun,
            std::string_view datepg,
            ErrorText& errmes);

// Compares the release ("XXPR") and compiler ("XXCP") of the translator with the library's.
void xqcgrn(std::int32_t axtun, ErrorText& errmes);
