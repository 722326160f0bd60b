// Routines of the model translator that the shared statement code can reach but that never run
// in this program: each reports that it should not have been called and returns
// "E-Routine should not be called" in ERRMES; their other arguments are never read. jqincp runs
// the capacity test of a parameter value. (jqcnsi, of the same kind, is in base/.)
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

void jqcdfa(std::int32_t csno, std::int32_t igno, bool fstasl, ErrorText& errmes);
void jqcdsc(ErrorText& errmes);
void jqsaor(std::int32_t setno, std::int32_t exsetn, std::int32_t offset, std::int32_t indno, std::int32_t infun,
            std::int32_t rdlno, std::string_view sttok, std::int32_t mmnst, std::span<const std::int32_t> stiscn,
            std::span<const std::int32_t> stiecn, std::span<const std::int32_t> stisin,
            std::span<const std::int32_t> stiein, TextArrayView stelst, std::span<const std::int32_t> stadd,
            std::span<const std::int32_t> stszub, TextArrayView stnam, std::int32_t eltun, std::int32_t mmstel,
            TextArrayView setelt, std::int32_t mmnin, TextArrayView innam, ErrorText& errmes);
void jqscvi(std::int32_t tstval, std::int32_t mmntp, std::int32_t tppos, std::span<const std::int32_t> tpcsip,
            std::span<const std::int32_t> tpncsi, std::int32_t dcsi, std::string_view dname,
            std::span<const std::int32_t> tpcsi, ErrorText& errmes);
void jqsel(std::int32_t lineno, std::string_view line, ErrorText& errmes);
void jqsesc(bool echo, bool& eof, ErrorText& errmes);
void jqsgnl(std::int32_t lstlno, bool echo, bool& eof, std::string_view line, std::int32_t& length, ErrorText& errmes);
void jqsgnt(bool echo, std::string_view type, std::string_view sttok, std::string_view token, std::int32_t& ltoken,
            ErrorText& errmes);
void jqsgsc(std::string_view chstr, bool echo, bool mlkahd, bool& eof, bool& chfnd, ErrorText& errmes);
void jqsme(std::int32_t selno, std::int32_t secpos, ErrorText& errmes);
void jqsse(std::int32_t selno, std::int32_t secpos, ErrorText& errmes);
void jqssnm(std::int32_t selno, std::int32_t secpos, ErrorText& errmes);
void jqttk9(std::int32_t unit, std::int32_t dim, std::string_view dname, TextArrayView array, std::int32_t stpos,
            std::span<const std::int32_t> tktp, std::span<const std::int32_t> tkint, TextArrayView tkchar,
            std::int32_t nrec, ErrorText& errmes);
void jqtmo(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<const std::int32_t> array,
           std::int32_t stpos, std::int32_t mapno, std::int32_t mapos, std::int32_t nrec, ErrorText& errmes);

// The capacity test of a parameter value: silent when PARVAL >= TESTVA; otherwise the parameter
// problem naming PARNAM and "E-Parameter value problem".
void jqincp(std::int32_t testva, std::int32_t parval, std::string_view parnam, ErrorText& errmes);
