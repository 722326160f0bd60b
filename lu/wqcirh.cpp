// wqcirh: the total right-hand side and the subtotals' own columns from the shocked columns.
#include "lu/wqcirh.hpp"

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/text/kq_complists.hpp"
#include "har/records_4b.hpp"
#include "lu/lu_lines.hpp"

namespace {

// The record of the pair k, j that announces a column.
void write_pair(std::int32_t unit, std::int32_t k, std::int32_t j, ErrorText& errmes) {
  // The two numbers go out as their raw four bytes each, k first, so a reader must take them as
  // two 32-bit integers in the same byte order.
  std::array<std::byte, 8> rec{};
  std::memcpy(rec.data(), &k, 4);
  std::memcpy(rec.data() + 4, &j, 4);
  const int ios = fio::write_record(unit, rec);
  if (ios != 0) {
    errmes = "E-Write error on right-hand-side file";
    records_4b::stop_write("WQCIRH", unit, ios, errmes);
  }
}

}  // namespace

// One pass over the variables keeps several running positions that must stay in step: base is the
// number of components of the earlier variables and indexes colptr, nshuse is the number of
// shocked components of the earlier variables and indexes shock, and nshlu and nivlu belong to the
// two packed component lists read by cntpos.
void wqcirh(std::int32_t nvar, std::int32_t, FArrayView<const std::int32_t, 1> vectle, std::int32_t nequat,
            FArrayView<const std::int32_t, 1> shockc, std::int32_t tshlis, std::int32_t mmaxli,
            FArrayView<const std::int32_t, 1> shockl, std::int32_t, FArrayView<const float, 1> shock, bool anytot,
            bool anyivc, bool shinic, FArrayView<const std::int32_t, 1> iexcom, std::int32_t tiexli,
            FArrayView<const std::int32_t, 1> iexlis, std::int32_t llicn, FArrayView<float, 1> a,
            std::int32_t llirn, FArrayView<const std::int32_t, 1> irn, std::int32_t,
            FArrayView<const std::int32_t, 1> colptr, bool tconrh, std::int32_t rhsuni, std::int32_t mmrlr,
            std::int32_t mmrli, bool isup16, std::int32_t, FArrayView<float, 1> sbtcol, std::int32_t& nshuse,
            std::int32_t, FArrayView<std::int32_t, 1> nshcol, FArrayView<std::int32_t, 1> nindiv,
            std::int32_t& numrhs, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQCIRH");
  using lu_lines::i0;
  nshuse = 0;
  numrhs = 0;
  if (anytot)
    for (std::int32_t r = 1; r <= nequat; ++r) sbtcol(r) = 0.0f;
  const std::span<const float> avals(a.data(), static_cast<std::size_t>(a.size()));
  const std::span<const std::int32_t> rows(irn.data(), static_cast<std::size_t>(irn.size()));
  std::int32_t base = 0, nshlu = 0, nivlu = 0;
  for (std::int32_t k = 1; k <= nvar; ++k) {
    if (shockc(k) > 0) {
      // nshcol(j): position of component j among the variable's shocked components, 0 when not shocked;
      // nindiv(j) likewise in the own-column list.
      cntpos(vectle(k), shockc(k), mmaxli, tshlis, shockl, nshlu, nshcol, errmes);
      const bool own = anyivc && iexcom(k) > 0;
      if (own) cntpos(vectle(k), iexcom(k), tiexli, tiexli, iexlis, nivlu, nindiv, errmes);
      for (std::int32_t j = 1; j <= vectle(k); ++j) {
        if (nshcol(j) <= 0) continue;
        // colptr needs one slot past the last component, since a column ends just before the next
        // one starts. With base 5 and j 2, colptr(7) = 11 and colptr(8) = 14 give entries 11 to 13
        // and kk = 3; an empty column gives last = first - 1 and kk = 0.
        const std::int32_t first = colptr(base + j), last = colptr(base + j + 1) - 1;
        if (last >= first) {
          // shock is packed by shocked components, not by all components: with nshuse 4 and
          // nshcol(j) 2 the shock is shock(6).
          const float s = shock(nshuse + nshcol(j));
          for (std::int32_t p = first; p <= last; ++p) {
            const float v = a(p) * s;
            // This comes before the own column is written, so with shinic that column carries the
            // shock and without it the bare entries. The total takes v in both cases.
            if (shinic) a(p) = v;
            if (anytot) sbtcol(irn(p)) = sbtcol(irn(p)) + v;
          }
        }
        // Reached only for shocked components, so a component in the own-column list without a
        // shock gets no column.
        if (!own || nindiv(j) <= 0) continue;
        const std::int32_t kk = last - first + 1;
        // The pair, the values and the rows go out in this order. An empty column still has its
        // pair written and still counts in numrhs.
        write_pair(rhsuni, k, j, errmes);
        wr1r1(rhsuni, llicn, avals, first, kk, mmrlr, errmes);
        wr1i1(rhsuni, llirn, rows, first, kk, mmrli, errmes);
        ++numrhs;
        if (isup16) {
          lu_lines::say(" KVAR = ", i0(k));
          lu_lines::say(" J = ", i0(j), ",   KK = ", i0(kk));
          std::string vals, rws;
          for (std::int32_t p = first; p <= last; ++p) {
            vals.append(" ").append(lu_lines::re(a(p)));
            rws.append(" ").append(i0(irn(p)));
          }
          lu_lines::say(vals);
          lu_lines::say(rws);
        }
      }
    } else if (anyivc && iexcom(k) > 0) {
      // Keep the own-column list in step even when the variable has no shocked component.
      cntpos(vectle(k), iexcom(k), tiexli, tiexli, iexlis, nivlu, nindiv, errmes);
    }
    // Both offsets move on for every variable, shocked or not, because colptr covers all
    // components; at the end nshuse is the number of shocked components.
    base += vectle(k);
    nshuse += shockc(k);
  }
  // The total has no row list, as sbtcol holds a value for each of the nequat rows, and it is not
  // counted in numrhs.
  if (anytot && tconrh) {
    write_pair(rhsuni, 0, 0, errmes);
    wr1r1(rhsuni, nequat, std::span<const float>(sbtcol.data(), static_cast<std::size_t>(sbtcol.size())), 1, nequat,
          mmrlr, errmes);
  }
}
