// Stand-in for the product-name composer xqelpr of the extra-statement layer.
#include "runtime/sets/sets_standins.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builds the names of a product set by joining two elements of stel for each index pair and
// watching for clashes. The names wait in a local list and reach stel only after the last pair has
// passed, so a clash leaves stel unchanged. On a clash doneok turns false and the prb and orig
// arguments describe the pair; without one those arguments keep their old values.
void xqelpr(std::int32_t /*eltun*/,
            std::int64_t /*mmel*/,
            FArray<FixedText<12>, 1>& stel,
            const FixedText<12>& /*stnam1*/,
            const FixedText<12>& /*stnam2*/,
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
            ErrorText& /*errmes*/) {
  doneok = true;
  std::vector<FixedText<12>> names;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> seen;  // upper-cased name -> (i, j)
  for (std::int64_t i = 1; i <= size1; ++i) {
    for (std::int64_t j = 1; j <= size2; ++j) {
      const FixedText<12>& a = stel(stelt1 + i - 1);
      const FixedText<12>& b = stel(stelt2 + j - 1);
      const FixedText<12> name = cat_text(a.trimmed(), b.trimmed());
      std::string key(name.view());
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The key is upper-cased, so names differing only in case clash, while the stored name keeps
      // its case.
      const auto [it, fresh] = seen.emplace(key, std::make_pair(i, j));
      if (!fresh) {
        const auto [i0, j0] = it->second;
        doneok = false;
        prbel1 = name;
        prbel2 = name;
        // When both indices differ, as with "ab"+"c" and "a"+"bc", factor 1 is reported.
        probsetno = (j0 == j && i0 != i) ? 1 : (i0 == i ? 2 : 1);
        prben1 = probsetno == 1 ? i0 : j0;
        prben2 = probsetno == 1 ? i : j;
        origprobelt1 = probsetno == 1 ? stel(stelt1 + i0 - 1) : stel(stelt2 + j0 - 1);
        origprobelt2 = probsetno == 1 ? a : b;
        return;
      }
      names.push_back(name);
    }
  }
  // Pair (i, j) lands at stelt3 + (i-1)*size2 + j-1; with size2 = 3, pair (2, 1) goes to stelt3 +
  // 3.
  for (std::size_t k = 0; k < names.size(); ++k) stel(stelt3 + static_cast<std::int64_t>(k)) = names[k];
}
