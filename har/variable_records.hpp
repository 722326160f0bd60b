// The variable records of Equations and Solution files in both forms: argument counts, argument
// sets and labels (wrvcal), status (wrvcst) and change types (wrvctp); and the "#NCVARIABLES"
// section of the closure-information and SVI text files (vncsvi).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// VCNA (argument counts), VCAR (argument sets, variable after variable, capacity dvcstn) and VCLB
// (labels, 80); whichvar "c", "b" or "?" completes the long names on a header array file.
void wrvcal(std::int32_t lunit, std::string_view writetype, char whichvar, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            TextArrayView vclb, ErrorText& errmes);
// VCST: one status character per variable.
void wrvcst(std::int32_t wrunit, std::string_view writetype, std::int32_t numbvc, TextArrayView vcstat,
            ErrorText& errmes);
// VCTP: one change type per variable, without an echo line.
void wrvctp(std::int32_t wrunit, std::string_view writetype, char whichvar, std::int32_t numbvc, TextArrayView bvctp,
            ErrorText& errmes);
// The variables neither condensed nor backsolved, as the "#NCVARIABLES" section on unit sviun;
// action "svi" shows their component counts vcncp, "min" shows -1. mmnvc is not used.
void vncsvi(std::string_view action, std::int32_t sviun, std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcnam,
            std::span<const std::int32_t> vcnind, TextArrayView vclb, std::span<const std::int32_t> vcncp,
            TextArrayView vcstat, std::int32_t dvcstn, std::span<const std::int32_t> vcstn, ErrorText& errmes);
