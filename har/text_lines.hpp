// Copying the lines of a text under a 4-character header between a text file ("t"), a direct-access
// file of line records ("d"), a "4b" file ("4b") and a header array file ("ha"): kqdt4b.
#pragma once

// The "4b" form of a text: the name record HEADER, then [fill ch4][TOTLIN i4][MAXL i4], then TOTLIN
// records [fill ch4][the line's first MAXL characters]; MAXL is the longest line without trailing
// blanks, at least 1. The "ha" form: a character header of TOTLIN strings of length MAXL. Lines
// hold at most 512 characters. A text without lines is stored with TOTLIN 0 (no line records).

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// action: "tto4b", "ttoha", "dto4b", "dtoha", "4btot", "4btod", "hatot", "hatod" or "4bto4b"
// (source "to" target). drtun: the text or direct-access file (the source "4b" file for "4bto4b");
// unfun: the "4b" or header array file (the target for "4bto4b"). Writers append at the target's
// current position; readers report in headfd whether the header is there (totlin unchanged if not).
void kqdt4b(std::string_view action,
            std::int32_t drtun,
            std::int32_t unfun,
            std::int32_t lldaf,  // characters per record of the direct-access file
            std::string_view header,
            bool& headfd,
            std::int32_t& totlin,  // input for "dto4b" and "dtoha", output of the others
            ErrorText& errmes);
