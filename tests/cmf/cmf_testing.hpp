// A fixture for Command-file tests: a fresh run with a captured console, the line store filled from
// text, both reading passes against the real statement table, and the statements stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrcmf.hpp"
#include "tests/support/units_fixture.hpp"

class CmfTest : public UnitsTest {
 protected:
  // Fills the line store with the lines of text (split at "\n").
  void load(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
      const std::size_t nl = text.find('\n', from);
      if (nl == std::string::npos) {
        if (from < text.size()) lines.push_back(text.substr(from));
        break;
      }
      lines.push_back(text.substr(from, nl - from));
      from = nl + 1;
    }
    kqcm::kqalcmfl(static_cast<std::int32_t>(lines.size()), errmes);
    kqcm::numcmflines = static_cast<std::int32_t>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) kqcm::cmflines(static_cast<std::int64_t>(k + 1)) = lines[k];
  }
  // The two passes over the line store as the start-up makes them; returns doneok of the storing pass.
  bool read_both_passes() {
    const std::vector<StatementPattern> table = command_file_patterns();
    const TextArrayView scmd{std::span<const StatementPattern>(table)};
    const auto n = static_cast<std::int32_t>(table.size());
    kqcm::kqalcm("p", 1, 1, errmes);
    bool doneok = false;
    cmrdf(0, n, scmd, true, doneok, errmes);
    counted_ok = doneok;
    counted_statements = kqcm::ncm;
    counted_chars = kqcm::cmst(1);
    kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), errmes);
    cmrdf(0, n, scmd, false, doneok, errmes);
    return doneok;
  }
  // Loads text and reads it; returns doneok.
  bool read(const std::string& text) {
    kqcm::reset_for_tests();
    load(text);
    return read_both_passes();
  }
  // The stored statements, the line-break character shown as "|".
  static std::vector<std::string> statements() {
    std::vector<std::string> out;
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i) {
      std::string s;
      for (std::int32_t k = std::abs(kqcm::cmst(i)); k <= kqcm::cmen(i); ++k) s += kqcm::cmch(k) == '\1' ? '|' : kqcm::cmch(k);
      out.push_back(s);
    }
    return out;
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
  // True when a terminal line equals text.
  bool has_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }

  bool counted_ok = false;
  std::int32_t counted_statements = 0;
  std::int32_t counted_chars = 0;
};
