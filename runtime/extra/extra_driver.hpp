// The extra statements of the Command file on the run-file side: counting them (xqcexs), checking
// and recording them on the EXS file (xqpeac with xqpebg, xqpefl, xqpest, xqpess, xqpetr, xqpend)
// and carrying out one recorded action (xqdeac).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "runtime/extra/reader.hpp"

// The number of subsets before the extra statement being checked (read by the READ/WRITE/DISPLAY
// driver).
namespace nssbfi {
inline std::int32_t nssbefig = 0;
}  // namespace nssbfi

// The seven counts of xqcexs; all 0 without a Command file. NEXSS includes the subset statements
// that "xset" statements may add; NEXIG is the sum of the other six.
void xqcexs(bool iscmdf, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen,
            std::int32_t ncm, std::int32_t& nexfl, std::int32_t& nexst, std::int32_t& nexss, std::int32_t& nexwr,
            std::int32_t& nexds, std::int32_t& nexig, std::int32_t& nextr, ErrorText& errmes);

// Checks every extra statement of the Command file through the model-language parsers, enters it
// into the model tables and records its actions on the EXS file (opened here on exsun, left open;
// rewound after the final "dn" record when exsuse).
void xqpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t mmcm, CmStarts cmst,
            CmEnds cmen, std::int32_t ncm, std::int32_t mmcmch, CmChars cmch, bool extras, std::int32_t el2un,
            ErrorText& errmes);
// Opens the EXS file (unformatted, new) and the parser's information file (formatted, new).
void xqpebg(std::int32_t& exsun, bool& exsop, std::int32_t& infun, bool& infop, ErrorText& errmes);
// One "xfile", "xset", "xsubset" or "xtransfer" statement; IG is numig on entry.
void xqpefl(const StatementContext& sc, ErrorText& errmes);
void xqpest(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes);
void xqpess(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes);
void xqpetr(std::int32_t exsun, bool& exsuse, const StatementContext& sc, ErrorText& errmes);
// Closes the information file, stops when a statement failed, else writes "dn" and rewinds.
void xqpend(std::int32_t exsun, bool exsuse, std::int32_t& ginfun, bool& ginfop, ErrorText& errmes);

// One EXS record: four blanks, the action code and the statement number.
void write_exs_record(std::int32_t exsun, std::string_view actp, std::int32_t igno, std::string_view rname,
                      ErrorText& errmes);
// The next EXS record; false at the end of the file.
bool read_exs_record(std::int32_t exsun, FixedText<2>& actp, std::int32_t& igno, ErrorText& errmes);

// Carries out one recorded action. lsactp and lsacno say what was done.
struct DeacArgs {
  std::string_view caller = "xq";
  std::int32_t exsun = 0;
  std::string_view actp;
  std::int32_t igno = 0;
  bool lowmem = false;
  bool sertab = false;
  bool doud = false;
};
void xqdeac(const DeacArgs& a, FixedText<2>& lsactp, std::int32_t& lsacno, ErrorText& errmes);

// The parsers that xqpeac calls. Tests may replace them with scripted ones; the defaults are the
// model-language parsers of this folder.
namespace extra_parsers {
using jqsfl_fn = void (*)(bool& eof, std::int32_t& flnum, FixedText<80>& fllab, const StatementContext& sc,
                          ErrorText& errmes);
// The set parser: the new set's fields (the set itself is numst afterwards).
struct SetResult {
  FixedText<1> szst;
  std::int32_t elfn = 0;
  FixedText<4> elhd;
  std::int32_t szcn = 0, iscn = 0, iecn = 0, isin = 0, iein = 0;
  FixedText<6> istm;
  FixedText<4> enhd;
  std::int32_t enfn = 0;
  char stp = ' ';
};
using jqsst_fn = void (*)(bool& eof, SetResult& r, const StatementContext& sc, ErrorText& errmes);
using jqsss_fn = void (*)(bool& eof, std::int32_t& tbn, char& stp, std::int32_t& enfn, FixedText<4>& enhd,
                          const StatementContext& sc, ErrorText& errmes);
using jqstr_fn = void (*)(bool& eof, std::int32_t& flnum, const StatementContext& sc, ErrorText& errmes);
using jqsps_fn = void (*)(bool& eof, const StatementContext& sc, ErrorText& errmes);
using jqaddss_fn = void (*)(std::int32_t thisssno, bool ignorepostsimss, std::int32_t& numnewss, ErrorText& errmes);
using xqpe3t_fn = void (*)(std::string_view caller, std::string_view igtype, std::int32_t exsun, bool& exsuse,
                           const StatementContext& sc, ErrorText& errmes);
struct Parsers {
  jqsfl_fn jqsfl;
  jqsst_fn jqsst;
  jqsss_fn jqsss;
  jqstr_fn jqstr;
  jqsps_fn jqsps;
  jqaddss_fn jqaddss;
  xqpe3t_fn xqpe3t;
};
Parsers defaults();
inline Parsers use = defaults();
inline void reset_for_tests() { use = defaults(); }
}  // namespace extra_parsers
