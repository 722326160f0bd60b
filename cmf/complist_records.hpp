// A component list on file: the pair of records under header H (the count per variable) and H with
// its fourth character "L" (the component numbers), in the header array or the "4b" form.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// Writes numcom(1..nvar) under header and list(1..totlis) under its list header; writetype "ha"
// or "4b" (a unit not opened for stream access is always written in the "4b" form).
void wrptr(std::int32_t unit, std::string_view header, std::string_view writetype, std::string_view complname,
           std::int32_t nvar, std::int32_t mmcomp, I4View numcom, std::int32_t totlis, std::int32_t mmlist,
           I4View list, ErrorText& errmes);
// Reads the pair under header into numcom(1..nvar), list and totlis (capacity mmlist, reported as
// name2) and checks it against the component counts vectle: every fault ends the run, except
// components out of order within a variable, which warn and leave "W-..." in errmes. The form is
// readtype when knowreadtype, else the one found on the file.
void rptrd(std::int32_t unit, std::string_view header, bool knowreadtype, std::string_view readtype,
           std::int32_t nvar, I4View vectle, I4Out numcom, std::int32_t& totlis, std::int32_t mmlist,
           std::string_view name2, I4Out list, ErrorText& errmes);
