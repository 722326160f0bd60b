// The servant's side of the protocol: reading the Slave Job Info file, writing the Slave Output file,
// the stop test and the master-stop file.
#include "solver/servants/servant_side.hpp"

#include <array>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_signal_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_queries.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "solver/servants/mslave.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {
using kq_callinfo::Frame;

void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, text, type);
}

// A one-integer 0/1 header as a flag; any other value stops with TEXT.
bool flag_header(std::int32_t unit, std::string_view header, std::string_view text, ErrorText& errmes) {
  std::array<std::int32_t, 1> v{};
  FixedText<80> lname;
  getimc(unit, header, v, 1, 1, 1, 1, text_out(lname), errmes);
  if (v[0] != 0 && v[0] != 1) stop("XQRJSL", text, termination::prog_err_id, errmes);
  return v[0] == 1;
}

// The sizes and element addresses of the master's sets, before any of them sizes or indexes a table:
// a set whose names are kept (its address 1 or more; 0 for a set without names, never for one whose
// elements the model lists) has them all within the nstel names from its address, and only a
// post-simulation set may still be of unknown size (-1).
bool sets_fit(std::int32_t unit, std::int32_t nstel, ErrorText& errmes) {
  using namespace jqxqcom1;
  const file_counts::FileSource from{"XQRSSL", "Servant Set file", unit};
  for (std::int32_t s = 1; s <= numst; ++s) {
    const std::int64_t first = stelst(s) == "k" && ssz(s) > 0 ? 1 : 0;
    const auto at = file_counts::FilePos("ELAD", stadd(s)).within(from, first, nstel, errmes);
    if (!at) return false;
    const std::int64_t least = stpostsim(s) == "y" ? -1 : 0;
    const std::int64_t most = *at > 0 ? std::int64_t{nstel} - *at + 1 : file_counts::int_most;
    if (!file_counts::FileCount("SSZ", ssz(s)).within(from, least, most, errmes)) return false;
  }
  return true;
}
}  // namespace

void xqrjsl(std::string_view action, std::int32_t totrow, std::int32_t& ksinttodo, std::int32_t& ksintatouse,
            double& sidone, double& silen, double& sitot, std::int32_t& lhsnz1, bool& use48,
            std::int32_t& mmnzmaster, std::int32_t& mmnz1master, std::int32_t& mmnz2master, bool& mastercpdoac,
            bool& masterdopostsimpass1, ErrorText& errmes) {
  Frame frame("XQRJSL");
  // 1. Echo settings off for the reads.
  FixedText<5> eha;
  kqeha(eha, errmes);
  kqseha("off", errmes);
  bool efo = false;
  kqefo(efo, errmes);
  kqsefo(false, errmes);
  struct Restore {
    FixedText<5>& eha;
    bool efo;
    ~Restore() {
      ErrorText e;
      kqseha(eha.trimmed(), e);
      kqsefo(efo, e);
    }
  } restore{eha, efo};
  // 2. The action.
  if (action != "cmffile" && action != "ksint" && action != "rest" && action != "psp1")
    return stop("XQRJSL", "E-Unexpected ACTION: " + std::string(action), termination::prog_err_id, errmes);
  // 3. The job file.
  std::int32_t unit = 0;
  kquni2("new", unit, "SLJOBU", errmes);
  bool ok = false;
  opflpn(unit, mslave::thisslavejobinfofile.trimmed(), "old", "header", ok, errmes);
  if (!ok) return stop("XQRJSL", "E-Unable to open Slave Job file", termination::user_err_id, errmes);
  FixedText<80> lname;
  if (action == "psp1")
    masterdopostsimpass1 = flag_header(unit, "PSP1", "E-Unexpected integer value for MasterDoPostsimPass1", errmes);
  if (action == "cmffile") {
    std::array<FixedText<512>, 1> name;
    std::int32_t ns = 0, chl = 0;
    getcvn(unit, "MCMF", std::span<FixedText<512>>(name), 1, 1, ns, chl, text_out(lname), errmes);
    mslave::mastercmffile = name[0];
  }
  if (action == "ksint" || action == "rest") {
    std::array<std::int32_t, 2> ks{};
    getimc(unit, "KSNT", ks, 2, 1, 2, 1, text_out(lname), errmes);
    ksinttodo = ks[0];
    ksintatouse = ks[1];
    std::array<std::int64_t, 15> dims{}, st{};  // 15 dimensions, the unused ones 1
    dims.fill(1);
    st.fill(1);
    dims[0] = 3;
    std::array<double, 3> si{};
    getv3dvc(unit, "SIDN", dims, 3, si, 1, st, dims, false, text_out(lname), errmes);
    sidone = si[0];
    silen = si[1];
    sitot = si[2];
  }
  if (action == "rest") {
    mastercpdoac = flag_header(unit, "CPDA", "E-Unexpected integer value for MasterCPDOAC", errmes);
    std::array<std::int32_t, 3> v{};
    getimc(unit, "LNZ1", std::span<std::int32_t>(v.data(), 1), 1, 1, 1, 1, text_out(lname), errmes);
    lhsnz1 = v[0];
    getimc(unit, "NZBG", v, 3, 1, 3, 1, text_out(lname), errmes);
    mmnzmaster = v[0];
    mmnz1master = v[1];
    mmnz2master = v[2];
    use48 = flag_header(unit, "US48", "E-Unexpected value for USE48", errmes);
    using namespace vqinc5;
    getrmc(unit, "MSTS", std::span<float>(cumcol.data(), static_cast<std::size_t>(cumcol.size())), mmnrow, mmsbt + 1,
           totrow, nsubto + 1, text_out(lname), errmes);
    xqpiv2lh2::piv2lh2valid = flag_header(unit, "P2L2", "E-Unexpected value for PIV2LH2Valid", errmes);
  }
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

void xqrssl(ErrorText& errmes) {
  Frame frame("XQRSSL");
  using namespace jqxqcom1;
  std::int32_t unit = 0;
  kquni2("new", unit, "SLSETU", errmes);
  bool ok = false;
  opflpn(unit, mslave::thisslavesetinfofile.trimmed(), "old", "header", ok, errmes);
  if (!ok) return stop("XQRSSL", "E-Unable to open Slave Set file", termination::user_err_id, errmes);
  FixedText<80> lname;
  std::int32_t nr = 0, nc = 0;
  // 2. Set sizes and the places of their first elements.
  getivn(unit, "SSZ ", std::span<std::int32_t>(ssz.data(), static_cast<std::size_t>(ssz.size())), mmnst, 1, nr, nc,
         text_out(lname), errmes);
  getivn(unit, "ELAD", std::span<std::int32_t>(stadd.data(), static_cast<std::size_t>(stadd.size())), mmnst, 1, nr, nc,
         text_out(lname), errmes);
  // 3. Element names, with room made for all of them.
  std::int32_t nstel = 0;
  hahmd1(unit, "STEL", nstel, errmes);
  // The count sizes the element tables: no more names than the file has bytes.
  if (nstel > 0 && !file_counts::fits_file("XQRSSL", "Servant Set file", unit, "STEL", nstel, 1, errmes)) return;
  if (!sets_fit(unit, nstel, errmes)) return;
  vqinc1::tpstel = nstel;
  xqincp(nstel, vqinc3::mmel, "MMEL", errmes);
  std::int32_t ns = 0, chl = 0;
  getcvn(unit, "STEL", TextArraySpan(vqinc3::stel), vqinc3::mmel, 1, ns, chl, text_out(lname), errmes);
  // 4. Subset maps: read in 4 bytes and widened into the 8-byte tables.
  bool found = false;
  std::int32_t n = 0;
  rhmdv2(unit, "ha", "SSMP", true, found, n, errmes);
  // The map's length sizes its table: no more entries than the file holds 4-byte values.
  if (!file_counts::fits_file("XQRSSL", "Servant Set file", unit, "SSMP", n, 4, errmes)) return;
  vqinc6::allssm(vqinc6::ssmp.allocated() ? "d" : "p", std::max(n, 1), errmes);
  std::vector<std::int32_t> map(static_cast<std::size_t>(std::max(n, 1))), io(static_cast<std::size_t>(mmnss + 1)),
      starts(static_cast<std::size_t>(mmnss + 1));
  getivn(unit, "SSMP", map, std::max(n, 1), 1, nr, nc, text_out(lname), errmes);
  for (std::int32_t i = 1; i <= n; ++i) vqinc6::ssmp(i) = map[static_cast<std::size_t>(i - 1)];
  vqinc6::nssmp = n;
  getivn(unit, "SSIO", io, mmnss + 1, 1, nr, nc, text_out(lname), errmes);
  for (std::int32_t i = 1; i <= numss; ++i) ssios(i) = io[static_cast<std::size_t>(i - 1)];
  getivn(unit, "SSMS", starts, mmnss + 1, 1, nr, nc, text_out(lname), errmes);
  for (std::int32_t i = 1; i <= numss + 1; ++i) ssmpst(i) = starts[static_cast<std::size_t>(i - 1)];
  // 5. The layout letters and long names of the READ statements.
  if (numrd > 0) {
    getcvn(unit, "RDTX", TextArraySpan(rdtxor), mmnrd, 1, ns, chl, text_out(lname), errmes);
    getcvn(unit, "RDLN", TextArraySpan(rdlnm), mmnrd, 1, ns, chl, text_out(lname), errmes);
  }
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

void xqwslo(std::int32_t, ErrorText& errmes) {
  Frame frame("XQWSLO");
  std::int32_t unit = 0;
  kquni2("new", unit, "SLOUTU", errmes);
  bool ok = false;
  opflpn(unit, mslave::thisslaveoutputfile.trimmed(), "new", "header", ok, errmes);
  if (!ok) return stop("XQWSLO", "E-Unable to open Slave Output file", termination::user_err_id, errmes);
  using namespace vqinc5;
  const std::int32_t k = mslave::thisslavekmstsl;
  const std::size_t block = static_cast<std::size_t>(mbncol) * static_cast<std::size_t>(mmsbt + 1);
  putrm(unit, "MSTS", std::span<const float>(&mstsol(1, 1, k), block), mbncol, mmsbt + 1, tbcol, nsubto + 1,
        "MSTSOL results from servant", errmes);
  const std::array<float, 3> mxrr{xqbas1::maxresidrat1wholesim, xqbas1::maxresidrat2wholesim,
                                  xqbas1::maxresidrat3wholesim};
  putrm(unit, "MXRR", mxrr, 3, 1, 3, 1, "MaxResidRatxWholeSim results (x=1,2,3) from servant", errmes);
  // The token of this start, so that the master never takes an older servant's output for this one's.
  const std::array<FixedText<32>, 1> token{mslave::thisslavetoken};
  putcv(unit, "TOKN", TextArrayView(token[0].data(), 32, 1), 1, 1, 1, 32, "Token of this servant start", errmes);
  clnwhf(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

void xqslst(bool& slavemuststop, ErrorText& errmes) {
  Frame frame("XQSLST");
  slavemuststop = false;
  if (!mslave::isslave) return stop("XQSLST", "E-Non-servant should not call this routine", termination::prog_err_id, errmes);
  std::string line;
  const std::string_view name = mslave::thisslave_slavestopfile.trimmed();
  if (!mslave_methods::read_servant_file(name, mslave::thisslavetoken.trimmed(), line)) return;
  slavemuststop = true;
  ErrorText e;
  kqd1fl(name, false, e);
  kq_output::kq_to_out('t', 0, " [Servant running KMSTSL=", std::to_string(mslave::thisslavekmstsl),
                       " has been told to stop by the master program.]");
}

void xqcmsf(std::string_view stopreason, ErrorText& errmes) {
  Frame frame("XQCMSF");
  // A failed write below stops the run, and the stop of a servant run comes back here: do not try again.
  static bool writing = false;
  if (writing) return;
  std::string line;
  if (trim_right(stopreason) == "fatal")
    line = std::string(errmes.trimmed());
  else if (trim_right(stopreason) == "outrange")
    line = "outrange";
  else
    return stop("XQCMSF", "E-Unexpected StopReason: " + std::string(stopreason), termination::prog_err_id, errmes);
  // The line and this start's token; the file appears only complete. A file that cannot be made is
  // not reported (this also runs on the error path).
  writing = true;
  struct Done {
    ~Done() { writing = false; }
  } done;
  const auto r = kq_signal_files::write_complete(mslave::thisslave_masterstopfile.trimmed(),
                                                  kq_signal_files::with_token(line, mslave::thisslavetoken.trimmed()), false);
  if (r == kq_signal_files::WriteResult::write_failed)
    termination::error_stop("XQCMSF", errmes.view(), termination::user_err_id);
}
