// Stand-ins for the record layer's model-information records (wmodel, rmodel, tmodel, wrvars,
// rdvars, rhmdv2) and its "4b" record routines (wr1i1b, rd1i1b, r1i1bd, posfil), until they land:
// the header array form over the typed headers; the "4b" form stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"
#include "har/typed_headers.hpp"

// The form of the file open on unit as its write-type record says: "ha" or "4b".
std::string found_write_type(std::int32_t unit, ErrorText& errmes);

// MODL: the model name, its version and identifier (3 strings of 60 characters).
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes);
void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes);
// The model identity on the terminal.
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            ErrorText& errmes);
// VARS (names, 15 characters) and VNCP (component counts); whichvar "c", "b" or "?" qualifies the
// long name of VARS.
void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t mmnvar, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes);
// Reads VARS and VNCP (at most mmvnme, reported as name1); mmaxle the largest count.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes);
// Whether header is on the file and its number of data items.
void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, ErrorText& errmes);

// "4b" records: not available yet; each stops the run.
void wr1i1b(std::int32_t unit, std::int32_t dimarr, I4View arr, std::int32_t arrst, std::int32_t total,
            std::int32_t mrecl, std::string_view filpb, ErrorText& errmes);
void rd1i1b(std::int32_t unit, std::int32_t dimarr, I4Out arr, std::int32_t arrst, std::int32_t& total,
            std::string_view filpb, std::span<char> tfilpb, ErrorText& errmes);
void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, I4Out arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, std::span<char> tfilpb, ErrorText& errmes);
void posfil(std::int32_t unit, std::string_view tag, std::span<char> tempch, ErrorText& errmes);
// Writes a tag record (one record holding the four characters).
void write_tag_record(std::int32_t unit, std::string_view tag, ErrorText& errmes);
