// Stand-ins of the statements to run, the READ and WRITE statement, the closing of data and new
// files and the warning summary, for runs of small models.
#include "model/main/pass_standins.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "har/new_file_close.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/value_reader.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc6.hpp"

namespace {

void note(std::string_view call) {
  if (!pass_standins::calls.empty()) pass_standins::calls += ' ';
  pass_standins::calls += call;
  pass_standins::calls += ';';
}

[[noreturn]] void stop(std::string_view caller, std::string_view text, ErrorText& errmes,
                       std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
  throw RunEnd{kind == termination::prog_err_id ? 4 : 1};
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The words of Command-file statement i, "=" a word of its own.
std::vector<std::string> statement_words(std::int32_t i) {
  std::vector<std::string> words;
  std::string w;
  const std::int32_t first = std::abs(kqcm::cmst(i)), last = kqcm::cmen(i);
  for (std::int32_t p = first; p <= last; ++p) {
    const char c = kqcm::cmch(p);
    if (c == ' ' || c == '=' || c == ';') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      if (c == '=') words.emplace_back("=");
      continue;
    }
    w += c;
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// Logical file f is open on the unit as lfnop (0 none); opens it in name slot k for reading or, at
// its first write of the run, as a new header array file.
std::array<bool, 64> made_new{};

void open_data_file(std::int32_t f, std::int32_t k, bool reading, std::int32_t& unit, std::int32_t& lfnop,
                    ErrorText& errmes) {
  using namespace jqxqcom1;
  if (lfnop == f) return;
  if (unit == 0) kqunit("new", unit, errmes);
  const std::string name = standin_file_name(f, k);
  const bool first_write = !reading && (f >= static_cast<std::int32_t>(made_new.size()) || !made_new[f]);
  if (first_write) {
    if (lfnop != 0) {
      clnwhf(unit, "keep", errmes);
      lfnop = 0;
    }
    bool openok = false;
    opflpn(unit, name, "NEW", "HEADER", openok, errmes);
    if (!openok) stop("XQDORWD", "E-New file not opened", errmes, termination::user_err_id);
    if (f < static_cast<std::int32_t>(made_new.size())) made_new[f] = true;
    lfnop = f;
    afs(f, k) = "w";
    return;
  }
  xqcofl(name, unit, lfnop, "h", reading ? "r" : "w", "h", f, k, mmnfl, afs.view(), 0, errmes);
  if (is_error(errmes)) stop("XQDORWD", errmes.view(), errmes, termination::user_err_id);
}

void close_data_files(std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr,
                      ErrorText& errmes) {
  if (lfnord != 0) {
    clseq(rdun, "keep", errmes);
    lfnord = 0;
  }
  if (lfnowr != 0) {
    clnwhf(wrun, "keep", errmes);
    lfnowr = 0;
  }
}

}  // namespace

namespace {
// The actual name the Command file or the FILE statement gives logical file f; empty when none.
std::string given_name(std::int32_t f) {
  using namespace jqxqcom1;
  const std::string lname = lower(fllnam(f).trimmed());
  for (std::int32_t i = 1; i <= kqcm::ncm; ++i) {
    const auto w = statement_words(i);
    if (w.size() >= 4 && lower(w[0]) == "file" && lower(w[1]) == lname && w[2] == "=") return w[3];
  }
  return std::string(flanam(f).trimmed());
}
}  // namespace

std::string standin_file_name(std::int32_t f, std::int32_t k) {
  using namespace jqxqcom1;
  if (!afn(f, k).blank()) return std::string(afn(f, k).trimmed());
  const std::string name = given_name(f);
  if (name.empty()) {
    ErrorText e;
    stop("XQDORWD", cat_text("E-No actual name for logical file ", fllnam(f).trimmed()), e, termination::user_err_id);
  }
  afn(f, k) = name;
  return name;
}

void standin_name_data_files() {
  using namespace jqxqcom1;
  if (!afn.allocated()) return;
  for (std::int32_t f = 1; f <= numfl; ++f)
    if (afn(f, 1).blank()) afn(f, 1) = given_name(f);
}

void xqrftd(bool doall, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool dowr, bool dods, bool, bool,
            bool, bool, bool, bool, bool, bool, bool, ErrorText&) {
  using namespace jqxqcom1;
  note("xqrftd");
  const bool sets_only = vqinc1::prelim || psimmod1::postsimpass2;
  for (std::int32_t i = 1; i <= numig; ++i) {
    const std::string_view tp = igtp(i).view();
    const bool set_kind = tp == "st" || tp == "ss" || tp == "mf";
    const bool postsim = igpostsim(i) == "y";
    bool run = doall || (sets_only ? set_kind && (postsim == psimmod1::postsimpass2)
                                   : (psimmod1::postsimpass3 ? postsim : !postsim));
    if (tp == "wr" && !dowr) run = false;
    if (tp == "ds" && !dods) run = false;
    doig(i) = run ? "y" : "n";
  }
}

void xqdorwd_standin(std::int32_t igno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (igno < 1 || igno > numig) stop("XQDORWD", "E-Unexpected IGNO", errmes);
  if (doig(igno) != "y") return;
  const std::string_view tp = igtp(igno).view();
  const std::int32_t n = igtbn(igno);
  if (tp == "ds") return;
  if (tp == "rd") {
    open_data_file(rdfln(n), xqrun1::rdfsno, true, xqrun1::rdun, xqrun1::lfnord, errmes);
    const std::int32_t csno = rdcsn(n);
    std::array<std::int32_t, 7> sets{}, elts{};
    for (std::int32_t k = 1; k <= csnind(csno); ++k) sets[k - 1] = csstn(csstnp(csno) + k - 1);
    FixedText<3> txoo;
    xqrdpcu(xqrun1::rdun, 'h', rdhd(n).view(), "cs", csno, sets, elts, psimmod1::postsimjob, xqchel::chstel.view(),
            vqinc1::echo1, txoo, errmes);
    return;
  }
  if (tp == "wr") {
    open_data_file(wrfln(n), xqrun1::wrfsno, false, xqrun1::wrun, xqrun1::lfnowr, errmes);
    xqwcuvv(wrvar(n) ? "vc" : "cs", wrcsn(n), "har", xqrun1::wrun, wrhd(n).view(), wrln(n).view(), false, true,
            errmes);
    return;
  }
  stop("XQDORWD", cat_text("E-Unexpected ACTP: ", tp), errmes);
}

void xqcdf(std::string_view phase, std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr,
           std::int32_t, std::int32_t, bool, bool, bool, bool, std::int32_t, std::int32_t, ErrorText& errmes) {
  note(cat_text("xqcdf ", phase));
  if (phase != "c" && phase != "e" && phase != "u") stop("XQCDF", "E-Unexpected PHASE", errmes);
  close_data_files(rdun, lfnord, wrun, lfnowr, errmes);
}

void xqcdfe(std::int32_t rdun, std::int32_t& lfnord, std::int32_t wrun, std::int32_t& lfnowr, std::int32_t,
            std::int32_t, bool, bool, ErrorText& errmes) {
  note("xqcdfe");
  ErrorText e;
  close_data_files(rdun, lfnord, wrun, lfnowr, e);
  (void)errmes;
}

void xqcmf(bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, std::string_view, std::string_view,
           std::string_view, std::string_view, bool, bool, std::int32_t, bool, bool, std::int32_t, std::int32_t,
           std::int32_t, std::span<const std::int32_t>, std::int32_t, bool, ErrorText&) {
  note("xqcmf");
}

namespace pass_standins {
void reset_for_tests() {
  calls.clear();
  made_new.fill(false);
  xqrun1::wrslc = false;
  xqrun1::udcun = xqrun1::avcun = 0;
  for (auto* t : {&xqrun1::suifil})
    t->clear();
}
}  // namespace pass_standins
