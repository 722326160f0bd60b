// Allocation and release of coefficients around each statement, and their scratch files.
#include "runtime/services/statement_memory.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/value_reader.hpp"
#include "runtime/services/value_writer.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/object_sizes.hpp"

namespace {

void stop(std::string_view caller, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}

// The coefficient list of statement g: csrig(skip + 1 .. skip + ncsrig(g)).
struct StatementList {
  std::int32_t skip = 0, count = 0;
  std::int32_t operator()(std::int32_t k) const { return jqxqcom1::csrig(skip + k); }
  bool contains(std::int32_t c) const {
    for (std::int32_t k = 1; k <= count; ++k)
      if ((*this)(k) == c) return true;
    return false;
  }
};

// Where each statement's list starts: the sums of the list lengths before it, kept beside the lengths
// they were summed from. A start is taken from them while the lengths before that statement are the
// same (one comparison of those lengths, which costs a fraction of summing them), else they are summed
// afresh; so a pass over the statements is no longer quadratic in them.
class ListStarts {
 public:
  std::int32_t skip(std::int32_t g) {
    const auto& n = jqxqcom1::ncsrig;
    const std::int64_t before = g - 1;
    if (before <= 0) return 0;
    if (n.lbound(1) != 1 || before > n.size()) return summed(g);
    const std::int32_t* now = n.data();
    const auto bytes = static_cast<std::size_t>(before) * sizeof(std::int32_t);
    if (before > static_cast<std::int64_t>(counts_.size()) || std::memcmp(now, counts_.data(), bytes) != 0) {
      counts_.assign(now, now + n.size());
      starts_.assign(counts_.size() + 1, 0);
      for (std::size_t h = 0; h < counts_.size(); ++h) starts_[h + 1] = starts_[h] + std::max(counts_[h], 0);
    }
    return starts_[static_cast<std::size_t>(before)];
  }

 private:
  static std::int32_t summed(std::int32_t g) {
    std::int32_t skip = 0;
    for (std::int32_t h = 1; h < g; ++h) skip += std::max(jqxqcom1::ncsrig(h), 0);
    return skip;
  }
  std::vector<std::int32_t> counts_, starts_;
};
ListStarts list_starts;

StatementList list_of(std::int32_t g) {
  StatementList l;
  l.skip = list_starts.skip(g);
  l.count = std::max(jqxqcom1::ncsrig(g), 0);
  return l;
}

bool kind_is(std::int32_t g, std::string_view kind) { return jqxqcom1::igtp(g) == kind; }

// Whether statement g takes part in the current pass for the search of later uses.
bool runs_in_this_pass(std::int32_t g) {
  using namespace jqxqcom1;
  if (doig(g).view() == "y") return true;
  if (!kind_is(g, "st") && !kind_is(g, "ss")) return false;
  return (igpostsim(g).view() == "n" && vqinc1::prelim) || (igpostsim(g).view() == "y" && psimmod1::postsimpass2);
}

enum class LaterUse { none, needed, header_write_only };

// How the statements after thisigno use coefficient c.
LaterUse later_use(std::int32_t thisigno, std::int32_t c) {
  using namespace jqxqcom1;
  LaterUse use = LaterUse::none;
  // The lists follow one another: each statement's list starts where the one before ends.
  StatementList list = list_of(thisigno);
  for (std::int32_t g = thisigno + 1; g <= numig; ++g) {
    list.skip += list.count;
    list.count = std::max(ncsrig(g), 0);
    if (!runs_in_this_pass(g)) continue;
    const bool computes = kind_is(g, "fm") || kind_is(g, "rd") || kind_is(g, "st");
    const bool shows = kind_is(g, "ds") || kind_is(g, "wr");
    if (!computes && !(shows && xqdebg::debg[234] == 0)) continue;
    if (!list.contains(c)) continue;
    if (computes) return LaterUse::needed;
    const std::int32_t file = kind_is(g, "wr") ? wrfln(igtbn(g)) : 0;
    if (file >= 1 && flfm(file).view() == "h")
      use = LaterUse::header_write_only;
    else
      return LaterUse::needed;
  }
  return use;
}

// The coefficient's values to the Coefficient Values file before its release.
void write_to_cvl(std::int32_t c, ErrorText& errmes) {
  std::array<char, 16> digits{};
  std::snprintf(digits.data(), digits.size(), "%04d", c);
  FixedText<70> lname = cat_text(jqxqcom1::csnam(c).trimmed(), " ", jqxqcom1::cslb(c).view());
  xqwcuvv("cs", c, "har", xqslc1::slcun, std::string_view(digits.data()), lname.view(), false, false, errmes);
}

void range_test(std::int32_t c, ErrorText& errmes) {
  bool rtsiok = true, contsi = true;
  runtime_hooks::xqpcuv(c, 's', 1, 1, 1, false, false, 1.0F, 0.1F, 's', xqrcw2::udrtst(1), xqrcw2::inrtst(1), rtsiok,
                        contsi, errmes);
  if (!rtsiok || !contsi) stop("XQChMemAftIG", "E-Range test failed", errmes, termination::user_err_id);
}

// Minimum memory: every coefficient of the list leaves memory, each one still allocated saved
// before. Besides the left-hand side, a coefficient can hold values that are on no scratch file: one
// computed inside a LOOP or kept by the stop at a header-array write stays allocated unsaved, and
// later statements would read back a missing or stale file.
void release_all_to_scratch(const StatementList& list, ErrorText& errmes) {
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const std::int32_t c = list(k);
    if (c <= 0) continue;
    if (jqxqcom1::csisallocated(c)) {
      xqrwcsscr("w", c, errmes);
      if (is_error(errmes)) return;
    }
    runtime_hooks::xqda1c(c, errmes);
  }
  xqcsmem(errmes);
}

}  // namespace

void xqchmembefig(std::int32_t thisigno, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQChMemBefIG");
  const StatementList list = list_of(thisigno);
  bool allocated = false;
  if ((kind_is(thisigno, "rd") || kind_is(thisigno, "fm")) && list.count >= 1) {
    const std::int32_t c = list(1);
    if (c > 0 && !csisallocated(c)) {
      runtime_hooks::xqal1c(c, errmes);
      allocated = true;
    }
  }
  for (std::int32_t k = 2; k <= list.count; ++k) {
    const std::int32_t c = list(k);
    if (c <= 0 || csisallocated(c)) continue;
    runtime_hooks::xqal1c(c, errmes);
    allocated = true;
    if (xqbas1::datamanipminmem != 0) xqrwcsscr("r", c, errmes);
  }
  if (allocated) xqcsmem(errmes);
}

void xqchmemaftig(std::int32_t thisigno, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQChMemAftIG");
  const bool minmem = xqbas1::datamanipminmem != 0;
  if (xqbas1::datamaniplowmem == 0 && !minmem) return;
  igdone(thisigno) = true;
  const StatementList list = list_of(thisigno);
  // A READ's coefficient goes to its scratch file at once, so that later statements read back what
  // was read.
  if (kind_is(thisigno, "rd") && minmem) {
    const std::int32_t c = list.count >= 1 ? list(1) : 0;
    if (c > 0 && csisallocated(c)) {
      xqrwcsscr("w", c, errmes);
      runtime_hooks::xqda1c(c, errmes);
      xqcsmem(errmes);
    }
    return;
  }
  if (!kind_is(thisigno, "ds") && !kind_is(thisigno, "fm") && !kind_is(thisigno, "st") && !kind_is(thisigno, "wr"))
    return;
  // Loop depth at this statement.
  std::int32_t depth = 0, nloop = 0;
  for (std::int32_t g = 1; g <= thisigno; ++g) {
    if (!kind_is(g, "lp")) continue;
    const FixedText<1>& be = loopigarray(++nloop).beginendtype;
    if (be.view() == "b")
      ++depth;
    else if (be.view() == "e")
      --depth;
    else
      return stop("XQChMemAftIG", "E-Expect begin or end", errmes);
  }
  if (depth > 0) return;
  if (depth < 0) return stop("XQChMemAftIG", "E-Expect LoopDepth non-negative", errmes);
  const bool formula = kind_is(thisigno, "fm");
  bool released = false;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const std::int32_t c = list(k);
    if (c <= 0) {
      if (formula) break;
      continue;
    }
    bool repeated = false;
    for (std::int32_t j = 1; j < k; ++j) repeated = repeated || list(j) == c;
    if (repeated) continue;
    if (cssize(c) <= 1 || (csmpdm(c) > 0 && csmpcd(c) > 0)) continue;
    const LaterUse use = later_use(thisigno, c);
    if (use == LaterUse::needed) continue;
    if (use == LaterUse::header_write_only) return;
    if (csvrp(c) != 0) {
      range_test(c, errmes);
      if (is_error(errmes)) return;
    }
    if (xqrun1::wrcvl && !vqinc1::prelim) {
      write_to_cvl(c, errmes);
      if (is_error(errmes)) return;
    }
    runtime_hooks::xqda1c(c, errmes);
    released = true;
  }
  if (minmem)
    release_all_to_scratch(list, errmes);
  else if (released)
    xqcsmem(errmes);
}

void xqrwcsscr(std::string_view action, std::int32_t thiscsno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRWCSSCR");
  const bool write = text_equal(action, "w");
  if (!write && !text_equal(action, "r")) return stop("XQRWCSSCR", cat_text("E-Unexpected ACTION: ", action), errmes);
  std::int32_t unit = 0;
  kquni2("new", unit, std::string_view("scrun"), errmes);
  if (is_error(errmes)) return;
  const FixedText<12>& name = jqxqcom1::csnam(thiscsno);
  std::string shortname(name.trimmed());
  std::int64_t nonblank = std::count_if(shortname.begin(), shortname.end(), [](char ch) { return ch != ' '; });
  if (nonblank < 2) shortname = std::string(1, name(1));
  // The name comes from the auxiliary file: one with a '/' would put the file outside the scratch
  // folder, over a file of the user's.
  if (shortname.find('/') != std::string::npos)
    return stop("XQRWCSSCR", cat_text("E-Coefficient name is no file name: ", shortname), errmes,
                termination::user_err_id);
  shortname += ".har";
  FixedText<512> fullname;
  kqflpn(xqbas1::progscratchdir.view(), shortname, std::span<char>(fullname.data(), fullname.size()), errmes);
  if (is_error(errmes)) return;
  bool ok = false;
  opflpn(unit, fullname.view(), write ? "new" : "old", "header", ok, errmes);
  if (!ok) return stop("XQRWCSSCR", "E-Did not open scratch file", errmes, termination::user_err_id);
  std::array<char, 12> digits{};
  digits.fill(' ');
  std::int32_t ldigits = 0;
  kqpitc(thiscsno, digits, ldigits, errmes);
  const std::string_view header(digits.data(), static_cast<std::size_t>(std::clamp(ldigits, 0, 12)));
  if (write) {
    std::array<float, 1> r{};
    std::array<double, 1> d{};
    std::array<std::int32_t, 1> i{};
    const std::array<std::int32_t, 15> none{};
    xqwcvva("cs", thiscsno, false, "har", unit, header, name.view(), false, "", "", false, 1, r, 1, false, 1, d, 1,
            false, 1, i, 1, false, none, none, false, jqxqcom1::numss, errmes);
  } else {
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{};
    vqinc5::getfullargsetno("cs", thiscsno, nind, sets, errmes);
    const std::array<std::int32_t, 7> none{};
    FixedText<3> txoo;
    const bool postsim = psimmod1::postsimpass1 || psimmod1::postsimpass2 || psimmod1::postsimpass3;
    xqrdpcu(unit, 'h', header, "cs", thiscsno, std::span<const std::int32_t>(sets.data(), 7), none, postsim,
            xqchel::chstel.view(), true, txoo, errmes);
  }
  if (is_error(errmes)) return;
  clseq(unit, "keep", errmes);
  kquni2("end", unit, std::string_view("scrun"), errmes);
}

void statement_memory_reset_for_tests() {
  xqbas1::datamaniplowmem = 0;
  xqbas1::datamanipminmem = 0;
  xqbas1::progscratchdir.clear();
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsim = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
  vqinc1::prelim = vqinc1::isextp = false;
  xqrcw2::udrtst.clear();
  xqrcw2::inrtst.clear();
}
