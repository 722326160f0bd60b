// Stand-ins for the record layer's model-information records (wmodel, rmodel, tmodel, wrvars,
// rdvars) in both file forms, until they land, and the lookup of a file's write type.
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

// MODL: the model name, its version and identifier (header array: 3 strings of 60 characters;
// "4b": the tag record, then four blanks, the name in 8 characters, the version, the identifier in 60).
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, ErrorText& errmes);
void rmodel(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::span<char> model,
            std::int32_t& versio, std::span<char> modeli, ErrorText& errmes);
// The model identity on the terminal.
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            ErrorText& errmes);
// VARS (names, 15 characters) and VNCP (component counts); whichvar "c", "b" or "?" qualifies the
// long name of VARS. In the "4b" form the counts follow the names under the one tag "VARS".
void wrvars(std::int32_t unit, std::string_view writetype, char whichvar, std::int32_t mmnvar, std::int32_t nvar,
            TextArrayView var, I4View vectle, ErrorText& errmes);
// Reads VARS and VNCP (at most mmvnme, reported as name1); mmaxle the largest count.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, TextArraySpan var, I4Out vectle,
            ErrorText& errmes);
