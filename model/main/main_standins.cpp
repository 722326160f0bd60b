// Stand-ins of later folders' services that the start of the main program calls.
#include "model/main/main_standins.hpp"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_output.hpp"
#include "cmf/kqcm.hpp"
#include "har/new_file_close.hpp"
#include "tables/jqxqcom1_statements.hpp"

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqrun.hpp"


namespace {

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

// The actual name the FILE statement or the Command file's "file <logical name> = <actual name> ;"
// gives logical file f; empty when none.
std::string given_name(std::int32_t f) {
  using namespace jqxqcom1;
  if (flstat(f) == "a") return std::string(flanam(f).trimmed());
  const std::string lname = lower(fllnam(f).trimmed());
  for (std::int32_t i = 1; i <= kqcm::ncm; ++i) {
    const auto w = statement_words(i);
    if (w.size() >= 4 && lower(w[0]) == "file" && lower(w[1]) == lname && w[2] == "=") return w[3];
  }
  return std::string(flanam(f).trimmed());
}

[[noreturn]] void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQOADF", errmes.view(), termination::user_err_id);
  throw RunEnd{1};
}

}  // namespace

void xqoadf(ErrorText& errmes) {
  using namespace jqxqcom1;
  ++setup_standins::results.xqoadf_calls;
  kquni2("new", xqrun1::rdun, "RDUN  ", errmes);
  kquni2("new", xqrun1::wrun, "WRUN  ", errmes);
  xqrun1::lfnord = xqrun1::lfnowr = 0;
  xqrun1::lffowr = " ";
  if (!afn.allocated() || xqrun1::usoebc) return;
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  for (std::int32_t f = 1; f <= numfl; ++f) {
    const bool is_new = fltyp(f) == "new";
    if (!flsm(f) || fltyp(f) == "wuv" || (is_new && mslave::isslave)) continue;
    if (afn(f, 1).blank()) afn(f, 1) = given_name(f);
    // Without a Command file the real routine asks for the name; the stand-in leaves it unnamed.
    if (afn(f, 1).blank() && !iscmdf) continue;
    if (afn(f, 1).blank()) {
      kq_output::kq_to_out('t', 0, "\\n %% No name has been given to data file with logical name '",
                           fllnam(f).trimmed(), "'.");
      kq_output::kq_to_out('t', 0, " (Put a statement of the form\\n  \"file ", fllnam(f).trimmed(),
                           " = <file_name> ;\"\\n in your Command file.)");
      stop("E-One data file not named", errmes);
    }
    afs(f, 1) = is_new ? "w" : "r";
    if (!is_new) continue;
    // A new file is made at once, empty, and closed: the writes of the passes add to it.
    std::int32_t unit = 0;
    kqunit("new", unit, errmes);
    bool openok = false;
    opflpn(unit, afn(f, 1).trimmed(), "NEW", flfm(f) == "h" ? "HEADER" : "formatted", openok, errmes);
    if (!openok) stop("E-File not opened", errmes);
    if (flfm(f) == "h")
      clnwhf(unit, "keep", errmes);
    else
      clseq(unit, "keep", errmes);
    kqunit("end", unit, errmes);
    afs(f, 1) = "d";
  }
}
void xqntds(ErrorText&) {}
void xqcaa(ErrorText&) { ++setup_standins::results.xqcaa_calls; }
bool xqrjsl_psp1(ErrorText&) { return setup_standins::results.psp1; }

void main_standins_reset_for_tests() {
  setup_standins::results = {};
  vqinc1::runtcs = vqinc1::runtss = vqinc1::runtsz = true;
  vqinc1::machf = 6;
  psimmod1::pgdopostsim = false;
  delnewti::delnewti = -1;
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
  run_file_records_reset_for_tests();
}
