// The element names of a product of two sets: the widths of the two parts, the shortened names of
// a factor that does not fit, their clash test and the writing of the joined names.
#include "runtime/sets/product_names.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/vqinc3.hpp"

namespace {

using Names = std::vector<FixedText<12>>;

// Trimmed length, at least one character.
std::size_t used_length(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  // A blank name counts as one character, so both sides of the joining underscore are always
  // occupied.
  return std::max<std::size_t>(n, 1);
}

// The shortened name of element I of a factor whose set name is SETNAME: the set's initial in
// upper case and I, then the element's name (without its own copy of that prefix, if it has one).
FixedText<12> shortened(std::string_view setname, std::int64_t i, std::string_view name, ErrorText& errmes) {
  std::string prefix(1, setname.empty() ? ' ' : setname[0]);
  jqtrcs(std::span<char>(prefix.data(), 1), "UPPER", errmes);
  prefix += decimal_text(i);
  // Without this test a name already carrying the prefix would get it twice. For set "reg",
  // element 3 named "north" becomes "R3north", and one already named "R3north" stays as it is.
  bool same = false;
  if (name.size() >= prefix.size()) iccheq(name.substr(0, prefix.size()), prefix, same, errmes);
  const std::string_view rest = same ? name.substr(prefix.size()) : name;
  return FixedText<12>(prefix + std::string(rest));
}

}  // namespace

// Works in four steps: load both factors' names, choose how many characters each may use, shorten
// and clash-test the factors that need it, then write the joined names. Both clash tests come
// before the first write, which is what keeps the output untouched on failure.
void xqelpr(std::int32_t eltun,
            std::int64_t mmel,
            FArray<FixedText<12>, 1>& stel,
            const FixedText<12>& stnam1,
            const FixedText<12>& stnam2,
            const FixedText<12>& /*stnam3*/,
            std::int64_t stelt1,
            std::int64_t stelt2,
            std::int64_t stelt3,
            std::int64_t size1,
            std::int64_t size2,
            bool& doneok,
            FixedText<12>& prbel1,
            FixedText<12>& prbel2,
            std::int64_t& prben1,
            std::int64_t& prben2,
            std::int32_t& probsetno,
            FixedText<12>& origprobelt1,
            FixedText<12>& origprobelt2,
            ErrorText& errmes) {
  static constexpr std::string_view rname = "XQELPR";
  kq_callinfo::Frame frame(rname);
  doneok = false;
  probsetno = 0;
  prben1 = prben2 = 0;
  prbel1 = prbel2 = origprobelt1 = origprobelt2 = "";
  std::int32_t n1 = 0, n2 = 0;
  kqi8toi4(size1, n1, errmes);
  kqi8toi4(size2, n2, errmes);
  // A negative size is treated as an empty factor, which gives no product names but still ends
  // with doneok true.
  n1 = std::max(n1, 0);
  n2 = std::max(n2, 0);
  // The last entry is worked out in 64 bits, so the product of two large sizes cannot wrap. With
  // stelt3 = 101 and sizes 3 and 4 the last entry is 112, which must not exceed mmel.
  if (eltun == 0 && n1 > 0 && n2 > 0 && stelt3 + std::int64_t{n1} * n2 - 1 > mmel) {
    errmes = "E-Element store too small for the product elements";
    termination::error_stop(rname, errmes.view(), termination::prog_err_id);
    return;
  }

  // The own names of the two factors.
  Names own1(static_cast<std::size_t>(n1)), own2(static_cast<std::size_t>(n2));
  auto load = [&](Names& to, std::int64_t first) {
    for (std::size_t i = 0; i < to.size(); ++i) {
      const std::int64_t pos = first + static_cast<std::int64_t>(i);
      if (eltun != 0) {
        std::int32_t rec = 0;
        kqi8toi4(pos, rec, errmes);
        jqgtrc(eltun, rec, text_out(to[i]), errmes);
      } else {
        to[i] = stel(pos);
      }
    }
  };
  load(own1, stelt1);
  load(own2, stelt2);

  auto longest = [](const Names& names) {
    std::size_t m = 0;
    for (const auto& n : names) m = std::max(m, used_length(n.view()));
    return static_cast<std::int32_t>(m);
  };
  const std::int32_t mxlen1 = longest(own1), mxlen2 = longest(own2);
  std::int32_t mxch1 = mxlen1, mxch2 = mxlen2;
  bool cut1 = false, cut2 = false;
  // Eleven is the 12-character name less the underscore. When the longest names fit together, both
  // factors keep their own names.
  if (mxlen1 + mxlen2 <= 11) {
  } else if (mxlen1 <= 5) {
    // The factor of at most 5 characters stays whole and the other gets the rest: lengths 5 and 9
    // leave 6 for the second. Two lengths of at most 5 total no more than 10 and never reach this
    // branch.
    mxch2 = 11 - mxlen1;
    cut2 = true;
  } else if (mxlen2 <= 5) {
    mxch1 = 11 - mxlen2;
    cut1 = true;
  } else {
    // Both factors are longer than 5 here, so the 11 characters are split 6 and 5.
    mxch1 = 6;
    mxch2 = 5;
    cut1 = cut2 = true;
  }

  // Shortened names of a factor, and the clash test of their first MXCH characters.
  auto shorten = [&](const Names& own, const FixedText<12>& setname) {
    Names out(own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
      out[i] = shortened(setname.view(), static_cast<std::int64_t>(i + 1), own[i].trimmed(), errmes);
    return out;
  };
  auto clash = [&](const Names& cut, const Names& own, std::int32_t mxch, std::int32_t setno) {
    bool isdup = false;
    std::int32_t a = 0, b = 0;
    // Only the first mxch characters are compared, as no more of a shortened name enters a product
    // name. The element number does not rule a clash out: in set "reg", element 1 named "2ab" and
    // element 12 named "ab" both become "R12ab".
    kqcda("first", static_cast<std::int32_t>(cut.size()), TextArrayView(std::span<const FixedText<12>>(cut)), mxch,
          true, isdup, a, b, errmes);
    if (!isdup) return false;
    // Puts the pair in ascending order before the names are picked, so the numbers and both kinds
    // of names stay matched.
    if (a > b) std::swap(a, b);
    const auto ia = static_cast<std::size_t>(a - 1), ib = static_cast<std::size_t>(b - 1);
    prbel1 = cut[ia].view().substr(0, static_cast<std::size_t>(mxch));
    prbel2 = cut[ib].view().substr(0, static_cast<std::size_t>(mxch));
    origprobelt1 = own[ia];
    origprobelt2 = own[ib];
    probsetno = setno;
    prben1 = a;
    prben2 = b;
    return true;
  };
  Names short1, short2;
  if (cut1) {
    short1 = shorten(own1, stnam1);
    if (clash(short1, own1, mxch1, 1)) return;
  }
  if (cut2) {
    short2 = shorten(own2, stnam2);
    if (clash(short2, own2, mxch2, 2)) return;
  }

  auto part = [](const FixedText<12>& name, std::int32_t mxch) {
    // Stops at the used length, so no padding blanks come before the underscore.
    const std::size_t n = std::min(static_cast<std::size_t>(mxch), used_length(name.view()));
    return name.view().substr(0, n);
  };
  // Offset of the name from stelt3. With 3 elements in the first factor, its second element joined
  // to the third of the other factor gets 2 * 3 + 1 = 7.
  std::int64_t k = 0;
  for (std::size_t i2 = 0; i2 < own2.size(); ++i2) {
    for (std::size_t i1 = 0; i1 < own1.size(); ++i1, ++k) {
      const FixedText<12> name(cat_text(part(cut1 ? short1[i1] : own1[i1], mxch1), "_",
                                        part(cut2 ? short2[i2] : own2[i2], mxch2)));
      if (eltun != 0) {
        std::int32_t rec = 0;
        kqi8toi4(stelt3 + k, rec, errmes);
        jqptrc(eltun, rec, name.view(), errmes);
      } else {
        stel(stelt3 + k) = name;
        // The long name is built from the uncut own names, at most 12 + 1 + 12 = 25 characters, so
        // it still tells elements apart when the short name was cut.
        vqinc3::longstel(stelt3 + k) =
            cat_text(own1[i1].view().substr(0, used_length(own1[i1].view())), ".",
                     own2[i2].view().substr(0, used_length(own2[i2].view())));
      }
    }
  }
  doneok = true;
}
