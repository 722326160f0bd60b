// Range tests of coefficient values: one coefficient's values against its RANGE restrictions
// (xqcuv), the decision whether a coefficient is due for a test now (xqpcuv) and the test of the
// initial values of every restricted coefficient (xqcaiv).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// Tests the values rarray (extents dimarray, first index fastest; sizearray positions of each
// dimension hold values) of coefficient csno, when "s" initial, "u" updated or "e" extrapolated
// values, against its restrictions. The caller sets rtsiok and contsi true: rtsiok turns false after
// a failure that counts as an error, contsi when the subinterval must be redone.
void xqcuv(std::int32_t csno, char when, const std::array<std::int32_t, 7>& dimarray, std::span<const float> rarray,
           const std::array<std::int32_t, 7>& sizearray, double silen, float minsil, char minsfl, bool& rtsiok, bool& contsi,
           ErrorText& errmes);

// Tests coefficient csno now when a test is due ("s" initial values, "u" updated values) and it was
// not yet tested in this step. With automatic accuracy off a failure the settings make a warning
// leaves rtsiok true.
void xqpcuv(std::int32_t csno, char when, std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta, bool autacc,
            bool postsimpass3, float silen, float minsil, char minsfl, char udrtst, char inrtst, bool& rtsiok,
            bool& contsi, ErrorText& errmes);

// The initial-value test of every coefficient with restrictions, in number order (ovok as rtsiok).
void xqcaiv(std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta, bool autacc, bool postsimpass3,
            float silen, float minsil, char minsfl, char udrtst, char inrtst, bool& ovok, bool& contsi,
            ErrorText& errmes);
