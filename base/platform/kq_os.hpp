// Operating-system services: the platform word, file copy, directory creation, deletes (one file with
// retries, every file of a directory), environment variables, the package directory, and the scan
// for control characters in a line.
//
// Nothing here starts a shell: copies, deletes and directories go through the platform services
// (std::filesystem), so a file name can never change what an operation does.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// The 7-character platform word: "unix" (blank-padded) in this program.
void kqwopsys(FixedText<7>& opsystem);

// Copies infile to outfile, replacing it once the copy is whole: a failed copy leaves outfile as it
// was and is not reported.
void kqcpfl(std::string_view infile, std::string_view outfile, ErrorText& errmes);
// kqcpfl whose failure stops the run, for a caller that goes on to use the copy: the line
// " %% Could not copy file <infile> to <outfile>: <the system's reason>." and the fatal error
// "E-Could not copy <infile> to <outfile>" (a user error, caller named as the stop's routine).
void kqcpfl_or_stop(std::string_view infile, std::string_view outfile, std::string_view caller, ErrorText& errmes);

// Creates a directory (and missing parents). A failure (say, it exists already) is not reported.
// A directory that this call brings into being is remembered as made by the run.
void kqmkdir(std::string_view directoryname, ErrorText& errmes);

// Deletes every file (not the subdirectories) of a directory that kqmkdir made in this run.
// A blank name, the root directory and any directory the run did not make are refused: nothing is
// deleted and an information line says so. Returns true when the files were deleted.
bool kqdfld(std::string_view thisdirectory, ErrorText& errmes);
// Removes a directory that kqmkdir made in this run, once it is empty; any other directory is left
// alone. Returns true when it was removed.
bool kqrmdir(std::string_view thisdirectory, ErrorText& errmes);

// The two delete methods of kqtd1fl: the operating system's delete, or open-and-close-with-delete
// through the record I/O layer.
inline constexpr std::string_view delete_method_opsys = "opsys";
inline constexpr std::string_view delete_method_recio = "recio";

// One attempt to delete a file by the method named.
void kqtd1fl(std::string_view thisfilename, std::string_view methodtouse, ErrorText& errmes);
// Deletes a file in up to 6 attempts, one second apart; when it stays, stops the run if fataliffail.
void kqd1fl(std::string_view thisfilename, bool fataliffail, ErrorText& errmes);
// kqd1fl when the file exists, else nothing.
void kqdflifex(std::string_view thisfilename, bool fataliffail, ErrorText& errmes);

// Value of an environment variable (cut to the length of env minus 2) and its length; an unset or
// blank variable gives env blank and lenv 1.
void kqgetenv(std::string_view envtoget, std::span<char> env, std::int32_t& lenv, ErrorText& errmes);
// The package directory from KQDIR, read once per run (blank under "unix" when unset).
void getkqdir(std::span<char> env, std::int32_t& lenv, ErrorText& errmes);

// Finds control characters (codes 0 to 31 and 127) not listed in igstr: counts them, notes the first
// position and, when makeoutputstring, writes the line with each one replaced by repchar (characters
// listed in spstr become blanks and are not counted).
void kqrmcc2(std::string_view instr,
             std::string_view spstr,
             std::string_view igstr,
             char repchar,
             bool makeoutputstring,
             std::span<char> outstr,   // at least as long as instr when makeoutputstring
             bool& anycc,
             std::int32_t& fstpos,     // first control character, 0 when none
             std::int32_t& numcc,
             ErrorText& errmes);
// kqrmcc2 with a blank as repchar, always writing outstr.
void kqrmcc(std::string_view instr,
            std::string_view spstr,
            std::string_view igstr,
            std::span<char> outstr,
            bool& anycc,
            std::int32_t& fstpos,
            ErrorText& errmes);

namespace kq_os {
// Forgets the directories made by the run (tests only).
void reset_for_tests();
}  // namespace kq_os
