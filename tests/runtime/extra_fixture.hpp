// A fixture for the extra-statement parsers: statements placed in the Command file's store, the
// reader positioned past a statement's keyword, the information file's lines captured, and a
// small set of model tables (sets, subsets, files, transfers, reads, writes, instruction groups).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/kqcm.hpp"
#include "runtime/extra/reader.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/ss_info.hpp"
#include "tables/tables_reset.hpp"
#include "tests/support/run_capture.hpp"

namespace extra_test {

using Lines = std::vector<std::string>;
inline constexpr std::int32_t info_unit = 77;

class ExtraTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    jqunits::infun = 0;
    RunCapture::TearDown();
  }
  // Tables, store and reading state as before the first extra statement.
  void fresh() {
    tables_reset_for_tests();
    tables_hooks::reset_for_tests();
    ss_info::reset_for_tests();
    kqcm::reset_for_tests();
    jqsdec::reset_for_tests();
    jqpflags::semchk = true;
    jqunits::infun = info_unit;
    jqunits::eltun = 0;
    test_support::captured_unit_lines.clear();
    cap.terminal.clear();
    cap.out.clear();
  }

  // The statements, one after another in the store, each as typed (keyword first, ";" last).
  void store(const Lines& statements) {
    std::size_t chars = 0;
    for (const auto& s : statements) chars += s.size();
    ErrorText e;
    kqcm::kqalcm("p", static_cast<std::int32_t>(statements.size()), static_cast<std::int32_t>(chars), e);
    std::int32_t at = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const auto n = static_cast<std::int32_t>(i + 1);
      kqcm::cmst(n) = at + 1;
      for (char c : statements[i]) kqcm::cmch(++at) = c;
      kqcm::cmen(n) = at;
    }
    kqcm::ncm = static_cast<std::int32_t>(statements.size());
  }
  // Statement N read from just past its first word, with no error reported in it yet.
  StatementContext begin(std::int32_t n) {
    const std::int32_t start = kqcm::cmst(n);
    std::int32_t k = start;
    while (k <= kqcm::cmen(n) && kqcm::cmch(k) != ' ') ++k;
    jqsdec::rdcpos = k - 1;
    jqsdec::kqok = true;
    return kqcm_statement(n);
  }
  // One statement stored alone and read from past its keyword.
  StatementContext only(const std::string& statement) {
    kqcm::reset_for_tests();
    store({statement});
    return begin(1);
  }

  // The lines written to the information file.
  static const Lines& info() { return test_support::captured_unit_lines[info_unit]; }
  // The report of one error: the statement, the marker under the position, the error line, the
  // character number, as they reach the terminal.
  static Lines report(const std::string& excerpt, std::int32_t offset, std::int32_t cmdnum = 1) {
    return {" ", "  " + excerpt, "  " + std::string(static_cast<std::size_t>(offset), ' ') + "?",
            "  %% Semantic error in Command file statement number " + std::to_string(cmdnum) + " near",
            "       character number " + std::to_string(offset + 1) + "."};
  }

  // Sets 1.. with their names, element status "f" ("u" without elements) and sizes; the element
  // names go to `elements`, set s from position stadd(s). Room for twice as many relations.
  void sets(const std::vector<std::pair<std::string, Lines>>& defs) {
    using namespace jqxqcom1;
    ErrorText e;
    numst = static_cast<std::int32_t>(defs.size());
    allst("p", std::max(12, numst), e);
    allss("p", 2 * numst + 40, e);
    allig(2 * numst + 60, e);
    elements.clear();
    for (std::int32_t s = 1; s <= numst; ++s) {
      const auto& [name, elts] = defs[static_cast<std::size_t>(s - 1)];
      stnam(s) = name;
      sttp(s) = "n";
      stelst(s) = elts.empty() ? "u" : "f";
      stpostsim(s) = "n";
      stadd(s) = static_cast<std::int32_t>(elements.size()) + 1;
      stszub(s) = static_cast<std::int32_t>(elts.size());
      for (const auto& x : elts) elements.emplace_back(x);
    }
  }
  // Subset relation small in big, recorded as the next entry.
  void relation(std::int32_t small, std::int32_t big, const char* postsim = "n") {
    using namespace jqxqcom1;
    ++numss;
    ssltsn(numss) = small;
    ssbgsn(numss) = big;
    sstp(numss) = "e";
    sspostsim(numss) = postsim;
  }
  // Logical files: name, origin, form.
  void files(const std::vector<std::array<std::string, 3>>& defs) {
    using namespace jqxqcom1;
    ErrorText e;
    allfl(10, e);
    alltr(10, e);
    xqalwr(10, e);
    xqalrd(10, e);
    numfl = static_cast<std::int32_t>(defs.size());
    for (std::int32_t f = 1; f <= numfl; ++f) {
      fllnam(f) = defs[static_cast<std::size_t>(f - 1)][0];
      fltyp(f) = defs[static_cast<std::size_t>(f - 1)][1];
      flfm(f) = defs[static_cast<std::size_t>(f - 1)][2];
    }
  }
  TextArrayView element_names() const { return TextArrayView(std::span<const FixedText<12>>(elements)); }

  std::vector<FixedText<12>> elements;
  ErrorText errmes;
};

}  // namespace extra_test
