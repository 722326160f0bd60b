// The master's files for its servants (Slave Set, Slave Top-Solution, Slave Job Info and the copies of
// its own files) and the servant's reading back of the closure and shock records.
#include "results/servant_inputs.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/complist_records.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "results/condensed_views.hpp"
#include "solver/servants/mslave.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {
using condensed_views::ro;
using kq_callinfo::Frame;

// Prepares the files from which a servant starts and, on the servant's side, reads the closure and
// shocks back. For each of calculations 1 to 3 flagged in mslave, xqwfsl writes a set file, a
// top-solution file and a job file, and copies files of the master. Files the master has open are
// closed, copied and reopened on the same unit, so its unit numbers stay good. xqresl reads
// records that write_top_solution_file lays down, so headers, record forms and order must be
// changed in both together.
void stop(std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQWFSL", text, type);
}

// Cuts the 32-character buffer to the length that kqsuf reports. The floor of 0 matters because a
// negative length cast to size_t would be huge, and substr would then return the whole buffer,
// padding included.
std::string suffix_of(std::string_view code, ErrorText& errmes) {
  FixedText<32> suf;
  std::int32_t lsuf = 0;
  kqsuf(code, std::span<char>(suf.data(), suf.size()), lsuf, errmes);
  return std::string(suf.view().substr(0, static_cast<std::size_t>(std::max(lsuf, 0))));
}

// The name of the file open on UNIT (as it was opened).
std::string name_on(std::int32_t unit) { return fio::inquire_unit(unit).name; }

// Closes the master's file on UNIT, copies it to TO and opens it again on the same unit.
void copy_and_reopen(std::int32_t unit, std::string_view to, std::string_view status, std::string_view type,
                     std::string_view failure, ErrorText& errmes) {
  // The name has to be fetched before the close, as afterwards the unit is no longer connected to
  // a file. Closing first also means that the copy is taken from a completely written file.
  const std::string from = name_on(unit);
  clseq(unit, "keep", errmes);
  kqcpfl_or_stop(from, to, "XQWFSL", errmes);
  bool ok = false;
  opflpn(unit, from, status, type, ok, errmes);
  if (!ok) stop(failure, termination::user_err_id, errmes);
}

std::span<const std::int32_t> whole(const FArray<std::int32_t, 1>& a) {
  return {a.data(), static_cast<std::size_t>(a.size())};
}

// Stores a single integer as an array of one element, the shape putiv takes; the flags of the job
// file go through here as 1 or 0.
void put_int(std::int32_t unit, std::string_view header, std::int32_t value, std::string_view lname, ErrorText& errmes) {
  const std::array<std::int32_t, 1> v{value};
  putiv(unit, header, v, 1, 1, 1, 1, lname, errmes);
}

void write_set_file(std::int32_t k, ErrorText& errmes) {
  using namespace jqxqcom1;
  std::int32_t unit = 0;
  kquni2("new", unit, "SLSETU", errmes);
  bool ok = false;
  opflpn(unit, mslave::slavesetinfofile[static_cast<std::size_t>(k)].trimmed(), "new", "header", ok, errmes);
  if (!ok) return stop("E-Unable to open Slave Set file", termination::user_err_id, errmes);
  putiv(unit, "SSZ ", whole(ssz), mmnst, 1, numst, 1, "SSZ - set sizes", errmes);
  putiv(unit, "ELAD", whole(stadd), mmnst, 1, numst, 1, "ELAD", errmes);
  putcv(unit, "STEL", TextArrayView(vqinc3::stel.data()->data(), 12, vqinc3::stel.size()), vqinc3::mmel, 1,
        vqinc1::tpstel, 12, "STEL", errmes);
  // Makes the 4-byte subset maps just for the three headers that follow and releases them
  // afterwards. Views obtained earlier from condensed_views::closure_model or shock_model_data
  // must not be used after this point.
  vqinc6::setupssi4(errmes);
  putiv(unit, "SSMP", whole(vqinc6::ssmpi4), std::max(vqinc6::dssmpi4, 1), 1, vqinc6::nssmpi4, 1, "SSMAP", errmes);
  putiv(unit, "SSIO", whole(ssiosi4), mmnss, 1, numss, 1, "SSIOS", errmes);
  // One entry more than there are subsets is written: 4 subsets give 5 entries, which is why the
  // capacity is mmnss + 1 as well.
  putiv(unit, "SSMS", whole(ssmpsti4), mmnss + 1, 1, numss + 1, 1, "SSMPST", errmes);
  vqinc6::deallssi4(errmes);
  // With numrd 0 neither header is on the file, so a reader has to accept that both are absent.
  if (numrd > 0) {
    putcv(unit, "RDTX", TextArrayView(rdtxor.data()->data(), 1, rdtxor.size()), mmnrd, 1, numrd, 1, "RDTXOR", errmes);
    putcv(unit, "RDLN", TextArrayView(rdlnm.data()->data(), 70, rdlnm.size()), mmnrd, 1, numrd, 70, "RDLNM", errmes);
  }
  clnwhf(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

void write_top_solution_file(std::int32_t k, std::int32_t swkun, float uma28, bool cpdoac, ErrorText& errmes) {
  using namespace vqinc1;
  std::int32_t unit = 0;
  kquni2("new", unit, "SLTOPU", errmes);
  bool ok = false;
  opflpn(unit, mslave::slaveswkfile[static_cast<std::size_t>(k)].trimmed(), "new", "unformatted", ok, errmes);
  if (!ok) return stop("E-Unable to open Slave Top-Solution file", termination::user_err_id, errmes);
  // The pairs in the form of the master's own SWK records, which the servant reads as its SWK file.
  const std::int32_t n = std::max(numcvc, 1);
  wrptr(unit, "OREX", "ha", "Exogenous components (condensed only)", numcvc, n, ro(excmp), vqinc5::texlst,
        vqinc5::mmlist, ro(vqinc5::exlst), errmes);
  wrptr(unit, "ORND", "ha", "Endogenous components (condensed only)", numcvc, n, ro(endcmp), vqinc5::tndlst,
        vqinc5::mmlist, ro(vqinc5::endlst), errmes);
  wrptr(unit, "SHCK", "ha", "Shocked components (condensed only)", numcvc, n, ro(shcomp), vqinc5::tshlst,
        vqinc5::mmlist, ro(vqinc5::shlst), errmes);
  // The shock values as the master's SWK file holds them ("SHCI" in the accurate complementarity run).
  std::vector<float> values(static_cast<std::size_t>(std::max(vqinc5::mmshk, 1)));
  // Rewinding makes the search independent of where the last read left the unit. It also moves the
  // master's SWK file, which stays open, so code that uses swkun later has to position it again.
  kqrew(swkun, errmes);
  FixedText<4> tag, tfilpb;
  posfil(swkun, cpdoac ? "SHCI" : "SHOC", std::span<char>(tag.data(), 4), errmes);
  std::int32_t n1 = 0;
  r1r1bd(swkun, vqinc5::mmshk, "MMSHK", values, 1, n1, "    ", std::span<char>(tfilpb.data(), 4), errmes);
  // The shock values are matched to the shocked components just written by count alone, so a
  // different number means that the two do not belong together.
  if (n1 != vqinc5::tshock) return stop("E-N1/TSHOCK problem", termination::prog_err_id, errmes);
  std::int32_t mmrlr = 0;
  kqbnf1("mmrlr", mmrlr, errmes);
  // xqresl looks for SHOC in every kind of run, so the values go out under that header even when
  // they were read from SHCI. With cpdoac they are then written a second time under SHCI.
  records_4b::write_text_record("XQWFSL", unit, "SHOC", errmes);
  wr1r1b(unit, vqinc5::mmshk, values, 1, n1, mmrlr, "    ", errmes);
  if (cpdoac) {
    records_4b::write_text_record("XQWFSL", unit, "SHCI", errmes);
    wr1r1b(unit, vqinc5::mmshk, values, 1, n1, mmrlr, "    ", errmes);
  }
  records_4b::write_text_record("XQWFSL", unit, "UVAL", errmes);
  // A record of one value, which xqresl reads back with a capacity of 1.
  const std::array<float, 1> u{uma28};
  wr1r1b(unit, 1, u, 1, 1, mmrlr, "    ", errmes);
  clnw4bh4(unit, "keep", false, errmes);
  kqunit("end", unit, errmes);
}

// Collects the run facts that are not in the copied files. Calculation k matters only for the file
// name and for the choice of first-step results.
void write_job_file(std::int32_t k, std::string_view cmffil, std::int32_t ksint, std::int32_t ksinta, double sidone,
                    double silen, double sitot, bool use48, bool rupiv, std::int32_t lhsnz1, std::int32_t mmnz,
                    std::int32_t mmnz1, std::int32_t mmnz2, bool cpdoac, bool dopostsimpass1, ErrorText& errmes) {
  std::int32_t unit = 0;
  kquni2("new", unit, "SLJOBU", errmes);
  bool ok = false;
  opflpn(unit, mslave::slavejobinfofile[static_cast<std::size_t>(k)].trimmed(), "new", "header", ok, errmes);
  if (!ok) return stop("E-Unable to open Slave Job Info file", termination::user_err_id, errmes);
  const FixedText<512> cmf(cmffil);
  putcv(unit, "MCMF", TextArrayView(cmf.data(), 512, 1), 1, 1, 1, 512, "Master Command file name", errmes);
  // The count is passed on only when use48 and rupiv both hold; otherwise 0 is stored, whatever
  // lhsnz1 contains.
  put_int(unit, "LNZ1", use48 && rupiv ? lhsnz1 : 0, "LHSNZ1", errmes);
  const std::array<std::int32_t, 3> nz{mmnz, mmnz1, mmnz2};
  putiv(unit, "NZBG", nz, 3, 1, 3, 1, "MMNZ, MMNZ1, MMNZ2 - capacities of the equations-matrix store", errmes);
  put_int(unit, "US48", use48 ? 1 : 0, "USE48 - true if value is 1, false if value is 0", errmes);
  const std::array<std::int32_t, 2> ks{ksint, ksinta};
  putiv(unit, "KSNT", ks, 2, 1, 2, 1, "KSINT", errmes);
  std::array<double, 3> si{sidone, silen, sitot};
  // putv3dv takes extents for 15 dimensions. With 3 in the first and 1 in the others the product
  // is 3, the size of si, and st starts each dimension at 1.
  std::array<std::int64_t, 15> dims{}, st{};  // 15 dimensions, the unused ones 1
  dims.fill(1);
  st.fill(1);
  dims[0] = 3;
  putv3dv(unit, "SIDN", 1, dims, 3, si, st, dims, "SIDONE, SILEN, SITOT (doubles)", false, errmes);
  put_int(unit, "CPDA", cpdoac ? 1 : 0, "CPDOAC - true if value is 1, false if value is 0", errmes);
  put_int(unit, "PSP1", dopostsimpass1 ? 1 : 0, "DoPostsimPass1 - true if value is 1, false if value is 0", errmes);
  // First-step results: calculation 1 from the cumulative results, 2 and 3 from their own blocks.
  using namespace vqinc5;
  // The results take one column plus one for each subtotal, so 2 subtotals give 3 columns.
  const std::int32_t ncol = nsubto + 1;
  // The leading dimension passed to putrs must be that of the array used: mmnrow for cumcol,
  // mbncol for mstsol. Exchanging them would take columns after the first from the wrong places.
  if (k == 1) {
    putrs(unit, "MSTS", std::span<const float>(cumcol.data(), static_cast<std::size_t>(cumcol.size())), mmnrow,
          mmsbt + 1, 1, 1, vqinc1::totrow, ncol, "Endogenous results from first step (inc subtotals)", errmes);
  } else {
    // The span covers block k alone and relies on its values lying together from element (1, 1,
    // k). With mbncol 100 and mmsbt 2 it holds 100 * 3 = 300 values.
    const std::size_t block = static_cast<std::size_t>(mbncol) * static_cast<std::size_t>(mmsbt + 1);
    putrs(unit, "MSTS", std::span<const float>(&mstsol(1, 1, k), block), mbncol, mmsbt + 1, 1, 1, vqinc1::totrow, ncol,
          "Endogenous results from first step (inc subtotals)", errmes);
  }
  put_int(unit, "P2L2", xqpiv2lh2::piv2lh2valid ? 1 : 0, "PIV2LH2Valid - true if value is 1, false if value is 0",
          errmes);
  clnwhf(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}
}  // namespace

void xqwfsl(std::string_view caller, std::string_view cmffil, std::int32_t swkun, std::int32_t sbtun, bool sbtop,
            bool slcop, std::int32_t slcun, std::string_view slcfil, bool iwkop, std::int32_t iwkun, bool ensop,
            std::int32_t ensun, bool pnsop, std::int32_t pnsun, std::int32_t pwkun, std::int32_t axsun,
            std::int32_t axtun, std::int32_t ksint, std::int32_t ksinta, double sidone, double silen, double sitot,
            float uma28, bool use48, bool rupiv, std::int32_t lhsnz1, std::int32_t mmnz, std::int32_t mmnz1,
            std::int32_t mmnz2, bool cpdoac, bool dopostsimpass1, ErrorText& errmes) {
  Frame frame("XQWFSL");
  bool efo = false;
  // The present setting is kept in efo, switched off while the files are handled, and put back
  // after the loop.
  kqefo(efo, errmes);
  kqsefo(false, errmes);
  // Trailing blanks are dropped first, so a padded "xq  " is accepted. The code later selects the
  // suffix pair: axs and axt for "xq", vqs and vqt for "vq".
  const std::string_view code = trim_right(caller);
  if (code != "xq" && code != "vq")
    return stop("E-Unexpected CALLER:" + std::string(code), termination::prog_err_id, errmes);
  const bool xq = code == "xq";
  for (std::int32_t k = 1; k <= 3; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    // The mslave arrays are indexed by the calculation number itself, so slots 1 to 3 are used
    // here and slot 0 is not.
    if (!mslave::dokmstslbyslave[kk]) continue;
    // 1. SLC: copied, then the master's file reopened at its end for the results still to come.
    if (!slcop) return stop("E-Expect SLCOP to be true", termination::prog_err_id, errmes);
    // copy_and_reopen does not serve here, since it has no step that moves to the end of the file.
    // The move is repeated for each flagged calculation because every pass closes the file again.
    clseq(slcun, "keep", errmes);
    kqcpfl_or_stop(slcfil, mslave::slaveslcinfofile[kk].trimmed(), "XQWFSL", errmes);
    bool ok = false;
    opflpn(slcun, trim_right(slcfil), "wro", "header", ok, errmes);
    if (!ok) return stop("E-Could not reopen SLC file", termination::user_err_id, errmes);
    bool endok = false;
    endseq(slcun, "header", endok, errmes);
    if (!endok) return stop("E-Could not go to end of SLC file", termination::prog_err_id, errmes);
    // 2-3. Sets and subsets; closure and shocks.
    write_set_file(k, errmes);
    write_top_solution_file(k, swkun, uma28, cpdoac, errmes);
    // 4. The Command file.
    kqcpfl_or_stop(kqbas1_variables::cmdfil.trimmed(), mslave::slavecmffile[kk].trimmed(), "XQWFSL", errmes);
    // 5-6. The auxiliary statement and table files, under the servant's names with the master's suffixes.
    const std::string axs = suffix_of(xq ? "axs" : "vqs", errmes), axt = suffix_of(xq ? "axt" : "vqt", errmes);
    copy_and_reopen(axsun, std::string(mslave::slavexsfile[kk].trimmed()) + axs, "old", "unformatted",
                    "E-Could not reopen AXS/VQS file", errmes);
    copy_and_reopen(axtun, std::string(mslave::slavextfile[kk].trimmed()) + axt, "old", "header",
                    "E-Could not reopen AXT/VQT file", errmes);
    // 7. The run facts and first-step results.
    write_job_file(k, cmffil, ksint, ksinta, sidone, silen, sitot, use48, rupiv, lhsnz1, mmnz, mmnz1, mmnz2, cpdoac,
                   dopostsimpass1, errmes);
    // 8-10. The work files that are open.
    if (sbtop)
      copy_and_reopen(sbtun, mslave::slavesbtfile[kk].trimmed(), "old", "unformatted", "E-Could not reopen SBT file",
                      errmes);
    // PWK has no flag to say whether it is open, unlike SBT, IWK, ENS and PNS. Its unit, like
    // those of AXS and AXT, must therefore be connected whenever a calculation is flagged.
    copy_and_reopen(pwkun, mslave::slavepwkfile[kk].trimmed(), "wro", "unformatted", "E-Could not reopen PWK file",
                    errmes);
    if (iwkop)
      copy_and_reopen(iwkun, mslave::slaveiwkfile[kk].trimmed(), "wro", "header", "E-Could not reopen IWK file", errmes);
    if (ensop)
      copy_and_reopen(ensun, mslave::slaveensfile[kk].trimmed(), "wro", "unformatted", "E-Could not reopen ENS file",
                      errmes);
    if (pnsop)
      copy_and_reopen(pnsun, mslave::slavepnsfile[kk].trimmed(), "wro", "unformatted", "E-Could not reopen PNS file",
                      errmes);
  }
  kqsefo(efo, errmes);
}

// Restores the closure lists, the shock values and uma28 into the vqinc1 and vqinc5 tables. numcvc
// and cvcncp are inputs to the reading, so the condensed variables must be in place before the
// call.
void xqresl(std::int32_t swkun, float& uma28, ErrorText& errmes) {
  Frame frame("XQRESL");
  using namespace vqinc1;
  kq_output::kq_to_out('t', 0, " [Reading closure and shock information.]");
  FixedText<5> eha;
  // The setting in force is saved so that the last statement can put it back after the reading,
  // which is done with it off.
  kqeha(eha, errmes);
  kqseha("off", errmes);
  const std::int32_t mmlist = std::max(vqinc5::mmlist, 1);
  rptrd(swkun, "OREX", true, "ha", numcvc, ro(cvcncp), excmp.view(), vqinc5::texlst, mmlist, "MMLIST",
        vqinc5::exlst.view(), errmes);
  rptrd(swkun, "ORND", true, "ha", numcvc, ro(cvcncp), endcmp.view(), vqinc5::tndlst, mmlist, "MMLIST",
        vqinc5::endlst.view(), errmes);
  rptrd(swkun, "SHCK", true, "ha", numcvc, ro(cvcncp), shcomp.view(), vqinc5::tshlst, mmlist, "MMLIST",
        vqinc5::shlst.view(), errmes);
  // tshock is worked out from the shcomp counts just read: counts 2, 0 and 3 give 5, and the SHOC
  // record must then hold exactly 5 values.
  inttot(numcvc, numcvc, ro(shcomp), vqinc5::tshock, errmes);
  kqrew(swkun, errmes);
  FixedText<4> tag, tfilpb;
  posfil(swkun, "SHOC", std::span<char>(tag.data(), 4), errmes);
  std::int32_t n1 = 0;
  r1r1bd(swkun, vqinc5::mmshk, "MMSHK",
         std::span<float>(vqinc5::shock.data(), static_cast<std::size_t>(vqinc5::shock.size())), 1, n1, "    ",
         std::span<char>(tfilpb.data(), 4), errmes);
  if (n1 != vqinc5::tshock) {
    errmes = "E-N1/TSHOCK problem";
    termination::error_stop("XQRESL", errmes.view(), termination::prog_err_id);
    return;
  }
  // No rewind is made before this search, which fits the writer's order: SHOC, then SHCI if
  // present, then UVAL.
  posfil(swkun, "UVAL", std::span<char>(tag.data(), 4), errmes);
  std::array<float, 1> u{};
  std::int32_t nu = 0;
  r1r1bd(swkun, 1, "UVAL", u, 1, nu, "    ", std::span<char>(tfilpb.data(), 4), errmes);
  uma28 = u[0];
  kqseha(eha.trimmed(), errmes);
}
