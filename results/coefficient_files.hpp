// The coefficient-values files: the Solution Coefficients (SLC) or Coefficient Values (CVL) file, the
// UDC and temporary UDC files and the top part of the AVC file (xqwacv); the averages of the AVC
// file (xqwavc).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// stssact "all", "notstss", "juststss" or "none" (the top part); acttp "slc", "top", "udc", "udctmp"
// or "avc". udcun/udcfil the UDC unit and name, avcun the AVC unit, kmstsl the multi-step
// calculation of a temporary UDC file, numucs the coefficients written when slcasc is false outside
// "slc", echo1 report, fstpas the first pass, numcp the complementarities, wrcvl a CVL file on the
// SLC unit. cwkun, axtun, mmr, mmc, mmrdr and cvlfil take no part.
void xqwacv(std::string_view stssact,
            std::int32_t cwkun,
            std::string_view acttp,
            std::int32_t udcun,
            std::string_view udcfil,
            std::int32_t avcun,
            std::int32_t kmstsl,
            std::int32_t axtun,
            std::int32_t numucs,
            std::int32_t mmr,
            std::int32_t mmc,
            std::int32_t mmrdr,
            bool echo1,
            bool fstpas,
            std::int32_t numcp,
            bool wrcvl,
            std::string_view cvlfil,
            bool slcasc,
            ErrorText& errmes);

// Adds to the AVC file open on avcun, for coefficients 1 to numucs that are written on the SLC and UDC
// files and are not post-simulation ones, the average of the pre- (SLC file slcfil) and
// post-simulation (UDC file udcfil) values, and closes the three files. The other arguments take no
// part.
void xqwavc(std::string_view udcfil,
            std::int32_t avcun,
            std::string_view slcfil,
            std::int32_t dmstsl,
            std::int32_t nmstsl,
            const std::int32_t* mstsl,
            std::string_view method,
            std::int32_t reqf,
            std::int32_t numucs,
            std::int32_t mmres,
            std::int32_t mmfig,
            std::int32_t mmdebg,
            const std::int32_t* debg,
            ErrorText& errmes);

// Whether xqwacv writes a values header for coefficient c (calculated, not left out of the update
// work files, allocated), the test the AVC file shares.
bool coefficient_values_written(std::int32_t c);
