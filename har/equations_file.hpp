// The Equations file's own records in both forms (header array "ha" and "4b"): the matrix of the
// condensed system (wreq4, rdeq4), the equation blocks (wreqi), the model identification "MODL"
// (wmodel, rmodel, tmodel), the variables "VARS"/"VNCP" (wrvars, rdvars) and the sizes and optional
// records of a file (rdneq, rdneqsl).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/model_records_common.hpp"
#include "har/typed_headers.hpp"

// Lengths of the identity texts in this program: the model name and the model identifier.
inline constexpr std::size_t kModelNameLength = 8;
inline constexpr std::size_t kModelIdLength = 60;

// "MODL". "ha": 3 strings of 60 characters (name, version digits, identifier); "4b": the name
// record, then four blanks, the name (8), the version (4-byte integer), the identifier (60).
// Another write type writes nothing.
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes);
// Reads "MODL" into model and modeli (blank-padded or cut to their lengths) and versio.
void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes);
// Prints the model identity on unit (0: the terminal).
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            ErrorText& errmes);

// "VARS" (names, 15 characters) and "VNCP" (component counts); whichvar "c", "b" or "?" chooses the
// long name of "VARS" on a header array file. In the "4b" form the counts follow the names under
// the one name record "VARS".
void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t mmnvar, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes);
// Reads "VARS" and "VNCP" (at most mmvnme variables, reported as name1); mmaxle the largest count.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes);

// "MODL", "VARS"/"VNCP" (whichvar "c"), then "NROW", "NONZ", "RPOS" and "CPTR" of the matrix held
// by columns: a(1..totnz), irn(1..totnz), colptr(1..tnumco).
void wreq4(std::int32_t eqsuni, std::string_view writetype, std::string_view model, std::int32_t versio,
           std::string_view modeli, std::int32_t mmnvar, std::int32_t nvar, TextArrayView var, I4View ncp,
           std::int32_t tnumro, std::int32_t mmaxnz, std::int32_t totnz, std::span<const float> a,
           std::span<const std::int32_t> irn, std::int32_t mmtcol, std::int32_t tnumco,
           std::span<const std::int32_t> colptr, ErrorText& errmes);
// The equation blocks: "EQNM" (names of 20), "EQSZ", "EQNA", "EQAR" (eqstn, capacity deqstn) and
// "EQLB" (labels of 80).
void wreqi(std::int32_t lunit, std::string_view writetype, std::int32_t numeq, TextArrayView eqnam,
           std::span<const std::int32_t> eqsz, std::span<const std::int32_t> eqnind, std::int32_t deqstn,
           std::span<const std::int32_t> eqstn, TextArrayView eqlb, ErrorText& errmes);

// Reads the identity, the variables and the matrix: a and irn from index entst, colptr from index
// ptrst (colptr holds mmtcol + 1 entries: the closing pointer may land one beyond mmtcol). The
// capacities mmvnme, llicn, llirn, mmtcol are named name1, name4, name5, name6 when an array does
// not fit, in both forms; name3 is not used. Rows and column pointers are checked.
void rdeq4(std::int32_t eqsuni, std::int32_t mmvnme, std::string_view name1, std::int32_t mmtote,
           std::string_view name3, std::int32_t llicn, std::string_view name4, std::int32_t llirn,
           std::string_view name5, std::int32_t mmtcol, std::string_view name6, std::int32_t entst,
           std::int32_t ptrst, std::span<char> model, std::int32_t& versio, std::span<char> modeli,
           std::int32_t& nvar, TextArraySpan var, I4Out ncomp, std::int32_t& nequat, std::int32_t& totnz,
           std::span<float> a, std::span<std::int32_t> irn, std::int32_t& totnum, std::span<std::int32_t> colptr,
           ErrorText& errmes);

// The sizes of an Equations file and whether its optional records are there, without the matrix.
void rdneq(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, std::int32_t& nvar,
           std::int32_t& nvarstn, std::int32_t& maxncp, std::int32_t& numeq, std::int32_t& neqstn,
           std::int32_t& nequat, std::int32_t& eqnz, std::int32_t& numcol, bool& stav, std::int32_t& numst,
           std::int32_t& numstel, bool& stelav, bool& vcalav, bool& eqalav, bool& ssinav, std::int32_t& numss,
           std::int32_t& nssmp, ErrorText& errmes);
// The part of rdneq about variables, sets, elements and subsets.
void rdneqsl(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, std::int32_t& nvar,
             std::int32_t& nvarstn, std::int32_t& maxncp, bool& stav, std::int32_t& numst, std::int32_t& numstel,
             bool& stelav, bool& vcalav, bool& ssinav, std::int32_t& numss, std::int32_t& nssmp, ErrorText& errmes);
