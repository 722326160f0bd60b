// The check that a stored closure's variables (names and component counts) are the model's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// Compares the nvar variables var/vectle of the current side with the nvold variables
// oldvar/oldvec read from the file oldfil, names without regard to letter case, and stops at the
// first difference: reply "ok" when they agree, else the report on the terminal and "no".
// eqssuf names the current side: "Equations" or "current model". model, versio, oldmod, oldver
// and oldenv take no part. An empty reply is left untouched.
void compat(std::string_view model, std::int32_t versio, std::int32_t nvar, TextArrayView var, I4View vectle,
            std::string_view oldmod, std::int32_t oldver, std::int32_t nvold, TextArrayView oldvar, I4View oldvec,
            std::string_view eqssuf, std::string_view oldfil, std::string_view oldenv, std::span<char> reply,
            ErrorText& errmes);
