// Statement access: the next statement by its leading keywords (cmgnck), words by position (cmgnwc,
// cmexwd), single-value statements (cmpsc, cmpsoc, cmpyn), the error locator (cmsep) and the debug
// options (cmdbop). Each routine takes the statement store as arguments; the short forms read kqcm.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

using CmChars = FArrayView<const char, 1>;            // cmch, size mmcmch
using CmStarts = FArrayView<std::int32_t, 1>;         // cmst, size mmcm (negated once taken)
using CmEnds = FArrayView<const std::int32_t, 1>;     // cmen, size mmcm

// The first untaken statement whose leading words are those of keywrd (case ignored), now taken;
// number 0 when there is none.
void cmgnck(std::string_view keywrd, std::int32_t& number, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
            CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
void cmgnck(std::string_view keywrd, std::int32_t& number, ErrorText& errmes);

// The statements whose leading words are those of keywrd (as cmgnck matches them), found in one pass
// over the store: next() gives the first of them still untaken after those it gave before, now
// taken, as repeated cmgnck calls with keywrd do (0 when none is left); peek() the same, not taken.
// A statement passed over is never looked at again, so one made untaken later is not given.
class KeywordStatements {
 public:
  KeywordStatements(std::string_view keywrd, CmChars cmch, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
                    ErrorText& errmes);
  KeywordStatements(std::string_view keywrd, ErrorText& errmes);  // the module's store
  // The statements of each keyword, all found in one pass over the store: element k is what
  // KeywordStatements(keywrds[k], ...) finds.
  static std::vector<KeywordStatements> each_of(std::span<const std::string_view> keywrds, CmChars cmch,
                                                CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
  static std::vector<KeywordStatements> each_of(std::span<const std::string_view> keywrds, ErrorText& errmes);
  std::int32_t peek();
  std::int32_t next();

 private:
  explicit KeywordStatements(CmStarts cmst) : cmst_(cmst) {}
  CmStarts cmst_;
  std::vector<std::int32_t> found_;
  std::size_t at_ = 0;
};

// The untaken statements of the module's store that lead with one of keywrds, in file order: what
// taking the first untaken statement of each keyword in turn gives, each statement's text read only
// when the walk reaches it (and so still at hand when it is worked).
class KeywordWalk {
 public:
  KeywordWalk(std::span<const std::string_view> keywrds, ErrorText& errmes);
  // The next such statement (0 when none is left) and the index in keywrds of its keyword. A
  // statement taken meanwhile is passed over.
  std::int32_t next(std::size_t& key, ErrorText& errmes);

 private:
  std::vector<std::vector<std::string_view>> keys_;
  std::int32_t at_ = 0;  // the last statement looked at
};

// The word after skip words from relative position positn of statement cmdnum, and the relative
// position just after it.
void cmgnwc(std::span<char> word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp, std::int32_t skip,
            std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, ErrorText& errmes);
void cmgnwc(std::span<char> word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp, std::int32_t skip,
            ErrorText& errmes);

// Returns only when that word is exword (case and trailing blanks ignored); otherwise reports and stops.
void cmexwd(std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip, std::int32_t mmcm,
            std::int32_t cmdnum, CmStarts cmst, CmEnds cmen, std::int32_t mmcmch, CmChars cmch, ErrorText& errmes);
void cmexwd(std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip,
            std::int32_t cmdnum, ErrorText& errmes);

// Word wrdno of the one statement beginning with keywd, as text ("c"), integer ("i") or real ("r").
void cmpsc(std::string_view keywd, char exval, std::int32_t wrdno, bool& found, std::span<char> cval,
           std::int32_t& ival, float& rval, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst,
           CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
void cmpsc(std::string_view keywd, char exval, std::int32_t wrdno, bool& found, std::span<char> cval,
           std::int32_t& ival, float& rval, ErrorText& errmes);

// The option letter (one of opts, in its spelling there) of the one statement beginning with keywd.
void cmpsoc(std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found, char& value,
            std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
            ErrorText& errmes);
void cmpsoc(std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found, char& value,
            ErrorText& errmes);

// log from a "keywd = yes|no ;" statement, with its confirmation line; unchanged when absent.
void cmpyn(std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes, std::int32_t mmcmch,
           CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
void cmpyn(std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes, ErrorText& errmes);

// Shows statement cmdnum with a "?" under absolute position cmchps and the error line; type "sy"
// (syntax) or "sm" (semantic). Returns; the caller explains and stops.
void cmsep(std::string_view type, std::int32_t mmcm, std::int32_t cmdnum, CmStarts cmst, CmEnds cmen,
           std::int32_t mmcmch, std::int32_t cmchps, CmChars cmch, ErrorText& errmes);
void cmsep(std::string_view type, std::int32_t cmdnum, std::int32_t cmchps, ErrorText& errmes);

// debg(k) = 1 for every k of the one "debug options = ... ;" statement.
void cmdbop(std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
            std::int32_t mmdebg, FArrayView<std::int32_t, 1> debg, ErrorText& errmes);
