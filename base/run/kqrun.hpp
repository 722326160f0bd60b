// Run-control records kqrun (128 one-character flags) and kqruni (50 integers) and their accessors.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kqrun {
// Flags at positions 1..128; every position "?" after the start-up reset.
inline FixedText<128> kqrcon;
}  // namespace kqrun

namespace kqruni {
// Integers 1..50 (index 0 unused); -1 after the start-up reset.
inline std::int32_t kqrcni[51] = {};
}  // namespace kqruni

// Marks every flag undetermined ("?") and every integer -1 (the start-up reset); also forgets the
// private state of kqdfro, kqdphs and kqstil.
void kqrun_reset();

// The steps of start-up (kqstrt) that give run control its defaults: LOG off, REC on, full prompts, no Command,
// Stored-input, store-inputs or report file, echoes on, no files to delete, this build's compiler
// code and the duplicate-header defaults.
void kqstrt_defaults(ErrorText& errmes);

// --- Setters ---
void kqsrec(bool isrec, ErrorText& errmes);                     // 1 REC: "r" / "n"
void kqsapn(std::string_view abbrev);                           // 2 APN: first character, blank when empty
void kqsscc(bool iscon, ErrorText& errmes);                     // 3 SCC: "c" / "n"
void kqsfpr(bool isfpr, ErrorText& errmes);                     // 5 FPRT: "f" / "b"
void kqscmf(bool iscmdf, ErrorText& errmes);                    // 7 CMDF: "y" / "n"
void kqssil(bool issil, ErrorText& errmes);                     // 8 SIL: "s" / "n"
void kqssti(char issti, std::int32_t stiun, ErrorText& errmes);  // 9 STI: "n", "u", "a"; unit in integer 1
void kqstlf(bool testlf, ErrorText& errmes);                    // 10 TLF: "y" / "n"
void kqssif(bool sif, std::int32_t sifun, ErrorText& errmes);   // 11 SIF; unit in integer 2
void kqsclf(bool convlf, bool echcon, ErrorText& errmes);       // 12 CLF: "Y", "y", "n"
void kqseha(std::string_view eha, ErrorText& errmes);           // 13 EHA: "on", "off", "local"
void kqsefo(bool efo, ErrorText& errmes);                       // 15 EFO: "y" / "n"
void kqsefo(bool efo);                                          // the same, for callers without a buffer
void kqseci(bool eci, ErrorText& errmes);                       // 17 ECI: "y" / "n"
// 19 LOG: "b" terminal and LOG, "l" LOG only, "n" no LOG; unit in integer 3.
void kqslog(bool islog, std::int32_t logun, std::string_view outch, ErrorText& errmes);
void kqsstp(bool isstop);                                       // 21 STP: "y" / "n"
void kqsrpt(bool isrpt, std::int32_t rptun, ErrorText& errmes); // 23 RPT; unit in integer 5
void kqswer(bool iswerr, ErrorText& errmes);                    // 25 WER: "y" / "n"
void kqswer(bool iswerr);                                       // the same, for callers without a buffer
void kqspvi(std::int32_t prveri);                               // integer 15

// --- Getters (an unexpected character is a program error) ---
void kqcmdf(bool& iscmdf, ErrorText& errmes);
void kqfprt(bool& fullp, ErrorText& errmes);
void kqefo(bool& efo, ErrorText& errmes);
void kqeci(bool& eci, ErrorText& errmes);
// eha: a field of exactly 5 characters; receives "on", "off" or "local".
void kqeha(std::span<char> eha, ErrorText& errmes);
template <std::size_t N>
void kqeha(FixedText<N>& eha, ErrorText& errmes) {
  kqeha(std::span<char>(eha.data(), N), errmes);
}
// On an unexpected character returns false and an error in errmes (prints the error-return lines).
void kqrec(bool& isrec, ErrorText& errmes);
void kqsil(bool& issil, ErrorText& errmes);
void kqsti(char& issti, std::int32_t& stiun, ErrorText& errmes);
void kqtlf(bool& testlf, ErrorText& errmes);
void kqsif(bool& sif, std::int32_t& sifun, ErrorText& errmes);
void kqclf(bool& convlf, bool& echcon, ErrorText& errmes);
void kqlog(char& logch, std::int32_t& logun, ErrorText& errmes);
// A LOG written to its file only is written to the terminal too from here on (unless the run is
// silent): before a stop whose LOG may be lost (refused by the system, or dropped since its name is
// a file the run reads), so that the reason is seen.
void log_also_to_terminal(ErrorText& errmes);
void kqrpt(bool& isrpt, std::int32_t& rptun, ErrorText& errmes);
void kqistp(bool& isstop);
void kqpvi(std::int32_t& prveri);  // integer 15, or 1 when negative

// Files to delete at the end: action "so"/"se" sets DRO/DRE (positions 20/22, integers 6/7),
// "?o"/"?e" queries. drofil is read when setting and written (blank-padded or cut) when querying.
void kqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, std::span<char> drofil, ErrorText& errmes);
// Duplicate headers: action "s" set, "o" an occurrence on unit dupun, "?" query, "m" end-of-run message.
void kqdphs(std::string_view action, char& dupfat, char& dupocc, std::int32_t dupun, ErrorText& errmes);
// Line bookkeeping of input: source 1 the terminal (issti "n"), source 2 the Stored-input file.
// Actions "b" clear both, "s" save errch/errlno/errcno, "i" count a line, "?" query, "L" current line.
void kqstil(char action, char issti, char& errch, std::int32_t& errlno, std::int32_t& errcno, std::int32_t& curlno,
            ErrorText& errmes);

// Name of the file first recorded by kqdphs "o" (blank when none).
std::string_view kqdphs_first_file();
