// Opening (opseq, opdir, opdpfn), closing and positioning (clseq, clfile, endseq, kqrew, kqbsp) files.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Reason and status of the last failed open of opseq.
struct OseqRecord {
  std::int32_t omess = 0;  // 0 none, 1 not connected / rewind or keep-close failed, 3 new-file handling, 4 missing
  std::int32_t openiostat = 0;
  bool openiostatset = false;
  bool inqerr = false;  // the failure was an inquiry by file name
};
inline OseqRecord oseq;

// Opens a text ("formatted"), binary ("unformatted") or "stream" file with status "old", "wro",
// "new" or "nwk", checking and retrying (four tries, one second apart).
void opseq(std::int32_t unit,
           std::string_view fname,
           std::string_view status,
           std::string_view form,
           std::int32_t dsrecl,   // record length wanted for a text file; 0 or less for none
           std::int32_t& acrecl,  // out: the record length used (0 when none)
           bool& openok,          // out
           ErrorText& errmes);
// Report on an open that failed with a shortage of file handles (only for the LF90 compiler code).
void opnofh(std::string_view fname, std::int32_t flen, std::int32_t iostat, ErrorText& errmes);

// Closes a file through the checks (kqflatun, rewind, header index) and clfile.
void clseq(std::int32_t unit, std::string_view status, ErrorText& errmes);
// Closes with "keep" or "delete" (lower case), retrying; a temporary copy is always deleted.
void clfile(std::int32_t unit, std::string_view status, ErrorText& errmes);
// Positions a "header", "formatted" or "unformatted" file after its last record.
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, ErrorText& errmes);
void kqrew(std::int32_t un, ErrorText& errmes);
void kqbsp(std::int32_t un, std::int32_t ntimes, ErrorText& errmes);

// Direct-access files: record length numc (formatted) or numc + 4 * (numi + numr) bytes.
void opdir(std::int32_t unit,
           std::string_view fname,
           std::string_view status,  // "old" or "new"
           std::string_view form,    // "formatted" or "unformatted"
           std::int32_t numc,
           std::int32_t numi,
           std::int32_t numr,
           bool& result,  // out
           ErrorText& errmes);
void opdpfn(std::int32_t unit,
            std::string_view fname,
            std::string_view status,
            std::string_view ftype,
            std::int32_t numc,
            std::int32_t numi,
            std::int32_t numr,
            bool& openok,  // out
            ErrorText& errmes);

// Replacements for the list of files settled at the end of the run and the header array index,
// for tests; a link left empty goes to the real service.
namespace kq_files {
struct Links {
  void (*add_file_handle)(std::int32_t unit, std::string_view desc, std::string_view action,
                          std::string_view name) = nullptr;
  void (*delete_file_handle)(std::int32_t unit) = nullptr;
  void (*remove_har_file_index)(std::int32_t unit) = nullptr;
};
// Installs the links and returns the ones in use.
Links set_links(const Links& links);
// The line that says a file the run closed with delete is still there, the system having refused
// its removal: the file is left in place, for the user to remove.
void say_left_in_place(std::string_view name);
// The record length of the machine facts ("mxrecl").
inline constexpr std::int32_t mxrecl = 32000;
// The compiler code of this build.
inline constexpr std::string_view compiler_code = "GF64  ";
}  // namespace kq_files
