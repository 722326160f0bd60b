// Any-version header get and put: parts of arrays of any rank, subset maps, set and element information.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "har/header_meta.hpp"
#include "har/typed_headers.hpp"

// Per-dimension arguments have 15 entries. A read places the header's values, in header order, into
// the block of the memory array (sizes dimarray, column order) that starts at stposarray and has
// the extents hmtoreadarray, each dimension optionally through subset maps (nssmap: 0 none, N > 0
// the next N maps of ssdecn composed, -N the next N subsets' offsets ssios added to the start).
// The memory array begins at the start position of exactly one target vector. A block outside
// the memory array, or a memory array outside the target's declared size, stops with an "E-" text
// naming the header before anything is read.

// The general reader. Fills thishabasicinfo and thishasetandeltinfo on every read.
void getv3hacessd(std::int32_t readunit,
                  std::string_view header,
                  std::span<const std::int64_t> dimarray,  // 15 memory sizes
                  bool readintosingle,
                  std::int64_t sizesinglearray,
                  std::span<float> singlearr,
                  std::int64_t singlearrstpos,
                  bool readintodouble,
                  std::int64_t sizedoublearray,
                  std::span<double> doublearr,
                  std::int64_t doublearrstpos,
                  bool readintoint,
                  std::int64_t sizeintarray,
                  std::span<std::int32_t> intarr,
                  std::int64_t intarrstpos,
                  bool readintochar,
                  std::int64_t sizechararray,       // characters
                  std::int64_t chararrstpos,        // a character position
                  std::int32_t lenstringsinmemory,
                  std::int32_t charstpos,           // taken, not used: strings start at their character 1
                  std::int32_t lenstringstoread,
                  bool dumpv3data,                  // must be false
                  std::int32_t dumpunit,
                  std::span<const std::int64_t> stposarray,     // 15 starts
                  std::span<const std::int64_t> hmtoreadarray,  // 15 extents
                  std::span<const std::int32_t> nssmap,         // 15 subset steps
                  std::int32_t dssdecn,
                  std::span<const std::int32_t> ssdecn,
                  std::int64_t dssmp,
                  std::span<const std::int64_t> ssmp,
                  std::int64_t mmnss,
                  std::span<const std::int64_t> ssmpst,
                  std::span<const std::int64_t> ssios,
                  bool report,
                  std::span<char> lname,
                  std::int32_t& numdimonfile,
                  bool readse,  // taken: the records are filled either way
                  kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                  kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                  ErrorText& errmes,
                  std::span<char> chararr);

// getv3hacessd without dumping.
void getv3hacess(std::int32_t readunit,
                 std::string_view header,
                 std::span<const std::int64_t> dimarray,
                 bool readintosingle,
                 std::int64_t sizesinglearray,
                 std::span<float> singlearr,
                 std::int64_t singlearrstpos,
                 bool readintodouble,
                 std::int64_t sizedoublearray,
                 std::span<double> doublearr,
                 std::int64_t doublearrstpos,
                 bool readintoint,
                 std::int64_t sizeintarray,
                 std::span<std::int32_t> intarr,
                 std::int64_t intarrstpos,
                 bool readintochar,
                 std::int64_t sizechararray,
                 std::int64_t chararrstpos,
                 std::int32_t lenstringsinmemory,
                 std::int32_t charstpos,
                 std::int32_t lenstringstoread,
                 std::span<const std::int64_t> stposarray,
                 std::span<const std::int64_t> hmtoreadarray,
                 std::span<const std::int32_t> nssmap,
                 std::int32_t dssdecn,
                 std::span<const std::int32_t> ssdecn,
                 std::int64_t dssmp,
                 std::span<const std::int64_t> ssmp,
                 std::int64_t mmnss,
                 std::span<const std::int64_t> ssmpst,
                 std::span<const std::int64_t> ssios,
                 bool report,
                 std::span<char> lname,
                 std::int32_t& numdimonfile,
                 bool readse,
                 kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                 kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                 ErrorText& errmes,
                 std::span<char> chararr);

// getv3hacess without subset maps.
void getv3hace(std::int32_t readunit,
               std::string_view header,
               std::span<const std::int64_t> dimarray,
               bool readintosingle,
               std::int64_t sizesinglearray,
               std::span<float> singlearr,
               std::int64_t singlearrstpos,
               bool readintodouble,
               std::int64_t sizedoublearray,
               std::span<double> doublearr,
               std::int64_t doublearrstpos,
               bool readintoint,
               std::int64_t sizeintarray,
               std::span<std::int32_t> intarr,
               std::int64_t intarrstpos,
               bool readintochar,
               std::int64_t sizechararray,
               std::int64_t chararrstpos,
               std::int32_t lenstringsinmemory,
               std::int32_t charstpos,
               std::int32_t lenstringstoread,
               std::span<const std::int64_t> stposarray,
               std::span<const std::int64_t> hmtoreadarray,
               bool report,
               std::span<char> lname,
               std::int32_t& numdimonfile,
               bool readse,
               kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
               kqbas1_procedures::tphabasicinfo& thishabasicinfo,
               ErrorText& errmes,
               std::span<char> chararr);

// A character header into strings of lenstringsinmemory characters (sizechararray strings).
void getv3cvc(std::int32_t readunit,
              std::string_view header,
              std::span<const std::int64_t> dimarray,
              std::int64_t sizechararray,  // strings
              std::int64_t chararrstpos,   // a character position, as in getv3hacessd
              std::int32_t lenstringsinmemory,
              std::int32_t charstpos,
              std::int32_t lenstringstoread,
              std::span<const std::int64_t> stposarray,
              std::span<const std::int64_t> hmtoreadarray,
              bool report,
              std::span<char> lname,
              ErrorText& errmes,
              TextArraySpan chararr);

// A numeric header into a double-precision array.
void getv3dvc(std::int32_t readunit,
              std::string_view header,
              std::span<const std::int64_t> dimarray,
              std::int64_t sizedoublearray,
              std::span<double> doublearr,
              std::int64_t doublearrstpos,
              std::span<const std::int64_t> stposarray,
              std::span<const std::int64_t> hmtoreadarray,
              bool report,
              std::span<char> lname,
              ErrorText& errmes);

// The set and element information in the older fixed arrays (mmargold entries each).
struct old_setel_form {
  bool& acdmkn;
  std::int32_t& acdim;
  std::span<char> csname;
  bool& stknow;
  TextArraySpan rdstnm;
  std::span<std::int32_t> stno;
  TextArraySpan rdelst;
  std::span<std::int32_t> elno;
  std::span<std::int32_t> rdelad;
};

// A whole header into one of three vectors, memory sizes and extents expsizearray (15 entries);
// with readse the set and element information also in the older form.
void grdivce(std::int32_t readunit,
             std::string_view header,
             bool readintosinglevector,
             std::int64_t dimsinglevector,
             std::span<float> singlevector,
             std::int64_t singlevectorstartpos,
             bool readintodoublevector,
             std::int64_t dimdoublevector,
             std::span<double> doublevector,
             std::int64_t doublevectorstartpos,
             bool readintointegervector,
             std::int64_t dimintegervector,
             std::span<std::int32_t> integervector,
             std::int64_t integervectorstartpos,
             std::span<const std::int32_t> expsizearray,
             kqbas1_procedures::tphabasicinfo& thishabasicinfo,
             kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
             bool readse,
             const old_setel_form& old,
             std::int32_t mmel,
             std::string_view dname2,
             TextArraySpan stel,
             TextArraySpan argeltnamearray,
             bool report,
             std::span<char> lname,
             ErrorText& errmes);

// grdivce into a single or double vector without set and element information.
void grdvc(std::int32_t readunit,
           std::string_view header,
           bool readintosinglevector,
           std::int64_t dimsinglevector,
           std::span<float> singlevector,
           std::int64_t singlevectorstartpos,
           bool readintodoublevector,
           std::int64_t dimdoublevector,
           std::span<double> doublevector,
           std::int64_t doublevectorstartpos,
           std::span<const std::int32_t> expsizearray,
           bool report,
           std::span<char> lname,
           ErrorText& errmes);

// Fills the older form from the record; element names only with convertstel (capacity mmel).
void convhaseteltinfotooldbits(const kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                               const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                               std::int32_t mmargold,
                               const old_setel_form& old,
                               bool convertstel,
                               std::int32_t mmel,
                               std::string_view dname2,
                               TextArraySpan stel,
                               TextArraySpan argeltnamearray,
                               ErrorText& errmes);

// Makes the element-name store large enough for the header (blank when made anew).
void allocstelv3(const kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                 kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                 ErrorText& errmes);

// The general writer without copy-out (putheaders::putv3haess decides version and storage).
void putv3haessnc(std::int32_t outunit,
                  std::string_view header,
                  std::int32_t numdims,
                  std::span<const std::int64_t> dimarray,
                  bool writefromsingle,
                  std::int64_t sizesinglearray,
                  std::span<float> singlearr,
                  bool writefromdouble,
                  std::int64_t sizedoublearray,
                  std::span<double> doublearr,
                  bool writefromint,
                  std::int64_t sizeintarray,
                  std::span<std::int32_t> intarr,
                  bool writefromchar,
                  std::int64_t sizechararray,
                  std::int32_t lenstringsinmemory,
                  std::int32_t charstpos,
                  std::int32_t lenstringstowrite,
                  bool writeassingle,
                  bool writeas2r,
                  std::span<const std::int64_t> stposarray,
                  std::span<const std::int64_t> hmtowritearray,
                  std::span<const std::int32_t> nssmap,
                  std::int32_t dssdecn,
                  std::span<const std::int32_t> ssdecn,
                  std::int64_t dssmp,
                  std::span<const std::int64_t> ssmp,
                  std::int64_t mmnss,
                  std::span<const std::int64_t> ssmpst,
                  std::span<const std::int64_t> ssios,
                  bool writse,
                  const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                  std::string_view lname,
                  bool report,
                  ErrorText& errmes,
                  std::span<char> chararr);

// putv3haessnc without subset maps.
void putv3haenossnc(std::int32_t outunit,
                    std::string_view header,
                    std::int32_t numdims,
                    std::span<const std::int64_t> dimarray,
                    bool writefromsingle,
                    std::int64_t sizesinglearray,
                    std::span<float> singlearr,
                    bool writefromdouble,
                    std::int64_t sizedoublearray,
                    std::span<double> doublearr,
                    bool writefromint,
                    std::int64_t sizeintarray,
                    std::span<std::int32_t> intarr,
                    bool writefromchar,
                    std::int64_t sizechararray,
                    std::int32_t lenstringsinmemory,
                    std::int32_t charstpos,
                    std::int32_t lenstringstowrite,
                    bool writeassingle,
                    bool writeas2r,
                    std::span<const std::int64_t> stposarray,
                    std::span<const std::int64_t> hmtowritearray,
                    bool writse,
                    const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                    std::string_view lname,
                    bool report,
                    ErrorText& errmes,
                    std::span<char> chararr);

// A double-precision array as a header without set and element information.
void putv3dv(std::int32_t outunit,
             std::string_view header,
             std::int32_t numdims,
             std::span<const std::int64_t> dimarray,
             std::int64_t sizedoublearray,
             std::span<double> doublearr,
             std::span<const std::int64_t> stposarray,
             std::span<const std::int64_t> hmtowritearray,
             std::string_view lname,
             bool report,
             ErrorText& errmes);
