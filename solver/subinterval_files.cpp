// The ENS and PNS work-file blocks, the PNS preparation (xqceps), the reader of the XAC-retained list
// of the CND work file and the debug print of the step solutions (xqesl).
#include "solver/subinterval_files.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/machine_facts.hpp"
#include "cmf/complist_records.hpp"
#include "har/records_4b.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace {

[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{4};
}

// On reading, a negative ios is taken as end of file and another value as a read error, which
// decides both the text and the error type. The run ends with code 1, against 4 in stop.
void io_stop(std::string_view routine, int ios, std::int32_t unit, bool reading, ErrorText& errmes) {
  errmes = reading ? (ios < 0 ? "E-End of file on a work file" : "E-Read error on a work file")
                   : "E-Write error on a work file";
  termination::error_stop(routine, errmes.view(),
                          reading ? (ios < 0 ? termination::end_in_read_err_id : termination::read_err_id)
                                  : termination::write_err_id,
                          ios, unit);
  throw RunEnd{1};
}

std::span<const float> head(FArrayView<const float, 1> v, std::int32_t n) {
  return std::span<const float>(v.data(), static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

namespace subinterval_files {

// The record is four blanks and then each value in the host's byte order, four bytes apiece, so
// {2, 0} makes 12 bytes. read_header relies on this layout.
void write_header(std::int32_t unit, std::string_view routine, std::initializer_list<std::int32_t> values,
                  ErrorText& errmes) {
  std::vector<std::byte> rec(4 + 4 * values.size());
  std::memset(rec.data(), ' ', 4);
  std::size_t at = 4;
  for (std::int32_t v : values) {
    std::memcpy(rec.data() + at, &v, 4);
    at += 4;
  }
  std::string msg;
  const int ios = fio::write_record(unit, rec, &msg);
  if (ios != 0) io_stop(routine, ios, unit, false, errmes);
}

std::vector<std::int32_t> read_header(std::int32_t unit, std::string_view routine, std::size_t count,
                                      ErrorText& errmes) {
  std::vector<std::byte> rec;
  std::string msg;
  int ios = fio::read_record(unit, rec, &msg);
  // A record too short for the tag and count values is treated as a failed read. A longer one
  // passes, so a caller can ask for the leading values alone, as xqceps does on ENS.
  if (ios == 0 && rec.size() < 4 + 4 * count) ios = fio::iostat_eor;
  if (ios != 0) io_stop(routine, ios, unit, true, errmes);
  std::memcpy(kqbas1_variables::tfilpb.data(), rec.data(), 4);
  std::vector<std::int32_t> out(count);
  for (std::size_t i = 0; i < count; ++i) std::memcpy(&out[i], rec.data() + 4 + 4 * i, 4);
  return out;
}

void write_vector(std::int32_t unit, std::int32_t mbncol, std::int32_t tbcol, FArrayView<const float, 1> vec,
                  ErrorText& errmes) {
  wr1r1b(unit, mbncol, head(vec, mbncol), 1, tbcol, machine_facts::kqbnf1("mmrlr"), "    ", errmes);
}

// Returns the number of values read and leaves it to the caller to compare it with the number
// expected. vec needs room for mbncol values, not just for those in use.
std::int32_t read_vector(std::int32_t unit, std::int32_t mbncol, FArrayView<float, 1> vec, ErrorText& errmes) {
  std::int32_t n = 0;
  r1r1bd(unit, mbncol, "MBNCOL", std::span<float>(vec.data(), static_cast<std::size_t>(mbncol)), 1, n, "    ",
         std::span<char>(kqbas1_variables::tfilpb.data(), 4), errmes);
  return n;
}

// Opens the CND work file on a new unit, reads the "SLXR" block into arrays the result owns, then
// closes the file with "keep" and gives up the unit, so calls do not depend on each other. A total
// other than tsxlst stops the run with the caller's message.
RetainedList read_retained(std::string_view routine, std::string_view total_message, ErrorText& errmes) {
  if (!xqmemwf::iscndwkfil) stop(routine, "E-Expect ISCNDWKFIL to be true", errmes);
  if (!xqmemwf::slxoncndwk) stop(routine, "E-Expect SLXONCNDWK to be true", errmes);
  std::int32_t unit = 0;
  kquni2("new", unit, "CNDWKU", errmes);
  bool ok = false;
  opflpn(unit, xqmemwf::cndwkfil.trimmed(), "old", "unformatted", ok, errmes);
  if (!ok) stop(routine, "E-Unable to open CND Work file", errmes, termination::user_err_id);
  RetainedList l;
  const std::int32_t nv = std::max(vqinc1::numbvc, 1);
  // At least one element is allocated, so the views have storage even with no variables or no
  // retained entries.
  l.counts.allocate(nv);
  l.entries.allocate(std::max(vqinc5::tsxlst, 1));
  const FArrayView<const std::int32_t, 1> ncp(vqinc1::bvcncp.data(), {FBounds{1, nv}});
  rptrd(unit, "SLXR", true, "4b", vqinc1::numbvc, ncp, l.counts.view(), l.total,
        static_cast<std::int32_t>(l.entries.size()), "DSLXLST", l.entries.view(), errmes);
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
  if (l.total != vqinc5::tsxlst) stop(routine, total_message, errmes);
  return l;
}

}  // namespace subinterval_files

// PNS is prepared in one of three ways: zero blocks in subinterval 1 when accok is false, no
// change in a later one when autacc is set without accok, and otherwise a copy of ENS block by
// block. The subtotals come first and the total last under number 0, so nsubto = 2 gives 1, 2, 0.
// pndsol is the buffer and loses its contents in the first and last case.
void xqceps(std::int32_t mbncol, FArrayView<float, 1> pndsol, std::int32_t ensun, std::int32_t pnsun, bool ensop,
            bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool autacc, bool accok, std::int32_t ksint,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCEPS");
  using namespace subinterval_files;
  if (!ensop || !pnsop) stop("XQCEPS", "E - ENSUN,PNSUN not open", errmes);
  // vec looks at the same storage as pndsol, so what read_vector puts there is what write_vector
  // sends out.
  const FArrayView<const float, 1> vec(pndsol.data(), pndsol.layout());
  if (ksint == 1 && !accok) {
    for (std::int32_t i = 1; i <= tbcol; ++i) pndsol(i) = 0.0F;
    kqrew(pnsun, errmes);
    for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
      write_header(pnsun, "XQCEPS", {k <= nsubto ? k : 0, 0}, errmes);
      write_vector(pnsun, mbncol, tbcol, vec, errmes);
    }
    return;
  }
  // Returning before the rewinds leaves the blocks on PNS as they are.
  if (ksint > 1 && autacc && !accok) return;
  kqrew(ensun, errmes);
  kqrew(pnsun, errmes);
  // In subinterval 3 the second header value is 3 with autacc and 2 without it; the zero blocks
  // above carry 0.
  const std::int32_t from = autacc ? ksint : ksint - 1;
  for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
    const std::int32_t want = k <= nsubto ? k : 0;
    // Reading is purely sequential, so a file out of step would give one subtotal the values of
    // another; the number is tested before the vector is used.
    if (read_header(ensun, "XQCEPS", 1, errmes)[0] != want)
      stop("XQCEPS", "E-Unexepcted SubtNoRead (ENSUN)", errmes);
    if (read_vector(ensun, mbncol, pndsol, errmes) != tbcol)
      stop("XQCEPS", "E-Expect TBCOL values on ENSUN", errmes);
    write_header(pnsun, "XQCEPS", {want, from}, errmes);
    write_vector(pnsun, mbncol, tbcol, vec, errmes);
  }
}

namespace {

void esl_write(std::int32_t unit, std::string_view format, std::initializer_list<fio::OutItem> items,
               ErrorText& errmes) {
  std::vector<std::string> recs;
  fio::write_formatted(format, std::span<const fio::OutItem>(items.begin(), items.size()), recs);
  for (const std::string& r : recs)
    if (const int ios = fio::write_line(unit, r); ios != 0) io_stop("XQESL", ios, unit, false, errmes);
}

// The values of a variable's components, five a line.
void esl_values(std::int32_t unit, const std::vector<float>& v, ErrorText& errmes) {
  // Twelve values give lines of 5, 5 and 2; an empty vector writes nothing.
  for (std::size_t i = 0; i < v.size(); i += 5) {
    std::vector<fio::OutItem> items;
    for (std::size_t j = i; j < std::min(v.size(), i + 5); ++j) items.emplace_back(v[j]);
    std::vector<std::string> recs;
    fio::write_formatted("( 5(1X, 1PG15.6E2))", items, recs);
    for (const std::string& r : recs)
      if (const int ios = fio::write_line(unit, r); ios != 0) io_stop("XQESL", ios, unit, false, errmes);
  }
}

}  // namespace

// Prints the retained components of fulsol at each call and, when ksubto is 1, those of mstsol for
// calculation kmstsl as well. The retained list is read anew from the CND work file each time, so
// that file must be complete before the first call.
void xqesl(std::int32_t slnun, std::int32_t kstep, std::int32_t nstep, std::int32_t ksubto, std::int32_t kmstsl,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQESL");
  using namespace vqinc1;
  const subinterval_files::RetainedList slx =
      subinterval_files::read_retained("XQESL", "E-FoundTSXLSTValue problem [1]", errmes);
  // ksubto 1 stands for the total and prints no subtotal number; ksubto 3 prints SUBTOTAL = 2.
  const auto kstep_line = [&] {
    if (ksubto == 1)
      esl_write(slnun, "(/,'  ------> KSTEP = ',I3,' NSTEP = ',I3)", {kstep, nstep}, errmes);
    else
      esl_write(slnun, "(/,'  ------> KSTEP = ',I3,' NSTEP = ',I3,' SUBTOTAL = ',I3)", {kstep, nstep, ksubto - 1},
                errmes);
  };
  // For each variable with retained components: its columns' values from value(col) (all of them on
  // lines of five, else one line per retained component with its number).
  const auto listing = [&](const auto& value, bool per_set) {
    // col0 counts the columns before variable b and used the list entries consumed. With 4 and 5
    // components, counts 4 and 2 and entries {1, 3}, the first variable prints columns 1 to 4 and
    // the second columns 4+1=5 and 4+3=7.
    std::int32_t col0 = 0, used = 0;
    for (std::int32_t b = 1; b <= numbvc; ++b) {
      const std::int32_t ncp = bvcncp(b), r = slx.counts(b);
      if (r >= 1) {
        esl_write(slnun, "('   --> variable ''',A,'''')", {bvcnam(b).trimmed()}, errmes);
        if (r == ncp) {
          for (std::int32_t k = 1; k <= (per_set ? vqinc5::nsubto + 1 : 1); ++k) {
            std::vector<float> v;
            for (std::int32_t u = 1; u <= ncp; ++u) v.push_back(value(col0 + u, k));
            esl_values(slnun, v, errmes);
          }
        } else {
          for (std::int32_t j = 1; j <= r; ++j) {
            const std::int32_t u = slx.entries(used + j);
            std::vector<fio::OutItem> items{u};
            for (std::int32_t k = 1; k <= (per_set ? vqinc5::nsubto + 1 : 1); ++k) items.emplace_back(value(col0 + u, k));
            std::vector<std::string> recs;
            fio::write_formatted(per_set ? "( 1X, I10, 2X, 10(1X, 1PG15.6E2))" : "( 1X, I10, 2X, 1PG15.6E2)", items,
                                 recs);
            for (const std::string& rec : recs)
              if (const int ios = fio::write_line(slnun, rec); ios != 0) io_stop("XQESL", ios, slnun, false, errmes);
          }
          // A wholly retained variable takes no entries from the list, so used moves on just here,
          // while col0 grows for each variable, printed or not.
          used += r;
        }
      }
      col0 += ncp;
    }
    return col0;
  };
  // listing returns the sum of all component counts, which must be one less than mbncol: 100
  // columns go with mbncol = 101. Both numbers are shown before the stop, to tell how far they are
  // apart.
  const auto check = [&](std::int32_t n1, std::string_view message) {
    if (n1 + 1 == vqinc5::mbncol) return;
    kq_output::kq_to_out('t', 0, "N1=", std::to_string(n1), ", MBNCOL=", std::to_string(vqinc5::mbncol));
    stop("XQESL", message, errmes);
  };
  kstep_line();
  esl_write(slnun, "(/, 1X, 10A)", {" FULSOL"}, errmes);
  check(listing([](std::int32_t col, std::int32_t) { return vqinc5::fulsol(col); }, false),
        "E-Expect N1=MBNCOL-1 [1]");
  // The mstsol listing runs through all nsubto + 1 groups by itself, so printing it for the
  // subtotals too would repeat it.
  if (ksubto != 1) return;
  esl_write(slnun, "(/, 1X, 10A)", {" MSTSOL"}, errmes);
  kstep_line();
  check(listing([&](std::int32_t col, std::int32_t k) { return vqinc5::mstsol(col, k, kmstsl); }, true),
        "E-Expect N1=MBNCOL-1 [2]");
}
