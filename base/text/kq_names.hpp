// Name rules by kind (coefficient, variable, set, set element, ...) and the duplicate finder kqcda.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// Is nametocheck a valid name of the kind typestring; message says why not (left as it was when valid).
void kqchname(std::string_view typestring,
              std::string_view nametocheck,
              bool checkallcharasexpected,
              bool& isok,
              std::span<char> message,
              ErrorText& errmes);
// The same check with the given maximum length (0: none).
void kqchname2(std::string_view typestring,
               std::string_view nametocheck,
               bool checkallcharasexpected,
               std::int32_t allowedmaxlength,
               bool& isok,
               std::span<char> message,
               ErrorText& errmes);

// Duplicates among chararray(1..numstrings) on their first lenstringstocheck characters.
// action "first": the first duplicate; "allfirst" then "allcontinue": one pair per call (the caller
// frees the table with kqdup1's dallhst when done).
void kqcda(std::string_view action,
           std::int32_t numstrings,
           TextArrayView chararray,
           std::int32_t lenstringstocheck,
           bool ignorecase,
           bool& isdup,
           std::int32_t& duppos1,
           std::int32_t& duppos2,
           ErrorText& errmes);

namespace kq_names {
// Forgets kqcda's state between calls (tests only).
void reset_for_tests();
}  // namespace kq_names
