// Checks the sizes a data file announces against the sizes wanted (kqchmd2, kqchmd and 8-byte forms).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// szok: the sizes agree once sizes 0 and 1 are dropped from both lists; perfm: they agree position by
// position (the wanted sizes beyond fldim being 1). A mismatch writes two lines naming both sizes.
void kqchmd2(std::span<const std::int32_t> rqsz,  // 15, the sizes wanted
             std::int32_t fldim,                  // dimensions found on the file
             std::span<const std::int32_t> flsz,  // 15, the sizes found (1..fldim used)
             std::string_view dataslicestring,    // what is read, for the messages
             bool& szok,
             bool& perfm,
             ErrorText& errmes);
// kqchmd2 describing the data as "data".
void kqchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, ErrorText& errmes);
// The same with 8-byte sizes; flsz(fldim+1..15) are set to 1 first.
void kqchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, ErrorText& errmes);
void kqchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, ErrorText& errmes);
