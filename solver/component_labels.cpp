// Component labels.
#include "solver/component_labels.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_element_text.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"

namespace {

// Builds a component's label in three stages: look up the object's name and argument sets by
// csvctp, turn the component number or the given element numbers into text, then join the two and
// copy them to chstr. The tables come from jqxqcom1 for "cs" and "va" and from vqinc1 for "vb" and
// "vc". Checks that fail here go through stop before chstr or lchstr is written, so both then keep
// their old contents.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQCVAC", errmes.view(), termination::prog_err_id);
}

// The start in a concatenated set list of object n, whose predecessors have the given counts.
std::int32_t start_after(const FArray<std::int32_t, 1>& counts, std::int32_t n) {
  // The lists are joined object after object and numbered from 1. With counts 2, 0, 3, object 3
  // starts at 1 + 2 + 0 = 3.
  std::int32_t s = 1;
  for (std::int32_t k = 1; k < n; ++k) s += counts(k);
  return s;
}

}  // namespace

void xqcvac(std::string_view csvctp, std::int32_t csvcno, bool usecmpno, std::int32_t cmpno, std::int32_t argno1,
            std::int32_t argno2, std::int32_t argno3, std::int32_t argno4, std::int32_t argno5, std::int32_t argno6,
            std::int32_t argno7, std::string_view sep, bool addquo, std::span<char> chstr, std::int32_t& lchstr,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCVAC");
  using namespace jqxqcom1;
  std::int32_t a = 0;
  std::array<std::int32_t, 7> sets{};
  FixedText<15> name;
  const FArray<std::int32_t, 1>* list = nullptr;
  std::int32_t first = 1;
  if (text_equal(csvctp, "cs")) {
    a = csnind(csvcno), list = &csstn, first = csstnp(csvcno), name = csnam(csvcno).view();
  } else if (text_equal(csvctp, "va")) {
    a = vcnind(csvcno), list = &vcstn, first = vcstnp(csvcno), name = vcnam(csvcno).view();
  } else if (text_equal(csvctp, "vb")) {
    // The start is summed from the counts for the vqinc1 lists, while "cs" and "va" read theirs
    // from csstnp and vcstnp.
    a = vqinc1::bvcnin(csvcno), list = &vqinc1::bvcstn, first = start_after(vqinc1::bvcnin, csvcno);
    name = vqinc1::bvcnam(csvcno).view();
  } else if (text_equal(csvctp, "vc")) {
    a = vqinc1::cvcnin(csvcno), list = &vqinc1::cvcstn, first = start_after(vqinc1::cvcnin, csvcno);
    name = vqinc1::cvcnam(csvcno).view();
  } else {
    std::string text = "E-Unexpected CSVCTP:";
    text.append(csvctp.substr(0, 2));
    return stop(text, errmes);
  }
  // sets has seven places, so the count is brought into 0 to 7 before it bounds the copy.
  a = std::clamp(a, 0, 7);
  for (std::int32_t j = 0; j < a; ++j) sets[static_cast<std::size_t>(j)] = (*list)(first + j);
  const std::size_t l = std::max<std::size_t>(name.len_trim(), 1);
  const std::string_view nm = name.view().substr(0, l);

  std::string t(512, ' ');
  std::int32_t lt = 0;
  bool set_form = false;
  const FArrayView<const std::int32_t, 1> setv(sets.data(), {FBounds{1, 7}});
  std::array<std::int32_t, 7> elts{argno1, argno2, argno3, argno4, argno5, argno6, argno7};
  const TextArrayView stel_names(vqinc3::stel);
  const TextArrayView status(stelst);
  const FArrayView<const std::int32_t, 1> elad(stadd.data(), {FBounds{1, stadd.size()}});
  if (usecmpno && cmpno < 0) return stop("E-Unexpected Cmpno()", errmes);
  if (usecmpno && cmpno == 0) {
    set_form = true;
    if (a > 0)
      kqagst(a, 7, setv, 1, mmnst, TextArrayView(stnam), ",", std::span<char>(t.data(), t.size()), lt, errmes);
  } else {
    if (usecmpno) {
      // The number of components is the product of the set sizes, held in 64 bits. Sizes 3 and 4
      // give 12, so cmpno 13 stops. Without arguments it stays 1.
      std::int64_t size = 1;
      std::array<std::int32_t, 7> sz{};
      for (std::int32_t j = 0; j < a; ++j) size *= (sz[static_cast<std::size_t>(j)] = ssz(sets[static_cast<std::size_t>(j)]));
      if (cmpno > size) {
        kq_output::kq_to_out('t', 0, "ThisName=", nm, ", cmpno=", decimal_text(cmpno), ", ThisSize=", decimal_text(size));
        kq_output::kq_to_out('t', 0, "CSVCNO=", decimal_text(csvcno), ", CSVCTP=", csvctp);
        return stop("E-CMPNO out of range", errmes);
      }
      // Replaces the element numbers passed in. With sizes 3 and 4, component 5 becomes elements 2
      // and 2, since 2 + (2 - 1) * 3 = 5.
      if (a > 0)
        kqcnta(cmpno, a, 7, FArrayView<const std::int32_t, 1>(sz.data(), {FBounds{1, 7}}),
               FArrayView<std::int32_t, 1>(elts.data(), {FBounds{1, 7}}), errmes);
    }
    if (a > 0)
      kqatc2(a, 7, FArrayView<const std::int32_t, 1>(elts.data(), {FBounds{1, 7}}), setv, mmnst, status, elad,
             vqinc3::mmel, stel_names, sep, addquo, std::span<char>(t.data(), t.size()), lt, errmes);
  }
  std::string label(nm);
  const std::string_view elements = std::string_view(t).substr(0, static_cast<std::size_t>(lt));
  // Parentheses are added here only for a single element; other text is appended as kqagst or
  // kqatc2 left it. Without arguments lt is still 0 and the label is the bare name.
  if (a == 1 && !set_form) {
    label.push_back('(');
    label.append(elements);
    label.push_back(')');
  } else if (a > 0) {
    label.append(elements);
  }
  std::fill(chstr.begin(), chstr.end(), ' ');
  const std::size_t n = std::min(label.size(), chstr.size());
  std::copy_n(label.begin(), n, chstr.begin());
  // The length after cutting; the blanks that fill the rest of chstr are not counted.
  lchstr = static_cast<std::int32_t>(n);
}
