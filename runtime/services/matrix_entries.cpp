// Equations-matrix entries of the generated submatrix routines.
#include "runtime/services/matrix_entries.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/pointer_set.hpp"
#include "har/record_stream.hpp"
#include "lu/nz_entry.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/argument_sets.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"

RowEntry xqanz2w_rows(std::int32_t kstep, std::int32_t ewkun, bool strhs) {
  return RowEntry(xqmnz::minmmnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(),
                  vqinc5::cumcol.view(), kstep, ewkun, strhs);
}

void xqanz2w(std::int32_t, std::int32_t& nz, std::int32_t row, FArrayView<const float, 1> ent,
             FArrayView<const std::int32_t, 1> icn, std::int32_t nrowbf, std::int32_t ncolbf, std::int32_t& smnz,
             std::int32_t kstep, std::int32_t& rhsnz, std::int32_t ewkun, bool strhs, std::int32_t& strhnz,
             bool calcnewterrsubmatrix, ErrorText& errmes) {
  xqanz2w_rows(kstep, ewkun, strhs)
      .row(nz, row, ent.data(), icn.data(), nrowbf, ncolbf, xqmnz::eqnz, smnz, rhsnz, strhnz, calcnewterrsubmatrix,
           errmes);
}

void xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText&) {
  const std::string l = std::to_string(lhsnz), r = std::to_string(rhsnz);
  if (lhsnz > 0 && rhsnz > 0)
    kq_output::kq_to_out('t', 0, "    (There are ", l, " nonzeros on the LHS and ", r, " corresponding to shocks.)");
  else if (lhsnz > 0)
    kq_output::kq_to_out('t', 0, "    (Number of nonzeros is ", l, ", all on the LHS.)");
  else if (rhsnz > 0)
    kq_output::kq_to_out('t', 0, "    (Number of nonzeros is ", r, ", all corresponding to shocks.)");
  else
    kq_output::kq_to_out('t', 0, "    (Number of nonzeros is 0.)");
}

void jqecnz(std::int32_t smnz, ErrorText&) {
  kq_output::kq_to_out('t', 0, "    (Number of nonzeros is ", std::to_string(smnz), ".)");
}

namespace {

constexpr std::string_view csm2w = "XQCSM2W";

// Fields of one record of the auxiliary statement file, read in order; ok turns false when the
// record is shorter than its fields.
//   record A: prefix (4 characters), kind (2 characters, "sf")
//   record B: prefix (4 characters), equation (4-byte integer), variable (4-byte integer),
//             value kind (2 characters, "cf" or "rc"), coefficient (4-byte integer)
// The block's description record and, for "cf", its index record follow B and are read by xqcsm2;
// the description repeats B's kind and numbers, which are taken as written (the translator writes
// them equal) and not compared here.
struct RecordFields {
  const std::vector<std::byte>& rec;
  std::size_t at = 0;
  bool ok = true;
  std::string text(std::size_t n) {
    if (at + n > rec.size()) {
      ok = false;
      return std::string(n, ' ');
    }
    std::string s(n, ' ');
    for (std::size_t k = 0; k < n; ++k) s[k] = static_cast<char>(rec[at + k]);
    at += n;
    return s;
  }
  std::int32_t i4() {
    if (at + 4 > rec.size()) {
      ok = false;
      return 0;
    }
    const auto v = har_io::get_le<std::int32_t>(rec, at);
    at += 4;
    return v;
  }
};

// Reads the next record; false after the stop for a failed read or an end of file.
bool read_axs_record(std::int32_t axsun, std::vector<std::byte>& rec, ErrorText& errmes) {
  const int ios = fio::read_record(axsun, rec);
  if (ios == 0) return true;
  errmes = ios < 0 ? "E-End of file on AXS file" : "E-Read error on AXS file";
  termination::error_stop(csm2w, errmes.view(), ios < 0 ? termination::end_in_read_err_id : termination::read_err_id,
                          ios, axsun);
  return false;
}

bool short_axs_record(std::int32_t axsun, ErrorText& errmes) {
  errmes = "E-Read error on AXS file";
  termination::error_stop(csm2w, errmes.view(), termination::read_err_id, fio::iostat_short_record, axsun);
  return false;
}

void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(csm2w, errmes.view(), type);
}

// A number of record B that indexes a table but lies outside it.
void bad_number(std::string_view field, std::int32_t value, ErrorText& errmes) {
  stop("E-" + std::string(field) + " out of range on AXS file: " + std::to_string(value), errmes,
       termination::user_err_id);
}

// Member `rank` of a pointer set as a rank-1 view of its elements; the placeholder when that member
// refers to nothing.
template <typename Set, typename T>
FArrayView<const T, 1> flat_member(const Set& set, std::int32_t rank, const FArray<T, 1>& placeholder) {
  const auto elements = xqbas1::member_elements(set, rank);
  if (elements.data() == nullptr) return placeholder.view();
  return FArrayView<const T, 1>(elements.data(), {FBounds{1, static_cast<std::int64_t>(elements.size())}});
}

}  // namespace

void xqcsm2w(bool doeq, std::int32_t axsun, std::int32_t kstepa, bool echo1, std::int32_t ewkun, bool kzc, bool ndewk,
             bool svef, bool strhs, std::int32_t& strhnz, bool calcnewterr, std::int32_t delnewtvcno,
             ErrorText& errmes) {
  namespace jq = jqxqcom1;
  std::vector<std::byte> rec;
  // 1. Record A.
  if (!read_axs_record(axsun, rec, errmes)) return;
  RecordFields a{rec};
  a.text(4);
  const std::string sf = a.text(2);
  if (!a.ok) return void(short_axs_record(axsun, errmes));
  // The kinds of the records are the file's: another kind is a damaged file.
  const file_counts::FileSource from{csm2w, "Auxiliary Statement file", axsun};
  if (sf != "sf")
    return file_counts::refuse_with(from, "record kind", "SF", file_counts::shown(sf), "it must be \"sf\"",
                                    "E-Expected SF", errmes);
  // 2. Record B.
  if (!read_axs_record(axsun, rec, errmes)) return;
  RecordFields b{rec};
  b.text(4);
  const std::int32_t eqno = b.i4();
  const std::int32_t vcno = b.i4();
  const std::string sttype = b.text(2);
  const std::int32_t csno = b.i4();
  if (!b.ok) return void(short_axs_record(axsun, errmes));
  const bool is_cf = sttype == "cf";
  if (!is_cf && sttype != "rc")
    return file_counts::refuse_with(from, "value kind", "STTYPE", file_counts::shown(sttype),
                                    "it must be \"cf\" or \"rc\"", "E-Unexpected STTYPE: " + file_counts::shown(sttype),
                                    errmes);
  if (eqno < 1 || eqno > jq::numeq || eqno > jq::rowbf.size()) return bad_number("EQNO", eqno, errmes);
  check_generic_equation(eqno, errmes);
  if (vcno < 1 || vcno > jq::numvc || vcno > jq::colbf.size() || vcno > jq::smnd.size())
    return bad_number("VCNO", vcno, errmes);
  if (is_cf && (csno < 1 || csno > jq::numcs || csno > jq::cstp.size() || csno > jq::cssize.size() ||
                csno > jq::csdim.size(1))) return bad_number("CSNO", csno, errmes);

  // 3. Nothing in use, sizes 1, rank 1.
  bool usesingle = false, usedouble = false, useint = false;
  std::int64_t sizesingle = 1, sizedouble = 1, sizeint = 1;
  std::array<std::int64_t, 15> dimarray;
  dimarray.fill(1);
  FArrayView<const float, 1> singlearr = std::as_const(xqbas1::tempra1).view();
  FArrayView<const double, 1> doublearr = std::as_const(xqbas1::tempda1).view();
  FArrayView<const std::int32_t, 1> intarr = std::as_const(xqbas1::tempia1).view();
  // The views stay valid while the coefficient's storage does, which outlives this call.
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  if (is_cf) {
    // 4. The coefficient's views, rank, array in use and extents.
    tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
    std::int32_t rank = 1;
    xqptrdim("cs", csno, rank, errmes);
    const FixedText<1>& type = jq::cstp(csno);
    if (type == "r") {
      (xqbas1::usedoublec ? usedouble : usesingle) = true;
      (xqbas1::usedoublec ? sizedouble : sizesingle) = jq::cssize(csno);
    } else if (type == "i") {
      useint = true;
      sizeint = jq::cssize(csno);
    }
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{}, sizes{};
    vqinc5::getfullargsetno("cs", csno, nind, sets, errmes);
    vqinc5::getsizesarray("cs", csno, sizes, errmes);
    // The table keeps 7 extents; an argument beyond them takes the size of its set.
    for (std::int32_t k = 1; k <= nind; ++k)
      dimarray[static_cast<std::size_t>(k - 1)] = k <= jq::csdim.size(2) ? jq::csdim(csno, k) : sizes[k - 1];
    // 6. The member of the coefficient's rank in each set.
    if (rank > 11) return stop("E-Not yet implemented for PointerDim > 11", errmes);
    singlearr = flat_member(cvrp, rank, xqbas1::tempra1);
    doublearr = flat_member(cvdp, rank, xqbas1::tempda1);
    intarr = flat_member(cvip, rank, xqbas1::tempia1);
  }
  // 7.
  xqcsm2(doeq, axsun, kstepa, jq::smnd(vcno).view(), echo1, jq::rowbf(eqno), jq::colbf(vcno), ewkun, dimarray,
         usesingle, sizesingle, singlearr, usedouble, sizedouble, doublearr, useint, sizeint, intarr, kzc, ndewk, svef,
         strhs, strhnz, calcnewterr, delnewtvcno, errmes);
}

void check_generic_equation(std::int32_t eqno, ErrorText& errmes) {
  if (building_equation == 0 || eqno == building_equation) return;
  // The equation number comes from the auxiliary statement file: one that names another equation
  // than the program builds is a file that does not belong to this program (or a damaged one).
  kq_output::kq_to_out('t', 0, " The auxiliary statement file does not match the program: its block for equation ",
                       std::to_string(eqno), " stands where the program builds equation ",
                       std::to_string(building_equation), ".");
  stop("E-Generic submatrix of equation " + std::to_string(eqno) + " read while building equation " +
           std::to_string(building_equation),
       errmes, termination::user_err_id);
}

void xqptrdim(std::string_view csvctp, std::int32_t csvcno, std::int32_t& pointerdim, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPTRDIM");
  const std::string_view kind = text_equal(csvctp, "uc") ? std::string_view("cs") : csvctp;
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno(kind, csvcno, nind, sets, errmes);
  const bool string_valued = text_equal(kind, "cs") && jqxqcom1::cstp(csvcno) == "s";
  if (string_valued || nind <= 1)
    pointerdim = 1;
  else if (nind > 7 && jqxqcom1::maxdimptrxqprog == 7)
    pointerdim = 7;
  else
    pointerdim = nind;
}
